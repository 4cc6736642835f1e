// Record tables on real widgets: the two levels of a pair of combo boxes (the
// keys, then the rows of the chosen key), a user's choice of a key refilling
// the second level, and an editing table window whose rows are shaded by group.
#include "sampleio_bytes.h"
#include <gtest/gtest.h>
#include <sampleio/recordlists.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <utility>
#include <vector>

static TestApplication app("Record Table Test");

namespace {
std::string Text(JString const &s) { return static_cast<char const *>(s); }

COLORREF const WHITE_ROW = 0xFFFFFF;
COLORREF const GREY_ROW = 0xE9E9E9;

class Host : public JMainWin {
public:
  Host() : JMainWin(L"Record Table Host") {}
  static Host *make(int width, int height) {
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, width);
    list.add(WA_CLIENT_HEIGHT, height);
    auto *host = new Host;
    host->init(nullptr, &list);
    return host;
  }
  JForm *form() const { return mainForm(); }
};

struct Item {
  std::string name;
  int data;
  bool operator==(Item const &o) const { return name == o.name && data == o.data; }
};

std::ostream &operator<<(std::ostream &out, Item const &i) { return out << '"' << i.name << "\" " << i.data; }

std::vector<Item> Items(JComboBox *box) {
  std::vector<Item> items;
  for (int i = 0; i < box->getCount(); ++i) items.push_back({Text(box->getListString(i)), box->getItemData(i)});
  return items;
}

EquipInfo Equip(char const *type, char const *serial) {
  EquipInfo e;
  e.type = type;
  e.serial = serial;
  return e;
}

// An instrument table file, written from the layout: rows of (type, serial).
void WriteTesters(std::wstring const &path, std::vector<std::pair<std::wstring, std::wstring>> const &rows) {
  ByteWriter w;
  w.fileHeader(L"TesterInfo Table", 1, 0);
  w.i32(static_cast<int32_t>(rows.size()));
  for (auto const &r : rows) fixture::Equip(w, r.first, r.second);
  w.saveTo(path);
}

// What a dialog does with a pair of boxes: a chosen key lists its rows.
struct KeyThenRows {
  TesterList *table;
  JComboBox *secondary;
  int choices = 0;
  void chosen(JWindow *, ComboBoxEvent *e) {
    if (e->kind != ComboBoxEvent::SELECTED) return;
    ++choices;
    table->setSecondaryList(secondary, e->comboBox->getCurItem());
  }
};

// The editor's side of the table window: the rows' texts, and the row colour
// that the table's groups gave each row as the cell background.
struct StandardOwner {
  StandardList *table;
  std::vector<COLORREF> answered; // background answered per row, last paint
  void onCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
    if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= table->numEntry()) return;
    StandardInfo const &s = (*table)[row];
    e->text = col == 0 ? s.type : s.serial;
    e->background = static_cast<COLORREF>(s.color);
    if (static_cast<int>(answered.size()) <= row) answered.resize(row + 1);
    answered[row] = e->background;
  }
};

StandardInfo Standard(char const *type, char const *serial) {
  StandardInfo s;
  s.type = type;
  s.serial = serial;
  s.color = 0x123456; // whatever it was before the table's groups are given
  return s;
}

class RecordTableGui : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolkitClasses(); }
  void TearDown() override {
    delete host;
    PumpPending();
  }

  JComboBox *combo(int y, wchar_t const *label) {
    if (!host) host = Host::make(360, 200);
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, y);
    return MakeComboBox(host->form(), &list, JString(label), 12);
  }
  void show() {
    host->configureAll(false);
    host->show(true);
    SetForegroundWindow(host->getWindow());
    Settle(200);
  }
  Host *host = nullptr;
};

