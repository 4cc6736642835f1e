/*
 * Reads New Anser reel folders, data headers, messages and site data, and lays files out on a text
 * screen. scanCal has to run before readHeader: it loads the site data of the folder into summary,
 * and readHeader copies it into the header it fills. readHeader and showHeader both enter a data
 * file through readRawHeader, which replaces the member header only after a full decode. Messages
 * and header listings share the one member screen, so a later call replaces the earlier picture.
 */
#include <basislib/newanserdatalinker.h>
#include <basislib/newanserlinkerdlg.h>
#include "foreignformat.h"
#include <tavik/jdesktop.h>
#include <tavik/jexception.h>
#include <climits>
#include <cstring>
#include <vector>

using namespace foreign;

// Overwrites the object byte by byte, so the struct must stay plain data; a member such as a
// JString would be destroyed by this.
void NewAnserHeader::clear() { std::memset(static_cast<void *>(this), 0, sizeof *this); }

namespace {

int const SIZE_OFFSET = 8;
// The distance from the tests to the config text limits the test table: 1688 - 1624 = 64 bytes, or
// 8 tests of 8 bytes, in the old layout, and 41216 - 40960 = 256 bytes, or 32 tests, in the new
// one.
size_t const TEST0_AT = 1620, OLD_TESTS = 1624, NEW_TESTS = 40960, OLD_CONFIG = 1688, NEW_CONFIG = 41216;
size_t const SLOTS = 2048, OLD_CHANS = 3072, NEW_CHANS = 4096, CHAN_BYTES = 32, CONFIG_BYTES = 64;

[[noreturn]] void Damaged(char const *what, int value) {
  throw TavikException(1, "Damaged New Anser header: %s %d.", what, value);
}

void CopyName(Block const &b, size_t at, char *to) {
  // Writes four bytes in all, three characters and the terminator, so the target must have room
  // for four.
  for (int i = 0; i < 3; ++i) to[i] = static_cast<char>(b.u8(at + static_cast<size_t>(i)));
  to[3] = 0;
}

// The end of what the header's tables need.
size_t TablesEnd(NewAnserHeader const &h) {
  // Whichever table ends last decides. With 8 channels the old layout ends with the channels at
  // 3072 + 256 = 3328, the new one with the config text at 41216 + 64 = 41280. The slot and test
  // tables end before these and need no term of their own.
  size_t chans = (h.isNew() ? NEW_CHANS : OLD_CHANS) + CHAN_BYTES * static_cast<size_t>(h.num_chan);
  size_t config = (h.isNew() ? NEW_CONFIG : OLD_CONFIG) + CONFIG_BYTES;
  return chans > config ? chans : config;
}

// Test number t's frequency: entry t-1 of the table, test 0 its own word.
int16_t TestFrequency(NewAnserHeader const &h, int t) {
  // numTest() itself is a valid number, because test 1 is entry 0. The test table and test0 must
  // be decoded before this is called.
  if (t < 0 || t > h.numTest()) Damaged("test number", t);
  return static_cast<int16_t>(t == 0 ? h.test0 : h.test[t - 1].freq);
}

// The operator's name from an id "<word> <initial><initial>": "<initials> <word>", capitalised.
void NameFromId(UserInfo &oper) {
  // One character longer than the id, so the scanned word fits with its terminator. An id of
  // another shape leaves oper.name as it was.
  std::vector<wchar_t> word(static_cast<size_t>(oper.id.length()) + 1);
  wchar_t a = 0, b = 0;
  if (ScanName(oper.id, L"%ls %lc%lc", word.data(), &a, &b) == 3) {
    JString name;
    name.set("%C %C %U", a, b, word.data());
    oper.name = CapitalizeFirstChars(name);
  }
}

// "id/level" into an operator.
void TakeOperator(JString const &value, UserInfo &oper) {
  std::vector<wchar_t> id(static_cast<size_t>(value.length()) + 1), level(id.size());
  // One converted item is enough: "1234/II" gives id and level, while "1234" gives the id and an
  // empty level, as the buffers start zeroed.
  if (ScanName(value, L"%l[^/]/%ls", id.data(), level.data()) < 1) return;
  oper.id = id.data();
  oper.level = level.data();
  NameFromId(oper);
}

void AddStandard(TolvaranHeader &h, wchar_t const *type, JString const &serial) {
  // A standard beyond the capacity is dropped without a message. This keeps num_std a valid count
  // for the loop in readHeader that copies the standards.
  if (h.num_std >= TolvaranHeader::MAX_STD) return;
  h.std[h.num_std].type = type;
  h.std[h.num_std].serial = serial;
  ++h.num_std;
}

void ResetSiteData(TolvaranHeader &h) {
  h.probe.reset();
  h.tester.reset();
  h.oper[0].reset();
  for (StandardInfo &s : h.std) s.reset();
  h.num_std = 0;
}

void TakeKafLine(TolvaranHeader &h, int code, JString const &value) {
  switch (code) {
  // The braces give date a scope of its own; without them the later case labels would jump past
  // its initialisation, which C++ forbids.
  case 3: {
    JDateTime date;
    date.set(value);
    h.outage_date = date;
    break;
  }
  case 15: TakeOperator(value, h.oper[0]); break;
  case 16: TakeOperator(value, h.oper[1]); break;
  case 18: AddStandard(h, L"CAL STD", value); break;
  case 20: AddStandard(h, L"REF STD", value); break;
  case 22: AddStandard(h, L"AVB STD", value); break;
  case 24: h.robot.type = value; break;
  case 30: h.probe.model = value; break;
  case 31: h.probe.serial = value; break;
  case 32: h.probe.shaft_length = DecimalValue(value); break;
  case 33: h.probe.vendor = value; break;
  case 58: h.probe.ext_type = value; break;
  case 59: h.probe.ext_length = DecimalValue(value); break;
  case 60: h.tester.type = value; break;
  case 61: h.tester.serial = value; break;
  default: break;
  }
}

} // namespace

