// Report macros: the macros file parsed into named macros with their popup
// menu, running a macro in an editor (its marked runs filled with current
// values), the macro cells of the editor's attribute row, and the macro editor.
#include <basislib/logon.h>
#include <basislib/project.h>
#include <basislib/reporteditor.h>
#include <basislib/reportmacro.h>
#include <tavik/jcombobox.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>

// Loads a report file as a set of named macros and plays one back into the report being edited. A
// bracketed text such as [End Cal] starts a macro, and the rows after it become its lines; the
// popup menu knows a macro by its index in the list. Cells carry a macro kind, and on playback
// each run of equal kinds is overwritten with a current value before the line is inserted as a
// header row. The same kinds are set from the attribute row's combo box. The dialog edits the
// default file and then has the shared list reloaded.
wchar_t const DEFAULT_REPT_MACRO_FILE[] = L"config\\report\\macros.rep";

ReportMacros RptMac BASIS_GLOBAL(BASIS_REPORT_MACROS);

namespace {

// Indexed by macro kind, so the order has to follow the MACRO_ constants. A list that is too short
// still compiles and leaves null pointers at its end.
wchar_t const *const MACRO_NAMES[NUM_MACRO_KIND] = {
    L"No Macro",      L"Cal Number",    L"Current Time", L"Current Date",  L"Start Cal Time", L"End Cal Time",
    L"Begin Cal Date", L"End Cal Date", L"Site Code",    L"Component",     L"Oper Type",      L"Analyst",
    L"Operator",      L"Probe Model",   L"Probe SN",     L"Standard SN",   L"Oper Level",     L"Analyst Level",
    L"File Acq Time", L"Ref Probe SN",  L"Shaft SN",     L"Slip Ring SN"};

// Upper-cases its own copy of the name, so a and b have to be given in capitals to match.
bool NameIs(JString name, char const *a, char const *b) {
  name.toUpper();
  return name == a || name == b;
}

JString Level(JString const &level) {
  JString text;
  text.set("%+3S", &level);
  return text;
}

} // namespace

// ReportMacro

wchar_t const *ReportMacro::getMacroName(int kind) {
  return kind >= 0 && kind < NUM_MACRO_KIND ? MACRO_NAMES[kind] : L"???";
}

// Resizes the lines to the given schema's columns. They are changed through a const_cast, so even
// a macro passed as const comes back with another width and schema.
void ReportMacro::setSchema(ReportSchema const &schema) const {
  for (int i = 0; i < lines.getCount(); ++i) const_cast<ReportLine &>(lines[i]).setSchema(schema);
}

// Looks for the first ']' after a leading '['. Text without both, or the pair '[]' where close is
// 1, gives a null string and so counts as an ordinary line.
JString MacroNameOf(JString const &text) {
  if (text.firstChar() != L'[') return JString();
  int close = -1;
  for (int i = 1; i < text.length() && close < 0; ++i)
    if (text[i] == L']') close = i;
  return close > 1 ? text(1, close) : JString();
}

// ReportMacros

ReportMacros::ReportMacros() : menu(nullptr) {}

ReportMacros::~ReportMacros() {
  if (menu) DestroyMenu(menu);
}

// Without the default file nothing is reloaded, and the macros and menu already held stay as they
// are.
void ReportMacros::load() {
  if (GetFileAttributesW(DEFAULT_REPT_MACRO_FILE) != INVALID_FILE_ATTRIBUTES) load(JString(DEFAULT_REPT_MACRO_FILE));
}

// Rows ahead of the first bracketed name collect in a macro without a name, and a name followed by
// no rows is dropped. The old list is replaced even when the file yields nothing.
void ReportMacros::load(JString const &path) {
  Report file;
  file.loadReport(path, Report::LOAD_NO_NOTICE);
  // Has to come before the lines are built, since each ReportLine takes its width from the schema
  // and keeps a pointer to it.
  ReportEditor::setSchema(schema);
  macros.clear();
  ReportMacro current;
  for (int i = 0; i < file.numEntry(); ++i) {
    ReportEntry const &e = file[i];
    JString name = MacroNameOf(e.getText());
    if (name.notNull()) {
      if (current.lines.getCount() > 0) macros.add(current);
      name.capitalizeFirstChars();
      current = ReportMacro();
      current.name = name;
      continue;
    }
    ReportLine line(schema);
    // A row that is not a header keeps its place as a blank line.
    if (e.isHeader()) line.setText(e.header);
    current.lines.add(line);
  }
  // No further name follows the last macro, so it is added here.
  if (current.lines.getCount() > 0) macros.add(current);
  if (menu) DestroyMenu(menu);
  menu = nullptr;
  if (macros.getCount() == 0) return;
  menu = CreatePopupMenu();
  // An unnamed macro is left out of the menu, but ids remain list indexes: if macro 0 has no name,
  // the first item has id 1.
  for (int i = 0; i < macros.getCount(); ++i)
    if (macros[i].name.notNull()) AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i), macros[i].name);
}

