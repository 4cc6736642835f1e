/*
 * Shows child windows as pages under a row of tabs and swaps them when a tab is pressed. Each page
 * carries a JTab as its parent data, made in insertChild, and drawing, layout and hit tests find
 * it again through getTab. A press goes through mouseHandler to setCurTab, which hides the old
 * page, shows the new one, asks for a redraw and sends a TabEvent. TabMetrics supplies the
 * geometry to both configure and draw, so the pages fit inside the drawn frame. While configure
 * runs, inConfigure keeps the resize it causes from starting it again.
 */
#include <tavik/jtabwin.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <algorithm>

JTab::JTab() : x(0), y(0), width(0), height(0), color(GetSysColor(COLOR_BTNFACE)), resize(0), tabGroup(-1) {}
JTab::~JTab() {}

TabEvent::TabEvent(JTabWin *w, JString const &n, int i) : Event(1, w), name(n), index(i) {}

// ---------------------------------------------------------------- arithmetic

JPOINT TabMetrics::pageOrigin() const {
  // The page starts below the tab row. With a text height of 16, padY and bevel of 2 and a page
  // inset of 7, the origin is (7, 31).
  int a = pageInset();
  return JPOINT(a, textHeight + 2 * (padY + bevel) + a);
}

SIZE TabMetrics::pageArea(int w, int h) const {
  int a = pageInset();
  // This is the inverse of naturalSize and must change together with it. With the same values, a
  // 400 by 300 window leaves 386 by 262 for a page, and naturalSize turns that back into 400 by
  // 300.
  SIZE s = {w - 2 * a, h - 2 * (padY + bevel + a) - textHeight};
  return s;
}

SIZE TabMetrics::naturalSize(int pageWidth, int pageHeight) const {
  int a = pageInset();
  SIZE s = {pageWidth + 2 * a, pageHeight + textHeight + 2 * (bevel + padY + a)};
  return s;
}

DCRect TabMetrics::frame(int w, int h) const {
  return DCRect(outerMargin, frameTop(), w - 2 * outerMargin, h - 2 * (bevel + padY) - 2 * outerMargin - textHeight);
}

DCRect TabMetrics::tabRect(int x, int nameWidth) const {
  // A name 40 wide with a bevel of 2 and padX of 5 gives a tab 54 wide.
  return DCRect(x, outerMargin, nameWidth + 2 * (bevel + padX), tabHeight());
}

// ---------------------------------------------------------------- life

JTabWin::JTabWin()
    : inConfigure(true), textHeight(0), font(DEFAULT_VAR_FONT), nextTabX(10), bevel(2), tabGap(5), innerMargin(5),
      outerMargin(0), padX(5), padY(2), curTab(0) {
  // The text height is measured here because the metrics need it before there is a window.
  // inConfigure starts out true, so resize events are ignored until the first configure() has run.
  JDisplayInfo display;
  display.setFont(font);
  int w = 0;
  display.stringExtent(L"A", &w, &textHeight);
  shadowEdge = 0;
}

// The font is shared: it is only let go, never deleted.
JTabWin::~JTabWin() { font = nullptr; }

JTabWin *MakeTabWin(JWindow *parent, JArgList *args) {
  JTabWin *t = new JTabWin();
  t->init(parent, args);
  return t;
}

void JTabWin::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ExposeEventHandler<JTabWin>(this, &JTabWin::exposeHandler));
  addEventHandler(new MouseEventHandler<JTabWin>(this, &JTabWin::mouseHandler, Event::MOUSE_LEFT | Event::MOUSE_PRESS));
  addEventHandler(new ResizeEventHandler<JTabWin>(this, &JTabWin::resizeHandler));
}

void JTabWin::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_OUTER_MARGIN) {
      outerMargin = v;
      // Tabs already placed keep their position, so the outer margin has to be set before pages
      // are inserted; a later change would start the next tab at the left again.
      nextTabX = outerMargin + 10;
    } else if (id == WA_INNER_MARGIN) {
      innerMargin = v;
    }
  }
}

TabMetrics JTabWin::metrics() const {
  TabMetrics m = {textHeight, bevel, tabGap, innerMargin, outerMargin, padX, padY};
  return m;
}

// ---------------------------------------------------------------- pages

void JTabWin::insertChild(JWindow *page, JArgList *args) {
  wchar_t const *name = nullptr;
  bool resize = false;
  // Null arguments are allowed and give a page with an empty name that keeps its own size.
  for (int i = 0; args && i < args->numArg(); ++i) {
    if (args->attr(i) == WA_TAB_NAME) name = args->val(i);
    else if (args->attr(i) == WA_TAB_RESIZE) resize = args->val(i);
  }
  JTab *tab = new JTab();
  tab->name = name ? name : L"";
  int w = 0, h = 0;
  {
    JDisplayInfo display;
    display.setFont(font);
    display.stringExtent(tab->name, &w, &h);
  }
  DCRect r = metrics().tabRect(nextTabX, w);
  tab->x = r.x;
  tab->y = r.y;
  tab->width = r.width;
  tab->height = r.height;
  tab->resize = resize;
  // Tabs are laid out once, from left to right: a tab at 10 with width 54 and a gap of 5 puts the
  // next one at 69.
  nextTabX = r.x + r.width + tabGap;
  JWindow *top = getTopLevel();
  // Without a top-level window the tab belongs to no group, which -1 stands for.
  tab->tabGroup = top ? top->addTabGroup() : -1;
  page->setParentData(tab);
  // curTab starts at 0, so the first page stays visible and later ones are hidden until they are
  // chosen.
  if (page->childNum() != curTab) page->show(false);
}

