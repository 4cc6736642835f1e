/*
 * Gives the text and colors of one sensor table cell from a tester status, without touching a
 * window; a row outside the table yields a default look.
 */
#include <veld200/statuscells.h>

namespace {
wchar_t const DEGREE_SIGN = 0x00B0;
bool NumberOnly(int row) { return row >= 4 && row <= 6; }
} // namespace

CellLook SensorCell(TesterStatus const &status, int row, int col) {
  CellLook l;
  if (row < 0 || row >= SENSOR_ROWS) return l;
  if (col == SENSOR_COL_CH) {
    l.text.set("%2d", row + 1);
    return l;
  }
  // Rows 4 to 6, shown as channels 5 to 7, keep their number but leave the other columns blank,
  // whatever the status holds.
  if (NumberOnly(row)) return l;
  SensorReading const &s = status.sensors[row];
  switch (col) {
  case SENSOR_COL_ADC:
    l.text.set("%6D", s.adc);
    break;
  case SENSOR_COL_VOLTS:
    l.text.set("%6.2f", s.voltage);
    break;
  case SENSOR_COL_MEAS:
    if (s.kind == 0)
      l.text.set("%6.1f V", s.value);
    else if (s.kind == 1)
      l.text.set("%6.0f%CC", s.value, DEGREE_SIGN);
    else
      l.text = L"???";
    if (s.in_range) {
      l.background = SENSOR_IN_RANGE;
    } else {
      l.foreground = VELD_WHITE;
      l.background = VELD_RED;
    }
    break;
  case SENSOR_COL_DESC:
    l.text = s.descriptionText();
    break;
  }
  return l;
}
