// The window core on real windows under the X server: creation from attribute
// lists, geometry, destruction, closing, saved placement, painting and the
// messages the window procedure turns into calls.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmessagewin.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// Exercises JWindow with real messages and compares what comes back with the window's getters, its
// native styles and its pixels. Recorder overrides and Watch event handlers write into one shared
// journal, so the order between the two kinds of call can be checked as a whole; tests clear it
// once their setup is done. Top-level windows are remembered by native handle and deleted at the
// end if they still exist. Later tests cover batched moves, message fields and placement kept in
// the registry, where a key is removed before and after each test.
static TestApplication app("Window Test");

namespace {
std::vector<std::string> journal;

// Records what the window core asks of it in the shared journal.
class Recorder : public JWindow {
public:
  std::string name;
  std::vector<int> listIdsSeen;
  int configured = 0;
  unsigned lastCommand = 0, lastCode = 0;
  int lastAltKey = 0;
  std::wstring lastText;
  bool refuseText = false;

  explicit Recorder(std::string n) : name(std::move(n)) {}
  // Construction and init are separate steps because init makes the parent call insertChild, and
  // nameOf can identify the child there only once it is a complete Recorder.
  static Recorder *make(JWindow *parent, JArgList *list, std::string n) {
    Recorder *r = new Recorder(n);
    r->init(parent, list);
    return r;
  }
  void note(std::string const &what) { journal.push_back(name + " " + what); }
  // A window that is not a Recorder fails the cast and is written as "plain".
  static std::string nameOf(JWindow *w) {
    Recorder *r = dynamic_cast<Recorder *>(w);
    return r ? r->name : "plain";
  }

  void insertChild(JWindow *child, JArgList *list) override {
    note("insertChild " + nameOf(child));
    // The list may be null, in which case no attribute ids are recorded.
    for (int i = 0; list && i < list->numArg(); ++i) listIdsSeen.push_back(list->attr(i));
  }
  // The child is half destroyed by now: only its address is of use.
  JWindow *lastRemoved = nullptr;
  void removeChild(JWindow *child) override {
    lastRemoved = child;
    note("removeChild");
  }
  // Recorder keeps no tab groups, so clearing the widget's flag is all the removal there is to do.
  void removeFromTabGroup(JWindow *w) override {
    note("removeFromTabGroup " + nameOf(w));
    w->setIsInTabGroup(false);
  }
  void configure(bool) override {
    ++configured;
    note("configure");
  }
  void showHandler(bool shown) override { note(shown ? "showHandler 1" : "showHandler 0"); }
  void enableHandler(bool on) override { note(on ? "enableHandler 1" : "enableHandler 0"); }
  void menuHandler(unsigned id, unsigned code) override {
    lastCommand = id;
    lastCode = code;
  }
  // True means the key was handled; 'X' is the one key this window takes.
  bool altKeyHandler(int key) override {
    lastAltKey = key;
    return key == 'X';
  }
  // Returning true keeps the new text out of the caption.
  bool setTextHandler(wchar_t const *text) override {
    lastText = text;
    return refuseText;
  }
};

struct Watch {
  std::string name;
  void destroyed(JWindow *, DestroyEvent *) { journal.push_back(name + " DestroyEvent"); }
  std::vector<int> sizeTypes;
  void resized(JWindow *, ResizeEvent *e) { sizeTypes.push_back(e->sizeType); }
  std::vector<bool> shows;
  void shown(JWindow *, ShowEvent *e) { shows.push_back(e->shown); }
  int exposures = 0;
  JRECT lastRect;
  // The green square covers pixels 10 to 29 on both axes, because FillRect leaves out the right
  // and bottom edges. Tests compare a pixel inside it with one outside to tell the handler's
  // drawing from the erased background.
  void exposed(JWindow *w, ExposeEvent *e) {
    ++exposures;
    lastRect = e->rect;
    HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
    RECT r = {10, 10, 30, 30};
    FillRect(e->paint.hdc, &r, b);
    DeleteObject(b);
  }
  std::vector<std::pair<int, int>> devices;
  void device(JWindow *, DeviceEvent *e) { devices.push_back({e->kind, e->data}); }
  std::vector<int> sockets;
  // Each event replaces the last one, so the vector holds just the three values of the newest
  // event.
  void socket(JWindow *, SocketEvent *e) { sockets = {e->kind, e->socket, e->error}; }
  std::vector<int> keys;
  // Kind and key share one number: kind 1 with key 9 is stored as 1009.
  void key(JWindow *, KeyboardEvent *e) { keys.push_back(e->kind * 1000 + e->key); }
};

JArgList TopList(int x, int y, int cw, int ch) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_CLIENT_WIDTH, cw);
  list.add(WA_CLIENT_HEIGHT, ch);
  return list;
}

// Width and height here are outer sizes, borders included, whereas TopList gives the size of the
// client area.
JArgList ChildList(int x, int y, int w, int h) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_WIDTH, w);
  list.add(WA_HEIGHT, h);
  return list;
}

class WindowGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    journal.clear();
  }
  // A shown top-level window, deleted at the end of the test unless already gone.
  Recorder *top(int cw = 240, int ch = 160, int x = 40, int y = 40) {
    JArgList list = TopList(x, y, cw, ch);
    Recorder *r = Recorder::make(nullptr, &list, "top");
    r->show(true);
    Settle();
    tops.push_back(r->getWindow());
    // Creating and showing the window may have made entries of its own, so a test starts counting
    // from an empty journal.
    journal.clear();
    return r;
  }
  void TearDown() override {
    // Handles are kept instead of object pointers because a test may already have deleted the
    // window; a dead handle can be looked up, a dead pointer cannot.
    for (HWND h : tops) {
      JWindow *w = WindowFromHandle(h);
      if (w && IsWindow(h)) delete w;
    }
    PumpPending();
  }
  std::vector<HWND> tops;
};

TEST_F(WindowGui, ATopLevelWindowFromItsClientSize) {
  JArgList list = TopList(50, 60, 200, 100);
  list.add(WA_RESIZE_BORDER, false);
  list.add(WA_BACKGROUND, 0x00FF00ul);
  JWindow *w = MakeWindow(nullptr, &list);
  tops.push_back(w->getWindow());
  ASSERT_NE(nullptr, w->getWindow());
  EXPECT_EQ(w, WindowFromHandle(w->getWindow()));
  LONG_PTR style = GetWindowLongPtrW(w->getWindow(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  // Turning off the resize border also takes away the minimize and maximize boxes.
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  EXPECT_FALSE(w->isMapped()); // top-level windows wait for show
  EXPECT_FALSE(IsWindowVisible(w->getWindow()));
  RECT frame = {0, 0, 200, 100};
  // The frame is computed from the style the window really has, so the expected outer size follows
  // the system's metrics instead of fixed numbers. FALSE stands for a window without a menu.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE, 0);
  EXPECT_EQ(frame.right - frame.left, w->Width());
  EXPECT_EQ(frame.bottom - frame.top, w->Height());
  EXPECT_EQ(200, w->width());
  EXPECT_EQ(100, w->height());
  EXPECT_EQ(JRECT(0, 0, 200, 100), w->getClientRect());

  w->show(true);
  Settle();
  EXPECT_TRUE(IsWindowVisible(w->getWindow()));
  JRECT wr = w->getWindowRect();
  EXPECT_EQ(wr.left, w->X());
  EXPECT_EQ(wr.top, w->Y());
  EXPECT_EQ(JString("JWindow"), w->className());
  SaveWindowBmp(w->getWindow(), L"window_top_level");
  EXPECT_EQ(RGB(0, 255, 0), WindowPixel(w->getWindow(), 100, 50));
}

TEST_F(WindowGui, ChildrenFromAttributeLists) {
  Recorder *t = top();
  JArgList framed = ChildList(10, 20, 80, 30);
  framed.add(WA_BORDERWIDTH, short(1));
  // Colours are COLORREF values with red in the low byte, so 0x0000FF is red.
  framed.add(WA_BORDER_COLOR, 0x0000FFul);
  framed.add(WA_BACKGROUND, 0xFFFFFFul);
  Recorder *a = Recorder::make(t, &framed, "a");
  JArgList shadowed = ChildList(100, 20, 80, 40);
  shadowed.add(WA_SHADOW_STYLE, short(EDGE_SUNKEN));
  Recorder *b = Recorder::make(t, &shadowed, "b");
  JArgList hidden = ChildList(10, 100, 20, 20);
  hidden.add(WA_IS_MAPPED, false);
  Recorder *c = Recorder::make(t, &hidden, "c");
  Settle();

  EXPECT_EQ((std::vector<std::string>{"top insertChild a", "top insertChild b", "top insertChild c"}), journal);
  EXPECT_EQ(3, t->numChild());
  EXPECT_EQ(b, t->child(1));
  // Child numbers start at 0 in order of creation, so the third child is 2 even though it is
  // hidden.
  EXPECT_EQ(2, c->childNum());
  EXPECT_EQ(t, b->getParent());
  EXPECT_EQ(t, c->getTopLevel());

  LONG_PTR as = GetWindowLongPtrW(a->getWindow(), GWL_STYLE);
  // Unlike a top-level window, a child is visible from creation unless WA_IS_MAPPED says
  // otherwise.
  EXPECT_TRUE((as & (WS_CHILD | WS_VISIBLE | WS_BORDER)) == (WS_CHILD | WS_VISIBLE | WS_BORDER));
  EXPECT_EQ(10, a->X());
  EXPECT_EQ(20, a->Y());
  EXPECT_EQ(80, a->Width());
  // The one pixel border is taken off both sides: 80 - 2 = 78 and 30 - 2 = 28.
  EXPECT_EQ(78, a->width());
  EXPECT_EQ(28, a->height());

  EXPECT_TRUE(GetWindowLongPtrW(b->getWindow(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), b->shadowThick());
  EXPECT_EQ(EDGE_SUNKEN, b->shadowStyle());

  EXPECT_FALSE(IsWindowVisible(c->getWindow()));
  EXPECT_TRUE(IsWindowVisible(a->getWindow()));

  // The border in the border colour, drawn by the window itself; then its background.
  RedrawWindow(t->getWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle();
  SaveWindowBmp(t->getWindow(), L"window_children");
  // The last argument makes the coordinates count from the window's corner, frame included. The
  // framed child is 80 by 30, so (0, 0) and (79, 29) are its extreme corners and (1, 1) is the
  // first client pixel.
  EXPECT_EQ(RGB(255, 0, 0), WindowPixel(a->getWindow(), 0, 0, true));
  EXPECT_EQ(RGB(255, 0, 0), WindowPixel(a->getWindow(), 79, 29, true));
  EXPECT_EQ(RGB(255, 255, 255), WindowPixel(a->getWindow(), 1, 1, true));
  // The sunken edge: shadow colour at the top-left, highlight at the bottom-right.
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), WindowPixel(b->getWindow(), 40, 0, true));
  // Row 39 is the last row of the 40 pixel high child.
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), WindowPixel(b->getWindow(), 40, 39, true));
}

