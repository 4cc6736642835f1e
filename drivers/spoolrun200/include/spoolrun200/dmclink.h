// The link to the 200-series pusher's motion controller: two TCP connections
// (commands and their responses; messages the controller sends by itself)
// and one lock that keeps every exchange whole. Everything blocks; network
// failures leave as JSocketException (closing the connection concerned),
// refusals of the controller as DMCException (keeping both connections).
#pragma once
#include <socket/jsocket.h>
#include <tavik/jdebug.h>
#include <tavik/jfile.h>
#include <string>
#include <vector>

// What the controller refused.
class DMCException : public JSocketException {
public:
  enum Code { DMCERROR_NONE = 0, DMCERROR_COMMAND = -1, DMCERROR_DOWNLOAD = -2, DMCERROR_ARGUMENT = -3 };

  // The text becomes "SpoolRun Error: <message> <code name>" ("SpoolRun
  // Error: <message>" for code 0); the WinSock error is 0 and no connection closes.
  DMCException(int code, char const *format, ...);
  DMCException(DMCException const &src) = default;
  DMCException &operator=(DMCException const &src) = default;
  ~DMCException() override;
  // "JSocket Error: <context> <text> <code name>" (or "Error: <context>
  // <text>" for code 0) to the log and, as error 18-1003, to the window's
  // message area (the main window's when the window is null).
  void showError(JWindow *window, char const *context) override;

  int getCode() const { return code; }
  static char const *CodeName(int code);

private:
  int code;
};

// The controller's answers and what the link sends, as plain functions.
namespace dmc {

// The longest command line the link takes, without its ending CR.
int const MAX_COMMAND = 126;
// The longest line of a program file.
int const MAX_PROGRAM_LINE = 1022;

// The line as sent: a CR appended unless it ends in CR or ";".
std::string CommandLine(char const *line);
// How many answers a sent line brings: one per ";" and CR, one less when it
// begins with "DL", "UL", "LS", a digit or "-" (downloads and array data).
int ExpectedResponses(std::string const &line);
// A program line as downloaded: cut at "//" and at "REM" followed by white
// space, trimmed; empty when nothing is left (the line is not sent).
std::string ProgramLine(std::string const &raw);
// Answers: a number, optional white space and then ":".
bool ScanInt(char const *answer, int *value);
bool ScanFloat(char const *answer, float *value);
// "MG _XQn" answered -1: the thread runs no program.
bool ThreadIdle(char const *answer);
// The handle letter of a "WH" answer ("IH" and a letter); 0 when it is none.
char HandleOf(char const *answer);

} // namespace dmc

// The lines of a controller program file as they are downloaded (remarks cut,
// empty lines left out), each with the number it is sent under.
class ProgramReader {
public:
  // Opens the file as text; the toolkit's failures leave as TavikException.
  explicit ProgramReader(JString const &path);
  // The next line to send; false at the end of the file.
  bool next(std::string &line);
  int lineNumber() const { return sent; }
  // The file's whole path.
  JString const &path() const { return file.getPath(); }

private:
  JFile file;
  int sent = 0;
};

class DmcLink {
public:
  DmcLink();
  ~DmcLink();
  DmcLink(DmcLink const &) = delete;
  DmcLink &operator=(DmcLink const &) = delete;

  bool isConnected() const { return commandSocket.isOpen() && unsolicitedSocket.isOpen(); }
  JSocket &commands() { return commandSocket; }
  JSocket &unsolicited() { return unsolicitedSocket; }

  // The handshake: both connections, "WH" on the unsolicited one, "CF" with
  // its handle letter, the break, both drained, "EO0".
  void connect(char const *address);
  void disconnect();
  // Sends the line on the connection and collects its answers into the
  // response buffer (NUL-ended); a refusal throws DMCException -1 once all
  // answers have come.
  void command(JSocket &socket, char const *line, char *response, int size);
  void command(char const *line, char *response, int size) { command(commandSocket, line, response, size); }
  // The handle letter of the unsolicited connection.
  char whichHandle();
  // Drops what waits on the connection.
  void drain(JSocket &socket);
  // One urgent byte "\" on the command connection.
  void sendBreak();
  // What waits on the unsolicited connection, up to a line's end; false when
  // nothing waits (or the command connection is closed while it is open).
  bool readUnsolicited(char *buffer, int size);
  // Downloads a controller program file.
  void download(JString const &path);
  // The values into the controller's array (elements 0 to n - 1), ended by Ctrl-Z.
  void downloadArray(char const *name, int const *values, int n);
  // Asks until the controller thread runs no program: at most max(ms / 10, 1) times, 10 ms apart.
  bool waitThread(int thread, int ms);

private:
  JSocket commandSocket;     // TCP 5000
  JSocket unsolicitedSocket; // TCP 5005
  JMutex lock;               // re-entrant: the handshake and the download command under it

  void sendLine(std::string const &line);
};
