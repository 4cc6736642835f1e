// The group editor: building it for a new or an existing group, its commands,
// and OK, which turns the marked cells into the group's tubes.
#include <tubeforge/createmap.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tubeforge/groupparamdlg.h>
#include <tubeforge/tubeforge.h>
#include <tubeforge/tubeoffsetdlg.h>
#include <algorithm>

namespace {
ERRCODE const SELECT_A_TUBE(4, 1000);
ERRCODE const CANNOT_EDIT(4, 1001);
int const DRAW_WIDTH = 700, DRAW_HEIGHT = 550;
} // namespace

// The string is a function-local static: it is created on first use, shared by all editors, and
// keeps its content after an editor closes.
std::string &CreateMap::countBuffer() {
  static std::string digits;
  return digits;
}

// A toggle that is being released also ends up here and must not open a second editor. A null
// toggle means the call came from elsewhere and goes ahead.
void AddTubeGroup(TubeForge *main, JToggleButton *toggle) {
  if (toggle && !toggle->isSet()) return;
  CreateMap *editor = new CreateMap(main);
  editor->prepareNew();
  ShowModal(editor, toggle);
}

// A refused editor was never shown, so it is deleted here; one that is shown is left to ShowModal.
void EditTubeGroup(TubeForge *main, int group) {
  CreateMap *editor = new CreateMap(main);
  if (!editor->prepareExisting(group)) {
    delete editor;
    ErrorBox(main, CANNOT_EDIT, "This group cannot be edited!");
    return;
  }
  ShowModal(editor);
}

// Row and column -1 mean that there is no current cell, which area().contains rejects. The second
// grid is work space for mirroring and shifting.
CreateMap::CreateMap(TubeForge *mainWindow)
    : JDialog(mainWindow, L"Create Group", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), main(mainWindow),
      groupIndex(0), grid(new GroupGrid), scratch(new GroupGrid), curRow(-1), curCol(-1), prevRow(-1),
      prevCol(-1), panFrom(0, 0), drawWin(nullptr), paramToggle(nullptr), vertButton(nullptr),
      horzButton(nullptr), zoomButton(nullptr), font(nullptr), drawingChanged(false) {
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
}

// The font is a GDI object that does not go away with the window, so it needs its own release; it
// is null when none was made.
CreateMap::~CreateMap() {
  if (font) DeleteObject(font);
}

