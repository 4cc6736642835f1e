// The format editor in real windows, opened by the conversion dialog's FORMAT
// toggle on the demo format: TYPE wrapping with its message, C1 and C2 coupled,
// the Alt shift, the colours, typing into the tables, the highlighting that
// follows; APPLY and Cancel restoring; Save As, Open of a damaged format and
// Reset; the Options tab's listing against its golden file, and the format
// printed on the test printer.
#include "convgui.h"
#include <dbms/reportconvspecdlg.h>
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/bytes.h>
#include <testsupport/conversionbytes.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

using namespace convgui;

// Constructed before main runs and shared by the tests here; the fixture opens and closes its
// owner window on it.
static TestApplication app("Report Format Test");

namespace {

// Columns of the report rules' table only. The keyword table is laid out differently: there column
// 2 is PART and column 3 the keyword.
int const TYPE_COL = 1, C1_COL = 2, C2_COL = 3, CLR_COL = 4;

// An event for calling clickCell directly, which takes effect before the call returns. Presses
// sent with PostCellPress arrive later and need a further step to see their result.
MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

// Null while the editor is not shown. The steps use this in both directions: to wait until it has
// opened and to wait until it has closed.
ReportConvSpecDlg *Format() { return ShownWindow<ReportConvSpecDlg>(); }

// The first count rules as "first-last" pairs with a blank between them, such as "0-2 7-7 8-10",
// or fewer pairs when the list is shorter.
std::string Columns(JArray<ConvField> const &rules, int count) {
  std::string s;
  for (int i = 0; i < count && i < rules.getCount(); ++i)
    s += (i ? " " : "") + std::to_string(rules[i].firstCol) + "-" + std::to_string(rules[i].lastCol);
  return s;
}

std::string Text(JString const &s) { return Narrow(s); }

// Applied to the listing and to the golden file alike, so the kind of line ending cannot make them
// differ.
std::string WithoutCarriageReturns(std::vector<uint8_t> const &bytes) {
  std::string s;
  for (uint8_t b : bytes)
    if (b != '\r') s += static_cast<char>(b);
  return s;
}

// The golden listing (tests/expected, copied beside the test programs).
std::string Golden() {
  // Found from the test programs' folder, whereas the dialog writes its listing under the working
  // directory.
  return WithoutCarriageReturns(ReadFileBytes(TestBinDir() + L"\\dbms_conversion\\conversion_options.txt"));
}

class FormatGui : public ::testing::Test {
protected:
  void SetUp() override {
    // Needed before each test, because the tests change what is on disk: the first one stores its
    // edits in demo.fmt, and the others count on the demo's three header lines and its name.
    RestoreDemoConversion();
    owner = StatusWindow::open(app, L"DBMS");
  }
  void TearDown() override { StatusWindow::close(app, owner); }

  // The conversion dialog on the demo's reports, then its FORMAT toggle.
  TickSteps::Step openFormat() {
    // A step returns false to be tried again later and true to let the next one run. The click is
    // posted, so the editor is not open yet when this step ends, and the next step has to wait for
    // it.
    return [] {
      ReportConvDlg *d = Conversion();
      if (!d) return false;
      d->setReports(DemoReports());
      PostClick(d->getFormatToggle());
      return true;
    };
  }

  // A member, so it is in place before SetUp and until after TearDown, and catches boxes from the
  // opening and closing of the windows too.
  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
};

} // namespace

