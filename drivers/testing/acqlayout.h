// Acquisition through a driver plug-in as an operator does it: the run
// tree's tester and pusher plug-ins loaded, a screen of the test layout
// ("Test Layout", lib\layout\testlayout.dll) whose acquisition panel of one
// probe asks for the driver's type, the driver's configuration dialog opened
// from a toggle and closed with OK, a cal opened for the probe, and tubes
// acquired with the panel's start and stop into data files.
#pragma once
#include "dialogfinder.h"
#include <acqdevkit/tester.h>
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/testoptions.h>
#include <feedkit/pusher.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jbutton.h>
#include <tavik/jdialog.h>
#include <tavik/jmainwin.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

class AcqLayoutTest : public ::testing::Test {
protected:
  class Screen : public JMainWin {
  public:
    Screen() : JMainWin(L"Acquisition") {}
  };

  // The bytes of one acquired tube's data file, and its header.
  struct Tube {
    std::vector<uint8_t> bytes;
    TolvaranHeader header;
    std::wstring path;
    size_t samples() const {
      return header.bytes_per_sample ? (bytes.size() - sampleStart()) / header.bytes_per_sample : 0;
    }
    size_t sampleStart() const { return bytes.size() - header.num_sample * header.bytes_per_sample; }
  };

  Screen *screen = nullptr;
  JToggleButton *toggle = nullptr;
  Layout *layout = nullptr;
  AcqPanel *panel = nullptr;
  AcqShellServices savedShell = AcqShell;

  void TearDown() override {
    if (App) static_cast<TestApplication *>(App)->setMainWindow(nullptr);
    delete screen; // the layout's windows with it
    delete layout;
    AcqShell = savedShell;
    DataSet::freeAll();
    PumpPending();
  }

  // Loads the plug-ins and makes the screen; the project's option and
  // configuration files must be in place first, as the plug-ins read them when they load.
  void makeScreen(wchar_t const *testerType) {
    RegisterToolkitClasses();
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    DataSet::init();
    TesterType::LoadDLL();
    PusherType::LoadDLL();
    std::wstring library = TreeDir() + L"\\lib\\layout\\testlayout.dll";
    ASSERT_NE(nullptr, LoadLibraryW(library.c_str()));
    layout = LayoutType::MakeLayout(JString(L"Test Layout"));
    ASSERT_NE(nullptr, layout);
    readRecord(testerType);
    layout->name = L"Acquisition"; // a screen without a name makes no windows
    AcqShell.freeDiskSpace = [](JString const &) { return 100000ull * 1024000ull; };
    AcqShell.calSize = [](Cal const &) { return 0ull; };
    // The panel's lines go to the screen's message area, as the main window shows them.
    AcqShell.showMessage = [](int line, ERRCODE, JString const &text, COLORREF fg, COLORREF bg) {
      if (line == 0 && App && App->getMainWindow()) App->getMainWindow()->mprintf(0, fg, bg, "%S", &text);
    };

    JArgList list = WindowArgs(20, 20, 640, 260, true);
    screen = new Screen;
    screen->init(nullptr, &list);
    toggle = MakeToggleButton(screen->mainForm(), &empty_arg_list, L"TESTER CONFIG");
    screen->mainForm()->attachForm(toggle, SIDE_LEFT, SIDE_TOP);
    JArgList formArgs;
    layout->createWindows(screen->mainForm(), &formArgs);
    screen->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
    screen->mainForm()->attach(layout->form, SIDE_TOP, toggle);
    screen->configureAll(false);
    screen->show(true);
    static_cast<TestApplication *>(App)->setMainWindow(screen);
    panel = layout->getAcqPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, panel->tester[0]) << "the panel made a tester of the driver's type";
    TestOpt.tubeMustExist = false;
    TestOpt.minFreeDisk = 10;
    TestOpt.maxCalSize = 0;
    TestOpt.refreshInterval = 0;
    TestOpt.autoBalance = false;
  }

  // The driver's dialog from the toggle, closed with OK once it shows.
  bool configureWithOk() {
    TickSteps steps({[&] {
      JDialog *d = ShownDialog<JDialog>();
      if (!d) return false;
      SaveWindowBmp(d->getWindow(), dialogShot);
      PostClick(d->getOkButton());
      return true;
    }});
    toggle->setState(true, false, false);
    bool ok = panel->tester[0]->configure(screen, toggle);
    return ok && steps.done() && panel->config_set[0];
  }

  void openCal(int calNum) {
    TolvaranHeader h;
    h.cal_num = static_cast<uint32_t>(calNum);
    h.leg = 1;
    Dset[0]->cal.create(Dset[0]->data_dir, h);
  }

  // One tube from start to stop after about the time given.
  Tube acquire(int row, int col, unsigned ms, wchar_t const *shot = nullptr) {
    panel->tube[0].row = static_cast<short>(row);
    panel->tube[0].col = static_cast<short>(col);
    panel->startAcquire(false, JString(L"driver"), TestOpt.acquireDuring);
    EXPECT_TRUE(Dset[0]->is_acquiring);
    DWORD end = GetTickCount() + ms;
    PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, ms + 2000);
    if (shot) SaveWindowBmp(screen->getWindow(), shot);
    panel->stopAcquire();
    Tube t;
    t.path = static_cast<wchar_t const *>(Dset[0]->header.file_name);
    t.bytes = ReadFileBytes(t.path);
    t.header.read(Dset[0]->header.file_name);
    return t;
  }

  wchar_t const *dialogShot = L"driver_dialog";

private:
  // Version 3 of the test layout's record: colour, views, strips, probes, tester type.
  void readRecord(wchar_t const *testerType) {
    TempDir tmp;
    ByteWriter w;
    w.i32(3).u32(0x00E0E0E0).i32(1).i32(2).i32(1).jstring(testerType);
    std::wstring path = tmp.file(L"layout.bin");
    ASSERT_TRUE(w.saveTo(path));
    JFile f;
    f.open(path.c_str(), L"rb");
    layout->IO(f);
  }
};
