// The standard layout's settings without windows: the defaults of a new
// screen, its record byte for byte, older records with the project's legacy
// device names, a damaged record that changes nothing, the settings menu's
// rules between the components and fractions, and the fuzz driver of the
// record's reader.
#include "standardbytes.h"
#include <standard/standardlayout.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/fuzz.h>
#include <testsupport/recordio.h>
#include <testsupport/scopedvalue.h>
#include <memory>
#include <string>
#include <vector>

using standardbytes::Bytes;
using standardbytes::Record;

namespace {

// Checks the layout's settings by setting or reading the fields of s directly, without creating a
// window. NewLayout hands each test its own layout from the registered type. Record tests pass
// bytes built by standardbytes through ReadFromBytes, or compare them with WrittenBytes, so an
// error in the layout's own IO cannot hide on both sides. The menu rule tests need no layout: they
// change a bare StandardSettings and then call stdrules, which adjusts the other fields. The fuzz
// test feeds altered records to the same reader.
std::unique_ptr<StandardLayout> NewLayout() {
  return std::unique_ptr<StandardLayout>(static_cast<StandardLayout *>(standard_layout_type.makeLayout()));
}

// The length comes from the string itself, so a zero character inside the text would show up in a
// comparison.
std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

// The project's two legacy texts for the duration of a test.
struct LegacyTexts {
  JString saved[2];
  // Proj is global, so an object of this type must exist before the record is read and must
  // outlive the read.
  LegacyTexts(wchar_t const *tester, wchar_t const *pusher) {
    saved[0] = Proj.legacyText[0];
    saved[1] = Proj.legacyText[1];
    Proj.legacyText[0] = tester;
    Proj.legacyText[1] = pusher;
  }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
  ~LegacyTexts() {
    Proj.legacyText[0] = saved[0];
    Proj.legacyText[1] = saved[1];
  }
};

} // namespace

TEST(StandardSettings, ANewScreenHasStripsLissajousAndTheLocationBarAndNoName) {
  auto layout = NewLayout();
  StandardSettings const &s = layout->s;
  bool const expected[NUM_COMPONENTS] = {true, true, false, false, false, false, false, true, true, true};
  for (int i = 0; i < NUM_COMPONENTS; ++i) EXPECT_EQ(expected[i], s.comp[i]) << "component " << i;
  EXPECT_EQ(2, s.stripCount);
  EXPECT_EQ(1, s.lissRows);
  EXPECT_EQ(2, s.lissCols);
  EXPECT_EQ(255, s.lissOptions);
  EXPECT_DOUBLE_EQ(0.58, s.cscanFrac);
  EXPECT_EQ(10, s.compareRows);
  EXPECT_EQ(4, s.planRows);
  EXPECT_EQ(L"<No Pusher>", W(s.pusherType));
  EXPECT_TRUE(s.autoLibrary.isNull());
  // The views are already buildable here; the missing name alone makes the layout invalid, as the
  // next two lines show.
  EXPECT_FALSE(layout->isValid());
  layout->name = L"Review";
  EXPECT_TRUE(layout->isValid());
  EXPECT_EQ(L"Standard", W(layout->getTypeName()));
}

TEST(StandardSettings, SetDefaultsKeepsTheAutomaticAnalysisLibrary) {
  auto layout = NewLayout();
  layout->name = L"Auto";
  layout->s.autoLibrary = L"autojudge.dll";
  layout->s.stripCount = 7;
  layout->setDefaults();
  // The name goes back to null with the other settings, so the layout is not valid again until it
  // is named.
  EXPECT_TRUE(layout->name.isNull());
  EXPECT_EQ(2, layout->s.stripCount);
  EXPECT_EQ(L"autojudge.dll", W(layout->s.autoLibrary));
}

