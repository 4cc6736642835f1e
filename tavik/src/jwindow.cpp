/*
 * Wraps a native window in an object that keeps its own copy of place, size, style and colours,
 * and owns its child windows and event handlers. A window is built in steps: init takes the
 * argument list, creates the native window and then registers with the parent, and the destructor
 * takes this apart in a fixed order. Requests a window cannot answer itself, such as tab groups or
 * message output, climb the parent chain until a class overrides them. Placement is kept in the
 * registry under the class name. The native handle is null before creation, so many methods test
 * it and then work on the stored fields alone.
 */
#include <tavik/jwindow.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jregistry.h>
#include "widgetbridge.h"
#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Keeps the compiler from assuming that a member was called on a real object:
// a few operations are documented as safe on a null window.
template <class T> T const *Opaque(T const *p) {
  // The empty instruction claims to read and change the pointer, so the optimizer must forget that
  // it came from "this" and keeps the null test that follows.
  asm("" : "+r"(p));
  return p;
}

// Registry errors that only mean "nothing saved yet".
bool IsMissing(TavikException const &e) { return e.number == ERROR_FILE_NOT_FOUND; }

// Whether the screen point lies on any monitor.
bool OnSomeMonitor(int x, int y) {
  POINT p = {x, y};
  // The flag makes a point outside all monitors give null; the other flags would give the nearest
  // or the primary monitor instead.
  return MonitorFromPoint(p, MONITOR_DEFAULTTONULL) != nullptr;
}
} // namespace

JParentData::~JParentData() {}

// The destructor resets this when it names the window being deleted, so it does not outlive that
// window.
JWindow *JWindow::high_win;
JToolTip *JWindow::tool_tip;
// The same shared handle as ARROW_CURSOR, loaded here since the two globals
// live in different files, whose load order is not fixed.
HCURSOR JWindow::hDefaultCursor = LoadCursorW(nullptr, IDC_ARROW);
// loadRegistry and storeRegistry share this value name; a change here makes placements saved
// earlier unreachable.
wchar_t const JWindow::DIALOG_RECT_VALUE[] = L"Dialog Rect";

// Each field is judged alone, and one that is out of range leaves the caller's value in place. On
// a 1920 by 1080 screen, a saved x of -5 and y of 100 keep X as it was and set Y to 100. A width
// or height of zero is refused too.
void ApplySavedPlacement(WindowRegistryInfo const &saved, bool usePos, bool useSize, int screenWidth,
                         int screenHeight, SavedPlacement &placement) {
  if (usePos) {
    if (saved.x >= 0 && saved.x <= screenWidth) placement.X = saved.x;
    if (saved.y >= 0 && saved.y < screenHeight) placement.Y = saved.y;
  }
  if (useSize) {
    if (saved.width > 0 && saved.width <= screenWidth) placement.Width = saved.width;
    if (saved.height > 0 && saved.height <= screenHeight) placement.Height = saved.height;
  }
}

// Zero means "not given". A given outer size wins and the client size follows from it; otherwise
// the outer size is built from the client size. With a frame of 16 by 39, Width 0 and clientWidth
// 400 give Width 416, while Height 300 gives clientHeight 261. Both axes are decided separately.
void ComputeWindowSize(int frameWidth, int frameHeight, int &Width, int &Height, int &clientWidth,
                       int &clientHeight) {
  if (Width)
    clientWidth = Width - frameWidth;
  else
    Width = clientWidth + frameWidth;
  if (Height)
    clientHeight = Height - frameHeight;
  else
    Height = clientHeight + frameHeight;
}

namespace {
// Run-time class names of some compilers begin with the kind of type ("class
// X"); ours do not, and a blank inside a name ("Table<int, int>") belongs to it.
JString WithoutLeadingKeyword(JString const &name) {
  // The blank at the end of each word matters: without it a class called "classifier" would lose
  // its first letters.
  for (char const *word : {"class ", "struct ", "union ", "enum "}) {
    JString keyword(word);
    if (name.beginsWith(keyword)) return name(keyword.length(), name.length());
  }
  return name;
}
} // namespace

// The key is the common subkey, the program name and the class name joined by backslashes, so all
// windows of one class in one program share a single entry.
JString WindowRegistryKey(wchar_t const *program, JString const &className) {
  JString type = WithoutLeadingKeyword(className);
  std::string narrow;
  // The class name is narrowed character by character because the format below takes it as %s,
  // while the other two parts are wide strings for %U.
  for (int i = 0; i < type.length(); ++i) narrow += NarrowChar(type[i]);
  JString key;
  key.set("%U\\%U\\%s", TOLVARAN_SUBKEY, program, narrow.c_str());
  return key;
}

// Maps a hit-test code to a cursor. Opposite edges and opposite corners share one, as they resize
// along the same line. Null means that there is no choice here, as for the caption or for a client
// area that is not the window's own.
HCURSOR CursorForHitTest(int hitTest, bool ownClientArea, HCURSOR clientCursor) {
  switch (hitTest) {
  case HTCLIENT: return ownClientArea ? clientCursor : nullptr;
  case HTLEFT:
  case HTRIGHT: return SIZEWE_CURSOR;
  case HTTOP:
  case HTBOTTOM: return SIZENS_CURSOR;
  case HTTOPLEFT:
  case HTBOTTOMRIGHT: return SIZENWSE_CURSOR;
  case HTTOPRIGHT:
  case HTBOTTOMLEFT: return SIZENESW_CURSOR;
  }
  return nullptr;
}

