// Push buttons and toggle buttons: labels that react to the mouse. A push
// button sinks while a button is held and reports press and release as
// PushButtonEvents; a toggle button keeps an on/off state, shown by its edge
// (optionally with a colour and a text per state) or by a check box beside its
// text, and reports each change as a ToggleButtonEvent.
#pragma once
#include <tavik/jlabel.h>

class JPushButton;
class JToggleButton;

class TAVIK_API PushButtonEvent : public Event {
public:
  JPushButton *button;
  bool state; // true for the press, false for the release
  PushButtonEvent(JPushButton *b, bool s);
};

class TAVIK_API ToggleButtonEvent : public Event {
public:
  JToggleButton *button;
  bool state;    // the new state
  int modifiers; // 1 Shift, 2 Control, 4 Alt; kind is the mouse kind (65 from the keyboard)
  ToggleButtonEvent(JToggleButton *b, bool s, int mods, int mouseKind);
  bool isShifted() const { return (modifiers & MODIFIER_SHIFT) != 0; }
  bool isControl() const { return (modifiers & MODIFIER_CONTROL) != 0; }
};

template <class T> class PushButtonHandler : public MemberEventHandler<T, PushButtonEvent> {
public:
  using MemberEventHandler<T, PushButtonEvent>::MemberEventHandler;
};
template <class T> class ToggleButtonHandler : public MemberEventHandler<T, ToggleButtonEvent> {
public:
  using MemberEventHandler<T, ToggleButtonEvent>::MemberEventHandler;
};

class TAVIK_API JPushButton : public JLabel {
public:
  explicit JPushButton(wchar_t const *text = L"");
  ~JPushButton() override;

  bool getState() const { return state; }
  void buttonHandler(JWindow *w, MouseEvent *e);

  friend TAVIK_API JPushButton *MakePushButton(JWindow *parent, JArgList *args, wchar_t const *text);
  friend TAVIK_API JPushButton *MakePushButtonF(JWindow *parent, JArgList *args, char const *format, ...);

protected:
  void init(JWindow *parent, JArgList *args);
  bool state;
};

TAVIK_API JPushButton *MakePushButton(JWindow *parent, JArgList *args, wchar_t const *text);
TAVIK_API JPushButton *MakePushButtonF(JWindow *parent, JArgList *args, char const *format, ...);

// Where the check box of a toggle button stands: the geometry of its drawing.
struct CheckBoxGeometry {
  int boxSize;     // height of "A" minus 2
  int leftMargin;  // the label's margins as the check box sets them
  int rightMargin;
  int fieldWidth;
};
// checkBox 1 (right of the text) or 2 (left of it); other values change nothing.
TAVIK_API CheckBoxGeometry CheckBoxLayout(int checkBox, int heightA, int promptWidth, int leftMargin,
                                          int rightMargin, int fieldWidth);
// The square of the box in a client area of the given size.
TAVIK_API DCRect CheckBoxSquare(int checkBox, int boxSize, int promptWidth, int charWidthA, int leftMargin,
                                int rightMargin, int clientWidth, int clientHeight);

class TAVIK_API JToggleButton : public JLabel {
public:
  JToggleButton();
  ~JToggleButton() override;

  JString getPrintText(int width) override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;

  // Null-safe. markModified marks the window modified when the state changes;
  // limit keeps the pointer inside a mouse-limiting button while it is on.
  void setState(bool on, bool markModified, bool limit);
  void setState(int on) { setState(on != 0, false, false); }
  bool getState() const;
  bool isSet() const { return state; }
  void showState();

  int getCheckBox() const { return checkBox; }
  int getBoxSize() const { return boxSize; }
  int getPromptWidth() const { return promptWidth; }
  int getToggleMask() const { return toggleMask; }
  bool isMouseLimited() const { return mouseLimited; }
  COLORREF getOnColor() const { return onColor; }
  COLORREF getOffColor() const { return offColor; }
  JString const &getOnText() const { return onText; }
  JString const &getOffText() const { return offText; }
  // Where the check box is drawn in the current client area.
  DCRect boxRect() const;

  void buttonHandler(JWindow *w, MouseEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void exposeHandler(JWindow *w, ExposeEvent *e);

  friend TAVIK_API JToggleButton *MakeToggleButton(JWindow *parent, JArgList *args, wchar_t const *text);
  friend TAVIK_API JToggleButton *MakeToggleButtonF(JWindow *parent, JArgList *args, char const *format, ...);

protected:
  void init(JWindow *parent, JArgList *args);

  int toggleMask;
  int boxSize;
  int promptWidth;
  int checkBox;
  bool state;
  bool mouseLimited;
  bool useColors;
  COLORREF onColor;
  COLORREF offColor;
  bool useTexts;
  JString onText;
  JString offText;
};

TAVIK_API JToggleButton *MakeToggleButton(JWindow *parent, JArgList *args, wchar_t const *text);
TAVIK_API JToggleButton *MakeToggleButtonF(JWindow *parent, JArgList *args, char const *format, ...);
