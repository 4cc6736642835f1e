/*
 * Keeps the header record of a raw data file: it reads and writes the record in its versions,
 * checks it, compares it and prints it. Both directions run through transfer, whose order of calls
 * is the file layout. Reading fills a separate copy that replaces the object only after the last
 * check, while the process time zone changes only in takeTimeZone. Writing packs the standards
 * first and notes where the sizes lie, so that update can fill them in once the data has been
 * written. Loops over the channels are bounded by MAX_CHAN as well as by num_chan.
 */
#include <sampleio/tolvaranheader.h>
#include <sampleio/datatree.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <cerrno>
#include <ctime>
#include <memory>

// Used for both writing and reading the file header, so the two sides must keep sharing this one
// text.
JString TolvaranHeader::data_file_type(L"EC Data File");

// ChannelInfo

void ChannelInfo::clear() {
  num = 0;
  type = CHAN_DATA16;
  index = 0;
  offset = 0;
  size = 0;
  freq = 0;
  span = 1000;
  y_factor = 1.0;
  rot = 0;
  tester_coil = 1;
  probe_coil = 1;
  slot = 0;
  slice = 0;
  driver = 0;
  drive_gain = 1.0f;
  coil_gain = 0;
  coil_mode = 0;
}

// Type, offsets, gains and coil mode do not count here; two channels that differ only in those are
// equal. IsConfigChange therefore compares its own choice of fields.
bool ChannelInfo::operator==(ChannelInfo const &o) const {
  return num == o.num && freq == o.freq && span == o.span && rot == o.rot && tester_coil == o.tester_coil &&
         slot == o.slot;
}

wchar_t const *ChannelInfo::getCoilText() const { return GetCoilModeText(coil_mode); }

// Fields a version lacks keep what they held: the data sets preset the list
// so that old records come out as 4-byte data channels.
void IO(JFile &f, ChannelInfo *c) {
  int v = IORecordVersion(f, ChannelInfo::version, "ChannelInfo");
  f.IO(&c->num);
  f.IO(&c->freq);
  f.IO(&c->span);
  f.IO(&c->rot);
  f.IO(&c->tester_coil);
  // Before version 6 one coil number served for both, so the probe coil is taken from the tester
  // coil just read.
  if (v >= 6)
    f.IO(&c->probe_coil);
  else
    c->probe_coil = c->tester_coil;
  f.IO(&c->slot);
  // Versions 1 and 2 hold two more bytes here. They must be consumed before coil_mode, or the
  // fields after them would be read two bytes early.
  if (v <= 2) {
    uint16_t dropped = 0;
    f.IO(&dropped);
  }
  if (v >= 2) f.IO(&c->coil_mode);
  if (v >= 4) f.IO(&c->y_factor);
  if (v >= 5) {
    f.IO(&c->type);
    f.IO(&c->index);
    f.IO(&c->offset);
    f.IO(&c->size);
    f.IO(&c->slice);
    f.IO(&c->driver);
    f.IO(&c->drive_gain);
    f.IO(&c->coil_gain);
  }
}

// CoilInfo

bool CoilInfo::operator==(CoilInfo const &o) const {
  for (int i = 0; i < 4; ++i)
    if (value[i] != o.value[i]) return false;
  return true;
}

void IO(JFile &f, CoilInfo *coil) {
  // The version is moved with the record to keep the file position right, but the four values
  // follow whatever it says.
  int v = 1;
  f.IO(&v);
  for (auto &value : coil->value) f.IO(&value);
}

// Time zone of the process

namespace {
// The run time fills its zone lazily on the first local-time conversion; make
// that happen first, or it would later overwrite a zone set from a file.
void LoadRunTimeZone() {
  static bool loaded = false;
  if (loaded) return;
  // Two days after the epoch, the local time is still past the epoch in zones far west of UTC, so
  // the conversion does not fail on a negative time.
  time_t day = 2 * 86400;
  localtime(&day);
  loaded = true;
}
} // namespace

long GetProcessTimeZone() {
  LoadRunTimeZone();
  return _timezone;
}

void SetProcessTimeZone(long secondsWest) {
  LoadRunTimeZone();
  _timezone = secondsWest;
}

