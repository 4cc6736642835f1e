// The component builder's file commands on real windows: New, Save, Save As,
// Open, Import and Export, in project mode and in file mode, with the exit
// code that tells the program that started it to load the component again,
// and closing with its question.
#include "forgefixture.h"
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>
#include <testsupport/process.h>
#include <testsupport/scopedvalue.h>

static TestApplication app("TubeForge");

namespace {

using ForgeFiles = ForgeFixture;

// A small model of its own in a file.
void StoreModel(std::wstring const &path, int tubes, wchar_t const *name) {
  SteamGen m;
  m.model_name = name;
  TubeGroup g;
  m.addTubeGroup(g);
  for (int i = 0; i < tubes; ++i) {
    Tube t(1, static_cast<short>(i + 1), 0);
    t.center = JPoint<float>(static_cast<float>(i), 0);
    m.tubes.add(t);
  }
  ASSERT_TRUE(m.store(JString(path.c_str()), false));
}

// The system file dialog, given the path and OK, or cancelled (empty path).
class FileDialog {
public:
  explicit FileDialog(std::wstring const &path)
      : driver(L"", [path](HWND dialog) {
          if (path.empty()) {
            PressButton(dialog, IDCANCEL);
            return;
          }
          SetFileNameField(dialog, path);
          PressButton(dialog, IDOK);
        }) {}
  bool found() { return driver.join(), driver.found(); }

private:
  DialogDriver driver;
};

TEST_F(ForgeFiles, SaveSetsTheExitCodeOnlyAfterAChangeWasStored) {
  forge->menuHandler(CMD_SAVE, 0); // nothing changed
  EXPECT_EQ(App->getExitCode(), 0u);
  EXPECT_EQ(status(), "Saved \"config\\system\\project.cmp\".");
  forge->menuHandler(CMD_SET_PERIPH, 0);
  forge->menuHandler(CMD_SAVE, 0);
  EXPECT_EQ(App->getExitCode(), 1u);
  EXPECT_FALSE(SG.isModified());
  forge->menuHandler(CMD_CLEAR_PERIPH, 0); // changed again and never saved: still 1
  EXPECT_EQ(App->getExitCode(), 1u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ForgeFiles, AFailedStoreKeepsTheExitCode) {
  forge->menuHandler(CMD_SET_PERIPH, 0);
  SG.file_name = JString(FullDiskFile().c_str());
  EXPECT_FALSE(forge->saveModel());
  EXPECT_EQ(App->getExitCode(), 0u);
  EXPECT_TRUE(SG.isModified());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "TubeForge (02-1110)");
}

TEST_F(ForgeFiles, ExportWritesACopyAndLeavesTheChange) {
  TempDir dir;
  std::wstring path = dir.file(L"copy.cmp");
  forge->rememberClick(pixelOf(1, 1), false);
  forge->menuHandler(CMD_DELETE_GROUP, 0);
  {
    FileDialog dialog(path);
    forge->menuHandler(CMD_EXPORT, 0);
    EXPECT_TRUE(dialog.found());
  }
  EXPECT_EQ(status(), "Exported \"" + Narrow(path) + "\".");
  SteamGen copy;
  ASSERT_TRUE(copy.load(JString(path.c_str()), true));
  EXPECT_EQ(copy.numTube(), 0);
  EXPECT_EQ(App->getExitCode(), 0u);
  EXPECT_TRUE(SG.isModified()); // the project's own component still waits to be saved
  EXPECT_EQ(Narrow(SG.file_name), "config\\system\\project.cmp");
  // A cancelled dialog changes nothing and records nothing.
  int steps = forge->getHistory().size();
  for (int command : {CMD_EXPORT, CMD_IMPORT}) {
    FileDialog cancel(L"");
    forge->menuHandler(static_cast<unsigned>(command), 0);
    EXPECT_TRUE(cancel.found());
  }
  EXPECT_EQ(forge->getHistory().size(), steps);
}

TEST_F(ForgeFiles, ImportAndNewAreUndoSteps) {
  TempDir dir;
  std::wstring path = dir.file(L"other.cmp");
  StoreModel(path, 3, L"OTHER");
  {
    FileDialog dialog(path);
    forge->menuHandler(CMD_IMPORT, 0);
    EXPECT_TRUE(dialog.found());
  }
  EXPECT_EQ(undoText(), "Undo Import " + Narrow(path) + "\tCtrl+Z");
  EXPECT_EQ(status(), "Imported \"" + Narrow(path) + "\".");
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "3 Tubes");
  EXPECT_EQ(Narrow(SG.model_name), "OTHER");
  EXPECT_EQ(Narrow(SG.file_name), "config\\system\\project.cmp"); // Save still writes the project's
  EXPECT_TRUE(SG.isModified());

