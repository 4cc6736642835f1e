// AutoSortDlg: the rule sets (sorts) of the automatic analysis: the current
// sort's attributes and categories, the project's rule-set files and the
// installation's master copies, and a sort's password.
#pragma once
#include <autojudge/autosort.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <functional>

class AutoPanel;
class AutoRuleDlg;
class JEditPrompt;
class JPromptLab;
class JTableWin;
class TableWinCellEvent;

class AutoSortDlg : public JDialog {
public:
  explicit AutoSortDlg(AutoPanel *panel);
  ~AutoSortDlg() override;

  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  bool openSort(JString const &path);
  bool saveSort();
  bool saveSortAs();
  bool saveSortAs(JString const &chosen);
  void newSort();
  bool importSort(JString const &chosen);
  bool exportSort(JString const &chosen);
  bool setPassword();
  bool clearPassword();
  void sortCategories();
  void deleteCategory();
  void editCategory(int index);
  void showSort();
  // The panel (with its SORTS toggle) is going away: OK no longer hands it the sort.
  void forgetPanel() {
    panel = nullptr;
    setToggleButton(nullptr);
  }

  AutoSort &getSort() { return sort; }
  JString const &getRemembered() const { return remembered; }
  JTableWin *getTable() const { return table; }
  AutoRuleDlg *getRuleDlg() const { return ruleDlg; }
  JEditPrompt *getCreator() const { return creator; }
  JWindow *getRulesButton() const { return rulesButton; }
  // The prompts for passwords (caption, label); tests answer them here.
  std::function<JString(JString const &, JString const &)> ask;

  enum Command { CMD_NEW = 100, CMD_OPEN, CMD_SAVE, CMD_SAVE_AS, CMD_IMPORT, CMD_EXPORT, CMD_PRINT_SETUP, CMD_PRINT,
                 CMD_SORT_CATEGORIES, CMD_DELETE_CATEGORY, CMD_SET_PASSWORD, CMD_CLEAR_PASSWORD };

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void rulesHandler(JWindow *w, MouseEvent *e);

private:
  void makeControls();
  void takeCreator();
  void showCaption();
  // Asks to save a modified sort first: false when the command is to end.
  bool askSaveFirst(char const *question);
  // True when the text is the sort's password (or the sort has none), asking when needed.
  bool passwordGiven(JString const &digest, JString &matched);
  bool oldPasswordGiven(ERRCODE code);
  JString askPassword(char const *caption, char const *label);
  // A protected rule-set file at the path may be written over only with its password.
  bool mayOverwrite(JString const &path);

  AutoPanel *panel;
  JFileDlg projectChooser;
  JFileDlg masterChooser;
  JString remembered;
  AutoRuleDlg *ruleDlg;
  AutoSort sort;
  JWindow *rulesButton;
  JEditPrompt *creator;
  JPromptLab *lastModified;
  JPromptLab *genModel;
  JTableWin *table;
};

// Where rule-set files lie: the project's folder and the installation's master folder.
extern wchar_t const MASTER_AUTO_RULES_DIR[];
