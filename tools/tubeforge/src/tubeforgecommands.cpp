// The main window's commands: the menu, the right-click menu, and the file
// commands with the exit code that tells the caller the component changed.
#include <tubeforge/tubeforge.h>
#include <basislib/openproject.h>
#include <basislib/project.h>
#include <basislib/projectchooser.h>
#include <basislib/systemoption.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jprompt.h>
#include <tavik/jpromptdlg.h>
#include <tavik/jsystem.h>
#include <tubeforge/createmap.h>
#include <tubeforge/radialarray.h>
#include <tubeforge/tubeiddlg.h>

namespace {
// Opening another project always starts a new tubeforge there, which takes this one's place.
void OpenOtherProject(JString const &folder) {
  // A null folder, as when no project was chosen, opens nothing and leaves this window as it is.
  if (folder.notNull()) OpenProject(L"tubeforge", folder, JString(), OPEN_HAND_OVER);
}
} // namespace

void TubeForge::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu item and 1 for an accelerator key; higher codes are
  // notifications from controls and go to the base class.
  if (code > 1) {
    JMainWin::menuHandler(id, code);
    return;
  }
  command(static_cast<int>(id));
}

// Ranges of ids are tested before the single commands, because a recent project or landmark set is
// told from its offset within the range. An id inside a range never reaches the switch, so a new
// single command must have an id outside all four. The commands that set and reset landmark sets
// are handled in the switch for that reason.
void TubeForge::command(int id) {
  if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) {
    OpenOtherProject(SysOpt.getRecentProject(id - CMD_RECENT_FIRST));
    return;
  }
  if (id >= CMD_SELECT_LANDMARK_SET && id <= CMD_SELECT_LANDMARK_SET_LAST) {
    selectLandmarkSet(id - CMD_SELECT_LANDMARK_SET);
    return;
  }
  if (id >= CMD_CLEAR_ROW_TICKS && id <= CMD_ALIGN_COL_TICKS) {
    tickCommand(id);
    return;
  }
  if (id >= CMD_EDIT_GROUP && id <= CMD_CANCEL_MODE) {
    groupCommand(id);
    return;
  }
  switch (id) {
  case CMD_OPEN_PROJECT: OpenOtherProject(GetOpenProjDir(this)); break;
  case CMD_NEW: newModel(); break;
  case CMD_OPEN: openModel(); break;
  case CMD_SAVE: saveModel(); break;
  case CMD_SAVE_AS: saveModelAs(); break;
  case CMD_IMPORT: importModel(); break;
  case CMD_EXPORT: exportModel(); break;
  case CMD_PRINT_PREVIEW: showPrintPreview(); break;
  case CMD_PRINT: map->print(); break;
  case CMD_EXIT:
    if (App) App->close();
    break;
  case CMD_UNDO: undo(); break;
  case CMD_SET_PERIPH: setPeriphTubes(true); break;
  case CMD_CLEAR_PERIPH: setPeriphTubes(false); break;
  case CMD_SET_LANDMARK_SET: {
    JString answer = PopGetString(this, JString(L"Landmark Set"), JString(L"Landmark Set Number"), 5, JString());
    // An empty answer leaves the sets alone and records no undo step.
    if (answer.notNull()) setLandmarkSet(static_cast<int>(PromptTextToLong(answer, 10)));
    break;
  }
  case CMD_RESET_LANDMARK_SETS: resetLandmarkSets(); break;
  case CMD_AUTO_TICKS: autoComputeTicks(); break;
  case CMD_DELETE_TICKS: clearAllTicks(); break;
  case CMD_SEC_LABELS: SG.autoComputeSecLabels(); break;
  case CMD_DELETE_SELECTED: deleteSelectedTubes(); break;
  case CMD_FULL_SCREEN: map->fullScreen(true); break;
  case CMD_FLIP_HORZ: map->flipHorz(); break;
  case CMD_FLIP_VERT: map->flipVert(); break;
  case CMD_FLOATING_ID: TubesheetMap::setUseToolTip(!TubesheetMap::getUseToolTip()); break;
  case CMD_TUBE_COUNT: writeTubeCount(); break;
  case CMD_PROJECT_INFO: ShowProjInfo(this); break;
  case CMD_ABOUT: ShowAboutDlg(this, JString(L"About Tolvaran TubeForge"), JString(), -1); break;
  default: break;
  }
}

// Turns the ids into a tick kind, 0 for rows and 1 for columns, which the tick methods share.
// Adding and deleting work on the selected tubes, while aligning works on the group under the
// right click.
void TubeForge::tickCommand(int id) {
  switch (id) {
  case CMD_CLEAR_ROW_TICKS: clearSelectedTicks(0); break;
  case CMD_CLEAR_COL_TICKS: clearSelectedTicks(1); break;
  case CMD_ADD_ROW_TICKS: addSelectedTicks(0); break;
  case CMD_ADD_COL_TICKS: addSelectedTicks(1); break;
  case CMD_ALIGN_ROW_TICKS:
  case CMD_ALIGN_COL_TICKS: {
    int g = groupUnderClick();
    // Tested before saveUndo, so a click outside the groups leaves no empty step in the history.
    if (g < 0) break;
    int kind = id == CMD_ALIGN_ROW_TICKS ? 0 : 1;
    saveUndo(kind == 0 ? "Align Group Row Ticks" : "Align Group Col Ticks");
    alignTicks(g, kind, true);
    break;
  }
  }
}

