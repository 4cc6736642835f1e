// The simulator frame, natively: its command line, faults, control lines and
// transcript as plain code; then the frame's test device (simecho) as a
// process on loopback: pid file, several connections at once, the control
// port, faults on the wire, the transcript file, the end by signal and by
// idle time; and the fixture scripts that start and stop a simulator.
#include <simframe/control.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace simframe;

namespace {

// ---------------------------------------------------------------- plain code

TEST(SimOptions, CommandLines) {
  // Every row is parsed into fresh Options and its error text is compared whole, so rewording a
  // message in ParseOptions fails here. The accepted row must leave the error empty.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    char const *error;
  } const cases[] = {
      {{"--address", "127.1.2.3", "--port", "23=2323", "--control", "40000", "--idle-exit", "5"}, true, ""},
      {{"--port", "23=2323"}, false, "--address is required"},
      {{"--address", "10.0.0.1"}, false, "not a loopback address: 10.0.0.1"},
      {{"--address", "127.0.0"}, false, "not a loopback address: 127.0.0"},
      {{"--address", "127.0.0.1", "--port", "23"}, false, "not a port mapping (DEVICE=BOUND): 23"},
      {{"--address", "127.0.0.1", "--port", "23=70000"}, false, "not a port mapping (DEVICE=BOUND): 23=70000"},
      {{"--address", "127.0.0.1", "--idle-exit", "0"}, false, "not a number of seconds: 0"},
      {{"--address", "127.0.0.1", "--bogus", "1"}, false, "unknown option --bogus"},
      {{"--address"}, false, "missing value of --address"},
  };
  for (Case const &c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(c.ok, ParseOptions(c.args, o, error)) << c.args[0];
    EXPECT_EQ(c.error, error);
    if (c.ok) {
      // Device port 23 was mapped to 2323. Port 57619 has no mapping, so boundPort gives back the
      // device's own number.
      EXPECT_EQ(2323, o.boundPort(23));
      EXPECT_EQ(57619, o.boundPort(57619));
      EXPECT_EQ(40000, o.controlPort);
      EXPECT_EQ(5, o.idleSeconds);
    }
  }
  // With the address as the only option, the control port and the idle time of 600 seconds have to
  // come from the defaults.
  Options defaults;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--address", "127.0.0.5"}, defaults, error));
  EXPECT_EQ(DEFAULT_CONTROL_PORT, defaults.controlPort);
  EXPECT_EQ(600, defaults.idleSeconds);
}

// The length comes from strlen, so the terminating zero is left out and a text with a zero byte
// inside would be cut there.
std::vector<uint8_t> Bytes(char const *text) { return std::vector<uint8_t>(text, text + strlen(text)); }

// ASSERT_TRUE needs a function returning void and leaves only this helper: after a line that does
// not parse, the failure is recorded and the calling test goes on without that fault.
void AddFault(Faults &faults, std::string const &line) {
  Fault f;
  std::string error;
  ASSERT_TRUE(ParseFault(SplitWords(line), f, error)) << line << ": " << error;
  faults.add(f);
}

