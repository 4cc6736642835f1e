// The plan editor's options ("config\dbms\plan.opt"): whether a plan needs a
// probe, whether it needs its begin and end test, and the incomplete codes,
// defect codes whose report rows do not make a tube analyzed. With them the
// string-list record of the program's option files, the quoted form in which
// a code list is shown and read back, and the dialog that edits the options.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class JEditPrompt;
class JToggleButton;

// int32 count, then the texts in the binary string form. Reading checks the
// count against the bytes left before anything is made and throws on a
// damaged count; other modes than reading and writing do nothing.
void IO(JFile &f, JArray<JString> *list);

// "'A', 'B', 'C'": each text in apostrophes, ", " between; empty for none.
JString FormatQuotedList(JArray<JString> const &list);
// The reverse, as typed: commas and apostrophes count as blanks, blanks
// separate, empty pieces are dropped; order and repeats are kept.
JArray<JString> ParseCodeList(JString const &text);

class PlanOptions : public OptionFile {
public:
  PlanOptions();
  // A damaged file changes nothing: the fields are taken only when all were read.
  void IO(JFile &f, int version) override;

  bool probeRequired;
  bool extentRequired;
  JArray<JString> incompleteCodes;
};

// "Plan Options": edits a copy of the target; OK gives the copy to the target
// and stores it.
class PlanOptionDlg : public JDialog {
public:
  PlanOptionDlg(JWindow *parent, PlanOptions *target);
  void okHandler() override;
  void cancelHandler() override;

  JToggleButton *probeToggle;
  JToggleButton *extentToggle;
  JEditPrompt *codesPrompt;
  PlanOptions *target;
  PlanOptions edited;

private:
  void fillControls();
  void readControls();
};
