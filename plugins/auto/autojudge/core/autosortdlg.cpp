/*
 * Lets the user open, edit, password-protect and save a set of rule categories, listed in a table
 * under the set's creator, date and model. The menu commands and mouse handlers work on one shared
 * sort in memory, and showSort() redraws the window from it. Text typed as creator stays in its
 * edit field until takeCreator() copies it over. AutoOpt.sort_file names the current file and is
 * empty for a new sort, which sends a save to Save As. Writing over a protected file first needs
 * its password, and one that was accepted before is tried without asking.
 */
#include "autotable.h"
#include <autojudge/autooptions.h>
#include <autojudge/autopanel.h>
#include <autojudge/autoruledlg.h>
#include <autojudge/autosortdlg.h>
#include <autojudge/passworddigest.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jpromptdlg.h>
#include <tavik/jtablewin.h>

// Import and export start in this folder; Open and Save As start in AUTO_RULES_DIR.
wchar_t const MASTER_AUTO_RULES_DIR[] = L"[TOLVARAN_DIR]\\user\\auto_rules";

namespace {

int const TABLE_ROWS = 15;
int const ATTRIBUTE_WIDTH = 25, PROMPT_WIDTH = 10;
COLORREF const GREEN = 65280;
// The order must match the column list in makeControls(), since cellHandler() and
// cellMouseHandler() receive plain column indices.
enum Column { SC_SORT, SC_ON, SC_LSET, SC_CODE, SC_NAME };
char const SAVE_FIRST[] = "Current sort has not been saved\nDo you wish to save it first?";
int const PASSWORD_WIDTH = 20;

void SetupChooser(JFileDlg &chooser, wchar_t const *folder) {
  chooser.setInitialDir(folder, false);
  chooser.setDefaultExt(L"rul");
  chooser.addFilter(L"Category (*.rul)", L"*.rul");
}

int CompareNames(AutoCategory const *a, AutoCategory const *b) { return a->name - b->name; }

} // namespace

AutoSortDlg::AutoSortDlg(AutoPanel *owner)
    : JDialog(owner, L"Auto Analysis Rules", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), panel(owner), ruleDlg(nullptr),
      rulesButton(nullptr), creator(nullptr), lastModified(nullptr), genModel(nullptr), table(nullptr) {
  SetupChooser(projectChooser, AUTO_RULES_DIR);
  SetupChooser(masterChooser, MASTER_AUTO_RULES_DIR);
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  ruleDlg = new AutoRuleDlg(this);
  if (AutoOpt.sort_file.notNull()) openSort(AutoOpt.sort_file);
  // Needed although openSort() draws too: it does so only on success, and with no file or a failed
  // load the empty sort must still be shown.
  showSort();
  clearAllModified();
}

// The rule dialog belongs to this one and is deleted with it.
AutoSortDlg::~AutoSortDlg() { delete ruleDlg; }

