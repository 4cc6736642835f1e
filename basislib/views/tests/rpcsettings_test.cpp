// The rotating-probe settings and preferences files byte for byte, and what
// loading and storing a data set's set-up does to its copies, its axial speed
// and its trigger's coil angles.
#include "rpcbytes.h"
#include <basislib/dataset.h>
#include <basislib/rpcsettings.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>

using namespace rpcbytes;

namespace {

// Comparing dumps as text lets a failed check print both byte sequences.
std::string FileHex(InTempFolder const &folder, wchar_t const *name) { return HexDump(ReadFileBytes(folder.file(name))); }

// The coil numbers 1 and 3 leave a gap on purpose: the tests can then tell a match by coil number
// from a match by place in the list. The first coil keeps offset 0 and the second has 2.
Trigger TwoCoils() {
  Trigger t;
  t.coil_list.add(CoilOffset(1));
  t.coil_list.add(CoilOffset(3));
  t.coil_list[1].offset = 2;
  return t;
}

} // namespace

// A set-up file draws on three sources: the copy gives trigger, tube and filter values, the data
// set gives the axial speed from pos_per_point, and the trigger gives the coils. The expected
// bytes come from the helpers in rpcbytes, not from the code under test, so a change of layout
// can't cancel itself out in writing and reading.
TEST(RpcSettingsFile, WritesEveryBlockByteForByteAndReadsItBack) {
  InTempFolder folder;
  RpcDsetCopy copy;
  copy.trigger = {5, 7, 0.35};
  copy.tube = {0.688, 40, 55};
  copy.filter = {false, RPC_FILTER_LINE, RPC_FILTER_AVE};
  DataSet ds;
  ds.pos_per_point = -0.0125;
  Trigger t = TwoCoils();
  BoxRecorder boxes;
  ASSERT_TRUE(StoreRpcSetup(JString(L"a.rpc"), copy, ds, t));
  Settings expected;
  expected.trigChan = 5;
  expected.delta = 7;
  expected.pcnt = 0.35;
  expected.effDiameter = 0.688;
  expected.minAxial = 40;
  expected.minCirc = 55;
  expected.slew = 0;
  // The filter kinds are stored as numbers, RPC_FILTER_LINE as 0 and RPC_FILTER_AVE as 1, so
  // renumbering the enum would change the meaning of stored files.
  expected.axialFilter = 0;
  expected.circFilter = 1;
  expected.axialSpeed = -0.0125;
  expected.coils = {{1, 0}, {3, 2}};
  EXPECT_EQ(HexDump(SettingsFile(expected).get()), FileHex(folder, L"a.rpc"));

  RpcSettings back;
  ReadRpcSettingsFile(JString(L"a.rpc"), back);
  EXPECT_EQ(5, back.trig_chan);
  EXPECT_EQ(0.35, back.pcnt_max_amp);
  EXPECT_EQ(0.688, back.eff_diameter);
  EXPECT_EQ(55, back.min_circ_ppi);
  EXPECT_FALSE(back.slew_correction);
  EXPECT_EQ(RPC_FILTER_AVE, back.circ_filter);
  EXPECT_EQ(-0.0125, back.axial_speed);
  ASSERT_EQ(2, back.coil_offsets.getCount());
  EXPECT_EQ(RpcCoilSetting(3, 2), back.coil_offsets[1]);
  EXPECT_EQ(0u, boxes.count());
}

