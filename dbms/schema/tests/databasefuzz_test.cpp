// Fuzz driver of connecting a database: mutated copies of small project
// databases (one of the oldest revision, one current) and of an ISIS
// database are opened in the project's "dbms\" folder and upgraded or
// converted as a connection does, every question answered Yes. Each must end
// without a crash, without a hang and without asking for more memory than
// such a file can need.
#include <basislib/project.h>
#include <dbms/dbupgrade.h>
#include <dbms/isisconversion.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/projectdb.h>
#include <tavik/jsystem.h>

namespace {

int const RUNS = 150;

FuzzSeed Seed(std::string const &name, std::wstring const &path) {
  FuzzSeed seed;
  seed.name = name;
  seed.bytes = FileBytes(path);
  return seed;
}

std::vector<FuzzSeed> Seeds() {
  TempDir folder;
  WriteProjectDatabase(folder.file(L"oldest.mdb"), ProjectDbShape::Oldest());
  WriteProjectDatabase(folder.file(L"current.mdb"), ProjectDbShape());
  IsisDb isis;
  isis.site = L"SITE";
  isis.comp = L"SG";
  for (long key = 1; key <= 3; ++key) {
    IsisExam e;
    e.primeKey = key;
    e.row = static_cast<short>(key);
    e.volt = key - 1;
    e.indication = key > 1 ? L"VOL" : L"";
    e.extent = L"TSHTEH";
    e.reel = L"R1";
    e.logged = 45000;
    isis.exams.push_back(e);
    IsisTube t;
    t.primeKey = key;
    t.status = key % 2 ? L"PL" : L"IN";
    isis.tubes.push_back(t);
  }
  IsisRepair r;
  r.primeKey = 1;
  r.description = L"PLUG";
  r.scheduled = 45000;
  isis.repairs.push_back(r);
  WriteIsisDatabase(folder.file(L"isis.mdb"), isis);
  return {Seed("oldest project database", folder.file(L"oldest.mdb")),
          Seed("current project database", folder.file(L"current.mdb")), Seed("ISIS database", folder.file(L"isis.mdb"))};
}

// As a connection does: open, then convert an ISIS database or upgrade any other.
bool Connect(std::wstring const &input) {
  DeleteFileW(L"dbms\\fuzz._db");
  if (!CopyFileW(input.c_str(), L"dbms\\fuzz.mdb", FALSE)) return false;
  CDaoDatabase db;
  try {
    db.Open(L"dbms\\fuzz.mdb");
  } catch (CDaoException &) {
    return false;
  }
  try {
    if (IsIsisDatabase(db)) {
      ConvertIsisDatabase(nullptr, db);
    } else {
      UpgradeLog log;
      UpgradeDatabase(nullptr, db, log);
    }
  } catch (CDaoException &) {
    // What the connection reports in its own box.
  }
  return true;
}

TEST(DatabaseFuzz, ConnectingAndUpgradingMutatedDatabases) {
  // A copy of the demo project, opened while the analysis library loaded, is the current folder.
  ASSERT_FALSE(Proj.noProject);
  ASSERT_EQ(Narrow(GetCurrentDir()), Narrow(Proj.getProjDir()));
  CreateDirectoryW(L"dbms", nullptr);
  FuzzBounds bounds;
  // The engine reads a file by its pages, each into a cache block a little
  // larger than the page, and parses the whole schema anew after each of the
  // thirty-odd changes that converting the oldest database makes; converting
  // an ISIS database makes the project's twelve tables whatever its size.
  bounds.largestPerByte = 4;
  bounds.totalPerByte = 1024;
  bounds.slack = 512 * 1024;
  bounds.totalSlack = 16 * 1024 * 1024;
  // Those changes each write and sync the file: on a busy machine one input
  // took over 5 s. The bound tells a hang from slow work, not a speed goal.
  bounds.secondsPerInput = 30;
  FuzzTally tally = RunFuzzDriver(Seeds(), RUNS, 3901, bounds, Connect);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
  DeleteFileW(L"dbms\\fuzz.mdb");
  DeleteFileW(L"dbms\\fuzz._db");
}

} // namespace
