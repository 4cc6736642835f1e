// The repairs table as the dialog reads and writes it inside its one
// transaction: every row in the query's order with its values; new repairs
// written with what they hold and nothing for what they lack; values cleared
// on stored repairs written as null; a writing that fails undoing only itself
// (the deletions before it stay pending, new repairs are new again) and OK
// succeeding afterwards; a commit that fails keeping everything as it was.
#include "repairtable.h"
#include <dbms/daoaccess.h>
#include <dbms/repairstore.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>

using namespace repairtable;

namespace {

class RepairStore : public ::testing::Test {
protected:
  TempDir folder;
  CDaoDatabase db;
  CDaoRecordset rs{&db};
  BoxRecorder boxes;
  JArray<RepairEntry> repairs;

  void SetUp() override {
    ASSERT_TRUE(CreateProjectDatabase(JString(path().c_str()), 2002));
    db.Open(path().c_str());
  }
  std::wstring path() const { return folder.file(L"project.mdb"); }
  // As the dialog opens: its transaction begun, the repairs read.
  void open() {
    ASSERT_TRUE(DbBeginTrans(db));
    ReadRepairs(db, rs, repairs);
  }
  std::vector<std::string> linesFromAnotherConnection() {
    CDaoDatabase other;
    other.Open(path().c_str());
    return Lines(other);
  }
};

RepairEntry NewRepair(short row, short col, wchar_t const *type) {
  RepairEntry r;
  r.row = row;
  r.col = col;
  r.repair_type = type;
  r.type = L"Solid Rod";
  r.outage = L"2024 SPRING";
  r.site.site_code = L"DMO";
  r.site.comp_name = L"SG-A";
  r.date_scheduled = JDateTime(SCHEDULED);
  return r;
}

} // namespace

TEST_F(RepairStore, RowsAreReadInTheQuerysOrderWithTheirValues) {
  Row full = At(2, 5, L"Sleeve", L"2022 FALL", COMPLETED);
  full.heat1 = L"H-1";
  full.heat2 = L"H-2";
  full.reason = L"ECT Indication";
  full.comment = L"first sleeve";
  full.loc = L"TEH";
  full.off = 1.5f;
  AddRepairs(db, {At(7, 3), full, At(2, 5, L"Plug", L"2024 SPRING"), At(2, 5, L"Plug", L"2022 FALL")});
  open();
  ASSERT_EQ(repairs.getCount(), 4);
  std::string order;
  for (int i = 0; i < repairs.getCount(); ++i)
    order += std::to_string(repairs[i].row) + "/" + std::to_string(repairs[i].col) + " " +
             Narrow(repairs[i].repair_type) + " " + Narrow(repairs[i].outage) + "; ";
  EXPECT_EQ(order, "2/5 Plug 2022 FALL; 2/5 Plug 2024 SPRING; 2/5 Sleeve 2022 FALL; 7/3 Plug 2024 SPRING; ");
  RepairEntry const &r = repairs[2];
  EXPECT_FALSE(r.isNew());
  EXPECT_EQ(Narrow(r.type), "Solid Rod");
  EXPECT_EQ(Narrow(r.loc_land), "TEH");
  EXPECT_FLOAT_EQ(r.loc_off, 1.5f);
  EXPECT_EQ(r.date_scheduled.getSeconds(), SCHEDULED);
  EXPECT_EQ(r.date_completed.getSeconds(), COMPLETED);
  EXPECT_EQ(Narrow(r.heat1), "H-1");
  EXPECT_EQ(Narrow(r.heat2), "H-2");
  EXPECT_EQ(Narrow(r.reason), "ECT Indication");
  EXPECT_EQ(Narrow(r.comment), "first sleeve");
  EXPECT_TRUE(r.is_perm) << "the column's default";
  EXPECT_EQ(Narrow(r.site.site_code), "DMO");
  EXPECT_EQ(Narrow(r.site.comp_name), "SG-A");
  EXPECT_TRUE(repairs[0].date_completed.isNull());
  EXPECT_TRUE(repairs[0].heat1.isNull());
  EXPECT_FALSE(repairs[0].selected || repairs[0].modified);
  EXPECT_TRUE(db.getWorkspace().IsInTransaction());
}

