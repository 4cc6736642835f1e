// The "Calibration" dialog: the gain table's rows and cells, CALIBRATE and
// READ CAL on the tester, and the table printed.
#include <veld200/testercaldlg.h>
#include <veld200/veld200tester.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jdatetime.h>
#include <tavik/jmenu.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>
#include <tavik/tavik.h>
#include <cmath>

namespace {

COLORREF const NOMINAL_BACKGROUND = RGB(255, 255, 128);
int const ROWS_PER_RECORD = 9; // eight stages and a separator

} // namespace

// Rows and cells.

int GainCalRows(int records) { return records > 0 ? records * ROWS_PER_RECORD - 1 : 0; }

// Works out a cell from the table alone, so the screen and the printout share one source. A row
// past the last record, or a negative one, gives an empty cell. Two records make 17 rows: the last
// record has no separator after it.
GainCalCell GainCalCellOf(GainCalTable const &table, int row, int col) {
  GainCalCell c;
  // Row 12 is record 1, stage 3. Row 8 leaves remainder 8, the separator after record 0.
  int record = row / ROWS_PER_RECORD, stage = row % ROWS_PER_RECORD;
  if (row < 0 || row >= GainCalRows(table.numRecords())) return c;
  if (stage == NUM_GAIN_STAGE) {
    c.look = GainCalCell::SEPARATOR;
    return c;
  }
  int db = GainStageDb(stage);
  switch (col) {
  case TesterCalDlg::COL_LINE: c.text.set("%3d", row + 1); break;
  case TesterCalDlg::COL_FREQ:
    // The frequency belongs to the whole record, so it stands on the first of its rows only.
    if (stage == 0) c.text.set("%D Hz", static_cast<int>(table.records[record].freq));
    break;
  case TesterCalDlg::COL_NOM_IDX:
    c.text.set("%03b", stage);
    c.look = GainCalCell::NOMINAL;
    break;
  case TesterCalDlg::COL_NOM_DB:
    c.text.set("%3d", db);
    c.look = GainCalCell::NOMINAL;
    break;
  case TesterCalDlg::COL_NOM_VV:
    // Decibels to a voltage ratio: 20 dB gives 10.000, 6 dB gives 1.995 and 0 dB gives 1.000.
    c.text.set("%7.3f", std::pow(10.0, db / 20.0));
    c.look = GainCalCell::NOMINAL;
    break;
  default:
    if (col >= TesterCalDlg::COL_COIL1 && col < TesterCalDlg::NUM_COL)
      c.text.set("%7.3f", static_cast<double>(table.gainOf(record, col - TesterCalDlg::COL_COIL1, stage)));
  }
  return c;
}

// The dialog.

TesterCalDlg::TesterCalDlg(JWindow *parent, Veld200Tester *t)
    : JDialog(parent, L"Calibration", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), tester(t), calibrateButton(nullptr),
      readButton(nullptr), table(nullptr) {
  printerDC.setLandscapeMode();
  init(nullptr, &empty_arg_list);
  calibrateButton = addPushButton(L"CALIBRATE", SIDE_LEFT);
  readButton = addPushButton(L"READ CAL", SIDE_LEFT);
  for (JWindow *b : {calibrateButton, readButton})
    b->addEventHandler(new PushButtonHandler<TesterCalDlg>(this, &TesterCalDlg::buttonPressed));
  JArgList args;
  args.add(WA_NUM_DISP_ROW, ROWS_SHOWN);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_VIEW);
  args.add(WA_VERTICAL_SCROLLBAR, 1);
  table = MakeTableWin(clientForm, &args);
  // The columns are added in the order of the COL_ constants, because GainCalCellOf picks a value
  // by column index alone.
  table->addCol(JString(L"LINE"), COL_WIDTH, 4);
  table->addCol(JString(L"FREQ"), COL_WIDTH, 12);
  table->addCol(JString(L"NOM GAIN\nIDX"), COL_WIDTH, 8);
  table->addCol(JString(L"NOM GAIN\ndB"), COL_WIDTH, 8);
  table->addCol(JString(L"NOM GAIN\nV/V"), COL_WIDTH, 8);
  // Titles count coils from 1, while GainCalCellOf passes gainOf an index from 0: the column
  // titled 1 is COL_COIL1 and reads coil 0.
  for (int c = 1; c <= NUM_VELD_COIL; ++c) {
    JString title;
    title.set("COIL GAIN\n%d", c);
    table->addCol(title, COL_WIDTH, 9);
  }
  // The table is given no texts of its own. It asks cellHandler for them, so a change to gains
  // needs a showTable() after it.
  table->addEventHandler(new TableWinCellEventHandler<TesterCalDlg>(this, &TesterCalDlg::cellHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  configureAll(false);
  showTable();
}

TesterCalDlg::~TesterCalDlg() {
  // The controls go with the window core.
  table = nullptr;
}

void TesterCalDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_END);
}

// In a Win32 command message code 0 is a menu pick and 1 an accelerator, so both the menu item and
// Ctrl+P print; the rest goes to the base dialog.
void TesterCalDlg::menuHandler(unsigned id, unsigned code) {
  if (code <= 1 && id == CMD_PRINT)
    print();
  else
    JDialog::menuHandler(id, code);
}

void TesterCalDlg::buttonPressed(JWindow *w, PushButtonEvent *e) {
  // An event with the state set is ignored; the command runs on the one with it clear.
  if (e->state) return;
  if (w == calibrateButton) calibrate();
  else if (w == readButton) readCal();
}

void TesterCalDlg::calibrate() { tester->calibrate(this); }

void TesterCalDlg::readCal() {
  {
    // The inner block ends the wait cursor before the table is redrawn. A failed read prints no
    // count, but the table is still refreshed from whatever gains holds.
    JWaitCursor wait;
    if (tester->readGains(this, gains)) mprintf("Read %d cal records", gains.count);
  }
  showTable();
}

void TesterCalDlg::showTable() {
  table->update(GainCalRows(gains.numRecords()));
  table->setFirstRow(0);
  setCaption("VELD-200 Calibration - ");
}

void TesterCalDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Other kinds of cell event are left alone. Coil, line and frequency cells keep the table's own
  // background.
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  GainCalCell c = GainCalCellOf(gains, row, col);
  e->text = c.text;
  if (c.look == GainCalCell::SEPARATOR) e->background = BUTTON_FACE_COLOR;
  else if (c.look == GainCalCell::NOMINAL) e->background = NOMINAL_BACKGROUND;
}

void TesterCalDlg::print() {
  // Leaving the printer choice without a printer ends the command with nothing printed.
  if (!printerDC.choose(this, false)) return;
  JTablePrintArg args(JString(L"VELD-200 Calibration"));
  // The defaults go in first, so that the header, footer and version texts set below replace them
  // and not the other way round.
  args.setDefaults();
  JDateTime now;
  args.section(RS_PAGE_HEADER).text.set("VELD-200 Gain Calibration\nTime %t", &now);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Quellaform %U", QUELLAFORM_REV);
  table->print(printerDC, args);
}

bool ShowTesterCal(JWindow *parent, Veld200Tester *tester) {
  return ShowModal(new TesterCalDlg(parent, tester), nullptr);
}
