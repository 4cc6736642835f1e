// Commands of the report editor: load and store, replacing the report, global
// change and update over a range of lines, recall of an entry's signal,
// replacing and removing entries, and the plain-text export.
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/reporteditor.h>
#include <basislib/reportupdatedlg.h>
#include <basislib/systemoptions.h>
#include <tavik/jdesktop.h>
#include <tavik/jfile.h>
#include <cstdlib>
#include <string>

namespace {

struct UpdateName {
  int bit;
  char const *name;
};

UpdateName const UPDATE_NAMES[] = {
    {UPDATE_SITE, "Site"},         {UPDATE_LEG, "Leg"},    {UPDATE_OUTAGE, "Outage"},
    {UPDATE_ANALYST, "Analyst"},   {UPDATE_OPERATOR, "Operator"}, {UPDATE_PROBE, "Probe"},
    {UPDATE_CAL, "Cal"},           {UPDATE_OPERTYPE, "OperType"}, {UPDATE_SEC, "Sec"},
};

} // namespace

JString UpdateFieldNames(int bits) {
  JString names;
  for (UpdateName const &u : UPDATE_NAMES) {
    if (!(bits & u.bit)) continue;
    if (names.notNull()) names += ", ";
    names += u.name;
  }
  return names;
}

void CopyUpdateFields(ReportEntry &e, ReportEntry const &src, int bits) {
  if (bits & UPDATE_SITE) e.site = src.site;
  if (bits & UPDATE_LEG) e.leg = src.leg;
  if (bits & UPDATE_OUTAGE) e.outage = src.outage;
  if (bits & UPDATE_ANALYST) e.analyst = src.analyst;
  if (bits & UPDATE_OPERATOR) e.oper = src.oper;
  if (bits & UPDATE_PROBE) e.probe = src.probe;
  if (bits & UPDATE_CAL) e.calNum = src.calNum;
  if (bits & UPDATE_OPERTYPE) e.operType = src.operType;
  if (bits & UPDATE_SEC) e.sec = src.sec;
}

// Load, store, replace

void ReportEditor::loadReport(JString const &path, int flags) {
  report->storeReport();
  report->loadReport(path, flags);
}

void ReportEditor::clearReport() {
  setFirstRow(0);
  report->setIsEdited(true);
  report->clearEntries(true);
  if (reportWin) {
    reportWin->clear();
    lineWin->clear();
  }
  if (DataSet *ds = getDataSet()) ds->file_report_count = 0;
}

