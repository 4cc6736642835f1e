/*
 * A container window that draws an etched border with a title in its top edge and gives its
 * children one common place inside. configure measures the title and sizes the frame around the
 * largest child; a later resize stretches the children to the space inside. Both use the same
 * margin arithmetic, kept in free functions that touch no window. titleHeight is measured in
 * configure and reused by resizeHandler and draw.
 */
#include <tavik/jframe.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <algorithm>

namespace {
short const EDGE_ETCHED_STYLE = 6;
int const ALIGN_LEFT = 1;
int const ALIGN_TOP = 4;
} // namespace

// With margin 2, a title 16 high and a largest child of 100 by 50, the frame is 108 by 74 and the
// child sits at (4, 20). FrameInside must stay the inverse: from 108 by 74 it gives back 100 by 50
// at that point.
FrameGeometry FrameNaturalGeometry(int largestWidth, int largestHeight, int titleHeight, int margin) {
  FrameGeometry g;
  g.width = largestWidth + 4 * margin;
  g.height = largestHeight + titleHeight + 4 * margin;
  g.childX = 2 * margin;
  g.childY = titleHeight + 2 * margin;
  return g;
}

DCRect FrameInside(int clientWidth, int clientHeight, int titleHeight, int margin) {
  return DCRect(2 * margin, titleHeight + 2 * margin, clientWidth - 4 * margin,
                clientHeight - titleHeight - 4 * margin);
}

// Half the title height is added to the top, so that the edge runs through the middle of the title
// text. For a 108 by 74 client, title height 16 and margin 2, the edge starts at (1, 9) and is 106
// by 64.
DCRect FrameEdgeRect(int clientWidth, int clientHeight, int titleHeight, int margin) {
  return DCRect(margin - 1, margin + titleHeight / 2 - 1, clientWidth - 2 * margin + 2,
                clientHeight - 2 * margin - titleHeight / 2 + 2);
}

int FrameTitleX(bool drawFrame, int margin) { return drawFrame ? 20 : 2 * margin + 1; }

JFrame::JFrame()
    : font(DEFAULT_VAR_FONT), titleHeight(0), margin(2), inConfigure(false), drawFrame(true) {}

JFrame::~JFrame() {}

JFrame *MakeFrame(JWindow *parent, JArgList *args) {
  JFrame *f = new JFrame();
  f->init(parent, args);
  return f;
}

JFrame *_MakeFrame(JWindow *parent, JArgList *args, char const *format, va_list list) {
  JFrame *f = new JFrame();
  // Stored before init, so that anything init sets off already sees the title.
  f->title._vsprint(format, list);
  f->init(parent, args);
  return f;
}

JFrame *MakeFrame(JWindow *parent, JArgList *args, char const *format, ...) {
  va_list list;
  va_start(list, format);
  JFrame *f = _MakeFrame(parent, args, format, list);
  va_end(list);
  return f;
}

void JFrame::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ExposeEventHandler<JFrame>(this, &JFrame::exposeHandler));
  addEventHandler(new ResizeEventHandler<JFrame>(this, &JFrame::resizeHandler));
}

void JFrame::setValues(JArgList *list) {
  JWindow::setValues(list);
  for (int i = 0; list && i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_TEXT) {
      wchar_t const *t = v;
      title = t ? t : L"";
    } else if (id == WA_MARGIN_WIDTH)
      margin = v;
    else if (id == WA_DRAW_FRAME)
      drawFrame = v;
  }
}

void JFrame::setText(wchar_t const *text) {
  title = text ? text : L"";
  // draw paints only the border and the title, so the old text has to be cleared first.
  clear();
  draw();
}

void JFrame::_wprintf(char const *format, va_list args) {
  JString t;
  t._vsprint(format, args);
  setText(t);
}

void JFrame::wprintf(char const *format, ...) {
  va_list args;
  va_start(args, format);
  _wprintf(format, args);
  va_end(args);
}

void JFrame::configure(bool) {
  int largestWidth = 0, largestHeight = 0;
  for (int i = 0; i < numChild(); ++i) {
    largestWidth = std::max(largestWidth, child(i)->Width());
    largestHeight = std::max(largestHeight, child(i)->Height());
  }
  // Starts from 0 so that a frame whose title has become empty reserves no room for it.
  titleHeight = 0;
  if (title.notNull()) {
    JDisplayInfo dc;
    dc.setFont(font);
    int w = 0;
    dc.getTextExtent(title, &w, &titleHeight);
  }
  FrameGeometry g = FrameNaturalGeometry(largestWidth, largestHeight, titleHeight, margin);
  // Resizing the client area can raise a resize event, whose handler would stretch the children.
  // The flag holds it off, and the children are then moved but keep their own sizes.
  inConfigure = true;
  resizeClient(g.width, g.height, true);
  inConfigure = false;
  JDeferPos batch(this);
  for (int i = 0; i < numChild(); ++i) batch.move(child(i), g.childX, g.childY);
}

void JFrame::resizeHandler(JWindow *, ResizeEvent *) {
  if (inConfigure) return;
  DCRect inside = FrameInside(clientWidth, clientHeight, titleHeight, margin);
  JDeferPos batch(this);
  for (int i = 0; i < numChild(); ++i) batch.move(child(i), inside.x, inside.y, inside.width, inside.height);
}

void JFrame::exposeHandler(JWindow *, ExposeEvent *) { draw(); }

void JFrame::draw() {
  if (!hwnd) return;
  JWinDC dc(this);
  if (drawFrame) dc.drawShadow(FrameEdgeRect(clientWidth, clientHeight, titleHeight, margin), EDGE_ETCHED_STYLE, 2);
  // An empty title would only cut a gap into the frame's top edge.
  if (title.isNull()) return;
  JString shown;
  // The blanks leave some space between the text and the edge on both sides. The text must follow
  // drawShadow, or the edge would run across it.
  shown.set(" %S ", &title);
  dc.setFont(font);
  dc.setBkColor(background);
  dc.setTextColor(foreground);
  dc.setAlign(ALIGN_LEFT, ALIGN_TOP);
  dc.textOut(FrameTitleX(drawFrame, margin), margin, shown);
}
