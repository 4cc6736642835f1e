// CreateMap: the group editor, the dialog in which one tube group of the model
// is laid out on a grid of tube positions and then turned into tubes. The grid
// shows one symbol per position; the user marks positions with the mouse-placed
// cursor and the keyboard, fills, mirrors and shifts the pattern, and gives
// single positions offsets. OK generates the group's tubes (one undo step of
// the main window); the arithmetic lives in groupgrid.h.
#pragma once
#include <tavik/jdialog.h>
#include <tubeforge/groupgrid.h>
#include <memory>
#include <string>

class JToggleButton;
class ToggleButtonEvent;
class TubeForge;

// Commands of the editor's menu.
enum CreateMapCommand {
  MAP_DUPE_GROUP = 0, MAP_FLOOD_FILL = 1, MAP_FLOOD_CLEAR = 2, MAP_MIRROR_VERT = 3, MAP_MIRROR_HORZ = 4,
  MAP_CLEAR_ALL = 5, MAP_NULL_OFFSETS = 6, MAP_RESET_LANDMARK_SETS = 7, MAP_SET_OFFSET = 8
};

class CreateMap : public JDialog {
public:
  static constexpr COLORREF BACKGROUND = 0xD0FFFD;
  static constexpr size_t COUNT_DIGITS = 99;

  explicit CreateMap(TubeForge *main);
  ~CreateMap() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void prepareNew();
  // False when the group has no size and none of its tubes a grid place.
  bool prepareExisting(int group);

  // The editor's commands.
  void command(int id);
  void dupeGroup();
  void floodFill(bool fill);
  void mirror(bool vertical);
  void shift(int rows, int cols);
  void setTubeOffset();
  void nullTubeOffsets();
  void resetLandmarkSets();
  void clearAll();
  void fit();
  // Sets or empties one cell inside the area and redraws it.
  void setCell(int row, int col, bool present);
  void moveCursor(int row, int col);
  // A key as the drawing window gets it (character or key down).
  void keyHandler(KeyboardEvent *e);

  GroupGrid &getGrid() { return *grid; }
  TubeGroup &getGroup() { return work; }
  GridArea area() const;
  GridView const &getView() const { return view; }
  int getGroupIndex() const { return groupIndex; }
  int cursorRow() const { return curRow; }
  int cursorCol() const { return curCol; }
  bool isDrawingChanged() const { return drawingChanged; }
  JWindow *getDrawWin() const { return drawWin; }
  JToggleButton *getParamToggle() const { return paramToggle; }
  JWindow *getZoomButton() const { return zoomButton; }
  JWindow *getVertButton() const { return vertButton; }
  JWindow *getHorzButton() const { return horzButton; }

  // The count typed before a key command, shared by every editor of the run.
  static std::string &countBuffer();

private:
  void makeControls();
  void redraw();
  void drawCell(HDC dc, int row, int col);
  void drawAll(HDC dc);
  void drawCursorLines(HDC dc, int row, int col, COLORREF colour);
  void drawCursor();
  void showCursor();
  void selectFont();
  int verticalStep() const;

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void buttonHandler(JWindow *w, MouseEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

  TubeForge *main;
  int groupIndex;
  TubeGroup work;
  std::unique_ptr<GroupGrid> grid, scratch;
  GridView view;
  int curRow, curCol, prevRow, prevCol;
  JPOINT panFrom;
  JWindow *drawWin;
  JToggleButton *paramToggle;
  JWindow *vertButton, *horzButton, *zoomButton;
  HFONT font;
  bool drawingChanged;
};

// The ADD GROUP toggle's handler: a new group, modal, bound to the toggle.
void AddTubeGroup(TubeForge *main, JToggleButton *toggle);
// The right-click menu's Edit Group: "This group cannot be edited!" when its grid cannot be made.
void EditTubeGroup(TubeForge *main, int group);
