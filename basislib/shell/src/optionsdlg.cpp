/*
 * Lets the user edit the system options in a modal dialog with four tabs, working on a copy of the
 * global Optn. The constructor builds the tabs, takes the copy and fills the controls from it; OK
 * reads the controls back into the copy, assigns it to Optn and stores it. Colours take another
 * path: clicks in the colour table change the copy directly and show at once on the open data
 * sets, so cancelling has to put the colours of Optn back. The margin fields show one of several
 * margin sets at a time, chosen by the number of images per page.
 */
#include <basislib/optionsdlg.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/lookuplists.h>
#include <basislib/quelmain.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <cstdio>

namespace {

ERRCODE const LISTING_NOT_PRINTED(2, 1098);
int const PROMPT_WIDTH = 20;
int const FIELD_WIDTH = 10;
int const LABEL_WIDTH = 22;
char const INCH_FORMAT[] = "%.2f\"";

JToggleButton *Check(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  args.add(WA_PROMPT_FW, PROMPT_WIDTH);
  return MakeToggleButton(grid, &args, label);
}

// The value a button starts with does not matter, because fillControls sets the real one before
// the constructor ends.
template <class T> JRangeBtn<T> *Range(JWindow *grid, char const *label, T lo, T hi, T step, char const *format) {
  return MakeRangeBtn<T>(grid, &empty_arg_list, label, PROMPT_WIDTH, FIELD_WIDTH, lo, lo, hi, step, format);
}

// A null tab name is for a grid inside a frame, which is not a page of the tab window itself.
JWindow *Grid(JWindow *parent, wchar_t const *tab) {
  JArgList args;
  if (tab) args.add(WA_TAB_NAME, tab);
  args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_MARGIN_HEIGHT, 2);
  return MakeGrid(parent, &args);
}

JWindow *FramedGrid(JWindow *parent, char const *title, bool fixed) {
  JArgList frameArgs;
  if (fixed) frameArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  JFrame *frame = MakeFrame(parent, &frameArgs, "%s", title);
  return Grid(frame, nullptr);
}

void SetCheck(JToggleButton *t, bool on) { t->setState(on ? 1 : 0); }

// There is one margin set for each number of images from 1 to 4, and numbers outside are clamped:
// 0 and 1 give index 0, 3 gives index 2, 9 gives index 3.
PrintMargins &MarginsOf(SystemOptions &o, int imagesPerPage) {
  int i = imagesPerPage < 1 ? 0 : imagesPerPage > 4 ? 3 : imagesPerPage - 1;
  return o.margins[i];
}

void OpenOptions(JWindow *parent, JToggleButton *toggle) { EditSystemOptions(parent, toggle); }
// The step puts the opener into MainServices, so that callers can reach the dialog through the
// function pointer without knowing this class.
BasisInitStep registerDialog BASIS_GLOBAL(BASIS_SYSTEM_OPTIONS)([] {
  MainServices.editSystemOptions = &OpenOptions;
});

} // namespace

// Any negative number reads OFF; others are padded to three places, so 5 becomes "  5" and 120
// stays "120". The button in makeReportTab starts its range at -1 to offer the OFF setting.
JString FormatRecallExpand(int npt) {
  if (npt < 0) return JString(L"OFF");
  JString text;
  text.set("%3d", npt);
  return text;
}

// Each call makes a new dialog, so its controls start from the Optn of that moment.
void EditSystemOptions(JWindow *parent, JToggleButton *toggle) { ShowModal(new OptionsDlg(parent), toggle); }

