// Combo boxes: a prompt whose box shows the chosen item and whose button area
// carries a drop-down arrow. The list is the toolkit's own popup window
// (JDropDownList), drawn by itself with a colour per item and an optional
// right-hand text, and it runs its own message loop while it is open. A choice
// is reported as a ComboBoxEvent. The font prompt, the drive chooser and the
// colour prompt stand beside it here.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jprompt.h>

class JComboBox;
class JDropDownList;
class JDriveSelect;

class TAVIK_API JComboItem {
public:
  int data;
  JString name;
  JString rightText;
  COLORREF foreground;
  COLORREF background;

  JComboItem(wchar_t const *name = L"", int data = -1);
};

// The event's kind: 1 the current item was set (by the user, or by setCurSel
// with notification), 7 the list is about to open (handlers may refill it).
class TAVIK_API ComboBoxEvent : public Event {
public:
  enum { SELECTED = 1, OPENING = 7 };
  JComboBox *comboBox;
  ComboBoxEvent(JComboBox *c, int kind);
};

template <class T> class ComboBoxHandler : public MemberEventHandler<T, ComboBoxEvent> {
public:
  using MemberEventHandler<T, ComboBoxEvent>::MemberEventHandler;
};

class TAVIK_API DriveSelectEvent : public Event {
public:
  JDriveSelect *driveSelect;
  JString drive; // root text, such as "c:\"
  DriveSelectEvent(JDriveSelect *d, char const *root);
  DriveSelectEvent(JDriveSelect *d, JString const &root);
};

template <class T> class DriveSelectHandler : public MemberEventHandler<T, DriveSelectEvent> {
public:
  using MemberEventHandler<T, DriveSelectEvent>::MemberEventHandler;
};

// ------------------------------------------------------------ plain arithmetic

// The first visible row that shows the highlighted item: unchanged while it is
// visible, else the one that puts it in the last row (0 at least); always kept
// within the rows that exist.
TAVIK_API int DropDownFirstVisible(int highlighted, int firstVisible, int rowsShown, int count);

// Where a scroll code moves the list's position.
enum DropDownScroll { DROP_SCROLL_TO = 0, DROP_SCROLL_REFUSED = 1, DROP_SCROLL_UNKNOWN_CODE = 2 };
TAVIK_API int DropDownScrollTarget(int code, int position, int trackPosition, int page, int minimum, int count,
                                   int rowsShown, int &newPosition);

// The item the arrow keys choose while the list is closed (may be invalid:
// then nothing is chosen). Up is +1.
TAVIK_API int ComboArrowTarget(int current, int count, int direction, bool shift);

// The custom colour an arrow key moves a colour prompt to (wrapping 0..15);
// colour 0 when the current colour is none of them.
TAVIK_API COLORREF NextCustomColor(COLORREF const colours[16], COLORREF current, int direction);

// The roots in a buffer of the system's logical drive strings.
TAVIK_API JArray<JString> SplitDriveStrings(wchar_t const *buffer, int length);

// ------------------------------------------------------------ JComboBox

class TAVIK_API JComboBox : public JPromptBase {
public:
  ~JComboBox() override;

  void setValues(JArgList *list) override;
  bool altKeyHandler(int key) override;
  bool disableReturnHandler() override;
  void arrowHandler(int direction, bool shift) override;
  void gainFocusHandler() override;
  void loseFocusHandler() override;
  void mouseHandler(JWindow *w, MouseEvent *e) override;
  void returnHandler() override;

  int addString(wchar_t const *text, COLORREF foreground = 0, COLORREF background = RGB(255, 255, 255));
  int addString(int data, wchar_t const *text);
  void insertString(int index, wchar_t const *text);
  void deleteString(int index);
  void clear(bool redraw = true);
  void setCurSel(int index, bool notify = false);
  int getCurSel() const { return current; }
  int setCurItem(int data, bool notify = false);
  int getCurItem() const;
  int selectString(wchar_t const *text, bool notify = false);
  int findString(wchar_t const *text) const;
  int findStringIns(wchar_t const *text) const;
  int findStringExact(wchar_t const *text) const;
  JString getListString(int index) const;
  void setListString(int index, wchar_t const *text);
  void setRightString(int index, wchar_t const *text);
  void setItemColor(int index, COLORREF foreground, COLORREF background);
  void setItemData(int index, int data);
  int getItemData(int index) const;
  int getCount() const { return items.count; }
  bool validIndex(int index) const { return index >= 0 && index < items.count; }
  JString getCurString() const { return text; }
  JComboItem const &item(int index) const { return items[index]; }
  void sortList();
  bool isSorted() const { return sorted; }
  void dropDownList();
  void dropDownHandler(int index);
  JDropDownList *getList() const { return list; }
  int getRows() const { return rows; }

  static bool isButtonDown(unsigned message);
  static long cmp_item(JComboItem const &a, JComboItem const &b);

