// The New Anser linker: REEL folders with and without DISK_ folders, file
// names, the header's sizes, versions, tables and checks, the cal's site data
// from summary.kaf or TAPE.INDEX, the screens, and files read by a data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/newanserdatalinker.h>
#include <algorithm>
#include <tavik/jdesktop.h>

using namespace foreigntest;
using namespace foreignbytes;

namespace {
// The cast gives access to members beyond DataLinker, such as getSummaryHeader, getScreen and
// fillScreen. The linker keeps state between calls: a cal scan sets the summary header that later
// header reads copy from, and messages and header dumps share one screen. Tests therefore scan
// before they look at site data, and clear the screen where old text could mislead.
NewAnserDataLinker &NewAnser() { return static_cast<NewAnserDataLinker &>(Linker(L"New Anser")); }

// Writes the fields as a data file, has the linker read it and returns the first line of the
// refusal. An empty result means the header was accepted.
std::string Refusal(TempDir const &tmp, NewAnserFields const &f, size_t sampleBytes = 0) {
  std::wstring file = tmp.file(L"001002003004.T");
  NewAnserBytes(f, std::vector<uint8_t>(sampleBytes)).saveTo(file);
  std::string r = RefusalOf(NewAnser(), file);
  return r.substr(0, r.find('\n'));
}

void WriteText(std::wstring const &path, std::string const &text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Besides filling the returned Cal with entries, the scan sets the linker's summary header. Some
// callers drop the Cal and use just that effect.
Cal ScanFolder(std::wstring const &folder) {
  Cal c;
  c.dir_name = folder.c_str();
  NewAnser().scanCal(c);
  return c;
}
} // namespace

TEST(NewAnserLinker, CalFolders) {
  // In DISK_AB_001X_02HSG1 the site is AB, and the letter before the component SG1 gives the leg,
  // 1 for H and 0 for C. A REEL folder outside a DISK_ folder is still accepted, with empty site
  // data and leg 1. A DISK_ name that lacks the later parts refuses the cal, and so does a REEL
  // extension that is no number.
  struct Case {
    wchar_t const *path;
    bool accepted;
    char const *site, *comp;
    int leg, cal;
    char const *disk;
  } cases[] = {
      {L"c:\\t\\DISK_AB_001X_02HSG1\\REEL.005", true, "AB", "SG1", 1, 5, "c:\\t\\DISK_AB_001X_02HSG1"},
      {L"c:\\t\\DISK_AB_001X_02CSG1\\REEL.005", true, "AB", "SG1", 0, 5, "c:\\t\\DISK_AB_001X_02CSG1"},
      {L"c:\\t\\REEL.005", true, "", "", 1, 5, ""},
      {L"c:\\t\\DISK_AB\\REEL.005", false, "", "", 0, 0, ""},
      {L"c:\\t\\REEL.X", false, "", "", 0, 0, ""},
  };
  for (auto const &c : cases) {
    CalInfo info;
    ASSERT_EQ(c.accepted, ParseNewAnserCal(JString(c.path), info)) << Narrow(c.path);
    if (!c.accepted) continue;
    EXPECT_EQ(c.site, Text(info.site.site_code));
    EXPECT_EQ(c.comp, Text(info.site.comp_name));
    EXPECT_EQ(c.leg, info.leg) << Narrow(c.path);
    EXPECT_EQ(c.cal, info.cal_num);
    EXPECT_EQ(Narrow(c.path), Text(info.getDirName()));
    EXPECT_EQ(c.disk, Text(info.dir_name2));
  }
  TempDir tmp;
  datafile::MakeFolders(tmp.file(L"DISK_AB_001X_02HSG1\\REEL.005"));
  datafile::MakeFolders(tmp.file(L"other\\REEL.007\\REEL.008")); // not below a folder with finds
  CalList cals = NewAnser().findCals(JString(tmp.path().c_str()));
  ASSERT_EQ(2, cals.numCal());
  EXPECT_EQ(5, cals[0].cal_num);
  EXPECT_EQ(7, cals[1].cal_num);
}

TEST(NewAnserLinker, HeaderSizesVersionsAndTables) {
  TempDir tmp;
  // The default fields describe a valid file with two channels. Each check below changes a copy,
  // so one wrong value at a time reaches the reader.
  NewAnserFields f;
  // Sizes from 1024 to 65536 pass the first check; one byte outside on either side is refused with
  // the size in the message.
  EXPECT_EQ("Invalid header size=1023.", Refusal(tmp, [&] { auto g = f; g.headerSize = 1023; return g; }()));
  EXPECT_EQ("Invalid header size=65537.", Refusal(tmp, [&] { auto g = f; g.headerSize = 65537; return g; }()));
  // 1024 passes the size check, but the old tables need 3072 + 32 per channel.
  EXPECT_EQ("Damaged New Anser header: header size 1024.",
            Refusal(tmp, [&] { auto g = f; g.headerSize = 1024; return g; }()));
  EXPECT_EQ("", Refusal(tmp, [&] { auto g = f; g.headerSize = 65536; return g; }()));
  // Version 0x10875 needs a longer header than the old tables do: 40000 bytes are refused here,
  // while the loop below reads this version with 41280.
  EXPECT_EQ("Damaged New Anser header: header size 40000.", Refusal(tmp, [&] {
              auto g = f;
              g.version = 0x10875;
              g.headerSize = 40000;
              return g;
            }()));
  EXPECT_EQ("Data ident 12345678 is not a data file.", Refusal(tmp, [&] { auto g = f; g.ident = 0x12345678; return g; }()));
  EXPECT_EQ("Damaged New Anser header: channel count 0.", Refusal(tmp, [&] { auto g = f; g.numChan = 0; return g; }()));
  // The larger header leaves room for 3072 + 32 * 257 = 11296 bytes of old tables, so the refusal
  // comes from the channel count and not from the size.
  EXPECT_EQ("Damaged New Anser header: channel count 257.",
            Refusal(tmp, [&] { auto g = f; g.numChan = 257; g.headerSize = 65536; return g; }()));
  // Slots run from 1 to 1024, and both ends are tried from outside. Without this check a slot
  // number could point beyond the channel table, since slot n is stored at index n - 1.
  EXPECT_EQ("Damaged New Anser header: channel slot 1025.",
            Refusal(tmp, [&] { auto g = f; g.chans[1].slot = 1025; return g; }()));
  EXPECT_EQ("Damaged New Anser header: channel slot 0.", Refusal(tmp, [&] { auto g = f; g.chans[0].slot = 0; return g; }()));
  EXPECT_EQ("Damaged New Anser header: test number 9.", Refusal(tmp, [&] { auto g = f; g.chans[0].test = 9; return g; }()));
  std::vector<uint8_t> shorter = NewAnserBytes(f).get();
  // The header still states 4096 bytes, but the file now ends at 3000.
  shorter.resize(3000);
  WriteFileBytes(tmp.file(L"short.T"), shorter);
  EXPECT_EQ(0u, RefusalOf(NewAnser(), tmp.file(L"short.T")).find("Invalid header size=4096.")) << "the file is shorter";

  // Both versions must give the same channels, though their headers differ in size.
  for (int32_t version : {0x10874, 0x10875}) {
    NewAnserFields g = f;
    g.version = version;
    g.headerSize = version == 0x10875 ? 41280 : 4096;
    g.chans.push_back({5, 2, 0, 3, 0, 7, 3, 2}); // test number 0: its own word
    // Slot 700 places the second record at chan[699]. num_chan stays the number of records, 3, so
    // it is no upper bound for the indexes in use.
    g.chans[1].slot = 700;
    std::wstring file = tmp.file(L"001002003004.T");
    // Three channels take 12 bytes per sample. The 41 bytes hold 3 whole samples, and the 5 left
    // over are ignored.
    NewAnserBytes(g, std::vector<uint8_t>(12 * 3 + 5)).saveTo(file);
    TolvaranHeader h = ReadHeaderOf(NewAnser(), file);
    std::string v = std::to_string(version);
    ASSERT_EQ(3u, h.num_chan) << v;
    EXPECT_EQ(static_cast<uint32_t>(g.headerSize), h.data_offset) << v;
    EXPECT_EQ(3u, h.num_sample) << v;
    // A channel's test number picks a row of the test table, which supplies frequency and coil
    // mode. Test 2 has 400 kHz and coil word 10001, giving 400000 Hz and differential; test 1 has
    // 100 kHz and coil word 1, giving absolute.
    EXPECT_EQ(400000u, h.chan[0].freq) << v << ": test 2";
    EXPECT_EQ(COIL_DIF, h.chan[0].coil_mode);
    // The stored span is 10, which gives 248 here, not the 2480 of the Miz43 linker.
    EXPECT_EQ(248, h.chan[0].span);
    EXPECT_EQ(45, h.chan[0].rot);
    EXPECT_EQ(1, h.chan[0].tester_coil);
    ChannelInfo const &slot700 = h.chan[699];
    EXPECT_EQ(699, slot700.num) << "the slot table places the record";
    EXPECT_EQ(100000u, slot700.freq) << "test 1";
    EXPECT_EQ(COIL_ABS, slot700.coil_mode);
    EXPECT_EQ(1, slot700.span) << "a SPAN of 0";
    EXPECT_EQ(5, slot700.probe_coil);
    EXPECT_EQ(1, slot700.slot);
    EXPECT_EQ(50000u, h.chan[4].freq) << "test 0";
    EXPECT_EQ(0, h.chan[4].coil_mode) << "code 3";
    EXPECT_EQ("NA-CFG", Text(h.config_name)) << v;
    EXPECT_EQ(2500u, h.sample_rate);
    EXPECT_EQ(1100000000, h.acq_time.getSeconds());
    EXPECT_EQ(1, h.pusher_dir);
    EXPECT_EQ("NEW ANSER", Text(h.conv_format));
    EXPECT_EQ(0, h.conv_byte_order);
  }
  // Both 0 and 2 must give -1, so the reverse direction is not tied to a single stored value.
  for (int32_t direction : {0, 2}) {
    NewAnserFields g = f;
    g.direction = direction;
    NewAnserBytes(g).saveTo(tmp.file(L"d.T"));
    EXPECT_EQ(-1, ReadHeaderOf(NewAnser(), tmp.file(L"d.T")).pusher_dir) << direction;
  }
}

TEST(NewAnserLinker, TheCalsSiteDataFromSummaryKaf) {
  TempDir tmp;
  std::wstring reel = tmp.file(L"REEL.001");
  MakeFile(reel + L"\\001002003004.T", NewAnserBytes(NewAnserFields()).get());
  // The extension decides the kind: M is a message, E an entry of kind 3, and X is skipped. The
  // last name has 8 digits instead of 12 and is skipped as well.
  for (auto name : {L"002000000000.M", L"003000000000.E", L"004000000000.X", L"00500000.T"}) MakeFile(reel + L"\\" + name);
  // The number in a line selects the field to set: 15 and 16 are the two operators, 18, 20 and 22
  // the kinds of standard, 30 to 33 the probe. The value of an operator splits at the slash, so
  // SMITH/II becomes id SMITH and level II. The second line with 18 would be a fourth standard and
  // is dropped; 99 matches no field.
  WriteText(reel + L"\\summary.kaf", "; a comment 30 x PROBE-A\n"
                                     "OUTAGE 3 DATE 03/15/2005\n"
                                     "OPER 15 ID SMITH/II\n"
                                     "OPER 16 ID JONES/III\n"
                                     "STD 18 SN CS-1\n"
                                     "STD 20 SN RS-2\n"
                                     "STD 22 SN AS-3\n"
                                     "STD 18 SN CS-4\n"
                                     "ROBOT 24 TYPE ARM-7\n"
                                     "PROBE 30 MODEL BOBBIN-X\n"
                                     "PROBE 31 SN PSN-9\n"
                                     "PROBE 32 LEN 60\n"
                                     "PROBE 33 VENDOR N/A\n"
                                     "EXT 58 TYPE FLEX\n"
                                     "EXT 59 LEN 75\n"
                                     "TESTER 60 TYPE MIZ-X\n"
                                     "TESTER 61 SN T-100\n"
                                     "OTHER 99 X IGNORED\n");
  // The scan has to come before the header read further down, which copies the site data the
  // linker now holds.
  Cal cal = ScanFolder(reel);
  // In 001002003004.T the first group is the entry number, the third the row and the fourth the
  // column, hence 1, 3 and 4.
  EXPECT_EQ((std::vector<std::string>{"2 1 3 4 0 001002003004.T", "1 2 0 0 0 002000000000.M", "3 3 0 0 0 003000000000.E"}),
            EntriesOf(cal));
  TolvaranHeader const &s = NewAnser().getSummaryHeader();
  EXPECT_EQ("SMITH", Text(s.oper[0].id));
  EXPECT_EQ("II", Text(s.oper[0].level));
  EXPECT_EQ("", Text(s.oper[0].name)) << "no initials after a blank";
  EXPECT_EQ("JONES", Text(s.oper[1].id));
  ASSERT_EQ(3u, s.num_std) << "standards beyond the third are left out";
  EXPECT_EQ("AVB STD", Text(s.std[2].type));
  EXPECT_EQ("AS-3", Text(s.std[2].serial));
  EXPECT_EQ("ARM-7", Text(s.robot.type));
  EXPECT_EQ("BOBBIN-X", Text(s.probe.model));
  EXPECT_EQ("PSN-9", Text(s.probe.serial));
  EXPECT_EQ(60, s.probe.shaft_length);
  EXPECT_EQ("", Text(s.probe.vendor)) << "N/A changes nothing";
  EXPECT_EQ("FLEX", Text(s.probe.ext_type));
  EXPECT_EQ(75, s.probe.ext_length);
  EXPECT_EQ("MIZ-X", Text(s.tester.type));
  EXPECT_EQ("T-100", Text(s.tester.serial));
  EXPECT_TRUE(s.outage_date.isValid());

  TolvaranHeader h = ReadHeaderOf(NewAnser(), reel + L"\\001002003004.T");
  EXPECT_EQ("MIZ-X", Text(h.tester.type)) << "every file's header takes the cal's site data";
  EXPECT_EQ(3u, h.num_std);
  EXPECT_EQ("SMITH", Text(h.oper[0].id));
  EXPECT_EQ(s.outage_date.getSeconds(), h.outage_date.getSeconds());
}

TEST(NewAnserLinker, TheCalsSiteDataFromTapeIndex) {
  TempDir tmp;
  std::wstring reel = tmp.file(L"REEL.002");
  std::vector<std::string> rows(22);
  // Pads the row to 80 blanks before writing, because replace throws when the column lies beyond
  // the end of the string. Several texts can go into one row, as in rows 6, 11, 12 and 13.
  auto put = [&](int row, int col, std::string const &text) {
    rows[row].resize(80, ' ');
    rows[row].replace(static_cast<size_t>(col), text.size(), text);
  };
  put(2, 16, "03/15/2005");
  // Underscores stand for empty places on this screen. Row 5 holds nothing else and has no level
  // at column 22, so the operator comes from row 6. Inside a text they turn into blanks: CAL_1 is
  // read as "CAL 1".
  put(5, 9, "____________");
  put(6, 9, "DOE JQ");
  put(6, 22, "IIA");
  put(7, 9, "CAL_1");
  put(14, 9, "AVB_9");
  put(11, 9, "PROBE_MODEL");
  put(11, 49, "ACME");
  put(12, 9, "72");
  put(12, 19, "15");
  put(13, 9, "TESTER-Z");
  put(13, 31, "SN-44");
  MakeFile(reel + L"\\TAPE.INDEX", ScreenCells(1024, rows).get());
  ScanFolder(reel);
  TolvaranHeader const &s = NewAnser().getSummaryHeader();
  EXPECT_EQ("DOE JQ", Text(s.oper[0].id)) << "row 6 when row 5 has no level";
  EXPECT_EQ("IIA", Text(s.oper[0].level));
  // The name is built from the id: initials first with blanks between them, then the surname with
  // one capital.
  EXPECT_EQ("J Q Doe", Text(s.oper[0].name));
  ASSERT_EQ(2u, s.num_std) << "no empty REF STD entry";
  EXPECT_EQ("CAL STD", Text(s.std[0].type));
  EXPECT_EQ("CAL 1", Text(s.std[0].serial));
  EXPECT_EQ("AVB STD", Text(s.std[1].type));
  EXPECT_EQ("PROBE MODEL", Text(s.probe.model));
  EXPECT_EQ("ACME", Text(s.probe.vendor));
  EXPECT_EQ(72, s.probe.shaft_length);
  EXPECT_EQ(15, s.probe.ext_length);
  EXPECT_EQ("TESTER-Z", Text(s.tester.type));
  EXPECT_EQ("SN-44", Text(s.tester.serial));

  BoxRecorder boxes;
  // REEL.003 was not created, so neither source of site data can be read. That shows one message
  // box and leaves the values of REEL.002 in the linker.
  ScanFolder(tmp.file(L"REEL.003"));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1167)"));
  EXPECT_EQ("TESTER-Z", Text(NewAnser().getSummaryHeader().tester.type)) << "a failure keeps what was set";
}

