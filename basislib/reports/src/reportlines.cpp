// Report lines in the editor: an entry formatted into a line of the schema
// and a typed line parsed back into the entry, text lines, and the line
// operations with the process-wide cut buffer.
#include <basislib/reporteditor.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <cwchar>
#include <string>

namespace {

wchar_t const NDD[] = L"NDD";

// Makes text for sscanf by keeping the low byte of each character. Characters up to 255 keep their
// code; a higher one changes, as 0x141 becomes 0x41.
std::string NarrowText(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i] & 0xFF);
  return out;
}

JString Trimmed(ReportLine const &line, wchar_t const *field) { return line.getField(field, true); }

void RemoveWhiteSpace(JString &s) { s.removeChars(&iswspace); }

// Leading white space, then a number; 0 when there is none.
int IntegerOf(JString const &s) { return static_cast<int>(wcstol(static_cast<wchar_t const *>(s), nullptr, 10)); }
double RealOf(JString const &s) { return wcstod(static_cast<wchar_t const *>(s), nullptr); }

} // namespace

// A row outside the report gives an empty line of the schema, so callers need no range check. A
// text line shows its stored cells, and other entries are formatted anew from their fields.
ReportLine ReportEditor::getLine(int row) const {
  ReportLine line(schema);
  if (row < 0 || row >= numLine()) return line;
  ReportEntry const &e = (*report)[row];
  if (e.isHeader())
    line.setText(e.header);
  else
    stompLine(e, line);
  return line;
}

ReportLine ReportEditor::getTitle() const {
  ReportLine line(schema);
  // Colours every cell first, so that the gaps between fields match the captions.
  for (int i = 0; i < line.numCol; ++i) line[i].backColor = BUTTON_FACE_COLOR;
  for (int i = 0; i < schema.numField(); ++i) {
    ReportField const &f = schema.fields[i];
    JString name = f.name;
    if (f.name == ROW_FIELD && SG.row_name.notNull()) name = SG.row_name;
    if (f.name == COL_FIELD && SG.col_name.notNull()) name = SG.col_name;
    if (f.name == SEC_FIELD && SG.sec_name.notNull()) name = SG.sec_name;
    line.stompField(f.start, f.end, name);
  }
  return line;
}

// The counterpart of parseReportLine. Typing one character parses the whole line back, so a format
// changed here must still be readable there, or editing one field would damage another.
void ReportEditor::stompLine(ReportEntry const &e, ReportLine &line) const {
  line.clearLine();
  line.stompSec(e.sec);
  line.stompRow(e.row);
  line.stompCol(e.col);
  if (e.loc.point != -1) line.stompField(POINT_FIELD, "%6d", e.loc.point);
  line.stompField(CAL_FIELD, "%4d", static_cast<int>(e.calNum));
  JString leg = SG.getLegName(e.leg);
  // These formats are the report line's own: S takes the address of a JString and t the address of
  // a time, so the usual printf rules do not apply.
  line.stompField(LEG_FIELD, "%8S", &leg);
  line.stompField(OUTAGE_FIELD, e.outage);
  line.stompField(ALPHA_CODE_FIELD, e.site.site_code);
  line.stompField(COMP_FIELD, e.site.comp_name);
  line.stompField(PROBE_MODEL_FIELD, e.probe.model);
  line.stompField(PROBE_SN_FIELD, e.probe.serial);
  line.stompField(PROBE_SIZE_FIELD, "%3d", static_cast<int>(e.probe.size));
  line.stompField(FILE_FIELD, "%4d", e.fileNum);
  line.stompField(OPERTYPE_FIELD, e.operType);
  line.stompField(ANALYST_FIELD, e.analyst.id);
  line.stompField(OPERATOR_FIELD, e.oper.id);
  line.stompField(UTIL1_FIELD, e.util1);
  line.stompField(UTIL2_FIELD, e.util2);
  line.stompField(TIME_FIELD, "%t", &e.entryTime);
  line.stompField(FILENAME_FIELD, "%-30S", &e.fileName);
  // An NDD entry leaves its volts, angle and location blank, and shows its code only when
  // showNDD() says so.
  bool ndd = e.defect == NDD;
  if (!ndd) {
    if (e.meas.volts > 0) line.stompField(VOLTS_FIELD, "%6.2f %S", e.meas.volts, &e.meas.type_name);
    if (e.meas.angle > 0) line.stompField(DEG_FIELD, "%3.0f%C", e.meas.angle, 176);
  }
  if (!ndd || e.showNDD()) line.stompField(CODE_FIELD, "%-4S", &e.defect);
  if (e.pcnt > 0) line.stompField(PCNT_FIELD, "%3d%%", e.pcnt);
  line.stompField(CHAN_FIELD, "%+4S", &e.chan);
  if (!ndd) {
    // With both landmarks set, the range is shown, for example "H01 +1.25 H02 -0.50"; otherwise
    // the single location is used, if it has a landmark.
    if (e.toLoc.landmark.notNull() && e.fromLoc.landmark.notNull())
      line.stompField(LOC_FIELD, "%3S %+.2f %3S %+.2f", &e.fromLoc.landmark, static_cast<double>(e.fromLoc.offset),
                      &e.toLoc.landmark, static_cast<double>(e.toLoc.offset));
    else if (e.loc.landmark.notNull())
      line.stompField(LOC_FIELD, e.loc.to_string());
  }
  line.stompField(EXT_FIELD, "%3S %3S", &e.begTest.landmark, &e.endTest.landmark);
}

