// The list box on real windows: sorted items with their data, texts, the
// selection by data, its size from characters and lines, and its
// notifications (Return counting as a double click) as events.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jlistbox.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

// Built during static initialisation, so the application object exists before the first fixture
// runs.
static TestApplication app("List Box Test");

namespace {
// Keeps the codes in order of arrival. A test counts one code at a time, so other notifications
// the box sends along the way do not disturb it.
struct Listener {
  std::vector<int> codes;
  void heard(JWindow *, ListBoxEvent *e) { codes.push_back(e->code); }
  int count(int code) const {
    int n = 0;
    for (int c : codes) n += c == code;
    return n;
  }
};

class ListBoxGui : public ::testing::Test {
protected:
  // The list is made as a child of top, and TearDown deletes only top; a test must not delete the
  // list itself.
  JWindow *top = nullptr;
  JListBox *list = nullptr;
  Listener listener;

  void SetUp() override {
    RegisterToolkitClasses();
    JArgList args;
    args.add(WA_X, 40);
    args.add(WA_Y, 40);
    args.add(WA_CLIENT_WIDTH, 360);
    args.add(WA_CLIENT_HEIGHT, 300);
    top = MakeWindow(nullptr, &args);
    top->show(true);
    JArgList listArgs;
    listArgs.add(WA_X, 10);
    listArgs.add(WA_Y, 10);
    list = MakeListBox(top, &listArgs, 20, 8);
    list->configure(false);
    // The handler is in place before any test adds items, so a notification caused by fill or by a
    // later call would show up in the listener's codes.
    list->addEventHandler(new ListBoxHandler<Listener>(&listener, &Listener::heard));
    Settle();
  }
  void TearDown() override { delete top; }

  // Added out of order on purpose: sorting puts alpha at 0, charlie at 1 and delta at 2. Their
  // data are 1, 3 and 4, so an index can't pass for a data number, and 2 is left free for bravo.
  void fill() {
    list->addString(4, L"delta");
    list->addString(1, L"alpha");
    list->addString(3, L"charlie");
  }
};
} // namespace

TEST_F(ListBoxGui, TwentyCharactersAndEightLines) {
  HDC dc = GetDC(nullptr);
  // The measure holds only in the list's own font, so it is selected first. The old font goes back
  // before the DC is released.
  HGDIOBJ old = SelectObject(dc, DEFAULT_VAR_FONT);
  SIZE a;
  GetTextExtentPoint32W(dc, L"A", 1, &a);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(20 * a.cx + GetSystemMetrics(SM_CXVSCROLL), list->width());
  EXPECT_EQ(8 * a.cy, list->height());
  // The system takes the bar's style bit away while the bar is not needed.
  EXPECT_TRUE(list->getControlStyle() & WS_VSCROLL);
  LONG_PTR style = GetWindowLongPtrW(list->getControl(), GWL_STYLE);
  for (LONG_PTR bit : {LONG_PTR(LBS_NOTIFY), LONG_PTR(LBS_SORT), LONG_PTR(LBS_HASSTRINGS),
                       LONG_PTR(LBS_WANTKEYBOARDINPUT)})
    EXPECT_TRUE(style & bit) << bit;
  EXPECT_TRUE(GetWindowLongPtrW(list->getControl(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(ListBoxGui, ItemsAreSortedAndKeepTheirData) {
  fill();
  // The return value is the index after sorting: bravo lands between alpha at 0 and charlie, which
  // moves to 2.
  EXPECT_EQ(1, list->addString(2, L"bravo")) << "the sorted place";
  ASSERT_EQ(4, list->getCount());
  struct Item {
    wchar_t const *text;
    int data;
  } expected[] = {{L"alpha", 1}, {L"bravo", 2}, {L"charlie", 3}, {L"delta", 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(JString(expected[i].text), list->getListString(i)) << i;
    EXPECT_EQ(expected[i].data, list->getItemData(i)) << i;
  }
  // An index before the first or past the last item gives an empty text.
  EXPECT_EQ(JString(), list->getListString(-1));
  EXPECT_EQ(JString(), list->getListString(9));
  // A start of -1 searches from the first item. The plain search matches beginnings, so "ch" finds
  // charlie at 2, while the exact one needs the whole text.
  EXPECT_EQ(2, list->findString(L"ch", static_cast<unsigned>(-1)));
  EXPECT_EQ(-1, list->findStringExact(L"ch", static_cast<unsigned>(-1)));
  EXPECT_EQ(3, list->findStringExact(L"delta", static_cast<unsigned>(-1)));
}

TEST_F(ListBoxGui, ReplacingATextLosesItsData) {
  fill();
  list->setListString(1, L"bravo");
  EXPECT_EQ(JString(L"bravo"), list->getListString(1));
  // Item 1 was charlie with data 3. The new text comes with data 0, so a caller that needs the
  // number must set it again.
  EXPECT_EQ(0, list->getItemData(1));
  EXPECT_EQ(3, list->getCount());
}

TEST_F(ListBoxGui, SelectionByDataAndText) {
  fill();
  EXPECT_EQ(-1, list->getCurItem()) << "nothing selected";
  EXPECT_EQ(JString(), list->getCurString());
  // Selects by data and returns the index: data 4 belongs to delta at index 2.
  EXPECT_EQ(2, list->setCurItem(4));
  EXPECT_EQ(4, list->getCurItem());
  EXPECT_EQ(JString(L"delta"), list->getCurString());
  EXPECT_EQ(-1, list->setCurItem(99));
  EXPECT_EQ(2, list->getCurSel()) << "an unknown number keeps the selection";
  // Matches by beginning as well: "char" selects charlie at index 1, whose data is 3.
  EXPECT_EQ(1, list->selectString(L"char", static_cast<unsigned>(-1)));
  EXPECT_EQ(3, list->getCurItem());
  list->deleteString(0);
  EXPECT_EQ(2, list->getCount());
  list->insertString(0, L"zulu");
  EXPECT_EQ(JString(L"zulu"), list->getListString(0)) << "inserted where asked, not sorted";
  list->clear();
  EXPECT_EQ(0, list->getCount());
  EXPECT_TRUE(listener.codes.empty()) << "changes made by the program report nothing";
}

TEST_F(ListBoxGui, ReturnCountsAsADoubleClick) {
  fill();
  // Sent straight to the control, so the notification has arrived when the call returns and
  // nothing needs pumping.
  SendMessageW(list->getControl(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(1, listener.count(LBN_DBLCLK));
}

TEST_F(ListBoxGui, ClicksReportSelectionAndDoubleClick) {
  fill();
  list->setFocus();
  Settle();
  RECT item;
  // Item 1 is charlie. Its rectangle is in the control's client coordinates, and the mouse needs
  // screen ones.
  SendMessageW(list->getControl(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list->getControl(), &p);
  MouseTo(p.x, p.y);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return listener.count(LBN_SELCHANGE) > 0; }));
  EXPECT_EQ(3, list->getCurItem());
  // Waits out the double-click time, so that the next click can't pair with the one before. The
  // two clicks after it then form the double click.
  Settle(GetDoubleClickTime() + 100);
  MouseClick(0);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return listener.count(LBN_DBLCLK) > 0; }));
  SaveWindowBmp(top->getWindow(), L"listbox");
}
