// The project record and its file "project.evn" in every version, opening a
// project folder, the path functions, the desktop link and the information box.
// This program itself starts on a copy of the demo project.
#include "projectbytes.h"
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jsystem.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// These tests check Project mostly on local objects whose projFile points into a temporary folder,
// with byte images built by projbytes::ProjectFile as the input or the expected output. Two ways
// of loading run through them: loadProject() reads only the record named by projFile, while
// loadProject(path) opens a whole folder, which also changes the current directory, takes the lock
// and loads the component into the global SG. Refused loads are checked by comparing RecordText
// before and after and by reading the recorded message boxes. The start-up, information box and
// desktop link tests use the global Proj instead.
JString J(std::wstring const &s) { return JString(s.c_str()); }

// The fields of the record, for comparing two projects.
std::string RecordText(Project const &p) {
  // Leaves out projFile, the lock and state such as noProject, so loadBytes can set projFile
  // without changing this text. A field added to the record has to be added here too, or the tests
  // of refused loads will not notice it changing.
  std::string s = std::to_string(p.created.getSeconds()) + "|" + Narrow(p.createdRev) + "|" + Narrow(p.modifiedRev) + "|" +
                  Narrow(p.notes) + "|" + Narrow(p.site.owner_name) + "|" + Narrow(p.site.site_code) + "|" +
                  std::to_string(p.site.unit_number) + "|" + Narrow(p.site.comp_name) + "|" +
                  std::to_string(p.site.time_zone) + "|" + Narrow(p.outage) + "|";
  for (int i = 0; i < 4; ++i) s += Narrow(p.dataFormat[i]) + "," + Narrow(p.dataDir[i]) + ",";
  s += Narrow(p.legacyText[0]) + "," + Narrow(p.legacyText[1]) + "|" + std::to_string(p.useHistory) + "," +
       std::to_string(p.historyRows) + "," + std::to_string(p.historyFields) + "," + std::to_string(p.showOperType) +
       "," + std::to_string(p.legacyYear) + "|" + std::to_string(p.requireLogon) + "|" + std::to_string(p.flags);
  return s;
}

class ProjectTest : public testing::Test {
protected:
  // Members are destroyed in reverse order, so keepDir, declared last, goes before this folder
  // does. Windows does not remove a folder that is still some process's current directory.
  TempDir tmp;
  BoxRecorder boxes;
  JCurrentDir keepDir; // tests that open projects move the process

  // A project object on a file of the temporary folder, loaded from these bytes.
  bool loadBytes(Project &p, ByteWriter const &w) {
    // The file is written before the load, which finds it through projFile; projFile stays changed
    // even when the load is refused.
    w.saveTo(tmp.file(L"project.evn"));
    p.projFile = tmp.jfile(L"project.evn");
    return p.loadProject();
  }
};

TEST_F(ProjectTest, ThisProgramStartedOnItsCopyOfTheDemoProject) {
  EXPECT_FALSE(Proj.noProject);
  EXPECT_FALSE(Proj.notProject);
  EXPECT_TRUE(Proj.hasLock);
  EXPECT_EQ("DMO", Narrow(Proj.siteCode()));
  EXPECT_EQ("SG-A", Narrow(Proj.compName()));
  EXPECT_EQ("DEMO-SG", Narrow(SG.model_name));
  EXPECT_EQ(Narrow(Proj.getProjDir() + JString(L"\\project.evn")), Narrow(Proj.projFile));
  EXPECT_NE(Narrow(DemoProjectDir()), Narrow(Proj.getProjDir())); // a copy, never the demo itself
  // The lock file carries the name of the program that holds it, here this test program.
  EXPECT_TRUE(FileExists(Proj.getProjDir() + JString(L"\\temp\\basislib_shell_project_test_lock.tmp")));
}

