// The schema viewer on a real window: the table "report" shown at the start
// with its fields' attribute texts and its indexes (one row per field, name
// and attributes on the first, rows of alternate indexes grey on the screen),
// sorting by a press on a heading, and a database without "report".
#include "windowground.h"
#include <dbms/schemadlg.h>
#include <daodb/daotabledef.h>
#include <gtest/gtest.h>
#include <tavik/jcombobox.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Schema Test");

namespace {

// Gives null while some other window is in front, which lets the first step of a test wait for the
// viewer.
JSchemaInfoDlg *Shown() {
  HWND h = GetForegroundWindow();
  JSchemaInfoDlg *d = h ? dynamic_cast<JSchemaInfoDlg *>(WindowFromHandle(h)) : nullptr;
  return d && IsWindowVisible(h) ? d : nullptr;
}

std::vector<std::string> ColumnOf(JTableWin *t, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < t->numRow(); ++r) out.push_back(Narrow(t->getCellString(r, col)));
  return out;
}

// Samples the screen 3 pixels inside the cell's right edge at half its height. The cell rectangle
// does not count scrolling, so the offset is taken off: a cell at 200, 80 wide, in a table
// scrolled by 50 is read at 227.
COLORREF CellColour(JTableWin *table, int row, int col) {
  DCRect r = table->getCellRect(row, col);
  return WindowPixel(*table->cellWin(), r.x + r.width - 3 - table->getScrollOffset(), r.y + r.height / 2);
}

// The headings lie in a window of their own. The column's place across is taken from its cell in
// row 0, less the scroll offset, and the height is the middle of the title.
void PressTitle(JTableWin *t, int col) {
  DCRect r = t->getCellRect(0, col);
  POINT p = {r.x + r.width / 2 - t->getScrollOffset(), t->getTitleHeight() / 2};
  ClientToScreen(*t->titleWin(), &p);
  MouseTo(p.x, p.y);
  MouseClick(0);
}

class Schema : public ::testing::Test {
protected:
  void SetUp() override {
    main = ShowPlainMain(app, L"Schema Main");
    db.Create(folder.file(L"schema.mdb").c_str());
  }
  void TearDown() override {
    db.Close();
    ClosePlainMain(app, main);
  }
  // The three-character attribute strings come back from the viewer with a fourth character, so
  // "R-A" is expected as "R-AU". The names mix upper and lower case to show how sorting treats
  // them, and the second index has three fields so that it takes up three rows.
  void makeReport() {
    MakeTable(db, L"report",
              {Field(L"id", dbLong, 0, "R-A"), Field(L"name", dbText, 20, "-Z-"), Field(L"Zeta", dbInteger),
               Field(L"n", dbInteger, 0, "R--", L"0", L">= 0"), Field(L"alpha", dbDouble)},
              {Index(L"pk", {L"id"}, true, true), Index(L"where", {L"name", L"n", L"Zeta"}, false, true)});
  }

  PlainMain *main = nullptr;
  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

} // namespace

