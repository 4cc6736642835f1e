// The conversion dialog in real windows on the demo project's text reports:
// the list, the highlighted text view (pixels and a screenshot), the
// converted report, the settings that filename rules set, STORE with its
// question and its refusal, the two views scrolling together, OPTIONS
// rebuilding the views, the options dialog's Cancel, and the report printed.
#include "convgui.h"
#include <basislib/reporteditor.h>
#include <dbms/reportconvoptionsdlg.h>
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <testsupport/conversionbytes.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

using namespace convgui;

// The tests open the dialog modally and drive it from inside its own message loop: RunConversion
// runs a list of steps on a timer and calls each again until it returns true. The steps copy what
// the dialog shows into locals, and the expectations compare these once the loop has ended. Clicks
// on the conversion and options dialogs are posted, so a step returns first and the next one polls
// for the effect. The last step must close the dialog; a step that keeps returning false runs into
// the watchdog, and RunConversion gives false.
static TestApplication app("Report Conversion Test");

namespace {

// Gives each test the demo's format and settings, a fresh owner window and its own box recorder.
// Tests here change files of the project they share, so nothing may rely on what an earlier test
// left.
class ConversionGui : public ::testing::Test {
protected:
  void SetUp() override {
    RestoreDemoConversion();
    owner = StatusWindow::open(app, L"DBMS");
    // Reports left by an earlier run would make the first STORE ask about overwriting, where the
    // test expects it to write at once.
    DeleteFileW(L"reports\\00012_PRI.rep");
    DeleteFileW(L"reports\\00012_SEC.rep");
  }
  void TearDown() override { StatusWindow::close(app, owner); }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
};

std::string Text(JString const &s) { return Narrow(s); }

} // namespace