OptionsDlg::OptionsDlg(JWindow *parent)
    : JDialog(parent, L"Options", 0), tabWin(nullptr), colorTable(nullptr), c(), shownImagesPerPage(1),
      colorChanged(false) {
  // The base dialog is set up first, since the button and the tab window below go into its button
  // grid and client form.
  init(nullptr, &empty_arg_list);
  JWindow *print = addPushButton(L"PRINT", SIDE_LEFT);
  if (!print && getButtonGrid()) print = MakePushButton(getButtonGrid(), &empty_arg_list, L"PRINT");
  if (print)
    print->addEventHandler(new MouseEventHandler<OptionsDlg>(this, &OptionsDlg::printPressed,
                                                              Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  tabWin = MakeTabWin(getClientForm(), &empty_arg_list);
  getClientForm()->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeDisplayTab();
  makeColorTab();
  makePrintTab();
  makeReportTab();
  // The call names JDialog because this class overrides getInitialTab to return the tab now
  // showing, which would say nothing about the saved one. The limit of 4 matches the four tabs
  // made above and must grow with them; other values fall back to the first tab.
  int saved = JDialog::getInitialTab();
  tabWin->setCurTab(saved >= 0 && saved < 4 ? saved : 0, false);
  configureAll(false);
  // The copy must be taken before fillControls, which reads only from options, not from Optn.
  options = Optn;
  fillControls();
  // Filling the controls is not an edit by the user; okHandler and cancelHandler rely on
  // isAnyModified to tell the two apart.
  clearAllModified();
}

OptionsDlg::~OptionsDlg() {}

// Gives the first tab as long as the tab window does not exist.
int OptionsDlg::getInitialTab() { return tabWin ? tabWin->getCurTab() : 0; }

void OptionsDlg::makeDisplayTab() {
  JWindow *g = Grid(tabWin, L"Display");
  c.autoBalance = Check(g, L"Auto Balance");
  c.autoScale = Check(g, L"Auto Scale");
  c.autoLocate = Check(g, L"Auto Locate");
  c.autoLoadSetup = Check(g, L"Auto Load Setup");
  c.showBalPoint = Check(g, L"Show Bal Point");
  c.nextTubeOnRB = Check(g, L"Next Tube On RB");
  c.gotoFirstSig = Check(g, L"Goto First Sig");
  c.colorCodeGains = Check(g, L"Color Code Gains");
  c.monitorTlist = Check(g, L"Monitor Tlist");
  c.useTcpController = Check(g, L"Use TCP/IP Controller");
  c.autoSpan = Range<int>(g, "Auto Span", 10, 100, 1, "%d %%  ");
  c.locProximity = Range<double>(g, "Loc Proximity", 0.0, 10.0, 0.1, "%.1f in ");
  c.textSize = Range<int>(g, "Text Size", 4, 30, 1, "%d pts");
  c.stripMargin = Range<int>(g, "Strip Chart Margin", 0, 10000, 1, "%D pts");
  c.minSamplesPerInch = Range<int>(g, "Min Samples Per Inch", 1, 1000, 1, "%d spi");
  c.measBallThickness = Range<int>(g, "Meas Ball Thickness", 1, 2, 1, "%d pix");
}

// Column 0 names the coloured object and column d + 1 shows the scheme of data set d, which is why
// the handlers index the schemes with col - 1. The table is given no cell contents here:
// colorCellHandler supplies text and background when a cell is asked for.
void OptionsDlg::makeColorTab() {
  JArgList args;
  args.add(WA_TAB_NAME, L"Colors");
  args.add(WA_NUM_DISP_ROW, ColorScheme::NUM_COLOR);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_VERTICAL_SCROLLBAR, false);
  // colorTitleClicked acts on double clicks only, so the titles have to report them.
  args.add(WA_TITLE_DOUBLE_CLICKS, true);
  colorTable = MakeTableWin(tabWin, &args);
  colorTable->addCol(JString(L"OBJECT"), COL_WIDTH, 12);
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d) {
    JString title;
    title.set("DSET\n%d", d + 1);
    colorTable->addCol(title, COL_WIDTH, 6);
  }
  colorTable->addEventHandler(new TableWinCellEventHandler<OptionsDlg>(this, &OptionsDlg::colorCellHandler));
  colorTable->addEventHandler(new TableWinMouseEventHandler<OptionsDlg>(this, &OptionsDlg::colorMouseHandler));
  colorTable->addEventHandler(new TableWinTitleEventHandler<OptionsDlg>(this, &OptionsDlg::colorTitleHandler));
  colorTable->setNumRow(ColorScheme::NUM_COLOR);
}

void OptionsDlg::makePrintTab() {
  JWindow *g = Grid(tabWin, L"Print");
  c.printBackground = Check(g, L"Print Background");
  c.printCaption = Check(g, L"Print Caption");
  c.printCursor = Check(g, L"Print Cursor");
  c.landscape = Check(g, L"Landscape Mode");
  c.autoEject = Check(g, L"Auto Eject");
  // The order left, top, right, bottom, inner is shared with showMargins and keepMargins, which
  // address the fields by index. Changing it here alone would swap margins.
  char const *names[5] = {"Left Margin", "Top Margin", "Right Margin", "Bottom Margin", "Inner Margin"};
  JArgList fixed;
  fixed.add(WA_FONT, DEFAULT_FIXED_FONT);
  for (int i = 0; i < 5; ++i)
    c.margins[i] = MakeRangeBtn<double>(g, &fixed, names[i], PROMPT_WIDTH, FIELD_WIDTH, 0.0, 0.0, 5.0, 0.05, INCH_FORMAT);
  c.imagesPerPage = Range<int>(g, "Images Per Page", 1, 4, 1, "%d");
  c.imagesPerPage->addEventHandler(new PromptEventHandler<OptionsDlg>(this, &OptionsDlg::imagesPerPageChanged));
}