TEST(RpcSettingsFile, ReadersIgnoreTheBlockVersions) {
  InTempFolder folder;
  ByteWriter w;
  w.fileHeader(L"RpcSettingsFile", 1, 0);
  // The numbers 9 and 4 ahead of the trigger channel, 0 ahead of the diameter, -3 ahead of the
  // slew byte and 77 ahead of the coil stand in the places of the block versions. A reader that
  // checked them would refuse the file, and one that skipped a wrong number of bytes would not
  // find channel 2, diameter 1.0 and coil 6 with offset 1.
  w.i32(9).i32(4).i32(2).i32(3).f64(0.5).i32(0).f64(1.0).i32(10).i32(11).i32(-3).u8(1).i32(0).i32(1).f64(0.02);
  w.i32(1).i32(77).i32(6).i32(1);
  ASSERT_TRUE(w.saveTo(folder.file(L"v.rpc")));
  RpcSettings s;
  ReadRpcSettingsFile(JString(L"v.rpc"), s);
  EXPECT_EQ(2, s.trig_chan);
  EXPECT_EQ(1.0, s.eff_diameter);
  EXPECT_EQ(0.02, s.axial_speed);
  ASSERT_EQ(1, s.coil_offsets.getCount());
  EXPECT_EQ(RpcCoilSetting(6, 1), s.coil_offsets[0]);
}

TEST(RpcSettingsFile, LoadingTakesTheCopiesTheSpeedAndTheCoilAnglesOfTheSameCoils) {
  InTempFolder folder;
  Settings file;
  file.trigChan = 3;
  file.axialSpeed = 0.04;
  // Place 0 holds coil 1 in the file and in the trigger, so that offset goes from 0 to 1. At place
  // 1 the file has coil 2 and the trigger coil 3, which is no match.
  file.coils = {{1, 1}, {2, 2}};
  ASSERT_TRUE(SettingsFile(file).saveTo(folder.file(L"b.rpc")));
  DataSet ds;
  Trigger t = TwoCoils();
  RpcDsetCopy copy;
  ASSERT_TRUE(LoadRpcSetup(JString(L"b.rpc"), copy, ds, t));
  EXPECT_EQ(3, copy.trigger.trig_chan);
  EXPECT_EQ(0.04, ds.pos_per_point);
  EXPECT_EQ(1, t.coil_list[0].offset) << "coil 1 at the same place";
  EXPECT_EQ(2, t.coil_list[1].offset) << "coil 3 is not the file's coil 2: kept";

  // The file's offsets 2 and 1 are the reverse of the trigger's 1 and 2, so copying either would
  // show. The load still succeeds: a different number of coils only stops the angles from being
  // taken.
  file.coils = {{1, 2}, {3, 1}, {4, 1}};
  ASSERT_TRUE(SettingsFile(file).saveTo(folder.file(L"c.rpc")));
  ASSERT_TRUE(LoadRpcSetup(JString(L"c.rpc"), copy, ds, t));
  EXPECT_EQ(1, t.coil_list[0].offset) << "three coils in the file, two in the trigger: none changes";
  EXPECT_EQ(2, t.coil_list[1].offset);
}

// A load that fails leaves the data set's copies, its position scale and the
// coil angles as they were.
TEST(RpcSettingsFile, AFileThatCannotBeReadLeavesTheSettingsAsTheyWere) {
  InTempFolder folder;
  Settings file;
  file.coils = {{1, 1}};
  std::vector<uint8_t> cut = SettingsFile(file).get();
  // The file ends with the coil's number and offset, four bytes each, so five bytes less cuts into
  // the number. All blocks before it are still whole, which means that a loader storing values as
  // it reads them would fail here.
  cut.resize(cut.size() - 5);
  ASSERT_TRUE(ByteWriter().bytes(cut).saveTo(folder.file(L"short.rpc")));
  // This file is complete but of the wrong kind, so it must be refused by its header or content,
  // not for its length.
  ASSERT_TRUE(PreferencesFile({}).saveTo(folder.file(L"other.rpc")));
  for (wchar_t const *name : {L"missing.rpc", L"short.rpc", L"other.rpc", L""}) {
    DataSet ds;
    ds.pos_per_point = 0.033;
    Trigger t = TwoCoils();
    RpcDsetCopy copy;
    // The fields are set to particular values before each load, so a partly applied set-up shows
    // up in the field it touched.
    copy.trigger = {6, 9, 0.2};
    copy.tube = {0.9, 70, 80};
    copy.filter = {false, RPC_FILTER_LINE, RPC_FILTER_AVE};
    BoxRecorder boxes;
    EXPECT_FALSE(LoadRpcSetup(JString(name), copy, ds, t));
    EXPECT_EQ("Tolvaran (02-1190)", boxes.lastTitle()) << Narrow(JString(name));
    EXPECT_NE(std::string::npos, boxes.lastText().find("Could not read RPC setup."));
    EXPECT_EQ(6, copy.trigger.trig_chan);
    EXPECT_EQ(9, copy.trigger.delta);
    EXPECT_EQ(0.2, copy.trigger.pcnt_max_amp);
    EXPECT_EQ(0.9, copy.tube.eff_diameter);
    EXPECT_EQ(70, copy.tube.min_axial_ppi);
    EXPECT_EQ(80, copy.tube.min_circ_ppi);
    EXPECT_FALSE(copy.filter.slew_correction);
    EXPECT_EQ(RPC_FILTER_LINE, copy.filter.axial_filter);
    EXPECT_EQ(RPC_FILTER_AVE, copy.filter.circ_filter);
    EXPECT_EQ(0.033, ds.pos_per_point) << "the position scale stays";
    EXPECT_EQ(2, t.coil_list[1].offset);
  }
}

