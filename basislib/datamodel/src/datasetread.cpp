// Reading data files into a data set (readFile and its companions), shaping
// the point buffers, and parsing sample records, also those of live acquisition.
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/datasetservices.h>
#include <basislib/history.h>
#include <basislib/systemoptions.h>
#include "samplearrays.h"
#include "mappedsamples.h"
#include "sampleparser.h"
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// Plain zero-initialised: the parts that fill it in come later.
DataSetServices DsetServices;

namespace {

int const CLEARED_POINTS = 1000;

ERRCODE const HEADER_ERROR(2, 1051);
ERRCODE const CONVERTED_ERROR(2, 1052);
ERRCODE const RAW_DATA_ERROR(2, 1053);
ERRCODE const SAMPLES_CUT(2, 1063);

// Converted files hold big-endian 16-bit words.
void SwapWords(unsigned char *block, unsigned bytes) {
  for (unsigned i = 0; i + 1 < bytes; i += 2) {
    unsigned char t = block[i];
    block[i] = block[i + 1];
    block[i + 1] = t;
  }
}

// Names found on disk may hold brackets: they are opened as they are.
void OpenLiteral(JFile &f, JString const &path) {
  f.setLiteralFileName(path);
  f.open(L"rb");
}

// What a linker that fills only part of the header relies on: the records of
// the file's own tube, and every channel slot a 16-bit x,y channel at 4 bytes a place.
void PrepareForLinker(TolvaranHeader &h, CalEntry const &entry) {
  h.file_zone = TolvaranHeader::NO_TIME_ZONE; // only the linker's file may bring one
  h.probe.reset();
  h.pusher.reset();
  h.tester.reset();
  h.robot.reset();
  for (UserInfo &o : h.oper) o.reset();
  h.num_std = 0;
  h.row = static_cast<uint32_t>(entry.row);
  h.col = static_cast<uint32_t>(entry.col);
  h.sec = static_cast<uint32_t>(entry.sec);
  h.comment.clear();
  h.linker_flag = false;
  for (int i = 0; i < TolvaranHeader::MAX_CHAN; ++i) {
    ChannelInfo &c = h.chan[i];
    c.num = static_cast<uint16_t>(i);
    c.type = CHAN_DATA16;
    c.index = static_cast<uint16_t>(i);
    c.offset = static_cast<uint16_t>(4 * i);
    c.size = 4;
    c.slice = 0;
    c.driver = 0;
    c.drive_gain = 0;
    c.coil_gain = 0;
    h.chan_map[i] = i;
  }
}

// A header's sample count may not claim more records than follow `start`
// in the file: it is cut to those, and the message area says so.
void LimitSampleCount(TolvaranHeader &h, JFile const &samples, long long start) {
  if (h.num_sample == 0 || h.bytes_per_sample == 0) return;
  long long room = static_cast<long long>(samples.getSize()) - start;
  long long held = room > 0 ? room / h.bytes_per_sample : 0;
  if (static_cast<long long>(h.num_sample) <= held) return;
  JString name = GetFilePart(samples.getPath());
  if (App)
    App->warn_printf(SAMPLES_CUT, "File \"%S\" holds %D samples, its header says %D: the rest are left out.", &name,
                     static_cast<int>(held), static_cast<int>(h.num_sample > INT_MAX ? INT_MAX : h.num_sample));
  h.num_sample = static_cast<uint32_t>(held);
}

// The Part's sentence in the message area (no box: the automatic analysis
// reads files with nobody to answer), the reason in the log.
void ReadFailure(ERRCODE code, char const *sentence, TavikException const *e) {
  MessageAreaError(code, "%s", sentence);
  if (e) LogPrintf("%s: %S\n", sentence, &e->text);
}

int RawChannelCount(TolvaranHeader const &h) { return h.num_data_chan > 0 ? h.num_data_chan : 1; }

void TakeChannelInfo(Channel &c, ChannelInfo const &info) {
  c.number = info.index;
  c.type_number = info.index;
  c.freq = static_cast<int>(info.freq);
  c.span = info.span;
  c.y_factor = info.y_factor;
  c.rotation = info.rot;
  c.test_coil = info.tester_coil;
  c.probe_coil = info.probe_coil;
  c.context = info.slot;
  c.coil_mode = info.coil_mode;
  c.aux_code = info.coil_gain;
}

// Values from `from` on set to zero (their bytes: every element type here is plain).
template <class T> void ZeroFrom(JArray<T> &values, int from) {
  if (from < values.getCount())
    std::memset(static_cast<void *>(values.items + from), 0, static_cast<size_t>(values.getCount() - from) * sizeof(T));
}

// A raw channel's points that the samples fill whole: readSamples zeroes
// what a short file leaves, so new points are not cleared first.
void SizeFilledPoints(Channel &c, int n) {
  c.pointsChanged();
  UnclearedValues(c.points, n);
}

// The plain way: blocks of whole records of at most 16 KB, parsed on this
// thread; `point` counts the records taken.
bool ReadSampleBlocks(JFile &source, SampleParser const &parser, int n, bool swap, int &point) {
  int bytes = parser.bytes;
  unsigned block = static_cast<unsigned>(bytes * (SAMPLE_BLOCK_BYTES / bytes));
  unsigned char buffer[SAMPLE_BLOCK_BYTES];
  point = 0;
  while (point < n) {
    unsigned got = source.read(buffer, block, true);
    if (got == 0) break;
    if (swap) SwapWords(buffer, got);
    int records = static_cast<int>(got / static_cast<unsigned>(bytes));
    if (records > n - point) records = n - point;
    parser.parseBlock(buffer, records, point);
    point += records;
  }
  return !source.getStream() || !ferror(source.getStream());
}

} // namespace

