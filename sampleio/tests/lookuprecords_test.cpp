/*
 * Checks the stored form and the in-memory rules of the lookup record types. For writing, a
 * fixture function lays out the expected bytes from plain values, and WrittenBytes gives what the
 * record itself wrote. For reading, the fixture's bytes go through ReadFromBytes into a record
 * whose fields are then inspected; a version argument or a separate V1 function produces the older
 * layouts. The other tests cover defaults, validity and equality without files. Tests that touch
 * the disk make their own TempDir, so none depends on files left by another.
 */
#include <testsupport/recordio.h>
#include "sampleio_bytes.h"
#include <gtest/gtest.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jexception.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
std::string Text(JString const &s) { return static_cast<char const *>(s); }

// Must stay equal, value for value, to FullProbeInfo below: one supplies the expected bytes, the
// other the record under test. No two fields hold the same value, so two fields written in swapped
// order show up as a difference.
fixture::Probe FullProbe() {
  fixture::Probe p;
  p.vendor = L"Vend";
  p.type = L"Bobbin";
  p.serial = L"H-17";
  p.desc = L"desc";
  p.ext_length = 40;
  p.size = 720;
  p.model = L"M1";
  p.shaft_length = 65;
  p.ext_type = L"ET";
  p.shaft_serial = L"S1";
  p.ref_shaft_serial = L"S2";
  p.slip_serial = L"S3";
  p.ext_vendor = L"EV";
  p.ref_serial = L"R1";
  return p;
}

// color is left at its default here, so a test can change it on one copy and know that nothing
// else differs.
ProbeInfo FullProbeInfo() {
  ProbeInfo p;
  p.vendor = "Vend";
  p.type = "Bobbin";
  p.serial = "H-17";
  p.desc = "desc";
  p.ext_length = 40;
  p.size = 720;
  p.model = "M1";
  p.shaft_length = 65;
  p.ext_type = "ET";
  p.shaft_serial = "S1";
  p.ref_shaft_serial = "S2";
  p.slip_serial = "S3";
  p.ext_vendor = "EV";
  p.ref_serial = "R1";
  return p;
}
} // namespace

TEST(LookupRecords, DefaultsAfterReset) {
  SiteInfo site;
  EXPECT_EQ(site.unit_number, 1);
  EXPECT_EQ(site.time_zone, -5);
  EXPECT_EQ(site.color, 0xFFFFFF);
  EquipInfo equip;
  EXPECT_EQ(equip.color, 0xFFFFFF);
  StandardInfo standard;
  EXPECT_EQ(standard.value, 0);
  EXPECT_EQ(standard.color, 0xFFFFFF);
  ProbeInfo probe;
  EXPECT_EQ(probe.size, 0);
  EXPECT_EQ(probe.color, 0xFFFFFF);
  MotorInfo motor;
  EXPECT_EQ(motor.volts, 0.0);
  EXPECT_EQ(motor.max_rpm, 0);
  OperType oper(JString("PRI"), JString("primary"));
  EXPECT_EQ(Text(oper.code), "PRI");
  EXPECT_EQ(Text(oper.equiv), "primary");
}

