// Range buttons on real windows: clicks on the spin arrows step with wrap and
// report at the release (or at every step with update always), held presses
// repeat, Up and Down stop at the ends, typed entries outside the range send
// nothing and are undone when the focus leaves, characters by number type;
// a picture of a form with range buttons.
#include "prompt_gui_support.h"
#include <tavik/jrangebtn.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <string>

using namespace promptgui;

static TestApplication app("Range Test");

namespace {

class RangeGui : public ::testing::Test {
protected:
  Host *host = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterToolkitClasses();
    host = Host::make();
  }
  void TearDown() override {
    // The repeat is stopped before the host goes, so that no repeated step reaches a deleted
    // button; messages still queued are handled last.
    JPromptBase::stopRepeat();
    delete host;
    PumpPending();
  }
  JForm *form() { return host->form(); }
  // Range 0 to 2400 in steps of 10. WA_UPDATE_ALWAYS has to be in the list before the button is
  // made from it.
  JRangeBtn<int> *rpm(int y, int value, bool updateAlways = false) {
    JArgList list = At(10, y);
    if (updateAlways) list.add(WA_UPDATE_ALWAYS, true);
    return MakeRangeBtn<int>(form(), &list, "Max RPM", 8, value, 0, 2400, 10, "%d RPM");
  }
  // A click on the upper spin arrow with one of the buttons.
  template <class T> void clickArrow(JRangeBtn<T> *b, int button) {
    // A quarter of the way down lies in the upper half of the button. Draining afterwards lets the
    // click take effect before the caller checks the value.
    DCRect r = b->getButtonRect();
    ClickAt(b->getWindow(), r.x + r.width / 2, r.y + r.height / 4, button);
    Drain();
  }
};

TEST_F(RangeGui, ClicksStepWrapAndReportAtTheRelease) {
  JRangeBtn<int> *b = rpm(10, 2390);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  EXPECT_EQ(" RPM", Narrowed(b->getUnits()));
  EXPECT_EQ("2390", Narrowed(b->getText()));

  // From 2390 the left button goes to 2400 and then wraps to 0; the right button wraps back to
  // 2400 and goes down to 2390; the middle button jumps to the minimum. Each row starts from the
  // value the row before left.
  struct Step {
    int button, expected;
  } const steps[] = {{0, 2400}, {0, 0}, {1, 2400}, {1, 2390}, {2, 0}};
  int events = 0;
  for (auto const &s : steps) {
    clickArrow(b, s.button);
    ++events;
    EXPECT_EQ(s.expected, b->value) << s.button;
    EXPECT_EQ(events, watch.events) << "one event per click, at its release";
  }
  EXPECT_EQ("0", Narrowed(b->getControlText()));

  b->setValue(2395);
  clickArrow(b, 0);
  EXPECT_EQ(0, b->value) << "a step cut short wraps at once";
}

TEST_F(RangeGui, HeldArrowRepeatsAndReportsEveryStepWithUpdateAlways) {
  JRangeBtn<int> *b = rpm(10, 100, true);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  DCRect r = b->getButtonRect();
  POINT p = ScreenPoint(b->getWindow(), r.x + r.width / 2, r.y + r.height / 4);
  MouseTo(p.x, p.y);
  MouseButton(0, true);
  ASSERT_TRUE(PumpUntil([&] { return watch.events >= 4; }));
  MouseButton(0, false);
  Drain();
  // The number of repeats depends on timing, so it is worked out from the value; 230 steps of room
  // below 2400 keep a wrap from spoiling the sum.
  int steps = (b->value - 100) / 10;
  EXPECT_GE(steps, 4);
  EXPECT_EQ(steps + 1, watch.events) << "one event per step and one at the release";
  int after = watch.events;
  Settle(200);
  EXPECT_EQ(after, watch.events) << "the release ended the repeat";
}

TEST_F(RangeGui, HeldArrowWithoutUpdateAlwaysReportsOnceAtTheRelease) {
  JRangeBtn<int> *b = rpm(10, 100);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  DCRect r = b->getButtonRect();
  POINT p = ScreenPoint(b->getWindow(), r.x + r.width / 2, r.y + r.height / 4);
  MouseTo(p.x, p.y);
  MouseButton(0, true);
  // No events come while the button is held, so the wait has to watch the value; 140 is four steps
  // from 100.
  ASSERT_TRUE(PumpUntil([&] { return b->value >= 140; }));
  EXPECT_EQ(0, watch.events);
  MouseButton(0, false);
  Drain();
  EXPECT_EQ(1, watch.events);
}

TEST_F(RangeGui, ArrowKeysStopAtTheEnds) {
  JRangeBtn<int> *b = rpm(10, 2385);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  b->setFocus();
  Drain();
  // 2385 + 10 is 2395, the next step is cut to 2400, and the third key changes nothing but still
  // reports. Shift makes it ten steps: 2400 - 100 = 2300.
  struct Key {
    WORD vk;
    bool shift;
    int expected;
  } const keys[] = {{VK_UP, false, 2395}, {VK_UP, false, 2400}, {VK_UP, false, 2400},
                    {VK_DOWN, true, 2300}, {VK_DOWN, false, 2290}};
  for (auto const &k : keys) {
    Press(k.vk, k.shift);
    Drain();
    EXPECT_EQ(k.expected, b->value) << k.vk << k.shift;
  }
  EXPECT_EQ(5, watch.events) << "every key reports";
  b->arrowHandler(7, false);
  EXPECT_EQ(0, b->value) << "any other direction is the minimum";
}

