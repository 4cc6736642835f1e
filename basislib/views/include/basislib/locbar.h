// LocBar: the location bar, a narrow vertical view beside the strip charts.
// It shows the samples the strip charts show (the data set's top point and
// strip scale) and marks the data set's location-bar lists on them: landmark
// labels, ticks, signal spans, and the samples whose over-range flag is set.
// Its labels change the data set and the strip scale; the bar removes and sets
// landmarks, switches user and system landmarks and marks air and tube. It
// also keeps the centre point away from its edges by moving the top point.
#pragma once
#include <basislib/dataaccessor.h>
#include <basislib/locbarmarks.h>
#include <tavik/jform.h>

class JDevContext;
class JLabel;

class BASISLIB_API LocBar : public JForm, public DataAccessor {
public:
  LocBar();
  ~LocBar() override;

  void showHandler(bool shown) override;
  void setValues(JArgList *list) override;
  virtual void updateLandmarks();

  // Notifications of the data set.
  void set(int dset, int chan) override;
  void setCoord() override;
  void drawData(int flags) override;
  void labelDset() override;
  void scrollTo(int flags) override;
  void panStrips(int dx, int dy, bool flag) override;
  void updateColors(bool redraw) override;
  void setNumScans(int n, bool redraw) override;
  void setRpcParams(bool redraw) override;

  // The data set's lists.
  int addLabel(int sample, JString const &text, COLORREF color);
  int addTick(int sample, float fraction, COLORREF color);
  int addSig(int first, int last, COLORREF color);
  // The first label of that text moves (or a new one is added).
  void setLabel(int sample, JString const &text, COLORREF color);
  void setSig(int index, int first, int last, COLORREF color);
  void clearLabels(bool redraw);
  void clearTicks(bool redraw);
  void clearSigs(bool redraw);
  void reset(bool redraw);

  // Drawing; rows of the bar window.
  void draw(bool clear);
  void draw(int top, int bottom);
  void draw(JDevContext &dc, int top, int bottom);
  // Composed off screen; -1 for the top means 0, for the bottom the last row.
  void redraw(int top, int bottom);
  void drawBalLines(JDevContext &dc, int top, int bottom);
  // A progress tick of the acquisition panel: fraction is its length.
  void drawTick(int row, float fraction);
  void labelScale();
  void incScale(MouseEvent *e);
  void setMinCoverageSigs();
  int dataWinHeight() const;

  JWindow *getBarWindow() const { return barWin; }
  JLabel *getScaleLabel() const { return scaleLabel; }
  JLabel *getDsetLabel() const { return dsetLabel; }

  void labelMouseHandler(JWindow *w, MouseEvent *e);
  void barMouseHandler(JWindow *w, MouseEvent *e);
  void exposeHandler(JWindow *w, ExposeEvent *e);

  friend BASISLIB_API LocBar *MakeLocBar(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

private:
  bool hasValidTrigger() const;
  void addScanTicks(float firstFraction, float lastFraction);
  COLORREF labelColor(LocBarLabel const &l) const;
  void removeLandmark(int y);
  void landmarkMenu(JPOINT at);
  void airMenu(JPOINT at);

  JLabel *scaleLabel;
  JLabel *dsetLabel;
  JWindow *barWin;
  HFONT font;
  bool showDset;
};

BASISLIB_API LocBar *MakeLocBar(JWindow *parent, JArgList *args);
