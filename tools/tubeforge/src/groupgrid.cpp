/*
 * Holds the arithmetic behind the group editor: editing a grid of cells, turning it into numbered
 * tubes and back, and placing it on the screen. PrepareGroupGrid loads the cells from a group's
 * existing tubes, the editing functions change them in place, and GenerateTubes makes the new
 * tubes. Mirrors and shifts build their result in a scratch grid and copy it back, since writing
 * in place would overwrite cells still to be read. GridView converts between cells and pixels; fit
 * or apply must have set its spacings before either conversion is used.
 */
#include <tubeforge/groupgrid.h>
#include <tavik/jmemory.h>
#include <algorithm>
#include <cmath>

namespace {
double const kPi = 3.14159265358979323846;

bool Odd(int n) { return (n & 1) != 0; }

// Cells on the way of a fill: the position, its path length from the start,
// and which of its steps comes next.
struct FillStep {
  int row, col, length, next;
};
enum { FILL_ENTER, FILL_LEFT, FILL_RIGHT, FILL_LOWER, FILL_HIGHER };

void CopyOver(GroupGrid &grid, GroupGrid const &scratch) { grid = scratch; }
} // namespace

void GroupGrid::clearAll() { std::fill(cells.begin(), cells.end(), GridCell()); }

void MirrorVertical(GroupGrid &grid, GroupGrid &scratch, GridArea area, bool staggered) {
  scratch.clearAll();
  for (int r = 0; r < area.rows; ++r)
    for (int c = 0; c < area.cols; ++c) {
      if (!grid.at(r, c).present) continue;
      // Odd staggered rows stand half a pitch aside, so their mirror image is one column less.
      // With 10 columns, column 0 goes to 9 in an even row and to 8 in an odd one; column 9 of an
      // odd row would go to -1 and is dropped.
      int to = staggered && Odd(r) ? area.cols - 2 - c : area.cols - 1 - c;
      if (area.contains(r, to)) scratch.at(r, to) = grid.at(r, c);
    }
  CopyOver(grid, scratch);
}

void MirrorHorizontal(GroupGrid &grid, GroupGrid &scratch, GridArea area) {
  scratch.clearAll();
  for (int r = 0; r < area.rows; ++r)
    for (int c = 0; c < area.cols; ++c)
      if (grid.at(r, c).present) scratch.at(area.rows - 1 - r, c) = grid.at(r, c);
  CopyOver(grid, scratch);
}

// Works on the whole grid, not the group's area: cells pushed out of the area but still in the
// grid come back with the opposite shift, while those pushed off the grid are lost.
void ShiftGrid(GroupGrid &grid, GroupGrid &scratch, int rows, int cols) {
  scratch.clearAll();
  for (int r = 0; r < GroupGrid::SIZE; ++r)
    for (int c = 0; c < GroupGrid::SIZE; ++c)
      if (GroupGrid::inGrid(r + rows, c + cols)) scratch.at(r + rows, c + cols) = grid.at(r, c);
  CopyOver(grid, scratch);
}

// The fill is the walk-and-branch of a recursive fill, kept on a stack of its
// own, so that a large area cannot run the thread out of stack: each cell on
// the way visits its left, right and lower neighbours in that order before
// the walk goes on to the next higher row.
int FloodFill(GroupGrid &grid, GridArea area, int row, int col, bool fill, int limit) {
  // The grid itself marks what was visited: a changed cell is no longer wanted, so it is not
  // entered twice and the fill must end.
  auto wanted = [&](int r, int c) { return area.contains(r, c) && grid.at(r, c).present != fill; };
  if (!wanted(row, col)) return 0;
  int changed = 0;
  std::vector<FillStep> way;
  way.push_back({row, col, 0, FILL_ENTER});
  while (!way.empty()) {
    FillStep &f = way.back();
    // Position and length are copied because push_back may move the stack and leave f dangling;
    // for the same reason f.next is set before a push.
    int r = f.row, c = f.col, length = f.length;
    switch (f.next) {
    case FILL_ENTER:
      // The step to the higher row is not tested beforehand, so it is tested here. A limit of 2
      // lets a path cover three cells, with lengths 0, 1 and 2.
      if (r >= area.rows || !wanted(r, c) || length > limit) {
        way.pop_back();
        break;
      }
      grid.at(r, c).present = fill;
      ++changed;
      f.next = FILL_LEFT;
      break;
    case FILL_LEFT:
      f.next = FILL_RIGHT;
      if (wanted(r, c - 1)) way.push_back({r, c - 1, length + 1, FILL_ENTER});
      break;
    case FILL_RIGHT:
      f.next = FILL_LOWER;
      if (wanted(r, c + 1)) way.push_back({r, c + 1, length + 1, FILL_ENTER});
      break;
    case FILL_LOWER:
      f.next = FILL_HIGHER;
      if (wanted(r - 1, c)) way.push_back({r - 1, c, length + 1, FILL_ENTER});
      break;
    default:
      // The entry is reused for the higher row instead of pushing a new one, so a long run of rows
      // does not deepen the stack.
      f.row = r + 1;
      f.length = length + 1;
      f.next = FILL_ENTER;
      break;
    }
  }
  return changed;
}