// Reading files

bool DataSet::readFile(int index, int flags) {
  sendFileDoneMsg();
  if (report.isDirty()) report.storeReport();
  status_text.clear();
  null_point = -1;
  file_report_count = 0;
  last_entry = -1;
  is_auto_mode = false;
  is_tester_cal_mode = false;
  if (index < 0 || index >= cal.numEntry()) {
    sendNewFileMsg(NEW_FILE_INVALID, false);
    return false;
  }
  if (Optn.printAutoEject() && DsetServices.outputToPrinter) DsetServices.outputToPrinter();
  CalEntry const entry = cal[index];
  JString shown = GetRelPath(L"ecdata", entry.file_name);
  if (App) App->mprintf("File \"%S\".", &shown);
  // A file that is refused leaves the data set on the file it had.
  int previous = cur_file;
  cur_file = index;
  if (entry.type != CAL_ENTRY_DATA) return readOtherEntry(entry, flags);

  JFile file, converted;
  JFile *samples = &file;
  try {
    OpenLiteral(file, entry.file_name);
    file_header = header;
    PrepareForLinker(file_header, entry);
    linker->readHeader(file, file_header);
    file_header.computeChanCounts();
    file_header.entry_number = static_cast<uint32_t>(entry.file_num);
    file_header.file_name = entry.file_name;
    SampleParser checked(file_header, true);
    (void)checked;
  } catch (TavikException &e) {
    cur_file = previous;
    ReadFailure(HEADER_ERROR, "Could not read data file header.", &e);
    sendNewFileMsg(NEW_FILE_READ_ERROR, false);
    return false;
  }
  long long start = file.getPos();
  if (file_header.conv_file_name.notNull()) {
    try {
      file_header.conv_file_name = GetRelPath(file_header.conv_file_name);
      OpenLiteral(converted, file_header.conv_file_name);
      if (static_cast<long long>(file_header.data_offset) > converted.getSize())
        throw TavikException(1, "Data offset %u is beyond the end of \"%S\".", file_header.data_offset,
                             &file_header.conv_file_name);
      if (converted.seekTo(static_cast<int>(file_header.data_offset)) != 0)
        throw TavikException(1, "Cannot move to offset %u.", file_header.data_offset);
    } catch (TavikException &e) {
      cur_file = previous;
      ReadFailure(CONVERTED_ERROR, "Could not read converted data file header.", &e);
      sendNewFileMsg(NEW_FILE_READ_ERROR, false);
      return false;
    }
    samples = &converted;
    start = file_header.data_offset;
  } else {
    file_header.conv_byte_order = 1;
  }
  LimitSampleCount(file_header, *samples, start);

  bool changed = IsConfigChange(header, file_header);
  if (changed && !force_config) {
    sendNewFileMsg(NEW_FILE_CONFIG_CHANGE, false);
    if (QuestionBox(nullptr, MB_YESNO, "Config change.\nRead file?") != IDYES) {
      cur_file = previous;
      return false;
    }
  }
  header = file_header;
  summary.updateHeader(header);
  if (App) App->mprintf(1, "%S", &header.comment);
  resetLandmarks();
  resetLocBar(true);
  SampleParser layout(header, false);
  // The arrays the records fill whole are not cleared first: readSamples
  // clears what the file leaves.
  shapeSampleArrays(numPoint(), &layout);
  rebuildChannels(changed || force_config);
  updateChannelGroups();
  DataAccessor::checkAllConfig(dset, -1);
  if (flags & READ_REPORT_TABLE) ScreenSetReportTable();
  if (numPoint() == 0) {
    DataAccessor::newFile(dset, -1);
    sendNewFileMsg(NEW_FILE_ZERO_LENGTH, false);
    return false;
  }
  if (!readSamples(*samples, start)) {
    ReadFailure(RAW_DATA_ERROR, "Could not read raw data.", nullptr);
    sendNewFileMsg(NEW_FILE_READ_ERROR, false);
    return false;
  }
  // The file was taken: its times are shown in the zone it was written in.
  header.takeTimeZone();
  clearMeas(true);
  for (int i = 0; i < numChan() && i < RawChannelCount(header); ++i) chans[i].offsetData();
  if (is_screening)
    loadScreening(false);
  else
    mixAll();
  sendNewFileMsg(NEW_FILE_DATA_READ, false);
  offerCalSetup(flags);
  if (Optn.autoBal()) autoBalance();
  acq_count = 0;
  if (Optn.autoLocate && DsetServices.autoLocate) DsetServices.autoLocate(this);
  int stripHeight = ScreenStripHeight();
  if (Optn.autoScale() && ScreenNumStrip() > 0 && stripHeight > 0)
    strip_scale = static_cast<int>((static_cast<long long>(numPoint()) + stripHeight - 1) / stripHeight);
  placeScreen();
  // The views and the main window name the cursor's place at once, not only after the first scroll.
  cur_loc = pointToLoc(center_point);
  DataAccessor::newFile(dset, -1);
  sendNewFileMsg(NEW_FILE_OK, entry.row >= 990);
  sendDataSetMsg(DSET_MSG_NEW_FILE);
  if (Optn.checkHistory() && !(flags & READ_NO_HISTORY)) CheckHistory(this);
  return true;
}