TEST_F(ProjectTest, StoreWritesVersion6ByteForByte) {
  Project p(false);
  p.projFile = tmp.jfile(L"project.evn");
  // A fixed time keeps the stored bytes predictable.
  p.created = JDateTime(1234567890L);
  p.createdRev = L"5.1";
  p.notes = L"two\nlines";
  p.site.owner_name = L"Owner Co";
  p.site.site_code = L"ABC";
  p.site.unit_number = 2;
  p.site.comp_name = L"SG-B";
  p.site.time_zone = -6;
  p.outage = L"2019 FALL";
  p.requireLogon = true;
  p.flags = 5;
  p.legacyText[0] = L"dropped"; // the newest version has no room for these
  ASSERT_TRUE(p.storeProject());

  // Fields not set here, such as site code ABC, unit 2 and flags 5, already have the values given
  // to p above by default in projbytes::Record.
  projbytes::Record r;
  r.created = 1234567890;
  r.createdRev = L"5.1";
  // Never set on p: storeProject stamps the running revision into the file and, as checked below,
  // into the object.
  r.modifiedRev = QUELLAFORM_REV;
  r.notes = L"two\nlines";
  ByteWriter expected = projbytes::ProjectFile(r);
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"project.evn"));
  EXPECT_EQ(expected.get(), got) << HexDump(got);
  EXPECT_EQ(Narrow(JString(QUELLAFORM_REV)), Narrow(p.modifiedRev));
  // Storing also empties the field in memory, so the object agrees with what a reload of its file
  // would give.
  EXPECT_EQ("", Narrow(p.legacyText[0]));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ProjectTest, EveryVersionReadsWithItsConversions) {
  // The fields present depend on the version: requireLogon is read from version 2, flags from 3
  // and modifiedRev from 4, while the data formats, folders and history settings are read up to 5.
  for (int version = 1; version <= 6; ++version) {
    SCOPED_TRACE(version);
    projbytes::Record r;
    r.version = version;
    Project p(false);
    p.requireLogon = false; // what versions without the field leave
    // The file has 5, so a 64 after loading proves that versions 1 and 2 left the field alone.
    p.flags = 64;
    ASSERT_TRUE(loadBytes(p, projbytes::ProjectFile(r)));
    EXPECT_EQ(1000000000, p.created.getSeconds());
    EXPECT_EQ("5.1", Narrow(p.createdRev));
    // Before version 4 the file has no such field and the load takes createdRev for it: version 3
    // gives "5.1", version 4 its own "6.0".
    EXPECT_EQ(version >= 4 ? "6.0" : "5.1", Narrow(p.modifiedRev));
    EXPECT_EQ("notes", Narrow(p.notes));
    EXPECT_EQ("ABC", Narrow(p.site.site_code));
    EXPECT_EQ("SG-B", Narrow(p.site.comp_name));
    EXPECT_EQ(2, p.site.unit_number);
    EXPECT_EQ("2019 FALL", Narrow(p.outage));
    EXPECT_EQ(version >= 2, p.requireLogon);
    EXPECT_EQ(version >= 3 ? 5 : 64, p.flags);
    if (version <= 5) {
      EXPECT_EQ("Miz40", Narrow(p.dataFormat[1]));
      EXPECT_EQ("d4\\", Narrow(p.dataDir[3]));
      EXPECT_EQ("SPOOL", Narrow(p.legacyText[1]));
      EXPECT_FALSE(p.useHistory);
      EXPECT_EQ(7, p.historyRows);
      EXPECT_EQ(9, p.historyFields);
      EXPECT_FALSE(p.showOperType);
      EXPECT_EQ(2003, p.legacyYear);
    } else {
      // The newest version carries none of them and sets them so.
      EXPECT_EQ("", Narrow(p.dataFormat[0]));
      EXPECT_EQ("", Narrow(p.dataDir[0]));
      EXPECT_EQ("", Narrow(p.legacyText[0]));
      EXPECT_FALSE(p.useHistory);
      // Fixed values for fields the file lacks. They are not those of clear(), which sets for
      // instance 14 history fields and turns useHistory on.
      EXPECT_EQ(10, p.historyRows);
      EXPECT_EQ(16, p.historyFields);
      EXPECT_TRUE(p.showOperType);
      EXPECT_EQ(1997, p.legacyYear);
    }
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ProjectTest, AnOldProjectIsStoredInTheNewestVersion) {
  projbytes::Record r;
  r.version = 3;
  Project p(false);
  ASSERT_TRUE(loadBytes(p, projbytes::ProjectFile(r)));
  ASSERT_TRUE(p.storeProject());
  // Starts from the version 3 record, so that whatever is not changed below must survive the load
  // and the store unaltered.
  projbytes::Record expected = r;
  expected.version = 6;
  expected.modifiedRev = QUELLAFORM_REV;
  expected.createdRev = L"5.1";
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"project.evn"));
  EXPECT_EQ(projbytes::ProjectFile(expected).get(), got) << HexDump(got);
}