void ReportEditor::parseMeasFields(ReportEntry &e, ReportLine const &line) const {
  // Clearing first means that a field that is blank or not above zero leaves no old reading
  // behind.
  e.meas.clear();
  double volts = RealOf(line.getField(VOLTS_FIELD, true));
  if (volts > 0) {
    e.meas.volts = volts;
    e.meas.type_name = L"Vxx";
  }
  double angle = RealOf(line.getField(DEG_FIELD, true));
  if (angle > 0) {
    e.meas.angle = angle;
    e.meas.type_name = L"Vxx";
  }
}

void ReportEditor::parseChanField(ReportEntry &e, ReportLine const &line) const {
  e.chan = line.getField(CHAN_FIELD, true);
  // Spaces inside the label go too, so "P 12" becomes "P12".
  RemoveWhiteSpace(e.chan);
}

void ReportEditor::parseExtField(ReportEntry &e, ReportLine const &line) const {
  e.begTest.clear();
  e.endTest.clear();
  // Words count by position: the first is the beginning and the second the end. A single word
  // leaves the end cleared.
  JArray<JString> words = line.getField(EXT_FIELD, true).splitTokens();
  if (words.getCount() >= 1) e.begTest.landmark = words[0];
  if (words.getCount() >= 2) e.endTest.landmark = words[1];
}

// Row and column decide what the line is. If they name a tube, the fields are parsed into the
// entry; if not, the line is kept as text.
bool ReportEditor::parseReportLine(ReportEntry &e, ReportLine const &line) {
  JString row = Trimmed(line, ROW_FIELD), col = Trimmed(line, COL_FIELD);
  JString sec = SG.hasSecs() ? Trimmed(line, SEC_FIELD) : JString();
  // This pair is accepted without looking up a tube, and the section comes straight from its
  // number, 0 when blank.
  if (row == "999" && col == "999") {
    e.row = e.col = 999;
    e.sec = static_cast<short>(IntegerOf(sec));
  } else {
    Tube *tube = SG.stringToTube(row, col, sec);
    if (!tube) {
      // Keeping the cells as typed lets a row number be entered digit by digit. The entry's other
      // fields are not touched here.
      e.setHeaderSize(line.numCol);
      for (int i = 0; i < line.numCol; ++i) e.header[i] = line[i];
      return true;
    }
    e.row = tube->row;
    e.col = tube->col;
    e.sec = tube->sec;
  }
  e.clearHeader();

  std::string location = NarrowText(Trimmed(line, LOC_FIELD));
  char mark1[32] = {}, mark2[32] = {};
  float offset1 = 0, offset2 = 0;
  // The range has to be tried first, because the shorter pattern also matches its beginning. "H01
  // +1.25 H02 -0.50" gives 4 items, "H01 +1.25" gives 2. The width of 31 leaves room for the
  // terminator in the 32-byte buffers.
  if (std::sscanf(location.c_str(), "%31[A-Z0-9] %f %31[A-Z0-9] %f", mark1, &offset1, mark2, &offset2) == 4) {
    e.fromLoc.landmark = mark1;
    e.fromLoc.offset = offset1;
    e.toLoc.landmark = mark2;
    e.toLoc.offset = offset2;
  } else if (std::sscanf(location.c_str(), "%31[A-Z0-9] %f", mark1, &offset1) == 2) {
    e.loc.landmark = mark1;
    e.loc.offset = offset1;
  }

  std::string volts = NarrowText(Trimmed(line, VOLTS_FIELD));
  float number = 0;
  char word[32] = {};
  // A number alone is taken as Vpp. A second word replaces that name after its case is evened out:
  // since typing gives capitals, "1.25 VPP" is stored with the name "Vpp".
  int items = std::sscanf(volts.c_str(), "%f %31s", &number, word);
  if (items >= 1) {
    e.meas.volts = number;
    e.meas.type_name = L"Vpp";
  }
  if (items == 2) {
    JString name(word);
    name.toLower();
    name.capitalizeFirstChars();
    e.meas.type_name = name;
  }

  parseChanField(e, line);
  RemoveWhiteSpace(e.chan);
  parseExtField(e, line);
  e.util1 = line.getField(UTIL1_FIELD, false);
  e.util2 = line.getField(UTIL2_FIELD, false);
  e.entryTime.set(NarrowText(line.getField(TIME_FIELD, false)).c_str());
  e.meas.angle = RealOf(line.getField(DEG_FIELD, true));
  // Conversion stops at the percent sign, so "45%" gives 45; a blank field gives 0, which
  // stompLine leaves blank again.
  e.pcnt = IntegerOf(line.getField(PCNT_FIELD, true));

  e.defect = Trimmed(line, CODE_FIELD);
  e.defect.replaceChar(L'_', L' ');
  // A blank code with no percentage means NDD, and the flag is cleared to tell it from an NDD that
  // was typed, which sets the flag. A blank code beside 45% stays blank.
  if (e.defect.isNull() && e.pcnt == 0) {
    e.defect = NDD;
    e.clearFlag(ReportEntry::NDD_FLAG);
  } else if (e.defect == NDD) {
    e.setFlag(ReportEntry::NDD_FLAG);
  }
  e.probe.serial = Trimmed(line, PROBE_SN_FIELD);
  e.probe.size = IntegerOf(line.getField(PROBE_SIZE_FIELD, false));
  e.fileNum = IntegerOf(line.getField(FILE_FIELD, false));
  // The field's padding is no part of the path.
  e.fileName = line.getField(FILENAME_FIELD, false);
  e.fileName.stripTrailing();
  return true;
}

