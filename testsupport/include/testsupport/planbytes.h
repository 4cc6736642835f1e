// Option files of the plan editor and the report import, written field by
// field from their record layouts: "config\dbms\plan.opt" (the file header,
// two flags and the string list of incomplete codes) and
// "config\dbms\report_import.opt" (three reserved values and the toolkit's
// print-settings record).
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace planbytes {

inline ByteWriter PlanOptionFile(bool probeRequired, bool extentRequired, std::vector<std::wstring> const &codes) {
  ByteWriter w;
  w.fileHeader(L"Plan Options", 1, 0);
  w.u8(probeRequired).u8(extentRequired).count(static_cast<int64_t>(codes.size()), 1000000);
  for (auto const &c : codes) w.jstring(c);
  return w;
}

// One printed section of the print-settings record.
struct PrintSection {
  std::wstring text, font = L"Arial";
  int pointSize = 10;
  uint32_t colour = 0;
  int align = 0;
  double spacing = 0.1;
};

struct PrintSettings {
  double left = 0.5, top = 0.5, right = 0.5, bottom = 0.5;
  int separators = 1;
  std::vector<PrintSection> sections = std::vector<PrintSection>(7);
};

inline void PrintSettingsRecord(ByteWriter &w, PrintSettings const &p) {
  w.i32(1).f64(p.left).f64(p.top).f64(p.right).f64(p.bottom).i32(p.separators);
  w.i32(static_cast<int>(p.sections.size()));
  for (PrintSection const &s : p.sections)
    w.i32(1).jstring(s.text).jstring(s.font).i32(s.pointSize).u32(s.colour).i32(s.align).f64(s.spacing);
}

inline ByteWriter ReportImportOptionFile(std::wstring const &text, int value, bool flag, PrintSettings const &p) {
  ByteWriter w;
  w.fileHeader(L"ReportImport Options", 1, 0);
  w.jstring(text).i32(value).u8(flag);
  PrintSettingsRecord(w, p);
  return w;
}

} // namespace planbytes
