// The two dialogs through which the report editor changes many lines at once:
// ReportUpdateDlg sets the identity fields (site, leg, outage, people, probe,
// cal, operation type, section) over a range of lines and keeps the values it
// applied last in ReptUpdateOptions; ReportChangeDlg replaces one text by
// another in one field. Both collect values; the editor makes the change.
#pragma once
#include <basislib/report.h>
#include <basislib/reportschema.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class ComboBoxEvent;
class JComboBox;
class JEditPrompt;
class JLabel;
class JToggleButton;
class PromptEvent;
class ReportEditor;

// "config\report\rept_update.opt": the values the update dialog applied last.
class BASISLIB_API ReptUpdateOptions : public OptionFile {
public:
  ReportEntry defaults;

  ReptUpdateOptions();
  void IO(JFile &f, int version) override;
};

// The fields of the update dialog, in its order.
enum ReportUpdateField {
  RU_SITE = 0,
  RU_COMPONENT,
  RU_OUTAGE,
  RU_LEG,
  RU_ANALYST,
  RU_OPERATOR,
  RU_PROBE_MODEL,
  RU_PROBE_SN,
  RU_CAL,
  RU_OPER_TYPE,
  RU_SEC,
  NUM_RU_FIELD
};

// Whether one field of the new values differs from the reference.
BASISLIB_API bool UpdateFieldDiffers(int field, ReportEntry const &values, ReportEntry const &reference);
// The editor's update bits of the fields that differ.
BASISLIB_API int UpdateBitsOf(ReportEntry const &values, ReportEntry const &reference);
// The reference's value of one field back into the new values (site and component together).
BASISLIB_API void RestoreUpdateField(int field, ReportEntry &values, ReportEntry const &reference);
// "Use Defaults For Invalid": invalid fields of the values filled from the
// project, the defaults and the reference.
BASISLIB_API void FillInvalidFields(ReportEntry &values, ReportEntry const &defaults, ReportEntry const &reference);
// A mouse step of a wrapping number 0 ... top: left +1, right -1, middle 0;
// Shift 10, Ctrl 100, both 1000; past the top to 0, below 0 to the top.
BASISLIB_API int StepWrapped(int value, int top, int button, bool shift, bool control);

class BASISLIB_API ReportUpdateDlg : public JDialog {
public:
  explicit ReportUpdateDlg(ReportEditor *editor);
  ~ReportUpdateDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;

  void showField(int field);
  void showAll();
  void useDefaults();
  void useDefaultsForInvalid();
  void setRange(int kind);

  ReportEntry &getValues() { return values; }
  ReportEntry const &getReference() const { return reference; }
  ReptUpdateOptions &getOptions() { return options; }
  JComboBox *getRangeBox() const { return rangeBox; }
  JToggleButton *getCheckBox(int field) const { return checks[field]; }
  JWindow *getInput(int field) const { return inputs[field]; }

  void comboHandler(JWindow *w, ComboBoxEvent *e);
  void promptHandler(JWindow *w, PromptEvent *e);
  void stepHandler(JWindow *w, MouseEvent *e);
  void checkHandler(JWindow *w, MouseEvent *e);

private:
  void makeControls();
  void fillSiteBoxes();
  int fieldOf(JWindow *w) const;

  ReptUpdateOptions options;
  ReportEditor *editor;
  JComboBox *rangeBox;
  ReportEntry reference;
  ReportEntry values;
  JToggleButton *checks[NUM_RU_FIELD];
  JWindow *inputs[NUM_RU_FIELD];
};

class BASISLIB_API ReportChangeDlg : public JDialog {
public:
  ReportChangeDlg(ReportEditor *editor, ReportField const &field);
  ~ReportChangeDlg() override;
  void okHandler() override;

  JEditPrompt *getFromPrompt() const { return fromPrompt; }
  JEditPrompt *getToPrompt() const { return toPrompt; }
  JComboBox *getRangeBox() const { return rangeBox; }

private:
  ReportField field;
  ReportEditor *editor;
  JComboBox *rangeBox;
  JEditPrompt *fromPrompt;
  JEditPrompt *toPrompt;
};

// The Range box of both dialogs in their title bars.
JComboBox *MakeRangeBox(JDialog *dialog, int kind);