TEST_F(ConversionGui, ConvertsTheChosenReportsAndStoresThem) {
  struct {
    std::string caption, captionBefore, cal, operType, analyst, list0, status0, stored, afterNo, refused;
    std::vector<std::string> titleRow;
    int lines = 0, entries = 0, headers = 0;
    COLORREF field = 0, plain = 0;
    std::string question;
    bool secondStored = false;
    std::string status1;
  } seen;
  // Whole seconds taken before the dialog opens and after it closes; the entry time of the stored
  // report must lie between them, both ends included.
  long before = static_cast<long>(time(nullptr));
  ASSERT_TRUE(RunConversion(
      owner,
      {[&] {
         ReportConvDlg *d = Conversion();
         if (!d) return false;
         seen.captionBefore = CaptionOf(d);
         // Hands over the paths directly, without the open dialog. The first report becomes the
         // current one and is converted before the call returns, as the reads below need.
         d->setReports(DemoReports());
         seen.caption = CaptionOf(d);
         seen.list0 = CellText(d->getList(), 0, 1);
         seen.lines = d->getTextView()->textLines().getCount();
         seen.entries = d->getReport().numEntry();
         for (int i = 0; i < d->getReport().numEntry(); ++i) seen.headers += d->getReport()[i].isHeader();
         seen.cal = Text(d->getCalPrompt()->getText());
         seen.operType = Text(d->getOperTypeBox()->getText());
         seen.titleRow.push_back(Text(d->getTextView()->getGrid().rowText(0)));
         return true;
       },
       [&] {
         ReportConvDlg *d = Conversion();
         TextReport *v = d->getTextView();
         // Until the text window has painted, the step gives up and is called again, so nothing
         // that changes the dialog may come before this line.
         if (!WaitForPaint(v->getTextWin()->getWindow())) return false;
         int cw = v->getCharWidth(), ch = v->getCharHeight();
         // Line 5 (grid row 5): the row field's blank column 4, and column 75 outside every field.
         seen.field = WindowPixel(v->getTextWin()->getWindow(), (5 + 4) * cw + cw / 2, 5 * ch + ch / 2);
         // The 5 skips the line number column, as wide as "LINE " in the title row. Column 75 is
         // thus sampled at 80.5 character widths, and half a character down into row 5, in the
         // middle of its cell.
         seen.plain = WindowPixel(v->getTextWin()->getWindow(), (5 + 75) * cw + cw / 2, 5 * ch + ch / 2);
         SaveWindowBmp(d->getWindow(), L"report_conversion");
         // The first STORE finds no file, so it writes without a question. Its message and the
         // list's status are read at once, before the next STORE can change them.
         d->storeConverted();
         seen.stored = MessageText(d);
         seen.status0 = CellText(d->getList(), 0, 2);
         // Again: the question, answered No, writes nothing and says nothing.
         d->clearMessageWin();
         // The answer is set before the call because the box comes up inside storeConverted, which
         // returns only once the box has been answered.
         boxes.answer(IDNO);
         d->storeConverted();
         seen.question = boxes.count() ? boxes.lastText() : "";
         seen.afterNo = MessageText(d);
         // A cal no file name can carry is refused before anything is written.
         d->getCalPrompt()->setValue(1000);
         d->storeConverted();
         // Title and text are joined so that the code expected below is found in whichever of the
         // two carries it.
         seen.refused = boxes.count() ? boxes.lastTitle() + " " + boxes.lastText() : "";
         // The second report: its own oper type from its name.
         PostCellClick(d->getList(), 1, 1);
         return true;
       },
       [&] {
         ReportConvDlg *d = Conversion();
         // The posted click has not been handled until the second report is current. Selecting it
         // also sets the cal from its file name again, replacing the 1000 typed above: the report
         // is stored as 00012_SEC.
         if (d->getCurrent() != 1) return false;
         d->storeConverted();
         seen.secondStored = FileExists(L"reports\\00012_SEC.rep");
         // Row 1 and row 0 together: storing the second report must leave the first one's status
         // in place.
         seen.status1 = CellText(d->getList(), 1, 2) + CellText(d->getList(), 0, 2);
         PostClick(d->getOkButton());
         return true;
       }}));
  long after = static_cast<long>(time(nullptr));

  EXPECT_EQ(seen.captionBefore, "Convert demo Report - ");
  EXPECT_EQ(seen.caption, "Convert demo Report - " + Text(DemoReport(L"00012_primary.rpt")));
  EXPECT_EQ(seen.list0, Text(DemoReport(L"00012_primary.rpt")));
  EXPECT_EQ(seen.lines, 16);
  EXPECT_EQ(seen.entries, 16) << "every non-empty line is an entry";
  // 16 entries less 7 headers leave the 9 lines that StoredLines, which skips headers, returns for
  // this report further down.
  EXPECT_EQ(seen.headers, 7) << "three header lines, a page header of three, END OF REPORT";
  EXPECT_EQ(seen.cal, "12");
  EXPECT_EQ(seen.operType, "PRI");
  ASSERT_EQ(seen.titleRow.size(), 1u);
  EXPECT_EQ(seen.titleRow[0].substr(0, 35), "LINE SEC ROW COL VOLT  DEG %   CH  ");
  EXPECT_EQ(seen.field, 0xF0F0F0u);
  EXPECT_EQ(seen.plain, RGB(255, 255, 255));
  EXPECT_EQ(seen.stored, "Stored \"reports\\00012_PRI.rep\"'");
  EXPECT_EQ(seen.status0, "DONE");
  EXPECT_EQ(seen.question, "Report \"reports\\00012_PRI.rep\" already exists.\nDo you wish to overwrite it?");
  EXPECT_EQ(seen.afterNo, "");
  EXPECT_NE(seen.refused.find("(03-1112)"), std::string::npos) << seen.refused;
  EXPECT_FALSE(FileExists(L"reports\\01000_PRI.rep"));
  EXPECT_TRUE(seen.secondStored);
  EXPECT_EQ(seen.status1, "DONEDONE");

  std::vector<std::string> primary = StoredLines(L"reports\\00012_PRI.rep");
  ASSERT_EQ(primary.size(), 9u);
  // Fields in the order StoredLines prints them: cal, row/col, oper type, analyst, volts, defect,
  // percent, landmark, site code. An empty field shows as two blanks in a row: here the landmark,
  // in the next line the defect.
  EXPECT_EQ(primary[0], "12 1/1 PRI JD7 0.00 NDD 0  DMO");
  EXPECT_EQ(primary[1], "12 2/5 PRI JD7 1.85  38 02H DMO");
  EXPECT_EQ(primary[3], "12 5/10 PRI JD7 1.60 DNT 0  DMO") << "a from-to location leaves the location empty";
  EXPECT_EQ(StoredLines(L"reports\\00012_SEC.rep").size(), 4u);
  Report stored;
  stored.loadReport(JString(L"reports\\00012_PRI.rep"), Report::LOAD_NO_NOTICE);
  // Index 3 counts the report's entries with its headers, unlike the indexes into primary, which
  // leave them out.
  EXPECT_EQ(Text(stored[3].probe.type), "");
  EXPECT_GE(stored[3].entryTime.getSeconds(), before) << "the time of STORE";
  EXPECT_LE(stored[3].entryTime.getSeconds(), after);
  EXPECT_EQ(stored[3].leg, 1) << "the Leg choice";

  // OK stored the settings, with the values the controls held.
  ReportConvOptions options;
  ASSERT_TRUE(options.load());
  EXPECT_EQ(options.cal, 12);
  // The second report was current when OK was pressed, so its oper type is the one kept, and the
  // cal is 12 rather than the refused 1000.
  EXPECT_EQ(Text(options.operType), "SEC");
  EXPECT_EQ(Text(options.formatFile), "report_formats\\demo.fmt");
  EXPECT_TRUE(options.convDate.isNull());
}