// Turns an upright arrow by 135 degrees about its tip at (0, 0), so that it points up and left
// like the usual pointer. With y growing downwards, (10, -10) becomes (0, 14), (-10, -10) becomes
// (14, 0) and the shaft corner (3, -20) becomes (12, 16).
void DumpPointerOutline(JPOINT out[8]) {
  // The last point repeats the first, so a plain polyline closes the outline.
  static int const arrow[8][2] = {{0, 0},     {10, -10}, {3, -10},  {3, -20},
                                  {-3, -20}, {-3, -10}, {-10, -10}, {0, 0}};
  double const angle = 3 * M_PI / 4;
  double c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < 8; ++i) {
    double x = arrow[i][0], y = arrow[i][1];
    // Rounding, not truncation, keeps both halves of the arrow alike: the 14.14 and the near-zero
    // results of the rotation land on the nearest pixel.
    out[i] = JPOINT(static_cast<int>(std::lround(x * c - y * s)), static_cast<int>(std::lround(x * s + y * c)));
  }
}

// ---------------------------------------------------------------- life

JWindow::JWindow()
    : style(WS_CLIPSIBLINGS | WS_CLIPCHILDREN), exStyle(0), visible(true), destroying(false), doubleClicks(false),
      mapped(true), managed(true), accel(nullptr), accelEnabled(true), printBackground(true), modifiedCount(0),
      modifiedEnabled(true), inputEnabled(true), showDisabled(true), inTabGroup(false), borderWidth(0),
      resizeBorder(true), parentData(nullptr), user1(0), user2(0), childIndex(-1), winX(0), winY(0), winWidth(0),
      winHeight(0), clientX(0), clientY(0), clientWidth(0), clientHeight(0), background(BUTTON_FACE_COLOR),
      foreground(BUTTON_TEXT_COLOR), borderColor(BORDER_COLOR), windowOrgX(0), windowOrgY(0), viewportOrgX(0),
      viewportOrgY(0), windowExtX(1), windowExtY(1), viewportExtX(1), viewportExtY(1), mapMode(MM_TEXT),
      initialTab(0), enterLeave(false), useRegistryPos(false), useRegistrySize(false), eraseBackgroundFlag(true),
      gripWindow(false), modifiedOnChange(true), hwnd(nullptr), cursor(hDefaultCursor), parent(nullptr),
      owner(nullptr), classAtom(def_class.getAtom()), activateOnClick(true), shadowThickness(0), shadowEdge(0),
      addToTabGroupFlag(false) {}

// The order counts here: handlers hear of the end first, while the children and the native window
// still exist, then the children go, then the link to the parent, and the native window after
// that. Parts of derived classes are already gone, so virtual calls made here reach the versions
// of this class.
JWindow::~JWindow() {
  // Stops _showTree and _enableTree from calling hooks on a window that is half gone.
  destroying = true;
  DestroyEvent destroyed(this);
  callHandlers(&destroyed);
  if (high_win == this) high_win = nullptr;
  // A window that goes while its tip is shown gets no leave notice to close it.
  if (tip_owner == this) closeToolTip();

  // Children go first, each out of its tab group; they leave no trace in our
  // list while we walk it, since their parent is cleared before they go.
  for (int i = 0; i < children.count; ++i) {
    JWindow *c = children[i];
    // This goes to the forwarding version of this class, which climbs through our own parent. That
    // link must therefore still be set, which is why we leave the parent only after this loop.
    if (c->inTabGroup) removeFromTabGroup(c);
    c->parent = nullptr;
    delete c;
  }
  children.clear();
  // When the parent is the one deleting us it has cleared this link already, so its list is not
  // changed during its own walk.
  if (parent) parent->_removeChild(this);

  // The window owns its parent data, see setParentData.
  delete parentData;
  parentData = nullptr;
  if (accel) DestroyAcceleratorTable(accel);
  accel = nullptr;

  // While destroying, the window procedure gives the native window's last
  // messages the default road; WM_DESTROY still ends the program for the main window.
  if (hwnd) DestroyWindow(hwnd);
  hwnd = nullptr;
  cursor = nullptr;
  owner = nullptr;

  // The handlers belong to the window and are released last, after DestroyWindow has sent its
  // final messages.
  for (int i = 0; i < handlers.count; ++i) delete handlers[i];
  handlers.clear();
}

// The argument list must be read before _create, which takes style, size and menu choices from the
// fields. The parent needs its native window by then, since its handle becomes the container.
// insertChild runs last, so the parent's hook sees a child that has been created and is already in
// the list.
void JWindow::init(JWindow *p, JArgList *list) {
  parent = p;
  setValues(list);
  _create();
  if (parent) {
    parent->_addChild(this);
    parent->insertChild(this, list);
  }
}

// The constructor is kept for subclasses; plain windows come from here.
struct PlainWindowMaker {
  static JWindow *make() { return new JWindow(); }
};

// The result lives on the heap and has to: the destructor of a parent deletes its children, and
// closeHandler deletes the window itself. A window without a parent has no such owner.
JWindow *MakeWindow(JWindow *parent, JArgList *list) {
  JWindow *w = PlainWindowMaker::make();
  w->init(parent, list);
  return w;
}

