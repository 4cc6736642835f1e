// Combo boxes on real windows: the list opens and closes with its own loop,
// sorts, chooses by click and by keys, shows the current item in its last row,
// refuses an unknown scroll code, never lets a Return count as the dialog's OK;
// the drive chooser and the font prompt; a picture of a form.
#include "prompt_gui_support.h"
#include <tavik/jcolordlg.h>
#include <tavik/jcombobox.h>
#include <tavik/jdevcontext.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <functional>
#include <string>

using namespace promptgui;

static TestApplication app("Combo Test");

namespace {

// Records the kinds of events in the order they come, so a test can check that something happened
// and also that nothing else did.
struct ComboWatch {
  std::vector<int> kinds;
  std::vector<int> currentAtOpen;
  JComboBox *refill = nullptr;
  void seen(JWindow *, ComboBoxEvent *e) {
    kinds.push_back(e->kind);
    if (e->kind == ComboBoxEvent::OPENING) currentAtOpen.push_back(e->comboBox->getCurSel());
  }
  void attach(JWindow *w) { w->addEventHandler(new ComboBoxHandler<ComboWatch>(this, &ComboWatch::seen)); }
  int selections() const {
    int n = 0;
    for (int k : kinds) n += k == ComboBoxEvent::SELECTED;
    return n;
  }
};

struct DriveWatch {
  std::vector<std::string> drives;
  void seen(JWindow *, DriveSelectEvent *e) { drives.push_back(Narrowed(e->drive)); }
};

// Counts the presses that reach it.
struct PressCounter {
  int presses = 0;
  void seen(JWindow *, MouseEvent *) { ++presses; }
};

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// What a timer does while a list's own loop runs.
std::function<void(UINT_PTR)> *peekAction = nullptr;
// SetTimer takes a plain function and no context, so the action goes through peekAction, and the
// function object it points to must outlive the timer. With a null pointer the tick does nothing.
// The list's own loop dispatches the tick while the test body is still waiting.
void CALLBACK PeekTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (peekAction) (*peekAction)(id);
}

// SetUp makes a fresh 460 by 300 host, and the tests put their widgets on its form. The tests
// delete nothing but the host; the pump after that clears messages left behind, so that they do
// not reach the next test.
class ComboGui : public ::testing::Test {
protected:
  Host *host = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterToolkitClasses();
    host = Host::make(460, 300);
  }
  void TearDown() override {
    delete host;
    PumpPending();
  }
  JComboBox *makeCombo(int x, int y, int items, JArgList extra = JArgList()) {
    // The caller's arguments come by value, so adding the position here leaves theirs alone. Item
    // data is ten times the index, so a check such as 30 for index 3 cannot pass by mixing up the
    // two.
    JArgList list = extra;
    list.add(WA_X, x);
    list.add(WA_Y, y);
    JComboBox *c = MakeComboBox(form(), &list, JString(L"Choice"), 12);
    for (int i = 0; i < items; ++i) {
      JString t;
      t.set("Item %02d", i);
      c->addString(i * 10, t);
    }
    return c;
  }
  JForm *form() { return host->form(); }
  // Presses the combo box as the user would: the press and release are queued
  // first, so that the list's own loop takes the rest of what is queued.
  void postClick(HWND hwnd, int x, int y) {
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, Point(x, y));
  }
  void openByClick(JComboBox *c) { postClick(c->getWindow(), c->getBoxRect().x + 5, c->getBoxRect().y + 5); }
  // The row's middle in the list's client area.
  int rowY(JComboBox *c, int index) {
    JDropDownList *l = c->getList();
    return (index - l->getFirstVisible()) * l->getRowHeight() + l->getRowHeight() / 2;
  }
};

TEST_F(ComboGui, ClickOpensTheListAndAClickOnARowChoosesIt) {
  JComboBox *c = makeCombo(10, 10, 5);
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);
  // The list window exists, hidden, before the first opening, so messages for it can be queued in
  // advance.
  HWND list = c->getList()->getWindow();
  ASSERT_FALSE(IsWindowVisible(list));

  // What the list's loop will see once it runs: a move onto row 3 and a click there.
  int lineHeight = 0;
  {
    JDisplayInfo dc;
    dc.setFont(c->getTextFont());
    // The list is not open yet, so the row height comes from the text font. The click aims at the
    // middle of row 3: with rows 16 high, 3 * 16 + 8 = 56.
    dc.stringExtent(L"A", 1, nullptr, &lineHeight);
  }
  int y = 3 * lineHeight + lineHeight / 2;
  openByClick(c);
  PostMessageW(list, WM_MOUSEMOVE, 0, Point(10, y));
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, y));
  PostMessageW(list, WM_LBUTTONUP, 0, Point(10, y));
  PumpUntil([&] { return watch.selections() == 1; });

  EXPECT_EQ(3, c->getCurSel());
  EXPECT_EQ("Item 03", Narrowed(c->getCurString()));
  EXPECT_EQ(30, c->getCurItem());
  // Exactly these two in this order; the move onto the row raised no event of its own.
  EXPECT_EQ((std::vector<int>{ComboBoxEvent::OPENING, ComboBoxEvent::SELECTED}), watch.kinds);
  EXPECT_FALSE(c->getList()->isVisible());
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_TRUE(c->getIsModified());
}