void CreateMap::makeControls() {
  paramToggle = static_cast<JToggleButton *>(addToggle(L"PARAMETERS", SIDE_LEFT));
  paramToggle->addEventHandler(new ToggleButtonHandler<CreateMap>(this, &CreateMap::toggleHandler));
  int presses = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  // Looping over the addresses of the members lets one body store each new button in its member
  // and choose its label by comparing addresses.
  for (JWindow **button : {&vertButton, &horzButton, &zoomButton}) {
    wchar_t const *text = button == &vertButton ? L"VERT OFFSET" : button == &horzButton ? L"HORZ OFFSET" : L"ZOOM";
    *button = addPushButton(text, SIDE_LEFT);
    (*button)->addEventHandler(new MouseEventHandler<CreateMap>(this, &CreateMap::buttonHandler, presses));
  }
  JArgList args;
  args.add(WA_WIDTH, DRAW_WIDTH);
  args.add(WA_HEIGHT, DRAW_HEIGHT);
  args.add(WA_BACKGROUND, static_cast<unsigned long>(BACKGROUND));
  drawWin = MakeWindow(clientForm, &args);
  clientForm->attachForm(drawWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  drawWin->addEventHandler(new ExposeEventHandler<CreateMap>(this, &CreateMap::exposeHandler));
  drawWin->addEventHandler(new ResizeEventHandler<CreateMap>(this, &CreateMap::resizeHandler));
  drawWin->addEventHandler(new MouseEventHandler<CreateMap>(
      this, &CreateMap::mouseHandler,
      Event::MOUSE_PRESS | Event::MOUSE_DRAG | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  // Both kinds are asked for because keys such as the arrows produce a key-down but no character.
  drawWin->addEventHandler(
      new KeyboardEventHandler<CreateMap>(this, &CreateMap::keyboardHandler, Event::KIND_CHAR | Event::KIND_KEY_DOWN));
}

void CreateMap::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"&Dupe Group", MAP_DUPE_GROUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Flood Fill\tAlt+F", MAP_FLOOD_FILL,
        MENU_ITEM, L"Flood Clear", MAP_FLOOD_CLEAR,
        MENU_SEPARATOR,
        MENU_ITEM, L"Set Tube Offset", MAP_SET_OFFSET,
        MENU_ITEM, L"Null Tube Offsets", MAP_NULL_OFFSETS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Reset Landmark Sets", MAP_RESET_LANDMARK_SETS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Clear All", MAP_CLEAR_ALL,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"Mirror &Vertical\tV", MAP_MIRROR_VERT,
        MENU_ITEM, L"Mirror &Horizontal\tH", MAP_MIRROR_HORZ,
      MENU_END_POPUP,
      MENU_END);
}

// Windows sends code 0 for a menu choice and 1 for an accelerator key; higher codes are
// notifications from controls and belong to the base class.
void CreateMap::menuHandler(unsigned id, unsigned code) {
  if (code > 1) {
    JDialog::menuHandler(id, code);
    return;
  }
  command(static_cast<int>(id));
}

void CreateMap::command(int id) {
  switch (id) {
  case MAP_DUPE_GROUP: dupeGroup(); break;
  case MAP_FLOOD_FILL: floodFill(true); break;
  case MAP_FLOOD_CLEAR: floodFill(false); break;
  case MAP_MIRROR_VERT: mirror(true); break;
  case MAP_MIRROR_HORZ: mirror(false); break;
  case MAP_CLEAR_ALL: clearAll(); break;
  case MAP_NULL_OFFSETS: nullTubeOffsets(); break;
  case MAP_RESET_LANDMARK_SETS: resetLandmarkSets(); break;
  case MAP_SET_OFFSET: setTubeOffset(); break;
  }
}

// The counts in work are clamped to what the grid can hold, so loops over this area stay inside
// it. A count of -3 gives 0 and the loops do nothing. The casts give std::min two ints, as it
// needs equal types.
GridArea CreateMap::area() const {
  return {std::max(0, std::min(static_cast<int>(GroupGrid::SIZE), work.num_rows)),
          std::max(0, std::min(static_cast<int>(GroupGrid::SIZE), work.num_cols))};
}

// The index one past the last group is what marks the group as new for okHandler and dupeGroup.
// With three groups the new one is 3 and starts with the parameters of group 2 but an empty grid.
// The fallback counts must be set before fit, which works from these parameters.
void CreateMap::prepareNew() {
  groupIndex = SG.numGroup();
  work = groupIndex > 0 ? SG.getTubeGroup(groupIndex - 1) : TubeGroup();
  if (work.num_rows < 1) work.num_rows = 45;
  if (work.num_cols < 1) work.num_cols = 100;
  fit();
  grid->clearAll();
  setCaption("Adding Group %d", groupIndex);
}

// The range test comes first, so PrepareGroupGrid never sees an index outside the model. The group
// index is taken over only on success.
bool CreateMap::prepareExisting(int g) {
  if (g < 0 || g >= SG.numGroup() || !PrepareGroupGrid(SG, g, work, *grid)) return false;
  groupIndex = g;
  fit();
  setCaption("Editing Group %d", g);
  return true;
}

// Only the target index moves; grid and parameters stay as they are. OK then adds them as a new
// group and leaves the original group's tubes in the model. A group that is already new has
// nothing to duplicate, hence the beep.
void CreateMap::dupeGroup() {
  if (groupIndex >= SG.numGroup()) {
    PromptBeep();
    return;
  }
  groupIndex = SG.numGroup();
  setCaption("Adding Group %d", groupIndex);
}

void CreateMap::floodFill(bool fill) {
  if (FloodFill(*grid, area(), curRow, curCol, fill) > 0) redraw();
}

// Only the vertical mirror is told whether the rows are staggered. The small threshold keeps a
// rounding remnant in the stagger from counting as one.
void CreateMap::mirror(bool vertical) {
  if (vertical)
    MirrorVertical(*grid, *scratch, area(), view.stagger > 0.00001);
  else
    MirrorHorizontal(*grid, *scratch, area());
  redraw();
}

void CreateMap::shift(int rows, int cols) {
  ShiftGrid(*grid, *scratch, rows, cols);
  drawingChanged = true;
  redraw();
}

void CreateMap::setTubeOffset() {
  // The area test must come before the cell access, because the current row and column are -1
  // while no cell is chosen.
  if (!area().contains(curRow, curCol) || !grid->at(curRow, curCol).present) {
    err_printf(SELECT_A_TUBE, "Select a tube.");
    return;
  }
  GridCell &cell = grid->at(curRow, curCol);
  // The dialog writes to this local pair, so a cancelled dialog leaves the cell as it was.
  float offsets[2] = {cell.dx, cell.dy};
  if (!ShowTubeOffsetDlg(this, offsets)) return;
  cell.dx = offsets[0];
  cell.dy = offsets[1];
  drawingChanged = true;
  redraw();
}

namespace {
// The callback must take its cell by reference, or its changes are lost. It gets unmarked cells
// too, but none beyond the given area.
template <class F> void EachCell(GroupGrid &grid, GridArea a, F change) {
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c) change(grid.at(r, c));
}
} // namespace

