// The tubesheet map's window: drawing, printing, mouse and keys, selection
// and the floating tube identity.
#include <basislib/tubesheetmap.h>
#include <tavik/jarglist.h>
#include <tavik/jdevcontext.h>
#include <tavik/jprintdc.h>
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

// Draws a steam generator's tubesheet in a window and on paper, and turns mouse and key input into
// selection, zoom and pan. Screen drawing and hit tests go through one MapView, whose scale, signs
// and origin convert model coordinates to pixels, while printing builds a view of its own. The
// selection lives in the shared model, so its changes go there first, then the affected area is
// invalidated and the handlers are called. Painting walks a list of tube pointers sorted by
// symbol, which must be rebuilt whenever the model's tube array or its symbols change.
wchar_t const TubesheetMap::FLOATING_TUBE_ID_VALUE[] = L"Floating Tube ID";
double TubesheetMap::text_factor = 1.2;

namespace {

ERRCODE const NO_TOOLTIP_PREFERENCE(2, 1142);
ERRCODE const MAXIMUM_ZOOM(2, 1143);
ERRCODE const PRINTER_NOT_OPENED(2, 1145);
COLORREF const MAP_BACKGROUND = RGB(253, 255, 208);
wchar_t const SYMBOL_FONT[] = L"Lucida Sans Unicode";
double const ZOOM_STEP = 1.3;

// The negated height asks GDI for a character height instead of a cell height. Callers keep the
// argument above zero, because a height of 0 would select GDI's default size. The caller deletes
// the font.
HFONT MakeFont(wchar_t const *face, int height) {
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

HFONT PointFont(HDC dc, wchar_t const *face, int points) {
  // A point is 1/72 inch, and MulDiv rounds to the nearest: 8 points at 96 pixels per inch give
  // 768 / 72 = 10.67, so 11 pixels.
  return MakeFont(face, MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72));
}

SIZE TextSize(HDC dc, wchar_t const *text) {
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  return s;
}

// The length is passed in because a map symbol is a single character with no terminating null
// behind it.
void CenteredText(HDC dc, int x, int y, wchar_t const *text, int n) {
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, text, n, &s);
  TextOutW(dc, x - s.cx / 2, y - s.cy / 2, text, n);
}

// Ellipse leaves out the right and bottom edges of its box, hence the + 1: x = 10 and r = 3 cover
// pixels 7 to 13, evenly around the centre.
void Circle(HDC dc, int x, int y, int r) { Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1); }

// Right and bottom edges are exclusive, so rectangles that merely touch do not meet.
bool Meets(RECT const &a, int left, int top, int right, int bottom) {
  return left < a.right && right > a.left && top < a.bottom && bottom > a.top;
}

double NearestDist(SteamGen const &sg) { return sg.numGroup() > 0 ? sg.getNearestDist(0) : 0; }
// A group number out of range falls back to group 0, and a model without groups gives 0, so
// callers need no check of their own.
double TubeOD(SteamGen const &sg, int group) {
  return group >= 0 && group < sg.numGroup() ? sg.getTubeOD(group) : (sg.numGroup() ? sg.getTubeOD(0) : 0);
}