TEST(SimFaults, ShapeMessagesOutForTheirCountAndPort) {
  Faults faults;
  AddFault(faults, "fault size 4 port=9");
  AddFault(faults, "fault wrong 1 ffee count=2");
  AddFault(faults, "fault delay 250 count=0");
  // On port 7 the size fault does not apply. The wrong fault lays ff ee over the bytes from offset
  // 1, turning "abcdef" into a, ff, ee, d, e, f, and has one of its two messages left.
  Shaped a = faults.shape(7, Bytes("abcdef"));
  EXPECT_EQ(std::vector<uint8_t>({'a', 0xff, 0xee, 'd', 'e', 'f'}), a.bytes);
  EXPECT_EQ(250, a.delayMs);
  // Port 9 gets both faults: the size fault cuts six bytes to four and the wrong fault spends its
  // second message. A fault without count= serves one message, which is why the next message
  // passes unchanged.
  Shaped b = faults.shape(9, Bytes("abcdef"));
  EXPECT_EQ(std::vector<uint8_t>({'a', 0xff, 0xee, 'd'}), b.bytes) << "size only on its port, wrong for two messages";
  Shaped c = faults.shape(9, Bytes("ab"));
  EXPECT_EQ(Bytes("ab"), c.bytes) << "both used up";
  EXPECT_EQ(250, c.delayMs) << "count=0 holds until reset";
  // The size fault also lengthens: two bytes asked to be six get four zero bytes at the end.
  AddFault(faults, "fault size 6");
  EXPECT_EQ(std::vector<uint8_t>({'a', 'b', 0, 0, 0, 0}), faults.shape(7, Bytes("ab")).bytes) << "padded";
  // The close fault lets half of the message out, three bytes of six, and asks for the connection
  // to be closed after them.
  AddFault(faults, "fault close");
  Shaped d = faults.shape(7, Bytes("abcdef"));
  EXPECT_EQ(Bytes("abc"), d.bytes);
  EXPECT_TRUE(d.closeAfter);
  // The delay with count=0 is still in force here, so the zero delay afterwards shows that clear()
  // drops unlimited faults as well.
  faults.clear();
  Shaped e = faults.shape(7, Bytes("abcdef"));
  EXPECT_EQ(0, e.delayMs);
  EXPECT_FALSE(e.closeAfter);
}

TEST(SimFaults, DripAndFloodShapeTheirMessagesOnly) {
  Faults faults;
  AddFault(faults, "fault drip 40 port=7");
  // after=1 lets one message on port 9 pass before the flood takes effect, so the second message
  // there is flooded and the third is plain again.
  AddFault(faults, "fault flood port=9 after=1");
  EXPECT_FALSE(faults.shape(9, Bytes("abc")).flood) << "the first message goes out as it is";
  Shaped a = faults.shape(7, Bytes("abc"));
  EXPECT_EQ(40, a.dripMs);
  EXPECT_FALSE(a.flood);
  EXPECT_EQ(Bytes("abc"), a.bytes);
  Shaped b = faults.shape(9, Bytes("abc"));
  EXPECT_EQ(0, b.dripMs);
  EXPECT_TRUE(b.flood);
  Shaped c = faults.shape(9, Bytes("abc"));
  EXPECT_FALSE(c.flood) << "one message, as counted";
  EXPECT_EQ(0, faults.shape(7, Bytes("abc")).dripMs);
}

TEST(SimFaults, StallsHoldTheirPortForTheirTimeOrUntilReset) {
  Faults faults;
  // An output of stalled(): the time at which the stall ends, or time_point::max() for a stall
  // that was given no time.
  Clock::time_point until;
  EXPECT_FALSE(faults.stalled(7, until));
  AddFault(faults, "fault stall 100 port=7");
  EXPECT_TRUE(faults.stalled(7, until));
  EXPECT_FALSE(faults.stalled(9, until));
  // The stall lasts 100 ms and must have run out by itself after 120 ms. A shorter sleep would
  // race with its end.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_FALSE(faults.stalled(7, until));
  AddFault(faults, "fault stall");
  ASSERT_TRUE(faults.stalled(9, until));
  EXPECT_EQ(Clock::time_point::max(), until);
  faults.clear();
  EXPECT_FALSE(faults.stalled(9, until));
}

TEST(SimFaults, BadFaultsAreRefusedWithTheirReason) {
  // "zz" has no hexadecimal digits, while "abc" has an odd number of them and so makes no whole
  // bytes. A negative count is refused, though count=0 is valid and means no limit.
  struct Case {
    char const *line, *error;
  } const cases[] = {
      {"fault", "fault needs a kind"},
      {"fault melt", "unknown fault melt"},
      {"fault size", "wrong number of arguments of fault size"},
      {"fault size x", "not a number: x"},
      {"fault wrong 3 zz", "not hexadecimal bytes: zz"},
      {"fault wrong 3 abc", "not hexadecimal bytes: abc"},
      {"fault delay 5 count=-1", "bad count=-1"},
      {"fault close port=70000", "bad port=70000"},
      {"fault close 5", "wrong number of arguments of fault close"},
      {"fault drip", "wrong number of arguments of fault drip"},
      {"fault flood 3", "wrong number of arguments of fault flood"},
      {"fault flood after=x", "bad after=x"},
  };
  for (Case const &c : cases) {
    Fault f;
    std::string error;
    EXPECT_FALSE(ParseFault(SplitWords(c.line), f, error)) << c.line;
    EXPECT_EQ(c.error, error);
  }
}

