/*
 * Shows how far each channel of a data set lies from zero at the centre point, with optional
 * spread, correlation and peak-to-peak columns over a window around it, and an optional table of
 * slots. Plain functions compute the statistics and turn them into cell texts and colours, and the
 * dialog's tables ask for those texts through their cell handlers. Between the two sits a cache,
 * which the data set, scroll and redraw notices empty so that the next cell drawn computes afresh.
 * A menu command changes the options and builds the content anew, because the options decide which
 * columns exist.
 */
#include <basislib/dialogtext.h>
#include <basislib/balancedlg.h>
#include <basislib/dataset.h>
#include <basislib/peaktopeak.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jparallel.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <algorithm>
#include <cmath>
#include <exception>

// Set by the constructor and cleared by the destructor; while it is set, ShowBalance opens no
// second dialog.
BalanceDlg *BalanceDlg::current = nullptr;

namespace {

// Above this many channels the table gets a vertical scrollbar instead of growing.
int const MAX_ROWS_SHOWN = 20;
COLORREF const WHITE = 0xFFFFFF, RED = 0x0000FF;
// Slot table columns are coded as 0 for the slot number, 1 to 64 for a coil and 100 + n for
// encoder n, so the base must stay above the highest coil.
int const ENCODER_BASE = 100;

struct ColumnLayout {
  wchar_t const *title;
  int width;
};
// Indexed by the BAL_ column kinds, so the entries must keep their order. The 0 width of CHAN is
// not used: that column is added as a button column.
ColumnLayout const COLUMNS[BAL_NUM_COL] = {{L"CHAN", 0},       {L"BALANCE\nX", 5}, {L"BALANCE\nY", 5},
                                         {L"VOLTS\n(DDU)", 12}, {L"GAIN\n(dB)", 5}, {L"BITS", 4},
                                         {L"DEV\nX", 7},     {L"DEV\nY", 7},     {L"CORR", 7}};

bool Shown(BalanceOptions const &o, int column) {
  switch (column) {
  case BAL_VOLTS: return o.show_volts;
  case BAL_GAIN: return o.show_gains;
  case BAL_BITS: return o.show_bits;
  case BAL_DEV_X:
  case BAL_DEV_Y:
  case BAL_CORR: return o.show_stats;
  default: return true;
  }
}

// From 1000 on the decimals go, to keep within the 7-character columns: 1234.567 would take 8
// characters and is shown as "   1235".
JString Spread(double v) { return FormatText(v < 1000 ? "%7.3f" : "%7.0f", v); }

} // namespace

// ---------------------------------------------------------------- options

BalanceOptions::BalanceOptions() : show_stats(false), show_volts(false), show_bits(false), show_gains(false), show_slots(false) {
  typeName = L"Balance Dialog Options";
  version = VERSION;
  fileName = L"config\\system\\balancedlg.opt";
}

void BalanceOptions::IO(JFile &f, int v) {
  f.IO(&show_stats);
  f.IO(&show_volts);
  f.IO(&show_bits);
  // Version 1 data ends after the first three flags; for it the gain and slot flags keep the
  // values they had.
  if (v >= 2) {
    f.IO(&show_gains);
    f.IO(&show_slots);
  }
}

// ---------------------------------------------------------------- statistics and cells

BalanceStats BalanceAtCentre(Channel const &chan, int c, int n) {
  BalanceStats s;
  n = std::min(n, chan.numPoint());
  if (c >= 0 && c < n) {
    s.has_balance = true;
    s.bal_x = chan[c].x * 100.0 / 32767;
    s.bal_y = chan[c].y * 100.0 / 32767;
  }
  return s;
}

