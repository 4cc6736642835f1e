// Prompts on real windows: typed characters filtered with a beep, one
// PromptEvent per user edit and none for a value set from code, Return, Up,
// Down, Home and Tab routed to the prompt, the beep of a read-only field,
// press repeat, the layout given by attributes, and a picture of a form.
#include "prompt_gui_support.h"
#include <tavik/jdesktop.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <string>

using namespace promptgui;

// Places prompts on the form of a Host window, sends them keys and mouse input, and reads back
// text, selection, focus and beeps. Each test gets its own Host from the PromptGui fixture,
// creates its prompts, and then shows the window before any input is sent. Input travels through
// the message queue, so Drain or PumpUntil must run before a result is checked. ProbePrompt and
// RepeatProbe override the prompt's handlers to record what arrives there. The press repeat is
// static state of JPromptBase, shared by all prompts, so the fixture stops it after every test.
static TestApplication app("Prompt Test");

namespace {

// Records what the prompt's own slots are asked.
class ProbePrompt : public JEditPrompt {
public:
  std::vector<std::pair<int, bool>> arrows;
  int returns = 0;
  // The answer given to disableReturnHandler; a test switches it between two key presses.
  bool disableReturn = false;
  ProbePrompt(wchar_t const *label, int fieldWidth) : JEditPrompt(JString(label), -1, fieldWidth) {}
  static ProbePrompt *make(JWindow *parent, JArgList *list, wchar_t const *label, int fieldWidth) {
    auto *p = new ProbePrompt(label, fieldWidth);
    p->init(parent, list);
    return p;
  }
  // The direction is 1 for Up and -1 for Down; shift tells whether Shift was held.
  void arrowHandler(int direction, bool shift) override { arrows.push_back({direction, shift}); }
  void returnHandler() override { ++returns; }
  bool disableReturnHandler() override { return disableReturn; }
};

// A read-only field whose presses repeat; records the repeat counts seen.
class RepeatProbe : public JPromptLab {
public:
  std::vector<int> pressRepeats;
  int releases = 0;
  explicit RepeatProbe(wchar_t const *label) : JPromptLab(JString(label), -1, 6) {}
  static RepeatProbe *make(JWindow *parent, JArgList *list) {
    auto *p = new RepeatProbe(L"Hold");
    p->init(parent, list);
    p->setDelay(500, 30);
    return p;
  }
  void mouseHandler(JWindow *, MouseEvent *e) override {
    // Repeats arrive as further press events through this same handler, told apart by their count:
    // 0 for the real press, then 1, 2 and so on.
    if (e->kind & Event::MOUSE_PRESS) pressRepeats.push_back(e->repeat);
    if (e->kind & Event::MOUSE_RELEASE) ++releases;
  }
};

class PromptGui : public ::testing::Test {
protected:
  Host *host = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterToolkitClasses();
    host = Host::make();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may leave a repeat running; it has to end before
    // the host goes, or it would act on a deleted prompt.
    JPromptBase::stopRepeat();
    delete host;
    PumpPending();
  }
  JForm *form() { return host->form(); }
  void focus(JPromptBase *p) {
    p->setFocus();
    Drain();
  }
  // Reads what the edit control itself shows, where getText asks the prompt; tests that use both
  // see whether the two agree.
  std::string controlText(JPromptBase *p) { return Narrowed(p->getControlText()); }
};

TEST_F(PromptGui, TypingReportsOneEventPerEditAndCodeReportsNone) {
  JArgList list = At(10, 10);
  JEditPrompt *p = MakeEditPrompt(form(), &list, JString(L"Name"), 12);
  PromptWatch watch;
  watch.attach(p);
  ShowHost(host);

  // Both ways of setting text from code are used before the queue is drained, so a late
  // notification from either would be counted too.
  p->setText(JString(L"start"));
  p->wprintf("%d-%d", 12, 34);
  Drain();
  EXPECT_EQ(0, watch.events) << "a value set from code reports nothing";
  EXPECT_FALSE(p->getIsModified());
  EXPECT_EQ("12-34", controlText(p));

  focus(p); // selects everything, so the first key replaces it
  Type("k");
  Drain();
  EXPECT_EQ(1, watch.events);
  EXPECT_EQ(std::vector<int>{768}, watch.codes);
  EXPECT_TRUE(p->getIsModified());
  EXPECT_EQ("k", Narrowed(p->getText()));

  // The selection went with the first key, so this one is added behind it and gives "k9".
  Type("9");
  Drain();
  EXPECT_EQ(2, watch.events) << "exactly one event per edit";
  EXPECT_EQ("k9", Narrowed(p->getText()));
}