// Stands in for a simulator and records what the control lines ask of it. Its reset() only counts
// calls and leaves faults and log alone, so a test can tell that the call arrived. A false from
// deviceCommand() ends as "ERR unknown command".
class Target : public ControlTarget {
public:
  int resets = 0;
  Faults faultState;
  Transcript log;
  void reset() override { ++resets; }
  Faults &faults() override { return faultState; }
  Transcript &transcript() override { return log; }
  bool deviceCommand(std::vector<std::string> const &words, std::string &answer) override {
    if (words[0] != "hello") return false;
    answer = "OK hi";
    return true;
  }
  // Holds only the ports that were accepted, so a test can check that refused hold lines left
  // nothing behind.
  std::vector<int> held;
  bool holdConnections(int port) override {
    if (port != 23) return false;
    held.push_back(port);
    return true;
  }
};

TEST(SimControlLines, AnswersAndTranscript) {
  Target t;
  uint8_t const data[] = {0x41, 0x0d, 0x0a};
  t.log.record(23, "#1", "in", data, sizeof data);
  uint8_t const binary[] = {0x00, 0xff};
  t.log.record(23, "#1", "out", binary, sizeof binary);
  LineReader reader;
  std::vector<Line> lines;
  // Eight lines come out of this text: both CR LF and LF end a line, the empty line counts as one,
  // and the 5000 characters give a single line marked as too long instead of several pieces.
  std::string input = "transcript\r\nhello there\n\nreset\nfault stall 5\nmelt\n" + std::string(5000, 'x') +
                      "\nhello\n";
  reader.feed(input.data(), input.size(), lines);
  ASSERT_EQ(8u, lines.size());
  // The first answer line carries the number of entries, here "OK 2", and one line follows for
  // each. The bytes 41 0d 0a are shown in hexadecimal and as text with the line end escaped.
  std::vector<std::string> answer = RunControlLine(lines[0], t);
  ASSERT_EQ(3u, answer.size());
  EXPECT_EQ("OK 2", answer[0]);
  EXPECT_NE(std::string::npos, answer[1].find(" 23 #1 in 3 410d0a |A\\r\\n|")) << answer[1];
  EXPECT_NE(std::string::npos, answer[2].find(" 23 #1 out 2 00ff")) << answer[2];
  EXPECT_EQ(std::string::npos, answer[2].find('|')) << "binary has no text form";
  // The second word does not matter, because the target looks at the first one only.
  EXPECT_EQ(std::vector<std::string>{"OK hi"}, RunControlLine(lines[1], t));
  EXPECT_EQ(std::vector<std::string>{"ERR empty line"}, RunControlLine(lines[2], t));
  EXPECT_EQ(std::vector<std::string>{"OK"}, RunControlLine(lines[3], t));
  EXPECT_EQ(1, t.resets);
  EXPECT_EQ(std::vector<std::string>{"OK"}, RunControlLine(lines[4], t));
  EXPECT_EQ(std::vector<std::string>{"ERR unknown command melt"}, RunControlLine(lines[5], t));
  EXPECT_EQ(std::vector<std::string>{"ERR line too long"}, RunControlLine(lines[6], t));
  EXPECT_EQ(std::vector<std::string>{"OK hi"}, RunControlLine(lines[7], t)) << "the line after a long one";
}

TEST(SimControlLines, HoldNamesATcpPortOfTheDevice) {
  Target t;
  struct Case {
    char const *line;
    char const *answer;
  } const cases[] = {{"hold 23", "OK"}, {"hold 24", "ERR hold needs a TCP port of the device"},
                     {"hold", "ERR hold needs a TCP port of the device"},
                     {"hold x", "ERR hold needs a TCP port of the device"}};
  for (Case const &c : cases) {
    // The line is filled in by hand without a LineReader, so everything but its text keeps the
    // default value.
    Line line;
    line.text = c.line;
    EXPECT_EQ(std::vector<std::string>{c.answer}, RunControlLine(line, t)) << c.line;
  }
  EXPECT_EQ(std::vector<int>{23}, t.held);
}

