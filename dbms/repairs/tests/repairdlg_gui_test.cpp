// The repairs dialog on real windows beside the main window of dbms, over the
// demo project's database with a repairs table of the test's own: the fetch
// order and the stored filters, the combo boxes, the totals, the selection in
// step with the map (3-1095 for a tube the model lacks), the global change,
// scheduling for selected tubes and tubes with symbols, completing and
// deleting, each sequence checked against the table after OK, and after
// Cancel and No the table as before; a writing that fails keeps the dialog
// open; while it is open the commands that write the database are refused.
#include "repairdialog.h"

using namespace repairdialog;
using namespace repairtable;
using namespace repairhistorybytes;

namespace {

// Ground's SetUp runs before each of these tests, so each starts connected, with an empty repairs
// table, no stored options file and no tube selected in the map; a test that needs filters must
// write the options file itself before it opens the dialog.
class RepairDialog : public Ground {};

// 69 characters of plain text, so it can be put into an edit and compared again unchanged in what
// Rows prints.
std::string const LONG_TYPE = "A repair type of more than fifty characters, which the column refuses";

} // namespace

// The steps run while run() is still inside the command, so they only collect into seen, and the
// checks follow once the dialog has closed. A step returns false as long as the effect of the
// click or choice posted by the step before it cannot be seen.
TEST_F(RepairDialog, OpensInTheQuerysOrderFilteredByTheStoredOptions) {
  // Five repairs, not in row order: 2/5 twice with different types, 1/1 and 7/3 completed, and
  // 99/1 beyond the demo model's 10 rows. Outstanding in 2024 SPRING are 2/5 Plug, 2/5 Sleeve and
  // 99/1.
  seed({At(2, 5), At(1, 1, L"Sleeve", L"2022 FALL", COMPLETED), At(7, 3, L"Plug", L"2024 SPRING", COMPLETED),
        At(2, 5, L"Sleeve"), At(99, 1)});
  // This must come before run(), since the first step already expects the dialog to show these
  // filters.
  writeOptions(RepairOptionsFile(VIEW_SCHEDULED, L"Current", L"All"));
  std::vector<std::string> before = stored();
  // What the steps read is kept here because the dialog is gone when it is checked; view starts at
  // -1, which no list entry has, so a value never read cannot pass.
  struct {
    std::string caption, rows, totals, outageShown, typeShown, afterOutage, limit, afterView;
    int view = -1;
    std::vector<std::string> titles, outageList;
  } seen;
  ASSERT_TRUE(run({[&] {
                     RepairDlg *d = Shown();
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     seen.rows = Rows(d);
                     seen.totals = Totals(d);
                     seen.outageShown = Narrow(d->getOutageBox()->getText());
                     seen.typeShown = Narrow(d->getTypeBox()->getText());
                     seen.view = d->getViewBox()->getCurItem();
                     for (int c = 0; c < d->getTable()->numCol(); ++c)
                       seen.titles.push_back(Narrow(d->getTable()->fieldTitle(c)));
                     WaitForPaint(d->getWindow());
                     SaveWindowBmp(d->getWindow(), L"dbms_repairs_dialog");
                     // Index 2 is 2022 FALL, after All and Current. The choice is posted and takes
                     // effect after this step has returned, so the result is read in the next one.
                     PostChoice(d->getOutageBox(), 2);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     // The stored filter was Current, so any other value shows that the posted
                     // choice has been handled.
                     if (d->options.outageFilter == L"Current") return false;
                     for (int i = 0; i < d->getOutageBox()->getCount(); ++i)
                       seen.outageList.push_back(Narrow(d->getOutageBox()->getListString(i)));
                     seen.afterOutage = Rows(d);
                     seen.limit = area(d);
                     // Entry 0 of the view box is VIEW_ALL, which the next step waits for; the
                     // outage filter stays on 2022 FALL.
                     PostChoice(d->getViewBox(), 0);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     if (d->options.view != VIEW_ALL) return false;
                     seen.afterView = Rows(d);
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  EXPECT_EQ(seen.caption, "Repairs");
  EXPECT_EQ(seen.rows, "2/5 Plug 2024 SPRING; 2/5 Sleeve 2024 SPRING; 99/1 Plug 2024 SPRING; ")
      << "the current outage's outstanding repairs, in the query's order";
  // Total counts the five rows of the table whatever the filters; Scheduled is the three without a
  // completion date, which here are also the visible ones.
  EXPECT_EQ(seen.totals, "Total         5\nSelected      0\nScheduled     3\nNew           0\nVisible       3");
  EXPECT_EQ(seen.outageShown, "Current");
  EXPECT_EQ(seen.typeShown, "All");
  EXPECT_EQ(seen.view, VIEW_SCHEDULED);
  // The row and column titles are taken from the model's own names, so the check does not depend
  // on what the demo project calls them.
  EXPECT_EQ(seen.titles, (std::vector<std::string>{"ENTRY", "OUTAGE", Narrow(SG.row_name), Narrow(SG.col_name),
                                                    "REPAIR TYPE", "TYPE", "DATE SCHEDULED", "DATE COMPLETED"}));
  // The two fixed entries come first, then each outage found in the repairs once: five rows give
  // two outages.
  EXPECT_EQ(seen.outageList, (std::vector<std::string>{"All", "Current", "2022 FALL", "2024 SPRING"}));
  // 1/1 is the one repair of 2022 FALL, and the view still shows scheduled repairs only, so
  // nothing is left; with VIEW_ALL below it appears.
  EXPECT_EQ(seen.afterOutage, "") << "the fall repair is completed";
  EXPECT_EQ(seen.limit, "Limit to 2022 FALL.");
  EXPECT_EQ(seen.afterView, "1/1 Sleeve 2022 FALL; ");
  EXPECT_EQ(boxes.count(), 0u) << "nothing changed: Cancel asks nothing";
  EXPECT_EQ(stored(), before);
  // The file holds the filters as last chosen, not those written before the run, although the
  // dialog was left by Cancel.
  EXPECT_EQ(ReadFileBytes(file(L"config\\dbms\\repairs.opt")), RepairOptionsFile(VIEW_ALL, L"2022 FALL", L"All").get())
      << "the options are stored whenever the dialog closes";
}

// Four presses in turn: plain on 2/5, Shift on 7/3, plain on 99/1, plain on 4/10. After each, the
// next step notes the table's stars and the map's selection side by side, so the two can be
// compared press by press.
TEST_F(RepairDialog, SelectionFollowsTheMap) {
  seed({At(2, 5), At(4, 10), At(7, 3, L"Sleeve"), At(99, 1)});
  // A tube without a repair is selected beforehand; if a plain click left the map's old selection
  // alone, 1/1 would still be in maps[0].
  SG[TubeAt(1, 1)].selected = true;
  struct {
    std::vector<std::string> rows, maps;
    std::string missing;
    int greenBefore = -1, greenAfter = -1;
  } seen;
  auto note = [&](RepairDlg *d) {
    seen.rows.push_back(Rows(d));
    seen.maps.push_back(MapSelection());
  };
  ASSERT_TRUE(run({[&] {
                     RepairDlg *d = Shown();
                     if (!d) return false;
                     PostCellPress(d->getTable(), 0, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     note(d);
                     // Shift on row 2 while row 0 is selected: 4/10 lies between them and must
                     // stay unselected, so Shift adds a single row and not a range.
                     PostCellPress(d->getTable(), 2, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     note(d);
                     // Row 3 is 99/1, which has no tube in the model: the table row gets its star,
                     // but the map ends up with nothing selected.
                     PostCellPress(d->getTable(), 3, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     note(d);
                     seen.missing = area(d);
                     // The map has no selection at this point, so once painting is done its green
                     // pixels are the baseline for the count after 4/10 is selected.
                     WaitForPaint(db->getWindow());
                     seen.greenBefore = CountWindowPixels(db->map->getWindow(), RGB(0, 255, 0));
                     PostCellPress(d->getTable(), 1, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     note(d);
                     WaitForPaint(d->getWindow());
                     WaitForPaint(db->getWindow());
                     seen.greenAfter = CountWindowPixels(db->map->getWindow(), RGB(0, 255, 0));
                     SaveWindowBmp(d->getWindow(), L"dbms_repairs_selected");
                     SaveWindowBmp(db->getWindow(), L"dbms_repairs_map_selection");
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  // An assertion, because the checks below index rows and maps up to 3.
  ASSERT_EQ(seen.rows.size(), 4u);
  EXPECT_EQ(seen.rows[0], "2/5 Plug 2024 SPRING*; 4/10 Plug 2024 SPRING; 7/3 Sleeve 2024 SPRING; 99/1 Plug 2024 SPRING; ");
  EXPECT_EQ(seen.maps[0], "2/5 ") << "a plain click clears the map's other selection";
  EXPECT_EQ(seen.rows[1],
            "2/5 Plug 2024 SPRING*; 4/10 Plug 2024 SPRING; 7/3 Sleeve 2024 SPRING*; 99/1 Plug 2024 SPRING; ");
  EXPECT_EQ(seen.maps[1], "2/5 7/3 ") << "Shift adds";
  EXPECT_EQ(seen.rows[2], "2/5 Plug 2024 SPRING; 4/10 Plug 2024 SPRING; 7/3 Sleeve 2024 SPRING; 99/1 Plug 2024 SPRING*; ");
  EXPECT_EQ(seen.maps[2], "") << "the model has no such tube";
  // The first 15 characters are the message number and "Tube "; the end is searched for
  // separately, which leaves the wording of the tube's position between them open.
  EXPECT_EQ(seen.missing.substr(0, 15), "(03-1095) Tube ");
  EXPECT_NE(seen.missing.find(" does not exist."), std::string::npos) << seen.missing;
  EXPECT_EQ(seen.maps[3], "4/10 ");
  // Compared with the baseline instead of a fixed number, so neither other green on the map nor
  // the drawn size of a tube matters.
  EXPECT_GT(seen.greenAfter, seen.greenBefore) << "the selected tube is drawn in the selection colour";
}

// Right release in an editable column opens the global change on that cell:
// visible rows whose cell matches (trailing blanks aside) change, hidden ones
// do not; an empty date clears it, and the cleared date is written as null
// at OK; "*" changes every visible row.
TEST_F(RepairDialog, GlobalChangeOfVisibleRowsWrittenAtOk) {
  // This row has a variant other than Solid Rod, so the first change must pass it by, and it is
  // the only one with a completion date to clear.
  Row other = At(3, 3, L"Sleeve", L"2024 SPRING", COMPLETED);
  other.variant = L"Other";
  seed({At(1, 1), At(2, 2), other, At(4, 4, L"Plug", L"2022 FALL")});
  // The 2024 SPRING filter hides 4/4 of 2022 FALL, the row that has to come through each change
  // untouched.
  writeOptions(RepairOptionsFile(VIEW_ALL, L"2024 SPRING", L"All"));
  struct {
    std::string caption, from, afterType, afterStar;
  } seen;
  // Kept across the steps because the change window comes up over the dialog; it is not used after
  // the step that posts OK.
  RepairDlg *dlg = nullptr;
  // A null from leaves the first field as the window opened it, with the value of the cell
  // pressed.
  auto changeDialog = [](RepairChangeDlg *c, wchar_t const *from, wchar_t const *to) {
    if (from) c->getFrom()->setText(JString(from));
    c->getTo()->setText(JString(to));
    PostClick(c->getOkButton());
  };
  ASSERT_TRUE(run({[&] {
                     dlg = Shown();
                     if (!dlg) return false;
                     PostCellPress(dlg->getTable(), 0, dlg->columnOf(RC_TYPE), WM_RBUTTONDOWN, WM_RBUTTONUP);
                     return true;
                   },
                   [&] {
                     RepairChangeDlg *c = ShownWindow<RepairChangeDlg>();
                     if (!c) return false;
                     seen.caption = CaptionOf(c);
                     seen.from = Narrow(c->getFrom()->getText());
                     WaitForPaint(c->getWindow());
                     SaveWindowBmp(c->getWindow(), L"dbms_repairs_global_change");
                     // The trailing blanks are typed on purpose: the cells hold "Solid Rod" and
                     // must match all the same.
                     changeDialog(c, L"Solid Rod   ", L"Solid Piece Drive-In");
                     return true;
                   },
                   [&] {
                     if (ShownWindow<RepairChangeDlg>()) return false;
                     // Rows prints repair_type, which this change leaves alone, so the type field
                     // of the three visible rows is appended.
                     seen.afterType = Rows(dlg) + Narrow(dlg->list.shown(0).type) + "," +
                                      Narrow(dlg->list.shown(1).type) + "," + Narrow(dlg->list.shown(2).type);
                     // Row 2 is 3/3, the completed one.
                     PostCellPress(dlg->getTable(), 2, dlg->columnOf(RC_DATE_COMPLETED), WM_RBUTTONDOWN,
                                   WM_RBUTTONUP);
                     return true;
                   },
                   [&] {
                     RepairChangeDlg *c = ShownWindow<RepairChangeDlg>();
                     if (!c) return false;
                     changeDialog(c, nullptr, L""); // from the cell's own date
                     return true;
                   },
                   [&] {
                     if (ShownWindow<RepairChangeDlg>()) return false;
                     // Which row is pressed does not matter here, since the "*" typed next
                     // replaces the cell's value.
                     PostCellPress(dlg->getTable(), 1, dlg->columnOf(RC_OUTAGE), WM_RBUTTONDOWN, WM_RBUTTONUP);
                     return true;
                   },
                   [&] {
                     RepairChangeDlg *c = ShownWindow<RepairChangeDlg>();
                     if (!c) return false;
                     changeDialog(c, L"*", L"2025 FALL");
                     return true;
                   },
                   [&] {
                     if (ShownWindow<RepairChangeDlg>()) return false;
                     seen.afterStar = Totals(dlg);
                     PostClick(dlg->getOkButton());
                     return true;
                   }}));
  EXPECT_EQ(seen.caption, "TYPE");
  EXPECT_EQ(seen.from, "Solid Rod");
  EXPECT_EQ(seen.afterType, "1/1 Plug 2024 SPRING; 2/2 Plug 2024 SPRING; 3/3 Sleeve 2024 SPRING; "
                            "Solid Piece Drive-In,Solid Piece Drive-In,Other");
  // The three changed rows now say 2025 FALL under a filter of 2024 SPRING, yet Visible is still
  // 3: the change does not filter the list anew. Scheduled went from 3 to 4 with the cleared date
  // and includes the hidden row.
  EXPECT_EQ(seen.afterStar, "Total         4\nSelected      0\nScheduled     4\nNew           0\nVisible       3");
  EXPECT_EQ(stored(), (std::vector<std::string>{Line(1, 1, "Plug", "2025 FALL", "<null>", "Solid Piece Drive-In"),
                                                Line(2, 2, "Plug", "2025 FALL", "<null>", "Solid Piece Drive-In"),
                                                Line(3, 3, "Sleeve", "2025 FALL", "<null>", "Other"),
                                                Line(4, 4, "Plug", "2022 FALL")}))
      << "the hidden row unchanged; the cleared completion written as null";
}

// A writing that fails at OK shows 3-1094 and keeps the dialog open with
// every edit; OK again after the value is mended writes it all.
TEST_F(RepairDialog, AFailedWritingKeepsTheDialogOpenAndOkTriesAgain) {
  seed({At(1, 1), At(2, 2)});
  std::vector<std::string> before = stored();
  RepairDlg *dlg = nullptr;
  struct {
    std::string afterFailure, box;
    std::vector<std::string> storedMeanwhile;
  } seen;
  ASSERT_TRUE(run({[&] {
                     dlg = Shown();
                     if (!dlg) return false;
                     // The change is made on the dialog directly, without its window; "*" puts the
                     // long type in both rows.
                     dlg->globalChange(dlg->columnOf(RC_REPAIR_TYPE), JString(L"*"), JString(LONG_TYPE.c_str()));
                     PostClick(dlg->getOkButton());
                     return true;
                   },
                   [&] {
                     // The failure's message box is the sign that OK has been handled; until it is
                     // recorded there is nothing to read.
                     if (boxes.count() == 0) return false;
                     seen.box = Narrow(boxes.last().title);
                     seen.afterFailure = Rows(Shown());
                     // Read through a second connection while the dialog is still open, so it
                     // shows what is really in the database and not the pending edits.
                     seen.storedMeanwhile = stored();
                     dlg->globalChange(dlg->columnOf(RC_REPAIR_TYPE), JString(LONG_TYPE.c_str()), JString(L"Sleeve"));
                     PostClick(dlg->getOkButton());
                     return true;
                   }}));
  EXPECT_NE(seen.box.find("(03-1094)"), std::string::npos);
  EXPECT_EQ(seen.afterFailure, "1/1 " + LONG_TYPE + " 2024 SPRING; 2/2 " + LONG_TYPE + " 2024 SPRING; ")
      << "the dialog stays open with its edits";
  EXPECT_EQ(seen.storedMeanwhile, before);
  EXPECT_EQ(RepairDlg::Open(), nullptr);
  EXPECT_EQ(stored(), (std::vector<std::string>{Line(1, 1, "Sleeve", "2024 SPRING"), Line(2, 2, "Sleeve", "2024 SPRING")}));
  // The dialog's transaction must be given up with its closing, or the writing commands would go
  // on being refused.
  EXPECT_TRUE(TransactionHolder().isNull());
}

// While the dialog holds its transaction the commands that write the database
// or close the connection are refused, naming it; a second Repairs command
// shows the open dialog; afterwards they run again.
TEST_F(RepairDialog, OtherWritingCommandsAreRefusedWhileItIsOpen) {
  // One step is enough: the commands are called directly and have returned before the next line,
  // so their messages can be read at once.
  seed({At(1, 1)});
  struct {
    std::vector<std::string> texts;
    bool connected = false, mainAlive = false, secondReturned = false;
    int dialogs = 0;
  } seen;
  ASSERT_TRUE(run({[&] {
    RepairDlg *d = Shown();
    if (!d) return false;
    db->commandHandler(DB_CLOSE_DATABASE);
    db->commandHandler(DB_UPLOAD_COMPONENT);
    db->commandHandler(DB_NEW_DATABASE);
    db->closeHandler();
    // The last nine characters of a title are the message number, such as "(03-1097)"; they are
    // joined with the text to be checked as one string.
    for (RecordedBox const &b : boxes.all()) seen.texts.push_back(Narrow(b.title).substr(Narrow(b.title).size() - 9) +
                                                                  " " + Narrow(b.text));
    seen.connected = db->isConnected();
    seen.mainAlive = IsWindow(db->getWindow()) != 0;
    // If this started a second dialog with a loop of its own, the call would not come back here,
    // so the flag after it is part of the check.
    db->commandHandler(DB_REPAIRS);
    seen.secondReturned = true;
    // Counts the repairs dialogs among the top-level windows, which would also find a second one
    // that Shown() does not report.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
      if (dynamic_cast<RepairDlg *>(WindowFromHandle(h))) ++seen.dialogs;
    PostClick(d->getCancelButton());
    return true;
  }}));
  std::string const refusal = "(03-1097) The Repairs dialog is open and holds the database's changes until its OK "
                              "or Cancel.\nClose it first.";
  EXPECT_EQ(seen.texts, (std::vector<std::string>{refusal, refusal, refusal, refusal}));
  EXPECT_TRUE(seen.connected);
  EXPECT_TRUE(seen.mainAlive);
  EXPECT_TRUE(seen.secondReturned);
  EXPECT_EQ(seen.dialogs, 1);
  // Drops the four refusals, so that the last check counts only what the close command itself
  // brings up.
  boxes.clear();
  db->commandHandler(DB_CLOSE_DATABASE);
  EXPECT_FALSE(db->isConnected()) << "once the dialog is closed";
  EXPECT_EQ(boxes.count(), 0u);
}

// Without a connected database the Repairs command warns and opens nothing.
TEST_F(RepairDialog, WithoutADatabaseTheCommandOnlyWarns) {
  db->commandHandler(DB_CLOSE_DATABASE);
  ASSERT_FALSE(db->isConnected());
  boxes.clear();
  db->commandHandler(DB_REPAIRS);
  EXPECT_FALSE(ShowRepairDlg(db));
  EXPECT_EQ(RepairDlg::Open(), nullptr);
  EXPECT_EQ(ShownWindow<RepairDlg>(), nullptr);
  std::vector<std::string> texts;
  for (RecordedBox const &b : boxes.all()) texts.push_back(Narrow(b.text));
  // Two equal texts, one from the command and one from the direct call.
  EXPECT_EQ(texts, (std::vector<std::string>(2, "Connect to a database first.")));
}