TEST_F(ComboGui, ClickOutsideClosesWithoutChoosingAndIsNotDelivered) {
  JComboBox *c = makeCombo(10, 10, 5);
  c->setCurSel(1);
  JArgList l = At(300, 200);
  l.add(WA_CLIENT_WIDTH, 40);
  l.add(WA_CLIENT_HEIGHT, 40);
  JWindow *other = MakeWindow(form(), &l);
  PressCounter counter;
  other->addEventHandler(new MouseEventHandler<PressCounter>(&counter, &PressCounter::seen,
                                                             Event::MOUSE_PRESS | Event::MOUSE_LEFT));
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);

  openByClick(c);
  PostMessageW(other->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
  // A hidden list alone proves nothing, since it is hidden before it opens too; the recorded
  // OPENING shows that it was open in between. Drain then delivers what is still queued, so a
  // press passed on to the other window would be counted.
  PumpUntil([&] { return !watch.kinds.empty() && !c->getList()->isVisible(); });
  Drain();
  EXPECT_EQ(0, counter.presses) << "the click that closed the list is dropped";
  EXPECT_EQ(1, c->getCurSel());
  EXPECT_EQ(0, watch.selections());

  // A second press on the combo box itself closes it as well.
  openByClick(c);
  openByClick(c);
  // One OPENING is left from the earlier click, so two records mean that the list opened again.
  // The second press has to close it without opening it anew.
  PumpUntil([&] { return watch.kinds.size() >= 2 && !c->getList()->isVisible(); });
  EXPECT_EQ(0, watch.selections());
}

TEST_F(ComboGui, SortedListOpensInNameOrder) {
  JArgList sortOn;
  sortOn.add(WA_SORT, true);
  JComboBox *c = makeCombo(10, 10, 0, sortOn);
  c->addString(L"b");
  c->addString(L"a");
  EXPECT_EQ("b", Narrowed(c->getListString(0))) << "nothing sorts until it is needed";
  ShowHost(host);
  c->setFocus();
  Drain();
  EXPECT_EQ("a", Narrowed(c->getListString(0))) << "gaining the focus sorts";
  EXPECT_TRUE(c->isSorted());
  // The order is now a, b, 0: an addition goes to the end and clears the sorted state. Opening
  // turns it into 0, a, b, which the last two checks read at indexes 0 and 2.
  c->addString(L"0");
  EXPECT_FALSE(c->isSorted());

  ComboWatch watch;
  watch.attach(c);
  openByClick(c);
  // Closes the list again. Without it the list's loop would go on waiting and the pump below would
  // not get back to its condition.
  PostMessageW(form()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, Point(400, 250));
  PumpUntil([&] { return !watch.kinds.empty() && !c->getList()->isVisible(); });
  EXPECT_EQ("0", Narrowed(c->getListString(0))) << "opening sorts again after an addition";
  EXPECT_EQ("b", Narrowed(c->getListString(2)));
}