TEST_F(ProjectTest, ABadProjectFileLeavesTheRecordAsItWas) {
  projbytes::Record good;
  ByteWriter wrongType;
  wrongType.fileHeader(L"Quellaform Projekt", 1, 0);
  std::vector<uint8_t> full = projbytes::ProjectFile(good).get();
  ByteWriter truncated;
  // Only the last three bytes are missing, so nearly the whole record can be read before the load
  // fails. A load that filled the object as it went would have replaced KEEP by then.
  truncated.bytes(std::vector<uint8_t>(full.begin(), full.end() - 3));
  projbytes::Record newer = good;
  // 7 and 0 lie just outside the readable versions 1 to 6, one at each end.
  newer.version = 7;
  projbytes::Record none = good;
  none.version = 0;
  struct Case {
    char const *what;
    ByteWriter bytes;
    char const *reason;
  } cases[] = {
      {"another type", wrongType, "Not a \"Quellaform Project\" file."},
      {"cut short", truncated, ""},
      {"a newer version", projbytes::ProjectFile(newer), "Unknown project version=7."},
      {"version 0", projbytes::ProjectFile(none), "Unknown project version=0."},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    Project p(false);
    // Values that the files do not hold, so a partial load shows up in RecordText.
    p.outage = L"KEEP";
    p.flags = 3;
    std::string before = RecordText(p);
    // The recorder is shared by all cases; without this the count of exactly one box would fail
    // from the second case on.
    boxes.clear();
    EXPECT_FALSE(loadBytes(p, c.bytes));
    EXPECT_EQ(before, RecordText(p));
    ASSERT_EQ(1u, boxes.count());
    // Position 0 means that the text begins with these words, not just that it contains them.
    EXPECT_EQ(0u, boxes.lastText().find("Could not load project.\n\n")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastText().find(c.reason)) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1103)"));
  }
}

TEST_F(ProjectTest, MutatedProjectFilesLoadOrLeaveTheRecordAsItWas) {
  // Builds the object for the driver with an outage the seed does not have, so an overwritten
  // record can be told from an untouched one.
  std::function<Project *()> make = [] {
    Project *p = new Project(false);
    p->outage = L"KEEP";
    return p;
  };
  FuzzTally tally = RunObjectFuzzDriver<Project>(
      {MakeFuzzSeed("project", projbytes::ProjectFile(projbytes::Record()))}, 400, 902, FuzzBounds(), make,
      [](Project &p, std::wstring const &path) {
        // Taken before the load, because a damaged file may be refused at any point of the reading
        // and must then leave no trace.
        std::string before = RecordText(p);
        p.projFile = JString(path.c_str());
        bool taken = p.loadProject();
        if (!taken) {
          EXPECT_EQ(before, RecordText(p));
        }
        // Tells the driver how to count this input. An accepted mutation is not checked further,
        // as a changed byte can still make a valid record.
        return taken;
      });
  // Both outcomes have to occur, otherwise one of the two paths was never exercised.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST_F(ProjectTest, OpeningAProjectFolderMakesItCurrentAndTakesTheLock) {
  std::wstring folder = tmp.file(L"P1");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), folder));
  // Opening a folder overwrites the global SG, which other tests read, so it is copied here and
  // put back at the end.
  SteamGen const before = SG;
  Project p(false);
  // Set to the wrong value first, so that the load has to clear it.
  p.noProject = true;
  ASSERT_TRUE(p.loadProject(J(folder + L"\\project.evn")));
  EXPECT_EQ(Narrow(folder + L"\\project.evn"), Narrow(p.projFile));
  EXPECT_EQ(Narrow(folder), Narrow(GetCurrentDir()));
  EXPECT_FALSE(p.noProject);
  EXPECT_TRUE(p.hasLock);
  EXPECT_TRUE(FileExists(J(folder + L"\\temp\\basislib_shell_project_test_lock.tmp")));
  EXPECT_EQ("DMO", Narrow(p.siteCode()));
  EXPECT_EQ("DEMO-SG", Narrow(SG.model_name));
  EXPECT_EQ("config\\system\\project.cmp", Narrow(SG.file_name)); // beside the project, wherever it moves
  // Giving up the lock also deletes its file.
  p.closeLockFile();
  EXPECT_FALSE(FileExists(J(folder + L"\\temp\\basislib_shell_project_test_lock.tmp")));
  SG = before;
}