TEST_F(Schema, ReportsFieldsAndIndexesSortedByAPressOnAHeading) {
  makeReport();
  // With a second table present, report has to be picked out and is not simply the one there is.
  MakeTable(db, L"other", {Field(L"x", dbText, 10)});
  // The steps run while ShowSchemaInfo has the dialog open. What they read is kept in these
  // variables and compared after the call, when the window is gone.
  std::string caption;
  std::vector<std::string> names, types, attribs, indexNames, attrs, numbers, sortedNames, restored;
  COLORREF firstIndex = 0, secondIndex = 0;
  std::string sortedMessage;
  TickSteps steps({[&] {
                     JSchemaInfoDlg *d = Shown();
                     if (!d) return false;
                     char text[300];
                     GetWindowTextA(d->getWindow(), text, sizeof text);
                     caption = text;
                     JTableWin *f = d->getFieldGrid();
                     names = ColumnOf(f, JSchemaInfoDlg::FC_NAME);
                     types = ColumnOf(f, JSchemaInfoDlg::FC_TYPE);
                     attribs = ColumnOf(f, JSchemaInfoDlg::FC_ATTRIB);
                     JTableWin *ix = d->getIndexGrid();
                     indexNames = ColumnOf(ix, JSchemaInfoDlg::IC_NAME);
                     attrs = ColumnOf(ix, JSchemaInfoDlg::IC_ATTR);
                     numbers = ColumnOf(ix, JSchemaInfoDlg::IC_NUMBER);
                     SaveWindowBmp(d->getWindow(), L"schema_fields");
                     PressTitle(f, JSchemaInfoDlg::FC_NAME);
                     return true;
                   },
                   [&] {
                     JSchemaInfoDlg *d = Shown();
                     sortedMessage = Narrow(d->getMessageWin()->field(0)->getText());
                     // The press is handled after the step that made it; the message tells that
                     // the sort is done. Reading the column earlier could give the old order.
                     if (sortedMessage != "Sorted by field name.") return false;
                     sortedNames = ColumnOf(d->getFieldGrid(), JSchemaInfoDlg::FC_NAME);
                     // Sorting by ordinal must bring back the order in which the fields were
                     // defined.
                     PressTitle(d->getFieldGrid(), JSchemaInfoDlg::FC_ORD);
                     return true;
                   },
                   [&] {
                     JSchemaInfoDlg *d = Shown();
                     if (Narrow(d->getMessageWin()->field(0)->getText()) != "Sorted by ordinal.") return false;
                     restored = ColumnOf(d->getFieldGrid(), JSchemaInfoDlg::FC_NAME);
                     // The texts of the index grid could be read while its tab was hidden, but its
                     // colours are read from the screen, so the tab has to come to the front.
                     d->getTabs()->setCurTab(1, true);
                     return true;
                   },
                   [&] {
                     JSchemaInfoDlg *d = Shown();
                     WaitForPaint(d->getWindow());
                     firstIndex = CellColour(d->getIndexGrid(), 0, JSchemaInfoDlg::IC_FIELD);
                     // Row 0 is the single row of pk, and rows 1 to 3 belong to the second index.
                     // Row 2 is one without a name, which shows that the grey covers an index's
                     // later rows too.
                     secondIndex = CellColour(d->getIndexGrid(), 2, JSchemaInfoDlg::IC_FIELD);
                     SaveWindowBmp(d->getWindow(), L"schema_indexes");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowSchemaInfo(main, &db);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  EXPECT_EQ(caption, "Schema - " + Narrow(db.GetName()));
  EXPECT_EQ(names, (std::vector<std::string>{"id", "name", "Zeta", "n", "alpha"}));
  EXPECT_EQ(types, (std::vector<std::string>{"Long", "Text", "Integer", "Integer", "Double"}));
  EXPECT_EQ(attribs, (std::vector<std::string>{"R-AU", "-Z-U", "---U", "R--U", "---U"}));
  EXPECT_EQ(indexNames, (std::vector<std::string>{"pk", "where", "", ""}));
  EXPECT_EQ(attrs, (std::vector<std::string>{"-PU-", "--U-", "", ""}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"  1", "  1", "  2", "  3"}));
  // Capitals sort before small letters, so Zeta comes before alpha.
  EXPECT_EQ(sortedNames, (std::vector<std::string>{"Zeta", "alpha", "id", "n", "name"}));
  EXPECT_EQ(restored, names);
  EXPECT_EQ(firstIndex, 0xFFFFFFu);
  EXPECT_EQ(secondIndex, 0xE9E9E9u);
}

TEST_F(Schema, WithoutReportTheErrorEmptyGridsThenAChosenTable) {
  MakeTable(db, L"other", {Field(L"x", dbText, 10), Field(L"y", dbLong)});
  // The counts start at -1, so a step that did not run cannot pass for an empty grid.
  int fieldsAtStart = -1, indexesAtStart = -1;
  std::vector<std::string> chosen;
  TickSteps steps({[&] {
                     JSchemaInfoDlg *d = Shown();
                     if (!d) return false;
                     fieldsAtStart = d->getFieldGrid()->numRow();
                     indexesAtStart = d->getIndexGrid()->numRow();
                     // The database has one table, so entry 0 is other.
                     PostChoice(d->getTables(), 0);
                     return true;
                   },
                   [&] {
                     JSchemaInfoDlg *d = Shown();
                     // The choice is posted and takes effect later; an empty grid means that it
                     // has not arrived yet.
                     if (d->getFieldGrid()->numRow() == 0) return false;
                     chosen = ColumnOf(d->getFieldGrid(), JSchemaInfoDlg::FC_NAME);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowSchemaInfo(main, &db);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_NE(boxes.all()[0].title.find(L"(03-1067)"), std::wstring::npos);
  // The first 27 characters are the fixed sentence; whatever text follows it is not checked.
  EXPECT_EQ(Narrow(boxes.all()[0].text).substr(0, 27), "Could not set schema table.");
  EXPECT_EQ(fieldsAtStart, 0);
  EXPECT_EQ(indexesAtStart, 0);
  EXPECT_EQ(chosen, (std::vector<std::string>{"x", "y"}));
}
