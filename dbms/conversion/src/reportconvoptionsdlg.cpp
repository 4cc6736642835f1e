/*
 * Shows a modal dialog for five of the report conversion options. The controls work on a copy of
 * the owner's options: the constructor fills them from it, and OK reads them back, assigns the
 * copy to the owner's object and stores that. Cancelling with changes pending asks first, and a
 * yes goes through the same OK path.
 */
#include <dbms/reportconvoptionsdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jgrid.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>

namespace {
int const LABEL_WIDTH = 16;
int const FIELD_WIDTH = 6;

// The low limit is passed twice, as the starting value and as the lower bound; showValues then
// sets the real value.
JRangeBtn<int> *Range(JWindow *grid, char const *label, int lo, int hi, char const *format) {
  return MakeRangeBtn<int>(grid, &empty_arg_list, label, LABEL_WIDTH, FIELD_WIDTH, lo, lo, hi, 1, format);
}
} // namespace

bool ShowReportConvOptionsDlg(JWindow *owner, JToggleButton *toggle, ReportConvOptions &options) {
  // A toggle that is not set means the dialog is not wanted; with no toggle it opens regardless.
  if (toggle && !toggle->isSet()) return false;
  return ShowModal(new ReportConvOptionsDlg(owner, &options), toggle);
}

ReportConvOptionsDlg::ReportConvOptionsDlg(JWindow *owner, ReportConvOptions *ownerOptions)
    : JDialog(owner, L"Report Convert Options", 0), ownerWindow(owner), options(ownerOptions), copy(*ownerOptions),
      tabWin(nullptr), reportLines(nullptr), sourceCols(nullptr), extraFields(nullptr), fontSize(nullptr),
      highlight(nullptr) {
  init(nullptr, &empty_arg_list);
  tabWin = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  JArgList gridArgs;
  gridArgs.add(WA_TAB_NAME, L"Options");
  gridArgs.add(WA_NUM_GRID_COL, 1);
  gridArgs.add(WA_MARGIN_HEIGHT, 2);
  JWindow *grid = MakeGrid(tabWin, &gridArgs);
  reportLines = Range(grid, "Report Lines", 4, 30, "%d");
  sourceCols = Range(grid, "Source Cols", 4, 200, "%d");
  extraFields = Range(grid, "Extra Fields", 0, 14, "%d");
  fontSize = Range(grid, "Font Size", 8, 12, "%d pt");
  JArgList checkArgs;
  checkArgs.add(WA_CHECK_BOX, 1);
  checkArgs.add(WA_PROMPT_FW, LABEL_WIDTH);
  highlight = MakeToggleButton(grid, &checkArgs, L"Highlight Fields");
  // The base class is named because the override here would return the current tab of tabWin
  // itself.
  tabWin->setCurTab(JDialog::getInitialTab(), false); // an index of no tab is ignored
  configureAll(false);
  showValues();
  // Comes after showValues, so that filling the controls does not count as a change by the user
  // and cancelHandler asks nothing needlessly.
  clearAllModified();
}

ReportConvOptionsDlg::~ReportConvOptionsDlg() {}

int ReportConvOptionsDlg::getInitialTab() { return tabWin ? tabWin->getCurTab() : 0; }

void ReportConvOptionsDlg::showValues() {
  reportLines->setValue(copy.reportLines);
  sourceCols->setValue(copy.sourceCols);
  extraFields->setValue(copy.extraFields);
  fontSize->setValue(copy.fontSize);
  highlight->setState(copy.highlightFields ? 1 : 0);
}

void ReportConvOptionsDlg::readValues() {
  copy.reportLines = reportLines->getValue();
  copy.sourceCols = sourceCols->getValue();
  copy.extraFields = extraFields->getValue();
  copy.fontSize = fontSize->getValue();
  copy.highlightFields = highlight->isSet();
}

void ReportConvOptionsDlg::okHandler() {
  readValues();
  *options = copy;
  options->store();
  JDialog::okHandler();
}

void ReportConvOptionsDlg::cancelHandler() {
  if (isAnyModified()) {
    int answer = QuestionBox(this, 3, "Do you wish to save changes?");
    if (answer == IDYES) {
      okHandler();
      return;
    }
    // Any answer but yes or no leaves the dialog open with its changes.
    if (answer != IDNO) return;
  }
  if (ownerWindow) ownerWindow->mprintf("Options unchanged.");
  JDialog::cancelHandler();
}