void AutoSortDlg::makeControls() {
  rulesButton = addPushButton(L"RULES", SIDE_LEFT);
  rulesButton->addEventHandler(new MouseEventHandler<AutoSortDlg>(this, &AutoSortDlg::rulesHandler,
                                                                  Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  JFrame *frame = MakeFrame(clientForm, &empty_arg_list, "Sort Attributes");
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeRowCol(frame, &gridArgs);
  creator = MakeEditPrompt(grid, &empty_arg_list, JString(L"Creator"), PROMPT_WIDTH, ATTRIBUTE_WIDTH);
  lastModified = MakePromptLab(grid, &empty_arg_list, JString(L"Last Modified"), PROMPT_WIDTH, ATTRIBUTE_WIDTH);
  genModel = MakePromptLab(grid, &empty_arg_list, JString(L"Gen Model"), PROMPT_WIDTH, ATTRIBUTE_WIDTH);

  table = MakeAutoTable(clientForm, TABLE_ROWS, TM_SELECT, false,
                        {{L"SORT#", 5, 2}, {L"ON", 2, 1}, {L"LSET", 4, 1}, {L"CODE", 6, 1}, {L"NAME", 30, 1}});
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<AutoSortDlg>(this, &AutoSortDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<AutoSortDlg>(this, &AutoSortDlg::cellMouseHandler));
  clientForm->attachForm(frame, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attachForm(table, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  // The frame stays at the top, and the table takes the space from its lower edge to the bottom of
  // the form.
  clientForm->attach(table, SIDE_TOP, frame);
}

void AutoSortDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  // One flat argument list: each MENU_POPUP is closed by its MENU_END_POPUP and MENU_END ends the
  // whole. The CMD_ values are the ones menuHandler() switches on.
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"New Sort", CMD_NEW, MENU_ITEM, L"&Open ...", CMD_OPEN,
                  MENU_SEPARATOR, MENU_ITEM, L"&Save", CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS,
                  MENU_SEPARATOR, MENU_ITEM, L"&Import ...", CMD_IMPORT, MENU_ITEM, L"&Export ...", CMD_EXPORT,
                  MENU_SEPARATOR, MENU_ITEM, L"Print Set&up ...", CMD_PRINT_SETUP, MENU_ITEM, L"&Print", CMD_PRINT,
                  MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"Sort Categories", CMD_SORT_CATEGORIES,
                  MENU_ITEM, L"Delete Category ...", CMD_DELETE_CATEGORY, MENU_ITEM, L"Set Password ...",
                  CMD_SET_PASSWORD, MENU_ITEM, L"Clear Password ...", CMD_CLEAR_PASSWORD, MENU_END_POPUP, MENU_END);
}

void AutoSortDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu choice and 1 for an accelerator key, so both pass.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_NEW: newSort(); break;
  case CMD_OPEN: {
    JString chosen = projectChooser.getOpenFileName(this, nullptr);
    if (chosen.notNull()) openSort(chosen);
    break;
  }
  case CMD_SAVE: saveSort(); break;
  case CMD_SAVE_AS: saveSortAs(); break;
  case CMD_IMPORT:
    // The chosen name is handed on unchecked because importSort(), like exportSort(), returns at
    // once when it is null.
    if (askSaveFirst("Do you with do save changes first?")) importSort(masterChooser.getOpenFileName(this, nullptr));
    break;
  case CMD_EXPORT:
    if (askSaveFirst("Do you with do save changes first?")) {
      masterChooser.setInitialFileName(AutoOpt.sort_file);
      exportSort(masterChooser.getSaveAsFileName(this, nullptr));
    }
    break;
  case CMD_PRINT_SETUP: printer.choose(this, false); break;
  case CMD_PRINT: break; // the entry has no action of its own
  case CMD_SORT_CATEGORIES: sortCategories(); break;
  case CMD_DELETE_CATEGORY: deleteCategory(); break;
  case CMD_SET_PASSWORD: setPassword(); break;
  case CMD_CLEAR_PASSWORD: clearPassword(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void AutoSortDlg::takeCreator() { sort.creator = creator->getText(); }

void AutoSortDlg::showCaption() {
  JString rel = GetRelPath(AUTO_RULES_DIR, AutoOpt.sort_file);
  // The star marks unsaved changes. The name comes from AutoOpt.sort_file, so that has to be set
  // before the caption is drawn.
  setCaption("Sort - %S %c", &rel, sort.modified ? L'*' : L' ');
}

void AutoSortDlg::showSort() {
  lastModified->wprintf("%t", &sort.last_modified);
  genModel->setText(sort.gen_model);
  creator->setText(sort.creator);
  table->update(sort.numCategory());
  showCaption();
}

void AutoSortDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Rows past the last category stay blank, as the table shows 15 rows even for a shorter list.
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= sort.numCategory()) return;
  AutoCategory const &c = sort.categories[row];
  switch (col) {
  case SC_SORT: e->Set("%d", row + 1); break;
  case SC_ON:
    // A category that is on shows as a green cell without text.
    if (c.on) e->background = GREEN;
    break;
  case SC_LSET: e->Set("%3d", c.landmark_set); break;
  case SC_CODE: e->text = c.code; break;
  case SC_NAME: e->text = c.name; break;
  }
}

void AutoSortDlg::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || row < 0 || row >= sort.numCategory()) return;
  bool leftPress = (e->kind & Event::MOUSE_PRESS) && (e->kind & Event::MOUSE_LEFT);
  bool doubleClick = (e->kind & Event::MOUSE_DOUBLE) != 0;
  // In the ON column a double-click event toggles just as a press does and does not open the rule
  // dialog.
  if (col == SC_ON && (leftPress || doubleClick)) {
    sort.categories[row].on = !sort.categories[row].on;
    sort.modified = true;
    table->drawRow(row);
    showCaption();
  } else if (doubleClick) {
    takeCreator();
    editCategory(row);
  }
}