void OptionsDlg::makeReportTab() {
  JArgList rowArgs;
  rowArgs.add(WA_TAB_NAME, L"Report");
  rowArgs.add(WA_NUM_GRID_ROW, 1);
  JWindow *row = MakeRowCol(tabWin, &rowArgs);
  JWindow *history = FramedGrid(row, "History", false);
  c.useHistory = Check(history, L"Use History");
  c.checkHistory = Check(history, L"Check History");
  c.showOperType = Check(history, L"Show Oper Type");
  c.tableRows = Range<int>(history, "Table Rows", 1, 25, 1, "%d");
  c.tableFields = Range<int>(history, "Table Fields", 11, 16, 1, "%d");
  c.anserCsvName = MakeComboBox(history, &empty_arg_list, JString(L"Anser CSV Name"), PROMPT_WIDTH, FIELD_WIDTH);
  c.anserCsvName->addString(L"TOLVARAN");
  c.anserCsvName->addString(L"REPORT");

  JWindow *editor = FramedGrid(row, "Editor", true);
  c.checkNDD = Check(editor, L"Check NDD Code");
  // Built directly instead of through Range, because it takes a function rather than a format
  // string to show its value.
  auto *recall = new JRangeBtn<int>("Recall Expand Npt", PROMPT_WIDTH, FIELD_WIDTH, -1, -1, 999, 1, &FormatRecallExpand);
  recall->init(editor, &empty_arg_list);
  c.recallExpandNpt = recall;
  c.bottomRows = Range<int>(editor, "Bottom Rows", 4, 20, 1, "%d");
  c.dialogRows = Range<int>(editor, "Dialog Rows", 4, 40, 1, "%d");

  JWindow *types = FramedGrid(row, "Analysis Type", false);
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d) {
    JString label;
    label.set("DSET  %d", d + 1);
    c.analysisTypes[d] = MakeComboBox(types, &empty_arg_list, label, 8, FIELD_WIDTH);
    // The list is filled again each time it opens, so it follows changes to the operation types
    // made since the dialog was built.
    c.analysisTypes[d]->addEventHandler(new ComboBoxHandler<OptionsDlg>(this, &OptionsDlg::analysisListOpening));
  }
}

// Rebuilds the list from the freshly loaded operation types and then selects the current one. The
// name of an open data set takes precedence over the type kept in the options, which counts only
// where no data set is open.
void OptionsDlg::fillAnalysisTypes(JComboBox *box, int dset) {
  OperTypeLst.load();
  box->clear(false);
  for (int i = 0; i < OperTypeLst.numEntry(); ++i) box->addString(OperTypeLst[i].code);
  JString current = Dset[dset] ? Dset[dset]->name : options.getAnalysisType(dset);
  box->selectString(current);
}

// One handler serves all the boxes; comparing the pointer tells which data set the opening box
// belongs to.
void OptionsDlg::analysisListOpening(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::OPENING) return;
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d)
    if (c.analysisTypes[d] == e->comboBox) fillAnalysisTypes(e->comboBox, d);
}

// Records which set the five fields now show, so that imagesPerPageChanged can later write them
// back to the right one.
void OptionsDlg::showMargins(int imagesPerPage) {
  shownImagesPerPage = imagesPerPage;
  PrintMargins const &m = MarginsOf(options, imagesPerPage);
  double values[5] = {m.left, m.top, m.right, m.bottom, m.inner};
  for (int i = 0; i < 5; ++i) c.margins[i]->setValue(values[i]);
}

// The counterpart of showMargins: it writes the fields into the working copy only, and Optn stays
// as it is until OK.
void OptionsDlg::keepMargins(int imagesPerPage) {
  PrintMargins &m = MarginsOf(options, imagesPerPage);
  m.left = c.margins[0]->getValue();
  m.top = c.margins[1]->getValue();
  m.right = c.margins[2]->getValue();
  m.bottom = c.margins[3]->getValue();
  m.inner = c.margins[4]->getValue();
}

