// The C-scan window on real windows, drawn from the demo project's
// rotating-probe file: the trigger learned and the file cut into scans through
// the panel, the wire frame where the projection puts it, and rotating,
// picking, prompts and measuring with real mouse input.
#include "rpcgui.h"

// A second definition of this static member in the same program would clash at link time, so this
// file can't be linked together with another test file that defines it.
static TestApplication app("RPC Test");
TestApplication *rpcgui::RpcGui::application = &app;

using namespace rpcgui;

TEST_F(RpcGui, ThePanelCutsTheDemoFileIntoScansAndTheWindowDrawsThem) {
  readAndTrain();
  EXPECT_EQ(80, trig->points_per_scan);
  EXPECT_EQ(80, trig->ave_rev);
  EXPECT_EQ(120, trig->num_marks);
  EXPECT_EQ(120, trig->total_scans);
  // That is 9760 points, two scans more than the 120 in total_scans, so the data set's length must
  // not be used to work out the number of scans.
  EXPECT_EQ(122 * 80, ds->numPoint()) << "every channel resampled to whole scans";
  EXPECT_EQ(122 * 80, ds->chans[1].numPoint());
  ASSERT_EQ(3, trig->coil_list.getCount());
  EXPECT_EQ(1, trig->coil_list[0].coil);

  EXPECT_EQ(49, cscan->shownScans());
  EXPECT_EQ(80, cscan->pointsPerScan());
  EXPECT_GT(count(drawing(), ds->colors[DSET_COLOR_DATA]), 500) << "the wire frame";
  EXPECT_GT(count(drawing(), RGB(255, 0, 0)), 20) << "the current scan and the marker in red";
  EXPECT_EQ(std::wstring(L"Rot: 315.0\u00B0, 20.0\u00B0"), Wide(cscan->getRotLabel()->getText()));
  // The effective diameter became the demo tube's outside diameter: 0.75 lies outside its wall.
  EXPECT_DOUBLE_EQ(trig->tube_od, trig->eff_diameter);
  JString ppi;
  // The expected text is built from the trigger's own figures, so this checks the label's format
  // and that it is up to date, not the figures themselves.
  ppi.set("PPI: Circ %.1f Axial %.1f", trig->curCircPPI(), trig->curAxialPPI());
  EXPECT_EQ(Narrow(ppi), LabelText(cscan->getPpiLabel()));
  EXPECT_EQ("49", Narrow(cscan->getScansPrompt()->getText()));
  EXPECT_EQ("Axial: AVE", Narrow(cscan->getAxialToggle()->getText()));
  EXPECT_EQ("Circ: LINE", Narrow(cscan->getCircToggle()->getText()));
  screen->shot(L"rpc_cscan");

  // Without the measurement pane the drawing takes all the height between the title and the controls.
  int T = cscan->getTitleForm()->Height(), R = cscan->getControlRow()->Height();
  // Y is only comparable with the title's height while the drawing is a direct child of the
  // window; with any other parent, -1 makes the check fail.
  EXPECT_EQ(T, drawing()->getParent() == cscan ? drawing()->Y() : -1);
  EXPECT_EQ(cscan->height() - T - R, drawing()->Height());
  EXPECT_FALSE(cscan->getMeasForm()->isWindowVisible());
  int span = ds->chans[1].span;
  // The span belongs to the data set's channel, so it is put back after the label check and the
  // drawing checks below run with the original one.
  ds->chans[1].span = 248;
  cscan->labelChan();
  EXPECT_EQ("Span:   10", LabelText(cscan->getSpanLabel()));
  ds->chans[1].span = span;


  // The point of the current scan drawn in red where the projection puts it:
  // the front of the tube, in view at the start.
  int row = trig->cur_scan - trig->first_shown, k = trig->cur_point;
  // The displayed scans are indexed from the first one shown, not from the start of the file,
  // which is why first_shown is taken off the current scan.
  Point3d const &p = cscan->displayScans().at(row, k);
  ASSERT_TRUE(p.visible) << "scan row " << row << ", point " << k;
  EXPECT_EQ(RGB(255, 0, 0), pixel(drawing(), p.sx, p.sy));

  // At the pit the scans rise out of the plane.
  ds->scrollTo(60 * 80 + 20, 1);
  // The scroll target 60 * 80 + 20 is point 20 of scan 60, position 4820. The windows need time to
  // recompute and redraw before the points are read.
  Settle(100);
  // Up out of the plane is negative z, so the sign is turned to look for the largest rise.
  double highest = 0;
  RpcScans const &d = cscan->displayScans();
  for (int s = 0; s < d.shownScans(); ++s)
    for (int k = 0; k < d.pointsPerScan(); ++k) highest = std::max(highest, -d.at(s, k).z);
  EXPECT_GT(highest, 50) << "the pit rises";
  screen->shot(L"rpc_pit");
}