TEST_F(WindowGui, MovesComeBackThroughTheWindowProcedure) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 50, 50);
  JWindow *c = MakeWindow(t, &list);
  Watch watch;
  c->addEventHandler(new ResizeEventHandler<Watch>(&watch, &Watch::resized));
  // The getters are read with no message pumping in between, so the resulting messages must have
  // been handled before move returns.
  c->move(5, 6, 70, 40);
  EXPECT_EQ(5, c->X());
  EXPECT_EQ(6, c->Y());
  EXPECT_EQ(70, c->width());
  EXPECT_EQ(40, c->height());
  // One move with a new size gives exactly one resize event.
  EXPECT_EQ((std::vector<int>{SIZE_RESTORED}), watch.sizeTypes);
  c->resize(30, 20);
  EXPECT_EQ(5, c->X());
  EXPECT_EQ(30, c->Width());

  t->resizeClient(300, 120);
  EXPECT_EQ(300, t->width());
  EXPECT_EQ(120, t->height());
  EXPECT_EQ(JRECT(0, 0, 300, 120), t->getClientRect());

  // The child's client area is expressed in the parent's client coordinates: origin (5, 6), size
  // 30 by 20.
  DCRect mapped = t->mapClientRect(c);
  EXPECT_EQ(DCRect(5, 6, 30, 20), mapped);
  JPOINT p(1, 2);
  c->clientToScreen(&p);
  JRECT cr = c->getWindowRect();
  EXPECT_EQ(JPOINT(cr.left + 1, cr.top + 2), p);
}

TEST_F(WindowGui, DeletingAWindowDeletesItsChildrenFirstEachOutOfItsTabGroup) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 100, 100);
  Recorder *p = Recorder::make(t, &list, "p");
  JArgList small = ChildList(0, 0, 10, 10);
  Recorder *a = Recorder::make(p, &small, "a");
  Recorder *b = Recorder::make(p, &small, "b");
  // Only a is marked, so the journal shows a tab group removal for a and none for b.
  a->setIsInTabGroup(true);
  Watch wp{"p"}, wa{"a"}, wb{"b"};
  p->addEventHandler(new DestroyEventHandler<Watch>(&wp, &Watch::destroyed));
  a->addEventHandler(new DestroyEventHandler<Watch>(&wa, &Watch::destroyed));
  b->addEventHandler(new DestroyEventHandler<Watch>(&wb, &Watch::destroyed));
  // The handles are read now because the objects may not be touched after the delete.
  HWND ha = a->getWindow(), hp = p->getWindow();
  journal.clear();

  // The destroy event of p comes first, while its children still exist; then the children go in
  // index order, and the parent hears last. The tab group call goes to the top-level window, not
  // to p. No "p removeChild" appears, because the Recorder part of p is already gone when the base
  // destructor deletes the children.
  delete p;
  // The top-level's override stands for the tab groups it keeps.
  EXPECT_EQ((std::vector<std::string>{"p DestroyEvent", "top removeFromTabGroup a", "a DestroyEvent",
                                      "b DestroyEvent", "top removeChild"}),
            journal);
  EXPECT_EQ(static_cast<JWindow *>(p), t->lastRemoved);
  EXPECT_FALSE(IsWindow(ha));
  EXPECT_FALSE(IsWindow(hp));
  EXPECT_EQ(0, t->numChild());
}

TEST_F(WindowGui, ChildIndexesFollowRemovals) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 10, 10);
  JWindow *a = MakeWindow(t, &list);
  JWindow *b = MakeWindow(t, &list);
  JWindow *c = MakeWindow(t, &list);
  // Removing index 0 moves the others down: b goes from 1 to 0 and c from 2 to 1.
  delete a;
  EXPECT_EQ(2, t->numChild());
  EXPECT_EQ(0, b->childNum());
  EXPECT_EQ(1, c->childNum());
  EXPECT_EQ(c, t->child(1));
}

TEST_F(WindowGui, CloseOnAChildDeletesTheChildObject) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 10, 10);
  JWindow *c = MakeWindow(t, &list);
  Watch w{"c"};
  c->addEventHandler(new DestroyEventHandler<Watch>(&w, &Watch::destroyed));
  HWND h = c->getWindow();
  journal.clear();
  // The close message deletes the object before SendMessageW returns, so from here on only the
  // saved handle may be used, not c.
  SendMessageW(h, WM_CLOSE, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"c DestroyEvent", "top removeChild"}), journal);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(0, t->numChild());
}

TEST_F(WindowGui, ANativeWindowDestroyedFromOutsideLeavesNoStaleHandle) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 10, 10);
  JWindow *c = MakeWindow(t, &list);
  // This bypasses the object, which survives with a null handle. The calls that follow must cope
  // with that handle, and deleting the object must still take it out of the parent's list.
  DestroyWindow(c->getWindow());
  EXPECT_EQ(nullptr, c->getWindow());
  c->invalidate();
  c->move(1, 1, 5, 5);
  delete c;
  EXPECT_EQ(0, t->numChild());
}

