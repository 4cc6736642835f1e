/*
 * Shows the database's report rows for one tube, picked by row, column and section, in a dialog
 * with a fixed report tab and one tab for each usable query in DbmsOpt.tubeInfoTabs. Tab 0 is the
 * report; tab n above 0 belongs to tabCopies[n - 1] and tabWins[n - 1]. A new tube and a change of
 * tab both end in updateTab, which queries just the tab in question. Running, showing and printing
 * a query all take its SQL from reportQuery or expandMacros, so the three agree for the current
 * tube.
 */
#include <dbms/tubedlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/fieldaccess.h>
#include <dbms/maptools.h>
#include <dbms/querywin.h>
#include <basislib/reporteditor.h>
#include <daodb/daoquerydef.h>
#include <tavik/jmenu.h>
#include <tavik/jtabwin.h>

// The dialog that ShowTubeDlg reuses, or null when there is none. The destructor resets it, so the
// next call builds a new one.
TubeDlg *CurTubeDlg = nullptr;

namespace {

ERRCODE const QUERY_FAILED(DBMS_MODULE, 1052);
int const MACRO_PASSES = 5;
// This and the next two constants are indexes for section() of the print arguments.
int const SUBTITLE = 1;
int const PAGE_FOOTER = 4;
int const AFTER_LAST_ROW = 5;
int const SHOWN_ROWS = 20;
int const EDITABLE_TABLE = 2;
double const USER_TAB_WIDTH = 0.6; // of the screen

// A label as an SQL text literal: in apostrophes, each apostrophe inside doubled.
JString Quoted(JString const &label) {
  JString quoted(L"'");
  for (int i = 0; i < label.length(); ++i) {
    wchar_t c = label[i];
    quoted.append("%C", c);
    // The apostrophe has already been copied once above, so the label 5'A becomes '5''A' and the
    // literal does not end early.
    if (c == L'\'') quoted.append("'");
  }
  quoted.append("'");
  return quoted;
}

void ReadLocation(CDaoRecordset &rs, TubeLoc &loc, wchar_t const *land, wchar_t const *offset, wchar_t const *point) {
  long p = 0;
  GetField(rs, land, loc.landmark);
  GetField(rs, offset, loc.offset);
  GetField(rs, point, p);
  loc.point = static_cast<int>(p);
}

} // namespace

void ReadReportEntry(CDaoRecordset &rs, ReportEntry &e) {
  // Both locals are reused for columns whose fields have another type, so each field must be
  // assigned right after its read, before the next GetField overwrites the local.
  long value = 0;
  double number = 0;
  GetField(rs, L"file_name", e.fileName);
  GetField(rs, L"outage", e.outage);
  GetField(rs, L"site_code", e.site.site_code);
  GetField(rs, L"leg", e.leg);
  GetField(rs, L"cal_num", e.calNum);
  GetField(rs, L"comp", e.site.comp_name);
  GetField(rs, L"file_num", value);
  e.fileNum = static_cast<int>(value);
  GetField(rs, L"id", e.id);
  GetField(rs, L"row", e.row);
  GetField(rs, L"col", e.col);
  GetField(rs, L"sec", e.sec);
  GetField(rs, L"chan", e.chan);
  GetField(rs, L"meas_type", e.meas.type_name);
  GetField(rs, L"volts", e.meas.volts);
  GetField(rs, L"dig_volts", value);
  e.meas.amplitude = static_cast<int>(value);
  GetField(rs, L"phase", number);
  e.meas.angle = number;
  GetField(rs, L"pcnt", value);
  e.pcnt = static_cast<int>(value);
  GetField(rs, L"entry_time", e.entryTime);
  GetField(rs, L"defect", e.defect);
  ReadLocation(rs, e.loc, L"loc_land", L"loc_off", L"loc_pnt");
  // The distance is read for this location alone; the from and to locations have no such column
  // here.
  GetField(rs, L"loc_dist", e.loc.pos);
  ReadLocation(rs, e.fromLoc, L"from_land", L"from_off", L"from_pnt");
  ReadLocation(rs, e.toLoc, L"to_land", L"to_off", L"to_pnt");
  GetField(rs, L"beg_test", e.begTest.landmark);
  GetField(rs, L"end_test", e.endTest.landmark);
  GetField(rs, L"probe_type", e.probe.type);
  GetField(rs, L"probe_model", e.probe.model);
  GetField(rs, L"probe_size", value);
  e.probe.size = static_cast<int>(value);
  GetField(rs, L"probe_sn", e.probe.serial);
  GetField(rs, L"oper_type", e.operType);
  GetField(rs, L"analyst_id", e.analyst.id);
  GetField(rs, L"oper_id", e.oper.id);
}

