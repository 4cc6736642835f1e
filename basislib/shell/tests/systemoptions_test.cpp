// The system options file "config\system\system.opt": the newest version
// written byte for byte, every older version read with its conversions, the
// margins' two orders, counts beyond their sizes, and bad files.
#include "systemoptbytes.h"
#include <basislib/dataset.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <string>

namespace {

using sysoptbytes::Options;
using sysoptbytes::SystemOptFile;


// The default colour schemes as the file holds them.
std::vector<std::vector<uint32_t>> DefaultSchemes() {
  // Values are COLORREFs, with blue in the high byte: 0xFF0000 is blue and 0x0000FF would be red.
  // The position in the list is the colour's index in ColorScheme, so the eleventh entry, index
  // 10, is CIRC_2.
  std::vector<uint32_t> scheme = {0xFFFFFF, 0xFF8000,  static_cast<uint32_t>(BORDER_COLOR), 0xFF0000, 0x00FF00, 0x00FFFF,
                                  0x00FFFF, 0x00FFFF, 0x00FF00,     0x00FFFF, 0x00FF00};
  return std::vector<std::vector<uint32_t>>(4, scheme);
}

// Every field apart from the file name, for comparing two option objects.
std::string Fields(SystemOptions const &o) {
  // Everything becomes text with a comma after each value, so that 1 then 12 cannot look like 11
  // then 2. std::to_string keeps six decimals, so smaller differences between doubles go
  // unnoticed. A field added to SystemOptions has to be added here too, or the tests that compare
  // whole objects will not see it.
  std::string s;
  auto add = [&s](double v) { s += std::to_string(v) + ","; };
  for (bool b : {o.autoBalance, o.autoScaleOn, o.autoLocate, o.showBalPoint, o.autoLoadSetupOn, o.monitorTlist,
                 o.useTcpController, o.listenOn, o.gotoFirstSignal, o.colorCodeGains, o.nextTubeOnRB,
                 o.printCursorOn, o.printBackgroundOn, o.printCaptionOn, o.landscapeMode, o.autoEject,
                 o.checkNDDCode, o.useHistory, o.checkHistoryOn, o.showOperType})
    add(b);
  for (int i : {o.autoSpan, o.textSize, o.stripMargin, o.minSamplesPerInch, o.measBallThickness, o.imagesPerPage,
                o.recallExpandNpt, o.bottomRows, o.dialogRows, o.tableRows, o.tableFields})
    add(i);
  add(o.locProximity);
  for (PrintMargins const &m : o.margins) {
    add(m.left);
    add(m.top);
    add(m.bottom);
    add(m.right);
    add(m.inner);
  }
  for (ColorScheme const &c : o.colorSchemes)
    for (COLORREF color : c.color) add(color);
  s += Narrow(o.anserCsvName) + ",";
  for (JString const &t : o.analysisTypes) s += Narrow(t) + ",";
  return s;
}

class SystemOptionsTest : public testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;

  // Each call overwrites the same temporary file, so a test can load many variants in a loop. The
  // caller's object is loaded in place, which lets a test set fields beforehand and see which
  // survive.
  bool load(SystemOptions &o, ByteWriter const &w) {
    w.saveTo(tmp.file(L"system.opt"));
    return o.load(tmp.jfile(L"system.opt"), false);
  }
};

TEST_F(SystemOptionsTest, DefaultsAreWrittenAsVersion5ByteForByte) {
  SystemOptions o;
  ASSERT_TRUE(o.store(tmp.jfile(L"system.opt"), false));
  Options expected;
  expected.schemes = DefaultSchemes();
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"system.opt"));
  EXPECT_EQ(SystemOptFile(expected).get(), got) << HexDump(got);
  // Storing to another path with false leaves the object's own file name at the project's file.
  EXPECT_EQ("config\\system\\system.opt", Narrow(o.getFileName()));
}

