// Range buttons: a numeric prompt with spin arrows holding one number between
// a minimum and a maximum. The user types it, steps it with the mouse on the
// arrows (left up, right down, middle to the minimum; repeating while held) or
// with the Up and Down keys (Shift ten times as far). StepValue is the stepping
// arithmetic, usable on any value of the caller's own.
#pragma once
#include <tavik/japp.h>
#include <tavik/jformat.h>
#include <tavik/jprompt.h>
#include <algorithm>
#include <cstring>
#include <type_traits>

// Directions of one step.
enum StepDirection { STEP_DOWN = -1, STEP_TO_MIN = 0, STEP_UP = 1 };

// The width in which a step is computed: integers of up to 32 bits in 64 bits,
// so that a multiplied step or a full-range span cannot overflow; every other
// type in itself (floating point in floating point).
template <class T>
using StepArithmetic =
    typename std::conditional<std::is_integral<T>::value && (sizeof(T) < 8), long long, T>::type;

// How far the Shift and Control keys stretch a step.
inline int StepMultiplier(int modifiers) {
  bool shift = (modifiers & Event::MODIFIER_SHIFT) != 0;
  bool control = (modifiers & Event::MODIFIER_CONTROL) != 0;
  if (shift && control) return 1000;
  if (control) return 100;
  if (shift) return 10;
  return 1;
}

// One step of value within [min, max]. False, and nothing changes, when
// max < min or step > max - min. A value outside the range is first put back
// to the nearer end (that counts as the step). With wrap, a step cut short at
// one end jumps to the other end.
template <class T> bool StepValueBy(T &value, T min, T max, T step, int direction, int modifiers, bool wrap) {
  typedef StepArithmetic<T> W;
  W v = value, lo = min, hi = max, s = step;
  if (hi < lo || s > hi - lo) return false;
  if (v < lo) {
    value = min;
    return true;
  }
  if (v > hi) {
    value = max;
    return true;
  }
  s *= static_cast<W>(StepMultiplier(modifiers));
  if (direction == STEP_UP) {
    W d = std::min(s, static_cast<W>(hi - v));
    v += d;
    if (wrap && d < s) v = lo;
  } else if (direction == STEP_DOWN) {
    W d = std::min(s, static_cast<W>(v - lo));
    v -= d;
    if (wrap && d < s) v = hi;
  } else {
    v = lo;
  }
  value = static_cast<T>(v);
  return true;
}

// The direction of a mouse event: left press up, right press down, middle
// press to the minimum; false for every other kind.
inline bool StepDirectionOf(MouseEvent const &e, int &direction) {
  if (e.kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) direction = STEP_UP;
  else if (e.kind == (Event::MOUSE_PRESS | Event::MOUSE_RIGHT)) direction = STEP_DOWN;
  else if (e.kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) direction = STEP_TO_MIN;
  else return false;
  return true;
}

template <class T> bool StepValue(T &value, T min, T max, T step, MouseEvent const &event, bool wrap) {
  if (max < min || static_cast<StepArithmetic<T>>(step) >
                       static_cast<StepArithmetic<T>>(max) - static_cast<StepArithmetic<T>>(min))
    return false;
  int direction = 0;
  if (!StepDirectionOf(event, direction)) return false;
  return StepValueBy(value, min, max, step, direction, event.modifiers, wrap);
}

// The characters a range field takes: digits and signs, and for real numbers
// the point and the exponent.
template <class T> bool RangeCharAllowed(int ch) {
  if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-') return true;
  return std::is_floating_point<T>::value && (ch == '.' || ch == 'E' || ch == 'e');
}

// Typed text to a value of the range field's type (base 10 for integers).
inline bool RangeTextToValue(int *v, JString const &t) { return string_to_value(v, t, 10); }
inline bool RangeTextToValue(long *v, JString const &t) { return string_to_value(v, t, 10); }
inline bool RangeTextToValue(short *v, JString const &t) { return string_to_value(v, t, 10); }
inline bool RangeTextToValue(unsigned long *v, JString const &t) { return string_to_value(v, t, 10); }
inline bool RangeTextToValue(unsigned int *v, JString const &t) {
  unsigned long u = 0;
  if (!string_to_value(&u, t, 10) || u > 0xFFFFFFFFul) return false;
  *v = static_cast<unsigned>(u);
  return true;
}
inline bool RangeTextToValue(float *v, JString const &t) { return string_to_value(v, t); }
inline bool RangeTextToValue(double *v, JString const &t) { return string_to_value(v, t); }

