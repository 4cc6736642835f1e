// The tab window on real windows: tabs and pages in their places, page
// changes with and without TabEvents, clicks on tabs (edges included) that move
// the focus into the page's tab group, the drawing of the current tab, and a
// form whose pages hold each of the toolkit's system-control wrappers.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jlistbox.h>
#include <tavik/jmainwin.h>
#include <tavik/jricheditcontrol.h>
#include <tavik/jscrollbar.h>
#include <tavik/jtabwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// A static object, so it is constructed during static initialization, before gtest runs the first
// test.
static TestApplication app("Tab Window Test");

namespace {
// One received TabEvent. The name is copied into a std::wstring, so a record stays readable after
// the event it came from is gone.
struct Heard {
  std::wstring name;
  int index;
};

struct Listener {
  std::vector<Heard> events;
  // Appends in the order of arrival, so the tests can check both the number of events and their
  // sequence. The event's name must convert to a non-null string, because a std::wstring cannot be
  // built from a null pointer.
  void heard(JWindow *, TabEvent *e) {
    events.push_back({std::wstring(static_cast<wchar_t const *>(e->name)), e->index});
  }
};

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Tabs") {}
  // Gives the window a fixed client size, large enough for the biggest page used here: 360 by 200,
  // which the tab window widens to 374 and heightens by 22 plus the text height. The caller owns
  // the result; the fixture deletes it in TearDown.
  static Main *make() {
    JArgList list;
    list.add(WA_X, 30);
    list.add(WA_Y, 30);
    list.add(WA_CLIENT_WIDTH, 520);
    list.add(WA_CLIENT_HEIGHT, 360);
    auto *w = new Main;
    w->init(nullptr, &list);
    return w;
  }
};

// Measures a name on the screen's device context in DEFAULT_VAR_FONT, so that expected tab widths
// follow the display's font instead of being fixed numbers. The old font is selected back before
// the context is released.
int TextWidth(wchar_t const *text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DEFAULT_VAR_FONT);
  SIZE s;
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cx;
}

// A test first makes the tab window, then its pages and their controls, then calls open(), and
// reads positions only after that. The listener is a member, so it still exists while TearDown
// deletes the window whose handler points to it.
class TabWinGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  Listener listener;

  void SetUp() override {
    RegisterToolkitClasses();
    main = Main::make();
  }
  // gtest calls this after a failed ASSERT too, so the window does not live on into the next test.
  // The pump comes after the delete, to take up what the destruction left in the queue.
  void TearDown() override {
    delete main;
    PumpPending();
  }

  // The list is taken by value, so passing its address on never touches the caller's list. Every
  // tab window made here reports to the one shared listener.
  JTabWin *makeTabs(JArgList list = JArgList()) {
    JTabWin *tabs = MakeTabWin(main->mainForm(), &list);
    main->mainForm()->attachForm(tabs, SIDE_LEFT, SIDE_TOP);
    tabs->addEventHandler(new TabEventHandler<Listener>(&listener, &Listener::heard));
    return tabs;
  }
  // Making a window with the tab window as its parent is what adds a page; the pages get the
  // indices 0, 1, 2 in the order of these calls. WA_TAB_RESIZE is added only when asked for, so
  // other pages run with the attribute absent.
  JWindow *page(JTabWin *tabs, wchar_t const *name, int w, int h, bool resize = false) {
    JArgList list;
    list.add(WA_TAB_NAME, name);
    if (resize) list.add(WA_TAB_RESIZE, true);
    list.add(WA_WIDTH, w);
    list.add(WA_HEIGHT, h);
    return MakeWindow(tabs, &list);
  }
  // The layout must be done before a test reads a tab's place or clicks on it: isInConfigure() is
  // true on a new tab window and false after this.
  void open() {
    main->configureAll(false);
    main->show(true);
    Settle();
  }
};
} // namespace

