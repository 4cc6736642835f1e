// The pages of the dialog in a window of the test's own that does for them
// what the dialog does: reads their controls, refreshes them from the
// configuration, records undo steps and hides the later slots' coils in
// Continuous Mode.
#pragma once
#include <veld200/configpage.h>
#include <veld200/dialogsteps.h>
#include <veld200/optionspage.h>
#include <veld200/virtexmemory.h>
#include <veld200/waveform.h>
#include <tavik/jarglist.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jtabwin.h>
#include <testsupport/boxes.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

class PageHostWindow : public JMainWin, public Veld200PageHost {
public:
  // The wave form works on cfg itself, so a test that changes cfg changes the page too. backup
  // starts as the same configuration and is handed along with cfg when the coils are hidden or
  // restored.
  Veld200Config cfg, backup;
  bool calMode = false;
  // A slot or driver of -1 means that no page has set a target yet. refreshes already stands at 1
  // after build(), which refreshes once.
  int waveSlot = -1, waveDriver = -1, refreshes = 0;
  std::vector<std::string> undo;
  JTabWin *tabs = nullptr;
  Veld200ConfigPage *config = nullptr;
  Veld200OptionsPage *options = nullptr;
  WaveForm *wave = nullptr;

  explicit PageHostWindow(Veld200Config const &c) : JMainWin(L"VELD-200 Pages"), cfg(c), backup(c) {}

  // The tabs are added as Config, Options and Waveform, and the waveform test counts on this when
  // it selects tab 2. The refresh has to wait until all the pages exist, because it calls them
  // through their pointers.
  void build(int width = 1240, int height = 900) {
    JArgList list = WindowArgs(10, 10, width, height, true);
    init(nullptr, &list);
    tabs = MakeTabWin(mainForm(), &empty_arg_list);
    mainForm()->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    config = new Veld200ConfigPage(cfg, *this);
    JArgList configArgs;
    configArgs.add(WA_TAB_NAME, L"Config");
    config->init(tabs, &configArgs);
    options = new Veld200OptionsPage(cfg, *this);
    JArgList optionArgs;
    optionArgs.add(WA_TAB_NAME, L"Options");
    options->init(tabs, &optionArgs);
    JArgList waveArgs;
    waveArgs.add(WA_TAB_NAME, L"Waveform");
    waveArgs.add(WA_TAB_RESIZE, 1);
    waveArgs.add(WA_WIDTH, 1100);
    waveArgs.add(WA_HEIGHT, 550);
    wave = MakeWaveForm(tabs, &waveArgs, &cfg);
    refresh();
    configureAll(false);
    show(true);
    PumpPending();
  }

  std::string message() { return Narrow(getMessageWin()->field(0)->getText()); }

  void readControls() override {
    config->readControls();
    options->readControls();
  }
  // The computed memory is dropped on return; the pages are then shown from cfg.
  void refresh() override {
    VirtexMemory scratch;
    scratch.compute(cfg, false, true);
    cfg.countChannels();
    config->show();
    options->show();
    // The wave form is computed here only while its tab is in front, so a test that switches to it
    // afterwards calls compute() itself.
    if (tabs->getCurTabWin() == wave) wave->compute();
    ++refreshes;
  }
  // Just the description is kept, in the order of the calls; the flag is ignored.
  void recordUndo(bool, JString const &description) override { undo.push_back(Narrow(description)); }
  // The coils change in cfg first and the refresh then brings the pages into line, which also adds
  // one to refreshes.
  void continuousModeSwitched(bool on) override {
    if (on)
      HideContinuousCoils(cfg, backup);
    else
      RestoreContinuousCoils(cfg, backup);
    refresh();
  }
  void setWaveTarget(int slot, int driver) override {
    waveSlot = slot;
    waveDriver = driver;
  }
  bool &calibrationMode() override { return calMode; }
};