// ---------------------------------------------------------------- the process

std::string Net() {
  // The first three numbers of an address, to which Echo adds a dot and its host number. A
  // variable that is set but empty counts as unset.
  char const *net = getenv("TOLVARAN_LOOPBACK_NET");
  return std::string(net && *net ? net : "127.0.99");
}

// LINES and UDP can share a number because TCP and UDP ports are separate spaces, and the one
// mapping of device port 7 serves both. Simulators running side by side can use these same ports
// since each has its own address.
int const CONTROL = 40000, LINES = 40007, FIXED = 40009, UDP = 40007;

// The condition is tried before the clock is looked at, so one that already holds succeeds
// whatever the bound. It is called every 10 ms or so and has to bear being repeated.
bool WaitFor(std::function<bool()> const &done, int boundMs = 10000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool Exists(std::string const &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A missing file reads as an empty string. Callers that wait for a file to fill, and Alive() for a
// process that is gone, depend on that.
std::string ReadFile(std::string const &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Folder {
public:
  Folder() {
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/simframe_test.XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

// A simecho process of the test.
class Echo {
public:
  std::string address;
  std::string pidFile, transcriptFile, logFile;
  // It is -1 before the fork and again once the process is reaped. The destructor tests for a
  // positive value because kill() with -1 would signal every process the user may signal.
  pid_t pid = -1;

  // Returns as soon as the child is forked, so a test calls ready() before it connects, or ended()
  // when the start is meant to fail. The extra arguments go last on the command line.
  Echo(Folder const &folder, int host, std::vector<std::string> extra = {}) {
    // Tests use different host numbers so that their simulators do not meet on one address. A test
    // repeats a number only to provoke a port conflict.
    address = Net() + "." + std::to_string(host);
    pidFile = folder.path + "/echo" + std::to_string(host) + ".pid";
    transcriptFile = folder.path + "/echo" + std::to_string(host) + ".transcript";
    logFile = folder.path + "/echo" + std::to_string(host) + ".log";
    std::vector<std::string> args = {SIMECHO,      "--address", address, "--port",     "7=" + std::to_string(LINES),
                                     "--port",     "9=" + std::to_string(FIXED), "--control", std::to_string(CONTROL),
                                     "--pid-file", pidFile,     "--transcript", transcriptFile};
    args.insert(args.end(), extra.begin(), extra.end());
    pid = fork();
    if (pid == 0) {
      // Opening with "w" empties the log once. The second open uses "a", since another "w" would
      // empty it again.
      freopen(logFile.c_str(), "w", stdout);
      freopen(logFile.c_str(), "a", stderr);
      // The pointers lead into the strings of args, which must stay unchanged until execv. The
      // null pointer marks the end of the list for execv.
      std::vector<char *> argv;
      for (std::string &a : args) argv.push_back(&a[0]);
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit leaves out the exit handlers and the buffered output
      // that the child inherited from the test process.
      _exit(127);
    }
  }
  ~Echo() {
    // ended() comes first because it may reap the process and set pid to -1. Otherwise the
    // blocking waitpid after SIGKILL makes sure that the process is gone, and its ports with it,
    // before the test goes on.
    if (pid > 0 && !ended()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Waiting for the end as well keeps a failed start from using up the whole ten seconds. Tests
  // connect right after this, so the simulator must write its pid file only once its ports are
  // open.
  bool ready() { return WaitFor([&] { return Exists(pidFile) || ended(); }) && Exists(pidFile); }
  // Reaps the process once it ended.
  bool ended() {
    if (pid <= 0) return true;
    int st = 0;
    // WNOHANG makes waitpid return 0 while the process runs. An end by signal is kept as 128 plus
    // its number, so SIGKILL (9) gives 137. Later calls return early because pid is -1 by then.
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      pid = -1;
      return true;
    }
    return false;
  }
  // Means something only after ended() has returned true; until then it is -1.
  int status = -1;
};

// Returns -1 when no connection is made. For SOCK_DGRAM, connect only sets the peer, so success
// does not show that anyone listens, but send and recv then work as on a stream.
int Connect(std::string const &address, int port, int proto = SOCK_STREAM) {
  int fd = socket(AF_INET, proto, 0);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &at.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
    close(fd);
    return -1;
  }
  timeval t = {5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  return fd;
}

// A partial send fails the test too. The size is cast to the signed type so that a -1 from send
// compares correctly.
void SendText(int fd, std::string const &text) { ASSERT_EQ(ssize_t(text.size()), send(fd, text.data(), text.size(), 0)); }

// What arrives within ms (until the peer closes); "<closed>" appended when it did.
std::string Receive(int fd, int ms, size_t want = 1 << 20) {
  // With want given, this returns as soon as that many bytes are in, possibly with more, as up to
  // 4096 are read at once. Without it the whole time is waited, which lets a test show that
  // nothing else follows.
  std::string got;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (got.size() < want) {
    // The time left is worked out anew each round, so ms bounds the whole wait however many pieces
    // arrive.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // A recv error, such as a connection reset by the peer, is reported like an orderly close.
    if (n <= 0) {
      got += "<closed>";
      break;
    }
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// One control command; all lines of the answer.
std::vector<std::string> Control(Echo const &e, std::string const &command) {
  int fd = Connect(e.address, CONTROL);
  if (fd < 0) return {"<no control port>"};
  SendText(fd, command + "\n");
  std::vector<std::string> lines;
  std::string got;
  // One line is expected until the first answer line of "transcript" says more: "OK 2" raises this
  // to 3. Without it the loop could not tell the end of the answer from a pause.
  size_t expected = 1;
  while (lines.size() < expected) {
    size_t nl = got.find('\n');
    if (nl == std::string::npos) {
      // Asking for one byte makes Receive return after the first piece. The closing mark therefore
      // arrives alone and never behind data, and comparing the whole string is enough.
      std::string more = Receive(fd, 5000, 1);
      if (more.empty() || more == "<closed>") break;
      got += more;
      continue;
    }
    lines.push_back(got.substr(0, nl));
    got.erase(0, nl + 1);
    if (lines.size() == 1 && lines[0].compare(0, 3, "OK ") == 0 && command == "transcript")
      expected = 1 + static_cast<size_t>(atoi(lines[0].c_str() + 3));
  }
  close(fd);
  return lines;
}

long Since(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

class SimProcess : public testing::Test {
protected:
  // Belongs to the fixture and so outlives the Echo objects in a test body: the processes are
  // ended before their folder is removed.
  Folder folder;
};

TEST_F(SimProcess, ServesSeveralConnectionsAtOnceAndKeepsTheirTranscript) {
  Echo echo(folder, 201);
  ASSERT_TRUE(echo.ready()) << ReadFile(echo.logFile);
  EXPECT_EQ(std::to_string(echo.pid) + "\n", ReadFile(echo.pidFile));
  int a = Connect(echo.address, LINES), b = Connect(echo.address, LINES), c = Connect(echo.address, FIXED);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  SendText(a, "first\n");
  SendText(b, "second\n");
  SendText(c, "12345678");
  // The answers are read in another order than the lines were sent, so b has to be served while a
  // and c are still open.
  EXPECT_EQ("second\n", Receive(b, 2000, 7));
  EXPECT_EQ("first\n", Receive(a, 2000, 6));
  EXPECT_EQ("12345678", Receive(c, 2000, 8));
  int u = Connect(echo.address, UDP, SOCK_DGRAM);
  SendText(u, "datagram");
  EXPECT_EQ("datagram", Receive(u, 2000, 8));
  EXPECT_EQ(std::vector<std::string>{"OK simecho"}, Control(echo, "hello"));
  std::vector<std::string> t = Control(echo, "transcript");
  ASSERT_FALSE(t.empty());
  std::string all;
  for (std::string const &line : t) all += line + "\n";
  // Connections are numbered as they are taken, whatever their port.
  for (char const *entry : {" 7 #1 open 0 -", " 7 #1 in 6 66697273740a |first\\n|", " 7 #1 out 6 66697273740a",
                            " in 7 7365636f6e640a |second\\n|", " in 8 3132333435363738 |12345678|", " 7 127.",
                            " in 8 646174616772616d |datagram|", " out 8 646174616772616d"})
    EXPECT_NE(std::string::npos, all.find(entry)) << entry << "\n" << all;
  // The datagram and the control connections were made before this transcript, so the missing #4
  // also shows that they take no number.
  EXPECT_EQ(std::string::npos, all.find("#4")) << "three connections";
  close(a);
  close(b);
  close(c);
  close(u);
  // Counts the close entries in the file. The simulator writes them some time after the test
  // closes its sockets, so the count is polled.
  auto closes = [&] {
    std::string file = ReadFile(echo.transcriptFile);
    size_t n = 0;
    for (size_t at = file.find(" close 0 -"); at != std::string::npos; at = file.find(" close 0 -", at + 1)) ++n;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return closes() == 3; }));
  std::string file = ReadFile(echo.transcriptFile);
  // The first entry of the answer must stand at position 0 of the file.
  EXPECT_EQ(0u, file.find(t[1])) << "the file holds every entry as it happened";
  ASSERT_EQ(0, kill(echo.pid, SIGTERM));
  ASSERT_TRUE(WaitFor([&] { return echo.ended(); }));
  EXPECT_EQ(0, echo.status);
  EXPECT_FALSE(Exists(echo.pidFile)) << "the pid file goes with the process";
}

TEST_F(SimProcess, FaultsShapeWhatGoesOutOnTheWire) {
  Echo echo(folder, 202);
  ASSERT_TRUE(echo.ready()) << ReadFile(echo.logFile);
  int a = Connect(echo.address, LINES);
  // Control() waits for the answer, so the fault is in force before the text is sent on the other
  // connection.
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault delay 300"));
  auto start = std::chrono::steady_clock::now();
  SendText(a, "late\n");
  EXPECT_EQ("late\n", Receive(a, 3000, 5));
  // The limit is 10 ms under the delay, so rounding and timer slack do not fail the test.
  EXPECT_GE(Since(start), 290);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault wrong 1 4142 port=7"));
  SendText(a, "xxxx\n");
  EXPECT_EQ("xABx\n", Receive(a, 2000, 5));
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault size 3"));
  SendText(a, "cut me\n");
  // No length is given here, so the full 500 ms pass and prove that the rest of the line stays
  // away.
  EXPECT_EQ("cut", Receive(a, 500));
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault stall 400 port=7"));
  start = std::chrono::steady_clock::now();
  SendText(a, "held\n");
  EXPECT_EQ("held\n", Receive(a, 3000, 5));
  EXPECT_GE(Since(start), 390);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault close"));
  SendText(a, "halfway\n");
  // "halfway" with its line end is 8 bytes, of which 4 go out before the close.
  EXPECT_EQ("half<closed>", Receive(a, 2000));
  close(a);
  // A stall without time holds until reset, which also closes the connections.
  int b = Connect(echo.address, FIXED);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault stall port=9"));
  SendText(b, "87654321");
  // An empty string means silence on an open connection; a closed one would have given the closing
  // mark.
  EXPECT_EQ("", Receive(b, 300));
  EXPECT_EQ(std::vector<std::string>{"OK"}, Control(echo, "reset"));
  EXPECT_EQ("<closed>", Receive(b, 2000));
  close(b);
  int c = Connect(echo.address, FIXED);
  SendText(c, "abcdefgh");
  EXPECT_EQ("abcdefgh", Receive(c, 2000, 8)) << "no fault after reset";
  close(c);
  EXPECT_EQ("ERR unknown fault melt", Control(echo, "fault melt")[0]);
  std::vector<std::string> t = Control(echo, "transcript");
  ASSERT_GE(t.size(), 3u);
  EXPECT_NE(std::string::npos, t[1].find(" 9 #"));
  EXPECT_NE(std::string::npos, t[1].find("open")) << "the transcript starts again at the reset";
}

// A connection started and waited for without blocking: whether it completed within ms.
bool Completes(std::string const &address, int port, int ms) {
  // The socket does not block, so connect usually returns at once with the attempt still under
  // way.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &at.sin_addr);
  bool done = connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
  if (!done) {
    pollfd p = {fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // poll reports the socket writable after a failed attempt as well, so SO_ERROR has to be read
    // to tell success from refusal. For a held port poll runs into its time limit instead.
    done = poll(&p, 1, ms) > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  close(fd);
  return done;
}

TEST_F(SimProcess, DripsFloodsAndHeldConnections) {
  Echo echo(folder, 209);
  ASSERT_TRUE(echo.ready()) << ReadFile(echo.logFile);
  int a = Connect(echo.address, LINES);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault drip 150 port=7"));
  SendText(a, "abc\n");
  // The second byte is due only after 150 ms, so a wait of 100 ms sees just the first.
  EXPECT_EQ("a", Receive(a, 100)) << "the first byte alone";
  EXPECT_EQ("bc\n", Receive(a, 3000, 3));
  SendText(a, "again\n");
  EXPECT_EQ("again\n", Receive(a, 2000, 6)) << "one message dripped, as counted";

  int b = Connect(echo.address, FIXED);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "fault flood port=9"));
  SendText(b, "12345678");
  // 80000 bytes are 10000 copies of the 8-byte message, far more than one answer.
  std::string flood = Receive(b, 5000, 80000);
  ASSERT_GE(flood.size(), 80000u) << "the message comes again and again";
  // Reading may stop in the middle of a message, so the loop leaves out a last piece shorter than
  // 8 bytes.
  for (size_t at = 0; at + 8 <= flood.size(); at += 8) ASSERT_EQ("12345678", flood.substr(at, 8)) << at;
  close(b);

  // Held: connections to that port never complete, others do; a reset frees it.
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "hold 7"));
  EXPECT_FALSE(Completes(echo.address, LINES, 1500));
  EXPECT_TRUE(Completes(echo.address, FIXED, 1500));
  SendText(a, "open\n");
  EXPECT_EQ("open\n", Receive(a, 2000, 5)) << "a connection made before is served";
  EXPECT_EQ("ERR hold needs a TCP port of the device", Control(echo, "hold 8")[0]);
  ASSERT_EQ(std::vector<std::string>{"OK"}, Control(echo, "reset"));
  int c = Connect(echo.address, LINES);
  ASSERT_GE(c, 0);
  SendText(c, "free\n");
  EXPECT_EQ("free\n", Receive(c, 2000, 5));
  close(c);
  close(a);
}

TEST_F(SimProcess, EndsAfterTheIdleTimeWithoutConnectionsOnly) {
  // Both end after one idle second and differ only in the connection that the test keeps open to
  // the first.
  Echo busy(folder, 203, {"--idle-exit", "1"});
  Echo idle(folder, 204, {"--idle-exit", "1"});
  ASSERT_TRUE(busy.ready());
  ASSERT_TRUE(idle.ready());
  int held = Connect(busy.address, LINES);
  ASSERT_GE(held, 0);
  ASSERT_TRUE(WaitFor([&] { return idle.ended(); }, 5000));
  EXPECT_EQ(0, idle.status);
  EXPECT_FALSE(Exists(idle.pidFile));
  // Longer than the idle time, so the first simulator would be gone by now if its open connection
  // did not count.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(busy.ended()) << "an open connection keeps it";
  close(held);
  EXPECT_TRUE(WaitFor([&] { return busy.ended(); }, 5000));
}

TEST_F(SimProcess, ABadCommandLineOrATakenPortEndsItWithCode2) {
  Echo bad(folder, 205, {"--idle-exit", "x"});
  ASSERT_TRUE(WaitFor([&] { return bad.ended(); }));
  EXPECT_EQ(2, bad.status);
  EXPECT_NE(std::string::npos, ReadFile(bad.logFile).find("simecho: not a number of seconds: x"));
  Echo first(folder, 206);
  ASSERT_TRUE(first.ready());
  // It has the same address, ports and pid file as the first. ready() would find the first one's
  // pid file and succeed, so the test waits for the end instead.
  Echo second(folder, 206);
  ASSERT_TRUE(WaitFor([&] { return second.ended(); }));
  EXPECT_EQ(2, second.status);
  EXPECT_NE(std::string::npos, ReadFile(second.logFile).find("cannot bind TCP port 40007")) << ReadFile(second.logFile);
  EXPECT_FALSE(first.ended());
}

// ---------------------------------------------------------------- fixture scripts

int Shell(std::string const &command) {
  // The result is -1 when the shell could not be run or died by a signal, so such a failure never
  // passes for exit code 0.
  int st = system(command.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Gives 0 for a missing or empty file, which is why the test asserts a positive pid before using
// it.
pid_t PidIn(std::string const &file) { return static_cast<pid_t>(atoi(ReadFile(file).c_str())); }

bool Alive(pid_t pid) {
  // The state letter stands two characters behind the bracket that closes the process name, as in
  // "123 (simecho) S". The search runs from the end because a name may itself hold a bracket. A
  // zombie counts as dead, for it may wait a while for its parent.
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return !stat.empty() && close != std::string::npos && stat.compare(close + 2, 1, "Z") != 0;
}

TEST_F(SimProcess, TheFixtureScriptsStartInTheBackgroundAndEndExactlyThatProcess) {
  std::string dir = folder.path + "/fixture";
  std::string address = Net() + ".207";
  std::string start = std::string(SIM_SCRIPTS) + "/sim-start '" + dir + "' " + SIMECHO + " --address " + address +
                      " --port 7=" + std::to_string(LINES) + " --port 9=" + std::to_string(FIXED) + " --control " +
                      std::to_string(CONTROL);
  // The folder named another way than at the start: still that simulator.
  std::string stop = std::string(SIM_SCRIPTS) + "/sim-stop '" + dir + "/.'";
  ASSERT_EQ(0, Shell(start + " >/dev/null"));
  pid_t first = PidIn(dir + "/pid");
  ASSERT_GT(first, 0);
  EXPECT_TRUE(Alive(first));
  int a = Connect(address, LINES);
  EXPECT_GE(a, 0) << "ready when the setup ends";
  close(a);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(dir + "/transcript").find(" 7 #1 close") != std::string::npos; }));
  // A start over a simulator left running (an interrupted run) ends that one first.
  ASSERT_EQ(0, Shell(start + " >/dev/null"));
  pid_t second = PidIn(dir + "/pid");
  EXPECT_NE(first, second);
  EXPECT_FALSE(Alive(first));
  EXPECT_TRUE(Alive(second));
  ASSERT_EQ(0, Shell(stop + " >/dev/null"));
  // No waiting here: the stop script must return only after the process is gone.
  EXPECT_FALSE(Alive(second)) << "gone when the cleanup ends";
  EXPECT_FALSE(Exists(dir + "/pid"));
  EXPECT_EQ(0, Shell(stop + " >/dev/null")) << "nothing to stop";
}

TEST_F(SimProcess, TheCleanupReportsASimulatorThatDiedAndSparesAnyOtherProcess) {
  std::string dir = folder.path + "/fixture";
  std::string address = Net() + ".208";
  ASSERT_EQ(0, Shell(std::string(SIM_SCRIPTS) + "/sim-start '" + dir + "' " + SIMECHO + " --address " + address +
                     " --port 7=" + std::to_string(LINES) + " --port 9=" + std::to_string(FIXED) +
                     " --control " + std::to_string(CONTROL) + " >/dev/null"));
  pid_t pid = PidIn(dir + "/pid");
  // SIGKILL gives the simulator no chance to remove its pid file, so the stop script finds a file
  // whose process no longer exists.
  ASSERT_EQ(0, kill(pid, SIGKILL));
  ASSERT_TRUE(WaitFor([&] { return !Alive(pid); }));
  EXPECT_NE(0, Shell(std::string(SIM_SCRIPTS) + "/sim-stop '" + dir + "' >/dev/null 2>&1"))
      << "it ended without its cleanup: a crash";
  // A pid file naming some other process: that process is left alone.
  pid_t other = fork();
  if (other == 0) {
    // The sleep ends by itself after 30 seconds, should the test break off before it kills it.
    execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
    _exit(127);
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the script reads it.
  std::ofstream(dir + "/pid") << other << "\n";
  // The exit code is left unchecked, as only the survival of the other process matters here.
  Shell(std::string(SIM_SCRIPTS) + "/sim-stop '" + dir + "' >/dev/null 2>&1");
  EXPECT_TRUE(Alive(other));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
}

} // namespace
