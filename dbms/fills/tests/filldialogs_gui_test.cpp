// The random, box and pattern fill dialogs on real windows, opened as the
// main window's buttons and the legend table's type cell open them: the
// option files' values shown and stored only for a new entry, the scope
// prompts stepped by the mouse, OK adding the entry as one undoable step
// (automatic symbols, the type's own from the 27th entry), editing an entry
// in place, Cancel changing nothing, and LIST opening its dialog.
#include "../../main/tests/dbasefixture.h"
#include <dbms/boxfill.h>
#include <dbms/listfill.h>
#include <dbms/listfilldlg.h>
#include <dbms/patternfill.h>
#include <dbms/randomfill.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jrangebtn.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/fillbytes.h>
#include <functional>

using namespace dbasefixture;

namespace {

// Carries the wanted title into the window enumeration and the window found back out, through the
// one LPARAM the callback gets.
struct Found {
  wchar_t const *title;
  HWND hwnd;
};

BOOL CALLBACK FindTitled(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Found *>(param);
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  // The whole title has to match, and a hidden window with the same title is passed over.
  if (IsWindowVisible(hwnd) && std::wstring(title) == found->title) {
    found->hwnd = hwnd;
    // FALSE ends the enumeration, so the first match stays in found.
    return FALSE;
  }
  return TRUE;
}

template <class D> D *OpenDialog(wchar_t const *title) {
  Found found = {title, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &FindTitled, reinterpret_cast<LPARAM>(&found));
  // Null while no such window is open, and also when the window with that title is of another
  // class than D.
  return found.hwnd ? dynamic_cast<D *>(WindowFromHandle(found.hwnd)) : nullptr;
}

// Builds an event that the tests hand straight to a prompt's handler, so the step needs no real
// cursor position or button state.
MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

std::string Text(JPromptBase *p) { return Narrow(p->getText()); }

class FillDialogs : public DbmsGround {
protected:
  void SetUp() override {
    // The types come first because pressType uses a type's place in the registry as the index of
    // its toggle in the main window.
    RegisterMapFillTypes();
    DbmsGround::SetUp();
    makeWindow();
  }

  // Runs the dialog that start() opens; each step gets the open dialog.
  template <class D>
  bool run(wchar_t const *title, std::function<bool()> const &start, std::vector<std::function<bool(D *)>> steps) {
    // Each step is wrapped so that it looks the dialog up by title when it runs. It yields false
    // while the dialog is not open, and no dialog pointer is kept from one step to the next.
    std::vector<TickSteps::Step> ticks;
    for (auto const &s : steps)
      ticks.push_back([s, title] {
        D *d = OpenDialog<D>(title);
        return d && s(d);
      });
    // The driver has to exist before start() is called: start() returns the dialog's outcome, so
    // the steps must run while it is still inside that call.
    TickSteps driver(ticks);
    return start();
  }

  int typeIndex(wchar_t const *keyword) {
    for (int i = 0; i < MapFillType::count(); ++i)
      if (MapFillType::keywordAt(i) == keyword) return i;
    return -1;
  }
  bool pressType(wchar_t const *keyword) {
    // The keyword must be a registered one, since an index of -1 is not caught here. Keywords are
    // not the type names in map files: RANDOM here is RAND FILL there.
    int i = typeIndex(keyword);
    JToggleButton *t = db->fillToggles[i];
    // The toggle is down while the dialog is open and is released whatever the outcome.
    t->setState(1);
    bool accepted = MapFillType::at(i)->createWithDialog(db, t);
    t->setState(0);
    return accepted;
  }
};

} // namespace

