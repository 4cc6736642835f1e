// Rule-set files ("Auto Rule Set") and the options file written field by
// field from their record layouts, for fixtures of every version.
#pragma once
#include <testsupport/bytes.h>
#include <tavik/jstring.h>
#include <algorithm>
#include <string>
#include <vector>

namespace rulebytes {

// Turns in-memory records into the bytes of a rule-set or options file, so that a test can change
// a few defaults and get a matching file. RuleSetFile writes the header and the sort's own fields,
// then passes its one ByteWriter down through WriteCategory to WriteLoc and WriteRule, so the
// order of the calls is the file layout. Categories and rules carry their own version numbers, and
// their writers leave out the fields that are newer.
struct Loc {
  std::wstring landmark;
  float offset = 0;
  int point = -1;
  float pos = 0;
};

struct RuleRec {
  int version = 2;
  int on = 1;
  std::wstring meas = L"Vpp";
  int chan = 0, isNot = 0, type = 0;
  double from = 0, to = 0;
  int reseg = 0; // version 2 and later
};

struct CategoryRec {
  int version = 6;
  int on = 1;
  std::wstring name, region = L"All";
  int ubend = 0;
  Loc from, to;
  std::wstring code = L"NDD";
  int reportChan = 0;
  std::wstring meas = L"Vpp";
  int dumpScreen = 0, supress = 1;
  int chan = 0, delta = 3, minSep = 10, type = 0, thresh = 20, thresh2 = 3;
  int sp = 30, prevNext = 1, showTicks = 0; // 3 and later
  int ts = 30, avb = 30;                    // 4 and later
  int bw = 30, vs = 30;                     // 5 and later
  int landmarkSet = 0;                      // 6 and later
  std::vector<RuleRec> rules;
};

struct SortRec {
  int version = 3;
  int modified = 0; // seconds since 1970
  std::wstring creator, model, password;
  std::vector<CategoryRec> categories;
};

inline void WriteLoc(ByteWriter &w, Loc const &l) {
  w.i32(1).jstring(l.landmark).f32(l.offset).i32(l.point).f32(l.pos);
}

inline void WriteRule(ByteWriter &w, RuleRec const &r) {
  w.i32(r.version).i32(r.on).jstring(r.meas).i32(r.chan).i32(r.isNot).i32(r.type).f64(r.from).f64(r.to);
  // The rule's own version decides, not its category's, so a version 6 category can hold version 1
  // rules that end after the two doubles.
  if (r.version >= 2) w.i32(r.reseg);
}

inline void WriteCategory(ByteWriter &w, CategoryRec const &c) {
  w.i32(c.version).i32(c.on).jstring(c.name).jstring(c.region).i32(c.ubend);
  WriteLoc(w, c.from);
  WriteLoc(w, c.to);
  w.jstring(c.code).i32(c.reportChan).jstring(c.meas).i32(c.dumpScreen);
  // Sits between older fields, not at the end: in a version 1 category chan follows dumpScreen
  // directly.
  if (c.version >= 2) w.i32(c.supress);
  w.i32(c.chan).i32(c.delta).i32(c.minSep).i32(c.type).i32(c.thresh).i32(c.thresh2);
  // The version tests add up: version 4 writes these three and ts and avb, but stops before bw.
  if (c.version >= 3) w.i32(c.sp).i32(c.prevNext).i32(c.showTicks);
  if (c.version >= 4) w.i32(c.ts).i32(c.avb);
  if (c.version >= 5) w.i32(c.bw).i32(c.vs);
  if (c.version >= 6) w.i32(c.landmarkSet);
  // Written even without rules, as a zero count, since the rules follow it with no end mark.
  w.count(static_cast<int64_t>(c.rules.size()));
  for (RuleRec const &r : c.rules) WriteRule(w, r);
}

inline ByteWriter RuleSetFile(SortRec const &s) {
  ByteWriter w;
  w.fileHeader(L"Auto Rule Set", 1, 0);
  // The sort's version is stored as given but selects nothing here: any value yields the same five
  // fields.
  w.i32(s.version).i32(s.modified).jstring(s.creator).jstring(s.model).jstring(s.password);
  w.count(static_cast<int64_t>(s.categories.size()));
  for (CategoryRec const &c : s.categories) WriteCategory(w, c);
  return w;
}

struct OptionsRec {
  bool enterNdd = false, onStandard = false, onError = false, onMessage = false, onConfigChange = true,
       onZeroLength = false, onLocateError = true;
  int maxCalls = 1000;
  bool reserved = true, clearExisting = false;
  std::wstring sortFile;
};

inline ByteWriter OptionsFile(OptionsRec const &o) {
  ByteWriter w;
  w.fileHeader(L"Auto Rule-Based Options", 1, 0);
  w.u8(o.enterNdd).u8(o.onStandard).u8(o.onError).u8(o.onMessage).u8(o.onConfigChange).u8(o.onZeroLength);
  w.u8(o.onLocateError).i32(o.maxCalls).u8(o.reserved).u8(o.clearExisting).jstring(o.sortFile);
  return w;
}

// Whether the bytes hold the text's UTF-16 units (a password in clear, say).
inline bool Contains(std::vector<uint8_t> const &bytes, std::wstring const &text) {
  // Low byte first, so "A" (0x41) becomes 41 00. The search then tries each byte offset, odd ones
  // too, because strings in the file need not start at an even one.
  std::vector<uint8_t> units;
  for (wchar_t ch : text) {
    units.push_back(static_cast<uint8_t>(ch & 0xFF));
    units.push_back(static_cast<uint8_t>(ch >> 8));
  }
  return std::search(bytes.begin(), bytes.end(), units.begin(), units.end()) != bytes.end();
}

inline std::wstring Wide(JString const &s) { return std::wstring(static_cast<wchar_t *>(s), s.length()); }

} // namespace rulebytes
