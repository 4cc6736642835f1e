// The main window's arithmetic without a window: the data set a toggle means,
// the screen menu's texts, and where the scroll commands take data set 1.
#include <basislib/quelapp.h>
#include <basislib/quelmain.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jsystem.h>
#include <testsupport/paths.h>

namespace {
// Tests data set choice, menu texts and scroll targets as plain function calls, then start-up
// globals, window arguments and file versions. The scroll tests build a DataSet on the stack, pass
// it to ScrollTarget and read the answer from the two reference arguments, point and mode. Narrow
// turns wide text into one byte per character so that results compare with plain literals, which
// holds only for ASCII text.
std::string Narrow(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i]);
  return out;
}
std::string Narrow(wchar_t const *s) { return Narrow(JString(s)); }

// A point of -1 stands for a landmark that has not been located.
Landmark Located(char const *name, int point) {
  Landmark l;
  l.name = name;
  l.loc_index = point;
  return l;
}
} // namespace

TEST(QuelMain, ToggleDataSetByMouse) {
  // The right button adds 1 and Shift adds 2, so Shift with the right button gives 3. A kind that
  // is neither button, here 65, falls back to data set 0.
  struct Case {
    int kind, modifiers, dset;
  } cases[] = {{MouseEvent::MOUSE_LEFT, 0, 0},
               {MouseEvent::MOUSE_RIGHT, 0, 1},
               {MouseEvent::MOUSE_LEFT, MouseEvent::MODIFIER_SHIFT, 2},
               {MouseEvent::MOUSE_RIGHT, MouseEvent::MODIFIER_SHIFT, 3},
               {65, 0, 0}};
  for (auto const &c : cases) EXPECT_EQ(ToggleDataSet(c.kind | MouseEvent::MOUSE_RELEASE, c.modifiers), c.dset);
}

TEST(QuelMain, ScreenMenuTexts) {
  EXPECT_EQ(Narrow(ScreenMenuText(0, JString(L"Review"))), "Review\tF1");
  EXPECT_EQ(Narrow(ScreenMenuText(7, JString(L"Acq"))), "Acq\tF8");
  // The index counts from 0, and after eight plain keys it starts again with Alt: 15 - 8 + 1 gives
  // Alt+F8.
  EXPECT_EQ(Narrow(ScreenMenuText(8, JString(L"Nine"))), "Nine\tAlt+F1");
  EXPECT_EQ(Narrow(ScreenMenuText(15, JString(L"Last"))), "Last\tAlt+F8");
}

TEST(QuelMain, ScrollTargets) {
  DataSet ds(0);
  ds.center_point = 500;
  ds.strip_scale = 3;
  ds.liss_before = 40;
  ds.liss_after = 60;
  ds.header.num_sample = 2000;
  // Up means a higher sample number. The step is the 20 passed in, tripled for the fast commands
  // (500 + 60 = 560); a page is 270, nine tenths of strip_scale 3 times 100. Without landmarks the
  // tube ends come from the sample count and the liss spans: 1898 and 101.
  struct Case {
    int command, point, mode;
  } cases[] = {
      {CMD_SCROLL_UP, 520, 1},      {CMD_SCROLL_DOWN, 480, 1},   {CMD_SCROLL_UP_FAST, 560, 1},
      {CMD_SCROLL_DOWN_FAST, 440, 1}, {CMD_PAGE_UP, 500 + 270, 3}, {CMD_PAGE_DOWN, 500 - 270, 3},
      {CMD_START_OF_TUBE, 2000 - 60 - 40 - 2, 1}, {CMD_END_OF_TUBE, 40 + 60 + 1, 1},
  };
  for (auto const &c : cases) {
    // Reset for each case, so a result left from the previous command cannot pass.
    int point = 0, mode = 0;
    ASSERT_TRUE(ScrollTarget(ds, c.command, 20, 100, point, mode)) << c.command;
    EXPECT_EQ(point, c.point) << c.command;
    EXPECT_EQ(mode, c.mode) << c.command;
  }
  int point = 0, mode = 0;
  // The return value tells whether the command scrolls at all; a speed command does not.
  EXPECT_FALSE(ScrollTarget(ds, CMD_SPEED_UP, 20, 100, point, mode));
}

TEST(QuelMain, PageIsAtLeastOneSample) {
  DataSet ds(0);
  ds.center_point = 10;
  // A scale of 0 would make the page 0 samples long and leave the view stuck; the minimum of 1
  // gives 10 + 1 = 11.
  ds.strip_scale = 0;
  int point = 0, mode = 0;
  ASSERT_TRUE(ScrollTarget(ds, CMD_PAGE_UP, 20, 100, point, mode));
  EXPECT_EQ(point, 11);
}

// Located landmarks take the place of the sample count formula. The unlocated outer ones are
// passed over, so the start is the last located point, 900, and the end the first, 300.
TEST(QuelMain, TubeEndsGoToTheLocatedLandmarks) {
  DataSet ds(0);
  ds.landmarks.add(Located("TEH", -1));
  ds.landmarks.add(Located("01H", 300));
  ds.landmarks.add(Located("02H", 900));
  ds.landmarks.add(Located("TEC", -1));
  int point = 0, mode = 0;
  ASSERT_TRUE(ScrollTarget(ds, CMD_START_OF_TUBE, 20, 100, point, mode));
  EXPECT_EQ(point, 900);
  ASSERT_TRUE(ScrollTarget(ds, CMD_END_OF_TUBE, 20, 100, point, mode));
  EXPECT_EQ(point, 300);
}

TEST(QuelApp, AProgramOtherThanTheAnalysisProgramHasTheProjectButNoQuelApp) {
  EXPECT_FALSE(Proj.noProject);
  // The cast gives null both for an App of another class and for no App at all.
  EXPECT_EQ(dynamic_cast<QuelApp *>(App), nullptr);
  EXPECT_EQ(Mp, nullptr);
}

TEST(QuelApp, AMaximisedStartIgnoresTheSavedPlacement) {
  struct Case {
    int show;
    bool registry;
  } cases[] = {{SW_SHOWMAXIMIZED, false}, {SW_SHOWNORMAL, true}, {SW_SHOWDEFAULT, true}};
  // Only the maximised start drops the saved position and size; the button bar is asked for in
  // each case.
  for (auto const &c : cases) {
    JArgList list;
    MainWindowArgs(c.show, list);
    EXPECT_EQ(list.isSet(WA_USE_REGISTRY_POS), c.registry) << c.show;
    EXPECT_EQ(list.isSet(WA_USE_REGISTRY_SIZE), c.registry) << c.show;
    EXPECT_TRUE(list.isSet(WA_BUTTON_BAR));
  }
}

TEST(QuelApp, ProgramsAndLibrariesCarryTheProductVersion) {
  // Reads the built binaries from the tree's bin folder, so they must exist before this test runs.
  // The versions are compared as text, commas included.
  std::wstring bin = TreeDir() + L"\\bin\\";
  for (wchar_t const *file : {L"tolvaran.exe", L"basislib.dll", L"tavik.dll", L"remotekit.dll", L"sampleio.dll",
                              L"component.dll"}) {
    JString fileVersion, productVersion;
    ASSERT_TRUE(GetFileVersion(JString((bin + file).c_str()), fileVersion, productVersion)) << Narrow(file);
    EXPECT_EQ(Narrow(fileVersion), "6,2,0,0") << Narrow(file);
    EXPECT_EQ(Narrow(productVersion), "6,2,0,0") << Narrow(file);
  }
}
