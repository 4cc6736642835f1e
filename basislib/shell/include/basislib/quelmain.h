// QuelMain: the analysis program's main window: the title bar with the tool
// toggles and the logon area, the menu and accelerators, the message panes
// with the clock, the layout panel with the sixteen screens, the queue of
// screen images for the printer, the state saved at the last close, and the
// program's end of the remote-control link. Mp points to it while it exists.
#pragma once
#include <basislib/dataset.h>
#include <basislib/systemstate.h>
#include <remotekit/controller.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintdc.h>
#include <tavik/jtimer.h>

class AcqPanel;
class JLabel;
class JToggleButton;
class Layout;
class LayoutPanel;
class MouseEvent;
class ToggleButtonEvent;

// Menu commands of the main window.
enum QuelMainCommand {
  CMD_OPEN_PROJECT = 0, CMD_PRINT_SCREEN = 1, CMD_PRINT_SETUP = 2, CMD_PAGE_EJECT = 3,
  CMD_RECENT_NONE = 4, CMD_RECENT_FIRST = 5, CMD_RECENT_LAST = 14, CMD_EXIT = 15,
  CMD_DEFECT_LIST = 16, CMD_LANDMARKS = 17, CMD_SCREENS = 18, CMD_REPORT_MACROS = 19,
  CMD_LOOKUP_TABLES = 20, CMD_CLEAR_RECENT = 21, CMD_QUELADMIN = 22, CMD_DLL_LIST = 23,
  CMD_DBMS = 24, CMD_TUBEFORGE = 25, CMD_TOOL_TIPS = 26, CMD_NULL_CENTER = 28,
  CMD_SHOW_BALANCE = 29, CMD_RELOAD_COMPONENT = 30, CMD_DESKTOP_SHORTCUT = 31,
  CMD_SCROLL_UP = 32, CMD_SCROLL_DOWN = 33, CMD_SCROLL_UP_FAST = 34, CMD_SCROLL_DOWN_FAST = 35,
  CMD_PAGE_DOWN = 36, CMD_PAGE_UP = 37, CMD_SPEED_UP = 38, CMD_SPEED_DOWN = 39,
  CMD_START_OF_TUBE = 40, CMD_END_OF_TUBE = 41, CMD_NEXT_TUBE = 42, CMD_PREV_TUBE = 43,
  CMD_LOGON = 44, CMD_BALANCE = 45, CMD_RECALL_BALANCE = 46, CMD_SAVE_BALANCE = 47,
  CMD_SCREEN_FIRST = 48, CMD_SCREEN_LAST = 63, CMD_PROJECT_INFO = 65, CMD_ABOUT = 66,
};

// Windows and loaders that other modules of the library supply. Each module
// sets its entries when it comes; an empty entry is passed over (a toggle is
// released again and the status line says the window is not available).
struct BASISLIB_API MainWindowServices {
  // Start-up: driver plug-ins, landmark options, report macros.
  void (*loadTesterTypes)();
  void (*loadPusherTypes)();
  void (*loadLandmarkOptions)();
  void (*loadReportMacros)();
  // Tool windows of a title-bar toggle for data set dset (0 to 3); the
  // toggle stays pressed while the window is open.
  void (*showTlist)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showSummary)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showMessages)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showCurve)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showAutoLoc)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showReport)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showHistory)(JWindow *parent, int dset, JToggleButton *toggle);
  void (*showSetup)(JWindow *parent, JToggleButton *toggle);
  void (*showCompare)(JWindow *parent, JToggleButton *toggle);
  // Editors of the menu.
  void (*editDefectList)(JWindow *parent);
  void (*editLandmarks)(JWindow *parent);
  void (*editReportMacros)(JWindow *parent);
  void (*showBalance)(JWindow *parent);
  void (*editLayouts)(JWindow *parent);
  void (*editSystemOptions)(JWindow *parent, JToggleButton *toggle);
  // A remote-control packet for the acquisition panel of the current screen.
  bool (*acqPanelPacket)(AcqPanel *panel, ControlPacket &packet);
  // Stops the panel's acquisition, as its stop does, when it acquires.
  void (*stopAcqPanel)(AcqPanel *panel);
};