// Adds the statistics of the points c - before to c + after, both ends included, to the balance.
// One pass gathers the sums from which deviations and correlation follow.
BalanceStats ComputeBalanceStats(Channel const &chan, int c, int before, int after, int n) {
  BalanceStats s = BalanceAtCentre(chan, c, n);
  n = std::min(n, chan.numPoint());
  int first = c - before, last = c + after;
  // The window is not clipped at the ends of the data: with c = 5 and before = 10 it would start
  // at -5, so only the balance is returned.
  if (first < 0 || last > n - 1 || first > last) return s;
  s.has_window = true;
  double m = last - first + 1, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int i = first; i <= last; ++i) {
    double x = chan[i].x, y = chan[i].y;
    sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
  }
  // This is the deviation over all m points, not m - 1: for x = 1, 2, 3 it is sqrt(14/3 - 4),
  // about 0.816. The max keeps a rounding error just below zero from giving a NaN.
  s.dev_x = std::sqrt(std::max(0.0, sxx / m - (sx / m) * (sx / m)));
  s.dev_y = std::sqrt(std::max(0.0, syy / m - (sy / m) * (sy / m)));
  double rx = std::sqrt(std::max(0.0, m * sxx - sx * sx)), ry = std::sqrt(std::max(0.0, m * syy - sy * sy));
  // A channel that is flat in x or y has no correlation, and dividing by its zero spread would
  // fail. For x = 1, 2, 3 and y = 2, 4, 6, rx * ry is 12 and the numerator 84 - 72 = 12, giving 1.
  if (rx > 1e-6 && ry > 1e-6) {
    s.has_corr = true;
    s.corr = (m * sxy - sx * sy) / (rx * ry);
  }
  PeakPair peak = FarthestPair(chan.points.items, first, last);
  s.volts = peak.found ? std::sqrt(peak.squared.value()) : 0;
  return s;
}

// Computes every channel's window statistics, splitting the channels into runs for the threads.
// Each part writes only its own elements of the presized vector, so no lock is needed.
std::vector<BalanceStats> ComputeWindowStats(DataSet const &ds) {
  // Threads pay for themselves from some tens of thousands of window points.
  int const POINTS_A_THREAD = 20000, MOST_THREADS = 4;
  int channels = ds.numChan(), window = ds.liss_before + ds.liss_after + 1;
  std::vector<BalanceStats> stats(static_cast<size_t>(channels));
  long long points = static_cast<long long>(channels) * std::max(window, 1);
  // One part for each 20000 window points begun, but no more than the channels or WorkParts allow:
  // 8 channels of 1000 points make one part, while 100 channels of 1001 points ask for 6 and are
  // held to 4 at most.
  int parts = static_cast<int>(std::min<long long>(std::min(channels, WorkParts(MOST_THREADS)),
                                                   points / POINTS_A_THREAD + 1));
  // Rounded up so that no channel is left over: 10 channels in 4 parts go 3, 3, 3, 1. A last part
  // may get none, as with 5 channels in 4 parts. Without channels there are no parts, and the test
  // avoids dividing by zero.
  int per = parts > 0 ? (channels + parts - 1) / parts : 0;
  // A part that fails (no memory for a long window) fails the whole, on the caller's thread.
  std::vector<std::exception_ptr> failed(static_cast<size_t>(std::max(parts, 0)));
  RunInParts(parts, [&](int part) {
    try {
      for (int r = part * per; r < std::min(channels, (part + 1) * per); ++r)
        stats[static_cast<size_t>(r)] =
            ComputeBalanceStats(ds.chans[r], ds.center_point, ds.liss_before, ds.liss_after, ds.numPoint());
    } catch (...) {
      failed[static_cast<size_t>(part)] = std::current_exception();
    }
  });
  for (std::exception_ptr const &e : failed)
    if (e) std::rethrow_exception(e);
  return stats;
}

// Must agree with the columns for which BalanceCellOf tests has_window; one left out here would be
// given centre-only statistics and stay blank.
bool ShowsWindowStats(int column) {
  return column == BAL_VOLTS || column == BAL_BITS || column == BAL_DEV_X || column == BAL_DEV_Y ||
         column == BAL_CORR;
}

