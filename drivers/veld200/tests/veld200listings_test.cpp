// The listings for people: the configuration's text export (opened in the
// editor through its seam), the memory map and the configuration read back
// from an image, for two configurations against expected text files, at a
// fixed time in UTC; and the boxes of failed listings.
#include "slices.h"
#include <veld200/veld200config.h>
#include <veld200/virtexmemory.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <testsupport/paths.h>
#include <cstdlib>
#include <ctime>

namespace {

// 11/14/2023 22:13:20 UTC.
JDateTime const WHEN(1700000000);

// The zone is set in the process environment and _tzset makes the C runtime read it again, so WHEN
// prints as 22:13:20 on a machine in another time zone. It stays set after the test. Call it
// before a listing whose text is compared.
void PinUtc() {
  _putenv("TZ=UTC0");
  _tzset();
}

// Global because the editor hook is a plain function pointer and carries no object to record into.
std::vector<std::wstring> started;
// Takes the editor's place and reports a successful start. The suffix marks a start without the
// existence check, so comparing with the bare path also proves that mustExist was true.
bool RecordStart(wchar_t const *file, bool mustExist) {
  started.push_back(std::wstring(file) + (mustExist ? L"" : L" (need not exist)"));
  return true;
}

// The editor's seam for the life of the object.
class EditorSeam {
public:
  // The list is emptied first, so a test that loops over configurations sees the starts of its
  // current round and can compare the whole list.
  EditorSeam() {
    started.clear();
    Veld200Config::setEditorStart(&RecordStart);
  }
  // Runs when an ASSERT leaves the test early too, so the recorder does not stay installed for
  // later tests.
  ~EditorSeam() { Veld200Config::setEditorStart(nullptr); }
};

// A bobbin probe: two coils at four frequencies in two slots.
Veld200Config Bobbin() {
  Veld200Config c;
  c.name = L"tester_configs\\VELD-200\\bobbin.cfg";
  c.sample_rate = 2000;
  c.coils[0].mode = VELD_COIL_DIF;
  c.coils[0].name = L"DIF 1";
  c.coils[1].mode = VELD_COIL_ABS;
  c.coils[1].name = L"ABS 1";
  c.coils[1].cap_bank = 1;
  c.coils[1].cap_bits = 0x5A;
  Veld200Slot &a = c.slots[0];
  a.delay = 120;
  a.waves = 2;
  a.gain_index[0] = 4;
  a.gain_index[1] = 2;
  UseSlice(c, 0, 0, 400000, 0, {0, 1});
  // UseSlice hands back a reference to a slice, which lets the phase be set in the same statement.
  UseSlice(c, 0, 1, 100000, 2, {0, 1}).drive_phase = 90;
  c.slots[0].slices[1].drive_gain = 0.5;
  Veld200Slot &b = c.slots[1];
  b.delay = 220;
  b.gain_index[0] = b.gain_index[1] = 6;
  UseSlice(c, 1, 0, 25000, 0, {0, 1});
  UseSlice(c, 1, 1, 10000, 2, {0, 1}, 1).drive_phase = -45.5;
  return c;
}

// An array probe: eight named coils in five slots, the internal reference,
// 32-bit data, the auxiliary channels and encoders, RFT gains and modulation.
Veld200Config Array() {
  Veld200Config c;
  c.name = L"tester_configs\\VELD-200\\array.cfg";
  c.sample_rate = 400;
  c.phase_bit = 3;
  c.radius_pcnt = 0.65;
  c.mod_freq = 12.5;
  c.continuous_mode = c.bit32_mode = c.internal_ref = c.array_on = c.high_volts = true;
  c.dynamic_gain = false;
  c.use_rms_chans = c.use_encoder_chans = c.use_index_chan = c.use_time_chan = c.use_status_chans = true;
  c.air_chan = 2;
  c.air_volts = JPoint<int>(-150, 275);
  c.air_thresh = 640;
  // The first four gains are zero and the last four differ from each other, so a swapped or
  // shifted column changes the listing.
  int const rft[] = {0, 0, 0, 0, 3, 5, 7, 9};
  std::copy(rft, rft + 8, c.rft_gain);
  int const modes[] = {VELD_COIL_ABS, VELD_COIL_ABS, VELD_COIL_DIF, VELD_COIL_DIF,
                       VELD_COIL_TRG, VELD_COIL_TRG, VELD_COIL_ABS, VELD_COIL_DIF};
  // Names run from A1 to A8 and cap_bits from 3 to 115 in steps of 16, while cap_bank alternates 0
  // and 1. Different values per coil make a mixed-up row visible.
  for (int k = 0; k < 8; ++k) {
    c.coils[k].mode = modes[k];
    c.coils[k].name.set("A%d", k + 1);
    c.coils[k].cap_bits = 16 * k + 3;
    c.coils[k].cap_bank = k % 2;
  }
  // Fills slots 0 to 3 with values that depend on the slot: delays 30, 40, 50, 60 and waves 1 to
  // 4. Slot 4 is left untouched and slot 5 is used below, so the listings also have to cope with a
  // gap.
  for (int i = 0; i < 4; ++i) {
    Veld200Slot &s = c.slots[i];
    s.delay = 30 + 10 * i;
    s.waves = 1 + i;
    // Rotates the gains by one place per slot and keeps them in 0 to 7: slot 1 gets 1, 2, 3, 4, 5,
    // 6, 7, 0.
    for (int k = 0; k < 8; ++k) s.gain_index[k] = static_cast<uint16_t>((k + i) % 8);
    s.encoder_on[i] = true;
    // Slot i drives the coil pair 2i and 2i + 1, so slot 3 works at 300000 on coils 6 and 7. Its
    // second slice doubles the frequency and takes the even coil alone.
    Veld200Slice &a = UseSlice(c, i, 0, 150000 + 50000 * i, 0, {2 * i, 2 * i + 1});
    a.drive_gain = 0.6;
    a.drive_phase = 15.0 * i;
    a.comp_gain = 0.3;
    a.comp_phase = 180.0 + 10 * i;
    Veld200Slice &b = UseSlice(c, i, 1, 2 * (150000 + 50000 * i), 2, {2 * i});
    b.drive_gain = 0.35;
    b.comp_gain = 0.2;
    b.comp_phase = -30;
  }
  Veld200Slot &last = c.slots[5];
  last.delay = 12;
  last.encoder_on[0] = last.encoder_on[3] = true;
  // Uses slice 2 while slices 0 and 1 of this slot stay unset, and names the coils out of order.
  UseSlice(c, 5, 2, 1500000, 2, {7, 6, 0}, 1000000);
  return c;
}

// Reads raw bytes without translating line ends, so a missing carriage return shows up in the
// comparison.
std::string ReadText(std::wstring const &path) {
  std::vector<uint8_t> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// The expected file, with the line ends of a Windows text file.
std::string Expected(std::wstring const &name) {
  // The stored files must have bare line feeds: "a\nb" becomes "a\r\nb", but a file that already
  // had carriage returns would get a second one and differ.
  std::string lf = ReadText(TestBinDir() + L"\\veld200\\" + name);
  std::string crlf;
  for (char ch : lf) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  return crlf;
}

// Compares a listing with its expected file; a listing that differs is kept
// beside the expected files (as "<name>.actual") for a look at the difference.
void ExpectListing(std::wstring const &name, std::wstring const &written) {
  // Compares byte for byte. A difference is a non-fatal failure, so the remaining listings are
  // still checked. A match returns before anything is written, which leaves an .actual file from
  // an earlier run in place.
  std::string actual = ReadText(written);
  std::string expected = Expected(name);
  if (actual == expected) return;
  std::wstring kept = TestBinDir() + L"\\veld200\\" + name + L".actual";
  WriteFileBytes(kept, std::vector<uint8_t>(actual.begin(), actual.end()));
  ADD_FAILURE() << Narrow(name) << " differs from its expected file; the listing is in " << Narrow(kept);
}

// Holds a function and not a finished configuration, so each round of a test builds a fresh one
// that earlier calls have not changed.
struct Listed {
  std::wstring name;
  Veld200Config (*config)();
};

// The name is the start of the expected files' names. An entry added here needs three of them, as
// bobbin_text.txt, bobbin_memorymap.txt and bobbin_config.txt.
Listed const LISTED[] = {{L"bobbin", &Bobbin}, {L"array", &Array}};

} // namespace

TEST(Veld200Listings, TextExportsOpenInTheEditor) {
  PinUtc();
  for (Listed const &l : LISTED) {
    InTempFolder project;
    EditorSeam seam;
    BoxRecorder boxes;
    Veld200Config c = l.config();
    VirtexMemory image;
    image.compute(c, false, true); // as the dialog shows it: slot times computed
    // The channel count is part of the text, so it has to be brought up to date before printing.
    c.countChannels();
    ASSERT_TRUE(c.printText(JString(L"VELD-200_Config.txt"), WHEN));
    EXPECT_EQ(0u, boxes.count());
    ExpectListing(l.name + L"_text.txt", project.file(L"VELD-200_Config.txt"));
    EXPECT_EQ(std::vector<std::wstring>{project.file(L"VELD-200_Config.txt")}, started);
  }
}

TEST(Veld200Listings, AnEmptyConfigurationGivesTheHeadingsAndEmptyTables) {
  PinUtc();
  InTempFolder project;
  EditorSeam seam;
  Veld200Config c;
  ASSERT_TRUE(c.printText(JString(L"empty.txt"), WHEN));
  std::string text = ReadText(project.file(L"empty.txt"));
  // Position 0 ties the heading to the very start of the file.
  EXPECT_EQ(0u,
            text.find("# VELD-200 Tester Config ''\r\n# 11/14/2023 22:13:20\r\n\r\nnum_chan                = 0\r\n"));
  // Finds the coil table: the bars of 73 and 70 dashes cannot match, because the line end must
  // follow the fortieth dash. The ASSERT below is needed since substr throws when given npos.
  size_t tables = text.find("# ----------------------------------------\r\n");
  ASSERT_NE(std::string::npos, tables);
  std::string bar40 = "# " + std::string(40, '-') + "\r\n", bar73 = "# " + std::string(73, '-') + "\r\n",
              bar70 = "# " + std::string(70, '-') + "\r\n";
  // Compares everything up to the end of the file, so a stray row or trailing line fails the test
  // as well.
  EXPECT_EQ(bar40 + "# COIL MODE         NAME\r\n" + bar40 + "\r\n" + bar73 +
                "# SLOT  DELAY  WAVES   TIME |  C1  C2  C3  C4  C5  C6  C7  C8 | E1 E2 E3 E4\r\n" + bar73 + "\r\n" +
                bar70 + "# SLOT SLICE DRV    FREQ        PHASE     GAIN | C1 C2 C3 C4 C5 C6 C7 C8\r\n" + bar70,
            text.substr(tables));
}

TEST(Veld200Listings, MemoryMapsAndConfigurationListingsOfImages) {
  PinUtc();
  for (Listed const &l : LISTED) {
    InTempFolder project;
    BoxRecorder boxes;
    Veld200Config c = l.config();
    VirtexMemory image;
    image.compute(c, false, true);
    ASSERT_TRUE(image.printMemoryMap("Memory Map", JString(L"temp\\virtex_config.txt"), WHEN));
    ExpectListing(l.name + L"_memorymap.txt", project.file(L"temp\\virtex_config.txt"));
    // Writes to the same path as the memory map, so the map has to be compared before this call
    // replaces it.
    ASSERT_TRUE(image.printConfiguration("Virtex Config", JString(L"temp\\virtex_config.txt"), WHEN));
    ExpectListing(l.name + L"_config.txt", project.file(L"temp\\virtex_config.txt"));
    EXPECT_EQ(0u, boxes.count());
  }
}

// The three print methods fail on the same file and their boxes begin with the same sentence; the
// number in the title tells which one failed. No time zone is pinned, as no listing text is
// compared.
TEST(Veld200Listings, AListingThatCannotBeWrittenShowsItsBox) {
  EditorSeam seam;
  BoxRecorder boxes;
  JString full(FullDiskFile().c_str());
  Veld200Config c = Bobbin();
  EXPECT_FALSE(c.printText(full, WHEN));
  EXPECT_EQ("Tolvaran (16-1023)", boxes.lastTitle());
  EXPECT_TRUE(started.empty()) << "no editor on a file that was not written";
  VirtexMemory image;
  EXPECT_FALSE(image.printMemoryMap("Memory Map", full, WHEN));
  EXPECT_EQ("Tolvaran (16-1017)", boxes.lastTitle());
  EXPECT_FALSE(image.printConfiguration("Virtex Config", full, WHEN));
  EXPECT_EQ("Tolvaran (16-1026)", boxes.lastTitle());
  ASSERT_EQ(3u, boxes.count());
  for (RecordedBox const &b : boxes.all())
    EXPECT_EQ(0u, b.text.find(L"Could not print Virtex config.")) << Narrow(b.text);
}