TEST_F(ProjectTest, AProjectThatCannotOpenChangesNothing) {
  std::wstring broken = tmp.file(L"broken");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), broken));
  // The component file gets a foreign type while project.evn stays good. The record itself can be
  // read, so the failure comes from the later component load and the open still has to leave
  // everything as it was.
  ByteWriter().fileHeader(L"GenFile", 1, 0).saveTo(broken + L"\\config\\system\\project.cmp");
  std::wstring wrong = tmp.file(L"wrong");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), wrong));
  // Here the record file has the wrong type, so the open fails at the record.
  ByteWriter().fileHeader(L"Options", 1, 0).saveTo(wrong + L"\\project.evn");
  struct Case {
    std::wstring path;
    char const *code;
    char const *text;
  } cases[] = {
      {tmp.file(L"missing"), "(02-1100)", "does not exist."},
      {L"", "(02-1100)", "Project \"\" does not exist."},
      {wrong, "(02-1101)", "Could not load project \""},
      {broken, "(02-1109)", "Could not load component."},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    JString dir = GetCurrentDir();
    std::string model = Narrow(SG.model_name);
    Project p(false);
    // A path that is not used by any case, to show that a failed open leaves projFile alone too.
    p.projFile = L"C:\\Before\\project.evn";
    p.outage = L"KEEP";
    std::string record = RecordText(p);
    boxes.clear();
    EXPECT_FALSE(p.loadProject(J(c.path)));
    EXPECT_EQ("C:\\Before\\project.evn", Narrow(p.projFile));
    EXPECT_EQ(record, RecordText(p));
    EXPECT_EQ(Narrow(dir), Narrow(GetCurrentDir()));
    EXPECT_EQ(model, Narrow(SG.model_name));
    // After a failure no lock may stay held, whether it was never taken or was given up again.
    EXPECT_EQ(nullptr, p.lockHandle);
    // At least one box and not exactly one: an open may report more than once, and only the last
    // box is checked.
    ASSERT_LE(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find(c.code)) << boxes.lastTitle();
    EXPECT_NE(std::string::npos, boxes.lastText().find(c.text)) << boxes.lastText();
  }
}

TEST_F(ProjectTest, TheLockIsTakenOnlyWhenNoLockFileIsThere) {
  std::wstring folder = tmp.file(L"P1");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), folder));
  // createLockFile works on the temp folder below the current directory, so the test has to stand
  // inside the project.
  JCurrentDir inside(J(folder));
  // Stands in for another holder. CREATE_NEW makes the file, and delete-on-close removes it again
  // at CloseHandle, so the second attempt finds no lock file.
  HANDLE other = CreateFileW(L"temp\\basislib_shell_project_test_lock.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, other);
  Project p(false);
  p.createLockFile();
  EXPECT_FALSE(p.hasLock);
  // Being refused leaves no handle behind, so the same object can simply try again.
  EXPECT_EQ(nullptr, p.lockHandle);
  CloseHandle(other);
  p.createLockFile();
  EXPECT_TRUE(p.hasLock);
  EXPECT_TRUE(FileExists(JString(L"temp\\basislib_shell_project_test_lock.tmp")));
  p.closeLockFile();
  EXPECT_FALSE(FileExists(JString(L"temp\\basislib_shell_project_test_lock.tmp")));
}