TEST_F(WindowGui, TheMainWindowRefusesToCloseWhileDialogsAreOpen) {
  BoxRecorder boxes;
  JArgList list = TopList(40, 40, 200, 100);
  Watch watch{"main"};
  // This window is not added to tops, since the second close deletes it within the test.
  JWindow *main = MakeWindow(nullptr, &list);
  main->addEventHandler(new DestroyEventHandler<Watch>(&watch, &Watch::destroyed));
  main->show(true);
  app.setMainWindow(main);
  app.setExitCode(7);
  JArgList other = TopList(300, 40, 100, 100);
  JWindow *dialog = MakeWindow(nullptr, &other);
  dialog->show(true);
  Settle();

  // With the dialog still visible the close is turned into a message box, and the main window
  // stays, as the empty journal shows.
  SendMessageW(main->getWindow(), WM_CLOSE, 0, 0);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot exit while dialogs are open!", boxes.lastText());
  EXPECT_EQ("Window Test (01-1022)", boxes.lastTitle());
  EXPECT_TRUE(journal.empty());

  delete dialog;
  SendMessageW(main->getWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"main DestroyEvent"}), journal);
  app.setMainWindow(nullptr);
  MSG msg;
  // The quit message must be taken out of the queue, or a later message loop in this process would
  // find it and stop.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, msg.wParam);
  // The application object is shared by all tests of the program, so its exit code is put back.
  app.setExitCode(0);
}

TEST_F(WindowGui, ShowAndEnableWalkTheTree) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 50, 50);
  Recorder *p = Recorder::make(t, &list, "p");
  Recorder *k = Recorder::make(p, &list, "k");
  Watch watch;
  p->addEventHandler(new ShowEventHandler<Watch>(&watch, &Watch::shown));
  journal.clear();
  p->show(false);
  EXPECT_EQ((std::vector<bool>{false}), watch.shows);
  // The parent's handler runs before the child's.
  EXPECT_EQ((std::vector<std::string>{"p showHandler 0", "k showHandler 0"}), journal);
  EXPECT_FALSE(p->isVisible());
  // Only p was hidden; k counts as invisible because its parent is.
  EXPECT_FALSE(k->isVisible());
  EXPECT_FALSE(p->isMapped());
  EXPECT_FALSE(IsWindowVisible(p->getWindow()));

  journal.clear();
  p->enableWindow(false);
  EXPECT_EQ((std::vector<std::string>{"p enableHandler 0", "k enableHandler 0"}), journal);
  // Disabling works the same way down the tree: k reports no input although enableWindow was
  // called on p.
  EXPECT_FALSE(k->isInputEnabled());
  EXPECT_TRUE(k->showAsDisabled());
  EXPECT_FALSE(p->isEnabled());
  p->enableWindow(true);
  EXPECT_TRUE(k->isInputEnabled());

  // Managing a window shows it again after the show(false) above.
  p->setManaged(true);
  EXPECT_TRUE(p->isManaged());
  EXPECT_TRUE(IsWindowVisible(p->getWindow()));
}

TEST_F(WindowGui, ConfigureAllLaysOutChildrenBeforeParents) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 50, 50);
  Recorder *p = Recorder::make(t, &list, "p");
  Recorder::make(p, &list, "k");
  Recorder::make(t, &list, "q");
  journal.clear();
  t->configureAll(false);
  // The walk goes depth first with siblings in order of creation: k is done before its parent p,
  // then q, and the top-level window last. Showing works the other way round, parent first.
  EXPECT_EQ((std::vector<std::string>{"k configure", "p configure", "q configure", "top configure"}), journal);
}

TEST_F(WindowGui, MessagesBecomeCallsOfTheWindow) {
  Recorder *t = top();
  JArgList list = ChildList(0, 0, 50, 50);
  Recorder *c = Recorder::make(t, &list, "c");
  HWND h = c->getWindow();

  // The low word of wParam is the command id, here 1234, and the high word is the notification
  // code, here 1.
  SendMessageW(h, WM_COMMAND, MAKEWPARAM(1234, 1), 0);
  EXPECT_EQ(1234u, c->lastCommand);
  EXPECT_EQ(1u, c->lastCode);

  // Bit 29 of lParam, 0x20000000, is set while Alt is held down. The handler accepts 'X', so the
  // message is answered with 0.
  EXPECT_EQ(0, SendMessageW(h, WM_SYSKEYDOWN, 'X', 0x20000000));
  EXPECT_EQ('X', c->lastAltKey);
  c->lastAltKey = 0;
  SendMessageW(h, WM_SYSKEYDOWN, 'Y', 0); // without the Alt bit: not asked
  EXPECT_EQ(0, c->lastAltKey);

  c->refuseText = true;
  // The refused text is answered with 1 and the caption stays empty; the handler still gets to see
  // the text.
  EXPECT_EQ(1, SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept out")));
  EXPECT_EQ(L"kept out", c->lastText);
  EXPECT_EQ(JString(), c->getCaption());
  c->refuseText = false;
  SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"let in"));
  EXPECT_EQ(JString("let in"), c->getCaption());

  Watch watch;
  c->addEventHandler(new DeviceEventHandler<Watch>(&watch, &Watch::device));
  c->addEventHandler(new SocketEventHandler<Watch>(&watch, &Watch::socket));
  EXPECT_EQ(1, SendMessageW(h, WM_DEVICECHANGE, 0x8004, 77));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0x8004, 77}}), watch.devices);
  // The socket travels in wParam and the event and error in the low and high words of lParam. The
  // record lists them as kind, socket, error, hence 0x20, 9, 5.
  EXPECT_EQ(0, SendMessageW(h, WM_SOCKET_EVENT, 9, MAKELPARAM(0x20, 5)));
  EXPECT_EQ((std::vector<int>{0x20, 9, 5}), watch.sockets);

  c->setActivateOnClick(false);
  EXPECT_EQ(MA_NOACTIVATE, SendMessageW(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(t->getWindow()),
                                        MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));

  // A list box's Tab comes back to the window as a Tab character.
  c->addEventHandler(new KeyboardEventHandler<Watch>(&watch, &Watch::key, 1));
  SendMessageW(h, WM_VKEYTOITEM, MAKEWPARAM(VK_TAB, 0), 0);
  EXPECT_EQ((std::vector<int>{1000 + 9}), watch.keys);

  // A caption set through a child lands on its top-level window, after printf formatting.
  c->setCaption("%s %d", "Caption", 2);
  EXPECT_EQ(JString("Caption 2"), t->getCaption());
}