TEST(NewAnserLinker, ScreensAndTheHeaderDump) {
  TempDir tmp;
  std::wstring data = tmp.file(L"001002003004.T"), message = tmp.file(L"002000000000.M");
  NewAnserBytes(NewAnserFields()).saveTo(data);
  ScreenCells(1024, {"PROBE CHANGED"}).saveTo(message);
  std::string text = Text(NewAnser().readMessage(JString(message.c_str())));
  // 19 rows of 80 characters, each with a line break. The rows keep their trailing blanks.
  EXPECT_EQ(19u * 81, text.size());
  EXPECT_EQ(0u, text.find("PROBE CHANGED   "));

  // The message was loaded into the same screen. Clearing it makes sure that the rows compared
  // below come from the dump.
  NewAnser().getScreen().clear();
  NewAnser().fillScreen(JString(data.c_str()), JString(L"001002003004"), JString(L".T"));
  TextScreen const &s = NewAnser().getScreen();
  // Builds an expected row: the right part starts at column 26 and the whole is padded to 80.
  // "FILE IDENT 55550200" has 19 characters and gets 7 blanks before "DELAY 400". The left part
  // must not be longer than 26, or the unsigned subtraction wraps around.
  auto row = [](std::string left, std::string right) {
    if (!right.empty()) left = left + std::string(26 - left.size(), ' ') + right;
    return left + std::string(80 - left.size(), ' ');
  };
  std::vector<std::string> expected = {
      row("FILE IDENT 55550200", "DELAY 400"),
      row("TIC TIME 1100000000", "CONFIG NA-CFG"),
      row("ID    7", "NUM CHAN   2"),
      row("ROW  12", "BYTES PER SAMPLE 8"),
      row("COL  34", "SAMPLE RATE 2500"),
      row("ID NAME  ID1", "CHAN   0 FREQ 400 SPAN  10 ROT  45 COIL   1"),
      row("ROW NAME R12", "CHAN   1 FREQ 100 SPAN   0 ROT  90 COIL   5"),
      row("COL NAME C34", ""),
      row("TEST BYTES", ""),
      row("1 FREQ  100 COIL        1", ""),
      row("2 FREQ  400 COIL    10001", ""),
      row("3 FREQ  300 COIL       10", ""),
      row("4 FREQ    0 COIL        0", ""),
      row("", ""),
  };
  for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(expected[r], s.rowText(static_cast<int>(r))) << "row " << r;

  BoxRecorder boxes;
  NewAnser().fillScreen(tmp.jfile(L"missing.T"), JString(L"missing"), JString(L".T"));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1168)"));
  NewAnser().readMessage(tmp.jfile(L"missing.M"));
  ASSERT_EQ(2u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1167)"));
  EXPECT_EQ(std::string(80, ' '), NewAnser().getScreen().rowText(0)) << "a failed load clears the screen";
}

