/*
 * Places child windows from left to right in lines and sizes the parent to fit them. newLine ends
 * a line after the newest child by recording its index. configure passes the children's sizes and
 * those breaks to LayoutRowPack, which only calculates, then moves the children and resizes the
 * client area. With right alignment, a second batch of moves follows for the children whose final
 * position differs from the packed one.
 */
#include <tavik/jrowpack.h>
#include "containerattrs.h"
#include <algorithm>
#include <vector>

SIZE LayoutRowPack(SIZE const *childSizes, int n, int const *lineBreaks, int numBreaks, GridMargins const &m,
                   bool alignRight, JPOINT *regular, JPOINT *final) {
  int x = m.left, y = m.top, lineHeight = 0;
  int bottom = y + m.marginHeight, widest = x;
  int nextBreak = 0;
  for (int i = 0; i < n; ++i) {
    SIZE const &s = childSizes[i];
    if (s.cy > lineHeight) {
      // Only a child taller than the line so far moves the bottom, so a break after the last child
      // adds no height.
      lineHeight = s.cy;
      bottom = y + lineHeight + m.marginHeight;
    }
    regular[i] = final[i] = JPOINT(x, y);
    x += s.cx + m.marginWidth;
    widest = std::max(widest, x);
    // A break recorded before any child (-1) or twice would otherwise hold
    // back every later break.
    while (nextBreak < numBreaks && lineBreaks[nextBreak] < i) ++nextBreak;
    // A break at index i means that child i is the last of its line.
    if (nextBreak < numBreaks && lineBreaks[nextBreak] == i) {
      ++nextBreak;
      x = m.left;
      y += lineHeight + m.marginHeight;
      lineHeight = 0;
    }
  }
  SIZE pack;
  // Each child added a gap behind it, and the last gap is replaced by the right margin. With side
  // margins of 3, a gap of 2 and widths of 10 and 20, x runs 3, 15, 37 and the width is 37 - 2 + 3
  // = 38.
  pack.cx = widest - m.marginWidth + m.right;
  pack.cy = bottom - m.marginHeight + m.bottom;
  if (!alignRight) return pack;
  // The last child of every broken line of more than one child; the line after
  // the last break stays as packed.
  for (int b = 0; b < numBreaks; ++b) {
    // Starting from -1 makes the difference the number of children in the line: breaks at 2 and 3
    // give lines of 3 and 1, and only the first is aligned.
    int last = lineBreaks[b], previous = b > 0 ? lineBreaks[b - 1] : -1;
    if (last - previous <= 1 || last < 0 || last >= n) continue;
    final[last].x = pack.cx - m.right - childSizes[last].cx;
  }
  return pack;
}

JRowPack::JRowPack()
    : marginWidth(2), marginHeight(2), leftMargin(MARGIN_NOT_SET), rightMargin(MARGIN_NOT_SET),
      topMargin(MARGIN_NOT_SET), bottomMargin(MARGIN_NOT_SET), alignRight(false) {}

JRowPack::~JRowPack() {}

JRowPack *MakeRowPack(JWindow *parent, JArgList *args) {
  JRowPack *p = new JRowPack();
  p->init(parent, args);
  return p;
}

void JRowPack::setValues(JArgList *list) {
  JWindow::setValues(list);
  ReadContainerAttributes(list, {nullptr, nullptr, nullptr, &alignRight, leftMargin, rightMargin, topMargin,
                                 bottomMargin, marginWidth, marginHeight});
}

GridMargins JRowPack::margins() const {
  return {leftMargin, rightMargin, topMargin, bottomMargin, marginWidth, marginHeight};
}

void JRowPack::newLine() { lineBreaks.add(numChild() - 1); }

void JRowPack::configure(bool) {
  int n = numChild();
  std::vector<SIZE> sizes(n);
  for (int i = 0; i < n; ++i) sizes[i] = SIZE{child(i)->Width(), child(i)->Height()};
  std::vector<JPOINT> regular(n), final(n);
  SIZE pack = LayoutRowPack(sizes.data(), n, lineBreaks.items, lineBreaks.count, margins(), alignRight,
                            regular.data(), final.data());
  JDeferPos batch(this);
  for (int i = 0; i < n; ++i) batch.move(child(i), regular[i].x, regular[i].y);
  if (alignRight) {
    batch.endDefer();
    batch.beginDefer(this);
    for (int i = 0; i < n; ++i)
      if (final[i] != regular[i]) batch.move(child(i), final[i].x, final[i].y);
  }
  resizeClient(pack.cx, pack.cy, true);
  batch.endDefer();
}
