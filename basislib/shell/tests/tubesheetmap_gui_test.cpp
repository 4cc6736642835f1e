// The tubesheet map on a real window: a click selects the nearest tube, a
// shift-click adds, a click on the only selected tube deselects it; every
// change reaches the map's handlers; the floating identity shows only near a
// tube; printing sends one page "Map" to the test printer.
#include <basislib/tubesheetmap.h>
#include "tubesheetbytes.h"
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Exercises the map by calling its own methods, not by sending it mouse input. Each test gets a
// new main window with the map attached to its form and a nine-tube model, which the map changes
// in place, so results are read from the model's selected flags, last_selected and the window's
// event count. Pending messages are pumped before a tooltip's visibility is judged or a picture
// saved. The static application object serves every test in turn: SetUp gives it the window and
// TearDown takes it back.
static TestApplication app("Tubesheet Map Test");

namespace {

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Tubesheet") {}
  int notices = 0;
  void changed(JWindow *, TubesheetMapEvent *e) {
    if (e->kind == 1) ++notices;
  }
};

// The map is given the address of model, so the model has to outlive it: TearDown deletes the
// window before the fixture's members are destroyed.
class TubesheetGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  TubesheetMap *map = nullptr;
  SteamGen model;
  void SetUp() override {
    RegisterToolkitClasses();
    SmallTubesheet(model);
    // Has to follow SmallTubesheet, which replaces the whole model. Tube 0 is row 1, column 1, the
    // first one added.
    model[0].symbol = L'P';
    model[0].sym_color = RGB(200, 0, 0);
    JArgList list = WindowArgs(20, 20, 320, 240, true);
    main = new Main;
    main->init(nullptr, &list);
    app.setMainWindow(main);
    map = MakeTubesheetMap(main->mainForm(), nullptr);
    main->mainForm()->attachForm(map, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    // Connected before set(), so a kind 1 event raised while the model loads would also be counted
    // and upset the exact totals below.
    map->addEventHandler(new TubesheetMapHandler<Main>(main, &Main::changed));
    main->configureAll(false);
    main->show(true);
    Settle();
    map->set(&model);
    Settle();
  }
  void TearDown() override {
    // The application lets go of the window first, so that it is not left with a pointer to a
    // deleted object.
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
  // Uses the map's current view, so a point has to be taken anew once the scale or origin changes.
  JPOINT at(int row, int col) {
    Tube const &t = model[model.findTube(row, col, 0)];
    return JPOINT(map->X_to_x(t.center.x), map->Y_to_y(t.center.y));
  }
};

} // namespace

TEST_F(TubesheetGui, ClicksSelectAddAndDeselect) {
  EXPECT_GT(map->getFitScale(), 0);
  map->selectTube(map->nearestTube(at(2, 2)), false, false);
  map->selectTube(map->nearestTube(at(1, 3)), true, false); // shift held
  EXPECT_TRUE(model[model.findTube(2, 2, 0)].selected);
  EXPECT_TRUE(model[model.findTube(1, 3, 0)].selected);
  // Two tubes are selected here, and the plain click clears both instead of keeping the one
  // clicked.
  map->selectTube(map->nearestTube(at(2, 2)), false, false); // plain click on a selected tube
  EXPECT_FALSE(model[model.findTube(2, 2, 0)].selected);
  EXPECT_FALSE(model[model.findTube(1, 3, 0)].selected);
  EXPECT_EQ(model.last_selected, -1);
  map->selectTube(map->nearestTube(at(1, 3)), false, false);
  EXPECT_TRUE(model[model.findTube(1, 3, 0)].selected);
  map->selectTube(map->nearestTube(at(1, 3)), false, false); // the only selected tube: deselected
  EXPECT_FALSE(model[model.findTube(1, 3, 0)].selected);
  EXPECT_EQ(model.last_selected, -1);
  // One event for each of the five selectTube calls, deselections included.
  EXPECT_EQ(main->notices, 5);
  // Takes the index of a tube in the row, not a row number, and raises a single event for the
  // whole row.
  map->selectRow(model.findTube(2, 1, 0), true, false);
  PumpPending();
  SaveWindowBmp(map->getWindow(), L"tubesheetmap");
  EXPECT_EQ(main->notices, 6);
}

TEST_F(TubesheetGui, ArrowKeyMovesTheSelection) {
  map->selectTube(model.findTube(2, 2, 0), false, false);
  KeyboardEvent key;
  key.kind = Event::KIND_KEY_DOWN;
  key.key = VK_RIGHT;
  key.modifiers = 0;
  // Despite its name this call also moves the selection, as the next two checks show.
  EXPECT_EQ(map->getArrowTube(&key), model.findTube(2, 3, 0));
  EXPECT_TRUE(model[model.findTube(2, 3, 0)].selected);
  EXPECT_FALSE(model[model.findTube(2, 2, 0)].selected);
}

TEST_F(TubesheetGui, FloatingIdentityOnlyNearATube) {
  ASSERT_TRUE(TubesheetMap::setUseToolTip(1));
  map->createToolTip();
  ASSERT_NE(map->getToolTip(), nullptr);
  map->trackToolTip(at(2, 2));
  PumpPending();
  EXPECT_TRUE(IsWindowVisible(map->getToolTip()));
  JPOINT between = at(2, 2);
  between.x += static_cast<int>(map->getView().scale * 0.5);
  between.y += static_cast<int>(map->getView().scale * 0.5); // 0.71 units from every tube: beyond the 0.5 diameter
  map->trackToolTip(between);
  PumpPending();
  EXPECT_FALSE(IsWindowVisible(map->getToolTip()));
  map->destroyToolTip();
  // The setting is static and outlasts this map, so it is switched off for the tests that follow.
  TubesheetMap::setUseToolTip(0);
}

TEST_F(TubesheetGui, ZoomStopsAtItsLimit) {
  BoxRecorder boxes;
  double before = map->getView().scale;
  EXPECT_TRUE(map->zoom(1.3, at(2, 2)));
  EXPECT_DOUBLE_EQ(map->getView().scale, before * 1.3);
  EXPECT_EQ(map->X_to_x(2), at(2, 2).x); // the point under the cursor stays
  // Thirty steps would enlarge the view about 2600 times; the bound makes a zoom without a limit
  // fail below instead of looping forever.
  for (int i = 0; i < 30 && map->zoom(1.3, at(2, 2)); ++i) {
  }
  EXPECT_FALSE(map->zoom(1.3, at(2, 2)));
}

TEST_F(TubesheetGui, PrintsOnePageNamedMap) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // Has to exist before print() is called, since it is what answers the Print dialog with OK.
  DialogDriver printDialog(L"Print", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
  map->print();
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"Map", 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"tubesheetmap_print", {}));
  RemovePdfs(pdfs);
}
