/*
 * Shows the cals of a project folder beside those at the same path on a target drive, and copies,
 * deletes or adopts them. The folders are scanned into two lists, which are paired by folder name
 * into sorted rows; the table draws its cells from these rows on request. Changing the folder, the
 * drive or a filter scans again and rebuilds the rows, so row numbers and references into them do
 * not outlive a refill. A copy runs inside the toggle's event handler and keeps handling events,
 * so a flag locks out the other commands until it ends.
 */
#include <basislib/dialogtext.h>
#include <basislib/caladmindlg.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/project.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jdesktop.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jsystem.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>
#include <shellapi.h>
#include <algorithm>
#include <string>

namespace {

COLORREF const GREEN = RGB(0, 255, 0), YELLOW = RGB(255, 255, 0), RED = RGB(255, 0, 0), WHITE = RGB(255, 255, 255),
               BLACK = RGB(0, 0, 0), LIGHT_GREY = RGB(233, 233, 233);
int const COPY_BLOCK = 8192;

// Case is ignored, as Windows does for paths, and an empty root matches nothing.
bool BeginsWith(JString const &folder, JString const &root) {
  return root.notNull() && folder.length() >= root.length() && _wcsnicmp(folder, root, root.length()) == 0;
}

// The root as given, or as a full path when the linker gave full paths.
JString WithoutRoot(JString const &folder, JString const &root) {
  if (BeginsWith(folder, root)) return folder(root.length(), folder.length());
  JString full = GetFullPath(root);
  if (BeginsWith(folder, full)) return folder(full.length(), folder.length());
  return folder;
}

int Compare(JString const &a, JString const &b) { return wcscmp(a, b); }

// Orders by site, outage, component, leg and then number, each deciding only when those before it
// are equal. The texts are compared with case.
bool ShownBefore(CalAdminRow const &x, CalAdminRow const &y) {
  CalInfo const &a = x.shown(), &b = y.shown();
  if (int c = Compare(a.site.site_code, b.site.site_code)) return c < 0;
  if (int c = Compare(a.outage, b.outage)) return c < 0;
  if (int c = Compare(a.site.comp_name, b.site.comp_name)) return c < 0;
  if (a.leg != b.leg) return a.leg < b.leg;
  return a.cal_num < b.cal_num;
}

// Compares just the last part of the folder, so cals on different drives can be paired. The first
// match wins, and -1 means none.
int FindByName(CalList const &list, JString const &name) {
  for (int i = 0; i < list.numCal(); ++i)
    if (_wcsicmp(CalFolderName(list[i].getDirName()), name) == 0) return i;
  return -1;
}

bool Passes(CalInfo const &cal, bool validOnly) { return !validOnly || Proj.isCalIncluded(cal); }

// The log of one copy; every line is written as the copy goes.
class CopyLog {
public:
  explicit CopyLog(JString const &path) {
    file.setLiteralFileName(path);
    file.open(L"w");
  }
  void line(char const *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    file._print(fmt, args);
    va_end(args);
    file.flush();
  }

private:
  JFile file;
};

// Failures leave as exceptions, which CopyCalFolder turns into a result code.
void CopyOneFile(JFileInfo const &from, JString const &to) {
  JFile in, out;
  in.setLiteralFileName(from.path);
  in.open(L"rb");
  out.setLiteralFileName(to);
  out.open(L"wb");
  char block[COPY_BLOCK];
  for (;;) {
    unsigned n = in.read(block, COPY_BLOCK, true);
    if (n == 0) break;
    out.write(block, n);
  }
  // The times are set only after the output is closed, since writing to it would change its
  // modification time again.
  long access = in.getAccessTime(), modified = in.getModTime();
  in.close();
  out.close();
  out.setTimes(access, modified);
}

} // namespace

// ---------------------------------------------------------------- options

CalAdminOptions::CalAdminOptions() : valid_only(true), show(SHOW_ALL) {
  typeName = L"Cal Admin Options";
  version = VERSION;
  fileName = L"config\\system\\cal_admin.opt";
}

