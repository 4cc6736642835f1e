// JEditControl: a multi-line system EDIT control inside a toolkit window, for
// notes, logs and text files. It converts line ends between the toolkit's line
// feeds and the control's carriage return and line feed, keeps its own colours
// and font, and turns the control's command notifications into
// EditControlEvents.
#pragma once
#include <tavik/jwindow.h>
#include <cstdarg>

class JEditControl;

class TAVIK_API EditControlEvent : public Event {
public:
  JEditControl *control;
  int code; // EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE, EN_UPDATE, EN_HSCROLL, EN_VSCROLL
  explicit EditControlEvent(JEditControl *c);
};

template <class T> class EditControlHandler : public MemberEventHandler<T, EditControlEvent> {
public:
  using MemberEventHandler<T, EditControlEvent>::MemberEventHandler;
};

// ------------------------------------------------------------ plain text work

// The text as the system's text controls want it: a carriage return before
// every line feed that has none yet (a text that already ends its lines in
// carriage return and line feed is left alone). `before` is the unit that
// precedes the text in the control, so a pair cut between two pieces is kept.
TAVIK_API JString ControlLineEnds(JString const &text, wchar_t before = 0);

// The size of a text control from lines and characters: characters times the
// width of "A" (plus the vertical bar), lines times its height (plus the
// horizontal bar); a count of 0 or less keeps the current extent.
struct ControlSizeInput {
  int lines, characters;
  int charWidth, charHeight;
  bool vertBar, horzBar;
  int vertBarWidth, horzBarHeight;
  int currentWidth, currentHeight;
};
TAVIK_API SIZE ControlSize(ControlSizeInput const &in);

// Reads a file in blocks of up to 4096 bytes, each taken as narrow text (ending
// at its first 0 byte) and given to append with the unit that preceded it.
// Open and read failures throw TavikException.
typedef void (*TextBlockSink)(void *context, JString const &block, wchar_t before);
TAVIK_API void ReadTextBlocks(wchar_t const *path, TextBlockSink append, void *context);

// ------------------------------------------------------------ the control

class TAVIK_API JEditControl : public JWindow {
public:
  ~JEditControl() override;

  void setIsModified(bool modified) override;
  bool getIsModified() override;
  void setFocus() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Soft (word-wrap) and hard line ends both come back as one line feed.
  JString getText();
  void _setText(JString const &text, unsigned message, unsigned wParam, bool modified);
  void setText(JString const &text, bool modified);
  // Replaces the selection (not undoable) and marks the control modified.
  void replaceText(JString const &text);
  // At the end of the text, undoably, with line feeds converted.
  void appendText(JString const &text);
  // At the end of the text, as it is.
  void appendText(wchar_t const *text, bool canUndo);
  void print(char const *format, ...);
  // Shows a text file; false (after an error box) when it cannot be read.
  bool loadFile(wchar_t const *path);
  // At most 1000 characters.
  JString getLine(int line);
  int getCurLineNum();
  JString getCurLine();
  int getLineCount();
  int getFirstVisibleLine();
  int getTextLength();
  void setFirstLine(int line);
  void getSel(int *start, int *end);
  void setTabStop(int characters);
  void setFont(wchar_t const *face, int points, int weight);
  void setBackground(COLORREF colour, bool redraw = true);
  void setForeground(COLORREF colour, bool redraw = true);
  LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND getControl() const { return control; }
  HFONT getFont() const { return font; }
  unsigned getControlStyle() const { return controlStyle; }
  int getNumLine() const { return numLine; }
  int getNumChar() const { return numChar; }
  COLORREF getTextForeground() const { return textForeground; }
  COLORREF getTextBackground() const { return textBackground; }

  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JEditControl *MakeEditControl(JWindow *parent, JArgList *args);

protected:
  JEditControl();
  void init(JWindow *parent, JArgList *args);
  virtual void createControl();

  int numLine;
  int numChar;
  HFONT font;
  HWND control;
  unsigned controlStyle;
  HBRUSH brush;
  COLORREF textForeground;
  COLORREF textBackground;

private:
  // Only a font made by setFont is the control's to delete; one handed in
  // through WA_FONT may be shared with other windows.
  bool ownsFont;
};

TAVIK_API JEditControl *MakeEditControl(JWindow *parent, JArgList *args);

// The text controls' attributes, read the same way for the edit control and
// the list box: WA_VERT_SCROLL, WA_HORZ_SCROLL, WA_FONT, WA_NUM_LINE,
// WA_NUM_CHAR and WA_ADD_WINDOWS_STYLE. True when the font was set.
TAVIK_API bool ReadTextControlValues(JArgList *list, unsigned &style, HFONT &font, int &lines, int &characters);
