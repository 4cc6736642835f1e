// The report editor in a real window: key sequences sent to its grid (the
// window hidden), the cursor, the selection, cutting and pasting, the notices
// it follows, its messages, recalling an entry's signal in a data set of the
// demo project, and the report printed on the test printer.
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include <basislib/defectlist.h>
#include <basislib/logon.h>
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprintdc.h>
#include <tavik/jtableprint.h>
#include <functional>
#include <testsupport/bytes.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace editorfixture;

// A file-level static that the fixture points at its host window for the length of a test.
static TestApplication app("Report Editor Test");

namespace {

// The number alone is not enough: the entry must also be of the data type. The result is an index
// into the cal, which readFile takes, and not a file number; -1 when there is none.
int IndexOfFile(DataSet &ds, int file) {
  for (int i = 0; i < ds.numFile(); ++i)
    if (ds.cal[i].file_num == file && ds.cal[i].type == CAL_ENTRY_DATA) return i;
  return -1;
}

// Supplies the form the editor is attached to and the message window in which line() reads the
// editor's messages.
class EditorHost : public JMainWin {
public:
  EditorHost() : JMainWin(L"Report Editor") {}
};

// A test fills a report, calls open() on it and then drives the editor by window messages or
// directly. The window stays hidden unless a test needs its pixels.
class EditorWindow : public ::testing::Test {
protected:
  WithDataSets sets;
  BoxRecorder boxes;
  EditorHost *host = nullptr;
  ReportEditor *editor = nullptr;
  // A member, so it outlives the window: TearDown deletes the host before the fixture's members
  // are destroyed.
  Report own;