TEST(StandardSettings, ValidWhenOneViewGroupCanBeBuilt) {
  struct Case {
    int strips;
    double stripFrac;
    int lissRows, lissCols, cscanRows, cscanCols;
    double cscanFrac;
    bool valid;
  } const cases[] = {
      {2, 0.25, 0, 0, 0, 0, 0.58, true},  {0, 0.25, 1, 1, 0, 0, 0.58, true}, {0, 0.25, 0, 1, 1, 1, 0.58, true},
      {0, 0.25, 0, 1, 1, 1, 1.5, false},  {3, 1.5, 0, 0, 0, 0, 0.58, false}, {0, 0.25, 1, 0, 0, 1, 0.5, false},
  };
  // One group with a positive count and a usable fraction is enough. The third case has no
  // Lissajous rows but passes on its 1 by 1 C-scan grid; raising that grid's fraction to 1.5 makes
  // it fail. The last case has one Lissajous row without columns and one C-scan column without
  // rows, so neither grid counts. The component switches stay at their defaults, with RPC off, and
  // do not stop the C-scan case from passing.
  for (Case const &c : cases) {
    auto layout = NewLayout();
    // Without a name every case would be invalid whatever its counts.
    layout->name = L"X";
    StandardSettings &s = layout->s;
    s.stripCount = c.strips, s.stripFrac = c.stripFrac, s.lissRows = c.lissRows, s.lissCols = c.lissCols;
    s.cscanRows = c.cscanRows, s.cscanCols = c.cscanCols, s.cscanFrac = c.cscanFrac;
    EXPECT_EQ(c.valid, layout->isValid()) << c.strips << " " << c.lissRows << " " << c.cscanRows;
  }
}

TEST(StandardSettings, WritesVersionFourFieldByField) {
  TempDir tmp;
  auto layout = NewLayout();
  layout->name = L"Acquire";
  StandardSettings &s = layout->s;
  s.comp[COMP_TEST] = true;
  s.comp[COMP_REPORT] = true;
  s.stripCount = 3;
  s.stripFrac = 0.3;
  // View 1, button 2 forces the lists to grow: view 0 gets an empty list, and buttons 0 and 1 of
  // view 1 get empty codes. The expected record spells out the same gaps.
  s.setLissDefectCode(1, 2, JString(L"DNT"));
  s.rpcSpeed = true;
  s.numEncoder = 2;
  s.planRows = 6;
  s.rpcSource = 1;
  s.testerType = L"SIMULATED";
  s.pusherType = L"SIMULATED PUSHER";
  s.autoLibrary = L"autojudge.dll";
  Record r;
  r.name = L"Acquire";
  r.test = r.report = true;
  r.stripCount = 3;
  r.stripFrac = 0.3;
  r.lissParams = {{}, {L"", L"", L"DNT"}};
  r.rpcSpeed = true;
  r.numEncoder = 2;
  r.planRows = 6;
  r.rpcSource = 1;
  r.tester = L"SIMULATED";
  r.pusher = L"SIMULATED PUSHER";
  r.autoLibrary = L"autojudge.dll";
  // The second write runs only when the comparison fails, to put a dump into the message.
  EXPECT_EQ(Bytes(r).get(), WrittenBytes(tmp, layout.get())) << HexDump(WrittenBytes(tmp, layout.get()));
}

namespace {
// Plain nested vectors let one EXPECT_EQ compare all views at once, including empty lists and the
// empty codes that fill gaps.
std::vector<std::vector<std::wstring>> CodeLists(StandardSettings const &s) {
  std::vector<std::vector<std::wstring>> lists;
  for (int v = 0; v < s.lissParams.getCount(); ++v) {
    lists.emplace_back();
    for (int b = 0; b < s.lissParams[v].getCount(); ++b) lists.back().push_back(W(s.lissParams[v][b]));
  }
  return lists;
}
} // namespace

// A button's code is set beside the codes set before it, in whatever order
// views and buttons come; growing the lists for more views keeps them too.
TEST(StandardSettings, DefectCodesSetBeforeAreKeptAsTheListsGrow) {
  struct Set {
    int view, button;
    wchar_t const *code;
  };
  struct Case {
    std::vector<Set> sets;
    int views; // then grown to this many views
    std::vector<std::vector<std::wstring>> lists;
  } const cases[] = {
      {{{0, 0, L"DNT"}, {0, 1, L"NDD"}}, 1, {{L"DNT", L"NDD"}}},
      {{{0, 2, L"PIT"}, {0, 0, L"DNT"}}, 1, {{L"DNT", L"", L"PIT"}}},
      {{{0, 0, L"DNT"}, {2, 1, L"NDD"}, {1, 0, L"PIT"}}, 3, {{L"DNT"}, {L"PIT"}, {L"", L"NDD"}}},
      {{{1, 1, L"DNT"}}, 4, {{}, {L"", L"DNT"}, {}, {}}},
  };
  // In the third case the code for view 2 makes three lists, with an empty code before its button
  // 1. The code for view 1 then goes into a list that already exists, and growing to 3 views adds
  // nothing. The fourth case has two lists after its code and gains two empty ones.
  for (auto const &c : cases) {
    auto layout = NewLayout();
    StandardSettings &s = layout->s;
    s.lissParams.clear();
    for (Set const &set : c.sets) s.setLissDefectCode(set.view, set.button, JString(set.code));
    s.growLissParams(c.views);
    EXPECT_EQ(c.lists, CodeLists(s)) << c.sets.size() << " codes, " << c.views << " views";
  }
}

