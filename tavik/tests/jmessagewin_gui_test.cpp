// The message window on real windows: fields beside each other, errors,
// warnings, status lines and progress in their colours, and output from
// another thread while the user-interface thread is busy.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/placement.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <process.h>
#include <string>

// Drives a real main window with a message area and checks the texts, colours and pixels of its
// fields. A test opens the host, adds the fields it needs, and then shows the window, so that the
// layout covers them. Output arrives through the message window itself, through widgets, or
// through the single application object shared by the tests. The last two tests write from a
// second thread and check that it is not held up and that lines keep their order.
static TestApplication app("Message Test");

namespace {

// A COLORREF holds red in its lowest byte, so 0x0000FF is red, 0x00FFFF is red plus green, and
// 0xFFFF80 is a light cyan.
COLORREF const RED = 0x0000FF, YELLOW = 0x00FFFF, WHITE = 0xFFFFFF, BAR = 0xFFFF80;

class Host : public JMainWin {
public:
  Host() : JMainWin(L"Message Host") {}
  static Host *make(JArgList *extra = nullptr) {
    JArgList list;
    if (extra) list = *extra;
    list.add(WA_X, 60);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 420);
    list.add(WA_CLIENT_HEIGHT, 160);
    // Asks for the message area that getMessageWin returns; open() relies on it.
    list.add(WA_MESSAGE_BOX, true);
    auto *host = new Host;
    host->init(nullptr, &list);
    return host;
  }
};

std::string Text(JProgressBar *f) { return static_cast<char const *>(f->getText()); }

class MessageWinGui : public ::testing::Test {
protected:
  Host *host = nullptr;
  JMessageWin *mw = nullptr;
  BoxRecorder boxes;

  void SetUp() override { RegisterToolkitClasses(); }
  void open(JArgList *extra = nullptr) {
    host = Host::make(extra);
    mw = host->getMessageWin();
    ASSERT_NE(nullptr, mw);
  }
  // Kept apart from open() so that a test can add fields in between; configureAll then lays them
  // out before the window appears.
  void showAll() {
    host->configureAll(false);
    host->show(true);
    Settle();
  }
  void TearDown() override {
    // The application must let go of the window before it is deleted, since it is where
    // app.err_printf and app.mprintf write. Pumping afterwards clears leftover messages before the
    // next test.
    app.setMainWindow(nullptr);
    delete host;
    PumpPending();
  }
};

} // namespace

TEST_F(MessageWinGui, FieldsStandInTheOrderTheyWereAdded) {
  open();
  // Field 0 exists from the start, so the first add returns 1 and four adds make five fields.
  EXPECT_EQ(1, mw->add(8, SIDE_LEFT));
  EXPECT_EQ(2, mw->add(8, SIDE_LEFT));
  EXPECT_EQ(3, mw->add(8, SIDE_RIGHT));
  EXPECT_EQ(4, mw->add(8, SIDE_RIGHT));
  showAll();
  ASSERT_EQ(5, mw->numFields());
  // Left: first added, second added, field 0; right: field 0, first added, second added.
  int order[] = {1, 2, 0, 3, 4};
  // Walks the four neighbouring pairs from left to right. The 2 pixel gap is only between fields:
  // the outermost ones touch the edges of the message window, as checked below.
  for (int i = 0; i + 1 < 5; ++i) {
    JProgressBar *a = mw->field(order[i]), *b = mw->field(order[i + 1]);
    EXPECT_EQ(RightOf(a) + 2, LeftOf(b)) << "field " << order[i] << " then " << order[i + 1] << ", 2 apart";
  }
  EXPECT_EQ(0, LeftOf(mw->field(1)));
  EXPECT_EQ(mw->width(), RightOf(mw->field(4)));
  EXPECT_GT(mw->field(0)->Width(), mw->field(1)->Width()) << "field 0 takes the rest of the row";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mw->height(), mw->field(i)->Height());
  EXPECT_GT(mw->field(0)->height(), 8) << "as high as a line of its font";
}

TEST_F(MessageWinGui, ShadowStyleZeroGivesAFlatLeftAlignedFirstField) {
  JArgList list;
  list.add(WA_DEFAULT_SHADOW_STYLE, 0);
  JForm *parent = nullptr;
  open();
  parent = host->mainForm();
  // A second message window in the same form, made with shadow style 0, so that it can be compared
  // with the host's own, which has the defaults.
  JMessageWin *flat = MakeMessageWin(parent, &list);
  EXPECT_EQ(0, flat->field(0)->shadowThick());
  EXPECT_EQ(1, flat->field(0)->getAlignX());
  EXPECT_EQ(10, mw->field(0)->shadowStyle()) << "the default is a sunken field";
  EXPECT_GT(mw->field(0)->shadowThick(), 0);
  EXPECT_EQ(0, mw->field(0)->getAlignX());
  EXPECT_EQ(DEFAULT_FIXED_FONT, mw->field(0)->getFont());
}

