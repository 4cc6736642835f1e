// Labels on real windows under the X server: natural size, what they draw
// (text, alignment, bitmap, disabled and highlighted colours), text changes,
// and the repeat of a held press.
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

static TestApplication app("Label Test");

namespace {
COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), BLUE = RGB(0, 0, 255);

// Measures with the label's default font, so expected sizes follow the fonts of the machine
// instead of fixed numbers. The old font is selected back before the screen DC is released.
SIZE ScreenTextExtent(wchar_t const *text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DEFAULT_VAR_FONT);
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s;
}

// Pixels of one colour in a column range of the client area.
int Count(JWindow *w, COLORREF colour, int fromX = 0, int toX = -1) {
  RECT r;
  GetClientRect(w->getWindow(), &r);
  // toX is exclusive and a negative value means the right edge of the client area.
  if (toX < 0) toX = r.right;
  HDC dc = GetDC(w->getWindow());
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = fromX; x < toX; ++x)
      if (GetPixel(dc, x, y) == colour) ++n;
  ReleaseDC(w->getWindow(), dc);
  return n;
}

// A white label with shadow style 0 and text in one known colour, so that counting pixels of that
// colour measures the text alone.
JArgList Plain(COLORREF text = BLACK) {
  JArgList list;
  list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  list.add(WA_FOREGROUND, static_cast<unsigned long>(text));
  list.add(WA_SHADOW_STYLE, static_cast<short>(0));
  return list;
}

// Notes the presses a label reports. The timer is read inside the first call because its timeout
// changes once repeating begins; a look afterwards would find the shorter interval.
struct Presses {
  int count = 0;
  int firstTimeout = 0;
  bool firstRunning = false;
  std::vector<int> repeats;
  void seen(JWindow *, MouseEvent *e) {
    // kind is tested as a bit mask, so releases and moves that reach the same handler are not
    // counted.
    if (!(e->kind & Event::MOUSE_PRESS)) return;
    if (count++ == 0) {
      firstTimeout = JLabel::timer.getTimeout();
      firstRunning = JLabel::timer.isRunning();
    }
    repeats.push_back(e->repeat);
  }
};

// Sets just the kind and the window; the other fields keep what the MouseEvent constructor gives
// them. Passed to callHandlers, it reaches the handlers without a window message.
MouseEvent Fake(JWindow *w, int kind) {
  MouseEvent e;
  e.kind = kind;
  e.window = w;
  return e;
}

class LabelGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 60);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 400);
    list.add(WA_CLIENT_HEIGHT, 240);
    list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
    top = MakeWindow(nullptr, &list);
    top->show(true);
    SetForegroundWindow(top->getWindow());
    // Screen point (2,2) lies outside the top window, which starts at 60,60, so no label is under
    // the pointer when a test begins.
    MouseTo(2, 2);
    Settle(300);
  }
  void TearDown() override {
    // The repeat timer and its event are static and shared by the labels, so a repeat still
    // running must end before the windows go, or it would carry over into the next test.
    JLabel::stopRepeat();
    delete top;
    PumpPending();
  }
  // The list is taken by value: the position is added to a copy, and a caller can reuse one list
  // for several labels.
  JLabel *label(JArgList list, wchar_t const *text, int fieldWidth, int x, int y) {
    list.add(WA_X, x);
    list.add(WA_Y, y);
    JLabel *l = MakeLabel(top, &list, text, fieldWidth);
    Settle(50);
    return l;
  }
  void at(JWindow *w, int x, int y) {
    JPOINT p(x, y);
    w->clientToScreen(&p);
    MouseTo(p.x, p.y);
    // Moving the pointer may take effect late, so messages are pumped until the cursor is really
    // there. The result is not checked; the message sent by enter() does not depend on it.
    PumpUntil([&] {
      POINT now;
      return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
    });
    Settle(50);
  }
  // The pointer arrives on w: moved there, and the window procedure told so
  // at once (another window of the shared desktop could take the real motion).
  void enter(JWindow *w) {
    at(w, 5, 5);
    SendMessageW(w->getWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  }
  void leave(JWindow *w) {
    MouseTo(2, 2);
    // The leave message is sent directly too, so the highlight ends at once and not when the
    // system notices the pointer has gone.
    SendMessageW(w->getWindow(), WM_MOUSELEAVE, 0, 0);
  }
  JWindow *top = nullptr;
};
} // namespace

