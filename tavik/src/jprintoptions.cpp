// Print option files and the print options dialog.
#include <tavik/jprintoptions.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmacro.h>
#include <tavik/jmenu.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtabwin.h>

namespace {

// Open and Save As work in this folder, Import and Export in the master folder below.
wchar_t const PROJECT_FOLDER[] = L"print_options\\";
wchar_t const MASTER_FOLDER[] = L"[TOLVARAN_DIR]\\user\\print_options\\";

// AlignFromName() is the inverse and has to change together with this one. The names are also the
// entries of the Align boxes, so they must match those letter for letter.
wchar_t const *AlignName(int align) {
  switch (align) {
  case 0: return L"Center";
  case 1: return L"Left";
  case 2: return L"Right";
  }
  return L"???";
}

// -1 for a text that names no alignment.
int AlignFromName(JString const &name) {
  if (name == L"Center") return 0;
  if (name == L"Right") return 2;
  if (name == L"Left") return 1;
  return -1;
}

void PrepareChooser(JFileDlg &chooser, wchar_t const *folder, bool create) {
  chooser.setDefaultExt(L"opt");
  chooser.setFilter(L"Print Options (*.opt)", L"*.opt");
  try {
    chooser.setInitialDir(folder, create);
  } catch (TavikException &) {
    // A folder naming an unset variable: the chooser starts where the system says.
  }
}

} // namespace

// ---------------------------------------------------------------- the file

PrintOptions::PrintOptions() {
  version = 1;
  typeName = "Print Options";
  // A dialog opened without a path keeps this name, so its Save writes here.
  fileName = "print_options\\default.opt";
}

// Read aside from a copy: a file that fails part-way leaves the arguments as they were.
void PrintOptions::IO(JFile &f, int) {
  // Mode 1 is reading, the one direction that changes args; in the others they go straight to the
  // file.
  if (f.IOMode() != 1) {
    args.IO(f);
    return;
  }
  // Starting from the current arguments lets whatever the file does not set keep its value.
  JTablePrintArg read(args);
  read.IO(f);
  args = read;
}

bool LoadPrintOptions(JString const &path, JTablePrintArg &printArgs) {
  PrintOptions options;
  // Nothing of the caller's has been touched at this point, so a failed load changes nothing.
  if (!options.load(path, true)) return false;
  // The assignment below replaces the whole structure, so these three are set aside first and put
  // back after it.
  JString title = printArgs.title;
  JMacro macros = printArgs.macros;
  int pageChoice = printArgs.pageChoice;
  printArgs = options.args;
  // What the file does not hold stays the caller's.
  printArgs.title = title;
  printArgs.macros = macros;
  printArgs.pageChoice = pageChoice;
  return true;
}

// Both pointers may be null. The dialog keeps them and writes through them on OK, so what they
// point to has to last as long as the dialog.
bool EditPrintOptions(JWindow *parent, JTablePrintArg *printArgs, JString *path) {
  return ShowModal(new JQueryOptionDlg(parent, printArgs, path));
}

// ---------------------------------------------------------------- the dialog

JQueryOptionDlg::JQueryOptionDlg(JWindow *parent, JTablePrintArg *printArgs, JString *path)
    : JDialog(parent, L"Print Options", DIALOG_MESSAGE_WIN), callerArgs(printArgs), callerPath(path),
      tabWin(nullptr), separators(nullptr) {
  // Everything starts out empty because not each section gets all its controls; the report body
  // has no text box, and later code tests for that.
  for (auto &m : margins) m = nullptr;
  for (auto &c : controls) c = PrintSectionControls();
  if (path && path->notNull()) {
    options.setFileName(*path);
    // Without arguments of the caller's, the file's own are edited.
    if (!printArgs) options.load();
  }
  // The caller's arguments win over the contents of the file, while the file name set above still
  // decides where Save writes.
  if (printArgs) options.args = *printArgs;
  PrepareChooser(projectChooser, PROJECT_FOLDER, true);
  PrepareChooser(masterChooser, MASTER_FOLDER, false);

  init(nullptr, &empty_arg_list);
  // The controls must exist before loadControls() fills them, as it uses nearly all of them
  // without a test.
  makeControls();
  loadControls();
  configureAll(false);
}

JQueryOptionDlg::~JQueryOptionDlg() {
  // The controls go with the window core.
  tabWin = nullptr;
  separators = nullptr;
}

void JQueryOptionDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  // The list is flat: each popup needs its MENU_END_POPUP and the whole its MENU_END, and each
  // item is a text followed by the id that menuHandler() switches on.
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...", PO_OPEN, MENU_SEPARATOR, MENU_ITEM, L"&Save",
                  PO_SAVE, MENU_ITEM, L"Save &As ...", PO_SAVE_AS, MENU_SEPARATOR, MENU_ITEM, L"&Import ...",
                  PO_IMPORT, MENU_ITEM, L"&Export ...", PO_EXPORT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM,
                  L"Set &Defaults", PO_SET_DEFAULTS, MENU_END_POPUP, MENU_END);
}

void JQueryOptionDlg::menuHandler(unsigned id, unsigned code) {
  // Menu choices arrive with code 0 and accelerator keys with code 1.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case PO_OPEN: openFile(); break;
  case PO_SAVE: saveFile(); break;
  case PO_SAVE_AS: saveFileAs(); break;
  case PO_IMPORT: importFile(); break;
  case PO_EXPORT: exportFile(); break;
  case PO_SET_DEFAULTS: setDefaults(); break;
  }
}

// ---------------------------------------------------------------- building

void JQueryOptionDlg::makeControls() {
  JArgList tabArgs;
  tabWin = MakeTabWin(clientForm, &tabArgs);
  clientForm->attachForm(tabWin, SIDE_LEFT, SIDE_TOP);

  JArgList headerArgs;
  headerArgs.add(WA_TAB_NAME, L"Headers");
  headerArgs.add(WA_NUM_GRID_COL, 1);
  headerArgs.add(WA_MARGIN_HEIGHT, 5);
  JWindow *headers = MakeRowCol(tabWin, &headerArgs);
  // The last number is the height of the section's text box in lines.
  makeSectionFrame(headers, RS_REPORT_TITLE, 6);
  makeSectionFrame(headers, RS_REPORT_HEADER, 8);
  makeSectionFrame(headers, RS_PAGE_HEADER, 10);

  JArgList footerArgs;
  footerArgs.add(WA_TAB_NAME, L"Footers");
  footerArgs.add(WA_NUM_GRID_COL, 1);
  footerArgs.add(WA_MARGIN_HEIGHT, 5);
  JWindow *footers = MakeRowCol(tabWin, &footerArgs);
  // With 0 lines no text box is made: the body has only its look to set.
  makeSectionFrame(footers, RS_REPORT_BODY, 0);
  makeSectionFrame(footers, RS_PAGE_FOOTER, 10);
  makeSectionFrame(footers, RS_REPORT_FOOTER, 6);
  makeSectionFrame(footers, RS_REPORT_VERSION, 2);

  JArgList optionArgs;
  optionArgs.add(WA_TAB_NAME, L"Options");
  optionArgs.add(WA_NUM_GRID_COL, 1);
  optionArgs.add(WA_MARGIN_HEIGHT, 2);
  JWindow *options = MakeGrid(tabWin, &optionArgs);
  // The order left, top, right, bottom is relied on by loadControls() and readControls(), which go
  // by the index.
  char const *const names[4] = {"Left Margin", "Top Margin", "Right Margin", "Bottom Margin"};
  for (int i = 0; i < 4; ++i)
    margins[i] = MakeRangeBtn<double>(options, &empty_arg_list, names[i], 12, 5, 0.0, 0.0, 5.0, 0.05, "%.2f\"");
  JArgList checkArgs;
  checkArgs.add(WA_CHECK_BOX, true);
  separators = MakeToggleButton(options, &checkArgs, L"Draw Separators");
  tabWin->setCurTab(0, false);
}

