// Component files written byte by byte from the record layouts, for every model
// version, without the library's own code: a fixture built here cannot share a
// mistake with the reader or writer under test.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace cmpbytes {

// Describes a component file as plain records and writes them in file order. A test fills a
// ModelRec and passes it to File, which writes the header and hands over to Model; that calls one
// Write function per list entry. The model has a version and several record kinds have their own,
// so a test can mix old records into a newer file. Fields that a version lacks are left out on
// writing, even when the record holds a value.
struct LandmarkRec {
  int version = 4;
  std::wstring type, name;
  int leg = -1;
  std::wstring legText; // version 1 names the leg
  float dist = 0, angle = 0;
  short firstRow = 1, lastRow = 999;
  float offset = 0;
  std::wstring subType;
  bool required = true;
};

// The defaults give row 1, column 1 in section 0 and group 0, so a test sets just the fields it is
// about.
struct TubeRec {
  int version = 4;
  short row = 1, col = 1, sec = 0, group = 0;
  float cx = 0, cy = 0, ox = 0, oy = 0;
  float stLen = 0, ubendLen = 0;
  short gridRow = 0, gridCol = 0;
  bool periph = false;
  int landmarkSet = 0;
};

struct SymbolRec {
  float x = 0, y = 0;
  wchar_t sym = 0;
  uint32_t color = 0;
};

struct TickRec {
  int version = 3;
  int axis = 0, bracket = 1;
  short row = 1, col = 1, sec = 0, group = -1;
  float pts[6] = {};
};

struct SecPlaceRec {
  double x = 0, y = 0, size = 0;
};

// Version 1 writes pitchKind but neither pitch nor angles, so those fields matter from version 2
// on.
struct GroupRec {
  int version = 3;
  float angle = 0, ox = 0, oy = 0;
  int pitchKind = 0;
  int xorient = 1, yorient = 1, numMode = 1;
  short sec = 0;
  int numRows = 45, numCols = 100, firstRow = 1;
  double pitch = 1.0, angle1 = 90, angle2 = 45, tubeId = 0.75, tubeOd = 0.8;
  std::wstring material;
  int landmarkSet = 0;
};

struct StraightRec {
  int firstRow = 1, lastRow = 1;
  double base = 0, perRow = 0;
};

struct AttribRec {
  std::wstring name;
  double value = 0;
};

struct ModelRec {
  // In file order: model, row, column and section name, component type, inlet, outlet, units.
  std::wstring texts[8] = {L"", L"ROW", L"TUB", L"", L"Heat Exchanger", L"INLET", L"OUTLET", L""};
  // baf, tsp, bw thickness, vs, bw angle, bw base, bw pos, row1 rad, square bend rad
  float shape[9] = {2, 1, 2, 2, 0, 0, 0, 0, 10};
  int firstSquareUbend = 999;
  int xorient = 1, yorient = 1;
  std::vector<AttribRec> attribs;                   // version 4 only
  // Starts with one empty set, since older versions take set 0 without asking whether it exists.
  std::vector<std::vector<LandmarkRec>> sets{{}};   // before version 7 only the first
  std::vector<TubeRec> tubes;
  std::vector<SymbolRec> symbols;
  std::vector<TickRec> ticks;
  std::vector<std::wstring> labels[3];
  std::vector<SecPlaceRec> secPlaces;               // version 7
  int drawSecLabels = 0, useTubeLabels = 0;         // version 3 on
  std::vector<GroupRec> groups;                     // version 2 on
  std::vector<StraightRec> straights;               // version 6 on
  bool ubend = false;                               // version 6 on

  // A damaged file: the named list's count is written as badValue.
  std::string badList;
  // Written in place of the true count while the entries still follow as they are, so the count
  // alone is wrong.
  int badValue = 0;
};

inline void WriteLandmark(ByteWriter &w, LandmarkRec const &l) {
  w.i32(l.version).jstring(l.type).jstring(l.name);
  // The leg changes its form here, from a text to a number, at the same place in the record.
  if (l.version >= 2)
    w.i32(l.leg);
  else
    w.jstring(l.legText);
  w.f32(l.dist).f32(l.angle).i16(l.firstRow).i16(l.lastRow);
  if (l.version >= 3) w.f32(l.offset);
  // Sub type and required flag came together, so a version 3 record ends with the offset.
  if (l.version >= 4) w.jstring(l.subType).u8(l.required ? 1 : 0);
}

inline void WriteTube(ByteWriter &w, TubeRec const &t) {
  w.i32(t.version).i16(t.row).i16(t.col).i16(t.sec).i16(t.group).f32(t.cx).f32(t.cy);
  // The offsets sit between the centre and the lengths and not at the end, so a reader must know
  // the version before it gets to the lengths.
  if (t.version >= 4) w.f32(t.ox).f32(t.oy);
  w.f32(t.stLen).f32(t.ubendLen);
  if (t.version >= 2) w.i16(t.gridRow).i16(t.gridCol);
  if (t.version >= 3) w.u8(t.periph ? 1 : 0);
  if (t.version >= 4) w.i32(t.landmarkSet);
}

