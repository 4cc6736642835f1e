// Drawing contexts over GDI device contexts. JDevInfo holds the handle and the
// toolkit's drawing state (the objects it selected and the ones they displaced,
// clipping, text alignment and justification, the preview flag, a one-glyph
// cache); JDevContext adds the drawing operations; JWinDC (a window, opened per
// drawing pass), JMemDC (an off-screen bitmap), JDisplay (the screen) and
// JDisplayInfo (measuring only) bind the handle to a source. JMetaFile and
// JPrintDC live in their own headers.
#pragma once
#include <tavik/jdrawobj.h>
#include <tavik/jgeometry.h>
#include <tavik/jstring.h>
#include <cstdarg>
#include <functional>

class JWindow;

// One line of the shared multi-line text layout; points into the measured text.
struct JTextExtentLine {
  int width;
  int height;
  wchar_t const *text;
  int length;
};

// Width in logical units of the n characters at text.
typedef std::function<int(wchar_t const *text, int n)> TextMeasure;

class TAVIK_API JDevInfo {
public:
  explicit JDevInfo(HDC h = nullptr);
  // An information context: CreateICW(driver, device, port, devmode). The
  // subclass that makes one releases it.
  JDevInfo(wchar_t const *device, wchar_t const *driver, wchar_t const *port, DEVMODEW const *devmode);
  // Hands the context back (restoreSelection) and deletes the owned objects;
  // the handle itself is released by the subclass that made it.
  virtual ~JDevInfo();
  // Size of the whole surface, and of the part that can be drawn into.
  virtual int Width() const;
  virtual int Height() const;
  virtual int width() const;
  virtual int height() const;

  // Contexts are never copied: a copy would share the handle and the owned objects.
  JDevInfo(JDevInfo const &) = delete;
  JDevInfo &operator=(JDevInfo const &) = delete;

  // Null when called through a null pointer.
  HDC getHDC() const;
  operator HDC() const { return getHDC(); }
  operator HBITMAP() const { return static_cast<HBITMAP>(drawObj[WHICH_BITMAP].getHandle()); }

  // Reads the menu font of the system into lfDefault; once at start-up (also
  // done on the first use of lfDefault).
  static void init();

  // Objects
  HGDIOBJ setPen(COLORREF colour, int style, int width);
  HGDIOBJ setPen(JPen *pen);
  HGDIOBJ setPen(void *pen);
  HGDIOBJ setBrush(COLORREF colour);
  HGDIOBJ setBrush(JBrush *brush);
  HGDIOBJ setBrush(void *brush);
  HGDIOBJ setBrushHatch(COLORREF colour, int hatch);
  HGDIOBJ clearBrush();
  HGDIOBJ setFont(LOGFONTW const &description);
  HGDIOBJ setFont(HFONT font);
  HGDIOBJ setFont(wchar_t const *face, int points, int escapement, int weight);
  HGDIOBJ setFont(int points, int escapement);
  HGDIOBJ setFontSize(wchar_t const *face, int height, int escapement, int weight);
  JPen *getPen() { return reinterpret_cast<JPen *>(&drawObj[WHICH_PEN]); }
  JBrush *getBrush() { return reinterpret_cast<JBrush *>(&drawObj[WHICH_BRUSH]); }
  HFONT getFontHandle() const { return static_cast<HFONT>(drawObj[WHICH_FONT].getHandle()); }
  // Puts back the objects that were there before the toolkit's first selection
  // of each kind (deleting the owned ones) and removes the clip region.
  void restoreSelection();
  // The character height of a point size in this context (smaller in a preview).
  int pointsToHeight(int points) const;

  // Clipping
  int setClipRect(JRECT const &r);
  int setClipRect(DCRect const &r);
  int subtractClipRect(JRECT const &r);
  int clearClipRect();
  bool getHasClip() const { return hasClip; }

