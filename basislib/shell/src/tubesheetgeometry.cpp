// The tubesheet map's arithmetic, without a window.
#include <basislib/tubesheetmap.h>
#include <cmath>

// floor rounds the same way on both sides of zero, where a plain cast would not: -0.5 becomes -1,
// not 0.
int MapView::X_to_x(double X) const { return static_cast<int>(std::floor(xSign * scale * X)) + originX; }
// Screen y grows downwards, so the scaled Y is subtracted from the origin.
int MapView::Y_to_y(double Y) const { return originY - static_cast<int>(std::floor(ySign * scale * Y)); }
// Undoes X_to_x to within a pixel. Multiplying by xSign works as well as dividing, since it is 1
// or -1; scale must not be 0.
double MapView::x_to_X(int x) const { return (x - originX) * xSign / scale; }
double MapView::y_to_Y(int y) const { return (originY - y) * ySign / scale; }

bool FitMapView(SteamGen const &sg, int width, int height, int charW, int charH, MapView &view) {
  double xExtent = sg.max_x - sg.min_x, yExtent = sg.max_y - sg.min_y;
  // A single row or column has no extent one way and is refused, which also keeps the divisions
  // below off zero. view is untouched on false.
  if (sg.numTube() == 0 || xExtent < 0.00001 || yExtent < 0.00001) return false;
  view.xSign = sg.xorient < 0 ? -1 : 1;
  view.ySign = sg.yorient < 0 ? -1 : 1;
  int margin = sg.max_width * charW;
  double byHeight = (height - 2.0 * charH) / yExtent;
  double byWidth = (width - 2.0 * margin) / xExtent;
  // The tighter direction decides: for an extent of 10 both ways, 280 usable pixels of height and
  // 360 of width give 28, not 36.
  view.scale = byHeight < byWidth ? byHeight : byWidth;
  // Puts the middle of the tubes on the middle of the window: X from 0 to 10 at scale 28 in a
  // width of 400 gives origin 60, so X = 5 lands on 200.
  view.originX = static_cast<int>((width - (sg.min_x + sg.max_x) * view.scale * view.xSign) / 2);
  view.originY = static_cast<int>(((sg.min_y + sg.max_y) * view.scale * view.ySign + height) / 2);
  return true;
}

// Centres a w by h label so that its edge touches the first point, on the side facing away from
// the second.
JPOINT TickLabelCenter(int x1, int y1, int x2, int y2, int w, int h) {
  double dx = x1 - x2, dy = y1 - y2;
  double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.001) return JPOINT(x1, y1);
  double const degrees = 180.0 / 3.14159265358979323846;
  // The angle of the box's diagonal separates the four sides: a label 40 wide and 20 high gives
  // about 26.6 degrees.
  double a = std::atan2(static_cast<double>(h), static_cast<double>(w)) * degrees;
  double f = std::acos(dx / length) * degrees;
  // acos covers only 0 to 180, so a tick pointing down the screen is moved to the other half:
  // straight down becomes 270.
  if (dy > 0) f = 360 - f;
  double x, y;
  // Leaves by the right side: a tick from (0, 0) to (100, 0) with a label 40 wide gives the centre
  // (120, 0).
  if (f < a || f > 360 - a) {
    x = x1 + w / 2.0;
    y = y1 + (dy / dx) * w / 2.0;
  } else if (f <= 180 - a) {
    x = x1 - (dx / dy) * h / 2.0;
    y = y1 - h / 2.0;
  } else if (f <= 180 + a) {
    x = x1 - w / 2.0;
    y = y1 - (dy / dx) * w / 2.0;
  } else if (f <= 360 - a) {
    x = x1 + (dx / dy) * h / 2.0;
    y = y1 + h / 2.0;
  } else {
    return JPOINT(0, 0);
  }
  return JPOINT(static_cast<int>(x), static_cast<int>(y));
}

// Finds the tube a key moves to within the same sec, or -1 if there is none. Home and End compare
// column numbers, while the arrows compare screen positions, so they still point the right way on
// a flipped map.
int ArrowTube(SteamGen const &sg, MapView const &view, int key) {
  int last = sg.last_selected;
  if (last < 0 || last >= sg.numTube()) return -1;
  Tube const &t = sg[last];
  int tx = view.X_to_x(t.center.x), ty = view.Y_to_y(t.center.y);
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < sg.numTube(); ++i) {
    Tube const &c = sg[i];
    if (i == last || c.sec != t.sec) continue;
    bool sameRow = c.row == t.row;
    if (key == VK_HOME || key == VK_END) {
      if (!sameRow) continue;
      if (key == VK_HOME && c.col < t.col && (best < 0 || c.col < sg[best].col)) best = i;
      if (key == VK_END && c.col > t.col && (best < 0 || c.col > sg[best].col)) best = i;
      continue;
    }
    int x = view.X_to_x(c.center.x), y = view.Y_to_y(c.center.y);
    bool candidate = (key == VK_LEFT && sameRow && x < tx) || (key == VK_RIGHT && sameRow && x > tx) ||
                     (key == VK_UP && !sameRow && y < ty) || (key == VK_DOWN && !sameRow && y > ty);
    if (!candidate) continue;
    long long d = static_cast<long long>(x - tx) * (x - tx) + static_cast<long long>(y - ty) * (y - ty);
    // Of two tubes equally near, the one with the higher index wins.
    if (best < 0 || d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// Orders by symbol and then by colour, so a sort puts tubes drawn alike side by side.
int CompareTubeSymbols(Tube const *const *a, Tube const *const *b) {
  int bySymbol = static_cast<int>((*a)->symbol) - static_cast<int>((*b)->symbol);
  if (bySymbol) return bySymbol;
  return static_cast<int>((*a)->sym_color) - static_cast<int>((*b)->sym_color);
}

// Section A, row 12, column 34 gives A - 12 - 34, or 12 - 34 without sections. A bad index gives
// an empty text.
JString FloatingTubeId(SteamGen const &sg, int tube) {
  JString text;
  if (tube < 0 || tube >= sg.numTube()) return text;
  if (sg.hasSecs()) {
    JString sec = sg.secLabel(tube);
    text.append("%S - ", &sec);
  }
  JString row = sg.rowLabel(tube), col = sg.colLabel(tube);
  text.append("%S - %S", &row, &col);
  return text;
}

JString TubeMessageText(SteamGen const &sg, int tube) {
  JString text;
  if (tube < 0 || tube >= sg.numTube()) return text;
  Tube const &t = sg[tube];
  if (sg.hasSecs()) {
    JString sec = sg.secLabel(tube);
    text.append("%S=%2S ", &sg.sec_name, &sec);
  }
  JString row = sg.rowLabel(tube), col = sg.colLabel(tube);
  // The labels are set off by the generator's own names: with R and C, row 12 and column 34 read
  // R=12 C=34.
  text.append("%S=%2S %S=%2S", &sg.row_name, &row, &sg.col_name, &col);
  text.append(" GROUP=%d LANDSET=%d INDEX=%5D", t.group, t.landmark_set, tube);
  return text;
}
