// The top panel (information label, count label, legend table), the map
// widget with its popup, the counts and the information texts.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

namespace {

// The window's upper panel is built here, with two text labels and the legend table, and the tube
// map is placed below it. makePanel has to run before makeMap, which attaches the map to topPanel.
// After that, the refresh methods bring the widgets into line with legend, SG, the project and the
// database, and several of them check for widgets that do not exist yet. The counts are kept in
// members, which the system macros use too.
ERRCODE const NAME_FAILED(DBMS_MODULE, 1035);

JLabel *PanelLabel(JWindow *parent, wchar_t const *placeholder) {
  JArgList args;
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_SHADOW_THICK, 0);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_ALIGN_X, 1);
  args.add(WA_ALIGN_Y, 4);
  args.add(WA_JUST_X, 0);
  return MakeLabel(parent, &args, placeholder);
}

} // namespace

void DBase::makePanel() {
  JForm *client = mainForm();
  JForm *panel = MakeForm(client, &empty_arg_list);
  // Each placeholder has five line breaks, as many as the texts that showInfo and showCounts print
  // later, so the label starts with the same number of lines.
  infoLabel = PanelLabel(panel, L"Created  : 00:00:00 00/00/2000\n\n\n\n\n");
  countLabel = PanelLabel(panel, L"Symbol Count: 000000\n\n\n\n\n");

  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 4);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_VERTICAL_SCROLLBAR, true);
  legendTable = MakeTableWin(panel, &tableArgs);
  JDisplayInfo screen;
  // The column below is given the bare font handle, so symbolFont must outlive the table's use of
  // it.
  symbolFont.create(&screen, L"Lucida Sans Unicode", 9, 0, 400);
  // The order of these calls fixes the column numbers, which legendCell and legendMouse compare
  // with the LC_ constants. Inserting or moving a column means changing those constants too.
  legendTable->addCol(JString(L"#"), COL_WIDTH, 2, COL_BUTTON, 1);
  legendTable->addCol(JString(L"ON "), COL_WIDTH, 3);
  legendTable->addCol(JString(L"SYM"), COL_WIDTH, 3, COL_FONT, JArgVal(static_cast<HFONT>(symbolFont)));
  legendTable->addCol(JString(L"TUBES"), COL_WIDTH, 6);
  legendTable->addCol(JString(L"VIS"), COL_WIDTH, 6);
  legendTable->addCol(JString(L"HITS"), COL_WIDTH, 6);
  legendTable->addCol(JString(L"TYPE"), COL_WIDTH, 10);
  // The one column set to edit mode; typed text comes back to legendCell as a SET_TEXT event.
  legendTable->addCol(JString(L"DESCRIPTION"), COL_WIDTH, 26, COL_MODE, static_cast<int>(TM_EDIT), COL_AUTO_SCROLL,
                      1);
  legendTable->markNumDispCol();
  legendTable->addEventHandler(new TableWinCellEventHandler<DBase>(this, &DBase::legendCell));
  legendTable->addEventHandler(new TableWinMouseEventHandler<DBase>(this, &DBase::legendMouse));
  legendTable->addEventHandler(new TableWinTitleEventHandler<DBase>(this, &DBase::legendTitle));
  legendTable->addEventHandler(new TableWinKeyEventHandler<DBase>(this, &DBase::legendKey));

  panel->attachOff(infoLabel, SIDE_LEFT, 5);
  panel->attachForm(infoLabel, SIDE_LEFT, SIDE_TOP);
  panel->attach(countLabel, SIDE_LEFT, infoLabel);
  panel->attachOff(countLabel, SIDE_LEFT, 5);
  panel->attachForm(countLabel, SIDE_TOP);
  // The table is tied to the count label on its left and to the form on its right, so it takes the
  // remaining width.
  panel->attach(legendTable, SIDE_LEFT, countLabel);
  panel->attachOff(legendTable, SIDE_LEFT, 5);
  panel->attachForm(legendTable, SIDE_TOP, SIDE_RIGHT);
  client->attachForm(panel, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP);
  topPanel = panel;

  HACCEL none = nullptr;
  legendPopup = MakeMenu(none,
      MENU_POPUP, L"Legend",
        MENU_ITEM, L"Ignore Section", DB_IGNORE_SECTION,
      MENU_END_POPUP,
      MENU_END);
}