// These commands use the point, tube and shift state that rememberClick stored when the right
// button was released, not the pointer's place at the time of the choice.
void TubeForge::groupCommand(int id) {
  switch (id) {
  case CMD_EDIT_GROUP: {
    int g = groupUnderClick();
    if (g >= 0) EditTubeGroup(this, g);
    break;
  }
  case CMD_SELECT_GROUP: map->selectGroup(clickTube, true, clickShift); break;
  case CMD_DELETE_GROUP: {
    int g = groupUnderClick();
    if (g < 0) break;
    saveUndo("Delete Group %d", g);
    SG.deleteGroup(g);
    SG.last_selected = -1; // the tubes that remain have other places
    SG.computeLimits();
    map->set(&SG);
    showTubeCount();
    break;
  }
  case CMD_SELECT_SECTION: map->selectSection(clickTube, true, clickShift); break;
  case CMD_SELECT_ROW: map->selectRow(clickTube, true, clickShift); break;
  // Only prepares the move: the drag that follows draws a rubber line, and its release calls
  // moveGroup and then cancelMode. Selection is off meanwhile, so that the drag does not also
  // select tubes.
  case CMD_MOVE_GROUP:
    mode = MODE_MOVE_GROUP;
    map->enableSelect(false);
    map->setCursor(CROSS_CURSOR);
    break;
  case CMD_TUBE_ID: ShowTubeIDDlg(this); break;
  case CMD_RADIAL_ARRAY: startRadialArray(); break;
  case CMD_CANCEL_MODE: cancelMode(); break;
  }
}

// In this mode a drag on the map draws the rubber line too, but its release moves no group.
void TubeForge::startRadialArray() {
  mode = MODE_RADIAL_ARRAY;
  int g = groupUnderClick();
  if (g >= 0) ShowRadialArrayDlg(this, g);
}

// Runs before the right-click menu opens, because the chosen command comes later, when the pointer
// has moved onto the menu.
void TubeForge::rememberClick(JPOINT point, bool shift) {
  clickPoint = point;
  clickTube = map->nearestTube(point);
  clickShift = shift;
}

// Looks the group up again from the stored point on each call and keeps it in currentGroup;
// callers treat a negative number as no group.
int TubeForge::groupUnderClick() {
  currentGroup = map->getGroup(clickPoint);
  return currentGroup;
}

// Files

void TubeForge::newModel() {
  saveUndo("New Model");
  SG = SteamGen();
  // Set again after the assignment, which replaced the whole model together with the flag saveUndo
  // had set.
  SG.setModified();
  SG.model_name = L"default";
  // Without a name in file mode, the next save goes through Save As; in a project it goes to the
  // default component file.
  SG.file_name = Proj.isFileMode() ? JString() : JString(DEFAULT_COMP_FILE);
  map->set(&SG);
  showTubeCount();
  updateCaption();
}

// On failure the map, tube count and caption are not refreshed. The map is tested because it is
// null until init has made it.
bool TubeForge::loadModel(JString const &file, bool remember) {
  if (!SG.load(file, remember)) return false;
  if (map) map->set(&SG);
  showTubeCount();
  updateCaption();
  return true;
}

// Changes to the model in hand are not dropped unasked: opening another file records no undo step.
void TubeForge::openModel() {
  JString file = fileDlg.getOpenFileName(this, nullptr);
  // The file is chosen first, so backing out of the file dialog does not bring up the question
  // about saving.
  if (file.isNull() || !saveChangesFirst()) return;
  loadModel(file, true);
}

// Only a store that went through tells the caller to load the component again.
bool TubeForge::storeModel(JString const &file, bool remember) {
  // Read before the store, which may clear the flag.
  bool changed = SG.isModified();
  if (!SG.store(file, remember)) return false;
  noteSaved(changed);
  return true;
}

void TubeForge::noteSaved(bool wasModified) {
  // Saving an unchanged model leaves the exit code alone, so the caller is not told of a change
  // that did not happen.
  if (wasModified && App) App->setExitCode(1);
}

bool TubeForge::saveModel() {
  // The result of Save As is passed on, so closing the window stops when no file name was given.
  if (SG.file_name.isNull()) return saveModelAs();
  JString file = SG.file_name;
  if (!storeModel(file, true)) return false;
  mprintf("Saved \"%S\".", &file);
  return true;
}

bool TubeForge::saveModelAs() {
  JString file = fileDlg.getSaveAsFileName(this, nullptr);
  if (file.isNull() || !storeModel(file, true)) return false;
  updateCaption();
  mprintf("Saved \"%S\".", &file);
  return true;
}

void TubeForge::importModel() {
  JString file = fileDlg.getOpenFileName(this, L"Import Model");
  if (file.isNull()) return;
  // Recorded before the load replaces the model, so undo brings back the component as it was
  // before the import.
  saveUndo("Import %S", &file);
  if (!loadModel(file, false)) return;
  // The imported model is not yet in the project's own component file, so it counts as changed.
  SG.setModified();
  mprintf("Imported \"%S\".", &file);
}

// An export writes a copy: the project's own component stays as changed as it was.
void TubeForge::exportModel() {
  JString file = fileDlg.getSaveAsFileName(this, L"Export Model As");
  if (file.isNull()) return;
  bool changed = SG.isModified();
  bool stored = SG.store(file, false);
  // Put back whether or not the store succeeded.
  if (changed) SG.setModified();
  if (stored) mprintf("Exported \"%S\".", &file);
}
