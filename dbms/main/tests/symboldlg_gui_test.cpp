// The symbol chooser on real windows: its palette of 144 characters in the
// chooser's rows, the starting selection (none given, a palette character, the
// lambda that stands twice, a character outside the palette), a click and a
// colour choice, OK and Cancel.
#include <dbms/symboldlg.h>
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>

static TestApplication app("DBMS");

namespace {

// What the open dialog showed, copied out because its windows are gone once the chooser returns.
// The fields other than colouredPixels are filled before the test's own step runs, so they hold
// the starting state.
struct Seen {
  int selected = -1;
  wchar_t symbol = 0;
  std::string codePoint;
  short firstShadow = 0, selectedShadow = 0;
  COLORREF selectedColour = 0;
  int colouredPixels = 0;
};

// Runs the chooser on the values; the step sees it open and ends it (OK or Cancel).
bool RunChooser(wchar_t &symbol, unsigned long &colour, std::function<void(ChooseSymbolDlg *, Seen &)> const &step,
         Seen &seen) {
  RegisterToolkitClasses();
  // Set up before the chooser is shown, because that call returns only when the dialog has ended.
  // The first step waits for the dialog; the second reads it and hands it to the test.
  TickSteps steps({[&] { return OpenDialog<ChooseSymbolDlg>(L"Choose Symbol") != nullptr; },
                   [&] {
                     ChooseSymbolDlg *d = OpenDialog<ChooseSymbolDlg>(L"Choose Symbol");
                     if (!d) return false;
                     seen.selected = d->selectedIndex();
                     seen.symbol = d->currentSymbol();
                     seen.codePoint = Narrow(d->getMessageWin()->field(d->codeField())->getText());
                     seen.firstShadow = d->label(0)->shadowStyle();
                     seen.selectedShadow = d->label(d->selectedIndex())->shadowStyle();
                     seen.selectedColour = d->label(d->selectedIndex())->getForeground();
                     // Paints the dialog at once, so that a step can count pixels or take a
                     // picture.
                     UpdateWindow(d->getWindow());
                     // The step has to post a click on OK or Cancel, or the chooser stays open and
                     // the call below does not return.
                     step(d, seen);
                     return true;
                   }});
  // True after OK, false after Cancel. The chooser gets the caller's own variables by pointer, so
  // a test sees directly whether they were written.
  return ShowChooseSymbolDlg(nullptr, &symbol, &colour);
}

} // namespace

TEST(SymbolChooser, ThePaletteHoldsItsRowsOf16) {
  char const *const rows[] = {"0123456789ABCDEF", "GHIJKLMNOPQRSTUV", "WXYZ/\\+@#$%&*()-"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 16; ++c) EXPECT_EQ(static_cast<wchar_t>(rows[r][c]), SymbolPalette[r * 16 + c]);
  // Lambda (0x3BB) stands at column 11 of this row, index 48 + 11 = 59, ahead of its second place
  // at 120.
  wchar_t const row4[] = {L'=', L'|', L'?', L'<', L'>', 0x394, 0x398, 0x39B, 0x3A9, 0x3A0, 0x3B8, 0x3BB, 0x3C6, 0x3B1,
                          0x3B2, 0x3B3};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(row4[c], SymbolPalette[48 + c]);
  EXPECT_EQ(0x05D0, SymbolPalette[64]);  // alef opens row 5
  EXPECT_EQ(0x3BB, SymbolPalette[120]);  // the second lambda, in row 8
  EXPECT_EQ(0x266B, SymbolPalette[143]); // the music sign ends row 9
}

TEST(SymbolChooser, WithoutASymbolZeroInRedIsChosen) {
  BoxRecorder boxes;
  wchar_t symbol = 0;
  // A colour unlike red, to show that it is dropped when no symbol is given: 255, which is pure
  // red, comes back.
  unsigned long colour = 0x123456;
  Seen seen;
  bool ok = RunChooser(symbol, colour,
                [](ChooseSymbolDlg *d, Seen &s) {
                  // Counted inside the step, while the label's window still exists.
                  s.colouredPixels = CountWindowPixels(d->label(0)->getWindow(), RGB(255, 0, 0));
                  SaveWindowBmp(d->getWindow(), L"dbms_symbol_chooser");
                  PostClick(d->getOkButton());
                },
                seen);
  EXPECT_TRUE(ok);
  EXPECT_EQ(0, seen.selected);
  EXPECT_EQ("Unicode 0x0030", seen.codePoint);
  // A selected label has shadow style 10; the others have 5.
  EXPECT_EQ(10, seen.selectedShadow);
  EXPECT_GT(seen.colouredPixels, 0);
  EXPECT_EQ(L'0', symbol);
  EXPECT_EQ(255u, colour);
}

