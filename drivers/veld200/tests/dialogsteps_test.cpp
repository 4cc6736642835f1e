// The dialog's whole-configuration commands without a window: the undo list,
// the view commands, the I-probe preset, Continuous Mode and the memory dump.
#include "slices.h"
#include <veld200/dialogsteps.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <tavik/jfile.h>
#include <string>
#include <vector>

namespace {

std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }

// Splits at each line feed and drops carriage returns. The list starts with one empty line so that
// there is a last line to append to. A final line feed opens a line that stays empty and is
// removed: "a\r\nb\r\n" gives a and b. Blank lines inside the file stay, and an empty file gives
// no lines.
std::vector<std::string> Lines(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  std::vector<std::string> lines(1);
  for (uint8_t b : bytes) {
    if (b == '\n')
      lines.emplace_back();
    else if (b != '\r')
      lines.back() += static_cast<char>(b);
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

} // namespace

TEST(DialogSteps, AnEmptyUndoListChangesNothing) {
  Veld200UndoList undo;
  Veld200Config cfg;
  cfg.sample_rate = 1234;
  // The flag starts as true, the opposite of what a careless reset to false would leave.
  bool view = true;
  EXPECT_FALSE(undo.undo(cfg, &view));
  EXPECT_EQ(1234, cfg.sample_rate);
  EXPECT_TRUE(view) << "the flag is left alone";
  EXPECT_EQ("Undo\tCtrl+Z", Text(undo.menuText()));
}

// Two steps are recorded and taken back in reverse. Each record is made before its change, so it
// holds the state to return to.
TEST(DialogSteps, UndoTakesTheStepsBackNewestFirst) {
  Veld200UndoList undo;
  Veld200Config cfg;
  cfg.name = L"tester_configs\\VELD-200\\a.cfg";
  undo.record(cfg, false, JString(L"Balance"));
  // This change lies between the two records. The newer one therefore holds 99 and the older one
  // 0, and the first undo must leave the 99 in place.
  cfg.coils[2].cap_bits = 99;
  undo.record(cfg, true, JString(L"Number of Slots"));
  SetSlotsShown(cfg, 9);
  EXPECT_EQ(2, undo.count());
  EXPECT_EQ("Undo Number of Slots\tCtrl+Z", Text(undo.menuText()));

  // The flag starts false and must turn true with the view step; the second undo must turn it back
  // to false. A flag that is only ever set would fail there.
  bool view = false;
  ASSERT_TRUE(undo.undo(cfg, &view));
  EXPECT_TRUE(view);
  EXPECT_EQ(4, cfg.view.slots_shown) << "the slot count is back";
  EXPECT_EQ(99, cfg.coils[2].cap_bits);
  EXPECT_EQ("Undo Balance\tCtrl+Z", Text(undo.menuText()));
  ASSERT_TRUE(undo.undo(cfg, &view));
  EXPECT_FALSE(view);
  EXPECT_EQ(0, cfg.coils[2].cap_bits) << "the balance values are back";
  EXPECT_TRUE(undo.empty());
}

// The three coils are placed so that each limit cuts off just one: slice 3 falls to the slice
// limit, slot 6 to the slot limit, and slot 1 with slice 1 stays inside both.
TEST(DialogSteps, NarrowingTheViewSwitchesOffTheCoilsOutsideIt) {
  Veld200Config cfg;
  UseSlice(cfg, 0, 0, 1000, 0, {0});
  UseSlice(cfg, 0, 2, 3000, 0, {1});
  UseSlice(cfg, 5, 0, 4000, 0, {2});
  cfg.view.slots_shown = 16;
  cfg.view.slices_shown = 4;
  // Two slices leave indices 0 and 1, so the coil in slice index 2 goes off. Slot index 5 uses
  // slice 0 and is not touched until the slots are narrowed.
  SetSlicesShown(cfg, 2);
  EXPECT_FALSE(cfg.slots[0].slices[2].coil_on[1]);
  EXPECT_EQ(3000, cfg.slots[0].slices[2].freq) << "frequencies stay";
  EXPECT_TRUE(cfg.slots[5].slices[0].coil_on[2]);
  // Five slots leave indices 0 to 4, which puts slot index 5 just outside.
  SetSlotsShown(cfg, 5);
  EXPECT_FALSE(cfg.slots[5].slices[0].coil_on[2]);
  EXPECT_TRUE(cfg.slots[0].slices[0].coil_on[0]);
  // Counts out of range are brought to the nearest limit: 40 becomes 16 slots and 0 becomes 1
  // slice.
  SetSlotsShown(cfg, 40);
  EXPECT_EQ(16, cfg.view.slots_shown);
  SetSlicesShown(cfg, 0);
  EXPECT_EQ(1, cfg.view.slices_shown);
}

TEST(DialogSteps, ShowAllKeepsCompensatorAndArray) {
  Veld200ViewOptions view;
  // The three columns are switched off first, so that finding them on shows the call's own work
  // and not a default.
  view.show_phase = view.show_modulation = view.show_rft_gains = false;
  view.show_compensator = true;
  ShowAllView(view);
  EXPECT_TRUE(view.show_phase && view.show_modulation && view.show_rft_gains);
  EXPECT_TRUE(view.show_compensator);
  EXPECT_FALSE(view.array_probe);
  EXPECT_EQ(16, view.slots_shown);
  EXPECT_EQ(4, view.slices_shown);
}

TEST(DialogSteps, LeavingTheArrayProbeWiresEveryCoilToItsNumber) {
  Veld200Config cfg;
  cfg.array_on = cfg.xprobe_clock_on = true;
  cfg.slots[3].probe_coil[5] = 40;
  LeaveArrayProbe(cfg);
  EXPECT_FALSE(cfg.array_on || cfg.xprobe_clock_on);
  // The index counts from 0 and the coil number from 1, so index 5 is wired to 6 again.
  EXPECT_EQ(6, cfg.slots[3].probe_coil[5]);
}

TEST(DialogSteps, TheIProbePresetWiresCoilsSixToEight) {
  Veld200Config cfg;
  // A value of its own just past the eight slots of the preset shows that the preset stops there.
  cfg.slots[8].probe_coil[5] = 33;
  ApplyIProbePreset(cfg);
  // One row for each of coils 6 to 8, one column for each of slots 1 to 8. A slot pair takes two
  // numbers four apart, and each row starts 8 higher. Row 1, column 3 is 8 + 1 + 1 + 4 = 14: the
  // row's start, one pair further, counting from 1, and four for the second of the pair.
  int const expected[3][8] = {{1, 5, 2, 6, 3, 7, 4, 8}, {9, 13, 10, 14, 11, 15, 12, 16}, {17, 21, 18, 22, 19, 23, 20, 24}};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[c][i], cfg.slots[i].probe_coil[5 + c]) << c << "/" << i;
  EXPECT_EQ(5, cfg.slots[4].probe_coil[4]) << "coil 5 unchanged";
  EXPECT_EQ(33, cfg.slots[8].probe_coil[5]) << "slot 9 unchanged";
}

