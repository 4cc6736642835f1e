// The rich-edit control on real windows: the system's rich-edit class, line
// ends both ways, files, lines and the 1000-character cut, coloured ranges,
// size from lines and characters, and its notifications as events.
#include <gtest/gtest.h>
#include <tavik/jricheditcontrol.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <richedit.h>
#include <string>
#include <vector>

static TestApplication app("Rich Edit Test");

namespace {
struct Listener {
  std::vector<int> codes;
  void heard(JWindow *, RichEditControlEvent *e) { codes.push_back(e->code); }
};

class RichEditGui : public ::testing::Test {
protected:
  JWindow *top = nullptr;
  Listener listener;
  BoxRecorder boxes;
  TempDir dir;

  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 420);
    list.add(WA_CLIENT_HEIGHT, 300);
    top = MakeWindow(nullptr, &list);
    top->show(true);
    Settle();
  }
  void TearDown() override { delete top; }

  // A zero width or height leaves that attribute out of the list, so that WA_NUM_LINE and
  // WA_NUM_CHAR in extra can set the size instead.
  JRichEditControl *make(int w, int h, JArgList extra = JArgList()) {
    JArgList list = extra;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    if (w) list.add(WA_CLIENT_WIDTH, w);
    if (h) list.add(WA_CLIENT_HEIGHT, h);
    JRichEditControl *r = MakeRichEditControl(top, &list);
    r->configure(false);
    // The handler is added after configure, so whatever the control reports while it is being set
    // up does not reach the listener.
    r->addEventHandler(new RichEditControlHandler<Listener>(&listener, &Listener::heard));
    Settle(50);
    return r;
  }

  // Reads the colour by selecting the single character at that position. The selection is left
  // there, so a test that still needs its own must read it first and set it again afterwards.
  COLORREF colourAt(JRichEditControl *r, int at) {
    CHARRANGE one = {at, at + 1};
    SendMessageW(r->getControl(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
    CHARFORMAT2W f = {};
    // The control tells the version of the structure by cbSize, so it must be set before the
    // message is sent.
    f.cbSize = sizeof f;
    SendMessageW(r->getControl(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
    return f.crTextColor;
  }
};
} // namespace

TEST_F(RichEditGui, TheControlIsTheSystemsRichEdit) {
  JRichEditControl *r = make(300, 150);
  ASSERT_NE(nullptr, r->getControl());
  wchar_t name[64] = {0};
  GetClassNameW(r->getControl(), name, 63);
  EXPECT_EQ(std::wstring(L"RichEdit20W"), name);
  LONG_PTR style = GetWindowLongPtrW(r->getControl(), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(IsWindowVisible(r->getControl()));
  RECT rc;
  GetWindowRect(r->getControl(), &rc);
  // The control's outer width equals the client width asked for, so it fills its parent window
  // from side to side.
  EXPECT_EQ(300, rc.right - rc.left);
}

TEST_F(RichEditGui, LineFeedsGoInAndComeBack) {
  JRichEditControl *r = make(300, 150);
  // Three line feeds, two of them together, make four lines with an empty third one. The words are
  // short enough not to wrap at this width, which would raise the line count.
  JString text(L"first\nsecond\n\nfourth");
  r->setText(text, false);
  EXPECT_EQ(text, r->getText());
  EXPECT_EQ(4, r->getLineCount());
  EXPECT_EQ(JString(L"second"), r->getLine(1));
  // The second argument of setText ends up as the modified flag: false leaves it at zero, true
  // sets it.
  EXPECT_EQ(0, r->isModified());
  r->setText(JString(L"x"), true);
  EXPECT_NE(0, r->isModified());
}

TEST_F(RichEditGui, AppendReplaceAndTheCurrentLine) {
  JRichEditControl *r = make(300, 150);
  r->setText(JString(L"log\n"), false);
  r->appendText(JString(L"a\nb"));
  EXPECT_EQ(JString(L"log\na\nb"), r->getText());
  EXPECT_NE(0, SendMessageW(r->getControl(), EM_CANUNDO, 0, 0)) << "an append can be undone";
  CHARRANGE caret = {4, 4};
  SendMessageW(r->getControl(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(1, r->getCurLineNum());
  EXPECT_EQ(JString(L"a"), r->getCurLine());
  int start = -1, end = -1;
  r->getSel(&start, &end);
  EXPECT_EQ(4, start);
  EXPECT_EQ(4, end);
  // The flag is cleared here so that the check after replaceText can be met by the replacement
  // alone, not by the earlier append.
  SendMessageW(r->getControl(), EM_SETMODIFY, FALSE, 0);
  CHARRANGE word = {0, 3};
  SendMessageW(r->getControl(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&word));
  r->replaceText(JString(L"LOG"));
  EXPECT_NE(0, r->isModified());
  EXPECT_EQ(JString(L"LOG\na\nb"), r->getText());
}

TEST_F(RichEditGui, LinesAreCutAt1000Characters) {
  JArgList list;
  list.add(WA_HORZ_SCROLL, true);
  JRichEditControl *r = make(300, 150, list);
  std::wstring longLine(1500, L'q');
  // A digit at each hundredth position marks the place: 0 at 0, 9 at 900, 0 again at 1000. A
  // result that starts a few characters off then fails the comparison.
  for (int i = 0; i < 1500; i += 100) longLine[i] = L'0' + (i / 100) % 10;
  r->setText(JString((longLine + L"\nshort").c_str()), false);
  JString line = r->getLine(0);
  EXPECT_EQ(1000, line.length());
  EXPECT_EQ(JString(longLine.substr(0, 1000).c_str()), line);
  // The 500 characters beyond the cut do not spill into a line of their own: the next line still
  // has index 1.
  EXPECT_EQ(JString(L"short"), r->getLine(1));
}

TEST_F(RichEditGui, FilesLoadLineByLine) {
  JArgList list;
  list.add(WA_HORZ_SCROLL, true); // no wrapping: a control line is a file line
  JRichEditControl *r = make(300, 150, list);
  // The first two cases differ in their line ends. In the third, 4095 x's put the carriage return
  // at offset 4095 and the line feed at 4096, so a read of 4096 bytes ends between the two, and
  // they must still count as one line end.
  struct Case {
    wchar_t const *name;
    std::string bytes;
  } cases[] = {{L"crlf.txt", "one\r\ntwo\r\nthree"},
               {L"lf.txt", "one\ntwo\nthree"},
               {L"cut.txt", std::string(4095, 'x') + "\r\ntwo\nthree"}};
  // All cases load into the same control, so a load that added to the old text instead of
  // replacing it would give more than three lines.
  for (auto &c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir.file(c.name), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
    EXPECT_TRUE(r->loadFile(dir.file(c.name).c_str())) << Narrow(c.name);
    EXPECT_EQ(3, r->getLineCount()) << Narrow(c.name) << " (no blank rows between the lines)";
    EXPECT_EQ(JString(L"two"), r->getLine(1)) << Narrow(c.name);
    EXPECT_EQ(0, SendMessageW(r->getControl(), EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  // An empty file is a successful load: it clears the text left by the last case and shows no
  // message box.
  ASSERT_TRUE(WriteFileBytes(dir.file(L"empty.txt"), {}));
  EXPECT_TRUE(r->loadFile(dir.file(L"empty.txt").c_str()));
  EXPECT_EQ(0, r->getTextLength());
  EXPECT_EQ(0u, boxes.count());

  EXPECT_FALSE(r->loadFile(dir.file(L"missing.txt").c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load RichEdit file.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1016)")) << boxes.lastTitle();
}

TEST_F(RichEditGui, ColouredRangesKeepTheSelection) {
  JRichEditControl *r = make(300, 150);
  r->setText(JString(L"red green blue"), false);
  // This selection lies inside the first coloured range and differs from both ranges, so a
  // setColor that left its own range selected would be noticed.
  CHARRANGE kept = {1, 2};
  SendMessageW(r->getControl(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  r->setColor(0, 3, RGB(255, 0, 0));
  r->setColor(4, 9, RGB(0, 160, 0));
  CHARRANGE now = {0, 0};
  SendMessageW(r->getControl(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(1, now.cpMin);
  EXPECT_EQ(2, now.cpMax);
  // Position 1 is the "e" of "red" and 6 the first "e" of "green". These reads move the selection,
  // which is why it was fetched into now beforehand and is set again before the picture is saved.
  EXPECT_EQ(RGB(255, 0, 0), colourAt(r, 1));
  EXPECT_EQ(RGB(0, 160, 0), colourAt(r, 6));
  SendMessageW(r->getControl(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&now));
  Settle();
  SaveWindowBmp(top->getWindow(), L"richedit_colours");
}

TEST_F(RichEditGui, SizeFromLinesAndCharacters) {
  JArgList list;
  list.add(WA_NUM_LINE, 4);
  list.add(WA_NUM_CHAR, 30);
  list.add(WA_VERT_SCROLL, true);
  // Zero for both sizes leaves the lines and characters to decide.
  JRichEditControl *r = make(0, 0, list);
  HDC dc = GetDC(nullptr);
  // The unit is the letter A in the stock system font. With an A of 8 by 16 pixels and a scroll
  // bar 17 wide, the control would be 30 * 8 + 17 = 257 wide and 4 * 16 = 64 high.
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE a;
  GetTextExtentPoint32W(dc, L"A", 1, &a);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(30 * a.cx + GetSystemMetrics(SM_CXVSCROLL), r->width());
  EXPECT_EQ(4 * a.cy, r->height());
  EXPECT_TRUE(r->getControlStyle() & WS_VSCROLL);
}

TEST_F(RichEditGui, NotificationsBecomeEventsByTheEventMask) {
  JRichEditControl *r = make(300, 150);
  // setEventMask returns the mask that was in force before the call, so the first call gives 0 and
  // the second shows that the first one took effect.
  EXPECT_EQ(0, r->setEventMask(ENM_CHANGE));
  EXPECT_EQ(long(ENM_CHANGE), r->setEventMask(ENM_CHANGE));
  listener.codes.clear();
  // The character is sent straight to the control, so the test does not depend on keyboard focus.
  // The control sends EN_CHANGE only while ENM_CHANGE is in its mask.
  SendMessageW(r->getControl(), WM_CHAR, L'k', 1);
  Settle(50);
  bool changed = false;
  for (int code : listener.codes) changed |= code == EN_CHANGE;
  EXPECT_TRUE(changed);
}
