// Configuration files ".cfg": written byte for byte as the record layout
// says, older record versions read with what they hold, files of another type
// or damaged ones refused with the box and without any change, and a fuzz run.
#include <veld200/veld200config.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/fuzz.h>
#include <testsupport/recordio.h>
#include <testsupport/veld200bytes.h>

namespace fx = veld200bytes;

namespace {

// Every field of the record at a value of its own, so that a field read into
// the wrong place shows.
fx::Cfg Distinct() {
  // Later tests rely on some of these values: 12 slots shown, probe coils far from the default
  // wiring, and empty names among the coils. Check those tests before changing them.
  fx::Cfg c;
  c.view = {3, 12, false, true, true, false, true};
  c.scope.coil = 2;
  c.scope.slot = 5;
  c.scope.delay = 40;
  c.scope.decim = 3;
  c.scope.num_sample = 2048;
  c.scope.time_unit = 1000;
  c.scope.time_div = 4;
  c.scope.ddu_div = 6;
  c.scope.cursors.t_pos[0] = 1.25;
  c.scope.cursors.t_pos[1] = 2.5;
  c.scope.cursors.v_pos[0] = -100.0;
  c.scope.cursors.v_pos[1] = 300.0;
  c.scope.cursors.t_on[1] = true;
  c.scope.cursors.v_on[0] = true;
  c.scope.cursors.t_colour[0] = 0x123456;
  c.scope.cursors.v_colour[1] = 0x654321;
  c.wave.driver = 2;
  c.wave.slot = 7;
  c.wave.time_unit = 1000000;
  c.wave.time_div = 8;
  c.wave.ddu_div = 9;
  c.wave.cursors.t_on[0] = true;
  c.wave.cursors.t_pos[0] = 0.5;
  c.wave.cursors.v_colour[0] = 0x00FF00;
  for (int k : {1, 4, 6}) c.sweep.trace_on[k] = true;
  c.sweep.spare_a = 11;
  c.sweep.hz_div = 5;
  c.sweep.ddu_div = 7;
  c.sweep.spare_b = 254;
  c.sweep.inc_index = 3;
  c.sweep.min_index = 4;
  c.sweep.max_index = 20;
  c.sweep.spare_c = 13;
  c.sweep.f_pos[0] = 15000.0;
  c.sweep.f_on[0] = true;
  c.sweep.f_colour[1] = 0x0000AA;
  c.sweep.v_pos[1] = 77.5;
  c.sweep.v_on[1] = true;
  c.sweep.v_colour[0] = 0xBB0000;
  c.sample_rate = 2500;
  c.num_chan = 6;
  c.phase_bit = 4;
  c.radius_pcnt = 0.65;
  // The two array switches are not in this list because loading turns the array setting on when
  // either is set. The view options test sets them itself.
  for (int s : {fx::CONTINUOUS_MODE, fx::INTERNAL_REF, fx::AUTO_STOP, fx::SYNCH_ON, fx::USE_RMS_CHANS,
                fx::USE_FLAGS_CHAN, fx::USE_ENCODER_CHANS})
    c.switches[s] = true;
  // Dynamic gain is on in a new configuration, so off is the value that shows whether the switch
  // was read.
  c.switches[fx::DYNAMIC_GAIN] = false;
  c.mod_freq = 12.5;
  c.air_chan = 3;
  c.air_x = -120;
  c.air_y = 340;
  c.air_thresh = 555;
  for (int k = 0; k < 8; ++k) c.rft_gain[k] = k + 2;
  for (int k = 0; k < 8; ++k) {
    c.coils[k].mode = k % 4;
    c.coils[k].cap_bank = k % 2;
    c.coils[k].cap_bits = 10 * k + 1;
    // Coil indexes 0, 3 and 6 get an empty name and the others a text such as "Coil 2" for index
    // 1. The record thus holds names of length zero between longer ones, and a reader that loses
    // its place there fails.
    c.coils[k].name = k % 3 ? L"Coil " + std::to_wstring(k + 1) : L"";
  }
  for (int i = 0; i < 16; ++i) {
    fx::Slot &s = c.slots[i];
    s.time_used = 100 + i;
    s.delay = 20 + i;
    s.waves = 1 + i % 5;
    for (int k = 0; k < 8; ++k) {
      s.gain_index[k] = static_cast<uint16_t>((i + k) % 8);
      // Gives probe coils from 24 down to 15, for example 15 for coil index 7 of slot index 2.
      // None of them equals the default k + 1, which reaches 8 at most, so a default left in place
      // is noticed.
      s.probe_coil[k] = static_cast<uint16_t>(24 - k - i % 3);
    }
    s.encoder_on[i % 4] = true;
    for (int j = 0; j < 4; ++j) {
      fx::Slice &sl = s.slices[j];
      // The last two slices of each slot have no frequency and are unused, yet their other fields
      // still have to be stored. Slot index 2 gets 3000 and 6000 in its first two slices.
      sl.freq = j < 2 ? 1000.0 * (i + 1) * (j + 1) : 0.0;
      sl.freq_unit = j == 1 ? 1 : 1000;
      sl.driver = (i + j) % 4;
      sl.drive_gain = 0.5 + 0.01 * j;
      sl.drive_phase = 10.0 * i - j;
      sl.comp_gain = 0.125 * j;
      sl.comp_phase = -5.0 * j;
      sl.coil_on[(i + j) % 8] = true;
      // Never hits the coil set on the line before, since j and 2 * j + 3 differ by 3 to 6. Slices
      // 0 to 2 therefore have two coils on and slice 3 has one. In slot 0 the pairs are 0 and 3, 1
      // and 5, 2 and 7, and slice 3 has coil 3.
      sl.coil_on[(i + 2 * j + 3) % 8] = j != 3;
    }
  }
  return c;
}

// Serves the scope and the wave settings, which both pass as Veld200Cursors. The sweep has
// frequency cursors in place of time cursors, and ToConfig() copies those itself.
void CopyCursors(fx::Cursors const &from, Veld200Cursors &to) {
  for (int i = 0; i < 2; ++i) {
    to.t_on[i] = from.t_on[i];
    to.t_pos[i] = from.t_pos[i];
    to.t_colour[i] = from.t_colour[i];
    to.v_on[i] = from.v_on[i];
    to.v_pos[i] = from.v_pos[i];
    to.v_colour[i] = from.v_colour[i];
  }
}

// The configuration that the fixture describes.
Veld200Config ToConfig(fx::Cfg const &f) {
  // Copies field by field, so a new stored field has to be added here as well as to the fixture.
  // One that is forgotten keeps its default, and the byte comparison fails as long as Distinct()
  // gives it another value.
  Veld200Config c;
  c.view.slices_shown = f.view.slices_shown;
  c.view.slots_shown = f.view.slots_shown;
  c.view.show_phase = f.view.show_phase;
  c.view.show_modulation = f.view.show_modulation;
  c.view.show_compensator = f.view.show_compensator;
  c.view.show_rft_gains = f.view.show_rft_gains;
  c.view.array_probe = f.view.array_probe;
  c.scope.coil = f.scope.coil;
  c.scope.slot = f.scope.slot;
  c.scope.delay = f.scope.delay;
  c.scope.decim = f.scope.decim;
  c.scope.num_sample = f.scope.num_sample;
  c.scope.time_unit = f.scope.time_unit;
  c.scope.time_div = f.scope.time_div;
  c.scope.ddu_div = f.scope.ddu_div;
  CopyCursors(f.scope.cursors, c.scope);
  c.wave.driver = f.wave.driver;
  c.wave.slot = f.wave.slot;
  c.wave.time_unit = f.wave.time_unit;
  c.wave.time_div = f.wave.time_div;
  c.wave.ddu_div = f.wave.ddu_div;
  CopyCursors(f.wave.cursors, c.wave);
  SweepSettings &w = c.sweep;
  for (int k = 0; k < 8; ++k) w.trace_on[k] = f.sweep.trace_on[k];
  w.spare_a = f.sweep.spare_a;
  w.hz_div = f.sweep.hz_div;
  w.ddu_div = f.sweep.ddu_div;
  w.spare_b = f.sweep.spare_b;
  w.inc_index = f.sweep.inc_index;
  w.min_index = f.sweep.min_index;
  w.max_index = f.sweep.max_index;
  w.spare_c = f.sweep.spare_c;
  for (int i = 0; i < 2; ++i) {
    w.f_pos[i] = f.sweep.f_pos[i];
    w.f_on[i] = f.sweep.f_on[i];
    w.f_colour[i] = f.sweep.f_colour[i];
    w.v_pos[i] = f.sweep.v_pos[i];
    w.v_on[i] = f.sweep.v_on[i];
    w.v_colour[i] = f.sweep.v_colour[i];
  }
  c.sample_rate = f.sample_rate;
  c.num_chan = f.num_chan;
  c.phase_bit = f.phase_bit;
  c.radius_pcnt = f.radius_pcnt;
  // The order must follow the fixture's switch constants, because the loop below uses one index
  // for both. Two entries in the wrong order would put a switch into its neighbour's place.
  bool *switches[] = {&c.continuous_mode, &c.bit32_mode, &c.external_trigger, &c.dynamic_gain, &c.internal_ref,
                      &c.inc_caps, &c.auto_stop, &c.no_pwdn, &c.high_volts, &c.synch_on, &c.array_on,
                      &c.xprobe_clock_on, &c.use_rms_chans, &c.use_gain_chans, &c.use_index_chan,
                      &c.use_flags_chan, &c.use_status_chans, &c.use_time_chan, &c.use_encoder_chans};
  for (int s = 0; s < fx::NUM_SWITCH; ++s) *switches[s] = f.switches[s];
  c.mod_freq = f.mod_freq;
  c.air_chan = f.air_chan;
  c.air_volts = JPoint<int>(f.air_x, f.air_y);
  c.air_thresh = f.air_thresh;
  for (int k = 0; k < 8; ++k) {
    c.rft_gain[k] = f.rft_gain[k];
    c.coils[k].mode = f.coils[k].mode;
    c.coils[k].cap_bank = f.coils[k].cap_bank;
    c.coils[k].cap_bits = f.coils[k].cap_bits;
    c.coils[k].name = f.coils[k].name.c_str();
  }
  for (int i = 0; i < 16; ++i) {
    fx::Slot const &from = f.slots[i];
    Veld200Slot &to = c.slots[i];
    to.time_used = from.time_used;
    to.delay = from.delay;
    to.waves = from.waves;
    for (int k = 0; k < 8; ++k) {
      to.gain_index[k] = from.gain_index[k];
      to.probe_coil[k] = from.probe_coil[k];
    }
    for (int e = 0; e < 4; ++e) to.encoder_on[e] = from.encoder_on[e];
    for (int j = 0; j < 4; ++j) {
      fx::Slice const &a = from.slices[j];
      Veld200Slice &b = to.slices[j];
      b.freq = a.freq;
      b.freq_unit = a.freq_unit;
      b.driver = a.driver;
      b.drive_gain = a.drive_gain;
      b.drive_phase = a.drive_phase;
      b.comp_gain = a.comp_gain;
      b.comp_phase = a.comp_phase;
      for (int k = 0; k < 8; ++k) b.coil_on[k] = a.coil_on[k];
    }
  }
  return c;
}

// What the configuration would store: the fixture's bytes when it holds the fixture.
std::vector<uint8_t> StoredBytes(Veld200Config const &c) {
  // Relative names resolve in this folder while it lives. Callers that have a project folder of
  // their own load by relative name afterwards, so they rely on the current folder being given
  // back on return.
  InTempFolder scratch;
  Veld200Config copy(c);
  // An EXPECT is used because ASSERT cannot stand in a function that returns a value. Passing
  // false keeps the configuration's name, and storing a copy leaves the caller's object alone.
  EXPECT_TRUE(copy.store(JString(L"stored.cfg"), false));
  return ReadFileBytes(scratch.file(L"stored.cfg"));
}

// A configuration that differs from Distinct() wherever the file reaches.
Veld200Config Held() {
  // Loading starts from these values. A field that a good load skips keeps the held value and
  // shows, and a refused load has to leave all of them in place.
  Veld200Config c;
  c.name = L"held.cfg";
  c.explanation = L"held explanation";
  c.sample_rate = 7;
  c.view.slots_shown = 1;
  c.coils[3].name = L"held coil";
  c.slots[9].probe_coil[2] = 99;
  c.slots[9].slices[3].freq = 123.0;
  c.sweep.spare_b = 1;
  return c;
}

} // namespace