// Messages, end-of-data markers, other formats' summaries and gaps hold no samples.
bool DataSet::readOtherEntry(CalEntry const &entry, int flags) {
  clearData();
  switch (entry.type) {
  case CAL_ENTRY_NONE: MessageAreaError(ERRCODE(2, 1048), "Not a file."); return false;
  case CAL_ENTRY_MESSAGE:
    if (!(flags & READ_NO_MESSAGE) && DsetServices.showFileMessage) DsetServices.showFileMessage(dset);
    sendNewFileMsg(NEW_FILE_MESSAGE, false);
    return false;
  case CAL_ENTRY_EOD:
    if (App) App->warn_printf(ERRCODE(2, 1049), "End of data.");
    sendNewFileMsg(NEW_FILE_END_OF_DATA, false);
    return false;
  case CAL_ENTRY_SUMMARY:
    showDialog(nullptr, entry);
    sendNewFileMsg(NEW_FILE_MESSAGE, false);
    return false;
  default:
    if (App) App->warn_printf(ERRCODE(2, 1050), "Invalid file type.");
    sendNewFileMsg(NEW_FILE_INVALID, false);
    return false;
  }
}

// A new configuration gives raw channels only, one per data channel (at
// least one); the same configuration keeps the mixed channels. Every channel
// holds the header's number of points, zeroed (but for raw channels that the
// samples fill whole: readSamples zeroes what a short file leaves).
void DataSet::rebuildChannels(bool configChanged) {
  int n = numPoint();
  if (!configChanged) {
    // Raw channels that the samples fill whole keep their storage unzeroed
    // (readSamples zeroes what a short read leaves).
    SampleParser parser(header, false);
    for (int i = 0; i < numChan(); ++i)
      if (i < RawChannelCount(header) && parser.fills(i))
        SizeFilledPoints(chans[i], n);
      else
        chans[i].setNumPoint(n);
    return;
  }
  is_screening = false;
  sendDataSetMsg(DSET_MSG_CONFIG_CHANGE);
  int raw = RawChannelCount(header);
  SampleParser parser(header, false);
  JArray<Channel> fresh;
  for (int i = 0; i < raw; ++i) {
    Channel &c = fresh.add(Channel(JString(L"RAW")));
    c.number = c.type_number = i;
    if (parser.fills(i))
      SizeFilledPoints(c, n);
    else
      c.setNumPoint(n);
  }
  for (int i = 0; i < UsedChannels(header); ++i) {
    ChannelInfo const &info = header.chan[i];
    if (info.isDataChan() && info.index < raw) TakeChannelInfo(fresh[info.index], info);
  }
  // The new channels take the place of the old ones, points and all, without a copy.
  std::swap(chans.items, fresh.items);
  std::swap(chans.count, fresh.count);
  std::swap(chans.capacity, fresh.capacity);
  force_config = false;
}