  // Device queries
  int getCap(int index) const;
  int getDRIVERVERSION() const { return getCap(DRIVERVERSION); }
  int getTECHNOLOGY() const { return getCap(TECHNOLOGY); }
  int getHORZSIZE() const { return getCap(HORZSIZE); }
  int getVERTSIZE() const { return getCap(VERTSIZE); }
  int getHORZRES() const { return getCap(HORZRES); }
  int getVERTRES() const { return getCap(VERTRES); }
  int getBITSPIXEL() const { return getCap(BITSPIXEL); }
  int getPLANES() const { return getCap(PLANES); }
  int getNUMBRUSHES() const { return getCap(NUMBRUSHES); }
  int getNUMPENS() const { return getCap(NUMPENS); }
  int getNUMMARKERS() const { return getCap(NUMMARKERS); }
  int getNUMFONTS() const { return getCap(NUMFONTS); }
  int getNUMCOLORS() const { return getCap(NUMCOLORS); }
  int getPDEVICESIZE() const { return getCap(PDEVICESIZE); }
  int getCURVECAPS() const { return getCap(CURVECAPS); }
  int getLINECAPS() const { return getCap(LINECAPS); }
  int getPOLYGONALCAPS() const { return getCap(POLYGONALCAPS); }
  int getTEXTCAPS() const { return getCap(TEXTCAPS); }
  int getCLIPCAPS() const { return getCap(CLIPCAPS); }
  int getRASTERCAPS() const { return getCap(RASTERCAPS); }
  int getASPECTX() const { return getCap(ASPECTX); }
  int getASPECTY() const { return getCap(ASPECTY); }
  int getASPECTXY() const { return getCap(ASPECTXY); }
  int getLOGPIXELSX() const { return getCap(LOGPIXELSX); }
  int getLOGPIXELSY() const { return getCap(LOGPIXELSY); }
  int getSIZEPALETTE() const { return getCap(SIZEPALETTE); }
  int getNUMRESERVED() const { return getCap(NUMRESERVED); }
  int getCOLORRES() const { return getCap(COLORRES); }

  // Plain state and mapping
  int getROP2() const;
  int setROP2(int mode);
  int getStretchBltMode() const;
  int setStretchBltMode(int mode);
  unsigned short getTextAlign() const;
  unsigned short setTextAlign(unsigned short flags);
  int getTextCharExtra() const;
  int setTextCharExtra(int extra);
  COLORREF getTextColor() const;
  COLORREF setTextColor(COLORREF colour);
  bool LPtoDP(JPOINT *points, int n) const;
  bool LPtoDP(JPOINT &p) const { return LPtoDP(&p, 1); }
  bool DPtoLP(JPOINT *points, int n) const;
  bool DPtoLP(JPOINT &p) const { return DPtoLP(&p, 1); }
  // Both corners converted; the rectangle becomes the converted corners.
  void DP2LP(DCRect &r) const;
  void LP2DP(DCRect &r) const;
  int escape(int code, int inSize, char *in, char *out);
  int error() const { return errorCode; }
  void setAlign(int x, int y) {
    xAlignment = x;
    yAlignment = y;
  }
  int xAlign() const { return xAlignment; }
  int yAlign() const { return yAlignment; }
  void setJustify(int j) { justify = j; }
  int getJustify() const { return justify; }
  void setIsPreview(bool preview) { isPreview = preview; }
  bool getIsPreview() const { return isPreview; }

  // Text measuring. A line is as high as "A" in the current font, whatever it holds.
  int lineHeight() const;
  void stringExtent(wchar_t const *text, int n, int *w, int *h) const;
  void stringExtent(wchar_t const *text, int *w, int *h) const;
  void stringExtent(JString const &text, int *w, int *h) const;
  int getCharWidth(wchar_t c) const;
  // Width of the widest line and the height of all lines, without the layout.
  void getTextExtent(wchar_t const *text, int n, int *w, int *h) const;
  void getTextExtent(JString const &text, int *w, int *h) const;
  // Lays the text out into the shared table (text_line, text_rect).
  void getTextExtent(wchar_t const *text, int n) const;
  void getTextExtent(JString const &text) const;
  void addTextLine(int w, int h, wchar_t const *text, int n) const;
  static void clearTextLines();