// Settles the final style, derives whichever sizes were not given and creates the native window.
// Changes to the style fields after this point do not reach the native window by themselves.
void JWindow::_create() {
  HMENU menu = nullptr;
  // A subclass fills in both handles. The accelerator table is kept in the object and destroyed
  // with it.
  makeMenu(menu, accel);
  // Only a width of exactly 1 gets the native border.
  if (borderWidth == 1) style |= WS_BORDER;
  if (parent) {
    style |= WS_CHILD;
    // A mapped child becomes visible as soon as it is created; a top-level window waits for show.
    if (mapped) style |= WS_VISIBLE;
    if (shadowEdge) {
      exStyle |= WS_EX_CLIENTEDGE;
      shadowThickness = static_cast<short>(SHADOW_WIDTH);
    }
  } else {
    // A popup keeps the style it was given; anything else without a parent becomes a regular
    // framed window, less the resizing parts when resizeBorder is off.
    if (!(style & WS_POPUP)) {
      style |= WS_OVERLAPPEDWINDOW;
      if (!resizeBorder) style &= ~(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }
    mapped = false;
  }
  // Native ownership is between top-level windows, so an owner that is a child is replaced by the
  // window at the top of its tree.
  if (owner) owner = owner->getTopLevel();

  RECT frame = {0, 0, 0, 0};
  // Starting from an empty client rectangle, the result is the frame alone: edges of -8, -31, 8
  // and 8 make it 16 wide and 39 high.
  AdjustWindowRectEx(&frame, style, menu != nullptr, exStyle);
  ComputeWindowSize(frame.right - frame.left, frame.bottom - frame.top, winWidth, winHeight, clientWidth,
                    clientHeight);
  clientX = clientY = 0;

  HWND container = parent ? parent->hwnd : owner ? owner->hwnd : nullptr;
  // The object itself travels as the creation parameter, which is how the window procedure can
  // find it for messages sent before this call returns.
  HWND made = CreateWindowExW(exStyle, MAKEINTATOM(classAtom), caption, style, winX, winY, winWidth, winHeight,
                              container, menu, nullptr, this);
  // On failure the handle is left alone and the object lives on without a native window.
  if (made) hwnd = made;
  setBackground(background, false);
}

// Keeps the rule that a child's childIndex equals its place in the list.
void JWindow::_addChild(JWindow *c) {
  children.add(c);
  c->childIndex = children.count - 1;
}

// The hook runs while the child is still listed, so an override can use its index. Afterwards the
// later children move up and are renumbered: taking number 1 out of four turns 2 and 3 into 1 and
// 2.
void JWindow::_removeChild(JWindow *c) {
  removeChild(c);
  int at = children.removeItem(c);
  if (at < 0) return;
  for (int i = at; i < children.count; ++i) children[i]->childIndex = i;
}

// ---------------------------------------------------------------- virtual operations

int JWindow::getInitialTab() { return 0; }

// Counts changes instead of keeping a flag: three calls with true give 3. False resets the count,
// and so does true while counting is disabled.
void JWindow::setIsModified(bool modified) {
  if (modified && modifiedEnabled)
    ++modifiedCount;
  else
    modifiedCount = 0;
}

bool JWindow::getIsModified() { return modifiedCount > 0; }
void JWindow::dumpHandler(int) {}
JString JWindow::getPrintText(int) { return JString(); }

// Climbs until an ancestor overrides this. A tree without a message window gives null, and
// writeMessage then drops the text.
JMessageWin *JWindow::getMessageWin() { return parent ? parent->getMessageWin() : nullptr; }

bool JWindow::setTextHandler(wchar_t const *) { return false; }
void JWindow::enterLeaveHandler(bool) {}
void JWindow::enableHandler(bool) {}
void JWindow::showHandler(bool) {}
void JWindow::sizeHandler(unsigned) {}
void JWindow::activateHandler(bool) {}
void JWindow::enableDoubleClicks(bool enable) { doubleClicks = enable; }
void JWindow::setFocus() { SetFocus(hwnd); }
// Returns -1 when no window up the chain keeps tab groups; a top-level window that does overrides
// this and the three methods that follow the same path.
int JWindow::addTabGroup() { return parent ? parent->addTabGroup() : -1; }

void JWindow::addToTabGroup(JWindow *w) {
  if (parent) parent->addToTabGroup(w);
}

void JWindow::removeFromTabGroup(JWindow *w) {
  if (parent) parent->removeFromTabGroup(w);
}

void JWindow::setTab(int group, int item) {
  if (parent) parent->setTab(group, item);
}

void JWindow::addedHandlerHandler(EventHandler *) {}
void JWindow::removedHandlerHandler(EventHandler *) {}
JString JWindow::toString(char const *) { return JString(); }
void JWindow::reconfigureContainer() {}
void JWindow::makeMenu(HMENU &, HACCEL &) {}
void JWindow::configure(bool) {}

// Entries apply in list order, so a later one wins. This matters for styles: the plain style entry
// replaces the whole value and drops what an earlier add entry had put in. Unknown attributes are
// passed over.
void JWindow::setValues(JArgList *list) {
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_X) winX = v;
    else if (id == WA_Y) winY = v;
    else if (id == WA_WIDTH) winWidth = v;
    else if (id == WA_HEIGHT) winHeight = v;
    else if (id == WA_CLIENT_WIDTH) clientWidth = v;
    else if (id == WA_CLIENT_HEIGHT) clientHeight = v;
    else if (id == WA_SHADOW_STYLE) {
      // A shadow edge brings the default thickness with it. A thickness given later in the list
      // replaces it here, but _create sets the default again for a child with an edge.
      shadowEdge = v;
      if (shadowEdge) shadowThickness = static_cast<short>(SHADOW_WIDTH);
    } else if (id == WA_SHADOW_THICK) shadowThickness = v;
    else if (id == WA_BACKGROUND) background = static_cast<unsigned long>(v);
    else if (id == WA_FOREGROUND) foreground = static_cast<unsigned long>(v);
    else if (id == WA_BORDER_COLOR) borderColor = static_cast<unsigned long>(v);
    else if (id == WA_WINDOWS_STYLE) style = v;
    else if (id == WA_WINDOWS_EXSTYLE) exStyle = v;
    else if (id == WA_ADD_WINDOWS_STYLE) style |= static_cast<unsigned long>(v);
    else if (id == WA_BORDERWIDTH) borderWidth = v;
    else if (id == WA_IS_MAPPED) mapped = v;
    else if (id == WA_IS_MANAGED) managed = v;
    else if (id == WA_RESIZE_BORDER) resizeBorder = v;
    else if (id == WA_CLASS_ATOM) classAtom = v;
    else if (id == WA_ENABLE_IS_MODIFIED) modifiedEnabled = v;
    else if (id == WA_ADD_TO_TAB_GROUP) addToTabGroupFlag = v;
    else if (id == WA_SHOW_DISABLED) showDisabled = v;
    else if (id == WA_ENTER_LEAVE_ENABLED) enterLeave = v;
    else if (id == WA_USE_REGISTRY_POS) useRegistryPos = v;
    else if (id == WA_USE_REGISTRY_SIZE) useRegistrySize = v;
    else if (id == WA_ERASE_BACKGROUND) eraseBackgroundFlag = v;
    else if (id == WA_IS_GRIP_WIN) {
      gripWindow = v;
      if (gripWindow) cursor = SIZENWSE_CURSOR;
    } else if (id == WA_MODIFIED_ON_CHANGE) modifiedOnChange = v;
  }
  // Done after the loop, so a valid saved placement beats coordinates from the list wherever they
  // stood in it.
  if (useRegistryPos || useRegistrySize) applySavedPlacement();
}

