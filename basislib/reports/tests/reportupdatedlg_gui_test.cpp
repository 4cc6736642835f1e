// The report update and global change dialogs on real windows, opened from
// the report editor's titles: the values shown against the editor's current
// line, the check boxes, OK applying the change and keeping the last values
// in "config\report\rept_update.opt".
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include <basislib/reportupdatedlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace editorfixture;

// Each test opens a dialog by posting a right click to a title window and then pumps messages, so
// the dialog has to be worked from inside that pumping. The TickSteps lambdas do this: a step that
// returns false is tried again on a later tick, and true moves on to the next one. Controls are
// pressed by posted messages, so the effect of a press is read in a later step. Steps copy what
// they see into locals, and the expectations run once the dialog is gone.
static TestApplication app("Report Update Test");

namespace {

// Strips leading blanks only, so a number can be compared by its digits; a string of nothing but
// blanks ends up empty.
std::string JStringTrimmed(std::string s) {
  while (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

class EditorHost : public JMainWin {
public:
  EditorHost() : JMainWin(L"Update Host") {}
};

class UpdateDialogs : public ::testing::Test {
protected:
  WithDataSets sets;
  BoxRecorder boxes;
  EditorHost *host = nullptr;
  // Built as a child of the host's main form; TearDown deletes the host alone.
  ReportEditor *editor = nullptr;
  // The editor works on this object by address. TearDown deletes the host before the members are
  // destroyed, so the report outlives its editor.
  Report report;

  void SetUp() override {
    RegisterToolkitClasses();
    // OK writes this file and it stays on disk, so without the delete the values applied in one
    // test would be the defaults of the next.
    DeleteFileW(L"config\\report\\rept_update.opt");
    for (int i = 0; i < 4; ++i) report.addEntry(Call(i + 1, 1, static_cast<short>(i + 1), "VOL"));
    // The text line goes between the second and third call: rows 0 and 1 are calls, row 2 is text,
    // rows 3 and 4 are calls. The row numbers in the tests count on this.
    report.insertEntry(2, TextLine("REEL 2"), false);
    JArgList list = WindowArgs(20, 20, 900, 420, true);
    host = new EditorHost;
    host->init(nullptr, &list);
    app.setMainWindow(host);
    editor = MakeReportEditor(host->mainForm(), &empty_arg_list, &report, 0, 0);
    host->mainForm()->attachForm(editor, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    host->configureAll(false);
    host->show(true);
    Settle(150);
  }
  void TearDown() override {
    // The application lets go of the host before it is deleted, so it holds no dangling main
    // window while the remaining messages are pumped.
    app.setMainWindow(nullptr);
    delete host;
    PumpPending();
  }
  std::string line() { return Narrow(host->getMessageWin()->field(0)->getText()); }
  // A right click on a title window at a column (the line title with -1).
  void rightClickTitle(int column) {
    JWindow *w = column < 0 ? editor->getLineTitleWindow() : editor->getTitleWindow();
    // The x is relative to the title window, so scrolled columns are subtracted first: column 106
    // with first column 100 gives six cell widths plus 2 pixels, just inside the cell.
    int x = column < 0 ? 3 : (column - editor->getFirstCol()) * editor->getCellWidth() + 2;
    // Posting returns at once; the dialog opens later, inside the caller's PumpUntil, where the
    // steps can reach it.
    PostMessageW(w->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, 3));
    PostMessageW(w->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(x, 3));
  }
};

} // namespace

TEST_F(UpdateDialogs, TheUpdateDialogAgainstTheCurrentLine) {
  editor->setCurRow(1, true, true);
  bool calChecked = true, calCheckedAfterChange = false, calCheckedAfterOff = true, legChecked = true;
  short calAfterOff = -1;
  int range = -1;
  TickSteps steps({[&] {
                     ReportUpdateDlg *d = OpenDialog<ReportUpdateDlg>(L"Report Update");
                     if (!d) return false;
                     range = d->getRangeBox()->getCurSel();
                     calChecked = d->getCheckBox(RU_CAL)->isSet();
                     // Writing the value directly bypasses the controls, so showField has to run
                     // before the check box reflects the difference.
                     d->getValues().calNum = 7;
                     d->showField(RU_CAL);
                     calCheckedAfterChange = d->getCheckBox(RU_CAL)->isSet();
                     PostCheck(d->getCheckBox(RU_CAL)); // switching it off puts the line's value back
                     return true;
                   },
                   [&] {
                     // No null check is needed from here on: the first step has seen the dialog,
                     // and it stays open until the last step posts OK.
                     ReportUpdateDlg *d = OpenDialog<ReportUpdateDlg>(L"Report Update");
                     // While the box is still set, the posted click has not been handled, so the
                     // step waits for another tick.
                     if (d->getCheckBox(RU_CAL)->isSet()) return false;
                     calCheckedAfterOff = d->getCheckBox(RU_CAL)->isSet();
                     calAfterOff = d->getValues().calNum;
                     d->getValues().calNum = 9;
                     // Two fields now differ from the line, but the outage is switched off again
                     // below, so that only the cal is left to apply.
                     d->getValues().outage = "R30";
                     d->showAll();
                     PostCheck(d->getCheckBox(RU_OUTAGE));
                     PostCheck(d->getCheckBox(RU_LEG)); // a box cannot be set by hand
                     return true;
                   },
                   [&] {
                     ReportUpdateDlg *d = OpenDialog<ReportUpdateDlg>(L"Report Update");
                     if (d->getCheckBox(RU_OUTAGE)->isSet()) return false;
                     legChecked = d->getCheckBox(RU_LEG)->isSet();
                     SaveWindowBmp(d->getWindow(), L"report_update");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  rightClickTitle(-1);
  // The last step is done as soon as it has posted OK, before the change is applied. Waiting for
  // the window to vanish as well makes sure the report is read after the change.
  ASSERT_TRUE(PumpUntil([&] { return steps.done() && !FindWindowW(nullptr, L"Report Update"); }));
  // Without a selection the range starts at all lines; the global change test below has one and
  // starts at the selected lines.
  EXPECT_EQ(LINES_ALL, range);
  EXPECT_FALSE(calChecked) << "the values start as the current line's";
  EXPECT_TRUE(calCheckedAfterChange);
  EXPECT_FALSE(calCheckedAfterOff);
  EXPECT_EQ(1, calAfterOff);
  EXPECT_FALSE(legChecked);
  // Lines are counted from 1 and the text line is included: four calls and one text line make 5.
  EXPECT_EQ("Updated Cal on Lines 1 to 5.", line()) << "the outage went back: only the cal";
  for (int i = 0; i < report.numEntry(); ++i) {
    // Heading lines are passed over; the new cal is expected on the others only.
    if (report[i].isHeader()) continue;
    EXPECT_EQ(9, report[i].calNum) << i;
  }
  ReptUpdateOptions stored;
  ASSERT_TRUE(stored.load(JString(L"config\\report\\rept_update.opt"), false));
  EXPECT_EQ(9, stored.defaults.calNum) << "the values applied are the next defaults";
  EXPECT_EQ(0u, boxes.count());
}

// Opened from the CAL title (a field a global change cannot touch) with no
// current line: "Use Defaults" shows the values applied last.
TEST_F(UpdateDialogs, UseDefaultsShowsTheLastValuesWithoutACurrentLine) {
  ReptUpdateOptions last;
  last.defaults.calNum = 12;
  last.defaults.operType = "SEC";
  // SetUp has removed the option file, so this one must be in place before the dialog opens.
  ASSERT_TRUE(last.store(JString(L"config\\report\\rept_update.opt"), false));
  editor->setCurRow(-1, true, false);
  bool calChecked = false, otypeChecked = false, legChecked = true;
  std::string calShown;
  TickSteps steps({[&] {
    ReportUpdateDlg *d = OpenDialog<ReportUpdateDlg>(L"Report Update");
    if (!d) return false;
    // Calling the handler directly, instead of going through a menu, has the defaults shown by the
    // time the next lines read the boxes.
    d->menuHandler(0, 0);
    calChecked = d->getCheckBox(RU_CAL)->isSet();
    otypeChecked = d->getCheckBox(RU_OPER_TYPE)->isSet();
    legChecked = d->getCheckBox(RU_LEG)->isSet();
    calShown = Narrow(static_cast<JPromptBase *>(d->getInput(RU_CAL))->getText());
    PostClick(d->getCancelButton());
    return true;
  }});
  // Scrolling first brings column 106 into view, so that the posted click falls inside the title
  // window.
  editor->setFirstCol(100);
  rightClickTitle(106); // CAL
  ASSERT_TRUE(PumpUntil([&] { return steps.done() && !FindWindowW(nullptr, L"Report Update"); }));
  // Only the cal and the operation type were set in the stored defaults. The leg kept its initial
  // value, so its box stays off.
  EXPECT_TRUE(calChecked);
  EXPECT_TRUE(otypeChecked);
  EXPECT_FALSE(legChecked);
  EXPECT_EQ("12", JStringTrimmed(calShown));
}

TEST_F(UpdateDialogs, TheGlobalChangeDialogFromTheCodeTitle) {
  editor->setCurRow(3, true, true);
  // The selection covers the two calls after the text line, and its first row is also the current
  // line that supplies the "from" text.
  editor->setSelection(3, 0, 4, 292);
  std::string caption, from;
  int range = -1;
  TickSteps steps({[&] {
    ReportChangeDlg *d = OpenDialog<ReportChangeDlg>(L"Globally change field CODE");
    if (!d) return false;
    caption = Narrow(d->getCaption());
    from = Narrow(d->getFromPrompt()->getText());
    range = d->getRangeBox()->getCurSel();
    d->getToPrompt()->setText(JString("SVI"));
    SaveWindowBmp(d->getWindow(), L"report_global_change");
    PostClick(d->getOkButton());
    return true;
  }});
  rightClickTitle(25); // CODE
  ASSERT_TRUE(PumpUntil([&] { return steps.done() && !FindWindowW(nullptr, L"Globally change field CODE"); }));
  EXPECT_EQ("VOL ", from) << "the current line's field, blanks kept";
  EXPECT_EQ(LINES_SELECTED, range);
  std::vector<std::string> codes;
  for (int i = 0; i < report.numEntry(); ++i) codes.push_back(Narrow(report[i].defect));
  // Rows 0 and 1 hold VOL too but lie outside the selection, so they keep it; row 2 is the text
  // line and has no code.
  EXPECT_EQ(std::vector<std::string>({"VOL", "VOL", "", "SVI", "SVI"}), codes);
  // The message shows the old code without the trailing blank that the prompt kept.
  EXPECT_EQ("Change 'VOL' to 'SVI'.", line());
}
