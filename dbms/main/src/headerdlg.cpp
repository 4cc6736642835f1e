/*
 * Lets the user edit the title and footer templates of the map header, with their fonts and sizes,
 * and keep them in template files. The dialog works on its own copy: readControls moves the
 * controls into it, showHeader moves it back, and the map's legend is changed only on OK. A second
 * copy, taken at opening, tells whether anything was modified. Since the controls also show
 * expanded macros for a while, a flag keeps such programmed changes from being read back as edits.
 */
#include <dbms/headerdlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/dbmsoptions.h>
#include <dbms/savechanges.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>

namespace {

ERRCODE const LOAD_FAILED(DBMS_MODULE, 1037);
ERRCODE const STORE_FAILED(DBMS_MODULE, 1038);

int const FONT_WIDTH = 25;

JRangeBtn<int> *SizePrompt(JWindow *parent, int value) {
  return MakeRangeBtn<int>(parent, &empty_arg_list, "Size", 6, value, 4, 20, 1, "%d pts");
}

JEditControl *TextControl(JWindow *parent, int lines, bool vertical) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_HORZ_SCROLL, true);
  if (vertical) args.add(WA_VERT_SCROLL, true);
  args.add(WA_NUM_CHAR, 70);
  args.add(WA_NUM_LINE, lines);
  return MakeEditControl(parent, &args);
}

} // namespace

// Both copies start from the map's header, so the dialog opens unmodified. The controls must exist
// before showHeader fills them, and the layout is settled last.
HeaderDlg::HeaderDlg(DBase *db)
    : JDialog(db, L"Map Header", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), db(db), opening(db->legend.header),
      header(db->legend.header), expand(nullptr), macros(nullptr), headerText(nullptr), footerText(nullptr),
      target(nullptr), showing(false) {
  for (int i = 0; i < 3; ++i) {
    fonts[i] = nullptr;
    sizes[i] = nullptr;
  }
  // Both choosers handle the same kind of file; one starts in the project's map_headers folder,
  // the other in the user's.
  for (JFileDlg *chooser : {&projectChooser, &userChooser}) {
    chooser->setDefaultExt(L"hdr");
    chooser->addFilter(L"Map Header (*.hdr)", L"*.hdr");
  }
  projectChooser.setInitialDir(L"map_headers\\", false);
  userChooser.setInitialDir(L"[TOLVARAN_DIR]\\user\\map_headers\\", false);
  init(nullptr, &empty_arg_list);
  makeControls();
  showHeader();
  configureAll(false);
}

HeaderDlg::~HeaderDlg() { target = headerText = footerText = nullptr; }

