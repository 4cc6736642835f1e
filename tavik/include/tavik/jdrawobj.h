// Drawing objects: JDrawObj, a GDI object handle that is either owned (deleted
// when cleaned) or borrowed (only forgotten), and the four views of it that the
// drawing contexts select: JPen, JBrush, JFont and JBitmap.
#pragma once
#include <tavik/tavik.h>

class JDevInfo;
class JDevContext;

// The kinds of objects a context keeps, in the order of its object tables.
enum WHICHOBJ { WHICH_PEN = 0, WHICH_BRUSH = 1, WHICH_BITMAP = 2, WHICH_FONT = 3, WHICH_OTHER = 4 };
int const NUM_WHICHOBJ = 5;

class TAVIK_API JDrawObj {
public:
  JDrawObj() : handle(nullptr), owned(false) {}
  // A stock object (GetStockObject): borrowed.
  explicit JDrawObj(int stockIndex);
  JDrawObj(HGDIOBJ h, bool own) : handle(h), owned(own) {}
  ~JDrawObj() { destroy(); }
  // A copy borrows the handle: two owners would delete one object twice.
  JDrawObj(JDrawObj const &src) : handle(src.handle), owned(false) {}
  JDrawObj &operator=(JDrawObj const &src);
  // Moving hands the ownership over.
  JDrawObj(JDrawObj &&src) noexcept : handle(src.handle), owned(src.owned) { src.owned = false; }
  JDrawObj &operator=(JDrawObj &&src) noexcept;

  // Deletes the handle when owned, then forgets it; the flag keeps its value.
  void destroy();
  // Overwrites both fields; deletes nothing.
  void set(HGDIOBJ h, bool own) {
    handle = h;
    owned = own;
  }
  HGDIOBJ getHandle() const { return handle; }
  bool isOwned() const { return owned; }
  operator void *() const { return handle; }

protected:
  HGDIOBJ handle;
  bool owned;
};

// The four views hold one JDrawObj and nothing else, so that an entry of a
// context's object table can be looked at as any of them.
class TAVIK_API JPen {
public:
  JPen() {}
  explicit JPen(int stockIndex) : obj(stockIndex) {}
  JPen(COLORREF colour, int style, int width);
  explicit JPen(LOGPEN *description);
  operator HPEN() const { return static_cast<HPEN>(obj.getHandle()); }
  JDrawObj &drawObj() { return obj; }
  int getObject(LOGPEN *out) const;

private:
  JDrawObj obj;
};

class TAVIK_API JBrush {
public:
  JBrush() {}
  // A plain int is a stock index; a COLORREF (RGB(), a colour variable) is a colour.
  explicit JBrush(int stockIndex) : obj(stockIndex) {}
  explicit JBrush(COLORREF colour);
  JBrush(COLORREF colour, int hatch);
  explicit JBrush(LOGBRUSH *description);
  operator HBRUSH() const { return static_cast<HBRUSH>(obj.getHandle()); }
  JDrawObj &drawObj() { return obj; }
  int getObject(LOGBRUSH *out) const;

private:
  JDrawObj obj;
};

class TAVIK_API JFont {
public:
  JFont() {}
  explicit JFont(LOGFONTW &description);
  JFont(HFONT h, bool own) : obj(h, own) {}
  operator HFONT() const { return static_cast<HFONT>(obj.getHandle()); }
  JDrawObj &drawObj() { return obj; }
  int getObject(LOGFONTW *out) const;
  // Replaces the font by an owned one of the face (at most 31 characters are
  // kept) in points at dev's vertical resolution.
  void create(JDevInfo const *dev, wchar_t const *face, int points, int escapement, int weight);

private:
  JDrawObj obj;
};

class TAVIK_API JBitmap {
public:
  JBitmap() {}
  JBitmap(HBITMAP h, bool own) : obj(h, own) {}
  // A bitmap compatible with the context (the screen when ctx is null).
  JBitmap(JDevContext *ctx, int w, int h);
  operator HBITMAP() const { return static_cast<HBITMAP>(obj.getHandle()); }
  JDrawObj &drawObj() { return obj; }
  int getObject(BITMAP *out) const;

  // The dimension stored with the bitmap (SetBitmapDimensionEx), not its
  // pixel size; zero until setDimension.
  SIZE size() const;
  int width() const { return size().cx; }
  int height() const { return size().cy; }
  void setDimension(int w, int h);
  long getBits(void *buffer, long n) const;
  long setBits(void const *buffer, long n);

private:
  JDrawObj obj;
};

static_assert(sizeof(JPen) == sizeof(JDrawObj) && sizeof(JBrush) == sizeof(JDrawObj) &&
                  sizeof(JFont) == sizeof(JDrawObj) && sizeof(JBitmap) == sizeof(JDrawObj),
              "the views hold one JDrawObj only");
