// The loop of map, plan, acquisition, report and database, end to end on a
// copy of the demo project: the tube database's plan editor makes a plan from
// the tubes that carry a symbol on the map and stores it under "plans\"; the
// analysis program itself acquires two of its tubes on its standard screen
// from a simulated VELD-200 pushed by the simulated motion controller; the
// demo cal's report is uploaded through the report import; the plan editor
// then shows the acquired tubes, after Is Plan Analyzed the analyzed ones, Add
// To Map paints the three groups, and a query fill finds the uploaded rows.
// The tube database's side runs in this process, through its windows.
#include "../../main/tests/dbasefixture.h"
#include <dbms/listfill.h>
#include <dbms/plandlg.h>
#include <dbms/queryfill.h>
#include <dbms/reportimport.h>
#include <standard/testpanel.h>
#include <basislib/systemstate.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <simclient/simcontrol.h>
#include <tavik/jlabel.h>
#include <tavik/jregistry.h>
#include <tavik/jtablewin.h>
#include <testsupport/daotest.h>
#include <testsupport/process.h>
#include <testsupport/programwindows.h>

using namespace dbasefixture;
using namespace programwindows;

namespace {

class StartState : public SystemState {
public:
  void storeHandler() override {}
};

int DoneSum(std::wstring const &planFile) {
  InspPlan plan;
  if (!plan.loadPlan(JString(planFile.c_str()), false)) return -1;
  int sum = 0;
  for (int i = 0; i < plan.numEntry(); ++i) sum += plan[i].done;
  return sum;
}

std::wstring AnnouncedConfig(std::wstring const &project) {
  TestOptions o;
  if (!o.load(JString((project + L"\\config\\test\\test.opt").c_str()), false)) return L"";
  return std::wstring(static_cast<wchar_t const *>(o.configName));
}

class PlanLoop : public DbmsGround {};

} // namespace

