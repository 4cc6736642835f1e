/*
 * Edits the screens of the global list Lay, one function key at a time. The controls show the
 * current screen: refresh copies it into them and apply copies them back, so apply has to run
 * before the current index changes or the list is written. Edits go straight into Lay, not into a
 * copy, which is why cancelling reloads the default file. The refreshing flag keeps the handlers
 * quiet while code fills the controls, and modified decides whether OK saves and Cancel asks.
 */
#include <basislib/layoutdlg.h>
#include <basislib/layoutlist.h>
#include <basislib/layoutmenu.h>
#include <basislib/quelmain.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>
#include <tavik/jmacro.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>

namespace {

COLORREF const INVALID_BACKGROUND = RGB(192, 192, 192);
COLORREF const VALID_BACKGROUND = RGB(255, 255, 255);

// May be null: a slot stays empty when its layout type is not installed or its record was stored
// empty.
Layout *Current() { return Lay.layouts[Lay.index]; }

bool CurrentValid() { return Current() && Current()->isValid(); }

void Status(char const *text) {
  if (App) App->mprintf("%s", text);
}

// The dialog is registered with the main window when the library loads.
void OpenLayoutDialog(JWindow *parent) { EditLayouts(parent); }
BasisInitStep registerDialog BASIS_GLOBAL(BASIS_LAYOUT_LIST)([] { MainServices.editLayouts = &OpenLayoutDialog; });

} // namespace

// Screens are numbered from 0, eight to a row of keys: 0 gives F1, 7 gives F8, 8 gives Alt+F1 and
// 13 gives Alt+F6.
JString FunctionKeyText(int screen) {
  JString text;
  text.set("%sF%d", screen >= 8 ? "Alt+" : "", screen % 8 + 1);
  return text;
}

LayoutDlg::LayoutDlg(JWindow *parent)
    : JDialog(parent, L"Screen Param", 0), keyCombo(nullptr), namePrompt(nullptr), typeCombo(nullptr),
      menuForm(nullptr), modified(false), refreshing(false) {
  init(nullptr, &empty_arg_list);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  gridArgs.add(WA_MARGIN_HEIGHT, 5);
  JRowCol *grid = MakeRowCol(getClientForm(), &gridArgs);
  getClientForm()->attachForm(grid, SIDE_LEFT, SIDE_TOP);
  keyCombo = MakeComboBox(grid, &empty_arg_list, JString(L"Function Key"), 10, 14);
  namePrompt = MakeEditPrompt(grid, &empty_arg_list, JString(L"Screen Name"), 10, 20);
  typeCombo = MakeComboBox(grid, &empty_arg_list, JString(L"Screen Type"), 10, 20);
  for (int i = 0; i < LayoutType::NumType(); ++i) typeCombo->addString(LayoutType::GetName(i));
  keyCombo->addEventHandler(new ComboBoxHandler<LayoutDlg>(this, &LayoutDlg::keyHandler));
  typeCombo->addEventHandler(new ComboBoxHandler<LayoutDlg>(this, &LayoutDlg::typeHandler));
  namePrompt->addEventHandler(new PromptEventHandler<LayoutDlg>(this, &LayoutDlg::nameHandler));

  menuForm = MakeForm(getClientForm(), &empty_arg_list);
  getClientForm()->attach(menuForm, SIDE_TOP, grid);
  getClientForm()->attachForm(menuForm, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  // Each type may supply its own settings form. They all share the same top left corner, and
  // refresh shows only the one of the current type.
  for (int i = 0; i < LayoutType::NumType(); ++i) {
    LayoutMenu *form = LayoutType::layout_type[i]->makeMenu(menuForm);
    if (form) menuForm->attachForm(form, SIDE_LEFT, SIDE_TOP);
  }
  configureAll(false);
  refresh();
  // Filling the controls for the first time is not an edit.
  modified = false;
  fileDlg.setInitialDir(ReplaceMacros(L"[TOLVARAN_DIR]\\user\\screen_layouts\\"), true);
  fileDlg.setDefaultExt(L"scr");
  fileDlg.setFilter(L"Screen Layouts (*.scr)", L"*.scr");
  fileDlg.setInitialFileName(L"layouts.scr");
}

LayoutDlg::~LayoutDlg() {}

LayoutMenu *LayoutDlg::menuOf(int typeIndex) {
  if (typeIndex < 0 || typeIndex >= LayoutType::NumType()) return nullptr;
  return LayoutType::layout_type[typeIndex]->makeMenu(menuForm);
}

void LayoutDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Save\tCtrl+S", CMD_SAVE,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Import ...", CMD_IMPORT,
        MENU_ITEM, L"&Export ...", CMD_EXPORT,
      MENU_END_POPUP,
      MENU_END);
}