// Every record writes its newest version, field by field as laid out.
TEST(LookupRecords, WritesNewestVersionsByteForByte) {
  TempDir tmp;
  {
    EquipInfo r;
    r.type = "MIZ";
    r.serial = "0042";
    r.color = 0xE9E9E9; // memory only
    ByteWriter w;
    fixture::Equip(w, L"MIZ", L"0042");
    // The fixture is given no colour, so the bytes would no longer match if the record began to
    // write its color.
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    StandardInfo r;
    r.type = "ASME";
    r.serial = "S-1";
    r.value = -7;
    ByteWriter w;
    fixture::Standard(w, L"ASME", L"S-1", -7);
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    ProbeInfo r = FullProbeInfo();
    ByteWriter w;
    fixture::ProbeRecord(w, FullProbe());
    // gtest evaluates the streamed part only when the comparison fails, so the record is written a
    // second time only for the dump.
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get()) << HexDump(WrittenBytes(tmp, &r));
  }
  {
    ExtenInfo r;
    r.type = "T";
    r.vendor = "V";
    r.length = 12;
    ByteWriter w;
    fixture::Exten(w, L"V", L"T", 12); // the vendor comes first
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    SiteInfo r;
    r.owner_name = "Owner";
    r.site_code = "NF";
    r.unit_number = 2;
    r.comp_name = "SG-A";
    r.time_zone = -8;
    ByteWriter w;
    // The braces fill the fixture by position: owner, site code, unit, component, time zone.
    fixture::SiteRecord(w, {L"Owner", L"NF", 2, L"SG-A", -8});
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    UserInfo r;
    r.name = "Ann Lee";
    r.id = "al";
    r.level = "IIA";
    ByteWriter w;
    fixture::User(w, L"Ann Lee", L"al", L"IIA");
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    MotorInfo r;
    r.model = "RP";
    r.diam = 0.5;
    r.max_rpm = 900;
    r.ir_comp = 3;
    r.current = 1.25;
    r.volts = 24.0;
    r.desc = "d";
    fixture::Motor m{L"RP", 0.5, 900, 3, 1.25, 24.0, L"d"};
    ByteWriter w;
    fixture::MotorRecord(w, m);
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    MaterialInfo r;
    r.name = "Inconel";
    // 1.7 has no exact binary form, but both sides hold the same double, so the bytes can still be
    // compared exactly.
    r.conductivity = 1.7;
    ByteWriter w;
    fixture::Material(w, L"Inconel", 1.7);
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
  {
    OperType r(JString("PRI"), JString("primary"));
    ByteWriter w;
    fixture::Oper(w, L"PRI", L"primary");
    EXPECT_EQ(WrittenBytes(tmp, &r), w.get());
  }
}

// Version 1 holds the extension length and the size as floats. 12.6 must come out as 13, so it is
// rounded and not cut to 12; 0.72 must come out as 720, a thousand times the stored number.
TEST(LookupRecords, ProbeVersionOneConvertsItsReals) {
  TempDir tmp;
  ByteWriter w;
  fixture::Probe p = FullProbe();
  fixture::ProbeRecordV1(w, p, 12.6f, 0.72f);
  ProbeInfo r;
  EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0);
  EXPECT_EQ(r.ext_length, 13);
  EXPECT_EQ(r.size, 720);
  EXPECT_EQ(Text(r.vendor), "Vend");
  EXPECT_EQ(Text(r.desc), "desc");
  // The fixture's probe does have a model, a shaft length of 65 and the rest, so null and 0 here
  // show that version 1 carries none of them.
  EXPECT_TRUE(r.model.isNull());
  EXPECT_EQ(r.shaft_length, 0);
  EXPECT_TRUE(r.ext_type.isNull());
  EXPECT_TRUE(r.ref_serial.isNull());
}

// Each older version reads its own fields and leaves the newer ones as they were.
TEST(LookupRecords, ProbeOlderVersionsKeepWhatTheyLack) {
  TempDir tmp;
  struct Case {
    // The flags add up from version to version: 3 brings shaft_length, 4 ext_type, 5 the shaft
    // serials, 6 ref_serial. refSerial also stands for ext_vendor, which arrives in the same
    // version.
    int version;
    bool shaftLength, extType, shaftSerials, refSerial;
  } cases[] = {{2, false, false, false, false},
               {3, true, false, false, false},
               {4, true, true, false, false},
               {5, true, true, true, false},
               {6, true, true, true, true}};
  for (auto const &c : cases) {
    ByteWriter w;
    fixture::ProbeRecord(w, FullProbe(), c.version);
    ProbeInfo r;
    // These values differ from the fixture's, so a kept field can be told from one that was read.
    // At version 3, for example, shaft_length turns from -1 to 65 while ext_type stays "keep".
    r.shaft_length = -1;
    r.ext_type = "keep";
    r.slip_serial = "keep";
    r.ref_serial = "keep";
    r.ext_vendor = "keep";
    EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0) << c.version;
    EXPECT_EQ(Text(r.model), "M1") << c.version;
    EXPECT_EQ(r.size, 720) << c.version;
    EXPECT_EQ(r.shaft_length, c.shaftLength ? 65 : -1) << c.version;
    EXPECT_EQ(Text(r.ext_type), c.extType ? "ET" : "keep") << c.version;
    EXPECT_EQ(Text(r.slip_serial), c.shaftSerials ? "S3" : "keep") << c.version;
    EXPECT_EQ(Text(r.ref_serial), c.refSerial ? "R1" : "keep") << c.version;
    EXPECT_EQ(Text(r.ext_vendor), c.refSerial ? "EV" : "keep") << c.version;
  }
}