// Line operations

void ReportEditor::insertLine(int row, ReportEntry const &entry, bool doDraw) {
  // A row equal to numLine() is allowed and appends. Callers that insert several lines pass doDraw
  // as false and draw once at the end.
  if (row < 0 || row > numLine()) return;
  report->setIsEdited(true);
  report->insertEntry(row, entry, false);
  setVertBarLimits();
  if (doDraw) draw();
}

void ReportEditor::insertBlankLine(int row) {
  ReportEntry blank;
  // The header cells make this a text line. Without them getLine would format the defaults of a
  // new entry and show row 1, column 1. It turns into a data entry once the typed row and column
  // name a tube.
  blank.setHeaderSize(schema.numCol);
  insertLine(row, blank, true);
}

void ReportEditor::toggleHeader(int row) {
  if (row < 0 || row >= numLine()) return;
  ReportEntry &e = (*report)[row];
  if (e.isHeader()) {
    e.clearHeader();
  } else {
    // The line must be fetched before the header is sized, while getLine still formats the entry's
    // fields. Those fields stay in the entry, so toggling again brings them back.
    ReportLine line = getLine(row);
    e.setHeaderSize(line.numCol);
    for (int i = 0; i < line.numCol; ++i) e.header[i] = line[i];
  }
  // The cached edit line may still hold the other form of this row.
  editLineRow = -1;
  draw();
}

void ReportEditor::copyLines() {
  cut_buff.clear();
  if (hasRowsSelected()) {
    // Lines are stored from the bottom up, the order that insertCutBuff and deleteLines share.
    for (int r = getSelectRow2(); r >= getSelectRow1(); --r)
      if (r >= 0 && r < numLine()) cut_buff.add((*report)[r]);
  } else if (curRow >= 0 && curRow < numLine()) {
    cut_buff.add((*report)[curRow]);
  }
  clearSelection();
}

void ReportEditor::deleteLines(int row1, int row2, bool doDraw) {
  int lo = std::min(row1, row2), hi = std::max(row1, row2);
  // A range partly outside the report is refused as a whole, and the cut buffer keeps what it had.
  if (hi >= numLine() || lo < 0) {
    Beep(16);
    return;
  }
  cut_buff.clear();
  // Going upwards keeps the remaining row numbers valid: for rows 3 to 5, removing 5 leaves 4 and
  // 3 where they were. Each entry is added to the buffer before its removal.
  for (int r = hi; r >= lo; --r) {
    cut_buff.add((*report)[r]);
    report->removeEntry(r);
  }
  report->setIsEdited(true);
  setVertBarLimits();
  selRow1 = selRow2 = selCol1 = selCol2 = -1;
  setEditCell(lo, curCol);
  if (doDraw) draw();
}

void ReportEditor::insertCutBuff() {
  int n = cut_buff.getCount();
  int at = curRow < 0 ? 0 : curRow;
  // Reads the buffer backwards to restore the original order: held as c, b, a, it goes in as a, b,
  // c from the cursor row down. The buffer is not emptied, so the lines can be pasted again.
  for (int i = 0; i < n; ++i) insertLine(at + i, cut_buff[n - 1 - i], false);
  draw();
}

void ReportEditor::deleteCurLine(bool addNdd, bool next) {
  if (curRow < 0 || curRow >= numLine()) return;
  // Taken before the deletion, after which curRow no longer refers to this entry.
  int file = (*report)[curRow].fileNum;
  deleteLines(curRow, curRow, true);
  bool added = false;
  if (addNdd) {
    bool left = false;
    // Text lines do not count. An NDD entry is added only when no data entry for the same file
    // remains, so that deleting one of several adds nothing.
    for (int i = 0; i < numLine() && !left; ++i) left = !(*report)[i].isHeader() && (*report)[i].fileNum == file;
    DataSet *ds = getDataSet();
    if (!left && ds) {
      ds->setDefect(JString(NDD));
      added = ds->addReport(ds->numChan() > 0 ? &ds->chans[0] : nullptr);
      // A refused entry has said why; it is no entry added.
      if (added && App) App->mprintf("Added NDD entry for file %d.", file);
    }
  }
  if (next) incSignal(added ? 1 : 0);
}
