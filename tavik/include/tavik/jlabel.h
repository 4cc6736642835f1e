// JLabel: an owner-drawn line (or lines) of text, or a bitmap resource, inside
// margins. It measures its natural size from its text and can repeat the mouse
// press that started on it (the step buttons of the programs use 500 ms, then
// every 30 ms). Push and toggle buttons (jbutton.h) are labels too.
#pragma once
#include <tavik/jtimer.h>
#include <tavik/jwindow.h>
#include <cstdarg>

// Natural client size of a label: the text's extent (or fieldWidth times the
// width of "A" when fieldWidth >= 0) inside the margins.
struct LabelMetrics {
  int textWidth, textHeight; // extent of the text in the label's font
  int charWidth;             // width of "A" in that font
};
TAVIK_API SIZE LabelNaturalSize(LabelMetrics const &m, int fieldWidth, int leftMargin, int rightMargin,
                                int marginHeight);

class TAVIK_API JLabel : public JWindow {
public:
  explicit JLabel(wchar_t const *text = L"", int fieldWidth = -1);
  ~JLabel() override;

  JString getPrintText(int width) override;
  bool setTextHandler(wchar_t const *text) override;
  void enterLeaveHandler(bool entered) override;
  void enableHandler(bool enabled) override;
  void addedHandlerHandler(EventHandler *handler) override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;

  // Paints the label now.
  void draw();
  void setText(wchar_t const *text);
  void setText(JString const &t) { setText(static_cast<wchar_t const *>(t)); }
  // Null-safe: a null label is ignored.
  void wprintf(char const *format, ...);
  void _wprintf(char const *format, va_list args);
  JString getText() const { return text; }
  int getTextLength() const { return text.length(); }

  // Both above 0: a press repeats after delay ms, then every interval ms,
  // until its release; otherwise presses are not repeated.
  void setDelay(int delay, int interval);
  int getRepeatDelay() const { return repeatDelay; }
  int getRepeatInterval() const { return repeatInterval; }
  // Ends a running repeat (a press handler that opens a modal box calls it first).
  static void stopRepeat();
  static bool isRepeating() { return rep_event.window != nullptr; }

  HFONT getFont() const { return font; }
  int getLeftMargin() const { return leftMargin; }
  int getRightMargin() const { return rightMargin; }
  int getMarginHeight() const { return marginHeight; }
  int getAlignX() const { return alignX; }
  int getAlignY() const { return alignY; }
  int getJustX() const { return justX; }
  int getFieldWidth() const { return fieldWidth; }
  int getBitmapId() const { return bitmapId; }
  bool getDrawFocus() const { return drawFocus; }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void repeatMouseHandler(JWindow *w, MouseEvent *e);
  void timerHandler(JTimer *t);

  // The press being repeated (its window is null when no repeat runs) and the
  // one timer of all labels: one repeat runs at a time in the process.
  static MouseEvent rep_event;
  static JTimer &timer;

  friend TAVIK_API JLabel *MakeLabel(JWindow *parent, JArgList *args, wchar_t const *text, int fieldWidth);

protected:
  void init(JWindow *parent, JArgList *args);
  // The label's font selected into a context of the screen, for measuring.
  LabelMetrics measure() const;
  int charWidthA() const;
  // Stores the text as the native window's text too.
  void publishText();

  int repeatDelay;
  int repeatInterval;
  int bitmapId;
  EventHandler *repeatHandler;
  JString text;
  HFONT font;
  int leftMargin;
  int rightMargin;
  int marginHeight;
  int alignX;
  int alignY;
  int justX;
  int fieldWidth;
  bool drawFocus;

private:
  // Whether the attributes gave a width or a height: a window made without
  // one still reads a small client area (its edge is not taken off a window
  // that is no larger than the edge), which must not pass for a known size.
  bool widthGiven, heightGiven;
};

TAVIK_API JLabel *MakeLabel(JWindow *parent, JArgList *args, wchar_t const *text, int fieldWidth = -1);