TEST_F(RpcGui, ARightDragRotatesAndALeftClickPicksTheCursorIgnoringScanZero) {
  readAndTrain();
  ds->scrollTo(60 * 80 + 20, 1); // at the pit
  Settle(50);
  int W = drawing()->width();
  // The drag goes left by an eighth of the width: -180 degrees times -1/8 gives +22.5, so 315
  // becomes about 337.5. The tolerance of 1 covers the rounding to whole pixels. The height stays
  // at 100, so the elevation must not move.
  Drag(drawing(), W / 2, 100, W / 2 - W / 8, 100, RIGHT, NO_KEYS, 2);
  EXPECT_NEAR(315 + 22.5, cscan->getAzimuth(), 1) << "-180 degrees across the width";
  EXPECT_EQ(20, cscan->getElevation());
  JString rot;
  rot.set("Rot: %3.1f%C, 20.0%C", cscan->getAzimuth(), 0xB0, 0xB0);
  EXPECT_EQ(Wide(rot), Wide(cscan->getRotLabel()->getText()));
  screen->shot(L"rpc_rotated");

  int scan = 0, point = 0;
  ASSERT_TRUE(visiblePoint(scan, point));
  // The point is copied and first_shown saved before the click, because picking moves the cursor
  // and can change what is displayed.
  Point3d const p = cscan->displayScans().at(scan, point);
  int first = trig->first_shown;
  Click(drawing(), p.sx, p.sy, LEFT);
  // A position in the file is the scan times 80 points plus the point within the scan: scan 60,
  // point 20 gives 4820.
  int picked = (cscan->currentScan()) * 80 + cscan->currentPoint();
  EXPECT_EQ(picked, trig->own_position);
  EXPECT_EQ(picked, ds->getCenterPoint()) << "the data set's cursor moves to the pick";
  EXPECT_GE(cscan->currentScan(), first + 1) << "display scan 0 is never picked";
  EXPECT_LT(cscan->currentScan(), first + cscan->shownScans());

  // A middle drag pans; shift with a middle press resets it.
  Drag(drawing(), 100, 100, 130, 90, MIDDLE, NO_KEYS, 2);
  // Panning is counted in pixels of mouse travel: 130 - 100 is 30 across, and 90 - 100 is -10
  // down.
  EXPECT_EQ(30, cscan->getPanX());
  EXPECT_EQ(-10, cscan->getPanY());
  Click(drawing(), 100, 100, MIDDLE, SHIFT);
  EXPECT_EQ(0, cscan->getPanX());
}

TEST_F(RpcGui, PromptsStepTheTriggerOffsetZoomAndScans) {
  readAndTrain();
  JPromptBase *off = cscan->getTrigOffPrompt();
  // The press lands five pixels from the prompt's right edge, where it steps the value. The right
  // button steps down and, as the zoom below shows, the left one steps up.
  Tap(off, off->width() - 5, off->height() / 2, RIGHT);
  EXPECT_EQ(79, trig->trigger_offset) << "wraps from 0 to P - 1";
  EXPECT_EQ(79, cscan->getTriggerOffset());
  // With 80 points to a revolution, an offset of 20 is 20 * 360 / 80 = 90 degrees.
  trig->setTriggerOffset(20);
  Settle(100);
  EXPECT_EQ(std::wstring(L"90\u00B0"), Wide(off->getText())) << "shown as \" 90\" and the degree sign";

  JPromptBase *scans = cscan->getScansPrompt();
  Tap(scans, scans->width() - 5, scans->height() / 2, RIGHT);
  // One step takes off two scans, from 49 to 47, so the count stays odd down to the least, 3.
  EXPECT_EQ(47, trig->num_scans);
  EXPECT_EQ(47, cscan->shownScans());
  Tap(scans, scans->width() - 5, scans->height() / 2, MIDDLE);
  EXPECT_EQ(3, trig->num_scans) << "the middle button sets the least, 3";
  Tap(scans, scans->width() - 5, scans->height() / 2, RIGHT);
  EXPECT_EQ(3, trig->num_scans) << "never below 3";

  JPromptBase *zoom = cscan->getZoomPrompt();
  Tap(zoom, zoom->width() - 5, zoom->height() / 2, LEFT);
  EXPECT_DOUBLE_EQ(1.1, cscan->getZoom());
  // The prompt holds ten times the zoom, so 1.1 reads 11.
  EXPECT_EQ("11", Narrow(zoom->getText()));
}

