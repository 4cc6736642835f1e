/*
 * Brings function calls onto one thread. attach creates a message-only window there; from then on,
 * call runs a function at once on that thread, or queues it under the lock and posts a message
 * that makes windowProc drain the queue through runQueued. Before attach, calls run directly on
 * whichever thread makes them, so attach has to come before other threads start calling.
 */
#include <kitsupport/uicalls.h>

namespace {
UINT const RUN_QUEUED = WM_APP + 7;
}

UiCalls::UiCalls(wchar_t const *className) : class_name(className) {}

UiCalls::~UiCalls() {
  if (window) DestroyWindow(window);
}

void UiCalls::attach() {
  if (window) return;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &UiCalls::windowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = class_name;
  RegisterClassW(&wc);
  window = CreateWindowW(class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ui_thread = GetCurrentThreadId();
}

bool UiCalls::onUiThread() const { return !window || GetCurrentThreadId() == ui_thread; }

void UiCalls::call(void const *owner, std::function<void()> fn, bool later) {
  if (onUiThread() && !(later && window)) {
    fn();
    return;
  }
  std::lock_guard<std::mutex> hold(lock);
  bool wasEmpty = queue.empty();
  queue.push_back({owner, std::move(fn)});
  // One message serves the whole queue, because runQueued goes on until it is empty.
  if (wasEmpty) PostMessageW(window, RUN_QUEUED, 0, 0);
}

void UiCalls::cancel(void const *owner) {
  std::lock_guard<std::mutex> hold(lock);
  std::vector<Pending> kept;
  for (Pending &p : queue)
    if (p.owner != owner) kept.push_back(std::move(p));
  queue.swap(kept);
}

void UiCalls::runQueued() {
  for (;;) {
    Pending next;
    {
      std::lock_guard<std::mutex> hold(lock);
      if (queue.empty()) return;
      next = std::move(queue.front());
      queue.erase(queue.begin());
    }
    // Runs with the lock released, so the function may itself use call or cancel without deadlock.
    next.fn();
  }
}

LRESULT CALLBACK UiCalls::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == RUN_QUEUED) {
    auto *self = reinterpret_cast<UiCalls *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) self->runQueued();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}