TEST(SymbolChooser, APaletteCharacterIsSelectedInItsColour) {
  BoxRecorder boxes;
  struct Case {
    wchar_t symbol;
    // The index is row times 16 plus column: Q is at 16 + 10 = 26 and the bar at 48 + 1 = 49.
    // Lambda must be found at its first place, 59, not at 120.
    int index;
    char const *codePoint;
  } const cases[] = {{L'Q', 26, "Unicode 0x0051"}, {0x3BB, 59, "Unicode 0x03BB"}, {L'|', 49, "Unicode 0x007C"}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.index);
    wchar_t symbol = c.symbol;
    unsigned long colour = RGB(0, 0, 255);
    Seen seen;
    RunChooser(symbol, colour,
        [](ChooseSymbolDlg *d, Seen &s) {
          s.colouredPixels = CountWindowPixels(d->label(d->selectedIndex())->getWindow(), RGB(0, 0, 255));
          PostClick(d->getOkButton());
        },
        seen);
    EXPECT_EQ(c.index, seen.selected);
    EXPECT_EQ(c.codePoint, seen.codePoint);
    EXPECT_EQ(10, seen.selectedShadow);
    // None of the cases selects label 0, so it must show the unselected look.
    EXPECT_EQ(5, seen.firstShadow);
    EXPECT_EQ(RGB(0, 0, 255), seen.selectedColour);
    EXPECT_GT(seen.colouredPixels, 0);
    EXPECT_EQ(c.symbol, symbol);
  }
}

TEST(SymbolChooser, ACharacterOutsideThePaletteComesBackUnlessAnotherIsClicked) {
  BoxRecorder boxes;
  wchar_t symbol = L'a';
  unsigned long colour = RGB(0, 128, 0);
  Seen seen;
  RunChooser(symbol, colour, [](ChooseSymbolDlg *d, Seen &) { PostClick(d->getOkButton()); }, seen);
  // Index 0 is only the fallback here. The first label looks selected and stays red, but the code
  // point field is empty, and OK hands back the caller's 'a' and green untouched.
  EXPECT_EQ(0, seen.selected);
  EXPECT_EQ(10, seen.firstShadow); // the first label keeps its look from the start
  EXPECT_EQ(RGB(255, 0, 0), seen.selectedColour);
  EXPECT_EQ("", seen.codePoint);
  EXPECT_EQ(L'a', symbol);
  EXPECT_EQ(RGB(0, 128, 0), colour);

  // A click on a label chooses it.
  RunChooser(symbol, colour,
      [](ChooseSymbolDlg *d, Seen &) {
        // W opens the third row at 32, so Z is at 35. Posted messages are handled in order, so the
        // label is chosen before OK closes the dialog.
        PostClick(d->label(35)); // 'Z'
        PostClick(d->getOkButton());
      },
      seen);
  EXPECT_EQ(L'Z', symbol);
}

TEST(SymbolChooser, AColourChosenRecoloursTheSelectedLabelAndCancelReturnsNothing) {
  BoxRecorder boxes;
  wchar_t symbol = L'B';
  unsigned long colour = RGB(0, 0, 255);
  Seen seen;
  COLORREF recoloured = 0, swatch = 0;
  bool ok = RunChooser(symbol, colour,
                [&](ChooseSymbolDlg *d, Seen &) {
                  // Takes the place of the colour dialog, so that no second window has to be
                  // worked; true means that a colour was picked.
                  d->chooseColour = [](JWindow *, COLORREF *c) {
                    *c = RGB(0, 200, 0);
                    return true;
                  };
                  MouseEvent release;
                  release.kind = Event::MOUSE_RELEASE | Event::MOUSE_RIGHT;
                  // A right-button release on the swatch asks for a colour. The handler is called
                  // directly, so label and swatch can be read right after it, before Cancel closes
                  // the dialog.
                  d->swatchReleased(d->getSwatch(), &release);
                  recoloured = d->label(d->selectedIndex())->getForeground();
                  swatch = d->getSwatch()->getBackground();
                  PostClick(d->getCancelButton());
                },
                seen);
  EXPECT_FALSE(ok);
  EXPECT_EQ(RGB(0, 200, 0), recoloured);
  EXPECT_EQ(RGB(0, 200, 0), swatch);
  // The new colour reached the label and the swatch but not the caller: after Cancel both
  // variables keep the values they came with.
  EXPECT_EQ(L'B', symbol);
  EXPECT_EQ(RGB(0, 0, 255), colour);
}