TEST_F(PromptGui, FilteredCharactersBeepAndStayOut) {
  // One beep is expected for each rejected character: in "1Fx-" both x and - are refused, while in
  // "-3+e" the signs pass and only e beeps.
  struct Case {
    int allowed;
    bool hex;
    char const *typed, *kept;
    int beeps;
  } const cases[] = {
      {PROMPT_INTEGER_CHARS, false, "12a", "12", 1},
      {PROMPT_INTEGER_CHARS, false, "-3+e", "-3+", 1},
      {PROMPT_REAL_CHARS, false, "1.5e3x", "1.5e3", 1},
      {PROMPT_ANY_CHARS, true, "1Fx-", "1F", 2},
  };
  int y = 10;
  for (auto const &c : cases) {
    // Every case gets a prompt of its own, 30 pixels below the last, since the allowed characters
    // are given as an attribute at creation.
    JArgList list = At(10, y);
    list.add(WA_ALLOWED_CHARS, c.allowed);
    JPromptBase *p = c.hex ? static_cast<JPromptBase *>(MakeNumericPrompt(form(), &list, JString(L"Value"), 8))
                           : MakeEditPrompt(form(), &list, JString(L"Value"), 8);
    y += 30;
    ShowHost(host);
    focus(p);
    // The beep counter runs on through the whole program, so only the difference counts.
    int before = PromptBeepCount();
    Type(c.typed);
    // A control character is never filtered: Backspace still edits.
    Press(VK_BACK);
    Drain();
    std::string kept = c.kept;
    // Backspace has taken the last accepted character: "12a" leaves "12" and then "1". A filtered
    // Backspace would show here and as an extra beep.
    kept.pop_back();
    EXPECT_EQ(kept, controlText(p)) << c.typed;
    EXPECT_EQ(c.beeps, PromptBeepCount() - before) << c.typed;
  }
}

TEST_F(PromptGui, ArrowKeysAndHomeNeverReachTheControl) {
  JArgList list = At(10, 10);
  ProbePrompt *p = ProbePrompt::make(form(), &list, L"Keys", 12);
  ShowHost(host);
  p->setText(JString(L"hello"));
  focus(p);
  // Focus has selected the whole text; End reduces that to a caret behind the fifth character.
  Press(VK_END);
  Drain();
  DWORD start = 0, end = 0;
  p->sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The caret must really stand at the end, or a Home that reached the control could go unnoticed.
  ASSERT_EQ(5u, end);

  Press(VK_UP);
  Press(VK_DOWN, true);
  Press(VK_HOME);
  Drain();
  // The selection is read again after all three keys, so one comparison covers any caret movement
  // by Up, Down or Home.
  p->sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(5u, start) << "Home did not move the caret";
  EXPECT_EQ(5u, end);
  ASSERT_EQ(2u, p->arrows.size());
  EXPECT_EQ(std::make_pair(1, false), p->arrows[0]);
  EXPECT_EQ(std::make_pair(-1, true), p->arrows[1]);

  // Left moves the caret from 5 to 4, which shows that the keys above were held back one by one
  // and the keyboard was not simply dead.
  Press(VK_LEFT); // other keys do reach it
  Drain();
  p->sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(4u, end);
}

