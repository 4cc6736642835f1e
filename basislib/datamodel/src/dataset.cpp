// The data set record: construction, the four data sets, notices, plain
// accessors, and the per-data-set options file.
#include "samplearrays.h"
#include <basislib/dataset.h>
#include "sampleparser.h"
#include <basislib/datalinker.h>
#include <basislib/currentscreen.h>
#include <basislib/project.h>
#include <basislib/recordio.h>
#include <component/steamgen.h>
#include <cmath>
#include <cstring>

DataSet *Dset[NUM_DSET];

bool DataSet::is_tester_cal_mode = false;
int DataSet::cal_radius = 0;
int DataSet::num_cal_seg = 0;
wchar_t const DataSet::screening_file[] = L"temp\\screening.set";

double const NO_POSITION = 2.2250738585072014e-308;

DataSetOptions DataSetOpt BASIS_GLOBAL(BASIS_DATASET_OPTIONS);
JArray<DataSetHandler *> DataSetHandler::handler_list BASIS_GLOBAL(BASIS_DATASET_HANDLERS);

namespace {
int const CIRCLE_POINTS = 10000;
int const CIRCLE_RADIUS = 200;
wchar_t const DEFAULT_FORMAT[] = L"Tolvaran";
wchar_t const DEFAULT_DATA_DIR[] = L"ecdata\\";
} // namespace

// Construction

DataSet::DataSet() : DataSet(-1) {}

DataSet::DataSet(int number)
    : monitor_iter(0), is_auto_mode(false), is_screening(false), colors{}, is_acquiring(false), is_rpc_on(false),
      dset(number), cur_file(-1), linker(nullptr), tube(nullptr), is_user_loc(false), setup_offered(false),
      force_config(true), auto_loc_set(0), pos_per_point(0), last_live_point(0), is_live(false), is_static(true),
      strip_top_point(0), strip_scale(30), liss_before(50), liss_after(50), exp_scale(1.0), center_point(50),
      null_point(-1), bal_point(0), acq_count(0), file_report_count(0), last_entry(-1), meas_liss_before(-1),
      meas_liss_after(-1), meas_center(-1) {
  format_name = DEFAULT_FORMAT;
  data_dir = DEFAULT_DATA_DIR;
  linker = DataLinker::GetLinker(format_name);
  loadAutoLocParam();
  setDefaultColors();
  name = L"SEC";
  header.num_sample = CIRCLE_POINTS;
  buildCircle();
  setBalFlagSize(CIRCLE_POINTS);
}

// A view bound to a data set that never read a file shows a circle.
void DataSet::buildCircle() {
  Channel &raw = chans.add(Channel(L"RAW"));
  raw.setNumPoint(CIRCLE_POINTS);
  double const step = 2 * 3.14159265358979323846 / CIRCLE_POINTS;
  for (int i = 0; i < CIRCLE_POINTS; ++i)
    raw.points[i] = JPoint<int>(static_cast<int>(cos(step * i) * CIRCLE_RADIUS),
                                static_cast<int>(sin(step * i) * CIRCLE_RADIUS));
}

DataSet::~DataSet() {
  if (report.isDirty()) report.storeReport();
}

void DataSet::init() {
  for (int i = 0; i < NUM_DSET; ++i) {
    delete Dset[i];
    Dset[i] = nullptr;
    DataSet *ds = new DataSet(i);
    Dset[i] = ds;
    DataSetOption const &o = DataSetOpt[i];
    ds->summary = o.summary;
    ds->header = o.summary.header;
    ds->data_dir = o.data_dir;
    ds->format_name = o.format_name;
    // An unknown format keeps the default linker while the data set keeps the name.
    if (DataLinker *l = DataLinker::GetLinker(ds->format_name)) ds->linker = l;
    if (ds->numChan() > 0) ds->header.num_sample = ds->chans[0].numPoint();
  }
}

void DataSet::freeAll() {
  for (int i = 0; i < NUM_DSET; ++i) {
    delete Dset[i];
    Dset[i] = nullptr;
  }
}

void DataSet::RebindTypes() {
  for (int i = 0; i < NUM_DSET; ++i)
    if (Dset[i])
      for (int c = 0; c < Dset[i]->numChan(); ++c) Dset[i]->chans[c].rebindType();
}

