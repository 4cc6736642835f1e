// The history dialog of dbms on real windows over the demo project's
// database with rows of the test's own: the empty dialog with its caption and
// keep count, a fetch shown with its cells and colours, the clicks on the
// filters (USE cells and titles, the mode toggles, a Ctrl-drag of an outage),
// the thresholds stepped with wrap, the title sorts, OK asking for a file
// after a fetch and storing "history.opt" byte for byte, and an opened file
// written back in place.
#include "historydialog.h"

using namespace historydialog;
using namespace repairhistorybytes;

namespace {

// Drives TolvaranHistoryDlg with menu commands and mouse input, and compares what it shows, keeps
// and stores with fixed results. A test first prepares the report table, the options or a history
// file, then hands run() a list of steps. A step that returns false is tried again at a later
// timer tick; true moves on to the next. Posted input is handled only after its step has returned,
// so its effect is read in a following step. Steps write into captured locals, and the
// expectations on these come after run().
class HistoryDialog : public Ground {};

// The fall outage always comes first, the flags say which are selected. The order matters as much
// as the flags: KEEP_LATEST_SELECTED_OUTAGE takes the lowest selected row as the latest.
std::vector<Outage> TwoOutages(bool fall, bool spring) { return {{L"2022 FALL", fall}, {L"2024 SPRING", spring}}; }

} // namespace

TEST_F(HistoryDialog, OpensOnAnEmptyDatabaseAndCancelAsksNothing) {
  // The stored outage "2010 FALL" has no report row, as nothing is seeded here, so the dialog must
  // drop it from its table. The 2 is the stored mode and should set the third toggle.
  writeOptions(HistoryOptionsFile(L"history\\tolvaran\\old.hst", 2, {{L"2010 FALL", true}}, {}));
  // Read before the dialog runs, so that the comparison at the end shows that Cancel wrote
  // nothing.
  std::vector<uint8_t> stored = ReadFileBytes(file(L"config\\dbms\\history.opt"));
  // The counts start at -1 because 0 is the expected result: a step that never filled them in
  // would otherwise pass.
  struct {
    std::string caption, keep;
    int outages = -1, defects = -1, rows = -1;
    std::vector<bool> toggles;
    std::vector<std::string> titles;
  } seen;
  ASSERT_TRUE(run({[&] {
    TolvaranHistoryDlg *d = Shown();
    // There is no dialog yet at this tick; false asks for another try.
    if (!d) return false;
    seen.caption = CaptionOf(d);
    seen.keep = KeepCount(d);
    seen.outages = d->getOutageTable()->numRow();
    seen.defects = d->getDefectTable()->numRow();
    seen.rows = d->getHistoryTable()->numRow();
    for (int mode = 0; mode < 3; ++mode) seen.toggles.push_back(d->getModeToggle(mode)->isSet());
    JTableWin *t = d->getHistoryTable();
    for (int c = 0; c < t->numCol(); ++c) seen.titles.push_back(Narrow(t->fieldTitle(c)));
    WaitForPaint(d->getWindow());
    SaveWindowBmp(d->getWindow(), L"dbms_history_empty");
    PostClick(d->getCancelButton());
    return true;
  }}));
  EXPECT_EQ(seen.caption, "History DBMS - Site: DMO Comp: SG-A");
  EXPECT_EQ(seen.keep, "      0 of 0");
  EXPECT_EQ(seen.outages, 0) << "the stored outage is no longer in the report table";
  EXPECT_EQ(seen.defects, 0);
  EXPECT_EQ(seen.rows, 0);
  EXPECT_EQ(seen.toggles, (std::vector<bool>{false, false, true})) << "the stored mode";
  // The second and third titles come from SG and follow its names for row and column; the other
  // seventeen are fixed texts.
  std::vector<std::string> titles = {"ENTRY", Narrow(SG.row_name), Narrow(SG.col_name), "VOLTS", "DEG", "IND", "PCNT",
                                     "CHAN", "LOCATION", "EXTENT", "DATE", "OUTAGE", "KEEP", "PROBE", "SIZE", "CAL",
                                     "LEG", "ANALYST", "OPER"};
  EXPECT_EQ(seen.titles, titles) << "the demo model has no sections";
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(status(), "History unchanged.");
  EXPECT_EQ(ReadFileBytes(file(L"config\\dbms\\history.opt")), stored);
}

