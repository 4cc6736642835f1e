// JPlotWin: an x-y plot in the manner of an oscilloscope screen. A grid of
// divisions with a title and two axis titles, coloured vertical bands, polyline
// curves, two vertical and two horizontal cursors that the user places and
// drags, a status display of the cursor values, scroll bars that move the view
// by whole divisions, and per-axis scales of 1, 2 or 5 times a power of ten per
// division stepped by clicks on the axis titles. Scales and cursors live in a
// caller-owned PlotWinParam that can be stored in a file.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jdevcontext.h>
#include <tavik/jform.h>
#include <tavik/jpoint.h>

class JFile;
class JLabel;
class JScrollBar;
class ScrollBarEvent;

// The settings of a plot: scales and cursors. Record version 2 (76 bytes);
// version 1 has no vertical exponent.
class TAVIK_API PlotWinParam {
public:
  PlotWinParam();
  void IO(JFile &f);

  int tag; // stored with the record; the window does not read it
  int xExp, yExp;
  int xStep, yStep; // index into the steps 1, 2, 5
  bool xCursorOn[2];
  double xCursor[2];
  COLORREF xCursorColor[2];
  bool yCursorOn[2];
  double yCursor[2];
  COLORREF yCursorColor[2];

private:
  void transfer(JFile &f);
};

class TAVIK_API PlotWinCurve {
public:
  PlotWinCurve();
  void setColor(COLORREF c) { color = c; }
  void setStyle(int s) { style = s; }
  void setThick(int t) { thick = t; }
  void setPen(COLORREF c, int s, int t) {
    color = c;
    style = s;
    thick = t;
  }
  void addPoint(double x, double y) { points.add(JPoint<double>(x, y)); }

  int shown; // not consulted by drawing
  COLORREF color;
  int style;
  int thick;
  JArray<JPoint<double>> points; // data units, in drawing order
};

class TAVIK_API PlotWinBand {
public:
  PlotWinBand();
  PlotWinBand(double from, double to);
  void setColor(COLORREF c) { color = c; }

  bool shown; // not consulted by drawing
  COLORREF color;
  double from, to;
};

// ------------------------------------------------------------ plain arithmetic

// Value of a scale step index: 1, 2 or 5 (an index outside 0..2 is taken as the
// nearer end, so a damaged record never reads past the table).
TAVIK_API double PlotStepValue(int step);
// step x 10^exp: the value of one division.
TAVIK_API double PlotDivValue(int exp, int step);

// How a click on an axis title changes its scale.
enum PlotScaleStep { PLOT_SCALE_RESET = 0, PLOT_SCALE_COARSER = 1, PLOT_SCALE_FINER = 2 };
// Reset: 10 per division. Coarser: 1, 2, 5, 10, ... up to 5 x 10^20. Finer:
// down to 1 x 10^-20. False, and nothing changes, at either end.
TAVIK_API bool StepPlotScale(int &exp, int &step, int how);

// The plot area inside the plot window and the mapping of data to pixels.
struct TAVIK_API PlotGeometry {
  double x0, y0;             // data values at the left and at the bottom edge
  int left, top, right, bottom;
  double xPerPixel, yPerPixel;

  PlotGeometry();
  int X_to_x(double X) const;
  int Y_to_y(double Y) const;
  double x_to_X(int x) const;
  double y_to_Y(int y) const;
};

// What the drawing measures before it places the plot area.
struct PlotTextMetrics {
  int numberWidth, numberHeight; // "1000.0" in the fixed font
  int titleHeight;               // the title in its font
  int yTitleHeight;              // the y title in the label font
};

// Places the plot area in a window of client size W x H and sets the scale:
// value per division from the exponents and steps, the view's origin in
// divisions and the numbers of divisions across and down.
TAVIK_API PlotGeometry ComputePlotGeometry(int W, int H, PlotTextMetrics const &m, double xDiv, double yDiv,
                                           int originX, int originY, int numHorzDiv, int numVertDiv);

// The k-th vertical (or horizontal) grid line between from and to of n divisions.
inline int PlotGridLine(int from, int to, int k, int n) { return n > 0 ? from + (to - from) * k / n : from; }

// The scroll range of an axis over values min..max with div per division.
struct PlotScrollRange {
  int minimum, maximum;
};
TAVIK_API PlotScrollRange PlotScrollLimits(double min, double max, double div);

// originY from the vertical bar's position: the bar grows downward while
// values grow upward, so its top position shows the highest values.
inline int PlotOriginFromVertPos(int position, int minimum, int maxPos) { return minimum + maxPos - position; }
inline int PlotVertPosFromOrigin(int originY, int minimum, int maxPos) { return minimum + maxPos - originY; }

// ------------------------------------------------------------ JPlotWin