void JWindow::applySavedPlacement() {
  WindowRegistryInfo saved;
  if (!loadRegistry(&saved)) return;
  // Seeded with the current values, so fields that are refused or not asked for come back
  // unchanged.
  SavedPlacement p = {winX, winY, winWidth, winHeight};
  ApplySavedPlacement(saved, useRegistryPos, useRegistrySize, ScreenWidth(), ScreenHeight(), p);
  winX = p.X;
  winY = p.Y;
  winWidth = p.Width;
  winHeight = p.Height;
  // The tab is restored even when just the position or just the size was asked for.
  initialTab = saved.initialTab;
}

void JWindow::menuHandler(unsigned, unsigned) {}
bool JWindow::altKeyHandler(int) { return false; }
void JWindow::initMenuHandler(unsigned, HMENU) {}
void JWindow::removeChild(JWindow *) {}
void JWindow::insertChild(JWindow *, JArgList *) {}
// The object is gone after this call, so a caller must not touch it again.
void JWindow::closeHandler() { delete this; }

LRESULT JWindow::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- tree

JWindow *JWindow::getParent() const {
  // This and the next two getters may be called through a null pointer and then return null. They
  // must stay non-virtual, since a virtual call would read the object first.
  JWindow const *self = Opaque(this);
  return self ? self->parent : nullptr;
}

JWindow *JWindow::getOwner() const {
  JWindow const *self = Opaque(this);
  return self ? self->owner : nullptr;
}

HWND JWindow::getWindow() const {
  JWindow const *self = Opaque(this);
  return self ? self->hwnd : nullptr;
}

// Follows parents, not owners: an owned dialog is its own top-level window.
JWindow *JWindow::getTopLevel() {
  JWindow *w = this;
  while (w->parent) w = w->parent;
  return w;
}

void JWindow::mapChild(int i, bool shown) {
  if (i >= 0 && i < children.count) children[i]->show(shown);
}

// Takes over the data and deletes the previous one. The test for the same pointer keeps a repeated
// call from deleting what it is about to store.
void JWindow::setParentData(JParentData *data) {
  if (data == parentData) return;
  delete parentData;
  parentData = data;
}

// ---------------------------------------------------------------- geometry

void JWindow::move(int px, int py, int w, int h, bool repaint) {
  // Without a native window the values are just stored, and _create uses them later as the
  // starting placement.
  winX = px;
  winY = py;
  winWidth = w;
  winHeight = h;
  if (hwnd) MoveWindow(hwnd, px, py, w, h, repaint);
}

void JWindow::move(int px, int py, bool repaint) { move(px, py, winWidth, winHeight, repaint); }

void JWindow::resize(int w, int h, bool repaint) { move(winX, winY, w, h, repaint); }

void JWindow::resizeClient(int w, int h, bool repaint) {
  // The live window is asked for its style, which may have changed since creation; before creation
  // the fields stand in.
  DWORD s = hwnd ? static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) : style;
  DWORD ex = hwnd ? static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)) : exStyle;
  RECT r = {0, 0, w, h};
  AdjustWindowRectEx(&r, s, hasMenu(), ex);
  // The adjusted rectangle starts at negative coordinates, so the size is a difference: a client
  // area of 400 by 300 with edges of 8, 31, 8 and 8 gives 408 - (-8) = 416 by 308 - (-31) = 339.
  resize(r.right - r.left, r.bottom - r.top, repaint);
}

JRECT JWindow::getClientRect() const {
  RECT r = {0, 0, 0, 0};
  if (hwnd) GetClientRect(hwnd, &r);
  return r;
}

JRECT JWindow::getWindowRect() const {
  RECT r = {0, 0, 0, 0};
  if (hwnd) GetWindowRect(hwnd, &r);
  return r;
}

// Gives the other window's client area in the client coordinates of this one. Both windows need a
// native handle.
DCRect JWindow::mapClientRect(JWindow *other) const {
  RECT r = {0, 0, 0, 0};
  GetClientRect(other->hwnd, &r);
  // The rectangle is passed as two points, its top-left and bottom-right corners, hence the 2.
  MapWindowPoints(other->hwnd, hwnd, reinterpret_cast<POINT *>(&r), 2);
  DCRect d;
  d.fromCorners(r.left, r.top, r.right, r.bottom);
  return d;
}