TEST(DialogSteps, ContinuousModeHidesAndRestoresExactlyTheCoilSelections) {
  Veld200Config cfg;
  UseSlice(cfg, 0, 0, 1000, 0, {0, 3});
  UseSlice(cfg, 1, 1, 2000, 0, {1});
  UseSlice(cfg, 15, 3, 3000, 2, {7});
  cfg.slots[4].slices[2].coil_on[6] = true; // without a frequency
  Veld200Config before = cfg;
  Veld200Config backup = cfg;
  // Hiding has to overwrite the backup's old selections. If it only added to them, this coil would
  // come back switched on after the restore.
  backup.slots[1].slices[1].coil_on[5] = true; // whatever the backup held before
  HideContinuousCoils(cfg, backup);
  for (int i = 1; i < NUM_VELD_SLOT; ++i) EXPECT_EQ(0, cfg.slots[i].countCoils(true)) << "slot " << i + 1;
  EXPECT_EQ(2, cfg.slots[0].countCoils(true)) << "slot 1 runs";
  // Slot 1 keeps running in this mode, so its edits must survive. The comparison below therefore
  // starts at slot index 1.
  cfg.slots[0].slices[0].coil_on[4] = true; // an edit while in Continuous Mode
  RestoreContinuousCoils(cfg, backup);
  for (int i = 1; i < NUM_VELD_SLOT; ++i)
    for (int j = 0; j < NUM_VELD_SLICE; ++j)
      for (int k = 0; k < NUM_VELD_COIL; ++k)
        EXPECT_EQ(before.slots[i].slices[j].coil_on[k], cfg.slots[i].slices[j].coil_on[k]) << i << j << k;
  EXPECT_TRUE(cfg.slots[0].slices[0].coil_on[4]) << "slot 1 keeps its edits";
}

