// JFrame: a titled, etched frame around its content. The frame takes the size
// of its largest child plus the margins and the title; a resize stretches the
// children over the inside.
#pragma once
#include <tavik/jwindow.h>
#include <cstdarg>

// Where the frame puts things, from its margin unit and the title's height.
struct FrameGeometry {
  int width, height; // natural client size
  int childX, childY;
};
TAVIK_API FrameGeometry FrameNaturalGeometry(int largestWidth, int largestHeight, int titleHeight, int margin);
// The inside that the children fill after a resize.
TAVIK_API DCRect FrameInside(int clientWidth, int clientHeight, int titleHeight, int margin);
// The etched rectangle, and where the title begins.
TAVIK_API DCRect FrameEdgeRect(int clientWidth, int clientHeight, int titleHeight, int margin);
TAVIK_API int FrameTitleX(bool drawFrame, int margin);

class TAVIK_API JFrame : public JWindow {
public:
  JFrame();
  ~JFrame() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;

  void setText(wchar_t const *text);
  void wprintf(char const *format, ...);
  void _wprintf(char const *format, va_list args);
  JString const &getTitle() const { return title; }
  int getTitleHeight() const { return titleHeight; }
  int getMargin() const { return margin; }
  bool getDrawFrame() const { return drawFrame; }
  HFONT getFont() const { return font; }

  void draw();
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JFrame *MakeFrame(JWindow *parent, JArgList *args);
  friend TAVIK_API JFrame *_MakeFrame(JWindow *parent, JArgList *args, char const *format, va_list list);

protected:
  void init(JWindow *parent, JArgList *args);

  JString title;
  HFONT font;
  int titleHeight;
  int margin;
  bool inConfigure;
  bool drawFrame;
};

TAVIK_API JFrame *MakeFrame(JWindow *parent, JArgList *args);
TAVIK_API JFrame *MakeFrame(JWindow *parent, JArgList *args, char const *format, ...);
TAVIK_API JFrame *_MakeFrame(JWindow *parent, JArgList *args, char const *format, va_list list);