TEST_F(ProjectTest, ReloadReadsTheRecordAgainAndNothingElse) {
  std::wstring folder = tmp.file(L"P1");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), folder));
  Project p(false);
  p.projFile = J(folder + L"\\project.evn");
  JString dir = GetCurrentDir();
  // Without a path only the record is read, so the current directory stays and no lock is taken.
  ASSERT_TRUE(p.loadProject());
  EXPECT_EQ("2024 SPRING", Narrow(p.outage));
  EXPECT_EQ(Narrow(dir), Narrow(GetCurrentDir()));
  EXPECT_EQ(nullptr, p.lockHandle);
}

TEST_F(ProjectTest, FolderAndName) {
  struct Case {
    wchar_t const *file;
    char const *dir;
    char const *name;
  } cases[] = {
      {L"C:\\P1\\project.evn", "C:\\P1", "P1"},
      {L"C:\\jobs\\2024 spring\\project.evn", "C:\\jobs\\2024 spring", "2024 spring"},
      {L"C:\\project.evn", "C:\\", ""},
  };
  for (Case const &c : cases) {
    Project p(false);
    p.projFile = c.file;
    EXPECT_EQ(c.dir, Narrow(p.getProjDir())) << Narrow(JString(c.file));
    EXPECT_EQ(c.name, Narrow(p.getProjName())) << Narrow(JString(c.file));
  }
}

TEST_F(ProjectTest, AFolderThatCannotBecomeCurrentThrows) {
  Project p(false);
  // The folder nowhere is never created, so it cannot become the current directory.
  p.projFile = tmp.jfile(L"nowhere\\project.evn");
  try {
    p.setCurrentDir();
    FAIL() << "no exception";
  } catch (TavikException &e) {
    EXPECT_EQ(1, e.kind);
    std::string text = Narrow(e.text);
    // Only the start is compared; what follows the line break is left open.
    EXPECT_EQ(0u, text.find("Could not set current directory to " + Narrow(tmp.file(L"nowhere")) + ".\n")) << text;
  }
}

TEST_F(ProjectTest, ProjectFileNames) {
  // Expanded at run time, so the macro case holds wherever the suite is installed.
  std::string install = Narrow(ReplaceMacros(L"[TOLVARAN_DIR]"));
  struct Case {
    wchar_t const *path;
    std::string file;
  } cases[] = {
      {L"C:\\P1", "C:\\P1\\project.evn"},
      {L"C:\\P1\\", "C:\\P1\\project.evn"},
      {L"C:\\P1\\project.evn", "C:\\P1\\project.evn"},
      {L"C:\\P1\\PROJECT.EVN", "C:\\P1\\PROJECT.EVN"},
      {L"C:\\P1\\myproject.evn", "C:\\P1\\myproject.evn\\project.evn"},
      {L"[TOLVARAN_DIR]\\temp", install + "\\temp\\project.evn"},
  };
  for (Case const &c : cases) EXPECT_EQ(c.file, Narrow(MakeProjFileName(JString(c.path)))) << Narrow(JString(c.path));
}

