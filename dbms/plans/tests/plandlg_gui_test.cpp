// The plan editor on real windows over the demo project and its database:
// Load Selected and Load Symbols with duplicates, renumbering, the required
// fields, New Plan and Clear All, plan files through InspPlan, upload, fetch,
// replace and delete, the analyzed check on seeded report rows, Add To Map's
// three entries, and OK that stays open when the chosen save failed.
#include "../../main/tests/dbasefixture.h"
#include <dbms/listfill.h>
#include <dbms/planexchange.h>
#include <dbms/plandlg.h>
#include <basislib/inspplan.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jprompt.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jlabel.h>
#include <testsupport/daotest.h>
#include <testsupport/dialogdriver.h>

using namespace dbasefixture;

namespace {

// Gives each test a shown plan editor on a connected project, with no plan entries loaded by the
// fixture itself.
class PlanEditor : public DbmsGround {
protected:
  SavePlanDlg *dlg = nullptr;

  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
    // The editor is built on the database, so a failed connection stops the test here and not in
    // some later, less clear expectation.
    ASSERT_TRUE(db->isConnected());
    dlg = new SavePlanDlg(db);
    dlg->show(true);
    PumpPending();
  }
  void TearDown() override {
    // The editor holds db, so it goes before the base class takes the ground down; deleting is
    // harmless if SetUp stopped early, since dlg is then null.
    delete dlg;
    PumpPending();
    DbmsGround::TearDown();
  }

  CDaoDatabase &database() { return db->database(); }

  // The model's tubes by index, selected (and nothing else).
  void select(std::vector<int> const &tubes) {
    // Clears every tube first, so that a second call in the same test does not add to the first
    // selection.
    for (int i = 0; i < SG.numTube(); ++i) SG[i].selected = false;
    for (int t : tubes) SG[t].selected = true;
  }
  void symbols(std::vector<int> const &tubes) {
    // Same rule for symbols: zero means none, and only the listed tubes get one.
    for (int i = 0; i < SG.numTube(); ++i) SG[i].symbol = 0;
    for (int t : tubes) SG[t].symbol = L'X';
  }
  std::vector<int> numbers() {
    std::vector<int> out;
    for (int i = 0; i < dlg->plan.numEntry(); ++i) out.push_back(dlg->plan[i].number);
    return out;
  }
  std::string cell(int row, int col) { return Narrow(dlg->table->getCellString(row, col)); }
  std::string message() { return Narrow(dlg->getMessageWin()->field(0)->getText()); }
  std::string dialogCaption() {
    wchar_t text[256] = {};
    GetWindowTextW(dlg->getWindow(), text, 256);
    return Narrow(text);
  }
  std::vector<std::string> stored(wchar_t const *sql) { return Column(database(), sql); }
  // Adds one report row for a tube. Row, col, sec, outage and defect are what the analyzed check
  // looks at; the other columns get fixed filler values.
  void seedReport(Tube const &t, wchar_t const *outage, wchar_t const *defect) {
    CDaoRecordset rs(&database());
    rs.Open(dbOpenTable, L"report");
    rs.AddNew();
    rs.SetFieldValue(L"row", COleVariant(t.row));
    rs.SetFieldValue(L"col", COleVariant(t.col));
    rs.SetFieldValue(L"sec", COleVariant(t.sec));
    rs.SetFieldValue(L"outage", COleVariant(outage));
    for (wchar_t const *f : {L"site_code", L"comp", L"oper_type", L"analyst_id", L"oper_id"})
      rs.SetFieldValue(f, COleVariant(L"T"));
    rs.SetFieldValue(L"entry_time", COleVariant(1.0, VT_DATE));
    // With a null defect the field is never set, so the column stays NULL and not an empty string.
    if (defect) rs.SetFieldValue(L"defect", COleVariant(defect));
    rs.Update();
  }
};

} // namespace