bool StarFill(GroupGrid &grid, GridArea area, int row, int col, bool squarePitch) {
  if (!area.contains(row, col)) return false;
  // The nearest lower-numbered row that has tubes gives the centre. If it spans columns 2 to 8 and
  // the cursor is at 3, square pitch mirrors 3 to 7. With that row even and the cursor's row odd,
  // a staggered grid gives 2 + 8 + 0 - 3 - 1 = 6.
  for (int g = row - 1; g >= 0; --g) {
    int first = -1, last = -1;
    for (int c = 0; c < area.cols; ++c)
      if (grid.at(g, c).present) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    // Columns of staggered rows compare in half pitches: a row's parity shifts it by one half.
    int mirror = squarePitch ? first + last - col : first + last + (g & 1) - col - (row & 1);
    // The mirror column may lie on either side of the cursor or outside the area, so the ends are
    // put in order and clamped.
    int from = std::max(0, std::min(col, mirror)), to = std::min(area.cols - 1, std::max(col, mirror));
    for (int c = from; c <= to; ++c) grid.at(row, c).present = true;
    return true;
  }
  return false;
}

int SetRun(GroupGrid &grid, GridArea area, int row, int col, int count, bool present) {
  if (!area.contains(row, col)) return 0;
  int changed = 0;
  for (int c = col; c < area.cols && c < col + count; ++c) {
    // Cells that already had the wanted state are counted too, so the result tells how many were
    // written, not how many differ.
    grid.at(row, c).present = present;
    ++changed;
  }
  return changed;
}

int FirstPresentColumn(GroupGrid const &grid, GridArea area, int row) {
  if (row < 0 || row >= area.rows) return 0;
  for (int c = 0; c < area.cols; ++c)
    if (grid.at(row, c).present) return c;
  return 0;
}

namespace {
GridArea AreaOf(TubeGroup const &g) {
  return {std::max(0, std::min(static_cast<int>(GroupGrid::SIZE), g.num_rows)),
          std::max(0, std::min(static_cast<int>(GroupGrid::SIZE), g.num_cols))};
}

// Gives -1 for an empty row, where FirstPresentColumn gives 0 and so cannot tell it from a tube in
// column 0.
int FirstPresentIn(GroupGrid const &grid, GridArea area, int row) {
  for (int c = 0; c < area.cols; ++c)
    if (grid.at(row, c).present) return c;
  return -1;
}

// Where a cell's tube stands in model coordinates.
JPoint<float> CellCentre(TubeGroup const &g, int s, int i, GridCell const &cell) {
  double x = -(i * g.xorient) * g.pitch, y = s * g.yorient * g.rowPitch();
  if (Odd(s)) x -= g.xorient * g.colOffset();
  x += cell.dx;
  y += cell.dy;
  // The cell's own offset is added before the rotation and turns with the group; the group's
  // offset comes after it and does not. At 90 degrees, a point at (-3, 0) goes to (0, -3) and is
  // then moved by the group's offset.
  double a = g.angle * kPi / 180.0;
  double X = x * std::cos(a) - y * std::sin(a), Y = x * std::sin(a) + y * std::cos(a);
  return JPoint<float>(static_cast<float>(X + g.offset.x), static_cast<float>(Y + g.offset.y));
}
} // namespace

JArray<Tube> GenerateTubes(GroupGrid const &grid, TubeGroup const &group, int groupIndex) {
  JArray<Tube> tubes;
  GridArea area = AreaOf(group);
  // The first pass finds the first row with a tube and the leftmost column used in any row; grid
  // numbering starts from these two.
  int s0 = -1, m = area.cols;
  for (int s = 0; s < area.rows; ++s) {
    int first = FirstPresentIn(grid, area, s);
    if (first < 0) continue;
    if (s0 < 0) s0 = s;
    m = std::min(m, first);
  }
  if (s0 < 0) return tubes;
  bool byRow = group.num_mode == 1 || group.num_mode == 2, square = group.isSquarePitch();
  int rowNumber = group.first_row;
  for (int s = s0; s < area.rows; ++s) {
    int first = FirstPresentIn(grid, area, s);
    // By-row numbering gives empty rows no number, while grid numbering counts them. With
    // first_row 1 and tubes in rows 0 and 2, the numbers are 1 and 2 by row, but 1 and 3 by grid.
    if (byRow && first < 0) continue;
    int counted = 0;
    for (int i = 0; i < area.cols; ++i) {
      GridCell const &cell = grid.at(s, i);
      if (!cell.present) continue;
      ++counted;
      // For tubes in columns 2, 3 and 5 of a row, mode 1 gives 1, 2, 4 and mode 2 gives 1, 2, 3.
      // In a staggered grid with m = 2 and s0 = 0, columns 2 and 3 become 1 and 3 in row 0, and 2
      // and 4 in row 1.
      int col;
      if (group.num_mode == 1)
        col = i - first + 1;
      else if (group.num_mode == 2)
        col = counted;
      else if (square)
        col = i - m + 1;
      else // the tubes of the first row always get odd numbers
        col = 2 * (i - m) + (s & 1) + (Odd(s0) ? 0 : 1);
      Tube t(static_cast<short>(rowNumber), static_cast<short>(col), group.sec);
      t.group = static_cast<short>(groupIndex);
      t.landmark_set = cell.landmarkSet >= 0 ? cell.landmarkSet : group.landmark_set;
      t.grid_row = static_cast<short>(s);
      t.grid_col = static_cast<short>(i);
      t.offset = JPoint<float>(cell.dx, cell.dy);
      t.center = CellCentre(group, s, i, cell);
      tubes.add(t);
    }
    ++rowNumber;
  }
  return tubes;
}