void OptionsDlg::imagesPerPageChanged(JWindow *, PromptEvent *) {
  int now = c.imagesPerPage->getValue();
  // The event can arrive without a new number, and then the fields already show the right set.
  if (now == shownImagesPerPage) return;
  // Edits must be saved under the old number before the fields are overwritten. Going from 1 to 2
  // images writes the fields to margins[0] and then shows margins[1].
  keepMargins(shownImagesPerPage);
  showMargins(now);
}

// Every option set here has its counterpart in readControls. An option added to one of them alone
// would either not show its value or lose the user's change.
void OptionsDlg::fillControls() {
  SystemOptions const &o = options;
  SetCheck(c.autoBalance, o.autoBalance);
  SetCheck(c.autoScale, o.autoScaleOn);
  SetCheck(c.autoLocate, o.autoLocate);
  SetCheck(c.autoLoadSetup, o.autoLoadSetupOn);
  SetCheck(c.showBalPoint, o.showBalPoint);
  SetCheck(c.nextTubeOnRB, o.nextTubeOnRB);
  SetCheck(c.gotoFirstSig, o.gotoFirstSignal);
  SetCheck(c.colorCodeGains, o.colorCodeGains);
  SetCheck(c.monitorTlist, o.monitorTlist);
  SetCheck(c.useTcpController, o.useTcpController);
  c.autoSpan->setValue(o.autoSpan);
  c.locProximity->setValue(o.locProximity);
  c.textSize->setValue(o.textSize);
  c.stripMargin->setValue(o.stripMargin);
  c.minSamplesPerInch->setValue(o.minSamplesPerInch);
  c.measBallThickness->setValue(o.measBallThickness);
  SetCheck(c.printBackground, o.printBackgroundOn);
  SetCheck(c.printCaption, o.printCaptionOn);
  SetCheck(c.printCursor, o.printCursorOn);
  SetCheck(c.landscape, o.landscapeMode);
  SetCheck(c.autoEject, o.autoEject);
  c.imagesPerPage->setValue(o.imagesPerPage);
  // Comes after the number of images is set, and makes shownImagesPerPage agree with it.
  showMargins(o.imagesPerPage);
  SetCheck(c.useHistory, o.useHistory);
  SetCheck(c.checkHistory, o.checkHistoryOn);
  SetCheck(c.showOperType, o.showOperType);
  c.tableRows->setValue(o.tableRows);
  c.tableFields->setValue(o.tableFields);
  c.anserCsvName->selectString(o.anserCsvName);
  SetCheck(c.checkNDD, o.checkNDDCode);
  c.recallExpandNpt->setValue(o.recallExpandNpt);
  c.bottomRows->setValue(o.bottomRows);
  c.dialogRows->setValue(o.dialogRows);
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d) fillAnalysisTypes(c.analysisTypes[d], d);
}

// Besides filling the working copy, this changes the open data sets: they take their new names and
// are told that options changed. It therefore belongs to OK only and must not be used just to look
// at the controls.
void OptionsDlg::readControls() {
  SystemOptions &o = options;
  o.autoBalance = c.autoBalance->getState();
  o.autoScaleOn = c.autoScale->getState();
  o.autoLocate = c.autoLocate->getState();
  o.autoLoadSetupOn = c.autoLoadSetup->getState();
  o.showBalPoint = c.showBalPoint->getState();
  o.nextTubeOnRB = c.nextTubeOnRB->getState();
  o.gotoFirstSignal = c.gotoFirstSig->getState();
  o.colorCodeGains = c.colorCodeGains->getState();
  o.monitorTlist = c.monitorTlist->getState();
  o.useTcpController = c.useTcpController->getState();
  o.autoSpan = c.autoSpan->getValue();
  o.locProximity = c.locProximity->getValue();
  o.textSize = c.textSize->getValue();
  o.stripMargin = c.stripMargin->getValue();
  o.minSamplesPerInch = c.minSamplesPerInch->getValue();
  o.measBallThickness = c.measBallThickness->getValue();
  o.printBackgroundOn = c.printBackground->getState();
  o.printCaptionOn = c.printCaption->getState();
  o.printCursorOn = c.printCursor->getState();
  o.landscapeMode = c.landscape->getState();
  o.autoEject = c.autoEject->getState();
  o.imagesPerPage = c.imagesPerPage->getValue();
  // The fields belong to the number just read, because imagesPerPageChanged swaps them whenever
  // that number changes.
  keepMargins(o.imagesPerPage);
  o.useHistory = c.useHistory->getState();
  o.checkHistoryOn = c.checkHistory->getState();
  o.showOperType = c.showOperType->getState();
  o.tableRows = c.tableRows->getValue();
  o.tableFields = c.tableFields->getValue();
  o.anserCsvName = c.anserCsvName->getText();
  o.checkNDDCode = c.checkNDD->getState();
  o.recallExpandNpt = c.recallExpandNpt->getValue();
  o.bottomRows = c.bottomRows->getValue();
  o.dialogRows = c.dialogRows->getValue();
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d) {
    JString type = c.analysisTypes[d]->getText();
    o.analysisTypes[d] = type;
    // An empty choice is kept in the options but does not wipe the name of an open data set.
    if (Dset[d] && type.notNull()) Dset[d]->name = type;
  }
  // A loop of its own, so that all data sets have their new names before the first message goes
  // out.
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d)
    if (Dset[d]) Dset[d]->sendDataSetMsg(DSET_MSG_OPTIONS_CHANGE);
}