void DecodeNewAnserHeader(uint8_t const *block, int size, NewAnserHeader &h) {
  Block b;
  b.bytes.assign(block, block + size);
  // Zeroing first gives unused table entries the value 0 and ends the config text.
  h.clear();
  h.ident = b.beU32(0);
  h.tic_time = b.be32(4);
  h.header_size = b.be32(8);
  h.id = b.be32(12);
  h.row = b.be32(16);
  h.col = b.be32(20);
  CopyName(b, 24, h.id_name);
  CopyName(b, 28, h.row_name);
  CopyName(b, 32, h.col_name);
  h.delay = b.be32(56);
  h.num_chan = b.be32(76);
  h.bytes_per_sample = b.be32(80);
  h.direction = b.be32(220);
  h.version = b.be32(1000);
  h.test0 = b.be32(TEST0_AT);
  if (h.ident != NewAnserHeader::DATA_IDENT) throw TavikException(1, "Data ident %X is not a data file.", h.ident);
  // Must come before TablesEnd, which converts the count to size_t, where a negative number would
  // turn into a huge one.
  if (h.num_chan <= 0 || h.num_chan > h.numSlot()) Damaged("channel count", h.num_chan);
  // The fixed words are known by now, but the tables depend on layout and channel count, so their
  // extent is compared with the block before they are read.
  if (TablesEnd(h) > static_cast<size_t>(size)) Damaged("header size", size);
  size_t tests = h.isNew() ? NEW_TESTS : OLD_TESTS;
  for (int t = 0; t < h.numTest(); ++t)
    h.test[t] = NewAnserTest{b.be32(tests + 8 * static_cast<size_t>(t)), b.be32(tests + 8 * static_cast<size_t>(t) + 4)};
  size_t config = h.isNew() ? NEW_CONFIG : OLD_CONFIG;
  // Copies 63 of the 64 bytes; the last one keeps the zero from clear(), so the text is terminated
  // even when the field is full.
  for (size_t i = 0; i + 1 < CONFIG_BYTES; ++i) h.config[i] = static_cast<char>(b.u8(config + i));
  size_t chans = h.isNew() ? NEW_CHANS : OLD_CHANS;
  for (int i = 0; i < h.num_chan; ++i) {
    h.slot[i] = b.be32(SLOTS + 4 * static_cast<size_t>(i));
    // Slots count from 1. readHeader subtracts 1 and uses the result as an index into the common
    // header's channels, so the range has to be settled here.
    if (h.slot[i] < 1 || h.slot[i] > TolvaranHeader::MAX_CHAN) Damaged("channel slot", h.slot[i]);
    size_t at = chans + CHAN_BYTES * static_cast<size_t>(i);
    NewAnserChan &c = h.chan[i];
    c.chan = b.be16(at);
    // The word at offset 2 is a test number and not a frequency: 3 stands for the freq of
    // h.test[2], 0 for test0.
    c.freq = TestFrequency(h, b.be16(at + 2));
    c.span = b.be16(at + 4);
    c.rot = b.be16(at + 6);
    c.coil = b.be16(at + 8);
    c.mode = b.be16(at + 12);
    c.context = b.be16(at + 14);
  }
}

