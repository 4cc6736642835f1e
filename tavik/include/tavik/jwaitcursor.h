// JWaitCursor: the hourglass for a long operation. Windows of the toolkit show
// it in place of their own cursor while any wait cursor of the process runs.
#pragma once
#include <tavik/tavik.h>

class TAVIK_API JWaitCursor {
public:
  explicit JWaitCursor(bool start = true);
  // Copies take the flag; a copy that waits holds a count of its own, so that
  // every waiting object gives back exactly what it took.
  JWaitCursor(JWaitCursor const &src);
  JWaitCursor &operator=(JWaitCursor const &src);
  ~JWaitCursor();

  void startWait();
  bool isWaiting() const { return waiting; }

  static void setCursor();
  static bool usingWaitCursor() { return wait_count > 0; }

private:
  bool waiting;
  static int wait_count;

  void stopWait();
};
