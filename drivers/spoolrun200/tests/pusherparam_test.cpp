// "config\test\spoolrun200-%d.opt": written byte for byte, read back from
// each version (the newer fields of an older file keep their defaults),
// counts and rates of 0 or less replaced by their defaults, and a file that
// cannot be read whole changes nothing.
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/logtail.h>
#include <testsupport/pusherbytes.h>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>

// Checks the options against a second implementation of the file format, the SpoolRun200File
// writer, so that a mistake in PusherParam cannot cancel itself out by being made in both store
// and load. Files are written below a temporary folder, loaded or stored through PusherParam, then
// compared by field or by byte. Warnings are looked for in the log and refusals in the recorded
// boxes, which is why the fixture puts up a main window.
static TestApplication app("SpoolRun-200 Options Test");

using pusherbytes::SpoolRun200File;
using pusherbytes::SpoolRun200Options;
using testing::HasSubstr;

namespace {

// The version only labels a failure, so that one of several loads can be told from the others.
void Expect(SpoolRun200Options const &o, PusherParam const &p, int version) {
  EXPECT_DOUBLE_EQ(o.closePsi, p.closePsi) << version;
  EXPECT_EQ(o.polySpi, p.polySpi) << version;
  EXPECT_EQ(o.driveSpi, p.driveSpi) << version;
  EXPECT_EQ(o.driveAccel, p.driveAccel) << version;
  EXPECT_EQ(o.driveDecel, p.driveDecel) << version;
  EXPECT_DOUBLE_EQ(o.jogSpeed, p.jogSpeed) << version;
}

// The program's main window, whose message area takes the warnings.
class Main : public JMainWin {
public:
  Main() : JMainWin(L"Options") {}
};

class Options : public testing::Test {
protected:
  InTempFolder project;
  BoxRecorder boxes;
  Main *main = nullptr;
  void SetUp() override {
    project.place(L"config\\test\\x");
    RegisterToolkitClasses();
    // Owned by the fixture and deleted in TearDown. The window classes are registered first, since
    // no window can be created without them.
    main = new Main;
    JArgList args = WindowArgs(10, 10, 400, 60, true);
    main->init(nullptr, &args);
    main->configureAll(false);
    app.setMainWindow(main);
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it never holds a dangling
    // pointer.
    app.setMainWindow(nullptr);
    delete main;
  }
};

TEST_F(Options, AreStoredAsTheFileOfVersion3PerProbe) {
  PusherParam p(2);
  EXPECT_EQ(JString("config\\test\\spoolrun200-2.opt"), p.getFileName());
  p.closePsi = 12.5;
  p.polySpi = 2400;
  p.driveSpi = 5000;
  p.driveAccel = 700;
  p.driveDecel = 800;
  p.jogSpeed = 3.25;
  ASSERT_TRUE(p.store());
  SpoolRun200Options o;
  o.closePsi = 12.5;
  o.polySpi = 2400;
  o.driveSpi = 5000;
  o.driveAccel = 700;
  o.driveDecel = 800;
  o.jogSpeed = 3.25;
  // Compares whole files, so field order, sizes and header count as well as the values.
  EXPECT_EQ(SpoolRun200File(o).get(), ReadFileBytes(project.file(L"config\\test\\spoolrun200-2.opt")));
}

TEST_F(Options, OlderFilesLackTheNewerFieldsWhichKeepTheirDefaults) {
  SpoolRun200Options written;
  written.closePsi = 40;
  written.polySpi = 3000;
  written.driveSpi = 6000;
  written.driveAccel = 900;
  written.driveDecel = 1000;
  written.jogSpeed = 20;
  // Version 1 lacks both polySpi and closePsi, version 2 only closePsi, version 3 neither. So
  // version 1 expects two defaults, version 2 keeps the written 3000, and version 3 also keeps the
  // 40.
  for (int version = 1; version <= 3; ++version) {
    ASSERT_TRUE(SpoolRun200File(written, version).saveTo(project.file(L"config\\test\\spoolrun200-0.opt")));
    PusherParam p(0);
    p.closePsi = 99; // what a file lacks takes the default, not what was there
    p.polySpi = 99;
    ASSERT_TRUE(p.load()) << version;
    SpoolRun200Options expected = written;
    if (version < 3) expected.closePsi = PusherParam::DEFAULT_CLOSE_PSI;
    if (version < 2) expected.polySpi = PusherParam::DEFAULT_POLY_SPI;
    Expect(expected, p, version);
  }
  EXPECT_EQ(0u, boxes.count());
}

// Both zero and negative numbers are tried. The load still succeeds, as the bad values are
// replaced and not treated as a broken file.
TEST_F(Options, CountsAndRatesOfZeroOrLessBecomeTheirDefaultsWithOneLine) {
  SpoolRun200Options bad;
  bad.polySpi = 0;
  bad.driveSpi = -5;
  bad.driveAccel = 0;
  bad.driveDecel = -1;
  ASSERT_TRUE(SpoolRun200File(bad).saveTo(project.file(L"config\\test\\spoolrun200-1.opt")));
  // Taken before the load, so that only lines written by it are examined.
  uint64_t mark = LogMark();
  PusherParam p(1);
  ASSERT_TRUE(p.load());
  Expect(SpoolRun200Options(), p, 3);
  std::string logged = LogSince(mark);
  EXPECT_THAT(logged, HasSubstr("WARNING(18-1007)"));
  // First and last occurrence at the same place means one warning for all four bad fields. The
  // check before it is needed, because with no warning at all the two would also be equal.
  EXPECT_EQ(logged.find("WARNING"), logged.rfind("WARNING")) << "one line: " << logged;
}

TEST_F(Options, AFileThatCannotBeReadWholeChangesNothing) {
  SpoolRun200Options written;
  written.driveSpi = 7000;
  std::vector<uint8_t> bytes = SpoolRun200File(written).get();
  // Three bytes short, so the file starts out valid and breaks off inside the data. The 7000 in it
  // must not replace the 1234 set below.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(WriteFileBytes(project.file(L"config\\test\\spoolrun200-3.opt"), bytes));
  PusherParam p(3);
  p.driveSpi = 1234;
  EXPECT_FALSE(p.load());
  EXPECT_EQ(1234, p.driveSpi);
  EXPECT_EQ(1u, boxes.count());
  boxes.clear();
  ByteWriter other;
  // A well-formed header with the wrong name: this file is refused for its type, not its length.
  other.fileHeader(L"SpoolRun Options", 2, 0).i32(1);
  ASSERT_TRUE(other.saveTo(project.file(L"config\\test\\spoolrun200-3.opt")));
  EXPECT_FALSE(p.load());
  EXPECT_THAT(boxes.lastText(), HasSubstr("Not a \"SpoolRun-200 Options2\" file."));
  PusherParam none(1);
  none.setMustExist(false);
  EXPECT_FALSE(none.load(JString("config\\test\\missing.opt"), false)) << "a missing file: defaults, no box";
  // Still the one box from the wrong header, counted since clear(); the missing file added none.
  EXPECT_EQ(1u, boxes.count());
}

} // namespace