// Version 1 stores three separate names, which reading joins into one. Outer spaces go, empty
// parts add no space of their own, and each part gets one capital followed by small letters: "
// mARY" with two empty parts becomes "Mary".
TEST(LookupRecords, UserVersionOneJoinsTheNames) {
  TempDir tmp;
  struct Case {
    std::wstring first, middle, last;
    char const *name;
  } cases[] = {{L"john", L"", L"smith ", "John Smith"},
               {L"ann", L"b", L"lee", "Ann B Lee"},
               {L" mARY", L"", L"", "Mary"}};
  for (auto const &c : cases) {
    ByteWriter w;
    fixture::UserV1(w, c.first, c.middle, c.last, L"id7", L"II");
    UserInfo r;
    EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0);
    EXPECT_EQ(Text(r.name), c.name);
    EXPECT_EQ(Text(r.id), "id7");
    EXPECT_EQ(Text(r.level), "II");
  }
}

TEST(LookupRecords, SiteOlderVersionsSkipTheirDroppedFields) {
  TempDir tmp;
  // The same five values must come out of each version. If a dropped field were not skipped,
  // whatever follows it would be read from the wrong bytes.
  for (int version : {1, 2, 3}) {
    ByteWriter w;
    fixture::SiteRecord(w, {L"Own", L"NF", 3, L"SG-B", -7}, version);
    SiteInfo r;
    EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0) << version;
    EXPECT_EQ(Text(r.owner_name), "Own");
    EXPECT_EQ(Text(r.site_code), "NF");
    EXPECT_EQ(r.unit_number, 3);
    EXPECT_EQ(Text(r.comp_name), "SG-B");
    EXPECT_EQ(r.time_zone, -7) << version;
  }
}

TEST(LookupRecords, MotorAndOperTypeOlderVersions) {
  TempDir tmp;
  {
    ByteWriter w;
    // The 99 given for ir_comp must not arrive: version 1 has no such field, so the 5 set
    // beforehand stays. Correct values in the other fields show that the reader kept in step with
    // the shorter layout.
    fixture::MotorRecord(w, {L"RP", 0.5, 900, 99, 1.25, 24.0, L"d"}, 1);
    MotorInfo r;
    r.ir_comp = 5;
    EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0);
    EXPECT_EQ(r.ir_comp, 5);
    EXPECT_EQ(r.max_rpm, 900);
    EXPECT_EQ(r.current, 1.25);
    EXPECT_EQ(r.volts, 24.0);
    EXPECT_EQ(Text(r.desc), "d");
  }
  {
    ByteWriter w;
    fixture::Oper(w, L"SEC", L"", 1);
    OperType r;
    r.equiv = "kept";
    EXPECT_EQ(ReadFromBytes(tmp, w, &r), 0);
    EXPECT_EQ(Text(r.code), "SEC");
    EXPECT_EQ(Text(r.equiv), "kept");
  }
}

// A version the record never had means a damaged or foreign file.
TEST(LookupRecords, UnknownVersionIsRefused) {
  TempDir tmp;
  struct Case {
    // 0 and -1 lie below the first version, and 7 is one past the newest, 6.
    int version;
  } cases[] = {{0}, {-1}, {7}};
  for (auto const &c : cases) {
    ByteWriter w;
    fixture::ProbeRecord(w, FullProbe(), 6);
    std::vector<uint8_t> bytes = w.get();
    int32_t v = c.version;
    // The version is the first four bytes of a record, so only the number is damaged and the
    // fields behind it remain good version 6 data.
    std::memcpy(bytes.data(), &v, 4);
    ByteWriter damaged;
    damaged.bytes(bytes);
    ProbeInfo r;
    try {
      ReadFromBytes(tmp, damaged, &r);
      ADD_FAILURE() << "version " << c.version << " was read";
    } catch (TavikException &e) {
      // rfind with position 0 matches only at the start, which makes this a prefix test. The text
      // goes on with the file's path, which changes with the temporary folder.
      EXPECT_EQ(Text(e.text).rfind("Unknown ProbeInfo record version=" + std::to_string(c.version) + ".\nFile \"",
                                   0),
                0u)
          << Text(e.text);
    }
    // The refusal has to come before vendor is filled, or the caller would be left with a partly
    // read record.
    EXPECT_TRUE(r.vendor.isNull());
  }
}