TEST_F(RpcGui, MeasureModeTracesTheScanAndTheAngleWithCursorsAndExtents) {
  readAndTrain();
  Tap(cscan->getMeasureToggle(), 5, 5, LEFT);
  ASSERT_TRUE(cscan->isMeasureMode());
  JWindow *ax = cscan->getAxialWindow(), *circ = cscan->getCircWindow();
  ASSERT_TRUE(cscan->getMeasForm()->isWindowVisible());
  // The pane takes a fifth of the window's height, cut down to whole pixels.
  EXPECT_EQ(static_cast<int>(cscan->height() * 0.2), cscan->getMeasForm()->Height());

  int w = ax->width(), n = cscan->shownScans();
  // The n scans span the width with n - 1 gaps, so scan i lies at i * w / (n - 1). The division
  // rounds down, and the extra pixel keeps the press from falling just short of the scan meant.
  int x1 = 10 * w / (n - 1) + 1, x2 = 20 * w / (n - 1) + 1;
  // With shift held, the left button places the first cursor of a trace and the right button the
  // second.
  Tap(ax, x1, ax->height() / 2, LEFT, SHIFT);
  Tap(ax, x2, ax->height() / 2, RIGHT, SHIFT);
  EXPECT_EQ(trig->first_shown + 10, cscan->cursor(RpcWindow::AXIAL1).index);
  EXPECT_EQ(trig->first_shown + 20, cscan->cursor(RpcWindow::AXIAL2).index);
  EXPECT_NEAR(0.40, cscan->axialExtent(), 1e-6) << "10 scans of 0.04 inch";
  EXPECT_EQ("Axial Ext.: 0.40", LabelText(cscan->getAxialExtLabel()));

  int cw = circ->width(), p1, px1, p2, px2;
  Tap(circ, cw / 8, circ->height() / 2, LEFT, SHIFT);
  Tap(circ, 3 * cw / 8, circ->height() / 2, RIGHT, SHIFT);
  // The expected points and pixel positions come from the same x values that were pressed, for 80
  // points round the tube; the extent is then worked out from the two pixel positions.
  RpcCircCursor(cw / 8, cw, 80, p1, px1);
  RpcCircCursor(3 * cw / 8, cw, 80, p2, px2);
  EXPECT_EQ(p1, cscan->cursor(RpcWindow::CIRC1).index);
  EXPECT_EQ(p2, cscan->cursor(RpcWindow::CIRC2).index);
  EXPECT_NEAR(RpcCircExtent(px1, px2, cw), cscan->circExtent(), 1e-4);
  EXPECT_GT(count(ax, ds->colors[DSET_COLOR_DATA]), 10) << "the axial trace";
  EXPECT_GT(count(circ, ds->colors[DSET_COLOR_DATA]), 10) << "the circumferential trace";
  EXPECT_GT(count(drawing(), ds->colors[DSET_COLOR_RPC_SHADOW]), 50) << "outside the cursors in shadow";
  screen->shot(L"rpc_measure");

  // A new file forgets the user cursors.
  DataAccessor::resetAllRpcSettings(0);
  // Only the cursors placed by hand are dropped by the reset; the AXIAL_MARK cursor stays visible.
  EXPECT_FALSE(cscan->cursor(RpcWindow::AXIAL1).visible);
  EXPECT_TRUE(cscan->cursor(RpcWindow::AXIAL_MARK).visible);
}

