// Ground shared by the views' window tests: a main window with a message area
// whose client is the form of a test screen layout (the current screen of Lay)
// holding the views, synthetic data in the data sets, and real mouse and
// keyboard input at points of a view's windows.
#pragma once
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/stripchart.h>
#include <basislib/viewattrs.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/scopedvalue.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <vector>

class ViewsLayout;
typedef std::function<void(JForm *form, ViewsLayout *layout)> BuildViews;

// A screen whose windows the test builds; it answers what the data sets and
// views ask of the current screen.
class ViewsLayout : public Layout {
public:
  BuildViews build;
  std::vector<Lissajous *> liss;
  std::vector<StripChart *> strips;
  LocBar *bar = nullptr;
  int lissColumns = 1;
  bool test = false;
  bool rpc = false; // a screen with rotating-probe views
  int fixedExpHeight = -1; // the expanded charts' height when there is no Lissajous view

  explicit ViewsLayout(LayoutType *type) : Layout(type) { name = L"Views"; }
  void createWindows(JForm *f) override {
    if (build) build(f, this);
  }
  LocBar *getLocBar(int i) override { return i == 0 ? bar : nullptr; }
  Lissajous *getLiss(int i) override { return i >= 0 && i < static_cast<int>(liss.size()) ? liss[i] : nullptr; }
  StripChart *getStrip(int i) override {
    return i >= 0 && i < static_cast<int>(strips.size()) ? strips[i] : nullptr;
  }
  Lissajous *getDsetLiss(int dset, bool fallback) override {
    for (Lissajous *l : liss)
      if (l->dsetNum() == dset) return l;
    return fallback ? getLiss(0) : nullptr;
  }
  int expHeight() const override {
    return fixedExpHeight >= 0 ? fixedExpHeight : liss.empty() ? 0 : liss[0]->expHeight();
  }
  int stripHeight() const override { return strips.empty() ? 0 : strips[0]->dataWinHeight(); }
  int numLissCol() const override { return lissColumns; }
  bool hasTest() const override { return test; }
  bool hasRpc() const override { return rpc; }
  int numLiss() const override { return static_cast<int>(liss.size()); }
  int numStrip() const override { return static_cast<int>(strips.size()); }
};

class ViewsType final : public LayoutType {
public:
  JString name() override { return JString(L"Views Test"); }
  LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
  Layout *makeLayout() override { return new ViewsLayout(this); }
};

class ViewsMain : public JMainWin {
public:
  ViewsMain() : JMainWin(L"Views") {}
};

// The run tree's channel and curve types, once per program.
inline void LoadViewTypes() {
  if (ChanType::numChanType() && CurveType::numCurveType()) return;
  CurveType::LoadDLL();
  ChanType::LoadDLL();
}

// Replaces the data set's channels by numChan "RAW" channels of n samples,
// point i of channel c being f(c, i); frequencies 100 kHz, 200 kHz, ...; all
// samples mixed; the screen window around the middle.
inline void FillDataSet(DataSet &ds, int numChan, int n, std::function<JPoint<int>(int c, int i)> const &f) {
  ds.chans.clear();
  ds.header.num_sample = n;
  for (int c = 0; c < numChan; ++c) {
    Channel &ch = ds.newChan(JString(L"RAW"));
    ch.freq = 100000 * (c + 1);
    ch.probe_coil = 1 + c % 2;
    ch.test_coil = ch.probe_coil;
    for (int i = 0; i < n; ++i) ch.points[i] = f(c, i);
    ch.num_mixed = n;
  }
  ds.setBalFlagSize(n);
  ds.updateChannelGroups();
}