// Traces the counts through three loads. Tube 5 comes first, then twenty tubes are added straight
// to the plan, making 21 entries numbered 0 to 20. Selecting 5, 31 and 32 adds two and reports one
// duplicate, so the new entries sit at 21 and 22. The symbols on 31 and 33 then add one more and
// report one more.
TEST_F(PlanEditor, LoadSelectedAddsNewTubesAndWarnsOfDuplicates) {
  ASSERT_GE(SG.numTube(), 40);
  // Set to another mode first, so that the expectation below shows that loading switches to
  // BY_NUMBER.
  dlg->plan.setOrderMode(InspPlan::BY_ROW);
  select({5});
  dlg->loadSelected();
  // Without a duplicate no box appears.
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(InspPlan::BY_NUMBER, dlg->plan.getOrder());
  for (int i = 10; i < 30; ++i) {
    PlanEntry e(SG[i].row, SG[i].col, SG[i].sec);
    dlg->plan.addEntry(e);
  }
  select({5, 31, 32});
  dlg->loadSelected();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("1 duplicate tubes were not added to the plan.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("3-1047"));
  ASSERT_EQ(23, dlg->plan.numEntry());
  EXPECT_EQ(21, dlg->plan[21].number);
  EXPECT_EQ(SG[31].row, dlg->plan[21].row);
  EXPECT_EQ(SG[32].col, dlg->plan[22].col);
  // The first new entry is in view (the table keeps its last page full).
  EXPECT_LE(dlg->table->firstRow(), 21);
  // Together with the line above this brackets entry 21 between the first and the last displayed
  // row.
  EXPECT_GT(dlg->table->firstRow() + dlg->table->getNumDispRow(), 21);
  EXPECT_EQ("23", Narrow(dlg->numEntryLabel->getText()));
  EXPECT_TRUE(dlg->isAnyModified());

  symbols({31, 33});
  dlg->loadSymbols();
  EXPECT_EQ("1 duplicate tubes were not added to the plan.", boxes.lastText());
  // The title differs from the one of loadSelected, which tells the two warnings apart although
  // their text is the same.
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("3-1048"));
  EXPECT_EQ(24, dlg->plan.numEntry());
  // The table counts from 1 while the entry numbers count from 0, so row 23 shows 24, padded to
  // six characters.
  EXPECT_EQ("    24", cell(23, dlg->entryCol).substr(0, 6));
  EXPECT_EQ(Narrow(SG.tubeLabel(0, SG[33].row)), cell(23, dlg->rowCol));
}

// Six tubes fill entries 0 to 5. Deleting entry 3 removes tube 4, tube 5 moves into its place and
// the numbers close up to 0 to 4. The second half checks that file and upload share the check of
// required fields and that nothing is written when it fails.
TEST_F(PlanEditor, DeletingRenumbersAndTheRequiredFieldsAreNamed) {
  select({1, 2, 3, 4, 5, 6});
  dlg->loadSelected();
  dlg->deleteEntry(3, true);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), numbers());
  EXPECT_EQ(SG[5].row, dlg->plan[3].row);

  dlg->options.probeRequired = true;
  dlg->options.extentRequired = true;
  dlg->begTestCombo->setText(JString());
  dlg->endTestCombo->setText(JString());
  EXPECT_FALSE(dlg->storeToFile(JString(L"plans\\required.pln")));
  // Everything missing is named in one box, not one box per field.
  EXPECT_EQ("Please enter a valid:\n\tProbe\n\tBegin test\n\tEnd test\n", boxes.lastText());
  EXPECT_FALSE(Exists(file(L"plans\\required.pln")));
  dlg->plan.probe.model = L"B-610";
  dlg->begTestCombo->setText(JString(L"TSH"));
  // Probe and begin test are filled in by now, so only the end test is still named.
  EXPECT_FALSE(dlg->upload(JString(L"required")));
  EXPECT_EQ("Please enter a valid:\n\tEnd test\n", boxes.lastText());
  EXPECT_TRUE(stored(L"SELECT name FROM plans WHERE name = 'required'").empty());
}

// New Plan empties the entries and puts the order back to serpentine by row but keeps probe and
// description. Clear All drops the description and tests as well, and still keeps the probe.
TEST_F(PlanEditor, NewPlanAndClearAllKeepWhatTheyShould) {
  select({1, 2});
  dlg->loadSelected();
  dlg->plan.probe.model = L"B-610";
  dlg->descEdit->setText(JString(L"first pass"), true);
  // Answers are queued before the call, because the box opens and closes inside it.
  boxes.answer(IDNO); // the plan question of New Plan
  dlg->newPlan();
  EXPECT_EQ(0, dlg->plan.numEntry());
  EXPECT_EQ(InspPlan::BY_ROW, dlg->plan.getOrder());
  EXPECT_TRUE(dlg->plan.isSerpentine());
  EXPECT_EQ("B-610", Narrow(dlg->plan.probe.model));
  EXPECT_EQ("first pass", Narrow(dlg->plan.description));
  EXPECT_TRUE(dlg->isAnyModified());
  EXPECT_EQ("default.pln", Narrow(dlg->initialSaveName()));

  boxes.answer(IDYES);
  dlg->clearAll();
  EXPECT_EQ("Are you sure you wish to clear the plan?", boxes.lastText());
  EXPECT_TRUE(dlg->plan.description.isNull());
  EXPECT_TRUE(dlg->plan.beginTest.isNull());
  EXPECT_EQ("B-610", Narrow(dlg->plan.probe.model));
}