  void open(Report *report, bool shown = false) {
    RegisterToolkitClasses();
    // The cut buffer is static, so lines cut in one test would otherwise still be there in the
    // next.
    ReportEditor::cut_buff.clear();
    JArgList list = WindowArgs(20, 20, 900, 420, true);
    host = new EditorHost;
    host->init(nullptr, &list);
    app.setMainWindow(host);
    editor = MakeReportEditor(host->mainForm(), &empty_arg_list, report, 0, 0);
    // Attached on its four sides, so that it fills the form; configureAll then lays the form out.
    host->mainForm()->attachForm(editor, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    host->configureAll(false);
    if (shown) {
      host->show(true);
      SetForegroundWindow(host->getWindow());
      Settle(200);
    }
  }
  void TearDown() override {
    // The application must let go of the window before it is deleted, or it would keep a pointer
    // to a dead host.
    app.setMainWindow(nullptr);
    delete host;
    // Takes what is still in the message queue, so that it does not reach the next test.
    PumpPending();
  }
  HWND grid() { return editor->getGridWindow()->getWindow(); }
  // Sent straight to the window, past the message loop, so TranslateMessage does not make a
  // WM_CHAR of it. That is why characters go through type().
  void key(int vk) { SendMessageW(grid(), WM_KEYDOWN, vk, 0); }
  void type(char const *text) {
    // The cast keeps a character above 127 from turning into a huge WPARAM by sign extension.
    for (char const *p = text; *p; ++p) SendMessageW(grid(), WM_CHAR, static_cast<unsigned char>(*p), 0);
  }
  std::string line() { return Narrow(host->getMessageWin()->field(0)->getText()); }
  // The whole gesture queued, as the mouse gives it, then taken.
  void doubleClick(int x, int y) {
    LPARAM at = MAKELPARAM(x, y);
    PostMessageW(grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid(), WM_LBUTTONUP, 0, at);
    PostMessageW(grid(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(grid(), WM_LBUTTONUP, 0, at);
    PumpPending();
  }
  Report &report() { return *editor->getReport(); }
  // Data set 1 on the demo cal with the primary analyst's report (its changes
  // kept off the project's report file), having read the file (none: -1), and
  // the editor on that report; null when the cal or the file cannot be read.
  DataSet *editDemoReport(int file) {
    DataSet *ds = Dset[0];
    ds->name = "PRI";
    if (!OpenDemoCal(*ds)) return nullptr;
    // Cleared after the cal is opened, because opening it gives the report its file name.
    ds->report.fileName.clear();
    // A negative number skips the reading altogether. Otherwise the file number is first turned
    // into its index in the cal.
    if (file >= 0 && !ds->readFile(IndexOfFile(*ds, file), DataSet::READ_NO_HISTORY)) return nullptr;
    // Last, so that the editor is made on a report that is already loaded.
    open(&ds->report);
    return ds;
  }
  // The row of the report's first entry on the file; -1 when none.
  static int FirstRowOfFile(DataSet const &ds, int file) {
    for (int i = 0; i < ds.report.numEntry(); ++i)
      if (ds.report[i].fileNum == file) return i;
    return -1;
  }
};

} // namespace

TEST_F(EditorWindow, AnIndicationTypedIntoAnEmptyReport) {
  open(&own);
  type("1");
  EXPECT_EQ(0, own.numEntry()) << "no cursor cell yet: typing changes nothing";
  key(VK_HOME);
  EXPECT_EQ(0, editor->getCurRow()) << "the blank row after the last entry";
  // The characters land in fixed columns: "  2" fills ROW in columns 0 to 2, the blank passes the
  // separator in column 3, and "  5" fills COL in columns 4 to 6. The next field thus starts at
  // column 8.
  type("  2   5");
  ASSERT_EQ(1, own.numEntry()) << "typing on the blank row makes the first line";
  EXPECT_FALSE(own[0].isHeader()) << "row and column name a tube";
  key(VK_TAB);
  EXPECT_EQ(8, editor->getCurCol()) << "VOLTS";
  // The typed letters come out upper case, yet the entry holds "Vpp": the unit is taken whatever
  // its case and stored in its own spelling.
  type("1.85 vpp");
  key(VK_TAB);
  type("60");
  key(VK_TAB);
  type("vol");
  key(VK_TAB);
  type(" 38%");
  key(VK_TAB);
  type("   1");
  key(VK_TAB);
  EXPECT_EQ(39, editor->getCurCol()) << "LOCATION";
  type("02h +0.50");
  key(VK_TAB);
  EXPECT_EQ(64, editor->getCurCol()) << "EXTENT";
  type("teh tec");
  ReportEntry const &e = own[0];
  EXPECT_EQ(2, e.row);
  EXPECT_EQ(5, e.col);
  // Compared as float, because 1.85 has no exact binary value.
  EXPECT_FLOAT_EQ(1.85f, static_cast<float>(e.meas.volts));
  EXPECT_EQ("Vpp", Narrow(e.meas.type_name));
  EXPECT_DOUBLE_EQ(60, e.meas.angle);
  EXPECT_EQ("VOL", Narrow(e.defect));
  EXPECT_EQ(38, e.pcnt);
  EXPECT_EQ("1", Narrow(e.chan));
  EXPECT_EQ("02H", Narrow(e.loc.landmark)) << "typed letters are upper case";
  EXPECT_FLOAT_EQ(0.5f, e.loc.offset);
  EXPECT_EQ("TEC", Narrow(e.endTest.landmark));
  EXPECT_TRUE(own.edited);
  EXPECT_EQ(0, editor->getEditLineRow()) << "the row being typed shows the typed text";
  EXPECT_EQ("Line   1 Col  72", Narrow(editor->getPosLabel()->getText()));

  key(VK_TAB);
  EXPECT_EQ(1, editor->getCurRow()) << "from the last shown field to the next row";
  EXPECT_EQ(0, editor->getCurCol());
  EXPECT_EQ(-1, editor->getEditLineRow()) << "the cursor left the row";
  {
    // Shift is held just inside this block, so NOTE comes out in lower case and the x typed after
    // it in upper case.
    HeldKeys shift({VK_SHIFT});
    type("NOTE");
  }
  type(" x");
  ASSERT_EQ(2, own.numEntry());
  EXPECT_TRUE(own[1].isHeader()) << "no tube: a text line";
  // Only the first six characters are compared, as the line may be longer than what was typed.
  EXPECT_EQ("note X", Narrow(own[1].getText()).substr(0, 6)) << "Shift gives lower case";
}

TEST_F(EditorWindow, CursorKeysReturnAndBackspace) {
  // Entries on rows 0 to 29, so the blank row is row 30.
  for (int i = 0; i < 30; ++i) own.addEntry(Call(i + 1, 1, static_cast<short>(i % 20 + 1), "VOL"));
  open(&own);
  key(VK_HOME);
  key(VK_RIGHT);
  key(VK_RIGHT);
  // Column 3 is the separator after ROW. Return goes to the next row and to the start of the field
  // the cursor was in, here column 0.
  key(VK_RIGHT);
  EXPECT_EQ(3, editor->getCurCol());
  key(VK_RETURN);
  EXPECT_EQ(1, editor->getCurRow());
  EXPECT_EQ(0, editor->getCurCol()) << "a separator belongs to the field before it";
  // One page is 20 rows, from row 1 to row 21. With the blank row there are 31 rows, so the last
  // page starts at 31 - 20 = 11.
  key(VK_NEXT);
  EXPECT_EQ(21, editor->getCurRow());
  EXPECT_EQ(11, editor->getFirstRow()) << "the last page";
  key(VK_END);
  EXPECT_EQ(29, editor->getCurRow());
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(30, editor->getCurRow()) << "the blank row is the last cursor row";
  key(VK_HOME);
  key(VK_LEFT);
  EXPECT_EQ(0, editor->getCurCol());
  // From column 0 to column 25, the middle letter of the code in columns 24 to 26.
  for (int i = 0; i < 25; ++i) key(VK_RIGHT);
  // Backspace blanks the cell under the cursor and steps left, without closing the gap: "VOL"
  // becomes "V L".
  key(VK_BACK); // on CODE: "VOL" loses its O
  EXPECT_EQ("V L", Narrow(own[0].defect)) << Narrow(editor->getLine(0).getField(CODE_FIELD, false));
  EXPECT_EQ(24, editor->getCurCol());
  // Delete blanks the V in column 24 and steps right. The blanks in front are then trimmed, which
  // leaves "L".
  key(VK_DELETE);
  EXPECT_EQ("L", Narrow(own[0].defect));
  EXPECT_EQ(25, editor->getCurCol());
}

TEST_F(EditorWindow, SelectingCuttingAndPastingLines) {
  for (int i = 0; i < 6; ++i) own.addEntry(Call(i + 1, 1, 1, "VOL"));
  open(&own);
  // The window is hidden, so the grid is told directly that it has the focus.
  SendMessageW(grid(), WM_SETFOCUS, 0, 0);
  key(VK_HOME);
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_DOWN); // row 3
  {
    HeldKeys shift({VK_SHIFT});
    // Two presses from row 3 give rows 2 to 3, not 1 to 3: the first does not yet reach the row
    // above.
    key(VK_UP);
    key(VK_UP);
  }
  EXPECT_TRUE(editor->hasRowsSelected());
  EXPECT_EQ(2, editor->getSelectRow1());
  EXPECT_EQ(3, editor->getSelectRow2());
  {
    HeldKeys shift({VK_SHIFT});
    // More presses than there are rows above, to run into the top.
    for (int i = 0; i < 6; ++i) key(VK_UP);
  }
  EXPECT_EQ(0, editor->getSelectRow1()) << "the selection stops at the first row";
  // Deletes rows 0 to 3, the files 1 to 4, and keeps them in the cut buffer for the paste below.
  key(VK_DELETE);
  EXPECT_FALSE(editor->hasRowsSelected());
  std::vector<int> files;
  for (int i = 0; i < own.numEntry(); ++i) files.push_back(own[i].fileNum);
  EXPECT_EQ(std::vector<int>({5, 6}), files);
  key(VK_END);
  // End stops on the last entry. One row further the paste goes in behind it, which gives 5, 6, 1,
  // 2, 3, 4.
  key(VK_DOWN); // the blank row
  {
    HeldKeys shift({VK_SHIFT});
    key(VK_INSERT);
  }
  files.clear();
  for (int i = 0; i < own.numEntry(); ++i) files.push_back(own[i].fileNum);
  EXPECT_EQ(std::vector<int>({5, 6, 1, 2, 3, 4}), files);
  key(VK_HOME);
  {
    HeldKeys control({VK_CONTROL});
    // Control+C reaches a window as character 3, so it is sent as a character. With no rows
    // selected it takes the cursor row, here file 5.
    type("\x03");
  }
  EXPECT_EQ(5, own.numEntry()) << "Control+C cuts the cursor row";
  EXPECT_EQ(5, ReportEditor::cut_buff[0].fileNum);
  // Without Shift the key does not paste: the count goes from 5 to 6 although the cut buffer still
  // holds a line.
  key(VK_INSERT);
  EXPECT_EQ(6, own.numEntry());
  EXPECT_TRUE(own[0].isHeader()) << "Insert puts a blank text line at the cursor";
}

TEST_F(EditorWindow, NoticesMoveTheCursorAndTwoEditorsShareTheirLastPair) {
  for (int i = 0; i < 40; ++i) own.addEntry(Call(i + 1, 1, 1, "VOL"));
  open(&own);
  // The report is changed, not the editor; the cursor follows through the notice that the report
  // sends.
  own.insertEntry(35, Call(99, 1, 1, "DNT"), true);
  EXPECT_EQ(35, editor->getCurRow());
  EXPECT_LE(editor->getFirstRow(), 35);
  // Together with the line above: the first row is at most 35 and the row after the last shown one
  // is beyond it.
  EXPECT_GT(editor->getFirstRow() + editor->getNumRows(), 35) << "made visible";
  own.sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
  EXPECT_EQ(0, editor->getFirstRow());

  // Has the signature that ReportEditorHandler calls, so each editor's events are counted apart.
  struct Counter {
    int events = 0;
    void seen(JWindow *, ReportEditorEvent *) { ++events; }
  } first, second;
  Report other;
  for (int i = 0; i < 5; ++i) other.addEntry(Call(i + 1, 1, 1, "VOL"));
  ReportEditor *two = MakeReportEditor(host->mainForm(), &empty_arg_list, &other, 1, 0);
  editor->addEventHandler(new ReportEditorHandler<Counter>(&first, &Counter::seen));
  two->addEventHandler(new ReportEditorHandler<Counter>(&second, &Counter::seen));
  // Both editors start at first row 0. This one announces the pair (0, 3).
  editor->setCurRow(3, false, true);
  EXPECT_EQ(1, first.events);
  // Gives (0, 3) again, and no event comes although this editor has announced nothing yet: the
  // last pair is kept for both together. Row 4 changes the pair, so the next call does give an
  // event.
  two->setCurRow(3, false, true);
  EXPECT_EQ(0, second.events) << "the same (first row, cursor row) pair";
  two->setCurRow(4, false, true);
  EXPECT_EQ(1, second.events);
}

TEST_F(EditorWindow, MessagesOfGlobalUpdateAndChange) {
  for (int i = 0; i < 9; ++i) own.addEntry(Call(i + 1, 1, 1, "VOL"));
  open(&own);
  ReportEntry source;
  source.site.site_code = "NEW";
  source.calNum = 4;
  editor->setSelection(6, 0, 2, 292);
  editor->globalUpdate(source, LINES_SELECTED, UPDATE_SITE | UPDATE_CAL);
  EXPECT_EQ("Updated Site, Cal on Lines 3 to 7.", line());
  // An empty set of fields changes nothing, even with every line chosen.
  editor->globalUpdate(source, LINES_ALL, 0);
  EXPECT_EQ("No changes to report.", line());
  // With no cursor row the range "from here up" ends at -1 and is empty.
  editor->setCurRow(-1, false, false);
  editor->globalUpdate(source, LINES_FROM_HERE_UP, UPDATE_SITE);
  EXPECT_EQ("No changes to report.", line()) << "lines 0 to -1";
  ReportField code = *editor->getSchema().nameToField(CODE_FIELD);
  // The blanks after the search text are dropped, both for matching and in the message.
  editor->globalChange(code, JString("VOL  "), JString("DNT"), LINES_ALL);
  EXPECT_EQ("Change 'VOL' to 'DNT'.", line());
  EXPECT_EQ("DNT", Narrow(own[8].defect));
}

TEST_F(EditorWindow, RecallOfAnEntrysSignalInTheDemoCal) {
  // Starts on file 1, so that the recall has to read file 5.
  DataSet *ds = editDemoReport(1);
  ASSERT_NE(nullptr, ds);
  int row = FirstRowOfFile(*ds, 5);
  ASSERT_GE(row, 0) << "the demo report's call on file 5";
  // The demo's calls name their channels by number; the data set labels them by kind.
  ds->report[row].chan = ds->getChanLabel(0, CHAN_NAME_ID);
  // A copy, because the report's own entry is altered further down.
  ReportEntry const e = ds->report[row];
  editor->setSignal(row);
  EXPECT_EQ(5, ds->getCurFileNum()) << "the entry's file was read";
  EXPECT_EQ(row, editor->getCurRow());
  // A recall places the cursor on the row but on no column.
  EXPECT_EQ(-1, editor->getCurCol());
  int center = (e.firstPoint + e.lastPoint) / 2;
  EXPECT_EQ(center, ds->getCenterPoint());
  int expand = 5; // "Recall Expand Npt" of the demo's options
  // The range is widened by 5 points at both ends and made odd, so that it has a middle point.
  // Points 100 to 110 give 21; points 100 to 111 give 22, which becomes 23.
  EXPECT_EQ((e.lastPoint + 2 * expand - e.firstPoint + 1) / 2 * 2 + 1, ds->numLissPoint());
  JString recall;
  recall.set("Recall to point %D.", center);
  EXPECT_EQ(Narrow(recall), line());

  ds->report[row].chan = "Q9";
  editor->setSignal(row);
  EXPECT_EQ("(02-1183) Channel Q9 does not exist!", line());
  // The channel is still the missing Q9, yet the message is about the signal: that check comes
  // before the one for the channel.
  ds->report[row].firstPoint = -1;
  editor->setSignal(row);
  EXPECT_EQ("(02-1184) No signal in this report entry.", line());
  EXPECT_EQ(0u, boxes.count());
  // The two earlier changes stay in place, so this shows that the file is looked for first. It is
  // also the one case here that opens a box.
  ds->report[row].fileNum = 77;
  editor->setSignal(row);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Could not find file.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1182)"));
  EXPECT_EQ(5, ds->getCurFileNum()) << "nothing read";
}

// A recall whose file is not read (refused, or its new configuration
// declined) leaves the data set on its file, range and point, and says so.
TEST_F(EditorWindow, ARecallWhoseFileIsNotReadChangesNothingAndSaysSo) {
  DataSet *ds = editDemoReport(-1);
  ASSERT_NE(nullptr, ds);
  int row = FirstRowOfFile(*ds, 5);
  ASSERT_GE(row, 0) << "the demo report's call on file 5";
  ds->report[row].chan = ds->getChanLabel(0, CHAN_NAME_ID);
  std::wstring file5(static_cast<wchar_t *>(ds->cal[IndexOfFile(*ds, 5)].file_name));
  // Kept in memory to repair the file after the damaged case.
  std::vector<uint8_t> const bytes5 = ReadFileBytes(file5);
  // The damaged case keeps the first 64 bytes, which is damage only if the file is longer.
  ASSERT_GT(bytes5.size(), 64u);
  struct Case {
    char const *name;
    std::function<void()> prepare;
    std::string box; // the question answered; a refused file only writes its message
  } const cases[] = {
      {"new configuration declined",
       [&] {
         // The data set's configuration name no longer matches the file's, which brings up the
         // question; No declines the reading.
         ds->header.config_name = L"ELSEWHERE";
         boxes.answer(IDNO);
       },
       "Config change.\nRead file?"},
      {"damaged file",
       [&] { ASSERT_TRUE(WriteFileBytes(file5, std::vector<uint8_t>(bytes5.begin(), bytes5.begin() + 64))); },
       ""},
  };
  for (Case const &c : cases) {
    // Each case starts from file 1, a file other than the entry's, so a recall that had read file
    // 5 would show.
    ASSERT_TRUE(ds->readFile(IndexOfFile(*ds, 1), DataSet::READ_NO_HISTORY)) << c.name;
    // A range and a point set by hand, so that a recall which moved them before giving up would be
    // noticed.
    ds->setLissRange(41, 0);
    ds->scrollTo(300, 0);
    int center = ds->getCenterPoint(), width = ds->numLissPoint();
    boxes.clear();
    c.prepare();
    editor->setSignal(row);
    // Restored right after the recall, before the checks, so that file 5 is whole again for what
    // follows.
    ASSERT_TRUE(WriteFileBytes(file5, bytes5));
    EXPECT_EQ(1, ds->getCurFileNum()) << c.name;
    EXPECT_EQ(center, ds->getCenterPoint()) << c.name;
    EXPECT_EQ(width, ds->numLissPoint()) << c.name;
    EXPECT_EQ("(02-1182) Could not read file 5: nothing recalled.", line()) << c.name;
    // Declining takes one box, the question; a damaged file opens none and is reported in the
    // message line alone.
    ASSERT_EQ(c.box.empty() ? 0u : 1u, boxes.count()) << c.name;
    if (!c.box.empty()) EXPECT_EQ(c.box, boxes.lastText()) << c.name;
  }
}

TEST_F(EditorWindow, DeletingTheLastEntryOfAFileAddsItsNdd) {
  DataSet *ds = editDemoReport(3);
  ASSERT_NE(nullptr, ds);
  ASSERT_EQ(3, ds->getCurFileNum());
  int row = FirstRowOfFile(*ds, 3);
  ASSERT_GE(row, 0);
  UserInfo analyst;
  analyst.name = "Al Lyst";
  analyst.id = "AL";
  analyst.level = "II";
  // A user is needed: with nobody logged on the entry is refused, as the next test shows.
  ScopedValue<UserInfo> user(LogonOpt.user, analyst);
  // The table holds just the one code, put in place of the loaded one until the test ends.
  DefectList codes;
  Defect ndd;
  ndd.name = "NDD";
  ndd.required = DEFECT_REQ_CODE;
  codes.insert(ndd, 0);
  ScopedValue<DefectList> defects(DefLst, codes);
  editor->setCurRow(row, false, false);
  editor->deleteCurLine(true, false);
  EXPECT_EQ("Added NDD entry for file 3.", line()) << Narrow(ds->status_text);
  // Exactly one entry on the file, and it carries the new code: the deleted line is gone and
  // nothing was added twice.
  int added = 0;
  for (int i = 0; i < ds->report.numEntry(); ++i)
    if (ds->report[i].fileNum == 3) {
      ++added;
      EXPECT_EQ("NDD", Narrow(ds->report[i].defect));
    }
  EXPECT_EQ(1, added) << Narrow(ds->status_text) << " boxes " << boxes.count() << (boxes.count() ? boxes.lastText() : "");
}

// With nobody logged on the data set refuses the NDD entry (and says why):
// the line deleted is gone, and no entry is said to have been added.
TEST_F(EditorWindow, DeletingTheLastEntryOfAFileWithNobodyLoggedOnAddsNoNdd) {
  DataSet *ds = editDemoReport(3);
  ASSERT_NE(nullptr, ds);
  int row = FirstRowOfFile(*ds, 3);
  ASSERT_GE(row, 0);
  ScopedValue<UserInfo> nobody(LogonOpt.user, UserInfo());
  // Emptied first, so that an older message cannot be taken for one from this command.
  host->getMessageWin()->field(0)->setText(JString());
  editor->setCurRow(row, false, false);
  editor->deleteCurLine(true, false);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Please logon and enter your ID.", boxes.lastText());
  EXPECT_EQ(std::string::npos, line().find("Added NDD entry")) << line();
  for (int i = 0; i < ds->report.numEntry(); ++i) EXPECT_NE(3, ds->report[i].fileNum) << "entry " << i;
}

TEST_F(EditorWindow, ShownWithASelection) {
  Report demo;
  demo.loadReport(JString(L"reports\\00001_PRI.rep"), Report::LOAD_NO_NOTICE);
  ASSERT_GT(demo.numEntry(), 3);
  // Shown for real, since the selection's colour is counted from the window's pixels.
  open(&demo, true);
  editor->setFocus();
  key(VK_HOME);
  key(VK_DOWN);
  {
    HeldKeys shift({VK_SHIFT});
    key(VK_DOWN);
    key(VK_DOWN);
  }
  // The pending paint messages are taken before the picture is saved.
  PumpPending();
  Settle(150);
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"report_editor").empty());
  // The selected lines are white on blue.
  EXPECT_GT(CountWindowPixels(grid(), RGB(0, 0, 255)), 100);
}

