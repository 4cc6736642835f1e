// What the configuration dialog's "Status" page shows of the instrument's
// status record, without a window: the sensors table's cells.
#pragma once
#include <veld200/pagecells.h>
#include <veld200/veld200records.h>

enum SensorColumn { SENSOR_COL_CH, SENSOR_COL_ADC, SENSOR_COL_VOLTS, SENSOR_COL_MEAS, SENSOR_COL_DESC, SENSOR_COLUMNS };
int const SENSOR_ROWS = 8;
COLORREF const SENSOR_IN_RANGE = RGB(128, 255, 255);

// Row r (0..7) of the sensors table; rows 5, 6 and 7 show only their number.
CellLook SensorCell(TesterStatus const &status, int row, int col);