// Running a macro in the editor

JString ReportEditor::getCalTimeText(JDateTime const &time, int width) const {
  JString text;
  if (time.isNull()) return JString("0");
  // Takes the longest form that fits: 8 columns hold 14:05:09, 5 to 7 hold 14:05 and 4 hold 1405.
  if (width >= 8)
    text.set("%{%H:%M:%S}t", &time);
  else if (width >= 5)
    text.set("%{%H:%M}t", &time);
  else if (width == 4)
    text.set("%{%H%M}t", &time);
  else
    text = "?";
  return text;
}

JString ReportEditor::getCalDateText(JDateTime const &time, int width) const {
  JString text;
  if (time.isNull()) return JString("?");
  // 10 columns hold 03/07/2024, 8 or 9 hold 03/07/24. A narrower run shows '?' instead of a cut
  // date.
  if (width >= 10)
    text.set("%{%m/%d/%Y}t", &time);
  else if (width >= 8)
    text.set("%{%m/%d/%y}t", &time);
  else
    text = "?";
  return text;
}

// Both start and end belong to the run. When no value is found, as for the standard's serial with
// num_std at 0, value stays empty and the run is blanked.
void ReportEditor::stompMacroField(int kind, ReportLine &line, int start, int end) {
  int width = end - start + 1;
  DataSet *ds = getDataSet();
  TolvaranHeader const &h = ds->header;
  JDateTime now;
  JString value;
  switch (kind) {
  case MACRO_CAL_NUMBER:
    // Cal 12 becomes 00012 in a run of five, but plain 12 in a run of three or fewer.
    if (width > 3)
      value.set("%0*d", width, ds->calNum());
    else
      value.set("%d", ds->calNum());
    break;
  case MACRO_CURRENT_TIME: value.set(width < 8 ? "%{%H:%M}t" : "%{%H:%M:%S}t", &now); break;
  case MACRO_CURRENT_DATE: value.set(width < 10 ? "%{%m/%d/%y}t" : "%{%m/%d/%Y}t", &now); break;
  case MACRO_START_CAL_TIME: value = getCalTimeText(ds->cal.getBeginCalTime(), width); break;
  case MACRO_END_CAL_TIME: value = getCalTimeText(ds->cal.getEndCalTime(), width); break;
  case MACRO_BEGIN_CAL_DATE: value = getCalDateText(ds->cal.getBeginCalTime(), width); break;
  case MACRO_END_CAL_DATE: value = getCalDateText(ds->cal.getEndCalTime(), width); break;
  case MACRO_SITE_CODE: value = Proj.siteCode(); break;
  case MACRO_COMPONENT: value = Proj.compName(); break;
  case MACRO_OPER_TYPE: value = ds->name; break;
  case MACRO_ANALYST: value = LogonOpt.user.id; break;
  case MACRO_OPERATOR: value = h.oper[0].id; break;
  case MACRO_PROBE_MODEL: value = h.probe.model; break;
  case MACRO_PROBE_SN: value = h.probe.serial; break;
  case MACRO_STANDARD_SN:
    if (h.num_std > 0) value = h.std[0].serial;
    break;
  case MACRO_OPER_LEVEL: value = Level(h.oper[0].level); break;
  case MACRO_ANALYST_LEVEL: value = Level(LogonOpt.user.level); break;
  case MACRO_FILE_ACQ_TIME: value = getCalTimeText(ds->getAcqTime(), width); break;
  case MACRO_REF_PROBE_SN: value = h.probe.ref_serial; break;
  case MACRO_SHAFT_SN: value = h.probe.shaft_serial; break;
  case MACRO_SLIP_RING_SN: value = h.probe.slip_serial; break;
  default: break;
  }
  // Pads on the right to the width of the run; stompField cuts what is longer. Only characters
  // change, so colours and macro marks stay.
  line.stompField(start, end, "%-*S", width, &value);
}

// Neighbouring cells of one kind form a single run: columns 10 to 17 marked as start cal time give
// width 8 and so hours, minutes and seconds. Two fields of the same kind therefore need a cell of
// another kind between them.
void ReportEditor::stompMacroLine(ReportLine &line, ReportEntry &entry) {
  for (int c = 0; c < line.numCol;) {
    int kind = line[c].macro, end = c;
    while (end + 1 < line.numCol && line[end + 1].macro == kind) ++end;
    if (kind != MACRO_NONE) stompMacroField(kind, line, c, end);
    c = end + 1;
  }
  for (int c = 0; c < line.numCol && c < entry.header.getCount(); ++c) entry.header[c] = line[c];
}