void DBase::makeMap() {
  JForm *client = mainForm();
  map = MakeTubesheetMap(client, &empty_arg_list);
  map->enableDoubleClicks(true);
  int buttons = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  map->addEventHandler(new MouseEventHandler<DBase>(
      this, &DBase::mapMouse, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DOUBLE | buttons));
  map->addEventHandler(new TubesheetMapHandler<DBase>(this, &DBase::mapEvent));
  client->attachForm(map, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  client->attach(map, SIDE_TOP, topPanel);

  HACCEL none = nullptr;
  // Choices made here reach selectCommand, which works on the tube and shift state that mapMouse
  // stored just before opening the menu.
  mapPopup = MakeMenu(none,
      MENU_POPUP, L"Map",
        MENU_POPUP, L"Select",
          MENU_ITEM, L"All Tubes", DB_SELECT_ALL_TUBES,
          MENU_ITEM, L"All Symbols", DB_SELECT_ALL_SYMBOLS,
          MENU_ITEM, L"Symbol", DB_SELECT_SYMBOL,
          MENU_ITEM, L"Section", DB_SELECT_SECTION,
          MENU_ITEM, L"Group", DB_SELECT_GROUP,
          MENU_ITEM, L"Row", DB_SELECT_ROW,
          MENU_ITEM, L"Open Tubes", DB_SELECT_OPEN_TUBES,
          MENU_ITEM, L"Periph", DB_SELECT_PERIPH,
        MENU_END_POPUP,
        MENU_POPUP, L"Deselect",
          MENU_ITEM, L"All Tubes", DB_DESELECT_ALL_TUBES,
          MENU_ITEM, L"All Symbols", DB_DESELECT_ALL_SYMBOLS,
          MENU_ITEM, L"Symbol", DB_DESELECT_SYMBOL,
          MENU_ITEM, L"Open Tubes", DB_DESELECT_OPEN_TUBES,
          MENU_ITEM, L"Section", DB_DESELECT_SECTION,
          MENU_ITEM, L"Group", DB_DESELECT_GROUP,
          MENU_ITEM, L"Row", DB_DESELECT_ROW,
          MENU_ITEM, L"Periph", DB_DESELECT_PERIPH,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"Repairs ...", DB_REPAIRS,
      MENU_END_POPUP,
      MENU_END);
}

// ---------------------------------------------------------------- counts and information

void DBase::countTubes() {
  symbolTubes = openTubes = selectedTubes = 0;
  for (int i = 0; i < SG.numTube(); ++i) {
    if (SG[i].symbol != 0)
      ++symbolTubes;
    else
      ++openTubes;
    if (SG[i].selected) ++selectedTubes;
  }
}

void DBase::showCounts() {
  // Runs even without a label, because the counts are also kept for other users of the members.
  countTubes();
  if (!countLabel) return;
  countLabel->wprintf("Tube Count  : %6D\nSymbol Count: %6D\nOpen Tubes  : %6D\nSelected    : %6D\n\n", SG.numTube(),
                      symbolTubes, openTubes, selectedTubes);
}

void DBase::showInfo() {
  JString database(L"<none>");
  bool readOnly = false;
  if (db.IsOpen()) {
    try {
      database = GetRelName(L"dbms\\", db.GetName());
      readOnly = !db.CanUpdate();
    } catch (CDaoException &e) {
      DaoErrorBox(e, NAME_FAILED, "Could not get database name.");
      // The name may already have been assigned when CanUpdate throws, so it is set back.
      database = L"<none>";
    }
  }
  // A negative field number means there is nowhere to print. Otherwise the field is also blanked,
  // so that an earlier notice does not remain after a change of database.
  if (readOnlyField >= 0) {
    if (readOnly)
      mprintf(readOnlyField, 0xFFFFFF, 0x0000FF, "READ ONLY");
    else
      mprintf(readOnlyField, "");
  }
  if (!infoLabel) return;
  JString site = Proj.siteCode(), comp = Proj.compName(), outage = Proj.getOutage();
  JString mapName = GetRelName(L"maps\\", mapFile);
  infoLabel->wprintf("Site Code: %S\nComponent: %S\nModel    : %S\nOutage   : %S\nMap Name : %S\nDatabase : %S", &site,
                     &comp, &SG.model_name, &outage, &mapName, &database);
}

void DBase::refreshInfo() {
  showInfo();
  showCounts();
}

// Painting comes first because the drawing and the counts both depend on the symbols it puts on
// the tubes.
void DBase::refreshMap() {
  legend.paintSymbols();
  if (map) map->draw();
  showCounts();
}

void DBase::refreshLegend() {
  refreshMap();
  if (legendTable) legendTable->update(legend.numEntry());
  showCounts();
}

// Takes no undo snapshot, so a caller that wants the addition to be undoable calls saveUndo
// beforehand. The table gets its new row count before it scrolls to the last row.
void DBase::addLegendEntry(MapFill *entry, bool autoSymbol) {
  legend.header.clearExpanded();
  legend.addEntry(entry, autoSymbol);
  if (map) map->draw();
  if (legendTable) {
    legendTable->update(legend.numEntry());
    legendTable->assureLastRowVisible();
  }
  showCounts();
}

// Neither redraws nor recounts; the caller has to do that once its changes are complete.
void DBase::clearFillSymbols(MapFill *entry) {
  legend.header.clearExpanded();
  entry->clearSymbols(SG);
}
