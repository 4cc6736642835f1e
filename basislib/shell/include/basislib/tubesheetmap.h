// TubesheetMap: the widget that draws a component model's tubesheet (tubes as
// circles or legend symbols, map symbols, ticks, overlays and the selection),
// zooms, pans, selects with mouse and arrow keys, shows the floating tube
// identity and prints the map. The selection lives in the model's tubes, so
// every map of one model shows the same selection. The arithmetic (model and
// pixel coordinates, the fitted scale, tick label places, arrow navigation)
// stands in plain functions below.
#pragma once
#include <basislib/basislib.h>
#include <component/steamgen.h>
#include <tavik/jevent.h>
#include <tavik/jform.h>
#include <tavik/jgeometry.h>

class JDevContext;
class JPrintDC;

// An overlay drawn over the map in model units.
struct BASISLIB_API MapPolygon {
  COLORREF color = RGB(255, 0, 0);
  int width = 2;
  JArray<JPoint<float>> points;
  bool operator==(MapPolygon const &p) const { return this == &p; }
};

// Sent to the map's handlers after every change of the selection (kind 1).
class BASISLIB_API TubesheetMapEvent : public Event {
public:
  MouseEvent *mouseEvent;
  explicit TubesheetMapEvent(int kind, MouseEvent *e = nullptr) : Event(kind), mouseEvent(e) {}
};

template <class T> class TubesheetMapHandler : public MemberEventHandler<T, TubesheetMapEvent> {
public:
  using MemberEventHandler<T, TubesheetMapEvent>::MemberEventHandler;
};

// Where the model lies on the window.
struct BASISLIB_API MapView {
  double scale = 1.0; // pixels per model unit
  int originX = 0, originY = 0;
  int xSign = 1, ySign = 1;

  int X_to_x(double X) const;
  int Y_to_y(double Y) const;
  double x_to_X(int x) const;
  double y_to_Y(int y) const;
};

// The scale and origin that fit the whole model into a window of the size,
// with margins of the label field width times charW and of charH; false (the
// view unchanged) for a model without tubes or with an extent below 0.00001.
BASISLIB_API bool FitMapView(SteamGen const &sg, int width, int height, int charW, int charH, MapView &view);
// The centre of a tick's label of extent (w, h) just outside the first end point.
BASISLIB_API JPOINT TickLabelCenter(int x1, int y1, int x2, int y2, int w, int h);
// The tube the arrow key (VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN)
// leads to from the model's last selected tube; -1 for none.
BASISLIB_API int ArrowTube(SteamGen const &sg, MapView const &view, int key);
// The drawing order of tubes: by symbol character, then symbol colour.
BASISLIB_API int CompareTubeSymbols(Tube const *const *a, Tube const *const *b);
// The text of the floating tube identity and of the message line.
BASISLIB_API JString FloatingTubeId(SteamGen const &sg, int tube);
BASISLIB_API JString TubeMessageText(SteamGen const &sg, int tube);

class BASISLIB_API TubesheetMap : public JForm {
public:
  static wchar_t const FLOATING_TUBE_ID_VALUE[];
  static double text_factor;
  // The window and screen bitmaps get the tubes as copied pixel stamps; false
  // draws every tube with its own GDI calls, as printers always do.
  static bool stampTubes;

  ~TubesheetMap() override;
  void enterLeaveHandler(bool entered) override;

  void set(SteamGen *model);
  SteamGen *getModel() const { return sg; }
  void draw();
  void drawTube(int tube);
  void drawTube(int sec, int row, int col);
  void fullScreen(bool redraw);
  void flipHorz();
  void flipVert();
  int getXOrient() const { return view.xSign; }
  int getYOrient() const { return view.ySign; }
  MapView const &getView() const { return view; }
  double getFitScale() const { return fitScale; }
  // Zooms by the factor around the pixel point; false at the zoom limit.
  bool zoom(double factor, JPOINT at);

  int X_to_x(double X) const { return view.X_to_x(X); }
  int Y_to_y(double Y) const { return view.Y_to_y(Y); }
  double x_to_X(int x) const { return view.x_to_X(x); }
  double y_to_Y(int y) const { return view.y_to_Y(y); }
  int nearestTube(JPOINT p) const;
  int getGroup(JPOINT p) const;
  int getSection(JPOINT p) const;

  void clearSelected();
  void selectAllTubes();
  void selectAllSymbols(bool value, bool keep);
  void selectOpenTubes(bool value, bool keep);
  void selectPeriph(bool value, bool keep);
  void selectSymbol(int tube, bool value, bool keep);
  void selectSection(int tube, bool value, bool keep);
  void selectGroup(int tube, bool value, bool keep);
  void selectRow(int tube, bool value, bool keep);
  void selectTube(int tube, bool add, bool force);
  int getArrowTube(KeyboardEvent *e);
  void mprintTube(int tube);

  void print(JDevContext &dc, DCRect const &r);
  void print();

  static bool getUseToolTip();
  static bool setUseToolTip(int value);
  void createToolTip();
  void destroyToolTip();
  void hideToolTip();
  void trackToolTip(JPOINT p);

  void addPolygon(MapPolygon const &p) { polygons.add(p); }
  void clearPolygons() { polygons.clear(); }
  void setDrawPolygons(bool b) { drawPolygons = b; }
  bool getDrawPolygons() const { return drawPolygons; }
  void enableSelect(bool b) { selectEnabled = b; }
  void setTickSize(int s) { tickSize = s; }
  int getTickSize() const { return tickSize; }
  void setPrintTickSize(int s) { printTickSize = s; }
  int getPrintTickSize() const { return printTickSize; }
  void setWatermarkColor(COLORREF c) { watermarkColor = c; }
  COLORREF getWatermarkColor() const { return watermarkColor; }
  void setSelectColor(COLORREF c) { selectColor = c; }
  COLORREF getSelectColor() const { return selectColor; }
  void setFillColor(COLORREF c) { fillColor = c; }
  COLORREF getFillColor() const { return fillColor; }
  void setTickColor(COLORREF c) { tickColor = c; }
  COLORREF getTickColor() const { return tickColor; }
  HWND getToolTip() const { return tooltip; }

  void sortTubes();
  JArray<Tube *> const &getSorted() const { return sorted; }
  void selectionNotify();

  friend BASISLIB_API TubesheetMap *MakeTubesheetMap(JWindow *parent, JArgList *list);

private:
  TubesheetMap();
  void init(JWindow *parent, JArgList *list);
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);

  SteamGen *sg;
  JArray<Tube *> sorted;
  Tube const *sortedFrom;
  MapView view;
  double fitScale;
  JArray<MapPolygon> polygons;
  bool drawPolygons;
  bool selectEnabled;
  int tickSize;
  int printTickSize;
  JString tickFont;
  COLORREF watermarkColor;
  COLORREF selectColor;
  COLORREF fillColor;
  COLORREF tickColor;
  HWND tooltip;
  JPOINT panAnchor;
};

BASISLIB_API TubesheetMap *MakeTubesheetMap(JWindow *parent, JArgList *list);
