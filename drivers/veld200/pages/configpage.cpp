// The "Config" page: its windows and what it shows.
#include <veld200/configpage.h>
#include "pagewidgets.h"
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jscrolledwin.h>
#include <tavik/jtablewin.h>
#include <algorithm>

using namespace veld200widgets;

namespace {

// The sample rate prompt keeps its value within these bounds; they are handed to it in makeTopRow.
int const SAMPLE_RATE_MIN = 4, SAMPLE_RATE_MAX = 40000;
// Rows visible at once in the tables with a row per slot. The RFT gain table takes room in the
// same column, so with it shown they give up two rows each.
int const SLOT_ROWS_SHOWN = 8, SLOT_ROWS_WITH_RFT = 6;
int const SLICE_AREA_HEIGHT = 350, SLICE_AREA_HEIGHT_HIGH = 550;
int const SINGLE_SLICE_ROW_HEIGHT = 40;
int const SLICE_ROW_MARGIN = 7, SLICE_ROW_MARGIN_DENSE = 3;

// A plain function of an int, so that its address can be given to the range button in makeTopRow.
JString AirChanShown(int chan) { return AirChanText(chan); }

} // namespace

// The window pointers stay null until init() builds the page. modulation, coilMap and rft stay
// null after it when the view leaves them out, so code using them has to test them; the other
// controls are used untested, which makes init() a precondition of show() and readControls().
Veld200ConfigPage::Veld200ConfigPage(Veld200Config &c, Veld200PageHost &h)
    : cfg(c), host(h), sampleRate(nullptr), numChan(nullptr), modulation(nullptr), airChan(nullptr),
      slots(nullptr), gains(nullptr), coilMap(nullptr), rft(nullptr), header(nullptr), sliceArea(nullptr) {}

Veld200ConfigPage::~Veld200ConfigPage() {}

// The order matters: kinds must be filled before the slice tables are made from it, and each
// builder attaches its windows to those returned by the builders before.
void Veld200ConfigPage::init(JWindow *parent, JArgList *args) {
  JForm::init(parent, args);
  setDefaultOffset(5);
  // Maps a column number of the slice tables to its kind. It is set once here and every later draw
  // or press looks up kinds[col], so it must keep matching the columns that were built.
  kinds = SliceColumns(cfg.view);
  JWindow *top = makeTopRow();
  JWindow *switchRow = makeSwitches(top);
  JWindow *left = makeSlotTables(switchRow);
  makeSliceTables(top, left);
}

// Building

JWindow *Veld200ConfigPage::makeTopRow() {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *row = MakeGrid(this, &rowArgs);
  JArgList update;
  update.add(WA_UPDATE_ALWAYS, 1);
  sampleRate = MakeRangeBtn<int>(row, &update, "Sample Rate", 6, cfg.sample_rate, SAMPLE_RATE_MIN, SAMPLE_RATE_MAX,
                                 1, "%D");
  JArgList fixed;
  fixed.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  numChan = MakePromptLab(row, &fixed, JString(L"Num Chan"), 3);
  // Without this prompt the pointer stays null, and readControls() then sets mod_freq to 0.
  if (cfg.view.show_modulation)
    modulation = MakeRangeBtn<double>(row, &empty_arg_list, "Modulation", 11, cfg.mod_freq, 0.0, 100000.0, 0.1,
                                      "%.1f Hz");
  airChan = new JRangeBtn<int>("Air Chan", -1, 3, cfg.air_chan, -1, 255, 1, &AirChanShown);
  airChan->init(row, &empty_arg_list);
  // One handler serves all the prompts; promptChanged tells them apart by the window. The test
  // skips an absent modulation prompt.
  for (JPromptBase *p : {static_cast<JPromptBase *>(sampleRate), static_cast<JPromptBase *>(modulation),
                         static_cast<JPromptBase *>(airChan)})
    if (p) p->addEventHandler(new PromptEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::promptChanged));
  attachForm(row, SIDE_LEFT, SIDE_TOP);
  return row;
}