// The print view of a model in a rectangle (null scale for a degenerate model).
MapView PrintView(SteamGen const &sg, HDC dc, DCRect const &r, int tickPoints, wchar_t const *tickFace) {
  MapView v;
  v.scale = 0;
  double xExtent = sg.max_x - sg.min_x, yExtent = sg.max_y - sg.min_y;
  // The extents are divisors below. On this return only the scale has been set, so a caller must
  // test it before using the view.
  if (xExtent < 1e-6 || yExtent < 1e-6) return v;
  HFONT font = PointFont(dc, tickFace, tickPoints);
  HGDIOBJ old = SelectObject(dc, font);
  // Three digits stand for the widest expected tick label; their size is kept free on each side of
  // the map.
  SIZE s = TextSize(dc, L"000");
  SelectObject(dc, old);
  DeleteObject(font);
  v.xSign = sg.xorient < 0 ? -1 : 1;
  v.ySign = sg.yorient < 0 ? -1 : 1;
  double byHeight = (r.height - 2.0 * s.cy) / yExtent, byWidth = (r.width - 2.0 * s.cx) / xExtent;
  // The smaller scale fits both directions without distortion. A rectangle smaller than its
  // margins gives a negative scale, which print() rejects together with 0.
  v.scale = std::min(byHeight, byWidth);
  // Puts the middle of the model on the middle of the rectangle. With width 1000, label width 100
  // and X from 2 to 10, the scale is 800 / 8 = 100 and the origin 500 - 600 = -100, so X = 6 lands
  // on 500. Y has the opposite sign because pixels count downwards.
  v.originX = static_cast<int>(r.x + r.width / 2.0 - v.xSign * v.scale * (sg.min_x + sg.max_x) / 2);
  v.originY = static_cast<int>(r.y + r.height / 2.0 + v.ySign * v.scale * (sg.min_y + sg.max_y) / 2);
  return v;
}

} // namespace

TubesheetMap::TubesheetMap()
    : sg(&SG), sortedFrom(nullptr), fitScale(0), drawPolygons(false), selectEnabled(true), tickSize(8),
      printTickSize(7), tickFont(L"Arial"), watermarkColor(RGB(192, 192, 192)), selectColor(RGB(0, 255, 0)),
      fillColor(0), tickColor(RGB(128, 0, 0)), tooltip(nullptr), panAnchor(0, 0) {}

TubesheetMap::~TubesheetMap() { destroyToolTip(); }

TubesheetMap *MakeTubesheetMap(JWindow *parent, JArgList *list) {
  auto *map = new TubesheetMap;
  map->init(parent, list);
  return map;
}

void TubesheetMap::init(JWindow *parent, JArgList *list) {
  JArgList args;
  // The arguments are added to a local copy, so the caller's list stays as it was. They must be in
  // place before JForm::init receives them.
  if (list) args = *list;
  args.add(WA_BACKGROUND, static_cast<unsigned long>(MAP_BACKGROUND));
  args.add(WA_ENTER_LEAVE_ENABLED, true);
  JForm::init(parent, &args);
  addEventHandler(new ExposeEventHandler<TubesheetMap>(this, &TubesheetMap::exposeHandler));
  addEventHandler(new ResizeEventHandler<TubesheetMap>(this, &TubesheetMap::resizeHandler));
  addEventHandler(new KeyboardEventHandler<TubesheetMap>(
      this, &TubesheetMap::keyboardHandler,
      Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT));
  int buttons = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  addEventHandler(new MouseEventHandler<TubesheetMap>(
      this, &TubesheetMap::mouseHandler,
      Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_MOTION | Event::MOUSE_DRAG | buttons));
}

// Fills the list with pointers into the model's own tube array, so they are valid only as long as
// that array stays where it is. The stable sort keeps tubes with equal symbols in model order.
void TubesheetMap::sortTubes() {
  sorted.clear();
  if (!sg) return;
  for (int i = 0; i < sg->numTube(); ++i) sorted.add(&(*sg)[i]);
  std::stable_sort(sorted.items, sorted.items + sorted.count,
                   [](Tube *a, Tube *b) { return CompareTubeSymbols(&a, &b) < 0; });
  // The array's address is remembered so that painting and printing can notice a replaced array
  // and sort again before they follow old pointers.
  sortedFrom = sg->tubes.items;
}

// A null model is ignored and the present one stays. The limits must be computed before
// fullScreen, which fits the view to them.
void TubesheetMap::set(SteamGen *model) {
  if (!model) return;
  sg = model;
  sg->computeLimits();
  sortTubes();
  fullScreen(true);
}

void TubesheetMap::draw() {
  // A symbol changed in place alters neither the array's address nor its count, so the check made
  // while painting would miss it; the list is therefore sorted here each time.
  sortTubes();
  invalidate();
}