  forge->menuHandler(CMD_NEW, 0);
  EXPECT_EQ(undoText(), "Undo New Model\tCtrl+Z");
  EXPECT_EQ(SG.numTube(), 0);
  EXPECT_EQ(Narrow(SG.model_name), "default");
  EXPECT_TRUE(SG.isModified());
  EXPECT_EQ(Narrow(forge->getCaption()), "Component - " + Narrow(GetFullPath(JString(DEFAULT_COMP_FILE))));
  forge->menuHandler(CMD_UNDO, 0);
  forge->menuHandler(CMD_UNDO, 0);
  EXPECT_EQ(SG.numTube(), 200);
  // A file that cannot be read leaves the model as it was; its undo step stays.
  std::wstring bad = dir.file(L"bad.cmp");
  ASSERT_TRUE(WriteFileBytes(bad, {'n', 'o'}));
  {
    FileDialog dialog(bad);
    forge->menuHandler(CMD_IMPORT, 0);
  }
  EXPECT_EQ(SG.numTube(), 200);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "TubeForge (02-1109)");
}

TEST_F(ForgeFiles, ClosingAChangedModelAsks) {
  EXPECT_TRUE(closeAsks()); // unchanged: closes at once
  EXPECT_EQ(boxes.count(), 0u);

  struct Case {
    char const *what;
    int answer;
    bool failingStore;
    bool closes;
    unsigned exitCode;
  };
  Case const cases[] = {{"cancel", IDCANCEL, false, false, 0},
                        {"no", IDNO, false, true, 0},
                        {"yes", IDYES, false, true, 1},
                        {"yes, but the store fails", IDYES, true, false, 0}};
  for (Case const &c : cases) {
    ASSERT_TRUE(WriteFileBytes(DEFAULT_COMP_FILE, demoModel()));
    ASSERT_TRUE(SG.load(JString(DEFAULT_COMP_FILE), true));
    App->setExitCode(0);
    if (!forge) forge = make();
    forge->menuHandler(CMD_DELETE_TICKS, 0);
    if (c.failingStore) SG.file_name = JString(FullDiskFile().c_str());
    boxes.clear();
    boxes.answer(c.answer);
    EXPECT_EQ(closeAsks(), c.closes) << c.what;
    EXPECT_EQ(App->getExitCode(), c.exitCode) << c.what;
    ASSERT_GE(boxes.count(), 1u) << c.what;
    EXPECT_EQ(Narrow(boxes.all()[0].text), "Do you wish to save changes?") << c.what;
    EXPECT_EQ(boxes.all()[0].type & 0xF, static_cast<unsigned>(MB_YESNOCANCEL)) << c.what;
    if (!c.closes) {
      EXPECT_TRUE(SG.isModified()) << c.what; // the window and the model stay
      closeForge();
    }
  }
}

// A component file by itself: the window loads it, works beside it, and
// opens and saves other files.
class ForgeFileMode : public ForgeFixture {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    savedDir = GetCurrentDir();
    StoreModel(dir.file(L"model.cmp"), 4, L"FILE MODEL");
    notProject.reset(new ScopedValue<bool>(Proj.notProject, true));
    argFile.reset(new ScopedValue<JString>(Proj.argFile, dir.jfile(L"model.cmp")));
    SG = SteamGen();
    App->setExitCode(0);
    forge = make();
  }
  void TearDown() override {
    closeForge();
    SetCurrentDir(savedDir, false);
    argFile.reset();
    notProject.reset();
    ASSERT_TRUE(WriteFileBytes(DEFAULT_COMP_FILE, demoModel()));
    SG.load(JString(DEFAULT_COMP_FILE), true);
    App->setExitCode(0);
  }
  TempDir dir;
  JString savedDir;
  std::unique_ptr<ScopedValue<bool>> notProject;
  std::unique_ptr<ScopedValue<JString>> argFile;
};