TEST_F(PromptGui, ReturnAndTabGoToThePromptAndItsTopLevel) {
  JArgList l1 = At(10, 10), l2 = At(10, 40);
  ProbePrompt *first = ProbePrompt::make(form(), &l1, L"First", 8);
  ProbePrompt *second = ProbePrompt::make(form(), &l2, L"Second", 8);
  ShowHost(host);
  focus(first);

  // Return passes two stages: the prompt's own returnHandler, then the top-level window unless the
  // prompt disables it. Both counters are needed to tell the stages apart.
  Press(VK_RETURN);
  Drain();
  EXPECT_EQ(1, first->returns);
  EXPECT_EQ(1, host->returns) << "Return in a plain prompt is the top-level window's OK";

  first->disableReturn = true;
  Press(VK_RETURN);
  Drain();
  EXPECT_EQ(2, first->returns);
  EXPECT_EQ(1, host->returns) << "a prompt that disables Return keeps it from the top-level window";

  // Neither Return moved the focus, so the Tab below starts from the first prompt.
  EXPECT_EQ(first->getEditWindow(), GetFocus());
  EXPECT_TRUE(first->getHasFocus());
  Press(VK_TAB);
  Drain();
  EXPECT_EQ(second->getEditWindow(), GetFocus()) << "Tab moves to the next prompt of the tab group";
  EXPECT_TRUE(second->getHasFocus());
  EXPECT_FALSE(first->getHasFocus());
}

TEST_F(PromptGui, FocusTurnsTheTopLevelAcceleratorsOff) {
  JArgList l1 = At(10, 10);
  JEditPrompt *p = MakeEditPrompt(form(), &l1, JString(L"Accel"), 8);
  JArgList l2 = At(10, 60);
  l2.add(WA_CLIENT_WIDTH, 20);
  l2.add(WA_CLIENT_HEIGHT, 20);
  // A small window that is no prompt gives the focus somewhere to go, so that both the loss and
  // the return of the accelerators can be seen.
  JWindow *plain = MakeWindow(form(), &l2);
  ShowHost(host);
  auto focusPlain = [&] {
    SetFocus(plain->getWindow());
    Drain();
    ASSERT_EQ(plain->getWindow(), GetFocus());
  };
  // Starts from a known state with accelerators on, so that the change after focusing the prompt
  // is due to the prompt.
  focusPlain();
  EXPECT_TRUE(host->areAccelEnabled());
  focus(p);
  EXPECT_FALSE(host->areAccelEnabled()) << "typed keys must not become menu commands";
  focusPlain();
  EXPECT_TRUE(host->areAccelEnabled());
}

TEST_F(PromptGui, PressOnAReadOnlyFieldBeeps) {
  JArgList list = At(10, 10);
  JPromptLab *lab = MakePromptLab(form(), &list, JString(L"Read only"), 8);
  lab->setText(JString(L"42"));
  ShowHost(host);
  int before = PromptBeepCount();
  // Three pixels inside the inner rectangle, so the press lands on the field and not on its label
  // or border.
  ClickAt(lab->getWindow(), lab->getInnerRect().x + 3, lab->getInnerRect().y + 3);
  Drain();
  EXPECT_EQ(1, PromptBeepCount() - before);
  EXPECT_NE(lab->getWindow(), GetFocus());
}

TEST_F(PromptGui, HeldPressRepeatsUntilRelease) {
  JArgList list = At(10, 10);
  RepeatProbe *p = RepeatProbe::make(form(), &list);
  ShowHost(host);
  // Mouse input is placed in screen coordinates, so the point inside the field is converted first.
  POINT at = ScreenPoint(p->getWindow(), p->getInnerRect().x + 4, p->getInnerRect().y + 4);
  MouseTo(at.x, at.y);
  MouseButton(0, true);
  // Five presses are the real one and at least four repeats. The wait counts events instead of
  // time, so a slow machine does not fail the test.
  ASSERT_TRUE(PumpUntil([&] { return p->pressRepeats.size() >= 5; }));
  MouseButton(0, false);
  ASSERT_TRUE(PumpUntil([&] { return p->releases == 1; }));
  // Taken after the release has been handled; any press that arrives during the pause below would
  // make the sizes differ.
  size_t seen = p->pressRepeats.size();
  Settle(200);
  EXPECT_EQ(seen, p->pressRepeats.size()) << "the release stops the repeat";
  // The counts must run 0, 1, 2 without a gap or a restart, so each event knows its place in the
  // repeat.
  for (size_t i = 0; i < p->pressRepeats.size(); ++i) EXPECT_EQ(static_cast<int>(i), p->pressRepeats[i]);
  EXPECT_FALSE(JPromptBase::isRepeating());
}

