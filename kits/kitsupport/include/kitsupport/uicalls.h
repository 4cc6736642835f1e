// Calls handed to the user-interface thread: a kit's drivers work on other
// threads too, but the host is only ever called on the thread that made the
// drivers. A message-only window of that thread runs the queued calls in order.
#pragma once
#include <functional>
#include <mutex>
#include <vector>
#include <windows.h>

class UiCalls {
public:
  explicit UiCalls(wchar_t const *className);
  ~UiCalls();
  UiCalls(UiCalls const &) = delete;
  UiCalls &operator=(UiCalls const &) = delete;

  // The calling thread becomes the user-interface thread (once: the first caller).
  void attach();
  bool onUiThread() const;
  // Runs the call now on the user-interface thread (unless `later`), else
  // queues it for that thread. Calls queued for an owner are dropped when the owner goes.
  void call(void const *owner, std::function<void()> fn, bool later = false);
  void cancel(void const *owner);
  // Runs what is queued (also done by the window when its message arrives).
  void runQueued();

private:
  struct Pending {
    void const *owner;
    std::function<void()> fn;
  };
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  wchar_t const *class_name;
  HWND window = nullptr;
  DWORD ui_thread = 0;
  std::mutex lock;
  std::vector<Pending> queue;
};