TEST_F(RangeGui, TypedEntryOutsideTheRangeIsUndoneWhenTheFocusLeaves) {
  JRangeBtn<int> *b = rpm(10, 1200);
  JArgList l2 = At(10, 50);
  JEditPrompt *other = MakeEditPrompt(form(), &l2, JString(L"Other"), 8);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  b->setFocus();
  Drain();
  // The first digit replaces the old text; were it added to 1200, the first entry would already be
  // out of range and report nothing.
  Type("3000");
  Drain();
  EXPECT_EQ(3, watch.events) << "3, 30 and 300 report; 3000 is out of range and does not";
  EXPECT_EQ(300, b->value);
  EXPECT_TRUE(b->invalid);
  EXPECT_EQ("3000", Narrowed(b->getControlText()));

  // Leaving goes back to 1200 and not to 300, the last entry in range, because the value at the
  // gain of focus is what is kept.
  other->setFocus();
  Drain();
  EXPECT_EQ(1200, b->value) << "the value it had when it gained the focus";
  EXPECT_FALSE(b->invalid);
  EXPECT_EQ("1200", Narrowed(b->getControlText()));
}

TEST_F(RangeGui, CharactersByNumberType) {
  JRangeBtn<int> *i = rpm(10, 5);
  JArgList l2 = At(10, 50);
  JRangeBtn<double> *d = MakeRangeBtn<double>(form(), &l2, "Max Volts", 8, 1.0, 0.0, 10.0, 0.1, "%4.1f V");
  ShowHost(host);
  // Only the difference is compared, since earlier beeps may already be in the number.
  int before = PromptBeepCount();
  i->setFocus();
  Drain();
  // The refused point beeps once and leaves 7 in the field; the double field below takes its point
  // silently, so the difference stays 1.
  Type("7.");
  Drain();
  EXPECT_EQ("7", Narrowed(i->getControlText()));
  EXPECT_EQ(1, PromptBeepCount() - before);
  d->setFocus();
  Drain();
  Type("2.5");
  Drain();
  EXPECT_EQ("2.5", Narrowed(d->getControlText()));
  EXPECT_DOUBLE_EQ(2.5, d->value);
  EXPECT_EQ(1, PromptBeepCount() - before);
}

JString Percent(int v) {
  JString t;
  t.set("%d%%", v);
  return t;
}

TEST_F(RangeGui, FormatterFormStepsWhereverItIsPressed) {
  JArgList list = At(10, 10);
  auto *b = new JRangeBtn<int>("Fill", -1, 6, 40, 0, 100, 1, &Percent);
  b->init(form(), &list);
  PromptWatch watch;
  watch.attach(b);
  ShowHost(host);
  // With a formatter function there is no edit control to catch the press, so the button window
  // gets it and steps.
  EXPECT_EQ(nullptr, b->getEditWindow());
  DCRect t = b->getTextRect();
  ClickAt(b->getWindow(), t.x + 2, t.y + 2);
  Drain();
  EXPECT_EQ(41, b->value) << "without an edit control a press anywhere steps";
  EXPECT_EQ("41%", Narrowed(b->getText()));
  EXPECT_EQ(1, watch.events);
}

TEST_F(RangeGui, PointerShapes) {
  JRangeBtn<int> *typed = rpm(10, 5);
  JArgList l2 = At(10, 50);
  auto *drawn = new JRangeBtn<int>("Fill", -1, 6, 40, 0, 100, 1, &Percent);
  drawn->init(form(), &l2);
  ShowHost(host);
  auto over = [](JPromptBase *b, DCRect const &r) {
    // Cleared first, so that a shape left by an earlier move is not mistaken for the answer; null
    // afterwards means that the move set nothing.
    b->setCursor(nullptr);
    SendMessageW(b->getWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(r.x + 2, r.y + 2));
    return b->getCursor();
  };
  EXPECT_EQ(SIZENS_CURSOR, over(typed, typed->getButtonRect()));
  EXPECT_EQ(ARROW_CURSOR, over(typed, typed->getLabelRect()));
  EXPECT_EQ(nullptr, over(typed, typed->getTextRect())) << "the edit control's own place is left alone";
  EXPECT_EQ(SIZENS_CURSOR, over(drawn, drawn->getTextRect())) << "a drawn value steps wherever it is pressed";
}

TEST_F(RangeGui, FormPicture) {
  rpm(10, 300);
  JArgList l2 = At(10, 42), l3 = At(10, 74);
  MakeRangeBtn<double>(form(), &l2, "Max Volts", 8, 2.5, 0.0, 10.0, 0.1, "%4.1f V");
  auto *f = MakeRangeBtn<float>(form(), &l3, "Gain", 8, 1.5f, 0.0f, 20.0f, 0.5f, "%6.3f");
  ShowHost(host);
  // %6.3f has nothing after the conversion, hence null units. It prints 1.5 with a leading blank
  // to fill six places, and getText gives it without.
  EXPECT_TRUE(f->getUnits().isNull());
  EXPECT_EQ("1.500", Narrowed(f->getText()));
  EXPECT_FALSE(SaveWindowBmp(host->getWindow(), L"rangebtn_form").empty());
}

} // namespace
