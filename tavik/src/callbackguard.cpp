#include "callbackguard.h"
#include <tavik/jdebug.h>

namespace {
bool reporting; // the box runs its own loop, which may fail again
} // namespace

void ReportCallbackFailure(TavikException const &e, char const *sentence, unsigned value) {
  if (reporting) {
    JString what;
    what.set(sentence, value);
    LogPrintf("%S: %S\n", &what, &e.text);
    return;
  }
  reporting = true;
  e.popupMessage(ERRCODE(1, 0), sentence, value);
  reporting = false;
}