bool PrepareGroupGrid(SteamGen const &sg, int g, TubeGroup &group, GroupGrid &grid) {
  group = sg.getTubeGroup(g);
  // A group without a size takes it from the grid positions of its tubes: a highest grid row of 9
  // gives 10 rows. With no placed tube the result is false and the grid is left as it was, though
  // group has been overwritten.
  if (group.num_rows <= 0 || group.num_cols <= 0) {
    int firstRow = 999, lastGridRow = -1, lastGridCol = -1;
    for (int i = 0; i < sg.numTube(); ++i) {
      Tube const &t = sg[i];
      if (t.group != g || t.grid_row < 0 || t.grid_col < 0) continue;
      firstRow = std::min(firstRow, static_cast<int>(t.row));
      lastGridRow = std::max(lastGridRow, static_cast<int>(t.grid_row));
      lastGridCol = std::max(lastGridCol, static_cast<int>(t.grid_col));
    }
    if (lastGridRow < 0) return false;
    group.first_row = firstRow;
    group.num_rows = lastGridRow + 1;
    group.num_cols = lastGridCol + 1;
  }
  grid.clearAll();
  for (int i = 0; i < sg.numTube(); ++i) {
    Tube const &t = sg[i];
    if (t.group != g || !GroupGrid::inGrid(t.grid_row, t.grid_col)) continue;
    GridCell &cell = grid.at(t.grid_row, t.grid_col);
    cell.present = true;
    cell.dx = t.offset.x;
    cell.dy = t.offset.y;
    cell.landmarkSet = t.landmark_set;
  }
  return true;
}

namespace {
// A scale the window can use: finite and above zero, else 1.
double UsableScale(double s) { return std::isfinite(s) && s > 0 ? s : 1.0; }
} // namespace

void GridView::fit(TubeGroup const &g, int width, int height) {
  GridArea area = AreaOf(g);
  // One column more than the area has leaves half a cell free at each side: 400 usable pixels, 19
  // columns and a pitch of 1 give 20 pixels per unit. The smaller of both scales makes the whole
  // area fit.
  double byWidth = (width - 2.0 * MARGIN) / (area.cols + 1) / g.pitch;
  double byHeight = (height - 2.0 * MARGIN) / (area.rows + 1) / g.rowPitch();
  zoom = 1.0;
  baseScale = UsableScale(std::min(byWidth, byHeight));
  apply(g, width, height);
}

void GridView::apply(TubeGroup const &g, int width, int height) {
  double k = baseScale * zoom;
  rowSpacing = g.rowPitch() * k;
  colSpacing = g.pitch * k;
  stagger = g.colOffset() * k;
  radius = static_cast<int>(std::max(1.0, k * g.tube_od * 0.5));
  originX = width / 2;
  originY = height / 2;
}

JPOINT GridView::cellToPixel(TubeGroup const &g, int row, int col) const {
  GridArea area = AreaOf(g);
  // The middle cell, by integer division, lies on the origin. With 10 columns, xorient 1, a
  // spacing of 20 and originX 200, column 5 is at 200 and column 6 at 180 in an even row.
  int y = -nint((row - area.rows / 2) * g.yorient * rowSpacing);
  int x = -nint((col - area.cols / 2) * g.xorient * colSpacing);
  if (Odd(row)) x -= nint(g.xorient * stagger);
  return JPOINT(originX + x, originY + y);
}

void GridView::pixelToCell(TubeGroup const &g, int x, int y, int &row, int &col) const {
  GridArea area = AreaOf(g);
  // The row must come first, as its parity decides whether the stagger is taken back out of x. The
  // result is not limited to the area, so callers have to check it.
  row = rowSpacing != 0 ? area.rows / 2 - nint((y - originY) * g.yorient / rowSpacing) : 0;
  if (Odd(row)) x = static_cast<int>(x + g.xorient * stagger);
  col = colSpacing != 0 ? area.cols / 2 - nint((x - originX) * g.xorient / colSpacing) : 0;
}

int GridView::symbolHeight(TubeGroup const &g) const {
  return static_cast<int>(std::max(6.0, g.getNearestDist() * baseScale * 1.2 * zoom));
}
