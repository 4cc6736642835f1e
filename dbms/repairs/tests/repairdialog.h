// Ground of the repairs dialog's window tests: the main window of dbms over a
// copy of the demo project whose repairs table holds the test's rows (the
// demo model: 10 rows of 20 tubes), the dialog run from the map popup's
// command with steps on its loop, and what a person reads of it.
#pragma once
#include "../../main/tests/dbasefixture.h"
#include "../../../basislib/reports/tests/reviewgui.h"
#include "repairtable.h"
#include <dbms/daoaccess.h>
#include <dbms/repairdlg.h>
#include <dbms/repairinfodlg.h>
#include <tavik/jcombobox.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/repairhistorybytes.h>

namespace repairdialog {

inline RepairDlg *Shown() { return RepairDlg::Open(); }

// "row/col type outage" of each visible row, in table order; a "*" after a selected one.
inline std::string Rows(RepairDlg *d) {
  std::string s;
  for (int i = 0; i < d->list.numVisible(); ++i) {
    RepairEntry const &r = d->list.shown(i);
    s += std::to_string(r.row) + "/" + std::to_string(r.col) + " " + Narrow(r.repair_type) + " " +
         Narrow(r.outage) + (r.selected ? "*" : "") + "; ";
  }
  return s;
}

inline std::string Totals(RepairDlg *d) { return Narrow(d->getTotalsLabel()->getText()); }

inline int TubeAt(short row, short col) { return SG.findTube(row, col, 0); }

// The tubes of the model selected in the map, "row/col" each.
inline std::string MapSelection() {
  std::string s;
  for (int i = 0; i < SG.numTube(); ++i)
    if (SG[i].selected) s += std::to_string(SG[i].row) + "/" + std::to_string(SG[i].col) + " ";
  return s;
}

class Ground : public dbasefixture::DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    DeleteFileW(file(L"config\\dbms\\repairs.opt").c_str());
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    db->database().Execute(L"DELETE FROM repairs");
    SG.clearSelected();
  }
  void TearDown() override {
    SetTransactionHolder(JString());
    DbmsGround::TearDown();
  }
  void seed(std::vector<repairtable::Row> const &rows) { repairtable::AddRepairs(db->database(), rows); }
  void writeOptions(ByteWriter const &bytes) { ASSERT_TRUE(bytes.saveTo(file(L"config\\dbms\\repairs.opt"))); }
  // The table as another connection reads it.
  std::vector<std::string> stored() {
    CDaoDatabase other;
    other.Open(file(L"dbms\\project.mdb").c_str());
    return repairtable::Lines(other);
  }
  // Runs the dialog from the map popup's command with the steps on its loop; true when all ran.
  bool run(std::vector<TickSteps::Step> steps) {
    TickSteps ticks(std::move(steps));
    db->commandHandler(DB_REPAIRS);
    return ticks.done();
  }
  std::string area(RepairDlg *d) { return MessageText(d); }
};

// The line of a repair as repairtable::Lines shows it.
inline std::string Line(short row, short col, char const *type, char const *outage, char const *completed = "<null>",
                        char const *variant = "Solid Rod", char const *heat1 = "<null>") {
  return "0/" + std::to_string(row) + "/" + std::to_string(col) + " " + type + "|" + variant + "|" + outage + "|" +
         heat1 + "|<null>|<null>|<null>|" + completed + "|-1|DMO|SG-A";
}

} // namespace repairdialog