// The fetched entries with their cells: texts, the shading of alternate tubes,
// odd outages in light cyan and kept entries in green.
TEST_F(HistoryDialog, AFetchShowsTheEntriesWithTheirCellsAndColours) {
  seed(goldenhistory::Rows());
  // With every outage kept, only the switched-off NDD filter removes entries: two of the six rows
  // are NDD, which gives the "4 of 6" below.
  writeOptions(HistoryOptionsFile(L"", KEEP_ALL_OUTAGES, {}, {{L"NDD", 0, -0.01, -1, false}}));
  struct {
    std::string fetchMessage, keep, caption;
    std::vector<std::vector<std::string>> cells;
    COLORREF keepYes = 0, keepNo = 0, shaded = 0, plain = 0, oddOutage = 0, useYes = 0;
  } seen;
  ASSERT_TRUE(run({[&] {
    TolvaranHistoryDlg *d = Shown();
    if (!d) return false;
    // Called directly instead of clicked, so the fetch is finished when the next lines read the
    // message and the table.
    d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
    seen.fetchMessage = MessageText(d);
    seen.keep = KeepCount(d);
    seen.caption = CaptionOf(d);
    JTableWin *t = d->getHistoryTable();
    for (int r = 0; r < t->numRow(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < t->numCol(); ++c) row.push_back(CellText(t, r, c));
      seen.cells.push_back(row);
    }
    WaitForPaint(d->getWindow());
    int keep = d->columnOfField(TolvaranHistoryDlg::F_KEEP);
    int outage = d->columnOfField(TolvaranHistoryDlg::F_OUTAGE);
    int volts = d->columnOfField(TolvaranHistoryDlg::F_VOLTS);
    // Rows 0 to 2 belong to the first tube, 2/5: the spring PCT entry, which is kept, the fall NDD
    // entry, which is not, and the fall PCT entry of its second outage. Row 3 is the DSI entry of
    // the second tube, 4/10. The rows picked here rest on that order.
    seen.keepYes = CellColour(t, 0, keep);
    seen.keepNo = CellColour(t, 1, keep);
    seen.plain = CellColour(t, 0, volts);
    seen.shaded = CellColour(t, 3, volts);
    seen.oddOutage = CellColour(t, 2, outage);
    seen.useYes = CellColour(d->getDefectTable(), 0, 5);
    SaveWindowBmp(d->getWindow(), L"dbms_history_fetched");
    // The answer is set before the click is posted, since the question comes up while the click is
    // handled, after this step has returned.
    boxes.answer(IDNO);
    PostClick(d->getCancelButton());
    return true;
  }}));
  // Only the fixed first eleven characters are compared; the measured time after them differs from
  // run to run.
  EXPECT_EQ(seen.fetchMessage.substr(0, 11), "Fetch time=");
  EXPECT_EQ(seen.keep, "      4 of 6");
  EXPECT_EQ(seen.caption, "History DBMS - Site: DMO Comp: SG-A");
  // A wrong number of rows ends the test here, as the checks below index up to row 3.
  ASSERT_EQ(seen.cells.size(), 6u);
  std::vector<std::string> first = {"      1", "  2", "  5", "0.62", " 95\xB0", "", " 27%", "1", "02H +0.50",
                                    "TEH TEC", "01/02/2023", "2024 SPRING", "YES", "A-720-M", "720", "  1", "INLET",
                                    "AN", "OP"};
  EXPECT_EQ(seen.cells[0], first);
  EXPECT_EQ(seen.cells[1][5], "NDD");
  EXPECT_EQ(seen.cells[1][12], "NO");
  EXPECT_EQ(seen.cells[3][8], "01H -1.00 TO 02H +2.00") << "an extended indication";
  EXPECT_EQ(seen.cells[3][5], "DSI");
  EXPECT_EQ(seen.keepYes, RGB(0, 255, 0));
  EXPECT_EQ(seen.keepNo, RGB(255, 255, 255));
  EXPECT_EQ(seen.plain, RGB(255, 255, 255));
  EXPECT_EQ(seen.shaded, RGB(233, 233, 233)) << "the second tube is shaded";
  EXPECT_EQ(seen.oddOutage, RGB(128, 255, 255)) << "the tube's second outage";
  EXPECT_EQ(seen.useYes, RGB(0, 255, 0));
  // Cancel after a fetch asks; No leaves everything.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
}