TEST_F(EditorWindow, APrintedReportOnTheTestPrinter) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  own.addEntry(TextLine("DEMO CAL 1 - PRINTED"));
  // With the text line this makes 151 entries, enough for more than one page; the 151 looked for
  // on the last page is the last line's number.
  for (int i = 0; i < 150; ++i) own.addEntry(Call(i % 7 + 1, 2, 5, "VOL", 20));
  open(&own);
  // A title of its own lets the test find its PDF among others.
  std::wstring title = UniqueDocTitle(L"report");
  JTablePrintArg args((JString(title.c_str())));
  args.section(RS_REPORT_HEADER).text = L"[DATE]";
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_FOOTER).text = JString(L"Analyst ") + JString(52, L'_');
  JPrintDC printer;
  ASSERT_TRUE(printer.choose(nullptr, false));
  editor->printReport(printer, args);
  EXPECT_EQ("Done printing report.", line());
  // The macros are filled in on the way to the paper, and the caller's arguments must stay as they
  // were for another printing.
  EXPECT_EQ(JString(L"[DATE]"), args.section(RS_REPORT_HEADER).text) << "the text keeps its macro";
  std::vector<PrintedPdf> pdfs = WaitForPdfs(title, 1);
  ASSERT_EQ(1u, pdfs.size());
  int pages = pdfs[0].pages;
  // With at least two pages, the first and the last can be checked apart.
  EXPECT_GE(pages, 2);
  std::string lastPage = "Page " + std::to_string(pages) + " of " + std::to_string(pages);
  // Pairs of a page and a text that must stand on it. The first page already names the total, so
  // the number of pages has to be known before it is printed.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"report_editor_print",
                               {{1, "LINE"}, {1, "DEMO CAL 1 - PRINTED"}, {1, Narrow(JDateTime().to_string("%m/%d/%Y"))}, {1, "Page 1 of " + std::to_string(pages)},
                                {pages, lastPage}, {pages, "Analyst"}, {pages, "151"}}));
  RemovePdfs(pdfs);
}