void HeaderDlg::makeControls() {
  expand = addPushButton(L"EXPAND", SIDE_LEFT);
  // The handler gets both press and release, so the expanded text is shown just as long as the
  // button is held.
  expand->addEventHandler(new MouseEventHandler<HeaderDlg>(
      this, &HeaderDlg::expandEvent, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  JArgList sorted;
  sorted.add(WA_SORT, true);
  macros = MakeComboBox(titleBar(), &sorted, JString(L"Macros"), 25);
  addButton(macros, SIDE_RIGHT);
  macros->addEventHandler(new ComboBoxHandler<HeaderDlg>(this, &HeaderDlg::macroEvent));

  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *body = MakeRowCol(clientForm, &oneColumn);
  clientForm->attachForm(body, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  JRowPack *top = MakeRowPack(MakeFrame(body, &empty_arg_list, "%s", "Header"), &empty_arg_list);
  fonts[0] = MakeFontPrompt(top, &empty_arg_list, JString(L"Font 1"), FONT_WIDTH, "Times New Roman");
  sizes[0] = SizePrompt(top, header.headerSize1);
  top->newLine();
  fonts[1] = MakeFontPrompt(top, &empty_arg_list, JString(L"Font 2"), FONT_WIDTH, "Times New Roman");
  sizes[1] = SizePrompt(top, header.headerSize2);
  top->newLine();
  headerText = TextControl(top, 10, true);

  JRowPack *bottom = MakeRowPack(MakeFrame(body, &empty_arg_list, "%s", "Footer"), &empty_arg_list);
  fonts[2] = MakeFontPrompt(bottom, &empty_arg_list, JString(L"Font"), FONT_WIDTH, "Times New Roman");
  sizes[2] = SizePrompt(bottom, header.footerSize);
  bottom->newLine();
  footerText = TextControl(bottom, 1, false);

  // Only the two texts report changes as they happen. Fonts and sizes are picked up the next time
  // readControls runs.
  for (JEditControl *text : {headerText, footerText})
    text->addEventHandler(new EditControlHandler<HeaderDlg>(this, &HeaderDlg::textEvent));
  // A macro chosen before either text has had the focus goes into the title.
  target = headerText;
}

void HeaderDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"File",
        MENU_ITEM, L"&Open ...", HD_OPEN,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Save", HD_SAVE,
        MENU_ITEM, L"Save &As ...", HD_SAVE_AS,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Import ...", HD_IMPORT,
        MENU_ITEM, L"&Export As ...", HD_EXPORT,
      MENU_END_POPUP,
      MENU_END);
}

void HeaderDlg::menuHandler(unsigned id, unsigned code) {
  // In WM_COMMAND a code of 0 means a menu choice and 1 an accelerator; higher codes are
  // notifications from controls and are no business of the menu.
  if (code > 1) return;
  switch (id) {
  // The paths are passed on unchecked because loadHeader, storeHeader and importHeader each return
  // at once on a null path.
  case HD_OPEN: loadHeader(projectChooser.getOpenFileName(this, L"Open From Project")); break;
  case HD_SAVE: save(); break;
  case HD_SAVE_AS: storeHeader(projectChooser.getSaveAsFileName(this, L"Save To Project As"), true); break;
  case HD_IMPORT: importHeader(userChooser.getOpenFileName(this, L"Import From User")); break;
  case HD_EXPORT:
    userChooser.setInitialFileName(header.fileName);
    exportHeader(userChooser.getSaveAsFileName(this, L"Export To User As"));
    break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- controls and the edited header

void HeaderDlg::readControls() {
  header.headerTemplate = headerText->getText();
  header.headerFont1 = fonts[0]->getText();
  header.headerFont2 = fonts[1]->getText();
  header.headerSize1 = sizes[0]->getValue();
  header.headerSize2 = sizes[1]->getValue();
  header.footerTemplate = footerText->getText();
  header.footerFont = fonts[2]->getText();
  header.footerSize = sizes[2]->getValue();
  // The expanded texts belonged to the earlier templates, so they are dropped. Whoever needs them,
  // as expandEvent and okHandler do, expands again after this call.
  header.clearExpanded();
}

void HeaderDlg::showHeader() {
  // Setting a text can raise a change event. Without the flag textEvent would call readControls
  // halfway through and overwrite header fields, such as the footer, with what their controls held
  // before.
  showing = true;
  headerText->setText(header.headerTemplate, false);
  footerText->setText(header.footerTemplate, false);
  fonts[0]->setText(header.headerFont1);
  fonts[1]->setText(header.headerFont2);
  fonts[2]->setText(header.footerFont);
  sizes[0]->setValue(header.headerSize1);
  sizes[1]->setValue(header.headerSize2);
  sizes[2]->setValue(header.footerSize);
  showing = false;
  updateCaption();
}

void HeaderDlg::updateCaption() {
  JString name = header.fileName.isNull() ? JString() : GetRelPath(L"map_headers", header.fileName);
  setCaption("Map Header - %S%c", &name, isModified() ? '*' : ' ');
}

// The comparison is with the header the dialog opened with, which is what the map keeps on Cancel.
// Loading or saving a file does not move this baseline.
bool HeaderDlg::isModified() const { return !header.sameTemplates(opening); }

void HeaderDlg::textEvent(JWindow *w, EditControlEvent *e) {
  // The text that last had the focus is remembered, because choosing a macro takes the focus to
  // the combo box.
  if (e->code == EN_SETFOCUS) {
    target = static_cast<JEditControl *>(w);
    return;
  }
  if (e->code != EN_CHANGE || showing) return;
  readControls();
  updateCaption();
}

void HeaderDlg::macroEvent(JWindow *, ComboBoxEvent *e) {
  // The list is rebuilt at every opening, after the system macros are refreshed, so it follows
  // changes in either table.
  if (e->kind == ComboBoxEvent::OPENING) {
    macros->clear();
    db->setSystemMacros();
    for (JMacro const *table : {&DbmsOpt.systemMacros, &DbmsOpt.userMacros})
      for (int i = 0; i < table->numEntry(); ++i) macros->addString((*table)[i].name);
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED || !target) return;
  JString name = macros->getCurString();
  // The macro's name goes into the template, not its value; expansion happens later, in
  // expandHeader.
  target->replaceText(name);
}

void HeaderDlg::expandEvent(JWindow *, MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    // The templates have to be read before the controls are overwritten with expanded text,
    // because the release of the button restores them from the header.
    readControls();
    db->expandHeader(header, true);
    // Here the flag protects the templates: a change event would otherwise make readControls store
    // the expanded text as the new template.
    showing = true;
    headerText->setText(header.headerText, false);
    footerText->setText(header.footerText, false);
    showing = false;
    mprintf("Expand macros.");
  } else {
    showHeader();
    mprintf("Show template.");
  }
}

// ---------------------------------------------------------------- template files

bool HeaderDlg::loadHeader(JString const &path) {
  if (path.isNull()) return false;
  try {
    ReadHeaderTemplate(path, header);
  } catch (TavikException &e) {
    e.popupMessage(LOAD_FAILED, "Could not load map header.");
    return false;
  }
  // The name is taken over only after a successful read, so a failed load leaves the old file name
  // for Save.
  header.fileName = GetRelPath(path);
  showHeader();
  mprintf("Opened \"%S\".", &path);
  return true;
}

bool HeaderDlg::storeHeader(JString const &path, bool takeName) {
  if (path.isNull()) return false;
  readControls();
  try {
    WriteHeaderTemplate(path, header);
  } catch (TavikException &e) {
    e.popupMessage(STORE_FAILED, "Could not store map header.");
    return false;
  }
  mprintf("Stored \"%S\".", &path);
  // Save and Save As take the path as the header's own file. Export does not, so a later Save
  // still goes to the project's file.
  if (takeName) {
    header.fileName = GetRelPath(path);
    updateCaption();
  }
  return true;
}

void HeaderDlg::save() {
  if (header.fileName.notNull())
    storeHeader(header.fileName, true);
  else
    storeHeader(projectChooser.getSaveAsFileName(this, L"Save To Project As"), true);
}

void HeaderDlg::importHeader(JString const &chosen) {
  if (chosen.isNull()) return;
  JString copy;
  // The chosen file is first copied into the project and the copy is loaded. The header then
  // carries the copy's name, and a later Save leaves the user's file alone. If copying fails
  // nothing is loaded.
  if (!CopyFileToDir(chosen, JString(L"map_headers"), &copy, 1)) return;
  if (loadHeader(copy)) mprintf("Imported \"%S\".", &chosen);
}

void HeaderDlg::exportHeader(JString const &path) {
  if (storeHeader(path, false)) mprintf("Exported \"%S\".", &path);
}

// ---------------------------------------------------------------- OK and Cancel

void HeaderDlg::okHandler() {
  readControls();
  save();
  // readControls has cleared the expanded texts, so they are made again before the header goes to
  // the map.
  db->expandHeader(header, true);
  // The undo state must be saved while the legend still has the old header.
  db->saveUndo("Set Map Header");
  db->legend.header = header;
  // The pointer is copied first because the dialog may be gone once the base handler has closed
  // it; the message then needs no member.
  DBase *main = db;
  JDialog::okHandler();
  main->mprintf("Set new map header.");
}

void HeaderDlg::cancelHandler() {
  // Reading the controls first makes font and size changes count too, as they raise no event of
  // their own.
  readControls();
  if (!ConfirmCancel(*this, isModified())) return;
  DBase *main = db;
  JDialog::cancelHandler();
  main->mprintf("Header unchanged.");
}

bool EditMapHeader(DBase *db, JToggleButton *toggle) {
  if (!toggle || !toggle->isSet()) return false;
  return ShowModal(new HeaderDlg(db), toggle);
}