// Ties a check box to a configuration flag through a pointer to member. show() and readControls()
// walk the switches list, so a new switch needs only another call in makeSwitches. refreshes tells
// whether toggling it also calls host.refresh().
void Veld200ConfigPage::addSwitch(JWindow *frame, wchar_t const *label, bool Veld200Config::*flag, bool refreshes) {
  JToggleButton *box = CheckBox(frame, label);
  box->addEventHandler(new ToggleButtonHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::switchToggled));
  switches.push_back(Switch{box, flag, refreshes});
}

JWindow *Veld200ConfigPage::makeSwitches(JWindow *above) {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_COL, 2);
  JWindow *row = MakeGrid(this, &rowArgs);
  JWindow *options = FramedColumn(row, "Config Options", 2);
  addSwitch(options, L"Continuous Mode", &Veld200Config::continuous_mode);
  addSwitch(options, L"32-bit Mode", &Veld200Config::bit32_mode);
  addSwitch(options, L"External Trigger", &Veld200Config::external_trigger);
  addSwitch(options, L"Dynamic Gain", &Veld200Config::dynamic_gain, true);
  addSwitch(options, L"Internal Reference", &Veld200Config::internal_ref, true);
  addSwitch(options, L"Increment Caps", &Veld200Config::inc_caps);
  addSwitch(options, L"Auto Stop", &Veld200Config::auto_stop);
  addSwitch(options, L"No Powerdown", &Veld200Config::no_pwdn);
  addSwitch(options, L"High Volts", &Veld200Config::high_volts);
  addSwitch(options, L"Synch Outputs On", &Veld200Config::synch_on);
  // Without an array probe these two boxes do not exist, and readControls() leaves their flags in
  // the configuration as they were.
  if (cfg.view.array_probe) {
    addSwitch(options, L"Array Outputs On", &Veld200Config::array_on);
    addSwitch(options, L"X-Probe Clock On", &Veld200Config::xprobe_clock_on);
  }
  JWindow *aux = FramedColumn(row, "AUX Chans", 1);
  addSwitch(aux, L"Time", &Veld200Config::use_time_chan, true);
  addSwitch(aux, L"Encoders", &Veld200Config::use_encoder_chans, true);
  addSwitch(aux, L"RMS", &Veld200Config::use_rms_chans, true);
  addSwitch(aux, L"Gains", &Veld200Config::use_gain_chans, true);
  addSwitch(aux, L"Sample Index", &Veld200Config::use_index_chan, true);
  addSwitch(aux, L"Status & IO", &Veld200Config::use_status_chans, true);
  addSwitch(aux, L"Sample Flags", &Veld200Config::use_flags_chan, true);
  attachForm(row, SIDE_LEFT);
  attach(row, SIDE_TOP, above);
  return row;
}

// The tables made here share the same three handlers, which find out by comparing the table
// pointer whose cell was meant. rows is the full count, shownRows the part visible without
// scrolling.
JTableWin *Veld200ConfigPage::makeTable(JWindow *parent, int rows, int shownRows, bool scrolled) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, shownRows);
  args.add(WA_TABLE_MODE, TM_BUTTON);
  args.add(WA_VERTICAL_SCROLLBAR, scrolled ? 1 : 0);
  JTableWin *t = MakeTableWin(parent, &args);
  t->addEventHandler(new TableWinCellEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::tableCell));
  t->addEventHandler(new TableWinMouseEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::tableMouse));
  t->addEventHandler(new TableWinTitleEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::tableTitle));
  t->setNumRow(rows);
  return t;
}

