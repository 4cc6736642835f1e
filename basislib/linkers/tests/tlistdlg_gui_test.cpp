// The TLIST dialog on real windows over the demo project: the cal box and the
// file table as the demo cal gives them (texts and colours through the cell
// events), the Format menu sorted with the data set's format checked, the
// data-directory commands and their texts, and a file of the demo cal read
// after closing and opening the cal from the box.
#include "../../datamodel/tests/demodialog.h"
#include <basislib/datalinker.h>
#include <basislib/tlistdlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jmenu.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>

static TestApplication app("Tlist Dialog Test");

TestApplication &TheApp() { return app; }

namespace {

TlistDlg *Shown() { return ShownWindow<TlistDlg>(); }

// A cell as the table asks its owner for it.
struct Asked {
  std::string text;
  COLORREF background;
};
// Sends the table's own request for a cell's text and reads the answer from the same event once
// sendEvent is back. This gives the colour too, which the text alone would not show.
Asked Ask(TlistDlg *d, int row, int kind) {
  TableWinCellEvent e(TableWinCellEvent::GET_TEXT, row, d->columnId(kind));
  // Set beforehand, so that a cell for which the owner chooses no colour comes back with the
  // table's default.
  e.background = TABLE_DEFAULT_COLOR;
  d->getTable()->sendEvent(e);
  return {Narrow(e.text), e.background};
}

std::vector<std::string> FormatItems(HMENU bar, std::vector<bool> &checked) {
  std::vector<std::string> items;
  // The Format menu is found by its position in the bar, the fourth; a menu put in before it would
  // shift this number.
  HMENU formats = GetSubMenu(bar, 3);
  for (int i = 0; i < GetMenuItemCount(formats); ++i) {
    // The buffer is cleared for each item, so a separator, which has no text, gives an empty
    // string and still takes a place in the list.
    wchar_t text[64] = {};
    GetMenuStringW(formats, i, text, 63, MF_BYPOSITION);
    items.push_back(Narrow(text));
    checked.push_back((GetMenuState(formats, i, MF_BYPOSITION) & MF_CHECKED) != 0);
  }
  return items;
}

class TlistDialogGui : public DemoDialogTest {
protected:
  JToggleButton *toggle() { return DemoDialogTest::toggle(L"TLIST"); }
};

} // namespace

