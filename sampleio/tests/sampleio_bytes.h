// Byte writers for sampleio's file fixtures, laid out field by field from the
// record layouts and sharing no code with the library, so that a mistake made
// in both places cannot pass unseen.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace fixture {

// Lookup-table records, newest versions unless a version is given.

inline void Equip(ByteWriter &w, std::wstring const &type, std::wstring const &serial) {
  // The leading 1 is the record's own version number. Pusher, tester and robot all go out in this
  // layout, one after another, so their order in HeaderRecord is what tells them apart.
  w.i32(1).jstring(type).jstring(serial);
}

inline void Standard(ByteWriter &w, std::wstring const &type, std::wstring const &serial, int value) {
  w.i32(1).jstring(type).jstring(serial).i32(value);
}

// Strings start empty and lengths at 0, so a test sets just the fields it cares about. The two
// lengths are whole numbers here, while the version 1 writer takes them as separate floats.
struct Probe {
  std::wstring vendor, type, serial, desc;
  int ext_length = 0, size = 0;
  std::wstring model;
  int shaft_length = 0;
  std::wstring ext_type, shaft_serial, ref_shaft_serial, slip_serial, ext_vendor, ref_serial;
};

// Versions 2 to 6; version 1 has its own writer below.
inline void ProbeRecord(ByteWriter &w, Probe const &p, int version = 6) {
  // Later versions append to the end, so the conditions stack. Version 4, for example, writes up
  // to model, then shaft_length and ext_type, and stops before the three serials.
  w.i32(version).jstring(p.vendor).jstring(p.type).jstring(p.serial).jstring(p.desc);
  w.i32(p.ext_length).i32(p.size).jstring(p.model);
  if (version >= 3) w.i32(p.shaft_length);
  if (version >= 4) w.jstring(p.ext_type);
  if (version >= 5) w.jstring(p.shaft_serial).jstring(p.ref_shaft_serial).jstring(p.slip_serial);
  if (version >= 6) w.jstring(p.ext_vendor).jstring(p.ref_serial);
}

// Here p supplies just the four strings. Its ext_length, size and model are ignored, because this
// layout stores two floats in place of the whole numbers and has no model.
inline void ProbeRecordV1(ByteWriter &w, Probe const &p, float extLength, float headInches) {
  w.i32(1).jstring(p.vendor).jstring(p.type).jstring(p.serial).jstring(p.desc).f32(extLength).f32(headInches);
}

inline void Exten(ByteWriter &w, std::wstring const &vendor, std::wstring const &type, int length) {
  w.i32(1).jstring(vendor).jstring(type).i32(length);
}

struct Site {
  std::wstring owner, code;
  int unit = 1;
  std::wstring comp;
  int time_zone = -5;
};

// The filler strings are not empty, so a reader that fails to step over the first one takes its
// bytes for time_zone. The two trailing floats belong to version 2 alone; version 1 ends with the
// second filler string.
inline void SiteRecord(ByteWriter &w, Site const &s, int version = 3) {
  w.i32(version).jstring(s.owner).jstring(s.code).i32(s.unit).jstring(s.comp);
  if (version <= 2) w.jstring(L"dropped after component");
  w.i32(s.time_zone);
  if (version <= 2) w.jstring(L"dropped after zone");
  if (version == 2) w.f32(1.5f).f32(2.5f);
}

inline void User(ByteWriter &w, std::wstring const &name, std::wstring const &id, std::wstring const &level) {
  w.i32(2).jstring(name).jstring(id).jstring(level);
}

// Version 1 stores the name in three parts where version 2 has a single string, so a reader must
// branch on the version before it reads any text.
inline void UserV1(ByteWriter &w, std::wstring const &first, std::wstring const &middle, std::wstring const &last,
                   std::wstring const &id, std::wstring const &level) {
  w.i32(1).jstring(first).jstring(middle).jstring(last).jstring(id).jstring(level);
}

