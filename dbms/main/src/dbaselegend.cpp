// The legend table's events, the system macros, the undo list and the
// recent databases and maps.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <dbms/symboldlg.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>
#include <tavik/tavik.h>
#include <cstdarg>

namespace {

// Mouse, key and cell events from the legend table are turned into changes to the legend's
// entries, with table rows serving directly as entry indexes. An undoable change first pushes a
// copy of the whole legend with a label, then alters the legend, then repaints the map, table and
// counts. Undo takes the newest copy back and renames its menu item. The system macros are
// refilled from project, map and database state before header texts are expanded. The recent lists
// are stored in the options and mirrored in menus that are rebuilt after each change.
ERRCODE const NO_ENTRIES(DBMS_MODULE, 1103);

short const RAISED = 5;
short const SUNKEN = 10;

// Ignores the double-click bit, so the second press of a fast pair counts as an ordinary press.
// The other bits must match exactly, and a null event matches nothing.
bool Is(MouseEvent const *e, int kind) { return e && (e->kind & ~Event::MOUSE_DOUBLE) == kind; }

JString Formatted(char const *format, va_list args) {
  JString text;
  text._vsprint(format, args);
  return text;
}

} // namespace

// ---------------------------------------------------------------- the legend table

void DBase::legendCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // The table can ask about rows that have no entry behind them; those are left untouched.
  if (row < 0 || row >= legend.numEntry()) return;
  MapFill *entry = legend[row];
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    if (col == LC_DESCRIPTION) {
      entry->description = e->text;
      legend.modified = true;
    }
    return;
  }
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  switch (col) {
  case LC_NUMBER:
    e->Set("%2d", row + 1);
    e->shadowStyle = entry->selected ? SUNKEN : RAISED;
    break;
  case LC_ON: e->Set("%s", entry->show ? "YES" : "NO"); break;
  case LC_SYMBOL:
    e->Set("%C", entry->symbol);
    e->foreground = static_cast<COLORREF>(entry->colour);
    break;
  case LC_TUBES: e->Set("%6D", entry->tubes.getCount()); break;
  case LC_VISIBLE: e->Set("%6D", entry->visible); break;
  case LC_HITS: e->Set("%6D", entry->hits); break;
  case LC_TYPE: e->Set("%S", &entry->typeName); break;
  case LC_DESCRIPTION: e->Set("%S", &entry->description); break;
  default: break;
  }
}

void DBase::legendMouse(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!e || row < 0 || row >= legend.numEntry()) return;
  int const leftPress = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
  int const leftRelease = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  int const rightRelease = Event::MOUSE_RELEASE | Event::MOUSE_RIGHT;
  if (col == LC_NUMBER) {
    if (Is(e, leftPress)) {
      if (e->isShifted()) {
        t->cellWin()->setFocus();
        legend[row]->selected = !legend[row]->selected;
        t->drawCol(LC_NUMBER);
      } else if (e->isControl()) {
        t->cellWin()->setCursor(CROSS_CURSOR);
        // A control-drag starts here, and the row is kept until the release, where a different row
        // under the mouse moves the entry there.
        dragRow = row;
        dragCol = col;
        dragging = true;
      } else if (!e->isAlt()) {
        t->cellWin()->setFocus();
        // A plain click clears the other rows but toggles its own. With rows 0 and 2 selected,
        // clicking row 2 clears row 0 and switches row 2 off too, leaving nothing selected.
        for (int i = 0; i < legend.numEntry(); ++i)
          if (i != row) legend[i]->selected = false;
        legend[row]->selected = !legend[row]->selected;
        t->drawCol(LC_NUMBER);
      }
    } else if ((e->kind & Event::MOUSE_DRAG) && (e->kind & Event::MOUSE_LEFT) && e->isControl()) {
      t->assurePointVisible(e->point);
    } else if (Is(e, leftRelease) && e->isControl()) {
      t->cellWin()->setCursor(ARROW_CURSOR);
      if (dragging && row != dragRow) moveLegendEntry(dragRow, row);
      dragging = false;
    } else if (Is(e, rightRelease)) {
      // The menu's command will not say which row was clicked, so toggleIgnoreSection reads it
      // from here.
      popupRow = row;
      CheckMenuItem(legendPopup, DB_IGNORE_SECTION,
                    MF_BYCOMMAND | (legend[row]->ignoreSection ? MF_CHECKED : MF_UNCHECKED));
      PopupMenu(legendPopup, e->point, this, t->cellWin());
    }
    return;
  }
  if (col == LC_ON && Is(e, leftRelease)) {
    // Called before the change so that the snapshot holds the old state. Several toggles in a row
    // share one undo step.
    saveUndoOnce("Toggle Symbol Display");
    legend[row]->show = legend[row]->show ? 0 : 1;
    refreshMap();
    t->update(-1);
  } else if (col == LC_SYMBOL && Is(e, rightRelease)) {
    changeSymbol(row);
  } else if (col == LC_TYPE && Is(e, rightRelease)) {
    legend[row]->edit(this);
  }
}