TEST(Veld200ConfigFile, StoresTheRecordByteForByte) {
  InTempFolder project;
  // The defaults come first and the distinct values second under the same name, so the second pass
  // also checks that an existing file is replaced. The test creates no folders, so store() has to
  // make both levels of the path.
  for (fx::Cfg const &f : {fx::Cfg(), Distinct()}) {
    Veld200Config c = ToConfig(f);
    c.name = L"kept.cfg";
    BoxRecorder boxes;
    ASSERT_TRUE(c.store(JString(L"tester_configs\\VELD-200\\a.cfg"), false));
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ("kept.cfg", Narrow(c.name)) << "stored without renaming";
    EXPECT_EQ(HexDump(fx::CfgFile(f).get()), HexDump(ReadFileBytes(project.file(L"tester_configs\\VELD-200\\a.cfg"))));
  }
  Veld200Config c;
  ASSERT_TRUE(c.store(JString(L"b.cfg"), true));
  EXPECT_EQ("b.cfg", Narrow(c.name)) << "stored under a new name";
  // A configuration nobody has touched must give the bytes of the untouched fixture. This ties the
  // defaults of the class to those of the fixture.
  EXPECT_EQ(fx::CfgFile(fx::Cfg()).get(), ReadFileBytes(project.file(L"b.cfg")));
}