TEST_F(ComboGui, LongListShowsTheCurrentItemInTheLastRow) {
  JComboBox *c = makeCombo(10, 10, 50);
  c->setCurSel(30);
  ShowHost(host);
  ComboWatch watch;
  watch.attach(c);
  JDropDownList *list = c->getList();
  int firstVisible = -1, rowsShown = -1;
  SCROLLINFO si = {};
  bool scrollBar = false;
  // Looks while the list is open, then closes it with a click elsewhere.
  std::function<void(UINT_PTR)> look = [&](UINT_PTR id) {
    // Stops the timer after one look. The values are copied out here and checked later, because
    // the test body is held inside the pump while the list is open.
    KillTimer(nullptr, id);
    firstVisible = list->getFirstVisible();
    rowsShown = list->getRowsShown();
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(list->getWindow(), SB_VERT, &si);
    scrollBar = (GetWindowLongW(list->getWindow(), GWL_STYLE) & WS_VSCROLL) != 0;
    SaveWindowBmp(list->getWindow(), L"combobox_open_list");
    PostMessageW(form()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, Point(400, 250));
  };
  peekAction = &look;
  openByClick(c);
  // A timer without a window posts its tick to the thread's queue, where the list's loop finds it;
  // 300 ms leaves the list time to open first. firstVisible starts at -1, so the wait below cannot
  // end before the look has happened.
  SetTimer(nullptr, 0, 300, &PeekTimer);
  PumpUntil([&] { return firstVisible >= 0 && !list->isVisible(); });
  EXPECT_EQ(20, rowsShown);
  // Twenty rows ending at item 30 start at 30 - 20 + 1 = 11. The scroll bar counts in items as
  // well, so its position is 11, its page 20 and its maximum 49, the last of 50 indexes.
  EXPECT_EQ(11, firstVisible) << "items 11 to 30, item 30 in the last row";
  EXPECT_TRUE(scrollBar);
  EXPECT_EQ(0, si.nMin);
  EXPECT_EQ(49, si.nMax);
  EXPECT_EQ(20u, si.nPage);
  EXPECT_EQ(11, si.nPos);
  EXPECT_EQ(20 * list->getRowHeight(), list->height());
  EXPECT_EQ(c->getBoxRect().width - 2, list->width());
}

TEST_F(ComboGui, ScrollCodes) {
  JComboBox *c = makeCombo(10, 10, 50);
  ShowHost(host);
  JDropDownList *list = c->getList();
  // Opened directly, so the list's own loop does not hold up the test, which can send the scroll
  // messages itself. The hideList at the end closes it again.
  list->showList(100, 100, 120, 0);
  HWND lw = list->getWindow();
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  EXPECT_EQ(1, list->getFirstVisible());
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  // With 50 items and 20 rows the last possible first row is 50 - 20 = 30, and the page down that
  // follows leaves it there.
  EXPECT_EQ(30, list->getFirstVisible());
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  EXPECT_EQ(30, list->getFirstVisible()) << "past the end is refused";
  EXPECT_EQ(30, GetScrollPos(lw, SB_VERT));
  EXPECT_NE(lw, GetCapture()) << "the end of a scroll gives the capture back";
  EXPECT_EQ(0u, boxes.count());

  // This value is no scroll code of Windows. It brings up one box that names the code, and the
  // position stays at 30.
  SendMessageW(lw, WM_VSCROLL, MAKEWPARAM(99, 0), 0);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Unknown scroll code=99.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("1002")) << boxes.lastTitle();
  EXPECT_EQ(30, list->getFirstVisible());
  list->hideList();
}

TEST_F(ComboGui, KeysChooseWithTheListClosed) {
  JComboBox *c = makeCombo(10, 10, 4);
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);
  c->setFocus();
  Drain();
  // Typed keys go to the window with the focus; without it the presses below would not reach the
  // combo box.
  ASSERT_EQ(c->getWindow(), GetFocus());

  Press(VK_UP); // nothing chosen: Up goes nowhere
  Drain();
  EXPECT_EQ(-1, c->getCurSel());
  EXPECT_EQ(0, watch.selections());
  Press(VK_DOWN); // Down with nothing chosen: the first item
  Drain();
  EXPECT_EQ(0, c->getCurSel());
  Press(VK_UP); // Up on the first item: nothing
  Drain();
  EXPECT_EQ(0, c->getCurSel());
  EXPECT_EQ(1, watch.selections());
  Press(VK_DOWN, true); // Shift+Down: the last
  Drain();
  EXPECT_EQ(3, c->getCurSel());
  Press(VK_DOWN); // past the end: nothing
  Drain();
  EXPECT_EQ(3, c->getCurSel());
  Press(VK_UP, true);
  Drain();
  EXPECT_EQ(0, c->getCurSel());
  // Three of the six presses changed the choice: Down to 0, Shift+Down to 3 and Shift+Up back to
  // 0. The others ran into an end or had nothing to move from, and raised no event.
  EXPECT_EQ(3, watch.selections());
}

