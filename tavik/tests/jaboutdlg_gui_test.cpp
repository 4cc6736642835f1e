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

static TestApplication app("About Test");

namespace {
AboutDlg *OpenAbout(wchar_t const *caption) {
  HWND h = FindWindowW(nullptr, caption);
  return h && IsWindowVisible(h) ? dynamic_cast<AboutDlg *>(WindowFromHandle(h)) : nullptr;
}

void PostClick(JWindow *w) {
  PostMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The client area's pixels as 0x00BBGGRR values.
std::vector<COLORREF> Pixels(HWND hwnd, int w, int h) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void *bits = nullptr;
  HDC screen = GetDC(hwnd);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  std::vector<COLORREF> out(static_cast<size_t>(w) * h);
  auto const *p = static_cast<unsigned char const *>(bits);
  for (size_t i = 0; i < out.size(); ++i) out[i] = RGB(p[4 * i + 2], p[4 * i + 1], p[4 * i]);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dib);
  ReleaseDC(hwnd, screen);
  return out;
}

struct Look {
  int width = 0, height = 0;
  int red = 0, background = 0, dark = 0;
  COLORREF corner = 0;
};

// Opens the box, looks at its form and closes it with OK.
Look ShowAndLook(wchar_t const *caption, wchar_t const *title, wchar_t const *picture) {
  Look look;
  TickSteps steps({[&] {
                     AboutDlg *d = OpenAbout(caption);
                     if (!d) return false;
                     d->getClientForm()->expose();
                     return true;
                   },
                   [&] {
                     AboutDlg *d = OpenAbout(caption);
                     look.width = d->Width();
                     look.height = d->Height();
                     JWindow *form = d->getClientForm();
                     std::vector<COLORREF> px = Pixels(form->getWindow(), form->width(), form->height());
                     look.corner = px[3 * form->width() + 3];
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
  JString first;
  first.set("Quellaform32 Version %U", QUELLAFORM_REV);
  EXPECT_EQ(first, lines[0]);
  EXPECT_TRUE(lines[1].beginsWith(JString(L"Build Date: ")));
  EXPECT_NE(-1, lines[1].find(JString(L" Time: ")));
  EXPECT_EQ(JString(L"File: C:\\tolvaran\\bin\\analysis.exe "), lines[2]);
  EXPECT_EQ(JString(L"File Version: ?,?,?,?   Product Version: 3,1,0,7"), lines[3]);
}