TEST(LookupRecords, ShortRecordFailsWithTheEndOfFileError) {
  TempDir tmp;
  ByteWriter w;
  fixture::Equip(w, L"MIZ", L"0042");
  std::vector<uint8_t> bytes = w.get();
  bytes.resize(bytes.size() - 3);
  ByteWriter cut;
  cut.bytes(bytes);
  EquipInfo r;
  EXPECT_THROW(ReadFromBytes(tmp, cut, &r), TavikException);
}

// Fields are added one at a time, so the answer turns from false to true at the last key field.
// One of the two is not enough for a probe, an extension or a site.
TEST(LookupRecords, ValidityTests) {
  ProbeInfo probe;
  probe.type = "T";
  EXPECT_FALSE(probe.isValid());
  probe.serial = "S";
  EXPECT_TRUE(probe.isValid());

  ExtenInfo exten;
  exten.type = "T";
  EXPECT_FALSE(exten.isValid());
  exten.vendor = "V";
  EXPECT_TRUE(exten.isValid());

  SiteInfo site;
  site.site_code = "NF";
  EXPECT_FALSE(site.isValid());
  site.comp_name = "SG";
  EXPECT_TRUE(site.isValid());

  UserInfo user;
  EXPECT_FALSE(user.isValid());
  user.id = "x";
  EXPECT_TRUE(user.isValid());

  OperType oper;
  EXPECT_FALSE(oper.isValid());
  oper.code = "PRI";
  EXPECT_TRUE(oper.isValid());

  // Each row after the first spoils a single field. NaN compares false with everything, so a check
  // that rejects volts <= 0 would let it through; the condition has to be one that NaN fails.
  struct Case {
    char const *model;
    int max_rpm;
    double volts;
    bool valid;
  } motors[] = {{"RP", 900, 24.0, true},
                {"", 900, 24.0, false},
                {"RP", 0, 24.0, false},
                {"RP", 900, 0.0, false},
                {"RP", 900, std::numeric_limits<double>::quiet_NaN(), false}};
  for (auto const &c : motors) {
    MotorInfo m;
    m.model = c.model;
    m.max_rpm = c.max_rpm;
    m.volts = c.volts;
    EXPECT_EQ(m.isValid(), c.valid) << c.model << " " << c.max_rpm << " " << c.volts;
  }
}

TEST(LookupRecords, EqualityLooksAtTheKeyFieldsOnly) {
  ProbeInfo a = FullProbeInfo(), b = FullProbeInfo();
  b.color = 0xE9E9E9;
  EXPECT_TRUE(a == b);
  // A probe compares more than the type and serial that isValid asks for: a different ref_serial
  // is enough.
  b.ref_serial = "other";
  EXPECT_TRUE(a != b);

  // Owner and unit differ here and the sites are still equal, because site code and component
  // alone identify them.
  SiteInfo s1, s2;
  s1.site_code = s2.site_code = "NF";
  s1.comp_name = s2.comp_name = "SG";
  s1.owner_name = "one";
  s2.owner_name = "two";
  s2.unit_number = 9;
  EXPECT_TRUE(s1 == s2);
  s2.comp_name = "sg"; // case counts
  EXPECT_TRUE(s1 != s2);

  EquipInfo e1, e2;
  e1.type = e2.type = "T";
  e1.serial = "1";
  e2.serial = "2";
  EXPECT_TRUE(e1 != e2);

  UserInfo u1, u2;
  u1.id = u2.id = "id";
  u1.name = "A";
  EXPECT_TRUE(u1 == u2);

  // The type alone decides, although isValid also wants a vendor.
  ExtenInfo x1, x2;
  x1.type = x2.type = "T";
  x1.vendor = "A";
  EXPECT_TRUE(x1 == x2);

  OperType o1(JString("PRI"), JString("a")), o2(JString("PRI"), JString("b"));
  EXPECT_TRUE(o1 == o2);
}