TEST_F(ComboGui, AltDownOpensArrowsMoveAndReturnChooses) {
  JComboBox *c = makeCombo(10, 10, 6);
  c->setCurSel(1);
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);
  c->setFocus();
  Drain();
  // All queued before the list opens: its loop takes the rest.
  KeyDown(VK_MENU);
  KeyDown(VK_DOWN);
  KeyUp(VK_DOWN);
  KeyUp(VK_MENU);
  // The arrows move from item 1 to 2, to 3 and back to 2, which is what Return then chooses.
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_UP);
  Press(VK_RETURN);
  PumpUntil([&] { return watch.selections() == 1; });
  Drain();
  EXPECT_EQ(2, c->getCurSel());
  EXPECT_FALSE(c->getList()->isVisible());
  EXPECT_EQ(0, host->returns) << "a Return typed in a combo box never counts as the OK";
  // Tried again with the list closed: the combo box keeps the Return to itself then too.
  Press(VK_RETURN);
  Drain();
  EXPECT_EQ(0, host->returns);
}

TEST_F(ComboGui, InvalidIndexesChangeNothing) {
  JComboBox *c = makeCombo(10, 10, 3);
  ComboWatch watch;
  watch.attach(c);
  c->setCurSel(1, true);
  ASSERT_EQ(1, watch.selections());
  // One before the first index, one past the last of 0 to 2, and one far out. The setters leave
  // everything alone and raise no event, while the getters answer -1 or a null string.
  for (int bad : {-1, 3, 99}) {
    c->setCurSel(bad, true);
    EXPECT_EQ(1, c->getCurSel()) << bad;
    c->deleteString(bad);
    c->setListString(bad, L"x");
    EXPECT_EQ(-1, c->getItemData(bad));
    EXPECT_TRUE(c->getListString(bad).isNull());
  }
  EXPECT_EQ(1, watch.selections());
  EXPECT_EQ(3, c->getCount());
  c->insertString(4, L"far");
  EXPECT_EQ(3, c->getCount());
  // The list becomes first, Item 00, Item 01, Item 02, and the indexes below follow from that.
  // findString matches a prefix and minds the case, findStringIns ignores it, and selectString
  // wants the whole text: Item 02 gives 3, but Item alone gives -1. setCurItem looks for the item
  // data, so 10 finds Item 01 and returns its index 2.
  c->insertString(0, L"first");
  EXPECT_EQ(0, c->findStringExact(L"first"));
  EXPECT_EQ(1, c->findString(L"Item"));
  EXPECT_EQ(1, c->findStringIns(L"item 00"));
  EXPECT_EQ(-1, c->findString(L"item"));
  EXPECT_EQ(2, c->setCurItem(10, false));
  EXPECT_EQ(3, c->selectString(L"Item 02", false));
  EXPECT_EQ(-1, c->selectString(L"Item", false));
  c->clear(true);
  EXPECT_EQ(0, c->getCount());
  EXPECT_EQ(-1, c->getCurSel());
  EXPECT_TRUE(c->getCurString().isNull());
}

TEST_F(ComboGui, DriveChooserStartsOnDriveC) {
  JArgList list = At(10, 10);
  JDriveSelect *d = MakeDriveSelect(form(), &list, JString(L"Drive"));
  DriveWatch watch;
  d->addEventHandler(new DriveSelectHandler<DriveWatch>(&watch, &DriveWatch::seen));
  ASSERT_GT(d->getCount(), 0);
  EXPECT_EQ(d->getCount(), d->numDrives());
  // Needs a machine with a drive C, since the chooser lists the real drives at this point.
  EXPECT_EQ("c:\\", Narrowed(ToLower(d->getCurDrive())));
  EXPECT_TRUE(watch.drives.empty()) << "no event at start";

  // A machine with drives A, C and D.
  d->setDrives(L"A:\\\0C:\\\0D:\\\0", 13);
  // The list above holds three texts of three characters with a zero after each, 12 in all, and
  // the literal's own zero ends it as the 13th. The prefix c: finds index 1 in spite of the case.
  d->setCurSel(d->findStringIns(L"c:"), false);
  EXPECT_EQ(1, d->getCurSel());
  d->setCurSel(2, true);
  ASSERT_EQ(1u, watch.drives.size());
  EXPECT_EQ("D:\\", watch.drives[0]);
  // A letter alone, a letter with a colon and a lower-case letter are all accepted. Taking out
  // index 1 leaves A and D, so index 1 now means D.
  d->deleteDrive(L"c");
  EXPECT_EQ(2, d->getCount());
  EXPECT_EQ(2, d->numDrives());
  EXPECT_EQ(1, d->getCurSel()) << "the item now at the deleted index";
  EXPECT_EQ("D:\\", Narrowed(d->getCurDrive()));
  // D was the last item, so nothing takes over its index and the choice becomes -1, although A is
  // still there. Neither deletion raised a drive event.
  d->deleteDrive(L"d:");
  EXPECT_EQ(-1, d->getCurSel());
  EXPECT_TRUE(d->getCurDrive().isNull());
  EXPECT_EQ(1u, watch.drives.size());
}