TEST_F(WindowGui, AGripAnswersAsTheBottomRightCorner) {
  Recorder *t = top();
  JArgList list = ChildList(100, 100, 16, 16);
  list.add(WA_IS_GRIP_WIN, true);
  JWindow *grip = MakeWindow(t, &list);
  EXPECT_TRUE(grip->isGripWindow());
  EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZENWSE), grip->getCursor());
  // WM_NCHITTEST takes screen coordinates, so the point is built from the window's screen
  // rectangle.
  JRECT r = grip->getWindowRect();
  EXPECT_EQ(HTBOTTOMRIGHT, SendMessageW(grip->getWindow(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 4, r.top + 4)));
  // The cursor message carries the hit code the grip gave above, not HTCLIENT, and the sizing
  // cursor must be chosen for that code too.
  SendMessageW(grip->getWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(grip->getWindow()),
               MAKELPARAM(HTBOTTOMRIGHT, WM_MOUSEMOVE));
  EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZENWSE), GetCursor());
}

TEST_F(WindowGui, PaintingGoesToExposeHandlersAndErasingUsesTheBackground) {
  JArgList list = TopList(40, 40, 120, 80);
  list.add(WA_BACKGROUND, 0xFF0000ul); // blue
  JWindow *w = MakeWindow(nullptr, &list);
  tops.push_back(w->getWindow());
  Watch watch;
  w->addEventHandler(new ExposeEventHandler<Watch>(&watch, &Watch::exposed));
  w->show(true);
  Settle();
  w->expose();
  EXPECT_GE(watch.exposures, 1);
  EXPECT_EQ(JRECT(0, 0, 120, 80), watch.lastRect);
  SaveWindowBmp(w->getWindow(), L"window_expose");
  // (60, 60) lies outside the handler's square and shows the erased background; (20, 20) lies
  // inside it.
  EXPECT_EQ(RGB(0, 0, 255), WindowPixel(w->getWindow(), 60, 60));
  EXPECT_EQ(RGB(0, 128, 0), WindowPixel(w->getWindow(), 20, 20));

  // The false argument puts off the repaint, so the new colour appears through the clear that
  // follows.
  w->setBackground(0x00FFFFul, false); // yellow, painted by clear at once
  w->clear();
  EXPECT_EQ(RGB(255, 255, 0), WindowPixel(w->getWindow(), 60, 60));
  // setForeground returns the previous colour, which is the system's button text colour until it
  // is first set.
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), w->setForeground(0x123456));
  EXPECT_EQ(0x123456ul, w->getForeground());
}

TEST_F(WindowGui, TheFocusRectangleIsDottedTwoPixelsOutside) {
  JArgList list = TopList(40, 40, 60, 60);
  list.add(WA_BACKGROUND, 0xFFFFFFul);
  JWindow *w = MakeWindow(nullptr, &list);
  tops.push_back(w->getWindow());
  w->show(true);
  Settle();
  w->clear();
  {
    // The inner block releases the drawing context before the pixels are read.
    JWinDC dc(w);
    w->drawFocusRect(dc, DCRect(10, 10, 20, 10), true);
  }
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT), white = RGB(255, 255, 255);
  HWND h = w->getWindow();
  SaveWindowBmp(h, L"window_focus_rect", false);
  // The rectangle starts at 10, so the outline starts at 10 - 2 = 8. Every other pixel is set: 8
  // and 10 have the highlight colour and 9 keeps the background.
  EXPECT_EQ(hl, WindowPixel(h, 8, 8));   // corner, 2 outside
  EXPECT_EQ(white, WindowPixel(h, 9, 8));
  EXPECT_EQ(hl, WindowPixel(h, 10, 8));
  EXPECT_EQ(hl, WindowPixel(h, 31, 21)); // opposite corner: 10 + 20 + 1, 10 + 10 + 1
  EXPECT_EQ(white, WindowPixel(h, 9, 9)); // inside the outline
  EXPECT_EQ(white, WindowPixel(h, 32, 21));
}

