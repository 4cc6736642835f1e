// AutoTickDlg: edits the "auto" or "manual" tick options, one frame for row
// ticks and one for column ticks; OK stores its copy to the option file and
// hands it to the program.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>
#include <tubeforge/tickoptions.h>

class JToggleButton;

// Flags of ShowAutoTickDlg.
enum AutoTickFlags { AUTO_TICK_ROWS = 1, AUTO_TICK_COLS = 2, AUTO_TICK_AUTOMATIC = 4 };

// What "Do First/Last By" shows: "SEC" for 2, "GROUP" for 3, "???" otherwise.
JString FirstLastByText(int by);

// The controls of one tick kind; those of the automatic parameters are null in manual mode.
struct TickControls {
  JToggleButton *used = nullptr, *alignEnds = nullptr, *firstAlways = nullptr, *lastAlways = nullptr;
  JRangeBtn<int> *firstLastBy = nullptr, *inc = nullptr;
  JRangeBtn<double> *tickLength = nullptr, *maxLength = nullptr, *closestTube = nullptr;
};

class AutoTickDlg : public JDialog {
public:
  AutoTickDlg(JWindow *parent, int flags);
  ~AutoTickDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  TickControls const &getControls(int kind) const { return controls[kind]; }
  TickOptions const &getOptions() const { return options; }

private:
  void makeFrame(JWindow *column, int kind, char const *title);
  void showParam(int kind);
  void readParam(int kind);

  int flags;
  TickOptions options; // the dialog's own copy
  TickControls controls[2];
};

// Runs the dialog modally; true when accepted.
bool ShowAutoTickDlg(JWindow *parent, int flags);