TEST_F(FormatGui, EditsByClickingAndTypingReachTheConversion) {
  // The steps only collect values here, and the checks follow once the dialogs are closed. A fatal
  // assertion could not be used in a lambda that returns bool. The -1 start values cannot be
  // mistaken for a result.
  struct {
    std::string caption, leftMessage, rightMessage, coupled, shifted, keyword;
    int leftType = -1, rightType = -1, keywordPart = -1;
    unsigned long toggled = 0, middle = 0;
    COLORREF textViewBack = 0;
    std::vector<unsigned long> defaults;
    std::string to, titleColour;
    int savedType = -1;
  } seen;
  ASSERT_TRUE(RunConversion(
      owner,
      {openFormat(),
       [&] {
         ReportConvSpecDlg *f = Format();
         if (!f) return false;
         seen.caption = CaptionOf(f);
         f->getTabWin()->setCurTab(1, true);
         // 22 is the last type, so the left press has to wrap to 0, and the right press in the
         // next step has to wrap from 0 back to 22.
         f->getEditSpec().reportFields[0].type = 22;
         PostCellPress(f->getTable(SPEC_REPORT_FIELDS), 0, TYPE_COL, WM_LBUTTONDOWN, WM_LBUTTONUP);
         return true;
       },
       [&] {
         ReportConvSpecDlg *f = Format();
         // The posted press may not have been handled yet. A type that is still 22 means trying
         // again.
         if (f->getEditSpec().reportFields[0].type == 22) return false;
         seen.leftType = f->getEditSpec().reportFields[0].type;
         seen.leftMessage = MessageText(f);
         PostCellPress(f->getTable(SPEC_REPORT_FIELDS), 0, TYPE_COL, WM_RBUTTONDOWN, WM_RBUTTONUP);
         return true;
       },
       [&] {
         ReportConvSpecDlg *f = Format();
         // The same wait for the right press, which starts from 0.
         if (f->getEditSpec().reportFields[0].type == 0) return false;
         seen.rightType = f->getEditSpec().reportFields[0].type;
         seen.rightMessage = MessageText(f);
         // A reference to the edited format's own list, so it shows the result of each click below
         // without being fetched again.
         JArray<ConvField> &rules = f->getEditSpec().reportFields;
         // ROW 4-6: C1 up three times drags C2; C2 down stays at C1.
         for (int i = 0; i < 3; ++i) f->clickCell(SPEC_REPORT_FIELDS, 1, C1_COL, Press(Event::MOUSE_LEFT));
         // C1 went from 4 to 5, 6 and 7, and at 7 it took C2 along from 6. This press would bring
         // C2 to 6, before C1, so the rule stays 7-7.
         f->clickCell(SPEC_REPORT_FIELDS, 1, C2_COL, Press(Event::MOUSE_RIGHT));
         seen.coupled = Columns(rules, 3);
         // With Alt the later rules move by the same step: 7-7 becomes 8-8 and 8-10 becomes 9-11,
         // while the rule before them stays 0-2.
         f->clickCell(SPEC_REPORT_FIELDS, 1, C1_COL, Press(Event::MOUSE_LEFT, Event::MODIFIER_ALT));
         seen.shifted = Columns(rules, 3);
         // The colour cell; the text view follows at once.
         f->clickCell(SPEC_REPORT_FIELDS, 0, CLR_COL, Press(Event::MOUSE_LEFT));
         seen.toggled = rules[0].color;
         // The middle button sets white, whatever grey the toggle had reached.
         f->clickCell(SPEC_REPORT_FIELDS, 0, CLR_COL, Press(Event::MOUSE_MIDDLE));
         seen.middle = rules[0].color;
         ReportConvDlg *d = Conversion();
         // Read without APPLY in between, so the white just set must already have reached the
         // conversion dialog's text.
         seen.textViewBack = d->getTextView()->getGrid().cell(4, 5).backColor;
         // Replaces the white again. The third rule starts at 9, right after 8-8, and gets the
         // darker grey; the second has a gap before it and gets the lighter one.
         f->menuHandler(RCS_DEFAULT_COLORS, 0);
         for (int i = 0; i < 4; ++i) seen.defaults.push_back(rules[i].color);
         // Typing: TO upper-cased, a keyword making its rule a Keyword rule.
         f->getTable(SPEC_OPER_TYPES)->setCellString(0, 2, JString(L"pri"));
         seen.to = Text(f->getEditSpec().operTypes[0].second);
         TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, 0, 0);
         // The keyword list is empty up to here, so the new rule is row 0 and the stored format
         // later has exactly one.
         f->cellHandler(f->getTable(SPEC_KEYWORD_FIELDS), &insert, 0, 0);
         // Done before the typing on purpose: the part has to be something other than Keyword, or
         // the switch made by typing a keyword could not be seen.
         f->clickCell(SPEC_KEYWORD_FIELDS, 0, 2, Press(Event::MOUSE_LEFT)); // PART: Fixed Cols
         f->getTable(SPEC_KEYWORD_FIELDS)->setCellString(0, 3, JString(L"PROBE:"));
         seen.keyword = Text(f->getEditSpec().keywordFields[0].keyword);
         seen.keywordPart = f->getEditSpec().keywordFields[0].part;
         f->getTable(SPEC_REPORT_FIELDS)->update(-1);
         return true;
       },
       [&] {
         ReportConvSpecDlg *f = Format();
         // The picture is taken only after the window has painted, so that it shows the edits.
         if (!WaitForPaint(f->getWindow())) return false;
         SaveWindowBmp(f->getWindow(), L"report_conversion_format");
         PostClick(f->getOkButton());
         return true;
       },
       [&] {
         // OK was only posted. The conversion dialog's format is read once the editor is gone.
         if (Format()) return false;
         ReportConvDlg *d = Conversion();
         seen.savedType = d->getFormat().reportFields[0].type;
         PostClick(d->getCancelButton());
         return true;
       }}));
  EXPECT_EQ(seen.caption, "Format - demo.fmt");
  EXPECT_EQ(seen.leftType, 0);
  EXPECT_EQ(seen.leftMessage, "Field type 0");
  EXPECT_EQ(seen.rightType, 22);
  EXPECT_EQ(seen.rightMessage, "Field type 22");
  EXPECT_EQ(seen.coupled, "0-2 7-7 8-10");
  EXPECT_EQ(seen.shifted, "0-2 8-8 9-11");
  EXPECT_EQ(seen.toggled, 0xDCDCDCu);
  EXPECT_EQ(seen.middle, 0xFFFFFFu);
  EXPECT_EQ(seen.textViewBack, RGB(255, 255, 255)) << "the text view's SEC columns follow the colour";
  EXPECT_EQ(seen.defaults, (std::vector<unsigned long>{0xF0F0F0, 0xF0F0F0, 0xDCDCDC, 0xF0F0F0}));
  EXPECT_EQ(seen.to, "PRI");
  EXPECT_EQ(seen.keyword, "PROBE:");
  EXPECT_EQ(seen.keywordPart, KP_KEYWORD);
  EXPECT_EQ(seen.savedType, 22);
  // OK: the conversion dialog stored the format to its own file.
  ReportConvSpec stored;
  // Read from disk into a new object, so this proves the file was written and not just the
  // dialog's copy changed.
  ASSERT_TRUE(stored.load(JString(L"report_formats\\demo.fmt"), false));
  EXPECT_EQ(stored.reportFields[0].type, 22);
  EXPECT_EQ(Columns(stored.reportFields, 3), "0-2 8-8 9-11");
  ASSERT_EQ(stored.keywordFields.getCount(), 1);
  EXPECT_EQ(Text(stored.operTypes[0].second), "PRI");
}