TEST(StandardSettings, ReadsEveryVersionAndKeepsTheDefaultsOfFieldsItLacks) {
  TempDir tmp;
  LegacyTexts legacy(L"VELD-200", L"SIMULATED PUSHER");
  for (int version = 1; version <= 4; ++version) {
    // The values below differ from a new screen's defaults, so a field that was read can be told
    // from one that kept its default. Setting them for every version is harmless because Write
    // drops what the version lacks.
    Record r;
    r.version = version;
    r.name = L"Old";
    r.showDset = false;
    r.compare = true;
    r.operType = false;
    r.compareRows = 15;
    r.lissParams = {{L"ABC"}};
    r.tester = L"SIMULATED";
    r.pusher = L"<No Pusher>";
    r.autoLibrary = L"lib.dll";
    auto layout = NewLayout();
    EXPECT_EQ(0, ReadFromBytes(tmp, Bytes(r), layout.get())) << "version " << version;
    StandardSettings const &s = layout->s;
    EXPECT_EQ(L"Old", W(layout->name));
    // Version 1 has no byte for this switch, so the default true must survive although the record
    // says false.
    EXPECT_EQ(version >= 2 ? false : true, s.comp[COMP_SHOW_DSET]) << version;
    EXPECT_EQ(version >= 3, s.comp[COMP_COMPARE]) << version;
    EXPECT_EQ(version >= 3 ? false : true, s.comp[COMP_OPER_TYPE]) << version;
    EXPECT_EQ(version >= 3 ? 15 : 10, s.compareRows) << version;
    ASSERT_EQ(1, s.lissParams.getCount());
    EXPECT_EQ(L"ABC", W(s.lissParams[0][0]));
    // Before version 4 the record names no devices, and both names come from the project's legacy
    // texts.
    EXPECT_EQ(version >= 4 ? L"SIMULATED" : L"VELD-200", W(s.testerType)) << version;
    EXPECT_EQ(version >= 4 ? L"<No Pusher>" : L"SIMULATED PUSHER", W(s.pusherType)) << version;
    EXPECT_EQ(L"lib.dll", W(s.autoLibrary));
  }
}

TEST(StandardSettings, AnOldSpoolrunPusherBecomesSpoolRun100DrivingTheRotatingProbe) {
  TempDir tmp;
  struct Case {
    wchar_t const *legacyPusher;
    wchar_t const *pusher;
    int rpcSource;
  } const cases[] = {{L"Spoolrun", L"SpoolRun-100", 2}, {L"SpoolRun-100", L"SpoolRun-100", 2},
                     {L"SpoolRun-200", L"SpoolRun-200", 0}};
  for (Case const &c : cases) {
    // Made anew on each pass, so the project's own texts are back before the next case saves them.
    LegacyTexts legacy(L"VELD-100", c.legacyPusher);
    Record r;
    // Version 3 is the newest record without a pusher or an rpcSource, so both results come from
    // the legacy text. The old spelling is replaced and the source becomes 2; SpoolRun-100 keeps
    // its name but also gets 2; SpoolRun-200 keeps its name and source 0.
    r.version = 3;
    auto layout = NewLayout();
    ReadFromBytes(tmp, Bytes(r), layout.get());
    EXPECT_EQ(c.pusher, W(layout->s.pusherType));
    EXPECT_EQ(c.rpcSource, layout->s.rpcSource);
    EXPECT_EQ(L"VELD-100", W(layout->s.testerType));
  }
}