std::string MenuText(HMENU menu, int id) {
  wchar_t text[256] = {};
  if (!GetMenuStringW(menu, static_cast<UINT>(id), text, 256, MF_BYCOMMAND)) return "<none>";
  return Narrow(text);
}

TEST_F(ForgeFileMode, LoadsTheFileAndWorksBesideIt) {
  EXPECT_EQ(Narrow(SG.model_name), "FILE MODEL");
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "4 Tubes");
  EXPECT_EQ(Narrow(forge->getCaption()), "Component - " + Narrow(GetFullPath(dir.jfile(L"model.cmp"))));
  EXPECT_TRUE(IsSameDir(GetCurrentDir(), dir.path().c_str()));
  EXPECT_EQ(MenuText(forge->getMenu(), CMD_OPEN), "Open ...");
  EXPECT_EQ(MenuText(forge->getMenu(), CMD_SAVE_AS), "Save &As ...");
  EXPECT_EQ(MenuText(forge->getMenu(), CMD_IMPORT), "<none>");
  EXPECT_EQ(MenuText(forge->getMenu(), CMD_EXPORT), "<none>");
  // The tube count goes into a "temp" made beside the file.
  EXPECT_TRUE(forge->writeTubeCount());
  EXPECT_TRUE(FileExists(dir.jfile(L"temp\\tube_count.txt")));
  DWORD pid = 0;
  if (HANDLE notepad = AwaitChild(L"notepad.exe", &pid, 30000)) {
    TerminateProcess(notepad, 0);
    CloseHandle(notepad);
  }
}

TEST_F(ForgeFileMode, ANewModelIsSavedUnderANameAskedFor) {
  forge->menuHandler(CMD_NEW, 0);
  EXPECT_TRUE(SG.file_name.isNull());
  {
    FileDialog cancel(L""); // Save asks for a file; cancelled, nothing is stored
    EXPECT_FALSE(forge->saveModel());
    EXPECT_TRUE(cancel.found());
  }
  EXPECT_EQ(App->getExitCode(), 0u);
  // Closing with Yes asks for a file too; cancelled, the window stays.
  {
    FileDialog cancel(L"");
    boxes.answer(IDYES);
    EXPECT_FALSE(closeAsks());
  }
  std::wstring path = dir.file(L"new.cmp");
  {
    FileDialog saveAs(path);
    forge->menuHandler(CMD_SAVE_AS, 0);
    EXPECT_TRUE(saveAs.found());
  }
  EXPECT_EQ(App->getExitCode(), 1u);
  EXPECT_EQ(Narrow(forge->getCaption()), "Component - " + Narrow(path));
  EXPECT_EQ(status(), "Saved \"" + Narrow(path) + "\".");
  SteamGen stored;
  ASSERT_TRUE(stored.load(JString(path.c_str()), true));
  EXPECT_EQ(Narrow(stored.model_name), "default");
}

TEST_F(ForgeFileMode, OpeningAnotherFileAsksForTheChangesFirst) {
  std::wstring other = dir.file(L"other.cmp");
  StoreModel(other, 2, L"OTHER");
  forge->menuHandler(CMD_SET_PERIPH, 0);
  boxes.answer(IDCANCEL);
  {
    FileDialog open(other);
    forge->menuHandler(CMD_OPEN, 0);
  }
  EXPECT_EQ(Narrow(SG.model_name), "FILE MODEL"); // cancelled: the model stays
  boxes.answer(IDNO);
  {
    FileDialog open(other);
    forge->menuHandler(CMD_OPEN, 0);
  }
  EXPECT_EQ(Narrow(SG.model_name), "OTHER");
  EXPECT_FALSE(SG.isModified());
  EXPECT_EQ(Narrow(forge->getCaption()), "Component - " + Narrow(other));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
}

} // namespace
