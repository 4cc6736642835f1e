// TCP and UDP sockets over WinSock 2, and the one exception of every socket
// failure. Every operation blocks and reports failure by throwing
// JSocketException, which closes the socket before it leaves the library:
// after a failure the socket is closed, and a caller that needs it again
// connects or opens it anew. Neither class is copied while open: copying is
// refused, moving hands the handle over.
#pragma once
#include <socket/socket.h>
#include <tavik/jstring.h>

class JWindow;
class JSocket;
class JDatagram;

// The socket notification message that WSAAsyncSelect posts (the toolkit's SocketEvent).
UINT const JSOCKET_EVENT_MSG = 0x8001;

// Send and receive time-out of every TCP connection, in milliseconds. A
// whole message (sread) must also arrive within it, counted from its first byte.
int const JSOCKET_TIMEOUT_MS = 2000;
// A connection is made within this time or fails ("connect", WSAETIMEDOUT).
int const JSOCKET_CONNECT_TIMEOUT_MS = 5000;

class SOCKET_API JSocketException {
public:
  // Error 0 and an empty text.
  JSocketException();
  // Records the calling thread's last WinSock error and resets it, closes the
  // socket, and formats the text (narrow printf, at most 1023 characters).
  JSocketException(JSocket &socket, char const *format, ...);
  JSocketException(JDatagram &datagram, char const *format, ...);
  JSocketException(JSocketException const &src) = default;
  JSocketException &operator=(JSocketException const &src) = default;
  virtual ~JSocketException();
  // "JSocket Error: <context> <text> <error name>" (or "Error: <context> <text>"
  // for error 0) to the log and, as error 13-1000, to the window's message
  // area (the main window's when the window is null).
  virtual void showError(JWindow *window, char const *context);

  // "JSocket Error: <text> <error name>", or "Error: <text>" for error 0.
  JString getErrorText() const;
  int getError() const { return error; }
  char const *getText() const { return text; }

  // WinSock's symbolic name of an error number ("WSAETIMEDOUT"), or the
  // number in lower-case hexadecimal when it has none.
  static JString getErrString(int code);

protected:
  int error;
  char text[1024];

  void record();
  void format(char const *fmt, va_list args);
};

// The deadline of one message read in pieces (JSocket::recvWithin): none
// until its first byte came, then JSOCKET_TIMEOUT_MS after it.
struct JSocketDeadline {
  bool started = false;
  DWORD at = 0; // tick count
};

// A blocking TCP socket, used as a client (it can also listen and accept).
class SOCKET_API JSocket {
public:
  explicit JSocket(SOCKET sid = INVALID_SOCKET);
  ~JSocket();
  JSocket(JSocket const &) = delete;
  JSocket &operator=(JSocket const &) = delete;
  JSocket(JSocket &&src) noexcept;
  JSocket &operator=(JSocket &&src) noexcept;

  SOCKET getSid() const { return sid; }
  bool isOpen() const { return sid != INVALID_SOCKET; }

  // A dotted address text: 0.0.0.0 and texts that are no address throw "inet_addr".
  void connectHost(char const *address, int port, int sendKB, int recvKB);
  // Closes any connection, then a new stream socket with the time-outs and
  // buffer sizes set, connected to the address (network byte order) within
  // JSOCKET_CONNECT_TIMEOUT_MS.
  void connectHost(in_addr address, int port, int sendKB, int recvKB);
  // Shuts down and closes an open socket; reports nothing.
  void disconnectHost();
  // From another thread: a call blocked on this socket (connect, a receive,
  // a send, a wait) fails at once on its own thread, which closes the socket
  // there as every failure does. A call made after it blocks as usual. The
  // socket may not be moved meanwhile.
  void interrupt();

  void setTimeout(int ms, int option);
  // Raises the buffer (SO_SNDBUF or SO_RCVBUF) to max(kb, 4) KB; never lowers it.
  void setSocketSize(int kb, int option);
  void setSocketSize(int kb);

  // Exactly length bytes, in as many calls as it takes. sread waits for the
  // first byte as long as a receive does; the rest must follow within
  // JSOCKET_TIMEOUT_MS of it ("recv", WSAETIMEDOUT), however the peer drips it.
  int swrite(void const *data, int length, int flags = 0);
  int sread(void *buffer, int length, int flags = 0);
  // One call each; 0 (the peer closed) counts as a failure.
  int send(void const *data, int length, int flags = 0);
  int recv(void *buffer, int length, int flags = 0);
  // One receive of a message whose end the caller finds: the first waits as
  // a receive does and starts the deadline; later ones wait only until it
  // ("recv", WSAETIMEDOUT), so a dripping peer cannot hold the caller.
  int recvWithin(void *buffer, int length, JSocketDeadline &deadline, int flags = 0);
  // Reads and drops what waits; a peer that keeps sending fails it after
  // JSOCKET_TIMEOUT_MS ("recv", WSAETIMEDOUT).
  void discardWaiting();

  // True when data can be read within ms (negative: no limit; 0: a poll).
  bool waitForInput(double ms);
  int getBytesAvail();
  bool hasData() { return getBytesAvail() != 0; }

  // Listens on every local address at the port (backlog 5); with a window,
  // WinSock posts JSOCKET_EVENT_MSG to it for the events of the mask.
  void listen(int port);
  void listen(JWindow *window, int port, long mask);
  // Takes one connection of the listening socket, blocking and without the
  // listener's notifications; a connection held before is closed first.
  void accept(SOCKET listening);
  void accept(JSocket &listening);

private:
  SOCKET sid;

  void makeStream();
  void setHandle(SOCKET s);
  void setBlocking(bool on);
  void connectWithin(sockaddr_in const &to, int ms);
  void bindAny(int port);
};

// A UDP socket with a stored destination, for broadcasts and single datagrams.
class SOCKET_API JDatagram {
public:
  // Owns the handle only when constructed without one.
  explicit JDatagram(SOCKET sid = INVALID_SOCKET);
  ~JDatagram();
  JDatagram(JDatagram const &) = delete;
  JDatagram &operator=(JDatagram const &) = delete;
  JDatagram(JDatagram &&src) noexcept;
  JDatagram &operator=(JDatagram &&src) noexcept;

  SOCKET getSid() const { return sid; }
  bool isOpen() const { return sid != INVALID_SOCKET; }
  sockaddr_in const &getDestination() const { return destination; }
  int getPort() const { return port; }

  void open();
  // The destination is taken as given (inet_addr, unchecked).
  void open(char const *address, int port);
  // Bound to every local address at the port, sending to 255.255.255.255 at it.
  void createBroadcast(int port);
  void close();

  int sendTo(void const *data, int length);
  int sendTo(char const *address, int port, void const *data, int length);
  int recvFrom(void *buffer, int size, int flags, sockaddr *from, int *fromLength);
  // The select count: 0 when nothing came within ms (negative: no limit).
  int readSelect(int ms);
  void asyncSelect(JWindow *window, long mask);

private:
  friend class JSocketException;
  bool owner;
  SOCKET sid;
  sockaddr_in destination;
  int port;

  // Closes without reporting (for the exception).
  void release();
};

// The select time-out of a wait of ms milliseconds: whole seconds and the
// remaining microseconds (0 to 999999); fractions of a microsecond are dropped.
SOCKET_API timeval SelectTimeout(double ms);

// The first address of the host's name whose first octet is not 127, dotted;
// empty when there is none.
SOCKET_API JString GetLocalIP();
// True when the text converts to an address other than 0.0.0.0 and 255.255.255.255.
SOCKET_API bool IsValidIPAddress(char const *address);