void ReportEditor::setReport(Report const &source) {
  report->fileName = source.fileName;
  report->entries = source.entries;
  report->dirty = source.dirty;
  report->edited = source.edited;
  report->sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

// Global change and update

void ReportEditor::getUpdateLines(int kind, int &first, int &last) const {
  first = last = -1;
  switch (kind) {
  case LINES_ALL:
    first = 0;
    last = numLine() - 1;
    break;
  case LINES_SELECTED:
    // An upward selection holds its rows the other way round.
    if (hasRowsSelected()) {
      first = getSelectRow1();
      last = getSelectRow2();
    }
    break;
  case LINES_FROM_HERE_DOWN:
    first = curRow;
    last = numLine() - 1;
    break;
  case LINES_FROM_HERE_UP:
    first = 0;
    last = curRow;
    break;
  default: break;
  }
}

void ReportEditor::globalChangeCol(int col) {
  if (col < 0 || col >= schema.numCol) return;
  ReportField *field = schema.getColField(col);
  if (!field) return;
  if (field->changeable)
    ShowModal(new ReportChangeDlg(this, *field));
  else
    openUpdateDialog();
}

void ReportEditor::openUpdateDialog() { ShowModal(new ReportUpdateDlg(this)); }

void ReportEditor::globalChange(ReportField const &field, JString from, JString const &to, int kind) {
  report->setIsEdited(true);
  int first = -1, last = -1;
  getUpdateLines(kind, first, last);
  if (first == -1 || last == -1) {
    mprintf("No changes to report.");
    return;
  }
  from.stripTrailing();
  for (int r = first; r <= last && r < numLine(); ++r) {
    if (r < 0 || (*report)[r].isHeader()) continue;
    ReportLine line = getLine(r);
    JString text = line.getField(field.start, field.end, false);
    text.stripTrailing();
    if (from != "*" && text != from) continue;
    line.stompField(field.start, field.end, to);
    parseReportLine((*report)[r], line);
  }
  editLineRow = -1;
  draw();
  mprintf("Change '%S' to '%S'.", &from, &to);
}

void ReportEditor::globalUpdate(ReportEntry const &source, int kind, int bits) {
  report->setIsEdited(true);
  int first = -1, last = -1;
  getUpdateLines(kind, first, last);
  if (first == -1 || last == -1 || bits == 0) {
    mprintf("No changes to report.");
    return;
  }
  for (int r = first; r <= last && r < numLine(); ++r)
    if (r >= 0 && !(*report)[r].isHeader()) CopyUpdateFields((*report)[r], source, bits);
  editLineRow = -1;
  draw();
  JString names = UpdateFieldNames(bits);
  mprintf("Updated %S on Lines %d to %d.", &names, first + 1, last + 1);
}

// Recall

void ReportEditor::setSignal(int row) {
  if (row < 0 || row >= numLine()) {
    Beep(16);
    return;
  }
  curCol = -1;
  if (row != curRow) setCurRow(row, true, true);
  DataSet *ds = getDataSet();
  if (!ds) return;
  ReportEntry const e = (*report)[row];
  if (!ds->isFileMatch(ds->cur_file, e.fileNum, e.row, e.col, e.sec)) {
    int found = -1;
    for (int i = 0; i < ds->numFile() && found < 0; ++i)
      if (ds->isFileMatch(i, e.fileNum, e.row, e.col, e.sec)) found = i;
    if (found < 0) {
      ErrorBox(this, ERRCODE(2, 1182), "Could not find file.");
      return;
    }
    // A file refused, or a new configuration declined, leaves the data set
    // on its own file: nothing of it is scrolled or measured.
    if (!ds->readFile(found, 0)) {
      err_printf(ERRCODE(2, 1182), "Could not read file %d: nothing recalled.", e.fileNum);
      return;
    }
  }
  if (e.chan.isNull()) return;
  if (e.firstPoint == -1 || e.lastPoint == -1) {
    err_printf(ERRCODE(2, 1184), "No signal in this report entry.");
    return;
  }
  int widthBefore = ds->numLissPoint();
  int center = (e.firstPoint + e.lastPoint) / 2, target = center;
  if (e.lissBefore == -1 || e.lissAfter == -1 || e.lissCenter == -1) {
    ds->setLissRange(e.lastPoint - e.firstPoint + 1, 0);
  } else {
    ds->setLissRange(e.lissBefore, e.lissAfter, 0);
    target = e.lissCenter;
  }
  ds->scrollTo(target, 1);
  int chan = ds->lookupChan(e.chan);
  if (chan < 0) {
    err_printf(ERRCODE(2, 1183), "Channel %S does not exist!", &e.chan);
  } else {
    ds->makeMeas(static_cast<wchar_t const *>(e.meas.type_name), chan, 0, true);
    mprintf("Recall to point %D.", center);
  }
  int expand = Optn.getExpandNpt();
  if (expand == 0) return;
  int width = expand < 0 ? widthBefore : e.lastPoint + 2 * expand - e.firstPoint + 1;
  if (ds->getCenterPoint() != center) ds->scrollTo(center, 0);
  ds->setLissRange(width, DRAW_ALL);
}

void ReportEditor::incSignal(int n) { setSignal(curRow < 0 ? 0 : curRow + n); }

void ReportEditor::findTube(int fileNum) {
  for (int i = 0; i < numLine(); ++i) {
    if ((*report)[i].fileNum != fileNum) continue;
    setCurRow(i, true, true);
    setFirstRow(i);
    return;
  }
}

void ReportEditor::replaceCurrentEntry() {
  if (curRow < 0 || curRow >= numLine()) {
    WarnBox(this, ERRCODE(2, 1185), "Please select an entry!");
    return;
  }
  DataSet *ds = getDataSet();
  ReportEntry &e = (*report)[curRow];
  if (!ds || ds->getCurFileNum() != e.fileNum) {
    ErrorBox(this, ERRCODE(2, 1186), "You cannot replace an entry for a different file!");
    return;
  }
  int away = e.loc.point - ds->getCenterPoint();
  if (std::abs(away) > 30 &&
      QuestionBox(this, MB_YESNO, "Are you sure you want to replace a report entry %d data points away?", away) !=
          IDYES)
    return;
  Layout *screen = Lay.index >= 0 && Lay.index < LayoutList::NUM_SCREEN ? Lay.layouts[Lay.index] : nullptr;
  Lissajous *liss = screen ? screen->getLiss(0) : nullptr;
  if (!liss) {
    WarnBox(this, ERRCODE(2, 1187), "Upper left lissajous does not exist!");
    return;
  }
  ReportEntry fresh;
  if (!liss->createReportEntry(fresh)) return;
  report->setIsEdited(true);
  (*report)[curRow] = fresh;
  report->sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 0);
}

int ReportEditor::removeFileEntries(int fileNum) {
  int removed = 0, lowest = -1;
  for (int i = numLine() - 1; i >= 0; --i) {
    if ((*report)[i].fileNum != fileNum) continue;
    report->removeEntry(i);
    ++removed;
    lowest = i;
  }
  if (removed == 0) return 0;
  if (DataSet *ds = getDataSet()) ds->file_report_count = 0;
  report->setIsEdited(true);
  report->sendReportMsg(REPORT_MSG_REMOVE_ENTRIES, std::max(0, lowest - 1));
  return removed;
}

int ReportEditor::removeCurRowEntries() {
  if (curRow < 0 || curRow >= numLine()) return 0;
  return removeFileEntries((*report)[curRow].fileNum);
}

int ReportEditor::removeCurFileEntries() {
  DataSet *ds = getDataSet();
  return ds ? removeFileEntries(ds->getCurFileNum()) : 0;
}

// Plain text

bool ReportEditor::storePlainText(JString const &path) const {
  try {
    JFile f;
    f.open(path, L"wb");
    for (int r = 0; r < numLine(); ++r) {
      ReportLine line = getLine(r);
      std::string bytes;
      for (int c = 0; c < line.numCol; ++c) bytes += static_cast<char>(line[c].ch & 0xFF);
      bytes += "\r\n";
      f.write(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    f.close();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1180), "Could not store plain text report.");
    return false;
  }
}