  // The device-free parts of the two measurements, for any line measure.
  static void measureText(wchar_t const *text, int n, int lineHeight, TextMeasure const &measure, int *w, int *h);
  static void layoutText(wchar_t const *text, int n, int lineHeight, TextMeasure const &measure);

  // Class-wide: the system's menu font, and the last text layout of any context.
  static LOGFONTW lfDefault;
  static JTextExtentLine *text_line;
  static int num_text_line;
  static int max_text_line;
  static DCRect text_rect;

protected:
  // Sets the handle and resets every field but the object table.
  void init(HDC h);
  HGDIOBJ select(WHICHOBJ kind, void *h, bool owned);
  HGDIOBJ select(WHICHOBJ kind, JDrawObj *o);
  HGDIOBJ select(WHICHOBJ kind, int stockIndex);
  JDrawObj *getDrawObj(WHICHOBJ kind) { return &drawObj[kind]; }
  int selectClipRgn(HRGN region);
  int combineClipRgn(HRGN region, int mode);

  HDC hdc;
  JDrawObj drawObj[NUM_WHICHOBJ];
  bool hasClip;
  HGDIOBJ origObj[NUM_WHICHOBJ];
  int xAlignment;
  int yAlignment;
  int justify;
  int errorCode;
  bool isSelected;
  bool isPreview;
  wchar_t glyphChar;
  int glyphDx, glyphDy;
};

// Measuring only: an information context of the screen.
class TAVIK_API JDisplayInfo : public JDevInfo {
public:
  JDisplayInfo();
  ~JDisplayInfo() override;
};

// Coloured polylines of at least this many points are drawn the fast way
// (4096 unless set; tests set it to compare both ways).
TAVIK_API void SetFastPolylinePoints(int atLeast);

class TAVIK_API JDevContext : public JDevInfo {
public:
  JDevContext() {}
  // CreateDCW(driver, device, null, devmode); the subclass releases it.
  JDevContext(wchar_t const *device, wchar_t const *driver, DEVMODEW const *devmode);

  // Clipping that leaves the toolkit's clip flag alone
  int excludeClipRect(DCRect const &r);
  int intersectClipRect(DCRect const &r);
  int excludeUpdateRgn(JWindow *w);
  int getClipBox(JRECT &r) const;
  int offsetClipRgn(int x, int y);
  int offsetClipRgn(JPOINT const &p) { return offsetClipRgn(p.x, p.y); }
  bool ptVisible(int x, int y) const;
  bool ptVisible(JPOINT const &p) const { return ptVisible(p.x, p.y); }
  bool rectVisible(JRECT const &r) const;

  // Plain state and mapping
  COLORREF getBkColor() const;
  COLORREF setBkColor(COLORREF colour);
  int getBkMode() const;
  int setBkMode(int mode);
  int mapMode() const;
  int mapMode(int mode);
  void setViewportOrg(int x, int y);
  void setViewportExt(int x, int y);
  void setWindowOrg(int x, int y);
  void setWindowOrg(JPOINT const &p) { setWindowOrg(p.x, p.y); }
  void setWindowExt(JPOINT const &p);
  int save();
  bool restore(int level);
  int fillMode() const;
  int fillMode(int mode);
  JPOINT brushOrg() const;
  JPOINT brushOrg(int x, int y);
  JPOINT brushOrg(JPOINT const &p) { return brushOrg(p.x, p.y); }
  COLORREF nearestColor(COLORREF colour) const;
  JPOINT getPos() const;
  JPOINT getDCOrg() const;
  JPOINT getAspectRatio() const;
  DWORD setMapperFlags(DWORD flags);
  bool setTextJustification(int extra, int count);
  int updateColors();
  int textFace(wchar_t *buffer, int n) const;
  bool textMetrics(TEXTMETRICW &tm) const;
  bool charWidth(unsigned first, unsigned last, int *widths) const;
  COLORREF getPixel(int x, int y) const;
  COLORREF getPixel(JPOINT const &p) const { return getPixel(p.x, p.y); }
  COLORREF setPixel(int x, int y, COLORREF colour);
  COLORREF setPixel(JPOINT const &p, COLORREF colour) { return setPixel(p.x, p.y, colour); }