// The loaded configuration is stored again and compared with the fixture's file, which checks the
// whole record without naming each field. That works because the test before has checked the
// writer on its own.
TEST(Veld200ConfigFile, LoadsEveryStoredFieldAndKeepsTheRest) {
  InTempFolder project;
  fx::CfgFile(Distinct()).saveTo(project.file(L"d.cfg"));
  Veld200Config c = Held();
  c.name = L"d.cfg";
  BoxRecorder boxes;
  // The box's text is asked for only when a box was shown, so a load that fails silently still
  // gives a readable failure.
  ASSERT_TRUE(c.load()) << (boxes.count() ? boxes.lastText() : "");
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(fx::CfgFile(Distinct()).get(), StoredBytes(c));
  EXPECT_EQ("d.cfg", Narrow(c.name));
  EXPECT_EQ("held explanation", Narrow(c.explanation)) << "not stored in the file";
  // A few fields are also read directly. Slice 0 has the gain 0.5 + 0.01 * 0, which is exactly
  // 0.5.
  EXPECT_EQ(0.5, c.slots[3].slices[0].drive_gain);
  EXPECT_EQ(L'C', c.coils[1].name[0]);
  // The file holds an empty name for this coil. It replaces the held name and reads back as null.
  EXPECT_TRUE(c.coils[3].name.isNull());
  EXPECT_TRUE(c.view.array_probe) << "as the file holds it";
}