TEST_F(PlanLoop, APlanFromTheMapIsAcquiredUploadedAndShownAnalyzed) {
  SimControl sim("dbms_plan_veld");
  ASSERT_TRUE(sim.available() && sim.reset()) << "run by CTest with its simulator";
  SimControl controller("dbms_plan_ctl");
  ASSERT_TRUE(controller.available() && controller.reset()) << "run by CTest with the simulated motion controller";
  JRegistry r;
  JString key;
  key.set("%U\\VELD-200 0", CONFIG_SUBKEY);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(sim.address().c_str()));
  key.set("%U\\SpoolRun-200 0", CONFIG_SUBKEY);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(controller.address().c_str()));

  makeWindow();
  ASSERT_TRUE(db->isConnected());
  db->database().Execute(L"DELETE FROM report"); // the demo's rows come again by the upload below

  // Three tubes carry a symbol: a list fill of the map.
  struct Id {
    short row, col;
  };
  Id const ids[] = {{2, 5}, {3, 10}, {10, 10}};
  auto *marked = new ListFill(JString());
  for (Id const &id : ids) marked->tubeList.add(ListFillTube(id.row, id.col, 0));
  marked->apply(db);
  db->addLegendEntry(marked, true);
  db->refreshLegend();

  // The plan: Load Symbols, stored under "plans\".
  auto *editor = new SavePlanDlg(db);
  editor->show(true);
  editor->loadSymbols();
  ASSERT_EQ(3, editor->plan.numEntry());
  editor->plan.lookupTube(2, 5, 0); // acquisition begins at the first tube
  CreateDirectoryW(file(L"plans").c_str(), nullptr);
  ASSERT_TRUE(editor->storeToFile(JString(L"plans\\loop.pln")));
  delete editor;
  std::wstring planFile = file(L"plans\\loop.pln");

  // The analysis program acquires two tubes along it.
  TestOptions options;
  options.planFileName = L"plans\\loop.pln";
  options.autoLocate = false;
  options.minFreeDisk = 1;
  ASSERT_TRUE(options.store(JString(file(L"config\\test\\test.opt").c_str()), false));
  StartState state;
  state.screen = 1;
  state.dset[0].cal = 1;
  state.dset[0].file = 0;
  ASSERT_TRUE(state.store(JString(file(L"temp\\system_state.cfg").c_str()), false));
  {
    StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(p1));
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = TopWindow(program.id())) != nullptr; }, 60000)) << "no main window";
    HWND acquire = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (acquire = ControlOf(main, TPC_ACQUIRE)) != nullptr; }, 20000));
    // TESTER CONFIG opens the tester's configuration dialog; its OK announces the configuration.
    HWND dialog = PressUntilShown(program.id(), [&] { return ControlOf(main, TPC_TESTER_CONFIG); }, L"VELD-200 1 - ");
    ASSERT_NE(nullptr, dialog) << "TESTER CONFIG opened no configuration dialog";
    ASSERT_TRUE(PressOk(dialog)) << "no OK in the dialog";
    ASSERT_TRUE(WaitFor([&] { return AnnouncedConfig(p1) == L"tester_configs\\VELD-200\\bobbin.cfg"; }, 20000))
        << "the tester announced no configuration";
    for (int acquired = 1; acquired <= 2; ++acquired) {
      Post(acquire, 0);
      Sleep(1200);
      Post(acquire, 0);
      bool done = WaitFor([&] { return DoneSum(planFile) == acquired; }, 20000);
      if (!done) SaveWindowBmp(main, L"dbms_plan_loop_failed");
      ASSERT_TRUE(done) << "tube " << acquired << " not done";
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.wait(60000).ended);
  }

  // The demo cal's report uploaded through the report import.
  auto *import = new ReportImportDlg(db);
  JArray<JString> paths;
  paths.add(JString(file(L"reports\\00001_PRI.rep").c_str()));
  import->setFiles(paths);
  import->uploadFile();
  EXPECT_EQ(0u, Narrow(import->getMessageWin()->field(0)->getText()).find("Successfully uploaded "));
  EXPECT_EQ("DONE", Narrow(import->table->getCellString(0, import->statusCol)));
  delete import;
  int uploaded = static_cast<int>(Scalar(db->database(), L"SELECT COUNT(*) FROM report").lVal);
  ASSERT_GT(uploaded, 0);
  EXPECT_EQ(std::vector<std::string>(1, "PRI"), Column(db->database(), L"SELECT DISTINCT oper_type FROM report"));

  // The plan editor shows what was acquired, then what is analyzed.
  editor = new SavePlanDlg(db);
  editor->show(true);
  editor->openPlanFile(JString(L"plans\\loop.pln"));
  ASSERT_EQ(3, editor->plan.numEntry());
  EXPECT_EQ("2", Narrow(editor->numAcquiredLabel->getText()));
  editor->checkAnalyzed();
  int analyzed = 0;
  for (int i = 0; i < 3; ++i) {
    JString sql;
    sql.set("SELECT COUNT(*) FROM report WHERE row = %d AND col = %d", editor->plan[i].row, editor->plan[i].col);
    bool hasRows = Scalar(db->database(), sql).lVal > 0;
    analyzed += hasRows;
    EXPECT_EQ(editor->plan[i].done > 0 ? "ACQUIRED" : "", Narrow(editor->table->getCellString(i, editor->acquiredCol)));
    EXPECT_EQ(hasRows ? "ANALYZED" : "", Narrow(editor->table->getCellString(i, editor->analyzedCol))) << i;
  }
  ASSERT_GT(analyzed, 0);
  EXPECT_EQ(std::to_string(analyzed), Narrow(editor->numAnalyzedLabel->getText()));
  ASSERT_TRUE(WaitForPaint(editor->getWindow()));
  SaveWindowBmp(editor->getWindow(), L"dbms_plan_loop");

  // Add To Map paints the groups.
  int before = db->legend.numEntry();
  editor->addToMap();
  ASSERT_EQ(before + 3, db->legend.numEntry());
  EXPECT_EQ(1, db->legend[before]->tubes.getCount());         // the tube not acquired
  EXPECT_EQ(2, db->legend[before + 1]->tubes.getCount());     // acquired
  EXPECT_EQ(analyzed, db->legend[before + 2]->tubes.getCount());
  db->refreshLegend();
  for (int i = 0; i < 3; ++i) {
    PlanEntry const &e = editor->plan[i];
    int t = SG.findTube(e.row, e.col, e.sec);
    ASSERT_GE(t, 0);
    // The later entry's symbol wins: analyzed over acquired over incomplete.
    unsigned expected = e.analysed ? ANALYZED_PLAN_COLOUR : e.done > 0 ? PlanEntry::done_color : PlanEntry::doit_color;
    EXPECT_EQ(expected, SG[t].sym_color) << i;
    EXPECT_EQ(0x25CF, SG[t].symbol) << i;
  }
  ASSERT_TRUE(WaitForPaint(db->getWindow()));
  SaveWindowBmp(db->getWindow(), L"dbms_plan_loop_map");
  delete editor;

  // A query fill finds the uploaded rows.
  QueryFill query;
  query.query.sqlText = L"SELECT row, col FROM report WHERE oper_type = 'PRI'";
  ASSERT_TRUE(query.apply(db));
  EXPECT_GT(query.tubes.getCount(), 0);
  JString sql(L"SELECT COUNT(*) FROM (SELECT DISTINCT row, col FROM report)");
  EXPECT_EQ(Scalar(db->database(), sql).lVal, query.tubes.getCount());
}