// Shows the working colours of one data set without touching Optn, which is what lets
// cancelHandler restore the old ones. The new scheme goes in first, then the colours kept for
// points are cleared, and the update comes last.
void OptionsDlg::previewColors(int dset) {
  if (!Dset[dset]) return;
  Dset[dset]->setColorScheme(options.colorSchemes[dset]);
  Dset[dset]->clearPointColors();
  DataAccessor::updateAllColors(dset, true);
}

void OptionsDlg::colorCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= ColorScheme::NUM_COLOR) return;
  // Only the name column has text; a colour cell is shown by its background alone.
  if (col == 0) e->text = ColorScheme::Label(row);
  else e->background = options.colorSchemes[col - 1][row];
}

// A double click on an object's name resets that row to the default colour in all data sets. A
// left double click on a colour copies it to all data sets: in column 2 it is the colour of scheme
// index 1 that spreads. Releasing the right button opens the colour chooser for that one cell.
// Other clicks change nothing.
void OptionsDlg::colorCellClicked(int kind, int row, int col) {
  if (row < 0 || row >= ColorScheme::NUM_COLOR) return;
  bool dbl = (kind & Event::MOUSE_DOUBLE) != 0;
  if (col == 0) {
    if (!dbl) return;
    // A newly constructed scheme holds the default colours.
    ColorScheme defaults;
    for (ColorScheme &s : options.colorSchemes) s[row] = defaults[row];
    for (int d = 0; d < SystemOptions::NUM_DSET; ++d) previewColors(d);
  } else if (dbl && (kind & Event::MOUSE_LEFT)) {
    COLORREF colour = options.colorSchemes[col - 1][row];
    for (int d = 0; d < SystemOptions::NUM_DSET; ++d) {
      options.colorSchemes[d][row] = colour;
      previewColors(d);
    }
  } else if ((kind & Event::MOUSE_RELEASE) && (kind & Event::MOUSE_RIGHT)) {
    COLORREF colour = options.colorSchemes[col - 1][row];
    // Leaving the chooser without a colour returns before colorChanged is set, so the dialog does
    // not count as changed.
    if (!colorDlg.choose(this, &colour)) return;
    options.colorSchemes[col - 1][row] = colour;
    previewColors(col - 1);
  } else {
    return;
  }
  // The colours have no control of their own that isAnyModified could report, so this flag carries
  // the change to okHandler and cancelHandler.
  colorChanged = true;
  if (colorTable) colorTable->update(ColorScheme::NUM_COLOR);
}

// Works like a double click in a cell but on whole schemes: the title over the names resets all
// data sets to the defaults, and the title of a data set copies its scheme to all of them.
void OptionsDlg::colorTitleClicked(int kind, int col) {
  if (!(kind & Event::MOUSE_DOUBLE)) return;
  if (col == 0) {
    for (ColorScheme &s : options.colorSchemes) s = ColorScheme();
  } else {
    for (int d = 0; d < SystemOptions::NUM_DSET; ++d) options.colorSchemes[d] = options.colorSchemes[col - 1];
  }
  for (int d = 0; d < SystemOptions::NUM_DSET; ++d) previewColors(d);
  colorChanged = true;
  if (colorTable) colorTable->update(ColorScheme::NUM_COLOR);
}