TEST_F(ConversionGui, TheTwoViewsScrollTogether) {
  struct {
    int editorRow = -1, editorFirst = -1, textLine = -1, textFirst = -1;
  } seen;
  ASSERT_TRUE(RunConversion(owner, {[&] {
                                      ReportConvDlg *d = Conversion();
                                      if (!d) return false;
                                      d->setReports(DemoReports());
                                      // The text view moves: the editor follows.
                                      d->getTextView()->setCurLine(14, true, true);
                                      // Read in the same step as the move: the other view has to
                                      // follow within the call, not on a later message.
                                      seen.editorRow = d->getEditor()->getCurRow();
                                      seen.editorFirst = d->getEditor()->getFirstRow();
                                      // The editor moves: the text view follows.
                                      d->getEditor()->setFirstRow(2);
                                      d->getEditor()->setCurRow(4, true, true);
                                      seen.textLine = d->getTextView()->getCurLine();
                                      seen.textFirst = d->getTextView()->getFirstLine();
                                      PostClick(d->getCancelButton());
                                      return true;
                                    }}));
  EXPECT_EQ(seen.editorRow, 14);
  // With 12 rows shown and the cursor on row 14, the first row is 14 - 12 + 1 = 3.
  EXPECT_EQ(seen.editorFirst, 3) << "twelve lines shown, the cursor on the last";
  EXPECT_EQ(seen.textLine, 4);
  // Row 4 already lies within the twelve rows from 2 to 13, so the first line stays where
  // setFirstRow put it.
  EXPECT_EQ(seen.textFirst, 2);
}

TEST_F(ConversionGui, OptionsRebuildTheViewsAndTheirCancelAsksFirst) {
  struct {
    int lines = 0, chars = 0, entries = 0, editorRows = 0;
    // Starts as true, so the expectation of false can only pass if the step really read the view's
    // mode.
    bool highlight = true;
    std::string unchanged;
    size_t questions = 0;
  } seen;
  ASSERT_TRUE(RunConversion(
      owner,
      {[&] {
         ReportConvDlg *d = Conversion();
         if (!d) return false;
         d->setReports(DemoReports());
         // Posted, since the options dialog runs while this dialog waits for it; the steps go on
         // from the timer meanwhile.
         PostClick(d->getOptionsToggle());
         return true;
       },
       [&] {
         ReportConvOptionsDlg *o = OpenDialog<ReportConvOptionsDlg>(L"Report Convert Options");
         if (!o) return false;
         o->getReportLines()->setValue(20);
         o->getSourceCols()->setValue(120);
         o->getExtraFields()->setValue(2);
         o->getHighlight()->setState(0);
         PostClick(o->getOkButton());
         return true;
       },
       [&] {
         // Waits for the options dialog to go, because the views are read with their new sizes
         // only after its OK has been handled.
         if (OpenDialog<ReportConvOptionsDlg>(L"Report Convert Options")) return false;
         ReportConvDlg *d = Conversion();
         seen.lines = d->getTextView()->getNumDispLines();
         seen.chars = d->getTextView()->getNumChars();
         seen.highlight = d->getTextView()->getTextReportMode();
         seen.entries = d->getReport().numEntry();
         seen.editorRows = d->getEditor()->getNumRows();
         SaveWindowBmp(d->getWindow(), L"report_conversion_options");
         PostClick(d->getOptionsToggle());
         return true;
       },
       [&] {
         ReportConvOptionsDlg *o = OpenDialog<ReportConvOptionsDlg>(L"Report Convert Options");
         if (!o) return false;
         o->getFontSize()->setValue(12);
         // Marks the field as changed by hand, so that Cancel has a change to ask about.
         o->getFontSize()->setIsModified(true);
         boxes.answer(IDCANCEL); // the dialog stays
         boxes.answer(IDNO);     // then closes unchanged
         // Two clicks for the two answers, in order: the first question is cancelled and the
         // dialog stays, the second is answered No and it closes.
         PostClick(o->getCancelButton());
         PostClick(o->getCancelButton());
         return true;
       },
       [&] {
         if (OpenDialog<ReportConvOptionsDlg>(L"Report Convert Options")) return false;
         ReportConvDlg *d = Conversion();
         seen.unchanged = MessageText(d);
         seen.questions = boxes.count();
         PostClick(d->getCancelButton());
         return true;
       }}));
  EXPECT_EQ(seen.lines, 20);
  EXPECT_EQ(seen.chars, 120);
  EXPECT_FALSE(seen.highlight);
  EXPECT_EQ(seen.entries, 16) << "the current report converted again";
  // The editor has the 20 rows set in the options, although the report has only 16 entries.
  EXPECT_EQ(seen.editorRows, 20);
  EXPECT_EQ(seen.unchanged, "Options unchanged.");
  EXPECT_EQ(seen.questions, 2u);
  ReportConvOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.reportLines, 20) << "the options dialog's OK stores them";
  EXPECT_EQ(stored.extraFields, 2);
  EXPECT_EQ(stored.fontSize, 9) << "Cancel kept the font size";
}