TEST_F(TabWinGui, PagesOf200By100WithTheDefaultMargins) {
  JTabWin *tabs = makeTabs();
  JWindow *first = page(tabs, L"General", 200, 100);
  JWindow *second = page(tabs, L"Columns", 150, 60);
  JWindow *third = page(tabs, L"Fill", 150, 60, true);
  open();
  int th = tabs->getTextHeight();
  // The largest page decides the size. The width is 200 plus an inset of 7 on both sides, the
  // inset being the bevel of 2 and the inner margin of 5. The height adds th + 8 above the frame
  // and the same two insets: th + 8 + 14 = th + 22.
  EXPECT_EQ(214, tabs->width());
  EXPECT_EQ(100 + th + 22, tabs->height());
  for (JWindow *p : {first, second, third}) {
    EXPECT_EQ(7, p->X());
    EXPECT_EQ(th + 8 + 7, p->Y());
  }
  // The smaller pages show both rules side by side: the second stays at 150 by 60, while the third
  // is stretched to the 200 by 100 that the first page claimed.
  EXPECT_EQ(150, second->Width()) << "a page without WA_TAB_RESIZE keeps its size";
  EXPECT_EQ(60, second->Height());
  EXPECT_EQ(200, third->Width()) << "a resizing page fills the page area";
  EXPECT_EQ(100, third->Height());
  EXPECT_TRUE(first->isWindowVisible());
  EXPECT_FALSE(second->isWindowVisible());
  EXPECT_FALSE(third->isWindowVisible());

  JTab *a = tabs->getTab(0), *b = tabs->getTab(1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(10, a->x);
  EXPECT_EQ(0, a->y);
  EXPECT_EQ(TextWidth(L"General") + 14, a->width);
  // The tab is 2 pixels taller than the th + 8 at which the frame begins, so it overlaps the frame
  // by one bevel.
  EXPECT_EQ(th + 10, a->height);
  // With a name 30 pixels wide the first tab is 44 wide, and the second starts at 10 + 44 + 5 =
  // 59.
  EXPECT_EQ(a->x + a->width + 5, b->x);
  EXPECT_EQ(JString(L"Columns"), b->name);
  EXPECT_FALSE(tabs->isInConfigure());
  SaveWindowBmp(main->getWindow(), L"tabwin_pages");
}

TEST_F(TabWinGui, AnOuterMarginMovesTheTabs) {
  JArgList list;
  list.add(WA_OUTER_MARGIN, 3);
  JTabWin *tabs = makeTabs(list);
  page(tabs, L"One", 100, 50);
  open();
  EXPECT_EQ(13, tabs->getTab(0)->x);
  EXPECT_EQ(3, tabs->getTab(0)->y);
  // On each side come the outer margin of 3, the bevel of 2 and the inner margin of 5, together
  // 10, so the width is 120.
  EXPECT_EQ(100 + 2 * 10, tabs->width());
}

TEST_F(TabWinGui, ChangingThePage) {
  JTabWin *tabs = makeTabs();
  JWindow *p0 = page(tabs, L"Zero", 100, 50);
  JWindow *p1 = page(tabs, L"One", 100, 50);
  JWindow *p2 = page(tabs, L"Two", 100, 50);
  open();

  // Three pages have the indices 0 to 2. Both calls ask for an event, so the empty listener shows
  // that the index is checked before anything is sent.
  tabs->setCurTab(5, true);
  tabs->setCurTab(-1, true);
  EXPECT_EQ(0, tabs->getCurTab());
  EXPECT_TRUE(listener.events.empty()) << "an index outside the pages is ignored";

  tabs->setCurTab(0, true);
  ASSERT_EQ(1u, listener.events.size()) << "the event comes though the page stays";
  EXPECT_EQ(std::wstring(L"Zero"), listener.events[0].name);
  EXPECT_EQ(0, listener.events[0].index);
  EXPECT_TRUE(p0->isWindowVisible());

  // With false the page changes silently: the count stays at 1 while the current index, window and
  // name all move to the third page.
  tabs->setCurTab(2, false);
  EXPECT_EQ(1u, listener.events.size());
  EXPECT_EQ(2, tabs->getCurTab());
  EXPECT_EQ(p2, tabs->getCurTabWin());
  EXPECT_EQ(JString(L"Two"), tabs->getCurTabName());
  EXPECT_FALSE(p0->isWindowVisible());
  EXPECT_FALSE(p1->isWindowVisible());
  EXPECT_TRUE(p2->isWindowVisible());
}

TEST_F(TabWinGui, ADisabledPagesTabIsGreyAndTakesNoClick) {
  JTabWin *tabs = makeTabs();
  page(tabs, L"Open", 200, 80);
  JWindow *shut = page(tabs, L"Shut", 200, 80);
  open();
  shut->enableWindow(false);
  // Draws the tab again after its page was disabled, so the pixels counted below show the present
  // state.
  tabs->drawTab(1);
  JTab *t = tabs->getTab(1);
  PostMessageW(tabs->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t->x + t->width / 2, t->y + t->height / 2));
  PostMessageW(tabs->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(t->x + t->width / 2, t->y + t->height / 2));
  Settle();
  EXPECT_EQ(0, tabs->getCurTab());
  EXPECT_TRUE(listener.events.empty());
  // Cuts 4 pixels off the left and right and 3 off the top and bottom, to count the name and its
  // background without the tab's edges. A tab of 44 by 23 leaves 36 by 17.
  DCRect name(t->x + 4, t->y + 3, t->width - 8, t->height - 6);
  int grey = 0, black = 0;
  for (int y = name.y; y < name.y + name.height; ++y)
    for (int x = name.x; x < name.x + name.width; ++x) {
      COLORREF c = WindowPixel(tabs->getWindow(), x, y);
      // A comparison adds 0 or 1, so these are counts of pixels that match the system colour
      // exactly.
      grey += c == GetSysColor(COLOR_GRAYTEXT);
      black += c == GetSysColor(COLOR_BTNTEXT);
    }
  EXPECT_GT(grey, 0) << "the name in the grey text colour";
  EXPECT_EQ(0, black);

  // The same point takes the click once the page is enabled, with no drawTab() in between: the
  // page's state counts, not how the tab was last drawn.
  shut->enableWindow(true);
  PostMessageW(tabs->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t->x + t->width / 2, t->y + t->height / 2));
  PostMessageW(tabs->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(t->x + t->width / 2, t->y + t->height / 2));
  ASSERT_TRUE(PumpUntil([&] { return !listener.events.empty(); }));
  EXPECT_EQ(1, tabs->getCurTab());
}

