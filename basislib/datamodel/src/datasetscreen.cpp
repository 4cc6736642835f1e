// The screen window of a data set, shared by all its views, and the marks of
// its location bar.
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>

// Holds which points of a data set the strip, expanded and lissajous displays show. The setters
// fill in the values they don't change from the current state and go through setScreen, which
// limits the scales, stores the window and redraws on request. Panning instead moves the strip top
// directly. Location bar marks are appended to lists, and adding one draws nothing.
JString DataSet::centerStatusText() const {
  JString s;
  s.set("Dset %d Liss=%3d Center=%6D", dset + 1, liss_before + liss_after + 1, center_point);
  if (null_point >= 0) {
    int delta = center_point - null_point;
    s.append(" Delta=%4D", delta);
    // The cast keeps the fraction: a delta of 50 at a rate of 400 gives 0.125. A zero rate leaves
    // the time out.
    if (header.sample_rate != 0) s.append(" dt=%5.3f", static_cast<double>(delta) / header.sample_rate);
  }
  JPoint<int> value;
  if (ScreenLissData(dset, center_point, value)) s.append(" Data=(%6D,%6D)", value.x, value.y);
  return s;
}

bool DataSet::isScrollPointAccepted(int p) const {
  if (ScreenHasTest()) return true;
  // Scrolling may pass either end by half a strip: height 600 at scale 4 allows 1200 points
  // beyond. The product is widened first so that it can't overflow an int.
  long long c = static_cast<long long>(ScreenStripHeight()) * strip_scale / 2;
  return p >= -c && p <= numPoint() + c;
}

void DataSet::setScreen(int stripTop, int stripScale, int center, double expScale, int lissBefore, int lissAfter,
                        int redraw) {
  exp_scale = expScale < 0.1 ? 0.1 : expScale;
  strip_top_point = stripTop;
  strip_scale = stripScale > 0 ? stripScale : 1;
  center_point = center;
  liss_before = lissBefore;
  liss_after = lissAfter;
  // With redraw 0 the window is only stored, so callers can set it before the data is ready to
  // draw.
  if (!redraw) return;
  DataAccessor::setAllCoord(dset, -1);
  DataAccessor::drawAllData(dset, -1, redraw);
}

void DataSet::setStripScale(int scale, int redraw) {
  setScreen(strip_top_point, scale, center_point, exp_scale, liss_before, liss_after, redraw);
}

void DataSet::zoomStrip(int top, int scale) {
  setScreen(top, scale, center_point, exp_scale, liss_before, liss_after, 2);
}

void DataSet::intStripTopPoint(int delta) {
  setScreen(strip_top_point + delta, strip_scale, center_point, exp_scale, liss_before, liss_after, 2);
}

void DataSet::setExpScale(double scale, int redraw) {
  setScreen(strip_top_point, strip_scale, center_point, scale, liss_before, liss_after, redraw);
}

// Halves round down and the centre point is extra, so both 100 and 101 give 50 + 1 + 50.
void DataSet::setLissRange(int n, int redraw) { setLissRange(n / 2, n / 2, redraw); }

void DataSet::setLissRange(int before, int after, int redraw) {
  setScreen(strip_top_point, strip_scale, center_point, exp_scale, before, after, redraw);
}

void DataSet::autoScaleStrip() {
  int height = ScreenStripHeight();
  if (height <= 0) return;
  // Rounds up so that the last points fit: 10001 points on 500 rows give 21. No points give 0,
  // which setScreen raises to 1.
  strip_scale = (numPoint() + height - 1) / height;
  setScreen(numPoint(), strip_scale, center_point, exp_scale, liss_before, liss_after, 2);
}

void DataSet::panStrips(int chan, int axis, int dx, int dy, bool flag) {
  // dy counts strip rows, each strip_scale points long.
  strip_top_point += dy * strip_scale;
  DataAccessor::panAllStrips(dx, dy, flag, dset, chan, axis);
}

// Location bars

void DataSet::resetLocBar(bool redraw) { ScreenResetLocBar(dset, redraw); }
void DataSet::updateLocBar() { ScreenUpdateLocBar(dset); }
void DataSet::drawLocBar(bool redraw) { ScreenDrawLocBar(dset, redraw); }

// Returns the new tick's index in the list.
int DataSet::addLocBarTick(int point, float size, COLORREF color) {
  loc_bar_ticks.add(LocBarTick(point, size, color));
  return loc_bar_ticks.getCount() - 1;
}

int DataSet::addLocBarSig(int point, int value, COLORREF color) {
  loc_bar_sigs.add(LocBarSig(point, value, color));
  return loc_bar_sigs.getCount() - 1;
}

int DataSet::addLocBarLabel(int point, JString const &text, COLORREF color) {
  loc_bar_labels.add(LocBarLabel(text, point, color));
  return loc_bar_labels.getCount() - 1;
}