TEST_F(ConversionGui, AMissingSettingsFileAndAMissingFormatGiveTheDefaults) {
  // SetUp has just put this file back, so it is deleted here, before the dialog opens. The
  // settings also name the format file, so without them the caption says "default" although
  // demo.fmt is still in place.
  DeleteFileW(L"config\\dbms\\report_conv.opt");
  struct {
    std::string caption, operType;
    int rules = 0, cal = 0;
  } seen;
  ASSERT_TRUE(RunConversion(owner, {[&] {
                                      ReportConvDlg *d = Conversion();
                                      if (!d) return false;
                                      seen.caption = CaptionOf(d);
                                      seen.rules = d->getFormat().reportFields.getCount();
                                      seen.cal = d->getCalPrompt()->getValue();
                                      seen.operType = Text(d->getOperTypeBox()->getText());
                                      PostClick(d->getCancelButton());
                                      return true;
                                    }}));
  EXPECT_EQ(seen.caption, "Convert default Report - ");
  EXPECT_EQ(seen.rules, 14);
  EXPECT_EQ(seen.cal, 1);
  EXPECT_EQ(seen.operType, "PRI");
  // Falling back to the defaults is silent: a missing settings file brings up no box.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(FileExists(L"config\\dbms\\report_conv.opt")) << "Cancel stores nothing";
}

TEST_F(ConversionGui, TheConvertedReportIsPrinted) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // Lists the printouts already there under this title, so that the wait below counts only the new
  // one.
  std::vector<std::wstring> earlier = PdfPathsTitled(L"Tolvaran Output");
  bool printing = false;
  std::string message;
  ASSERT_TRUE(RunConversion(owner, {[&] {
                                      ReportConvDlg *d = Conversion();
                                      // The print dialog runs a message loop of its own, in which
                                      // the timer can call this step again while printReport is
                                      // still busy. The flag turns such a call away, so the report
                                      // is printed once.
                                      if (!d || printing) return false;
                                      printing = true;
                                      d->setReports(DemoReports());
                                      // Must be set up before printReport, which does not return
                                      // while the print dialog is open.
                                      WhenPrintDialogShows(
                                          [](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                                      d->printReport();
                                      message = MessageText(d);
                                      PostClick(d->getCancelButton());
                                      return true;
                                    }}));
  EXPECT_EQ(message, "The report is printing.");
  // The wait comes after the dialog has closed, since the message says only that printing is under
  // way, not that the pages are finished.
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Tolvaran Output", earlier, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"report_conversion_print",
                               {{1, "DEMO POWER"}, {1, "1.85"}, {1, "02H"}, {1, "Page 1 of"}}));
  RemovePdfs(pdfs);
}