TEST_F(FormatGui, CancelAfterApplyGivesTheConversionItsFormatBack) {
  struct {
    int appliedHeaderLines = 0, restoredHeaderLines = 0;
    // Both start as the opposite of what is expected, so a step that never ran makes the test
    // fail.
    bool fourthIsHeader = false, fourthAfterCancel = true;
    std::string message;
  } seen;
  ASSERT_TRUE(RunConversion(owner, {openFormat(),
                                    [&] {
                                      ReportConvSpecDlg *f = Format();
                                      if (!f) return false;
                                      f->getHeaderLines()->setValue(5);
                                      // The value is set from code, so the mark that typing would
                                      // leave is set by hand.
                                      f->getHeaderLines()->setIsModified(true);
                                      PostClick(f->getApplyButton());
                                      return true;
                                    },
                                    [&] {
                                      ReportConvDlg *d = Conversion();
                                      // Waits until APPLY has reached the conversion dialog.
                                      if (d->getFormat().headerLines != 5) return false;
                                      seen.appliedHeaderLines = d->getFormat().headerLines;
                                      // Index 3 is the fourth line. With three header lines the
                                      // headers are 0 to 2, with five they are 0 to 4, so this
                                      // line changes sides when the format is applied and again
                                      // when it is restored.
                                      seen.fourthIsHeader = d->getReport()[3].isHeader();
                                      // Set before Cancel is clicked, because the question about
                                      // saving comes up while that click is handled.
                                      boxes.answer(IDNO);
                                      PostClick(Format()->getCancelButton());
                                      return true;
                                    },
                                    [&] {
                                      if (Format()) return false;
                                      ReportConvDlg *d = Conversion();
                                      seen.restoredHeaderLines = d->getFormat().headerLines;
                                      seen.fourthAfterCancel = d->getReport()[3].isHeader();
                                      seen.message = MessageText(d);
                                      PostClick(d->getCancelButton());
                                      return true;
                                    }}));
  EXPECT_EQ(seen.appliedHeaderLines, 5);
  EXPECT_TRUE(seen.fourthIsHeader) << "APPLY converts again with five header lines";
  EXPECT_EQ(seen.restoredHeaderLines, 3);
  EXPECT_FALSE(seen.fourthAfterCancel) << "and Cancel converts again with the format it had";
  EXPECT_EQ(seen.message, "Format unchanged.");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
}

