// Prompts: the toolkit's labelled input fields. A label on the left and a
// sunken box that holds the value as drawn text or in a native EDIT control,
// with an optional button area (drop-down arrow or spin arrows) and a units
// text. JPromptBase filters typed characters, reports every user edit as one
// PromptEvent (a value set from code reports nothing), routes Return, Up, Down,
// Home and Tab to its own handlers, repeats held presses on its button area and
// converts its text to numbers. Combo boxes and range buttons derive from it.
#pragma once
#include <tavik/jtimer.h>
#include <tavik/jwindow.h>
#include <cstdarg>

class JPromptBase;
class JWinDC;

class TAVIK_API PromptEvent : public Event {
public:
  JPromptBase *prompt;
  int code; // 768 (the edit control's change notification) for a user edit
  explicit PromptEvent(JPromptBase *p);
};

template <class T> class PromptEventHandler : public MemberEventHandler<T, PromptEvent> {
public:
  using MemberEventHandler<T, PromptEvent>::MemberEventHandler;
};

// ------------------------------------------------------------ plain arithmetic

// Allowed-character classes of WA_ALLOWED_CHARS.
enum PromptAllowedChars { PROMPT_ANY_CHARS = 0, PROMPT_INTEGER_CHARS = 1, PROMPT_REAL_CHARS = 2 };
// Whether a typed character passes the allowed-character class.
TAVIK_API bool PromptCharAllowed(int allowedChars, int ch);
// The characters of a hexadecimal field: 0-9, a-f, A-F.
TAVIK_API bool IsHexDigitChar(int ch);

// A prompt's text read as a number: leading blanks and a sign allowed,
// trailing characters ignored, 0 when no digits start the text. Base 10 for
// decimal fields, 16 for the hexadecimal ones; values that do not fit clamp.
TAVIK_API long PromptTextToLong(wchar_t const *text, int base);
TAVIK_API unsigned long PromptTextToULong(wchar_t const *text, int base);
TAVIK_API double PromptTextToDouble(wchar_t const *text);

// What the layout measures, in pixels.
struct PromptMetrics {
  int edge;        // SM_CXEDGE
  int scrollWidth; // SM_CXVSCROLL
  int labelCharWidth, textCharWidth;
  int labelWidth, labelHeight; // extent of the label text (one line height when empty)
  int unitsWidth;              // width of the units text in the text font (0 without units)
};

// What the layout takes from the prompt's settings.
struct PromptLayoutSettings {
  int promptFieldWidth; // characters, -1: the label text's width
  bool hasLabelText;
  int fieldWidth;
  int leftMargin, textOffset, textLeftMargin, textRightMargin, rightMargin, marginHeight;
  bool iconExtra;
  int iconStyle;
  bool hasUnits;
};

struct PromptLayout {
  DCRect label, box, inner, text, units, button;
  int naturalWidth, naturalHeight; // client size a prompt of size 0 takes
  DCRect edit;                     // where the edit control goes
};

TAVIK_API PromptLayout ComputePromptLayout(PromptMetrics const &m, PromptLayoutSettings const &s);

// ------------------------------------------------------------ JPromptBase

class TAVIK_API JPromptBase : public JWindow {
public:
  JPromptBase(JString const &prompt, int promptFieldWidth, int fieldWidth);
  ~JPromptBase() override;

  JString getPrintText(int width) override;
  void enterLeaveHandler(bool entered) override;
  void enableHandler(bool enabled) override;
  void setFocus() override;
  void addedHandlerHandler(EventHandler *handler) override;
  JString toString(char const *format) override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Slots 33 to 41.
  virtual bool disableReturnHandler();
  virtual bool isValidChar(int ch);
  virtual bool validateText(JString &text);
  virtual void arrowHandler(int direction, bool shift);
  virtual bool editChangeHandler();
  virtual void gainFocusHandler();
  virtual void loseFocusHandler();
  virtual void mouseHandler(JWindow *w, MouseEvent *e);
  virtual void returnHandler();

  // Value text
  void setText(JString const &t);
  JString getText() const;
  JString getControlText() const;
  void setControlText(wchar_t const *t);
  // Null-safe: a null prompt does nothing.
  void wprintf(char const *format, ...);
  void _wprintf(char const *format, va_list args);

  void setPrompt(JString const &p);
  JString getPrompt() const { return prompt; }
  void setFieldWidth(int w);
  int getFieldWidth() const { return fieldWidth; }
  void setAlign(int a) { alignment = a; }
  int getAlign() const { return alignment; }
  void setDelay(int delay, int interval);
  int getRepeatDelay() const { return repeatDelay; }
  int getRepeatInterval() const { return repeatInterval; }
  void setInputBackground(COLORREF colour, bool redraw);
  void setInputForeground(COLORREF colour, bool redraw);
  COLORREF getInputBackground() const { return inputBackground; }
  COLORREF getInputForeground() const { return inputForeground; }
  int getIconStyle() const { return iconStyle; }
  void selectAll();
  void clearSelection();
  void changeNotify();

  // Drawing: parts is a bit set, 1 label, 2 box and value, 4 button.
  void draw(int parts);
  void drawText() { draw(2); }
  void drawCombo() { draw(4); }
  void drawCombo(JWinDC &dc);

  LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  bool dispatchMouseEvents() const;
  void createControl();

  // Numbers from getText: decimal, or hexadecimal in hexadecimal fields.
  operator int() const;
  operator long() const;
  operator unsigned int() const;
  operator unsigned long() const;
  operator float() const;
  operator double() const;
  operator JString() const { return getText(); }
  int getNumberBase() const { return numberBase; }

  // Geometry of the last layout (tests and subclasses).
  DCRect const &getLabelRect() const { return labelRect; }
  DCRect const &getBoxRect() const { return boxRect; }
  DCRect const &getInnerRect() const { return innerRect; }
  DCRect const &getTextRect() const { return textRect; }
  DCRect const &getUnitsRect() const { return unitsRect; }
  DCRect const &getButtonRect() const { return buttonRect; }
  HWND getEditWindow() const { return editWindow; }
  bool getHasFocus() const { return hasFocus; }
  JString const &getUnits() const { return units; }
  bool getSort() const { return sort; }
  bool getUpdateAlways() const { return updateAlways; }
  int getAllowedChars() const { return allowedChars; }
  HFONT getTextFont() const { return textFont; }
  HFONT getLabelFont() const { return labelFont; }

  // Handlers installed by init.
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void baseMouseHandler(JWindow *w, MouseEvent *e);
  void pointerHandler(JWindow *w, MouseEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void timerHandler(JTimer *t);

  // Ends a running press repeat.
  static void stopRepeat();
  static bool isRepeating() { return rep_event.window != nullptr; }
  // The subclass procedure of the edit controls.
  static LRESULT CALLBACK wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // One timer shared by all prompts for press repeat, and the press it repeats
  // (a repeat runs while its window is set).
  static JTimer &timer;
  static MouseEvent rep_event;

protected:
  void init(JWindow *parent, JArgList *list);
  void drawLabel(JWinDC &dc);
  void drawBox(JWinDC &dc);
  void releaseEditControl();

  HFONT labelFont;
  HFONT textFont;
  bool showUnits;
  int textCase;
  DCRect labelRect;
  DCRect boxRect;
  DCRect innerRect;
  DCRect textRect;
  DCRect unitsRect;
  DCRect buttonRect;
  int marginHeight;
  int leftMargin;
  JString prompt;
  int promptFieldWidth;
  int textOffset;
  JString text;
  JString units;
  int fieldWidth;
  int textLeftMargin;
  int textRightMargin;
  int rightMargin;
  int alignment;
  bool autoHScroll;
  bool password;
  bool sort;
  bool sorted;
  bool iconExtra;
  int iconStyle;
  bool buttonPressed;
  bool hasFocus;
  bool stripSpaces;
  COLORREF inputBackground;
  COLORREF inputForeground;
  bool hasEdit;
  HWND editWindow;
  unsigned long editStyle;
  WNDPROC editProc;
  bool settingText;
  int pressX, pressY;
  HBRUSH inputBrush;
  int allowedChars;
  bool updateAlways;
  int repeatDelay;
  int repeatInterval;
  // 10 for decimal fields; 16 for the fields that take hexadecimal digits.
  int numberBase;
};

// A read-only labelled value.
class TAVIK_API JPromptLab : public JPromptBase {
public:
  JPromptLab(JString const &prompt, int promptFieldWidth, int fieldWidth);
  friend TAVIK_API JPromptLab *MakePromptLab(JWindow *parent, JArgList *list, JString const &prompt,
                                             int promptFieldWidth, int fieldWidth);

protected:
  void init(JWindow *parent, JArgList *list);
};

// A labelled text input.
class TAVIK_API JEditPrompt : public JPromptBase {
public:
  JEditPrompt(JString const &prompt, int promptFieldWidth, int fieldWidth);
  friend TAVIK_API JEditPrompt *MakeEditPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                               int promptFieldWidth, int fieldWidth);
};

// A labelled input of hexadecimal digits; its number conversions read base 16.
class TAVIK_API JNumericPrompt : public JPromptBase {
public:
  JNumericPrompt(JString const &prompt, int promptFieldWidth, int fieldWidth);
  bool isValidChar(int ch) override;
  friend TAVIK_API JNumericPrompt *MakeNumericPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                                     int promptFieldWidth, int fieldWidth);
};

TAVIK_API JPromptLab *MakePromptLab(JWindow *parent, JArgList *list, JString const &prompt, int promptFieldWidth,
                                    int fieldWidth);
TAVIK_API JPromptLab *MakePromptLab(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth);
TAVIK_API JEditPrompt *MakeEditPrompt(JWindow *parent, JArgList *list, JString const &prompt, int promptFieldWidth,
                                      int fieldWidth);
TAVIK_API JEditPrompt *MakeEditPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth);
TAVIK_API JNumericPrompt *MakeNumericPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                            int promptFieldWidth, int fieldWidth);
TAVIK_API JNumericPrompt *MakeNumericPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth);

// The error beep of a refused character or a prompt that takes no input;
// counted so that tests can see it.
TAVIK_API void PromptBeep();
TAVIK_API int PromptBeepCount();