// The slot records are written as version 1 here. The probe coils must then come from the default
// wiring and not stay as the configuration held them: the 99 in slot index 9 has to become 3. The
// expected bytes are in the present version, because that is what store() writes.
TEST(Veld200ConfigFile, SlotsOfVersionOneWireProbeCoilsOneToEight) {
  InTempFolder project;
  fx::CfgFile(Distinct(), 1).saveTo(project.file(L"v1.cfg"));
  Veld200Config c = Held();
  c.name = L"v1.cfg";
  BoxRecorder boxes;
  ASSERT_TRUE(c.load()) << (boxes.count() ? boxes.lastText() : "");
  fx::Cfg expected = Distinct();
  for (fx::Slot &s : expected.slots)
    for (int k = 0; k < 8; ++k) s.probe_coil[k] = static_cast<uint16_t>(k + 1);
  EXPECT_EQ(fx::CfgFile(expected).get(), StoredBytes(c));
}

TEST(Veld200ConfigFile, ViewOptionsOfVersionOneKeepTheArraySettingUnlessAnArraySwitchIsOn) {
  struct Case {
    char const *what;
    // held is the array setting before the load and fileArray the one given to the fixture. In the
    // first case the fixture says on, but a version 1 record does not bring it in, so the held off
    // stays. With version 2 the file's value replaces the held one, and an array switch turns the
    // setting on in either version.
    int viewVersion;
    bool held, fileArray, arrayOn, xprobeOn, expected;
  } const cases[] = {
      {"version 1 keeps off", 1, false, true, false, false, false},
      {"version 1 keeps on", 1, true, false, false, false, true},
      {"version 1, array outputs", 1, false, false, true, false, true},
      {"version 1, X-probe clock", 1, false, false, false, true, true},
      {"version 2 reads it", 2, true, false, false, false, false},
      {"version 2, array outputs", 2, false, false, true, false, true},
  };
  InTempFolder project;
  for (Case const &k : cases) {
    fx::Cfg f = Distinct();
    f.view.array_probe = k.fileArray;
    f.switches[fx::ARRAY_ON] = k.arrayOn;
    f.switches[fx::XPROBE_CLOCK_ON] = k.xprobeOn;
    // The slots stay at version 2, so the view record's version is the one that varies.
    fx::CfgFile(f, 2, k.viewVersion).saveTo(project.file(L"view.cfg"));
    Veld200Config c = Held();
    c.view.array_probe = k.held;
    c.name = L"view.cfg";
    BoxRecorder boxes;
    ASSERT_TRUE(c.load()) << k.what;
    EXPECT_EQ(k.expected, c.view.array_probe) << k.what;
    // The other view options must arrive from version 1 as well; the held configuration had 1
    // here.
    EXPECT_EQ(12, c.view.slots_shown) << k.what;
  }
}

