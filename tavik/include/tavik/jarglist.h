// Attribute lists (JArgList of id and value pairs) through which every window is
// configured, the process-wide attribute id counter with the toolkit's WA_ ids,
// and JDeferPos, the batch of window moves of one layout pass.
#pragma once
#include <tavik/jgeometry.h>

class JWindow;

// One value of an attribute. There is no type tag: a reader reads an attribute
// with the type its writer used. Narrow members overlay the first bytes.
class TAVIK_API JArgVal {
public:
  JArgVal() { clearAll(); }
  JArgVal(int v) { clearAll(); u.i = v; }
  JArgVal(long v) { clearAll(); u.l = v; }
  JArgVal(unsigned long v) { clearAll(); u.ul = v; }
  JArgVal(unsigned v) { clearAll(); u.ul = v; }
  JArgVal(JWindow *v) { clearAll(); u.w = v; }
  JArgVal(HFONT v) { clearAll(); u.f = v; }
  JArgVal(wchar_t const *v) { clearAll(); u.t = v; }
  JArgVal(short v) { clearAll(); u.s = v; }
  JArgVal(unsigned short v) { clearAll(); u.us = v; }
  JArgVal(bool v) { clearAll(); u.b = v; }
  JArgVal(float v) { clearAll(); u.fl = v; }
  JArgVal(double v) { u.d = v; }

  operator int() const { return u.i; }
  operator long() const { return u.l; }
  operator unsigned long() const { return u.ul; }
  operator unsigned() const { return static_cast<unsigned>(u.ul); }
  operator JWindow *() const { return u.w; }
  operator HFONT() const { return u.f; }
  operator wchar_t const *() const { return u.t; }
  operator short() const { return u.s; }
  operator unsigned short() const { return u.us; }
  operator bool() const { return u.b; }
  operator float() const { return u.fl; }
  operator double() const { return u.d; }

  // The raw bytes, for tests and dumps.
  unsigned char const *bytes() const { return u.raw; }

private:
  // All 8 bytes start at 0, so a pointer or double read back from a value
  // written narrower never picks up stale bytes.
  void clearAll() { u.d = 0; }
  union {
    int i;
    long l;
    unsigned long ul;
    JWindow *w;
    HFONT f;
    wchar_t const *t;
    short s;
    unsigned short us;
    bool b;
    float fl;
    double d;
    unsigned char raw[8];
  } u;
};

struct TAVIK_API JArg {
  int id;
  JArgVal val;
  JArg() : id(0) {}
};

class TAVIK_API JArgList {
public:
  enum { MAX_ARGS = 60 };

  JArgList() : count(0) {}
  ~JArgList() { count = 0; }
  JArgList(JArgList const &src) = default;
  JArgList &operator=(JArgList const &src) = default;

  // Appends (an id already present stays, and both entries are applied in order);
  // returns the new entry's index, or -1 when the list is full.
  int add(int id, JArgVal const &value);
  int add(int id, int v) { return add(id, JArgVal(v)); }
  int add(int id, long v) { return add(id, JArgVal(v)); }
  int add(int id, unsigned long v) { return add(id, JArgVal(v)); }
  int add(int id, unsigned v) { return add(id, JArgVal(v)); }
  int add(int id, JWindow *v) { return add(id, JArgVal(v)); }
  int add(int id, HFONT v) { return add(id, JArgVal(v)); }
  int add(int id, wchar_t const *v) { return add(id, JArgVal(v)); }
  int add(int id, short v) { return add(id, JArgVal(v)); }
  int add(int id, unsigned short v) { return add(id, JArgVal(v)); }
  int add(int id, bool v) { return add(id, JArgVal(v)); }
  int add(int id, float v) { return add(id, JArgVal(v)); }
  int add(int id, double v) { return add(id, JArgVal(v)); }

  // The entry moves to the end.
  int set(int id, int value);
  void removeAttrib(int id);
  void removeArg(int index);
  bool isSet(int id) const;
  int numArg() const { return count; }
  int attr(int index) const { return args[index].id; }
  JArgVal const &val(int index) const { return args[index].val; }
  void clear() { count = 0; }

private:
  int count;
  JArg args[MAX_ARGS];
};

// Next id of the process-wide counter (from 0); every library draws its ids
// from it while it loads, so ids mean something only inside one process.
TAVIK_API int GetUniqueAttrib();

extern TAVIK_API JArgList empty_arg_list;

