/*
 * Turns a failed socket call into an exception that holds the WinSock error code and a formatted
 * message, and later into text for the log and the user. The constructors that take a socket or
 * datagram also disconnect or release it, so the connection is gone by the time a handler runs. An
 * error code of 0 means there is no WinSock error to name, and the texts then leave the name out.
 */
#include <socket/jsocket.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jwindow.h>
#include <cstdarg>
#include <cstdio>

namespace {
ERRCODE const SOCKET_ERROR_CODE(13, 1000);
}

JSocketException::JSocketException() : error(0), text() {}

JSocketException::JSocketException(JSocket &socket, char const *fmt, ...) : error(0), text() {
  record();
  socket.disconnectHost();
  va_list args;
  va_start(args, fmt);
  format(fmt, args);
  va_end(args);
}

JSocketException::JSocketException(JDatagram &datagram, char const *fmt, ...) : error(0), text() {
  record();
  datagram.release();
  va_list args;
  va_start(args, fmt);
  format(fmt, args);
  va_end(args);
}

JSocketException::~JSocketException() {}

// The error belongs to the call that failed on this thread; it is taken
// before closing the socket can change it, and cleared for the next one.
void JSocketException::record() {
  error = WSAGetLastError();
  WSASetLastError(0);
}

void JSocketException::format(char const *fmt, va_list args) {
  // A message longer than text is cut to fit, and the last byte is kept for the terminator.
  vsnprintf(text, sizeof text, fmt, args);
  text[sizeof text - 1] = 0;
}

JString JSocketException::getErrorText() const {
  JString s;
  if (error != 0) {
    JString name = getErrString(error);
    s.set("JSocket Error: %s %U", text, static_cast<wchar_t const *>(name));
  } else {
    s.set("Error: %s", text);
  }
  return s;
}

void JSocketException::showError(JWindow *window, char const *context) {
  JString s;
  if (error != 0) {
    JString name = getErrString(error);
    s.set("JSocket Error: %s %s %U", context, text, static_cast<wchar_t const *>(name));
  } else {
    s.set("Error: %s %s", context, text);
  }
  LogPrintf("%S\n", &s);
  // The given window goes first and the application stands in for it; with neither, the log line
  // is the only trace.
  if (window)
    window->err_printf(SOCKET_ERROR_CODE, "%S", &s);
  else if (App)
    App->err_printf(SOCKET_ERROR_CODE, "%S", &s);
}