// The same calls serve reading and writing. The members are assigned after all three fields have
// passed, so an exception part way leaves them as they were.
void CalAdminOptions::IO(JFile &f, int) {
  JString drive = target_drive;
  bool valid = valid_only;
  int s = show;
  f.IO(&drive);
  f.IO(&valid);
  f.IO(&s);
  target_drive = drive;
  valid_only = valid;
  // A stored number outside the known choices falls back to showing all, because the value is
  // later used as an index into the combo box.
  show = s >= SHOW_ALL && s <= SHOW_BOTH_ONLY ? s : SHOW_ALL;
}

// ---------------------------------------------------------------- rows

CalAdminRowKind CalAdminRow::kind() const {
  // Number 0 marks the side that has no cal. Anything that is not clearly one-sided is reported as
  // both.
  if (project.cal_num > 0 && target.cal_num == 0) return CAL_ROW_PROJECT;
  if (project.cal_num == 0 && target.cal_num > 0) return CAL_ROW_TARGET;
  return CAL_ROW_BOTH;
}

JString CalFolderName(JString const &folder) {
  JString f = folder;
  while (f.notNull() && (f.lastChar() == L'\\' || f.lastChar() == L'/')) f.trunc(f.length() - 1);
  // The later of the two kinds of separator counts; a name without either is returned whole.
  int cut = std::max(f.findLast(L'\\'), f.findLast(L'/'));
  return cut >= 0 ? f(cut + 1, f.length()) : f;
}

// C:\ecdata\CAL5 with drive E: gives E:\ecdata\CAL5. The drive must come without a trailing
// backslash, or the result would have two. A path without a drive letter just gets the drive put
// in front.
JString ReplaceDrive(JString const &path, JString const &drive) {
  JString rest = path.length() >= 2 && path[1] == L':' ? path(2, path.length()) : path;
  JString result = drive;
  result += rest;
  return result;
}

// Works in two passes: project cals with their partners if they have one, then target cals that
// have no partner. A pair therefore comes from the first pass alone and appears once.
std::vector<CalAdminRow> BuildCalAdminRows(CalList const &project, CalList const &target, bool validOnly, int show) {
  std::vector<CalAdminRow> rows;
  if (show != CalAdminOptions::SHOW_TARGET_ONLY) {
    for (int i = 0; i < project.numCal(); ++i) {
      if (!Passes(project[i], validOnly)) continue;
      CalAdminRow row;
      row.project = project[i];
      int t = FindByName(target, CalFolderName(project[i].getDirName()));
      // The partner is attached without a filter test of its own; the project cal decides whether
      // the row passes.
      if (t >= 0) row.target = target[t];
      row.folder = WithoutRoot(project[i].getDirName(), project.root);
      row.archive = GetArchiveBit(project[i].getDirName());
      // Whether a partner was found decides here: under SHOW_PROJECT_ONLY a cal that also exists
      // on the target is dropped.
      bool keep = show == CalAdminOptions::SHOW_ALL || (show == CalAdminOptions::SHOW_PROJECT_ONLY && t < 0) ||
                  (show == CalAdminOptions::SHOW_BOTH_ONLY && t >= 0);
      if (keep) rows.push_back(row);
    }
  }
  if (show == CalAdminOptions::SHOW_ALL || show == CalAdminOptions::SHOW_TARGET_ONLY) {
    for (int i = 0; i < target.numCal(); ++i) {
      if (!Passes(target[i], validOnly)) continue;
      // Searches the whole project list rather than the rows, so a target cal stays hidden even if
      // the filter removed its project partner.
      if (FindByName(project, CalFolderName(target[i].getDirName())) >= 0) continue;
      CalAdminRow row;
      row.target = target[i];
      row.folder = WithoutRoot(target[i].getDirName(), target.root);
      row.archive = true;
      rows.push_back(row);
    }
  }
  // Rows that compare equal stay in the order they were added, project rows before target rows.
  std::stable_sort(rows.begin(), rows.end(), ShownBefore);
  return rows;
}

// ---------------------------------------------------------------- copying