void LayoutDlg::fillKeys() {
  // Refilling the list and setting the selection must not reach keyHandler as if the user had
  // picked a key.
  refreshing = true;
  keyCombo->clear(false);
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    bool valid = Lay.layouts[i] && Lay.layouts[i]->isValid();
    keyCombo->addString(FunctionKeyText(i), RGB(0, 0, 0), valid ? VALID_BACKGROUND : INVALID_BACKGROUND);
    if (!valid) keyCombo->setRightString(i, L"INVALID");
  }
  keyCombo->setCurSel(Lay.index);
  keyCombo->setBackground(CurrentValid() ? VALID_BACKGROUND : INVALID_BACKGROUND);
  refreshing = false;
}

void LayoutDlg::refresh() {
  fillKeys();
  // Raised again because fillKeys lowers the flag when it ends.
  refreshing = true;
  Layout *layout = Current();
  namePrompt->setText(layout ? layout->name : JString());
  // For an empty slot the type is -1, which matches no index in the loop below, so every settings
  // form is hidden.
  int type = layout ? layout->getTypeIndex() : -1;
  typeCombo->setCurSel(type);
  if (layout) layout->setMenuData();
  for (int i = 0; i < LayoutType::NumType(); ++i)
    if (LayoutMenu *form = menuOf(i)) form->show(i == type);
  refreshing = false;
}

// Takes the name and the type's own settings from the controls into the current screen. It leaves
// modified alone, so callers can run it before any switch or store.
void LayoutDlg::apply() {
  Layout *layout = Current();
  if (!layout) return;
  layout->name = namePrompt->getText();
  layout->getMenuData();
}

void LayoutDlg::keyHandler(JWindow *, ComboBoxEvent *e) {
  if (refreshing) return;
  // The typed name is applied before the list drops down, so its colours and INVALID marks match
  // the screens as they are now.
  if (e->kind == ComboBoxEvent::OPENING) {
    apply();
    fillKeys();
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED) return;
  bool wasModified = modified;
  // Must come before showLayout moves the index; afterwards the old screen's text would be written
  // into the newly chosen one.
  apply();
  Lay.showLayout(keyCombo->getCurSel());
  if (Mp) Mp->setScreen(Lay.index);
  refresh();
  // Going to another key only looks at a screen, so whatever the switch did to the flag is undone.
  modified = wasModified;
}

void LayoutDlg::nameHandler(JWindow *, PromptEvent *) {
  if (refreshing) return;
  Layout *layout = Current();
  if (!layout) return;
  bool wasValid = layout->isValid();
  layout->name = namePrompt->getText();
  modified = true;
  // Validity flips only when the name changes between empty and not empty. Windows are remade just
  // then, since an invalid layout has none; going from "A" to "AB" leaves them alone.
  if (layout->isValid() != wasValid) {
    if (Mp) Mp->remakeLayout(layout);
    keyCombo->setBackground(CurrentValid() ? VALID_BACKGROUND : INVALID_BACKGROUND);
  }
}

void LayoutDlg::typeHandler(JWindow *, ComboBoxEvent *e) {
  if (refreshing || e->kind != ComboBoxEvent::SELECTED) return;
  Layout *made = LayoutType::MakeLayout(typeCombo->getCurSel());
  if (!made) return;
  made->name = namePrompt->getText();
  // The list deletes the old layout, windows included, and owns the new one. Only the name is
  // carried over; the other settings start at the new type's defaults.
  Lay.setCurrentLayout(made);
  modified = true;
  refresh();
  if (Mp) Mp->remakeLayout(made);
}

void LayoutDlg::save() {
  apply();
  Lay.store(JString(DEFAULT_SCREEN_FILE), true);
  if (Mp) Mp->setScreenMenu();
  Status("Saved screens.");
}

void LayoutDlg::importFrom(JString const &file) {
  Lay.load(file, false);
  refresh();
  // The imported screens are only in memory so far. Marking them modified makes OK write them to
  // the default file and Cancel ask first.
  modified = true;
}

void LayoutDlg::exportTo(JString const &file) {
  apply();
  Lay.store(file, false);
}

void LayoutDlg::menuHandler(unsigned id, unsigned) {
  switch (id) {
  case CMD_SAVE: save(); break;
  case CMD_IMPORT: {
    JString file = fileDlg.getOpenFileName(this, L"Import Screens");
    if (file.notNull()) importFrom(file);
    break;
  }
  case CMD_EXPORT: {
    JString file = fileDlg.getSaveAsFileName(this, L"Export Screens");
    if (file.notNull()) exportTo(file);
    break;
  }
  default: break;
  }
}

void LayoutDlg::okHandler() {
  if (modified) {
    save();
    Status("Screens modified.");
  } else {
    Status("Screens unchanged.");
  }
  JDialog::okHandler();
}

// Yes goes through okHandler, which saves and closes; Cancel returns to the open dialog. No, or a
// dialog without changes, rereads the default file and rebuilds the windows, since edits were made
// in the live list.
void LayoutDlg::cancelHandler() {
  if (modified) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    default: break;
    }
  }
  Lay.load(JString(DEFAULT_SCREEN_FILE), true);
  if (Mp) Mp->makeLayouts(true);
  Status("Screens unchanged.");
  JDialog::cancelHandler();
}

void EditLayouts(JWindow *parent) { ShowModal(new LayoutDlg(parent)); }
