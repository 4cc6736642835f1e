// The lookup-table records: equipment, standards, probes, extensions, sites,
// users, motors, materials and operation types. Each has one IO routine that
// writes its newest version and reads every older one.
#pragma once
#include <sampleio/sampleio.h>
#include <tavik/jfile.h>
#include <tavik/jstring.h>
#include <cstdint>

// Row colours of the table editors: even groups white, odd groups light grey.
constexpr int32_t ROW_COLOR_EVEN = 0xFFFFFF;
constexpr int32_t ROW_COLOR_ODD = 0xE9E9E9;

// Every record below keeps its colour (where it has one) in memory only.
// minFileBytes is the smallest form any version of the record takes on file,
// which bounds how many records a file can really hold.

class SAMPLEIO_API EquipInfo {
public:
  static constexpr int version = 1;
  static constexpr int minFileBytes = 4 + 6 + 6;
  JString type;
  JString serial;
  int32_t color;

  EquipInfo() { reset(); }
  void reset();
  bool operator==(EquipInfo const &o) const;
  bool operator!=(EquipInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API StandardInfo {
public:
  static constexpr int version = 1;
  static constexpr int minFileBytes = 4 + 6 + 6 + 4;
  JString type;
  JString serial;
  int32_t value;
  int32_t color;

  StandardInfo() { reset(); }
  void reset();
  bool operator==(StandardInfo const &o) const;
  bool operator!=(StandardInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API ProbeInfo {
public:
  static constexpr int version = 6;
  static constexpr int minFileBytes = 4 + 4 * 6 + 8;
  JString model;
  JString type;
  JString serial;
  JString ref_serial;
  JString shaft_serial;
  JString ref_shaft_serial;
  JString slip_serial;
  JString vendor;
  JString desc;
  int32_t shaft_length;
  int32_t ext_length;
  int32_t size; // head size in thousandths of an inch
  JString ext_type;
  JString ext_vendor;
  int32_t color;

  ProbeInfo() { reset(); }
  void reset();
  bool isValid() const;
  bool operator==(ProbeInfo const &o) const;
  bool operator!=(ProbeInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API ExtenInfo {
public:
  static constexpr int version = 1;
  static constexpr int minFileBytes = 4 + 6 + 6 + 4;
  JString type;
  JString vendor;
  int32_t length;

  ExtenInfo() { reset(); }
  void reset();
  bool isValid() const;
  bool operator==(ExtenInfo const &o) const;
};

class SAMPLEIO_API SiteInfo {
public:
  static constexpr int version = 3;
  static constexpr int minFileBytes = 4 + 6 + 6 + 4 + 6 + 4;
  JString owner_name;
  JString site_code;
  int32_t unit_number;
  int32_t time_zone; // whole hours from UTC
  JString comp_name;
  int32_t color;

  SiteInfo() { reset(); }
  void reset();
  bool isValid() const;
  bool operator==(SiteInfo const &o) const;
  bool operator!=(SiteInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API UserInfo {
public:
  static constexpr int version = 2;
  static constexpr int minFileBytes = 4 + 6 + 6 + 6;
  JString name;
  JString id;
  JString level;

  UserInfo() { reset(); }
  void reset();
  bool isValid() const;
  bool operator==(UserInfo const &o) const;
  bool operator!=(UserInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API MotorInfo {
public:
  static constexpr int version = 2;
  static constexpr int minFileBytes = 4 + 6 + 8 + 4 + 8 + 8 + 6;
  JString model;
  double diam;
  int32_t max_rpm;
  int32_t ir_comp;
  double current;
  double volts;
  JString desc;

  MotorInfo() { reset(); }
  void reset();
  bool isValid() const;
  bool operator==(MotorInfo const &o) const;
  bool operator!=(MotorInfo const &o) const { return !(*this == o); }
};

class SAMPLEIO_API MaterialInfo {
public:
  static constexpr int version = 1;
  static constexpr int minFileBytes = 4 + 6 + 8;
  JString name;
  double conductivity;

  MaterialInfo() { reset(); }
  void reset();
  bool operator==(MaterialInfo const &o) const;
};

class SAMPLEIO_API OperType {
public:
  static constexpr int version = 2;
  static constexpr int minFileBytes = 4 + 6;
  JString code;
  JString equiv; // the other vendor's name of the operation type

  OperType() { reset(); }
  OperType(JString const &code, JString const &equiv);
  void reset();
  bool isValid() const;
  bool operator==(OperType const &o) const;
};

SAMPLEIO_API void IO(JFile &f, EquipInfo *rec);
SAMPLEIO_API void IO(JFile &f, StandardInfo *rec);
SAMPLEIO_API void IO(JFile &f, ProbeInfo *rec);
SAMPLEIO_API void IO(JFile &f, ExtenInfo *rec);
SAMPLEIO_API void IO(JFile &f, SiteInfo *rec);
SAMPLEIO_API void IO(JFile &f, UserInfo *rec);
SAMPLEIO_API void IO(JFile &f, MotorInfo *rec);
SAMPLEIO_API void IO(JFile &f, MaterialInfo *rec);
SAMPLEIO_API void IO(JFile &f, OperType *rec);

// The version of a versioned record: written as `newest`, read and checked to
// lie between 1 and `newest`, so that a damaged or foreign record is refused
// before its fields are taken by the wrong layout.
SAMPLEIO_API int IORecordVersion(JFile &f, int newest, char const *record);