TEST_F(MessageWinGui, AnIndexOutOfRangeWritesNothing) {
  open();
  mw->add(6, SIDE_RIGHT);
  showAll();
  // Only fields 0 and 1 exist here. A length of -1 means there is no such field, while 0 means an
  // existing field without text.
  mw->wprintf(5, 0, 0, "lost");
  mw->showProgress(5, 50);
  mw->wprintf(-1, 0, 0, "lost");
  EXPECT_EQ(-1, mw->getMessageLength(5));
  EXPECT_EQ(-1, mw->getMessageLength(-1));
  EXPECT_EQ(0, mw->getMessageLength(0));
  EXPECT_EQ(0, mw->getMessageLength(1));
  // A window without a message window hands on a null one.
  JMessageWin *volatile absent = nullptr;
  JMessageWin *none = absent;
  none->wprintf(0, 0, 0, "nothing");
  none->showProgress(0, 3);
  EXPECT_EQ(-1, none->getMessageLength(0));
}

TEST_F(MessageWinGui, ErrorsWarningsAndStatusLinesTakeTheirColours) {
  open();
  mw->add(10, SIDE_RIGHT);
  showAll();
  // Connects the application's own output functions to this host; the label below reaches the same
  // message area through its parent form.
  app.setMainWindow(host);
  JWindow *widget = MakeLabel(host->mainForm(), &empty_arg_list, L"widget", -1);
  // Taken before the first write, so LogSince returns only what these cases add to the log.
  uint64_t mark = LogMark();

  // Each row writes once and names the field, text, colours and log line expected. A leading
  // number in the call picks the field, and without one it is field 0. Codes are padded to two and
  // four digits: ERRCODE(4, 12) shows as (04-0012). Passing 0 for both colours gives the button
  // colours, not black on black.
  struct Case {
    char const *what;
    std::function<void()> write;
    int field;
    std::string text;
    COLORREF fore, back;
    std::string logLine;
  } cases[] = {
      {"a widget's error", [&] { widget->err_printf(ERRCODE(4, 12), "bad %d", 3); }, 0, "(04-0012) bad 3", WHITE, RED,
       "ERROR(04-0012) bad 3\r\n"},
      {"a warning in field 1", [&] { widget->warn_printf(1, ERRCODE(2, 7), "careful"); }, 1, "(02-0007) careful", 0,
       YELLOW, "WARNING(02-0007) careful\r\n"},
      {"a status line in the default colours", [&] { widget->mprintf("ready"); }, 0, "ready", BUTTON_TEXT_COLOR,
       BUTTON_FACE_COLOR, ""},
      {"the application's error", [&] { app.err_printf(1, ERRCODE(1, 1005), "from %s", "app"); }, 1,
       "(01-1005) from app", WHITE, RED, "ERROR(01-1005) from app\r\n"},
      {"the application's own colours", [&] { app.mprintf(0, 0xFF0000, 0x00FF00, "green"); }, 0, "green", 0xFF0000,
       0x00FF00, ""},
      {"both colours 0", [&] { app.mprintf(1, 0, 0, "plain %d", 1); }, 1, "plain 1", BUTTON_TEXT_COLOR,
       BUTTON_FACE_COLOR, ""},
  };
  for (auto &c : cases) {
    c.write();
    Settle(50);
    JProgressBar *f = mw->field(c.field);
    EXPECT_EQ(c.text, Text(f)) << c.what;
    EXPECT_EQ(c.fore, f->getForeground()) << c.what;
    EXPECT_EQ(c.back, f->getBackground()) << c.what;
    // Reads a pixel near the top right corner, away from the short texts, so it shows the
    // background actually painted and not just the stored colour.
    EXPECT_EQ(c.back, WindowPixel(f->getWindow(), f->width() - 3, 2)) << c.what << ": the field is painted";
    // An empty logLine means the log is not looked at for this row.
    if (!c.logLine.empty()) {
      EXPECT_NE(std::string::npos, LogSince(mark).find(c.logLine)) << c.what;
    }
  }
  widget->err_printf(ERRCODE(1, 2), "shown");
  SaveWindowBmp(host->getWindow(), L"messagewin_error");
  EXPECT_EQ(0u, boxes.count()) << "no box: the message area takes them";
}