template <class T> class JRangeBtn : public JPromptLab {
public:
  typedef JString (*Formatter)(T);

  // The format's conversion shows the value; the text after it becomes the units.
  JRangeBtn(char const *prompt, int promptFieldWidth, int fieldWidth, T v, T lo, T hi, T s, char const *fmt)
      : JPromptLab(JString(prompt), promptFieldWidth, fieldWidth), invalid(false), value(v), savedValue(v),
        min(lo), max(hi), step(s), formatter(nullptr) {
    setRangeDefaults(true);
    char copy[64];
    copyCut(copy, fmt);
    JFormatSpec parsed;
    parsed.parseFormat(copy);
    copyCut(format, parsed.format);
    units = JString(parsed.suffix);
  }
  // The formatter makes the text; the value is drawn, not typed.
  JRangeBtn(char const *prompt, int promptFieldWidth, int fieldWidth, T v, T lo, T hi, T s, Formatter f)
      : JPromptLab(JString(prompt), promptFieldWidth, fieldWidth), invalid(false), value(v), savedValue(v),
        min(lo), max(hi), step(s), formatter(f) {
    setRangeDefaults(false);
    format[0] = 0;
  }
  ~JRangeBtn() override {}

  void init(JWindow *parent, JArgList *list) {
    iconStyle = 2;
    JPromptLab::init(parent, list);
    enterLeave = true;
    updateText();
    setDelay(500, 30);
  }

  void setValue(T v) {
    value = v;
    updateText();
  }
  T getValue() const { return value; }
  bool isInvalid() const { return invalid; }

  void updateText() {
    invalid = false;
    showUnits = true;
    if (formatter)
      setText(formatter(value));
    else
      wprintf(format, value);
  }

  bool isValidChar(int ch) override { return RangeCharAllowed<T>(ch); }

  void arrowHandler(int direction, bool shift) override {
    MouseEvent e;
    e.kind = Event::MOUSE_PRESS |
             (direction == 1 ? Event::MOUSE_LEFT : direction == -1 ? Event::MOUSE_RIGHT : Event::MOUSE_MIDDLE);
    e.modifiers = shift ? Event::MODIFIER_SHIFT : 0;
    StepValue(value, min, max, step, e, false);
    updateText();
    selectAll();
    changeNotify();
  }

  bool editChangeHandler() override {
    if (formatter) return true;
    T typed = value;
    if (RangeTextToValue(&typed, getText())) {
      if (typed >= min && typed <= max) {
        value = typed;
        invalid = false;
      } else {
        invalid = true;
      }
    }
    return !invalid;
  }

  void gainFocusHandler() override { savedValue = value; }

  void loseFocusHandler() override {
    if (!invalid) return;
    value = savedValue;
    updateText();
  }

  void mouseHandler(JWindow *, MouseEvent *e) override {
    if (e->kind & Event::MOUSE_PRESS) {
      if (e->repeat == 0 && editWindow) HideCaret(editWindow);
      StepValue(value, min, max, step, *e, true);
      updateText();
      if (updateAlways) changeNotify();
    } else if (e->kind & Event::MOUSE_RELEASE) {
      changeNotify();
      if (editWindow) ShowCaret(editWindow);
      selectAll();
    }
  }

  char format[64];
  bool invalid;
  T value;
  T savedValue;
  T min, max;
  T step;
  Formatter formatter;

private:
  void setRangeDefaults(bool withEdit) {
    alignment = 2;
    iconExtra = true;
    addToTabGroupFlag = true;
    textFont = DEFAULT_FIXED_FONT;
    hasEdit = withEdit;
    // A field sized to its digits must still take its last digit where the
    // edit control wants a pixel more than the characters' width.
    autoHScroll = true;
  }
  static void copyCut(char (&to)[64], char const *from) {
    if (!from) from = "";
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = 0;
  }
};

template <class T>
JRangeBtn<T> *MakeRangeBtn(JWindow *parent, JArgList *list, char const *prompt, int promptFieldWidth, int fieldWidth,
                           T value, T min, T max, T step, char const *format) {
  JRangeBtn<T> *b = new JRangeBtn<T>(prompt, promptFieldWidth, fieldWidth, value, min, max, step, format);
  b->init(parent, list);
  return b;
}

template <class T>
JRangeBtn<T> *MakeRangeBtn(JWindow *parent, JArgList *list, char const *prompt, int fieldWidth, T value, T min, T max,
                           T step, char const *format) {
  return MakeRangeBtn<T>(parent, list, prompt, -1, fieldWidth, value, min, max, step, format);
}