bool ParseNewAnserCal(JString const &path, CalInfo &info) {
  int disk = path.find(JString(L"DISK_"));
  std::vector<wchar_t> site(static_cast<size_t>(path.length()) + 1), comp(site.size());
  if (disk >= 0) {
    JString from = path(disk, path.length());
    int n1 = 0, n2 = 0, cal = 0;
    wchar_t c1 = 0, leg = 0;
    // "DISK_ABC_012A_02HSG1\REEL.005" gives site_code "ABC", comp_name "SG1", leg 1 and cal_num 5.
    // The run of slashes is matched by %*l and not counted, hence 7. A path with DISK_ that fails
    // here is turned down and not tried as a plain reel.
    if (ScanName(from, L"DISK_%l[^_]_%03d%lc_%2d%lc%l[^/\\]%*l[/\\]REEL.%03d", site.data(), &n1, &c1, &n2, &leg,
                 comp.data(), &cal) != 7)
      return false;
    info.site.site_code = site.data();
    info.site.comp_name = comp.data();
    info.cal_num = cal;
    info.leg = leg == L'H' ? 1 : 0;
    info.dir_name = path;
    int reel = path.find(JString(L"\\REEL"));
    // dir_name2 is the path up to the reel folder, or the whole path when no backslash stands
    // before REEL.
    info.dir_name2 = reel >= 0 ? path(0, reel) : path;
    return true;
  }
  int reel = path.find(JString(L"REEL."));
  int cal = 0;
  // Without DISK_ the path yields only the cal number; site and leg keep the values that info came
  // with.
  if (reel < 0 || ScanName(path(reel, path.length()), L"REEL.%03d", &cal) != 1) return false;
  info.cal_num = cal;
  info.dir_name = path;
  return true;
}

NewAnserDataLinker::NewAnserDataLinker() : editor_start(&StartWordPad) {}

wchar_t const *NewAnserDataLinker::getName() const { return L"New Anser"; }

void NewAnserDataLinker::viewFile(JWindow *parent, JString const &dir, JString const &file) {
  // As the dialog is given this linker, its calls change the same header and screen that
  // readHeader and readMessage use.
  ShowModal(new NewAnserLinkerDlg(parent, this, dir, file));
}

CalList NewAnserDataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"REEL.*", FIND_RECURSE | FIND_SORT | FIND_STOP_AT_MATCH);
  for (int i = 0; i < found.getCount(); ++i) {
    CalInfo info;
    if (ParseNewAnserCal(found[i].path, info)) list.addCal(info);
  }
  return list;
}

