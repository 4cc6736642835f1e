// The edit control on real windows: line ends both ways (with word wrap),
// files, lines, the 1000-character cut, size from lines and characters,
// colours, fonts and the control's notifications as events.
#include <gtest/gtest.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// Constructed at namespace scope, so it exists before a test body runs and outlives every fixture.
static TestApplication app("Edit Control Test");

namespace {
struct Listener {
  // Codes pile up in order of arrival until a test clears them.
  std::vector<int> codes;
  void heard(JWindow *, EditControlEvent *e) { codes.push_back(e->code); }
  bool saw(int code) const {
    for (int c : codes)
      if (c == code) return true;
    return false;
  }
};

// Reads the window text directly and so shows the control's own "\r\n", which getText turns into
// '\n'.
std::wstring ControlText(HWND control) {
  int n = GetWindowTextLengthW(control);
  // The reported length leaves out the terminator, hence one more element.
  std::vector<wchar_t> text(n + 1, 0);
  GetWindowTextW(control, text.data(), n + 1);
  return text.data();
}

SIZE SizeOfA(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s;
  GetTextExtentPoint32W(dc, L"A", 1, &s);
  // Puts the old font back first, so the caller's font is no longer in use when the context is
  // released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s;
}

// Every test gets a fresh top window, listener, box recorder and folder. TearDown deletes the
// window before the fixture's members are destroyed, so the listener is still there for events
// sent while windows close.
class EditControlGui : public ::testing::Test {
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

  // A control of w x h pixels, or sized by the attributes.
  JEditControl *make(int w, int h, JArgList extra = JArgList()) {
    JArgList list = extra;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    // A zero leaves the attribute out altogether, and the control then has to work out that side
    // from its other attributes.
    if (w) list.add(WA_CLIENT_WIDTH, w);
    if (h) list.add(WA_CLIENT_HEIGHT, h);
    JEditControl *e = MakeEditControl(top, &list);
    e->configure(false);
    // Added after configure, so notifications from before this point are not recorded. The handler
    // keeps a pointer to the fixture's listener.
    e->addEventHandler(new EditControlHandler<Listener>(&listener, &Listener::heard));
    Settle(50);
    return e;
  }
};
} // namespace

TEST_F(EditControlGui, LineFeedsBecomeControlLineEndsAndComeBack) {
  JEditControl *e = make(300, 150);
  e->setText(JString(L"first\nsecond\n\nfourth"), false);
  // The empty third line keeps its own pair of line-end characters.
  EXPECT_EQ(std::wstring(L"first\r\nsecond\r\n\r\nfourth"), ControlText(e->getControl()));
  EXPECT_EQ(4, e->getLineCount());
  // Lines count from 0 and come back without their line end.
  EXPECT_EQ(JString(L"second"), e->getLine(1));
  EXPECT_EQ(JString(L"first\nsecond\n\nfourth"), e->getText());
  // The second argument of setText decides the modified flag: false leaves it clear here and true
  // sets it below.
  EXPECT_FALSE(e->getIsModified());
  e->setText(JString(L"x"), true);
  EXPECT_TRUE(e->getIsModified());
  e->setIsModified(false);
  EXPECT_FALSE(e->getIsModified());
}

TEST_F(EditControlGui, WordWrapPointsComeBackAsLineFeeds) {
  // Narrow and without WA_HORZ_SCROLL, so the text has to wrap.
  JEditControl *e = make(120, 150);
  JString words(L"alpha beta gamma delta epsilon zeta eta theta iota kappa");
  e->setText(words, false);
  int lines = e->getLineCount();
  ASSERT_GT(lines, 1) << "the control wraps";
  JString text = e->getText();
  int feeds = 0;
  for (int i = 0; i < text.length(); ++i) feeds += text[i] == L'\n';
  // The words contain no line feed of their own, so each one found marks a wrap, one fewer than
  // there are rows.
  EXPECT_EQ(lines - 1, feeds);
  // "\r\r\n" is how an edit control marks a soft break while EM_FMTLINES is on. Left on after
  // getText, the marks would show up in the window text.
  EXPECT_EQ(-1, JString(ControlText(e->getControl()).c_str()).find(JString(L"\r\r\n")))
      << "the control's own text keeps no wrap marks";
}