// Computes one cell without the dialog's cache. The row is tested before the channel is touched,
// and a row out of range gives a blank cell.
BalanceCell GetBalanceCell(DataSet &ds, int row, int column) {
  if (row < 0 || row >= ds.numChan()) return BalanceCellOf(ds, row, column, BalanceStats());
  Channel const &chan = ds.chans[row];
  int c = ds.center_point, n = ds.numPoint();
  return BalanceCellOf(ds, row, column,
                       ShowsWindowStats(column) ? ComputeBalanceStats(chan, c, ds.liss_before, ds.liss_after, n)
                                                : BalanceAtCentre(chan, c, n));
}

// The statistics must come from the same channel and centre point, and include the window when
// ShowsWindowStats says so for the column. What cannot be shown is left blank, in the table's own
// colours.
BalanceCell BalanceCellOf(DataSet &ds, int row, int column, BalanceStats const &s) {
  BalanceCell cell{JString(), TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR};
  if (row < 0 || row >= ds.numChan()) return cell;
  Channel &chan = ds.chans[row];
  int c = ds.center_point, n = ds.numPoint();
  if (column == BAL_CHAN) {
    cell.text = chan.getChanLabel(CHAN_NAME_ID);
    return cell;
  }
  if (column == BAL_GAIN) {
    CoilGainChan *g = c >= 0 && c < n ? ds.lookupGainChan(&chan) : nullptr;
    // The gain list may be shorter than the data, and a negative gain counts as none.
    if (g && c < g->gains.getCount() && g->gains[c] >= 0) cell.text = FormatText("%2d/%2d", g->gains[c], chan.aux_code);
    return cell;
  }
  switch (column) {
  case BAL_X:
  case BAL_Y: {
    if (!s.has_balance) break;
    double v = column == BAL_X ? s.bal_x : s.bal_y;
    cell.text = FormatText("%4.0f%%", v);
    // The unrounded value is tested, so 74.6 is shown as 75% without the red.
    if (std::fabs(v) >= 75) {
      cell.foreground = WHITE;
      cell.background = RED;
    }
    break;
  }
  case BAL_DEV_X:
    if (s.has_window) cell.text = Spread(s.dev_x);
    break;
  case BAL_DEV_Y:
    if (s.has_window) cell.text = Spread(s.dev_y);
    break;
  case BAL_CORR:
    // The question marks tell a flat channel from a window that does not fit, which leaves the
    // cell blank.
    if (s.has_window) cell.text = s.has_corr ? FormatText("%7.3f", s.corr) : JString(L"???");
    break;
  case BAL_VOLTS:
    if (s.has_window) cell.text = FormatText("%12.2F", s.volts);
    break;
  case BAL_BITS:
    // A peak-to-peak value of 1024 gives 10.0 bits. Values near zero are left blank, as the
    // logarithm of 0 is minus infinity.
    if (s.has_window && s.volts >= 0.0001) cell.text = FormatText("%4.1f", std::log2(s.volts));
    break;
  default: break;
  }
  return cell;
}

// With coil and encoder both 0 the cell is the slot's number, counted from 1. A coil above 0 gives
// a cell without text that turns red when its status bit is set; otherwise the encoder's value is
// shown.
BalanceCell GetSlotCell(DataSet &ds, int slot, int coil, int encoder) {
  BalanceCell cell{JString(), TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR};
  int c = ds.center_point;
  bool inside = c >= 0 && c < ds.numPoint();
  if (coil == 0 && encoder == 0) {
    cell.text = FormatText("%d", slot + 1);
  } else if (coil > 0) {
    SlotStatusChan *status = inside ? ds.lookupStatusChan(slot) : nullptr;
    if (status && c < status->status.getCount()) {
      unsigned s = status->status[c].word & 0xFF;
      unsigned bit = (1u << ((coil - 1) % 32)) & 0xFF;
      if (s & bit) cell.background = RED;
    }
  } else {
    int value = 0;
    // Encoders count from 1 here and in the column titles, but from 0 in the data set.
    if (ds.getEncoder(slot, encoder - 1, value)) cell.text = FormatText("%14D", static_cast<long>(value));
  }
  return cell;
}