TEST_F(ComboGui, FontPromptListsSortedFamilies) {
  JArgList list = At(10, 10);
  JFontPrompt *f = MakeFontPrompt(form(), &list, JString(L"Font"), 16, "");
  ASSERT_GT(f->getCount(), 1);
  EXPECT_TRUE(f->getSort());
  EXPECT_FALSE(list.isSet(WA_SORT)) << "the caller's list is left as it was";
  JString second = f->getListString(1);
  JArgList l2 = At(10, 40);
  JFontPrompt *g = MakeFontPrompt(form(), &l2, JString(L"Font"), 16, static_cast<char const *>(second));
  EXPECT_EQ(Narrowed(second), Narrowed(g->getCurString()));
  // Sorting waits until it is needed, and gaining the focus is such a moment. The loop below then
  // checks that no item compares greater than the one after it.
  g->setFocus();
  Drain();
  for (int i = 1; i < g->getCount(); ++i)
    EXPECT_LE(JComboBox::cmp_item(g->item(i - 1), g->item(i)), 0) << i;
}

TEST_F(ComboGui, WithAnEditOnlyTheArrowOpensTheList) {
  JArgList withEdit;
  withEdit.add(WA_HAS_EDIT, true);
  JComboBox *c = makeCombo(10, 10, 3, withEdit);
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);
  ASSERT_NE(nullptr, c->getEditWindow());
  postClick(c->getWindow(), c->getBoxRect().x + 1, c->getBoxRect().y + 1);
  Drain();
  EXPECT_TRUE(watch.kinds.empty()) << "a press beside the arrow does not open the list";
  DCRect b = c->getButtonRect();
  postClick(c->getWindow(), b.x + b.width / 2, b.y + b.height / 2);
  PostMessageW(form()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, Point(400, 250));
  PumpUntil([&] { return !watch.kinds.empty() && !c->getList()->isVisible(); });
  EXPECT_EQ(std::vector<int>{ComboBoxEvent::OPENING}, watch.kinds);
}

TEST_F(ComboGui, QuitWhileTheListIsOpenReachesTheOuterLoop) {
  JComboBox *c = makeCombo(10, 10, 3);
  ComboWatch watch;
  watch.attach(c);
  ShowHost(host);
  openByClick(c);
  // Windows hands out WM_QUIT after the messages already posted, so the click opens the list first
  // and the list's own loop receives the quit.
  PostQuitMessage(5);
  PumpUntil([&] { return !watch.kinds.empty() && !c->getList()->isVisible(); });
  MSG quit;
  // The list's loop has to pass the quit on with its code, or the program's main loop would run
  // on. Taking it off the queue here keeps it from ending later pumps.
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(5u, quit.wParam);
  EXPECT_FALSE(IsWindowVisible(c->getList()->getWindow()));
}

TEST_F(ComboGui, ColourPromptWalksTheCustomColours) {
  COLORREF saved[16];
  for (int i = 0; i < 16; ++i) {
    saved[i] = CustColorOpt[i];
    // Sixteen different colours, none equal to the prompt's start colour, so each key step can be
    // told from the others. They are shared by the process and are put back at the end.
    CustColorOpt[i] = RGB(i * 16, 255 - i * 16, 40);
  }
  JArgList list = At(10, 10);
  JColorPrompt *p = MakeColorPrompt(form(), &list, JString(L"Colour"), 6, RGB(1, 2, 3));
  PromptWatch watch;
  watch.attach(p);
  ShowHost(host);
  EXPECT_EQ(RGB(1, 2, 3), p->getColor());
  DCRect inner = p->getInnerRect();
  EXPECT_EQ(RGB(1, 2, 3), WindowPixel(p->getWindow(), inner.x + 2, inner.y + 2));
  DCRect b = p->getButtonRect();
  EXPECT_EQ(RGB(1, 2, 3), WindowPixel(p->getWindow(), b.x + b.width / 2, b.y + 2)) << "the button area shows it too";

  p->setFocus();
  Drain();
  struct Key {
    WORD vk;
    int index;
  } const keys[] = {{VK_UP, 0}, {VK_UP, 1}, {VK_DOWN, 0}, {VK_DOWN, 15}, {VK_UP, 0}};
  // The start colour is in no slot, so the first Up lands on 0. Up raises the index and Down
  // lowers it, the reverse of the plain combo box, and both wrap: Down from 0 gives 15, and Up
  // from 15 gives 0.
  for (auto const &k : keys) {
    Press(k.vk);
    Drain();
    EXPECT_EQ(CustColorOpt[k.index], p->getColor()) << k.index;
  }
  EXPECT_EQ(5, watch.events);
  EXPECT_EQ(CustColorOpt[0], WindowPixel(p->getWindow(), inner.x + 2, inner.y + 2));

  ClickAt(p->getWindow(), inner.x + 2, inner.y + 2, 2);
  Drain();
  EXPECT_EQ(RGB(1, 2, 3), p->getColor()) << "the middle button puts the default back";
  EXPECT_EQ(6, watch.events);
  for (int i = 0; i < 16; ++i) CustColorOpt[i] = saved[i];
}