CalCopyResult CopyCalFolder(JString const &sourceDir, JString const &destDrive, JString const &logPath,
                            JString const &projectDir, CalCopyHooks const &hooks) {
  // The full path supplies the drive letter that ReplaceDrive swaps for each file. Every outcome
  // but CAL_COPY_DONE ends the loop at once, and the files copied up to then stay at the
  // destination.
  JString source = GetFullPath(sourceDir);
  CopyLog log(logPath);
  JDateTime now; // the current time
  char const *stars = "********************************************************************\n";
  log.line(stars);
  log.line("* Copy Files\n");
  log.line("* Project: %S\n", &projectDir);
  log.line("* From: %S\n", &source);
  log.line("* To  : %S\n", &destDrive);
  log.line("* Date: %t\n", &now);
  log.line(stars);
  log.line("\n");
  JArray<JFileInfo> found;
  FindFiles(source, L"*", found, FIND_RECURSE | FIND_SORT);
  int count = found.getCount();
  for (int i = 0; i < count; ++i) {
    // Asked before each entry, so a stop takes effect between files and does not cut one in half.
    if (hooks.keepGoing && !hooks.keepGoing()) return CAL_COPY_STOPPED;
    JFileInfo const &entry = found[i];
    JString dest = ReplaceDrive(entry.path, destDrive);
    log.line("[%3d of %3d] Copy %30S\n", i + 1, count, &entry.path);
    // Has to come before the test for existing files: when source and destination drive are the
    // same, the source itself would be reported as a file in the way.
    if (_wcsicmp(entry.path, dest) == 0) {
      log.line("ERROR: You cannot copy a cal to itself!");
      if (hooks.error) hooks.error(ERRCODE(2, 1016), JString(L"You cannot copy a cal to itself!"));
      return CAL_COPY_TO_ITSELF;
    }
    // A folder in the way counts too. A copy that was broken off can therefore not be resumed over
    // its own leftovers; they have to be deleted first.
    if (GetFileAttributesW(dest) != INVALID_FILE_ATTRIBUTES) {
      log.line("ERROR: You cannot overwrite existing files!");
      if (hooks.error) hooks.error(ERRCODE(2, 1017), JString(L"You cannot overwrite existing files!"));
      return CAL_COPY_EXISTS;
    }
    if (entry.isDirectory()) continue; // folders come with their files
    if (hooks.copying) hooks.copying(i + 1, count, entry.path);
    try {
      CopyOneFile(entry, dest);
    } catch (TavikException &e) {
      JString reason = e.getErrorText();
      if (hooks.error) hooks.error(ERRCODE(2, 1018), FormatText("Could not copy cal.\n%S", &reason));
      return CAL_COPY_FAILED;
    }
  }
  return CAL_COPY_DONE;
}

// ---------------------------------------------------------------- the dialog

void ShowCalAdmin(JWindow *parent, DataSet *ds) {
  // The dialog's constructor reads the data set at once, so without one nothing is shown.
  if (!ds) return;
  ShowModal(new CalAdminDlg(parent, ds));
}

// The order matters: the options are loaded before the controls show them, and the controls exist
// before the table is filled.
CalAdminDlg::CalAdminDlg(JWindow *parent, DataSet *ds)
    : JDialog(parent, L"All Cals", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), log_file(L"temp\\cal_admin.log"),
      data_set(ds), drives(nullptr), archive_toggle(nullptr), fetch_toggle(nullptr), include_box(nullptr),
      show_box(nullptr), table(nullptr), count_field(-1), col_id(), copying(false) {
  printer.setLandscapeMode();
  opts.load();
  project_dir = ds->data_dir;
  dir_dlg.setInitialDir(project_dir);
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  fillTable();
  // Puts the cursor on the cal the data set has open. An empty folder name is ruled out, as it
  // would mean no cal at all.
  for (int r = 0; r < static_cast<int>(table_rows.size()); ++r)
    if (table_rows[r].project.cal_num > 0 && table_rows[r].project.getDirName() == ds->cal.getDirName() &&
        ds->cal.getDirName().notNull()) {
      table->setCurRow(r, true);
      break;
    }
  updateEditMenu();
  // Setting up must not count as a change, or Cancel would ask about saving straight away.
  clearAllModified();
  table->setFocus();
}

CalAdminDlg::~CalAdminDlg() {}

void CalAdminDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Browse ...\tCtrl+O", CMD_BROWSE, MENU_SEPARATOR,
                  MENU_ITEM, L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM,
                  L"Delete Project Cal ...", CMD_DELETE_PROJECT, MENU_ITEM, L"Delete Target Cal ...",
                  CMD_DELETE_TARGET, MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM, L"&Logfile ...", CMD_LOGFILE,
                  MENU_END_POPUP, MENU_POPUP, L"&Util", MENU_ITEM, L"&Modify Project To Include Cal ...",
                  CMD_INCLUDE, MENU_END_POPUP, MENU_END);
}

void CalAdminDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu choice and 1 for an accelerator key; higher codes are notifications
  // from controls.
  if (code > 1) return;
  if (copying) return; // nothing but the toggles while a copy runs
  switch (id) {
  case CMD_BROWSE: {
    JString chosen = dir_dlg.getDirName(this);
    if (chosen.notNull()) setProjectDir(chosen);
    break;
  }
  case CMD_PRINT: print(); break;
  case CMD_DELETE_PROJECT: deleteCal(true); break;
  case CMD_DELETE_TARGET: deleteCal(false); break;
  case CMD_LOGFILE: showLog(); break;
  case CMD_INCLUDE: includeCal(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Initial choices are made before the handlers are attached, so no selection event from the set-up
// can reach fillTable while the table does not exist yet.
void CalAdminDlg::makeControls() {
  JArgList toggleArgs;
  toggleArgs.add(WA_LIMIT_MOUSE, false);
  archive_toggle = static_cast<JToggleButton *>(addToggle(&toggleArgs, L"ARCHIVE", SIDE_LEFT));
  fetch_toggle = static_cast<JToggleButton *>(addToggle(&toggleArgs, L" FETCH ", SIDE_LEFT));
  for (JToggleButton *t : {archive_toggle, fetch_toggle}) {
    t->disableIsModified();
    t->addEventHandler(new ToggleButtonHandler<CalAdminDlg>(this, &CalAdminDlg::toggleHandler));
  }
  drives = MakeDriveSelect(titleBar(), &empty_arg_list, JString(L"Target Drive"));
  // The drive of the current directory, such as C:, is taken out of the list of targets.
  JString own = GetFullPath(JString(L".")), ownDrive = own(0, 2);
  drives->deleteDrive(ownDrive);
  addButton(drives, SIDE_RIGHT);
  int chosen = -1;
  // Without a stored drive the loop does not run, and the box is left blank with no target.
  for (int i = 0; i < drives->numDrives() && opts.target_drive.notNull(); ++i)
    if (drives->drive(i).root.beginsWith(opts.target_drive, false)) chosen = i;
  if (chosen >= 0) drives->setCurSel(chosen, false);
  else drives->setText(JString());
  drives->addEventHandler(new DriveSelectHandler<CalAdminDlg>(this, &CalAdminDlg::driveHandler));
  include_box = MakeComboBox(titleBar(), &empty_arg_list, JString(L"Include"), 11);
  include_box->addString(L"All");
  include_box->addString(L"Valid Only");
  include_box->setCurSel(opts.valid_only ? 1 : 0);
  addButton(include_box, SIDE_RIGHT);
  show_box = MakeComboBox(titleBar(), &empty_arg_list, JString(L"Show"), 13);
  // The position in this list is the stored value: setCurSel takes opts.show directly and
  // comboHandler passes the selected index to setShow. The order must match the SHOW_ constants.
  for (wchar_t const *s : {L"All Cals", L"Project Only", L"Target Only", L"Both Only"}) show_box->addString(s);
  show_box->setCurSel(opts.show);
  addButton(show_box, SIDE_RIGHT);
  for (JComboBox *b : {include_box, show_box})
    b->addEventHandler(new ComboBoxHandler<CalAdminDlg>(this, &CalAdminDlg::comboHandler));
  count_field = addMessageWin(10, SIDE_RIGHT);

  JArgList args;
  args.add(WA_NUM_DISP_ROW, 20);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(clientForm, &args);
  // One line for each COL_ constant and in the same order, since col_id is filled by position here
  // and read by constant elsewhere.
  struct {
    wchar_t const *title;
    int width;
    int align;
  } const columns[NUM_COLUMN] = {{L"ENTRY", 5, 0},  {L"LOCATION", 10, 0}, {L"A", 1, 0},    {L"V", 1, 0},
                                 {L"SITE", 10, 1},  {L"COMP", 10, 1},     {L"OUTG", 5, 1}, {L"LEG", 6, 1},
                                 {L"CAL", 4, 2},    {L"DIRECTORY", 50, 1}};
  for (int c = 0; c < NUM_COLUMN; ++c)
    col_id[c] = table->addCol(JString(columns[c].title), COL_WIDTH, columns[c].width, COL_ALIGN, columns[c].align);
  table->disableIsModified();
  table->addEventHandler(new TableWinCellEventHandler<CalAdminDlg>(this, &CalAdminDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<CalAdminDlg>(this, &CalAdminDlg::tableMouseHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

// Gives an index that is valid for table_rows, or -1, so callers need only test for a negative
// value.
int CalAdminDlg::currentRow() const {
  int r = table->curRow();
  return r >= 0 && r < static_cast<int>(table_rows.size()) ? r : -1;
}

// Scans the disk again and rebuilds the rows; this is how changes to the options or the folders
// reach the screen. Without a linker both lists are empty.
void CalAdminDlg::fillTable() {
  DataLinker *linker = data_set->linker;
  project_list = linker ? linker->findCals(project_dir) : CalList();
  project_list.root = project_dir;
  if (opts.target_drive.notNull()) {
    // The target is the same path on the other drive: project C:\ecdata with target E: is looked
    // for in E:\ecdata.
    JString targetDir = ReplaceDrive(GetFullPath(project_dir), opts.target_drive);
    target_list = linker ? linker->findCals(targetDir) : CalList();
    target_list.root = targetDir;
  } else {
    // With no target drive, no project cal finds a partner, so each of them shows as PROJECT.
    target_list.clear();
  }
  table_rows = BuildCalAdminRows(project_list, target_list, opts.valid_only, opts.show);
  // Least widths; a longer text widens its column to its length plus one, so a site code of 6
  // characters gives 7. Both sides of a row are measured.
  int site = 4, comp = 4, dir = 20;
  for (CalAdminRow const &r : table_rows) {
    for (CalInfo const *c : {&r.project, &r.target}) {
      site = std::max(site, c->site.site_code.length() + 1);
      comp = std::max(comp, c->site.comp_name.length() + 1);
    }
    dir = std::max(dir, r.folder.length() + 1);
  }
  table->setFieldWidth(col_id[COL_SITE], site);
  table->setFieldWidth(col_id[COL_COMP], comp);
  table->setFieldWidth(col_id[COL_DIR], dir);
  table->setNumRow(static_cast<int>(table_rows.size()));
  table->configure(true);
  table->update(-1);
  JString shown = GetRelPath(Proj.getProjDir(), GetFullPath(project_dir));
  setCaption("All Cals In - %S", &shown);
  // The row under the cursor may now be another one, or none.
  updateEditMenu();
}

// Each delete command is enabled only if the current row has a cal on that side; a row with both
// enables both.
void CalAdminDlg::updateEditMenu() {
  HMENU menu = getMenu();
  if (!menu) return;
  int r = currentRow();
  bool project = r >= 0 && table_rows[r].project.cal_num > 0;
  bool target = r >= 0 && table_rows[r].target.cal_num > 0;
  EnableMenuItem(menu, CMD_DELETE_PROJECT, MF_BYCOMMAND | (project ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, CMD_DELETE_TARGET, MF_BYCOMMAND | (target ? MF_ENABLED : MF_GRAYED));
}

void CalAdminDlg::setProjectDir(JString const &dir) {
  project_dir = dir;
  fillTable();
}

void CalAdminDlg::setTargetDrive(JString const &drive) {
  JString d = drive;
  while (d.notNull() && d.lastChar() == L'\\') d.trunc(d.length() - 1);
  d.toUpper();
  opts.target_drive = d;
  setIsModified(true);
  fillTable();
}

void CalAdminDlg::setInclude(bool validOnly) {
  opts.valid_only = validOnly;
  fillTable();
}

void CalAdminDlg::setShow(int show) {
  opts.show = show;
  fillTable();
}

// Works out text and colours from the row and the project alone. TABLE_DEFAULT_COLOR tells
// cellHandler to leave the table's own colour; a row out of range gives an empty cell.
void CalAdminDlg::cellText(int row, int column, JString &text, COLORREF &fg, COLORREF &bg) const {
  text.clear();
  fg = bg = TABLE_DEFAULT_COLOR;
  if (row < 0 || row >= static_cast<int>(table_rows.size())) return;
  CalAdminRow const &r = table_rows[row];
  CalInfo const &cal = r.shown();
  bool included = Proj.isCalIncluded(cal);
  // Greys the row of a cal outside the project. This comes before the switch so that single
  // columns can still set their own colours on top.
  if (!included && column != COL_ENTRY) {
    fg = BLACK;
    bg = LIGHT_GREY;
  }
  switch (column) {
  case COL_ENTRY:
    text = FormatText("%5d", row + 1);
    fg = GetSysColor(COLOR_BTNTEXT);
    bg = GetSysColor(COLOR_BTNFACE);
    break;
  case COL_LOCATION: {
    CalAdminRowKind k = r.kind();
    text = k == CAL_ROW_PROJECT ? L"PROJECT" : k == CAL_ROW_TARGET ? L"TARGET" : L"BOTH";
    bg = k == CAL_ROW_PROJECT ? GREEN : k == CAL_ROW_TARGET ? YELLOW : WHITE;
    break;
  }
  case COL_A: text = r.archive ? L"A" : L" "; break;
  case COL_V:
    text = included ? L"Y" : L"N";
    fg = included ? BLACK : WHITE;
    bg = included ? WHITE : RED;
    break;
  case COL_SITE:
    text = cal.site.site_code;
    // Red text in the site, component or outage column points to the field that keeps the cal out
    // of the project.
    if (!Proj.isSiteIncluded(cal)) fg = RED;
    break;
  case COL_COMP:
    text = cal.site.comp_name;
    if (!Proj.isCompIncluded(cal)) fg = RED;
    break;
  case COL_OUTG:
    text = cal.outage;
    if (!Proj.isOutageIncluded(cal)) fg = RED;
    break;
  case COL_LEG: text = GetLegText(cal.leg); break;
  case COL_CAL: text = FormatText("%3d", cal.cal_num); break;
  case COL_DIR: text = r.folder; break;
  default: break;
  }
}

// The table knows a column by the id addCol returned, so the id is first turned back into a COL_
// index. An unknown id ends at NUM_COLUMN, for which cellText leaves the text empty.
void CalAdminDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  int column = 0;
  while (column < NUM_COLUMN && col_id[column] != col) ++column;
  COLORREF fg, bg;
  cellText(row, column, e->text, fg, bg);
  if (fg != TABLE_DEFAULT_COLOR) e->foreground = fg;
  if (bg != TABLE_DEFAULT_COLOR) e->background = bg;
  if (column == COL_ENTRY) {
    e->shadowThick = 2;
    // The entry cell of the current row gets its own shadow style, which is why a click has to
    // redraw that column.
    e->shadowStyle = row == table->curRow() ? 10 : 5;
  }
}

// Redraws the row left and the row entered, then adapts the delete commands to the new row.
void CalAdminDlg::tableMouseHandler(JTableWin *, MouseEvent *e, int, int) {
  if (!e || !(e->kind & Event::MOUSE_PRESS) || !(e->kind & Event::MOUSE_LEFT)) return;
  table->drawCol(col_id[COL_ENTRY]);
  if (table->isValidRow(table->prevRow())) table->drawRow(table->prevRow());
  if (table->isValidRow(table->curRow())) table->drawRow(table->curRow());
  updateEditMenu();
}

void CalAdminDlg::driveHandler(JWindow *, DriveSelectEvent *e) { setTargetDrive(e->drive); }

void CalAdminDlg::comboHandler(JWindow *w, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  if (w == include_box) setInclude(include_box->getCurSel() == 1);
  else if (w == show_box && show_box->getCurSel() >= 0) setShow(show_box->getCurSel());
}

// ---------------------------------------------------------------- delete, include, log, print

void CalAdminDlg::deleteCal(bool project) {
  // The row must have a cal on the side asked for; a row that has both loses just that one.
  int r = currentRow();
  if (project && (r < 0 || table_rows[r].project.cal_num <= 0)) {
    err_printf(ERRCODE(2, 1014), "Select a project cal.");
    return;
  }
  if (!project && (r < 0 || table_rows[r].target.cal_num <= 0)) {
    err_printf(ERRCODE(2, 1015), "Select a target cal.");
    return;
  }
  // Refers into table_rows, so it must not be used after fillTable below.
  CalInfo const &cal = project ? table_rows[r].project : table_rows[r].target;
  // The data set lets go of the cal before its folder disappears.
  if (project && cal.cal_num == data_set->cal.cal_num) data_set->closeCal();
  JString full = GetFullPath(cal.getDirName());
  while (full.notNull() && full.lastChar() == L'\\') full.trunc(full.length() - 1);
  // The shell wants a list of paths ending in an empty one.
  std::wstring from(static_cast<wchar_t *>(full));
  // This null and the one c_str adds make up the double null that ends the list.
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op = {};
  op.hwnd = GetDesktopWindow();
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // FOF_ALLOWUNDO sends the folder to the recycle bin where possible. The shell still asks for
  // confirmation, as no flag turns that off.
  op.fFlags = FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS;
  op.lpszProgressTitle = L"Delete Cal";
  int failed;
  {
    JWaitCursor wait;
    JSysErrorMode quiet(SEM_FAILCRITICALERRORS);
    failed = SHFileOperationW(&op);
  }
  // The shell can return 0 although the user cancelled, so the abort flag is tested as well.
  if (failed || op.fAnyOperationsAborted) err_printf(ERRCODE(2, 1013), "Error deleting \"%S\".", &full);
  else mprintf("Deleted \"%S\".", &full);
  // Done after a failure too, since part of the folder may be gone.
  fillTable();
}

// Changes the project's site, component and outage to those of the selected cal. A cal that exists
// only on the target is refused.
void CalAdminDlg::includeCal() {
  int r = currentRow();
  if (r < 0) {
    err_printf(ERRCODE(2, 1019), "Select a cal.");
    return;
  }
  CalInfo const cal = table_rows[r].project;
  if (cal.cal_num <= 0) {
    err_printf(ERRCODE(2, 1020), "Select a cal in the project directory.");
    return;
  }
  if (Proj.isCalIncluded(cal)) {
    err_printf(ERRCODE(2, 1021), "Already included.");
    return;
  }
  if (QuestionBox(this, MB_YESNO, "Do you wish modify the project to include this cal?") != IDYES) return;
  // Fails when the site list has no such site and component; the project is then unchanged and the
  // user is told to create them.
  if (!Proj.makeCalIncluded(cal)) {
    JString site = cal.site.site_code, comp = cal.site.comp_name;
    InfoBox(this, "Please create site \"%S\" comp \"%S\" in QuelAadmin.", &site, &comp);
    return;
  }
  // The open cal belongs to the former project settings, so it is closed before the number and leg
  // of the new one are set. The new cal is not opened here.
  data_set->closeCal();
  data_set->cal.cal_num = cal.cal_num;
  data_set->cal.leg = cal.leg;
  mprintf("Project modified.");
  fillTable();
}

void CalAdminDlg::showLog() { StartNotePad(log_file, true); }

void CalAdminDlg::print() {
  if (!printer.choose(this, false)) return;
  // Set again because the user may have changed the orientation in the printer dialog.
  printer.setLandscapeMode();
  JString site = Proj.siteCode(), comp = Proj.compName();
  JTablePrintArg args(JString(L"Tlist"));
  args.section(RS_PAGE_HEADER).text.set("Cal Admin: Site %S Comp %S Cal %d ", &site, &comp, data_set->cal.cal_num);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = L"Cal Admin";
  table->print(printer, args);
}

// ---------------------------------------------------------------- copying

void CalAdminDlg::setCopying(bool on) {
  copying = on;
  // While the loop runs nothing may end the dialog; the toggles stay, since
  // switching one off is how a copy is stopped.
  getOkButton()->enableWindow(!on);
  getCancelButton()->enableWindow(!on);
  // The close command of the window has to be greyed separately, as it bypasses the two buttons.
  HMENU sys = GetSystemMenu(getWindow(), FALSE);
  if (sys) EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | (on ? MF_GRAYED : MF_ENABLED));
  drives->enableWindow(!on);
  include_box->enableWindow(!on);
  show_box->enableWindow(!on);
  EnableMenu(getMenu(), !on);
  // Windows does not repaint a menu bar by itself after its items change.
  DrawMenuBar(getWindow());
}

// Switching a toggle on runs the whole copy inside this call. The copy handles pending events, so
// this handler is entered again while it runs; those nested calls take one of the two early
// returns.
void CalAdminDlg::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  JToggleButton *t = e->button;
  if (!e->state) {
    t->setBackground(GetSysColor(COLOR_BTNFACE));
    return; // a copy in progress sees the toggle off and stops
  }
  if (copying) { // the other toggle: one copy at a time
    t->setState(false, false, false);
    return;
  }
  copyCal(t == archive_toggle);
}

// Archiving copies a project cal to the target drive, fetching goes the other way. Either needs a
// row that exists on the source side only, otherwise the toggle springs back with a message.
void CalAdminDlg::copyCal(bool archive) {
  JToggleButton *t = archive ? archive_toggle : fetch_toggle;
  int r = currentRow();
  CalAdminRowKind want = archive ? CAL_ROW_PROJECT : CAL_ROW_TARGET;
  if (r < 0 || table_rows[r].kind() != want) {
    if (r < 0) err_printf(ERRCODE(2, archive ? 1022 : 1024), "Select a cal.");
    else if (archive) err_printf(ERRCODE(2, 1023), "Select a project-only cal.");
    else err_printf(ERRCODE(2, 1025), "Select a target only cal.");
    t->setState(false, false, false);
    return;
  }
  t->setBackground(GREEN);
  // A copy, so that events handled during the loop cannot change it through table_rows.
  CalAdminRow const row = table_rows[r];
  JString source = archive ? row.project.getDirName() : row.target.getDirName();
  JString projectFull = GetFullPath(project_dir);
  // A fetch goes to the drive of the project folder: C:\ecdata gives C:. A project path without a
  // drive letter gives an empty drive.
  JString destDrive = archive ? opts.target_drive
                              : (projectFull.length() >= 2 && projectFull[1] == L':' ? projectFull(0, 2) : JString());
  CalCopyHooks hooks;
  // Clicks are handled only here while the copy runs; without FlushEvents the toggle could not
  // change and the copy could not be stopped.
  hooks.keepGoing = [this, t] {
    FlushEvents();
    return t->getState();
  };
  hooks.copying = [this](int n, int count, JString const &file) {
    mprintf("Copying \"%S\".", &file);
    if (count_field >= 0) mprintf(count_field, "%3d of %3d", n, count);
  };
  hooks.error = [this](ERRCODE code, JString const &text) {
    JString shown = text;
    ErrorBox(this, code, "%S", &shown);
  };
  setCopying(true);
  CalCopyResult result = CopyCalFolder(source, destDrive, log_file, Proj.getProjDir(), hooks);
  // The archive bit is cleared only after a complete copy, so a stopped or failed one leaves the
  // cal marked.
  if (result == CAL_COPY_DONE && archive) ClearArchiveBit(row.project.getDirName());
  // Unlocks the controls whatever the result was; CopyCalFolder reports its failures as codes, so
  // this line is reached after them too.
  setCopying(false);
  t->setState(false, false, false);
  t->setBackground(GetSysColor(COLOR_BTNFACE));
  if (count_field >= 0) mprintf(count_field, "");
  fillTable();
  if (result == CAL_COPY_DONE) mprintf("Successfully copied cal.");
}

// ---------------------------------------------------------------- OK and Cancel

void CalAdminDlg::okHandler() {
  // Closing now would destroy the controls the copy loop is still using.
  if (copying) return;
  opts.store();
  JDialog::okHandler();
}

void CalAdminDlg::cancelHandler() {
  if (copying) return;
  // Yes saves through okHandler, which also closes; Cancel returns to the dialog; No goes on and
  // closes without storing the options.
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  JDialog::cancelHandler();
}