TEST_F(RecordTableGui, KeysFirstThenTheRowsOfTheChosenKey) {
  TempDir tmp;
  WriteTesters(tmp.file(L"tester.tbl"), {{L"A", L"1"}, {L"A", L"2"}, {L"B", L"7"}});
  TesterList testers;
  testers.fileName = tmp.jfile(L"tester.tbl");
  testers.records.add(Equip("Unstored", "9")); // changed in memory only: not offered
  JComboBox *primary = combo(10, L"Tester");
  JComboBox *secondary = combo(42, L"Serial");
  primary->addString(5, L"stale");
  primary->setCurSel(0);
  BoxRecorder boxes;

  testers.setPrimaryList(primary);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ((std::vector<Item>{{"A", 0}, {"B", 2}, {"", -1}}), Items(primary));
  EXPECT_EQ(-1, primary->getCurSel());
  EXPECT_EQ("", Text(primary->getCurString()));
  ASSERT_EQ(3, testers.numEntry());

  testers.setSecondaryList(secondary, 1);
  EXPECT_EQ((std::vector<Item>{{"1", 0}, {"2", 1}}), Items(secondary));
  EXPECT_EQ(1, secondary->getCurSel());
  EXPECT_EQ(1, secondary->getCurItem());
  EXPECT_EQ("2", Text(secondary->getCurString()));

  // A record is found by type and serial; its row colour does not count.
  EquipInfo b7 = Equip("B", "7");
  b7.color = GREY_ROW;
  testers.setSecondaryList(secondary, b7);
  EXPECT_EQ((std::vector<Item>{{"7", 2}}), Items(secondary));
  EXPECT_EQ("7", Text(secondary->getCurString()));
  show();
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"recordtable_combos").empty());

  // No such row: the second level is left empty, its old choice gone too.
  auto expectEmpty = [&](char const *what) {
    EXPECT_EQ(0, secondary->getCount()) << what;
    EXPECT_EQ(-1, secondary->getCurSel()) << what;
    EXPECT_EQ("", Text(secondary->getCurString())) << what;
  };
  for (int row : {-1, 3}) {
    testers.setSecondaryList(secondary, 0);
    ASSERT_EQ(2, secondary->getCount());
    testers.setSecondaryList(secondary, row);
    expectEmpty(row < 0 ? "before the first row" : "past the last row");
  }
  testers.setSecondaryList(secondary, 0);
  testers.setSecondaryList(secondary, Equip("B", "8"));
  expectEmpty("an unknown record");
  EXPECT_EQ(0u, boxes.count());
}

// Every row of the key counts, in table order, even when the table is not sorted.
TEST_F(RecordTableGui, SecondLevelTakesEveryRowOfTheKeyInTableOrder) {
  TesterList testers;
  for (auto const &r : {Equip("A", "3"), Equip("B", "7"), Equip("A", "1")}) testers.records.add(r);
  JComboBox *secondary = combo(10, L"Serial");
  testers.setSecondaryList(secondary, 2);
  EXPECT_EQ((std::vector<Item>{{"3", 0}, {"1", 2}}), Items(secondary));
  EXPECT_EQ(1, secondary->getCurSel());
  EXPECT_EQ("1", Text(secondary->getCurString()));
}