// Presses a button of the colour chooser once it is open.
HWND chooserOwner = nullptr;
int chooserButton = IDCANCEL;
bool chooserSeen = false;

// #32770 is the window class of the system's dialogs. Returning FALSE stops the enumeration, so
// the first visible one is kept; if there is none, the caller's handle stays null.
BOOL CALLBACK FindVisibleDialog(HWND w, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(w, cls, 32);
  if (!IsWindowVisible(w) || wcscmp(cls, L"#32770") != 0) return TRUE;
  *reinterpret_cast<HWND *>(found) = w;
  return FALSE;
}

void CALLBACK AnswerChooser(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
  // The dialog is not up yet, so the timer is left running and tries again at its next tick.
  if (!dialog) return;
  KillTimer(nullptr, id);
  chooserSeen = true;
  chooserOwner = GetWindow(dialog, GW_OWNER);
  // Posted rather than sent, so that this callback returns before the dialog handles the button
  // and closes.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(chooserButton, BN_CLICKED), 0);
}

TEST_F(ComboGui, ColourPromptRightButtonOpensTheChooser) {
  JArgList list = At(10, 10);
  JColorPrompt *p = MakeColorPrompt(form(), &list, JString(L"Colour"), 6, RGB(10, 20, 30));
  PromptWatch watch;
  watch.attach(p);
  ShowHost(host);
  DCRect inner = p->getInnerRect();
  struct Case {
    int button;
    int events;
  } const cases[] = {{IDCANCEL, 0}, {IDOK, 1}};
  // The event count runs on across the cases: cancelling leaves it at 0, and accepting makes it 1
  // even though the colour comes back unchanged.
  for (auto const &c : cases) {
    chooserSeen = false;
    chooserButton = c.button;
    SetTimer(nullptr, 0, 200, &AnswerChooser);
    ClickAt(p->getWindow(), inner.x + 2, inner.y + 2, 1);
    // In the cancel case the count is right before anything has happened, so the wait also needs
    // chooserSeen.
    ASSERT_TRUE(PumpUntil([&] { return chooserSeen && watch.events == c.events; }));
    Drain();
    EXPECT_EQ(host->getWindow(), chooserOwner);
    EXPECT_EQ(c.events, watch.events) << c.button;
    EXPECT_EQ(RGB(10, 20, 30), p->getColor()) << "the chooser starts at the prompt's colour";
  }
}

TEST_F(ComboGui, FormPicture) {
  JComboBox *c = makeCombo(10, 10, 3);
  c->setCurSel(2);
  c->setRightString(0, L"right");
  c->setItemColor(1, RGB(255, 0, 0), RGB(255, 255, 200));
  JArgList l2 = At(10, 42), l3 = At(10, 74);
  MakeDriveSelect(form(), &l2, JString(L"Drive"));
  MakeFontPrompt(form(), &l3, JString(L"Font"), 16, "");
  JArgList l4 = At(10, 106);
  MakeColorPrompt(form(), &l4, JString(L"Colour"), 6, RGB(0, 128, 255));
  ShowHost(host);
  // The drop-down arrow is drawn in the button area.
  DCRect b = c->getButtonRect();
  EXPECT_GT(b.width, 0);
  EXPECT_NE(RGB(255, 255, 255), WindowPixel(c->getWindow(), b.x + b.width / 2, b.y + b.height / 2));
  // The picture is not compared with anything, so a change in appearance does not fail the test;
  // the arrow's pixel above is the one part of the drawing that is checked.
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"combobox_form").empty());
}

} // namespace
