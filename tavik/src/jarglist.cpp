/*
 * Keeps a small fixed array of id and value pairs, searched from the front, and moves several
 * windows in one step. A JDeferPos collects the changes that its move, resize and show methods
 * pass to defer, and endDefer applies them together. The destructor calls endDefer too, so the
 * changes take effect at the latest when the object leaves its scope.
 */
#include <tavik/jarglist.h>
#include <tavik/jwindow.h>

int JArgList::add(int id, JArgVal const &value) {
  // No caller comes near the limit; a full list refuses rather than overflow.
  if (count >= MAX_ARGS) return -1;
  args[count].id = id;
  args[count].val = value;
  return count++;
}

int JArgList::set(int id, int value) {
  // Removing first frees the slot, so an id already present can be replaced even in a full list.
  // The pair then stands at the end, under a new index.
  removeAttrib(id);
  return add(id, value);
}

void JArgList::removeAttrib(int id) {
  for (int i = 0; i < count; ++i)
    if (args[i].id == id) {
      removeArg(i);
      return;
    }
}

void JArgList::removeArg(int index) {
  if (index < 0 || index >= count) return;
  for (int i = index; i + 1 < count; ++i) args[i] = args[i + 1];
  --count;
}

bool JArgList::isSet(int id) const {
  for (int i = 0; i < count; ++i)
    if (args[i].id == id) return true;
  return false;
}

namespace {
int nextAttrib; // zero before any constructor of the process runs
} // namespace

int GetUniqueAttrib() { return nextAttrib++; }

int DeferBatchSize(int numChild) { return numChild > 5 ? numChild : 5; }

JDeferPos::JDeferPos(JWindow *parent) : hdwp(nullptr) { beginDefer(parent); }

JDeferPos::~JDeferPos() { endDefer(); }

void JDeferPos::beginDefer(JWindow *parent) {
  if (!parent) return;
  endDefer();
  hdwp = BeginDeferWindowPos(DeferBatchSize(parent->numChild()));
}

// A window without a native window would make the whole batch fail.
void JDeferPos::defer(JWindow *w, int x, int y, int width, int height, UINT flags) {
  if (!w || !w->getWindow() || !hdwp) return;
  // The system may hand back another handle, so the result must be kept. After a failure it is
  // null and later moves are ignored.
  hdwp = DeferWindowPos(hdwp, w->getWindow(), nullptr, x, y, width, height,
                        flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void JDeferPos::move(JWindow *w, int x, int y, int width, int height) { defer(w, x, y, width, height, 0); }

void JDeferPos::move(JWindow *w, int x, int y) { defer(w, x, y, 0, 0, SWP_NOSIZE); }

void JDeferPos::resize(JWindow *w, int width, int height) { defer(w, 0, 0, width, height, SWP_NOMOVE); }

void JDeferPos::move(JWindow *w, DCRect const &r) {
  // An empty rectangle hides the window and leaves its place and size alone.
  if (r.width > 0 && r.height > 0)
    defer(w, r.x, r.y, r.width, r.height, SWP_SHOWWINDOW);
  else
    defer(w, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
}

void JDeferPos::show(JWindow *w, bool shown) {
  defer(w, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void JDeferPos::endDefer() {
  if (!hdwp) return;
  EndDeferWindowPos(hdwp);
  hdwp = nullptr;
}