// A table without its file offers only the empty item and is left empty.
TEST_F(RecordTableGui, PrimaryListOfAMissingFileHasOnlyTheEmptyItem) {
  TempDir tmp;
  TesterList testers;
  testers.fileName = tmp.jfile(L"none.tbl");
  testers.records.add(Equip("A", "1"));
  JComboBox *primary = combo(10, L"Tester");
  BoxRecorder boxes;
  testers.setPrimaryList(primary);
  EXPECT_EQ((std::vector<Item>{{"", -1}}), Items(primary));
  EXPECT_EQ(0, testers.numEntry());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(RecordTableGui, ChoosingAKeyListsItsRows) {
  TempDir tmp;
  WriteTesters(tmp.file(L"tester.tbl"), {{L"A", L"1"}, {L"A", L"2"}, {L"B", L"7"}});
  TesterList testers;
  testers.fileName = tmp.jfile(L"tester.tbl");
  JComboBox *primary = combo(10, L"Tester");
  JComboBox *secondary = combo(42, L"Serial");
  KeyThenRows pair{&testers, secondary};
  primary->addEventHandler(new ComboBoxHandler<KeyThenRows>(&pair, &KeyThenRows::chosen));
  testers.setPrimaryList(primary);
  show();

  struct Case {
    int index;
    std::vector<Item> rows;
    char const *shown;
  } cases[] = {{1, {{"7", 2}}, "7"}, {0, {{"1", 0}, {"2", 1}}, "1"}, {2, {}, ""}};
  int choices = 0;
  for (auto const &c : cases) {
    PostChoice(primary, c.index);
    ASSERT_TRUE(PumpUntil([&] { return pair.choices == choices + 1; })) << c.index;
    ++choices;
    EXPECT_EQ(c.index, primary->getCurSel());
    EXPECT_EQ(c.rows, Items(secondary)) << c.index;
    EXPECT_EQ(c.shown, Text(secondary->getCurString())) << c.index;
  }
}

TEST_F(RecordTableGui, TableWindowRowsShadedByGroup) {
  JArgList topArgs;
  topArgs.add(WA_X, 40);
  topArgs.add(WA_Y, 40);
  topArgs.add(WA_CLIENT_WIDTH, 360);
  topArgs.add(WA_CLIENT_HEIGHT, 260);
  topArgs.add(WA_BACKGROUND, 0xE0E0E0ul);
  JWindow *top = MakeWindow(nullptr, &topArgs);
  JArgList args;
  args.add(WA_X, 10);
  args.add(WA_Y, 10);
  args.add(WA_NUM_DISP_ROW, 8);
  JTableWin *win = MakeTableWin(top, &args);
  win->addCol(JString("Type"), COL_WIDTH, 8);
  win->addCol(JString("Serial"), COL_WIDTH, 8);
  StandardList standards;
  StandardOwner owner{&standards};
  win->addEventHandler(new TableWinCellEventHandler<StandardOwner>(&owner, &StandardOwner::onCell));
  win->configure(false);
  top->show(true);
  SetForegroundWindow(top->getWindow());
  Settle(200);
  ASSERT_EQ(0, win->numRow());

  auto pixels = [&](int row) {
    std::vector<COLORREF> seen;
    for (int col = 0; col < 2; ++col) {
      DCRect rc = win->getCellRect(row, col);
      seen.push_back(WindowPixel(win->cellWin()->getWindow(), rc.x + 2, rc.y + 3));
    }
    return seen;
  };
  struct Case {
    char const *what;
    std::vector<char const *> keys;
    std::vector<COLORREF> shades;
  } cases[] = {
      {"first fill", {"A", "A", "B", "C", "C"}, {WHITE_ROW, WHITE_ROW, GREY_ROW, WHITE_ROW, WHITE_ROW}},
      {"a row more", {"A", "A", "B", "B", "C", "C"}, {WHITE_ROW, WHITE_ROW, GREY_ROW, GREY_ROW, WHITE_ROW, WHITE_ROW}},
      {"fewer rows", {"B", "C"}, {WHITE_ROW, GREY_ROW}},
  };
  for (auto const &c : cases) {
    standards.clear();
    for (char const *key : c.keys) standards.records.add(Standard(key, "s"));
    owner.answered.clear();
    standards.update(win);
    Settle(150);
    int n = static_cast<int>(c.keys.size());
    ASSERT_EQ(n, win->numRow()) << c.what;
    for (int row = 0; row < n; ++row) {
      EXPECT_EQ(static_cast<int32_t>(c.shades[row]), standards[row].color) << c.what << " row " << row;
      EXPECT_EQ((std::vector<COLORREF>{c.shades[row], c.shades[row]}), pixels(row)) << c.what << " row " << row;
    }
    EXPECT_EQ(c.shades, owner.answered) << c.what << ": the window asks again after the update";
    // Below the last row there are no cells, shaded or not.
    COLORREF below = WindowPixel(win->cellWin()->getWindow(), 5, win->getCellRect(n, 0).y + 3);
    EXPECT_NE(WHITE_ROW, below) << c.what;
    EXPECT_NE(GREY_ROW, below) << c.what;
    if (n == 6) {
      EXPECT_FALSE(SaveWindowBmp(top->getWindow(), L"recordtable_groups").empty());
    }
  }
  delete top;
  PumpPending();
}

} // namespace