// Symbols have a single record version, and the character takes 16 bits.
inline void WriteSymbol(ByteWriter &w, SymbolRec const &s) { w.i32(1).f32(s.x).f32(s.y).u16(s.sym).u32(s.color); }

inline void WriteTick(ByteWriter &w, TickRec const &t) {
  w.i32(t.version).i32(t.axis).i32(t.bracket).i16(t.row).i16(t.col).i16(t.sec);
  // Without a group in the record, loading has to find it through the tube that the tick names.
  if (t.version >= 3) w.i16(t.group);
  for (float p : t.pts) w.f32(p);
}

inline void WriteGroup(ByteWriter &w, GroupRec const &g) {
  w.i32(g.version).f32(g.angle).f32(g.ox).f32(g.oy).i32(g.pitchKind).i32(g.xorient).i32(g.yorient).i32(g.numMode);
  // A version 1 group ends after the numbering mode.
  if (g.version >= 2) {
    w.i16(g.sec).i32(g.numRows).i32(g.numCols).i32(g.firstRow);
    w.f64(g.pitch).f64(g.angle1).f64(g.angle2).f64(g.tubeId).f64(g.tubeOd).jstring(g.material);
  }
  if (g.version >= 3) w.i32(g.landmarkSet);
}

// The list's name picks the count to damage. The same names appear in the error texts that the
// tests expect, so they must match on both sides.
inline void Count(ByteWriter &w, ModelRec const &m, char const *list, size_t n) {
  w.count(m.badList == list ? m.badValue : static_cast<int32_t>(n), std::string(list) == "group" ? 1000 : 0);
}

// The model as a file of the given model version writes it (values that later
// versions dropped are written as recognisable junk that readers must skip).
inline void Model(ByteWriter &w, ModelRec const &m, int version) {
  w.i32(version);
  for (auto const &t : m.texts) w.jstring(t);
  // Five dropped values in versions 1 to 3, then two more up to version 6 and another up to 3. The
  // patterns would show at once if a reader took them for real data.
  if (version <= 3) w.i32(0x5A5A5A5A).f32(-1.5f).f32(-2.5f).f32(-3.5f).f32(-4.5f);
  if (version < 7) w.i32(0x6B6B6B6B).i32(0x7C7C7C7C);
  if (version <= 3) w.i32(0x0D0D0D0D);
  // Version 4 has no fixed shape block: it stores such numbers by name in the attribute list
  // further down.
  if (version != 4) {
    for (float f : m.shape) w.f32(f);
    w.i32(m.firstSquareUbend);
  }
  if (version >= 4) w.i32(m.xorient).i32(m.yorient);
  if (version == 4) {
    Count(w, m, "attribute", m.attribs.size());
    for (auto const &a : m.attribs) w.i32(1).jstring(a.name).f64(a.value);
  }
  // From version 7 on there is a list of sets, each with its own version and landmark list; before
  // that the landmarks of the first set stand alone.
  if (version >= 7) {
    Count(w, m, "landmark set", m.sets.size());
    for (auto const &set : m.sets) {
      w.i32(1);
      Count(w, m, "landmark", set.size());
      for (auto const &l : set) WriteLandmark(w, l);
    }
  } else {
    auto const &set = m.sets.at(0);
    Count(w, m, "landmark", set.size());
    for (auto const &l : set) WriteLandmark(w, l);
  }
  Count(w, m, "tube", m.tubes.size());
  for (auto const &t : m.tubes) WriteTube(w, t);
  Count(w, m, "symbol", m.symbols.size());
  for (auto const &s : m.symbols) WriteSymbol(w, s);
  Count(w, m, "tick", m.ticks.size());
  for (auto const &t : m.ticks) WriteTick(w, t);
  // Row, column, section: the same order as the axis numbers 0, 1 and 2.
  char const *labelLists[3] = {"row label", "column label", "section label"};
  for (int i = 0; i < 3; ++i) {
    Count(w, m, labelLists[i], m.labels[i].size());
    for (auto const &text : m.labels[i]) w.jstring(text);
  }
  if (version >= 7) {
    Count(w, m, "section label place", m.secPlaces.size());
    for (auto const &p : m.secPlaces) w.i32(1).f64(p.x).f64(p.y).f64(p.size);
  }
  if (version >= 3) w.i32(m.drawSecLabels).i32(m.useTubeLabels);
  if (version >= 2) {
    Count(w, m, "group", m.groups.size());
    for (auto const &g : m.groups) WriteGroup(w, g);
  }
  if (version >= 6) {
    Count(w, m, "straight length", m.straights.size());
    for (auto const &s : m.straights) w.i32(1).i32(s.firstRow).i32(s.lastRow).f64(s.base).f64(s.perRow);
    // One byte at the very end of the file from version 6 on.
    w.u8(m.ubend ? 1 : 0);
  }
}

// A whole component file: header "GenFile" 1.0, then the model.
inline ByteWriter File(ModelRec const &m, int version) {
  ByteWriter w;
  w.fileHeader(L"GenFile", 1, 0);
  Model(w, m, version);
  return w;
}

} // namespace cmpbytes