// The USE cells and titles, the mode toggles and a Ctrl-drag of an outage,
// each followed by the filters.
TEST_F(HistoryDialog, FilterClicksKeepTheEntriesTheyChoose) {
  seed(goldenhistory::Rows());
  // Starts with only the fall outage selected and NDD off. The 0.5 volts asked of DSI do not drop
  // its entry, which has 1.10.
  writeOptions(HistoryOptionsFile(L"", KEEP_LATEST_SELECTED_OUTAGE, TwoOutages(true, false),
                                  {{L"NDD", 0, -0.01, -1, false}, {L"DSI", 0, 0.5, -1, true}}));
  std::vector<std::string> kept;
  std::string dragMessage;
  std::vector<std::string> order;
  bool dragged = false, dragging = false;
  ASSERT_TRUE(run({[&] {
                     TolvaranHistoryDlg *d = Shown();
                     if (!d) return false;
                     d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
                     kept.push_back(Kept(d));
                     PostCellClick(d->getOutageTable(), 1, 2); // 2024 SPRING selected too
                     return true;
                   },
                   [&] {
                     // The steps' timer ticks on while the drag is waited for: those ticks wait.
                     if (dragging) return false;
                     // Set before the mouse moves and never reset: this step pumps messages while
                     // it waits, and a tick arriving then must not start a second drag.
                     dragging = true;
                     TolvaranHistoryDlg *d = Shown();
                     // The result of the cell click posted by the step before.
                     kept.push_back(Kept(d));
                     // Ctrl-drag the first outage onto the last row.
                     JTableWin *t = d->getOutageTable();
                     POINT from = CellOnScreen(t, 0, 0), to = CellOnScreen(t, 1, 0);
                     // Ctrl goes down before the button and comes up after it, so that it is held
                     // for the whole drag.
                     KeyDown(VK_CONTROL);
                     MouseTo(from.x, from.y);
                     MouseButton(0, true);
                     MouseTo(to.x, to.y);
                     MouseButton(0, false);
                     KeyUp(VK_CONTROL);
                     // The drag has to be handled within this step, because the order and the kept
                     // entries are read right below. The wait ends once the spring outage stands
                     // in the first row.
                     dragged = PumpUntil([&] { return d->options.outages[0].outage == "2024 SPRING"; });
                     for (int i = 0; i < d->options.outages.getCount(); ++i)
                       order.push_back(Narrow(d->options.outages[i].outage));
                     kept.push_back(Kept(d));
                     PostTitleClick(t, 2); // the USE title: all off (the first was on)
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     kept.push_back(Kept(d));
                     PostCheck(d->getModeToggle(KEEP_ALL_OUTAGES));
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     // The toggle click may not have been handled yet. The test for it comes
                     // before anything is recorded, so a repeated step adds no extra element to
                     // kept.
                     if (d->options.outageMode != KEEP_ALL_OUTAGES) return false;
                     kept.push_back(Kept(d));
                     // Goes into the same list as the kept entries and becomes kept[5]: setting
                     // one mode has to clear the other two.
                     kept.push_back(d->getModeToggle(0)->isSet() || d->getModeToggle(1)->isSet() ? "others on"
                                                                                                   : "one on");
                     PostCellClick(d->getDefectTable(), 2, 5); // NDD used again
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     kept.push_back(Kept(d));
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  // The steps add 1, 2, 1, 2 and 1 texts; the indices below depend on all seven being there.
  ASSERT_EQ(kept.size(), 7u);
  EXPECT_EQ(kept[0], "2/5 2022 FALL PCT; 7/3 2022 FALL DNT; ") << "mode 0 with the fall outage only";
  // With both outages selected, the lower one, spring, decides for each tube that has it. Tube 7/3
  // has only an NDD entry in spring and NDD is off, so the tube keeps nothing: its fall DNT entry
  // does not step in.
  EXPECT_EQ(kept[1], "2/5 2024 SPRING PCT; 4/10 2024 SPRING DSI; ") << "the spring outage stands lower";
  EXPECT_TRUE(dragged);
  EXPECT_EQ(order, (std::vector<std::string>{"2024 SPRING", "2022 FALL"}));
  // After the drag fall is the lowest. Tubes 2/5 and 7/3 keep their fall entries, and tube 4/10,
  // which has no fall entry, falls back to its spring DSI.
  EXPECT_EQ(kept[2], "2/5 2022 FALL PCT; 4/10 2024 SPRING DSI; 7/3 2022 FALL DNT; ")
      << "the fall outage, now lowest, is kept wherever a tube has it";
  EXPECT_EQ(kept[3], "") << "no outage selected";
  // Keeping all outages ignores the selection, which is still empty here; only the two NDD entries
  // are left out.
  EXPECT_EQ(kept[4], "2/5 2024 SPRING PCT; 2/5 2022 FALL PCT; 4/10 2024 SPRING DSI; 7/3 2022 FALL DNT; ");
  EXPECT_EQ(kept[5], "one on");
  EXPECT_EQ(kept[6], "2/5 2024 SPRING PCT; 2/5 2022 FALL NDD; 2/5 2022 FALL PCT; 4/10 2024 SPRING DSI; 7/3 2024 "
                     "SPRING NDD; 7/3 2022 FALL DNT; ");
}

// VOLTS steps by 0.01 (Shift 0.10, Ctrl 1.00, both 10.00) between -0.01 and
// 100 with wrap, PCNT by 1 between -1 and 100; the middle button empties.
TEST_F(HistoryDialog, ThresholdsStepWithWrap) {
  seed(goldenhistory::Rows());
  // No defect filter is stored, so the fetch builds the list itself with every code in use, and
  // all six entries are kept until a threshold drops one.
  writeOptions(HistoryOptionsFile(L"", KEEP_ALL_OUTAGES, {}, {}));
  // One press on a threshold cell, with the start values it steps from and the text expected after
  // it. A start of -0.01 volts or -1 percent means no threshold and shows as an empty cell, so one
  // step up from -0.01 gives ">= 0.00", which is a threshold. Shift on 99.99 would give 100.09,
  // beyond 100, and wraps round to empty; a right click on an empty cell wraps the other way to
  // 100.00. The modifier keys travel in the message's own flags, no key is pressed.
  struct Case {
    char const *what;
    int col; // 3 VOLTS, 4 PCNT
    UINT down, up;
    WPARAM keys;
    double startVolts;
    int startPcnt;
    char const *text;
  } const cases[] = {
      {"left", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 0.5, -1, ">= 0.51"},
      {"Shift", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT, 0.5, -1, ">= 0.60"},
      {"Ctrl", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_CONTROL, 0.5, -1, ">= 1.50"},
      {"Shift and Ctrl", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT | MK_CONTROL, 0.5, -1, ">= 10.50"},
      {"from none up", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, -0.01, -1, ">= 0.00"},
      {"wrap at the top", 3, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT, 99.99, -1, ""},
      {"right down", 3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 0.5, -1, ">= 0.49"},
      {"right wraps to the top", 3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0, -0.01, -1, ">= 100.00"},
      {"middle empties", 3, WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 7.25, -1, ""},
      {"pcnt left", 4, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, -0.01, 20, ">= 21%"},
      {"pcnt Shift", 4, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT, -0.01, 20, ">= 30%"},
      {"pcnt wrap", 4, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_CONTROL, -0.01, 20, ""},
      {"pcnt middle", 4, WM_MBUTTONDOWN, WM_MBUTTONUP, 0, -0.01, 35, ""},
  };
  std::vector<std::string> texts;
  std::vector<int> kept;
  std::vector<TickSteps::Step> steps;
  steps.push_back([&] {
    TolvaranHistoryDlg *d = Shown();
    if (!d) return false;
    d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
    return true;
  });
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    // The index is captured by value because the steps run after this loop has ended; the arrays
    // and lists outlive run() and are captured by reference.
    steps.push_back([&, i] {
      Case const &c = cases[i];
      TolvaranHistoryDlg *d = Shown();
      // Both thresholds are set for each case, so no case depends on what the one before left
      // behind. Writing the fields applies no filter; the press does that after stepping the
      // value.
      DefectFilter &f = d->options.defects[1]; // DSI, 1.10 volts, 0 percent
      f.minVolts = c.startVolts;
      f.minPcnt = c.startPcnt;
      PostCellPress(d->getDefectTable(), 1, c.col, c.down, c.up, c.keys);
      return true;
    });
    // A timer tick comes only once the posted presses have been handled.
    steps.push_back([&, i] {
      TolvaranHistoryDlg *d = Shown();
      texts.push_back(CellText(d->getDefectTable(), 1, cases[i].col));
      kept.push_back(CountKept(d->entries));
      return true;
    });
  }
  steps.push_back([&] {
    boxes.answer(IDNO);
    PostClick(Shown()->getCancelButton());
    return true;
  });
  ASSERT_TRUE(run(steps));
  ASSERT_EQ(texts.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], cases[i].text) << cases[i].what;
  // The indices are positions in the case table: 3 is "Shift and Ctrl", 0 is "left" and 9 is "pcnt
  // left". A case inserted before them moves them.
  EXPECT_EQ(kept[3], 5) << "10.50 volts drop the DSI entry of 1.10";
  // A threshold of 0.51 is still below the DSI entry's 1.10, so nothing is dropped.
  EXPECT_EQ(kept[0], 6);
  EXPECT_EQ(kept[9], 5) << "21 percent drop the DSI entry of 0";
}

namespace {

// Reads the name shown in a file dialog, from control 1148 if the dialog has it and shows it,
// otherwise from control 1152.
std::wstring FileNameField(HWND dialog) {
  HWND combo = GetDlgItem(dialog, 1148);
  if (combo && IsWindowVisible(combo)) {
    // Zeroed, so that a failed read returns an empty name.
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(combo, text, MAX_PATH);
    return text;
  }
  return GetItemText(dialog, 1152);
}

} // namespace

// A title sort orders by its key and says so; the shading stays that of the
// default order, and the next filter change brings the default order back.
TEST_F(HistoryDialog, TitleSortsAndTheNextFilterRestoresTheOrder) {
  seed(goldenhistory::Rows());
  writeOptions(HistoryOptionsFile(L"", KEEP_ALL_OUTAGES, {}, {}));
  std::vector<std::string> messages, firstRows;
  std::vector<int> sortKeys;
  // Describes the first entry as row/column, code and tube number, for example "4/10 DSI t1". The
  // tube number is the one given in the default order; seeing t1 or t2 in first place shows that a
  // sort leaves it alone.
  auto firstRow = [](TolvaranHistoryDlg *d) {
    HistoryEntry const &e = d->entries[0];
    return std::to_string(e.row) + "/" + std::to_string(e.col) + " " + Narrow(e.defect) + " t" +
           std::to_string(e.tube_seq);
  };
  ASSERT_TRUE(run({[&] {
                     TolvaranHistoryDlg *d = Shown();
                     if (!d) return false;
                     d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
                     firstRows.push_back(firstRow(d));
                     PostTitleClick(d->getHistoryTable(), d->columnOfField(TolvaranHistoryDlg::F_VOLTS), WM_LBUTTONDOWN,
                                    WM_LBUTTONUP);
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     messages.push_back(MessageText(d));
                     firstRows.push_back(firstRow(d));
                     // The key goes to 6 for VOLTS and to 4 for IND, stays 4 after the click on
                     // LOCATION, and is 0 again once the filters have run.
                     sortKeys.push_back(d->sortKey);
                     PostTitleClick(d->getHistoryTable(), d->columnOfField(TolvaranHistoryDlg::F_IND));
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     firstRows.push_back(firstRow(d));
                     sortKeys.push_back(d->sortKey);
                     PostTitleClick(d->getHistoryTable(), d->columnOfField(TolvaranHistoryDlg::F_LOCATION));
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     // Read after the click on LOCATION, which does not sort, so the text of the
                     // last sort is still expected.
                     messages.push_back(MessageText(d));
                     firstRows.push_back(firstRow(d));
                     sortKeys.push_back(d->sortKey);
                     PostCellClick(d->getDefectTable(), 0, 5); // a filter change
                     return true;
                   },
                   [&] {
                     TolvaranHistoryDlg *d = Shown();
                     firstRows.push_back(firstRow(d));
                     sortKeys.push_back(d->sortKey);
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  EXPECT_EQ(messages, (std::vector<std::string>{"Done sorting history.", "Done sorting history."}));
  EXPECT_EQ(firstRows, (std::vector<std::string>{"2/5 PCT t0", "4/10 DSI t1", "7/3 DNT t2", "7/3 DNT t2",
                                                 "2/5 PCT t0"}))
      << "volts downwards, then codes upwards; LOCATION does not sort; the filter change sorts back";
  EXPECT_EQ(sortKeys, (std::vector<int>{6, 4, 4, 0}));
}

// OK after a fetch asks for a file with the default path preset, writes the
// kept entries and "history.opt" (byte for byte) and reports it on the main
// window; an opened file is then written back in place by Save.
TEST_F(HistoryDialog, OkAfterAFetchAsksForAFileAndStoresTheOptions) {
  seed(goldenhistory::Rows());
  // The stored path should come up as the preset name. The selection of spring alone has no effect
  // while all outages are kept, but it has to come back unchanged in the stored options.
  writeOptions(HistoryOptionsFile(L"history\\tolvaran\\project.hst", KEEP_ALL_OUTAGES, TwoOutages(false, true),
                                  {{L"NDD", 0, -0.01, -1, false}}));
  std::wstring preset;
  bool choosing = false;
  ASSERT_TRUE(run({[&] {
    if (choosing) return false;
    TolvaranHistoryDlg *d = Shown();
    if (!d) return false;
    // Set before the file dialog opens, because its message loop lets the timer tick on and this
    // step would otherwise fetch and ask again.
    choosing = true;
    d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
    // Made before okHandler(), which does not return until the file dialog has been answered.
    DialogDriver save(L"", [&](HWND dialog) {
      preset = FileNameField(dialog);
      PressButton(dialog, IDOK);
    });
    d->okHandler();
    // Waits for the driver to finish before preset is used and the step ends.
    save.join();
    return true;
  }}));
  EXPECT_EQ(Narrow(preset), "project.hst");
  std::wstring hst = file(L"history\\tolvaran\\project.hst");
  EXPECT_EQ(ReadFileBytes(hst), goldenhistory::File().get()) << "the golden history";
  EXPECT_EQ(status(), "History stored to \"history\\tolvaran\\project.hst\".");
  // The fetch fills in the entry counts, 1, 1, 2 and 2, which add up to the six rows. NDD keeps
  // its stored thresholds and stays off; the other three codes were not in the stored list and are
  // added in use.
  EXPECT_EQ(ReadFileBytes(file(L"config\\dbms\\history.opt")),
            HistoryOptionsFile(L"history\\tolvaran\\project.hst", KEEP_ALL_OUTAGES, TwoOutages(false, true),
                               {{L"DNT", 1}, {L"DSI", 1}, {L"NDD", 2, -0.01, -1, false}, {L"PCT", 2}})
                .get());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(HistoryDialog, AnOpenedFileIsWrittenBackInPlace) {
  // CreateDirectoryW makes one level at a time, so the outer folder comes first.
  CreateDirectoryW(file(L"history").c_str(), nullptr);
  CreateDirectoryW(file(L"history\\tolvaran").c_str(), nullptr);
  std::wstring hst = file(L"history\\tolvaran\\fall.hst");
  ASSERT_TRUE(goldenhistory::File().saveTo(hst));
  struct {
    std::string caption, keep, message, afterClear, asked;
    bool saved = false;
  } seen;
  bool choosing = false;
  ASSERT_TRUE(run({[&] {
    // The steps' timer ticks on inside the file dialog's loop: those ticks wait.
    if (choosing) return false;
    TolvaranHistoryDlg *d = Shown();
    if (!d) return false;
    choosing = true;
    DialogDriver open(L"", [&](HWND dialog) {
      SetFileNameField(dialog, hst);
      PressButton(dialog, IDOK);
    });
    d->menuHandler(TolvaranHistoryDlg::CMD_OPEN, 0);
    open.join();
    seen.caption = CaptionOf(d);
    seen.keep = KeepCount(d);
    seen.message = MessageText(d);
    // One of the four entries goes, so a file with three shows that the save really replaced it.
    d->entries.remove(0); // only the list changes; Save writes it back without asking
    seen.saved = d->saveHistory();
    // No is answered first to record the question; the keep count is read only after the second
    // call, answered with Yes.
    boxes.answer(IDNO);
    d->menuHandler(TolvaranHistoryDlg::CMD_CLEAR, 0);
    seen.asked = boxes.lastText();
    boxes.answer(IDYES);
    d->menuHandler(TolvaranHistoryDlg::CMD_CLEAR, 0);
    seen.afterClear = KeepCount(d);
    // Takes back the mark of a change, so that OK does not treat the emptied list as something to
    // store over the file.
    d->clearAllModified();
    PostClick(d->getOkButton());
    return true;
  }}));
  EXPECT_EQ(seen.caption, "History File - tolvaran\\fall.hst");
  EXPECT_EQ(seen.keep, "      4 of 4");
  EXPECT_EQ(seen.message, "Loaded history file.");
  EXPECT_TRUE(seen.saved);
  // Loaded once the dialog is done, so its three entries speak both for the save and for the
  // clearing that followed.
  History h;
  ASSERT_TRUE(h.load(JString(hst.c_str())));
  EXPECT_EQ(h.numEntry(), 3);
  EXPECT_EQ(seen.asked, "Are you sure?\nThis will delete all history entries.");
  EXPECT_EQ(seen.afterClear, "      0 of 0");
  EXPECT_EQ(h.numEntry(), 3) << "clearing leaves the file";
  // The full path typed into the file dialog is expected back relative to the project, with the
  // "history" folder that the caption leaves out.
  DBMSHistoryOptions o;
  ASSERT_TRUE(o.load());
  EXPECT_EQ(Narrow(o.historyFile), "history\\tolvaran\\fall.hst");
}