TEST_F(EditControlGui, FilesLoadWithEachLineOnItsOwnRow) {
  JArgList list;
  // Horizontal scrolling turns wrapping off, so the row count depends on line ends alone.
  list.add(WA_HORZ_SCROLL, true);
  JEditControl *e = make(300, 150, list);
  struct Case {
    wchar_t const *name;
    char const *bytes;
  } cases[] = {{L"crlf.txt", "one\r\ntwo\r\nthree\r\n"}, {L"lf.txt", "one\ntwo\nthree\n"}};
  for (auto &c : cases) {
    std::string bytes = c.bytes;
    ASSERT_TRUE(WriteFileBytes(dir.file(c.name), std::vector<uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_TRUE(e->loadFile(dir.file(c.name).c_str()));
    // Three lines of text and the empty row after the final line end.
    EXPECT_EQ(4, e->getLineCount()) << Narrow(c.name);
    EXPECT_EQ(JString(L"two"), e->getLine(1)) << Narrow(c.name);
    EXPECT_EQ(JString(L"one\ntwo\nthree\n"), e->getText()) << Narrow(c.name);
    EXPECT_EQ(0, e->getFirstVisibleLine());
  }
  // A pair of line-end bytes cut between two blocks of the file.
  std::string cut(4095, 'x');
  // The '\r' becomes byte 4096 and the '\n' byte 4097. Taken as two separate line ends they would
  // give three rows instead of two.
  cut += "\r\nlast";
  ASSERT_TRUE(WriteFileBytes(dir.file(L"cut.txt"), std::vector<uint8_t>(cut.begin(), cut.end())));
  EXPECT_TRUE(e->loadFile(dir.file(L"cut.txt").c_str()));
  EXPECT_EQ(2, e->getLineCount());
  EXPECT_EQ(JString(L"last"), e->getLine(1));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(EditControlGui, AnEmptyFileEmptiesTheControlAndAMissingOneSaysSo) {
  JEditControl *e = make(300, 150);
  e->setText(JString(L"old text"), false);
  ASSERT_TRUE(WriteFileBytes(dir.file(L"empty.txt"), {}));
  EXPECT_TRUE(e->loadFile(dir.file(L"empty.txt").c_str()));
  EXPECT_EQ(0, e->getTextLength());
  // The flag was cleared by setText above, so it is the load that set it.
  EXPECT_TRUE(e->getIsModified());

  e->setText(JString(L"kept"), false);
  EXPECT_FALSE(e->loadFile(dir.file(L"missing.txt").c_str()));
  // The one box belongs to the missing file; loading the empty file raised none.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load edit control file.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1003)")) << boxes.lastTitle();
}

TEST_F(EditControlGui, LinesAreCutAt1000Characters) {
  JArgList list;
  // With wrapping on, the long line would be spread over several rows and getLine(0) would return
  // only the first.
  list.add(WA_HORZ_SCROLL, true);
  JEditControl *e = make(300, 150, list);
  std::wstring longLine(1500, L'q');
  // A digit at every hundredth place makes the text uneven, so a piece taken from the wrong
  // position does not compare equal.
  for (int i = 0; i < 1500; i += 100) longLine[i] = L'0' + (i / 100) % 10;
  e->setText(JString((longLine + L"\nshort").c_str()), false);
  JString line = e->getLine(0);
  EXPECT_EQ(1000, line.length());
  EXPECT_EQ(JString(longLine.substr(0, 1000).c_str()), line);
  // The cut applies to what getLine returns. The rest of the long line does not spill into the
  // next one.
  EXPECT_EQ(JString(L"short"), e->getLine(1));
  EXPECT_EQ(JString(), e->getLine(7)) << "no such line";
}

TEST_F(EditControlGui, AppendPrintReplaceAndTheCurrentLine) {
  JEditControl *e = make(300, 150);
  e->setText(JString(L"log\n"), false);
  e->appendText(JString(L"a\nb"));
  e->print("%d items\n", 3);
  // Both calls add at the very end without a line break of their own, so "3 items" follows
  // directly on "b".
  EXPECT_EQ(JString(L"log\na\nb3 items\n"), e->getText());
  EXPECT_TRUE(e->sendMessage(EM_CANUNDO) != 0) << "an append can be undone";
  e->appendText(L"raw", false);
  EXPECT_EQ(JString(L"log\na\nb3 items\nraw"), e->getText());

  e->sendMessage(EM_SETSEL, 5, 5); // inside "a"... line 1
  EXPECT_EQ(1, e->getCurLineNum());
  EXPECT_EQ(JString(L"a"), e->getCurLine());
  int start = -1, end = -1;
  e->getSel(&start, &end);
  // Equal start and end mean a caret without a selection.
  EXPECT_EQ(5, start);
  EXPECT_EQ(5, end);
  e->setIsModified(false);
  // The end is exclusive: 0 to 3 selects "log" and leaves its line end alone.
  e->sendMessage(EM_SETSEL, 0, 3);
  e->replaceText(JString(L"LOG"));
  EXPECT_TRUE(e->getIsModified());
  EXPECT_EQ(JString(L"LOG"), e->getLine(0));
}

TEST_F(EditControlGui, ScrollsToAFirstLine) {
  JEditControl *e = make(300, 60);
  JString many;
  for (int i = 0; i < 30; ++i) many += L"line\n";
  e->setText(many, false);
  e->setFirstLine(5);
  EXPECT_EQ(5, e->getFirstVisibleLine());
  e->setFirstLine(2);
  EXPECT_EQ(2, e->getFirstVisibleLine());
}

TEST_F(EditControlGui, SizeFromLinesAndCharacters) {
  JArgList list;
  list.add(WA_NUM_LINE, 5);
  list.add(WA_NUM_CHAR, 20);
  list.add(WA_VERT_SCROLL, true);
  JEditControl *e = make(0, 0, list);
  // No font was given, so the expected size is built on the system font.
  SIZE a = SizeOfA(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  // The scroll bar is added to the room for 20 characters. If "A" were 8 x 16 and the bar 17 wide,
  // the control would be 177 x 80.
  EXPECT_EQ(20 * a.cx + GetSystemMetrics(SM_CXVSCROLL), e->width());
  EXPECT_EQ(5 * a.cy, e->height());
  RECT r;
  GetWindowRect(e->getControl(), &r);
  // The window rectangle is in screen coordinates, so only differences are compared. It includes
  // any border, which therefore has to fit within the computed size.
  EXPECT_EQ(e->width(), r.right - r.left);
  EXPECT_EQ(e->height(), r.bottom - r.top);
  EXPECT_TRUE(GetWindowLongPtrW(e->getControl(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(EditControlGui, ColoursOfTextAndBackground) {
  JEditControl *e = make(200, 100);
  e->setFont(L"Courier New", 24, FW_BOLD);
  e->setBackground(RGB(0, 0, 128), true);
  e->setForeground(RGB(255, 255, 0), true);
  e->setText(JString(L"WWW"), false);
  Settle();
  // A point near the lower right corner, away from the short text at the top left.
  EXPECT_EQ(RGB(0, 0, 128), WindowPixel(e->getControl(), 150, 80));
  // The letters are drawn in the text colour: solid strokes of a large bold face.
  EXPECT_GT(CountWindowPixels(e->getControl(), RGB(255, 255, 0)), 100);
  SaveWindowBmp(top->getWindow(), L"editcontrol_colours");

  // Another text colour on the same background changes the letters only.
  e->setForeground(RGB(0, 255, 0), true);
  Settle();
  // Not one pixel of the old colour may remain, so the change must have repainted the letters
  // already on screen.
  EXPECT_EQ(0, CountWindowPixels(e->getControl(), RGB(255, 255, 0)));
  EXPECT_GT(CountWindowPixels(e->getControl(), RGB(0, 255, 0)), 100);
  EXPECT_EQ(RGB(0, 0, 128), WindowPixel(e->getControl(), 150, 80));
}

TEST_F(EditControlGui, AFontHandedInStaysTheCallers) {
  HFONT shared = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Courier New");
  JArgList list;
  list.add(WA_FONT, shared);
  JEditControl *e = make(200, 100, list);
  // The control uses the very handle it was given, not a copy.
  EXPECT_EQ(shared, reinterpret_cast<HFONT>(e->sendMessage(WM_GETFONT)));
  delete e;
  LOGFONTW lf;
  // GetObjectW returns 0 for a deleted font, so a non-zero result proves that the handle is still
  // valid.
  EXPECT_NE(0, GetObjectW(shared, sizeof lf, &lf)) << "destroying the control leaves the font alive";
  // The test created this font and deletes it, after the control that used it is gone.
  DeleteObject(shared);

  JEditControl *own = make(200, 100);
  own->setFont(L"Courier New", 10, FW_BOLD);
  HFONT made = reinterpret_cast<HFONT>(own->sendMessage(WM_GETFONT));
  ASSERT_NE(nullptr, made);
  ASSERT_NE(0, GetObjectW(made, sizeof lf, &lf));
  HDC dc = GetDC(own->getWindow());
  // Point size to pixels at the window's own resolution: 10 points at 96 dpi give -13.
  int expected = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(own->getWindow(), dc);
  EXPECT_EQ(expected, lf.lfHeight);
  EXPECT_EQ(FW_BOLD, lf.lfWeight);
  EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
}

TEST_F(EditControlGui, NotificationsBecomeEvents) {
  JEditControl *e = make(200, 100);
  // The focus is moved away first, because a control that already has it would send no
  // EN_SETFOCUS.
  top->setFocus();
  Settle(50);
  // Drops what was recorded during set-up, so the codes found below come from the steps that
  // follow.
  listener.codes.clear();
  e->setFocus();
  Settle(50);
  EXPECT_TRUE(listener.saw(EN_SETFOCUS));
  // Sends the character straight to the control's window, so the test does not depend on real
  // keyboard input.
  SendMessageW(e->getControl(), WM_CHAR, L'k', 1);
  Settle(50);
  EXPECT_TRUE(listener.saw(EN_CHANGE));
  EXPECT_TRUE(listener.saw(EN_UPDATE));
  EXPECT_EQ(JString(L"k"), e->getText());
}
