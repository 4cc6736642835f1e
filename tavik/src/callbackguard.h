// Code that Windows calls back (the window procedure, the timer procedure)
// must not let an exception unwind into the system's frames: it is caught at
// the border, shown once and logged, and the program goes on.
#pragma once
#include <tavik/jexception.h>
#include <exception>

// Shows the failure with the sentence (a format taking one unsigned value).
void ReportCallbackFailure(TavikException const &e, char const *sentence, unsigned value);

template <class Body> void GuardCallback(char const *sentence, unsigned value, Body &&body) {
  try {
    body();
  } catch (TavikException const &e) {
    ReportCallbackFailure(e, sentence, value);
  } catch (std::exception const &e) {
    ReportCallbackFailure(TavikException(1, "%s", e.what()), sentence, value);
  } catch (...) {
    ReportCallbackFailure(TavikException(1, "Unknown exception."), sentence, value);
  }
}
