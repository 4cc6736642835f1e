// LayoutDlg ("Screen Param"): the editor of the sixteen screens. It works on
// Lay directly: the screen shown is Lay's current screen; changes reach the
// live screens at once, the project's screen file only through Save or OK.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class JComboBox;
class JEditPrompt;
class JForm;
class LayoutMenu;
class PromptEvent;

class BASISLIB_API LayoutDlg : public JDialog {
public:
  enum { CMD_SAVE = 0, CMD_IMPORT = 1, CMD_EXPORT = 2 };

  explicit LayoutDlg(JWindow *parent);
  ~LayoutDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  JComboBox *getKeyCombo() const { return keyCombo; }
  JEditPrompt *getNamePrompt() const { return namePrompt; }
  JComboBox *getTypeCombo() const { return typeCombo; }
  bool isModified() const { return modified; }
  void setModified(bool m) { modified = m; }
  // The dialog's settings go to the current screen.
  void apply();
  void refresh();
  void importFrom(JString const &file);
  void exportTo(JString const &file);

private:
  JFileDlg fileDlg;
  JComboBox *keyCombo;
  JEditPrompt *namePrompt;
  JComboBox *typeCombo;
  JForm *menuForm;
  bool modified;
  bool refreshing;

  void save();
  void fillKeys();
  void keyHandler(JWindow *w, ComboBoxEvent *e);
  void typeHandler(JWindow *w, ComboBoxEvent *e);
  void nameHandler(JWindow *w, PromptEvent *e);
  LayoutMenu *menuOf(int typeIndex);
};

// Builds the dialog and runs it modally.
BASISLIB_API void EditLayouts(JWindow *parent);
// The function-key text of screen i (0 to 15): "F1" ... "F8", "Alt+F1" ... "Alt+F8".
BASISLIB_API JString FunctionKeyText(int screen);
