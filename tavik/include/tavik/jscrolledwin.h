// JScrolledWindow: a form whose content can be scrolled with the window's own
// scroll bars. The bars run from 0 to 99 (percent of the content) and their
// page is the part of the content that is visible.
#pragma once
#include <tavik/jform.h>

// What configure does with the bars for a content of the given extent (its
// largest right and bottom pixel coordinates) in the given client area.
struct ScrollPlan {
  bool showVert, showHorz;
  bool resize; // only one direction may scroll: the client takes this size
  int clientWidth, clientHeight;
};
TAVIK_API ScrollPlan PlanScrollBars(int contentWidth, int contentHeight, int clientWidth, int clientHeight,
                                    bool allowHorz, bool allowVert, int vertBarWidth, int horzBarHeight);
// The page of a shown bar: the percent of the content that the client area
// shows, measured once the bars stand (they take room from the client area);
// 0 without content.
TAVIK_API int ScrollPageSize(int clientExtent, int content);
// The largest position of a bar: maximum - page - minimum + 1, at least 0.
TAVIK_API int MaxScrollPosition(int minimum, int maximum, int page);
// The position a scroll code asks for; false for a code that is not known.
TAVIK_API bool ScrollTarget(int code, int position, int page, int trackPosition, int minimum, int maxPosition,
                            int &target);
// Pixels the content moves when the bar goes from one position to another.
TAVIK_API int ScrollShift(int content, int from, int to);

class TAVIK_API JScrolledWindow : public JForm {
public:
  JScrolledWindow();
  ~JScrolledWindow() override;
  void reconfigureContainer() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  // All setters ignore a null window.
  void setVertRange(int minimum, int maximum);
  void setHorzRange(int minimum, int maximum);
  void setVertPageSize(int n);
  void setHorzPageSize(int n);
  void setCurVertVal(int v);
  void setCurHorzVal(int v);
  void setMinVertVal(int v);
  void setMaxVertVal(int v);
  void setMinHorzVal(int v);
  void setMaxHorzVal(int v);
  void showVert(bool shown);
  void showHorz(bool shown);

  int getMaxVertPos() const { return MaxScrollPosition(vert.nMin, vert.nMax, static_cast<int>(vert.nPage)); }
  int getMaxHorzPos() const { return MaxScrollPosition(horz.nMin, horz.nMax, static_cast<int>(horz.nPage)); }
  int getCurVertVal() const { return vert.nPos; }
  int getMinVertVal() const { return vert.nMin; }
  int getMaxVertVal() const { return vert.nMax; }
  int getVertPageSize() const { return static_cast<int>(vert.nPage); }
  int getCurHorzVal() const { return horz.nPos; }
  int getMinHorzVal() const { return horz.nMin; }
  int getMaxHorzVal() const { return horz.nMax; }
  int getHorzPageSize() const { return static_cast<int>(horz.nPage); }
  int getContentWidth() const { return contentWidth; }
  int getContentHeight() const { return contentHeight; }
  bool getAllowHorz() const { return allowHorz; }
  bool getAllowVert() const { return allowVert; }

  friend TAVIK_API JScrolledWindow *MakeScrolledWindow(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

  SCROLLINFO vert;
  SCROLLINFO horz;
  int contentHeight;
  int contentWidth;
  bool allowHorz;
  bool allowVert;

private:
  void store(int bar, SCROLLINFO &state, UINT mask);
  void setRange(int bar, SCROLLINFO &state, int minimum, int maximum);
  void setPage(int bar, SCROLLINFO &state, int n);
  void setPosition(int bar, SCROLLINFO &state, int v);
  LRESULT scrollMessage(int bar, SCROLLINFO &state, int code);
  bool planning; // the bars' own resizes lay out the form only
};

TAVIK_API JScrolledWindow *MakeScrolledWindow(JWindow *parent, JArgList *args);