JWindow *JQueryOptionDlg::makeSectionFrame(JWindow *page, int index, int textLines) {
  JFrame *frame = MakeFrame(page, &empty_arg_list, "%U", JTablePrintArg::sectionName(index));
  JArgList packArgs;
  packArgs.add(WA_ALIGN_RIGHT, true);
  JRowPack *pack = MakeRowPack(frame, &packArgs);
  // The same index selects the section's name, its controls and its entry in args.sections, so the
  // three must stay in step.
  PrintSectionControls &c = controls[index];

  JArgList fontArgs;
  fontArgs.add(WA_SORT, true);
  c.font = MakeFontPrompt(pack, &fontArgs, JString("Font"), 22, "Times New Roman");
  // Only font, size and colour report changes here, because they are what applyTextLook() shows in
  // the text box; alignment and spacing have no preview.
  c.font->addEventHandler(new ComboBoxHandler<JQueryOptionDlg>(this, &JQueryOptionDlg::fontHandler));
  c.size = MakeRangeBtn<int>(pack, &empty_arg_list, "Size", 6, 10, 4, 30, 1, "%d pts");
  c.size->addEventHandler(new PromptEventHandler<JQueryOptionDlg>(this, &JQueryOptionDlg::sizeHandler));
  c.align = MakeComboBox(pack, &empty_arg_list, JString("Align"), 6);
  c.align->addString(L"Left");
  if (index != RS_REPORT_BODY) {
    c.align->addString(L"Right");
    c.align->addString(L"Center");
  }
  c.spacing = MakeRangeBtn<double>(pack, &empty_arg_list, "Spacing", 7, 0.1, 0.0, 2.0, 0.1, "%.2f in");
  c.color = MakeColorPrompt(pack, &empty_arg_list, JString("Color"), 2, RGB(255, 255, 255));
  c.color->addEventHandler(new PromptEventHandler<JQueryOptionDlg>(this, &JQueryOptionDlg::colorHandler));
  if (textLines > 0) {
    pack->newLine();
    JArgList textArgs;
    textArgs.add(WA_BORDERWIDTH, 1);
    textArgs.add(WA_HORZ_SCROLL, true);
    textArgs.add(WA_VERT_SCROLL, true);
    textArgs.add(WA_NUM_CHAR, 80);
    textArgs.add(WA_NUM_LINE, textLines);
    c.text = MakeEditControl(pack, &textArgs);
  }
  return frame;
}

// ---------------------------------------------------------------- controls

void JQueryOptionDlg::applyTextLook(int index) {
  // Shows the section's text in its chosen face, size and colour. It reads the controls, not
  // options.args, so it can follow a change before anything is stored.
  PrintSectionControls const &c = controls[index];
  if (!c.text) return;
  c.text->setFont(c.font->getCurString(), c.size->getValue(), FW_NORMAL);
  c.text->setForeground(c.color->getColor());
}

void JQueryOptionDlg::loadControls() {
  JTablePrintArg const &a = options.args;
  separators->setState(a.drawSeparators != 0);
  double const inches[4] = {a.marginLeft, a.marginTop, a.marginRight, a.marginBottom};
  for (int i = 0; i < 4; ++i) margins[i]->setValue(inches[i]);
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    JReportSection const &s = a.sections[i];
    PrintSectionControls &c = controls[i];
    if (c.text) c.text->setText(s.text, false);
    c.size->setValue(s.pointSize);
    c.color->setColor(s.color);
    c.spacing->setValue(s.spacing);
    // A face this machine lacks is kept as it is.
    if (c.font->selectString(s.fontFace) < 0) c.font->setText(s.fontFace);
    // Covers both a number without a name and a name that this box does not offer, such as Right
    // in the body.
    if (c.align->selectString(AlignName(s.align)) < 0) c.align->setText(JString(L"???"));
    applyTextLook(i);
  }
  showCaption();
  // Comes last, so that the values just filled in do not count as changes by the user.
  clearAllModified();
}

void JQueryOptionDlg::showCaption() {
  JString name = options.getFileName();
  if (name.isNull()) {
    setCaption(JString("Print Options"));
  } else {
    JString shown = name;
    try {
      // If a variable in the name cannot be replaced, shown still holds the name as written and
      // the caption uses that.
      shown = ReplaceMacros(name);
    } catch (TavikException &) {
    }
    JString rel = GetRelPath(L"print_options", shown);
    setCaption("Print Options - %S", &rel);
  }
}

void JQueryOptionDlg::readControls() {
  // Brings options.args up to date with the screen. Edits live only in the controls until then, so
  // each path that stores or hands on the arguments calls this first.
  JTablePrintArg &a = options.args;
  a.drawSeparators = separators->getState() ? 1 : 0;
  a.marginLeft = margins[0]->getValue();
  a.marginTop = margins[1]->getValue();
  a.marginRight = margins[2]->getValue();
  a.marginBottom = margins[3]->getValue();
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    JReportSection &s = a.sections[i];
    PrintSectionControls const &c = controls[i];
    if (c.text) s.text = c.text->getText();
    s.pointSize = c.size->getValue();
    s.color = c.color->getColor();
    s.spacing = c.spacing->getValue();
    s.fontFace = c.font->getCurString();
    int align = AlignFromName(c.align->getCurString());
    if (align >= 0) s.align = align; // "???" keeps what the file said
  }
}

// Finds the section by comparing pointers, for just the three controls that have handlers; -1 for
// any other window.
int JQueryOptionDlg::sectionOf(JWindow *control) const {
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    PrintSectionControls const &c = controls[i];
    if (control == c.font || control == c.size || control == c.color) return i;
  }
  return -1;
}

void JQueryOptionDlg::fontHandler(JWindow *w, ComboBoxEvent *) {
  int i = sectionOf(w);
  if (i >= 0) applyTextLook(i);
}