// TolvaranHeader

TolvaranHeader::TolvaranHeader() { reset(); }

// The channel records in chan are left alone and only num_chan drops to zero. IO depends on this:
// presets made in chan by a caller survive into the copy it reads into.
void TolvaranHeader::reset() {
  file_size = 0;
  data_offset = 0;
  num_sample = 0;
  // Marks that no zone has been read yet, which makes takeTimeZone leave the process alone.
  file_zone = NO_TIME_ZONE;
  site.reset();
  entry_number = 0xFFFFFFFF;
  file_name.clear();
  soft_rev.set("Tolvaran QuellaFORM %U", QUELLAFORM_REV);
  outage_name = L"1";
  outage_date = 0;
  cal_num = 1;
  is_std = 0;
  row = 1;
  col = 1;
  sec = 0;
  leg = 1;
  acq_time = 0;
  pusher.reset();
  pusher_dir = -1;
  probe_speed = 24.0f;
  rpc_rpm = 0;
  probe.reset();
  sample_rate = 0;
  bytes_per_sample = 0;
  tester.reset();
  config_name.clear();
  num_chan = 0;
  robot.reset();
  conv_format.clear();
  conv_file_name.clear();
  conv_byte_order = 1;
  for (auto &o : oper) o.reset();
  num_std = 0;
  for (auto &s : std) s.reset();
  procedure.clear();
  comment.clear();
  disk = 0;
  disk_letter = 0;
  clearChanCounts();
  size_pos = 0;
  linker_flag = false;
  for (int i = 0; i < MAX_CHAN; ++i) chan_map[i] = i;
}

namespace {
void SkipUint32(JFile &f) {
  uint32_t dropped = 0;
  f.IO(&dropped);
}

// Old headers kept the leg as a text.
int32_t LegFromText(JString text) {
  // Case and spaces are removed before the match, so " hot " becomes HOT and gives 1. An unknown
  // text gives -1.
  text.toUpper();
  text.stripSpaces();
  if (text == "COLD") return 0;
  if (text == "HOT") return 1;
  if (text == "UBEND") return 2;
  return -1;
}

// A count must fit the record's room, and a file must hold at least the
// smallest form of that many records, before any of them is touched.
void CheckCount(JFile &f, uint32_t count, int limit, int minBytes, char const *what) {
  // The limit is tested first, so a count such as 0xFFFFFFFF fails at once. The size test applies
  // to reading only: with 100 bytes left and a smallest record of 40, two records pass (80) and
  // three do not (120). The product is formed in 64 bits so that it cannot wrap.
  bool fits = count <= static_cast<uint32_t>(limit);
  if (fits && f.IOMode() == 1) {
    long long left = static_cast<long long>(f.getSize()) - f.getPos();
    fits = static_cast<long long>(count) * minBytes <= left;
  }
  if (!fits) throw TavikException(1, "Invalid %s count=%u.\nFile \"%S\".", what, count, &f.getPath());
}

// Headers of version 2 or lower carry a coil table that nothing uses any more.
void SkipCoilTable(JFile &f) {
  uint32_t count = 0;
  f.IO(&count);
  CheckCount(f, count, TolvaranHeader::MAX_COIL, CoilInfo::minFileBytes, "coil");
  // Only the move of the file position matters; the values are dropped. The count was checked
  // above because scratch has just MAX_COIL places.
  CoilInfo scratch[TolvaranHeader::MAX_COIL];
  for (uint32_t i = 0; i < count; ++i) IO(f, &scratch[i]);
}
} // namespace