struct Motor {
  std::wstring model;
  double diam = 0;
  int max_rpm = 0, ir_comp = 0;
  double current = 0, volts = 0;
  std::wstring desc;
};

// ir_comp sits in the middle of the record, not at its end. Reading a version 1 record by the
// version 2 layout would therefore shift current, volts and desc by four bytes.
inline void MotorRecord(ByteWriter &w, Motor const &m, int version = 2) {
  w.i32(version).jstring(m.model).f64(m.diam).i32(m.max_rpm);
  if (version >= 2) w.i32(m.ir_comp);
  w.f64(m.current).f64(m.volts).jstring(m.desc);
}

inline void Material(ByteWriter &w, std::wstring const &name, double conductivity) {
  w.i32(1).jstring(name).f64(conductivity);
}

// With version 1 the equiv argument is silently left out.
inline void Oper(ByteWriter &w, std::wstring const &code, std::wstring const &equiv, int version = 2) {
  w.i32(version).jstring(code);
  if (version >= 2) w.jstring(equiv);
}

// Channel records: every field, written by the version's layout.
struct Chan {
  // Most of these are wider than the 16 bits they are stored in, so a test must choose values that
  // fit: 0 to 65535, or -32768 to 32767 for coil_gain.
  int num = 0, type = 2, index = 0, offset = 0, size = 0;
  unsigned freq = 0;
  int span = 1000;
  double y_factor = 1.0;
  int rot = 0, tester_coil = 1, probe_coil = 1, slot = 0, slice = 0, driver = 0;
  float drive_gain = 1.0f;
  int coil_gain = 0, coil_mode = 0;
};

// Version 6 comes to 48 bytes: 16 up to tester_coil, 2 each for probe_coil, slot and coil_mode, 8
// for y_factor, 12 for the six values after it, 4 for drive_gain and 2 for coil_gain.
inline void ChanRecord(ByteWriter &w, Chan const &c, int version = 6) {
  w.i32(version).u16(c.num).u32(c.freq).u16(c.span).u16(c.rot).u16(c.tester_coil);
  if (version >= 6) w.u16(c.probe_coil);
  w.u16(c.slot);
  // Version 2 has both this word and coil_mode, so a reader that forgets to skip it gets 0xBEEF as
  // the mode.
  if (version <= 2) w.u16(0xBEEF); // dropped
  if (version >= 2) w.u16(c.coil_mode);
  if (version >= 4) w.f64(c.y_factor);
  if (version >= 5)
    w.u16(c.type).u16(c.index).u16(c.offset).u16(c.size).u16(c.slice).u16(c.driver).f32(c.drive_gain).i16(
        c.coil_gain);
}

// The raw data header record, every field named as in the record.
struct Header {
  // These three are written as given and never computed from the bytes, so they need not match the
  // real file.
  unsigned file_size = 0, data_offset = 0, num_sample = 0;
  Site site;
  Probe probe;
  std::wstring pusher_type, pusher_serial, tester_type, tester_serial, robot_type, robot_serial;
  std::wstring oper_name[2], oper_id[2], oper_level[2];
  std::wstring file_name, soft_rev;
  std::wstring outage_name = L"1"; // version 3 on
  unsigned outage_number = 1;      // versions 1 and 2
  int outage_date = 0;
  unsigned cal_num = 1;
  int leg = 1;                 // version 3 on
  std::wstring leg_text = L"HOT"; // versions 1 and 2
  unsigned entry_number = 0xFFFFFFFF, row = 1, col = 1, sec = 0, is_std = 0;
  int zone_offset = 0;
  int acq_time = 0;
  int pusher_dir = -1;
  float probe_speed = 24.0f;
  unsigned rpc_rpm = 0, sample_rate = 0, bytes_per_sample = 0;
  std::wstring config_name, conv_format, conv_file_name;
  int conv_byte_order = 1;
  // HeaderRecord reads indexes 0 to 3 of each entry without a check, so a shorter entry is out of
  // bounds.
  std::vector<std::vector<unsigned>> coils; // versions 1 and 2: four values each
  std::vector<Chan> chans;
  // Channel records carry their own version, independent of the header's, and one value serves the
  // whole list.
  int chan_version = 6;
  struct Std {
    std::wstring type, serial;
    int value;
  };
  std::vector<Std> stds;
  std::wstring procedure, comment;
  int disk = 0, disk_letter = 0;
  // Counts as written; -1 writes the list's own size.
  long long num_chan = -1, num_std = -1, num_coil = -1;
};