TEST(StandardSettings, ADamagedRecordIsRefusedAndChangesNothing) {
  TempDir tmp;
  Record r;
  r.name = L"Whole";
  r.stripCount = 9;
  ByteWriter whole = Bytes(r);
  // Only the end is missing, so the name and the strip count are read whole before the failure. A
  // reader that stored fields as it went would leave "Whole" and 9 in the layout; it has to commit
  // only after the last field.
  std::vector<uint8_t> cut(whole.get().begin(), whole.get().end() - 3);
  ByteWriter truncated;
  truncated.bytes(cut);
  auto layout = NewLayout();
  layout->name = L"Before";
  layout->s.stripCount = 4;
  EXPECT_THROW(ReadFromBytes(tmp, truncated, layout.get()), TavikException);
  EXPECT_EQ(L"Before", W(layout->name));
  EXPECT_EQ(4, layout->s.stripCount);
}

TEST(StandardSettings, DefectCodesOfLissajousButtonsGrowTheirLists) {
  auto layout = NewLayout();
  layout->setLissDefectCode(2, 1, JString(L"SVI"));
  ASSERT_EQ(3, layout->s.lissParams.getCount());
  EXPECT_EQ(0, layout->s.lissParams[0].getCount());
  ASSERT_EQ(2, layout->s.lissParams[2].getCount());
  EXPECT_EQ(L"SVI", W(layout->s.lissParams[2][1]));
  // A lower button of an existing list is filled in place and must not shorten the list or shift
  // the code of button 1.
  layout->setLissDefectCode(2, 0, JString(L"DNT"));
  EXPECT_EQ(L"DNT", W(layout->s.lissParams[2][0]));
  EXPECT_EQ(L"SVI", W(layout->s.lissParams[2][1]));
}

// The rules of the settings menu.

TEST(StandardMenuRules, ComponentsKeepTheirRules) {
  struct Case {
    char const *what;
    std::vector<int> on; // switched on before the change
    int which;
    bool state;
    std::vector<int> expectOn, expectOff;
  } const cases[] = {
      {"RPC on: Test off, Report on", {COMP_TEST}, COMP_RPC, true, {COMP_REPORT, COMP_RPC}, {COMP_TEST}},
      {"RPC on with Compare keeps Compare", {COMP_COMPARE}, COMP_RPC, true, {COMP_COMPARE}, {COMP_REPORT}},
      {"Test on: RPC off", {COMP_RPC, COMP_REPORT}, COMP_TEST, true, {COMP_TEST}, {COMP_RPC}},
      {"Report on: Compare off", {COMP_COMPARE}, COMP_REPORT, true, {COMP_REPORT}, {COMP_COMPARE}},
      {"Report off: Auto and RPC off", {COMP_AUTO, COMP_RPC}, COMP_REPORT, false, {}, {COMP_AUTO, COMP_RPC}},
      {"Compare on: Report and Auto off", {COMP_REPORT, COMP_AUTO}, COMP_COMPARE, true, {COMP_COMPARE},
       {COMP_REPORT, COMP_AUTO}},
      {"Compare off: RPC off", {COMP_RPC}, COMP_COMPARE, false, {}, {COMP_RPC}},
      {"Auto on: Report on, Compare off", {COMP_COMPARE}, COMP_AUTO, true, {COMP_REPORT, COMP_AUTO},
       {COMP_COMPARE}},
  };
  for (Case const &c : cases) {
    StandardSettings s;
    for (int i : c.on) s.comp[i] = true;
    // The switch itself is changed first, as a click would do, because ComponentToggled is told of
    // a change already made and corrects the other components.
    s.comp[c.which] = c.state;
    // RPC needs Report or Compare beside it: with neither on, Report is switched on, while an
    // active Compare is enough. Report and Compare exclude each other, as do Test and RPC, and the
    // one switched on last wins.
    stdrules::ComponentToggled(s, c.which, c.state);
    for (int i : c.expectOn) EXPECT_TRUE(s.comp[i]) << c.what << ": component " << i;
    for (int i : c.expectOff) EXPECT_FALSE(s.comp[i]) << c.what << ": component " << i;
  }
}

