// An acquired cal: "ecdata\000003.CAL" with three tubes of row 4 (columns 7,
// 8 and 9), acquired in that order by the acquisition panel on probe 1 from
// the simulated tester "SIMULATED" (configuration "SIM-8000": 8000 samples a
// second) with the simulated pusher "SIMULATED PUSHER" pulling, as an
// operator would: start, the tester's blocks drained into the data set and
// the data file, stop, the file entered into the cal; the cal ends with its
// end-of-data marker. Each tube holds 1536 samples (24 blocks of 64), the
// simulated tester's records on six channels:
//   index, then 400 kHz differential, 400 kHz absolute, 100 kHz differential,
//   100 kHz absolute (sawtooth ramps), the trigger coil (still: no rotating
//   probe) and encoder 0 (3 counts a sample)
// The headers carry the time of the build as their acquisition time.
#include "demoproject.h"
#include <basislib/acqpanel.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/project.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jexception.h>
#include <tavik/jwindow.h>
#include <functional>

namespace {

int const CAL_NUM = 3;
int const RATE = 8000;
int const BLOCKS = 24;
int const ROW = 4;
int const FIRST_COL = 7;
int const TUBES = 3;
DWORD const BOUND_MS = 20000; // against hanging only

// The toolkit's windows answer their messages only while an application
// object exists: this part has one while it acquires, the rest of the
// program none.
struct PreviousApplication {
  JAppClass *previous = App; // taken before the application object replaces it
};

class AcquiringApplication : private PreviousApplication, public JAppClass {
public:
  ~AcquiringApplication() override { App = previous; }
  JString getAppName() override { return JString("Demo Project"); }
};

class DemoPanel : public AcqPanel {
public:
  explicit DemoPanel(JWindow *parent) {
    JArgList args;
    args.add(WA_TESTER_TYPE, L"SIMULATED");
    args.add(WA_PUSHER_TYPE, L"SIMULATED PUSHER");
    init(parent, &args);
  }
};

// Runs the window messages (the testers' wake-ups among them) until done.
void PumpUntil(std::function<bool()> const &done, char const *failure) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return;
    if (GetTickCount() - start > BOUND_MS) DemoFail(failure);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The simulated tester's commands, exported by its plug-in.
void SimTester(char const *command, int value) {
  typedef void (*CommandFn)(int probe, char const *command, int value);
  auto fn = reinterpret_cast<CommandFn>(GetProcAddress(GetModuleHandleW(L"simtester.dll"), "SimTesterCommand"));
  if (!fn) DemoFail("the simulated tester is not in the run tree");
  fn(0, command, value);
}

void AcquireTube(DemoPanel &panel, int col) {
  panel.tube[0].row = ROW;
  panel.tube[0].col = static_cast<short>(col);
  panel.tube[0].sec = 0;
  int before = Dset[0]->cal.numEntry();
  panel.startAcquire(false, JString(), TestOpt.acquireDuring);
  if (!Dset[0]->is_acquiring) DemoFail("the acquisition did not start");
  PumpUntil([&] { return panel.fileSamples(0) >= BLOCKS * TESTER_BLOCK_SCANS; }, "the tester delivered too little");
  panel.stopAcquire();
  if (Dset[0]->cal.numEntry() != before + 1 || panel.fileSamples(0) != BLOCKS * TESTER_BLOCK_SCANS)
    DemoFail("the acquired file is not what the tester delivered");
}

} // namespace

DEMO_PART(64, "acquired cal") {
  AcquiringApplication application;
  if (!def_class.getAtom()) {
    JWNDCLASS::hInst = GetModuleHandleW(nullptr);
    def_class.registerClass(L"Tavik Window", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    popup_class.registerClass(L"Tavik Popup", CS_DBLCLKS | CS_SAVEBITS);
  }
  if (!Proj.loadSteamGen()) DemoFail("cannot read the component model back");
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSet::init();
  TesterType::LoadDLL();
  PusherType::LoadDLL();
  SimTester("rate", RATE);
  SimTester("limit", BLOCKS);

  JArgList topArgs;
  topArgs.add(WA_WIDTH, 300);
  topArgs.add(WA_HEIGHT, 100);
  JWindow *top = MakeWindow(nullptr, &topArgs);
  DemoPanel *panel = new DemoPanel(top);
  PumpUntil([&] { return panel->config_set[0]; }, "the simulated tester gave no configuration");

  TolvaranHeader h;
  h.cal_num = CAL_NUM;
  h.leg = 1;
  if (!Dset[0]->cal.create(Dset[0]->data_dir, h)) DemoFail("cannot create the acquired cal");
  for (int t = 0; t < TUBES; ++t) AcquireTube(*panel, FIRST_COL + t);
  try {
    Dset[0]->cal.writeEOD();
  } catch (TavikException &) {
    DemoFail("cannot end the acquired cal");
  }

  SimTester("limit", 0);
  delete top; // the panel with it, and its tester and pusher
  DataSet::freeAll();
}
