/*
 * Turns the instrument's fixed-size text fields into strings and puts records into their empty
 * state, zeroing the whole object before setting what must not be zero.
 */
#include <veld200/veld200records.h>
#include <cstring>

namespace {

// A text field of the instrument: up to its first NUL, never past its end.
JString FieldText(char const *field, size_t size) {
  // At most 63 characters are copied, so the last zero ends the text.
  char text[64] = {};
  size_t n = 0;
  while (n < size && n < sizeof text - 1 && field[n]) ++n;
  std::memcpy(text, field, n);
  return JString(text);
}

} // namespace

JString SensorReading::descriptionText() const { return FieldText(description, sizeof description); }

void TesterStatus::clear() {
  std::memset(this, 0, sizeof *this);
  firmware_rev = board_id = board_serial = -1;
}

JString TesterStatus::firmwareDescText() const { return FieldText(firmware_desc, sizeof firmware_desc); }
JString TesterStatus::firmwareDateText() const { return FieldText(firmware_date, sizeof firmware_date); }

void GainCalTable::clear() {
  std::memset(this, 0, sizeof *this);
  prepareRead();
}

void GainCalTable::prepareRead() {
  zero = 0;
  size = veld200wire::GAIN_CAL_TABLE_SIZE;
  count = 0;
}

// A count of -1 gives 0, and one above GAIN_CAL_RECORDS gives GAIN_CAL_RECORDS.
int GainCalTable::numRecords() const {
  if (count < 0) return 0;
  return count > veld200wire::GAIN_CAL_RECORDS ? veld200wire::GAIN_CAL_RECORDS : count;
}