TEST_F(FillDialogs, ARandomFillTakesTheOptionFileAndStoresWhatItWasGiven) {
  fillbytes::Random stored;
  stored.percent = 50;
  stored.randomSeed = 0;
  stored.seed = 0; // a seed of 0 is stored as 1
  stored.region = 0;
  stored.tubeKind = 2;
  // Written before the button is pressed, as the new entry's dialog takes its first values from
  // this file.
  ASSERT_TRUE(fillbytes::RandomOptionFile(stored).saveTo(file(L"config\\dbms\\random_fill.opt")));
  std::vector<std::string> shown;
  bool accepted = run<PercentFillDlg>(L"Random Fill", [&] { return pressType(L"RANDOM"); },
                                      {[&](PercentFillDlg *d) {
                                         // The texts are read before the click, so the first four
                                         // are the file's values and the fifth, added below, is
                                         // the click's result: 50% becomes 51%.
                                         shown = {Text(d->modePrompt), Text(d->valuePrompt),
                                                  Narrow(d->tubeBox->getCurString()), Text(d->seedPrompt)};
                                         MouseEvent up = Press(Event::MOUSE_LEFT);
                                         d->valueEvent(d->valuePrompt, &up);
                                         shown.push_back(Text(d->valuePrompt));
                                         SaveWindowBmp(d->getWindow(), L"dbms_random_fill");
                                         PostClick(d->getOkButton());
                                         return true;
                                       }});
  ASSERT_TRUE(accepted);
  // The prompt reads its text back without the format's leading blanks.
  EXPECT_EQ((std::vector<std::string>{"Percent", "50%", "Open Tubes Only", "0", "51%"}), shown);
  ASSERT_EQ(1, db->legend.numEntry());
  auto *made = dynamic_cast<PcntFill *>(db->legend[0]);
  ASSERT_NE(nullptr, made);
  // The description pads the percent with a blank, while the undo label below has none.
  EXPECT_EQ(" 51% Fill", Narrow(made->description));
  EXPECT_EQ(L'A', made->symbol);
  EXPECT_EQ(1u, made->seed);
  EXPECT_EQ(102, made->hits); // 51% of the demo's 200 open tubes
  EXPECT_EQ(102, made->visible);
  EXPECT_EQ("Random 51% Fill", Narrow(db->undoLabel()));
  // Accepting writes the option file again: the clicked percent and the seed as corrected to 1,
  // with the other values as they were stored.
  stored.percent = 51;
  stored.seed = 1;
  EXPECT_EQ(fillbytes::RandomOptionFile(stored).get(), ReadFileBytes(file(L"config\\dbms\\random_fill.opt")));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(FillDialogs, EditingARandomFillChangesTheEntryAndNotTheOptionFile) {
  auto *entry = new PcntFill;
  entry->percent = 10;
  entry->randomSeed = 0;
  entry->seed = 5;
  // Applied and added without a dialog, so no option file has been written when the edit starts.
  entry->apply(db);
  db->addLegendEntry(entry, true);
  std::string mode;
  bool accepted = run<PercentFillDlg>(L"Random Fill", [&] { return entry->edit(db); },
                                      {[&](PercentFillDlg *d) {
                                         MouseEvent any = Press(Event::MOUSE_RIGHT);
                                         // One click moves the mode from percent to tube count,
                                         // and the value prompt then steps the count.
                                         d->modeEvent(d->modePrompt, &any);
                                         mode = Text(d->modePrompt);
                                         // Shift makes a step of ten: the count goes from 0 to 10
                                         // to 20, and the right button takes one off, which gives
                                         // the 19 tubes expected below.
                                         MouseEvent ten = Press(Event::MOUSE_LEFT, Event::MODIFIER_SHIFT);
                                         d->valueEvent(d->valuePrompt, &ten);
                                         d->valueEvent(d->valuePrompt, &ten);
                                         MouseEvent down = Press(Event::MOUSE_RIGHT);
                                         d->valueEvent(d->valuePrompt, &down);
                                         PostClick(d->getOkButton());
                                         return true;
                                       }});
  ASSERT_TRUE(accepted);
  EXPECT_EQ("Tube Count", mode);
  EXPECT_EQ("19 Tubes Fill", Narrow(entry->description));
  EXPECT_EQ(19, entry->tubes.getCount());
  EXPECT_EQ(19, entry->visible);
  EXPECT_EQ("Random 10% Fill", Narrow(db->undoLabel())); // the percent, whatever the mode
  // Editing takes its values from the entry and leaves no trace in the defaults for new entries.
  EXPECT_FALSE(Exists(file(L"config\\dbms\\random_fill.opt")));
}

TEST_F(FillDialogs, ABoxFillRingsTheSelectedTubeAndFromThe27thEntryKeepsItsSymbol) {
  // These 26 entries use up the automatic symbols, so the box fill becomes the 27th and shows its
  // own symbol and colour.
  for (int i = 0; i < 26; ++i) addEntry({});
  int centre = SG.findTube(5, 10, 0);
  SG[centre].selected = true;
  double radius = 0;
  bool accepted = run<BoxFillDlg>(L"Box Fill", [&] { return pressType(L"BOX"); },
                                  {[&](BoxFillDlg *d) {
                                     // Read before the new value is set, to catch what the dialog
                                     // opened with.
                                     radius = d->radiusPrompt->getValue();
                                     d->radiusPrompt->setValue(2.0);
                                     SaveWindowBmp(d->getWindow(), L"dbms_box_fill");
                                     PostClick(d->getOkButton());
                                     return true;
                                   }});
  ASSERT_TRUE(accepted);
  EXPECT_EQ(1.0, radius); // the option file's default
  ASSERT_EQ(27, db->legend.numEntry());
  auto *box = dynamic_cast<BoxFill *>(db->legend[26]);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(L'D', box->symbol);
  EXPECT_EQ(0xFF0000u, box->colour);
  EXPECT_EQ("Radius 2.000", Narrow(box->description));
  // Without a hit the loop below would have nothing to check and would pass.
  EXPECT_GT(box->hits, 0);
  for (int i = 0; i < box->tubes.getCount(); ++i) {
    Tube const &t = SG[box->tubes[i]];
    double dx = t.center.x - SG[centre].center.x, dy = t.center.y - SG[centre].center.y;
    // Squared distances are compared, so radius 2.0 gives 4.0; the small allowance absorbs
    // rounding of the centres.
    EXPECT_LE(dx * dx + dy * dy, 4.0 + 1e-9);
    EXPECT_EQ(L'D', t.symbol);
  }
  EXPECT_EQ("Box Fill", Narrow(db->undoLabel()));
  EXPECT_EQ(fillbytes::BoxOptionFile(2.0).get(), ReadFileBytes(file(L"config\\dbms\\box_fill.opt")));
}

TEST_F(FillDialogs, APatternFillFromItsButtonAndCancelChangesNothing) {
  bool accepted = run<PatternFillDlg>(L"Pattern Fill", [&] { return pressType(L"PATTERN"); },
                                      {[&](PatternFillDlg *d) {
                                         d->rowIncPrompt->setValue(3);
                                         d->lastBox->setState(1);
                                         SaveWindowBmp(d->getWindow(), L"dbms_pattern_fill");
                                         PostClick(d->getOkButton());
                                         return true;
                                       }});
  ASSERT_TRUE(accepted);
  ASSERT_EQ(1, db->legend.numEntry());
  auto *pattern = dynamic_cast<PatternFill *>(db->legend[0]);
  ASSERT_NE(nullptr, pattern);
  EXPECT_EQ("Pattern 3x2", Narrow(pattern->description));
  EXPECT_EQ(L'A', pattern->symbol); // an automatic symbol before the 27th entry
  EXPECT_TRUE(pattern->includeLast);
  // Just the two values changed in the dialog differ from the defaults, so the comparison also
  // shows that the others were stored untouched.
  fillbytes::Pattern p;
  p.rowInc = 3;
  p.includeLast = true;
  EXPECT_EQ(fillbytes::PatternOptionFile(p).get(), ReadFileBytes(file(L"config\\dbms\\pattern_fill.opt")));
  // Taken after the first fill was added, so the cancelled dialog below is measured against a
  // count that already includes that step.
  int undo = db->undoCount();

  bool again = run<PatternFillDlg>(L"Pattern Fill", [&] { return pressType(L"PATTERN"); },
                                   {[&](PatternFillDlg *d) {
                                      // The step of 3 comes from the file written by the first
                                      // dialog, which shows that accepting sets the defaults of
                                      // the next new entry.
                                      EXPECT_EQ(3, d->rowIncPrompt->getValue()); // from the option file
                                      PostClick(d->getCancelButton());
                                      return true;
                                    }});
  EXPECT_FALSE(again);
  EXPECT_EQ(1, db->legend.numEntry());
  EXPECT_EQ(undo, db->undoCount());
}

TEST_F(FillDialogs, TheButtonsStandInTheTypesOrderAndListOpensItsDialog) {
  // Checked first because a missing type has index -1, which would satisfy the comparisons of
  // order below.
  for (wchar_t const *keyword : {L"RANDOM", L"QUERY", L"LIST", L"BOX", L"PATTERN"}) EXPECT_GE(typeIndex(keyword), 0);
  EXPECT_LT(typeIndex(L"RANDOM"), typeIndex(L"QUERY"));
  EXPECT_LT(typeIndex(L"QUERY"), typeIndex(L"LIST"));
  EXPECT_LT(typeIndex(L"LIST"), typeIndex(L"BOX"));
  EXPECT_LT(typeIndex(L"BOX"), typeIndex(L"PATTERN"));
  // The search compares whole titles, so this matches the dialog just while no list name follows
  // the dash.
  bool accepted = run<ListFillDlg>(L"DBMS List - ", [&] { return pressType(L"LIST"); },
                                   {[&](ListFillDlg *d) {
                                     PostClick(d->getCancelButton());
                                     return true;
                                   }});
  EXPECT_FALSE(accepted);
  EXPECT_EQ(0, db->legend.numEntry());
}