// A field width counts widths of the letter A: 10 gives 10 * a.cx plus the two side margins of 2.
// With -1 the text's own extent is used. Height is the line height times the number of lines, plus
// 4.
TEST_F(LabelGui, NaturalSizeFromFieldWidthOrText) {
  SIZE a = ScreenTextExtent(L"A"), text = ScreenTextExtent(L"Gain control");
  JLabel *fixed = label(JArgList(), L"Gain", 10, 10, 10);
  JLabel *free = label(JArgList(), L"Gain control", -1, 10, 50);
  JLabel *twoLines = label(JArgList(), L"one\ntwo", -1, 10, 90);
  RECT r;
  GetClientRect(fixed->getWindow(), &r);
  EXPECT_EQ(10 * a.cx + 4, r.right);
  EXPECT_EQ(a.cy + 4, r.bottom);
  EXPECT_EQ(10 * a.cx + 4, fixed->width());
  GetClientRect(free->getWindow(), &r);
  EXPECT_EQ(text.cx + 4, r.right);
  GetClientRect(twoLines->getWindow(), &r);
  EXPECT_EQ(2 * a.cy + 4, r.bottom);
  // The raised edge lies outside the client area.
  EXPECT_EQ(fixed->width() + 2 * fixed->shadowThick(), fixed->Width());
  SaveWindowBmp(top->getWindow(), L"label_sizes", false);
}

TEST_F(LabelGui, DrawsItsTextInItsRectangle) {
  JArgList wide = Plain();
  // The fixed client width of 200 leaves spare room beside the text; at its natural size the three
  // alignments would look alike.
  wide.add(WA_CLIENT_WIDTH, 200);
  JArgList left = wide, right = wide;
  left.add(WA_ALIGN_X, 1);
  right.add(WA_ALIGN_X, 2);
  SIZE m = ScreenTextExtent(L"MMMM");
  JLabel *centred = label(wide, L"MMMM", -1, 10, 10);
  JLabel *atLeft = label(left, L"MMMM", -1, 10, 50);
  JLabel *atRight = label(right, L"MMMM", -1, 10, 90);
  SaveWindowBmp(top->getWindow(), L"label_alignment", false);
  EXPECT_EQ(WHITE, WindowPixel(centred->getWindow(), 0, 0));
  EXPECT_GT(Count(centred, BLACK), 0);
  // Centred text starts at half the client width less half its own, 100 - m.cx / 2. One pixel of
  // slack allows for rounding.
  EXPECT_EQ(0, Count(centred, BLACK, 0, 100 - m.cx / 2 - 1)) << "centred";
  EXPECT_GT(Count(atLeft, BLACK, 2, 2 + m.cx), 0);
  EXPECT_EQ(0, Count(atLeft, BLACK, 2 + m.cx + 1)) << "from the left margin";
  EXPECT_EQ(0, Count(atRight, BLACK, 0, 200 - 2 - m.cx - 1)) << "up to the right margin";
  EXPECT_GT(Count(atRight, BLACK), 0);

  centred->setText(L"");
  // No message is pumped between the change and this count, so setText must have repainted the
  // label before it returned.
  EXPECT_EQ(0, Count(centred, BLACK)) << "a new text erases the old one";
  centred->wprintf("%d%%", 88);
  EXPECT_EQ(JString(L"88%"), centred->getText());
  EXPECT_GT(Count(centred, BLACK), 0);
  SetWindowTextW(centred->getWindow(), L"WM");
  EXPECT_EQ(JString(L"WM"), centred->getText()) << "the window text is the label's text";
  // And the other way round: what the label shows is its window text, for
  // other programs too (GetWindowText of another process's window).
  wchar_t shown[16] = {};
  GetWindowTextW(atLeft->getWindow(), shown, 16);
  EXPECT_EQ(std::wstring(L"MMMM"), shown) << "from its making";
  centred->wprintf("%d dB", 12);
  // Unlike GetWindowTextW within one process, this call sends no WM_GETTEXT. It reads the text
  // stored with the window, so it fails if the label merely answers the message from its own copy.
  InternalGetWindowText(centred->getWindow(), shown, 16);
  EXPECT_EQ(std::wstring(L"12 dB"), shown) << "after a change";
}