void TubesheetMap::drawTube(int tube) {
  if (!sg || tube < 0 || tube >= sg->numTube()) return;
  Tube const &t = (*sg)[tube];
  // The square is one tube pitch wide plus 4 pixels for rounding and outlines: a pitch of 1.0 at
  // scale 20 invalidates 24 pixels, 12 to each side of the centre.
  int side = static_cast<int>(sg->getTubePitch(t.group < sg->numGroup() ? t.group : 0) * view.scale) + 4;
  int x = view.X_to_x(t.center.x), y = view.Y_to_y(t.center.y);
  invalidate(DCRect(x - side / 2, y - side / 2, side, side));
}

// The order here is section, row, column, while findTube takes row, column, section. A negative
// index from it is dropped by the range check of the other overload.
void TubesheetMap::drawTube(int sec, int row, int col) {
  if (sg) drawTube(sg->findTube(row, col, sec));
}

// Without a window there is no size to fit to, so the view stays as it is. The fit's scale is
// recorded only if FitMapView succeeds.
void TubesheetMap::fullScreen(bool redraw) {
  if (sg && getWindow()) {
    HDC dc = GetDC(getWindow());
    SIZE zero = TextSize(dc, L"0");
    ReleaseDC(getWindow(), dc);
    if (FitMapView(*sg, width(), height(), zero.cx, zero.cy, view)) fitScale = view.scale;
  }
  if (redraw) invalidate();
}

// Mirrors the picture about the middle of the window, keeping zoom and pan. With width 800 and
// origin 100, a tube at 300 lies 200 from the origin; the new origin is 700 and the tube goes to
// 500, which is 800 - 300. The model's orientation changes too, so that printing follows.
void TubesheetMap::flipHorz() {
  sg->xorient = -sg->xorient;
  view.xSign = -view.xSign;
  view.originX = width() - view.originX;
  invalidate();
}

void TubesheetMap::flipVert() {
  sg->yorient = -sg->yorient;
  view.ySign = -view.ySign;
  view.originY = height() - view.originY;
  invalidate();
}

// Scales about the given pixel: the model point under it is found with the old scale, then the
// origin is moved to bring it back there. From scale 10 and origin 0, pixel 100 is X = 10; a
// factor of 1.3 makes the origin 100 - 130 = -30, and -30 + 130 is 100 again.
bool TubesheetMap::zoom(double factor, JPOINT at) {
  double next = view.scale * factor;
  // Refused once a tube of group 0 would be as tall as the window; the view is then unchanged.
  if (TubeOD(*sg, 0) * next >= height()) {
    warn_printf(MAXIMUM_ZOOM, "At maximum zoom level.");
    return false;
  }
  double X = view.x_to_X(at.x), Y = view.y_to_Y(at.y);
  view.scale = next;
  view.originX = at.x - static_cast<int>(std::floor(view.xSign * view.scale * X));
  view.originY = at.y + static_cast<int>(std::floor(view.ySign * view.scale * Y));
  invalidate();
  return true;
}

// Sets no limit on the distance, so a point beside the tubes can still yield one. trackToolTip,
// which needs a limit, asks the model for the distance itself.
int TubesheetMap::nearestTube(JPOINT p) const {
  if (!sg) return -1;
  return sg->nearestTube(static_cast<float>(view.x_to_X(p.x)), static_cast<float>(view.y_to_Y(p.y)), nullptr);
}

int TubesheetMap::getGroup(JPOINT p) const {
  int i = nearestTube(p);
  return i < 0 ? -1 : (*sg)[i].group;
}

int TubesheetMap::getSection(JPOINT p) const {
  int i = nearestTube(p);
  return i < 0 ? -1 : (*sg)[i].sec;
}

void TubesheetMap::selectionNotify() {
  TubesheetMapEvent e(1);
  callHandlers(&e);
}

namespace {
// The model changes first, then the list is sorted and the whole window invalidated, and the
// handlers come last, so they find the new selection in the model.
template <class F> void Changed(TubesheetMap *map, F change) {
  change();
  map->draw();
  map->selectionNotify();
}
} // namespace