TEST_F(SystemOptionsTest, EveryFieldGoesToItsPlace) {
  // Every value set here differs from its default, and the five margins differ from one another,
  // so a field written in the wrong place or left out changes the bytes.
  SystemOptions o;
  o.autoLocate = false;
  o.autoLoadSetupOn = false;
  o.autoScaleOn = false;
  o.autoSpan = 60;
  o.monitorTlist = true;
  o.listenOn = true;
  o.locProximity = 1.5;
  o.measBallThickness = 3;
  o.colorSchemes[2].color[ColorScheme::CIRC_2] = 0x123456;
  o.imagesPerPage = 2;
  o.printBackgroundOn = true;
  o.landscapeMode = false;
  o.margins[1] = {0.5, 0.75, 1.0, 1.25, 0.2}; // left, top, bottom, right, inner
  o.recallExpandNpt = -1;
  o.bottomRows = 6;
  o.checkHistoryOn = true;
  o.tableFields = 12;
  o.checkNDDCode = false;
  o.textSize = 12;
  o.showBalPoint = true;
  o.stripMargin = 80;
  o.anserCsvName = L"REPORT";
  o.colorCodeGains = true;
  o.minSamplesPerInch = 25;
  o.analysisTypes[1] = L"SEC";
  // The empty type is stored as empty; only getAnalysisType turns it into "PRI".
  o.analysisTypes[3] = L"";
  ASSERT_TRUE(o.store(tmp.jfile(L"system.opt"), false));

  Options e;
  e.autoLocate = e.autoLoadSetup = e.autoScale = false;
  e.autoSpan = 60;
  e.monitor = 1;
  e.listen = true;
  e.locProx = 1.5;
  e.ballThickness = 3;
  e.schemes = DefaultSchemes();
  // Index 10 is where the file holds CIRC_2.
  e.schemes[2][10] = 0x123456;
  e.imagesPerPage = 2;
  e.printBackground = true;
  e.landscape = false;
  e.margins[1] = {0.5, 0.75, 1.25, 1.0, 0.2}; // the file has right before bottom
  e.expandNpt = -1;
  e.bottomRows = 6;
  e.checkHistory = true;
  e.tableFields = 12;
  e.checkNDD = false;
  e.textSize = 12;
  e.showBalPoint = true;
  e.stripMargin = 80;
  e.csvName = L"REPORT";
  e.colorCodeGains = true;
  e.minSPI = 25;
  e.types = {L"PRI", L"SEC", L"PRI", L""};
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"system.opt"));
  EXPECT_EQ(SystemOptFile(e).get(), got) << HexDump(got);

  SystemOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"system.opt"), false));
  EXPECT_EQ(Fields(o), Fields(back));
  // The margin getters use the slot of the current images per page: with 2 images that is
  // margins[1], the only one changed above.
  EXPECT_EQ(0.5, back.getLeftMargin());
  EXPECT_EQ(0.75, back.getTopMargin());
  EXPECT_EQ(1.0, back.getBottomMargin());
  EXPECT_EQ(1.25, back.getRightMargin());
}

TEST_F(SystemOptionsTest, OlderVersionsReadWithTheirConversions) {
  // What the project says for files that left the history settings to it.
  bool useHistory = Proj.useHistory;
  int rows = Proj.historyRows, fields = Proj.historyFields;
  bool showOperType = Proj.showOperType;
  // These values differ from both the defaults and the file's values, so the checks below can tell
  // which of the three sources a field came from.
  Proj.useHistory = false;
  Proj.historyRows = 33;
  Proj.historyFields = 22;
  Proj.showOperType = false;
  // The same values are offered for each version, and SystemOptFile leaves out the fields a
  // version does not have. A field missing from the file must then keep its default or, for the
  // history settings, take the project's value. For version 3, for example, tableRows is 33 from
  // Proj, not 11, while the CSV name is already the file's "REPORT".
  for (int version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    Options f;
    f.version = version;
    // Written as a four-byte int for versions 1 and 2 and as one byte from version 3 on; reading
    // the wrong width would shift every later field.
    f.monitor = 2;
    f.useTcp = f.listen = true;
    f.bottomRows = 8;
    f.dialogRows = 30;
    f.useHistory = true;
    f.tableRows = 11;
    f.tableFields = 13;
    f.showOperType = true;
    f.csvName = L"REPORT";
    f.colorCodeGains = true;
    SystemOptions o;
    ASSERT_TRUE(load(o, SystemOptFile(f)));
    EXPECT_TRUE(o.monitorTlist); // an int above 0, or a bool byte
    EXPECT_EQ(version >= 5, o.useTcpController);
    EXPECT_EQ(version >= 5, o.listenOn);
    EXPECT_EQ(version >= 2 ? 8 : 4, o.bottomRows);
    EXPECT_EQ(version >= 2 ? 30 : 20, o.dialogRows);
    EXPECT_EQ(version >= 4, o.useHistory);
    EXPECT_EQ(version >= 4 ? 11 : 33, o.tableRows);
    EXPECT_EQ(version >= 4 ? 13 : 22, o.tableFields);
    EXPECT_EQ(version >= 4, o.showOperType);
    EXPECT_EQ(version >= 3 ? "REPORT" : "TOLVARAN", Narrow(o.anserCsvName));
    EXPECT_EQ(version >= 3, o.colorCodeGains);
    EXPECT_EQ(30, o.getMinSPI());
  }
  // Proj is global, so later tests must find the history settings as they were.
  Proj.useHistory = useHistory;
  Proj.historyRows = rows;
  Proj.historyFields = fields;
  Proj.showOperType = showOperType;
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SystemOptionsTest, MonitorTlistOfOldFilesIsOnAboveZero) {
  struct Case {
    int value;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, true}, {-1, false}};
  for (Case const &c : cases) {
    Options f;
    f.version = 2;
    f.monitor = c.value;
    SystemOptions o;
    // Starts from the opposite of the expected result, so a load that left the field alone would
    // fail. The case of -1 shows that the rule is above zero, not merely nonzero.
    o.monitorTlist = !c.on;
    ASSERT_TRUE(load(o, SystemOptFile(f)));
    EXPECT_EQ(c.on, o.isMonitorOn()) << c.value;
  }
}