TEST_F(TabWinGui, AClickOnATabEdgeSelectsItAndFocusesItsPage) {
  JTabWin *tabs = makeTabs();
  JWindow *p0 = page(tabs, L"Notes", 220, 120);
  JArgList editList;
  editList.add(WA_CLIENT_WIDTH, 200);
  editList.add(WA_CLIENT_HEIGHT, 60);
  JEditControl *notes = MakeEditControl(p0, &editList);
  JWindow *p1 = page(tabs, L"Items", 220, 120);
  JListBox *items = MakeListBox(p1, &empty_arg_list, 20, 5);
  open();
  // The groups are numbered in the order of the pages, and the control made on a page is item 0 of
  // that page's group. The focus checks below rest on this.
  EXPECT_EQ(tabs->getTab(0)->tabGroup + 1, tabs->getTab(1)->tabGroup) << "each page made a group";
  EXPECT_EQ(notes, main->tabGroupItem(tabs->getTab(0)->tabGroup, 0));
  EXPECT_EQ(items, main->tabGroupItem(tabs->getTab(1)->tabGroup, 0));

  // A tab counts both of its end coordinates as its own: one at x 10 with width 44 takes clicks
  // from 10 to 54. A half-open rectangle would miss the point used here.
  JTab *t = tabs->getTab(1);
  // Exactly on the right and bottom edges of the second tab.
  PostMessageW(tabs->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t->x + t->width, t->y + t->height));
  PostMessageW(tabs->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(t->x + t->width, t->y + t->height));
  ASSERT_TRUE(PumpUntil([&] { return !listener.events.empty(); }));
  EXPECT_EQ(std::wstring(L"Items"), listener.events[0].name);
  EXPECT_EQ(1, listener.events[0].index);
  EXPECT_TRUE(p1->isWindowVisible());
  EXPECT_FALSE(p0->isWindowVisible());
  // Hearing the event does not prove that the focus has already moved, so the remaining messages
  // are handled before GetFocus() is asked.
  Settle();
  EXPECT_EQ(items->getControl(), GetFocus()) << "the focus goes to the page's first control";

  JTab *first = tabs->getTab(0);
  PostMessageW(tabs->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first->x, first->y));
  PostMessageW(tabs->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(first->x, first->y));
  ASSERT_TRUE(PumpUntil([&] { return listener.events.size() == 2; }));
  Settle();
  EXPECT_EQ(notes->getControl(), GetFocus());

  // Outside every tab nothing happens.
  PostMessageW(tabs->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tabs->width() - 2, 2));
  PostMessageW(tabs->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(tabs->width() - 2, 2));
  // No event is expected, so there is no condition to pump for; the queue is run out and the count
  // must still be 2.
  Settle();
  EXPECT_EQ(2u, listener.events.size());
  EXPECT_EQ(0, tabs->getCurTab());
}