// The version chosen here governs the header's own fields. Site, probe and user records inside it
// are written in their newest layouts whatever it is.
inline void HeaderRecord(ByteWriter &w, Header const &h, int version = 5) {
  w.i32(version).u32(h.file_size).u32(h.data_offset).u32(h.num_sample);
  SiteRecord(w, h.site);
  ProbeRecord(w, h.probe);
  Equip(w, h.pusher_type, h.pusher_serial);
  Equip(w, h.tester_type, h.tester_serial);
  Equip(w, h.robot_type, h.robot_serial);
  User(w, h.oper_name[0], h.oper_id[0], h.oper_level[0]);
  if (version >= 4) User(w, h.oper_name[1], h.oper_id[1], h.oper_level[1]);
  w.jstring(h.file_name).jstring(h.soft_rev);
  if (version >= 3)
    w.jstring(h.outage_name);
  else
    w.u32(h.outage_number);
  w.i32(h.outage_date).u32(h.cal_num);
  if (version >= 3)
    w.i32(h.leg);
  else
    w.jstring(h.leg_text);
  w.u32(h.entry_number).u32(h.row).u32(h.col).u32(h.sec).u32(h.is_std);
  w.i32(h.zone_offset).i32(h.acq_time).i32(h.pusher_dir).f32(h.probe_speed).u32(h.rpc_rpm);
  if (version <= 4) w.u32(0xDEAD0001);
  w.u32(h.sample_rate).u32(h.bytes_per_sample);
  w.jstring(h.config_name).jstring(h.conv_format).jstring(h.conv_file_name);
  if (version >= 2) w.i32(h.conv_byte_order);
  if (version <= 4) w.u32(0xDEAD0002);
  if (version <= 2) {
    // An override changes the count but not the records behind it: num_chan = 1000 with two
    // channels writes 1000 followed by two records. The counts are long long so that 0xFFFFFFFF
    // stays distinct from -1.
    w.count(h.num_coil >= 0 ? h.num_coil : static_cast<long long>(h.coils.size()), 64);
    for (auto const &c : h.coils) w.i32(1).u32(c[0]).u32(c[1]).u32(c[2]).u32(c[3]);
  }
  w.count(h.num_chan >= 0 ? h.num_chan : static_cast<long long>(h.chans.size()), 1024);
  // This word stands between the channel count and the first channel, so a reader must skip it
  // after taking the count.
  if (version <= 4) w.u32(0xDEAD0003);
  for (auto const &c : h.chans) ChanRecord(w, c, h.chan_version);
  w.count(h.num_std >= 0 ? h.num_std : static_cast<long long>(h.stds.size()), 3);
  for (auto const &s : h.stds) Standard(w, s.type, s.serial, s.value);
  if (version >= 3) w.jstring(h.procedure).jstring(h.comment).i32(h.disk).i32(h.disk_letter);
}

// A raw data file: the toolkit header "EC Data File" 1.0 and the record.
inline ByteWriter DataFile(Header const &h, int version = 5) {
  // The bytes are returned by value, so a caller can save them, compare them with a written file
  // or cut them short.
  ByteWriter w;
  w.fileHeader(L"EC Data File", 1, 0);
  HeaderRecord(w, h, version);
  return w;
}

} // namespace fixture