// One sequence serves reading and writing, so moving a line changes the file format. A new field
// needs a higher version and a test on v, as with procedure and disk from version 3 on. The zone
// goes through zoneOffset rather than a member, so that the caller decides which zone is written
// and checks the one that was read.
void TolvaranHeader::transfer(JFile &f, int32_t *zoneOffset) {
  int v = IORecordVersion(f, version, "TolvaranHeader");
  // Taken right after the version, this is the place of file_size, data_offset and num_sample,
  // which update overwrites later.
  size_pos = f.getPos();
  f.IO(&file_size);
  f.IO(&data_offset);
  f.IO(&num_sample);
  ::IO(f, &site);
  ::IO(f, &probe);
  ::IO(f, &pusher);
  ::IO(f, &tester);
  ::IO(f, &robot);
  ::IO(f, &oper[0]);
  if (v >= 4) ::IO(f, &oper[1]);
  f.IO(&file_name);
  f.IO(&soft_rev);
  if (v >= 3) {
    f.IO(&outage_name);
  } else {
    // Older records hold a number here, which becomes its decimal text: 7 gives "7".
    uint32_t outage = 0;
    f.IO(&outage);
    outage_name.set("%d", outage);
  }
  f.IO(&outage_date);
  f.IO(&cal_num);
  if (v >= 3) {
    f.IO(&leg);
  } else {
    JString legText;
    f.IO(&legText);
    leg = LegFromText(legText);
  }
  f.IO(&entry_number);
  f.IO(&row);
  f.IO(&col);
  f.IO(&sec);
  f.IO(&is_std);
  f.IO(zoneOffset);
  f.IO(&acq_time);
  f.IO(&pusher_dir);
  f.IO(&probe_speed);
  f.IO(&rpc_rpm);
  if (v <= 4) SkipUint32(f);
  f.IO(&sample_rate);
  f.IO(&bytes_per_sample);
  f.IO(&config_name);
  f.IO(&conv_format);
  f.IO(&conv_file_name);
  if (v >= 2) f.IO(&conv_byte_order);
  if (v <= 4) SkipUint32(f);
  if (v <= 2) SkipCoilTable(f);
  f.IO(&num_chan);
  // Must stand before the loop over chan, which trusts num_chan as its bound.
  CheckCount(f, num_chan, MAX_CHAN, ChannelInfo::minFileBytes, "channel");
  if (v <= 4) SkipUint32(f);
  for (uint32_t i = 0; i < num_chan; ++i) ::IO(f, &chan[i]);
  f.IO(&num_std);
  CheckCount(f, num_std, MAX_STD, StandardInfo::minFileBytes, "standard");
  for (uint32_t i = 0; i < num_std; ++i) ::IO(f, &std[i]);
  if (v >= 3) {
    f.IO(&procedure);
    f.IO(&comment);
    f.IO(&disk);
    f.IO(&disk_letter);
  }
}

void TolvaranHeader::IO(JFile &f) {
  if (f.IOMode() != 1) {
    // The zone written is the one the process has now, not file_zone.
    int32_t zone = GetProcessTimeZone();
    transfer(f, &zone);
    return;
  }
  // The channel records keep what a version lacks, so the fresh copy starts from ours.
  std::unique_ptr<TolvaranHeader> fresh(new TolvaranHeader(*this));
  // Clears the copied fields but not the channel records. If anything below throws, the copy is
  // discarded and this object is unchanged.
  fresh->reset();
  int32_t zone = 0;
  fresh->transfer(f, &zone);
  // Both ends are compared directly instead of through an absolute value, which the smallest
  // 32-bit number does not have.
  if (zone < -MAX_TIME_ZONE || zone > MAX_TIME_ZONE)
    throw TavikException(1, "Invalid time zone offset=%d.\nFile \"%S\".", zone, &f.getPath());
  fresh->file_zone = zone;
  *this = *fresh;
}

void TolvaranHeader::takeTimeZone() const {
  if (file_zone != NO_TIME_ZONE) SetProcessTimeZone(file_zone);
}

void TolvaranHeader::read(JString const &path) {
  // IO takes the record over only when all of it was read.
  try {
    JFile f(path);
    JFileHeader h;
    ReadHeader(f, h, data_file_type);
    IO(f);
    // Comes after IO, so a header that fails to read leaves the process time zone as it was.
    takeTimeZone();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1059), "Could not read Tolvaran header.");
  }
}

void TolvaranHeader::write(JFile &f) {
  // Packs the standards and sets num_std before the record goes out, since transfer writes just
  // the first num_std entries.
  compressLists();
  WriteHeader(f, data_file_type, 1, 0);
  IO(f);
}