JString BalancePointText(DataSet const &ds, int which) {
  int c = ds.center_point;
  switch (which) {
  case 0: return FormatText("%D", static_cast<long>(c));
  case 1:
    if (c < 0 || c >= ds.time_stamps.getCount()) return JString();
    // The stamps are scaled by 1e-9 to seconds: 1500000000 is shown as 1.5000000.
    return FormatText("%13.7f", static_cast<double>(ds.time_stamps[c]) * 1e-9);
  default:
    if (c < 0 || c >= ds.flag_words.getCount()) return JString();
    return FormatText("%08b", ds.flag_words[c] & 0xFF);
  }
}

// ---------------------------------------------------------------- the dialog

void ShowBalance(JWindow *parent) {
  if (BalanceDlg::current) return;
  BalanceDlg *d = new BalanceDlg(parent);
  d->refresh();
  d->activate(true);
  ShowDialog(d);
}

BalanceDlg::BalanceDlg(JWindow *parent)
    : JDialog(parent, L"Balance", DIALOG_MESSAGE_WIN), content(nullptr), point_labels(), table(nullptr),
      slot_table(nullptr), col_id(), slot_coil() {
  current = this;
  DataAccessor::set(0, 0);
  // The options must be loaded before makeContent, which chooses the columns by them.
  opts.load();
  init(nullptr, &empty_arg_list);
  makeContent();
  configureAll(false);
}

BalanceDlg::~BalanceDlg() { current = nullptr; }

// Falls back to the first data set when none is attached. The result can still be null, so callers
// test it.
DataSet *BalanceDlg::shownSet() const { return data_set ? data_set : Dset[0]; }

void BalanceDlg::makeContent() {
  DataSet *ds = shownSet();
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  columnArgs.add(WA_MARGIN_HEIGHT, 10);
  columnArgs.add(WA_OUTER_MARGINS, false);
  content = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(content, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  JArgList infoArgs;
  infoArgs.add(WA_NUM_GRID_COL, 1);
  infoArgs.add(WA_MARGIN_HEIGHT, 3);
  infoArgs.add(WA_OUTER_MARGINS, false);
  JWindow *info = MakeRowCol(content, &infoArgs);
  point_labels[0] = MakePromptLab(info, &empty_arg_list, JString(L"Point Index"), 10, 8);
  // The time and flag labels exist only if the data set has such data when the content is built;
  // refresh and scrollTo therefore test each pointer.
  point_labels[1] = ds && ds->time_stamps.getCount() ? MakePromptLab(info, &empty_arg_list, JString(L"Time Stamp"), 10, 13) : nullptr;
  point_labels[2] = ds && ds->flag_words.getCount() ? MakePromptLab(info, &empty_arg_list, JString(L"Sample Flags"), 10, 13) : nullptr;

  int chans = ds ? ds->numChan() : 0;
  JArgList tableArgs;
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, 1);
  tableArgs.add(WA_NUM_DISP_ROW, std::max(1, std::min(chans, MAX_ROWS_SHOWN)));
  tableArgs.add(WA_VERTICAL_SCROLLBAR, chans > MAX_ROWS_SHOWN);
  table = MakeTableWin(content, &tableArgs);
  for (int c = 0; c < BAL_NUM_COL; ++c) {
    // Hidden columns keep -1, while shown ones keep the number the table gave them, by which
    // cellHandler finds the kind again.
    col_id[c] = -1;
    if (!Shown(opts, c)) continue;
    if (c == BAL_CHAN)
      col_id[c] = table->addCol(JString(COLUMNS[c].title), COL_BUTTON, 1, COL_ALIGN, 2);
    else
      col_id[c] = table->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width);
  }
  table->addEventHandler(new TableWinCellEventHandler<BalanceDlg>(this, &BalanceDlg::cellHandler));

  // Cleared first because command has deleted the old content by now, and refresh and scrollTo use
  // the table whenever this pointer is set.
  slot_table = nullptr;
  if (!opts.show_slots) return;
  int slots = ds ? ds->numUsedSlot() : 0;
  JArgList slotArgs;
  slotArgs.add(WA_BORDERWIDTH, 1);
  slotArgs.add(WA_TABLE_MODE, 1);
  slotArgs.add(WA_NUM_DISP_ROW, std::max(1, slots));
  slotArgs.add(WA_VERTICAL_SCROLLBAR, false);
  slot_table = MakeTableWin(content, &slotArgs);
  int n = 0;
  // Entries are added in step with the columns, since slotCellHandler looks them up by column
  // number. With coils 1 and 3 and encoder 2 in use they are 0, 1, 3, 102.
  slot_coil[n++] = 0;
  slot_table->addCol(JString(L"SLOT"), COL_BUTTON, 1, COL_ALIGN, 2);
  for (int k = 1; k <= 64 && ds; ++k)
    if (ds->isTesterCoilUsed(k)) {
      slot_coil[n++] = k;
      slot_table->addCol(FormatText("OVR\n%d", k), COL_WIDTH, 2);
    }
  for (int e = 1; e <= 16 && ds; ++e)
    if (ds->isEncoderUsed(e - 1)) {
      slot_coil[n++] = ENCODER_BASE + e;
      slot_table->addCol(FormatText("ENCODER\n%d", e), COL_WIDTH, 14);
    }
  slot_table->addEventHandler(new TableWinCellEventHandler<BalanceDlg>(this, &BalanceDlg::slotCellHandler));
}