TEST_F(MessageWinGui, ProgressFillsItsShareAndSurvivesARepaint) {
  open();
  int index = mw->add(20, SIDE_RIGHT);
  showAll();
  JProgressBar *bar = mw->field(index);
  int w = bar->width(), h = bar->height();
  ASSERT_GT(w, 40);

  // The value is stored even above 100, but no bar is drawn for it.
  host->mshow_progress(index, 150);
  EXPECT_EQ(150, bar->getValue());
  EXPECT_FALSE(bar->isBarShown());
  EXPECT_NE(BAR, WindowPixel(bar->getWindow(), 1, 1)) << "no bar above 100";

  host->mshow_progress(index, 42.9);
  // The fraction is cut off: a field 200 wide gives 85.8, so 85 columns are filled, 0 to 84, and
  // column 85 is the first in the face colour. The checks below read both sides of that edge.
  int fill = static_cast<int>(w * 42.9 / 100);
  EXPECT_EQ(BAR, WindowPixel(bar->getWindow(), 0, h - 1));
  EXPECT_EQ(BAR, WindowPixel(bar->getWindow(), fill - 1, h - 1));
  EXPECT_EQ(BUTTON_FACE_COLOR, WindowPixel(bar->getWindow(), fill, h - 1));
  EXPECT_EQ(BUTTON_FACE_COLOR, WindowPixel(bar->getWindow(), w - 1, 0));
  SaveWindowBmp(host->getWindow(), L"messagewin_progress");

  // Forces the field to be erased and painted again, so the bar has to come from the stored value.
  bar->invalidate(true);
  Settle(100);
  EXPECT_EQ(BAR, WindowPixel(bar->getWindow(), fill - 1, h - 1)) << "a repaint keeps the bar";

  host->mprintf(index, "done");
  Settle(50);
  EXPECT_EQ("done", Text(bar));
  EXPECT_NE(BAR, WindowPixel(bar->getWindow(), 0, h - 1)) << "a text replaces the bar";
}

namespace {

// A second thread writes into the message window while the user-interface
// thread waits for it inside a handler.
struct HoldUp {
  JWindow *writer = nullptr;
  DWORD waitResult = 0;
  // Starts at a value getMessageLength does not give in these tests, where it answers -1 for a
  // missing field and 0 for an empty one, so the later check for 0 also proves that the handler
  // ran.
  int lengthInside = -2;

  // Static and __stdcall because _beginthreadex requires that form; the object comes in as the
  // context pointer. It writes to fields 0, 1 and 2, so the test has to add two.
  static unsigned __stdcall write(void *context) {
    auto *self = static_cast<HoldUp *>(context);
    self->writer->mprintf("line from thread %d", 2);
    self->writer->err_printf(1, ERRCODE(1, 9), "failed on thread");
    self->writer->mshow_progress(2, 25);
    return 0;
  }
  void handler(JWindow *, KeyboardEvent *) {
    // Runs on the interface thread, which handles no messages while it waits below. A writer that
    // sent its text and waited for an answer would be stuck until the time limit.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &HoldUp::write, this, 0, nullptr));
    // A bound against hanging only: the writer must not wait for this thread.
    waitResult = WaitForSingleObject(thread, 20000);
    CloseHandle(thread);
    lengthInside = writer->getMessageWin()->getMessageLength(0);
  }
};

} // namespace

TEST_F(MessageWinGui, AnotherThreadWritesWithoutWaitingForTheBusyInterfaceThread) {
  open();
  mw->add(12, SIDE_RIGHT);
  mw->add(12, SIDE_RIGHT);
  showAll();
  HoldUp hold;
  hold.writer = host->mainForm();
  host->mainForm()->addEventHandler(
      new KeyboardEventHandler<HoldUp>(&hold, &HoldUp::handler, Event::KIND_CHAR));
  // sendMessage returns only after the handler has finished, so both results can be read straight
  // away.
  host->mainForm()->sendMessage(WM_CHAR, 'x', 0);
  EXPECT_EQ(WAIT_OBJECT_0, hold.waitResult) << "the writing thread returned while the handler held up";
  EXPECT_EQ(0, hold.lengthInside) << "its lines wait for the interface thread";

  // Progress in field 2 is the thread's last write; once it shows, the two earlier lines must have
  // arrived as well.
  EXPECT_TRUE(PumpUntil([&] { return mw->field(2)->isBarShown(); }));
  EXPECT_EQ("line from thread 2", Text(mw->field(0)));
  EXPECT_EQ("(01-0009) failed on thread", Text(mw->field(1)));
  EXPECT_EQ(RED, mw->field(1)->getBackground());
  EXPECT_EQ(25, mw->field(2)->getValue());
}

TEST_F(MessageWinGui, LinesFromOtherThreadsKeepTheirOrderBeforeTheInterfaceThreadsOwn) {
  open();
  showAll();
  struct Writer {
    JMessageWin *mw;
    static unsigned __stdcall run(void *p) {
      auto *self = static_cast<Writer *>(p);
      for (int i = 0; i < 50; ++i) self->mw->wprintf(0, 0, 0, "thread %d", i);
      return 0;
    }
  } writer = {mw};
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Writer::run, &writer, 0, nullptr));
  // Waits without pumping messages. This also keeps the local writer object alive for as long as
  // the thread uses it.
  WaitForSingleObject(thread, 20000);
  CloseHandle(thread);
  mw->wprintf(0, 0, 0, "interface");
  EXPECT_EQ("interface", Text(mw->field(0))) << "the waiting lines went first";
  // Handling the remaining messages must not bring an older "thread" line back over the newer one.
  PumpPending();
  EXPECT_EQ("interface", Text(mw->field(0)));
}
