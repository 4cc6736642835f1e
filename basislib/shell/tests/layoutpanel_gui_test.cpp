// Screens on real windows: every screen's form lives hidden in the layout
// panel, showing one (also while the panel itself is hidden) hides the one
// shown before, the shown form fills the panel and resizing reaches only it,
// windows are remade and destroyed with their layouts, and a screen file that
// names a type no plug-in registers leaves empty screens and a warning line.
#include <basislib/layoutlist.h>
#include <basislib/layoutpanel.h>
#include "layoutbytes.h"
#include "layouttypes.h"
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Layout Panel Test");

namespace {

ValueType plain("Plain", 0);
JString const TEST_LAYOUT("Test Layout");
COLORREF const COLORS[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(230, 200, 0)};

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Screens") {}
};

class LayoutPanelGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  LayoutPanel *panel = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterToolkitClasses();
    LayoutType::LoadDLL();
    JArgList list = WindowArgs(30, 30, 360, 240, true);
    main = new Main;
    main->init(nullptr, &list);
    app.setMainWindow(main);
    panel = MakeLayoutPanel(main->mainForm(), nullptr);
    main->mainForm()->attachForm(panel, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    main->show(true);
    Settle();
  }
  void TearDown() override {
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    Lay.setIndex(0);
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }

  // Screens 1 to n of the test layout type in their colours, their forms
  // made hidden in the panel as the main window makes them.
  void makeScreens(int n) {
    for (int i = 0; i < n; ++i) {
      Lay[i] = LayoutType::MakeLayout(TEST_LAYOUT);
      ASSERT_NE(nullptr, Lay[i]);
      Lay[i]->name.set("Screen %d", i + 1);
      setColor(Lay[i], COLORS[i]);
      makeWindows(Lay[i]);
    }
  }
  void makeWindows(Layout *l) {
    JArgList hidden;
    hidden.add(WA_BORDERWIDTH, 1);
    hidden.add(WA_IS_MAPPED, false);
    l->createWindows(panel, &hidden);
  }
  // The test layout's colour goes through its own record: version, colour, counts.
  static void setColor(Layout *l, COLORREF color) {
    TempDir tmp;
    ByteWriter w;
    w.i32(1).u32(color).i32(1).i32(2);
    w.saveTo(tmp.file(L"rec.bin"));
    JFile f;
    f.open(tmp.file(L"rec.bin").c_str(), L"rb");
    l->IO(f);
  }
  int mappedCount() {
    int n = 0;
    for (int i = 0; i < panel->numChild(); ++i) n += panel->child(i)->isMapped();
    return n;
  }
  // Away from the label's text in the middle.
  COLORREF panelColor() { return PixelOn(panel, 12, 12); }
  // What the screen shows at a point of the window's client area, children included.
  static COLORREF PixelOn(JWindow *w, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(w->getWindow(), &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
  }
};

} // namespace

TEST_F(LayoutPanelGui, ShowingAScreenHidesTheOneShownBefore) {
  makeScreens(4);
  EXPECT_EQ(4, panel->numChild());
  EXPECT_EQ(0, mappedCount());
  EXPECT_EQ(0, Lay.showLayout(2));
  Settle();
  EXPECT_TRUE(Lay[2]->form->isMapped());
  EXPECT_EQ(1, mappedCount());
  EXPECT_EQ(COLORS[2], panelColor());

  EXPECT_EQ(2, Lay.showLayout(0));
  Settle();
  EXPECT_FALSE(Lay[2]->form->isMapped());
  EXPECT_FALSE(IsWindowVisible(Lay[2]->form->getWindow()));
  EXPECT_TRUE(IsWindowVisible(Lay[0]->form->getWindow()));
  EXPECT_EQ(1, mappedCount());
  EXPECT_EQ(COLORS[0], panelColor());
  EXPECT_FALSE(SaveWindowBmp(main->getWindow(), L"layout_panel_screen1").empty());
}

TEST_F(LayoutPanelGui, ShownFormFillsThePanelAndResizingReachesOnlyIt) {
  makeScreens(3);
  Lay.showLayout(1);
  Settle();
  EXPECT_EQ(panel->width(), Lay[1]->form->Width());
  EXPECT_EQ(panel->height(), Lay[1]->form->Height());

  main->resizeClient(480, 320);
  main->configureAll(false);
  Settle();
  ASSERT_GT(panel->width(), 360 - 20);
  EXPECT_EQ(panel->width(), Lay[1]->form->Width());
  EXPECT_EQ(panel->height(), Lay[1]->form->Height());
  EXPECT_NE(panel->width(), Lay[0]->form->Width());
  EXPECT_NE(panel->height(), Lay[0]->form->Height());
  EXPECT_EQ(COLORS[1], PixelOn(panel, panel->width() - 10, panel->height() - 10));
}