void TubesheetMap::clearSelected() { Changed(this, [&] { sg->clearSelected(); }); }
void TubesheetMap::selectAllTubes() { Changed(this, [&] { sg->selectAllTubes(); }); }
void TubesheetMap::selectAllSymbols(bool v, bool k) { Changed(this, [&] { sg->selectAllSymbols(v, k); }); }
void TubesheetMap::selectOpenTubes(bool v, bool k) { Changed(this, [&] { sg->selectOpenTubes(v, k); }); }
void TubesheetMap::selectPeriph(bool v, bool k) { Changed(this, [&] { sg->selectPeriph(v, k); }); }
void TubesheetMap::selectSymbol(int i, bool v, bool k) {
  if (i >= 0) Changed(this, [&] { sg->selectSymbol(i, v, k); });
}
// The index is that of a tube, not of a section: the tube supplies the section to select.
// selectGroup works the same way, and a negative index, as nearestTube gives for no tube, does
// nothing.
void TubesheetMap::selectSection(int i, bool v, bool k) {
  if (i >= 0) Changed(this, [&] { sg->selectSection((*sg)[i].sec, v, k); });
}
void TubesheetMap::selectGroup(int i, bool v, bool k) {
  if (i >= 0) Changed(this, [&] { sg->selectGroup((*sg)[i].group, v, k); });
}
void TubesheetMap::selectRow(int i, bool v, bool k) {
  if (i >= 0) Changed(this, [&] { sg->selectRow(i, v, k); });
}

// Without add, the other tubes are deselected first. The tube itself is then toggled, unless force
// is set, which keeps it selected. With tube 5 selected, a plain click on 7 leaves only 7, and a
// second click on 7 leaves none and sets last_selected to -1. Only tubes that change are
// invalidated, not the whole window.
void TubesheetMap::selectTube(int i, bool add, bool force) {
  if (!sg || i < 0 || i >= sg->numTube()) return;
  if (!add && sg->last_selected >= 0) {
    for (int k = 0; k < sg->numTube(); ++k)
      if (k != i && (*sg)[k].selected) {
        (*sg)[k].selected = false;
        drawTube(k);
      }
  }
  Tube &t = (*sg)[i];
  if (!t.selected || force) {
    t.selected = true;
    sg->last_selected = i;
    mprintTube(i);
  } else {
    t.selected = false;
    if (!add) sg->last_selected = -1;
  }
  drawTube(i);
  selectionNotify();
}

int TubesheetMap::getArrowTube(KeyboardEvent *e) {
  int next = ArrowTube(*sg, view, e->key);
  // Force is set so that arriving on a tube already selected keeps it selected and makes it the
  // last one. Shift extends the selection instead of moving it.
  if (next >= 0) selectTube(next, e->isShifted(), true);
  return next;
}

void TubesheetMap::mprintTube(int tube) {
  if (!sg || tube < 0 || tube >= sg->numTube()) return;
  JString text = TubeMessageText(*sg, tube);
  mprintf("%S", &text);
}