TEST_F(SystemOptionsTest, ImagesPerPageIsKeptWithinItsFourSlots) {
  struct Case {
    int inFile;
    int loaded;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {-7, 1}, {1000000, 4}};
  for (Case const &c : cases) {
    Options f;
    f.imagesPerPage = c.inFile;
    // Each slot gets its own values, so the getters reveal which slot is used. A file value of 5
    // is loaded as 4, selects slot 3 and gives a left margin of 1.0 + 3 = 4.0; a value of -7 is
    // loaded as 1 and gives 1.0.
    for (int i = 0; i < 4; ++i) f.margins[i] = {1.0 + i, 2.0 + i, 3.0 + i, 4.0 + i, 5.0 + i};
    SystemOptions o;
    ASSERT_TRUE(load(o, SystemOptFile(f)));
    EXPECT_EQ(c.loaded, o.getImagesPerPage()) << c.inFile;
    // The margins of that slot: file order left, top, right, bottom.
    int slot = c.loaded - 1;
    EXPECT_EQ(1.0 + slot, o.getLeftMargin());
    EXPECT_EQ(2.0 + slot, o.getTopMargin());
    EXPECT_EQ(3.0 + slot, o.getRightMargin());
    EXPECT_EQ(4.0 + slot, o.getBottomMargin());
  }
}

// Surplus records must still be read through, because the fields behind them are found only by
// position. The minimum samples per inch come after the schemes and before the types, so 44
// arrives only if the fifth scheme and the twelfth colour were consumed in full.
TEST_F(SystemOptionsTest, CountsBeyondTheSizesAreReadAndDropped) {
  Options f;
  f.schemes = DefaultSchemes();
  f.schemes.push_back(std::vector<uint32_t>(11, 0x111111));      // a fifth scheme
  f.schemes[0].push_back(0x222222);                               // a twelfth colour
  f.schemes[1].resize(3);                                         // three colours only
  f.schemes[1][2] = 0x333333;
  f.types = {L"A", L"B", L"C", L"D", L"E"};
  f.minSPI = 44;
  SystemOptions o;
  ASSERT_TRUE(load(o, SystemOptFile(f)));
  EXPECT_EQ(44, o.getMinSPI()); // read on after the surplus
  EXPECT_EQ("D", Narrow(o.analysisTypes[3]));
  EXPECT_EQ(0x333333u, o.colorSchemes[1].color[2]);
  EXPECT_EQ(ColorScheme().color[3], o.colorSchemes[1].color[3]); // not in the record: kept
  // The first scheme's own eleven colours are the defaults, so equality shows that the twelfth
  // overwrote none of them.
  EXPECT_EQ(ColorScheme(), o.colorSchemes[0]);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SystemOptionsTest, FewerTypesKeepTheOthers) {
  Options f;
  f.types = {L"SEC", L""};
  SystemOptions o;
  // The file lists two types only, so this third one must survive the load.
  o.analysisTypes[2] = L"RES";
  ASSERT_TRUE(load(o, SystemOptFile(f)));
  EXPECT_EQ("SEC", Narrow(o.getAnalysisType(0)));
  EXPECT_EQ("", Narrow(o.analysisTypes[1]));
  EXPECT_EQ("PRI", Narrow(o.getAnalysisType(1))); // an empty type is the primary analysis
  EXPECT_EQ("RES", Narrow(o.getAnalysisType(2)));
}

