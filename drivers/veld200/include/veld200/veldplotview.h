// The plot frame of the VELD-200 dialog's plot pages: a row of setting labels
// at the top, the cursor labels at the bottom and between them a bordered
// drawing window with its scroll bars. The plot is drawn into an off-screen
// picture; the cursors are drawn on a copy of it, so that moving a cursor
// redraws only them. VeldPlotView is the frame; TimePlotView the time plots
// of the scope and the waveform, with their scales, cursors and panning.
#pragma once
#include <veld200/veldplot.h>
#include <tavik/jdevcontext.h>
#include <tavik/jform.h>
#include <cstdint>
#include <memory>

class JLabel;
class JScrollBar;
class ScrollBarEvent;

class VeldPlotView : public JForm {
public:
  ~VeldPlotView() override;
  void setValues(JArgList *list) override;

  // The plot drawn again, and shown with its cursors.
  void redraw();
  // Only the cursors drawn again on the finished plot.
  void redrawOverlay();

  JWindow *plotWindow() const { return drawing; }
  JScrollBar *horizontalBar() const { return hbar; }
  JScrollBar *verticalBar() const { return vbar; }
  // The extent of "1000.0" in the fixed font, the unit of the plot's margins.
  int textWidth() const { return textW; }
  int textHeight() const { return textH; }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);
  void plotMouseHandler(JWindow *w, MouseEvent *e);
  void scrollHandler(JWindow *w, ScrollBarEvent *e);

protected:
  // cursors: the two cursors across (time or frequency: vertical lines) and
  // the two at values (horizontal lines), kept by the subclass's settings.
  // insideFirst: a new cursor replaces one outside the plot before the nearer.
  VeldPlotView(bool *acrossOn, double *acrossPos, bool *valueOn, double *valuePos, bool insideFirst);
  // The form, its top row (for the setting labels) and the plot frame between
  // the row and the bottom window (the cursor labels), which the subclass makes.
  void initFrame(JWindow *parent, JArgList *args, bool verticalBar);
  void placeFrame(JWindow *top, JWindow *bottom);
  // A label of the top or bottom rows: white, fixed font; stepping labels repeat while held.
  JLabel *makeLabel(JWindow *parent, wchar_t const *initial, bool steps);
  // A press on the plot moved, placed or removed a cursor, or panned: the dialog has changes.
  void markModified();

  virtual void drawPlot(JDevContext &dc, int width, int height) = 0;
  virtual void drawOverlay(JDevContext &dc) = 0;
  virtual void scrolled(bool vertical, int position) = 0;
  // The right button's presses and drags (the time plots pan with it).
  virtual void rightMouse(MouseEvent const &e);
  // Sets a bar; an empty range hides nothing, the bar just cannot move.
  void setBar(JScrollBar *bar, ScrollRange const &r, int pan);

  // Where the plot lies and how positions map to pixels, for the cursors.
  struct PlotBox {
    int left, right, top, bottom;
    bool holdsX(int x) const { return x >= left && x <= right; }
    bool holdsY(int y) const { return y >= top && y <= bottom; }
  };
  virtual PlotBox plotBox() const = 0;
  virtual double acrossPixel(double position) const = 0;
  virtual double acrossAt(int x) const = 0;
  virtual double valuePixel(double value) const = 0;
  virtual double valueAt(int y) const = 0;
  // The cursor lines with their markers ("V" above the plot, "<" right of it).
  void drawCursors(JDevContext &dc, uint32_t const acrossColour[2], uint32_t const valueColour[2]);

  JForm *frame;
  JWindow *drawing;
  JScrollBar *hbar, *vbar;
  int textW, textH;

private:
  enum Picked { PICK_NONE, PICK_ACROSS, PICK_VALUE };
  std::unique_ptr<JMemDC> picture;
  std::unique_ptr<JMemDC> shown;
  bool *acrossOn, *valueOn;
  double *acrossPos, *valuePos;
  bool insideFirst;
  Picked picked;
  int pickedIndex;

  void showPicture();
  void cursorMouse(MouseEvent const &e);
  bool pickCursor(POINT at);
  void placeCursor(POINT at);
  void dragCursor(POINT at);
  void releaseCursor();
  void removeNearCursor(POINT at);
  void markers(POINT across[2], POINT value[2]) const;
};

// The scope and the waveform: time across in the view's unit, values in
// digital data units up and down, two time and two value cursors.
class TimePlotView : public VeldPlotView {
public:
  ~TimePlotView() override;

  TimePlotGeometry geometry() const;
  std::vector<PlotTrace> const &plotTraces() const { return traces; }
  std::vector<PlotBand> const &plotBands() const { return bands; }
  double samplePeriod() const { return period; }
  Veld200Cursors const &cursors() const { return cur; }
  int horizontalPan() const { return hpan; }
  int verticalPan() const { return vpan; }

  // The labels, for the dialog's tests.
  JLabel *timeDivLabel() const { return timeDiv; }
  JLabel *dduDivLabel() const { return dduDiv; }
  JLabel *cursorLabel(int i) const { return cursorLabels[i]; } // t1, t2, dt, Freq, v1, v2, dv, Vrms
  void updateCursorLabels();
  void updateScaleLabels();

  void scaleLabelMouse(JWindow *w, MouseEvent *e);
  void cursorLabelMouse(JWindow *w, MouseEvent *e);

protected:
  // insideFirst: a new cursor replaces one outside the plot before the nearer (the scope).
  TimePlotView(Veld200Cursors &cursors, int32_t &timeUnit, int32_t &timeDiv, int32_t &dduDiv, bool insideFirst,
               bool overRangeByClip);
  PlotBox plotBox() const override;
  double acrossPixel(double t) const override { return geometry().x(t); }
  double acrossAt(int x) const override { return geometry().timeAt(x); }
  double valuePixel(double v) const override { return geometry().y(v); }
  double valueAt(int y) const override { return geometry().valueAt(y); }
  void initTimeView(JWindow *parent, JArgList *args);
  // The subclass's setting labels, left of the two scale labels.
  virtual void makeSettingLabels(JWindow *row) = 0;

  void drawPlot(JDevContext &dc, int width, int height) override;
  void drawOverlay(JDevContext &dc) override;
  void rightMouse(MouseEvent const &e) override;
  void scrolled(bool vertical, int position) override;

  std::vector<PlotTrace> traces;
  std::vector<PlotBand> bands;
  double period; // the sample period that steps the time cursors

private:
  Veld200Cursors &cur;
  int32_t &unit, &timeIndex, &dduIndex;
  bool overRangeByClip;
  int hpan, vpan;
  POINT panFrom;
  int panStartH, panStartV;
  JLabel *timeDiv, *dduDiv;
  JLabel *cursorLabels[8];

  void drawGrid(JDevContext &dc, TimePlotGeometry const &g);
  void drawTraces(JDevContext &dc, TimePlotGeometry const &g);
  void setBars(TimePlotGeometry const &g);
  void pan(POINT at);
};