// Notices: the list is read again at every step, so a handler added during a
// send (it lands at the end) receives the notice too.

void DataSet::SendNewFileMsg(DataSet *ds, NewFileMsgType type, bool isStd) {
  JArray<DataSetHandler *> &list = DataSetHandler::handler_list;
  for (int i = 0; i < list.getCount(); ++i) list[i]->newFileHandler(ds, type, isStd);
}

void DataSet::SendFileDoneMsg(DataSet *ds) {
  JArray<DataSetHandler *> &list = DataSetHandler::handler_list;
  for (int i = 0; i < list.getCount(); ++i) list[i]->fileDoneHandler(ds);
}

void DataSet::SendDataSetMsg(DataSet *ds, DataSetMsgType type) {
  DataSetMsg msg;
  msg.type = type;
  msg.data_set = ds;
  msg.dset = ds ? ds->dset : -1;
  JArray<DataSetHandler *> &list = DataSetHandler::handler_list;
  for (int i = 0; i < list.getCount(); ++i) list[i]->dataSetMessageHandler(&msg);
}

void DataSet::SetDefectList() {
  JArray<DataSetHandler *> &list = DataSetHandler::handler_list;
  for (int i = 0; i < list.getCount(); ++i) list[i]->setDefectList();
}

DataSetHandler::DataSetHandler() { handler_list.add(this); }

DataSetHandler::DataSetHandler(DataSetHandler const &) { handler_list.add(this); }

DataSetHandler::~DataSetHandler() { handler_list.removeItem(this); }

// Accessors

int DataSet::getCurFileNum() const {
  return cur_file >= 0 && cur_file < cal.numEntry() ? cal[cur_file].file_num : -1;
}

JDateTime DataSet::getAcqTime() const {
  return cur_file >= 0 && cur_file < cal.numEntry() ? cal[cur_file].time : JDateTime(0);
}

JString DataSet::rowLabel() const { return SG.tubeLabel(0, static_cast<int>(header.row)); }
JString DataSet::colLabel() const { return SG.tubeLabel(1, static_cast<int>(header.col)); }
JString DataSet::secLabel() const { return SG.tubeLabel(2, static_cast<int>(header.sec)); }

int DataSet::expNpt() const { return static_cast<int>(ScreenExpHeight() * exp_scale); }

// Entry 0 is the first file of the cal and matches like every other entry.
bool DataSet::isFileMatch(int index, int file, int row, int col, int sec) const {
  if (index < 0 || index >= cal.numEntry()) return false;
  CalEntry const &e = cal[index];
  return e.file_num == file && e.row == row && e.col == col && e.sec == sec;
}

bool DataSet::isValidForAcq() {
  status_text.clear();
  if (format_name != DEFAULT_FORMAT) status_text += L"\tMust be in Tolvaran format\n";
  if (data_dir != DEFAULT_DATA_DIR) status_text += L"\tdata dir must be ecdata\\ \n";
  return status_text.isNull();
}

// Point buffers

namespace {
// n zeroed values; storage of the right size is kept and cleared, so that
// reading file after file of one configuration allocates nothing.
template <class T> void ZeroedValues(JArray<T> &values, int n) {
  if (values.getCount() != n)
    values.resize(n, true);
  else if (n > 0)
    std::memset(static_cast<void *>(values.items), 0, static_cast<size_t>(n) * sizeof(T));
}

// n values, cleared unless `keep` (whoever fills them all clears nothing twice).
template <class T> void SizedValues(JArray<T> &values, int n, bool keep) {
  if (keep)
    UnclearedValues(values, n);
  else
    ZeroedValues(values, n);
}

// `count` side channels with zero keys.
template <class T> void SideChannels(JArray<T> &chans, int count) {
  if (count < 0) count = 0;
  if (chans.getCount() != count) chans.resize(count, true);
  for (int i = 0; i < count; ++i) chans[i].context = 0;
}
} // namespace

void DataSet::setBalFlagSize(int n) { shapeSampleArrays(n, nullptr); }

