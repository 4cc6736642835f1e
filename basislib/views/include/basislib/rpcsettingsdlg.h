// The "RPC Settings" dialog: for each data set how its trigger is found, the
// angles of the probe's coils, the slew correction and C-scan filters, the
// tube's effective diameter and the minimum coverage; and the display
// preferences of every C-scan window. It edits copies, which reach the
// triggers and windows by APPLY or OK (the coil angles are edited in place),
// and keeps them in set-up files "*.rpc" and preferences files "*.prf".
#pragma once
#include <basislib/rpcsettings.h>
#include <tavik/jdialog.h>

class JPromptBase;
class JTabWin;
class JTableWin;
class JToggleButton;
class RpcPanel;
class TableWinCellEvent;
class TabEvent;
class ToggleButtonEvent;

class BASISLIB_API RpcSettingsDlg : public JDialog {
public:
  explicit RpcSettingsDlg(JWindow *parent);
  ~RpcSettingsDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;

  void loadFromTriggers();
  void refresh();
  void applyAll();
  void applyPreferences();
  void apply();
  void clear();
  void storeSettings(JString const &path, int dset);
  void loadSettings(JString const &path, int dset, bool notify);
  void storePreferences(JString const &path);
  void loadPreferences(JString const &path);
  // "<cal folder>\<operation-type name>.rpc" of a data set.
  static JString DefaultSetupFile(int dset);

  void buttonMouseHandler(JWindow *w, MouseEvent *e);
  void promptMouseHandler(JWindow *w, MouseEvent *e);
  void checkHandler(JWindow *w, ToggleButtonEvent *e);
  void tabHandler(JWindow *w, TabEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

  // What the tests look at.
  enum Field {
    F_TRIG_CHAN, F_DELTA, F_PCNT, F_SPEED, F_PITCH, F_RPM, F_TUBE_ID, F_TUBE_OD, F_EFF_DIAM, F_MIN_AXIAL, F_MIN_CIRC,
    F_BALL_DIAM, NUM_FIELD
  };
  enum Check { C_SLEW, C_AXIAL_LINE, C_AXIAL_AVE, C_CIRC_LINE, C_CIRC_AVE, C_SYNC_LISS, C_SYNC_ROT, NUM_CHECK };
  JPromptBase *field(int f) const { return fields[f]; }
  JToggleButton *check(int c) const { return checks[c]; }
  JWindow *getDsetButton() const { return dsetButton; }
  JWindow *getApplyButton() const { return applyButton; }
  JWindow *getClearButton() const { return clearButton; }
  JTabWin *getTabWin() const { return tabWin; }
  JTableWin *getCoilTable() const { return coilTable; }
  int currentDset() const { return curDset; }
  JString const &currentPage() const { return pageName; }
  RpcDsetCopy const &copy(int dset) const { return copies[dset]; }
  RpcPreferences const &editedPreferences() const { return edited; }
  RpcPreferences const &appliedPreferences() const { return applied; }

private:
  void makePages();
  JWindow *makePage(wchar_t const *name);
  JPromptBase *makePrompt(JWindow *page, int f, wchar_t const *name, int labelWidth, int fieldWidth, bool steps);
  JToggleButton *makeCheck(JWindow *page, int c, wchar_t const *name);
  void showChecks();

  RpcDsetCopy copies[NUM_TRIGGER];
  RpcPreferences applied, edited;
  JWindow *parentWin;
  JWindow *dsetButton;
  int curDset;
  JPromptBase *fields[NUM_FIELD];
  JToggleButton *checks[NUM_CHECK];
  JTableWin *coilTable;
  JWindow *clearButton, *applyButton;
  JTabWin *tabWin;
  JString pageName;
};

// Opens the dialog modally when the toggle has just been set; the toggle follows the dialog.
BASISLIB_API bool ShowRpcSettings(JWindow *panel, JToggleButton *toggle);