TEST_F(ProjectTest, SplittingProjectPaths) {
  struct Case {
    wchar_t const *path;
    char const *dir;
    char const *file;
  } cases[] = {
      {L"C:\\P1\\project.evn", "C:\\P1\\", "project.evn"},
      {L"C:\\P1\\", "C:\\P1\\", ""},
      {L"project.evn", "", "project.evn"},
      {L"D:\\a\\b\\c.cmp", "D:\\a\\b\\", "c.cmp"},
  };
  for (Case const &c : cases) {
    // Both buffers start as "x", so an empty part has to be written as an empty string and cannot
    // pass by being left alone.
    wchar_t dir[MAX_PATH] = L"x", file[MAX_PATH] = L"x";
    SplitProjPath(JString(c.path), dir, file);
    EXPECT_EQ(c.dir, Narrow(dir));
    EXPECT_EQ(c.file, Narrow(file));
  }
  wchar_t file[MAX_PATH];
  // A null buffer means that this part is not wanted.
  SplitProjPath(JString(L"C:\\P1\\project.evn"), nullptr, file);
  EXPECT_EQ("project.evn", Narrow(file));
  // Room for four characters and the terminator, so "C:\P1\" is cut to "C:\P".
  wchar_t small[5];
  SplitProjPath(JString(L"C:\\P1\\project.evn"), small, 5, nullptr, 0);
  EXPECT_EQ("C:\\P", Narrow(small)); // cut, never spilled
}

TEST_F(ProjectTest, SystemFilesLieInsideTheInstallationFolder) {
  std::wstring install(static_cast<wchar_t *>(ReplaceMacros(L"[TOLVARAN_DIR]")));
  // Lower case on one side shows that the comparison ignores case.
  std::wstring lower = install;
  for (wchar_t &c : lower) c = static_cast<wchar_t>(towlower(c));
  struct Case {
    std::wstring path;
    bool system;
  } cases[] = {
      {install + L"\\temp", true},
      {lower + L"\\TEMP\\x.opt", true},
      {install, false},
      {install + L"x\\temp", false},
      {L"C:\\P1", false},
      {L"", false},
  };
  for (Case const &c : cases) EXPECT_EQ(c.system, IsSystemFile(J(c.path))) << Narrow(c.path);
}

TEST_F(ProjectTest, ClearMakesANewProjectButKeepsSiteAndOutage) {
  Project p(false);
  projbytes::Record r;
  // Version 5 still carries the formats, folders and history settings, all with values other than
  // those clear() sets, so each check below sees a real change.
  r.version = 5;
  ASSERT_TRUE(loadBytes(p, projbytes::ProjectFile(r)));
  p.noProject = p.notProject = p.editMode = true;
  // Also set against the expected result: clear() must turn hasLock on and the three flags above
  // off.
  p.hasLock = false;
  p.clear();
  EXPECT_EQ("ABC", Narrow(p.site.site_code));
  // Of the site, the code is kept but the component name is emptied.
  EXPECT_EQ("", Narrow(p.site.comp_name));
  EXPECT_EQ("2019 FALL", Narrow(p.outage));
  EXPECT_EQ("Tolvaran", Narrow(p.dataFormat[2]));
  EXPECT_EQ("ecdata\\", Narrow(p.dataDir[0]));
  EXPECT_TRUE(p.useHistory);
  EXPECT_EQ(14, p.historyFields);
  EXPECT_FALSE(p.requireLogon);
  EXPECT_EQ(0, p.flags);
  EXPECT_EQ(Narrow(JString(QUELLAFORM_REV)), Narrow(p.createdRev));
  EXPECT_FALSE(p.noProject || p.notProject || p.editMode);
  EXPECT_TRUE(p.hasLock);
  // The loaded file has 1000000000, which is below this limit, so passing means that clear() took
  // a new creation time.
  EXPECT_GT(p.created.getSeconds(), 1600000000L);
}

TEST_F(ProjectTest, FlagsAreTestedAndClearedBitByBit) {
  Project p(false);
  p.flags = 15;
  p.clearFlag(2);
  EXPECT_FALSE(p.isFlagSet(2));
  // One set bit of the mask is enough: bit 2 is gone but bit 1 remains. In numbers, 15 less 2
  // leaves 13.
  EXPECT_TRUE(p.isFlagSet(1 | 2));
  EXPECT_EQ(13, p.flags);
}