namespace {
// Kept outside the test because the editor start is a plain function pointer, and a lambda with
// captures does not convert to one.
std::vector<std::wstring> started;
// Notes the path and starts nothing, so no editor window opens during the test.
bool RecordStart(wchar_t const *file, bool) {
  started.push_back(file);
  return true;
}
} // namespace

TEST(NewAnserLinker, AKafFileOpensInTheEditor) {
  TempDir tmp;
  std::wstring kaf = tmp.file(L"my tape\\summary.kaf");
  MakeFile(kaf);
  NewAnser().setEditorStart(&RecordStart);
  NewAnser().getScreen().clear();
  NewAnser().getScreen().print(0, "KEPT");
  // The two spellings show that the case of the extension does not matter. The text printed before
  // must survive, since a kaf file goes to the editor and not to the screen.
  for (wchar_t const *ext : {L".kaf", L".KAF"}) NewAnser().fillScreen(JString(kaf.c_str()), JString(L"summary"), JString(ext));
  // The real start function is put back because the linker outlives this test.
  NewAnser().setEditorStart(&StartWordPad);
  EXPECT_EQ((std::vector<std::wstring>{kaf, kaf}), started);
  // Without the seam WordPad gets the path, blanks and all, as one quoted argument.
  EXPECT_EQ(L"wordpad \"" + kaf + L"\"", std::wstring(EditorCommandLine(L"wordpad", kaf.c_str())));
  EXPECT_EQ("KEPT", NewAnser().getScreen().rowText(0).substr(0, 4));
}

class NewAnserRead : public ForeignRead {};

TEST_F(NewAnserRead, ADataSetReadsTheSamplesOfACal) {
  datafile::Samples s(8);
  // Record 2 gives (2 + 7, -2) = (9, -2) on channel 0, and record 1 gives (11, 22 + 1) = (11, 23)
  // on channel 1.
  for (int r = 0; r < 3; ++r) s.record().data16(0, r + 7, -r).data16(4, 11, 22 + r);
  MakeFile(tmp.file(L"na\\REEL.004\\001002003004.T"), NewAnserBytes(NewAnserFields(), s.swapped()).get());
  useLinker(L"New Anser", tmp.file(L"na"));
  ASSERT_EQ(1, cals.numCal());
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(1, 0));
  ASSERT_EQ(3, ds->numPoint());
  EXPECT_EQ(JPoint<int>(9, -2), point(0, 2));
  EXPECT_EQ(JPoint<int>(11, 23), point(1, 1));
  EXPECT_EQ(100000, ds->chans[1].freq);
  ASSERT_EQ(1u, boxes.count()) << "no summary.kaf and no TAPE.INDEX in the cal";
}
