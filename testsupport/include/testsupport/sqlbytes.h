// The files of the tube database's SQL tools, written field by field from
// their record layouts: the print layout record of a table report, query
// files ("Tolvaran Query") with the query record of each version, and the SQL
// options ("SQL Options", versions 1 to 3).
#pragma once
#include <tavik/tavik.h>
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace sqlbytes {

struct Section {
  std::wstring text, face;
  int points;
  uint32_t colour;
  int align;
  double spacing;
};

// The toolkit's default sections: title, report header, page header, body,
// page footer, report footer, version line.
inline std::vector<Section> DefaultSections() {
  return {
      {L"", L"Times New Roman", 20, 0, 0, 0.1},
      {L"", L"Times New Roman", 12, 0, 1, 0.1},
      {L"", L"Times New Roman", 10, 0, 1, 0.1},
      {L"", L"Courier New", 10, 0, 1, 0.2},
      {L"", L"Times New Roman", 10, 0, 2, 0.1},
      {L"", L"Times New Roman", 12, 0, 1, 0.1},
      {L"Tolvaran Quellaform " + std::wstring(QUELLAFORM_REV), L"Times New Roman", 7, 0, 2, 0.0},
  };
}

struct Layout {
  double margins[4] = {0.75, 0.5, 0.5, 0.25}; // left, top, right, bottom
  int separators = 1;
  std::vector<Section> sections = DefaultSections();
};

// int32 1, four doubles, int32 separators, int32 section count, then per
// section int32 1, text, face, int32 points, uint32 colour, int32 align, double spacing.
inline void LayoutRecord(ByteWriter &w, Layout const &l) {
  w.i32(1);
  for (double m : l.margins) w.f64(m);
  w.i32(l.separators);
  w.i32(static_cast<int>(l.sections.size()));
  for (auto const &s : l.sections)
    w.i32(1).jstring(s.text).jstring(s.face).i32(s.points).u32(s.colour).i32(s.align).f64(s.spacing);
}

// int32 version, name, SQL text, and from version 3 the layout.
inline void QueryRecord(ByteWriter &w, int version, std::wstring const &name, std::wstring const &sql,
                        Layout const &layout = Layout()) {
  w.i32(version).jstring(name).jstring(sql);
  if (version >= 3) LayoutRecord(w, layout);
}

// The header ("Tolvaran Query", 1, 0), int32 1, the record.
inline ByteWriter QueryFile(std::wstring const &name, std::wstring const &sql, Layout const &layout = Layout(),
                            int recordVersion = 3) {
  ByteWriter w;
  w.fileHeader(L"Tolvaran Query", 1, 0);
  w.i32(1);
  QueryRecord(w, recordVersion, name, sql, layout);
  return w;
}

struct SqlOptions {
  int editorLines = 15, editorChars = 80, resultRows = 15;
  int sectionLines[6] = {5, 8, 8, 10, 6, 2}; // title, report header, page header, page footer, report footer, version
  double margins[4] = {0.75, 0.5, 0.5, 0.25};
  int separators = 1;
  std::vector<std::wstring> recent, quick;
  std::wstring oldTexts[2] = {L"old one", L"old two"}; // version 1 only
};

inline void StringList(ByteWriter &w, std::vector<std::wstring> const &list) {
  w.count(static_cast<int64_t>(list.size()));
  for (auto const &s : list) w.jstring(s);
}

// The header ("SQL Options", version, 0), then the fields the version has.
inline ByteWriter SqlOptionsFile(SqlOptions const &o, int version = 3) {
  ByteWriter w;
  w.fileHeader(L"SQL Options", version, 0);
  w.i32(o.editorLines).i32(o.editorChars).i32(o.resultRows);
  if (version >= 3)
    for (int n : o.sectionLines) w.i32(n);
  if (version == 1) w.jstring(o.oldTexts[0]).jstring(o.oldTexts[1]);
  if (version >= 2) {
    for (double m : o.margins) w.f64(m);
    w.i32(o.separators);
    StringList(w, o.recent);
    StringList(w, o.quick);
  }
  return w;
}

} // namespace sqlbytes