// Returns the window it was given, not the last table: the slice tables stand to the right of the
// switch row, which is therefore their left neighbour.
JWindow *Veld200ConfigPage::makeSlotTables(JWindow *above) {
  int n = cfg.view.slots_shown;
  // With 16 slots and no RFT table, min(16, 8) shows 8 rows with a scroll bar; with the RFT table
  // it is 6. With 4 slots all 4 rows show and no bar is needed.
  int visible = std::min(n, cfg.view.show_rft_gains ? SLOT_ROWS_WITH_RFT : SLOT_ROWS_SHOWN);
  bool scrolled = n > visible;

  slots = makeTable(this, n, visible, scrolled);
  slots->addCol(JString(L"SLOT"), COL_WIDTH, 4);
  slots->addCol(JString(L"DELAY\n(uS)"), COL_WIDTH, 7, COL_ALIGN, 2);
  slots->addCol(JString(L"INTEG\n(wave)"), COL_WIDTH, 6, COL_ALIGN, 2);
  slots->addCol(JString(L"TIME\n(uS)"), COL_WIDTH, 6, COL_ALIGN, 2);
  for (int e = 1; e <= NUM_VELD_ENCODER; ++e) slots->addCol(Titled("ENCODER\n%d", e), COL_WIDTH, 3);

  gains = makeTable(this, n, visible, scrolled);
  gains->addCol(JString(L"SLOT"), COL_WIDTH, 4);
  for (int k = 1; k <= NUM_VELD_COIL; ++k) gains->addCol(Titled("COIL INPUT GAIN (dB)\n%d", k), COL_WIDTH, 3);

  // Only the tables that were made are collected, so the stacking loop below leaves no gap for an
  // absent one.
  std::vector<JWindow *> column = {slots, gains};
  if (cfg.view.array_probe) {
    coilMap = makeTable(this, n, visible, scrolled);
    coilMap->addCol(JString(L"SLOT"), COL_WIDTH, 4);
    for (int k = 1; k <= NUM_VELD_COIL; ++k)
      coilMap->addCol(Titled("TESTER COIL -> PROBE COIL\n%d", k), COL_WIDTH, 3);
    column.push_back(coilMap);
  }
  if (cfg.view.show_rft_gains) {
    // One row is enough, because these gains do not depend on the slot: RftGainCell and
    // RftGainPress get only the column.
    rft = makeTable(this, 1, 1, false);
    for (int c = 0; c < RFT_COLUMNS; ++c) rft->addCol(Titled("RFT INPUT GAIN\nC%d", RFT_FIRST_COIL + c + 1), COL_WIDTH, 5);
    column.push_back(rft);
  }
  // Each table hangs below the one before it, the first below the switch row.
  JWindow *last = above;
  for (JWindow *w : column) {
    attachForm(w, SIDE_LEFT);
    attach(w, SIDE_TOP, last);
    last = w;
  }
  return above;
}

