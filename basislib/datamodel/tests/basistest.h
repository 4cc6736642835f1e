// Ground shared by the data model's tests: the plug-in types of the run tree
// (or of a folder of the test's own) and the four data sets.
#pragma once
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/recordio.h>
#include <testsupport/scopedvalue.h>
#include <string>
#include <utility>
#include <vector>

// The channel and curve types of the run tree, loaded once per test program.
inline void LoadTreeTypes() {
  if (ChanType::numChanType() && CurveType::numCurveType()) return;
  CurveType::LoadDLL();
  ChanType::LoadDLL();
}

// The run tree's types, and the four data sets built anew for each test.
class WithDataSets {
public:
  WithDataSets() {
    LoadTreeTypes();
    DataSet::init();
  }
  ~WithDataSets() { DataSet::freeAll(); }
};

// A folder laid out as an installation folder holding copies of the test
// plug-ins (build\tests\plugins\<kind>\<file>) under lib\<kind>, each under
// the name given (which may differ from the file's).
class PluginFolder {
public:
  TempDir tmp;
  void add(wchar_t const *kind, wchar_t const *file, wchar_t const *asName) {
    std::wstring dir = tmp.path() + L"\\lib\\" + kind;
    CreateDirectoryW((tmp.path() + L"\\lib").c_str(), nullptr);
    CreateDirectoryW(dir.c_str(), nullptr);
    std::wstring from = TestBinDir() + L"\\plugins\\" + kind + L"\\" + file;
    CopyFileW(from.c_str(), (dir + L"\\" + asName).c_str(), FALSE);
  }
  void addBytes(wchar_t const *kind, wchar_t const *asName, std::vector<uint8_t> const &bytes) {
    std::wstring dir = tmp.path() + L"\\lib\\" + kind;
    CreateDirectoryW((tmp.path() + L"\\lib").c_str(), nullptr);
    CreateDirectoryW(dir.c_str(), nullptr);
    WriteFileBytes(dir + L"\\" + asName, bytes);
  }
};

// An entry point of a loaded test plug-in (by its full path) that the registries do not bind.
inline int CallIntEntry(wchar_t const *path, int ordinal) {
  HMODULE m = GetModuleHandleW(path);
  if (!m) return -1;
  auto f = reinterpret_cast<int (*)()>(GetProcAddress(m, MAKEINTRESOURCEA(ordinal)));
  return f ? f() : -1;
}

// Records every line the message area is given (error number and text) for the
// life of the object.
class MessageAreaLines {
public:
  std::vector<std::pair<int, std::wstring>> lines;
  MessageAreaLines() { SetMessageAreaHook(&hook, this); }
  ~MessageAreaLines() { SetMessageAreaHook(nullptr, nullptr); }
  MessageAreaLines(MessageAreaLines const &) = delete;
  MessageAreaLines &operator=(MessageAreaLines const &) = delete;

private:
  static void hook(ERRCODE code, JString const &text, void *self) {
    static_cast<MessageAreaLines *>(self)->lines.push_back({code.number, static_cast<wchar_t *>(text)});
  }
};

// A current screen for one test: an acquisition screen (with a test panel) or a review screen.
class TestScreen {
public:
  explicit TestScreen(bool acquisition) {
    Screen *screen = new Screen(&type());
    screen->test = acquisition;
    Lay.setCurrentLayout(screen);
  }
  ~TestScreen() { Lay.setCurrentLayout(nullptr); }
  TestScreen(TestScreen const &) = delete;
  TestScreen &operator=(TestScreen const &) = delete;

private:
  class Screen : public Layout {
  public:
    bool test = false;
    using Layout::Layout;
    bool hasTest() const override { return test; }
  };
  class Type : public LayoutType {
  public:
    JString name() override { return JString(L"Test Screen"); }
    LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
    Layout *makeLayout() override { return new Screen(this); }
  };
  static Type &type() {
    static Type t;
    return t;
  }
};

// Opens the demo project's cal of data files, 000001 (the tests' current
// folder holds the project), in the data set as the file list does; false
// when there is no such cal.
inline bool OpenDemoCal(DataSet &ds) {
  ds.data_dir = L"ecdata\\";
  ds.getCalList();
  if (!ds.linker) return false;
  for (int i = 0; i < ds.cal_list.numCal(); ++i) {
    if (ds.cal_list[i].cal_num != 1) continue;
    ds.cal = ds.cal_list[i];
    ds.cal.setPollTime();
    ds.linker->scanCal(ds.cal);
    ds.setCal();
    return true;
  }
  return false;
}