// The damage lies at different depths, so some files fail after much of the record has been read.
// The load passes only if nothing reaches the configuration before the whole file is known to be
// good.
TEST(Veld200ConfigFile, AFileThatCannotBeReadWholeChangesNothing) {
  InTempFolder project;
  std::vector<uint8_t> good = fx::CfgFile(Distinct()).get();
  ByteWriter otherType = fx::CfgFile(Distinct(), 2, 2, L"VELD-100 Tester Config");
  // Removes the last 700 bytes, by which point the view, the cursors and the coils have been read.
  std::vector<uint8_t> cutInSlots(good.begin(), good.begin() + good.size() - 700);
  std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + 100);
  std::vector<uint8_t> badName = good;
  // The first coil name's length, behind the record's fixed part: a length no file holds.
  ByteWriter front = fx::CfgFile(Distinct());
  size_t firstName = 0;
  // Keeps the first offset found and passes over the later ones. Zero stands for none found yet,
  // and the check after the loop makes sure that a field was there.
  for (CountField const &field : front.countFields()) firstName = firstName ? firstName : field.offset;
  ASSERT_NE(0u, firstName);
  // In little-endian order the four bytes make 0x4000FFFF, a length of more than a thousand
  // million. It has to be refused as a length and not end as a read past the end of the file, as
  // the expected reason shows.
  badName[firstName] = 0xFF;
  badName[firstName + 1] = 0xFF;
  badName[firstName + 2] = 0x00;
  badName[firstName + 3] = 0x40;
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
    char const *reason;
  } const cases[] = {
      {"another type", otherType.get(), "Not a \"VELD-200 Tester Config\" file."},
      {"cut in the slots", cutInSlots, "EOF"},
      {"cut in the header", cutInHeader, "EOF"},
      {"a name too long", badName, "Invalid length="},
  };
  for (Case const &k : cases) {
    WriteFileBytes(project.file(L"bad.cfg"), k.bytes);
    Veld200Config c = Held();
    c.name = L"bad.cfg";
    // Taken before the load, since it is what the configuration is compared with afterwards.
    std::vector<uint8_t> before = StoredBytes(c);
    // A new recorder for each case, so the count of one box belongs to this file alone.
    BoxRecorder boxes;
    EXPECT_FALSE(c.load()) << k.what;
    ASSERT_EQ(1u, boxes.count()) << k.what;
    EXPECT_EQ("Tolvaran (16-1014)", boxes.lastTitle()) << k.what;
    EXPECT_EQ(0u, boxes.lastText().find("Could not load VELD config.\n\n")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastText().find(k.reason)) << k.what << ": " << boxes.lastText();
    EXPECT_EQ(before, StoredBytes(c)) << k.what << ": nothing changed";
    // The name and the explanation are not part of the record, so the byte comparison cannot cover
    // them.
    EXPECT_EQ("bad.cfg", Narrow(c.name));
    EXPECT_EQ("held explanation", Narrow(c.explanation));
  }
}

