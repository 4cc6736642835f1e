// The main window's tube edits, the tube-count report and printing the map.
#include <tubeforge/tubeforge.h>
#include <basislib/project.h>
#include <tavik/jdesktop.h>
#include <tavik/jfile.h>
#include <tubeforge/mappreview.h>
#include <tubeforge/tubeedits.h>

namespace {
ERRCODE const PRINTER_NOT_OPENED(4, 1003);
ERRCODE const TUBE_COUNT_NOT_STORED(4, 1004);
wchar_t const TUBE_COUNT_FILE[] = L"temp\\tube_count.txt";
COLORREF const PRINT_WATERMARK = 0xC0C0C0;
} // namespace

// Moves the group under the drag's starting point. Both ends are converted to model coordinates
// before subtracting, so the view's scale and flips are accounted for: ends at X 2.0 and 3.5 give
// a move of 1.5. A start outside the groups records no undo step.
void TubeForge::moveGroup(JPOINT from, JPOINT to) {
  int g = map->getGroup(from);
  if (g < 0) return;
  saveUndo("Move Group %d", g);
  MoveGroup(SG, g, map->x_to_X(to.x) - map->x_to_X(from.x), map->y_to_Y(to.y) - map->y_to_Y(from.y));
  map->draw();
}

void TubeForge::setPeriphTubes(bool flag) {
  saveUndo("Set Periph Tubes");
  SetPeriphTubes(SG, flag);
  map->draw();
}

void TubeForge::selectLandmarkSet(int set) {
  int count = SelectLandmarkSet(SG, set);
  map->draw();
  // The selection was set directly on the tubes, past the map, so the map has to be told to
  // announce it.
  map->selectionNotify();
  if (count > 0)
    mprintf("%D tubes in landmark set %d.", count, set);
  else
    mprintf("Landmark set %d does not exist.", set);
}

void TubeForge::setLandmarkSet(int set) {
  saveUndo("Set Landmark Set %d", set);
  SetLandmarkSet(SG, set);
}

void TubeForge::resetLandmarkSets() {
  saveUndo("Reset All Landmark Sets");
  ResetLandmarkSets(SG);
}

void TubeForge::deleteSelectedTubes() {
  saveUndo("Delete Selected Tubes");
  DeleteSelectedTubes(SG);
  showTubeCount();
  map->draw();
}

// The report lies in the current folder's "temp" (the project's, or in file
// mode the component file's folder), which is made when it is missing.
bool TubeForge::writeTubeCount() {
  try {
    // Done here because TubeCountText takes the model as const and pads its columns with these
    // widths.
    SG.computeFieldWidths();
    JString text = TubeCountText(SG, Proj.getProjDir(), Proj.compName(), JDateTime());
    JFile file(TUBE_COUNT_FILE);
    file.open(L"w");
    file.print("%S", &text);
    file.close();
  } catch (TavikException &e) {
    e.popupMessage(TUBE_COUNT_NOT_STORED, "Could not store tube count.");
    return false;
  }
  // Opened after the close, when the whole text has been written to the file.
  StartNotePad(TUBE_COUNT_FILE, true);
  return true;
}

void TubeForge::showPrintPreview() { ShowModal(new MapPreviewDlg(this)); }

DCRect TubeForge::pageRect() { return PageRect(printer.pixelsPerInch(), printer.Width(), printer.Height()); }

// Takes any device context and rectangle; printMap passes the printer with its page area. The
// watermark colour stays set on the map afterwards.
void TubeForge::drawMap(JDevContext &dc, DCRect const &r) {
  map->setWatermarkColor(PRINT_WATERMARK);
  map->print(dc, r);
}

void TubeForge::printMap() {
  // Leaving the printer choice without a printer ends quietly; only a document that cannot be
  // started is reported.
  if (!printer.choose(this, false)) return;
  if (!printer.startDoc(JString(L"Map"))) {
    ErrorBox(this, PRINTER_NOT_OPENED, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  printer.startPage();
  drawMap(printer, pageRect());
  printer.endPage();
  printer.endDoc();
}
