// The text view in a real window: a text report loaded with its fields
// coloured (pixels and a screenshot), the cursor under clicks and the arrow
// keys, one notice per change of the cursor or the first line and none for an
// expose or a sideways scroll, the owner moving the view, and a file that
// cannot be read.
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jscrollbar.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

static TestApplication app("Text Report Test");

namespace {

class Host : public JMainWin {
public:
  Host() : JMainWin(L"Text Report") {}
  // Every notice the view sent: (cursor line, first line).
  std::vector<std::pair<int, int>> notices;
  void notice(JWindow *, TextReportEvent *e, int line, int column) {
    EXPECT_EQ(column, -1);
    EXPECT_EQ(line, e->curLine);
    notices.push_back({e->curLine, e->firstLine});
  }
};

std::vector<uint8_t> Bytes(std::string const &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class TextReportWindow : public ::testing::Test {
protected:
  BoxRecorder boxes;
  TempDir tmp;
  Host *host = nullptr;
  TextReport *view = nullptr;

  void open(int lines, int chars, bool highlight = true) {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 700, 400, true);
    host = new Host;
    host->init(nullptr, &list);
    app.setMainWindow(host);
    JArgList args;
    args.add(WA_BORDERWIDTH, 1);
    args.add(WA_NUM_CHAR, chars);
    args.add(WA_NUM_LINE, lines);
    args.add(WA_TEXT_REPORT_MODE, highlight);
    view = MakeTextReport(host->mainForm(), &args);
    view->addEventHandler(new TextReportEventHandler<Host>(host, &Host::notice));
    host->mainForm()->attachForm(view, SIDE_LEFT, SIDE_TOP);
    host->configureAll(false);
    host->show(true);
    SetForegroundWindow(host->getWindow());
    Settle(200);
  }
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete host;
    PumpPending();
  }
  HWND text() { return view->getTextWin()->getWindow(); }
  void click(int gridRow) {
    LPARAM at = MAKELPARAM(view->getCharWidth() * 8, gridRow * view->getCharHeight() + view->getCharHeight() / 2);
    PostMessageW(text(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(text(), WM_LBUTTONUP, 0, at);
    PumpPending();
  }
  void key(int vk) {
    SendMessageW(text(), WM_KEYDOWN, vk, 0);
    PumpPending();
  }
  // A fresh notice record, as a viewer made now would start.
  void resetNotices() {
    host->notices.clear();
    TextReport::last_first_line = TextReport::last_cur_line = -1;
  }
};

std::string Report(int n) {
  std::string s = "SEC ROW COL VOLTS\r\n\r\n";
  for (int i = 1; i <= n; ++i)
    s += "  0  " + std::to_string(i % 10) + "   " + std::to_string(i) + "  1.85 LINE " + std::to_string(i) + "\r\n";
  return s;
}

} // namespace

TEST_F(TextReportWindow, FieldsColouredTheStarRowAndTheCursorFrame) {
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"r.rpt"), Bytes(Report(3))));
  open(8, 40);
  view->addField(L"ROW", 4, 6, 0xF0F0F0);
  view->addField(L"VOLTS", 12, 16, 0xDCDCDC);
  view->load(tmp.jfile(L"r.rpt"));
  view->setCurLine(1, true, true);
  ASSERT_EQ(boxes.count(), 0u);
  EXPECT_EQ(view->getNumLines(), 5);
  EXPECT_EQ(view->getMaxColumns(), 40);
  EXPECT_EQ(Narrow(view->getGrid().rowText(0)).substr(0, 26), "LINE     ROW     VOLTS    ");
  EXPECT_EQ(Narrow(view->getGrid().rowText(5)).substr(0, 6), "   *  ");

  ASSERT_TRUE(WaitForPaint(text()));
  int cw = view->getCharWidth(), ch = view->getCharHeight();
  // Inside the text window, on blank cells: the row field of line 2, the volts
  // field of line 3, plain text, the grey "*" row, and the cursor's red frame
  // above and below line 2.
  EXPECT_EQ(WindowPixel(text(), (5 + 4) * cw + cw / 2, 2 * ch + ch / 2), 0xF0F0F0u);
  EXPECT_EQ(WindowPixel(text(), (5 + 16) * cw + cw / 2, 3 * ch + ch / 2), 0xDCDCDCu);
  EXPECT_EQ(WindowPixel(text(), (5 + 30) * cw + cw / 2, 3 * ch + ch / 2), RGB(255, 255, 255));
  EXPECT_EQ(WindowPixel(text(), (5 + 30) * cw + cw / 2, 5 * ch + ch / 2), RGB(128, 128, 128));
  EXPECT_EQ(WindowPixel(text(), (5 + 30) * cw, 2 * ch), RGB(255, 0, 0));
  EXPECT_EQ(WindowPixel(text(), (5 + 30) * cw, 3 * ch + 1), RGB(255, 0, 0));
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"textreport_fields").empty());

  // The highlighting off: the labels stay, the colours go.
  view->setTextReportMode(false, true);
  ASSERT_TRUE(WaitForPaint(text()));
  EXPECT_EQ(WindowPixel(text(), (5 + 4) * cw + cw / 2, 2 * ch + ch / 2), RGB(255, 255, 255));
  EXPECT_EQ(Narrow(view->getGrid().rowText(0)).substr(0, 26), "LINE     ROW     VOLTS    ");
}

