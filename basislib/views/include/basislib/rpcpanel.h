// RpcPanel: the control column beside a screen's C-scan windows. It binds
// each data set's trigger to its data set, and as a data-set handler runs the
// trigger search and resampling when a file's samples have been read, keeps
// the coil lists and tube diameters current and forgets the state when a file
// is left. "Lock" holds the C-scan windows on their position; "Settings"
// opens the "RPC Settings" dialog.
#pragma once
#include <basislib/dataset.h>
#include <tavik/jgrid.h>

class JToggleButton;
class ToggleButtonEvent;

class BASISLIB_API RpcPanel : public JGrid, public DataSetHandler {
public:
  RpcPanel();
  ~RpcPanel() override;
  void showHandler(bool shown) override;
  virtual void init(JWindow *parent, JArgList *args);

  void fileDoneHandler(DataSet *ds) override;
  void newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) override;

  void lockRpcDisplays(bool lock) const;
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

  JToggleButton *getLockToggle() const { return lockToggle; }
  JToggleButton *getSettingsToggle() const { return settingsToggle; }

private:
  void createControls();

  JToggleButton *settingsToggle;
  JToggleButton *lockToggle;
};

BASISLIB_API RpcPanel *MakeRpcPanel(JWindow *parent, JArgList *args);