bool NewAnserDataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  JString ext = NameExt(file.path);
  CalEntry entry;
  if (ext == L".M")
    entry.type = CAL_ENTRY_MESSAGE;
  else if (ext == L".E")
    entry.type = CAL_ENTRY_EOD;
  else if (ext == L".T")
    entry.type = CAL_ENTRY_DATA;
  else
    return false;
  int number = 0, ignored = 0, row = 0, col = 0;
  // Twelve digits in groups of three: "012000045067" is file number 12, row 45, col 67, with the
  // second group ignored.
  if (ScanName(NameStem(file.path), L"%03d%03d%03d%03d", &number, &ignored, &row, &col) != 4) return false;
  entry.file_num = number;
  entry.row = static_cast<short>(row);
  entry.col = static_cast<short>(col);
  return cal.addEntry(entry, file);
}

void NewAnserDataLinker::scanCal(Cal &cal) {
  JString folder = cal.getDirName();
  JString kaf = folder + L"\\summary.kaf";
  // The site data read here stays in summary until the next scan, and readHeader stamps it on the
  // files it reads. summary.kaf wins over TAPE.INDEX when it exists.
  if (FileExists(kaf))
    readSummary(kaf);
  else
    readTapeIndex(folder + L"\\TAPE.INDEX");
  JArray<JFileInfo> found = ListFolder(folder, L"*.?");
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void NewAnserDataLinker::readRawHeader(JFile &file) {
  // The size is needed before the header can be read as one block, so it is fetched alone and
  // checked, and the file is then read again from the start.
  file.seekTo(SIZE_OFFSET);
  Block sizeField = ReadBlock(file, 4);
  int32_t size = sizeField.be32(0);
  if (size < NewAnserHeader::MIN_SIZE || size > NewAnserHeader::MAX_SIZE)
    throw TavikException(1, "Invalid header size=%d.", size);
  // The header must be in the file before its bytes are asked for.
  if (size > FileBytes(file)) throw TavikException(1, "Invalid header size=%d.\nThe file is shorter.", size);
  file.seekTo(0);
  Block b = ReadBlock(file, static_cast<size_t>(size));
  NewAnserHeader fresh;
  DecodeNewAnserHeader(b.bytes.data(), size, fresh);
  // The delay counts microseconds, so 2500 gives 400 samples a second; 0 gives a rate of 0 instead
  // of a division by zero.
  fresh.sample_rate = fresh.delay ? 1000000 / fresh.delay : 0;
  // Assigned only now, so a decode that throws leaves the previous header whole.
  header = fresh;
  // Leaves the file at the first byte after the header, where the samples start.
  file.seekTo(size);
}

void NewAnserDataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  readRawHeader(file);
  NewAnserHeader const &a = header;
  h.row = static_cast<uint32_t>(a.row);
  h.col = static_cast<uint32_t>(a.col);
  h.is_std = a.row == 999 && a.col == 999;
  h.sec = 0;
  h.sample_rate = static_cast<uint32_t>(a.sample_rate);
  h.config_name = JString(a.config);
  // Worked out from the channel count at four bytes a channel, so 8 channels give 32; the size
  // field stored in the file is only displayed by showHeader.
  h.bytes_per_sample = static_cast<uint32_t>(a.num_chan) * 4;
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.data_offset = static_cast<uint32_t>(a.header_size);
  h.num_sample = SampleCount(h.file_size, a.header_size, h.bytes_per_sample);
  h.acq_time = a.tic_time;
  h.num_chan = static_cast<uint32_t>(a.num_chan);
  h.pusher_dir = a.direction == 1 ? 1 : -1;
  for (int i = 0; i < a.num_chan; ++i) {
    NewAnserChan const &r = a.chan[i];
    // Channels are stored by slot and not by their order in the file. If two name the same slot,
    // the later one replaces the earlier.
    int s = a.slot[i] - 1;
    ChannelInfo &c = h.chan[s];
    c.num = static_cast<uint16_t>(s);
    c.freq = static_cast<uint32_t>(r.freq * 1000);
    // Multiplied before dividing to keep the fraction as long as possible: 3 gives 744 / 10 = 74.
    // Small and negative results are raised to 1.
    int span = r.span * 248 / 10;
    c.span = static_cast<uint16_t>(span < 1 ? 1 : span > 65535 ? 65535 : span);
    c.rot = static_cast<uint16_t>(r.rot);
    c.tester_coil = c.probe_coil = static_cast<uint16_t>(r.coil);
    c.slot = static_cast<uint16_t>(r.context);
    c.coil_mode = r.mode == 1 ? COIL_DIF : r.mode == 2 ? COIL_ABS : 0;
  }
  SetConversion(h, L"NEW ANSER", file, 0);
  h.outage_date = summary.outage_date;
  h.probe = summary.probe;
  h.tester = summary.tester;
  h.robot = summary.robot;
  h.num_std = summary.num_std;
  // Only the entries in use are copied; what stands in h.std beyond num_std is not touched.
  for (uint32_t k = 0; k < summary.num_std; ++k) h.std[k] = summary.std[k];
  h.oper[0] = summary.oper[0];
}

