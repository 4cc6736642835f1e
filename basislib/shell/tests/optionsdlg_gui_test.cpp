// The options dialog on a real window over the demo project's options: the
// printed listing against its expected text, OK without changes, the margin
// sets per images-per-page value, a colour preview undone by Cancel, and the
// remote-control switch clearing the listen flag.
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/optionsdlg.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

// The dialog tests queue their actions in TickSteps before they call EditSystemOptions, because
// that call opens the dialog and the queued lambda has to work on it while it is up. The lambda
// ends with a click on OK or Cancel; the checks after the call then read what is left in the
// globals Optn and Dset and in the main window's message field. The fixture copies Optn before a
// test and puts it back afterwards, so a test may change the options freely. The last test needs
// no window.
static TestApplication app("Options Test");

namespace {

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Options Main") {}
};

// The listing of the options a new project has (the demo project's): a text
// file, so each line ends in CR LF; the demo has no operation types to list.
char const EXPECTED_LISTING[] =
    "OPTIONS\r\n"
    "\r\n"
    "Scroll Options:\r\n"
    "    Auto Span             : 75\r\n"
    "    Auto Balance          : ON\r\n"
    "    Auto Scale            : ON\r\n"
    "    Auto Locate           : ON\r\n"
    "    Auto Load Setup       : ON\r\n"
    "    Show Bal Point        : OFF\r\n"
    "    Next Tube On RB       : ON\r\n"
    "    Goto First Sig        : OFF\r\n"
    "    Color Code Gains      : OFF\r\n"
    "    Loc Proximity         : 2.0\r\n"
    "    Text Size             : 10\r\n"
    "    Monitor Tlist         : OFF\r\n"
    "    Use TCP/IP Controller : OFF\r\n"
    "    Strip Chart Margin    : 100\r\n"
    "    Min Samples Per Inch  : 30\r\n"
    "    Meas Ball Thickness   : 1\r\n"
    "\r\n"
    "Print Options:\r\n"
    "    Print Background      : OFF\r\n"
    "    Print Caption         : OFF\r\n"
    "    Print Cursor          : ON\r\n"
    "    Landscape Mode        : ON\r\n"
    "    Auto Eject            : ON\r\n"
    "    Left Margin           : 0.25\r\n"
    "    Top Margin            : 0.25\r\n"
    "    Right Margin          : 0.25\r\n"
    "    Bottom Margin         : 0.25\r\n"
    "    Inner Margin          : 0.10\r\n"
    "    Images Per Page       : 1\r\n"
    "\r\n"
    "Report Options:\r\n"
    "    Check NDD Code        : ON\r\n"
    "    Check History         : OFF\r\n"
    "    Recall Expand Npt     : 5\r\n"
    "    Bottom Rows           : 4\r\n"
    "    Dialog Rows           : 20\r\n"
    "    Anser CSV Name        : TOLVARAN\r\n"
    "    DSET  1               : \r\n"
    "    DSET  2               : \r\n"
    "    DSET  3               : \r\n"
    "    DSET  4               : \r\n";

// Takes the bytes without newline translation, so the CR LF pairs of EXPECTED_LISTING are compared
// as well.
std::string ReadText(wchar_t const *path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Null when no such dialog is found; the steps then return false before they touch it.
OptionsDlg *Shown() { return OpenDialog<OptionsDlg>(L"Options"); }

class OptionsGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  SystemOptions saved;
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    // Paired with freeAll in TearDownTestSuite, so the data sets last for the whole suite and not
    // for one test.
    DataSet::init();
    Optn.loadOptions();
  }
  static void TearDownTestSuite() { DataSet::freeAll(); }
  void SetUp() override {
    // Has to come before the test body, which edits the global Optn directly.
    saved = Optn;
    JArgList list = WindowArgs(10, 10, 300, 120, true);
    main = new Main;
    main->init(nullptr, &list);
    app.setMainWindow(main);
    main->show(true);
  }
  void TearDown() override {
    Optn = saved;
    // The application lets go of the window before it is deleted, so it is not left with a
    // dangling pointer.
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
  // Field 0 of the message window is where the outcome of the dialog is read, such as "New options
  // set."
  std::string status() { return Narrow(main->getMessageWin()->field(0)->getText()); }
};

} // namespace