TEST_F(EditorWindow, ReplacingTheCurrentEntryChecksItFirst) {
  DataSet *ds = Dset[0];
  ds->name = "PRI";
  ASSERT_TRUE(OpenDemoCal(*ds));
  ds->report.fileName.clear();
  ASSERT_TRUE(ds->readFile(IndexOfFile(*ds, 5), DataSet::READ_NO_HISTORY));
  open(&ds->report);
  int row = -1;
  // The second condition ends the search at the first entry on file 5.
  for (int i = 0; i < ds->report.numEntry() && row < 0; ++i)
    if (ds->report[i].fileNum == 5) row = i;
  ASSERT_GE(row, 0);
  int point = ds->report[row].loc.point;

  editor->setCurRow(-1, false, false);
  editor->replaceCurrentEntry();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Please select an entry!", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1185)"));

  editor->setCurRow(0, false, false); // the heading belongs to no file
  editor->replaceCurrentEntry();
  EXPECT_EQ("You cannot replace an entry for a different file!", boxes.lastText());

  editor->setCurRow(row, false, false);
  // The limit is 30 points on either side, itself included: 30 passes without a question, 31 asks.
  struct Case {
    int away;
    bool asks;
  } const cases[] = {{30, false}, {-30, false}, {31, true}, {-31, true}};
  for (Case const &c : cases) {
    boxes.clear();
    // The distance is the entry's point minus the centre, so it keeps its sign: with -31 the
    // question says "-31 data points away".
    ds->center_point = point - c.away;
    boxes.answer(IDYES);
    editor->replaceCurrentEntry();
    std::vector<std::string> texts;
    for (RecordedBox const &b : boxes.all()) texts.push_back(Narrow(b.text));
    std::vector<std::string> expected;
    if (c.asks)
      expected.push_back("Are you sure you want to replace a report entry " + std::to_string(c.away) +
                         " data points away?");
    // The command got past the distance check and stopped at the missing picture, so this box
    // marks how far it went.
    expected.push_back("Upper left lissajous does not exist!"); // no screen here
    EXPECT_EQ(expected, texts) << c.away;
  }
  boxes.clear();
  // The centre is still 31 points off from the last case, so the question comes again; No ends it
  // before the picture is looked for.
  boxes.answer(IDNO);
  editor->replaceCurrentEntry();
  EXPECT_EQ(1u, boxes.count()) << "No ends the command";
}

