/*
 * Resets, compares and stores the lookup-table records. One IO routine per record serves both
 * directions: the version passes through IORecordVersion first, then the fields follow in file
 * order, with branches for older layouts. Writing uses the newest version, so the old branches run
 * only when reading. A field absent from an old record keeps the value the caller's record already
 * had, so a reader should pass a freshly reset one.
 */
#include <sampleio/lookuprecords.h>
#include <tavik/jexception.h>
#include <tavik/jmemory.h>

int IORecordVersion(JFile &f, int newest, char const *record) {
  int v = newest;
  f.IO(&v);
  // Mode 1 is reading. The throw comes before any field is touched, and JFileTable::load catches
  // it with its old rows still in place.
  if (f.IOMode() == 1 && (v < 1 || v > newest))
    throw TavikException(1, "Unknown %s record version=%d.\nFile \"%S\".", record, v, &f.getPath());
  return v;
}

namespace {
// Drops a text field that an older version still carries.
void SkipString(JFile &f) {
  JString dropped;
  f.IO(&dropped);
}
} // namespace

// EquipInfo

void EquipInfo::reset() {
  type.clear();
  serial.clear();
  color = ROW_COLOR_EVEN;
}

// The colour is left out because it is not stored: a freshly loaded record would otherwise differ
// from the same one shaded grey in an editor.
bool EquipInfo::operator==(EquipInfo const &o) const { return type == o.type && serial == o.serial; }

void IO(JFile &f, EquipInfo *rec) {
  IORecordVersion(f, EquipInfo::version, "EquipInfo");
  f.IO(&rec->type);
  f.IO(&rec->serial);
}

// StandardInfo

void StandardInfo::reset() {
  type.clear();
  serial.clear();
  value = 0;
  color = ROW_COLOR_EVEN;
}

bool StandardInfo::operator==(StandardInfo const &o) const { return type == o.type && serial == o.serial; }

void IO(JFile &f, StandardInfo *rec) {
  IORecordVersion(f, StandardInfo::version, "StandardInfo");
  f.IO(&rec->type);
  f.IO(&rec->serial);
  f.IO(&rec->value);
}

// ProbeInfo

void ProbeInfo::reset() {
  model.clear();
  type.clear();
  serial.clear();
  ref_serial.clear();
  shaft_serial.clear();
  ref_shaft_serial.clear();
  slip_serial.clear();
  vendor.clear();
  desc.clear();
  shaft_length = 0;
  ext_length = 0;
  size = 0;
  ext_type.clear();
  ext_vendor.clear();
  color = ROW_COLOR_EVEN;
}

bool ProbeInfo::isValid() const { return type.notNull() && serial.notNull(); }

bool ProbeInfo::operator==(ProbeInfo const &o) const {
  return model == o.model && type == o.type && serial == o.serial && ref_serial == o.ref_serial &&
         shaft_serial == o.shaft_serial && ref_shaft_serial == o.ref_shaft_serial &&
         slip_serial == o.slip_serial && vendor == o.vendor && desc == o.desc &&
         shaft_length == o.shaft_length && ext_length == o.ext_length && size == o.size &&
         ext_type == o.ext_type && ext_vendor == o.ext_vendor;
}

void IO(JFile &f, ProbeInfo *rec) {
  int v = IORecordVersion(f, ProbeInfo::version, "ProbeInfo");
  f.IO(&rec->vendor);
  f.IO(&rec->type);
  f.IO(&rec->serial);
  f.IO(&rec->desc);
  if (v == 1) {
    // The first version kept the extension length and the head size (inches) as reals.
    float extLength = 0, headSize = 0;
    f.IO(&extLength);
    f.IO(&headSize);
    rec->ext_length = nint(extLength);
    // Rounding matters: 0.58 as a float lies just below 0.58, so the product is about 579.99998;
    // nint gives 580 where a cast would give 579.
    rec->size = nint(headSize * 1000.0);
    // A version-1 record ends here; reading on would take the next record's bytes for this one's
    // fields.
    return;
  }
  f.IO(&rec->ext_length);
  f.IO(&rec->size);
  f.IO(&rec->model);
  // From version 2 on, newer versions append fields at the end, so these tests must keep their
  // ascending order. A version-4 record stops after ext_type.
  if (v >= 3) f.IO(&rec->shaft_length);
  if (v >= 4) f.IO(&rec->ext_type);
  if (v >= 5) {
    f.IO(&rec->shaft_serial);
    f.IO(&rec->ref_shaft_serial);
    f.IO(&rec->slip_serial);
  }
  if (v >= 6) {
    f.IO(&rec->ext_vendor);
    f.IO(&rec->ref_serial);
  }
}

// ExtenInfo

void ExtenInfo::reset() {
  type.clear();
  vendor.clear();
  length = 0;
}

