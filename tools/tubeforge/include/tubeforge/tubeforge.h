// The component builder: its application object TubeForgeApp and its main
// window TubeForge, which shows the model SG on a tubesheet map and holds the
// menus, the right-click menu on the map, the file commands, the undo history
// that every editing step records, the mouse modes of the map (moving a group,
// picking the centre of a radial array), the tick commands, the tube edits,
// the tube-count report and printing.
//
// It works on a project (its "config\system\project.cmp", loaded with the
// project) or, in file mode, on the component file named on its command line.
// Its exit code is 1 when it stored a changed model, so that the program that
// started it and waits for it loads the component again.
#pragma once
#include <basislib/tubesheetmap.h>
#include <tavik/jfiledlg.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintdc.h>
#include <tubeforge/ticks.h>
#include <tubeforge/undohistory.h>

class JToggleButton;
class ToggleButtonEvent;

// Menu and right-click menu commands.
enum TubeForgeCommand {
  CMD_OPEN_PROJECT = 0, CMD_SAVE = 1, CMD_SAVE_AS = 2, CMD_OPEN = 3, CMD_IMPORT = 4, CMD_EXPORT = 5,
  CMD_PRINT_PREVIEW = 6, CMD_PRINT = 7, CMD_NEW = 8, CMD_RECENT_NONE = 9, CMD_RECENT_FIRST = 10,
  CMD_RECENT_LAST = 19, CMD_EXIT = 20, CMD_UNDO = 21, CMD_SET_PERIPH = 22, CMD_CLEAR_PERIPH = 23,
  CMD_SELECT_LANDMARK_SET = 24, CMD_SELECT_LANDMARK_SET_LAST = 223, CMD_SET_LANDMARK_SET = 224,
  CMD_RESET_LANDMARK_SETS = 225, CMD_AUTO_TICKS = 226, CMD_DELETE_TICKS = 227, CMD_SEC_LABELS = 228,
  CMD_DELETE_SELECTED = 229, CMD_CLEAR_ROW_TICKS = 230, CMD_CLEAR_COL_TICKS = 231, CMD_ADD_ROW_TICKS = 232,
  CMD_ADD_COL_TICKS = 233, CMD_ALIGN_ROW_TICKS = 234, CMD_ALIGN_COL_TICKS = 235, CMD_EDIT_GROUP = 236,
  CMD_SELECT_GROUP = 237, CMD_DELETE_GROUP = 238, CMD_SELECT_SECTION = 239, CMD_SELECT_ROW = 240,
  CMD_MOVE_GROUP = 241, CMD_TUBE_ID = 242, CMD_RADIAL_ARRAY = 243, CMD_CANCEL_MODE = 244, CMD_FULL_SCREEN = 245,
  CMD_FLIP_HORZ = 246, CMD_FLIP_VERT = 247, CMD_FLOATING_ID = 248, CMD_TUBE_COUNT = 249, CMD_PROJECT_INFO = 251,
  CMD_ABOUT = 252
};

// The highest landmark set the right-click menu offers.
int const MAX_MENU_LANDMARK_SET = CMD_SELECT_LANDMARK_SET_LAST - CMD_SELECT_LANDMARK_SET;

class TubeForgeApp : public JAppClass {
public:
  ~TubeForgeApp() override;
  void main() override;
  JString getAppName() override;
};

class TubeForge : public JMainWin {
public:
  enum MouseMode { MODE_NORMAL, MODE_MOVE_GROUP, MODE_RADIAL_ARRAY };
  // The message-line fields: the tube count, then the pointer's model coordinates.
  enum { FIELD_TUBES = 1, FIELD_POINTER = 2 };

  explicit TubeForge(wchar_t const *name);
  ~TubeForge() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void closeHandler() override;

  void init(JWindow *parent, JArgList *list);

  // What the dialogs call.
  // Records the model as it is before a step, with the formatted label, and marks it modified.
  void saveUndo(char const *fmt, ...);
  void updateUndoMenu();
  // The tube count, and the whole model fitted into the map.
  void refreshMap();
  void updateCaption();
  void showTubeCount();
  // Back to the normal mouse mode: the map selects again, with the arrow cursor.
  void cancelMode();
  void undo();

  // Files. A save that fails, or a Save As whose file dialog is cancelled, gives false.
  void newModel();
  void openModel();
  bool saveModel();
  bool saveModelAs();
  void importModel();
  void exportModel();
  bool loadModel(JString const &file, bool remember);
  // Stores the model to the file; the exit code becomes 1 once a changed model is stored.
  bool storeModel(JString const &file, bool remember);
  // After a store that went through: a model that was changed makes the exit code 1.
  void noteSaved(bool wasModified);

  // Ticks.
  TickVector lineDirection(int group, int kind) const;
  void autoComputeTicks();
  void computeTicks(TickParam const &p, int kind);
  void addTick(int kind, int tube, TickParam const &p);
  void removeTick(int kind, int tube);
  void alignTicks(int group, int kind, bool redraw);
  void addSelectedTicks(int kind);
  void clearSelectedTicks(int kind);
  void clearAllTicks();

  // Tube edits, the tube count and printing.
  void moveGroup(JPOINT from, JPOINT to);
  void setPeriphTubes(bool flag);
  void selectLandmarkSet(int set);
  void setLandmarkSet(int set);
  void resetLandmarkSets();
  void deleteSelectedTubes();
  bool writeTubeCount();
  void showPrintPreview();
  void printMap();
  void drawMap(JDevContext &dc, DCRect const &r);
  DCRect pageRect();

  // The right-click point that the right-click menu's commands act on: the
  // point in map pixels, the tube nearest to it (-1 for none) and Shift.
  void rememberClick(JPOINT point, bool shift);
  // The group of the remembered tube, made the current group; -1 for none.
  int groupUnderClick();
  // The popup of the model's landmark sets, put in place of "Select Landmark Set".
  HMENU makeLandmarkSetMenu();
  void mouseHandler(JWindow *w, MouseEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

  TubesheetMap *getMap() const { return map; }
  JPrintDC &getPrinter() { return printer; }
  JFileDlg &getFileDlg() { return fileDlg; }
  UndoHistory const &getHistory() const { return history; }
  MouseMode getMode() const { return mode; }
  int getClickTube() const { return clickTube; }
  int getCurrentGroup() const { return currentGroup; }
  HMENU getRightMenu() const { return rightMenu; }
  JToggleButton *getParamToggle() const { return paramToggle; }
  JToggleButton *getAddGroupToggle() const { return addGroupToggle; }
  JWindow *getRefreshButton() const { return refreshButton; }

private:
  void makeRightMenu();
  void command(int id);
  void tickCommand(int id);
  void groupCommand(int id);
  void startRadialArray();
  void refreshHandler(JWindow *w, MouseEvent *e);
  void rubberLine(MouseEvent *e);
  // Asks to save a changed model first; false when the user cancels or the save fails.
  bool saveChangesFirst();

  JPrintDC printer;
  JFileDlg fileDlg;
  UndoHistory history;
  TubesheetMap *map;
  JToggleButton *paramToggle;
  JToggleButton *addGroupToggle;
  JWindow *refreshButton;
  HMENU rightMenu;
  MouseMode mode;
  JPOINT clickPoint;
  int clickTube;
  bool clickShift;
  int currentGroup;
  bool rubberActive; // a rubber line was started in a mode
};

TubeForge *MakeTubeForge(wchar_t const *name, JArgList *list);
// The main window while it exists.
extern TubeForge *Forge;