JString NewAnserDataLinker::readMessage(JString const &file) {
  // The text passes through the member screen, so reading a message also replaces what was
  // displayed there.
  loadScreen(file, MESSAGE_OFFSET, MESSAGE_CELLS);
  return screen.linesText(MESSAGE_CELLS / TextScreen::COLS, false);
}

void NewAnserDataLinker::loadScreen(JString const &file, int offset, int cells) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    screen.load(f, offset, cells);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1167), "Could not read New Anser file.");
    // Cleared so that neither the previous file nor a half-loaded one is taken for this file.
    screen.clear();
  }
}

void NewAnserDataLinker::readSummary(JString const &kafFile) {
  // Done before the open, so a file that cannot be read does not leave the probe, tester or
  // standards of the last cal in place.
  ResetSiteData(summary);
  try {
    JFile f;
    f.setLiteralFileName(kafFile);
    f.open(L"r");
    std::vector<char> line(10241);
    while (f.getLine(line.data(), static_cast<int>(line.size()))) {
      if (line[0] == ';') continue;
      // Each buffer is as long as the line itself, so no word that sscanf copies can overrun it.
      std::vector<char> word(line.size()), other(line.size()), value(line.size());
      int code = 0;
      // A line needs a word, a code, another word and a value: "A 31 B 12345" sets the probe
      // serial to 12345. The value ends at the first blank.
      if (std::sscanf(line.data(), "%s %d %s %s", word.data(), &code, other.data(), value.data()) != 4) continue;
      if (std::strcmp(value.data(), "N/A") == 0) continue;
      TakeKafLine(summary, code, JString(value.data()));
    }
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1166), "Could not read KAF file.");
  }
}

void NewAnserDataLinker::readTapeIndex(JString const &indexFile) {
  // A local screen, so reading the index does not disturb the picture on the member screen.
  TextScreen index;
  try {
    JFile f;
    f.setLiteralFileName(indexFile);
    f.open(L"rb");
    index.load(f, MESSAGE_OFFSET, SUMMARY_CELLS);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1167), "Could not read New Anser file.");
    return;
  }
  JDateTime date;
  date.set(index.area(2, 16, 24));
  summary.outage_date = date;
  summary.oper[0].reset();
  // The operator stands in row 5, or in row 6 when the level cells of row 5 are empty.
  int operRow = index.area(5, 22, 24).isNull() ? 6 : 5;
  summary.oper[0].id = index.area(operRow, 9, 20);
  summary.oper[0].level = index.area(operRow, 22, 24);
  NameFromId(summary.oper[0]);
  for (StandardInfo &s : summary.std) s.reset();
  // AddStandard appends, so the count must go back to 0 before the standards are added.
  summary.num_std = 0;
  // Added without a test, so the CAL STD is entry 0 even when its cells are blank.
  AddStandard(summary, L"CAL STD", index.area(7, 9, 24));
  // A missing REF STD leaves no empty entry: the AVB STD follows the CAL STD.
  if (index.area(8, 9, 24).notNull()) AddStandard(summary, L"REF STD", index.area(8, 9, 24));
  if (index.area(14, 9, 24).notNull()) AddStandard(summary, L"AVB STD", index.area(14, 9, 24));
  summary.probe.reset();
  summary.probe.model = index.area(11, 9, 24);
  summary.probe.vendor = index.area(11, 49, 69);
  summary.probe.shaft_length = DecimalValue(index.area(12, 9, 12));
  summary.probe.ext_length = DecimalValue(index.area(12, 19, 22));
  summary.tester.reset();
  summary.tester.type = index.area(13, 9, 24);
  summary.tester.serial = index.area(13, 31, 45);
}

