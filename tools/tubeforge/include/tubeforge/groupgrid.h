// The group editor's grid and its arithmetic, without a window: the 500 x 500
// cells of tube positions, what the editor's commands do to them (mirroring,
// shifting, flood fill, the '*' key, counted Insert and Delete, Return), the
// view that lays the cells out in pixels (fit, zoom, cell to pixel and back),
// the tubes that the marked cells make, and the grid of an existing group.
//
// Only the first rows x columns cells (the group's numbers of rows and
// columns) are shown and used; the commands never change a cell outside them.
#pragma once
#include <component/steamgen.h>
#include <tavik/jgeometry.h>
#include <vector>

struct GridCell {
  bool present = false;  // a tube is wanted here
  float dx = 0, dy = 0;  // added to the computed centre, model units
  int landmarkSet = -1;  // -1: the group's landmark set

  bool hasOffset() const { return dx != 0 || dy != 0; }
};

class GroupGrid {
public:
  enum { SIZE = 500 };
  // The flood fill reaches no cell beyond this path length from its start.
  static constexpr int FLOOD_LIMIT = 30001;

  GroupGrid() : cells(SIZE * SIZE) {}

  static bool inGrid(int row, int col) { return row >= 0 && row < SIZE && col >= 0 && col < SIZE; }
  GridCell &at(int row, int col) { return cells[row * SIZE + col]; }
  GridCell const &at(int row, int col) const { return cells[row * SIZE + col]; }
  bool isPresent(int row, int col) const { return inGrid(row, col) && at(row, col).present; }

  // No tube, zero offsets, the group's landmark set.
  void clearCell(int row, int col) { at(row, col) = GridCell(); }
  void clearAll();

private:
  std::vector<GridCell> cells;
};

// The part of the grid that is shown and used.
struct GridArea {
  int rows, cols;
  bool contains(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
};

// Present cells move to the mirrored column (staggered: odd rows one column
// further, since their cells sit half a pitch aside) or row. Cells outside the
// area are cleared, never kept from an earlier scratch copy.
void MirrorVertical(GroupGrid &grid, GroupGrid &scratch, GridArea area, bool staggered);
void MirrorHorizontal(GroupGrid &grid, GroupGrid &scratch, GridArea area);
// Every cell of the whole grid moves by the rows and columns; what leaves the grid is dropped.
void ShiftGrid(GroupGrid &grid, GroupGrid &scratch, int rows, int cols);

// Turns the 4-connected cells in the start cell's state (present when clearing,
// empty when filling) into the other state: from a cell it walks on to the
// cells of higher row index, and from each cell it reaches it goes to the
// cells left, right and of lower row index, reaching no cell whose path length
// from the start exceeds the limit. Returns how many cells changed; none when
// the start lies outside the area or is not in the state to change.
int FloodFill(GroupGrid &grid, GridArea area, int row, int col, bool fill, int limit = GroupGrid::FLOOD_LIMIT);

// The '*' key: the cursor's row is filled from the cursor column to its mirror
// about the middle of the nearest row below with a present cell. False (the
// error beep) when no row below holds one or the cursor lies outside the area.
bool StarFill(GroupGrid &grid, GridArea area, int row, int col, bool squarePitch);
// The count of cells from the column on (stopping at the last column) set
// present or made empty; the count of cells changed.
int SetRun(GroupGrid &grid, GridArea area, int row, int col, int count, bool present);
// The column of the first present cell of the row, 0 when it has none.
int FirstPresentColumn(GroupGrid const &grid, GridArea area, int row);

// The tubes of the marked cells, numbered and placed by the group's parameters.
JArray<Tube> GenerateTubes(GroupGrid const &grid, TubeGroup const &group, int groupIndex);

// The working group and grid for editing group g of the model: a group
// without a size takes it (and its first row) from its tubes' grid places.
// False when the group has no size and none of its tubes has a grid place.
bool PrepareGroupGrid(SteamGen const &sg, int g, TubeGroup &group, GroupGrid &grid);

// How the grid lies in the drawing window: the scale, the spacings and the
// drawing origin (the centre of the window until the user pans).
struct GridView {
  static constexpr int MARGIN = 10;
  double baseScale = 1.0; // pixels per model unit
  double zoom = 1.0;
  double rowSpacing = 0, colSpacing = 0, stagger = 0; // pixels
  int radius = 1;
  int originX = 0, originY = 0;

  // The base scale that shows all rows and columns; the zoom back to 1.
  void fit(TubeGroup const &g, int width, int height);
  // Spacings, symbol radius and origin from the base scale and the zoom.
  void apply(TubeGroup const &g, int width, int height);
  JPOINT cellToPixel(TubeGroup const &g, int row, int col) const;
  void pixelToCell(TubeGroup const &g, int x, int y, int &row, int &col) const;
  // Character height of the cell symbols in pixels.
  int symbolHeight(TubeGroup const &g) const;
};
