// The Anser CSV export of a data set's report.
#include <basislib/ansercsv.h>
#include <basislib/dataset.h>
#include <tavik/jfolder.h>
#include <cstdio>

namespace {

// The 32 names fix the column order that AnserCSVLine must follow, from the leading "D" under L to
// the pusher mark under ^; a column added or dropped here needs the same change there.
char const HEAD[] = "L,SG,ROW,COL,VOLTS,DEG,IND,PCT,CHN,FL1,+111111,+222222,BEX,EEX,BEG_OFF,END_OFF,UTIL_1,UTIL_2,"
                    "ANLYST,TYP,IDX,CRKLN,CRKWD,ARC,M_T,CUR_LOC,FUZZY_1,FUZZY_2,FUZZY_3,FUZZY_4,I,^,\n";

// Each UTF-16 unit as its low byte.
std::string Bytes(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i] & 0xFF);
  return out;
}

// The reading system takes no quotes: a comma or line break would shift the columns.
std::string FreeText(JString const &s) {
  // The replacement runs after the narrowing to bytes because that step can itself produce a
  // comma: U+012C keeps only its low byte 0x2C.
  std::string out = Bytes(s);
  for (char &c : out)
    if (c == ',' || c == '\r' || c == '\n') c = ' ';
  return out;
}

// String and time arguments are passed by address, as in %S with &model, because the JString
// formatter takes pointers for them.
std::string Format(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  JString s;
  s._vsprint(fmt, args);
  va_end(args);
  return Bytes(s);
}

std::string Time(JDateTime const &t) { return Format("%{%m/%d/%y %H%M}t", &t); }

void Column(std::string &line, std::string const &text) { line += text + ","; }

std::string Offset(float v) { return Format("%.2f", static_cast<double>(v)); }

} // namespace

// Takes the number from up to three characters after the first three of the bare file name:
// "SGA012.rpt" gives 12. A name shorter than four characters, or one without a number there, gives
// 0.
int AnserCSVSteamGen(JString const &fileName) {
  std::string name = Bytes(GetFileNamePart(fileName));
  if (name.size() < 4) return 0;
  int value = 0;
  return std::sscanf(name.c_str() + 3, "%3d", &value) == 1 ? value : 0;
}

// A header entry becomes one "L " line of free text, in which commas stay and line breaks turn
// into blanks. Any other entry becomes a "D" line whose unset values are written as empty columns,
// so that the later ones keep their place.
std::string AnserCSVLine(ReportEntry const &e) {
  if (e.isHeader()) {
    std::string text = "L ";
    for (int i = 0; i < e.header.getCount(); ++i) {
      char c = static_cast<char>(e.header[i].ch & 0xFF);
      text += c == '\r' || c == '\n' ? ' ' : c;
    }
    return text + "\n";
  }
  std::string line = "D,";
  Column(line, Format("%d", AnserCSVSteamGen(e.fileName)));
  Column(line, Format("%d", static_cast<int>(e.row)));
  Column(line, Format("%d", static_cast<int>(e.col)));
  Column(line, e.meas.volts > 0 ? Format("%.2f", e.meas.volts) : "");
  Column(line, e.meas.angle > 0 ? Format("%.0f", e.meas.angle) : "");
  Column(line, e.defect.isNull() || e.defect == L"NDD" ? "" : FreeText(e.defect));
  Column(line, e.pcnt > 0 ? Format("%d", e.pcnt) : "");
  Column(line, FreeText(e.chan));
  // A valid from-to pair wins over the single location. It fills the landmark column from its
  // start and both offset columns, so 1.5 to 3.25 gives "1.50,3.25,"; a single location leaves the
  // second offset empty.
  bool fromTo = e.fromLoc.isValid() && e.toLoc.isValid(), at = !fromTo && e.loc.isValid();
  Column(line, fromTo ? FreeText(e.fromLoc.landmark) : at ? FreeText(e.loc.landmark) : "");
  Column(line, fromTo ? Offset(e.fromLoc.offset) : at ? Offset(e.loc.offset) : "");
  Column(line, fromTo ? Offset(e.toLoc.offset) : "");
  Column(line, FreeText(e.begTest.landmark));
  Column(line, FreeText(e.endTest.landmark));
  Column(line, e.begTest.offset != 0 ? Offset(e.begTest.offset) : "");
  Column(line, e.endTest.offset != 0 ? Offset(e.endTest.offset) : "");
  Column(line, FreeText(e.util1));
  Column(line, FreeText(e.util2));
  Column(line, FreeText(e.analyst.id));
  Column(line, FreeText(e.operType));
  Column(line, Format("%d", e.fileNum));
  Column(line, "");
  Column(line, "");
  Column(line, "");
  Column(line, FreeText(e.meas.type_name));
  Column(line, e.loc.isValid() ? Format("%d", e.loc.point) : "");
  // The ball count is tested before the index, so a measurement with fewer than four balls still
  // yields four columns.
  for (int i = 0; i < 4; ++i)
    Column(line, i < e.meas.numBall() && e.meas[i].point >= 0 ? Format("%d", e.meas[i].point) : "");
  Column(line, "");
  Column(line, e.pusherDir == 1 ? "P" : "U");
  return line + "\n";
}

// The file is opened in binary mode so that lines end in a bare \n. A TavikException from any step
// is reported in a popup and turned into false.
bool StoreAnserCSV(JString const &fileName, DataSet *ds) {
  JFile f;
  try {
    f.open(fileName, L"wb");
    JDateTime now;
    std::string head = HEAD;
    head += Format("#Cal: %d\n", ds->calNum());
    head += Format("#Leg: %s\n", ds->header.leg == 1 ? "INLET" : "OUTLET");
    head += "#Vid: ALL\n";
    head += "#Beg_cal: " + Time(ds->cal.getBeginCalTime()) + "\n";
    head += "#End_cal: " + Time(ds->cal.getEndCalTime()) + "\n";
    head += Format("#Probe: %S\n", &ds->header.probe.model);
    head += Format("#Probe_sn: %S\n", &ds->header.probe.serial);
    head += "#Last_mod: " + Time(now) + "\n";
    head += "#Saved_time: " + Time(now) + "\n";
    f.write(head.data(), static_cast<unsigned>(head.size()));
    for (int i = 0; i < ds->report.numEntry(); ++i) {
      std::string line = AnserCSVLine(ds->report[i]);
      f.write(line.data(), static_cast<unsigned>(line.size()));
    }
    f.close();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1178), "Could not store Anser CSV file \"%S\".", &fileName);
    return false;
  }
}
