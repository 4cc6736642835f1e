// JRichEditControl: a multi-line control of the system's rich-edit library
// ("RichEdit20W" of riched20.dll) inside a toolkit window, for text with
// coloured ranges and for showing text files. Its command notifications
// become RichEditControlEvents.
#pragma once
#include <tavik/jwindow.h>

class JRichEditControl;

class TAVIK_API RichEditControlEvent : public Event {
public:
  JRichEditControl *control;
  int code; // the control's notification code
  RichEditControlEvent(JRichEditControl *c, int notification);
};

template <class T> class RichEditControlHandler : public MemberEventHandler<T, RichEditControlEvent> {
public:
  using MemberEventHandler<T, RichEditControlEvent>::MemberEventHandler;
};

class TAVIK_API JRichEditControl : public JWindow {
public:
  JRichEditControl();
  ~JRichEditControl() override;

  void setFocus() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;
  virtual void createControl();

  // Line feeds reach the control as carriage return and line feed.
  void setText(JString const &text, bool modified);
  void _setText(JString const &text, unsigned message, unsigned param, bool modified);
  void replaceText(JString const &text);
  // At the end of the text, undoably.
  void appendText(JString const &text);
  // Carriage returns removed: every line ends in a line feed.
  JString getText();
  int getTextLength();
  long getSel(int *start, int *end);
  // At most 1000 characters, without the line's end.
  JString getLine(int n);
  int getCurLineNum();
  JString getCurLine();
  long getLineCount();
  // Colours the characters first to last, keeping the selection.
  void setColor(int first, int last, COLORREF color);
  void setSelectedColor(COLORREF color);
  // A tab stop every n average characters.
  void setTabStop(int n);
  long setEventMask(long mask);
  long isModified();
  // Shows a text file; false (after an error box) when it cannot be read.
  bool loadFile(wchar_t const *path);

  HWND getControl() const { return control; }
  HFONT getFont() const { return font; }
  unsigned getControlStyle() const { return style; }
  int getNumLine() const { return numLine; }
  int getNumChar() const { return numChar; }

  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JRichEditControl *MakeRichEditControl(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);
  void scrollToTop();

  int numLine;
  int numChar;
  HFONT font;
  HWND control;
  unsigned style;
};

TAVIK_API JRichEditControl *MakeRichEditControl(JWindow *parent, JArgList *args);
