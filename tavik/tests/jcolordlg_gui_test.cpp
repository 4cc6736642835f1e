// The real colour dialog, driven from a second thread: an accepted colour
// comes back and the custom colours are stored byte for byte; a cancelled
// dialog undoes the custom colours edited in it.
#include <gtest/gtest.h>
#include <tavik/jcolordlg.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

static TestApplication app("Colour Test");

namespace {
// The colour dialog's red, green and blue fields and its "add to custom colours" button.
int const RED_FIELD = 706, GREEN_FIELD = 707, BLUE_FIELD = 708, ADD_CUSTOM = 712;

void MixColour(HWND dialog, int r, int g, int b) {
  SetItemText(dialog, RED_FIELD, std::to_wstring(r));
  SetItemText(dialog, GREEN_FIELD, std::to_wstring(g));
  SetItemText(dialog, BLUE_FIELD, std::to_wstring(b));
  // The dialog runs on another thread; the pause gives it time to take the three numbers before a
  // button is pressed.
  Sleep(100);
}

std::vector<uint8_t> ColourFile(COLORREF const *colours) {
  ByteWriter w;
  w.fileHeader(L"Custom Color Options", 1, 0);
  // Sixteen values of four bytes follow the header. They are put together here without calling
  // store, so the comparison checks the format itself.
  for (int i = 0; i < 16; ++i) w.u32(colours[i]);
  return w.get();
}

class ColorDlgGui : public ::testing::Test {
protected:
  TempDir dir;
  JWindow *owner = nullptr;
  BoxRecorder boxes;
  // CustColorOpt is shared by the whole process and these tests change it, so SetUp copies the
  // colours and TearDown puts them back.
  COLORREF saved[16];

  void SetUp() override {
    RegisterToolkitClasses();
    for (int i = 0; i < 16; ++i) saved[i] = CustColorOpt[i];
    JArgList list;
    list.add(WA_X, 20);
    list.add(WA_Y, 20);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 100);
    owner = MakeWindow(nullptr, &list);
    owner->show(true);
    Settle();
  }
  void TearDown() override {
    delete owner;
    for (int i = 0; i < 16; ++i) CustColorOpt[i] = saved[i];
  }
};
} // namespace

TEST_F(ColorDlgGui, AcceptingReturnsTheColourAndStoresTheCustomColours) {
  // A program names its file by loading it; a missing file loads nothing.
  JString file = dir.jfile(L"config\\cust_colors.opt");
  EXPECT_FALSE(CustColorOpt.load(file, true));
  // The name is kept although the load failed, and accepting the dialog below writes to it.
  EXPECT_EQ(file, CustColorOpt.getFileName());

  COLORREF colour = RGB(255, 0, 0);
  JColorDlg d;
  bool fullOpen = false;
  // The driver has to exist before choose is called, since choose does not return until the dialog
  // closes. Its function runs on the second thread and writes to locals by reference, so they are
  // read after the join.
  DialogDriver driver(L"", [&](HWND dialog) {
    fullOpen = IsWindowVisible(GetDlgItem(dialog, RED_FIELD)) != 0;
    MixColour(dialog, 10, 20, 30);
    SaveWindowBmp(dialog, L"colour_dialog");
    PressButton(dialog, IDOK);
  });
  EXPECT_TRUE(d.choose(owner, &colour));
  driver.join();
  EXPECT_TRUE(fullOpen) << "the custom-colour part is open at once";
  EXPECT_EQ(RGB(10, 20, 30), colour);
  std::vector<uint8_t> written = ReadFileBytes(dir.file(L"config\\cust_colors.opt"));
  // The mixed colour went to the caller and was not added to the custom colours, so the file holds
  // the sixteen from before the dialog.
  EXPECT_EQ(ColourFile(saved), written) << HexDump(written);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ColorDlgGui, CancellingUndoesCustomColoursEditedInTheDialog) {
  JString file = dir.jfile(L"cust_colors.opt");
  COLORREF stored[16];
  for (int i = 0; i < 16; ++i) stored[i] = RGB(i, 2 * i, 3 * i);
  ASSERT_TRUE(WriteFileBytes(dir.file(L"cust_colors.opt"), ColourFile(stored)));
  ASSERT_TRUE(CustColorOpt.load(file, true));

  COLORREF colour = RGB(0, 0, 255);
  COLORREF duringDialog = 0;
  JColorDlg d;
  DialogDriver driver(L"", [&](HWND dialog) {
    MixColour(dialog, 200, 100, 50);
    // SendMessageW returns after the dialog has handled the button, so the new colour is already
    // in slot 0 when the next statement reads it. A posted message would leave that to chance.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ADD_CUSTOM, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, ADD_CUSTOM)));
    duringDialog = CustColorOpt[0];
    PressButton(dialog, IDCANCEL);
  });
  EXPECT_FALSE(d.choose(nullptr, &colour)) << "no owner is needed";
  driver.join();
  EXPECT_EQ(RGB(0, 0, 255), colour) << "a cancelled dialog leaves the colour";
  EXPECT_EQ(RGB(200, 100, 50), duringDialog) << "the dialog edits the shared colours in place";
  // Slot 0 held RGB(200, 100, 50) while the dialog was open, so cancelling has to bring back the
  // RGB(0, 0, 0) loaded before.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(stored[i], CustColorOpt[i]) << i;
  EXPECT_EQ(ColourFile(stored), ReadFileBytes(dir.file(L"cust_colors.opt"))) << "nothing was stored";
}