void TolvaranHeader::write(JString const &path) {
  file_name = path;
  try {
    JSafeStore safe(path);
    write(safe.file());
    // Reached only when the whole header was written; an exception above skips it and leads to the
    // message.
    safe.commit();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1198), "Could not write Tolvaran header.");
  }
}

void TolvaranHeader::update(JFile &f, int numSample) {
  // Without a record written by this object the sizes would land on the file header.
  if (!f.isOpen() || size_pos <= 0)
    throw TavikException(1, "No Tolvaran header to update in \"%S\".", &f.getPath());
  // The current position is taken as the file size, so the caller must stand at the end of the
  // data. The position is restored at the end, and writing can go on from there.
  int end = f.getPos();
  file_size = static_cast<uint32_t>(end);
  // A move that fails would put the sizes elsewhere, or nowhere.
  if (f.seekTo(size_pos) != 0) JFile::throwWriteError(errno);
  // Same order and width as the first three fields in transfer. The sample count goes to the file
  // only; the member num_sample keeps its value.
  int values[3] = {static_cast<int>(file_size), static_cast<int>(data_offset), numSample};
  for (int const &value : values) f.writeObj(&value);
  if (f.seekTo(end) != 0) JFile::throwWriteError(errno);
}

void TolvaranHeader::setFileName(JString const &dataDir) {
  // With cal_num 12, entry_number 3, row 45, col 67 and sec 0, the name ends in
  // 000012.CAL\0003_045_067_000.DAT.
  file_name = MakeDataFileName(dataDir, static_cast<int>(cal_num), static_cast<int>(entry_number),
                               static_cast<int>(row), static_cast<int>(col), static_cast<int>(sec));
}

namespace {
// Levels are "I", "II", "IIA" or "III"; anything else becomes empty.
void CleanLevel(JString &level) {
  JString kept;
  for (int i = 0; i < level.length(); ++i)
    if (level[i] == L'I' || level[i] == L'A') kept += level[i];
  if (kept != "I" && kept != "II" && kept != "IIA" && kept != "III") kept.clear();
  level = kept;
}

// A serial made only of spaces counts as none, which makes compressLists drop the standard.
bool HasSerial(StandardInfo const &s) {
  for (int i = 0; i < s.serial.length(); ++i)
    if (s.serial[i] != L' ') return true;
  return false;
}
} // namespace

void TolvaranHeader::validate() {
  for (auto &o : oper) CleanLevel(o.level);
}

void TolvaranHeader::compressLists() {
  // Moves standards with a serial to the front in their old order. With entries 0 and 2 filled and
  // 1 blank, entry 2 moves to place 1, its old place is reset and num_std becomes 2. Since kept
  // never passes i, no entry is overwritten before it was looked at.
  int kept = 0;
  for (int i = 0; i < MAX_STD; ++i) {
    if (!HasSerial(std[i])) continue;
    if (i != kept) {
      std[kept] = std[i];
      std[i].reset();
    }
    ++kept;
  }
  num_std = kept;
}

void TolvaranHeader::clearChanCounts() {
  num_data_chan = num_rms_chan = num_gain_chan = num_time_chan = 0;
  num_flags_chan = num_idx_chan = num_enc_chan = num_stat_chan = 0;
}

void TolvaranHeader::computeChanCounts() {
  clearChanCounts();
  int n = num_chan <= MAX_CHAN ? static_cast<int>(num_chan) : MAX_CHAN;
  for (int i = 0; i < n; ++i) {
    // 16-bit and 32-bit data channels share one count; a type without a case here is counted
    // nowhere.
    switch (chan[i].type) {
    case CHAN_DATA16:
    case CHAN_DATA32: ++num_data_chan; break;
    case CHAN_RMS: ++num_rms_chan; break;
    case CHAN_GAIN: ++num_gain_chan; break;
    case CHAN_TIME: ++num_time_chan; break;
    case CHAN_FLAGS: ++num_flags_chan; break;
    case CHAN_IDX: ++num_idx_chan; break;
    case CHAN_ENC: ++num_enc_chan; break;
    case CHAN_STAT: ++num_stat_chan; break;
    default: break;
    }
  }
}