// The toolkit's attribute ids, 0 to 101 in this order.
extern TAVIK_API int WA_PROMPT_FW, WA_STRIP_SPACES, WA_TEXT_FONT, WA_TEXT_LEFT_MARGIN, WA_TEXT_RIGHT_MARGIN,
    WA_TEXT_OFFSET, WA_TEXT_BACKGROUND, WA_HAS_EDIT, WA_TEXT_CASE, WA_ICON_EXTRA, WA_ICON_STYLE, WA_SORT,
    WA_IS_PASSWORD, WA_AUTO_HSCROLL, WA_ALLOWED_CHARS, WA_UPDATE_ALWAYS;
extern TAVIK_API int WA_NUM_DISP_ROW, WA_NUM_DISP_COL, WA_VERTICAL_SCROLLBAR, WA_HORIZONTAL_SCROLLBAR,
    WA_TABLE_MODE, WA_COL_ALIGN, WA_CELL_HEIGHT, WA_LINE_COLOR, WA_SHOW_ENTRY, WA_ENTRY_BASE, WA_ALLOW_INSERT,
    WA_HIGHLIGHT_SELECT, WA_TITLE_SHADOW_THICK, WA_TITLE_DOUBLE_CLICKS;
extern TAVIK_API int WA_VERTICAL_MARGIN, WA_HORIZONTAL_MARGIN, WA_DRAW_FRAME, WA_ROW, WA_COL, WA_NUM_GRID_ROW,
    WA_NUM_GRID_COL, WA_TOP_MARGIN, WA_BOTTOM_MARGIN, WA_OUTER_MARGINS, WA_ALIGN_RIGHT, WA_ALLOW_HORZ,
    WA_ALLOW_VERT, WA_OUTER_MARGIN, WA_INNER_MARGIN, WA_TAB_NAME, WA_TAB_RESIZE;
extern TAVIK_API int WA_VERT_SCROLL, WA_HORZ_SCROLL, WA_NUM_LINE, WA_NUM_CHAR, WA_TEXT, WA_ALIGN_X, WA_ALIGN_Y,
    WA_JUST_X, WA_MARGIN_WIDTH, WA_LEFT_MARGIN, WA_RIGHT_MARGIN, WA_MARGIN_HEIGHT, WA_FIELD_WIDTH, WA_BITMAP_ID;
extern TAVIK_API int WA_CHECK_BOX, WA_LIMIT_MOUSE, WA_TOGGLE_MASK, WA_SET_COLOR, WA_SET_TEXT;
extern TAVIK_API int WA_ORIENTATION, WA_MESSAGE_BOX, WA_BUTTON_BAR, WA_SIDE_MARGIN, WA_DEFAULT_SHADOW_STYLE;
extern TAVIK_API int WA_X, WA_Y, WA_WIDTH, WA_HEIGHT, WA_CLIENT_WIDTH, WA_CLIENT_HEIGHT, WA_IS_MAPPED,
    WA_IS_MANAGED, WA_SHADOW_STYLE, WA_SHADOW_THICK, WA_FONT, WA_BORDERWIDTH, WA_BACKGROUND, WA_FOREGROUND,
    WA_BORDER_COLOR, WA_WINDOWS_STYLE, WA_WINDOWS_EXSTYLE, WA_RESIZE_BORDER, WA_CLASS_ATOM,
    WA_ADD_WINDOWS_STYLE, WA_ENABLE_IS_MODIFIED, WA_ADD_TO_TAB_GROUP, WA_SHOW_DISABLED, WA_ENTER_LEAVE_ENABLED,
    WA_USE_REGISTRY_POS, WA_USE_REGISTRY_SIZE, WA_ERASE_BACKGROUND, WA_IS_GRIP_WIN, WA_MODIFIED_ON_CHANGE;
extern TAVIK_API int WA_VERT_DIV, WA_HORZ_DIV;

// A batch of child moves applied at once (one layout pass). Every operation
// ignores a null window and a window that has no native window.
class TAVIK_API JDeferPos {
public:
  explicit JDeferPos(JWindow *parent);
  ~JDeferPos();
  JDeferPos(JDeferPos const &) = delete;
  JDeferPos &operator=(JDeferPos const &) = delete;

  void beginDefer(JWindow *parent);
  void move(JWindow *w, int x, int y, int width, int height);
  void move(JWindow *w, int x, int y);
  void resize(JWindow *w, int width, int height);
  // Shown when both sizes are above 0, hidden otherwise.
  void move(JWindow *w, DCRect const &r);
  void show(JWindow *w, bool shown);
  void endDefer();
  bool isOpen() const { return hdwp != nullptr; }

private:
  void defer(JWindow *w, int x, int y, int width, int height, UINT flags);
  HDWP hdwp;
};

// Entries a batch is opened for: the parent's children, at least 5.
TAVIK_API int DeferBatchSize(int numChild);
