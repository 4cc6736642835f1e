/*
 * Plots curves and bands on a scaled grid, with two movable cursors for each axis. The draw method
 * works out the geometry from the text sizes, the scale and the scroll origin, and paints
 * everything but the cursors into a kept picture; updateDisplay then copies that picture, adds the
 * cursors and shows it. Mouse and cursor code converts with the geometry of the last draw, so a
 * change of scale or origin has to go through draw, while a cursor move needs only updateDisplay.
 * Scale and cursors live in the caller's PlotWinParam, which must outlive the window.
 */
#include <tavik/jplotwin.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <tavik/jfile.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jmemory.h>
#include <tavik/jscrollbar.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Mantissas of the 1-2-5 series; a step indexes this table and an exponent supplies the power of
// ten.
double const X_per_div[] = {1.0, 2.0, 5.0};
int const num_X_per_div = 3;
int const MAX_EXP = 20;
int const MIN_EXP = -20;
// The distance reported when no cursor is on, far beyond HIT_RADIUS.
double const NO_HIT = 1e6;
int const HIT_RADIUS = 20;
// GDI takes coordinates well inside 32 bits; a point far outside the plot
// still draws its line towards the right side.
double const PIXEL_LIMIT = 1e7;

// Converting a NaN or an out-of-range double to int is undefined in C++, so both are dealt with
// before the cast.
int ToPixel(double v) {
  if (std::isnan(v)) return 0;
  if (v > PIXEL_LIMIT) return static_cast<int>(PIXEL_LIMIT);
  if (v < -PIXEL_LIMIT) return -static_cast<int>(PIXEL_LIMIT);
  return static_cast<int>(v); // toward zero
}

// Keeps huge division counts within int, which happens when the data is large and the scale very
// fine.
int ToScrollUnit(double v) {
  double const limit = 1e9;
  if (v > limit) return static_cast<int>(limit);
  if (v < -limit) return -static_cast<int>(limit);
  return static_cast<int>(v);
}

// One byte on file, a bool in memory: any non-zero byte reads as on.
void IOFlag(JFile &f, bool *flag) {
  unsigned char b = *flag ? 1 : 0;
  f.IO(&b);
  if (f.IOMode() == 1) *flag = b != 0;
}

void IOColor(JFile &f, COLORREF *c) {
  int v = static_cast<int>(*c);
  f.IO(&v);
  if (f.IOMode() == 1) *c = static_cast<COLORREF>(v);
}

