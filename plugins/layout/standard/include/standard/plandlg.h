// "Inspection Plan": the plan of the standard test panel on the tubesheet
// map, optionally with the path through its tubes in plan order, and its
// progress. Another plan can be opened, the default plan taken back or
// cleared, and the order and serpentine modes changed; the dialog works on a
// copy that OK hands back to the panel.
#pragma once
#include <basislib/inspplan.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class DataSet;
class JComboBox;
class JToggleButton;
class TestPanel;
class TubesheetMap;
class ToggleButtonEvent;

namespace plandlg {
// "Completed %D of %D", "%d%%" (empty without entries) and "%D Duplicates".
JString CompletedText(InspPlan const &plan);
JString PercentText(InspPlan const &plan);
JString DuplicatesText(InspPlan const &plan);
// "Plan %d - %S" with the data set's number and the plan relative to "plans", or "No Plan".
JString TitleText(InspPlan const &plan, int dset);
} // namespace plandlg

class PlanDlg : public JDialog {
public:
  enum { CMD_OPEN = 1, CMD_CLOSE, CMD_CLEAR_DEFAULT, CMD_PATH };

  PlanDlg(TestPanel *panel, int dset);
  ~PlanDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  void openPlan(JString const &file);
  void closePlan();
  void clearDefaultPlan();
  void togglePath();
  void refresh(bool redraw);

  InspPlan const &getPlan() const { return copy; }
  TubesheetMap *getMap() const { return map; }
  JComboBox *getOrderBox() const { return orderBox; }
  JToggleButton *getSerpentine() const { return serpentine; }
  bool isChanged() const { return modified; }
  JString messageText(int field) const;

private:
  JFileDlg fileDlg;
  DataSet *dataSet;
  int dsetIndex;
  TestPanel *panel;
  JComboBox *orderBox;
  JToggleButton *serpentine;
  TubesheetMap *map;
  int completedArea, percentArea, duplicatesArea;
  JString texts[3];
  InspPlan copy;
  bool modified;

  void labelTitle();
  void showProgress();
  void drawPath();
  void orderHandler(JWindow *w, ComboBoxEvent *e);
  void serpentineHandler(JWindow *w, ToggleButtonEvent *e);
};

// Runs the dialog modally for the panel while the toggle is set.
void ShowPlanDlg(TestPanel *panel, JToggleButton *button, int dset);