// A drawing context over a memory bitmap, for dumps.
class MemoryContext : public JDevContext {
public:
  MemoryContext(int w, int h) : JDevContext(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    // The bitmap is made from a screen context because a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with that would have no colours.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(hdc, bitmap);
    RECT r = {0, 0, w, h};
    // Gray serves as a marker: a pixel that is still gray was not written by the dump.
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(hdc, &r, gray);
    DeleteObject(gray);
  }
  ~MemoryContext() override {
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first and the context is deleted last.
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  HBITMAP bitmap;
  HGDIOBJ old;
};

TEST_F(WindowGui, ADumpCopiesTheWindowAndTurnsChildrenWithoutBackgroundBlackOnWhite) {
  JArgList list = TopList(40, 40, 100, 60);
  list.add(WA_BACKGROUND, 0x0000FFul); // red
  JWindow *w = MakeWindow(nullptr, &list);
  tops.push_back(w->getWindow());
  JArgList childList = ChildList(20, 10, 40, 30);
  childList.add(WA_BACKGROUND, 0x00FF00ul); // green
  JWindow *c = MakeWindow(w, &childList);
  c->setPrintBackground(false);
  w->show(true);
  Settle();
  w->expose();
  c->expose();

  MemoryContext dc(140, 100);
  // The copy starts at (5, 5), so window pixel (x, y) lands at (5 + x, 5 + y). The child covers 20
  // to 59 across and 10 to 39 down, which puts window pixel (30, 20) inside it.
  w->dump(dc, 0, 5, 5, true);
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc.getHDC(), 5 + 2, 5 + 2));
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc.getHDC(), 5 + 30, 5 + 20)); // child background became white
  EXPECT_EQ(RGB(128, 128, 128), GetPixel(dc.getHDC(), 2, 2));          // outside the copy

  c->show(false);
  Settle();
  MemoryContext hidden(10, 10);
  c->dump(hidden, 0, 0, 0, true); // a hidden window dumps nothing
  EXPECT_EQ(RGB(128, 128, 128), GetPixel(hidden.getHDC(), 1, 1));
}

struct Thrower {
  bool hardware = false;
  void onResize(JWindow *, ResizeEvent *) {
    // Writing through null raises a hardware exception instead of a C++ one; volatile keeps the
    // write from being optimised away.
    if (hardware) *static_cast<int volatile *>(nullptr) = 1;
    throw TavikException(1, "Layout failed.");
  }
};

TEST_F(WindowGui, AnExceptionInAHandlerIsShownAndGoesNoFurther) {
  struct Case {
    bool hardware;
    char const *shown;
  } cases[] = {{false, "Layout failed."}, {true, "EXCEPTION_ACCESS_VIOLATION(c0000005)"}};
  Recorder *t = top();
  for (auto &c : cases) {
    // A new recorder for each case starts the box count at 0 again.
    BoxRecorder boxes;
    Thrower thrower{c.hardware};
    JArgList list = ChildList(0, 0, 20, 20);
    JWindow *w = MakeWindow(t, &list);
    w->addEventHandler(new ResizeEventHandler<Thrower>(&thrower, &Thrower::onResize));
    // The resize sends WM_SIZE, message 5, and the handler throws while that message is being
    // handled. The exception must end in the window procedure and not come out of resize.
    w->resize(30, 30);
    ASSERT_EQ(1u, boxes.count()) << c.shown;
    // A find result of 0 means that the text begins with this sentence.
    EXPECT_EQ(0u, boxes.lastText().find("Error while handling window message 5.\n\n")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastText().find(c.shown)) << boxes.lastText();
    // The new size is kept although the handler failed.
    EXPECT_EQ(30, w->Width());
    delete w;
  }
}

TEST_F(WindowGui, DeferredMovesApplyTogether) {
  Recorder *t = top(300, 200);
  JArgList list = ChildList(0, 0, 10, 10);
  JWindow *a = MakeWindow(t, &list);
  JWindow *b = MakeWindow(t, &list);
  JWindow *c = MakeWindow(t, &list);
  {
    // The batch is applied when the object leaves the block.
    JDeferPos batch(t);
    EXPECT_TRUE(batch.isOpen());
    batch.move(a, 5, 6, 50, 40);
    // Without a size the window keeps the one it has, and resize in turn keeps the position.
    batch.move(b, 100, 10);
    batch.resize(c, 33, 22);
    batch.move(nullptr, 1, 1, 1, 1); // ignored
    EXPECT_EQ(0, a->X());             // nothing moves before the batch ends
  }
  EXPECT_EQ(DCRect(5, 6, 50, 40), DCRect(a->X(), a->Y(), a->Width(), a->Height()));
  EXPECT_EQ(DCRect(100, 10, 10, 10), DCRect(b->X(), b->Y(), b->Width(), b->Height()));
  EXPECT_EQ(DCRect(0, 0, 33, 22), DCRect(c->X(), c->Y(), c->Width(), c->Height()));

  JDeferPos batch(t);
  batch.move(a, DCRect(7, 8, 0, 20)); // no width: hidden, not sized to 0
  batch.move(b, DCRect(1, 2, 3, 4));
  batch.show(c, false);
  // Ending the batch by hand lets the test look at the closed object before it is destroyed.
  batch.endDefer();
  EXPECT_FALSE(batch.isOpen());
  EXPECT_FALSE(IsWindowVisible(a->getWindow()));
  // The width is still the 50 of the first batch, so a window hidden for lack of room comes back
  // with its old size.
  EXPECT_EQ(50, a->Width());
  EXPECT_TRUE(IsWindowVisible(b->getWindow()));
  EXPECT_EQ(DCRect(1, 2, 3, 4), DCRect(b->X(), b->Y(), b->Width(), b->Height()));
  EXPECT_FALSE(IsWindowVisible(c->getWindow()));
}

