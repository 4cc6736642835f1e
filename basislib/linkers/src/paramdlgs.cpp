/*
 * Dialogs that ask the user for the sample rate and channel frequencies of a data file and,
 * depending on the format, its channel count, data offset and byte order. Each constructor fills
 * its fields from the linker's current parameters. okHandler() reads the fields into a fresh
 * parameter struct and passes it to the linker's accept() before the base class handler runs. The
 * helpers at the top build the common layout and move the frequencies in and out of the fields.
 */
#include <basislib/paramdlgs.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>
#include <cstdio>

namespace {
// Five characters are just enough for HIGH, 10000.
int const FIELD_WIDTH = 5;
// Wide enough for "Chan 12 Freq" and "Little Endian (PC's)" in the metric-compatible fonts.
int const FREQ_PROMPT_WIDTH = 10;
int const BYTE_ORDER_WIDTH = 21;
// LOW is the lower limit of every number field. HIGH limits rates and frequencies (in kHz), while
// channel counts and the data offset bring their own upper limit.
int const LOW = 1, HIGH = 10000;

// The dialog's column: the row of its own values on top, the channels' frequencies below.
JWindow *MakeColumn(JForm *form) {
  JArgList args;
  args.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(form, &args);
  form->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  return column;
}

// The number of fields becomes the number of grid columns, so it has to match the values the
// caller adds for them to stay on one line.
JWindow *MakeRow(JWindow *column, int fields) {
  JArgList args;
  args.add(WA_NUM_GRID_COL, fields);
  return MakeGrid(column, &args);
}

JRangeBtn<int> *MakeValue(JWindow *row, char const *prompt, int width, int value, int high, char const *format) {
  return MakeRangeBtn<int>(row, &empty_arg_list, prompt, width, value, LOW, high, 1, format);
}

// One "Chan %2d Freq" prompt per channel in a one-column grid.
void MakeFreqs(JWindow *column, JRangeBtn<int> **freq, int const *values, int n, char const *format) {
  JArgList args;
  args.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(column, &args);
  // Fills freq[0] to freq[n - 1], so both arrays must hold n elements. Prompts count from 1: index
  // 0 is "Chan  1 Freq".
  for (int i = 0; i < n; ++i) {
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "Chan %2d Freq", i + 1);
    freq[i] = MakeRangeBtn<int>(grid, &empty_arg_list, prompt, FREQ_PROMPT_WIDTH, FIELD_WIDTH, values[i], LOW, HIGH,
                                1, format);
  }
}

// The reverse of MakeFreqs(). With the same n, each value returns to the index it came from.
void TakeFreqs(JRangeBtn<int> *const *freq, int *values, int n) {
  for (int i = 0; i < n; ++i) values[i] = freq[i]->getValue();
}

// Runs at the end of each constructor, when all fields exist. Clearing the modified marks after
// the fields are filled makes a newly opened dialog count as unchanged.
void Finish(JDialog *d) {
  d->configureAll(false);
  d->clearAllModified();
}
} // namespace

// Mad4D

Mad4DDlg::Mad4DDlg(Mad4DDataLinker *linker) : JDialog(nullptr, L"Mad 4D Header", 0), linker(linker) {
  init(nullptr, &empty_arg_list);
  Mad4DParams const &p = linker->getParams();
  JWindow *column = MakeColumn(clientForm);
  rate = MakeValue(MakeRow(column, 1), "Sample Rate", FIELD_WIDTH, p.sample_rate, HIGH, "%d");
  MakeFreqs(column, freq, p.freq, Mad4DParams::NUM_CHAN, "%d");
  Finish(this);
}

Mad4DDlg::~Mad4DDlg() {}

// The linker gets new values only here. This dialog has no cancel handler, so a cancel leaves
// accept() uncalled.
void Mad4DDlg::okHandler() {
  Mad4DParams p;
  p.sample_rate = rate->getValue();
  TakeFreqs(freq, p.freq, Mad4DParams::NUM_CHAN);
  linker->accept(p);
  JDialog::okHandler();
}

// Raw

RawDataDlg::RawDataDlg(RawDataLinker *linker) : JDialog(nullptr, L"Raw Data", 0), linker(linker) {
  init(nullptr, &empty_arg_list);
  RawParams const &p = linker->getParams();
  JWindow *column = MakeColumn(clientForm);
  JWindow *row = MakeRow(column, 4);
  rate = MakeValue(row, "Sample Rate", FIELD_WIDTH, p.sample_rate, HIGH, "%d");
  offset = MakeValue(row, "Data Offset", 10, p.data_offset, 100000, "%D");
  chans = MakeValue(row, "Num Channels", FIELD_WIDTH, p.num_chan, 100, "%d");
  order = MakeComboBox(row, &empty_arg_list, JString(L"Byte Order"), BYTE_ORDER_WIDTH);
  // The position in the list is the stored value: 0 for big endian, 1 for little endian. The order
  // of these two calls must therefore stay as it is.
  order->addString(L"Big Endian (HP)");
  order->addString(L"Little Endian (PC's)");
  order->setCurSel(p.byte_order);
  // A prompt is made for each of the NUM_FREQ frequencies, whatever the channel count says.
  MakeFreqs(column, freq, p.freq, RawParams::NUM_FREQ, "%D");
  Finish(this);
}

RawDataDlg::~RawDataDlg() {}

void RawDataDlg::okHandler() {
  RawParams p;
  p.sample_rate = rate->getValue();
  p.data_offset = offset->getValue();
  p.num_chan = chans->getValue();
  p.byte_order = order->getCurSel();
  TakeFreqs(freq, p.freq, RawParams::NUM_FREQ);
  linker->accept(p);
  JDialog::okHandler();
}

// Tells the linker of the cancel and reads no field, so edits made in the dialog are dropped.
void RawDataDlg::cancelHandler() {
  linker->cancel();
  JDialog::cancelHandler();
}

// Swirlmate

SwirlmateDlg::SwirlmateDlg(SwirlmateLinker *linker) : JDialog(nullptr, L"Swirlmate", 0), linker(linker) {
  init(nullptr, &empty_arg_list);
  SwirlmateParams const &p = linker->getParams();
  JWindow *column = MakeColumn(clientForm);
  JWindow *row = MakeRow(column, 2);
  rate = MakeValue(row, "Sample Rate", FIELD_WIDTH, p.sample_rate, HIGH, "%D");
  chans = MakeValue(row, "Num Channels", FIELD_WIDTH, p.num_chan, 100, "%D");
  MakeFreqs(column, freq, p.freq, SwirlmateParams::NUM_FREQ, "%D");
  Finish(this);
}

SwirlmateDlg::~SwirlmateDlg() {}

// Count and frequencies travel together because accept() checks just the frequencies below
// num_chan.
void SwirlmateDlg::okHandler() {
  SwirlmateParams p;
  p.sample_rate = rate->getValue();
  p.num_chan = chans->getValue();
  TakeFreqs(freq, p.freq, SwirlmateParams::NUM_FREQ);
  linker->accept(p);
  JDialog::okHandler();
}

void SwirlmateDlg::cancelHandler() {
  linker->cancel();
  JDialog::cancelHandler();
}
