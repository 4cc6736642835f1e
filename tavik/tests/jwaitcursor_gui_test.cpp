// The wait cursor and the count of top-level windows with real toolkit
// windows and an application object.
#include <gtest/gtest.h>
#include <tavik/jarglist.h>
#include <tavik/jsystem.h>
#include <tavik/jwaitcursor.h>
#include <tavik/jwindow.h>
#include <testsupport/windowtest.h>

static TestApplication app("Wait Cursor Test");

namespace {

class ToolkitWindows : public testing::Test {
protected:
  std::vector<JWindow *> made;
  void SetUp() override { RegisterToolkitClasses(); }
  void TearDown() override {
    app.setMainWindow(nullptr);
    for (JWindow *w : made) delete w;
    PumpPending();
  }
  JWindow *shownWindow(int x, int y) {
    JArgList list;
    list.add(WA_X, x);
    list.add(WA_Y, y);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 120);
    JWindow *w = MakeWindow(nullptr, &list);
    made.push_back(w);
    w->show(true);
    Settle();
    return w;
  }
};

// The cursor a window picks when the pointer rests in its client area.
HCURSOR CursorChosenBy(HWND hwnd) {
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

TEST_F(ToolkitWindows, WindowShowsTheHourglassWhileAWaitCursorRuns) {
  JWindow *w = shownWindow(60, 60);
  HWND hwnd = w->getWindow();
  RECT r;
  GetWindowRect(hwnd, &r);
  MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Settle();
  HCURSOR own = CursorChosenBy(hwnd);
  ASSERT_NE(own, WAIT_CURSOR);
  {
    JWaitCursor outer;
    JWaitCursor inner;
    EXPECT_EQ(CursorChosenBy(hwnd), WAIT_CURSOR);
  }
  // The last wait cursor asked the window under the pointer to choose again.
  EXPECT_EQ(GetCursor(), own);
  EXPECT_EQ(CursorChosenBy(hwnd), own);
}

TEST_F(ToolkitWindows, TopLevelCountFollowsTheMainWindowsProcess) {
  EXPECT_EQ(GetTopLevelCount(), 0) << "no main window yet";
  JWindow *main = shownWindow(40, 40);
  app.setMainWindow(main);
  int withMain = GetTopLevelCount();
  EXPECT_GE(withMain, 1);
  EXPECT_EQ(withMain, CountVisibleTopLevels(GetCurrentProcessId()));
  JWindow *dialog = shownWindow(300, 40);
  EXPECT_EQ(GetTopLevelCount(), withMain + 1);
  dialog->show(false);
  Settle();
  EXPECT_EQ(GetTopLevelCount(), withMain);
}

} // namespace