void AutoSortDlg::rulesHandler(JWindow *, MouseEvent *) {
  takeCreator();
  editCategory(0);
}

void AutoSortDlg::editCategory(int index) {
  // The controls exist before the constructor makes the rule dialog, so the pointer can still be
  // null here.
  if (ruleDlg) ruleDlg->editCategory(index);
}

// True means the caller may go on. Only Cancel, or an answer that is neither Yes nor No, stops it,
// and an unmodified sort raises no question.
bool AutoSortDlg::askSaveFirst(char const *question) {
  if (!sort.modified) return true;
  switch (QuestionBox(this, MB_YESNOCANCEL, "%s", question)) {
  case IDYES: saveSort(); return true;
  case IDNO: return true;
  default: return false;
  }
}

void AutoSortDlg::newSort() {
  if (!askSaveFirst(SAVE_FIRST)) return;
  sort = AutoSort();
  sort.last_modified.setCurrent();
  // Without a file name the next save asks for one instead of writing over the previous file.
  AutoOpt.sort_file.clear();
  showSort();
}

bool AutoSortDlg::openSort(JString const &path) {
  if (path.isNull()) return false;
  if (sort.modified) {
    // No has no case of its own: it falls out of the switch, and the load replaces the changes.
    switch (QuestionBox(this, MB_YESNOCANCEL, SAVE_FIRST)) {
    case IDYES: saveSort(); break;
    case IDCANCEL: mprintf("Did not load \"%S\".", &path); return false;
    }
  }
  // A failed load leaves the sort and the file name as they were, because load() replaces the sort
  // only after reading the whole file.
  if (!sort.load(path)) return false;
  AutoOpt.sort_file = GetRelPath(path);
  showSort();
  AutoOpt.store();
  mprintf("Loaded \"%S\".", &AutoOpt.sort_file);
  // A different model brings only a warning; the sort stays loaded, and the next save stamps it
  // with the current model.
  if (sort.gen_model != SG.model_name)
    WarnBox(this, ERRCODE(12, 1015), "This sort was made for comp model '%S\nbut the current model is '%S'",
            &sort.gen_model, &SG.model_name);
  return true;
}

JString AutoSortDlg::askPassword(char const *caption, char const *label) {
  JString c(caption ? caption : "Password"), l(label ? label : "Password");
  // When ask is set it replaces the prompts on screen and receives the default texts for null
  // arguments.
  if (ask) return ask(c, l);
  if (!caption) return GetPassword(this);
  return PopGetString(this, c, l, PASSWORD_WIDTH, JString(), true);
}

bool AutoSortDlg::passwordGiven(JString const &digest, JString &matched) {
  matched.clear();
  if (digest.isNull()) return true;
  // The remembered password is tried first, so saving again does not prompt again. On success
  // matched holds the password that fitted, or stays null if the digest is null.
  if (remembered.notNull() && PasswordMatches(digest, remembered)) {
    matched = remembered;
    return true;
  }
  JString typed = askPassword(nullptr, nullptr);
  if (!PasswordMatches(digest, typed)) return false;
  matched = typed;
  return true;
}

bool AutoSortDlg::saveSort() {
  // saveSortAs() sets the file name and then calls back here, so the two do not go round in a
  // loop.
  if (AutoOpt.sort_file.isNull()) return saveSortAs();
  JString matched;
  if (!passwordGiven(sort.password, matched)) {
    ErrorBox(this, ERRCODE(12, 1016), "Incrorrect password!");
    return false;
  }
  sort.gen_model = SG.model_name;
  remembered = matched;
  takeCreator();
  bool stored = sort.store(AutoOpt.sort_file);
  // store() sets a new modification date, which this brings into the window along with the model
  // and the caption.
  showSort();
  return stored;
}

bool AutoSortDlg::saveSortAs() { return saveSortAs(projectChooser.getSaveAsFileName(this, nullptr)); }

