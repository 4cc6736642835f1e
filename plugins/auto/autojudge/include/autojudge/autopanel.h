// AutoPanel: the automatic-analysis panel beside the standard screen's report
// editor. It edits the current file's entries through its base, screens data
// set 1's current file with the current sort, and runs unattended over the
// following files of the cal (AUTO RUN), one posted message per file.
#pragma once
#include <autojudge/autosort.h>
#include <basislib/autoanalysispanel.h>
#include <memory>

class JArgList;
class JPushButton;
class JToggleButton;
class MouseEvent;
class ToggleButtonEvent;

class AutoPanel : public AutoAnalysisPanel {
public:
  explicit AutoPanel(ReportEditor *editor);
  ~AutoPanel() override;

  // Loads the options, builds the form and its buttons in the parent, and loads the options' sort.
  void init(JWindow *parent, JArgList *list);

  void screenData() override;
  void fileDoneHandler(DataSet *) override {}
  void newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) override;

  void startScreening(bool on);
  void nextFile();
  void nextTube();
  // Dispatches the pending clicks on AUTO RUN (and nothing else), so that a
  // click made during a read is seen while no other window can act.
  void pumpMessages();
  bool isAutoRun() const;
  void setAutoRun(bool on);

  AutoSort &getSort() { return sort; }
  void setSort(AutoSort const &s) { sort = s; }
  JString const &getStopReason() const { return stop_reason; }

  enum Button { NEXT, UNDO, DELETE_LINE, DELETE_FILE, REPLACE, ANALYZE, AUTO_RUN, NEXT_TUBE, OPTIONS, SORTS,
                NUM_BUTTON };
  JWindow *getButton(Button b) const { return buttons[b]; }

  // The registered message that moves AUTO RUN to the next file.
  static UINT AutoDataSetMsg();

  void buttonHandler(JWindow *w, MouseEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

protected:
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void makeButtons();
  void abortOrNext(bool stop);
  JToggleButton *toggle(Button b) const;

  JString stop_reason;
  AutoSort sort;
  // The sort dialog while it is open; told when the panel goes first.
  class AutoSortDlg *sortDlg;
  // Shared with the handlers that run a dialog's loop: false once the panel is gone.
  std::shared_ptr<bool> alive;
  JWindow *grid;
  JWindow *buttons[NUM_BUTTON];
};

// What the plug-in's one export "MakeAutoPanel" does: the panel as a child of the parent.
JWindow *MakeAutoPanelIn(JWindow *parent, ReportEditor *editor, JArgList *list);