void CreateMap::nullTubeOffsets() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  EachCell(*grid, area(), [](GridCell &c) { c.dx = c.dy = 0; });
  redraw();
  drawingChanged = true;
  mprintf("All offsets have been set to zero.");
}

void CreateMap::resetLandmarkSets() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  // A landmark set of -1 makes a cell follow the group's own set instead of naming one.
  EachCell(*grid, area(), [](GridCell &c) { c.landmarkSet = -1; });
  drawingChanged = true;
  mprintf("All tubes were reset to landmark set %d.", work.landmark_set);
}

void CreateMap::clearAll() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  grid->clearAll();
  redraw();
}

void CreateMap::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  if (!e->state) return;
  // The old set has to be remembered before the dialog writes into work. When the group goes from
  // set 2 to set 5, cells that named 2 become -1 and so follow the group to 5, while cells that
  // named 3 keep 3.
  int oldSet = work.landmark_set;
  if (!ShowGroupParamDlg(this, &work, paramToggle)) return;
  if (work.landmark_set != oldSet)
    EachCell(*grid, area(), [oldSet](GridCell &c) {
      if (c.landmarkSet == oldSet) c.landmarkSet = -1;
    });
  drawingChanged = true;
  fit();
  redraw();
}

// Whether the group exists is settled first, because setTubeGroup may change the group count. The
// undo step must be recorded before the first change, since it copies the model as it stands. An
// edited group's old tubes are removed before the generated ones are added, otherwise both would
// be in the model.
void CreateMap::okHandler() {
  bool existing = groupIndex < SG.numGroup();
  main->saveUndo(existing ? "Edit Group %d" : "Add Group %d", groupIndex);
  if (existing) SG.removeTubesInGroup(groupIndex);
  JArray<Tube> tubes = GenerateTubes(*grid, work, groupIndex);
  for (int i = 0; i < tubes.getCount(); ++i) SG.tubes.add(tubes[i]);
  SG.setTubeGroup(groupIndex, work);
  // Removing, adding and sorting tubes shifts their indices, so a remembered index could point at
  // a different tube. Sorting and new limits come before refreshMap, which fits the whole model
  // into the map.
  SG.last_selected = -1;
  SG.sortRowCol();
  SG.computeLimits();
  SG.setModified();
  main->refreshMap();
  JDialog::okHandler();
}

// Nothing has to be put back: the commands change grid and work, and the model itself is changed
// in okHandler.
void CreateMap::cancelHandler() {
  if (!AskBeforeCancel(this, drawingChanged)) return;
  if (App) App->mprintf("Group unchanged.");
  JDialog::cancelHandler();
}