TEST_F(WindowGui, LimitingTheMouseClipsItToTheClientArea) {
  Recorder *t = top();
  t->limitMouse(true);
  RECT clip;
  GetClipCursor(&clip);
  JPOINT origin(0, 0);
  t->clientToScreen(&origin);
  // ClipCursor works in screen coordinates, so the client area is moved by the screen position of
  // its origin before the comparison.
  EXPECT_EQ(JRECT(origin.x, origin.y, origin.x + t->width(), origin.y + t->height()), JRECT(clip));
  EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), t->getCursor());
  // The clip rectangle belongs to the whole desktop, so the pointer would stay confined if it were
  // not released.
  t->limitMouse(false);
  GetClipCursor(&clip);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), clip.right - clip.left);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), t->getCursor());
}

TEST_F(WindowGui, CompressingMotionKeepsTheLastMove) {
  Recorder *t = top();
  // Moves already waiting would be counted too, so the queue is emptied before the three are
  // posted.
  PumpPending();
  HWND h = t->getWindow();
  PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  MouseEvent e;
  EXPECT_EQ(3, t->compressMotionEvents(&e));
  EXPECT_EQ(JPOINT(30, 40), e.point);
  EXPECT_EQ(4, e.kind);
  // The first call took all the moves out of the queue, so nothing is left to count.
  EXPECT_EQ(0, t->compressMotionEvents(&e));
}

// A window with a message area of its own, as main windows and dialogs have.
class Panel : public JWindow {
public:
  JMessageWin *messages = nullptr;
  // Returns null until a message window has been assigned.
  JMessageWin *getMessageWin() override { return messages; }
};

TEST_F(WindowGui, MessagesGoToTheNearestMessageWindow) {
  JArgList list = TopList(40, 40, 300, 120);
  Panel *panel = new Panel;
  panel->init(nullptr, &list);
  tops.push_back(panel->getWindow());
  JArgList bottom = ChildList(0, 90, 300, 30);
  panel->messages = MakeMessageWin(panel, &bottom);
  panel->messages->add(10, SIDE_RIGHT);
  JArgList inner = ChildList(10, 10, 100, 60);
  // The window that prints sits two levels below the panel, so its output has to climb through a
  // plain window that has no message area.
  JWindow *deep = MakeWindow(MakeWindow(panel, &inner), &inner);
  panel->show(true);
  Settle();
  JProgressBar *field0 = panel->messages->field(0);
  JProgressBar *field1 = panel->messages->field(1);

  // The code is printed as a two digit and a four digit part, so ERRCODE(1, 13) gives (01-0013).
  // Errors go to field 0 in white on red.
  deep->err_printf(ERRCODE(1, 13), "Pusher %s stalled", "P2");
  EXPECT_EQ(JString("(01-0013) Pusher P2 stalled"), field0->getText());
  EXPECT_EQ(0x0000FFul, field0->getBackground());
  EXPECT_EQ(0xFFFFFFul, field0->getForeground());

  // A warning names its field itself and is written in black on yellow.
  deep->warn_printf(1, ERRCODE(12, 7), "Low disk");
  EXPECT_EQ(JString("(12-0007) Low disk"), field1->getText());
  EXPECT_EQ(0x00FFFFul, field1->getBackground());
  EXPECT_EQ(0x000000ul, field1->getForeground());

  deep->mprintf(1, 0x112233, 0x445566, "%d%%", 40);
  EXPECT_EQ(JString("40%"), field1->getText());
  EXPECT_EQ(0x445566ul, field1->getBackground());
  // Printing without colours sets the button colours again, so the colours of the previous message
  // do not stick.
  deep->mprintf(1, "plain");
  EXPECT_EQ(BUTTON_FACE_COLOR, field1->getBackground());
  EXPECT_EQ(BUTTON_TEXT_COLOR, field1->getForeground());
  deep->mprintf(9, "no such field"); // writes nothing
  SaveWindowBmp(panel->getWindow(), L"window_messages");

  // A press of any button on any window clears field 0 first.
  SendMessageW(deep->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
  SendMessageW(deep->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(0, panel->messages->getMessageLength(0));
  // Field 1 keeps "plain", which is 5 characters long; the press clears field 0 alone.
  EXPECT_EQ(5, panel->messages->getMessageLength(1));

  // Without a message window the output goes nowhere and nothing breaks.
  JArgList alone = TopList(40, 200, 50, 50);
  JWindow *lone = MakeWindow(nullptr, &alone);
  tops.push_back(lone->getWindow());
  lone->err_printf(ERRCODE(1, 1), "nowhere");
  lone->mshow_progress(0, 50);
  lone->clearMessageWin();
}

// ---------------------------------------------------------------- saved placement

class Placed : public JWindow {
public:
  int tab = 0;
  int getInitialTab() override { return tab; }
};

// The key contains the program's file name without folder and extension: a path ending in
// \tests.exe gives tests. Programs with different names therefore keep separate placements.
std::wstring KeyPath(JString const &className) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring program(self);
  program = program.substr(program.find_last_of(L'\\') + 1);
  program = program.substr(0, program.find_last_of(L'.'));
  return std::wstring(L"Software\\Tolvaran\\6.0\\") + program + L"\\" + static_cast<wchar_t *>(className);
}

// The 64 byte buffer is cut to the size actually read, so a caller can check the exact length. A
// missing value, or one too large for the buffer, gives an empty vector.
std::vector<uint8_t> ReadDialogRect(std::wstring const &key, DWORD *type) {
  std::vector<uint8_t> data(64);
  DWORD size = static_cast<DWORD>(data.size());
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Dialog Rect", RRF_RT_ANY, type, data.data(), &size) !=
      ERROR_SUCCESS)
    return {};
  data.resize(size);
  return data;
}