void DBase::moveLegendEntry(int from, int to) {
  saveUndo("Move Entry %d to %d", from + 1, to + 1);
  legend.moveEntry(from, to);
  refreshLegend();
}

void DBase::changeSymbol(int row) {
  wchar_t symbol = legend[row]->symbol;
  unsigned long colour = legend[row]->colour;
  // The dialog works on local copies, so cancelling leaves the legend unchanged and adds no undo
  // step.
  if (!ShowChooseSymbolDlg(this, &symbol, &colour)) return;
  saveUndo("Symbol Modified");
  legend.header.clearExpanded();
  legend.setEntrySymbol(row, symbol, colour);
  legendTable->drawCell(row, LC_SYMBOL);
  map->draw();
  showCounts();
}

void DBase::legendTitle(JTableWin *, MouseEvent *e, int col) {
  if (col == LC_ON && Is(e, Event::MOUSE_RELEASE | Event::MOUSE_LEFT)) toggleAllSymbols();
}

void DBase::toggleAllSymbols() {
  // Needed because the first entry is read below to choose the new state.
  if (legend.numEntry() == 0) {
    warn_printf(NO_ENTRIES, "There are no legend entries.");
    return;
  }
  saveUndoOnce("Turn Symbols On/Off");
  // The first entry decides for all: states 1, 0, 1 become 0, 0, 0, and the next click makes them
  // 1, 1, 1.
  int show = legend[0]->show ? 0 : 1;
  for (int i = 0; i < legend.numEntry(); ++i) legend[i]->show = show;
  refreshMap();
  legendTable->update(-1);
}

void DBase::legendKey(JTableWin *t, KeyboardEvent *e, int, int) {
  if (e->kind == Event::KIND_KEY_DOWN && e->key == VK_DELETE && t->curCol() == LC_NUMBER) deleteMarkedEntries();
}

void DBase::deleteMarkedEntries() {
  if (QuestionBox(this, MB_YESNO, "Delete Entries?") != IDYES) return;
  saveUndo("Delete Map Entries");
  // Goes backwards so that each deletion leaves the indexes of the unvisited entries unchanged.
  for (int i = legend.numEntry() - 1; i >= 0; --i)
    if (legend[i]->selected) legend.deleteEntry(i);
  legendTable->update(legend.numEntry());
  map->draw();
  showCounts();
}

// ---------------------------------------------------------------- macros

