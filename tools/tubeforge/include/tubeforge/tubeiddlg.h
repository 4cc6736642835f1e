// TubeIDDlg: the dialog "Edit Tube ID", which changes the section, row and
// column ids of single tubes picked on the map, and moves a whole row's column
// ids up or down by one (INC ALL). Its edits change the model at once; OK
// records them as one undo step, Cancel puts the model back.
//
// No two tubes may share an id, so that every tube can be found by its id:
// ids may pass through a clash while the user swaps them, but OK refuses one,
// and INC ALL refuses a step that would make one.
#pragma once
#include <component/steamgen.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class PromptEvent;
class TubeForge;

// The index of a tube whose section, row and column another tube has too; -1 when the ids are unique.
int FindDuplicateTube(SteamGen const &sg);
// Adds step to the column id of every tube of the section and row, then keeps
// every column id within 0 to 999. When that would give two tubes one id,
// nothing changes, the clashing id goes into clash, and the answer is false.
bool IncrementColumns(SteamGen &sg, int sec, int row, int step, JString *clash);

class TubeIDDlg : public JDialog {
public:
  explicit TubeIDDlg(TubeForge *main);
  ~TubeIDDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // The ids of the map's current tube, when there is one.
  void showTube();
  void mapMouseHandler(JWindow *w, MouseEvent *e);
  void idChangeHandler(JWindow *w, PromptEvent *e);
  void incrementHandler(JWindow *w, MouseEvent *e);

  JRangeBtn<int> *getSecField() const { return secField; }
  JRangeBtn<int> *getRowField() const { return rowField; }
  JRangeBtn<int> *getColField() const { return colField; }
  JWindow *getIncButton() const { return incButton; }
  bool isChanged() const { return changed; }

private:
  int currentTube() const;
  bool finish();

  TubeForge *main;
  SteamGen before; // the model as the dialog found it
  bool changed;
  JRangeBtn<int> *secField, *rowField, *colField;
  JWindow *incButton;
  EventHandler *mapHandler;
};

// The open tube id dialog, null while there is none.
extern TubeIDDlg *TubeIdDialog;
// Opens the dialog without blocking the map; nothing while one is open.
void ShowTubeIDDlg(TubeForge *main);
