// A program whose main window is a JMainWin, run as "mainwin_app <report> <exit code>".
// Its main builds the window; once the loop runs, restoreState writes what the
// start-up did with the window into the report, and a timer sets the exit code
// and closes the window the way the user would, so that the code travels from
// the window's destruction through the loop to WinMain's return.
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtimer.h>
#include <cstdio>

namespace {

char report[MAX_PATH];
unsigned long requestedExit;
// Outside the window: the window is deleted while the timer's handler runs.
JTimer closer;

class MainWindow : public JMainWin {
public:
  int restored = 0;

  MainWindow() : JMainWin(L"Main Window Program") {}
  void restoreState() override {
    ++restored;
    wchar_t className[300] = L"", path[MAX_PATH] = L"";
    GetClassNameW(getWindow(), className, 300);
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    FILE *f = std::fopen(report, "w");
    if (f) {
      std::fprintf(f, "restored=%d\n", restored);
      std::fprintf(f, "visible=%d\n", IsWindowVisible(getWindow()) ? 1 : 0);
      std::fprintf(f, "class is program path=%d\n", wcscmp(className, path) == 0 ? 1 : 0);
      std::fprintf(f, "laid out=%d\n", mainForm()->width() > 0 && getMessageWin()->width() > 0 ? 1 : 0);
      std::fprintf(f, "caption=%s\n", static_cast<char const *>(getCaption()));
      std::fclose(f);
    }
    closer.setHandler(new TimerEventHandler<MainWindow>(this, &MainWindow::close));
    closer.start(50);
  }
  void close(JTimer *t) {
    t->stop();
    App->setExitCode(requestedExit);
    App->close();
  }
};

class MainWinApp : public JAppClass {
public:
  void main() override {
    std::sscanf(getCommandLine(), "%259s %lu", report, &requestedExit);
    auto *w = new MainWindow;
    JArgList list;
    list.add(WA_X, 30);
    list.add(WA_Y, 30);
    list.add(WA_CLIENT_WIDTH, 320);
    list.add(WA_CLIENT_HEIGHT, 200);
    list.add(WA_BUTTON_BAR, true);
    list.add(WA_MESSAGE_BOX, true);
    w->init(nullptr, &list);
    w->addPushButton(L"Run", SIDE_LEFT);
    mainWin = w;
  }
  JString getAppName() override { return JString(L"MainWinApp"); }
};

MainWinApp theApp;

} // namespace
