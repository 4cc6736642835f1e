// The Status page's sensors table without a window.
#include <veld200/statuscells.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }

// Eight sensors that cover the cases: kind 0 for the first three, 1 for the fourth and 7 for the
// rest, with only the second out of range. The values 4.96 and 41.6 are chosen to show rounding,
// to 5.0 and 42.
TesterStatus Sensors() {
  TesterStatus s;
  for (int i = 0; i < 8; ++i) {
    SensorReading &r = s.sensors[i];
    r.adc = static_cast<uint16_t>(1234 * (i + 1));
    r.kind = i < 3 ? 0 : i == 3 ? 1 : 7;
    r.voltage = 1.25f * (i + 1);
    r.value = i < 3 ? 4.96f : 41.6f;
    r.in_range = i != 1;
    std::snprintf(r.description, sizeof r.description, "Sensor %d", i + 1);
  }
  return s;
}

} // namespace

TEST(StatusCells, SensorsShowTheirReadingsAndRange) {
  TesterStatus s = Sensors();
  struct Case {
    int row, col;
    char const *text;
    COLORREF fg, bg;
  } const cases[] = {
      {0, SENSOR_COL_CH, " 1", VELD_BLACK, VELD_WHITE},
      {0, SENSOR_COL_ADC, " 1,234", VELD_BLACK, VELD_WHITE},
      {0, SENSOR_COL_VOLTS, "  1.25", VELD_BLACK, VELD_WHITE},
      {0, SENSOR_COL_MEAS, "   5.0 V", VELD_BLACK, SENSOR_IN_RANGE},
      {1, SENSOR_COL_MEAS, "   5.0 V", VELD_WHITE, VELD_RED},
      {0, SENSOR_COL_DESC, "Sensor 1", VELD_BLACK, VELD_WHITE},
      {7, SENSOR_COL_MEAS, "???", VELD_BLACK, SENSOR_IN_RANGE},
      {4, SENSOR_COL_CH, " 5", VELD_BLACK, VELD_WHITE},
      {4, SENSOR_COL_ADC, "", VELD_BLACK, VELD_WHITE},
      {6, SENSOR_COL_DESC, "", VELD_BLACK, VELD_WHITE},
  };
  // Row 4's ADC and row 6's description must come out blank although the record holds 6170 and
  // "Sensor 7" there.
  for (Case const &c : cases) {
    CellLook l = SensorCell(s, c.row, c.col);
    EXPECT_EQ(c.text, Text(l.text)) << c.row << "/" << c.col;
    EXPECT_EQ(c.fg, l.foreground) << c.row << "/" << c.col;
    EXPECT_EQ(c.bg, l.background) << c.row << "/" << c.col;
  }
  // The degree sign is compared as a wide character, since its narrow form depends on the code
  // page; only the six characters of the number go through Text.
  JString degrees = SensorCell(s, 3, SENSOR_COL_MEAS).text;
  ASSERT_EQ(8, degrees.length());
  EXPECT_EQ("    42", Text(degrees(0, 6)));
  EXPECT_EQ(0x00B0, degrees[6]);
  EXPECT_EQ(L'C', degrees[7]);
}

TEST(StatusCells, AClearedRecordShowsZerosAndAnUnterminatedTextIsCut) {
  TesterStatus s;
  EXPECT_EQ("     0", Text(SensorCell(s, 2, SENSOR_COL_ADC).text));
  EXPECT_EQ(VELD_RED, SensorCell(s, 2, SENSOR_COL_MEAS).background) << "a cleared sensor is not in range";
  // All bytes of the description are filled, leaving no NUL, so the text must end at the field's
  // size. Row 8 is one past the last sensor and gives an empty text.
  std::memset(s.sensors[0].description, 'x', sizeof s.sensors[0].description);
  EXPECT_EQ(std::string(32, 'x'), Text(SensorCell(s, 0, SENSOR_COL_DESC).text));
  EXPECT_EQ("", Text(SensorCell(s, 8, SENSOR_COL_CH).text));
}