namespace {
// The used part of the channel list, never beyond its room.
int UsedChannels(TolvaranHeader const &h) {
  return h.num_chan <= TolvaranHeader::MAX_CHAN ? static_cast<int>(h.num_chan) : TolvaranHeader::MAX_CHAN;
}
} // namespace

bool TolvaranHeader::has32BitData() const {
  for (int i = 0; i < UsedChannels(*this); ++i)
    if (chan[i].type == CHAN_DATA32) return true;
  return false;
}

int TolvaranHeader::numUsedSlot() const {
  // The result is the highest slot plus one, not the number of different slots: data channels in
  // slots 0 and 3 give 4. Without data channels it is 1.
  int top = 0;
  for (int i = 0; i < UsedChannels(*this); ++i)
    if (chan[i].isDataChan() && chan[i].slot > top) top = chan[i].slot;
  return top + 1;
}

bool TolvaranHeader::isTesterCoilUsed(int coil) const {
  for (int i = 0; i < UsedChannels(*this); ++i)
    if (chan[i].isDataChan() && chan[i].tester_coil == coil) return true;
  return false;
}

bool TolvaranHeader::isEncoderUsed(int enc) const {
  // For encoder channels the tester_coil field holds the encoder number.
  for (int i = 0; i < UsedChannels(*this); ++i)
    if (chan[i].type == CHAN_ENC && chan[i].tester_coil == enc) return true;
  return false;
}

bool TolvaranHeader::operator==(TolvaranHeader const &o) const {
  // The time zone, channel counts, chan_map and size_pos are left out. Further down, operators are
  // compared by id alone, and list entries beyond the used counts are ignored.
  bool same = file_size == o.file_size && data_offset == o.data_offset && num_sample == o.num_sample &&
              site == o.site && entry_number == o.entry_number && file_name == o.file_name &&
              soft_rev == o.soft_rev && outage_name == o.outage_name && outage_date == o.outage_date &&
              cal_num == o.cal_num && is_std == o.is_std && row == o.row && col == o.col && sec == o.sec &&
              leg == o.leg && acq_time == o.acq_time && pusher == o.pusher && pusher_dir == o.pusher_dir &&
              probe_speed == o.probe_speed && rpc_rpm == o.rpc_rpm && probe == o.probe &&
              sample_rate == o.sample_rate && bytes_per_sample == o.bytes_per_sample && tester == o.tester &&
              config_name == o.config_name && num_chan == o.num_chan && robot == o.robot &&
              conv_format == o.conv_format && conv_file_name == o.conv_file_name &&
              conv_byte_order == o.conv_byte_order && num_std == o.num_std && procedure == o.procedure &&
              comment == o.comment && disk == o.disk && disk_letter == o.disk_letter;
  if (!same) return false;
  for (int i = 0; i < UsedChannels(*this); ++i)
    if (chan[i] != o.chan[i]) return false;
  for (int i = 0; i < NUM_OPER; ++i)
    if (oper[i].id != o.oper[i].id) return false;
  for (uint32_t i = 0; i < num_std && i < MAX_STD; ++i)
    if (std[i] != o.std[i]) return false;
  return true;
}

bool IsConfigChange(TolvaranHeader const &a, TolvaranHeader const &b) {
  // Equal channel counts are settled here first, so the bound taken from a in the loop also holds
  // for b.
  if (a.config_name != b.config_name || a.num_chan != b.num_chan || a.sample_rate != b.sample_rate)
    return true;
  for (int i = 0; i < UsedChannels(a); ++i) {
    ChannelInfo const &x = a.chan[i];
    ChannelInfo const &y = b.chan[i];
    // Gains compare as reals, so two NaN gains differ.
    if (x.type != y.type || x.freq != y.freq || x.tester_coil != y.tester_coil || x.coil_mode != y.coil_mode ||
        x.slot != y.slot || x.slice != y.slice || !(x.drive_gain == y.drive_gain) ||
        x.coil_gain != y.coil_gain || x.driver != y.driver)
      return true;
  }
  return false;
}