// Input at points of windows, with modifier keys held.
enum Modifier { NO_KEYS = 0, SHIFT = 1, CONTROL = 2, ALT = 4 };
enum Button { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

inline void HoldKeys(int keys, bool down) {
  WORD const vk[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (int i = 0; i < 3; ++i)
    if (keys & (1 << i)) down ? KeyDown(vk[i]) : KeyUp(vk[i]);
}

inline JPOINT OnScreen(JWindow *w, int x, int y) {
  JPOINT p(x, y);
  w->clientToScreen(&p);
  return p;
}

inline void PointAt(JWindow *w, int x, int y) {
  JPOINT p = OnScreen(w, x, y);
  MouseTo(p.x, p.y);
  Settle(40);
}

inline void Press(JWindow *w, int x, int y, int button, int keys = NO_KEYS) {
  PointAt(w, x, y);
  HoldKeys(keys, true);
  MouseButton(button, true);
  Settle(80);
  HoldKeys(keys, false);
}

inline void Release(JWindow *w, int x, int y, int button, int keys = NO_KEYS) {
  PointAt(w, x, y);
  HoldKeys(keys, true);
  MouseButton(button, false);
  Settle(80);
  HoldKeys(keys, false);
  Settle(40);
}

inline void Click(JWindow *w, int x, int y, int button = LEFT, int keys = NO_KEYS) {
  PointAt(w, x, y);
  HoldKeys(keys, true);
  MouseButton(button, true);
  Settle(60);
  MouseButton(button, false);
  Settle(60);
  HoldKeys(keys, false);
  Settle(300); // no double click with the next click
}

inline void ClickMiddleOf(JWindow *w, int button = LEFT, int keys = NO_KEYS) {
  Click(w, w->width() / 2, w->height() / 2, button, keys);
}

// A drag through `steps` points from (x0, y0) to (x1, y1).
inline void Drag(JWindow *w, int x0, int y0, int x1, int y1, int button = LEFT, int keys = NO_KEYS, int steps = 4) {
  PointAt(w, x0, y0);
  HoldKeys(keys, true);
  MouseButton(button, true);
  Settle(80);
  for (int i = 1; i <= steps; ++i) {
    JPOINT p = OnScreen(w, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    MouseTo(p.x, p.y);
    Settle(60);
  }
  MouseButton(button, false);
  Settle(80);
  HoldKeys(keys, false);
  Settle(300);
}

inline void Wheel(JWindow *w, int notches, int keys = NO_KEYS) {
  PointAt(w, w->width() / 2, w->height() / 2);
  HoldKeys(keys, true);
  MouseWheel(120 * notches);
  Settle(120);
  HoldKeys(keys, false);
  Settle(40);
}

inline void Type(wchar_t const *keys) {
  for (wchar_t const *k = keys; *k; ++k) {
    WORD vk = static_cast<WORD>(VkKeyScanW(*k) & 0xFF);
    KeyDown(vk);
    KeyUp(vk);
    Settle(40);
  }
}

inline void Tap(WORD vk) {
  KeyDown(vk);
  KeyUp(vk);
  Settle(60);
}

// One action run from a thread timer, inside whatever modal loop runs then (a
// pop-up menu's); a guard timer ends a menu still open a while later, against
// hanging. A new action replaces the guard of the one before.
namespace viewsgui {
inline std::function<void()> &PendingAction() {
  static std::function<void()> action;
  return action;
}
inline UINT_PTR &GuardTimer() {
  static UINT_PTR id = 0;
  return id;
}
inline void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void()> action = PendingAction();
  PendingAction() = nullptr;
  if (action) action();
}
inline void CALLBACK EndStuckMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (GuardTimer() == id) GuardTimer() = 0;
  EndMenu();
}
} // namespace viewsgui

inline void Later(std::function<void()> action, unsigned ms = 300) {
  viewsgui::PendingAction() = std::move(action);
  SetTimer(nullptr, 0, ms, &viewsgui::RunPendingAction);
  if (viewsgui::GuardTimer()) KillTimer(nullptr, viewsgui::GuardTimer());
  viewsgui::GuardTimer() = SetTimer(nullptr, 0, ms + 3000, &viewsgui::EndStuckMenu);
}

// Keys for a pop-up menu: its own loop takes them, so nothing pumps here.
inline void MenuKey(WORD vk) {
  KeyDown(vk);
  KeyUp(vk);
}

// Chooses item k (from 0, separators not counted) of the pop-up menu that shows then.
inline void ChooseMenuItemLater(int k) {
  Later([k] {
    MouseTo(2, 2); // nothing under the pointer is selected
    for (int i = 0; i <= k; ++i) MenuKey(VK_DOWN);
    MenuKey(VK_RETURN);
  });
}

inline void DismissMenuLater() {
  Later([] { MenuKey(VK_ESCAPE); });
}


inline std::string LabelText(JLabel *l) { return l ? Narrow(l->getText()) : std::string("(none)"); }

// The test program's main window and its current screen, built by `build`.
class ViewScreen {
public:
  ViewsMain *main = nullptr;
  ViewsLayout *layout = nullptr;
  JMessageWin *area = nullptr;

  ViewScreen(TestApplication &app, BuildViews build, int width, int height) : app(app) {
    RegisterToolkitClasses();
    MouseEvent::button_held = false;
    LoadViewTypes();
    DataSet::init();
    saved = Lay.layouts[Lay.index];
    layout = static_cast<ViewsLayout *>(type.makeLayout());
    layout->build = std::move(build);
    Lay.layouts[Lay.index] = layout;
    JArgList list;
    list.add(WA_X, 20);
    list.add(WA_Y, 20);
    list.add(WA_CLIENT_WIDTH, width);
    list.add(WA_CLIENT_HEIGHT, height);
    list.add(WA_MESSAGE_BOX, true);
    main = new ViewsMain;
    main->init(nullptr, &list);
    main->addMessageWin(24, SIDE_RIGHT);
    main->addMessageWin(24, SIDE_RIGHT);
    app.setMainWindow(main);
    JArgList formArgs;
    layout->Layout::createWindows(static_cast<JWindow *>(main->mainForm()), &formArgs);
    main->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    main->configureAll(false);
    main->show(true);
    SetForegroundWindow(main->getWindow());
    Settle(300);
    area = main->getMessageWin();
  }
  ~ViewScreen() {
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
    Lay.layouts[Lay.index] = saved;
    delete layout;
    DataSet::freeAll();
    MouseTo(2, 2);
    Settle(100);
  }
  ViewScreen(ViewScreen const &) = delete;
  ViewScreen &operator=(ViewScreen const &) = delete;

  // Every view bound again after the data set changed.
  void newData(int dset = 0) {
    DataAccessor::newFile(dset, -1);
    Settle(150);
  }
  std::string line(int field = 0) { return Narrow(area->field(field)->getText()); }
  void clearLines() {
    for (int i = 0; i < 3; ++i) area->field(i)->setText(L"");
  }
  std::wstring shot(wchar_t const *name) { return SaveWindowBmp(main->getWindow(), name); }

private:
  TestApplication &app;
  ViewsType type;
  Layout *saved = nullptr;
};
