// "Test Layout": a small layout type for the screen-layout framework's tests.
// Its screen is one label in the screen's colour showing the screen's name;
// its record holds the colour, the numbers of Lissajous views and strip
// charts it reports, the number of probes of its acquisition panel (none
// when 0) and the tester type the panel asks for; its settings form edits the colour. Layouts and the library write
// a line to the log when they go, so tests can see the order at exit.
//
// The acquisition panel acquires with the tester type of its record (the
// simulated tester unless the record names a driver) and the simulated pusher, and
// takes its orders from the remote-control packets (tube information, testers
// on or off, start or stop). A toggle "CONFIG <probe>" for each probe (its
// control id TEST_CONFIG_ID + the probe's index) opens that probe's driver
// dialog, as a screen's TESTER CONFIG does. So that tests of the whole program can follow it
// from outside, it writes to the log when a probe gets its configuration,
// when a probe's acquisition state changes (with whether the main window's
// title bar and tester menus are enabled then) and when a file is entered
// into its cal.
#include <basislib/acqpanel.h>
#include <basislib/layout.h>
#include <basislib/layoutmenu.h>
#include <basislib/quelmain.h>
#include <basislib/testoptions.h>
#include <remotekit/controlpacket.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jbuttonbar.h>
#include <tavik/jdebug.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>