// Names without # stand for the bare index, names with # for the label as a finished SQL literal.
// For row 12 labelled 7A, [ROW] gives 12 and [ROW#] gives '7A', so a tab's SQL must not put its
// own apostrophes around [ROW#].
JString ExpandTubeMacros(JString const &sql, short row, short col, short sec) {
  JString rowLabel = Quoted(SG.tubeLabel(0, row)), colLabel = Quoted(SG.tubeLabel(1, col)),
          secLabel = Quoted(SG.tubeLabel(2, sec));
  JMacro macros;
  macros.set(JString(L"[ROW]"), "%d", row);
  macros.set(JString(L"[ROW#]"), "%S", &rowLabel);
  macros.set(JString(L"[COL]"), "%d", col);
  macros.set(JString(L"[COL#]"), "%S", &colLabel);
  macros.set(JString(L"[SEC]"), "%d", sec);
  macros.set(JString(L"[SEC#]"), "%S", &secLabel);
  return macros.execute(sql, MACRO_PASSES);
}

// ---------------------------------------------------------------- ShowTubeDlg

void ShowTubeDlg(JWindow *parent, DBase *db, short row, short col, short sec) {
  // The parent and database count only when a dialog is created; while one exists, a call just
  // moves it to another tube.
  if (!CurTubeDlg) {
    CurTubeDlg = new TubeDlg(parent, db);
    CurTubeDlg->setDeleteOnUnmap(true);
  }
  CurTubeDlg->setTube(row, col, sec);
  CurTubeDlg->show(true);
}

// ---------------------------------------------------------------- the dialog

TubeDlg::TubeDlg(JWindow *parent, DBase *db)
    : JDialog(parent, L"Report Entries", DIALOG_MESSAGE_WIN), db(db), row(0), col(0), sec(0), tabWin(nullptr),
      editor(nullptr), reportArgs(JString(L"Report")), userArgs(JString(L"Report")) {
  init(nullptr, &empty_arg_list);
  // Must come after init and before the attachment below, which needs the tabWin created here.
  makeTabs();
  clientForm->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  reportArgs.section(PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  reportArgs.section(AFTER_LAST_ROW).text = L"Analyst ____________________________________________________";
  configureAll(false);
}

TubeDlg::~TubeDlg() {
  // Another instance may be the current one, so the pointer is cleared only if it refers to this
  // dialog.
  if (CurTubeDlg == this) CurTubeDlg = nullptr;
}

void TubeDlg::makeTabs() {
  tabWin = MakeTabWin(clientForm, &empty_arg_list);
  tabWin->addEventHandler(new TabEventHandler<TubeDlg>(this, &TubeDlg::tabEvent));
  JArgList args;
  args.add(WA_TAB_NAME, L"Report");
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_NUM_DISP_ROW, SHOWN_ROWS);
  editor = MakeReportEditor(tabWin, &args, &report, 0, -1);
  for (int i = 0; i < DbmsOpt.tubeInfoTabs.getCount(); ++i) {
    TubeInfoTab const &tab = DbmsOpt.tubeInfoTabs[i];
    // Skipped entries get no tab number, so tab numbers can differ from positions in
    // DbmsOpt.tubeInfoTabs. If the second of three has no SQL, the third becomes tab 2.
    if (tab.name.isNull() || tab.sql.isNull()) continue;
    // Add to tabCopies and tabWins together, in the same order, since one index serves both.
    tabCopies.add(tab);
    JArgList tabArgs;
    tabArgs.add(WA_TAB_NAME, static_cast<wchar_t *>(tabCopies[tabCopies.getCount() - 1].name));
    tabArgs.add(WA_BORDERWIDTH, 1);
    tabArgs.add(WA_TABLE_MODE, EDITABLE_TABLE);
    tabArgs.add(WA_NUM_DISP_ROW, SHOWN_ROWS);
    // On a screen 1920 wide this gives 1152.
    tabArgs.add(WA_WIDTH, static_cast<int>(USER_TAB_WIDTH * ScreenWidth()));
    tabWins.add(MakeQueryWin(tabWin, &tabArgs, nullptr, &userArgs));
  }
  int restored = initialTab;
  // The count itself is a valid tab because the report comes first: with two user tabs, 0 to 2 are
  // accepted, and anything else falls back to the report.
  tabWin->setCurTab(restored >= 0 && restored <= tabCopies.getCount() ? restored : 0, false);
}

int TubeDlg::getInitialTab() { return currentTab(); }

int TubeDlg::currentTab() const { return tabWin ? tabWin->getCurTab() : 0; }

void TubeDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Print ...\tCtrl+P", TD_PRINT,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"&Query ...", TD_QUERY,
      MENU_END_POPUP,
      MENU_END);
}

void TubeDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu choice and 1 for an accelerator key; higher codes are control
  // notifications, whose ids must not be taken for commands.
  if (code > 1) return;
  if (id == TD_PRINT) print();
  else if (id == TD_QUERY) showQuery();
}

void TubeDlg::initMenuHandler(unsigned, HMENU menu) {
  int tab = currentTab();
  JString text;
  if (tab == 0)
    text = L"Report Query ...";
  else if (tab > 0 && tab <= tabCopies.getCount())
    text.set("%S Query ...", &tabCopies[tab - 1].name);
  else
    text = L"???";
  // The command id stays TD_QUERY and only the text changes, so menuHandler still recognises the
  // item.
  ModifyMenuW(menu, TD_QUERY, MF_BYCOMMAND | MF_STRING, TD_QUERY, text);
}

void TubeDlg::tabEvent(JWindow *, TabEvent *e) { updateTab(e->index); }

void TubeDlg::setTube(short r, short c, short s) {
  row = r;
  col = c;
  sec = s;
  JString id = SG.idToString(r, c, s);
  setCaption("Tube - %S", &id);
  // Has to follow the assignments above, as the queries read row, col and sec. Other tabs are
  // queried for the new tube when they are selected.
  updateTab(currentTab());
}

void TubeDlg::updateTab(int tab) {
  if (tab == 0) queryReport();
  else if (tab > 0 && tab <= tabCopies.getCount()) queryTab(tab - 1);
}

// Takes the index into tabCopies, which is one less than the tab number.
void TubeDlg::queryTab(int index) {
  if (!CheckConnected(db->database())) return;
  tabWins[index]->execute(&db->database(), JString(), expandMacros(index));
}

JString TubeDlg::reportQuery() const {
  JString sql;
  sql.set("SELECT *\nFROM report\nWHERE sec=%d\nAND row=%d\nAND col=%d\nORDER BY outage,sec,row,col", sec, row, col);
  return sql;
}

void TubeDlg::queryReport() {
  if (!CheckConnected(db->database())) return;
  // Rows are gathered here first and reach the editor in one step, replacing its former report; a
  // tube without rows gives an empty one.
  Report read;
  try {
    CDaoQueryDef query(&db->database());
    query.Create(L"", reportQuery());
    CDaoRecordset rs(&db->database());
    rs.Open(&query, dbOpenDynaset);
    while (!rs.IsEOF()) {
      ReportEntry entry;
      ReadReportEntry(rs, entry);
      read.entries.add(entry);
      rs.MoveNext();
    }
    rs.Close();
    query.Close();
  } catch (CDaoException &e) {
    DaoErrorBox(e, QUERY_FAILED, "Could not execute query.");
  }
  editor->setReport(read);
}

JString TubeDlg::expandMacros(int tab) const { return ExpandTubeMacros(tabCopies[tab].sql, row, col, sec); }

void TubeDlg::showQuery() {
  int tab = currentTab();
  if (tab == 0) {
    JString sql = reportQuery();
    MessageBoxW(this, MB_TASKMODAL | MB_ICONINFORMATION | MB_OK, "Report Query\n\n%S", &sql);
  } else if (tab <= tabCopies.getCount()) {
    JString title, sql = expandMacros(tab - 1);
    title.set("%S Query", &tabCopies[tab - 1].name);
    MessageBoxW(this, MB_TASKMODAL | MB_ICONINFORMATION | MB_OK, "%S\n\n%S", &title, &sql);
  }
}

void TubeDlg::print() {
  // Leaving here on a cancelled choice keeps the macros and subtitles untouched.
  if (!printer.choose(this, false)) return;
  // Called before the system macros are copied on the next line, so that the copy includes what it
  // sets.
  db->setSystemMacros();
  JMacro macros = DbmsOpt.systemMacros + DbmsOpt.userMacros;
  int tab = currentTab();
  if (tab == 0) {
    reportArgs.macros.merge(macros);
    JString sql = reportQuery();
    reportArgs.section(SUBTITLE).text.set("Report\n\n%S", &sql);
    editor->printReport(printer, reportArgs);
    mprintf("The report is printing.");
  } else if (tab <= tabCopies.getCount()) {
    userArgs.macros.merge(macros);
    JString sql = expandMacros(tab - 1);
    // All user tabs were given the same userArgs, so the subtitle must be set again for the tab
    // being printed.
    userArgs.section(SUBTITLE).text.set("%S\n\n%S", &tabCopies[tab - 1].name, &sql);
    userArgs.section(PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
    tabWins[tab - 1]->printReport(printer, 0);
  }
}