namespace {

// Map symbols and ticks, as the screen and the printer draw them.
void DrawMarks(HDC dc, SteamGen const &sg, MapView const &v, double symbolHeight, COLORREF tickColor,
               wchar_t const *tickFace, int tickPoints) {
  // The lower bound of 6 pixels keeps the symbols from vanishing at small scales.
  HFONT symbols = MakeFont(SYMBOL_FONT, std::max(6, static_cast<int>(symbolHeight)));
  HGDIOBJ old = SelectObject(dc, symbols);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < sg.numMapSym(); ++i) {
    MapSym const &s = sg.map_syms[i];
    SetTextColor(dc, s.color);
    CenteredText(dc, v.X_to_x(s.pt.x), v.Y_to_y(s.pt.y), &s.sym, 1);
  }
  HFONT ticks = PointFont(dc, tickFace, tickPoints);
  SelectObject(dc, ticks);
  HPEN pen = CreatePen(PS_SOLID, 1, tickColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  SetTextColor(dc, tickColor);
  for (int i = 0; i < sg.numTick(); ++i) {
    MapTick const &t = sg.map_ticks[i];
    int x1 = v.X_to_x(t.pts[0].x), y1 = v.Y_to_y(t.pts[0].y);
    int x2 = v.X_to_x(t.pts[1].x), y2 = v.Y_to_y(t.pts[1].y);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    JString label = sg.tickLabel(i);
    SIZE s = TextSize(dc, label);
    JPOINT c = TickLabelCenter(x1, y1, x2, y2, s.cx, s.cy);
    CenteredText(dc, c.x, c.y, label, label.length());
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // GDI cannot delete an object still selected into a device context, so the former pen and font
  // go back before the new ones are deleted.
  SelectObject(dc, old);
  DeleteObject(symbols);
  DeleteObject(ticks);
  SetTextColor(dc, RGB(0, 0, 0));
}

} // namespace

void TubesheetMap::exposeHandler(JWindow *, ExposeEvent *e) {
  if (!sg) return;
  RECT clip = e->rect;
  if (sg->max_x - sg->min_x < 1e-6 || sg->max_y - sg->min_y < 1e-6 || IsRectEmpty(&clip)) return;
  // The sorted pointers may belong to a former tube array or a former count; they must be renewed
  // before the loop follows them.
  if (sortedFrom != sg->tubes.items || sorted.count != sg->numTube()) sortTubes();
  HDC dc = e->paint.hdc;
  double nearest = NearestDist(*sg) * view.scale;
  HFONT symbols = MakeFont(SYMBOL_FONT, std::max(6, static_cast<int>(nearest * text_factor)));
  HGDIOBJ oldFont = SelectObject(dc, symbols);
  int cellW = TextSize(dc, L"W").cx, cellH = static_cast<int>(nearest);
  int r = std::max(1, static_cast<int>(TubeOD(*sg, 0) * view.scale / 2));
  // When a tube is taller than the window, nothing is drawn, ticks and polygons included.
  if (sorted.count > 0 && r <= height() / 2) {
    SetBkMode(dc, TRANSPARENT);
    HBRUSH select = CreateSolidBrush(selectColor);
    // A fill colour of 0 means no fill, so black cannot be chosen, and circles under 4 pixels in
    // radius stay unfilled.
    HBRUSH fill = fillColor && r >= 4 ? CreateSolidBrush(fillColor) : nullptr;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
    Tube const *previous = nullptr;
    // The tubes come sorted by symbol: each symbol is measured once.
    wchar_t measured = 0;
    SIZE symbolSize = {0, 0};
    for (int k = 0; k < sorted.count; ++k) {
      Tube const &t = *sorted[k];
      if (!previous || previous->symbol != t.symbol || previous->sym_color != t.sym_color ||
          previous->periph != t.periph) {
        // The new pen is selected before the previous one is deleted, since a selected pen cannot
        // be deleted. The first selection also yields the device context's own pen, kept for the
        // end.
        HPEN next = CreatePen(PS_SOLID, 1, t.sym_color);
        HGDIOBJ was = SelectObject(dc, next);
        if (!oldPen) oldPen = was;
        if (pen) DeleteObject(pen);
        pen = next;
        SetTextColor(dc, t.sym_color);
      }
      // Set before the clip tests, so that a tube outside the clip still counts as the one whose
      // pen and text colour are current.
      previous = &t;
      int x = view.X_to_x(t.center.x), y = view.Y_to_y(t.center.y);
      RECT cell = {x - cellW / 2, y - cellH / 2, x + cellW / 2 + 1, y + cellH / 2 + 1};
      if (t.symbol) {
        if (!Meets(clip, cell.left, cell.top, cell.right, cell.bottom)) continue;
        if (t.selected) FillRect(dc, &cell, select);
        if (t.symbol != measured) {
          GetTextExtentPoint32W(dc, &t.symbol, 1, &symbolSize);
          measured = t.symbol;
        }
        TextOutW(dc, x - symbolSize.cx / 2, y - symbolSize.cy / 2, &t.symbol, 1);
        continue;
      }
      if (!Meets(clip, x - r, y - r, x + r + 1, y + r + 1)) continue;
      if (t.selected) FillRect(dc, &cell, select);
      // A circle this small would be a blot, so one pixel stands for the tube. A selected tube
      // goes on to the circle over its highlighted cell.
      if (r < 2 && !t.selected) {
        SetPixel(dc, x, y, t.sym_color);
        continue;
      }
      // The hollow brush lets the selection colour show through the circle; a fill brush covers it
      // inside the circle, leaving the cell's corners coloured.
      SelectObject(dc, fill ? static_cast<HGDIOBJ>(fill) : GetStockObject(NULL_BRUSH));
      Circle(dc, x, y, r);
      if (t.periph && r > 1) Circle(dc, x, y, r - 1);
    }
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    // The fill brush may still be selected, so a stock brush takes its place before it is deleted.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    DeleteObject(select);
    if (fill) DeleteObject(fill);
    if (drawPolygons) {
      for (int i = 0; i < polygons.count; ++i) {
        MapPolygon const &p = polygons[i];
        HPEN line = CreatePen(PS_SOLID, p.width, p.color);
        HGDIOBJ was = SelectObject(dc, line);
        // The points are joined in order without a closing line; an outline closes only if its
        // last point repeats the first.
        for (int k = 0; k < p.points.count; ++k) {
          int px = view.X_to_x(p.points[k].x), py = view.Y_to_y(p.points[k].y);
          if (k == 0) MoveToEx(dc, px, py, nullptr);
          else LineTo(dc, px, py);
        }
        SelectObject(dc, was);
        DeleteObject(line);
      }
    }
    DrawMarks(dc, *sg, view, nearest * text_factor, tickColor, tickFont, tickSize);
  }
  SelectObject(dc, oldFont);
  DeleteObject(symbols);
}

// Prints the whole tubesheet into the rectangle, whatever the window's zoom and pan, and leaves
// out selection, fill and polygons. Section labels come first so that tubes and symbols are
// printed over them.
void TubesheetMap::print(JDevContext &context, DCRect const &r) {
  if (!sg) return;
  HDC dc = context.getHDC();
  MapView v = PrintView(*sg, dc, r, printTickSize, tickFont);
  if (v.scale <= 0) return;
  if (sortedFrom != sg->tubes.items || sorted.count != sg->numTube()) sortTubes();
  double s = v.scale;
  // Must come before the label paths: opaque text would add its background box to the path, not
  // just the letters.
  SetBkMode(dc, TRANSPARENT);
  if (sg->draw_sec_labels) {
    for (int sec = 0; sec < sg->sec_attribs.count; ++sec) {
      SecAttrib const &a = sg->sec_attribs[sec];
      if (a.size == 0) continue;
      JString label = sg->tubeLabel(2, sec);
      HFONT font = MakeFont(SYMBOL_FONT, std::max(1, static_cast<int>(a.size * s)));
      HGDIOBJ old = SelectObject(dc, font);
      SIZE size = TextSize(dc, label);
      int x = v.X_to_x(a.x) - size.cx / 2, y = v.Y_to_y(a.y) - size.cy / 2;
      // The box around the label is filled, the letters stay unprinted.
      BeginPath(dc);
      TextOutW(dc, x, y, label, label.length());
      EndPath(dc);
      // The letters are cut out of the clip region only for this fill. Without the restore,
      // everything printed later would have gaps in their shape.
      SaveDC(dc);
      SelectClipPath(dc, RGN_DIFF);
      HBRUSH mark = CreateSolidBrush(watermarkColor);
      RECT box = {x, y, x + size.cx, y + size.cy};
      FillRect(dc, &box, mark);
      DeleteObject(mark);
      RestoreDC(dc, -1);
      SelectObject(dc, old);
      DeleteObject(font);
    }
  }
  HFONT symbols = MakeFont(SYMBOL_FONT, std::max(6, static_cast<int>(NearestDist(*sg) * s * text_factor)));
  HGDIOBJ oldFont = SelectObject(dc, symbols);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  int radius = std::max(1, static_cast<int>(TubeOD(*sg, 0) * s / 2));
  HFONT numbers = MakeFont(L"Arial", radius);
  for (int k = 0; k < sorted.count; ++k) {
    Tube const &t = *sorted[k];
    int x = v.X_to_x(t.center.x), y = v.Y_to_y(t.center.y);
    SetTextColor(dc, t.sym_color);
    if (t.symbol) {
      CenteredText(dc, x, y, &t.symbol, 1);
      continue;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, t.sym_color);
    HGDIOBJ was = SelectObject(dc, pen);
    Circle(dc, x, y, radius);
    SelectObject(dc, was);
    DeleteObject(pen);
    if (sg->use_tube_labels) {
      SelectObject(dc, numbers);
      SetTextColor(dc, RGB(0, 0, 0));
      wchar_t text[16];
      int n = swprintf(text, 16, L"%d", t.col);
      CenteredText(dc, x, y, text, n);
      // The symbol font must return before the next tube, or its symbol would be printed in the
      // smaller number font.
      SelectObject(dc, symbols);
    }
  }
  DrawMarks(dc, *sg, v, NearestDist(*sg) * s * text_factor, tickColor, tickFont, printTickSize);
  SelectObject(dc, oldFont);
  DeleteObject(symbols);
  DeleteObject(numbers);
  SetTextColor(dc, RGB(0, 0, 0));
}

void TubesheetMap::print() {
  JPrintDC printer;
  // A cancelled dialog ends the printing without a message.
  if (!printer.choose(this, false)) return;
  if (!printer.startDoc(JString(L"Map"))) {
    ErrorBox(this, PRINTER_NOT_OPENED, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  printer.startPage();
  print(printer, DCRect(0, 0, printer.Width(), printer.Height()));
  printer.endPage();
  printer.endDoc();
}

// Fits the map to the new size, so zoom and pan are given up.
void TubesheetMap::resizeHandler(JWindow *, ResizeEvent *) { fullScreen(false); }

void TubesheetMap::keyboardHandler(JWindow *, KeyboardEvent *e) {
  if (e->kind != Event::KIND_KEY_DOWN) return;
  switch (e->key) {
  case VK_ESCAPE: fullScreen(true); break;
  case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: getArrowTube(e); break;
  default: break;
  }
}

void TubesheetMap::mouseHandler(JWindow *, MouseEvent *e) {
  int kind = e->kind;
  bool press = (kind & Event::MOUSE_PRESS) != 0;
  bool left = (kind & Event::MOUSE_LEFT) != 0, middle = (kind & Event::MOUSE_MIDDLE) != 0,
       right = (kind & Event::MOUSE_RIGHT) != 0;
  if (kind & (Event::MOUSE_MOTION | Event::MOUSE_DRAG)) {
    // The tip stands at a fixed screen position and would not move with the map, so it is hidden
    // while panning.
    if ((kind & Event::MOUSE_DRAG) && middle) hideToolTip();
    else trackToolTip(e->point);
    // With selection disabled, moving the mouse reports the tube under it; otherwise selectTube
    // does the reporting.
    if ((kind & Event::MOUSE_MOTION) && !(kind & Event::MOUSE_DRAG) && !selectEnabled) mprintTube(nearestTube(e->point));
  }
  // With Control held, the buttons only zoom or refit, and on the press alone; returning here
  // keeps the same event from selecting or panning.
  if (e->isControl()) {
    if (!press) return;
    if (middle) fullScreen(true);
    else if (left) zoom(ZOOM_STEP, e->point);
    else if (right) zoom(1.0 / ZOOM_STEP, e->point);
    return;
  }
  if (press && left) {
    setFocus();
    if (selectEnabled) selectTube(nearestTube(e->point), e->isShifted(), false);
  } else if ((kind & Event::MOUSE_DRAG) && left) {
    int i = nearestTube(e->point);
    // A drag sends many events over one tube, so only a tube other than the last selected is
    // handled. Force keeps the drag from deselecting tubes it crosses.
    if (selectEnabled && i >= 0 && i != sg->last_selected) selectTube(i, e->isShifted(), true);
  } else if (press && middle) {
    panAnchor = e->point;
  } else if ((kind & Event::MOUSE_DRAG) && middle) {
    int dx = e->point.x - panAnchor.x, dy = e->point.y - panAnchor.y;
    view.originX += dx;
    view.originY += dy;
    // Moves the pixels already drawn and invalidates only the uncovered strip. The origin has
    // moved by the same amount, so the new part joins the old.
    if (getWindow()) ScrollWindowEx(getWindow(), dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    // Each step counts from the previous event: a pan from 100 to 110 and then 125 moves by 10 and
    // 15. With a fixed anchor the second step would be 25.
    panAnchor = e->point;
  }
}

// The tip counts as off when the thread has no active window, or when the value is missing, of
// another type or zero.
bool TubesheetMap::getUseToolTip() {
  if (!GetActiveWindow()) return false;
  DWORD value = 0, size = sizeof value, type = 0;
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  LONG got = RegQueryValueExW(key, FLOATING_TUBE_ID_VALUE, nullptr, &type, reinterpret_cast<BYTE *>(&value), &size);
  RegCloseKey(key);
  return got == ERROR_SUCCESS && type == REG_DWORD && value != 0;
}

// Stores the number as given, and any nonzero one reads back as on. A tip already created is
// unaffected, since the preference is read when the mouse enters the window. A failure is shown to
// the user and returned as false.
bool TubesheetMap::setUseToolTip(int value) {
  HKEY key;
  DWORD v = static_cast<DWORD>(value);
  bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS;
  if (ok) {
    ok = RegSetValueExW(key, FLOATING_TUBE_ID_VALUE, 0, REG_DWORD, reinterpret_cast<BYTE const *>(&v), sizeof v) ==
         ERROR_SUCCESS;
    RegCloseKey(key);
  }
  if (!ok) TavikException(1, "").popupMessage(NO_TOOLTIP_PREFERENCE, "Could not store floating tube id preferences to registry.");
  return ok;
}

void TubesheetMap::enterLeaveHandler(bool entered) {
  if (entered && getUseToolTip()) createToolTip();
  else destroyToolTip();
}

void TubesheetMap::createToolTip() {
  if (tooltip || !getWindow()) return;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, getWindow(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!tooltip) return;
  TOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  // The program, not the control, decides when the tip shows and puts it at exact screen
  // coordinates; the last flag says that uId is a window handle. The same window and uId must be
  // given in later messages, as they identify the tool.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
  tool.hwnd = getWindow();
  tool.uId = reinterpret_cast<UINT_PTR>(getWindow());
  tool.lpszText = const_cast<wchar_t *>(L"");
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip, TTM_SETTIPBKCOLOR, RGB(255, 255, 255), 0);
  SendMessageW(tooltip, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 0), 0);
}

void TubesheetMap::destroyToolTip() {
  if (tooltip) DestroyWindow(tooltip);
  // Cleared so that the next entry can create the tip again and later calls do not use a destroyed
  // window.
  tooltip = nullptr;
}

void TubesheetMap::hideToolTip() {
  if (!tooltip) return;
  TOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = getWindow();
  tool.uId = reinterpret_cast<UINT_PTR>(getWindow());
  SendMessageW(tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void TubesheetMap::trackToolTip(JPOINT p) {
  if (!tooltip || !sg) return;
  float distance = 0;
  int i = sg->nearestTube(static_cast<float>(view.x_to_X(p.x)), static_cast<float>(view.y_to_Y(p.y)), &distance);
  // The tip shows up to one outside diameter from the tube's centre: with a diameter of 0.75 that
  // is 0.375 beyond its edge.
  if (i < 0 || distance > TubeOD(*sg, (*sg)[i].group)) {
    hideToolTip();
    return;
  }
  JString text = FloatingTubeId(*sg, i);
  TOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = getWindow();
  tool.uId = reinterpret_cast<UINT_PTR>(getWindow());
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  POINT screen = {p.x, p.y};
  // TTM_TRACKPOSITION takes screen coordinates, while mouse events bring client ones. The 15
  // pixels added keep the tip clear of the pointer.
  ClientToScreen(getWindow(), &screen);
  SendMessageW(tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x + 15, screen.y + 15));
  // Activated last, so the tip appears with its new text at its new place.
  SendMessageW(tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}