TEST(RpcSettingsFile, AStoreThatFailsSaysSo) {
  InTempFolder folder;
  // A directory that already has the file's name makes opening it for writing fail, without any
  // need for access rights or a full disk. The number in the box title tells the failures apart:
  // 02-1189 for storing a set-up and 02-1191 for storing preferences.
  CreateDirectoryW(folder.file(L"taken.rpc").c_str(), nullptr);
  DataSet ds;
  Trigger t;
  BoxRecorder boxes;
  EXPECT_FALSE(StoreRpcSetup(JString(L"taken.rpc"), RpcDsetCopy(), ds, t));
  EXPECT_EQ("Tolvaran (02-1189)", boxes.lastTitle());
  EXPECT_FALSE(StoreRpcPreferences(JString(L"taken.rpc"), RpcPreferences()));
  EXPECT_EQ("Tolvaran (02-1191)", boxes.lastTitle());
  EXPECT_FALSE(StoreRpcSetup(JString(), RpcDsetCopy(), ds, t)) << "no cal open: no name";
  EXPECT_EQ("Tolvaran (02-1189)", boxes.lastTitle());
}

TEST(RpcPreferencesFile, ByteForByteAndAFailedReadKeepsThePreferences) {
  InTempFolder folder;
  RpcPreferences p;
  p.follow_liss = false;
  p.ball_diam = 7;
  // Only index 2 is set, and its neighbour 3 is checked after reading, so a flag that lands one
  // place off is noticed.
  p.sync_rotation[2] = true;
  BoxRecorder boxes;
  ASSERT_TRUE(StoreRpcPreferences(JString(L"p.prf"), p));
  Preferences expected;
  expected.followLiss = 0;
  expected.ballDiam = 7;
  expected.sync[2] = 1;
  EXPECT_EQ(HexDump(PreferencesFile(expected).get()), FileHex(folder, L"p.prf"));
  RpcPreferences back;
  ASSERT_TRUE(LoadRpcPreferences(JString(L"p.prf"), back));
  EXPECT_FALSE(back.follow_liss);
  EXPECT_EQ(7, back.ball_diam);
  EXPECT_TRUE(back.sync_rotation[2]);
  EXPECT_FALSE(back.sync_rotation[3]);

  std::vector<uint8_t> cut = PreferencesFile({}).get();
  // One missing byte is enough to fail the read. The object already holds ball diameter 7 and
  // follow_liss false from the good read, and both must survive.
  cut.pop_back();
  ASSERT_TRUE(ByteWriter().bytes(cut).saveTo(folder.file(L"cut.prf")));
  EXPECT_FALSE(LoadRpcPreferences(JString(L"cut.prf"), back));
  EXPECT_EQ("Tolvaran (02-1192)", boxes.lastTitle());
  EXPECT_EQ(7, back.ball_diam);
  EXPECT_FALSE(back.follow_liss);
}