// n entries in every per-sample array. An array that the file's records
// fill whole (`filled`, while reading a file) keeps its storage uncleared.
void DataSet::shapeSampleArrays(int n, SampleParser const *filled) {
  if (n < 0) n = 0;
  auto keep = [filled](int type, int index) { return filled && filled->fillsSide(type, index); };
  ZeroedValues(over_range, n);
  // The reading colours every point.
  if (filled)
    UnclearedValues(point_colors, n);
  else if (point_colors.getCount() != n)
    point_colors.resize(n, true);
  if (!filled) clearPointColors();
  if (header.num_flags_chan > 0)
    SizedValues(flag_words, n, keep(CHAN_FLAGS, 0));
  else
    flag_words.clear();
  if (header.num_time_chan > 0)
    SizedValues(time_stamps, n, keep(CHAN_TIME, 0));
  else
    time_stamps.clear();
  SideChannels(gain_chans, header.num_gain_chan);
  for (int i = 0; i < gain_chans.getCount(); ++i) {
    gain_chans[i].test_coil = 0;
    SizedValues(gain_chans[i].gains, n, keep(CHAN_GAIN, i));
  }
  SideChannels(encoder_chans, header.num_enc_chan);
  for (int i = 0; i < encoder_chans.getCount(); ++i) {
    encoder_chans[i].test_coil = 0;
    SizedValues(encoder_chans[i].counts, n, keep(CHAN_ENC, i));
  }
  SideChannels(status_chans, header.num_stat_chan);
  for (int i = 0; i < status_chans.getCount(); ++i) SizedValues(status_chans[i].status, n, keep(CHAN_STAT, i));
  int numChanInfo = static_cast<int>(header.num_chan) < TolvaranHeader::MAX_CHAN ? static_cast<int>(header.num_chan)
                                                                                 : TolvaranHeader::MAX_CHAN;
  for (int i = 0; i < numChanInfo; ++i) {
    ChannelInfo const &info = header.chan[i];
    int k = info.index;
    if (info.type == CHAN_GAIN && k < gain_chans.getCount()) {
      gain_chans[k].context = info.slot;
      gain_chans[k].test_coil = info.tester_coil;
    } else if (info.type == CHAN_ENC && k < encoder_chans.getCount()) {
      encoder_chans[k].context = info.slot;
      encoder_chans[k].test_coil = info.tester_coil;
    } else if (info.type == CHAN_STAT && k < status_chans.getCount()) {
      status_chans[k].context = info.slot;
    }
  }
}

// Options

DataSetOptions::DataSetOptions() {
  fileName = L"config\\analysis\\dataset.opt";
  typeName = L"DataSet Options";
  version = 1;
  for (int i = 0; i < NUM_DSET; ++i) option[i].auto_loc_file.set("auto_locate\\autoloc%d.loc", i + 1);
}

void DataSetOptions::IO(JFile &f, int) {
  if (!Reading(f)) {
    for (int i = 0; i < NUM_DSET; ++i) ioOption(f, option[i], i);
    return;
  }
  // All four records are read before any is taken over.
  JArray<DataSetOption> read(NUM_DSET);
  for (int i = 0; i < NUM_DSET; ++i) read[i] = option[i];
  for (int i = 0; i < NUM_DSET; ++i) ioOption(f, read[i], i);
  for (int i = 0; i < NUM_DSET; ++i) option[i] = read[i];
  // All of it was read: the zones of its summaries are taken in turn.
  for (int i = 0; i < NUM_DSET; ++i) option[i].summary.header.takeTimeZone();
}

void DataSetOptions::ioOption(JFile &f, DataSetOption &o, int dset) {
  int version = IOVersion(f, DataSetOption::VERSION, "data set option");
  f.IO(&o.auto_loc_file);
  if (version >= 2) o.summary.IO(f);
  if (version >= 3) {
    f.IO(&o.data_dir);
    f.IO(&o.format_name);
  } else {
    OldRecordDefaults(o, dset);
  }
}

// Old records take the project's texts (which project files before version 6
// carried); a project file that no longer carries them leaves the defaults.
void DataSetOptions::OldRecordDefaults(DataSetOption &o, int dset) {
  JString const &format = Proj.dataFormat[dset], &dir = Proj.dataDir[dset];
  o.format_name = format.notNull() ? format : JString(DEFAULT_FORMAT);
  o.data_dir = dir.notNull() ? dir : JString(DEFAULT_DATA_DIR);
}
