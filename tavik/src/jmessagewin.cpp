/*
 * Shows text lines and progress values in a row of fields, and lets other threads write to them. A
 * write on the window's own thread is applied at once; one from another thread is queued under the
 * lock, and a posted message has the window's thread apply it. Queued output goes before a direct
 * write, which keeps earlier lines from overwriting later ones. The public operations do nothing,
 * or return 0, -1 or null, when called through a null pointer.
 */
#include <tavik/jmessagewin.h>
#include <tavik/japp.h>
#include "widgetbridge.h"
#include <deque>

struct JMessageWin::Pending {
  bool progress; // a progress value rather than a line
  int index;
  COLORREF text, face;
  JString line;
  double value;
};

struct JMessageWin::PendingQueue {
  std::deque<Pending> items;
};

namespace {

// Output that another thread left for the user-interface thread.
UINT PendingOutputMessage() {
  // Registering the name yields a message number that does not collide with the private messages
  // of other window classes.
  static UINT const message = RegisterWindowMessageW(L"Tavik Message Window Output");
  return message;
}

// The operations are called through null pointers (a window without a message
// window); the volatile read keeps the compiler from assuming "this" is set.
bool Absent(JMessageWin const *mw) {
  JMessageWin const *volatile p = mw;
  return p == nullptr;
}

} // namespace

JMessageWin::JMessageWin()
    : shadowStyle(10), font(DEFAULT_FIXED_FONT), reserved(0), innerLeft(nullptr), outerRight(nullptr),
      pending(new PendingQueue) {}

JMessageWin::~JMessageWin() {
  {
    JMutex hold(&lock);
    fields.clear();
  }
  innerLeft = outerRight = nullptr;
  delete pending;
  pending = nullptr;
}

JMessageWin *MakeMessageWin(JWindow *parent, JArgList *list) {
  auto *mw = new JMessageWin;
  mw->init(parent, list);
  return mw;
}

void JMessageWin::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_DEFAULT_SHADOW_STYLE)
      shadowStyle = list->val(i);
    else if (id == WA_FONT)
      font = list->val(i);
  }
}