TEST_F(LayoutPanelGui, SwitchingWorksWhileThePanelIsHidden) {
  makeScreens(3);
  panel->show(false);
  Settle();
  Lay.showLayout(2);
  EXPECT_TRUE(Lay[2]->form->isMapped());
  Lay.showLayout(1);
  EXPECT_TRUE(Lay[1]->form->isMapped());
  EXPECT_FALSE(Lay[2]->form->isMapped());
  EXPECT_EQ(1, mappedCount());
  EXPECT_EQ(panel->width(), Lay[1]->form->Width());
  panel->show(true);
  Settle();
  EXPECT_EQ(COLORS[1], panelColor());
}

TEST_F(LayoutPanelGui, InvalidScreenMakesNoWindows) {
  Lay[0] = LayoutType::MakeLayout(TEST_LAYOUT); // no name
  makeWindows(Lay[0]);
  EXPECT_EQ(nullptr, Lay[0]->form);
  EXPECT_EQ(0, panel->numChild());
  EXPECT_EQ(0, Lay.showLayout(0)); // nothing to show, nothing breaks
}

TEST_F(LayoutPanelGui, ShowHandlerHearsTheFormShownAndHidden) {
  auto *a = Make(plain, "A", 1);
  auto *b = Make(plain, "B", 2);
  Lay[0] = a;
  Lay[1] = b;
  makeWindows(a);
  makeWindows(b);
  Lay.showLayout(0);
  Lay.showLayout(1);
  EXPECT_EQ((std::vector<bool>{true, false}), a->shows);
  EXPECT_EQ((std::vector<bool>{true}), b->shows);
}

TEST_F(LayoutPanelGui, RemakeReplacesTheFormAndAnInvalidScreenLosesIt) {
  makeScreens(2);
  Lay.showLayout(0);
  Settle();
  HWND old = Lay[0]->form->getWindow();
  setColor(Lay[0], COLORS[3]);
  Lay[0]->remakeLayout(panel);
  Settle();
  ASSERT_NE(nullptr, Lay[0]->form);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(2, panel->numChild());
  EXPECT_TRUE(Lay[0]->form->isMapped());
  EXPECT_EQ(GetWindow(panel->getWindow(), GW_CHILD), Lay[0]->form->getWindow()) << "raised to the top";
  EXPECT_EQ(COLORS[3], panelColor());

  Lay[0]->name.clear();
  HWND remade = Lay[0]->form->getWindow();
  Lay[0]->remakeLayout(panel);
  EXPECT_EQ(nullptr, Lay[0]->form);
  EXPECT_FALSE(IsWindow(remade));
  EXPECT_EQ(1, panel->numChild());
}

TEST_F(LayoutPanelGui, WindowsGoWithTheirLayoutAndACopyHasNone) {
  makeScreens(2);
  HWND first = Lay[0]->form->getWindow();
  {
    Layout copy(*Lay[0]);
    EXPECT_EQ(nullptr, copy.form);
    EXPECT_EQ(Lay[0]->name, copy.name);
  }
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(2, panel->numChild());
  delete Lay[0];
  Lay[0] = nullptr;
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(1, panel->numChild());
  // A form destroyed with its parent is forgotten by its layout.
  Layout *second = Lay[1];
  delete panel;
  panel = nullptr;
  EXPECT_EQ(nullptr, second->form);
}

TEST_F(LayoutPanelGui, UnknownScreenTypeLeavesEmptyScreensAndOneWarningLine) {
  TempDir tmp;
  auto screens = layoutbytes::Screens({{L"Plain", L"One", 1}, {L"Gone Away", L"Two", 2}, {L"Plain", L"Three", 3}});
  layoutbytes::ScreenFile(screens).saveTo(tmp.file(L"layouts.scr"));
  uint64_t mark = LogMark();
  EXPECT_TRUE(Lay.load(tmp.jfile(L"layouts.scr"), false));
  Settle();
  EXPECT_EQ(0u, boxes.count());
  ASSERT_NE(nullptr, Lay[0]);
  EXPECT_EQ(nullptr, Lay[1]);
  EXPECT_EQ(nullptr, Lay[2]);
  std::string log = LogSince(mark);
  EXPECT_NE(std::string::npos,
            log.find("WARNING(02-1230) Layout type \"Gone Away\" is not installed: screens 2 to 16 are empty."))
      << log;
  EXPECT_EQ(0, Lay.showLayout(1));
  // Wide enough for the warning line, which the picture shows whole.
  main->resizeClient(640, 240);
  main->configureAll(false);
  EXPECT_FALSE(SaveWindowBmp(main->getWindow(), L"layout_missing_type").empty());
}