namespace {
// One dump line: the name left-aligned, " = ", then the value.
void Line(JString &out, char const *name, char const *fmt, ...) {
  // The value is formatted on its own first, so the caller's format can be of any kind and the
  // outer one needs just a text. Texts are passed to %S by address, here and in dumpText.
  JString value;
  va_list args;
  va_start(args, fmt);
  value._vsprint(fmt, args);
  va_end(args);
  out.append("%-16s = %S\n", name, &value);
}
} // namespace

JString TolvaranHeader::dumpText() const {
  JString out("Tolvaran Header\n");
  Line(out, "file_size", "%u", file_size);
  Line(out, "num_sample", "%u", num_sample);
  Line(out, "data_offset", "%u", data_offset);
  Line(out, "bytes_per_sample", "%u", bytes_per_sample);
  Line(out, "outage_name", "'%S'", &outage_name);
  Line(out, "outage_date", "%t", &outage_date);
  Line(out, "is_std", "%u", is_std);
  Line(out, "sec", "%u", sec);
  Line(out, "row", "%u", row);
  Line(out, "col", "%u", col);
  Line(out, "unit_number", "%d", site.unit_number);
  Line(out, "entry_number", "%d", static_cast<int>(entry_number));
  Line(out, "acq_time", "%t", &acq_time);
  Line(out, "pusher_dir", "%d", pusher_dir);
  Line(out, "probe_speed", "%f", static_cast<double>(probe_speed));
  Line(out, "rpc_rpm", "%u", rpc_rpm);
  Line(out, "probe_size", "%d", probe.size);
  Line(out, "probe_extension", "%d", probe.ext_length);
  Line(out, "ext type", "'%S'", &probe.ext_type);
  Line(out, "sample_rate", "%u", sample_rate);
  Line(out, "leg", "%d", leg);
  Line(out, "owner_name", "'%S'", &site.owner_name);
  Line(out, "site_code", "'%S'", &site.site_code);
  Line(out, "comp_name", "'%S'", &site.comp_name);
  Line(out, "pusher_type", "'%S'", &pusher.type);
  Line(out, "pusher_serial", "'%S'", &pusher.serial);
  Line(out, "conv_format", "'%S'", &conv_format);
  Line(out, "conv_byte_order", "%d", conv_byte_order);
  Line(out, "conv_file_name", "'%S'", &conv_file_name);
  Line(out, "robot_type", "'%S'", &robot.type);
  Line(out, "robot_serial", "'%S'", &robot.serial);
  Line(out, "oper_name", "'%S'", &oper[0].name);
  Line(out, "oper_id", "'%S'", &oper[0].id);
  Line(out, "oper_level", "'%S'", &oper[0].level);
  Line(out, "file_name", "'%S'", &file_name);
  Line(out, "soft_rev", "'%S'", &soft_rev);
  Line(out, "probe_type", "'%S'", &probe.type);
  Line(out, "probe_serial", "'%S'", &probe.serial);
  Line(out, "tester_type", "'%S'", &tester.type);
  Line(out, "tester_serial", "'%S'", &tester.serial);
  Line(out, "config_name", "'%S'", &config_name);
  Line(out, "procedure", "'%S'", &procedure);
  // Disk 3 with disk_letter 1 prints as 3B.
  Line(out, "disk", "%d%c", disk, 'A' + disk_letter);
  out.append("\nnum_std = %d\n", static_cast<int>(num_std));
  for (auto const &s : std) out.append("std type='%S' serial='%S'\n", &s.type, &s.serial);
  out.append("\nnum_chan = %d\n", static_cast<int>(num_chan));
  out.append("%3s %4s %3s %6s %3s %4s %3s\n", "NUM", "TYPE", "IDX", "FREQ", "ROT", "SPAN", "CTX");
  for (int i = 0; i < UsedChannels(*this); ++i) {
    ChannelInfo const &c = chan[i];
    out.append("%3d %4d %3d %6d %3d %4d %3d\n", c.num, c.type, c.index, static_cast<int>(c.freq), c.rot, c.span,
               c.slot);
  }
  out += "\n";
  if (comment.notNull()) out.append("comment\n%S\n", &comment);
  return out;
}

void TolvaranHeader::print() {
  JString text = dumpText();
  // The dump goes in as an argument, so a percent sign in a comment or name is not taken as a
  // format.
  LogPrintf("%S", &text);
}