void JMessageWin::init(JWindow *parent, JArgList *list) {
  JForm::init(parent, list);
  JArgList attributes;
  attributes.add(WA_SHADOW_STYLE, static_cast<short>(shadowStyle));
  attributes.add(WA_FONT, font);
  if (shadowStyle == 0) attributes.add(WA_ALIGN_X, 1);
  JProgressBar *first = MakeProgressBar(this, &attributes);
  // The first field fills the whole form; each field added at a side later takes room from it.
  attachForm(first, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  {
    JMutex hold(&lock);
    fields.add(first);
  }
  // innerLeft is the left-hand field nearest the first one, and outerRight the field at the right
  // edge. Both name the first field until a side gets its own.
  innerLeft = outerRight = first;
}

// Left fields are added inwards and right fields outwards. Adding A and B on the left, then C and
// D on the right, shows A, B, first, C, D. The index returned follows the order of adding, not the
// place on screen.
int JMessageWin::add(int chars, AttachSide side) {
  if (Absent(this) || fields.count == 0) return -1;
  JArgList attributes;
  attributes.add(WA_SHADOW_STYLE, static_cast<short>(10));
  attributes.add(WA_FIELD_WIDTH, chars);
  attributes.add(WA_FONT, font);
  JProgressBar *added = MakeProgressBar(this, &attributes);
  int index;
  {
    JMutex hold(&lock);
    index = fields.count;
    fields.add(added);
  }
  attachForm(added, SIDE_TOP, SIDE_BOTTOM);
  JProgressBar *first = fields[0];
  if (side == SIDE_LEFT) {
    if (innerLeft == first) {
      attachForm(added, SIDE_LEFT);
    } else {
      attach(added, SIDE_LEFT, innerLeft);
      attachOff(added, SIDE_LEFT, 2);
    }
    attach(first, SIDE_LEFT, added);
    attachOff(first, SIDE_LEFT, 2);
    innerLeft = added;
  } else if (side == SIDE_RIGHT) {
    // The new field takes the form's edge, and the one that held it now ends at the new field.
    attachForm(added, SIDE_RIGHT);
    attach(outerRight, SIDE_RIGHT, added);
    attachOff(outerRight, SIDE_RIGHT, 2);
    outerRight = added;
  }
  // A field added to a window already laid out shows at once.
  if (width() > 0 && height() > 0) configure(false);
  return index;
}

int JMessageWin::numFields() {
  if (Absent(this)) return 0;
  JMutex hold(&lock);
  return fields.count;
}

JProgressBar *JMessageWin::field(int index) {
  if (Absent(this)) return nullptr;
  JMutex hold(&lock);
  return index >= 0 && index < fields.count ? fields[index] : nullptr;
}

void JMessageWin::_wprintf(int index, COLORREF text, COLORREF face, char const *format, va_list args) {
  if (Absent(this)) return;
  JString line;
  line._vsprint(format, args);
  writeLine(index, text, face, line);
}

void JMessageWin::wprintf(int index, COLORREF text, COLORREF face, char const *format, ...) {
  if (Absent(this)) return;
  va_list args;
  va_start(args, format);
  _wprintf(index, text, face, format, args);
  va_end(args);
}

void JMessageWin::writeLine(int index, COLORREF text, COLORREF face, JString const &line) {
  if (Absent(this)) return;
  Pending p = {false, index, text, face, line, 0};
  if (!onOwnThread()) {
    handOver(p);
    return;
  }
  applyPending(); // older lines from other threads first
  apply(p);
}

void JMessageWin::showProgress(int index, double value) {
  if (Absent(this)) return;
  Pending p = {true, index, 0, 0, JString(), value};
  if (!onOwnThread()) {
    handOver(p);
    return;
  }
  applyPending();
  apply(p);
}

int JMessageWin::getMessageLength(int index) {
  if (Absent(this)) return -1;
  JMutex hold(&lock);
  if (index < 0 || index >= fields.count) return -1;
  return fields[index]->getTextLength();
}

// False as well while there is no window; handOver then drops the output, so nothing written that
// early is kept.
bool JMessageWin::onOwnThread() const {
  HWND h = getWindow();
  return h && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId();
}

void JMessageWin::handOver(Pending const &p) {
  HWND h = getWindow();
  if (!h) return;
  {
    // The entry is queued before the message is posted, so the window's thread finds it when the
    // message arrives. One message may apply several entries, and later ones then find the queue
    // empty.
    JMutex hold(&lock);
    pending->items.push_back(p);
  }
  // Only a post: the writing thread never waits for the user-interface thread.
  PostMessageW(h, PendingOutputMessage(), 0, 0);
}

void JMessageWin::applyPending() {
  std::deque<Pending> waiting;
  {
    JMutex hold(&lock);
    // Taking the whole queue in one swap keeps the lock short, and other threads can go on
    // queueing while the entries are drawn.
    waiting.swap(pending->items);
  }
  for (Pending const &p : waiting) apply(p);
}

void JMessageWin::apply(Pending const &p) {
  JMutex hold(&lock);
  // The index is checked only here, so a bad one is dropped silently, whichever thread wrote it.
  if (p.index < 0 || p.index >= fields.count) return;
  JProgressBar *f = fields[p.index];
  if (p.progress) {
    f->setValue(p.value);
    return;
  }
  COLORREF text = p.text, face = p.face;
  // Two zeros ask for the standard button colours, so black on black cannot be had.
  if (text == 0 && face == 0) {
    face = BUTTON_FACE_COLOR;
    text = BUTTON_TEXT_COLOR;
  }
  if (face != f->getBackground()) f->setBackground(face, true);
  f->setForeground(text);
  f->showText(p.line);
}

LRESULT JMessageWin::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // The number is known only at run time, so it could not be a case label.
  if (message == PendingOutputMessage()) {
    applyPending();
    return 0;
  }
  return JForm::defMsgHandler(message, wParam, lParam);
}

// The window core writes through these.
void MessageWinWrite(JMessageWin *mw, int field, COLORREF text, COLORREF face, JString const &line) {
  if (mw) mw->writeLine(field, text, face, line);
}

void MessageWinProgress(JMessageWin *mw, int field, double value) {
  if (mw) mw->showProgress(field, value);
}

int MessageWinLength(JMessageWin *mw, int field) { return mw ? mw->getMessageLength(field) : -1; }