class TAVIK_API JPlotWin : public JForm {
public:
  ~JPlotWin() override;
  void setValues(JArgList *list) override;

  void setTitle(char const *fmt, ...);
  void setTitleX(char const *fmt, ...);
  void setTitleY(char const *fmt, ...);
  void setTitleColor(COLORREF c) { titleColor = c; }
  void setTitleXColor(COLORREF c) { xTitleColor = c; }
  void setTitleYColor(COLORREF c) { yTitleColor = c; }
  // The value 0 of each axis lies a divisions right of the left edge and b
  // divisions above the bottom edge.
  void setOrigin(int a, int b) {
    originX = -a;
    originY = -b;
  }
  JWindow *getButtonBox() const { return buttonBox; }

  // The reference is good until the next addCurve (or addBand).
  PlotWinCurve &addCurve();
  PlotWinBand &addBand(double from, double to);
  void clearCurves();

  void draw();
  void updateDisplay();
  void setData();
  void labelHorzScale();
  void labelVertScale();
  void showStatusX();
  void showStatusY();

  bool isXCursorVisible(int i) const;
  bool isYCursorVisible(int i) const;
  int getNearestHitX(JPOINT const &p, double *dist) const;
  int getNearestHitY(JPOINT const &p, double *dist) const;
  int checkCursorHitX(JPOINT const &p) const;
  int checkCursorHitY(JPOINT const &p) const;
  void drawCurves(JMemDC &dc, bool red);

  int X_to_x(double X) const { return geometry().X_to_x(X); }
  int Y_to_y(double Y) const { return geometry().Y_to_y(Y); }
  double x_to_X(int x) const { return geometry().x_to_X(x); }
  double y_to_Y(int y) const { return geometry().y_to_Y(y); }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void horzScaleHandler(JWindow *w, MouseEvent *e);
  void vertScaleHandler(JWindow *w, MouseEvent *e);
  void scrollBarHandler(JWindow *w, ScrollBarEvent *e);

  // Read access for callers and tests.
  PlotWinParam *getParam() const { return param; }
  JMemDC &getPicture() { return picture; }
  JWindow *getPlotWindow() const { return plotWin; }
  JWindow *getStatusBox() const { return statusBox; }
  JScrollBar *getVertBar() const { return vertBar; }
  JScrollBar *getHorzBar() const { return horzBar; }
  JLabel *getStatusLabel(int i) const; // x1, x2, dx, y1, y2, dy
  int getLeft() const { return left; }
  int getTop() const { return top; }
  int getRight() const { return right; }
  int getBottom() const { return bottom; }
  int getTitleHeight() const { return titleHeight; }
  int getYTitleHeight() const { return yTitleHeight; }
  int getOriginX() const { return originX; }
  int getOriginY() const { return originY; }
  int getNumHorzDiv() const { return numHorzDiv; }
  int getNumVertDiv() const { return numVertDiv; }
  int getActiveCursor() const { return activeCursor; }
  int getActiveIsY() const { return activeIsY; }
  int numCurves() const { return curves.count; }
  int numBands() const { return bands.count; }

  friend TAVIK_API JPlotWin *MakePlotWin(JWindow *parent, JArgList *args, PlotWinParam *param);

protected:
  explicit JPlotWin(PlotWinParam *param);
  void init(JWindow *parent, JArgList *args);
  void setHorzLimits();
  void setVertLimits();
  PlotGeometry geometry() const;

  PlotWinParam *param;
  JMemDC picture;
  JWindow *buttonBox;
  JLabel *vertScaleLabel, *horzScaleLabel;
  JWindow *statusBox;
  JLabel *x1Label, *x2Label, *dxLabel, *y1Label, *y2Label, *dyLabel;
  JForm *scopeForm;
  JWindow *plotWin;
  JScrollBar *vertBar, *horzBar;
  int titleWidth, titleHeight, yTitleWidth, yTitleHeight;
  JString title;
  JString titleFont;
  int titleSize;
  COLORREF titleColor;
  JString yTitle, xTitle;
  COLORREF xTitleColor, yTitleColor;
  JString labelFont;
  int labelSize;
  int numHorzDiv, numVertDiv;
  int activeCursor;
  int activeIsY;
  double x0, y0;
  int left, top, right, bottom;
  double xPerPixel, yPerPixel;
  int originX, originY;
  JArray<PlotWinBand> bands;
  JArray<PlotWinCurve> curves;

private:
  void drawTitles(int H);
  void drawGrid(double xDiv, double yDiv, int e);
  void placeXCursor(JPOINT const &p);
  void placeYCursor(JPOINT const &p);
  bool scaleClick(MouseEvent *e, int &exp, int &step);
};

TAVIK_API JPlotWin *MakePlotWin(JWindow *parent, JArgList *args, PlotWinParam *param);
