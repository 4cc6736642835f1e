// JWindow: the base of every window and control. It wraps one native window,
// owns its child windows and event handlers, keeps its geometry, colours,
// border and shadow, counts modifications, writes to the nearest message area
// and saves its placement in the registry. WndProc serves every native window
// of the toolkit's classes.
#pragma once
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <tavik/jexception.h>
#include <cstdint>

class JMessageWin;
class JToolTip;
class JDevContext;
class JWinDC;

// Per-child layout record that a container keeps in each child; the child owns it.
class TAVIK_API JParentData {
public:
  virtual ~JParentData();
};

// The saved placement: the registry value "Dialog Rect", 20 bytes.
struct WindowRegistryInfo {
  int32_t x, y, width, height, initialTab;
};
static_assert(sizeof(WindowRegistryInfo) == 20, "Dialog Rect is five int32");

// Which parts of a saved placement a window takes, within a screen of the given
// size (the saved values must make sense on the primary screen).
struct SavedPlacement {
  int X, Y, Width, Height;
};
TAVIK_API void ApplySavedPlacement(WindowRegistryInfo const &saved, bool usePos, bool useSize, int screenWidth,
                                   int screenHeight, SavedPlacement &placement);

// Outer and client sizes of a window from whichever is given (non-zero outer
// size wins) and the frame's extra width and height.
TAVIK_API void ComputeWindowSize(int frameWidth, int frameHeight, int &Width, int &Height, int &clientWidth,
                                 int &clientHeight);

// The registry key of a window's placement below HKEY_CURRENT_USER:
// TOLVARAN_SUBKEY\<program>\<class name without its leading word>.
TAVIK_API JString WindowRegistryKey(wchar_t const *program, JString const &className);

// The cursor for a WM_SETCURSOR hit-test code, null when the default decides.
TAVIK_API HCURSOR CursorForHitTest(int hitTest, bool ownClientArea, HCURSOR clientCursor);

// The pointer outline that screen dumps draw: the arrow turned by 135 degrees.
TAVIK_API void DumpPointerOutline(JPOINT out[8]);

// A plain window made from an attribute list (a grip square, a blank area, a drawing surface).
TAVIK_API JWindow *MakeWindow(JWindow *parent, JArgList *list);