TEST_F(LabelGui, ABitmapReplacesTheText) {
  // The Windows headers define the OBM_ names only when OEMRESOURCE is set, hence the number here.
  int const OBM_CLOSE_ID = 32754;
  HBITMAP probe = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CLOSE_ID));
  if (!probe) GTEST_SKIP() << "no system bitmap to show";
  BITMAP info;
  GetObjectW(probe, sizeof info, &info);
  // The probe was loaded for its size alone; the label loads its bitmap from the id.
  DeleteObject(probe);
  COLORREF const TEXT = RGB(0, 160, 0); // found in no system bitmap
  JArgList list = Plain(TEXT);
  list.add(WA_CLIENT_WIDTH, 100);
  list.add(WA_CLIENT_HEIGHT, 60);
  JArgList withBitmap = list, noBitmap = list;
  withBitmap.add(WA_BITMAP_ID, OBM_CLOSE_ID);
  // An id of 0 shows the text, just as having no bitmap does.
  noBitmap.add(WA_BITMAP_ID, 0);
  JLabel *picture = label(withBitmap, L"XXXX", -1, 10, 10);
  JLabel *text = label(noBitmap, L"XXXX", -1, 10, 90);
  SaveWindowBmp(top->getWindow(), L"label_bitmap", false);
  EXPECT_EQ(0, Count(picture, TEXT));
  EXPECT_GT(Count(text, TEXT), 0);
  // The label is 100 wide, so its middle is 50 and a centred bitmap covers x0 up to, but not
  // including, x1.
  int x0 = 50 - info.bmWidth / 2, x1 = x0 + info.bmWidth;
  EXPECT_GT(Count(picture, WHITE, 0, x0), 0);
  EXPECT_LT(Count(picture, WHITE, x0, x1), info.bmWidth * 60) << "the bitmap sits in the middle";
  // With 60 rows, a completely white strip left of the bitmap has exactly 60 * x0 pixels.
  EXPECT_EQ(60 * x0, Count(picture, WHITE, 0, x0)) << "nothing left of it";
}

TEST_F(LabelGui, DisabledAndHighlightedColours) {
  JLabel *l = label(Plain(), L"MMMM", -1, 100, 100);
  // Static, so the handlers' target still exists when TearDown runs after this body has ended.
  static Presses sink;
  l->addEventHandler(new MouseEventHandler<Presses>(&sink, &Presses::seen, 451));
  EXPECT_TRUE(l->isEnterLeaveEnabled()) << "an input handler turns on the highlighting";
  enter(l);
  EXPECT_EQ(l, JWindow::high_win);
  EXPECT_GT(Count(l, BLUE), 0);
  // The highlight recolours the whole text: black must be gone, not just joined by blue.
  EXPECT_EQ(0, Count(l, BLACK));
  leave(l);
  EXPECT_NE(l, JWindow::high_win);
  EXPECT_EQ(0, Count(l, BLUE));
  EXPECT_GT(Count(l, BLACK), 0);

  // On a blue background the highlight is green.
  JArgList blueList = Plain(WHITE);
  blueList.add(WA_BACKGROUND, static_cast<unsigned long>(BLUE));
  JLabel *onBlue = label(blueList, L"MMMM", -1, 200, 100);
  onBlue->addEventHandler(new MouseEventHandler<Presses>(&sink, &Presses::seen, 451));
  enter(onBlue);
  EXPECT_GT(Count(onBlue, RGB(0, 255, 0)), 0);
  EXPECT_EQ(0, Count(onBlue, WHITE));
  leave(onBlue);

  l->enableWindow(false);
  // The change of state is painted through messages, so they are pumped before pixels are read.
  Settle(50);
  EXPECT_GT(Count(l, GetSysColor(COLOR_GRAYTEXT)), 0);
  EXPECT_EQ(0, Count(l, BLACK));
  SaveWindowBmp(top->getWindow(), L"label_disabled", false);
  l->enableWindow(true);
  Settle(50);
  EXPECT_GT(Count(l, BLACK), 0);
}