namespace {

COLORREF const DEFAULT_COLOR = RGB(0, 128, 255);
wchar_t const DEFAULT_TESTER[] = L"SIMULATED";
int const TEST_CONFIG_ID = 7400;

char const *OnOff(bool on) { return on ? "on" : "off"; }

// Whether the main window's title bar and its tester menus (the first menu
// of the bar stands for them) are enabled; both off without a main window.
bool TitleBarEnabled() {
  return Mp && Mp->titleBar() && IsWindowEnabled(Mp->titleBar()->getWindow());
}
bool TesterMenusEnabled() {
  HMENU bar = Mp ? GetMenu(Mp->getWindow()) : nullptr;
  return bar && !(GetMenuState(bar, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
}

class TestAcqPanel : public AcqPanel {
public:
  TestAcqPanel(JWindow *parent, int probes, JString const &testerType) {
    num_probes = probes;
    JArgList args;
    args.add(WA_TESTER_TYPE, static_cast<wchar_t const *>(testerType));
    args.add(WA_PUSHER_TYPE, L"SIMULATED PUSHER");
    init(parent, &args);
    for (int p = 0; p < num_probes; ++p) {
      JToggleButton *t = configToggles[p] = MakeToggleButtonF(this, &empty_arg_list, "CONFIG %d", p + 1);
      SetWindowLongPtrW(t->getWindow(), GWLP_ID, TEST_CONFIG_ID + p);
      t->addEventHandler(new ToggleButtonHandler<TestAcqPanel>(this, &TestAcqPanel::configure));
      attachForm(t, SIDE_TOP);
      if (p == 0) attachForm(t, SIDE_LEFT);
      else attach(t, SIDE_LEFT, configToggles[p - 1]);
    }
  }

  void configure(JWindow *w, ToggleButtonEvent *) {
    auto *toggle = static_cast<JToggleButton *>(w);
    if (!toggle->isSet()) return;
    for (int p = 0; p < num_probes; ++p)
      if (toggle == configToggles[p] && !(tester[p] && tester[p]->configure(this, toggle)))
        toggle->setState(false, false, false);
  }

  bool controlPacketHandler(ControlPacket &packet) override {
    switch (packet.type) {
    case CONTROL_TUBE_INFO:
      for (int p = 0; p < num_probes; ++p) {
        ControlTubeInfo const &info = packet.payload.tubeInfo[p];
        probe_enabled[p] = info.enabled;
        tube[p].row = info.row;
        tube[p].col = info.column;
        tube[p].sec = info.section;
      }
      return true;
    case CONTROL_TESTERS_ON:
      if (packet.on())
        turnTestersOn(true);
      else
        turnTestersOff(true);
      return true;
    case CONTROL_START_STOP:
      if (packet.start()) {
        // The remote start's direction holds for this acquisition only.
        startAcquire(false, JString("remote"), packet.direction());
      } else {
        stopAcquire();
      }
      return true;
    default: return false;
    }
  }

  void setConfig(int probe, TolvaranHeader const &header) override {
    AcqPanel::setConfig(probe, header);
    Printf("Test panel: probe %d configured\n", probe + 1);
  }
  void showAcqState(int probe, bool acquiring) override {
    Printf("Test panel: probe %d %s, title bar %s, tester menus %s\n", probe + 1, acquiring ? "acquiring" : "stopped",
           OnOff(TitleBarEnabled()), OnOff(TesterMenusEnabled()));
  }
  JToggleButton *configToggles[ACQ_MAX_PROBES] = {};

  void fileCloseHandler(int probe) override {
    DataSet const &ds = *Dset[probe];
    CalEntry const &e = ds.cal[ds.cur_file];
    Printf("Test panel: probe %d entered file %d of cal %d: kind %d, tube %d %d %d, %S\n", probe + 1, e.file_num,
           ds.cal.cal_num, e.type, e.row, e.col, e.sec, &e.file_name);
  }
};

class TestLayoutMenu : public LayoutMenu {
public:
  JNumericPrompt *color = nullptr;

  void init(JWindow *parent, JArgList *list) override {
    LayoutMenu::init(parent, list);
    color = MakeNumericPrompt(this, nullptr, JString("Colour"), 8);
    attachForm(color, SIDE_LEFT, SIDE_TOP);
  }
};

// The one settings form of the type, as every layout plug-in keeps it.
TestLayoutMenu *menu = nullptr;

class TestLayout : public Layout {
public:
  static int const VERSION = 3;
  unsigned long color;
  int lissCount;
  int stripCount;
  int probes; // of the acquisition panel; 0: the screen has none
  JString testerType;

  explicit TestLayout(LayoutType *type)
      : Layout(type), color(DEFAULT_COLOR), lissCount(1), stripCount(2), probes(0), testerType(DEFAULT_TESTER) {}
  ~TestLayout() override { Printf("Test layout \"%S\" destroyed\n", &name); }

  void createWindows(JForm *f) override {
    JArgList args;
    args.add(WA_BACKGROUND, color);
    JLabel *label = MakeLabel(f, &args, name);
    panel = nullptr;
    if (probes <= 0) {
      f->attachForm(label, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
      return;
    }
    f->attachForm(label, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP);
    panel = new TestAcqPanel(f, probes < ACQ_MAX_PROBES ? probes : ACQ_MAX_PROBES, testerType);
    f->attachForm(panel, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
    f->attach(panel, SIDE_TOP, label);
  }

  void IO(JFile &f) override {
    int version = VERSION;
    f.IO(&version);
    f.IO(&color);
    f.IO(&lissCount);
    f.IO(&stripCount);
    if (version >= 2)
      f.IO(&probes);
    else
      probes = 0;
    if (version >= 3)
      f.IO(&testerType);
    else
      testerType = DEFAULT_TESTER;
  }

  // The panel goes with the screen's windows.
  AcqPanel *getAcqPanel() override { return form ? panel : nullptr; }
  bool hasTest() const override { return probes > 0; }
  bool allowScreenChange() override {
    AcqPanel *p = getAcqPanel();
    return !p || p->allowScreenChange();
  }

  int numLiss() const override { return lissCount; }
  int numStrip() const override { return stripCount; }

  void setDefaults() override {
    Layout::setDefaults();
    color = DEFAULT_COLOR;
    lissCount = 1;
    stripCount = 2;
    probes = 0;
    testerType = DEFAULT_TESTER;
  }

  void setMenuData() override {
    if (menu) menu->color->wprintf("%06lX", color);
  }
  void getMenuData() override {
    if (menu) color = static_cast<unsigned long>(*menu->color);
  }

private:
  TestAcqPanel *panel = nullptr;
};

class TestLayoutType : public LayoutType {
public:
  JString name() override { return JString("Test Layout"); }
  LayoutMenu *makeMenu(JWindow *parent) override {
    menu = new TestLayoutMenu();
    menu->init(parent, nullptr);
    return menu;
  }
  Layout *makeLayout() override { return new TestLayout(this); }
};

// Defined before the type, so destroyed after it: the last word of the library.
struct UnloadMark {
  ~UnloadMark() { Printf("Test layout plugin unloaded\n"); }
} unload_mark;

TestLayoutType test_layout_type;

} // namespace