// Reads the stored file with a separate InspPlan before the editor opens it, so an error that the
// editor made in both directions would still show.
TEST_F(PlanEditor, PlanFilesGoThroughInspPlan) {
  select({7, 8, 9});
  dlg->loadSelected();
  // Only the middle entry is done, so a shifted or lost flag shows up in the checks of entries 0
  // and 1.
  dlg->plan[1].done = 1;
  ASSERT_TRUE(dlg->storeToFile(JString(file(L"plans\\first.pln").c_str())));
  EXPECT_EQ("File Plan - first.pln", dialogCaption());
  // The file was given by its full path; the message shows it relative to the project.
  EXPECT_EQ("Stored \"plans\\first.pln\".", message());
  EXPECT_FALSE(dlg->isAnyModified());
  InspPlan read;
  ASSERT_TRUE(read.loadPlan(JString(L"plans\\first.pln"), false));
  ASSERT_EQ(3, read.numEntry());
  EXPECT_EQ(SG[8].col, read[1].col);
  EXPECT_EQ(1, read[1].done);

  // Emptied first, so the three entries below can only come from the file.
  dlg->plan.reset();
  dlg->openPlanFile(JString(L"plans\\first.pln"));
  EXPECT_EQ(3, dlg->plan.numEntry());
  EXPECT_EQ("ACQUIRED", cell(1, dlg->acquiredCol));
  EXPECT_EQ("", cell(0, dlg->acquiredCol));
  EXPECT_EQ("1", Narrow(dlg->numAcquiredLabel->getText()));
}

// Takes one plan through its life in the database. The apostrophe in its name tests the bound
// parameters on every path; the test's own SQL has to double it.
TEST_F(PlanEditor, UploadFetchReplaceAndDelete) {
  select({1, 2, 3});
  dlg->loadSelected();
  dlg->plan[2].done = 1;
  ASSERT_TRUE(dlg->upload(JString(L"it's mine")));
  EXPECT_EQ("DBMS Plan - it's mine", dialogCaption());
  // Position 0 means the message starts with this text; what follows varies from run to run.
  EXPECT_EQ(0u, message().find("Successfully uploaded \"it's mine\" in "));
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}),
            stored(L"SELECT entry_num FROM plan_entry WHERE name = 'it''s mine' ORDER BY entry_num"));
  EXPECT_EQ((std::vector<std::string>{"<null>"}), stored(L"SELECT probe_model FROM plans WHERE name = 'it''s mine'"));

  // Replacing: Cancel keeps both tables; OK replaces the row and every entry.
  dlg->plan.removeEntry(0);
  boxes.answer(IDCANCEL);
  EXPECT_FALSE(dlg->upload(JString(L"it's mine")));
  // Cancelling brings two boxes, the question and then the notice, so the question is the last but
  // one.
  EXPECT_EQ("A Plan it's mine already exists\nHit OK to replace it with the current plan.\nHit CANCEL to stop upload.",
            Narrow(boxes.all()[boxes.count() - 2].text));
  EXPECT_EQ("Upload cancelled.", boxes.lastText());
  // All three old entries are still there, so nothing was deleted before the answer.
  EXPECT_EQ(3u, stored(L"SELECT entry_num FROM plan_entry").size());
  boxes.answer(IDOK);
  ASSERT_TRUE(dlg->upload(JString(L"it's mine")));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), stored(L"SELECT entry_num FROM plan_entry ORDER BY entry_num"));

  // A failing upload keeps the stored plan it was to replace.
  PlanEntry unknown(-1, 1, 0);
  dlg->plan.addEntry(unknown);
  boxes.answer(IDOK);
  EXPECT_FALSE(dlg->upload(JString(L"it's mine")));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not upload plan 'it's mine'."));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), stored(L"SELECT entry_num FROM plan_entry ORDER BY entry_num"));

  // Fetching: the stored entries with their numbers; an unknown name changes nothing.
  dlg->plan.reset();
  dlg->clearAllModified();
  ASSERT_TRUE(dlg->fetch(JString(L"it's mine")));
  EXPECT_EQ((std::vector<int>{1, 2}), numbers());
  EXPECT_EQ("ACQUIRED", cell(1, dlg->acquiredCol));
  EXPECT_EQ("Done fetching plan \"it's mine\".", message());
  // The beginning of a stored name is not a match; entries and caption stay those of the last
  // fetch.
  EXPECT_FALSE(dlg->fetch(JString(L"it's")));
  EXPECT_EQ("Plan \"it's\" does not exist.", boxes.lastText());
  EXPECT_EQ(2, dlg->plan.numEntry());
  EXPECT_EQ("DBMS Plan - it's mine", dialogCaption());

  boxes.answer(IDYES);
  dlg->deletePlan();
  EXPECT_EQ("Plan was successfully deleted.", message());
  EXPECT_TRUE(stored(L"SELECT name FROM plan_entry").empty());
  // Deleting removes the stored plan only; the editor keeps its entries, which could be uploaded
  // again.
  EXPECT_EQ(2, dlg->plan.numEntry());
}