extern BASISLIB_API MainWindowServices MainServices;

class BASISLIB_API QuelMain : public JMainWin, public DataSetHandler, public QuellaformController {
public:
  enum { MAX_IMAGES = 4, CLOCK_PANE = 3 };

  SystemState state;
  JPrintDC printer;
  JMemDC images[MAX_IMAGES];
  JString captions[MAX_IMAGES];
  int dumpCount;
  int scrollSpeed;
  LayoutPanel *layoutPanel;
  JTimer clock;
  JToggleButton *summaryToggle, *messageToggle, *curveToggle, *setupToggle, *reportToggle, *compareToggle,
      *historyToggle, *optionsToggle, *tlistToggle, *listenToggle, *screeningToggle, *autoLocToggle;
  JLabel *operTypeLabel, *begLabel, *endLabel, *locLabel;

  explicit QuelMain(wchar_t const *name);
  ~QuelMain() override;

  // JMainWin
  void sizeHandler(unsigned sizeType) override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void closeHandler() override;
  void restoreState() override;
  // DataSetHandler
  void dataSetMessageHandler(DataSetMsg *msg) override;
  // QuellaformController: may be called on any thread; the packet is applied
  // on the user-interface thread, and the answer is always true.
  bool controlPacketHandler(ControlPacket &packet) override;

  void init(JWindow *parent, JArgList *list);

  void balanceAll(bool balance, bool recall);
  void saveBalance();
  void nullCenterPoint();
  void enableTesterMenus(bool enable);
  void configureTitleBar();
  void drawCaption();
  void labelLoc();
  void labelExtent();
  void labelOperType();
  void listenForController(bool on);

  // Screens.
  void makeLayouts(bool configure);
  void setScreenMenu();
  void setScreen(int screen);
  void screenHandler(int screen);
  void remakeLayout(Layout *layout);
  void scrollHandler(int command);

  // The queue of screen images.
  void dumpScreen();
  void outputToPrinter();
  int getDumpCount() const { return dumpCount; }

  // Other projects and programs.
  void openProject(JString const &path);
  void openProject();
  void startDBMS();
  void startTubeForge();
  void disableProject();

  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void showSetup(int mouseKind, int modifiers);

  // The caption that the window shows now (also while minimised).
  JString captionText() const;

private:
  void makeToggles();
  void makeLogon();
  void clockHandler(JTimer *timer);
  void extentHandler(JWindow *w, MouseEvent *e);
  void locHandler(JWindow *w, MouseEvent *e);
  void applyPacket(ControlPacket &packet);
  void screenCommand(int screen);
  void commandHandler(unsigned id);
  void toolToggle(JToggleButton *toggle, int dset);
  JToggleButton *toggle(wchar_t const *text, wchar_t const *tip);
  bool minimised;
};

extern BASISLIB_API QuelMain *Mp;

// Hands the acquisition panel the main window's title bar, tester menus and
// balancing while a main window lives (false: takes them back).
void ConnectAcqShell(bool connect);

// Allocates the main window and initialises it with no parent and the list.
BASISLIB_API QuelMain *MakeQuelMain(wchar_t const *name, JArgList *list);

// The data set a title-bar toggle means by the mouse: left 0, right 1, Shift
// with left 2, Shift with right 3.
BASISLIB_API int ToggleDataSet(int mouseKind, int modifiers);
// The scroll target of data set ds for a scroll command (32 to 37, 40, 41),
// and the mode to scroll with; false for another command.
BASISLIB_API bool ScrollTarget(DataSet const &ds, int command, int speed, int stripHeight, int &point, int &mode);
// The "Screen" menu text of screen i (0 to 15) with its name.
BASISLIB_API JString ScreenMenuText(int screen, JString const &name);