class TAVIK_API JWindow {
public:
  // Slot order of the virtual operations is part of the toolkit's interface.
  virtual ~JWindow();
  virtual int getInitialTab();
  virtual void setIsModified(bool modified);
  virtual bool getIsModified();
  virtual void dumpHandler(int phase);
  virtual JString getPrintText(int which);
  virtual JMessageWin *getMessageWin();
  virtual bool setTextHandler(wchar_t const *text);
  virtual void enterLeaveHandler(bool entered);
  virtual void enableHandler(bool enabled);
  virtual void showHandler(bool shown);
  virtual void sizeHandler(unsigned sizeType);
  virtual void activateHandler(bool active);
  virtual void enableDoubleClicks(bool enable);
  virtual void setFocus();
  virtual int addTabGroup();
  virtual void addToTabGroup(JWindow *w);
  virtual void removeFromTabGroup(JWindow *w);
  virtual void setTab(int group, int item);
  virtual void addedHandlerHandler(EventHandler *handler);
  virtual void removedHandlerHandler(EventHandler *handler);
  virtual JString toString(char const *braces);
  virtual void reconfigureContainer();
  virtual void makeMenu(HMENU &menu, HACCEL &accel);
  virtual void configure(bool force);
  virtual void setValues(JArgList *list);
  virtual void menuHandler(unsigned id, unsigned code);
  virtual bool altKeyHandler(int key);
  virtual void initMenuHandler(unsigned message, HMENU menu);
  virtual void removeChild(JWindow *child);
  virtual void insertChild(JWindow *child, JArgList *list);
  virtual void closeHandler();
  virtual LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam);

  // Copying would share the owned children, handlers and native window.
  JWindow(JWindow const &) = delete;
  JWindow &operator=(JWindow const &) = delete;

  // Construction: attributes, native window, then the parent's child list.
  void init(JWindow *parent, JArgList *list);

  // Child tree
  JWindow *child(int i) const { return children[i]; }
  int numChild() const { return children.count; }
  int childNum() const { return childIndex; }
  // Null-safe: a null window has no parent and no owner.
  JWindow *getParent() const;
  JWindow *getOwner() const;
  JWindow *getTopLevel();
  void mapChild(int i, bool shown);
  JParentData *getParentData() const { return parentData; }
  void setParentData(JParentData *data);

  // Geometry
  int X() const { return winX; }
  int Y() const { return winY; }
  int Width() const { return winWidth; }
  int Height() const { return winHeight; }
  int x() const { return clientX; }
  int y() const { return clientY; }
  int width() const { return clientWidth; }
  int height() const { return clientHeight; }
  void move(int x, int y, int w, int h, bool repaint = true);
  void move(int x, int y, bool repaint = true);
  void resize(int w, int h, bool repaint = true);
  void resizeClient(int w, int h, bool repaint = true);
  JRECT getClientRect() const;
  JRECT getWindowRect() const;
  DCRect mapClientRect(JWindow *other) const;
  void clientToScreen(JPOINT *p) const;
  void configureAll(bool force);
  void reconfigureContainers();
  void setCoord(HDC hdc) const;

  // Appearance and painting
  COLORREF setBackground(COLORREF colour, bool repaint = true);
  COLORREF setForeground(COLORREF colour);
  COLORREF setBorderColor(COLORREF colour, bool redraw = true);
  COLORREF getBackground() const { return background; }
  COLORREF getForeground() const { return foreground; }
  COLORREF getBorderColor() const { return borderColor; }
  void setBorderWidth(short w) { borderWidth = w; }
  short getBorderWidth() const { return borderWidth; }
  void setShadowStyle(short style);
  short shadowThick() const { return shadowThickness; }
  short shadowStyle() const { return shadowEdge; }
  void setPrintBackground(bool b) { printBackground = b; }
  bool getPrintBackground() const { return printBackground; }
  void invalidate(bool erase = true);
  void invalidate(DCRect const &r, bool erase = true);
  void expose();
  void update();
  void clear();
  void scroll(int dx, int dy, unsigned flags = 0);
  void scroll(DCRect const &r, int dx, int dy, unsigned flags = 0);
  void scroll(JPOINT const &offset, unsigned flags = 0);
  void drawFocusRect(JWinDC &dc, DCRect const &r, bool highlighted);
  void eraseBackground(HDC hdc);
  bool drawBorder();

  // Visibility, enabling and focus
  void show(bool shown);
  // Shows the native window with a Win32 show command (the program's first show).
  void showAs(int showCommand);
  void _showTree(bool shown, bool recurse);
  void setManaged(bool m);
  bool isManaged() const { return managed; }
  bool isMapped() const { return mapped; }
  bool isVisible() const { return visible; }
  bool isWindowVisible() const;
  void enableWindow(bool enable);
  void _enableTree(bool enable);
  bool isEnabled() const;
  bool isInputEnabled() const { return inputEnabled; }
  bool showAsDisabled() const { return showDisabled && !inputEnabled; }
  bool isFocus() const;
  void clearFocus();
  void setFocusToTop();
  void activateOwner();
  bool acceptsDoubleClick() const { return doubleClicks; }
  bool beingDestroyed() const { return destroying; }

  // Tab groups (kept by the top-level window)
  void setIsInTabGroup(bool b) { inTabGroup = b; }
  bool isInTabGroup() const { return inTabGroup; }
  bool getAddToTabGroup() const { return addToTabGroupFlag; }

  // Modified counting
  void clearIsModified() { setIsModified(false); }
  int getModifiedCount() const { return modifiedCount; }
  void enableIsModified(bool e) { modifiedEnabled = e; }
  void disableIsModified() { modifiedEnabled = false; }
  bool isModifiedEnabled() const { return modifiedEnabled; }
  void clearAllModified();
  bool isAnyModified();
  int getAnyModifiedCount();
  void setModifiedOnChange(bool b) { modifiedOnChange = b; }
  bool getModifiedOnChange() const { return modifiedOnChange; }

  // Message output to the nearest message window
  void err_printf(ERRCODE e, char const *fmt, ...);
  void err_printf(int field, ERRCODE e, char const *fmt, ...);
  void _err_printf(int field, ERRCODE e, char const *fmt, va_list args);
  void warn_printf(ERRCODE e, char const *fmt, ...);
  void warn_printf(int field, ERRCODE e, char const *fmt, ...);
  void _warn_printf(int field, ERRCODE e, char const *fmt, va_list args);
  void mprintf(char const *fmt, ...);
  void mprintf(int field, char const *fmt, ...);
  void _mprintf(int field, char const *fmt, va_list args);
  void mprintf(int field, unsigned long text, unsigned long back, char const *fmt, ...);
  void _mprintf(int field, unsigned long text, unsigned long back, char const *fmt, va_list args);
  void mshow_progress(int index, double value);
  void clearMessageWin();

  // Saved placement
  bool loadRegistry(WindowRegistryInfo *info);
  bool loadRegistry();
  bool storeRegistry();
  JString getModuleSubkey() const;

  // Event handlers (the window owns the handlers in its list)
  EventHandler *_addEventHandler(EventHandler *handler);
  template <class H> H *addEventHandler(H *handler) {
    _addEventHandler(handler);
    return handler;
  }
  void _removeEventHandler(EventHandler *handler);
  int callHandlers(Event *event);
  bool hasIOHandlers() const;
  int numHandlers() const { return handlers.count; }

  // Cursor and mouse
  void setCursor(HCURSOR c);
  HCURSOR getCursor() const { return cursor; }
  void limitMouse(bool on);
  bool isPointerInWindow() const;
  int compressMotionEvents(MouseEvent *event);
  bool isEntered() const { return high_win == this; }
  bool isGripWindow() const { return gripWindow; }
  void setActivateOnClick(bool b) { activateOnClick = b; }

  // Others
  JString getCaption() const;
  void setCaption(char const *fmt, ...);
  void setCaption(JString const &text);
  JString className() const;
  // Null-safe: a null window has no native window.
  operator HWND() const { return getWindow(); }
  HWND getWindow() const;
  LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  HMENU getMenu() const;
  bool hasMenu() const { return getMenu() != nullptr; }
  HACCEL getAccel() const { return accel; }
  bool hasAccel() const { return accel != nullptr; }
  bool areAccelEnabled() const { return accelEnabled; }
  void enableAccel(bool e);
  void setClassAtom(unsigned short atom) { classAtom = atom; }
  unsigned short getClassAtom() const { return classAtom; }
  void setResizeBorder(bool b) { resizeBorder = b; }
  bool hasResizeBorder() const { return resizeBorder; }
  void addWindowsStyle(unsigned long s) { style |= s; }
  unsigned long getStyle() const { return style; }
  unsigned long getExStyle() const { return exStyle; }
  int getUser1() const { return user1; }
  int getUser2() const { return user2; }
  void setUser1(int v) { user1 = v; }
  void setUser2(int v) { user2 = v; }
  JString const &getToolTipText() const { return toolTipText; }
  void setToolTipText(JString const &t) { toolTipText = t; }
  bool isEnterLeaveEnabled() const { return enterLeave; }
  bool getEraseBackground() const { return eraseBackgroundFlag; }
  void printTree(int depth = 0);
  void dump(JDevContext &dc, int flags, int x, int y, bool top);

  // Used by the window procedure.
  bool _setCursorHandler(WPARAM wParam, LPARAM lParam);
  void _enterLeaveNotify(bool entered);
  void _hoverHandler();

  static JWindow *high_win;
  static JToolTip *tool_tip;
  static HCURSOR hDefaultCursor;
  static wchar_t const DIALOG_RECT_VALUE[];

  friend struct WindowProcedure;
  friend class JDeferPos;
  friend struct PlainWindowMaker;