TEST_F(ProjectTest, ProjectInfoBox) {
  std::string dir = Narrow(Proj.getProjDir());
  JString modified = Proj.modifiedRev;
  // Equal revisions leave out the "Modified with" line; the 9.9 below brings it in.
  Proj.modifiedRev = Proj.createdRev;
  ShowProjInfo(nullptr);
  Proj.modifiedRev = L"9.9";
  ShowProjInfo(nullptr);
  // Proj is shared with the other tests, so it is restored before the ASSERT, which would leave
  // the test early on a failure.
  Proj.modifiedRev = modified;
  ASSERT_EQ(2u, boxes.count());
  std::string rev = Narrow(Proj.createdRev);
  std::string tail = "    - Directory:\t\"" + dir + "\"\n    - Site:     \tDMO\n    - Component:\tSG-A\n";
  EXPECT_EQ("Project\n    - Created with:\t" + rev + "\n" + tail, Narrow(boxes.all()[0].text));
  EXPECT_EQ("Project\n    - Created with:\t" + rev + "\n    - Modified with:\t9.9\n" + tail,
            Narrow(boxes.all()[1].text));
}

// What a shell link holds, read back through the shell's own interfaces.
struct LinkFacts {
  bool read = false;
  std::wstring target, arguments, description;
  uint32_t showCmd = 0; // read from the file: the shell's reader here does not give it back
};

// Returns with read still false when any step fails, so a caller must test it before using the
// other fields. The interfaces are released before CoUninitialize.
LinkFacts ReadLink(std::wstring const &path) {
  LinkFacts facts;
  CoInitialize(nullptr);
  IShellLinkW *link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void **>(&link)))) {
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        // One buffer serves all three calls, so each result is copied out before the next call
        // overwrites it.
        wchar_t text[MAX_PATH * 2] = {};
        link->GetPath(text, MAX_PATH * 2, nullptr, 0);
        facts.target = text;
        link->GetArguments(text, MAX_PATH * 2);
        facts.arguments = text;
        link->GetDescription(text, MAX_PATH * 2);
        facts.description = text;
        facts.read = true;
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        // The show command is the four bytes at offset 0x3C of the link file's header, hence the
        // minimum size of 0x40.
        if (bytes.size() >= 0x40) std::memcpy(&facts.showCmd, bytes.data() + 0x3C, 4);
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return facts;
}

TEST_F(ProjectTest, DesktopLinkStartsThisProgramOnTheProjectAfterAYes) {
  std::wstring desktop(static_cast<wchar_t *>(GetDesktopPath(nullptr)));
  ASSERT_FALSE(desktop.empty());
  // The name is made of the title, the revision and the project name, and has to match what
  // createDesktopIcon builds.
  std::wstring link = desktop + L"\\Analysis " + QUELLAFORM_REV + L" " +
                      static_cast<wchar_t *>(Proj.getProjName()) + L".lnk";
  // A link left by an earlier run would make the check after the No fail.
  DeleteFileW(link.c_str());

  boxes.answer(IDNO);
  EXPECT_FALSE(Proj.createDesktopIcon(nullptr, L"Analysis", L"Tolvaran Analysis"));
  EXPECT_FALSE(FileExists(J(link)));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Are you sure you wish to create a desktop icon?", boxes.lastText());

  boxes.answer(IDYES);
  ASSERT_TRUE(Proj.createDesktopIcon(nullptr, L"Analysis", L"Tolvaran Analysis"));
  LinkFacts facts = ReadLink(link);
  // Deleted before the checks, so that a failing one leaves nothing on the desktop.
  DeleteFileW(link.c_str());
  ASSERT_TRUE(facts.read) << Narrow(link);
  EXPECT_EQ(Narrow(GetModulePath()), Narrow(facts.target));
  // The quotes keep a project folder with spaces in its name together as one argument.
  EXPECT_EQ("\"" + Narrow(Proj.getProjDir()) + "\"", Narrow(facts.arguments));
  EXPECT_EQ("Tolvaran Analysis", Narrow(facts.description));
  EXPECT_EQ(static_cast<uint32_t>(SW_SHOWMAXIMIZED), facts.showCmd);
  // One question for each call and no further box after the Yes.
  EXPECT_EQ(2u, boxes.count());
}

} // namespace
