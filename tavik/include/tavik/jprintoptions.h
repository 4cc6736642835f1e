// Print option files ("Print Options", "*.opt") that keep a JTablePrintArg,
// and the print options dialog that edits them: LoadPrintOptions reads one,
// EditPrintOptions opens the dialog. Relative paths are taken in the project
// folder (the current folder); the project's files live in "print_options\",
// the master copies in "[TOLVARAN_DIR]\user\print_options\".
#pragma once
#include <tavik/jcombobox.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jprompt.h>
#include <tavik/jtableprint.h>
#include <tavik/optionfile.h>

class JEditControl;
class JTabWin;
template <class T> class JRangeBtn;

class TAVIK_API PrintOptions : public OptionFile {
public:
  PrintOptions();
  // The arguments' own record, whatever version the file says.
  void IO(JFile &f, int version) override;
  void setFileName(JString const &path) { fileName = path; }

  JTablePrintArg args;
};

// Reads the file into printArgs; false (after the option file's error box for
// a damaged file, silently for a missing one) leaves printArgs unchanged.
TAVIK_API bool LoadPrintOptions(JString const &path, JTablePrintArg &printArgs);
// The print options dialog, modal, on a copy of printArgs (when given) and on
// the file named by path (when given and not empty). When accepted, printArgs
// and path hold the edited arguments and the option file's name.
TAVIK_API bool EditPrintOptions(JWindow *parent, JTablePrintArg *printArgs, JString *path);

// Menu commands of the print options dialog.
enum PrintOptionCommand {
  PO_OPEN = 0,
  PO_SAVE = 1,
  PO_SAVE_AS = 2,
  PO_IMPORT = 3,
  PO_EXPORT = 4,
  PO_SET_DEFAULTS = 5
};

// The controls of one section.
struct PrintSectionControls {
  JEditControl *text; // none for the report body
  JRangeBtn<int> *size;
  JFontPrompt *font;
  JComboBox *align;
  JColorPrompt *color;
  JRangeBtn<double> *spacing;
};

class TAVIK_API JQueryOptionDlg : public JDialog {
public:
  JQueryOptionDlg(JWindow *parent, JTablePrintArg *printArgs, JString *path);
  ~JQueryOptionDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // Controls from the arguments, and back.
  void loadControls();
  void readControls();
  // The commands of the menu.
  void openFile();
  bool saveFile();
  bool saveFileAs();
  void importFile();
  void exportFile();
  void setDefaults();

  PrintOptions &getOptions() { return options; }
  JFileDlg &getProjectChooser() { return projectChooser; }
  JFileDlg &getMasterChooser() { return masterChooser; }
  JTabWin *getTabWin() const { return tabWin; }
  PrintSectionControls const &getSectionControls(int index) const { return controls[index]; }
  JRangeBtn<double> *getMarginButton(int i) const { return margins[i]; }
  JToggleButton *getSeparatorBox() const { return separators; }

  void fontHandler(JWindow *w, ComboBoxEvent *e);
  void sizeHandler(JWindow *w, PromptEvent *e);
  void colorHandler(JWindow *w, PromptEvent *e);

private:
  void makeControls();
  JWindow *makeSectionFrame(JWindow *page, int index, int textLines);
  // Yes saves (false when that failed or was given up), No goes on, Cancel gives up.
  bool askToSave(char const *question);
  void storeTo(JString const &path);
  void showCaption();
  void applyTextLook(int index);
  int sectionOf(JWindow *control) const;

  PrintOptions options;
  JFileDlg projectChooser;
  JFileDlg masterChooser;
  JTablePrintArg *callerArgs;
  JString *callerPath;
  JTabWin *tabWin;
  JRangeBtn<double> *margins[4];
  JToggleButton *separators;
  PrintSectionControls controls[NUM_REPORT_SECTIONS];
};
