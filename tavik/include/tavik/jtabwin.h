// JTabWin: pages in one place, each child window one page with a tab (a small
// raised box carrying the page's name) in a row along the top. The current
// page is shown and the others hidden; a click on a tab makes its page
// current, moves the keyboard focus into the page's tab group and reports a
// TabEvent. Drawn by the toolkit itself, not the system's tab control.
#pragma once
#include <tavik/jwindow.h>

class JTabWin;

// The per-page record, the page's parent data.
class TAVIK_API JTab : public JParentData {
public:
  JString name;
  int x, y, width, height; // the tab in the tab window's client area
  COLORREF color;
  int resize; // the page fills the page area (else it is only moved)
  int tabGroup;

  JTab();
  JTab(JTab const &src) = default;
  JTab &operator=(JTab const &src) = default;
  ~JTab() override;
  // Edges included.
  bool holds(int px, int py) const { return x <= px && px <= x + width && y <= py && py <= y + height; }
};

class TAVIK_API TabEvent : public Event {
public:
  JString name; // of the page now current
  int index;    // its child number
  TabEvent(JTabWin *w, JString const &name, int index);
};

template <class T> class TabEventHandler : public MemberEventHandler<T, TabEvent> {
public:
  using MemberEventHandler<T, TabEvent>::MemberEventHandler;
};

// ------------------------------------------------------------ plain arithmetic

// The quantities of a tab window's layout.
struct TAVIK_API TabMetrics {
  int textHeight, bevel, tabGap, innerMargin, outerMargin, padX, padY;

  // Height of a tab.
  int tabHeight() const { return textHeight + 2 * padY + 3 * bevel; }
  // Inset of a page from the window's left, right and bottom edges.
  int pageInset() const { return outerMargin + innerMargin + bevel; }
  // Top of the page frame, bevel pixels above the bottom of the tabs.
  int frameTop() const { return outerMargin + textHeight + 2 * (bevel + padY); }
  // Where every page is placed.
  JPOINT pageOrigin() const;
  // The area a resizing page fills in a client area of w x h.
  SIZE pageArea(int w, int h) const;
  // The client size that holds the largest page (a zero extent only).
  SIZE naturalSize(int pageWidth, int pageHeight) const;
  // The raised frame around the pages.
  DCRect frame(int w, int h) const;
  // The next tab for a name of the given text width at left edge x.
  DCRect tabRect(int x, int nameWidth) const;
};

// ------------------------------------------------------------ the window

class TAVIK_API JTabWin : public JWindow {
public:
  JTabWin();
  ~JTabWin() override;

  void reconfigureContainer() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void insertChild(JWindow *page, JArgList *args) override;

  // An index outside the pages is ignored; notify sends a TabEvent even when
  // the page did not change.
  void setCurTab(int index, bool notify);
  int getCurTab() const { return curTab; }
  JWindow *getCurTabWin() const;
  JString getCurTabName() const;
  // Null when the page has other parent data.
  JTab *getTab(JWindow *page) const;
  JTab *getTab(int index) const;
  int tabHeight() const { return textHeight + 2 * (padY + bevel); }
  int getBottomOffset() const { return outerMargin + innerMargin + bevel; }
  void draw();
  void drawTab(int index);

  TabMetrics metrics() const;
  int getTextHeight() const { return textHeight; }
  int getNextTabX() const { return nextTabX; }
  int getOuterMargin() const { return outerMargin; }
  int getInnerMargin() const { return innerMargin; }
  HFONT getFont() const { return font; }
  bool isInConfigure() const { return inConfigure; }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JTabWin *MakeTabWin(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);
  void drawTab(JDevContext &dc, int index);

  bool inConfigure;
  int textHeight;
  HFONT font;
  int nextTabX;
  int bevel;
  int tabGap;
  int innerMargin;
  int outerMargin;
  int padX;
  int padY;
  int curTab;
};

TAVIK_API JTabWin *MakeTabWin(JWindow *parent, JArgList *args);