protected:
  JWindow();
  void _create();
  void _addChild(JWindow *c);
  void _removeChild(JWindow *c);
  void setCaptionField(JString const &text) { caption = text; }

  unsigned long style;
  unsigned long exStyle;
  bool visible;
  bool destroying;
  bool doubleClicks;
  bool mapped;
  bool managed;
  HACCEL accel;
  bool accelEnabled;
  bool printBackground;
  int modifiedCount;
  bool modifiedEnabled;
  bool inputEnabled;
  bool showDisabled;
  bool inTabGroup;
  short borderWidth;
  bool resizeBorder;
  JParentData *parentData;
  int user1, user2;
  int childIndex;
  JArray<EventHandler *> handlers;
  JArray<JWindow *> children;
  JString caption;
  JString toolTipText;
  int winX, winY;
  int winWidth, winHeight;
  int clientX, clientY, clientWidth, clientHeight;
  COLORREF background;
  COLORREF foreground;
  COLORREF borderColor;
  int windowOrgX, windowOrgY, viewportOrgX, viewportOrgY;
  int windowExtX, windowExtY, viewportExtX, viewportExtY;
  int mapMode;
  int initialTab;
  bool enterLeave;
  bool useRegistryPos, useRegistrySize;
  bool eraseBackgroundFlag;
  bool gripWindow;
  bool modifiedOnChange;
  HWND hwnd;
  HCURSOR cursor;
  JWindow *parent;
  JWindow *owner;
  unsigned short classAtom;
  bool activateOnClick;
  short shadowThickness;
  short shadowEdge;
  bool addToTabGroupFlag;

private:
  static JWindow *tip_owner; // the window whose tool tip is shown
  void closeToolTip();
  void applySavedPlacement();
  void writeMessage(int field, COLORREF text, COLORREF back, JString const &line);
};

// Keeps a window's modified state across an operation that would change it.
class TAVIK_API JRetainIsModified {
public:
  explicit JRetainIsModified(JWindow *w) : window(w), wasModified(w->getIsModified()) {}
  ~JRetainIsModified() { window->setIsModified(wasModified); }
  JRetainIsModified(JRetainIsModified const &) = delete;
  JRetainIsModified &operator=(JRetainIsModified const &) = delete;

private:
  JWindow *window;
  bool wasModified;
};

// The one window procedure of "Tavik Window", "Tavik Popup" and every main window's class.
TAVIK_API LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The toolkit window of a native window served by WndProc, else null.
TAVIK_API JWindow *WindowFromHandle(HWND hwnd);
// Visible top-level windows of this process.
TAVIK_API int CountVisibleTopLevelWindows();