void DBase::setSystemMacros() {
  // Must come first: the open, selected and symbol counts used below are members that this call
  // refreshes.
  countTubes();
  JMacro &m = DbmsOpt.systemMacros;
  JString dir = Proj.getProjDir(), name = Proj.getProjName(), outage = Proj.getOutage(), site = Proj.siteCode(),
          comp = Proj.compName(), mapName = GetFileNamePart(mapFile), mapPart = GetFilePart(mapFile);
  JString dbFile(L"<No Database>"), dbName(L"<No Database>");
  if (db.IsOpen()) {
    dbFile = db.GetName();
    dbName = GetFileNamePart(dbFile);
  }
  JString empty;
  m.set(JString(L"[PROJECT DIR]"), "%S", &dir);
  m.set(JString(L"[PROJECT NAME]"), "%S", &name);
  m.set(JString(L"[OUTAGE NAME]"), "%S", &outage);
  m.set(JString(L"[OUTAGE DATE]"), "%{%m/%d/%Y}t", &Proj.created);
  m.set(JString(L"[SITE CODE]"), "%S", &site);
  m.set(JString(L"[COMPONENT NAME]"), "%S", &comp);
  m.set(JString(L"[COMPONENT MODEL]"), "%S", &SG.model_name);
  m.set(JString(L"[MAP NAME]"), "%S", &mapName);
  m.set(JString(L"[MAP FILE]"), "%S", &mapPart);
  m.set(JString(L"[MAP OPEN TUBES]"), "%D", openTubes);
  m.set(JString(L"[MAP SELECT COUNT]"), "%D", selectedTubes);
  m.set(JString(L"[MAP SYMBOL COUNT]"), "%D", symbolTubes);
  m.set(JString(L"[MAP TUBE COUNT]"), "%D", SG.numTube());
  for (wchar_t const *query : {L"[QUERY FILE]", L"[QUERY NAME]", L"[QUERY RECORDS]", L"[QUERY TOTAL TUBES]"})
    m.set(JString(query), "%S", &empty);
  m.set(JString(L"[QUELLAFORM REV]"), "%U", QUELLAFORM_REV);
  m.set(JString(L"[DATABASE FILE]"), "%S", &dbFile);
  m.set(JString(L"[DATABASE NAME]"), "%S", &dbName);
  m.setTime();
  m.sort();
}

// With always false, a text that is already expanded is kept and a null one is filled in; with
// always true both are rebuilt from their templates.
void DBase::expandHeader(MapHeader &header, bool always) {
  setSystemMacros();
  // The system macros come first: for a name in both tables their value wins.
  JMacro table = DbmsOpt.systemMacros + DbmsOpt.userMacros;
  if (always || header.headerText.isNull()) header.headerText = table.execute(header.headerTemplate, 5);
  if (always || header.footerText.isNull()) header.footerText = table.execute(header.footerTemplate, 5);
}

// ---------------------------------------------------------------- undo

void DBase::pushUndo(JString const &label) {
  undoLabels.add(label);
  undoSnapshots.add(new MapLegend(legend));
  legend.modified = true;
  updateUndoMenu();
}

void DBase::saveUndo(char const *format, ...) {
  va_list args;
  va_start(args, format);
  JString label = Formatted(format, args);
  va_end(args);
  pushUndo(label);
}

void DBase::saveUndoOnce(char const *format, ...) {
  va_list args;
  va_start(args, format);
  JString label = Formatted(format, args);
  va_end(args);
  // If the newest step has the same label, its snapshot already holds the state before the first
  // of the repeated changes, so three toggles are undone at once. A different step in between
  // starts a new one.
  if (undoLabels.getCount() > 0 && undoLabels[undoLabels.getCount() - 1] == label) return;
  pushUndo(label);
}

JString DBase::undoLabel() const {
  return undoLabels.getCount() > 0 ? undoLabels[undoLabels.getCount() - 1] : JString();
}

void DBase::undo() {
  int last = undoSnapshots.getCount() - 1;
  if (last < 0) return;
  legend = *undoSnapshots[last];
  // Kept aside and restored at the end, so that the refreshes in between cannot alter the flag
  // that came with the snapshot.
  bool modified = legend.modified;
  delete undoSnapshots[last];
  undoSnapshots.remove(last);
  undoLabels.remove(last);
  legend.paintSymbols();
  if (map) map->draw();
  updateUndoMenu();
  refreshAll();
  legend.modified = modified;
}