TEST_F(LabelGui, AHeldPressRepeatsFirstAfter500ThenEvery30) {
  JLabel *l = label(Plain(), L"+", 4, 10, 10);
  JLabel *other = label(Plain(), L"-", 4, 10, 60);
  Presses presses;
  l->setDelay(500, 30);
  other->setDelay(500, 30);
  l->addEventHandler(new MouseEventHandler<Presses>(&presses, &Presses::seen, 451));
  // SendMessageW returns after the handlers have run, so the first press is recorded before the
  // wait starts. It counts as one of the four awaited.
  SendMessageW(l->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return presses.count >= 4; }));
  EXPECT_EQ(500, presses.firstTimeout);
  EXPECT_TRUE(presses.firstRunning);
  EXPECT_EQ(30, JLabel::timer.getTimeout());
  EXPECT_EQ(l, JLabel::rep_event.window);
  // The press itself has repeat 0 and the timer's copies count up from 1. Only the first four are
  // compared, as more may arrive before the wait ends.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), std::vector<int>(presses.repeats.begin(), presses.repeats.begin() + 4));

  // A press on another repeating label starts no second repeat.
  MouseEvent press = Fake(other, 65);
  other->callHandlers(&press);
  // There is a single repeat event for all labels, and the label that holds it keeps it until its
  // own repeat ends.
  EXPECT_EQ(l, JLabel::rep_event.window);

  SendMessageW(l->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(nullptr, JLabel::rep_event.window);
  EXPECT_FALSE(JLabel::timer.isRunning());
  int after = presses.count;
  // 200 ms is over six intervals of 30 ms, so a repeat that survived the release would raise the
  // count.
  Settle(200);
  EXPECT_EQ(after, presses.count);
}

TEST_F(LabelGui, SetDelayTurnsTheRepeatOffAndOnAgain) {
  JLabel *l = label(Plain(), L"+", 4, 10, 10);
  MouseEvent press = Fake(l, 65), release = Fake(l, 66);
  l->setDelay(500, 30);
  // This count includes the handler that setDelay added for the repeat, which is why turning it
  // off gives one less.
  int handlers = l->numHandlers();
  l->callHandlers(&press);
  EXPECT_TRUE(JLabel::timer.isRunning());
  l->callHandlers(&release);
  EXPECT_FALSE(JLabel::timer.isRunning());

  l->setDelay(0, 0);
  EXPECT_EQ(handlers - 1, l->numHandlers());
  l->callHandlers(&press);
  EXPECT_FALSE(JLabel::timer.isRunning());
  EXPECT_EQ(nullptr, JLabel::rep_event.window);

  l->setDelay(500, 30);
  // A second call with a delay already set must not add another handler, or one press would be
  // handled twice.
  l->setDelay(500, 30);
  EXPECT_EQ(handlers, l->numHandlers()) << "one repeat handler";
  l->callHandlers(&press);
  EXPECT_TRUE(JLabel::timer.isRunning());
  JLabel::stopRepeat();
  EXPECT_FALSE(JLabel::timer.isRunning());

  // Turning the repeat off, or deleting the label, ends a repeat that runs.
  l->callHandlers(&press);
  // A delay of 0 is enough to turn the repeat off, whatever the interval.
  l->setDelay(0, 30);
  EXPECT_FALSE(JLabel::timer.isRunning());
  l->setDelay(500, 30);
  l->callHandlers(&press);
  // The static repeat event points at the pressed label, so deleting that label must clear it;
  // otherwise the next tick would use a dead window.
  delete l;
  EXPECT_FALSE(JLabel::timer.isRunning());
  EXPECT_EQ(nullptr, JLabel::rep_event.window);
  Settle(100);
}