void JQueryOptionDlg::sizeHandler(JWindow *w, PromptEvent *) {
  int i = sectionOf(w);
  if (i >= 0) applyTextLook(i);
}

void JQueryOptionDlg::colorHandler(JWindow *w, PromptEvent *) {
  int i = sectionOf(w);
  if (i >= 0) applyTextLook(i);
}

// ---------------------------------------------------------------- commands

bool JQueryOptionDlg::askToSave(char const *question) {
  // True means that the caller may go on and replace the current options. Cancel gives false, and
  // so does a save that fails or is itself cancelled.
  if (!isAnyModified()) return true;
  switch (QuestionBox(this, MB_YESNOCANCEL, "%s", question)) {
  case IDYES: return saveFile();
  case IDNO: return true;
  }
  return false;
}

void JQueryOptionDlg::storeTo(JString const &path) {
  // Neither the caption nor the modified marks change here, so an export does not count as saving:
  // closing the dialog still asks about unsaved edits.
  readControls();
  options.store(path, false);
}

void JQueryOptionDlg::openFile() {
  if (!askToSave("Do you with do save changes first?")) return;
  JString name = projectChooser.getOpenFileName(this, nullptr);
  if (name.isNull()) return;
  // Loaded into a copy: a file that does not load leaves the current one as
  // it was, and what files never hold (title, macros, page choice) is kept.
  PrintOptions loaded(options);
  loaded.setMustExist(true);
  if (!loaded.load(name, true)) return;
  // Taken over only after a successful load; loadControls() then refreshes the screen, the caption
  // and the modified marks together.
  options = loaded;
  loadControls();
}

bool JQueryOptionDlg::saveFile() {
  // Without a name there is nowhere to write, so the user is asked for one.
  if (options.getFileName().isNull()) return saveFileAs();
  readControls();
  if (!options.store()) return false;
  // Only after a successful store; after a failure the edits still count as unsaved and the dialog
  // asks again.
  clearAllModified();
  return true;
}

bool JQueryOptionDlg::saveFileAs() {
  JString name = projectChooser.getSaveAsFileName(this, nullptr);
  // The controls have not been read yet, so backing out leaves options.args as they were.
  if (name.isNull()) return false;
  readControls();
  if (!options.store(name, true)) return false;
  showCaption();
  clearAllModified();
  return true;
}

void JQueryOptionDlg::importFile() {
  if (!askToSave("Do you with do save changes first?")) return;
  JString name = masterChooser.getOpenFileName(this, nullptr);
  if (name.isNull()) return;
  JString copy;
  // The file is first copied into the project folder and the copy is what gets loaded. A later
  // Save therefore changes the project's file and leaves the master one alone.
  if (!CopyFileToDir(name, JString(PROJECT_FOLDER), &copy, 1)) return;
  PrintOptions loaded(options);
  loaded.setMustExist(true);
  if (!loaded.load(copy, true)) return;
  options = loaded;
  loadControls();
}

void JQueryOptionDlg::exportFile() {
  masterChooser.setInitialFileName(options.getFileName());
  JString name = masterChooser.getSaveAsFileName(this, nullptr);
  if (name.isNull()) return;
  storeTo(name);
}

void JQueryOptionDlg::setDefaults() {
  readControls(); // texts typed so far are kept
  options.args.setDefaults();
  loadControls();
  // Has to follow loadControls(), which clears the modified marks.
  setIsModified(true); // the defaults are not in the file yet
}

void JQueryOptionDlg::okHandler() {
  readControls();
  saveFile();
  if (callerArgs) {
    JTablePrintArg edited = options.args;
    // The caller's title, macros and page choice are put back, as in LoadPrintOptions(), because
    // the assignment below replaces everything.
    edited.title = callerArgs->title;
    edited.macros = callerArgs->macros;
    edited.pageChoice = callerArgs->pageChoice;
    *callerArgs = edited;
  }
  // Open, Import or Save As may have changed the name since the dialog was opened.
  if (callerPath) *callerPath = options.getFileName();
  JDialog::okHandler();
}

void JQueryOptionDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // okHandler() saves, hands the results to the caller and closes the dialog, so the cancelling
    // below must not run as well.
    case IDYES: okHandler(); return;
    // Cancel answers the question, not the dialog, which stays open with its edits.
    case IDCANCEL: return;
    }
  }
  // Reached with no unsaved changes or after No. The caller's arguments and path are left as they
  // were, even if a file was saved in between.
  if (App) App->mprintf("No changes to print options.");
  JDialog::cancelHandler();
}