bool DataSet::readSamples(JFile &source, long long start) {
  int n = numPoint();
  SampleParser parser(header, false);
  parser.bind(*this, n);
  for (int c = 0; c < numChan(); ++c) chans[c].pointsChanged();
  COLORREF colour = colors[DSET_COLOR_DATA];
  COLORREF *colours = point_colors.getCount() >= n ? point_colors.items : nullptr;
  int point = 0;
  bool ok;
  // Converted files swap their bytes first: they are read in blocks.
  MappedResult mapped = header.conv_byte_order == 0
                            ? MAPPED_NOT_TRIED
                            : ReadMappedSamples(source, start, parser, n, colour, colours, point);
  if (mapped == MAPPED_NOT_TRIED) {
    ok = ReadSampleBlocks(source, parser, n, header.conv_byte_order == 0, point);
    if (colours) std::fill(colours, colours + point, colour);
  } else {
    ok = mapped == MAPPED_DONE;
  }
  // Points with no sample are zero.
  if (point < n) {
    for (int c = 0; c < numChan() && c < RawChannelCount(header); ++c)
      if (parser.fills(c)) ZeroFrom(chans[c].points, point);
    for (int k = 0; k < gain_chans.getCount(); ++k)
      if (parser.fillsSide(CHAN_GAIN, k)) ZeroFrom(gain_chans[k].gains, point);
    for (int k = 0; k < encoder_chans.getCount(); ++k)
      if (parser.fillsSide(CHAN_ENC, k)) ZeroFrom(encoder_chans[k].counts, point);
    for (int k = 0; k < status_chans.getCount(); ++k)
      if (parser.fillsSide(CHAN_STAT, k)) ZeroFrom(status_chans[k].status, point);
    if (parser.fillsSide(CHAN_FLAGS, 0)) ZeroFrom(flag_words, point);
    if (parser.fillsSide(CHAN_TIME, 0)) ZeroFrom(time_stamps, point);
    if (colours) std::fill(colours + point, colours + n, colour);
  }
  return ok;
}

// The cal's set-up is offered once per cal, with the first file read.
void DataSet::offerCalSetup(int flags) {
  if (setup_offered || !Optn.autoLoadSetup()) return;
  setup_offered = true;
  JString fresh = makeCalSetupFileName(), old = makeOldCalSetupFileName();
  bool hasFresh = FileExists(fresh), hasOld = !hasFresh && FileExists(old);
  if (!hasFresh && !hasOld) return;
  JString const &chosen = hasFresh ? fresh : old;
  if (!(flags & READ_LOAD_SETUP) &&
      QuestionBox(nullptr, MB_YESNO, "A setup already exists for this cal.\nDo you wish to load file:\n     %S",
                  &chosen) != IDYES)
    return;
  if (hasFresh) {
    loadSetup(fresh, false, true);
  } else {
    loadSetup(old, false, false);
    setup_file = fresh;
  }
}

void DataSet::placeScreen() {
  int n = numPoint();
  int top = n;
  int pixels = 0;
  if (Optn.gotoFirstSig()) {
    int first = -1;
    for (int i = 0; i < landmarks.getCount(); ++i) {
      int p = landmarks[i].loc_index;
      if (p >= 0 && (first < 0 || p < first)) first = p;
    }
    if (first >= 0) {
      center_point = first;
      if (!Optn.autoScale()) top = ScreenStripHeight() * strip_scale / 2 + center_point;
    }
  } else if (ScreenStripCursor(dset, pixels)) {
    center_point = n - pixels * strip_scale;
  }
  if (center_point < 0 || center_point >= n) center_point = static_cast<int>(n * 0.25);
  setScreen(top, strip_scale, center_point, exp_scale, liss_before, liss_after, 0);
}

bool DataSet::readCurFile(int flags) {
  if (cur_file < 0 || cur_file >= cal.numEntry()) return false;
  return readFile(cur_file, flags);
}

bool DataSet::readPrevFile(int flags) {
  if (cal.numEntry() == 0) {
    MessageAreaError(ERRCODE(2, 1044), "No files.");
    return false;
  }
  int i = cur_file < cal.numEntry() ? cur_file - 1 : cal.numEntry() - 1;
  while (i >= 0 && cal[i].type == CAL_ENTRY_NONE) --i;
  if (i < 0) {
    if (App) App->warn_printf(ERRCODE(2, 1045), "Already at first file.");
    return false;
  }
  return readFile(i, flags);
}

