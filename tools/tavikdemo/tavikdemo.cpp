// A small program built from the toolkit's widgets: a main window with a button
// bar, a client form with a frame of labels and check boxes, a message window
// with a progress field, and a settings dialog opened from a toggle button.
#include <tavik/jbutton.h>
#include <tavik/jdialog.h>
#include <tavik/jframe.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtimer.h>

namespace {

class SettingsDialog : public JDialog {
public:
  explicit SettingsDialog(JWindow *owner)
      : JDialog(owner, L"Probe Settings", DIALOG_MESSAGE_WIN | DIALOG_MESSAGE_BESIDE_BUTTONS) {
    init(nullptr, &empty_arg_list);
    JForm *form = getClientForm();
    JLabel *title = MakeLabel(form, &empty_arg_list, L"Coil mode and channels", -1);
    form->attachForm(title, SIDE_LEFT, SIDE_TOP);
    JArgList check;
    check.add(WA_CHECK_BOX, 2);
    check.add(WA_ADD_TO_TAB_GROUP, true);
    JToggleButton *differential = MakeToggleButton(form, &check, L"Differential");
    // The controls form a vertical chain: title at the top, this box under it, the next under this
    // one and also tied to the form's bottom edge.
    form->attach(differential, SIDE_TOP, title);
    form->attachForm(differential, SIDE_LEFT);
    JToggleButton *absolute = MakeToggleButton(form, &check, L"Absolute");
    form->attach(absolute, SIDE_TOP, differential);
    form->attachForm(absolute, SIDE_LEFT, SIDE_BOTTOM);
    differential->setState(1);
  }
};

class DemoWindow : public JMainWin {
public:
  JToggleButton *settings = nullptr;
  int progressField = -1;
  double progress = 0;
  JTimer ticker;

  DemoWindow() : JMainWin(L"Tavik Demo") {}

  // Runs after init, which receives the button bar and message area options in DemoApp::main that
  // the calls here build on.
  void build() {
    addPushButton(L"Open", SIDE_LEFT);
    addPushButton(L"Acquire", SIDE_LEFT);
    settings = static_cast<JToggleButton *>(addToggle(L"Settings", SIDE_LEFT));
    settings->addEventHandler(new ToggleButtonHandler<DemoWindow>(this, &DemoWindow::openSettings));
    addLabel(L"Cal 000012", SIDE_RIGHT);
    // Kept for tick, which writes its progress to this field; it is -1 until now, so the timer
    // starts only further down.
    progressField = addMessageWin(12, SIDE_RIGHT);

    JForm *form = mainForm();
    form->setDefaultOffset(8);
    JFrame *frame = MakeFrame(form, &empty_arg_list, "Tube %s", "R12 C40");
    // Tied on all four sides, the frame follows the client form when the user resizes the window.
    form->attachForm(frame, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    JForm *inside = MakeForm(frame, &empty_arg_list);
    inside->setDefaultOffset(4);
    JLabel *row = MakeLabel(inside, &empty_arg_list, L"Row 12   Column 40   Section 1", -1);
    inside->attachForm(row, SIDE_LEFT, SIDE_TOP);
    JArgList check;
    check.add(WA_CHECK_BOX, 2);
    JToggleButton *plugged = MakeToggleButton(inside, &check, L"Plugged");
    inside->attachForm(plugged, SIDE_LEFT);
    inside->attach(plugged, SIDE_TOP, row);
    JToggleButton *repeat = MakeToggleButton(inside, &check, L"Repeat inspection");
    inside->attachForm(repeat, SIDE_LEFT);
    inside->attach(repeat, SIDE_TOP, plugged);
    repeat->setState(1);

    ticker.setHandler(new TimerEventHandler<DemoWindow>(this, &DemoWindow::tick));
    ticker.start(200);
    mprintf("Ready");
  }

  void tick(JTimer *) {
    // Climbs in steps of 2.5 and restarts after the full value has been shown: 0 becomes 2.5, the
    // 40th tick gives 100, the 41st gives 0. The steps are exact in binary, so 100 is met exactly.
    progress = progress >= 100 ? 0 : progress + 2.5;
    mshow_progress(progressField, progress);
  }

  // Called for both directions of the toggle; only pressing it in opens a dialog. The toggle is
  // handed to ShowModal as well, which ties it to the dialog, and the result picks the message
  // shown afterwards.
  void openSettings(JWindow *, ToggleButtonEvent *e) {
    if (!e->state) return; // un-toggling cancels the open dialog
    bool accepted = ShowModal(new SettingsDialog(this), settings);
    mprintf(accepted ? "Settings accepted" : "Settings cancelled");
  }
};

class DemoApp : public JAppClass {
public:
  // Options are gathered first because init reads them from the list; build then fills the window,
  // and only the finished window becomes mainWin.
  void main() override {
    auto *w = new DemoWindow;
    JArgList list;
    list.add(WA_X, 80);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 520);
    list.add(WA_CLIENT_HEIGHT, 260);
    list.add(WA_BUTTON_BAR, true);
    list.add(WA_MESSAGE_BOX, true);
    list.add(WA_RESIZE_BORDER, true);
    w->init(nullptr, &list);
    w->build();
    mainWin = w;
  }
  JString getAppName() override { return JString(L"Tavik Demo"); }
};

// A global object, so it is constructed before WinMain runs and the toolkit finds its application
// there.
DemoApp theApp;

} // namespace