void JWindow::clientToScreen(JPOINT *p) const {
  POINT pt = *p;
  ClientToScreen(hwnd, &pt);
  *p = pt;
}

// Children come before their parent, so a container can lay itself out from children that are
// already configured.
void JWindow::configureAll(bool force) {
  for (int i = 0; i < children.count; ++i) children[i]->configureAll(force);
  configure(force);
}

// Runs from the nearest container outwards, the way a change of size spreads; the window itself is
// not included.
void JWindow::reconfigureContainers() {
  for (JWindow *p = parent; p; p = p->parent) p->reconfigureContainer();
}

void JWindow::setCoord(HDC hdc) const {
  // The mapping mode is chosen first because the extents below have an effect only in the
  // isotropic and anisotropic modes. In MM_TEXT, the default, they are ignored and just the
  // origins count.
  SetMapMode(hdc, mapMode);
  SetViewportOrgEx(hdc, viewportOrgX, viewportOrgY, nullptr);
  SetViewportExtEx(hdc, viewportExtX, viewportExtY, nullptr);
  SetWindowOrgEx(hdc, windowOrgX, windowOrgY, nullptr);
  SetWindowExtEx(hdc, windowExtX, windowExtY, nullptr);
}

// ---------------------------------------------------------------- appearance

COLORREF JWindow::setBackground(COLORREF colour, bool repaint) {
  COLORREF old = background;
  background = colour;
  if (repaint) invalidate(true);
  return old;
}

COLORREF JWindow::setForeground(COLORREF colour) {
  COLORREF old = foreground;
  foreground = colour;
  return old;
}