TEST_F(RepairStore, NewRepairsLeaveNullWhatTheyLackAndChangedOnesClearWhatWasCleared) {
  Row stored = At(2, 5, L"Plug", L"2022 FALL", COMPLETED);
  stored.heat1 = L"H-1";
  stored.heat2 = L"H-2";
  stored.reason = L"Other";
  stored.comment = L"old";
  AddRepairs(db, {stored, At(3, 3)});
  open();
  ASSERT_EQ(repairs.getCount(), 2);
  RepairEntry &changed = repairs[0];
  changed.heat1.clear();
  changed.reason.clear();
  changed.comment.clear();
  changed.date_completed.makeNull();
  changed.is_perm = false;
  changed.modified = true;
  repairs[1].comment = L"not marked changed, not written";
  RepairEntry added = NewRepair(4, 10, L"Sleeve");
  added.heat2 = L"H-9";
  repairs.add(added);
  RepairEntry noOutage = NewRepair(5, 10, L"Plug");
  noOutage.outage.clear();
  noOutage.site.site_code.clear();
  repairs.add(noOutage);
  ASSERT_TRUE(StoreRepairs(db, rs, repairs));
  EXPECT_FALSE(db.getWorkspace().IsInTransaction()) << "committed";
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(repairs[2].isNew()) << "an added repair takes its row's bookmark";
  for (int i = 0; i < repairs.getCount(); ++i) EXPECT_FALSE(repairs[i].modified);
  EXPECT_EQ(linesFromAnotherConnection(),
            (std::vector<std::string>{
                "0/2/5 Plug|Solid Rod|2022 FALL|<null>|H-2|<null>|<null>|<null>|0|DMO|SG-A",
                "0/3/3 Plug|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A",
                "0/4/10 Sleeve|Solid Rod|2024 SPRING|<null>|H-9|<null>|<null>|<null>|-1|DMO|SG-A",
                "0/5/10 Plug|Solid Rod|<null>|<null>|<null>|<null>|<null>|<null>|-1|<null>|SG-A"}));
}

// A repair type too long for its column fails the writing at the second new
// repair: what the writing did is undone, the deletion before it stays
// pending in the transaction, both repairs are new again; with the type
// mended, OK writes everything.
TEST_F(RepairStore, AFailedWritingUndoesOnlyItselfAndOkMayBeTriedAgain) {
  AddRepairs(db, {At(1, 1), At(2, 2), At(3, 3)});
  open();
  DeleteRepairRow(rs, repairs[1]);
  repairs.remove(1);
  repairs[0].heat1 = L"CHANGED";
  repairs[0].modified = true;
  repairs.add(NewRepair(4, 4, L"Plug"));
  repairs.add(NewRepair(5, 5, L"A repair type of more than fifty characters, which the column refuses"));
  EXPECT_FALSE(StoreRepairs(db, rs, repairs));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText().substr(0, 40), "Could not update repairs in database.\n\n[");
  EXPECT_NE(boxes.lastTitle().find("(03-1094)"), std::string::npos);
  EXPECT_TRUE(db.getWorkspace().IsInTransaction()) << "the dialog's transaction goes on";
  EXPECT_EQ(Lines(db), (std::vector<std::string>{
                           "0/1/1 Plug|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A",
                           "0/3/3 Plug|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A"}))
      << "the deletion pending, the change and the first new row undone";
  EXPECT_TRUE(repairs[2].isNew());
  EXPECT_TRUE(repairs[3].isNew());
  EXPECT_TRUE(repairs[0].modified);

  repairs[3].repair_type = L"Sleeve";
  EXPECT_TRUE(StoreRepairs(db, rs, repairs));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(linesFromAnotherConnection(),
            (std::vector<std::string>{
                "0/1/1 Plug|Solid Rod|2024 SPRING|CHANGED|<null>|<null>|<null>|<null>|-1|DMO|SG-A",
                "0/3/3 Plug|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A",
                "0/4/4 Plug|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A",
                "0/5/5 Sleeve|Solid Rod|2024 SPRING|<null>|<null>|<null>|<null>|<null>|-1|DMO|SG-A"}));
}

// Another connection reading in its own transaction keeps the commit from
// its lock: the writing is undone, the repairs stay as they were, the
// transaction goes on; once the reader is gone OK succeeds.
TEST_F(RepairStore, ACommitThatFailsKeepsEverythingAsItWas) {
  AddRepairs(db, {At(1, 1), At(2, 2)});
  open();
  DeleteRepairRow(rs, repairs[0]);
  repairs.remove(0);
  repairs.add(NewRepair(4, 4, L"Plug"));
  {
    CDaoDatabase reader;
    reader.Open(path().c_str());
    reader.getWorkspace().BeginTrans();
    EXPECT_EQ(Column(reader, L"SELECT count(*) FROM repairs"), std::vector<std::string>{"2"});
    EXPECT_FALSE(StoreRepairs(db, rs, repairs));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastTitle().find("(03-1055)"), std::string::npos);
    EXPECT_TRUE(db.getWorkspace().IsInTransaction());
    EXPECT_TRUE(repairs[1].isNew());
    EXPECT_EQ(Column(db, L"SELECT row FROM repairs"), std::vector<std::string>{"2"}) << "the deletion pending";
    reader.getWorkspace().Rollback();
  }
  EXPECT_TRUE(StoreRepairs(db, rs, repairs));
  EXPECT_EQ(Column(db, L"SELECT row FROM repairs ORDER BY row"), (std::vector<std::string>{"2", "4"}));
}
