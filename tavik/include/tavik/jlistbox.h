// JListBox: a sorted system LISTBOX inside a toolkit window, with a number
// (item data) kept beside each text. Its notifications, and Return pressed in
// it, become ListBoxEvents.
#pragma once
#include <tavik/jwindow.h>

class JListBox;

class TAVIK_API ListBoxEvent : public Event {
public:
  JListBox *listBox;
  int code; // LBN_SELCHANGE 1, LBN_DBLCLK 2 (also Return), LBN_SELCANCEL 3, LBN_SETFOCUS 4, LBN_KILLFOCUS 5
  explicit ListBoxEvent(JListBox *l);
};

template <class T> class ListBoxHandler : public MemberEventHandler<T, ListBoxEvent> {
public:
  using MemberEventHandler<T, ListBoxEvent>::MemberEventHandler;
};

class TAVIK_API JListBox : public JWindow {
public:
  ~JListBox() override;

  void setFocus() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;

  int getCount();
  int getCurSel();
  int setCurSel(int index);
  int addString(wchar_t const *text);
  // The text at its sorted place, with the data stored there; returns the place.
  int addString(int data, wchar_t const *text);
  int setItemData(int index, int data);
  int getItemData(int index);
  int insertString(int index, wchar_t const *text);
  int deleteString(int index);
  void clear();
  int selectString(wchar_t const *text, unsigned start);
  int findString(wchar_t const *text, unsigned start);
  int findStringExact(wchar_t const *text, unsigned start);
  LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // The data of the selected item, -1 when nothing is selected.
  long getCurItem();
  // Selects the first item holding the data; its index or -1.
  long setCurItem(int data);
  JString getListString(int index);
  JString getCurString();
  // Replaces the text in place; the item's data is not kept.
  void setListString(int index, wchar_t const *text);

  HWND getControl() const { return control; }
  HFONT getFont() const { return font; }
  unsigned getControlStyle() const { return controlStyle; }
  int getNumLine() const { return numLine; }
  int getNumChar() const { return numChar; }

  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JListBox *MakeListBox(JWindow *parent, JArgList *args, int characters, int lines);

protected:
  JListBox(int characters, int lines);
  void init(JWindow *parent, JArgList *args);
  virtual void createControl();

  int numLine;
  int numChar;
  HFONT font;
  HWND control;
  unsigned controlStyle;
};

TAVIK_API JListBox *MakeListBox(JWindow *parent, JArgList *args, int characters, int lines);