TEST_F(TabWinGui, TheCurrentTabOpensIntoItsPage) {
  JTabWin *tabs = makeTabs();
  page(tabs, L"Current", 200, 100);
  page(tabs, L"Other", 200, 100);
  open();
  tabs->expose();
  Settle();
  // The frame's top line. With a text height of 13 it lies at 21, while the tabs reach down to 23,
  // so a current tab can cover the frame's edge beneath it.
  int frameTop = tabs->getTextHeight() + 8;
  JTab *current = tabs->getTab(0), *other = tabs->getTab(1);
  COLORREF face = GetSysColor(COLOR_BTNFACE), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(face, WindowPixel(tabs->getWindow(), current->x + current->width / 2, frameTop))
      << "no frame edge under the current tab";
  EXPECT_EQ(highlight, WindowPixel(tabs->getWindow(), other->x + other->width / 2, frameTop))
      << "the frame's top edge runs under the other tabs";
  EXPECT_EQ(highlight, WindowPixel(tabs->getWindow(), current->x, current->y + 5)) << "the tab's left edge";
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW),
            WindowPixel(tabs->getWindow(), other->x + other->width - 1, other->y + 5))
      << "the tab's right edge";
}

// A form whose pages hold the edit control, the list box, the rich-edit
// control and scroll bars; each page is kept as a picture.
TEST_F(TabWinGui, AFormOfEveryControl) {
  JTabWin *tabs = makeTabs();
  JWindow *editPage = page(tabs, L"Edit", 360, 200);
  JArgList fill;
  fill.add(WA_CLIENT_WIDTH, 340);
  fill.add(WA_CLIENT_HEIGHT, 180);
  fill.add(WA_X, 10);
  fill.add(WA_Y, 10);
  // A copy, so that the scroll attribute goes to the edit control only; the rich-edit control
  // later gets the plain list.
  JArgList scrolled = fill;
  scrolled.add(WA_VERT_SCROLL, true);
  JEditControl *edit = MakeEditControl(editPage, &scrolled);
  edit->setText(JString(L"Tube R12 C34: 42% wear at the support plate.\nTube R12 C35: no indication.\n"), false);

  JWindow *listPage = page(tabs, L"List", 360, 200);
  JArgList at;
  at.add(WA_X, 10);
  at.add(WA_Y, 10);
  JListBox *list = MakeListBox(listPage, &at, 24, 8);
  list->configure(false);
  list->addString(3, L"Hot leg");
  list->addString(1, L"Cold leg");
  list->addString(2, L"Tube sheet");
  list->setCurItem(2);

  JWindow *richPage = page(tabs, L"Rich Edit", 360, 200);
  JRichEditControl *rich = MakeRichEditControl(richPage, &fill);
  rich->setText(JString(L"Calibration accepted\nChannel 3 out of range\n"), false);
  // The ranges are character positions with the end left out. The first line has 20 characters, 0
  // to 19; the line break takes position 20; the second line's 22 characters run from 21 up to 43.
  // Changing the text means changing these numbers.
  rich->setColor(0, 20, RGB(0, 128, 0));
  rich->setColor(21, 43, RGB(200, 0, 0));

  JWindow *barPage = page(tabs, L"Scroll Bars", 360, 200);
  JArgList vertical;
  vertical.add(WA_X, 320);
  vertical.add(WA_Y, 10);
  vertical.add(WA_CLIENT_HEIGHT, 170);
  JScrollBar *v = MakeScrollBar(barPage, &vertical);
  // The bars are placed so that they do not cross: this one ends at x = 10 + 300 = 310, left of
  // the vertical bar at 320, which itself ends at y = 10 + 170 = 180, where this one begins.
  JArgList horizontal;
  horizontal.add(WA_ORIENTATION, 0);
  horizontal.add(WA_X, 10);
  horizontal.add(WA_Y, 180);
  horizontal.add(WA_CLIENT_WIDTH, 300);
  JScrollBar *h = MakeScrollBar(barPage, &horizontal);
  v->setPageSize(20);
  v->setCurVal(30, false);
  h->setCurVal(70, false);
  open();

  // In the order in which the pages were made, since the loop uses one index for both the page and
  // its picture.
  wchar_t const *names[] = {L"tabwin_form_edit", L"tabwin_form_list", L"tabwin_form_richedit",
                            L"tabwin_form_scrollbars"};
  for (int i = 0; i < 4; ++i) {
    tabs->setCurTab(i, true);
    Settle();
    EXPECT_TRUE(tabs->getCurTabWin()->isWindowVisible());
    EXPECT_FALSE(SaveWindowBmp(main->getWindow(), names[i]).empty());
  }
  // Four rounds give four events because setCurTab(0, true) sends one even though the first page
  // is already current.
  EXPECT_EQ(4u, listener.events.size());
}