  // Lines and shapes with the current pen and brush
  bool moveTo(int x, int y);
  bool moveTo(JPOINT const &p) { return moveTo(p.x, p.y); }
  bool lineTo(int x, int y);
  bool lineTo(JPOINT const &p) { return lineTo(p.x, p.y); }
  void drawLine(int x1, int y1, int x2, int y2);
  void drawLine(JPOINT const &a, JPOINT const &b) { drawLine(a.x, a.y, b.x, b.y); }
  bool drawLines(JPOINT const *p, int n);
  bool polyline(JPOINT const *p, int n) { return drawLines(p, n); }
  // Segment i, p[i] to p[i+1], in colour c[i]; each run of one colour is one
  // polyline. Long polylines on a raster context are put together off screen
  // from the pixels the system draws for each short segment (the same pixels,
  // faster; see SetFastPolylinePoints).
  void drawLines(JPOINT const *p, int n, COLORREF const *c);
  void drawRect(JPOINT const &a, JPOINT const &b);
  // One-pixel outline inside r.
  void drawRect(DCRect const &r);
  // A frame of `thickness` rings inside r in the button highlight and shadow
  // colours: style 5 raised, 6 etched, 9 bump, 10 sunken.
  void drawShadow(DCRect const &r, short style, short thickness);
  bool drawEdge(DCRect const &r, unsigned edge, unsigned flags);
  bool drawFrameControl(DCRect const &r, unsigned type, unsigned state);
  // A circle of diameter 2r+1 centred on (x, y); hollow unless filled.
  bool drawCircle(int x, int y, int r, bool filled);
  bool ellipse(DCRect const &r);
  bool ellipse(JRECT const &r);
  bool ellipse(int left, int top, int right, int bottom);
  bool rectangle(DCRect const &r);
  bool roundRect(DCRect const &r, int ew, int eh);
  bool arc(DCRect const &r, JPOINT const &start, JPOINT const &end);
  bool chord(DCRect const &r, JPOINT const &start, JPOINT const &end);
  bool pie(DCRect const &r, JPOINT const &start, JPOINT const &end);
  bool polygon(JPOINT const *p, int n);
  bool polyPolygon(JPOINT const *p, int const *counts, int n);
  // Filled with a temporary brush; the current brush stays.
  void fillRect(JRECT const &r, COLORREF colour);
  void fillRect(DCRect const &r, COLORREF colour);
  // The whole surface in the background colour.
  void clear();
  int fill(JRECT const &r, JBrush &brush);
  int frame(JRECT const &r, JBrush &brush);
  bool invert(JRECT const &r);
  bool drawFocusRect(JRECT const &r);
  bool fill(JPOINT const &p, COLORREF colour);
  bool fill(JPOINT const &p, COLORREF colour, unsigned type);
  bool drawIcon(int x, int y, HICON icon);
  bool drawIcon(JPOINT const &p, HICON icon) { return drawIcon(p.x, p.y, icon); }
  int drawText(JRECT &r, wchar_t const *text, unsigned format, int n = -1);
  bool grayString(DCRect const &r, wchar_t const *text, JBrush &brush);

  // Copying pictures
  bool patBlt(DCRect const &r, DWORD rop);
  bool bitBlt(DCRect const &dst, JDevContext &src, JPOINT const &srcOrigin, DWORD rop);
  bool stretchBlt(DCRect const &dst, JDevContext &src, DCRect const &srcRect, DWORD rop);
  // This whole context to dst (or w's client area) at (x, y).
  bool copy(JDevContext &dst, int x, int y, DWORD rop = SRCCOPY);
  bool copy(JWindow *w, int x, int y, DWORD rop = SRCCOPY);
  bool stretchCopy(JDevContext &dst, int x, int y, float scale);
  // A bitmap resource of the program, aligned at (x, y) by xAlign and yAlign
  // and stretched to w x h (0: its own size). A missing resource draws nothing.
  void showBitmap(int resourceId, int x, int y, int w, int h);
  // A bitmap at its own size; it stays the caller's.
  void drawBitmap(int x, int y, JBitmap *b, DWORD rop = SRCCOPY);