TEST_F(TlistDialogGui, TheDemoCalListedWithItsCellsAndFormats) {
  // Everything is copied while the dialog is up and checked after ShowTlist has returned, when its
  // windows can no longer be asked.
  struct {
    std::string caption, calItem, closedItem, rowOfStd, timeOfStd, timeOfTube, eodCol, size;
    int items = 0, rows = 0, current = -1;
    COLORREF tubeBackground = 0, eodBackground = 0;
    std::vector<std::string> formats;
    std::vector<bool> checked;
  } seen;
  TickSteps steps({[&] {
                     TlistDlg *d = Shown();
                     // The dialog may not be there yet at the first tick; false makes the step run
                     // again.
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     JComboBox *box = d->getCalBox();
                     seen.items = box->getCount();
                     seen.calItem = Narrow(box->getCurString());
                     seen.closedItem = Narrow(box->getListString(box->getCount() - 1));
                     seen.rows = d->getTable()->numRow();
                     seen.current = d->getTable()->curRow();
                     // Row 0 is a standard and shows a time of five characters. Row 3 is a tube,
                     // whose time cell stays empty.
                     seen.timeOfStd = Ask(d, 0, TLIST_TIME).text;
                     seen.timeOfTube = Ask(d, 3, TLIST_TIME).text;
                     Asked row = Ask(d, 3, TLIST_ROW);
                     seen.tubeBackground = row.background;
                     // The end-of-data line is the last row, and it has a background of its own.
                     Asked eod = Ask(d, seen.rows - 1, TLIST_COL);
                     seen.eodCol = eod.text;
                     seen.eodBackground = eod.background;
                     seen.size = CellText(d->getTable(), 3, d->columnId(TLIST_SIZE));
                     // No user opens the menu here, so the handler that sets the check marks is
                     // called by hand before the items are read.
                     d->initMenuHandler(WM_INITMENU, d->getMenu());
                     seen.formats = FormatItems(d->getMenu(), seen.checked);
                     SaveWindowBmp(d->getWindow(), L"tlist_dialog");
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowTlist(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("TLIST 1 - Tolvaran ecdata\\", seen.caption);
  EXPECT_EQ(3, seen.items) << "the demo's two cals and \"Cal Closed\"";
  EXPECT_EQ("         1  ", seen.calItem) << "the demo folder gives no leg";
  EXPECT_EQ("Cal Closed", seen.closedItem);
  EXPECT_EQ(10, seen.rows);
  EXPECT_EQ(3, seen.current) << "the data set's current file";
  EXPECT_EQ(5u, seen.timeOfStd.size()) << seen.timeOfStd;
  EXPECT_EQ("", seen.timeOfTube);
  EXPECT_EQ(0xFFFF80u, seen.tubeBackground);
  EXPECT_EQ("  EOD", seen.eodCol);
  EXPECT_EQ(0xE9E9E9u, seen.eodBackground);
  EXPECT_EQ(10u, seen.size.size());
  // The native format, a separator and 13 others. The native one stands first and takes no part in
  // the sorting.
  ASSERT_EQ(15u, seen.formats.size());
  EXPECT_EQ("Tolvaran", seen.formats[0]);
  EXPECT_EQ("", seen.formats[1]) << "a separator after the native format";
  std::vector<std::string> others(seen.formats.begin() + 2, seen.formats.end());
  // Raw comes before RDTech, so the sorting ignores case; by character code the capital D would go
  // before the small a.
  EXPECT_EQ((std::vector<std::string>{"Anser", "DCR", "Mad4D", "Miz27", "Miz30", "Miz40", "Miz43", "New Anser", "Raw",
                                      "RDTech", "Swirlmate", "Vortanet", "Vortex Link"}),
            others);
  int checkedCount = 0;
  // Each true adds 1, so the sum is the number of checked formats. Exactly one may be checked, and
  // it must be the native one.
  for (bool c : seen.checked) checkedCount += c;
  EXPECT_EQ(1, checkedCount);
  EXPECT_TRUE(seen.checked[0]);
}

TEST_F(TlistDialogGui, DataDirectoryAndFormatCommands) {
  std::string unchanged, changed, caption;
  bool calOpenAfterSameFormat = false;
  TickSteps steps({[&] {
                     TlistDlg *d = Shown();
                     if (!d) return false;
                     // The directory is the default already, so the command has nothing to change
                     // and says so in the status line.
                     d->menuHandler(TlistDlg::CMD_SET_DEFAULT, 0);
                     // The status is copied right after each command, as the next one writes over
                     // it.
                     unchanged = owner->status();
                     d->setFormat(0); // the format in use (sorted: the native one first)
                     calOpenAfterSameFormat = ds->cal.isOpen();
                     d->setDataDir(JString(L"D:\\elsewhere\\"));
                     changed = owner->status();
                     caption = CaptionOf(d);
                     // Puts the directory back while the dialog is still open. It is kept in the
                     // options outside this data set, so the other tests would otherwise look for
                     // the demo cal in the wrong folder; the last check confirms it.
                     d->setDataDir(JString(L"ecdata\\"));
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowTlist(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Data directory unchanged.", unchanged);
  EXPECT_TRUE(calOpenAfterSameFormat) << "the format already in use keeps the cal";
  EXPECT_EQ("Data dir: D:\\elsewhere\\", changed);
  EXPECT_EQ("TLIST 1 - Tolvaran D:\\elsewhere\\", caption);
  EXPECT_EQ(JString(L"ecdata\\"), DataSetOpt[0].data_dir);
}

TEST_F(TlistDialogGui, ACalOpenedFromTheBoxAndAFileRead) {
  int rowsClosed = -1, rowsOpen = -1;
  TickSteps steps({[&] {
                     TlistDlg *d = Shown();
                     if (!d) return false;
                     // An index of -1 picks the last item of the box. Selecting it closes the cal
                     // and empties the table.
                     d->getCalBox()->setCurItem(-1, true); // "Cal Closed"
                     rowsClosed = d->getTable()->numRow();
                     // The demo has two cals, and cal 1 may be either the first or the second of
                     // them, so its place is taken from cal_list, which the box follows.
                     d->getCalBox()->setCurItem(ds->cal_list[0].cal_num == 1 ? 0 : 1, true); // the demo cal 1
                     rowsOpen = d->getTable()->numRow();
                     // Choosing the row is not yet reading the file; that happens with OK. Row 5
                     // differs from the current file 3 seen in the first test, so a dialog that
                     // ignored the choice would be noticed.
                     d->getTable()->setCurRow(5, true);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowTlist(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(0, rowsClosed);
  EXPECT_EQ(10, rowsOpen);
  EXPECT_TRUE(ds->cal.isOpen());
  EXPECT_EQ(5, ds->cur_file);
  // The header names its entry too, which shows that the file of row 5 was really read and not
  // just made current.
  EXPECT_EQ(5, static_cast<int>(ds->header.entry_number));
  EXPECT_GT(ds->numPoint(), 0);
}
