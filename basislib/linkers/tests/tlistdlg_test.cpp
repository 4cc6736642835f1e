// The file list's texts without a window: the cal box's items, the open cal's
// item, the file table's cells and colours by entry kind, and the rule for a
// data directory inside the project folder.
#include <basislib/tlistdlg.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>

namespace {

CalInfo Info(int number, int leg, bool inProject) {
  CalInfo c;
  c.cal_num = number;
  c.leg = leg;
  c.in_project = inProject;
  return c;
}

// Size, time and path are filled for every type, so an empty cell in a test comes from the column
// rule and not from missing data. The duplicate fields keep their defaults.
CalEntry Entry(int type, int row, int col) {
  CalEntry e;
  e.type = type;
  e.row = static_cast<short>(row);
  e.col = static_cast<short>(col);
  e.sec = 0;
  e.file_num = 4;
  e.size = 123456;
  e.file_name = L"ecdata\\000001.CAL\\0004_012_034_000.DAT";
  e.time = 1712048400L;
  return e;
}

// A COLORREF holds its bytes as 0x00BBGGRR, so 0xFFFF80 is full blue and green with half red, a
// light cyan. Read as RGB it would be yellow.
COLORREF const CYAN = 0xFFFF80, LIGHT_GREY = 0xE9E9E9, GREY = 0xA0A0A0;

} // namespace

// Each text is twelve characters wide: the number in three, a space, the leg right-aligned in six,
// then a space and a star for a cal outside the project. With leg -1 there is no leg word and the
// number is right-aligned over the first ten characters, so 42 follows eight spaces.
TEST(TlistTexts, CalItems) {
  EXPECT_EQ("  5  INLET  ", Narrow(TlistCalText(Info(5, 1, true))));
  EXPECT_EQ("  5 OUTLET *", Narrow(TlistCalText(Info(5, 0, false))));
  EXPECT_EQ(" 17  UBEND  ", Narrow(TlistCalText(Info(17, 2, true))));
  EXPECT_EQ("  3    ??? *", Narrow(TlistCalText(Info(3, 7, false))));
  EXPECT_EQ("        42  ", Narrow(TlistCalText(Info(42, -1, true))));
}

// A cal listed with its leg must match both number and leg, so 5 with leg 0 gives index 1. Cals
// listed with leg -1 match on the number alone, and of the two such sixes the later index, 3, is
// returned.
TEST(TlistTexts, TheOpenCalsItem) {
  CalList list;
  list.addCal(Info(5, 1, true));
  list.addCal(Info(5, 0, false));
  list.addCal(Info(6, -1, true));
  list.addCal(Info(6, -1, true));
  EXPECT_EQ(0, TlistOpenCalIndex(list, 5, 1));
  EXPECT_EQ(1, TlistOpenCalIndex(list, 5, 0));
  EXPECT_EQ(3, TlistOpenCalIndex(list, 6, 1)) << "the last of a number without a leg";
  EXPECT_EQ(-1, TlistOpenCalIndex(list, 7, 1));
}