TEST_F(FormatGui, SaveAsOpenADamagedFormatAndReset) {
  std::vector<uint8_t> damaged = convbytes::FormatFile(convbytes::DefaultFormat()).get();
  // Nine bytes short at the end, so the file starts like a good one and fails only while its
  // contents are read.
  damaged.resize(damaged.size() - 9);
  ASSERT_TRUE(WriteFileBytes(L"report_formats\\damaged.fmt", damaged));
  struct {
    std::string savedCaption, savedMessage, conversionCaption, afterDamaged, damagedBox, openedMessage,
        openedCaption, resetName;
    int resetRules = 0, resetFilenameRules = -1;
  } seen;
  ASSERT_TRUE(RunConversion(
      owner,
      {openFormat(),
       [&] {
         ReportConvSpecDlg *f = Format();
         if (!f) return false;
         // Called with a path, so no file dialog comes up. The new name becomes that of the edited
         // format and of the conversion dialog, as both captions show.
         f->saveAs(GetFullPath(JString(L"report_formats\\plant2.fmt")));
         seen.savedCaption = CaptionOf(f);
         seen.savedMessage = MessageText(f);
         seen.conversionCaption = CaptionOf(Conversion());
         f->open(GetFullPath(JString(L"report_formats\\damaged.fmt")));
         // The title is read only if a box came up; otherwise the empty text makes the check below
         // fail.
         seen.damagedBox = boxes.count() ? boxes.lastTitle() : "";
         seen.afterDamaged = CaptionOf(f);
         f->open(GetFullPath(JString(L"report_formats\\demo.fmt")));
         seen.openedMessage = MessageText(f);
         seen.openedCaption = CaptionOf(f);
         // Answers the question Reset asks. It is changed to No below, or the question on Cancel
         // would be answered Yes as well.
         boxes.answer(IDYES);
         f->reset();
         seen.resetRules = f->getEditSpec().reportFields.getCount();
         // The count starts at -1, so the 0 expected below can only come from the reset format.
         seen.resetFilenameRules = f->getEditSpec().filenameFields.getCount();
         seen.resetName = Text(f->getEditSpec().formatName());
         boxes.answer(IDNO);
         PostClick(f->getCancelButton());
         return true;
       },
       [&] {
         if (Format()) return false;
         PostClick(Conversion()->getCancelButton());
         return true;
       }}));
  EXPECT_EQ(seen.savedCaption, "Format - plant2.fmt");
  EXPECT_EQ(seen.savedMessage, "Saved \"plant2.fmt\".");
  // "Convert plant2 Report - " is 24 characters long; the rest of the caption is not checked.
  EXPECT_EQ(seen.conversionCaption.substr(0, 24), "Convert plant2 Report - ");
  EXPECT_NE(seen.damagedBox.find("(01-1013)"), std::string::npos) << seen.damagedBox;
  EXPECT_EQ(seen.afterDamaged, "Format - plant2.fmt") << "a damaged format leaves the edited one";
  EXPECT_EQ(seen.openedMessage, "Opened \"demo.fmt\".");
  EXPECT_EQ(seen.openedCaption, "Format - demo.fmt");
  EXPECT_EQ(seen.resetRules, 14);
  EXPECT_EQ(seen.resetFilenameRules, 0);
  EXPECT_EQ(seen.resetName, "demo") << "Reset keeps the file name";
  EXPECT_TRUE(FileExists(L"report_formats\\plant2.fmt"));
}

