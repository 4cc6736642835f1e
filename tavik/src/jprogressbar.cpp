/*
 * A label that shows either plain text or a bar with a percentage. setValue stores the value and
 * draws at once, while showText goes back to plain text. Both set barShown, which the expose
 * handler consults to decide whether a repaint needs the bar.
 */
#include <tavik/jprogressbar.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>

namespace {
COLORREF const BAR_COLOR = 0xFFFF80;
}

// The negated range test refuses NaN as well. A width of 200 at 12.5 gives 25; -1 means no bar.
int ProgressFillWidth(int width, double value) {
  if (!(value >= 0 && value <= 100)) return -1;
  return static_cast<int>(width * value / 100);
}

JString ProgressText(double value) {
  JString text;
  text.set("%3d%%", static_cast<int>(value));
  return text;
}

JProgressBar::JProgressBar() : JLabel(L"", -1), value(0), barShown(false) { shadowEdge = 10; }

JProgressBar::~JProgressBar() {}

JProgressBar *MakeProgressBar(JWindow *parent, JArgList *list) {
  auto *bar = new JProgressBar;
  bar->init(parent, list);
  return bar;
}

void JProgressBar::init(JWindow *parent, JArgList *list) {
  JLabel::init(parent, list);
  // After the label's own drawing, so that a repaint keeps a bar on show.
  addEventHandler(new ExposeEventHandler<JProgressBar>(this, &JProgressBar::exposeHandler));
}

void JProgressBar::setValues(JArgList *list) { JLabel::setValues(list); }

void JProgressBar::setValue(double v) {
  value = v;
  // A value outside 0 to 100 clears barShown, and drawProgress then paints nothing.
  barShown = ProgressFillWidth(width(), value) >= 0;
  drawProgress();
}

void JProgressBar::showText(JString const &t) {
  // Cleared first, so that an expose during setText does not paint the bar over the new text.
  barShown = false;
  setText(t);
}

void JProgressBar::exposeHandler(JWindow *, ExposeEvent *) {
  if (barShown) drawProgress();
}

void JProgressBar::drawProgress() {
  int fill = ProgressFillWidth(width(), value);
  if (fill < 0 || width() <= 0 || height() <= 0 || !getWindow()) return;
  JWinDC target(this);
  // Composed off screen and copied in one step, which avoids flicker.
  JMemDC picture(&target, width(), height());
  picture.setBkColor(BUTTON_FACE_COLOR);
  picture.fillRect(DCRect(0, 0, width(), height()), BUTTON_FACE_COLOR);
  if (fill > 0) picture.fillRect(DCRect(0, 0, fill, height()), BAR_COLOR);
  picture.setFont(getFont());
  picture.setTextColor(0);
  picture.setBkMode(TRANSPARENT);
  picture.setAlign(1, 4);
  picture.textOut(width() / 2, height() / 2, ProgressText(value));
  picture.copy(target, 0, 0);
}
