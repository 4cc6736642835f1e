// Shared by the report editor's tests: entries of the demo component's tubes,
// lines with texts in named fields, and the plain-text layout of the standard
// schema for a component without sections, written from its column table.
#pragma once
#include <basislib/reporteditor.h>
#include <testsupport/boxes.h>
#include <string>
#include <vector>

namespace editorfixture {

// An indication of the demo cal as the analysts enter them.
inline ReportEntry Call(int file, short row, short col, char const *code, int pcnt = 0) {
  ReportEntry e;
  e.fileNum = file;
  e.row = row;
  e.col = col;
  e.calNum = 1;
  e.defect = code;
  e.pcnt = pcnt;
  e.operType = "PRI";
  e.entryTime = 1712138400L;
  return e;
}

inline ReportEntry TextLine(char const *text) {
  ReportEntry e;
  int n = static_cast<int>(std::string(text).size());
  e.setHeaderSize(n);
  for (int i = 0; i < n; ++i) e.header[i].ch = static_cast<wchar_t>(text[i]);
  return e;
}

inline std::string Field(ReportLine const &line, wchar_t const *name) { return Narrow(line.getField(name, false)); }

// A line of the schema with the given texts in the named fields.
inline ReportLine Typed(ReportSchema const &schema, std::vector<std::pair<wchar_t const *, char const *>> fields) {
  ReportLine line(schema);
  for (auto const &f : fields) line.stompField(f.first, JString(f.second));
  return line;
}

// Columns of the standard fields without sections.
struct Place {
  char const *name;
  int start, end;
};
Place const PLAIN_COLUMNS[] = {
    {"ROW", 0, 2},         {"COL", 4, 6},          {"VOLTS", 8, 17},      {"DEG", 19, 22},      {"CODE", 24, 27},
    {"  % ", 29, 32},      {"CH", 34, 37},         {"LOCATION", 39, 62},  {"EXTENT", 64, 72},   {"OTYP", 74, 77},
    {"ANALYST", 79, 90},   {"OPERATOR", 92, 103},  {"CAL", 105, 108},     {"LEG", 110, 117},    {"FILE", 119, 122},
    {"POINT", 124, 130},   {"PROBE MODEL", 132, 143}, {"PROBE SN", 145, 156}, {"SIZE", 158, 161},
    {"SITE CODE", 163, 172}, {"COMP", 174, 185},   {"OUTAGE", 187, 193},  {"UTIL1", 195, 202},  {"UTIL2", 204, 211},
    {"TIME", 213, 231},    {"FILE NAME", 233, 292}};
int const PLAIN_WIDTH = 293;

// One line of the plain-text export: the texts at their fields' columns, blanks elsewhere.
class PlainLine {
public:
  PlainLine() : bytes(PLAIN_WIDTH, ' ') {}
  PlainLine &at(char const *field, std::string const &text) {
    for (Place const &p : PLAIN_COLUMNS)
      if (std::string(p.name) == field) bytes.replace(p.start, text.size(), text);
    return *this;
  }
  PlainLine &from(int column, std::string const &text) {
    bytes.replace(column, text.size(), text);
    return *this;
  }
  std::string line() const { return bytes + "\r\n"; }

private:
  std::string bytes;
};

} // namespace editorfixture
