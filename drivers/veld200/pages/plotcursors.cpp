// The cursors of the plot pages: drawn on the finished plot, and picked,
// placed, dragged and removed with the left and middle buttons.
#include <veld200/veldplotview.h>
#include <tavik/japp.h>
#include <tavik/jdrawlayout.h>
#include <algorithm>
#include <cmath>

namespace {

// Every bit of kind must be set. A plain non-zero test would take a left drag for a left press, as
// both carry the left button bit.
bool Is(MouseEvent const &e, int kind) { return (e.kind & kind) == kind; }

double Distance(POINT a, POINT b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void VeldPlotView::plotMouseHandler(JWindow *, MouseEvent *e) {
  if (!e) return;
  if (e->kind & Event::MOUSE_RIGHT)
    rightMouse(*e);
  else
    cursorMouse(*e);
}

void VeldPlotView::rightMouse(MouseEvent const &) {}

// A left press either picks a near cursor or places one, and both leave it picked, so the drags
// that follow move it until the release. One gesture can therefore place and position a cursor.
void VeldPlotView::cursorMouse(MouseEvent const &e) {
  POINT at = {e.point.x, e.point.y};
  if (Is(e, Event::MOUSE_PRESS | Event::MOUSE_MIDDLE))
    removeNearCursor(at);
  else if (Is(e, Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    if (!pickCursor(at)) placeCursor(at);
  } else if (Is(e, Event::MOUSE_DRAG | Event::MOUSE_LEFT))
    dragCursor(at);
  else if (Is(e, Event::MOUSE_RELEASE | Event::MOUSE_LEFT))
    releaseCursor();
}

// The top end of a cursor across, the right end of a value cursor.
void VeldPlotView::markers(POINT across[2], POINT value[2]) const {
  PlotBox b = plotBox();
  // Markers are computed for cursors that are off as well, so callers pass the on flags along with
  // them.
  for (int i = 0; i < 2; ++i) {
    across[i] = POINT{PlotPixel(acrossPixel(acrossPos[i])), b.top};
    value[i] = POINT{b.right, PlotPixel(valuePixel(valuePos[i]))};
  }
}

// A near cursor across before a near value cursor.
bool VeldPlotView::pickCursor(POINT at) {
  POINT across[2], value[2];
  markers(across, value);
  int a = NearCursor(acrossOn, across, at);
  // The value cursors are tried only when no cursor across is near, so at most one of a and v is
  // non-negative.
  int v = a < 0 ? NearCursor(valueOn, value, at) : -1;
  if (a < 0 && v < 0) return false;
  picked = a >= 0 ? PICK_ACROSS : PICK_VALUE;
  pickedIndex = a >= 0 ? a : v;
  return true;
}

// Above the plot a cursor across, right of it a value cursor.
void VeldPlotView::placeCursor(POINT at) {
  PlotBox b = plotBox();
  POINT across[2], value[2];
  markers(across, value);
  bool inside[2];
  double distance[2];
  // Pixel rows grow downwards, so a smaller y lies above the plot.
  if (at.y < b.top && b.holdsX(at.x)) {
    for (int i = 0; i < 2; ++i) {
      inside[i] = b.holdsX(across[i].x);
      distance[i] = Distance(across[i], at);
    }
    picked = PICK_ACROSS;
    // CursorToPlace() chooses which of the two cursors moves here, from their on flags, whether
    // they lie within the plot's range and how far they are from the press.
    pickedIndex = CursorToPlace(acrossOn, inside, distance, insideFirst);
    acrossOn[pickedIndex] = true;
    acrossPos[pickedIndex] = acrossAt(at.x);
  } else if (at.x > b.right && b.holdsY(at.y)) {
    for (int i = 0; i < 2; ++i) {
      inside[i] = b.holdsY(value[i].y);
      distance[i] = Distance(value[i], at);
    }
    picked = PICK_VALUE;
    pickedIndex = CursorToPlace(valueOn, inside, distance, insideFirst);
    valueOn[pickedIndex] = true;
    valuePos[pickedIndex] = valueAt(at.y);
  } else {
    // A press inside the plot or beyond a corner places nothing and marks nothing modified.
    return;
  }
  markModified();
  redrawOverlay();
}

// The position is not limited to the plot here. A cursor dragged outside is skipped by
// drawCursors() and goes off in releaseCursor(), but comes back into view if it is dragged in
// again first.
void VeldPlotView::dragCursor(POINT at) {
  if (picked == PICK_ACROSS)
    acrossPos[pickedIndex] = acrossAt(at.x);
  else if (picked == PICK_VALUE)
    valuePos[pickedIndex] = valueAt(at.y);
  else
    return;
  markModified();
  redrawOverlay();
}

// A cursor let go outside the plot goes off.
void VeldPlotView::releaseCursor() {
  PlotBox b = plotBox();
  Picked was = picked;
  // Clearing the pick first makes later drags do nothing until another press picks a cursor.
  // pickedIndex stays valid for the tests below.
  picked = PICK_NONE;
  if (was == PICK_ACROSS && !b.holdsX(PlotPixel(acrossPixel(acrossPos[pickedIndex]))))
    acrossOn[pickedIndex] = false;
  else if (was == PICK_VALUE && !b.holdsY(PlotPixel(valuePixel(valuePos[pickedIndex]))))
    valueOn[pickedIndex] = false;
  else
    return;
  markModified();
  redrawOverlay();
}

// One press removes at most one cursor, and a cursor across wins over a value cursor. Only the on
// flag is cleared; the position stays.
void VeldPlotView::removeNearCursor(POINT at) {
  POINT across[2], value[2];
  markers(across, value);
  int a = NearCursor(acrossOn, across, at);
  if (a >= 0) {
    acrossOn[a] = false;
  } else {
    int v = NearCursor(valueOn, value, at);
    if (v < 0) return;
    valueOn[v] = false;
  }
  markModified();
  redrawOverlay();
}

void VeldPlotView::drawCursors(JDevContext &dc, uint32_t const acrossColour[2], uint32_t const valueColour[2]) {
  PlotBox b = plotBox();
  dc.setFont(DEFAULT_FIXED_FONT);
  // A transparent background keeps the marker letters from painting a box over the plot.
  dc.setBkMode(TRANSPARENT);
  for (int i = 0; i < 2; ++i) {
    int x = PlotPixel(acrossPixel(acrossPos[i]));
    if (!acrossOn[i] || !b.holdsX(x)) continue;
    dc.setPen(acrossColour[i], PS_SOLID, 1);
    dc.drawLine(x, b.top, x, b.bottom);
    dc.setTextColor(acrossColour[i]);
    dc.setAlign(ALIGN_CENTER, ALIGN_BOTTOM);
    // The letter stands just above the plot, around the point markers() gives for picking: with
    // the top at 40, its lower edge is at 39.
    dc.textOut(x, b.top - 1, JString(L"V"));
  }
  for (int i = 0; i < 2; ++i) {
    int y = PlotPixel(valuePixel(valuePos[i]));
    if (!valueOn[i] || !b.holdsY(y)) continue;
    dc.setPen(valueColour[i], PS_SOLID, 1);
    dc.drawLine(b.left, y, b.right, y);
    dc.setTextColor(valueColour[i]);
    dc.setAlign(ALIGN_LEFT, ALIGN_CENTER);
    dc.textOut(b.right + 2, y, JString(L"<"));
  }
}