void BalanceDlg::refresh() {
  DataSet *ds = shownSet();
  if (!ds) return;
  setCaption("Balance - DSET %d", ds->dset + 1);
  for (int i = 0; i < 3; ++i)
    if (point_labels[i]) point_labels[i]->setText(BalancePointText(*ds, i));
  table->setNumRow(ds->numChan());
  table->setFirstRow(0);
  table->update(-1);
  if (slot_table) {
    slot_table->setNumRow(ds->numUsedSlot());
    slot_table->setFirstRow(0);
    slot_table->update(-1);
  }
}

void BalanceDlg::labelDset() {
  forgetStats();
  refresh();
}

void BalanceDlg::set(int dset, int chan) {
  // The cache does not know its data set: statsOf compares only the number of channels, so without
  // this another set with as many channels would show the old numbers.
  forgetStats();
  DataAccessor::set(dset, chan);
}

void BalanceDlg::setCoord() { forgetStats(); }

void BalanceDlg::drawData(int) { forgetStats(); }

// Emptying the levels is enough: statsOf sees the size differ and resets both arrays.
void BalanceDlg::forgetStats() { known.clear(); }

// A channel's statistics, made at most once after each notice: the window's
// only when a shown column needs them, and then every channel's at once.
BalanceStats const &BalanceDlg::statsOf(DataSet &ds, int row, bool window) {
  size_t r = static_cast<size_t>(row), n = static_cast<size_t>(ds.numChan());
  // The levels are 0 for nothing known, 1 for the balance only and 2 for the window as well, which
  // includes the balance.
  if (known.size() != n) {
    known.assign(n, 0);
    stats.assign(n, BalanceStats());
  }
  if (window && known[r] < 2) {
    // The table shows every channel's: they are made together, on threads when long.
    stats = ComputeWindowStats(ds);
    // Marked only after the computation has succeeded, so one that throws is tried again at the
    // next call.
    known.assign(n, 2);
  } else if (known[r] < 1) {
    stats[r] = BalanceAtCentre(ds.chans[row], ds.center_point, ds.numPoint());
    known[r] = 1;
  }
  // The reference points into the cache, so it should be used before the next call, which may
  // replace the array.
  return stats[r];
}