TEST_F(OptionsGui, ListingAndOkWithoutChanges) {
  // A file left by an earlier run or test would make the last check fail, which wants OK without
  // changes to write none.
  DeleteFileW(L"config\\system\\system.opt");
  Optn = SystemOptions(); // the listing of the defaults
  std::string listing;
  TickSteps steps({[&] {
    OptionsDlg *d = Shown();
    if (!d) return false;
    EXPECT_TRUE(d->writeListing(JString(L"temp\\options.txt")));
    listing = ReadText(L"temp\\options.txt");
    SaveWindowBmp(d->getWindow(), L"optionsdlg");
    PostClick(d->getOkButton());
    return true;
  }});
  EditSystemOptions(main, nullptr);
  EXPECT_EQ(listing, EXPECTED_LISTING);
  // With the equality above these hold by themselves; when it fails they tell whether one of these
  // labels is the cause.
  EXPECT_NE(listing.find("    Check History         : "), std::string::npos);
  EXPECT_EQ(listing.find("Use History"), std::string::npos);
  EXPECT_EQ(listing.find("Table Rows"), std::string::npos);
  EXPECT_EQ(status(), "No changes to options.");
  EXPECT_EQ(GetFileAttributesW(L"config\\system\\system.opt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(OptionsGui, MarginsStayWithTheirImagesPerPage) {
  // Starting at 2 makes the dialog open on the second margin set, since sets are indexed by images
  // per page less one.
  Optn.imagesPerPage = 2;
  TickSteps steps({[&] {
                     OptionsDlg *d = Shown();
                     if (!d) return false;
                     OptionsControls const &c = d->getControls();
                     c.margins[0]->setValue(1.5);
                     c.imagesPerPage->setValue(1);
                     // Called by hand because the value was set from code; the dialog has to hear
                     // of the new count to swap the margins shown.
                     c.imagesPerPage->changeNotify();
                     EXPECT_DOUBLE_EQ(c.margins[0]->getValue(), Optn.margins[0].left);
                     c.imagesPerPage->setValue(2);
                     c.imagesPerPage->changeNotify();
                     // The 1.5 typed for two images comes back after the visit to one image, so
                     // the dialog keeps edits of a set that is not on show.
                     EXPECT_DOUBLE_EQ(c.margins[0]->getValue(), 1.5);
                     // The field was filled by code, so it is marked as edited for an OK that must
                     // report new options.
                     c.margins[0]->setIsModified(true);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EditSystemOptions(main, nullptr);
  // Index 1 is the set for two images per page.
  EXPECT_DOUBLE_EQ(Optn.margins[1].left, 1.5);
  EXPECT_EQ(status(), "New options set.");
}

TEST_F(OptionsGui, ColourPreviewUndoneByCancelWithNo) {
  COLORREF before = Dset[1]->colors[ColorScheme::DATA];
  BoxRecorder boxes;
  // Cancel asks about the modified colour table below, and this answers No.
  boxes.answer(IDNO);
  COLORREF during = 0;
  TickSteps steps({[&] {
    OptionsDlg *d = Shown();
    if (!d) return false;
    d->colorTitleClicked(Event::MOUSE_DOUBLE | Event::MOUSE_LEFT, 3); // data set 3's scheme to all
    during = Dset[1]->colors[ColorScheme::DATA];
    d->getColorTable()->setIsModified(true);
    PostClick(d->getCancelButton());
    return true;
  }});
  // Differs from the scheme set below, so finding RGB(9, 9, 9) during the preview shows that the
  // colour came from the options and not from data set 3 itself.
  Dset[2]->colors[ColorScheme::DATA] = RGB(1, 2, 3);
  SystemOptions changed = Optn;
  changed.colorSchemes[2][ColorScheme::DATA] = RGB(9, 9, 9);
  Optn.colorSchemes[2][ColorScheme::DATA] = RGB(9, 9, 9);
  EditSystemOptions(main, nullptr);
  EXPECT_EQ(during, RGB(9, 9, 9));
  // After Cancel the colour must equal the one in Optn, which is the reference here rather than
  // the colour seen before the dialog.
  EXPECT_EQ(Dset[1]->colors[ColorScheme::DATA], Optn.colorSchemes[1][ColorScheme::DATA]);
  EXPECT_EQ(status(), "No changes to options.");
  (void)before;
}

TEST_F(OptionsGui, SwitchingTheControllerOffClearsListening) {
  Optn.useTcpController = true;
  // Both flags start on and the step touches only the controller switch, so a cleared listenOn is
  // the dialog's own doing.
  Optn.listenOn = true;
  TickSteps steps({[&] {
    OptionsDlg *d = Shown();
    if (!d) return false;
    d->getControls().useTcpController->setState(false, true, false);
    PostClick(d->getOkButton());
    return true;
  }});
  EditSystemOptions(main, nullptr);
  EXPECT_FALSE(Optn.useTcpController);
  EXPECT_FALSE(Optn.listenOn);
  // A fresh object read from the file shows that OK stored the cleared flag and did not just
  // change Optn in memory.
  SystemOptions stored;
  ASSERT_TRUE(stored.loadOptions());
  EXPECT_FALSE(stored.listenOn);
}

TEST(FormatRecallExpand, OffBelowZero) {
  EXPECT_EQ(Narrow(FormatRecallExpand(-1)), "OFF");
  // Numbers are padded on the left to three characters, so 7 gives two spaces and the digit.
  EXPECT_EQ(Narrow(FormatRecallExpand(7)), "  7");
}