TEST_F(EditorWindow, ADoubleClickOnTheExpansionChartFindsTheEntry) {
  DataSet *ds = Dset[0];
  ds->name = "PRI";
  ASSERT_TRUE(OpenDemoCal(*ds));
  ds->report.fileName.clear();
  ASSERT_TRUE(ds->readFile(IndexOfFile(*ds, 5), DataSet::READ_NO_HISTORY));
  open(&ds->report);
  int row = -1;
  for (int i = 0; i < ds->report.numEntry() && row < 0; ++i)
    if (ds->report[i].fileNum == 5) row = i;
  ASSERT_GE(row, 0);
  ReportEntry const e = ds->report[row];
  // Parked on the heading, so that a move to the entry can be told from staying put.
  editor->setCurRow(0, false, false);
  // One point past the end finds nothing, while the last point itself does: the end belongs to the
  // entry.
  ds->center_point = e.lastPoint + 1; // in no entry's window
  ds->sendDataSetMsg(DSET_MSG_FIND_ENTRY);
  EXPECT_EQ(0, editor->getCurRow());
  ds->center_point = e.lastPoint;
  ds->sendDataSetMsg(DSET_MSG_FIND_ENTRY);
  EXPECT_EQ(row, editor->getCurRow());
  editor->setCurRow(0, false, false);
  // Data set 1 still has its centre inside the entry, so an editor that did not check the sender
  // would jump to the row.
  Dset[1]->sendDataSetMsg(DSET_MSG_FIND_ENTRY);
  EXPECT_EQ(0, editor->getCurRow()) << "another data set's notice";
}

