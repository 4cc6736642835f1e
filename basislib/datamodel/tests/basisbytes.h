// Byte writers for the data model's records, laid out field by field from the
// record tables and sharing no code with the library: measurements, balls,
// curves, channels, colour schemes, summaries and data-set options.
#pragma once
#include "../../../sampleio/tests/sampleio_bytes.h"
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace basisbytes {

struct Ball {
  int point = -1;
  uint32_t color = 255;
  int size = 3;
};

// Four 32-bit fields, 16 bytes a ball, with a fixed 1 in front.
inline void BallRecord(ByteWriter &w, Ball const &b) { w.i32(1).i32(b.point).u32(b.color).i32(b.size); }

struct MeasRec {
  std::wstring type, text;
  double volts = 0, angle = 0;
  int amplitude = 0;
  std::vector<Ball> balls;
  long long count = -1; // -1: the list's own size
};

inline void MeasRecord(ByteWriter &w, MeasRec const &m) {
  w.i32(1).jstring(m.type).jstring(m.text).f64(m.volts).f64(m.angle).i32(m.amplitude);
  // A count of 0 or more is written as given even when it disagrees with the balls that follow:
  // count = 5 with an empty list writes 5 and no ball at all. Only a negative count falls back to
  // the list's size.
  w.count(m.count >= 0 ? m.count : static_cast<long long>(m.balls.size()));
  for (auto const &b : m.balls) BallRecord(w, b);
}

struct CurveRec {
  int version = 2;
  int flag = 0; // version 2 on
  std::wstring type = L"ZQA", desc;
  std::vector<uint8_t> block;
};

inline void CurveRecord(ByteWriter &w, CurveRec const &c) {
  w.i32(c.version);
  // A version 1 record goes straight from its version to the type text.
  if (c.version >= 2) w.i32(c.flag);
  w.jstring(c.type).jstring(c.desc).count(static_cast<int64_t>(c.block.size())).bytes(c.block);
}

struct ChannelRec {
  int version = 6;
  std::wstring type = L"RAW";
  int number = 0, type_number = 0, rotation = 0, span = 1000, freq = 0, test_coil = 1;
  int probe_coil = 1; // version 6 on
  int context = 0;
  double volts_per_unit = 0.01;
  int data_offset = 0, curve_num = -1;
  MeasRec meas;
  int pcnt = 0;
  std::vector<uint8_t> block;
  std::vector<CurveRec> curves;
  int coil_mode = 0;     // version 2 on
  bool fixed_bal = false; // version 3 on
  int saved_x = 0, saved_y = 0; // 16-bit in versions 3 and 4, 32-bit from 5
  double y_factor = 1.0; // version 4 on
  int aux_code = 0;      // version 5 on
};

// Later versions mostly add to the end, after the curves, but probe_coil of version 6 sits in the
// middle, so every field behind it moves by four bytes. The tail after the curves takes 0 bytes in
// version 1, 4 in version 2, 9 in version 3, 17 in version 4 and 23 from version 5 on. The order
// of these lines is the layout itself; moving one changes the bytes.
inline void ChannelRecord(ByteWriter &w, ChannelRec const &c) {
  w.i32(c.version).jstring(c.type);
  w.i32(c.number).i32(c.type_number).i32(c.rotation).i32(c.span).i32(c.freq).i32(c.test_coil);
  if (c.version >= 6) w.i32(c.probe_coil);
  w.i32(c.context).f64(c.volts_per_unit).i32(c.data_offset).i32(c.curve_num);
  MeasRecord(w, c.meas);
  w.i32(c.pcnt).count(static_cast<int64_t>(c.block.size())).bytes(c.block);
  w.count(static_cast<int64_t>(c.curves.size()));
  for (auto const &k : c.curves) CurveRecord(w, k);
  if (c.version >= 2) w.i32(c.coil_mode);
  if (c.version >= 3) w.u8(c.fixed_bal ? 1 : 0);
  if (c.version == 3 || c.version == 4) w.i16(c.saved_x).i16(c.saved_y);
  // Takes the place of the 16-bit pair and is never written beside it; both forms come before
  // y_factor.
  if (c.version >= 5) w.i32(c.saved_x).i32(c.saved_y);
  if (c.version >= 4) w.f64(c.y_factor);
  // Held as an int but written as 16 bits, so a test value has to fit those.
  if (c.version >= 5) w.i16(c.aux_code);
}

inline void ColorSchemeRecord(ByteWriter &w, std::vector<uint32_t> const &colors) {
  w.i32(1).count(static_cast<int64_t>(colors.size()));
  for (uint32_t c : colors) w.u32(c);
}

struct SummaryRec {
  int version = 2;
  std::wstring text;
  fixture::Header header;
};

inline void SummaryRecord(ByteWriter &w, SummaryRec const &s) {
  w.i32(s.version);
  // Only version 1 has this 32-bit value between the version and the text.
  if (s.version == 1) w.i32(0x5EED);
  w.jstring(s.text);
  fixture::HeaderRecord(w, s.header);
}

struct DataSetOptionRec {
  int version = 3;
  std::wstring auto_loc_file;
  SummaryRec summary; // version 2 on
  std::wstring data_dir = L"ecdata\\", format_name = L"Tolvaran"; // version 3 on
};

inline void DataSetOptionRecord(ByteWriter &w, DataSetOptionRec const &o) {
  w.i32(o.version).jstring(o.auto_loc_file);
  // The summary carries a version of its own, set apart from the option record's: a version 3
  // option may hold a version 1 summary.
  if (o.version >= 2) SummaryRecord(w, o.summary);
  if (o.version >= 3) w.jstring(o.data_dir).jstring(o.format_name);
}

// "config\analysis\dataset.opt": the option header "DataSet Options" 1, four records.
inline ByteWriter DataSetOptionsFile(std::vector<DataSetOptionRec> const &records) {
  // No count goes between the file header and the records; the file holds as many as the vector
  // does, so the caller has to pass the full set.
  ByteWriter w;
  w.fileHeader(L"DataSet Options", 1, 0);
  for (auto const &r : records) DataSetOptionRecord(w, r);
  return w;
}

} // namespace basisbytes