TEST(StandardMenuRules, RpcOnWithoutRoomForLissajousResetsTheFractions) {
  StandardSettings s;
  s.stripFrac = 0.5;
  s.cscanFrac = 0.58;
  s.comp[COMP_TEST] = true;
  s.comp[COMP_RPC] = true;
  // Strips at 0.5 and C-scans at 0.58 add up to 1.08, more than the full width. The strips fall
  // back to 0.2, the C-scans keep 0.58, and the Lissajous views get 1 - 0.2 - 0.58 = 0.22.
  stdrules::ComponentToggled(s, COMP_RPC, true);
  EXPECT_DOUBLE_EQ(0.2, s.stripFrac);
  EXPECT_DOUBLE_EQ(0.22, s.lissFrac);
  EXPECT_DOUBLE_EQ(0.58, s.cscanFrac);
  EXPECT_TRUE(s.comp[COMP_REPORT]);
  EXPECT_FALSE(s.comp[COMP_TEST]);
}

TEST(StandardMenuRules, FractionsFollowTheStripFraction) {
  StandardSettings s;
  s.comp[COMP_RPC] = true;
  s.cscanFrac = 0.58;
  s.stripFrac = 0.8;
  // Strips of 0.8 leave only 0.2, so the C-scans shrink from 0.58 to that and nothing remains for
  // the Lissajous views.
  stdrules::FractionEntered(s);
  EXPECT_NEAR(0.2, s.cscanFrac, 1e-12);
  EXPECT_NEAR(0.0, s.lissFrac, 1e-12);
  // The near check would accept a tiny negative rounding remainder; a fraction below zero must not
  // get through.
  EXPECT_GE(s.lissFrac, 0.0);
  s.comp[COMP_RPC] = false;
  s.stripFrac = 0.3;
  // With RPC off the C-scans take no width, so the Lissajous views get 1 - 0.3 = 0.7.
  stdrules::FractionEntered(s);
  EXPECT_NEAR(0.7, s.lissFrac, 1e-12);
}

TEST(StandardMenuRules, WithoutRpcTheLissajousTakeWhatTheStripsLeave) {
  StandardSettings s;
  s.stripFrac = 0.4;
  s.comp[COMP_STRIPS] = true;
  stdrules::ComponentToggled(s, COMP_LISS, true);
  EXPECT_DOUBLE_EQ(0.6, s.lissFrac);
  s.comp[COMP_STRIPS] = false;
  // With the strips off their 0.4 no longer counts, and the Lissajous views take the whole width.
  stdrules::ComponentToggled(s, COMP_STRIPS, false);
  EXPECT_DOUBLE_EQ(1.0, s.lissFrac);
}

TEST(StandardMenuRules, TheRpcSourceComesFromTheTwoToggles) {
  EXPECT_EQ(1, stdrules::RpcSourceOf(true, false));
  EXPECT_EQ(2, stdrules::RpcSourceOf(false, true));
  EXPECT_EQ(0, stdrules::RpcSourceOf(false, false));
}

TEST(Fuzz, StandardLayoutRecords) {
  // The two seeds cover both ends of the format: a version 4 record with nested code lists and
  // device names, and a version 1 record without the later fields.
  Record full;
  full.lissParams = {{L"A", L"B"}, {L"C"}};
  full.tester = L"SIMULATED";
  full.autoLibrary = L"a.dll";
  Record old;
  old.version = 1;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("version 4", Bytes(full)), MakeFuzzSeed("version 1", Bytes(old))};
  FuzzTally tally = RunObjectFuzzDriver<StandardLayout>(
      seeds, 1500, 2401, FuzzBounds(),
      [] {
        auto *l = static_cast<StandardLayout *>(standard_layout_type.makeLayout());
        // The name marks the layout's state before the read, so a refused record that changed it
        // anyway is noticed.
        l->name = L"Kept";
        return l;
      },
      [](StandardLayout &layout, std::wstring const &path) {
        JFile f;
        f.open(path.c_str(), L"rb");
        try {
          layout.IO(f);
        } catch (TavikException &) {
          EXPECT_EQ(L"Kept", W(layout.name));
          // Thrown on after the check so that the driver still sees the refusal.
          throw;
        }
        return true;
      });
  // Both outcomes must occur; a run that took or refused every input would have tried only one
  // side of the reader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