// The lines are first brought to the editor's schema, so that they have as many columns as the
// header of each new entry.
void ReportEditor::executeMacro(ReportMacro const &macro) {
  bool start = NameIs(macro.name, "START REEL", "START CAL");
  bool end = NameIs(macro.name, "END REEL", "END CAL");
  macro.setSchema(schema);
  DataSet *ds = getDataSet();
  for (int i = 0; i < macro.lines.getCount(); ++i) {
    ReportEntry entry;
    entry.setHeaderSize(schema.numCol);
    // A copy is filled, so the stored macro keeps its own text and marks for the next run.
    ReportLine line = macro.lines[i];
    stompMacroLine(line, entry);
    // Lines of a start or end macro belong to no data file: they get the fixed numbers -1 and
    // 32000, and no file name is set.
    if (start) {
      entry.fileNum = -1;
    } else if (end) {
      entry.fileNum = 32000;
    } else {
      entry.fileNum = ds->getCurFileNum();
      entry.fileName = GetRelPath(ds->header.file_name);
    }
    entry.calNum = static_cast<short>(ds->calNum());
    entry.site = Proj.site;
    entry.operType = ds->name;
    entry.analyst = LogonOpt.user;
    // With no current row the lines go in from the top, otherwise from curRow on.
    insertLine(curRow < 0 ? i : curRow + i, entry, false);
  }
  draw();
}

// The attribute row

void ReportEditor::setSelectedMacro(int kind) const {
  if (!hasRowsSelected()) return;
  int top = getSelectRow1(), left = getSelectCol1();
  if (top < 0 || top >= numLine() || left < 0 || left >= schema.numCol) return;
  // Rows that are not headers are passed over, and a selection reaching past the report or the
  // schema is clipped.
  for (int r = top; r <= getSelectRow2() && r < numLine(); ++r) {
    ReportEntry &e = (*report)[r];
    if (!e.isHeader()) continue;
    // A header may hold fewer cells than the columns selected, so it is padded before it is
    // indexed.
    int right = std::min(getSelectCol2(), schema.numCol - 1);
    while (e.header.getCount() <= right) e.header.add(ReportChar());
    for (int c = left; c <= right; ++c) e.header[c].macro = static_cast<unsigned char>(kind);
  }
}

// The kind doubles as the combo box index, so the box's entries must be in the order of the MACRO_
// constants. Looking at a column past the end of a header extends that header.
void ReportEditor::setAttribButtons(int row, int col) {
  if (!macroBox) return;
  int kind = 0;
  if (row >= 0 && row < numLine() && col >= 0 && (*report)[row].isHeader()) {
    ReportEntry &e = (*report)[row];
    while (e.header.getCount() <= col) e.header.add(ReportChar());
    kind = e.header[col].macro;
  }
  macroBox->setCurSel(kind);
}

void ReportEditor::comboBoxHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  setSelectedMacro(macroBox->getCurSel());
  draw();
}

// The macro editor

ReportMacroDlg::ReportMacroDlg(JWindow *parent) : ReportDlg(parent, 0, false, true) {
  editor->showAttribMenu(true);
  editor->setDrawMacros(true);
  try {
    macroChooser.setInitialDir(ReplaceMacros(L"[TOLVARAN_DIR]\\user\\report_macros\\"), false);
  } catch (TavikException &) {
    // Without an installation folder the chooser starts where the system puts it.
  }
  macroChooser.setFilter(L"Report Macros (*.rep)", L"*.rep");
  // A project without macros yet starts with none, without a box.
  bool exists = GetFileAttributesW(DEFAULT_REPT_MACRO_FILE) != INVALID_FILE_ATTRIBUTES;
  editor->loadReport(JString(DEFAULT_REPT_MACRO_FILE), Report::LOAD_REMEMBER | (exists ? 0 : Report::LOAD_NO_BOX));
  // Copied after the load, so it holds the macros as they were read.
  backup = *report;
  configureAll(false);
  showCaption();
}

ReportMacroDlg::~ReportMacroDlg() {}

void ReportMacroDlg::showCaption() {
  JString name = GetRelPath(L"config\\report", report->fileName);
  setCaption("Edit Macros - %S", &name);
}

// A cancelled chooser gives a null name and leaves the editor alone. The caption is rebuilt after
// the load because it is made from report->fileName.
void ReportMacroDlg::importMacros() {
  JString chosen = macroChooser.getOpenFileName(this, nullptr);
  if (chosen.isNull()) return;
  editor->loadReport(chosen, 0);
  mprintf("Loaded \"%S\".", &chosen);
  showCaption();
}

void ReportMacroDlg::exportMacros() {
  JString chosen = macroChooser.getSaveAsFileName(this, nullptr);
  if (chosen.isNull()) return;
  if (editor->storeReport(chosen, false)) mprintf("Stored \"%S\".", &chosen);
}

// RptMac reads the default file from disk again, so this has to follow the base handler's work.
void ReportMacroDlg::okHandler() {
  ReportDlg::okHandler();
  RptMac.load();
}

void EditReportMacros(JWindow *parent) { ShowModal(new ReportMacroDlg(parent)); }