TEST(TlistTexts, CellsByEntryKind) {
  SteamGen model;
  // Only the duplicate and report fields differ from a plain data entry, which shows an empty
  // TLIST_DUPL cell where this one shows " 2/3".
  CalEntry dup = Entry(CAL_ENTRY_DATA, 12, 34);
  dup.dup_index = 2;
  dup.dup_count = 3;
  dup.report_count = 1;
  struct Case {
    CalEntry entry;
    int column;
    char const *text; // null: not compared
    COLORREF background;
  } cases[] = {
      {Entry(CAL_ENTRY_DATA, 12, 34), TLIST_ROW, nullptr, CYAN},
      {Entry(CAL_ENTRY_DATA, 12, 34), TLIST_TIME, "", TABLE_DEFAULT_COLOR},
      {Entry(CAL_ENTRY_DATA, 999, 999), TLIST_TIME, nullptr, TABLE_DEFAULT_COLOR},
      {Entry(CAL_ENTRY_DATA, 12, 34), TLIST_SIZE, "   123,456", TABLE_DEFAULT_COLOR},
      {Entry(CAL_ENTRY_DATA, 12, 34), TLIST_DUPL, "", TABLE_DEFAULT_COLOR},
      {dup, TLIST_DUPL, " 2/3", TABLE_DEFAULT_COLOR},
      {dup, TLIST_QA, " 1", TABLE_DEFAULT_COLOR},
      {Entry(CAL_ENTRY_DATA, 12, 34), TLIST_FILE, " ecdata\\000001.CAL\\0004_012_034_000.DAT", TABLE_DEFAULT_COLOR},
      {Entry(CAL_ENTRY_MESSAGE, 0, 0), TLIST_COL, "  MSG", LIGHT_GREY},
      {Entry(CAL_ENTRY_MESSAGE, 0, 0), TLIST_ROW, "  ***", LIGHT_GREY},
      {Entry(CAL_ENTRY_EOD, 0, 0), TLIST_COL, "  EOD", LIGHT_GREY},
      {Entry(CAL_ENTRY_EOD, 0, 0), TLIST_SIZE, "   123,456", LIGHT_GREY},
      {Entry(CAL_ENTRY_SUMMARY, 0, 0), TLIST_COL, "  SUM", LIGHT_GREY},
      {Entry(CAL_ENTRY_NONE, 0, 0), TLIST_SIZE, "", GREY},
      {Entry(CAL_ENTRY_NONE, 0, 0), TLIST_FILE, "", GREY},
      {Entry(7, 0, 0), TLIST_COL, "", LIGHT_GREY},
      {Entry(7, 0, 0), TLIST_SIZE, "   123,456", LIGHT_GREY},
  };
  for (auto const &c : cases) {
    TlistCell cell = GetTlistCell(c.entry, c.column, model);
    // Texts that depend on the model or on the local time zone are null in the table and checked
    // after the loop. The background is still compared for those rows.
    if (c.text) {
      EXPECT_EQ(c.text, Narrow(cell.text)) << c.entry.type << " " << c.column;
    }
    EXPECT_EQ(c.background, cell.background) << c.entry.type << " " << c.column;
  }
  // The hour depends on the machine's time zone, so only the length of the "hh:mm" text is fixed.
  // The time appears for row and column 999, while the entry at 12, 34 leaves this cell empty.
  EXPECT_EQ(5u, Narrow(GetTlistCell(Entry(CAL_ENTRY_DATA, 999, 999), TLIST_TIME, model).text).size()) << "%H:%M";
  EXPECT_EQ(Narrow(model.tubeLabel(0, 12)), Narrow(GetTlistCell(Entry(CAL_ENTRY_DATA, 12, 34), TLIST_ROW, model).text));
}

// Inside the project folder only its ecdata folder is accepted, and it is stored relative to the
// project. A folder elsewhere is accepted and stored with its full path.
TEST(TlistTexts, DataDirectoryRule) {
  JString project(L"C:\\plant\\proj\\");
  struct Case {
    wchar_t const *chosen;
    bool accepted;
    char const *dir;
  } cases[] = {{L"C:\\plant\\proj\\ecdata\\", true, "ecdata\\"},
               {L"C:\\plant\\proj\\ECDATA\\", false, ""}, // exactly "ecdata\\"
               {L"C:\\plant\\proj\\other\\", false, ""},
               {L"D:\\archive\\ecdata\\", true, "D:\\archive\\ecdata\\"}};
  for (auto const &c : cases) {
    JString dir;
    EXPECT_EQ(c.accepted, AcceptDataDir(JString(c.chosen), project, dir)) << Narrow(c.chosen);
    if (c.accepted) {
      EXPECT_EQ(c.dir, Narrow(dir));
    }
  }
}