// A refused file must change nothing, even when the fault lies far into it, so loading has to read
// everything before it alters the object. Each case also expects exactly one message box.
TEST_F(SystemOptionsTest, ABadFileLeavesTheOptionsAsTheyWere) {
  Options negativeSchemes, hugeTypes, hugeColors, newer;
  negativeSchemes.schemeCount = -1000;
  // No scheme records follow the negative count, so the count itself is the only thing wrong at
  // that point.
  negativeSchemes.schemes.clear();
  hugeTypes.typeCount = 0x40000000;
  hugeColors.schemes[0].clear();
  ByteWriter colors = SystemOptFile(hugeColors); // its first scheme's count is patched below
  std::vector<uint8_t> bytes = colors.get();
  // Header, four switches, span, monitor, controller and listen, proximity,
  // thickness, scheme count, the first scheme's version.
  size_t countAt = 226 + 4 + 4 + 1 + 2 + 8 + 4 + 4 + 4;
  // The offset adds up to 257. The cleared scheme has a count of 0, stored low byte first, so
  // setting its fourth byte to 0x7F makes it 0x7F000000, or 2130706432.
  bytes[countAt + 3] = 0x7F;
  ByteWriter patched;
  patched.bytes(bytes);
  newer.version = 6;
  std::vector<uint8_t> full = SystemOptFile(Options()).get();
  ByteWriter cut;
  // Dropping five bytes ends the file inside the analysis types, after all the other fields. A
  // loader that assigned fields while reading would already have changed the object by then.
  cut.bytes(std::vector<uint8_t>(full.begin(), full.end() - 5));
  struct Case {
    char const *what;
    ByteWriter bytes;
    char const *reason;
  } cases[] = {
      {"a negative scheme count", SystemOptFile(negativeSchemes), "Invalid color scheme count=-1000."},
      {"a huge type count", SystemOptFile(hugeTypes), "Invalid analysis type count=1073741824."},
      {"a huge colour count", patched, "Invalid color count="},
      {"a newer version", SystemOptFile(newer), "Unknown options version=6."},
      {"cut short", cut, ""},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    SystemOptions o;
    // These three values differ from the ones in the files (75, "PRI" and 1), so a partial load
    // would show up in the comparison.
    o.autoSpan = 12;
    o.analysisTypes[0] = L"KEEP";
    o.imagesPerPage = 3;
    std::string before = Fields(o);
    // The recorder is shared by all the cases; without clearing it the count of one below would
    // fail from the second case on.
    boxes.clear();
    EXPECT_FALSE(load(o, c.bytes));
    EXPECT_EQ(before, Fields(o));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
    EXPECT_NE(std::string::npos, boxes.lastText().find(c.reason)) << boxes.lastText();
  }
}

