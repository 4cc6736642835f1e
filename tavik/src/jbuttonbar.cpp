/*
 * Lays out a row of widgets, some from the left edge and some from the right, all as high as the
 * tallest. LayoutButtonBar does the arithmetic on plain sizes and touches no window; configure
 * gathers the sizes, moves the widgets in one batch and then resizes the bar if its height was
 * still zero. add just records a widget, so a configure must follow before it is placed. A resize
 * of the bar leads back to configure, except while configure itself causes it.
 */
#include <tavik/jbuttonbar.h>
#include <algorithm>
#include <vector>

ButtonBarLayout LayoutButtonBar(ButtonBarItem const *left, int numLeft, ButtonBarItem const *right, int numRight,
                                int clientWidth, int clientHeight, int sideMargin, int spacing, int marginHeight,
                                ButtonBarPlacement *out) {
  int total = 2 * sideMargin;
  int rowHeight = 0;
  auto measure = [&](ButtonBarItem const &item) {
    if (!item.managed) return;
    // The natural width counts only when the bar has none yet: side margins of 5, a spacing of 4
    // and widths 50, 60 and 40 give 10 + 54 + 64 + 44 = 172.
    if (clientWidth == 0) total += item.width + spacing;
    rowHeight = std::max(rowHeight, item.height);
  };
  for (int i = 0; i < numLeft; ++i) measure(left[i]);
  for (int i = 0; i < numRight; ++i) measure(right[i]);

  int x = sideMargin;
  for (int i = 0; i < numLeft; ++i) {
    ButtonBarPlacement &p = out[i];
    // The caller's array must hold numLeft + numRight entries. An unmanaged item gets an empty
    // entry and takes no room, so indexes still match the widgets.
    p = ButtonBarPlacement();
    if (!left[i].managed) continue;
    p = {true, x, marginHeight, left[i].width, rowHeight};
    x += left[i].width + spacing;
  }
  int r = std::max(clientWidth, total);
  for (int i = 0; i < numRight; ++i) {
    ButtonBarPlacement &p = out[numLeft + i];
    p = ButtonBarPlacement();
    if (!right[i].managed) continue;
    r -= sideMargin + right[i].width;
    p = {true, r, marginHeight, right[i].width, rowHeight};
    r -= spacing;
  }

  ButtonBarLayout layout = {false, clientWidth, clientHeight};
  if (clientHeight == 0) {
    if (clientWidth == 0) layout.clientWidth = total;
    // A height of zero asks the bar to fit its row: a tallest item of 24 and a margin of 3 give
    // 30. A height already set is kept.
    layout.clientHeight = rowHeight + 2 * marginHeight;
    layout.resize = true;
  }
  return layout;
}

JButtonBar::JButtonBar() : configuring(false), spacing(4), sideMargin(0), marginHeight(0) {}

JButtonBar::~JButtonBar() {
  leftWidgets.clear();
  rightWidgets.clear();
}

JButtonBar *MakeButtonBar(JWindow *parent, JArgList *list) {
  auto *bar = new JButtonBar;
  bar->init(parent, list);
  // Added after init, so a resize during init does not start a layout through this handler.
  bar->addEventHandler(new ResizeEventHandler<JButtonBar>(bar, &JButtonBar::resizeHandler));
  return bar;
}

void JButtonBar::resizeHandler(JWindow *, ResizeEvent *) {
  if (!configuring) configure(false);
}

void JButtonBar::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_SIDE_MARGIN)
      sideMargin = list->val(i);
    else if (id == WA_MARGIN_HEIGHT)
      marginHeight = list->val(i);
  }
}

void JButtonBar::reconfigureContainer() {}

JWindow *JButtonBar::add(JWindow *w, AttachSide side) {
  if (!w) return w;
  if (side == SIDE_LEFT)
    leftWidgets.add(w);
  else
    rightWidgets.add(w);
  return w;
}

void JButtonBar::removeChild(JWindow *child) {
  // Loops because add does not refuse duplicates, and a widget left behind would still be measured
  // by the next configure.
  while (leftWidgets.removeItem(child) >= 0) {
  }
  while (rightWidgets.removeItem(child) >= 0) {
  }
}

namespace {
std::vector<ButtonBarItem> ItemsOf(JArray<JWindow *> const &widgets) {
  std::vector<ButtonBarItem> items(widgets.count);
  for (int i = 0; i < widgets.count; ++i)
    items[i] = {widgets[i]->Width(), widgets[i]->Height(), widgets[i]->isManaged()};
  return items;
}
} // namespace

void JButtonBar::configure(bool) {
  std::vector<ButtonBarItem> left = ItemsOf(leftWidgets), right = ItemsOf(rightWidgets);
  std::vector<ButtonBarPlacement> places(left.size() + right.size() + 1);
  ButtonBarLayout layout = LayoutButtonBar(left.data(), leftWidgets.count, right.data(), rightWidgets.count, width(),
                                           height(), sideMargin, spacing, marginHeight, places.data());
  {
    // The block ends the batch: its destructor moves the widgets before the bar is resized below.
    JDeferPos batch(this);
    for (int i = 0; i < leftWidgets.count + rightWidgets.count; ++i) {
      ButtonBarPlacement const &p = places[i];
      if (!p.placed) continue;
      JWindow *w = i < leftWidgets.count ? leftWidgets[i] : rightWidgets[i - leftWidgets.count];
      batch.move(w, p.x, p.y, p.width, p.height);
    }
  }
  if (!layout.resize) return;
  // resizeClient can raise a resize event, and without this flag resizeHandler would enter
  // configure again.
  configuring = true;
  resizeClient(layout.clientWidth, layout.clientHeight, true);
  configuring = false;
}
