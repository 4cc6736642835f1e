// The About box on a real dialog: its size from the screen, the pale yellow
// form with the logo and texts, and the red title only when one is given.
#include <gtest/gtest.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jdevcontext.h>
#include <tavik/jsystem.h>
#include <tavik/tavik.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

// ShowAndLook opens the modal box, measures it from inside while it is up and hands the findings
// back as a Look. The measuring has to be prepared before the box is shown, because the call that
// shows it returns only after OK is clicked. The tests then judge colour counts rather than exact
// pixels, as the shapes of the letters depend on the fonts. The version texts are checked without
// a window.
static TestApplication app("About Test");

namespace {
struct Look {
  int width = 0, height = 0;
  int red = 0, background = 0, dark = 0;
  COLORREF corner = 0;
};

// Opens the box, looks at its form and closes it with OK.
Look ShowAndLook(wchar_t const *caption, wchar_t const *title, wchar_t const *picture) {
  Look look;
  // The first step returns false while the dialog is not open, and redraws the form once it is.
  // Pixels are read in the second step, which relies on the first having found the dialog. The
  // click comes last, since it closes the box.
  TickSteps steps({[&] {
                     AboutDlg *d = OpenDialog<AboutDlg>(caption);
                     if (!d) return false;
                     d->getClientForm()->expose();
                     return true;
                   },
                   [&] {
                     AboutDlg *d = OpenDialog<AboutDlg>(caption);
                     look.width = d->Width();
                     look.height = d->Height();
                     JWindow *form = d->getClientForm();
                     int rowLength = 0;
                     std::vector<COLORREF> px = WindowPixels(form->getWindow(), &rowLength);
                     // The pixels lie row by row, so this is the fourth pixel of the fourth row.
                     look.corner = px[3 * rowLength + 3];
                     for (COLORREF c : px) {
                       look.red += c == RGB(255, 0, 0);
                       look.background += c == ABOUT_BACKGROUND;
                       look.dark += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
                     }
                     SaveWindowBmp(d->getWindow(), picture);
                     PostClick(d->getOkButton());
                     return true;
                   }},
                  150);
  ShowAboutDlg(nullptr, caption, title, -1);
  EXPECT_TRUE(steps.done());
  return look;
}

class AboutGui : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolkitClasses(); }
};
} // namespace

TEST_F(AboutGui, SizedFromTheScreenOnAPaleYellowForm) {
  Look look = ShowAndLook(L"About Tolvaran Analysis", L"Tolvaran Analysis", L"about_titled");
  // Whole-number percentages, rounded down: a screen of 1366 x 768 gives 956 x 614.
  EXPECT_EQ(ScreenWidth() * 70 / 100, look.width);
  EXPECT_EQ(ScreenHeight() * 80 / 100, look.height);
  EXPECT_EQ(ABOUT_BACKGROUND, look.corner);
  EXPECT_GT(look.background, 1000);
  EXPECT_GT(look.dark, 200) << "the texts are drawn";
  EXPECT_GT(look.red, 200) << "the red title";
}

TEST_F(AboutGui, AnEmptyTitleShowsNoRedLine) {
  Look look = ShowAndLook(L"About Tolvaran Database", L"", L"about_untitled");
  EXPECT_GT(look.dark, 200);
  EXPECT_EQ(0, look.red);
}

TEST(AboutTexts, BlocksOfFourLinesAndTheVersions) {
  for (JString block : {AboutAddressBlock(), AboutContactBlock()}) EXPECT_EQ(3, block.countChar(L'\n'));
  JString versions = AboutVersionBlock(JString(L"C:\\tolvaran\\bin\\analysis.exe"), JString(L"?,?,?,?"),
                                       JString(L"3,1,0,7"));
  JArray<JString> lines = versions.split(L'\n');
  ASSERT_EQ(6, lines.getCount());
  // The expected line is built from the revision constant, so the test holds when that changes. Of
  // the build date and time only the labels are compared.
  JString first;
  first.set("Quellaform32 Version %U", QUELLAFORM_REV);
  EXPECT_EQ(first, lines[0]);
  EXPECT_TRUE(lines[1].beginsWith(JString(L"Build Date: ")));
  EXPECT_NE(-1, lines[1].find(JString(L" Time: ")));
  EXPECT_EQ(JString(L"File: C:\\tolvaran\\bin\\analysis.exe "), lines[2]);
  EXPECT_EQ(JString(L"File Version: ?,?,?,?   Product Version: 3,1,0,7"), lines[3]);
}