TEST_F(SystemOptionsTest, MutatedFilesLoadOrLeaveTheOptionsAsTheyWere) {
  // A span of 12 differs from the 75 in the seed file, so a refused file that had still been
  // partly applied would be noticed.
  std::function<SystemOptions *()> make = [] {
    SystemOptions *o = new SystemOptions;
    o->autoSpan = 12;
    return o;
  };
  FuzzTally tally = RunObjectFuzzDriver<SystemOptions>(
      {MakeFuzzSeed("system options", SystemOptFile(Options()))}, 400, 901, FuzzBounds(), make,
      [](SystemOptions &o, std::wstring const &path) {
        std::string before = Fields(o);
        bool taken = o.load(JString(path.c_str()), false);
        // A mutated file may be accepted with odd values, but the images per page must stay within
        // 1 to 4, since that number selects one of four margin slots.
        if (taken) {
          EXPECT_GE(o.getImagesPerPage(), 1);
          EXPECT_LE(o.getImagesPerPage(), 4);
        } else {
          EXPECT_EQ(before, Fields(o));
        }
        return taken;
      });
  // Both outcomes must occur; if every file were taken or every file refused, one branch above
  // would never have been tested.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST_F(SystemOptionsTest, AMissingFileKeepsTheDefaultsSilently) {
  SystemOptions o;
  std::string before = Fields(o);
  // A missing file also returns false, but unlike a bad one it shows no message box.
  EXPECT_FALSE(o.load(tmp.jfile(L"none.opt"), false));
  EXPECT_EQ(before, Fields(o));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SystemOptionsTest, Getters) {
  SystemOptions o;
  // The numbers match the Windows printer orientations: DMORIENT_LANDSCAPE is 2 and
  // DMORIENT_PORTRAIT is 1.
  EXPECT_EQ(2, o.getOrientation());
  o.landscapeMode = false;
  EXPECT_EQ(1, o.getOrientation());
  EXPECT_TRUE(o.autoBal());
  EXPECT_TRUE(o.autoScale());
  EXPECT_TRUE(o.autoLoadSetup());
  EXPECT_EQ(75, o.scalePercent());
  EXPECT_EQ(10, o.pointSize());
  EXPECT_EQ(2.0, o.locProx());
  EXPECT_EQ(100, o.stripChartMargin());
  EXPECT_EQ(5, o.getExpandNpt());
  EXPECT_TRUE(o.checkNDD());
  EXPECT_FALSE(o.checkHistory());
  EXPECT_TRUE(o.printCursor());
  EXPECT_TRUE(o.printAutoEject());
  EXPECT_EQ(0.25, o.getLeftMargin());
}

TEST_F(SystemOptionsTest, TheGlobalReadsTheProjectsFile) {
  // This program runs on a copy of the demo project, whose options are the
  // defaults but for its analysts' own: each tube opens on its first signal,
  // screens are printed without the mouse pointer.
  SystemOptions demo;
  demo.gotoFirstSignal = true;
  demo.printCursorOn = false;
  // Loads into a copy, so the fields of the global Optn stay as they are for other tests.
  SystemOptions copy = Optn;
  EXPECT_TRUE(copy.loadOptions());
  EXPECT_EQ(Fields(demo), Fields(copy));
}

// The options of a file the test names.
class NamedOptions : public SystemOptions {
public:
  // Replacing the file name lets store() and loadOptions(), which take no path, work on a
  // temporary file instead of the project's own.
  explicit NamedOptions(JString const &file) { fileName = file; }
};

TEST_F(SystemOptionsTest, LoadingGivesTheDataSetsTheirAnalysisTypesAndColours) {
  // loadOptions passes types and colours on to the global data sets, so they have to exist before
  // it is called; freeAll at the end releases them.
  DataSet::init();
  NamedOptions stored(tmp.jfile(L"types.opt"));
  wchar_t const *const types[] = {L"PRI", L"SEC", L"", L"QA"};
  for (int d = 0; d < NUM_DSET; ++d) stored.analysisTypes[d] = types[d];
  stored.colorSchemes[1].color[ColorScheme::BACKGROUND] = RGB(1, 2, 3);
  ASSERT_TRUE(stored.store());
  NamedOptions loaded(tmp.jfile(L"types.opt"));
  EXPECT_TRUE(loaded.loadOptions());
  wchar_t const *const names[] = {L"PRI", L"SEC", L"PRI", L"QA"}; // an empty type is "PRI"
  for (int d = 0; d < NUM_DSET; ++d) EXPECT_EQ(JString(names[d]), Dset[d]->name) << d;
  EXPECT_EQ(RGB(1, 2, 3), Dset[1]->colors[DSET_COLOR_BACKGROUND]);
  // Setting the scheme's colours must also refresh the colours derived from them, here the first
  // point colour.
  EXPECT_EQ(Dset[1]->colors[DSET_COLOR_DATA], Dset[1]->point_colors[0]) << "the points take the data colour";
  // Without a file the data sets still take the defaults.
  Dset[1]->name = L"XYZ";
  NamedOptions missing(tmp.jfile(L"none.opt"));
  // False reports only that no file was read. The defaults are still applied, so the name "XYZ"
  // and the background colour from the earlier load are both replaced.
  EXPECT_FALSE(missing.loadOptions());
  EXPECT_EQ(JString(L"PRI"), Dset[1]->name);
  EXPECT_EQ(ColorScheme().color[ColorScheme::BACKGROUND], Dset[1]->colors[DSET_COLOR_BACKGROUND]);
  DataSet::freeAll();
}

} // namespace