TEST(DialogSteps, TheMemoryDumpShowsTheInstrumentsWordsLineByLine) {
  InTempFolder folder;
  VirtexMemory image; // cleared: analog power 1 at 4248, 4096 samples at 4148
  // On the little-endian PC this word lies in memory as 44 43 42 41. After swapBytes the dump must
  // show 41 42 43 44, which also reads as ABCD in the text column.
  image.core.mod_word = 0x41424344; // "ABCD" once swapped
  image.swapBytes();
  // A fixed time makes the second heading line predictable; the expected text is formatted from
  // the same object.
  JDateTime now(1700000000L);
  {
    // The file object ends with this block, before the dump is read back.
    JFile f;
    f.open(L"dump.txt", L"w");
    WriteVirtexMemoryDump(f, image, now);
  }
  std::vector<std::string> lines = Lines(folder.file(L"dump.txt"));
  // Three heading lines and one line for each 16 bytes: 384 * 16 = 6144, or 1800 in hex, so the
  // last line starts at 17F0.
  ASSERT_EQ(3u + 384u, lines.size());
  EXPECT_EQ("VELD-200 FPGA Memory", lines[0]);
  JString time;
  time.set("%t", &now);
  EXPECT_EQ(Text(time), lines[1]);
  EXPECT_EQ("", lines[2]);
  EXPECT_EQ("00000000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................", lines[3]);
  EXPECT_EQ("00001030 00 00 00 00 00 00 10 00 00 00 00 00 00 00 00 00 ................", lines[3 + 0x103]);
  EXPECT_EQ("00001090 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 ................", lines[3 + 0x109]);
  EXPECT_EQ("00001050 00 00 00 00 00 00 00 00 41 42 43 44 00 00 00 00 ........ABCD....", lines[3 + 0x105]);
  EXPECT_EQ("000017F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................", lines.back());
}

TEST(DialogSteps, AMemoryDumpThatCannotBeWrittenShowsTheBox) {
  InTempFolder folder;
  BoxRecorder boxes;
  VirtexMemory image;
  JString written;
  // The image is handed over unswapped, and the function does the swapping for the dump. The third
  // argument receives the path of the file written, which is read back through it below.
  ASSERT_TRUE(PrintVirtexMemoryDump(image, JString(L"temp\\virtex_memory.txt"), &written));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(3u + 384u, Lines(std::wstring(static_cast<wchar_t const *>(written))).size());
  EXPECT_EQ("00001090 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 ................",
            Lines(folder.file(L"temp\\virtex_memory.txt"))[3 + 0x109])
      << "swapped for the dump";

  // A folder already holds the name, so a file of that name cannot be opened for writing.
  CreateDirectoryW(folder.file(L"taken").c_str(), nullptr);
  EXPECT_FALSE(PrintVirtexMemoryDump(image, JString(L"taken")));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not print Virtex config.")) << boxes.lastText();
  EXPECT_EQ("Tolvaran (16-1007)", boxes.lastTitle());
}