TEST_F(TextReportWindow, ClicksKeysAndOneNoticePerChange) {
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"r.rpt"), Bytes(Report(12))));
  open(4, 10);
  resetNotices();
  view->load(tmp.jfile(L"r.rpt"));
  // The load's drawing: no cursor yet, the first line 0.
  EXPECT_EQ(host->notices, (std::vector<std::pair<int, int>>{{-1, 0}}));
  host->notices.clear();

  click(3); // grid row 3: line 2
  EXPECT_EQ(view->getCurLine(), 2);
  key(VK_DOWN);
  key(VK_DOWN); // line 4: the view follows by one
  EXPECT_EQ(view->getFirstLine(), 1);
  EXPECT_EQ(host->notices, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 1}}));

  // An expose and a sideways scroll change neither: no notice.
  host->notices.clear();
  InvalidateRect(text(), nullptr, TRUE);
  PumpPending();
  view->getHorzBar()->setCurVal(5, true);
  EXPECT_EQ(view->getFirstColumn(), 5);
  EXPECT_TRUE(host->notices.empty());

  // A click on the title row: the line above the first shown, brought into view.
  click(0);
  EXPECT_EQ(view->getCurLine(), 0);
  EXPECT_EQ(view->getFirstLine(), 0);
  EXPECT_EQ(host->notices, (std::vector<std::pair<int, int>>{{0, 0}}));

  // Up on line 0 does nothing; Down from the last line (12) reaches the "*"
  // row, and stops there.
  host->notices.clear();
  key(VK_UP);
  EXPECT_TRUE(host->notices.empty());
  view->setCurLine(12, true, true);
  key(VK_DOWN);
  EXPECT_EQ(view->getCurLine(), 13);
  key(VK_DOWN);
  EXPECT_EQ(view->getCurLine(), 13);
  EXPECT_EQ(host->notices, (std::vector<std::pair<int, int>>{{12, 9}, {13, 10}}));

  // The owner moves the view: limited to the last page, one notice a change.
  host->notices.clear();
  view->setFirstLine(100);
  EXPECT_EQ(view->getFirstLine(), 10);
  view->setFirstLine(2);
  EXPECT_EQ(host->notices, (std::vector<std::pair<int, int>>{{13, 2}}));

  // A second file keeps the cursor and the first line.
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"s.rpt"), Bytes(Report(20))));
  view->load(tmp.jfile(L"s.rpt"));
  EXPECT_EQ(view->getCurLine(), 13);
  EXPECT_EQ(view->getFirstLine(), 2);
  EXPECT_EQ(view->getNumLines(), 22);
}

TEST_F(TextReportWindow, AFileThatCannotBeReadKeepsTheView) {
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"r.rpt"), Bytes(Report(3))));
  open(4, 30);
  view->load(tmp.jfile(L"r.rpt"));
  view->load(tmp.jfile(L"missing.rpt"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastText().find("Could not load text report."), std::string::npos) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1102)"), std::string::npos) << boxes.lastTitle();
  // What was read of it (nothing) is held; the drawing is the old file's.
  EXPECT_EQ(view->textLines().getCount(), 0);
  EXPECT_EQ(Narrow(view->getGrid().rowText(2)).substr(0, 5), "   2 ");
}