  // Text, laid out in lines at '\n', aligned by xAlign/yAlign and justified.
  void textOut(int x, int y, wchar_t const *text, int n);
  void textOut(int x, int y, JString const &text);
  void textOut(int x, int y, wchar_t c);
  void charOut(int x, int y, wchar_t c) { textOut(x, y, c); }
  // Centred in r, or at its left or top edge, or ending at its right edge.
  void textOut(DCRect const &r, wchar_t const *text, int n);
  void textOut(DCRect const &r, JString const &text);
  // TextOutW as it is: no layout, alignment or justification.
  int stringOut(int x, int y, wchar_t const *text, int n);
  int stringOut(int x, int y, JString const &text);
  // The toolkit's printf, then textOut.
  void wprintf(int x, int y, char const *fmt, ...);
  void wprintf(JPOINT const &p, char const *fmt, ...);
  void _wprintf(int x, int y, char const *fmt, va_list args);
  // One character with its glyph's black box centred on (x, y).
  void drawCentered(int x, int y, wchar_t c);

  // Pictures from the toolkit's enhanced-metafile resources or from files,
  // fitted into r at its top-left corner with their aspect ratio kept.
  HENHMETAFILE getMetaFile(int id, ENHMETAHEADER *header) const;
  void playMetaFile(int id, DCRect const &r);
  void playMetaFile(JString const &file, DCRect const &r);

protected:
  explicit JDevContext(HDC h) : JDevInfo(h) {}
  // Plays the picture fitted into r; the picture stays the caller's.
  void playFitted(HENHMETAFILE picture, DCRect const &r);
};

// A window's context for one drawing pass: the whole window or its client area,
// with the window's coordinate mapping applied.
class TAVIK_API JWinDC : public JDevContext {
public:
  JWinDC(JWindow *w, bool whole = false);
  ~JWinDC() override;
  int Width() const override;
  int Height() const override;
  int width() const override;
  int height() const override;
  int saveDC();
  bool restoreDC();

protected:
  JWinDC() : window(nullptr), hwnd(nullptr) {}
  JWindow *window;

private:
  HWND hwnd; // the native window the context came from, to give it back to
};

// An off-screen bitmap: the double buffer of every view.
class TAVIK_API JMemDC : public JDevContext {
public:
  // Compatible with ctx (the screen when null), with an owned bitmap when w and h are positive.
  JMemDC(JDevContext *ctx, int w, int h, bool mono = false);
  // Compatible with the screen, with an owned bitmap of w x h.
  JMemDC(int w, int h, bool mono = false);
  JMemDC();
  // Borrows b; its stored dimension (else its pixel size) is the context's size.
  JMemDC(JDevContext *ctx, JBitmap *b);
  ~JMemDC() override;
  int Width() const override { return rect.width; }
  int Height() const override { return rect.height; }
  int width() const override { return rect.width; }
  int height() const override { return rect.height; }

  // A new owned bitmap of w x h (one bit deep when mono, else like ref).
  HGDIOBJ setBitmapSize(HDC ref, int w, int h, bool mono = false);
  HGDIOBJ setBitmapSize(int w, int h, bool mono = false);
  // A borrowed bitmap; the size stays.
  HGDIOBJ setBitmap(JBitmap *b);
  HGDIOBJ setBitmap(HBITMAP b);
  JBitmap *getBitmap() { return reinterpret_cast<JBitmap *>(&drawObj[WHICH_BITMAP]); }

protected:
  DCRect rect;
};

// The whole screen.
class TAVIK_API JDisplay : public JDevContext {
public:
  JDisplay();
  ~JDisplay() override;
};

// The primary screen's size in pixels.
TAVIK_API int ScreenWidth();
TAVIK_API int ScreenHeight();
TAVIK_API bool IsHighRes();
