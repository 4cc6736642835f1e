// The report conversion's files written field by field from their layouts,
// sharing no code with dbms: formats ("*.fmt", "Report Conversion Spec"
// version 1) and the conversion's settings ("report_conv.opt",
// "ConvertReport Options" version 1) with the printed report's layout.
#pragma once
#include <tavik/tavik.h>
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace convbytes {

struct Rule {
  int type = 0, part = 0;
  std::wstring keyword;
  int firstCol = 0, lastCol = 0;
  std::wstring value;
  int reserved = 0;
  uint32_t color = 0xF0F0F0;
};

struct Pair {
  std::wstring first, second;
};

struct Format {
  int headerLines = 3;
  int fieldType = 0;
  std::vector<Rule> report, filename, keyword;
  std::vector<Pair> operTypes, fileExts;
};

inline Rule ColumnRule(int type, int firstCol, int lastCol) {
  Rule r;
  r.type = type;
  r.firstCol = firstCol;
  r.lastCol = lastCol;
  return r;
}

// A new format: the common layout's fourteen column rules and four oper types.
inline Format DefaultFormat() {
  Format f;
  int const table[][3] = {{2, 0, 2},    {3, 4, 6},    {4, 8, 10},   {5, 12, 16},    {6, 18, 20},
                          {7, 22, 24},  {9, 26, 28},  {10, 30, 53}, {12, 55, 57},   {13, 58, 60},
                          {14, 82, 86}, {16, 88, 98}, {17, 105, 118}, {18, 116, 118}};
  for (auto const &r : table) f.report.push_back(ColumnRule(r[0], r[1], r[2]));
  f.operTypes = {{L"primary", L"PRI"}, {L"secondary", L"SEC"}, {L"resolution", L"RES"}, {L"tertiary", L"TER"}};
  return f;
}

inline void RuleRecord(ByteWriter &w, Rule const &r) {
  w.i32(1).i32(r.type).i32(r.part).jstring(r.keyword).i32(r.firstCol).i32(r.lastCol).jstring(r.value);
  w.i32(r.reserved).u32(r.color);
}

inline ByteWriter FormatFile(Format const &f) {
  ByteWriter w;
  w.fileHeader(L"Report Conversion Spec", 1, 0);
  w.i32(f.headerLines).i32(f.fieldType);
  for (auto const *list : {&f.report, &f.filename, &f.keyword}) {
    w.count(static_cast<int64_t>(list->size()));
    for (Rule const &r : *list) RuleRecord(w, r);
  }
  for (auto const *list : {&f.operTypes, &f.fileExts}) {
    w.count(static_cast<int64_t>(list->size()));
    for (Pair const &p : *list) w.i32(1).jstring(p.first).jstring(p.second);
  }
  return w;
}

// One section of a printed layout.
struct PrintSection {
  std::wstring text, face;
  int points = 12;
  uint32_t color = 0;
  int align = 1;
  double spacing = 0.1;
};

// A printed layout: margins, separators and seven sections (title, report
// header, page header, body, page footer, report footer, version line).
struct PrintLayout {
  double left = 0.75, top = 0.5, right = 0.5, bottom = 0.25;
  int separators = 1;
  PrintSection sections[7];
};

// The toolkit's defaults of a printed table's layout.
inline PrintLayout DefaultPrintLayout() {
  PrintLayout p;
  int const points[] = {20, 12, 10, 10, 10, 12, 7};
  int const align[] = {0, 1, 1, 1, 2, 1, 2};
  for (int i = 0; i < 7; ++i) {
    p.sections[i].face = i == 3 ? L"Courier New" : L"Times New Roman";
    p.sections[i].points = points[i];
    p.sections[i].align = align[i];
    p.sections[i].spacing = i == 3 ? 0.2 : i == 6 ? 0 : 0.1;
  }
  p.sections[6].text = L"Tolvaran Quellaform " + std::wstring(QUELLAFORM_REV);
  return p;
}

inline void PrintLayoutRecord(ByteWriter &w, PrintLayout const &p) {
  w.i32(1).f64(p.left).f64(p.top).f64(p.right).f64(p.bottom).i32(p.separators).count(7, 7);
  for (PrintSection const &s : p.sections)
    w.i32(1).jstring(s.text).jstring(s.face).i32(s.points).u32(s.color).i32(s.align).f64(s.spacing);
}

struct Options {
  std::wstring formatFile = L"report_formats\\default.fmt";
  std::wstring reportDir = L".\\reports";
  PrintLayout layout;
  int sourceCols = 80, reportLines = 12, extraFields = 0, fontSize = 9;
  bool highlight = true;
  int cal = 1, leg = 1, sec = 0;
  std::wstring analyst, oper, probe, probeSerial, operType = L"PRI";
  int filterIndex = 0;

  Options() {
    layout = DefaultPrintLayout();
    layout.sections[1].text = L"[DATE]";
    layout.sections[4].text = L"Page [CUR_PAGE] of [NUM_PAGE]";
    layout.sections[5].text = L"Analyst " + std::wstring(52, L'_');
  }
};

inline ByteWriter OptionsFile(Options const &o) {
  ByteWriter w;
  w.fileHeader(L"ConvertReport Options", 1, 0);
  w.jstring(o.formatFile).jstring(o.reportDir);
  PrintLayoutRecord(w, o.layout);
  w.i32(o.sourceCols).i32(o.reportLines).i32(o.extraFields).i32(o.fontSize).u8(o.highlight ? 1 : 0);
  w.i32(o.cal).i32(o.leg).i32(o.sec);
  w.jstring(o.analyst).jstring(o.oper).jstring(o.probe).jstring(o.probeSerial).jstring(o.operType);
  w.i32(o.filterIndex);
  return w;
}

} // namespace convbytes