// A null page, or one whose parent data is not a JTab, gives null, and callers have to test for
// it.
JTab *JTabWin::getTab(JWindow *page) const { return page ? dynamic_cast<JTab *>(page->getParentData()) : nullptr; }

JTab *JTabWin::getTab(int index) const {
  // An index out of range gives null, so draw() can pass curTab even when there are no pages.
  return index >= 0 && index < numChild() ? getTab(child(index)) : nullptr;
}

JWindow *JTabWin::getCurTabWin() const { return curTab >= 0 && curTab < numChild() ? child(curTab) : nullptr; }

JString JTabWin::getCurTabName() const {
  JTab *tab = getTab(curTab);
  return tab ? tab->name : JString();
}

void JTabWin::setCurTab(int index, bool notify) {
  if (index < 0 || index >= numChild()) return;
  if (index != curTab) {
    // The old page is hidden before curTab is overwritten. Its index is checked because it may no
    // longer name a child.
    if (curTab >= 0 && curTab < numChild()) child(curTab)->show(false);
    curTab = index;
    child(curTab)->show(true);
    invalidate(true);
  }
  // Handlers are told even when the tab was already current, so pressing the same tab twice sends
  // two events.
  if (!notify) return;
  TabEvent e(this, getCurTabName(), index);
  callHandlers(&e);
}

// ---------------------------------------------------------------- layout

void JTabWin::reconfigureContainer() {
  // Zero means "not set" to configure(), which then works the size out again from the pages.
  clientWidth = 0;
  clientHeight = 0;
  configure(false);
}

void JTabWin::configure(bool) {
  inConfigure = true;
  TabMetrics m = metrics();
  // Each dimension is filled in separately, so a given width survives while the height is
  // computed. The largest page width and height count, even if they come from different pages.
  if (clientWidth == 0 || clientHeight == 0) {
    int widest = 0, highest = 0;
    for (int i = 0; i < numChild(); ++i) {
      widest = std::max(widest, child(i)->Width());
      highest = std::max(highest, child(i)->Height());
    }
    SIZE natural = m.naturalSize(widest, highest);
    if (clientWidth == 0) clientWidth = natural.cx;
    if (clientHeight == 0) clientHeight = natural.cy;
  }
  resizeClient(clientWidth, clientHeight, true);
  JPOINT origin = m.pageOrigin();
  SIZE area = m.pageArea(clientWidth, clientHeight);
  JDeferPos moves(this);
  for (int i = 0; i < numChild(); ++i) {
    JWindow *page = child(i);
    JTab *tab = getTab(page);
    // Pages without the resize flag are moved but keep their own size.
    if (tab && tab->resize)
      moves.move(page, origin.x, origin.y, area.cx, area.cy);
    else
      moves.move(page, origin.x, origin.y);
  }
  inConfigure = false;
  moves.endDefer();
}

void JTabWin::resizeHandler(JWindow *, ResizeEvent *) {
  if (!inConfigure) configure(false);
}

// ---------------------------------------------------------------- drawing and input

void JTabWin::exposeHandler(JWindow *, ExposeEvent *) { draw(); }

void JTabWin::draw() {
  if (!hwnd) return;
  JWinDC dc(this);
  for (int i = 0; i < numChild(); ++i)
    if (i != curTab) drawTab(dc, i);
  // The order matters: the frame goes over the other tabs, and the current tab is drawn last so
  // that it can cover the frame's top edge.
  dc.drawShadow(metrics().frame(clientWidth, clientHeight), 5, 2);
  drawTab(dc, curTab);
}

void JTabWin::drawTab(int index) {
  if (!hwnd) return;
  JWinDC dc(this);
  drawTab(dc, index);
}

void JTabWin::drawTab(JDevContext &dc, int index) {
  JTab *tab = getTab(index);
  if (!tab) return;
  int x = tab->x, y = tab->y, w = tab->width, h = tab->height;
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Each pass draws one pixel further in, with light on the left and top and shadow on the right.
  // No bottom edge is drawn, since the frame lies there.
  for (int k = 0; k < bevel; ++k) {
    dc.setPen(highlight, PS_SOLID, 0);
    dc.drawLine(x + k, y + h - bevel + k, x + k, y + k);
    dc.drawLine(x + k, y + k, x + w - 1 - k, y + k);
    dc.setPen(shadow, PS_SOLID, 0);
    dc.drawLine(x + w - 1 - k, y + k, x + w - 1 - k, y + h - bevel + k + 1);
  }
  if (index == curTab) {
    // The current tab opens into its page: the frame's top edge goes under it.
    dc.setPen(GetSysColor(COLOR_BTNFACE), PS_SOLID, 0);
    // With y 0, height 24 and bevel 2, this paints rows 23 and 22 in the face colour, leaving the
    // side bevels standing.
    for (int k = 0; k < bevel; ++k) dc.drawLine(x + bevel, y + h - 1 - k, x + w - bevel, y + h - 1 - k);
  }
  dc.setFont(font);
  dc.setBkMode(TRANSPARENT);
  JWindow *page = child(index);
  // A page that has no window yet counts as enabled.
  bool enabled = !page->getWindow() || IsWindowEnabled(page->getWindow());
  dc.setTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  dc.setAlign(0, 0);
  dc.textOut(x + w / 2, y + h / 2, tab->name);
}

void JTabWin::mouseHandler(JWindow *, MouseEvent *e) {
  for (int i = 0; i < numChild(); ++i) {
    JTab *tab = getTab(i);
    if (!tab || !tab->holds(e->point.x, e->point.y)) continue;
    // A disabled page is not offered: its tab shows greyed and takes no press.
    if (child(i)->getWindow() && !IsWindowEnabled(child(i)->getWindow())) return;
    setCurTab(i, true);
    setTab(tab->tabGroup, 0);
    return;
  }
}