// Both loads return false, but an empty name is no error and stays silent, while a name without a
// file shows the box. The held sample rate of 7 proves that neither load reset the configuration
// first.
TEST(Veld200ConfigFile, WithoutANameOrAFileNothingIsRead) {
  InTempFolder project;
  Veld200Config c = Held();
  c.name.clear();
  BoxRecorder boxes;
  EXPECT_FALSE(c.load());
  EXPECT_EQ(0u, boxes.count()) << "no name: nothing to load";
  c.name = L"missing.cfg";
  EXPECT_FALSE(c.load());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Tolvaran (16-1014)", boxes.lastTitle());
  EXPECT_EQ(7, c.sample_rate);
}

// A good file is stored first, then the same name is stored again with a value that makes the
// write fail. The old bytes must survive, so the new content may not be written straight over the
// existing file.
TEST(Veld200ConfigFile, AFailedStoreKeepsTheOldFile) {
  InTempFolder project;
  Veld200Config c;
  ASSERT_TRUE(c.store(JString(L"keep.cfg"), true));
  std::vector<uint8_t> before = ReadFileBytes(project.file(L"keep.cfg"));
  c.sample_rate = 4000;
  c.coils[0].name = JString(1000001, L'x'); // longer than any reader takes: the write fails part-way
  BoxRecorder boxes;
  EXPECT_FALSE(c.store(JString(L"keep.cfg"), false));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Tolvaran (16-1015)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store VELD-200 configuration.")) << boxes.lastText();
  EXPECT_EQ(before, ReadFileBytes(project.file(L"keep.cfg")));
  // The folder must hold the old file and nothing else, so what was written before the failure may
  // not be left behind under another name.
  EXPECT_EQ(std::vector<std::wstring>{L"keep.cfg"}, FolderNames(project.path()));
  EXPECT_FALSE(c.store(JString(FullDiskFile().c_str()), false));
  EXPECT_EQ("Tolvaran (16-1015)", boxes.lastTitle());
}

TEST(Veld200ConfigFile, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  InTempFolder project;
  BoxRecorder boxes;
  // The seeds cover both record versions and both ends of the content: one with distinct values
  // throughout, one with defaults. Changes to them can thus reach the reading of old records as
  // well as new ones.
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("distinct", fx::CfgFile(Distinct())),
                                 MakeFuzzSeed("defaults, version 1 slots and view", fx::CfgFile(fx::Cfg(), 1, 1))};
  FuzzTally tally = RunObjectFuzzDriver<Veld200Config>(seeds, 600, 3401, FuzzBounds(),
                                                       [](Veld200Config &c, std::wstring const &path) {
                                                         // load() takes its file from the configuration's
                                                         // name, so the path has to be set before the call.
                                                         c.name = path.c_str();
                                                         return c.load();
                                                       });
  // Files must have been both loaded and refused. If all were refused the run would never get past
  // the first checks, and if all were taken it would never reach the error path.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