void BalanceDlg::scrollTo(int) {
  forgetStats();
  DataSet *ds = shownSet();
  if (!ds) return;
  for (int i = 0; i < 3; ++i)
    if (point_labels[i]) point_labels[i]->setText(BalancePointText(*ds, i));
  // Column 0 holds channel labels or slot numbers, which do not depend on the centre point, so it
  // is not redrawn.
  for (int c = 1; c < table->numCol(); ++c) table->drawCol(c);
  if (slot_table)
    for (int c = 1; c < slot_table->numCol(); ++c) slot_table->drawCol(c);
}

void BalanceDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || !shownSet()) return;
  int kind = 0;
  while (kind < BAL_NUM_COL && col_id[kind] != col) ++kind;
  if (kind >= BAL_NUM_COL) return;
  DataSet &ds = *shownSet();
  BalanceCell cell{JString(), TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR};
  if (row >= 0 && row < ds.numChan()) cell = BalanceCellOf(ds, row, kind, statsOf(ds, row, ShowsWindowStats(kind)));
  e->text = cell.text;
  // Colours are passed on only when the cell sets them, leaving the table's own colours otherwise.
  if (cell.foreground != TABLE_DEFAULT_COLOR) e->foreground = cell.foreground;
  if (cell.background != TABLE_DEFAULT_COLOR) e->background = cell.background;
}

void BalanceDlg::slotCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  DataSet *ds = shownSet();
  if (e->kind != TableWinCellEvent::GET_TEXT || !ds || col < 0 || col >= slot_table->numCol()) return;
  if (row < 0 || row >= ds->numUsedSlot()) return;
  int which = slot_coil[col];
  BalanceCell cell = which >= ENCODER_BASE ? GetSlotCell(*ds, row, 0, which - ENCODER_BASE)
                                           : GetSlotCell(*ds, row, which, 0);
  e->text = cell.text;
  if (cell.background != TABLE_DEFAULT_COLOR) e->background = cell.background;
}

void BalanceDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&View", MENU_ITEM, L"Show &Volts", CMD_VOLTS, MENU_ITEM, L"Show &Gains",
                  CMD_GAINS, MENU_ITEM, L"Show &Bits", CMD_BITS, MENU_ITEM, L"Show &Stats", CMD_STATS, MENU_ITEM,
                  L"Show Slots", CMD_SLOTS, MENU_SEPARATOR, MENU_ITEM, L"Set Default", CMD_DEFAULT, MENU_END_POPUP,
                  MENU_END);
}

void BalanceDlg::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu()) return;
  bool const on[] = {opts.show_volts, opts.show_gains, opts.show_bits, opts.show_stats, opts.show_slots};
  // The index serves as the command id, so the array must follow the order of the command values.
  for (int i = 0; i < 5; ++i) CheckMenuItem(menu, i, MF_BYCOMMAND | (on[i] ? MF_CHECKED : MF_UNCHECKED));
}

void BalanceDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu choice and 1 for an accelerator; higher codes are control
  // notifications.
  if (code > 1) return;
  if (id <= CMD_DEFAULT) command(static_cast<int>(id));
  else JDialog::menuHandler(id, code);
}

void BalanceDlg::command(int cmd) {
  switch (cmd) {
  case CMD_VOLTS: opts.show_volts = !opts.show_volts; break;
  case CMD_GAINS: opts.show_gains = !opts.show_gains; break;
  case CMD_BITS: opts.show_bits = !opts.show_bits; break;
  case CMD_STATS: opts.show_stats = !opts.show_stats; break;
  case CMD_SLOTS: opts.show_slots = !opts.show_slots; break;
  case CMD_DEFAULT: opts.setDefaults(); break;
  default: return;
  }
  setIsModified(true);
  // Columns are chosen when the tables are made, so the whole content is replaced. The new tables
  // have no rows until refresh sets them. The cached statistics stay valid, as the options do not
  // change the data.
  delete content;
  makeContent();
  // The new content's natural size makes the dialog's size again.
  content->configureAll(false);
  content->reconfigureContainers();
  refresh();
  activate(true);
}

void BalanceDlg::okHandler() {
  // The menu toggles change only the open dialog; they are written to the options file here, on
  // OK.
  opts.store();
  JDialog::okHandler();
}
