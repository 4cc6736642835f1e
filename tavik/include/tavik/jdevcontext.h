// Drawing contexts over GDI device contexts: JDevInfo (the handle and the
// toolkit's drawing state), JDevContext (drawing), JWinDC (a window, opened per
// drawing pass). Only the part the window core needs is declared so far.
#pragma once
#include <tavik/jgeometry.h>

class JWindow;

class TAVIK_API JDevInfo {
public:
  explicit JDevInfo(HDC h = nullptr);
  virtual ~JDevInfo();
  virtual int Width() const;
  virtual int Height() const;
  virtual int width() const;
  virtual int height() const;

  HDC getHDC() const;
  operator HDC() const { return getHDC(); }

protected:
  HDC hdc;
};

class TAVIK_API JDevContext : public JDevInfo {
public:
  JDevContext() {}

protected:
  explicit JDevContext(HDC h) : JDevInfo(h) {}
};

// A window's context for one drawing pass: the whole window or its client area,
// with the window's coordinate mapping applied.
class TAVIK_API JWinDC : public JDevContext {
public:
  JWinDC(JWindow *w, bool whole = false);
  ~JWinDC() override;
  JWinDC(JWinDC const &) = delete;
  JWinDC &operator=(JWinDC const &) = delete;
  int Width() const override;
  int Height() const override;
  int width() const override;
  int height() const override;

protected:
  JWinDC() : window(nullptr) {}
  JWindow *window;
};

// The primary screen's size in pixels.
TAVIK_API int ScreenWidth();
TAVIK_API int ScreenHeight();