TEST_F(EditorWindow, ShiftDownAtTheLastEntryAndADoubleClickOnABlank) {
  for (int i = 0; i < 3; ++i) own.addEntry(Call(i + 1, 1, 1, "VOL"));
  open(&own);
  key(VK_END);
  {
    HeldKeys shift({VK_SHIFT});
    // End has put the cursor on row 2, the last entry. The blank row below it holds no entry and
    // must not join the selection.
    key(VK_DOWN);
    key(VK_DOWN);
  }
  EXPECT_EQ(2, editor->getSelectRow1());
  EXPECT_EQ(2, editor->getSelectRow2()) << "the selection stays on the last entry";
  key(VK_HOME);
  EXPECT_FALSE(editor->hasRowsSelected());
  // Half a row down is inside the top row. Three cell widths and one pixel fall in column 3.
  int y = editor->getRowHeight() / 2, blank = 3 * editor->getCellWidth() + 1; // the separator after ROW
  doubleClick(blank, y);
  EXPECT_FALSE(editor->hasRowsSelected()) << "a blank selects nothing";
  // Column 25 is the middle letter, and the double click takes the whole word, columns 24 to 26.
  doubleClick(25 * editor->getCellWidth() + 1, y); // in "VOL"
  EXPECT_TRUE(editor->hasRowsSelected());
  EXPECT_EQ(24, editor->getSelectCol1());
  EXPECT_EQ(26, editor->getSelectCol2());
}