  friend TAVIK_API JComboBox *MakeComboBox(JWindow *parent, JArgList *list, JString const &prompt,
                                           int promptFieldWidth, int fieldWidth);

protected:
  JComboBox(JString const &prompt, int promptFieldWidth, int fieldWidth);
  void init(JWindow *parent, JArgList *list);
  void makeDropDown();

  JArray<JComboItem> items;
  JDropDownList *list;
  int current;
  int rows;

private:
  bool *loopAlive; // set while the list's loop runs, cleared if we go inside it
};

TAVIK_API JComboBox *MakeComboBox(JWindow *parent, JArgList *list, JString const &prompt, int promptFieldWidth,
                                  int fieldWidth);
TAVIK_API JComboBox *MakeComboBox(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth);

// ------------------------------------------------------------ JDropDownList

class TAVIK_API JDropDownList : public JWindow {
public:
  JDropDownList(JComboBox *combo, int current);
  ~JDropDownList() override;

  void setValues(JArgList *list) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  void showList(int x, int y, int width, int current);
  void hideList();
  bool isVisible() const { return shown; }
  void okHandler();
  void cancelHandler();
  void arrowHandler(int direction);

  int getFirstVisible() const { return firstVisible; }
  int getRowsShown() const { return rowsShown; }
  int getHighlighted() const { return highlighted; }
  int getRowHeight() const { return rowHeight; }
  int getMaxRows() const { return maxRows; }
  HFONT getListFont() const { return listFont; }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);

  friend TAVIK_API JDropDownList *MakeDropDown(JComboBox *combo, JArgList *list, int current);

private:
  void init(JArgList *list);
  void redrawRow(int index);
  void scrollBy(int code);

  SCROLLINFO scrollInfo;
  HFONT listFont;
  int firstVisible;
  int rowsShown;
  int maxRows;
  int charWidth;
  int rowHeight;
  int highlighted;
  JComboBox *combo;
  bool shown;
};

TAVIK_API JDropDownList *MakeDropDown(JComboBox *combo, JArgList *list, int current);

// ------------------------------------------------------------ choosers

// The font families of the display, sorted.
class TAVIK_API JFontPrompt : public JComboBox {
public:
  JFontPrompt(JString const &prompt, int promptFieldWidth, int fieldWidth, char const *faceName);
  ~JFontPrompt() override;
  friend TAVIK_API JFontPrompt *MakeFontPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                               int promptFieldWidth, int fieldWidth, char const *faceName);

protected:
  void init(JWindow *parent, JArgList *list);
  JString faceName;
};

TAVIK_API JFontPrompt *MakeFontPrompt(JWindow *parent, JArgList *list, JString const &prompt, int promptFieldWidth,
                                      int fieldWidth, char const *faceName);
TAVIK_API JFontPrompt *MakeFontPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth,
                                      char const *faceName);

struct TAVIK_API JDiskDrive {
  JString root;
  int type;
  JDiskDrive() : type(0) {}
  JDiskDrive(JString const &r, int t) : root(r), type(t) {}
};

// The drives of the machine; drive C is chosen at start.
class TAVIK_API JDriveSelect : public JComboBox {
public:
  ~JDriveSelect() override;
  void findDrives();
  JString getCurDrive() const;
  void deleteDrive(wchar_t const *text);
  void comboBoxHandler(JWindow *w, ComboBoxEvent *e);
  int numDrives() const { return drives.count; }
  JDiskDrive const &drive(int i) const { return drives[i]; }
  // Fills the items from a buffer of drive strings (what findDrives reads).
  void setDrives(wchar_t const *buffer, int length);

  friend TAVIK_API JDriveSelect *MakeDriveSelect(JWindow *parent, JArgList *list, JString const &prompt);

protected:
  explicit JDriveSelect(JString const &prompt);
  void init(JWindow *parent, JArgList *list);
  JArray<JDiskDrive> drives;
};

TAVIK_API JDriveSelect *MakeDriveSelect(JWindow *parent, JArgList *list, JString const &prompt);

// A prompt whose box shows a colour: arrow keys walk the custom colours, the
// right button opens the colour chooser, the middle button puts the default back.
class TAVIK_API JColorPrompt : public JPromptBase {
public:
  JColorPrompt(JString const &prompt, int promptFieldWidth, int fieldWidth, COLORREF defaultColor);
  void arrowHandler(int direction, bool shift) override;
  void mouseHandler(JWindow *w, MouseEvent *e) override;
  void setColor(COLORREF colour);
  COLORREF getColor() const { return inputBackground; }
  COLORREF getDefaultColor() const { return defaultColor; }

  friend TAVIK_API JColorPrompt *MakeColorPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                                 int promptFieldWidth, int fieldWidth, COLORREF defaultColor);

protected:
  COLORREF defaultColor;
};

TAVIK_API JColorPrompt *MakeColorPrompt(JWindow *parent, JArgList *list, JString const &prompt,
                                        int promptFieldWidth, int fieldWidth, COLORREF defaultColor);
TAVIK_API JColorPrompt *MakeColorPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fieldWidth,
                                        COLORREF defaultColor);