bool DataSet::readNextFile(int flags) {
  if (cal.numEntry() == 0) {
    MessageAreaError(ERRCODE(2, 1046), "No files.");
    sendNewFileMsg(NEW_FILE_END_OF_DATA, false);
    return false;
  }
  int i = cur_file < -1 ? 0 : cur_file + 1;
  while (i < cal.numEntry() && cal[i].type == CAL_ENTRY_NONE) ++i;
  if (i >= cal.numEntry()) {
    if (App) App->warn_printf(ERRCODE(2, 1047), "No more files.");
    sendNewFileMsg(NEW_FILE_END_OF_DATA, false);
    return false;
  }
  return readFile(i, flags);
}

// Shaping the buffers

void DataSet::clearData() {
  if (cur_file < 0 || cur_file >= cal.numEntry()) return;
  CalEntry const &e = cal[cur_file];
  header.row = static_cast<uint32_t>(e.row);
  header.col = static_cast<uint32_t>(e.col);
  header.sec = static_cast<uint32_t>(e.sec);
  header.entry_number = static_cast<uint32_t>(e.file_num);
  header.file_name = e.file_name;
  header.num_sample = CLEARED_POINTS;
  for (int i = 0; i < numChan(); ++i) chans[i].setNumPoint(CLEARED_POINTS);
  resetLandmarks();
  resetLocBar(true);
  setBalFlagSize(CLEARED_POINTS);
  setScreen(CLEARED_POINTS, strip_scale, center_point, exp_scale, liss_before, liss_after, 0);
  DataAccessor::newFile(dset, -1);
}

void DataSet::setBufferSizes(int n) {
  if (n < 0) n = 0;
  header.num_sample = static_cast<uint32_t>(n);
  setBalFlagSize(n);
  bool changed = false;
  for (int i = 0; i < numChan(); ++i) {
    if (chans[i].numPoint() == n) continue;
    chans[i].setNumPoint(n);
    changed = true;
  }
  if (changed) DataAccessor::checkAllConfig(dset, -1);
}

void DataSet::setConfig(TolvaranHeader const &h, int n) {
  if (n < 0) n = 0;
  header = h;
  header.computeChanCounts();
  file_header = header;
  header.num_sample = static_cast<uint32_t>(n);
  int raw = header.num_data_chan;
  JArray<Channel> fresh;
  for (int i = 0; i < raw; ++i) {
    Channel &c = fresh.add(Channel(JString(L"RAW")));
    c.number = c.type_number = i;
    c.setNumPoint(n);
  }
  chans = fresh;
  setBalFlagSize(n);
  for (int i = 0; i < UsedChannels(header); ++i) {
    ChannelInfo const &info = header.chan[i];
    if (info.isDataChan() && info.index < raw) TakeChannelInfo(chans[info.index], info);
  }
  updateChannelGroups();
  // The channels are now a tester's, not an analyst's set-up: the next file
  // read takes its own without asking about the change.
  force_config = true;
  DataAccessor::checkAllConfig(dset, -1);
  int e = ScreenExpHeight();
  setScreen(-1, 30, -(e / 2) - 1, 1.0, 50, 50, 0);
  DataAccessor::newFile(dset, -1);
}

// Live acquisition: records into the ring of points, sample i at point i
// modulo the ring size.
void DataSet::parseBuff(unsigned char const *records, int count, int firstSample) {
  if (numChan() == 0 || count <= 0 || !records) return;
  int ring = chans[0].numPoint();
  if (ring <= 0) return;
  SampleParser parser(header, false);
  if (parser.bytes <= 0) return;
  parser.bind(*this, ring);
  for (int c = 0; c < numChan(); ++c) chans[c].pointsChanged();
  bool checkIndex = parser.hasIndex();
  bool reported = false;
  int p = firstSample % ring;
  if (p < 0) p += ring;
  long long expected = firstSample;
  for (int r = 0; r < count; ++r, ++expected) {
    if (parser.over) parser.over[p] = 0;
    long long found = expected;
    parser.parse(records + static_cast<long long>(r) * parser.bytes, p, checkIndex ? &found : nullptr);
    if (found != expected && !reported) {
      reported = true;
      MessageAreaError(ERRCODE(2, 1128), "Sample=%6D Index=%6D", static_cast<int>(expected),
                       static_cast<int>(found));
    }
    if (++p == ring) p = 0;
  }
}

void DataSet::checkBalance(JPoint<int> const &point, int &index) {
  if (index < 0 || index >= over_range.getCount()) return;
  if (IsOverRange(point.x) || IsOverRange(point.y)) over_range[index] = 1;
}