void NewAnserDataLinker::fillScreen(JString const &file, JString const &name, JString const &ext) {
  // The order of the tests matters: SUMMARY.KAF goes to the editor as a KAF file and never reaches
  // the test for the name SUMMARY. The editor branch leaves the screen alone, as does a file that
  // matches no test.
  if (ext == L".T")
    showHeader(file);
  else if (ext == L".M")
    loadScreen(file, MESSAGE_OFFSET, MESSAGE_CELLS);
  else if (_wcsicmp(ext, L".KAF") == 0)
    editor_start(file, true);
  else if (name == L"SUMMARY")
    loadScreen(file, 0, SUMMARY_CELLS);
  else if (name == L"TAPE" && ext == L".INDEX")
    loadScreen(file, MESSAGE_OFFSET, SUMMARY_CELLS);
}

void NewAnserDataLinker::showHeader(JString const &file) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    // Replaces the member header, the same one that readHeader fills. On failure the return below
    // comes before anything is drawn.
    readRawHeader(f);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1168), "Could not read New Anser data file header.");
    return;
  }
  NewAnserHeader const &d = header;
  screen.setMargin(0);
  screen.field("FILE IDENT", "%x\n", d.ident);
  screen.field("TIC TIME", "%d\n", d.tic_time);
  screen.field("ID ", "%3d\n", d.id);
  screen.field("ROW", "%3d\n", d.row);
  screen.field("COL", "%3d\n", d.col);
  screen.field("ID NAME ", "%s\n", d.id_name);
  screen.field("ROW NAME", "%s\n", d.row_name);
  screen.field("COL NAME", "%s\n", d.col_name);
  screen.print(TextScreen::ATTR_PLAIN, "TEST BYTES\n");
  for (int t = 0; t < 4; ++t) {
    // Entry t is labelled t + 1, the number under which TestFrequency looks it up; test 0 is not
    // listed.
    screen.print(TextScreen::ATTR_PLAIN, "%d", t + 1);
    screen.field(" FREQ", "%4d", d.test[t].freq);
    screen.field(" COIL", "%8b", static_cast<unsigned>(d.test[t].coil));
    screen.print(TextScreen::ATTR_PLAIN, "\n");
  }
  screen.setMargin(26);
  screen.field("DELAY", "%d\n", d.delay);
  screen.field("CONFIG", "%s\n", d.config);
  screen.field("NUM CHAN", "%3d\n", d.num_chan);
  screen.field("BYTES PER SAMPLE", "%d\n", d.bytes_per_sample);
  screen.field("SAMPLE RATE", "%d\n", d.sample_rate);
  for (int k = 0; k < d.num_chan; ++k) {
    NewAnserChan const &c = d.chan[k];
    screen.field("CHAN", "%3hd", c.chan);
    // Frequency and span appear as decoded, before readHeader multiplies them by 1000 and by 248 /
    // 10.
    screen.field(" FREQ", "%3hd", c.freq);
    screen.field(" SPAN", "%3hd", c.span);
    screen.field(" ROT", "%3hd", c.rot);
    screen.field(" COIL", "%3hd\n", c.coil);
  }
}