// Entries 0 to 3 are tubes 1 to 4. Entry 0 is done and has no report; entry 1 has a row with no
// defect and is analyzed; entry 2 has only an incomplete code and entry 3 only a row of another
// outage, so neither is.
TEST_F(PlanEditor, AnalyzedFlagsAndTheMapsThreeEntries) {
  select({1, 2, 3, 4});
  dlg->loadSelected();
  dlg->plan[0].done = 1;
  JString outage = Proj.getOutage();
  database().Execute(L"DELETE FROM report", dbFailOnError); // the demo's own rows
  seedReport(SG[2], outage, nullptr);  // a null defect counts
  seedReport(SG[3], outage, L"INR");   // an incomplete code alone does not
  seedReport(SG[4], L"another outage", L"DEN");
  dlg->options.incompleteCodes.add(JString(L"INR"));
  dlg->options.incompleteCodes.add(JString(L"RBD"));
  dlg->checkAnalyzed();
  EXPECT_EQ(0u, message().find("Successfully checked if plan is done in "));
  EXPECT_EQ("", cell(0, dlg->analyzedCol));
  EXPECT_EQ("ANALYZED", cell(1, dlg->analyzedCol));
  EXPECT_EQ("", cell(2, dlg->analyzedCol));
  EXPECT_EQ("1", Narrow(dlg->numAnalyzedLabel->getText()));
  ASSERT_TRUE(WaitForPaint(dlg->getWindow()));
  SaveWindowBmp(dlg->getWindow(), L"dbms_plan_editor");
  EXPECT_GT(CountWindowPixels(dlg->numAcquiredLabel->getWindow(), RGB(255, 255, 255)), 0);

  // Counted first because the legend may already hold entries; the new ones are found relative to
  // this.
  int before = db->legend.numEntry();
  dlg->addToMap();
  ASSERT_EQ(before + 3, db->legend.numEntry());
  char const *labels[] = {"Incomplete Plan Entries", "Acquired Plan Entries", "Analyzed Plan Entries"};
  // Entries 2 and 3 are incomplete. Entry 1 is analyzed without being done and counts as acquired
  // too, next to entry 0, so four entries give 2 + 2 + 1 = 5.
  int sizes[] = {2, 2, 1};
  for (int i = 0; i < 3; ++i) {
    // Gives null when the legend entry is of another type, which the assertion turns into a
    // failure before it is used.
    auto *fill = dynamic_cast<ListFill *>(db->legend[before + i]);
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(labels[i], Narrow(fill->description));
    EXPECT_EQ(sizes[i], fill->tubeList.getCount()) << labels[i];
    EXPECT_EQ(0x25CF, fill->symbol);
  }
  EXPECT_EQ(ANALYZED_PLAN_COLOUR, db->legend[before + 2]->colour);
  EXPECT_EQ("Show Plan in Map", Narrow(db->undoLabel()));

  // An empty plan still adds its three entries; the middle one is checked to hold no tubes.
  dlg->plan.reset();
  dlg->addToMap();
  ASSERT_EQ(before + 6, db->legend.numEntry());
  EXPECT_EQ(0, db->legend[before + 4]->tubes.getCount());
}

// Yes chooses a save that must fail, since a probe is required and none is set, so OK keeps the
// editor open and the work is not lost. No then gives up the save and lets it close.
TEST_F(PlanEditor, OkStaysOpenWhenTheChosenSaveFailed) {
  select({1});
  dlg->loadSelected();
  dlg->options.probeRequired = true;
  // A file name makes the file the place the chosen save goes to.
  dlg->plan.setFileName(JString(L"plans\\kept.pln"));
  boxes.answer(IDYES);
  dlg->okHandler();
  EXPECT_EQ("Please enter a valid:\n\tProbe\n", boxes.lastText());
  EXPECT_TRUE(IsWindowVisible(dlg->getWindow()));
  boxes.answer(IDNO);
  dlg->okHandler();
  EXPECT_FALSE(IsWindowVisible(dlg->getWindow()));
}