// The slice tables: a table of titles, then a table per slot in a scrolled
// area, each behind its slot's number. The slots' tables show no titles of
// their own: each sits in a holder that hides its title rows.
void Veld200ConfigPage::makeSliceTables(JWindow *top, JWindow *left) {
  int slices = cfg.view.slices_shown, n = cfg.view.slots_shown;
  JArgList labelArgs;
  labelArgs.add(WA_FIELD_WIDTH, 5);
  JLabel *corner = MakeLabel(this, &labelArgs, L"TIME\nSLOT");
  // A table without rows, there for its titles alone. Presses on slice titles arrive through it,
  // which is why tableTitle tests for header and not for a slot's table.
  header = makeTable(this, 0, 0, false);
  // The slots' tables below add their columns from the same list in the same order, so titles and
  // cells line up and a column number means the same kind in both.
  for (int kind : kinds) AddSliceColumn(header, kind, cfg.view);

  JArgList areaArgs;
  areaArgs.add(WA_ALLOW_HORZ, 0);
  areaArgs.add(WA_CLIENT_HEIGHT, ScreenHeight() >= 1024 ? SLICE_AREA_HEIGHT_HIGH : SLICE_AREA_HEIGHT);
  sliceArea = MakeScrolledWindow(this, &areaArgs);
  sliceArea->setDefaultOffset(0);
  JWindow *above = nullptr;
  int contentHeight = 0;
  for (int i = 0; i < n; ++i) {
    JLabel *number = MakeLabel(sliceArea, &labelArgs, L"");
    number->wprintf("%d", i + 1);
    number->addEventHandler(new MouseEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::slotLabelMouse,
                                                                     MOUSE_PRESS_RELEASE));
    JArgList tableArgs;
    // A lone slice gets a taller cell. Otherwise the row margin depends on the total of rows: 4
    // slots of 4 slices make 16 and get the margin 7, 8 slots of 4 make 32 and get 3.
    if (slices == 1) {
      tableArgs.add(WA_CELL_HEIGHT, SINGLE_SLICE_ROW_HEIGHT);
    } else {
      tableArgs.add(WA_BORDERWIDTH, 1);
      tableArgs.add(WA_MARGIN_HEIGHT, n * slices >= 32 ? SLICE_ROW_MARGIN_DENSE : SLICE_ROW_MARGIN);
    }
    // Filled by the callback below. The table itself is needed for events and drawing, while its
    // holder is what gets placed in the area.
    JTableWin *t = nullptr;
    JWindow *holder = TitlelessTable(sliceArea, tableArgs, [&](JWindow *parent, JArgList *args) {
      args->add(WA_NUM_DISP_ROW, slices);
      args->add(WA_TABLE_MODE, TM_BUTTON);
      args->add(WA_VERTICAL_SCROLLBAR, 0);
      t = MakeTableWin(parent, args);
      for (int kind : kinds) AddSliceColumn(t, kind, cfg.view);
      t->setNumRow(slices);
      // No title handler here, since the titles of these tables are hidden and header takes those
      // presses.
      t->addEventHandler(new TableWinCellEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::tableCell));
      t->addEventHandler(new TableWinMouseEventHandler<Veld200ConfigPage>(this, &Veld200ConfigPage::tableMouse));
      return t;
    });
    sliceArea->attachForm(number, SIDE_LEFT);
    sliceArea->attach(holder, SIDE_LEFT, number);
    if (above) {
      sliceArea->attach(number, SIDE_TOP, above);
      sliceArea->attach(holder, SIDE_TOP, above);
    } else {
      sliceArea->attachForm(number, SIDE_TOP);
      sliceArea->attachForm(holder, SIDE_TOP);
    }
    // Stretches the number down to the holder's lower edge, so that it spans all slices of its
    // slot.
    sliceArea->attachOpp(number, SIDE_BOTTOM, holder);
    above = holder;
    contentHeight += holder->Height();
    // The position in both lists is the slot's index, on which slotOf() and slotLabelMouse() rely.
    // The two must grow together, once per slot and in slot order.
    sliceTables.push_back(t);
    slotLabels.push_back(number);
  }
  // Must be the same choice as the client height given to the area above, or the comparison below
  // would be with a height the area does not have.
  int limit = ScreenHeight() >= 1024 ? SLICE_AREA_HEIGHT_HIGH : SLICE_AREA_HEIGHT;
  // Fewer slots than fill the area: it takes their height (without the
  // horizontal bar it never shows, which would take from that height).
  sliceArea->showHorz(false);
  // Contents of 180 in an area of 350 shrink it to 180; contents of 350 or more keep the full
  // height and scroll. The lower bound of 1 avoids a height of zero when there are no slots.
  if (contentHeight < limit) sliceArea->resizeClient(sliceArea->width(), std::max(contentHeight, 1));

  // The corner and the scrolled area both start at the right edge of the left column; the titles
  // start after the corner, as the slots' tables start after their numbers.
  attach(corner, SIDE_LEFT, left);
  attach(corner, SIDE_TOP, top);
  attach(header, SIDE_LEFT, corner);
  attach(header, SIDE_TOP, top);
  attachOpp(corner, SIDE_BOTTOM, header);
  attach(sliceArea, SIDE_LEFT, left);
  attach(sliceArea, SIDE_TOP, header);
}

// What the page shows