TEST_F(FormatGui, TheOptionsListingAndThePrintedFormat) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // The PDFs already there are noted before printing, so that the waits below take only those of
  // this run.
  std::vector<std::wstring> earlierTables = PdfPathsTitled(L"Tlist");
  std::vector<std::wstring> earlierListings = PdfPathsTitled(L"temp\\conversion_options.txt");
  bool printing = false;
  ASSERT_TRUE(RunConversion(owner, {openFormat(),
                                    [&] {
                                      ReportConvSpecDlg *f = Format();
                                      // While print() shows its dialog, messages are still handled
                                      // and this step can be entered again. The flag makes such an
                                      // entry return false, so that nothing is printed twice and
                                      // the next step does not start early.
                                      if (!f || printing) return false;
                                      printing = true;
                                      // Arranged before print() is called, because that call does
                                      // not return until the print dialog has been answered.
                                      WhenPrintDialogShows(
                                          [](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                                      f->print();
                                      PostClick(f->getCancelButton());
                                      return true;
                                    },
                                    [&] {
                                      if (Format()) return false;
                                      PostClick(Conversion()->getCancelButton());
                                      return true;
                                    }}));
  EXPECT_EQ(WithoutCarriageReturns(ReadFileBytes(L"temp\\conversion_options.txt")), Golden());
  // Nothing was edited, so Cancel must not ask about saving either.
  EXPECT_EQ(boxes.count(), 0u);

  std::vector<PrintedPdf> listing = WaitForNewPdfs(L"temp\\conversion_options.txt", earlierListings, 1);
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_TRUE(KeepPrintedPages(listing[0], L"report_conversion_options_print",
                               {{1, "OPTIONS"}, {1, "Header Lines   : 3"}, {1, "Field Type     : Fixed Fields"}}));
  std::vector<PrintedPdf> tables = WaitForNewPdfs(L"Tlist", earlierTables, 4);
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_TRUE(KeepPrintedPages(tables[0], L"report_conversion_format_print",
                               {{1, "demo.fmt Report Fields"}, {1, "Tube Row"}, {1, "Page 1 of 1"}}));
  EXPECT_TRUE(KeepPrintedPages(tables[3], L"report_conversion_opertypes_print",
                               {{1, "demo.fmt Operator Types"}, {1, "secondary"}, {1, "Tolvaran Quellaform"}}));
  // Removed last, so a fatal failure above leaves the PDFs for inspection.
  RemovePdfs(listing);
  RemovePdfs(tables);
}
