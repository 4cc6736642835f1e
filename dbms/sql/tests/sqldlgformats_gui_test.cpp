// The display formats' dialog opened from the SQL dialog's menu: a format
// typed is kept when it is one checked conversion and replaced at once when
// it would reach printf unchecked, a title typed
// is kept, and OK stores them, so that the next result shows them; an import
// of a damaged file leaves the formats as they were, one of an exported copy
// takes it; Cancel after a change asks, and No keeps the stored formats.
#include "sqlground.h"
#include <dbms/formatdlg.h>
#include <tavik/jcombobox.h>
#include <testsupport/screenshot.h>

using namespace sqlground;

namespace {

FormatInfoDlg *ShownFormats() { return OpenDialog<FormatInfoDlg>(L"Display Formats"); }

// Shows the table as a person picks it in the title bar's combo box.
bool PickTable(FormatInfoDlg *d, wchar_t const *name) {
  int index = d->getTables()->findStringExact(name);
  if (index < 0) return false;
  d->getTables()->setCurSel(index, true);
  return d->shownTable() == index;
}

// Keys typed into the dialog's cell being edited.
TickSteps::Step TypeInFormats(wchar_t const *keys) {
  return [keys] {
    if (!ShownFormats()) return false;
    Type(keys);
    return true;
  };
}

FieldFormat const &Shown(FormatInfoDlg *d, int row) { return d->working().tables[d->shownTable()].fields[row]; }

// The fields of "t" by name: col, defect, pcnt, row.
int const PCNT = 2;

class Formats : public SqlGround {
protected:
  void SetUp() override {
    SqlGround::SetUp();
    saved = FmtLst;
  }
  void TearDown() override {
    FmtLst = saved;
    SqlGround::TearDown();
  }

  // Chooses "Display Formats ..." in the SQL dialog's menu.
  static TickSteps::Step OpenFormats() {
    return [] {
      SQLDlg *d = ShownSql();
      if (!d) return false;
      PostMessageW(d->getWindow(), WM_COMMAND, MAKEWPARAM(SQ_DISPLAY_FORMATS, 0), 0);
      return true;
    };
  }

  FormatList saved;
};

} // namespace

TEST_F(Formats, TypedFormatsAreCheckedAndOkStoresThemForTheResult) {
  std::string typedFormat, typedTitle, resultTitle;
  std::vector<std::string> names;
  withDialog({OpenFormats(),
              [&] {
                FormatInfoDlg *f = ShownFormats();
                if (!f) return false;
                EXPECT_EQ(Narrow(f->getTables()->getCurString()), "report"); // the table shown first
                if (!PickTable(f, L"t")) return false;
                for (int i = 0; i < 4; ++i) names.push_back(Narrow(Shown(f, i).name));
                WaitForPaint(f->getWindow());
                ClickCell(f->getGrid(), PCNT, FormatInfoDlg::FC_FORMAT);
                return true;
              },
              TypeInFormats(L"%6d\r"),
              [&] {
                FormatInfoDlg *f = ShownFormats();
                if (!f || Narrow(Shown(f, PCNT).format) != "%6d") return false;
                ClickCell(f->getGrid(), PCNT, FormatInfoDlg::FC_FORMAT);
                return true;
              },
              TypeInFormats(L"%5s%n\r"),
              [&] {
                FormatInfoDlg *f = ShownFormats();
                if (!f || Narrow(Shown(f, PCNT).format) == "%6d") return false;
                typedFormat = Narrow(Shown(f, PCNT).format);
                ClickCell(f->getGrid(), PCNT, FormatInfoDlg::FC_TITLE);
                return true;
              },
              TypeInFormats(L"PERCENT\r"),
              [&] {
                FormatInfoDlg *f = ShownFormats();
                if (!f || Narrow(Shown(f, PCNT).title) != "PERCENT") return false;
                typedTitle = Narrow(Shown(f, PCNT).title);
                EXPECT_TRUE(f->isChanged());
                WaitForPaint(f->getWindow());
                SaveWindowBmp(f->getWindow(), L"display_formats");
                PostClick(f->getOkButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || ShownFormats()) return false;
                Run(d, L"SELECT row, pcnt FROM t");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || d->queryResult().numRecords() != 4) return false;
                resultTitle = Narrow(d->queryResult().fieldFormat(1).title);
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(names, (std::vector<std::string>{"col", "defect", "pcnt", "row"}));
  EXPECT_EQ(typedFormat, "%d"); // a Long takes one integer conversion
  EXPECT_EQ(typedTitle, "PERCENT");
  EXPECT_EQ(resultTitle, "PERCENT");
  FormatList stored;
  ASSERT_TRUE(stored.load(JString(L"config\\dbms\\display_format.opt"), false));
  FieldFormat pcnt;
  ASSERT_TRUE(stored.find(JString(L"t"), JString(L"pcnt"), dbLong, pcnt));
  EXPECT_EQ(Narrow(pcnt.title), "PERCENT");
  EXPECT_EQ(Narrow(pcnt.format), "%d");
  EXPECT_EQ(boxes.count(), 1u) << boxes.lastText(); // the save question of the SQL dialog alone
}

TEST_F(Formats, ImportsAndCancel) {
  std::wstring exported = tmp.file(L"exported.opt"), damaged = tmp.file(L"damaged.opt");
  WriteFileBytes(damaged, {'D', 'B', 'M', 'S', 0, 1, 2});
  std::string afterDamaged, afterImport;
  withDialog({OpenFormats(),
              [&] {
                FormatInfoDlg *f = ShownFormats();
                if (!f || !PickTable(f, L"t")) return false;
                f->exportFormats(JString(exported.c_str()));
                WaitForPaint(f->getWindow());
                ClickCell(f->getGrid(), PCNT, FormatInfoDlg::FC_TITLE);
                return true;
              },
              TypeInFormats(L"CHANGED\r"),
              [&] {
                // Changed after the export, then a damaged file: the change stays.
                FormatInfoDlg *f = ShownFormats();
                if (!f || Narrow(Shown(f, PCNT).title) != "CHANGED") return false;
                f->importFormats(JString(damaged.c_str()));
                afterDamaged = PickTable(f, L"t") ? Narrow(Shown(f, PCNT).title) : "?";
                f->importFormats(JString(exported.c_str()));
                afterImport = PickTable(f, L"t") ? Narrow(Shown(f, PCNT).title) : "?";
                EXPECT_TRUE(f->isChanged());
                boxes.answer(IDNO);
                PostClick(f->getCancelButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || ShownFormats()) return false;
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(afterDamaged, "CHANGED");
  EXPECT_EQ(afterImport, "PCNT");
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(Narrow(boxes.last().text), "Do you wish to save changes?");
  // No: the stored formats stay as they were.
  FieldFormat pcnt;
  EXPECT_FALSE(FmtLst.find(JString(L"t"), JString(L"pcnt"), dbLong, pcnt) && pcnt.title == JString(L"CHANGED"));
}