void OptionsDlg::colorMouseHandler(JTableWin *, MouseEvent *e, int row, int col) { colorCellClicked(e->kind, row, col); }

void OptionsDlg::colorTitleHandler(JTableWin *, MouseEvent *e, int col) { colorTitleClicked(e->kind, col); }

// Takes its text from the controls and not from Optn, so the listing shows edits that are not
// saved yet. The order in the three arrays is the order on paper.
bool OptionsDlg::writeListing(JString const &path) {
  FILE *f = _wfopen(path, L"w");
  if (!f) return false;
  auto line = [f](JWindow *w) {
    JString text = w->getPrintText(LABEL_WIDTH);
    std::fprintf(f, "    %s\n", static_cast<char const *>(text));
  };
  std::fprintf(f, "OPTIONS\n\nScroll Options:\n");
  JWindow *scroll[] = {c.autoSpan, c.autoBalance, c.autoScale, c.autoLocate, c.autoLoadSetup, c.showBalPoint,
                       c.nextTubeOnRB, c.gotoFirstSig, c.colorCodeGains, c.locProximity, c.textSize, c.monitorTlist,
                       c.useTcpController, c.stripMargin, c.minSamplesPerInch, c.measBallThickness};
  for (JWindow *w : scroll) line(w);
  std::fprintf(f, "\nPrint Options:\n");
  JWindow *print[] = {c.printBackground, c.printCaption, c.printCursor, c.landscape, c.autoEject, c.margins[0],
                      c.margins[1], c.margins[2], c.margins[3], c.margins[4], c.imagesPerPage};
  for (JWindow *w : print) line(w);
  std::fprintf(f, "\nReport Options:\n");
  JWindow *report[] = {c.checkNDD,   c.checkHistory, c.recallExpandNpt, c.bottomRows, c.dialogRows,
                       c.anserCsvName, c.analysisTypes[0], c.analysisTypes[1], c.analysisTypes[2],
                       c.analysisTypes[3]};
  for (JWindow *w : report) line(w);
  // Buffered text may reach the disk only when the file is closed, so a failure there makes the
  // listing count as not written.
  return std::fclose(f) == 0;
}

void OptionsDlg::printPressed(JWindow *, MouseEvent *) {
  if (!linePrinter.choose(this, false)) return;
  // The path is relative to the current folder, which Project::setCurrentDir sets to the project's
  // folder.
  JString path(L"temp\\options.txt");
  if (!writeListing(path)) {
    ErrorBox(this, LISTING_NOT_PRINTED, "Could not print main options.");
    return;
  }
  linePrinter.printFile(path, L"Courier New", 10);
}

void OptionsDlg::okHandler() {
  if (!isAnyModified() && !colorChanged) {
    if (App) App->mprintf("No changes to options.");
    JDialog::okHandler();
    return;
  }
  readControls();
  // Has to run before Optn is overwritten, as it compares the old number with the new one. Going
  // from 4 images to 2 with 3 already collected sends those 3 to the printer first.
  if (options.imagesPerPage < Optn.imagesPerPage && Mp && Mp->getDumpCount() > 0) {
    Mp->outputToPrinter();
    InfoBox(this, "The number of images per pages was decreased.\nThe existing images are being sent to the printer.");
  }
  // Listening makes no sense without the controller, so it is switched off before the copy reaches
  // Optn and is stored.
  if (!options.useTcpController) options.listenOn = false;
  Optn = options;
  Optn.store();
  if (Mp) {
    // Reads Optn, so it must follow the assignment above to act on the new settings.
    Mp->listenForController(Optn.listenOn);
    Mp->configureTitleBar();
  }
  if (Dset[0]) Dset[0]->startMonitorChanges();
  if (App) App->mprintf("New options set.");
  JDialog::okHandler();
}

void OptionsDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // okHandler stores and closes the dialog itself, so nothing may follow it here.
    case IDYES: okHandler(); return;
    // The dialog stays open with its edits and previewed colours.
    case IDCANCEL: return;
    default: break;
    }
  }
  // Optn still holds the colours from before the dialog, so they undo what previewColors put on
  // the open data sets.
  if (colorChanged)
    for (int d = 0; d < SystemOptions::NUM_DSET; ++d)
      if (Dset[d]) {
        Dset[d]->setColorScheme(Optn.colorSchemes[d]);
        Dset[d]->clearPointColors();
        DataAccessor::updateAllColors(d, true);
      }
  if (App) App->mprintf("No changes to options.");
  JDialog::cancelHandler();
}