JToggleButton *Veld200ConfigPage::switchOf(bool Veld200Config::*flag) const {
  // Gives null for a flag without a box, such as array_on when the view has no array probe.
  for (Switch const &s : switches)
    if (s.flag == flag) return s.box;
  return nullptr;
}

// A slot outside the tables built gives null, so callers must test the result.
JTableWin *Veld200ConfigPage::sliceTable(int slot) const {
  return slot >= 0 && slot < static_cast<int>(sliceTables.size()) ? sliceTables[slot] : nullptr;
}

JLabel *Veld200ConfigPage::slotLabel(int slot) const {
  return slot >= 0 && slot < static_cast<int>(slotLabels.size()) ? slotLabels[slot] : nullptr;
}

// Gives -1 when the view leaves this kind of column out.
int Veld200ConfigPage::sliceColumn(int kind) const {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] == kind) return static_cast<int>(i);
  return -1;
}

// A result of -1 also serves as the test that a table is not one of the slice tables.
int Veld200ConfigPage::slotOf(JTableWin *t) const {
  for (size_t i = 0; i < sliceTables.size(); ++i)
    if (sliceTables[i] == t) return static_cast<int>(i);
  return -1;
}

// The counterpart of show(): takes the prompts and switches into the configuration. Table cells
// are not read, since presses on them change the configuration directly.
void Veld200ConfigPage::readControls() {
  cfg.sample_rate = sampleRate->getValue();
  cfg.mod_freq = modulation ? modulation->getValue() : 0.0;
  cfg.air_chan = airChan->getValue();
  for (Switch const &s : switches) cfg.*(s.flag) = s.box->isSet();
}

// Brings the controls in line with the configuration. The tables keep no copy of the values: their
// texts and colours are fetched through tableCell when cells are drawn.
void Veld200ConfigPage::show() {
  sampleRate->setValue(cfg.sample_rate);
  // A rate marked as not ok is shown white on red.
  sampleRate->setInputBackground(cfg.rate_ok ? VELD_WHITE : VELD_RED, true);
  sampleRate->setInputForeground(cfg.rate_ok ? VELD_BLACK : VELD_WHITE, true);
  numChan->wprintf("%3d", cfg.num_chan);
  if (modulation) modulation->setValue(cfg.mod_freq);
  airChan->setValue(cfg.air_chan);
  for (Switch const &s : switches) s.box->setState(cfg.*(s.flag), false, false);
  for (JTableWin *t : {slots, gains, coilMap, rft})
    if (t) t->update(-1);
  for (JTableWin *t : sliceTables) t->update(-1);
}

// Events

void Veld200ConfigPage::promptChanged(JWindow *w, PromptEvent *) {
  // The values are read before the refresh, so that it works on the number just entered. The other
  // prompts are only stored.
  host.readControls();
  if (w == sampleRate) host.refresh();
}

void Veld200ConfigPage::switchToggled(JWindow *w, ToggleButtonEvent *e) {
  host.readControls();
  for (Switch const &s : switches) {
    if (s.box != w) continue;
    // Continuous mode has its own call to the host, which takes the place of the plain refresh.
    if (s.flag == &Veld200Config::continuous_mode)
      host.continuousModeSwitched(e->state);
    else if (s.refreshes)
      host.refresh();
    return;
  }
}

void Veld200ConfigPage::tableCell(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  // Only requests for a cell's text are answered; other cell events leave the event untouched.
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  CellLook l;
  if (t == slots)
    l = SlotTableCell(cfg, row, col);
  else if (t == gains)
    l = GainTableCell(cfg, row, col);
  else if (t == coilMap)
    l = CoilMapCell(cfg, row, col);
  else if (t == rft)
    l = RftGainCell(cfg, col);
  else if (slotOf(t) >= 0 && col >= 0 && col < static_cast<int>(kinds.size()))
    l = SliceCell(cfg, slotOf(t), row, kinds[col]);
  else
    return;
  e->text = l.text;
  e->foreground = l.foreground;
  e->background = l.background;
}