// A failed ASSERT leaves only this helper, not the test that called it.
void WriteDialogRect(std::wstring const &key, std::vector<uint8_t> const &bytes) {
  HKEY k;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                                           nullptr));
  RegSetValueExW(k, L"Dialog Rect", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(k);
}

class PlacementGui : public WindowGui {
protected:
  void SetUp() override {
    WindowGui::SetUp();
    key = KeyPath(JString("(anonymous namespace)::Placed"));
    // A key left behind by an interrupted run would change the first load, so it is removed before
    // the test as well.
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
  }
  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    WindowGui::TearDown();
  }
  // The two flags choose separately whether position and size come from the registry; 11, 12 and
  // the 100 by 50 client area apply where they do not.
  Placed *make(bool pos, bool size) {
    JArgList list = TopList(11, 12, 100, 50);
    list.add(WA_USE_REGISTRY_POS, pos);
    list.add(WA_USE_REGISTRY_SIZE, size);
    Placed *p = new Placed;
    p->init(nullptr, &list);
    tops.push_back(p->getWindow());
    return p;
  }
  std::wstring key;
};

TEST_F(PlacementGui, StoredAsTwentyBytesUnderTheProgramAndClassName) {
  Placed *p = make(false, false);
  // The tab is not passed to storeRegistry, which gets it through the getInitialTab override.
  p->tab = 3;
  p->move(70, 80, 300, 200);
  EXPECT_EQ(JString(key.c_str()), p->getModuleSubkey());
  ASSERT_TRUE(p->storeRegistry());
  DWORD type = 0;
  std::vector<uint8_t> bytes = ReadDialogRect(key, &type);
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  // Five 32 bit integers make the 20 bytes: x, y, outer width, outer height and tab.
  EXPECT_EQ(ByteWriter().i32(70).i32(80).i32(300).i32(200).i32(3).get(), bytes) << HexDump(bytes);
}

TEST_F(PlacementGui, ASavedPlacementIsTakenAtCreation) {
  WriteDialogRect(key, ByteWriter().i32(120).i32(130).i32(320).i32(210).i32(2).get());
  Placed *both = make(true, true);
  EXPECT_EQ(120, both->X());
  EXPECT_EQ(130, both->Y());
  EXPECT_EQ(320, both->Width());
  EXPECT_EQ(210, both->Height());
  Placed *posOnly = make(true, false);
  EXPECT_EQ(120, posOnly->X());
  // The stored 320 must not be taken here; the width follows from the client size in the list.
  EXPECT_NE(320, posOnly->Width());
  Placed *sizeOnly = make(false, true);
  EXPECT_EQ(11, sizeOnly->X());
  EXPECT_EQ(320, sizeOnly->Width());

  Placed *loaded = make(false, false);
  ASSERT_TRUE(loaded->loadRegistry());
  EXPECT_EQ(120, loaded->X()); // position and tab only
  EXPECT_NE(320, loaded->Width());
}

// A registry key's name holds at most 255 characters.
class PlacedWindowWithANameTooLongForARegistryKeyXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX : public JWindow {};

TEST_F(PlacementGui, AFailedStoreIsReported) {
  BoxRecorder boxes;
  JArgList list = TopList(11, 12, 100, 50);
  auto *w = new PlacedWindowWithANameTooLongForARegistryKeyXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX;
  w->init(nullptr, &list);
  tops.push_back(w->getWindow());
  // The class name becomes part of the key path, so the key cannot be created and the store
  // returns false after showing one box.
  EXPECT_FALSE(w->storeRegistry());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Window Test (01-1024)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store window options.\n\n")) << boxes.lastText();
}

TEST_F(PlacementGui, OffScreenPlacesAndBadValues) {
  BoxRecorder boxes;
  WindowRegistryInfo info;
  Placed *p = make(false, false);
  // A window that was never saved is a normal case, so the load fails without a box.
  EXPECT_FALSE(p->loadRegistry(&info)); // nothing saved: silent
  EXPECT_EQ(0u, boxes.count());

  // A point on no monitor comes back as (0, 0).
  WriteDialogRect(key, ByteWriter().i32(-30000).i32(-30000).i32(100).i32(100).i32(1).get());
  ASSERT_TRUE(p->loadRegistry(&info));
  EXPECT_EQ(0, info.x);
  EXPECT_EQ(0, info.y);
  EXPECT_EQ(1, info.initialTab);

  // A value too short to be a placement is refused with the load error, not half used.
  WriteDialogRect(key, ByteWriter().i32(5).i32(6).get());
  EXPECT_FALSE(p->loadRegistry(&info));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Window Test (01-1023)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load window options.\n\n"));

  // 24 bytes is too long, and it is refused like the short value: the length must match and extra
  // bytes are not ignored. The box count goes from 1 to 2.
  WriteDialogRect(key, std::vector<uint8_t>(24, 1));
  EXPECT_FALSE(p->loadRegistry(&info));
  EXPECT_EQ(2u, boxes.count());
}
} // namespace