// Follows the codes from typed text through OK to the options and the file, then into a second
// dialog whose Cancel must leave them alone.
TEST_F(PlanEditor, OptionsDialogReadsTypedCodesAndStoresOnOk) {
  auto *options = new PlanOptionDlg(dlg, &dlg->options);
  options->show(true);
  PumpPending();
  EXPECT_EQ("0 skip code.", Narrow(options->getMessageWin()->field(0)->getText()));
  // Mixes comma, quotes, spaces and both cases: three codes result, with the case as given.
  options->codesPrompt->setText(JString(L" inr,'rbd' DNI "));
  options->probeToggle->setState(1);
  ASSERT_TRUE(WaitForPaint(options->getWindow()));
  SaveWindowBmp(options->getWindow(), L"dbms_plan_options");
  options->okHandler();
  delete options;
  ASSERT_EQ(3, dlg->options.incompleteCodes.getCount());
  EXPECT_EQ("'inr', 'rbd', 'DNI'", Narrow(FormatQuotedList(dlg->options.incompleteCodes)));
  EXPECT_TRUE(dlg->options.probeRequired);
  // A fresh object loads from the file, which shows that OK stored the options and did not only
  // change them in memory.
  PlanOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(3, stored.incompleteCodes.getCount());

  auto *again = new PlanOptionDlg(dlg, &dlg->options);
  EXPECT_EQ("'inr', 'rbd', 'DNI'", Narrow(again->codesPrompt->getText()));
  EXPECT_EQ("3 skip code.", Narrow(again->getMessageWin()->field(0)->getText()));
  again->codesPrompt->setText(JString(L"X"));
  // Marked by hand so that Cancel sees a change and asks.
  again->codesPrompt->setIsModified(true);
  boxes.answer(IDNO);
  again->cancelHandler();
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  delete again;
  // X was in the control only, so the three codes remain.
  EXPECT_EQ(3, dlg->options.incompleteCodes.getCount());
}

namespace {
// Uses the plain ground without an editor, because here ShowSavePlanDlg creates it.
class PlansToggle : public DbmsGround {};
} // namespace

// ShowSavePlanDlg returns only once the editor has closed, so the clicks come from steps that run
// in the meantime. The first release tries a save that fails for want of a probe, and the editor
// stays with the toggle still set. The second declines the save and closes it.
TEST_F(PlansToggle, TheToggleOpensTheEditorAndItsReleaseClosesItUnlessTheSaveFailed) {
  makeWindow();
  JToggleButton *toggle = db->plansToggle;
  bool stayed = false;
  TickSteps driver({[&] {
                      SavePlanDlg *d = OpenDialog<SavePlanDlg>(L"File Plan - ");
                      // A step that returns false is not finished and is tried again, so it can
                      // wait for the window.
                      if (!d) return false;
                      d->options.probeRequired = true;
                      d->plan.setFileName(JString(L"plans\\kept.pln"));
                      d->setIsModified(true);
                      boxes.answer(IDYES); // save the changes
                      boxes.answer(IDYES); // the plan's question
                      PostClick(toggle);
                      return true;
                    },
                    [&] {
                      SavePlanDlg *d = OpenDialog<SavePlanDlg>(L"File Plan - ");
                      // Three boxes mean the failed save has been reported; looking at the toggle
                      // earlier could catch it before the first click is dealt with.
                      if (!d || boxes.count() < 3) return false;
                      stayed = toggle->isSet();
                      boxes.answer(IDNO);
                      PostClick(toggle);
                      return true;
                    }});
  // Set as a user's press would leave it, so that the later click is a release.
  toggle->setState(1);
  ShowSavePlanDlg(db, toggle);
  EXPECT_TRUE(stayed);
  // Save question, plan question and missing probe from the first release, then one save question
  // from the second.
  ASSERT_EQ(4u, boxes.count());
  EXPECT_EQ("Please enter a valid:\n\tProbe\n", Narrow(boxes.all()[2].text));
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_FALSE(toggle->isSet());
  EXPECT_EQ(nullptr, OpenDialog<SavePlanDlg>(L"File Plan - "));
}