// Hands the press to the function for that kind of table, which changes the configuration and
// reports back what happened. Drawing and messages are left to show(), so this can be called
// without either.
PageOutcome Veld200ConfigPage::press(JTableWin *t, int row, int col, CellClick const &click) {
  if (t == slots) return SlotTablePress(cfg, row, col, click);
  if (t == gains) return GainTablePress(cfg, row, col, click);
  if (t == coilMap) return CoilMapPress(cfg, row, col, click);
  if (t == rft) return RftGainPress(cfg, col, click);
  int slot = slotOf(t);
  if (slot >= 0 && col >= 0 && col < static_cast<int>(kinds.size()))
    return SlicePress(cfg, slot, row, kinds[col], click);
  return PageOutcome();
}

void Veld200ConfigPage::tableMouse(JTableWin *t, MouseEvent *e, int row, int col) {
  CellClick click;
  if (!ClickOf(t, e, col, click)) return;
  // A held button repeats steps, never switches.
  bool switching = (t == slots && col >= SLOT_COL_ENCODER) ||
                   (slotOf(t) >= 0 && col >= 0 && col < static_cast<int>(kinds.size()) && kinds[col] >= SLICE_COIL);
  // The tests above use >=, so the encoder columns must stay last among the slot columns, and the
  // coil kinds last among the slice kinds.
  if (switching && e->repeat > 0) return;
  // Entries in the prompts and switches are taken over first, so that the press acts on the
  // configuration as the page shows it.
  host.readControls();
  show(press(t, row, col, click), t, row, col);
}

void Veld200ConfigPage::tableTitle(JTableWin *t, MouseEvent *e, int col) {
  CellClick click;
  if (!ClickOf(t, e, col, click)) return;
  host.readControls();
  PageOutcome o;
  if (t == slots) {
    // The encoder titles switch a whole column, so a held button must not repeat them either.
    if (col >= SLOT_COL_ENCODER && e->repeat > 0) return;
    o = SlotTableTitlePress(cfg, col, click);
  } else if (t == gains) {
    o = GainTableTitlePress(cfg, col, click);
  } else if (t == coilMap) {
    o = CoilMapTitlePress(cfg, col, click);
  } else if (t == header && col >= 0 && col < static_cast<int>(kinds.size())) {
    int kind = kinds[col];
    // The menu opens when the right button is released over a coil title; kind SLICE_COIL + 2
    // gives index 2, the third coil. The return skips show(), because coilMenuChosen marks the
    // change and refreshes by itself.
    if (kind >= SLICE_COIL && click.release && click.button == CellClick::RIGHT) {
      popupCoilMenu(t, e, kind - SLICE_COIL);
      return;
    }
    o = SliceTitlePress(cfg, kind, click);
  }
  // Row -1 stands for a title press and makes show() redraw the column instead of a row.
  show(o, t, -1, col);
}

// Carries out what a press reported, in this order: a refusal gives a message and ends it, no
// change ends it silently, and a change marks the dialog as modified and redraws as little as the
// outcome allows.
void Veld200ConfigPage::show(PageOutcome const &o, JTableWin *table, int row, int col) {
  JWindow *top = getTopLevel();
  if (o.refused()) {
    // Ends the repeating of a held button before the message appears, as further repeats could be
    // refused in the same way.
    JLabel::stopRepeat();
    // The text is passed as an argument and not as the format, so a percent sign in it does no
    // harm.
    if (o.error)
      top->err_printf(o.code, "%S", &o.text);
    else
      top->warn_printf(o.code, "%S", &o.text);
    return;
  }
  if (!o.changed()) return;
  top->setIsModified(true);
  // A negative slot means that the press does not move the waveform page to another slot and
  // driver.
  if (o.wave_slot >= 0) host.setWaveTarget(o.wave_slot, o.wave_driver);
  if (o.refresh) {
    host.refresh();
  } else if (table && row >= 0) {
    // A slice table redraws just the frequency cell of the row, if the view has that column; the
    // other tables redraw the whole row.
    int slot = slotOf(table);
    if (slot >= 0 && sliceColumn(SLICE_FREQ) >= 0)
      table->drawCell(row, sliceColumn(SLICE_FREQ));
    else
      table->drawRow(row);
  } else if (table && col >= 0) {
    table->drawCol(col);
  }
  if (o.text.notNull()) top->mprintf("%S", &o.text);
}