bool AutoSortDlg::saveSortAs(JString const &chosen) {
  if (chosen.isNull()) return false;
  JString rel = GetRelPath(chosen);
  if (rel == AutoOpt.sort_file) {
    ErrorBox(this, ERRCODE(12, 1017), "New file name must differ from current\none for the 'Save As ...' operation!");
    return false;
  }
  if (!mayOverwrite(rel)) return false;
  // The name must change before saveSort(), which writes to AutoOpt.sort_file. The copy starts
  // without a password, so with the digest cleared that save does not ask for one.
  AutoOpt.sort_file = rel;
  sort.password.clear();
  showCaption();
  bool saved = saveSort();
  AutoOpt.store();
  return saved;
}

bool AutoSortDlg::mayOverwrite(JString const &path) {
  if (!FileExists(path)) return true;
  AutoSort existing;
  // A file that does not read as a rule set, or has no password, may be replaced. Otherwise its
  // own password counts, not that of the sort being edited.
  if (!existing.readQuietly(path) || existing.password.isNull()) return true;
  JString matched;
  if (passwordGiven(existing.password, matched)) return true;
  ErrorBox(this, ERRCODE(12, 1016), "Incrorrect password!");
  return false;
}

bool AutoSortDlg::importSort(JString const &chosen) {
  if (chosen.isNull()) return false;
  int slash = chosen.findLast(L'\\');
  // Builds the name the copy will get from what follows the last backslash: in "d:\x\a.rul" that
  // is at 4, so the name starts at 5. The check has to come before the copying.
  JString target = JString(AUTO_RULES_DIR) + JString(L"\\") + chosen(slash + 1, chosen.length());
  if (!mayOverwrite(target)) return false;
  JString copy;
  if (!CopyFileToDir(chosen, JString(AUTO_RULES_DIR), &copy, 1)) return false;
  // The copy is opened, not the chosen file, so later saves stay in the project's folder.
  return openSort(copy);
}

bool AutoSortDlg::exportSort(JString const &chosen) {
  if (chosen.isNull() || !mayOverwrite(chosen)) return false;
  takeCreator();
  // Export leaves AutoOpt.sort_file alone, so a later Save still goes to the project's own file.
  // The password digest is written with the rest.
  bool stored = sort.store(chosen);
  showCaption();
  return stored;
}

bool AutoSortDlg::oldPasswordGiven(ERRCODE code) {
  JString old = askPassword("Enter Old Password", "Old Password");
  // The master password is accepted in place of the old one. The caller's error code tells setting
  // from clearing.
  if (PasswordMatches(sort.password, old) || MatchesMasterPassword(old)) return true;
  ErrorBox(this, code, "Incorrect old password.");
  return false;
}

bool AutoSortDlg::setPassword() {
  if (sort.password.notNull() && !oldPasswordGiven(ERRCODE(12, 1012))) return false;
  JString first = askPassword("Enter New Password", "New Password");
  JString second = askPassword("Enter New Password Again", "Reenter Password");
  if (first != second) {
    ErrorBox(this, ERRCODE(12, 1013), "Passwords are not the same.");
    return false;
  }
  // Two empty entries remove the password; a digest of empty text would instead count as one.
  // Remembering the new password spares a prompt at the next save.
  sort.password = first.notNull() ? MakePasswordDigest(first) : JString();
  remembered = first;
  return true;
}

bool AutoSortDlg::clearPassword() {
  if (sort.password.notNull() && !oldPasswordGiven(ERRCODE(12, 1014))) return false;
  sort.password.clear();
  mprintf("Password cleared.");
  return true;
}

void AutoSortDlg::sortCategories() {
  sort.categories.sort(CompareNames);
  showSort();
}

void AutoSortDlg::deleteCategory() {
  int row = table->curRow();
  if (row < 0 || row >= sort.numCategory()) {
    InfoBox(this, "Please select a row.");
    return;
  }
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to delete\ncategory '%S'", &sort.categories[row].name) !=
      IDYES)
    return;
  // Must come before showSort(), which would overwrite a newly typed creator with the stored one.
  takeCreator();
  sort.categories.remove(row);
  showSort();
}

void AutoSortDlg::okHandler() {
  // Taken here as well because saveSort() can return before its own call, and the panel is given
  // the sort in either case.
  takeCreator();
  saveSort();
  if (panel) panel->setSort(sort);
  JDialog::okHandler();
}

void AutoSortDlg::cancelHandler() {
  if (sort.modified) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // Yes acts as OK, so the panel receives the sort too; Cancel keeps the dialog open.
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  JDialog::cancelHandler();
}