COLORREF JWindow::setBorderColor(COLORREF colour, bool redraw) {
  COLORREF old = borderColor;
  borderColor = colour;
  // The border lies outside the client area, so the frame flag is needed to have it redrawn; the
  // last flag does it before the call returns.
  if (redraw && hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  return old;
}

void JWindow::setShadowStyle(short s) {
  shadowEdge = s;
  if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// A null handle would invalidate every window of the desktop.
void JWindow::invalidate(bool erase) {
  if (hwnd) InvalidateRect(hwnd, nullptr, erase);
}

void JWindow::invalidate(DCRect const &r, bool erase) {
  if (!hwnd) return;
  // DCRect stores an origin and a size, while the system call wants the two corners.
  RECT corners = r.corners();
  InvalidateRect(hwnd, &corners, erase);
}

// Repaints the window before returning, unlike invalidate, which leaves the painting to a later
// paint message.
void JWindow::expose() {
  if (!hwnd) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void JWindow::update() {
  if (hwnd) UpdateWindow(hwnd);
}

// Fills the client area directly, without a paint message; what is erased comes back only at the
// next repaint.
void JWindow::clear() {
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

void JWindow::scroll(int dx, int dy, unsigned flags) {
  if (!hwnd) return;
  // Null rectangles mean the whole client area. With dy of -20 the content moves up by 20 pixels,
  // and the strip uncovered at the bottom is erased and then painted at once by UpdateWindow.
  ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr, flags | SW_ERASE | SW_INVALIDATE);
  UpdateWindow(hwnd);
}

void JWindow::scroll(DCRect const &r, int dx, int dy, unsigned flags) {
  if (!hwnd) return;
  RECT area = r.corners();
  // The same rectangle serves as the scrolled area and as the clip, so no pixels are moved out
  // over its surroundings.
  ScrollWindowEx(hwnd, dx, dy, &area, &area, nullptr, nullptr, flags | SW_ERASE | SW_INVALIDATE);
  UpdateWindow(hwnd);
}

void JWindow::scroll(JPOINT const &offset, unsigned flags) { scroll(offset.x, offset.y, flags); }

// Draws a dotted frame with a gap of one pixel around r. For a rectangle at (10, 10) of 50 by 20
// the frame runs from 8 to 61 across and from 8 to 31 down. Without the highlight the same dots
// are drawn in the background colour, which wipes an earlier frame.
void JWindow::drawFocusRect(JWinDC &dc, DCRect const &r, bool highlighted) {
  HDC hdc = dc.getHDC();
  COLORREF colour = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : background;
  int left = r.x - 2, top = r.y - 2;
  int right = r.x + r.width + 1, bottom = r.y + r.height + 1;
  // Every other pixel of the outline, counted from the top-left corner.
  auto dot = [&](int px, int py) {
    if (((px - left) + (py - top)) % 2 == 0) SetPixel(hdc, px, py, colour);
  };
  for (int px = left; px <= right; ++px) {
    dot(px, top);
    dot(px, bottom);
  }
  // The corners belong to the loop above, so this one starts and ends one pixel inside.
  for (int py = top + 1; py < bottom; ++py) {
    dot(left, py);
    dot(right, py);
  }
}

void JWindow::eraseBackground(HDC hdc) {
  if (!eraseBackgroundFlag) return;
  RECT r;
  // Limits the fill to the part that has to be repainted.
  GetClipBox(hdc, &r);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

// Returns false when nothing was drawn: for a top-level window, one without a native window, or
// one with neither border nor shadow.
bool JWindow::drawBorder() {
  if (!parent || !hwnd || (!borderWidth && shadowThickness <= 0)) return false;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // A window context has its origin at the outer top-left corner, so the screen rectangle is
  // reduced to its size.
  RECT r = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
  HDC dc = GetWindowDC(hwnd);
  if (borderWidth == 1) {
    HBRUSH brush = CreateSolidBrush(borderColor);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
  }
  if (shadowThickness > 0) {
    // Moves the shadow edge inside the border; with a border width of 0 the rectangle stays as it
    // is.
    InflateRect(&r, -borderWidth, -borderWidth);
    DrawEdge(dc, &r, static_cast<UINT>(shadowEdge), BF_RECT);
  }
  ReleaseDC(hwnd, dc);
  return true;
}

// ---------------------------------------------------------------- visibility, enabling, focus

void JWindow::show(bool shown) { showAs(shown ? SW_SHOW : SW_HIDE); }

// Handlers and hooks hear of the change before the native window changes, so isWindowVisible can
// still give the old answer inside them. The mapped flag changes on this window alone, while
// visible is set through the whole tree below it.
void JWindow::showAs(int showCommand) {
  bool shown = showCommand != SW_HIDE;
  mapped = shown;
  ShowEvent e(this, shown);
  callHandlers(&e);
  _showTree(shown, true);
  if (hwnd) ShowWindow(hwnd, showCommand);
}

void JWindow::_showTree(bool shown, bool recurse) {
  if (destroying) return;
  visible = shown;
  showHandler(shown);
  if (!recurse) return;
  for (int i = 0; i < children.count; ++i) children[i]->_showTree(shown, true);
}

void JWindow::setManaged(bool m) {
  managed = m;
  show(m);
}

// The system also wants every ancestor to be visible, so this can be false for a window whose own
// visible flag is set.
bool JWindow::isWindowVisible() const { return hwnd && IsWindowVisible(hwnd); }

void JWindow::enableWindow(bool enable) {
  if (hwnd) EnableWindow(hwnd, enable);
}

// Updates the flags and calls the hooks from this window down; enabling the native window is the
// task of enableWindow.
void JWindow::_enableTree(bool enable) {
  if (destroying) return;
  inputEnabled = enable;
  enableHandler(enable);
  for (int i = 0; i < children.count; ++i) children[i]->_enableTree(enable);
}

bool JWindow::isEnabled() const { return hwnd && IsWindowEnabled(hwnd); }
bool JWindow::isFocus() const { return hwnd && GetFocus() == hwnd; }
void JWindow::clearFocus() { SetFocus(nullptr); }

void JWindow::setFocusToTop() {
  HWND top = getTopLevel()->hwnd;
  if (top) SetFocus(top);
}

void JWindow::activateOwner() {
  if (!owner) return;
  HWND top = owner->getTopLevel()->hwnd;
  // A top-level window that is already active is left alone.
  if (top && GetActiveWindow() != top) SetActiveWindow(top);
}

// ---------------------------------------------------------------- modified counting

void JWindow::clearAllModified() {
  setIsModified(false);
  for (int i = 0; i < children.count; ++i) children[i]->clearAllModified();
}

bool JWindow::isAnyModified() {
  // getIsModified is virtual, so an override that judges by its content counts here as well. The
  // search stops at the first modified window.
  if (getIsModified()) return true;
  for (int i = 0; i < children.count; ++i)
    if (children[i]->isAnyModified()) return true;
  return false;
}

int JWindow::getAnyModifiedCount() {
  // A window whose override reports a change without keeping a count adds 1. A parent with a count
  // of 3 and one such child give 4.
  int total = modifiedCount > 0 ? modifiedCount : (getIsModified() ? 1 : 0);
  for (int i = 0; i < children.count; ++i) total += children[i]->getAnyModifiedCount();
  return total;
}

// ---------------------------------------------------------------- message output

void JWindow::writeMessage(int field, COLORREF text, COLORREF back, JString const &line) {
  JMessageWin *mw = getMessageWin();
  if (mw) MessageWinWrite(mw, field, text, back, line);
}

// Writes an error in white on red (the lowest byte of a colour is red), beeps and logs it. On a
// null window it does nothing, not even log; without a message window the beep and the log entry
// still come.
void JWindow::_err_printf(int field, ERRCODE e, char const *fmt, va_list args) {
  if (!Opaque(this)) return;
  JString text, line;
  // The text is formatted on its own and then inserted as an argument, so a percent sign in it is
  // not read as a format again.
  text._vsprint(fmt, args);
  // Module 1 with number 23 shows as "(01-0023)" before the text.
  line.set("(%02d-%04d) %S", e.module, e.number, &text);
  writeMessage(field, 0xFFFFFF, 0x0000FF, line);
  Beep(MB_ICONHAND);
  LogPrintf("ERROR(%02d-%04d) %S\n", e.module, e.number, &text);
}

void JWindow::err_printf(ERRCODE e, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _err_printf(0, e, fmt, args);
  va_end(args);
}

void JWindow::err_printf(int field, ERRCODE e, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _err_printf(field, e, fmt, args);
  va_end(args);
}

void JWindow::_warn_printf(int field, ERRCODE e, char const *fmt, va_list args) {
  if (!Opaque(this)) return;
  JString text, line;
  text._vsprint(fmt, args);
  line.set("(%02d-%04d) %S", e.module, e.number, &text);
  // Black on yellow: with red in the lowest byte, 0x00FFFF is red plus green.
  writeMessage(field, 0x000000, 0x00FFFF, line);
  Beep(MB_OK);
  LogPrintf("WARNING(%02d-%04d) %S\n", e.module, e.number, &text);
}

void JWindow::warn_printf(ERRCODE e, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _warn_printf(0, e, fmt, args);
  va_end(args);
}

void JWindow::warn_printf(int field, ERRCODE e, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _warn_printf(field, e, fmt, args);
  va_end(args);
}

void JWindow::_mprintf(int field, unsigned long text, unsigned long back, char const *fmt, va_list args) {
  if (!Opaque(this)) return;
  JString line;
  line._vsprint(fmt, args);
  writeMessage(field, text, back, line);
}

void JWindow::_mprintf(int field, char const *fmt, va_list args) { _mprintf(field, 0, 0, fmt, args); }

void JWindow::mprintf(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _mprintf(0, 0, 0, fmt, args);
  va_end(args);
}

void JWindow::mprintf(int field, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _mprintf(field, 0, 0, fmt, args);
  va_end(args);
}

void JWindow::mprintf(int field, unsigned long text, unsigned long back, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _mprintf(field, text, back, fmt, args);
  va_end(args);
}

void JWindow::mshow_progress(int index, double value) {
  if (!Opaque(this)) return;
  JMessageWin *mw = getMessageWin();
  if (mw) MessageWinProgress(mw, index, value);
}

void JWindow::clearMessageWin() {
  if (!Opaque(this)) return;
  JMessageWin *mw = getMessageWin();
  // The write is skipped when the field is already empty.
  if (mw && MessageWinLength(mw, 0) > 0) MessageWinWrite(mw, 0, 0, 0, JString());
}

// ---------------------------------------------------------------- saved placement

JString JWindow::getModuleSubkey() const {
  // The registry object is needed here just for the program name; no key is opened.
  JRegistry registry;
  return WindowRegistryKey(registry.getProgramName(), className());
}

// Fills info only on success, so a caller's values survive a failure. A missing entry is normal on
// a first run and returns false quietly; other errors show a message first.
bool JWindow::loadRegistry(WindowRegistryInfo *info) {
  try {
    JRegistry registry;
    registry.openKey(HKEY_CURRENT_USER, WindowRegistryKey(registry.getProgramName(), className()));
    WindowRegistryInfo saved;
    int n = registry.loadValue(DIALOG_RECT_VALUE, &saved, sizeof saved);
    // A shorter value is not a placement of ours: refuse it rather than use half of it.
    if (n != static_cast<int>(sizeof saved))
      throw TavikException(10, 0, "Incorrect size of %d for %U", n, DIALOG_RECT_VALUE);
    // The monitor may be gone since the placement was saved. Only the top-left corner is tested,
    // and when it lies nowhere the window goes to (0, 0).
    if (!OnSomeMonitor(saved.x, saved.y)) saved.x = saved.y = 0;
    *info = saved;
    return true;
  } catch (TavikException &e) {
    if (!IsMissing(e)) e.popupMessage(ERRCODE(1, 1023), "Could not load window options.");
    return false;
  }
}

// Takes the position and the tab but leaves the size fields alone.
bool JWindow::loadRegistry() {
  WindowRegistryInfo saved;
  if (!loadRegistry(&saved)) return false;
  winX = saved.x;
  winY = saved.y;
  initialTab = saved.initialTab;
  return true;
}

bool JWindow::storeRegistry() {
  // The values come from the stored fields, and a subclass supplies the tab through its override
  // of getInitialTab. The layout must match what loadRegistry reads, since a size that differs is
  // refused there.
  WindowRegistryInfo info = {winX, winY, winWidth, winHeight, getInitialTab()};
  try {
    JRegistry registry;
    registry.createKey(HKEY_CURRENT_USER, WindowRegistryKey(registry.getProgramName(), className()));
    registry.storeValue(DIALOG_RECT_VALUE, &info, sizeof info);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1024), "Could not store window options.");
    return false;
  }
}

// ---------------------------------------------------------------- handlers

EventHandler *JWindow::_addEventHandler(EventHandler *handler) {
  addedHandlerHandler(handler);
  handlers.add(handler);
  return handler;
}

// Takes the handler out of the list but does not delete it; from then on the caller is responsible
// for it.
void JWindow::_removeEventHandler(EventHandler *handler) {
  removedHandlerHandler(handler);
  handlers.removeItem(handler);
}

int JWindow::callHandlers(Event *event) {
  // Each handler present when the walk reaches it is asked, also after one took
  // the event; handlers added on the way are asked too.
  int taken = 0;
  for (int i = 0; i < handlers.count; ++i)
    if (handlers[i]->callHandler(this, event)) ++taken;
  return taken;
}

bool JWindow::hasIOHandlers() const {
  for (int i = 0; i < handlers.count; ++i)
    if (handlers[i]->iSIOHandler()) return true;
  return false;
}

// ---------------------------------------------------------------- cursor and mouse

void JWindow::setCursor(HCURSOR c) {
  // Stored as the window's own cursor and also shown at once, without waiting for the mouse to
  // move.
  cursor = c;
  SetCursor(c);
}

void JWindow::limitMouse(bool on) {
  if (on && hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // The clip rectangle is in screen coordinates, which the null target window stands for.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT *>(&r), 2);
    ClipCursor(&r);
    setCursor(CROSS_CURSOR);
  } else {
    // Turning it off, or having no native window, frees the pointer and goes back to the arrow.
    setCursor(ARROW_CURSOR);
    ClipCursor(nullptr);
  }
}

bool JWindow::isPointerInWindow() const {
  if (!hwnd) return false;
  POINT p;
  RECT r;
  GetCursorPos(&p);
  // Tests the whole window with its frame, and does not notice another window lying on top.
  GetWindowRect(hwnd, &r);
  return PtInRect(&r, p) != 0;
}

// Takes all waiting mouse moves for this window out of the queue and puts the newest into the
// event. With three waiting it returns 3 and the event holds the third; with none the event stays
// as it was.
int JWindow::compressMotionEvents(MouseEvent *event) {
  if (!hwnd) return 0;
  MSG msg, last = {};
  int removed = 0;
  while (PeekMessageW(&msg, hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    last = msg;
    ++removed;
  }
  if (removed && event) *event = MouseEvent(this, last.message, last.wParam, last.lParam);
  return removed;
}

// ---------------------------------------------------------------- others

JString JWindow::getCaption() const {
  if (!hwnd) return JString();
  int n = GetWindowTextLengthW(hwnd);
  JString text(n, L' ');
  // The size passed includes the terminating null.
  int got = GetWindowTextW(hwnd, text, n + 1);
  // The length asked for beforehand can be larger than the text that is really copied, so the rest
  // is cut off.
  text.trunc(got);
  return text;
}

void JWindow::setCaption(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  setCaption(text);
}

// Called on a child, this changes the title of its top-level window, whereas getCaption reads the
// text of the window it is called on.
void JWindow::setCaption(JString const &text) {
  HWND top = getTopLevel()->hwnd;
  if (top) SetWindowTextW(top, text);
}

JString JWindow::className() const {
  // Gives the class of the actual object, not of this base. The saved placement is filed under
  // this name, so renaming a class makes its windows lose theirs.
  char const *raw = typeid(*this).name();
  int status = 0;
  char *plain = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  // The raw name, such as "7JWindow" for JWindow, is the fallback when it cannot be made readable.
  JString name(status == 0 && plain ? plain : raw);
  // The readable name was allocated by the call above and is ours to free; freeing null does
  // nothing.
  std::free(plain);
  return name;
}

LRESULT JWindow::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return hwnd ? SendMessageW(hwnd, message, wParam, lParam) : 0;
}

// A child's menu handle is its control id, not a menu.
HMENU JWindow::getMenu() const { return hwnd && !(style & WS_CHILD) ? GetMenu(hwnd) : nullptr; }

// The switch is kept on the top-level window, so a call on any child affects the whole tree.
void JWindow::enableAccel(bool e) { getTopLevel()->accelEnabled = e; }

void JWindow::printTree(int depth) {
  JString indent(depth * 4, L' ');
  JString name = className();
  Printf("%Sthis=%p hwnd=%08x cls='%S'\n", &indent, this, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hwnd)),
         &name);
  for (int i = 0; i < children.count; ++i) children[i]->printTree(depth + 1);
}