void DBase::clearUndo() {
  for (int i = 0; i < undoSnapshots.getCount(); ++i) delete undoSnapshots[i];
  undoSnapshots.clear();
  undoLabels.clear();
  updateUndoMenu();
}

void DBase::updateUndoMenu() {
  HMENU bar = getMenu();
  if (!bar) return;
  JString text(L"Undo\tCtrl+Z");
  bool any = undoLabels.getCount() > 0;
  if (any) {
    JString label = undoLabel();
    text.set("Undo %S\tCtrl+Z", &label);
  }
  // The item keeps the id DB_UNDO so that the next call finds it again. After a symbol change it
  // reads "Undo Symbol Modified"; with no steps left it is greyed.
  ModifyMenuW(bar, DB_UNDO, MF_BYCOMMAND | MF_STRING | (any ? MF_ENABLED : MF_GRAYED), DB_UNDO, text);
  if (getWindow()) DrawMenuBar(getWindow());
}

// ---------------------------------------------------------------- recent databases and maps

void DBase::addRecentDatabase(JString const &path) {
  UpdateRecentFilesList(DbmsOpt.recentDatabases, path, DBMSOptions::MAX_RECENT);
  DbmsOpt.store();
  updateRecentDatabaseMenu();
}

void DBase::addRecentMap(JString const &path) {
  UpdateRecentFilesList(DbmsOpt.recentMaps, path, DBMSOptions::MAX_RECENT);
  DbmsOpt.store();
  updateRecentMapMenu();
}

void DBase::clearRecentDatabases() {
  DbmsOpt.recentDatabases.clear();
  DbmsOpt.store();
  updateRecentDatabaseMenu();
}

void DBase::clearRecentMaps() {
  DbmsOpt.recentMaps.clear();
  DbmsOpt.store();
  updateRecentMapMenu();
}

void DBase::updateRecentDatabaseMenu() {
  rebuildRecentMenu(DbmsOpt.recentDatabases, L"Recent Databases", L"dbms\\", DB_RECENT_DATABASE_NONE,
                    DB_RECENT_DATABASE_FIRST);
}

void DBase::updateRecentMapMenu() {
  rebuildRecentMenu(DbmsOpt.recentMaps, L"Recent Maps", L"maps\\", DB_RECENT_MAP_NONE, DB_RECENT_MAP_FIRST);
}

// Builds a complete new popup and swaps it in for the one with the given title. The new popup
// belongs to this method until ReplaceMenu succeeds, so it is destroyed on failure.
void DBase::rebuildRecentMenu(JArray<JString> const &list, wchar_t const *title, wchar_t const *folder, int noneId,
                              int firstId) {
  HMENU bar = getMenu();
  if (!bar) return;
  HMENU popup = CreatePopupMenu();
  if (list.getCount() == 0) AppendMenuW(popup, MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(noneId), L"<None>");
  // The id encodes the index: entry 2 gets firstId + 2, from which commandHandler gets 2 back. The
  // limit keeps ids inside the range tested there.
  for (int i = 0; i < list.getCount() && i < DBMSOptions::MAX_RECENT; ++i) {
    JString shown = GetRelName(folder, list[i]);
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(firstId + i), shown);
  }
  int pos = 0;
  HMENU holder = FindSubMenu(bar, title, &pos);
  // Looked up before the swap, since afterwards this position would lead to the new popup and the
  // old handle could not be freed.
  HMENU previous = holder ? GetSubMenu(holder, pos) : nullptr;
  if (!ReplaceMenu(this, bar, title, popup)) {
    DestroyMenu(popup);
    return;
  }
  if (previous) DestroyMenu(previous);
}