TEST_F(PromptGui, DeletingAPromptWhileItRepeatsStopsTheRepeat) {
  JArgList list = At(10, 10);
  RepeatProbe *p = RepeatProbe::make(form(), &list);
  ShowHost(host);
  POINT at = ScreenPoint(p->getWindow(), p->getInnerRect().x + 4, p->getInnerRect().y + 4);
  MouseTo(at.x, at.y);
  MouseButton(0, true);
  // A second press proves that the repeat is already running when the prompt is deleted, not just
  // waiting to begin.
  ASSERT_TRUE(PumpUntil([&] { return p->pressRepeats.size() >= 2; }));
  delete p;
  // The repeat state and the timer are checked separately, since either one left behind would
  // outlive the prompt.
  EXPECT_FALSE(JPromptBase::isRepeating());
  EXPECT_FALSE(JPromptBase::timer.isRunning());
  Settle(200); // a timer still running would call the deleted prompt here
  // The button is released only now, so that the deletion alone ends the repeat, and later tests
  // do not start with a button held down.
  MouseButton(0, false);
  Drain();
}

TEST_F(PromptGui, GivenClientSizeIsLaidOutOnlyWhenForced) {
  JArgList list = At(10, 10);
  list.add(WA_CLIENT_WIDTH, 200);
  list.add(WA_CLIENT_HEIGHT, 24);
  JEditPrompt *p = MakeEditPrompt(form(), &list, JString(L"Sized"), 8);
  EXPECT_EQ(DCRect(), p->getBoxRect()) << "configure(false) computes nothing";
  // Forcing the layout computes the label and box positions but fits them into the given width of
  // 200.
  p->configureAll(true);
  EXPECT_GT(p->getBoxRect().width, 0);
  EXPECT_EQ(200, p->width()) << "the given size stays";

  JArgList empty = At(10, 50);
  JPromptLab *noLabel = MakePromptLab(form(), &empty, JString(L""), 6);
  EXPECT_EQ(2, noLabel->getBoxRect().x) << "an empty label gives no text offset";
  // The box has the same margin of 2 on both sides: a box 60 wide would make the window 64 wide.
  EXPECT_EQ(noLabel->getBoxRect().x + noLabel->getBoxRect().width + 2, noLabel->width());
}

TEST_F(PromptGui, FormPicture) {
  JArgList l1 = At(10, 10), l2 = At(10, 42), l3 = At(10, 74), l4 = At(10, 106);
  l1.add(WA_TEXT_BACKGROUND, static_cast<unsigned long>(RGB(255, 255, 0)));
  l4.add(WA_IS_PASSWORD, true);
  JPromptLab *lab = MakePromptLab(form(), &l1, JString(L"Tube"), 8, 10);
  JEditPrompt *edit = MakeEditPrompt(form(), &l2, JString(L"Operator"), 8, 16);
  JNumericPrompt *hex = MakeNumericPrompt(form(), &l3, JString(L"Mask"), 8, 8);
  JEditPrompt *secret = MakeEditPrompt(form(), &l4, JString(L"Password"), 8, 10);
  lab->setText(JString(L"R12 C34"));
  edit->setText(JString(L"J. Analyst"));
  hex->setText(JString(L"1F"));
  secret->setText(JString(L"hidden"));
  // Shown after the texts are set, so the picture holds the filled form.
  ShowHost(host);
  // A pixel near the top right corner of the field is taken, away from the text, so that it shows
  // the background colour.
  EXPECT_EQ(RGB(255, 255, 0), WindowPixel(lab->getWindow(), lab->getInnerRect().x + lab->getInnerRect().width - 2,
                                          lab->getInnerRect().y + 1));
  EXPECT_EQ(lab->getLabelRect().x, edit->getLabelRect().x);
  EXPECT_EQ(lab->getBoxRect().x, edit->getBoxRect().x) << "label widths of 8 characters line the boxes up";
  // No font was given for this prompt; the password attribute alone brings the fixed one.
  EXPECT_EQ(DEFAULT_FIXED_FONT, secret->getTextFont());
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"prompts_form").empty());
}

} // namespace