double Distance(JPOINT const &a, int x, int y) {
  double dx = a.x - x, dy = a.y - y;
  return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// ---------------------------------------------------------------- records

PlotWinParam::PlotWinParam() : tag(2), xExp(0), yExp(0), xStep(0), yStep(0) {
  for (int i = 0; i < 2; ++i) {
    xCursorOn[i] = yCursorOn[i] = false;
    xCursor[i] = yCursor[i] = 0;
  }
  xCursorColor[0] = yCursorColor[0] = RGB(255, 0, 0);
  xCursorColor[1] = yCursorColor[1] = RGB(0, 0, 255);
}

// Read aside from a copy: a record that fails part-way leaves these settings
// as they were, and what an old version lacks keeps their values.
void PlotWinParam::IO(JFile &f) {
  if (f.IOMode() != 1) {
    transfer(f);
    return;
  }
  PlotWinParam read(*this);
  read.transfer(f);
  *this = read;
}

// Used for both directions. Writing stores version 2; reading replaces that with the file's
// number, and a version 1 record has no yExp. The order of the calls is the file format, so it
// must not change.
void PlotWinParam::transfer(JFile &f) {
  int version = 2;
  f.IO(&version);
  f.IO(&tag);
  f.IO(&xExp);
  if (version >= 2) f.IO(&yExp);
  f.IO(&xStep);
  f.IO(&yStep);
  for (int i = 0; i < 2; ++i) {
    f.IO(&xCursor[i]);
    f.IO(&yCursor[i]);
    IOFlag(f, &xCursorOn[i]);
    IOFlag(f, &yCursorOn[i]);
    IOColor(f, &xCursorColor[i]);
    IOColor(f, &yCursorColor[i]);
  }
}

PlotWinCurve::PlotWinCurve() : shown(1), color(0), style(PS_SOLID), thick(0) {}

PlotWinBand::PlotWinBand() : shown(true), color(RGB(0, 255, 0)), from(0), to(0) {}
PlotWinBand::PlotWinBand(double f, double t) : shown(true), color(RGB(0, 255, 0)), from(f), to(t) {}

// ---------------------------------------------------------------- arithmetic

double PlotStepValue(int step) { return X_per_div[std::min(std::max(step, 0), num_X_per_div - 1)]; }

// Exponent -2 and step 1 give 2 * 0.01 = 0.02 per division.
double PlotDivValue(int exp, int step) { return PlotStepValue(step) * std::pow(10.0, exp); }

// Moves one place along the 1-2-5 series and returns false at either end, leaving the scale alone.
bool StepPlotScale(int &exp, int &step, int how) {
  switch (how) {
  case PLOT_SCALE_RESET:
    // Reset means step 0 and exponent 1, that is 10 per division.
    step = 0;
    exp = 1;
    return true;
  case PLOT_SCALE_COARSER:
    if (step < num_X_per_div - 1) {
      ++step;
      return true;
    }
    // After 5 comes the next decade: exponent 0, step 2 (5) becomes exponent 1, step 0 (10). The
    // finer case reverses this.
    if (exp < MAX_EXP) {
      ++exp;
      step = 0;
      return true;
    }
    return false;
  case PLOT_SCALE_FINER:
    if (step > 0) {
      --step;
      return true;
    }
    if (exp > MIN_EXP) {
      --exp;
      step = num_X_per_div - 1;
      return true;
    }
    return false;
  }
  return false;
}

PlotGeometry::PlotGeometry()
    : x0(0), y0(0), left(0), top(0), right(100), bottom(100), xPerPixel(1.0), yPerPixel(1.0) {}

// With left 50, x0 0 and 0.1 units per pixel, X = 10 lands on pixel 150, and x_to_X(150) gives 10
// back. Values between pixels lose their fraction on the way.
int PlotGeometry::X_to_x(double X) const { return ToPixel((X - x0) / xPerPixel + left); }
// Pixels count downwards while values grow upwards, hence the subtraction from bottom.
int PlotGeometry::Y_to_y(double Y) const { return ToPixel(bottom - (Y - y0) / yPerPixel); }
double PlotGeometry::x_to_X(int x) const { return (x - left) * xPerPixel + x0; }
double PlotGeometry::y_to_Y(int y) const { return y0 - (y - bottom) * yPerPixel; }

// Leaves margins for titles and numbers and gives the rest to the plot. With numbers 48 by 16, a
// title 20 high, a y title 14 high and a 500 by 350 window, e is 8 and the area runs from (78, 44)
// to (476, 304).
PlotGeometry ComputePlotGeometry(int W, int H, PlotTextMetrics const &m, double xDiv, double yDiv, int originX,
                                 int originY, int numHorzDiv, int numVertDiv) {
  PlotGeometry g;
  int e = m.numberHeight / 2;
  g.top = m.numberHeight + e + m.titleHeight;
  g.left = m.yTitleHeight + 2 * e + m.numberWidth;
  g.right = W - m.numberWidth / 2;
  g.bottom = H - 2 * e - m.yTitleHeight - m.numberHeight;
  // The origin counts whole divisions, not units: origin 3 starts at 30 with 10 per division, but
  // at 60 with 20.
  g.x0 = xDiv * originX;
  g.y0 = yDiv * originY;
  // A window too small for any plot area still gets finite scales.
  g.xPerPixel = xDiv * numHorzDiv / std::max(1, g.right - g.left);
  g.yPerPixel = yDiv * numVertDiv / std::max(1, g.bottom - g.top);
  return g;
}

// Limits are in divisions, rounded outwards so that the extreme points stay reachable: -3 to 47
// with 10 per division gives -1 to 5.
PlotScrollRange PlotScrollLimits(double min, double max, double div) {
  PlotScrollRange r;
  r.minimum = ToScrollUnit(std::floor(min / div));
  r.maximum = ToScrollUnit(std::ceil(max / div));
  return r;
}

// ---------------------------------------------------------------- JPlotWin

JPlotWin::JPlotWin(PlotWinParam *p)
    : param(p), picture(1, 1), buttonBox(nullptr), vertScaleLabel(nullptr), horzScaleLabel(nullptr),
      statusBox(nullptr), x1Label(nullptr), x2Label(nullptr), dxLabel(nullptr), y1Label(nullptr),
      y2Label(nullptr), dyLabel(nullptr), scopeForm(nullptr), plotWin(nullptr), vertBar(nullptr),
      horzBar(nullptr), titleWidth(0), titleHeight(0), yTitleWidth(0), yTitleHeight(0), titleFont("Times Roman"),
      titleSize(20), titleColor(RGB(0, 0, 255)), xTitleColor(0), yTitleColor(0), labelFont("Arial"),
      labelSize(12), numHorzDiv(10), numVertDiv(8), activeCursor(-1), activeIsY(0), x0(0), y0(0), left(0), top(0),
      right(100), bottom(100), xPerPixel(1.0), yPerPixel(1.0), originX(0), originY(0) {}

JPlotWin::~JPlotWin() {
  // The children go with the window core; nothing here is owned.
  buttonBox = statusBox = plotWin = nullptr;
  scopeForm = nullptr;
  x1Label = x2Label = dxLabel = y1Label = y2Label = dyLabel = nullptr;
  vertBar = horzBar = nullptr;
}

JPlotWin *MakePlotWin(JWindow *parent, JArgList *args, PlotWinParam *param) {
  JPlotWin *w = new JPlotWin(param);
  w->init(parent, args);
  return w;
}

void JPlotWin::setValues(JArgList *list) {
  JForm::setValues(list);
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    // At least one division, because the grid spacing divides by this count.
    if (id == WA_VERT_DIV) numVertDiv = std::max(1, static_cast<int>(list->val(i)));
    else if (id == WA_HORZ_DIV) numHorzDiv = std::max(1, static_cast<int>(list->val(i)));
  }
}

