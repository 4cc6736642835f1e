// Lissajous: one channel of one data set in the impedance plane, the trace of
// its samples over the data set's Lissajous range around the balance point,
// rotated and scaled by the channel's rotation, span and Y/X. Around the figure
// stand a title row (data set, span, channel, rotation), a measurement row
// (volts, location, curve, percent, call code), a grid of buttons and two
// expanded charts of the rotated components against sample position. The view
// reaches its data only through its accessor and the data set's screen window.
#pragma once
#include <basislib/dataaccessor.h>
#include <basislib/lissgeometry.h>
#include <basislib/screenparam.h>
#include <tavik/jwindow.h>

class DataSet;
class JDevContext;
class JForm;
class JLabel;
class JPushButton;
class JToggleButton;
class JWinDC;
class ReportEntry;
class ToggleButtonEvent;

// Gesture modes of the figure.
enum LissMode { LISS_NORMAL = 0, LISS_ROTATE = 1, LISS_SPAN = 2 };

// The samples first..last of a channel mapped into a figure and coloured (a
// ring while the data set's tester runs), drawn as one coloured polyline; the
// view's drawing, also used off screen.
BASISLIB_API void DrawLissFigure(JDevContext &dc, DataSet &ds, Channel &chan, LissCoord const &k, int first, int last);
// The colour of sample i of a channel: its gain step with "Color Code Gains", else the data set's point colour.
BASISLIB_API COLORREF LissPointColor(DataSet const &ds, Channel const &chan, int i);

class BASISLIB_API Lissajous : public JWindow, public DataAccessor {
public:
  explicit Lissajous(int number);
  ~Lissajous() override;

  void showHandler(bool shown) override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  virtual void drawLiss(bool clear);
  virtual void drawExpChart(int index);

  // Notifications of the data set.
  void setDefectList() override;
  void setCoord() override;
  void drawData(int flags) override;
  void drawMeas() override;
  void labelChan() override;
  void labelLoc() override;
  void labelExpScale() override;
  void labelDset() override;
  void labelCurve() override;
  void scrollTo(int flags) override;
  void panStrips(int dx, int dy, bool flag) override;
  void updateColors(bool redraw) override;

  void init(JWindow *parent, JArgList *args);
  void draw();
  void drawExpCharts();
  int expHeight() const;
  int expNpt() const;
  int expFirst() const;
  int expLast() const;
  JPoint<int> pointToVolts(int x, int y) const;
  bool getCalModePointRange(int &first, int &last) const;
  void drawCalCircles(JWinDC &dc);
  void labelVolts();
  // Overlays in data units: the figure, one expanded chart (at sample
  // positions), and both charts with the figure.
  void drawLissLines(JArray<JPoint<double>> const &points, COLORREF color);
  void drawExpLines(int chart, JArray<double> const &positions, JArray<JPoint<double>> const &points, COLORREF color);
  void drawLines(JArray<double> const &positions, JArray<JPoint<double>> const &points, COLORREF color);

  // Interaction.
  void makeMeas(MouseEvent *e);
  void makeTesterCalMeas();
  void notifyRotation(int chan);
  void setRotation(int degrees);
  void shiftBalance(MouseEvent *e);
  void nextLandmark(MouseEvent *e);
  void moveExpCursors(int chart, int y, int modifiers);
  void scrollExpChart(MouseEvent *e, int chart);
  void zoomExpChart(MouseEvent *e);
  void expSpanHandler(MouseEvent *e, int chart);
  void popupMeasMenu(JWindow *w, JPOINT at);
  void setDefectButton(int index, JString const &code);
  void setParam(LissParam const &param);
  void setCallText(JString const &code);
  bool createReportEntry(ReportEntry &entry);

  void titleMouseHandler(JWindow *w, MouseEvent *e);
  void spanMouseHandler(JWindow *w, MouseEvent *e);
  void rotMouseHandler(JWindow *w, MouseEvent *e);
  void dataMouseHandler(JWindow *w, MouseEvent *e);
  void voltsMouseHandler(JWindow *w, MouseEvent *e);
  void locMouseHandler(JWindow *w, MouseEvent *e);
  void callMouseHandler(JWindow *w, MouseEvent *e);
  void pcntMouseHandler(JWindow *w, MouseEvent *e);
  void gridMouseHandler(JWindow *w, MouseEvent *e);
  void defectMouseHandler(JWindow *w, MouseEvent *e);
  void expMouseHandler(JWindow *w, MouseEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  // The measurement type a left release on the volts label makes, shared by all views.
  static int meas_index;

  // What the views' tests look at.
  int getMode() const { return mode; }
  LissCoord const &coord() const { return k; }
  JWindow *getLissWindow() const { return lissWin; }
  JWindow *getExpChart(int i) const { return expChart[i]; }
  JWindow *getTitleForm() const;
  JWindow *getMeasRow() const { return measRow; }
  JLabel *getDsetLabel() const { return dsetLabel; }
  JLabel *getChanLabel() const { return chanLabel; }
  JLabel *getSpanLabel() const { return spanLabel; }
  JLabel *getRotLabel() const { return rotLabel; }
  JLabel *getVoltsLabel() const { return voltsLabel; }
  JLabel *getPcntLabel() const { return pcntLabel; }
  JLabel *getCallLabel() const { return callLabel; }
  JLabel *getCurveLabel() const { return curveLabel; }
  JLabel *getLocLabel() const { return locLabel; }
  JPushButton *getNddButton() const { return nddButton; }
  JPushButton *getDefectButton(int i) const { return defectButton[i]; }
  JPushButton *getNextButton() const { return nextButton; }
  JPushButton *getSigButton() const { return sigButton; }
  JPushButton *getExpScaleButton() const { return expScaleButton; }
  JToggleButton *getVoltsToggle() const { return voltsToggle; }

private:
  void makeTitle();
  void makeLissWin();
  void makeMeasWin();
  void makeControls();
  void makeGrid();
  void makeExpWin();
  void showControlsByRoom();
  // Recomputes, redraws and relabels every view of the data set showing the channel (-1: all).
  void channelWideRedraw(int chan);
  bool isLive() const;
  // A press refused while the tester runs writes the warning; true when refused.
  bool refused(MouseEvent const *e, int number, char const *text);
  JString callText() const;
  void addReportWithCode(JString const &code, bool readNextWhenAdded);
  void drawBalls(JDevContext &dc, int first, int last, int chart);
  void expRangeOf(int &first, int &last) const;

  JForm *titleForm;
  JLabel *dsetLabel, *chanLabel, *spanLabel, *rotLabel;
  JWindow *measRow;
  JForm *controlsForm;
  JLabel *voltsLabel, *pcntLabel, *callLabel, *curveLabel, *locLabel;
  JWindow *buttonGrid;
  JPushButton *nddButton;
  JPushButton *defectButton[3];
  JPushButton *nextButton, *sigButton;
  JToggleButton *voltsToggle;
  JPushButton *expScaleButton;
  JWindow *lissWin;
  int span;
  LissCoord k;
  int mode;
  JPOINT press;
  JPoint<int> pressVolts;
  int rememberedSample;
  int rotationAtPress;
  int spanAtPress;
  double yxAtPress;
  int spanFieldWidth;
  JString dsetFormat;
  bool makeGridFlag, useControls, useDefects, useExpCharts, showDset, showRotation, showSpan, allowDsetChange;
  JWindow *expGrid;
  JWindow *expChart[2];
};

BASISLIB_API Lissajous *MakeLissajous(JWindow *parent, JArgList *args, int number, LissParam const &param);