// Copies the window to another context with its top-left corner at (px, py). Flag 1 includes the
// frame, 2 leaves the children out and 4 adds the mouse pointer. The top call copies the screen
// pixels, children included; the walk below it redraws children that print without their
// background and calls their hooks.
void JWindow::dump(JDevContext &dc, int flags, int px, int py, bool top) {
  if (!hwnd || !IsWindowVisible(hwnd)) return;
  HDC target = dc.getHDC();
  if (top) {
    bool whole = (flags & 1) != 0;
    HDC source = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
    BitBlt(target, px, py, winWidth, winHeight, source, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, source);
    if (whole) {
      // From here on, positions are relative to the client area inside the frame.
      POINT origin = {0, 0};
      ClientToScreen(hwnd, &origin);
      RECT wr;
      GetWindowRect(hwnd, &wr);
      // The shift is the thickness of the frame: with 8 at the left and 31 at the top, children
      // are placed from (px + 8, py + 31).
      px += origin.x - wr.left;
      py += origin.y - wr.top;
    }
  } else {
    // A child's position is relative to its parent's client area, so the offsets add up on the way
    // down.
    px += winX;
    py += winY;
    if (!printBackground) {
      // Through a monochrome bitmap: the background becomes white, the rest black.
      HDC source = GetDC(hwnd);
      HDC mono = CreateCompatibleDC(source);
      HBITMAP bits = CreateBitmap(clientWidth, clientHeight, 1, 1, nullptr);
      HGDIOBJ old = SelectObject(mono, bits);
      // When colour goes to monochrome, pixels equal to the source's background colour turn into
      // ones and the others into zeros. This must be set before the copy.
      SetBkColor(source, background);
      BitBlt(mono, 0, 0, clientWidth, clientHeight, source, 0, 0, SRCCOPY);
      // On the way back zeros take the text colour and ones the background colour of the target,
      // so both are set for this copy and restored afterwards.
      COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
      COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
      BitBlt(target, px + borderWidth, py + borderWidth, clientWidth, clientHeight, mono, 0, 0, SRCCOPY);
      SetTextColor(target, oldText);
      SetBkColor(target, oldBack);
      // A bitmap cannot be deleted while it is selected, so the old one goes back first.
      SelectObject(mono, old);
      DeleteObject(bits);
      DeleteDC(mono);
      ReleaseDC(hwnd, source);
    }
  }
  if (!(flags & 2)) {
    for (int i = 0; i < children.count; ++i) {
      JWindow *c = children[i];
      if (!c->mapped) continue;
      // The hook gets 1 before the child and everything inside it is drawn, and 2 afterwards.
      c->dumpHandler(1);
      c->dump(dc, flags, px, py, false);
      c->dumpHandler(2);
    }
  }
  // Done once, by the top call, and last, so the pointer lies over everything else.
  if (top && (flags & 4)) {
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(hwnd, &pointer);
    JPOINT outline[8];
    DumpPointerOutline(outline);
    POINT points[8];
    // The tip of the outline is its zero point, so adding the pointer's client position puts the
    // tip exactly where the mouse points.
    for (int i = 0; i < 8; ++i) points[i] = {outline[i].x + pointer.x + px, outline[i].y + pointer.y + py};
    Polyline(target, points, 8);
  }
}