// Builds the layout: a button box at the top, six status labels at the bottom, and between them a
// form with the plot and its scroll bars. The boxes are made first because the form is attached to
// them. Nothing is put into the button box here.
void JPlotWin::init(JWindow *parent, JArgList *args) {
  JForm::init(parent, args);
  setDefaultOffset(5);

  JArgList boxArgs;
  boxArgs.add(WA_MARGIN_WIDTH, 5);
  boxArgs.add(WA_OUTER_MARGINS, 0);
  boxArgs.add(WA_NUM_GRID_ROW, 2);
  buttonBox = MakeRowCol(this, &boxArgs);
  attachForm(buttonBox, SIDE_LEFT, SIDE_TOP);

  JArgList statusArgs;
  statusArgs.add(WA_NUM_GRID_COL, 3);
  statusBox = MakeRowCol(this, &statusArgs);
  attachForm(statusBox, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  JArgList labelArgs;
  labelArgs.add(WA_BACKGROUND, 0xFFFFFFul);
  labelArgs.add(WA_SHADOW_STYLE, 10);
  labelArgs.add(WA_ALIGN_X, 1);
  labelArgs.add(WA_LEFT_MARGIN, 5);
  labelArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  // The sample texts size the labels.
  x1Label = MakeLabel(statusBox, &labelArgs, L"t1=xxxxxxx", -1);
  x2Label = MakeLabel(statusBox, &labelArgs, L"t2=xxxxxxx", -1);
  dxLabel = MakeLabel(statusBox, &labelArgs, L"dt=xxxxxxx", -1);
  y1Label = MakeLabel(statusBox, &labelArgs, L"v1=-8,182", -1);
  y2Label = MakeLabel(statusBox, &labelArgs, L"v2=-8,182", -1);
  dyLabel = MakeLabel(statusBox, &labelArgs, L"dv=-16,383", -1);

  JArgList scopeArgs;
  scopeArgs.add(WA_BORDERWIDTH, 1);
  scopeForm = MakeForm(this, &scopeArgs);
  attachForm(scopeForm, SIDE_LEFT, SIDE_RIGHT);
  attach(scopeForm, SIDE_TOP, buttonBox);
  attach(scopeForm, SIDE_BOTTOM, statusBox);

  JArgList vertArgs;
  vertArgs.add(WA_ORIENTATION, 1);
  vertBar = MakeScrollBar(scopeForm, &vertArgs);
  scopeForm->attachForm(vertBar, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  // Each bar stops short by the other's thickness, so they do not overlap in the corner.
  scopeForm->attachOff(vertBar, SIDE_BOTTOM, GetSystemMetrics(SM_CYHSCROLL));
  JArgList horzArgs;
  horzArgs.add(WA_ORIENTATION, 0);
  horzBar = MakeScrollBar(scopeForm, &horzArgs);
  scopeForm->attachForm(horzBar, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT);
  scopeForm->attachOff(horzBar, SIDE_RIGHT, GetSystemMetrics(SM_CXVSCROLL));

  // A plot made without a size still shows a usable area.
  JArgList plotArgs;
  plotArgs.add(WA_WIDTH, 500);
  plotArgs.add(WA_HEIGHT, 350);
  plotWin = MakeWindow(scopeForm, &plotArgs);
  scopeForm->attachForm(plotWin, SIDE_LEFT, SIDE_TOP);
  scopeForm->attach(plotWin, SIDE_RIGHT, vertBar);
  scopeForm->attach(plotWin, SIDE_BOTTOM, horzBar);

  vertBar->addEventHandler(new ScrollBarHandler<JPlotWin>(this, &JPlotWin::scrollBarHandler));
  horzBar->addEventHandler(new ScrollBarHandler<JPlotWin>(this, &JPlotWin::scrollBarHandler));
  plotWin->addEventHandler(new ExposeEventHandler<JPlotWin>(this, &JPlotWin::exposeHandler));
  // Every button's press, release and drag go to the one mouseHandler, which sorts them by
  // position and kind.
  int const mask = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_LEFT |
                   Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  plotWin->addEventHandler(new MouseEventHandler<JPlotWin>(this, &JPlotWin::mouseHandler, mask, 0));

  setData();
}

// Only stores the text; it appears, and takes its room in the layout, with the next draw.
void JPlotWin::setTitle(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  title._vsprint(fmt, args);
  va_end(args);
}

void JPlotWin::setTitleX(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  xTitle._vsprint(fmt, args);
  va_end(args);
}

void JPlotWin::setTitleY(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  yTitle._vsprint(fmt, args);
  va_end(args);
}

// Returns the stored curve for the caller to fill with points. The plot changes only when it is
// drawn again.
PlotWinCurve &JPlotWin::addCurve() { return curves.add(PlotWinCurve()); }

PlotWinBand &JPlotWin::addBand(double from, double to) { return bands.add(PlotWinBand(from, to)); }

// The bands go as well, not only the curves.
void JPlotWin::clearCurves() {
  curves.clear();
  bands.clear();
}

JLabel *JPlotWin::getStatusLabel(int i) const {
  JLabel *const labels[6] = {x1Label, x2Label, dxLabel, y1Label, y2Label, dyLabel};
  return i >= 0 && i < 6 ? labels[i] : nullptr;
}

// Packs the members that draw last set, so that drawing and conversion share the same formulas.
PlotGeometry JPlotWin::geometry() const {
  PlotGeometry g;
  g.x0 = x0;
  g.y0 = y0;
  g.left = left;
  g.top = top;
  g.right = right;
  g.bottom = bottom;
  g.xPerPixel = xPerPixel;
  g.yPerPixel = yPerPixel;
  return g;
}

// ---------------------------------------------------------------- drawing

void JPlotWin::draw() {
  if (!plotWin) return;
  int W = plotWin->width(), H = plotWin->height();
  if (W <= 0 || H <= 0) return; // not laid out yet
  if (picture.width() != W || picture.height() != H) picture.setBitmapSize(W, H);

  picture.clearClipRect();
  picture.setBkColor(RGB(0xE9, 0xE9, 0xE9));
  picture.clear();
  picture.setBkMode(TRANSPARENT);

  PlotTextMetrics m;
  picture.setFont(DEFAULT_FIXED_FONT);
  // This sample reserves the room for the numbers along both axes.
  picture.stringExtent(L"1000.0", &m.numberWidth, &m.numberHeight);
  int e = m.numberHeight / 2;
  picture.setFont(titleFont, titleSize, 0, FW_NORMAL);
  // The title sizes stay in members because mouseHandler uses them to tell the title and scale
  // strips from the plot.
  picture.stringExtent(title, &titleWidth, &titleHeight);
  picture.setFont(labelFont, labelSize, 0, FW_NORMAL);
  picture.stringExtent(yTitle, &yTitleWidth, &yTitleHeight);
  m.titleHeight = titleHeight;
  m.yTitleHeight = yTitleHeight;

  double xDiv = PlotDivValue(param->xExp, param->xStep);
  double yDiv = PlotDivValue(param->yExp, param->yStep);
  PlotGeometry g = ComputePlotGeometry(W, H, m, xDiv, yDiv, originX, originY, numHorzDiv, numVertDiv);
  // Kept in the window so that cursors and clicks are converted with exactly the scale on screen.
  x0 = g.x0;
  y0 = g.y0;
  left = g.left;
  top = g.top;
  right = g.right;
  bottom = g.bottom;
  xPerPixel = g.xPerPixel;
  yPerPixel = g.yPerPixel;

  DCRect area(left, top, right - left, bottom - top);
  picture.fillRect(area, RGB(255, 255, 255));
  drawTitles(H);

  // Paint order is bands, grid, curves, so the bands do not cover the lines. The clip keeps bands
  // and curves inside the plot area, and is lifted for the grid because its numbers stand outside.
  picture.setClipRect(area);
  for (int i = 0; i < bands.count; ++i) {
    PlotWinBand const &b = bands[i];
    int x1 = ToPixel(left + (b.from - x0) / xPerPixel);
    int x2 = ToPixel(left + (b.to - x0) / xPerPixel);
    // A band given with its ends reversed still gets a positive width.
    if (x2 < x1) std::swap(x1, x2);
    picture.fillRect(DCRect(x1, top + 1, x2 - x1, bottom - top), b.color);
  }
  picture.clearClipRect();

  drawGrid(xDiv, yDiv, e);

  picture.setClipRect(area);
  drawCurves(picture, false);
  picture.clearClipRect();

  updateDisplay();
  setVertLimits();
  setHorzLimits();
}

void JPlotWin::drawTitles(int H) {
  picture.setTextColor(titleColor);
  picture.setFont(titleFont, titleSize, 0, FW_NORMAL);
  picture.setAlign(0, 4);
  picture.textOut((right + left) / 2, 0, title);

  // Turned by 90 degrees, it reads upwards, centred on the plot area.
  picture.setTextColor(yTitleColor);
  picture.setFont(labelFont, labelSize, 900, FW_NORMAL);
  picture.setAlign(1, 4);
  // Upward text starts at its lower end, so half its length is added to the centre: an area from
  // 44 to 304 and a text 60 long start at 204 and end at 144.
  picture.textOut(0, (top + bottom) / 2 + yTitleWidth / 2, yTitle);

  picture.setTextColor(xTitleColor);
  picture.setFont(labelFont, labelSize, 0, FW_NORMAL);
  picture.setAlign(0, 5);
  picture.textOut((right + left) / 2, H - 1, xTitle);
  // drawGrid sets no text colour of its own, so black is put back for its numbers.
  picture.setTextColor(RGB(0, 0, 0));
}

void JPlotWin::drawGrid(double xDiv, double yDiv, int e) {
  picture.setFont(labelFont, labelSize, 0, FW_NORMAL);
  PlotGeometry g = geometry();
  // One more line than divisions; the first and last form the solid frame.
  for (int k = 0; k <= numHorzDiv; ++k) {
    int x = PlotGridLine(left, right, k, numHorzDiv);
    bool edge = k == 0 || k == numHorzDiv;
    picture.setPen(RGB(0, 0, 0), edge ? PS_SOLID : PS_DOT, 0);
    picture.drawLine(x, top, x, bottom);
    picture.setAlign(0, 4);
    // A line sits on a whole pixel, so its converted value is slightly off. Rounding to whole
    // divisions repairs the number: 29.9 with 10 per division becomes 3 * 10 = 30.
    picture.wprintf(x, bottom + e, "%g", nint(g.x_to_X(x) / xDiv) * xDiv);
  }
  for (int k = 0; k <= numVertDiv; ++k) {
    int y = PlotGridLine(top, bottom, k, numVertDiv);
    bool edge = k == 0 || k == numVertDiv;
    picture.setPen(RGB(0, 0, 0), edge ? PS_SOLID : PS_DOT, 0);
    picture.drawLine(left, y, right, y);
    picture.setAlign(2, 0);
    picture.wprintf(left - e, y, "%g", nint(g.y_to_Y(y) / yDiv) * yDiv);
  }
}

void JPlotWin::drawCurves(JMemDC &dc, bool red) {
  PlotGeometry g = geometry();
  std::vector<JPOINT> pixels;
  for (int c = 0; c < curves.count; ++c) {
    PlotWinCurve const &curve = curves[c];
    pixels.resize(static_cast<size_t>(curve.points.count));
    for (int i = 0; i < curve.points.count; ++i) {
      pixels[i].x = g.X_to_x(curve.points[i].x);
      pixels[i].y = g.Y_to_y(curve.points[i].y);
    }
    // The red argument overrides the colour of each curve but keeps its style and thickness.
    dc.setPen(red ? RGB(255, 0, 0) : curve.color, curve.style, curve.thick);
    if (!pixels.empty()) dc.polyline(pixels.data(), static_cast<int>(pixels.size()));
  }
}

// Draws the cursors on a copy, so the kept picture stays without them and a drag need not redraw
// grid and curves.
void JPlotWin::updateDisplay() {
  if (!plotWin) return;
  JMemDC shown(picture.width(), picture.height());
  picture.copy(shown, 0, 0);
  shown.setBkMode(TRANSPARENT);
  for (int i = 0; i < 2; ++i) {
    if (!param->xCursorOn[i]) continue;
    int x = X_to_x(param->xCursor[i]);
    // A cursor outside the visible range is skipped but stays on, and shows again once scrolling
    // or scaling brings it back.
    if (x < left || x > right) continue;
    COLORREF c = param->xCursorColor[i];
    shown.setPen(c, PS_SOLID, 0);
    shown.drawLine(x, top, x, bottom);
    shown.setTextColor(c);
    shown.setAlign(0, 5);
    // The "V" above the plot marks the place where getNearestHitX expects the cursor to be
    // grabbed; the "<" at the right edge does the same for getNearestHitY.
    shown.textOut(x, top - 2, L"V", 1);
  }
  for (int j = 0; j < 2; ++j) {
    if (!param->yCursorOn[j]) continue;
    int y = Y_to_y(param->yCursor[j]);
    if (y < top || y > bottom) continue;
    COLORREF c = param->yCursorColor[j];
    shown.setPen(c, PS_SOLID, 0);
    shown.drawLine(left, y, right, y);
    shown.setTextColor(c);
    shown.setAlign(1, 0);
    shown.textOut(right + 2, y, L"<", 1);
  }
  shown.copy(plotWin, 0, 0);
}

// ---------------------------------------------------------------- labels and status

void JPlotWin::setData() {
  labelHorzScale();
  labelVertScale();
  showStatusX();
  showStatusY();
}

// The window makes no scale labels of its own; a subclass may.
void JPlotWin::labelHorzScale() {
  if (horzScaleLabel)
    horzScaleLabel->wprintf("%.1fx10e%d/div", PlotStepValue(param->xStep), param->xExp);
}

void JPlotWin::labelVertScale() {
  if (vertScaleLabel)
    vertScaleLabel->wprintf("%.1fx10e%d/div", PlotStepValue(param->yStep), param->yExp);
}

namespace {
// Cursors at 2 and 5.5 with the name "x" show x1=2, x2=5.5 and dx=3.5. The difference is second
// minus first, so it can be negative, and it is blank unless both are on.
void ShowCursorValues(JLabel *first, JLabel *second, JLabel *diff, bool const on[2], double const value[2],
                      COLORREF const colour[2], char const *name) {
  JLabel *labels[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    if (!labels[i]) continue;
    if (on[i]) {
      labels[i]->setForeground(colour[i]);
      labels[i]->wprintf("%c%d=%g", name[0], i + 1, value[i]);
    } else {
      labels[i]->setText(L"");
    }
  }
  if (!diff) return;
  if (on[0] && on[1])
    diff->wprintf("d%c=%g", name[0], value[1] - value[0]);
  else
    diff->setText(L"");
}
} // namespace

void JPlotWin::showStatusX() {
  ShowCursorValues(x1Label, x2Label, dxLabel, param->xCursorOn, param->xCursor, param->xCursorColor, "x");
}

void JPlotWin::showStatusY() {
  ShowCursorValues(y1Label, y2Label, dyLabel, param->yCursorOn, param->yCursor, param->yCursorColor, "y");
}

// ---------------------------------------------------------------- cursors

bool JPlotWin::isXCursorVisible(int i) const {
  if (i < 0 || i > 1 || !param->xCursorOn[i]) return false;
  int x = X_to_x(param->xCursor[i]);
  return left <= x && x <= right;
}

bool JPlotWin::isYCursorVisible(int i) const {
  if (i < 0 || i > 1 || !param->yCursorOn[i]) return false;
  int y = Y_to_y(param->yCursor[i]);
  return top <= y && y <= bottom;
}

// Measures to the cursor's mark at the top edge, not to its line, so a click halfway down the line
// is not close. On a tie the first cursor wins. With no cursor on, the result is -1 and the
// distance NO_HIT.
int JPlotWin::getNearestHitX(JPOINT const &p, double *dist) const {
  int nearest = -1;
  double best = NO_HIT;
  for (int i = 0; i < 2; ++i) {
    if (!param->xCursorOn[i]) continue;
    double d = Distance(p, X_to_x(param->xCursor[i]), top);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (dist) *dist = best;
  return nearest;
}

int JPlotWin::getNearestHitY(JPOINT const &p, double *dist) const {
  int nearest = -1;
  double best = NO_HIT;
  for (int i = 0; i < 2; ++i) {
    if (!param->yCursorOn[i]) continue;
    // The mark of a y cursor is at the right edge.
    double d = Distance(p, right, Y_to_y(param->yCursor[i]));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (dist) *dist = best;
  return nearest;
}

int JPlotWin::checkCursorHitX(JPOINT const &p) const {
  double d = 0;
  int i = getNearestHitX(p, &d);
  // Strictly less than 20 pixels counts as a hit.
  return i >= 0 && d < HIT_RADIUS ? i : -1;
}

int JPlotWin::checkCursorHitY(JPOINT const &p) const {
  double d = 0;
  int i = getNearestHitY(p, &d);
  return i >= 0 && d < HIT_RADIUS ? i : -1;
}

void JPlotWin::placeXCursor(JPOINT const &p) {
  // Takes the first cursor that is not visible, even one that is on but scrolled out of view, and
  // otherwise moves the nearer of the two. Both are on in that last case, so there is one to find.
  int i = !isXCursorVisible(0) ? 0 : !isXCursorVisible(1) ? 1 : getNearestHitX(p, nullptr);
  // Making it active lets the same press go on as a drag.
  activeCursor = i;
  activeIsY = 0;
  param->xCursor[i] = x_to_X(p.x);
  param->xCursorOn[i] = true;
  showStatusX();
  setIsModified(true);
  updateDisplay();
}

void JPlotWin::placeYCursor(JPOINT const &p) {
  // Same choice as in placeXCursor, with visibility judged along the y axis.
  int i = !isYCursorVisible(0) ? 0 : !isYCursorVisible(1) ? 1 : getNearestHitY(p, nullptr);
  activeCursor = i;
  activeIsY = 1;
  param->yCursor[i] = y_to_Y(p.y);
  param->yCursorOn[i] = true;
  showStatusY();
  setIsModified(true);
  updateDisplay();
}

// ---------------------------------------------------------------- handlers

void JPlotWin::exposeHandler(JWindow *, ExposeEvent *) { draw(); }

void JPlotWin::mouseHandler(JWindow *w, MouseEvent *e) {
  JPOINT const p = e->point;
  int H = plotWin->height();
  // The strips are tested in this order: the left edge belongs to the y scale, including the
  // bottom left corner, then the bottom edge to the x scale. Presses in the title row do nothing.
  if (p.x <= yTitleHeight) {
    vertScaleHandler(w, e);
    return;
  }
  if (p.y > H - yTitleHeight) {
    horzScaleHandler(w, e);
    return;
  }
  if (p.y < titleHeight) return;

  int const kind = e->kind;
  // The kind is compared as a whole, so button and action must both match. A middle press switches
  // off the cursor whose mark is hit, trying x before y.
  if (kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) {
    int i = checkCursorHitX(p);
    if (i >= 0) {
      param->xCursorOn[i] = false;
    } else {
      int j = checkCursorHitY(p);
      if (j < 0) return;
      param->yCursorOn[j] = false;
    }
    showStatusX();
    showStatusY();
    setIsModified(true);
    updateDisplay();
  } else if (kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    int i = checkCursorHitX(p);
    if (i >= 0) {
      // Grabbing only remembers the cursor; its value changes with the first drag.
      activeCursor = i;
      activeIsY = 0;
      return;
    }
    int j = checkCursorHitY(p);
    if (j >= 0) {
      activeCursor = j;
      activeIsY = 1;
      return;
    }
    // Above the plot a press sets an x cursor and to its right a y cursor, where their marks are
    // drawn. Elsewhere, such as inside the plot, it lets go of any active cursor.
    if (left <= p.x && p.x <= right && p.y < top)
      placeXCursor(p);
    else if (top <= p.y && p.y <= bottom && p.x > right)
      placeYCursor(p);
    else
      activeCursor = -1;
  } else if (kind == (Event::MOUSE_RELEASE | Event::MOUSE_LEFT)) {
    if (activeCursor < 0) return;
    // A cursor let go outside the plot area is no longer drawn: it goes off,
    // and the status says so.
    if (!activeIsY && (p.x < left || p.x > right)) {
      param->xCursorOn[activeCursor] = false;
      showStatusX();
      setIsModified(true);
    } else if (activeIsY && (p.y < top || p.y > bottom)) {
      param->yCursorOn[activeCursor] = false;
      showStatusY();
      setIsModified(true);
    }
    // Cleared last, since the lines above still use it as an index.
    activeCursor = -1;
  } else if (kind == (Event::MOUSE_DRAG | Event::MOUSE_LEFT)) {
    if (activeCursor < 0) return;
    // The value is not held to the plot area during a drag; the release decides whether the cursor
    // stays on.
    if (!activeIsY) {
      param->xCursor[activeCursor] = x_to_X(p.x);
      showStatusX();
    } else {
      param->yCursor[activeCursor] = y_to_Y(p.y);
      showStatusY();
    }
    setIsModified(true);
    updateDisplay();
  }
}

// Left makes the scale coarser, right finer, and middle resets it. exp and step are the caller's
// parameters themselves, changed in place. False means the scale was already at its limit, and a
// beep says so.
bool JPlotWin::scaleClick(MouseEvent *e, int &exp, int &step) {
  int how = -1;
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) how = PLOT_SCALE_RESET;
  else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) how = PLOT_SCALE_COARSER;
  else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_RIGHT)) how = PLOT_SCALE_FINER;
  if (how >= 0 && !StepPlotScale(exp, step, how)) {
    Beep(MB_ICONERROR);
    return false;
  }
  return true;
}

