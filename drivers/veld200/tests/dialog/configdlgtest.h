// What the configuration dialog's window tests share: the acquisition
// panel's stand-in (a main window with the TESTER CONFIG toggle), a tester of
// the reference configuration pointed at the test's simulated instrument, the
// dialog opened by the tester's configure with steps that run inside its loop.
#pragma once
#include "../../../testing/dialogfinder.h"
#include "../referenceconfig.h"
#include "../tester/veld200host.h"
#include <veld200/veld200configdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <functional>
#include <memory>

namespace veld200test {

class AcquisitionOwner : public JMainWin {
public:
  AcquisitionOwner() : JMainWin(L"Acquisition") {}
};

inline Veld200ConfigDlg *ShownConfigDlg() { return ShownDialog<Veld200ConfigDlg>(); }

inline std::string MessageOf(JWindow *w, int field = 0) {
  return Narrow(w->getMessageWin()->field(field)->getText());
}

class ConfigDlgTest : public testing::Test {
protected:
  explicit ConfigDlgTest(char const *fixture) : sim(fixture), fixtureName(fixture) {}

  Sim sim;
  InTempFolder project;
  Host host;
  BoxRecorder boxes;
  std::unique_ptr<Veld200Tester> tester;
  inline static AcquisitionOwner *owner = nullptr;
  inline static JToggleButton *toggle = nullptr;

  static void SetUpTestSuite() {
    DataSet::init();
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 300, 60, true);
    owner = new AcquisitionOwner;
    owner->init(nullptr, &list);
    toggle = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"TESTER CONFIG");
    owner->mainForm()->attachForm(toggle, SIDE_LEFT, SIDE_TOP);
    owner->configureAll(false);
    owner->show(true);
    static_cast<TestApplication *>(App)->setMainWindow(owner);
  }
  static void TearDownTestSuite() {
    static_cast<TestApplication *>(App)->setMainWindow(nullptr);
    delete owner;
    DataSet::freeAll();
  }
  void SetUp() override {
    ASSERT_TRUE(sim.ready()) << "run by CTest with the fixture " << fixtureName;
    project.place(L"config\\test\\x");
    project.place(L"temp\\x");
    tester.reset(MakeTester(host, sim, ReferenceConfig()));
  }
  void TearDown() override {
    tester.reset();
    PumpPending();
  }
  // The dialog from the toggle, the steps inside its loop; whether it closed with OK.
  // A step that opens a dialog or waits on the instrument is not started again
  // from the ticks of that loop.
  bool configure(std::vector<TickSteps::Step> steps) {
    for (TickSteps::Step &step : steps) step = Unnested(step);
    TickSteps ticks(std::move(steps));
    toggle->setState(true, false, false);
    bool ok = tester->configure(owner, toggle);
    EXPECT_TRUE(ticks.done()) << "steps left when the dialog closed";
    return ok;
  }
  // Closes the dialog without its question.
  static TickSteps::Step cancel() {
    return [] {
      Veld200ConfigDlg *d = ShownConfigDlg();
      if (!d) return false;
      d->clearAllModified();
      PostClick(d->getCancelButton());
      return true;
    };
  }

private:
  char const *fixtureName;
};

} // namespace veld200test
