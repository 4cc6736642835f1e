// StripChart: one component (horizontal or vertical, after balance and
// rotation) of one channel drawn against sample position, later samples
// higher, with a red cursor band over the centre point and the samples the
// expanded charts show. A data-set label and a channel label stand above the
// trace. The chart follows the data set's screen window and notifications.
#pragma once
#include <basislib/dataaccessor.h>
#include <basislib/stripgeometry.h>
#include <tavik/jform.h>

class DataSet;
class JDevContext;
class JLabel;

// The trace of channel rows a to b into a context (the chart's drawing, also
// used off screen): at most three points per row, one polyline in the colour.
BASISLIB_API void DrawStripTrace(JDevContext &dc, DataSet const &ds, Channel const &chan, int axis,
                                 StripMapping const &m, int a, int b, COLORREF color);

class BASISLIB_API StripChart : public JForm, public DataAccessor {
public:
  StripChart();
  ~StripChart() override;

  void dumpHandler(int kind) override;
  void showHandler(bool shown) override;
  void setValues(JArgList *list) override;
  virtual void moveCursor(int row);

  // Notifications of the data set.
  void setCoord() override;
  void drawData(int flags) override;
  void labelChan() override;
  void labelDset() override;
  void scrollTo(int flags) override;
  void panStrips(int dx, int dy, bool flag) override;
  void updateColors(bool redraw) override;

  void draw();
  void drawData(int top, int bottom);
  void drawData(JDevContext &dc, int top, int bottom);
  void drawCursor(JDevContext &dc, DCRect const &r);
  void drawCursor(DCRect const &r);
  void drawCursor();
  DCRect getCursorRect() const;
  void liftCursor();
  void dropCursor();
  void panStrip(int dx, int dy);
  void moveStrip(int dy);
  void scrollStrip(int delta, bool margin);
  void setViewOrg(int x, int y);
  void setWindowExt(int x, int y);
  void setCursorSize(int samples);
  void setCursorPoint(int sample);
  int getCursorPos() const { return cursorRow; }
  int getCursorSize() const { return cursorHalf; }
  bool isCursorShown() const { return cursorShown; }
  int dataWinHeight() const;
  StripMapping const &mapping() const { return map; }
  JWindow *getDataWindow() const { return dataWin; }
  JLabel *getChanLabel() const { return chanLabel; }
  JLabel *getDsetLabel() const { return dsetLabel; }

  void labelMouseHandler(JWindow *w, MouseEvent *e);
  void dataMouseHandler(JWindow *w, MouseEvent *e);
  void exposeHandler(JWindow *w, ExposeEvent *e);

  friend BASISLIB_API StripChart *MakeStripChart(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

private:
  JString dsetFormat;
  StripMapping map;
  bool cursorShown;
  int cursorHalf;
  int cursorRow;
  COLORREF cursorColor;
  int lastX, lastY;
  bool showDset;
  bool allowDsetChange;
  JLabel *chanLabel;
  JLabel *dsetLabel;
  JWindow *dataWin;
};

BASISLIB_API StripChart *MakeStripChart(JWindow *parent, JArgList *args);