void JPlotWin::horzScaleHandler(JWindow *, MouseEvent *e) {
  if (!scaleClick(e, param->xExp, param->xStep)) return;
  labelHorzScale();
  setIsModified(true);
  // A full draw is needed, since the geometry, the grid numbers and the scroll limits all depend
  // on the scale.
  draw();
}

void JPlotWin::vertScaleHandler(JWindow *, MouseEvent *e) {
  if (!scaleClick(e, param->yExp, param->yStep)) return;
  labelVertScale();
  setIsModified(true);
  draw();
}

// ---------------------------------------------------------------- scrolling

void JPlotWin::setHorzLimits() {
  // Without curves the bar keeps the range it had.
  if (!curves.count || !horzBar) return;
  // Starting with the limits reversed lets the first finite value set both, and leaves lo above hi
  // if there is none.
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int c = 0; c < curves.count; ++c)
    for (int i = 0; i < curves[c].points.count; ++i) {
      double v = curves[c].points[i].x;
      // One infinite value would otherwise stretch the range to the clamp in ToScrollUnit.
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (lo > hi) return; // no point to scroll over
  PlotScrollRange r = PlotScrollLimits(lo, hi, PlotDivValue(param->xExp, param->xStep));
  horzBar->setRange(r.minimum, r.maximum);
  // Range and page share the unit of one division, so a page is exactly what the window shows.
  horzBar->setPageSize(numHorzDiv);
  horzBar->setCurVal(originX, false);
}

void JPlotWin::setVertLimits() {
  if (!curves.count || !vertBar) return;
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int c = 0; c < curves.count; ++c)
    for (int i = 0; i < curves[c].points.count; ++i) {
      double v = curves[c].points[i].y;
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (lo > hi) return;
  PlotScrollRange r = PlotScrollLimits(lo, hi, PlotDivValue(param->yExp, param->yStep));
  vertBar->setRange(r.minimum, r.maximum);
  vertBar->setPageSize(numVertDiv);
  // The vertical position is converted from the origin with the bar's limits, so range and page
  // size are set first. scrollBarHandler converts the other way.
  vertBar->setCurVal(PlotVertPosFromOrigin(originY, r.minimum, vertBar->getMaxPos()), false);
}

// Only the origin is taken from the bar, in divisions; draw turns it into units and then sets both
// bars again.
void JPlotWin::scrollBarHandler(JWindow *w, ScrollBarEvent *e) {
  if (e->scrollBar == horzBar || w == horzBar)
    originX = horzBar->getCurVal();
  else
    originY = PlotOriginFromVertPos(vertBar->getCurVal(), vertBar->getMinVal(), vertBar->getMaxPos());
  draw();
}