// The popup menus

void Veld200ConfigPage::coilMenuChosen(int coil, int command) {
  int mode = command == CMD_COIL_ABS ? VELD_COIL_ABS : command == CMD_COIL_DIF ? VELD_COIL_DIF : VELD_COIL_TRG;
  // Closing the menu without a choice must change nothing, so a command outside the three modes
  // ends here. The range test needs the three command numbers to be consecutive, from ABS to TRG.
  if (command < CMD_COIL_ABS || command > CMD_COIL_TRG) return;
  host.readControls();
  SetCoilMode(cfg, coil, mode);
  getTopLevel()->setIsModified(true);
  host.refresh();
}

void Veld200ConfigPage::slotMenuChosen(int slot, int command) {
  if (command != CMD_SLOT_REPLICATE && command != CMD_SLOT_CLEAR) return;
  host.readControls();
  JString description;
  description.set(command == CMD_SLOT_REPLICATE ? "Replicate Slot %d" : "Clear Slot %d", slot + 1);
  // The undo step is recorded after the controls are read and before the slot changes, so that the
  // state it is taken from has the latest entries but not yet the edit. Slot index 2 is described
  // as "Slot 3".
  host.recordUndo(false, description);
  if (command == CMD_SLOT_REPLICATE)
    ReplicateSlot(cfg, slot);
  else
    ClearSlot(cfg, slot);
  host.refresh();
}

void Veld200ConfigPage::popupCoilMenu(JTableWin *t, MouseEvent *e, int coil) {
  // A coil index outside the table counts as off, and then no mode gets a check mark.
  int mode = coil >= 0 && coil < NUM_VELD_COIL ? cfg.coils[coil].mode : VELD_COIL_OFF;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | MF_DISABLED | MF_GRAYED, 0, L"MODE");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (mode == VELD_COIL_ABS ? MF_CHECKED : 0), CMD_COIL_ABS, L"ABS");
  AppendMenuW(menu, MF_STRING | (mode == VELD_COIL_DIF ? MF_CHECKED : 0), CMD_COIL_DIF, L"DIFF");
  AppendMenuW(menu, MF_STRING | (mode == VELD_COIL_TRG ? MF_CHECKED : 0), CMD_COIL_TRG, L"TRG");
  int chosen = ShowPopup(menu, t->titleWin(), e->point);
  // A popup menu that belongs to no window is not freed by Windows, so it is destroyed here as
  // soon as the choice is known.
  DestroyMenu(menu);
  coilMenuChosen(coil, chosen);
}

void Veld200ConfigPage::popupSlotMenu(JLabel *label, MouseEvent *e, int slot) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, CMD_SLOT_REPLICATE, L"Replicate");
  AppendMenuW(menu, MF_STRING, CMD_SLOT_CLEAR, L"Clear");
  int chosen = ShowPopup(menu, label, e->point);
  DestroyMenu(menu);
  slotMenuChosen(slot, chosen);
}

void Veld200ConfigPage::slotLabelMouse(JWindow *w, MouseEvent *e) {
  // The label's place in the list gives the slot; -1 remains when the window is none of them.
  int slot = -1;
  for (size_t i = 0; i < slotLabels.size(); ++i)
    if (slotLabels[i] == w) slot = static_cast<int>(i);
  if (slot < 0 || !e) return;
  // The kinds are compared whole, so button and action must both match: releasing the right button
  // opens the menu, while pressing the middle one clears the slot at once, with the same undo step
  // as the menu's Clear.
  if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_RIGHT))
    popupSlotMenu(slotLabels[slot], e, slot);
  else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE))
    slotMenuChosen(slot, CMD_SLOT_CLEAR);
}
