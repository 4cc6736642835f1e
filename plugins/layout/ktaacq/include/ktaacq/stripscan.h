// StripScan: the strip C-scan of the KTA acquisition screen: a vertical image
// of one data set's channel group, a column per channel and a pixel row per
// stretch of samples (later samples higher up, as in the strip charts),
// coloured by the largest rotated vertical amplitude of the stretch from
// green through yellow to red at the options' full-scale voltage.
#pragma once
#include <basislib/dataaccessor.h>
#include <ktaacq/ktaacq.h>
#include <tavik/jform.h>

class Channel;
class ExposeEvent;
class JLabel;

// The arithmetic of the view, without a window.
namespace stripscan {
struct Span {
  int first, last; // first and last (excluded) of a range
};
// The columns of channel k of n in a window w pixels wide.
KTAACQ_API Span Columns(int k, int n, int width);
// The samples of row y: [top - y * scale, top - (y - 1) * scale), both ends clamped into 0 .. limit - 1.
KTAACQ_API Span RowSamples(int top, int y, int scale, int limit);
// The colour of a value in full-scale units: green at 0, towards yellow, red from 1 on.
KTAACQ_API COLORREF RampColor(double u);
// The largest |x sin r + y cos r| of the channel's points a to b - 1 (index modulo the count).
KTAACQ_API double Peak(Channel const &chan, int a, int b);
// The cursor's move by d rows: its new row and the rows the picture scrolls (positive: down).
struct CursorMove {
  int row;
  int scroll;
};
KTAACQ_API CursorMove MoveCursor(int row, int d, int half, int height);
} // namespace stripscan

class KTAACQ_API StripScan : public JForm, public DataAccessor {
public:
  int top_sample;
  bool cursor_shown;
  int cursor_half;
  int cursor_row;
  int press_x, press_y;
  bool show_dset;
  bool allow_dset_change;

  StripScan();
  ~StripScan() override;

  void setCoord() override;
  void drawData(int flags) override;
  void labelChan() override;
  void labelDset() override;
  void scrollTo(int flags) override;
  void panStrips(int number, int rows, bool flag) override;
  void updateColors(bool redraw) override;

  void dumpHandler(int kind) override;
  void showHandler(bool shown) override;
  void setValues(JArgList *list) override;

  // Paints rows y0 to y1 of the drawing window.
  void drawRows(int y0, int y1);
  void moveCursor(int d, bool margin);
  void scrollRows(int d);

  JWindow *getDrawWindow() const { return drawWin; }
  JLabel *getGroupLabel() const { return groupLabel; }
  JLabel *getDsetLabel() const { return dsetLabel; }

  friend KTAACQ_API StripScan *MakeStripScan(JWindow *parent, JArgList *args);

private:
  JLabel *groupLabel;
  JLabel *dsetLabel;
  JWindow *drawWin;

  void init(JWindow *parent, JArgList *args);
  int scale() const;
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
};

KTAACQ_API StripScan *MakeStripScan(JWindow *parent, JArgList *args);