bool ExtenInfo::isValid() const { return type.notNull() && vendor.notNull(); }
// Vendor and length do not count: two extensions of one type are equal even when their lengths
// differ.
bool ExtenInfo::operator==(ExtenInfo const &o) const { return type == o.type; }

void IO(JFile &f, ExtenInfo *rec) {
  IORecordVersion(f, ExtenInfo::version, "ExtenInfo");
  // Vendor comes before type on file, unlike the member order; swapping these lines would exchange
  // the two texts of existing files.
  f.IO(&rec->vendor);
  f.IO(&rec->type);
  f.IO(&rec->length);
}

// SiteInfo

void SiteInfo::reset() {
  owner_name.clear();
  site_code.clear();
  unit_number = 1;
  time_zone = -5;
  comp_name.clear();
  color = ROW_COLOR_EVEN;
}

bool SiteInfo::isValid() const { return site_code.notNull() && comp_name.notNull(); }

// Owner, unit number and time zone may differ without making two records unequal.
bool SiteInfo::operator==(SiteInfo const &o) const {
  return site_code == o.site_code && comp_name == o.comp_name;
}

void IO(JFile &f, SiteInfo *rec) {
  int v = IORecordVersion(f, SiteInfo::version, "SiteInfo");
  f.IO(&rec->owner_name);
  f.IO(&rec->site_code);
  f.IO(&rec->unit_number);
  f.IO(&rec->comp_name);
  // Versions 1 and 2 carry a text on either side of the time zone, and version 2 adds two reals at
  // the end. They must be consumed in this order, or the next record would be read from the wrong
  // position.
  if (v <= 2) SkipString(f);
  f.IO(&rec->time_zone);
  if (v <= 2) SkipString(f);
  if (v == 2) {
    float dropped[2] = {0, 0};
    f.IO(&dropped[0]);
    f.IO(&dropped[1]);
  }
}

// UserInfo

void UserInfo::reset() {
  name.clear();
  id.clear();
  level.clear();
}

bool UserInfo::isValid() const { return id.notNull(); }
bool UserInfo::operator==(UserInfo const &o) const { return id == o.id; }

namespace {
// The first version kept first, middle and last name apart.
JString JoinOldNames(JString const &first, JString const &middle, JString const &last) {
  JString full;
  // Without this case an empty middle name would put two spaces between first and last name.
  if (middle.isNull())
    full.set("%S %S", &first, &last);
  else
    full.set("%S %S %S", &first, &middle, &last);
  full.stripSpaces();
  full.capitalizeFirstChars();
  return full;
}
} // namespace

void IO(JFile &f, UserInfo *rec) {
  int v = IORecordVersion(f, UserInfo::version, "UserInfo");
  if (v >= 2) {
    f.IO(&rec->name);
  } else {
    JString first, middle, last;
    f.IO(&first);
    f.IO(&middle);
    f.IO(&last);
    rec->name = JoinOldNames(first, middle, last);
  }
  f.IO(&rec->id);
  f.IO(&rec->level);
}

// MotorInfo

void MotorInfo::reset() {
  model.clear();
  diam = 0.0;
  max_rpm = 0;
  ir_comp = 0;
  current = 0.0;
  volts = 0.0;
  desc.clear();
}

// A NaN voltage fails the comparison and so the test.
bool MotorInfo::isValid() const { return model.notNull() && max_rpm > 0 && volts > 0.0; }
bool MotorInfo::operator==(MotorInfo const &o) const { return model == o.model; }

void IO(JFile &f, MotorInfo *rec) {
  int v = IORecordVersion(f, MotorInfo::version, "MotorInfo");
  f.IO(&rec->model);
  f.IO(&rec->diam);
  f.IO(&rec->max_rpm);
  // A version-1 record goes from max_rpm straight to current; ir_comp then stays 0 in a fresh
  // record.
  if (v >= 2) f.IO(&rec->ir_comp);
  f.IO(&rec->current);
  f.IO(&rec->volts);
  f.IO(&rec->desc);
}

// MaterialInfo

void MaterialInfo::reset() {
  name.clear();
  conductivity = 0.0;
}

bool MaterialInfo::operator==(MaterialInfo const &o) const { return name == o.name; }

void IO(JFile &f, MaterialInfo *rec) {
  IORecordVersion(f, MaterialInfo::version, "MaterialInfo");
  f.IO(&rec->name);
  f.IO(&rec->conductivity);
}

// OperType

OperType::OperType(JString const &c, JString const &e) : code(c), equiv(e) {}

void OperType::reset() {
  code.clear();
  equiv.clear();
}

bool OperType::isValid() const { return code.notNull(); }
bool OperType::operator==(OperType const &o) const { return code == o.code; }

void IO(JFile &f, OperType *rec) {
  int v = IORecordVersion(f, OperType::version, "OperType");
  f.IO(&rec->code);
  // Version 1 holds the code alone, so equiv stays empty in a fresh record.
  if (v >= 2) f.IO(&rec->equiv);
}
