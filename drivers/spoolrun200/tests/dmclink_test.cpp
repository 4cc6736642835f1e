// The link to the 200-series pusher's motion controller: what a command line
// becomes and how many answers it brings, program lines as downloaded, the
// controller's answers, the exception's texts; and against the simulated
// controller (fixture "spoolrun200_dmclink_ctl"): the handshake, refusals
// and late answers, downloads, arrays, thread waits, the controller's own
// messages, and a hostile controller (drips, floods, silence, connections
// never completed).
#include <spoolrun200/dmclink.h>
#include <spoolrun200/dmcwire.h>
#include "controllersim.h"
#include <tavik/jdebug.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/logtail.h>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>
#include <chrono>
#include <fstream>
#include <functional>

static TestApplication app("Controller Link Test");

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// An ending semicolon already ends the line, so "SB2;" gets no carriage return. Ctrl-Z is no line
// end and does get one.
TEST(DmcLine, ACarriageReturnEndsALineUnlessItEndsInOne) {
  struct Case {
    char const *given, *sent;
  } const cases[] = {{"TPA", "TPA\r"}, {"CB2;WT100;CB3", "CB2;WT100;CB3\r"}, {"TPA\r", "TPA\r"},
                     {"SB2;", "SB2;"}, {"", "\r"}, {"\x1a", "\x1a\r"}};
  for (Case const &c : cases) EXPECT_EQ(c.sent, dmc::CommandLine(c.given)) << c.given;
}

// Each semicolon and carriage return is one end: "CB2;WT100;CB3" has two and one, so three
// answers. A line that begins a download or holds array numbers has one end less one, so waiting
// for an answer there would run into the time-out.
TEST(DmcLine, AnswersAreCountedByTheirEndsLessOneForDownloadsAndArrayData) {
  struct Case {
    char const *line;
    int answers;
  } const cases[] = {{"TPA\r", 1}, {"CB2;WT100;CB3\r", 3}, {"DL\r", 0}, {"UL\r", 0}, {"LS\r", 0},
                     {"1,2,3\r", 0}, {"-5,6\r", 0}, {"\\\r", 1}, {"SB2;", 1}, {"numseg=2;MSPI=5134\r", 2}};
  for (Case const &c : cases) EXPECT_EQ(c.answers, dmc::ExpectedResponses(c.line)) << c.line;
}

// REM starts a remark only as a word followed by a blank or tab, which is why "REMAIN=5" stays
// whole. The bare "REM" with nothing after it is sent as it stands.
TEST(DmcLine, ProgramLinesLoseTheirRemarksAndBlanks) {
  struct Case {
    char const *raw, *sent;
  } const cases[] = {
      {"  SP 1000   // the jog speed", "SP 1000"},
      {"REM a remark", ""},
      {"   REM\ta remark after a tab", ""},
      {"REMAIN=5", "REMAIN=5"},
      {"MG \"x\" REM trailing", "MG \"x\""},
      {"//", ""},
      {"   ", ""},
      {"\t#PROFILE\t", "#PROFILE"},
      {"REM", "REM"},
  };
  for (Case const &c : cases) EXPECT_EQ(c.sent, dmc::ProgramLine(c.raw)) << c.raw;
}

TEST(DmcLine, AnswersCountOnlyWithTheColonAfterTheValue) {
  int n = 0;
  float f = 0;
  EXPECT_TRUE(dmc::ScanInt(" 12345\r\n:", &n));
  EXPECT_EQ(12345, n);
  EXPECT_TRUE(dmc::ScanInt("-2147483648\r\n:", &n));
  EXPECT_EQ(INT_MIN, n);
  // The number is readable, but a question mark in place of the colon means a refusal, so the scan
  // has to fail.
  EXPECT_FALSE(dmc::ScanInt(" 12\r\n?", &n));
  EXPECT_FALSE(dmc::ScanInt("?", &n));
  EXPECT_FALSE(dmc::ScanInt(":", &n));
  EXPECT_TRUE(dmc::ScanFloat(" 9.9900\r\n:", &f));
  EXPECT_FLOAT_EQ(9.99f, f);
  EXPECT_TRUE(dmc::ThreadIdle(" -1.0000\r\n:"));
  EXPECT_TRUE(dmc::ThreadIdle("-0.6\r\n:"));
  EXPECT_FALSE(dmc::ThreadIdle(" 0.0000\r\n:"));
  EXPECT_FALSE(dmc::ThreadIdle(" -1.0000\r\n?"));
  EXPECT_EQ('B', dmc::HandleOf("IHB\r\n:"));
  // A handle is a letter directly after "IH" at the start of the answer; a digit or a leading
  // blank gives 0.
  EXPECT_EQ(0, dmc::HandleOf("IH5\r\n:"));
  EXPECT_EQ(0, dmc::HandleOf(" IHB"));
  EXPECT_EQ(0, dmc::HandleOf("?"));
}

TEST(DMCException, TextsNameTheCodeAndShowInTheMessageArea) {
  struct Case {
    int code;
    char const *text, *name;
  } const cases[] = {{0, "SpoolRun Error: stop", "DMCERROR_NONE"},
                     {-1, "SpoolRun Error: stop DMCERROR_COMMAND", "DMCERROR_COMMAND"},
                     {-2, "SpoolRun Error: stop DMCERROR_DOWNLOAD", "DMCERROR_DOWNLOAD"},
                     {-3, "SpoolRun Error: stop DMCERROR_ARGUMENT", "DMCERROR_ARGUMENT"},
                     {7, "SpoolRun Error: stop Unkown Galil Error", "Unkown Galil Error"}};
  // Code 0 adds no name to the text, and a code outside the table gets the common unknown name.
  // getError stays 0 throughout, as these are no network errors.
  for (Case const &c : cases) {
    DMCException e(c.code, "%s", "stop");
    EXPECT_STREQ(c.text, e.getText());
    EXPECT_STREQ(c.name, DMCException::CodeName(c.code));
    EXPECT_EQ(0, e.getError());
    EXPECT_EQ(std::string("Error: ") + c.text, Narrow(e.getErrorText())) << "error 0: the base's short form";
  }
  uint64_t mark = LogMark();
  // The code's name is expected twice: once as the end of the exception's text and once added by
  // showError. The code 0 below shows neither.
  DMCException(-1, "sendCommand? %s", "TPA").showError(nullptr, "ctx");
  EXPECT_THAT(LogSince(mark), HasSubstr("JSocket Error: ctx SpoolRun Error: sendCommand? TPA DMCERROR_COMMAND "
                                        "DMCERROR_COMMAND"));
  mark = LogMark();
  DMCException(0, "%s", "quiet").showError(nullptr, "ctx");
  EXPECT_THAT(LogSince(mark), HasSubstr("Error: ctx SpoolRun Error: quiet"));
  std::string longText(3000, 'x');
  // The text is cut to 1023 characters, a buffer of 1024 less its ending zero.
  EXPECT_EQ(1023u, std::string(DMCException(-1, "%s", longText.c_str()).getText()).size());
}

// ------------------------------------------------------------ against the simulated controller

class Link : public testing::Test {
protected:
  // Each test gets its own link and temporary folder, while the simulator is shared and therefore
  // reset in SetUp.
  ControllerSim sim{"spoolrun200_dmclink_ctl"};
  DmcLink link;
  InTempFolder folder;
  char response[1024] = {};

  void SetUp() override {
    // A failed assertion in SetUp keeps the test body from running, so without the simulator the
    // tests fail here at once instead of waiting for connections.
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
  }
  void connect() { ASSERT_NO_THROW(link.connect(sim.address().c_str())); }
  void send(char const *line) { link.command(line, response, sizeof response); }
  // Writes the lines as a program file and returns its path. Binary mode matters: in text mode
  // Windows would turn the line feed of each "\r\n" into another pair and leave a stray carriage
  // return.
  std::wstring program(std::vector<std::string> const &lines) {
    std::wstring path = folder.file(L"spoolrun-200.dmc");
    std::ofstream out(Narrow(path), std::ios::binary);
    for (std::string const &l : lines) out << l << "\r\n";
    return path;
  }
};

TEST_F(Link, TheHandshakeBindsTheMessagesToTheHandleThatWHNames) {
  connect();
  EXPECT_TRUE(link.isConnected());
  std::vector<SimEntry> entries = sim.transcript();
  std::vector<std::string> seen; // what the controller got, in order
  for (SimEntry const &e : entries) {
    std::string text(e.bytes.begin(), e.bytes.end());
    if (e.what == "urgent") seen.push_back(std::to_string(e.port) + " urgent " + text);
    else if (e.what == "note" && text.compare(0, 4, "cmd ") == 0) seen.push_back(std::to_string(e.port) + " " + text);
  }
  std::string handle = sim.get("CF");
  ASSERT_EQ(1u, handle.size());
  // WH is asked on the message connection, port 5005, because it names the handle of the
  // connection it arrives on. CF then goes out on the command connection with that letter,
  // followed by the urgent backslash and EO0.
  EXPECT_THAT(seen, ElementsAre("5005 cmd WH", "5000 cmd CF" + handle, "5000 urgent \\", "5000 cmd EO0"));
  // The bound handle is the unsolicited connection's: a message reaches it.
  sim.send("$Profile Done");
  char buffer[5120];
  // The message takes its time over the network, so the test polls for it instead of reading once.
  ASSERT_TRUE(PumpUntil([&] { return link.readUnsolicited(buffer, sizeof buffer); }));
  EXPECT_STREQ("$Profile Done\r\n", buffer);
}

TEST_F(Link, AHandleAnswerWithoutIHAndALetterFailsTheHandshakeAndClosesBoth) {
  ASSERT_EQ("OK", sim.command("fault wrong 0 2020 port=5005 count=1")); // "IH" becomes two blanks
  try {
    link.connect(sim.address().c_str());
    FAIL() << "the handshake went through";
  } catch (DMCException &e) {
    EXPECT_EQ(DMCException::DMCERROR_COMMAND, e.getCode());
    EXPECT_THAT(e.getText(), HasSubstr("WH"));
  }
  EXPECT_FALSE(link.commands().isOpen());
  EXPECT_FALSE(link.unsolicited().isOpen());
  // The fault was limited to one answer by count=1, so a second handshake meets a normal
  // controller. It also shows that the failed one left nothing behind that blocks a new connect.
  connect(); // the next try succeeds
  EXPECT_TRUE(link.isConnected());
}

TEST_F(Link, CommandsCollectEveryAnswerAndARefusalThrowsOnlyAfterThem) {
  connect();
  send("CB2;WT100;CB3");
  // Three commands on one line bring three colons, and the call returns after the last of them.
  EXPECT_STREQ(":::", response);
  sim.set("TPA", "1234");
  send("TPA");
  EXPECT_STREQ(" 1234\r\n:", response);
  send("DL"); // answered at the download's end only
  EXPECT_STREQ("", response);
  send("\\");
  EXPECT_STREQ(":", response);

  ASSERT_EQ("OK", sim.command("refuse TPB 1"));
  try {
    // The refused command stands in the middle, so an answer still follows the refusal. It has to
    // be collected before the throw, or the next command would take it for its own.
    send("TPA;TPB;TPA");
    FAIL() << "a refusal passed";
  } catch (DMCException &e) {
    EXPECT_EQ(DMCException::DMCERROR_COMMAND, e.getCode());
    EXPECT_STREQ("SpoolRun Error: sendCommand? TPA;TPB;TPA DMCERROR_COMMAND", e.getText());
  }
  EXPECT_TRUE(link.isConnected()) << "a refusal keeps both connections";
  send("MG _XQ0");
  EXPECT_STREQ(" 0.0000\r\n:", response) << "nothing of the refused line was left over";
}

TEST_F(Link, AnswersBeyondAFullBufferAreDroppedByTheNextCommand) {
  connect();
  sim.set("TPA", "7");
  // Room for exactly the first answer: blank, 7, carriage return, line feed and colon are five
  // characters, plus the ending zero. The other two answers no longer fit.
  char small[6];
  link.command("TPA;TPA;TPA", small, sizeof small);
  EXPECT_STREQ(" 7\r\n:", small);
  // This answer differs from the ones left over, so a stale " 7" would show.
  send("MG _XQ2");
  EXPECT_STREQ(" -1.0000\r\n:", response);
}

TEST_F(Link, AnAnswerThreeSecondsLateIsARecvFailureThatClosesTheCommandConnection) {
  connect();
  ASSERT_EQ("OK", sim.command("fault delay 3000 port=5000 count=1"));
  // The refusal is caught first because DMCException is also a JSocketException; in the other
  // order the second handler would take both and the test could not tell them apart.
  try {
    send("TPA");
    FAIL() << "the late answer was waited for";
  } catch (DMCException &) {
    FAIL() << "a network failure, not a refusal";
  } catch (JSocketException &e) {
    EXPECT_STREQ("recv", e.getText());
    EXPECT_EQ(WSAETIMEDOUT, e.getError());
  }
  EXPECT_FALSE(link.commands().isOpen());
  // The time-out concerns one connection, so the message connection stays open.
  EXPECT_TRUE(link.unsolicited().isOpen());
}

// Each call ends within its bound, with the socket library's error when it
// failed, which closes the connection it failed on; the link then connects
// and works again. A flood of answers may pass for answers (a command reads
// at most its buffer), but never holds a call: what waits is drained within
// the time-out or fails it.
TEST_F(Link, AHostileControllerEndsEachCallWithinItsBound) {
  char buffer[5120];
  // The controls are sent after the connection is made where connectFirst is set, so the fault
  // meets the call and not the handshake. "hold" has to act on the connect itself, so that case
  // does not connect first.
  struct Case {
    char const *what;
    std::vector<char const *> controls;
    bool connectFirst;
    std::function<void()> call;
    char const *failed; // the call that failed; null: it may also pass
    double boundSeconds;
  } const cases[] = {
      {"answer dripped", {"fault drip 1500 port=5000"}, true, [&] { send("MG _XQ0"); }, "recv", 6},
      {"answer without its colon", {"fault wrong 0 20 port=5000"}, true, [&] { send("CB2"); }, "recv", 6},
      {"answers flooded", {"fault wrong 9 78 port=5000", "fault flood port=5000"}, true,
       [&] {
         // Repeated because the first command may take flooded bytes for its answer; the later
         // ones also have to get past what is still waiting.
         for (int i = 0; i < 5; ++i) send("MG _XQ0");
       },
       nullptr, 15},
      {"message without its line end", {"fault size 8 port=5005"}, true,
       [&] {
         // readUnsolicited returns false while nothing has arrived, so the loop runs until the
         // first bytes are there. They lack their line end, and the call then waits for the rest
         // and fails with "recv".
         sim.send("$Profile Done");
         while (!link.readUnsolicited(buffer, sizeof buffer)) Sleep(10);
       },
       "recv", 8},
      {"never connected", {"hold 5000"}, false, [&] { link.connect(sim.address().c_str()); }, "connect", 9},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    // A reset on both sides of the call: this one clears what the previous case left, and the one
    // after the call lifts the fault so that the link can show it works again.
    ASSERT_TRUE(sim.reset());
    if (c.connectFirst) connect();
    for (char const *line : c.controls) ASSERT_EQ("OK", sim.command(line)) << line;
    auto start = std::chrono::steady_clock::now();
    try {
      c.call();
      EXPECT_EQ(nullptr, c.failed) << "no failure";
    } catch (DMCException &) {
      ADD_FAILURE() << "a network failure, not a refusal";
    } catch (JSocketException &e) {
      // A case that may pass has no call named; if it fails after all, it has to fail in recv.
      EXPECT_STREQ(c.failed ? c.failed : "recv", e.getText());
      EXPECT_EQ(WSAETIMEDOUT, e.getError());
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), c.boundSeconds);
    ASSERT_TRUE(sim.reset());
    connect();
    send("MG _XQ0");
    EXPECT_STREQ(" 0.0000\r\n:", response) << "the next call works";
  }
}

TEST_F(Link, ADownloadSendsTheProgramWithoutRemarksAndEndsWithTheBackslash) {
  connect();
  // Marked after connect, so the handshake's own commands are not among the notes compared.
  size_t from = sim.mark();
  link.download(JString(program({"#AUTO", "revmon=4   // the month", "", "REM nothing to send", "  revday=5",
                                 "REMX=1", "revyer=2025 REM the year", "EN"})
                            .c_str()));
  std::vector<std::string> notes = sim.notes();
  std::vector<std::string> after(notes.begin() + static_cast<long>(from), notes.end());
  // Eight lines go in and six come out: the empty line and the remark are not sent. The
  // controller's own count in "dl end 6" confirms it.
  EXPECT_THAT(after, ElementsAre("cmd EO0", "cmd DL", "dl #AUTO", "dl revmon=4", "dl revday=5", "dl REMX=1",
                                 "dl revyer=2025", "dl EN", "dl end 6"));
  EXPECT_EQ("6", sim.get("program"));
  send("XQ #AUTO");
  // Reads a variable the new program sets, so the download was not just stored but also runs.
  send("MG revmon{Z8}");
  EXPECT_STREQ(" 4\r\n:", response);
}

TEST_F(Link, ADownloadStopsAtARefusedLineAndNamesTheWholePath) {
  connect();
  // Lines go out without waiting for answers: the refusal comes back while
  // the many lines after it are still being sent.
  int const AFTER = 5000;
  std::vector<std::string> lines = {"#AUTO", "BADLINE"};
  for (int i = 0; i < AFTER; ++i) lines.push_back("x" + std::to_string(i) + "=1");
  std::wstring path = program(lines);
  ASSERT_EQ("OK", sim.command("refuse BADLINE"));
  try {
    link.download(JString(L"spoolrun-200.dmc")); // relative: the error names the whole path
    FAIL() << "the download went through";
  } catch (DMCException &e) {
    EXPECT_EQ(DMCException::DMCERROR_DOWNLOAD, e.getCode());
    EXPECT_EQ("SpoolRun Error: Error downloading " + Narrow(path) + " DMCERROR_DOWNLOAD", std::string(e.getText()));
  } catch (JSocketException &e) {
    FAIL() << "not a refusal: " << e.getText();
  }
  std::vector<std::string> notes = sim.notes();
  auto refused = std::find(notes.begin(), notes.end(), "dl refused BADLINE");
  ASSERT_NE(notes.end(), refused);
  std::vector<std::string> after(refused + 1, notes.end());
  // Counts the lines that still arrived after the refusal. Some may, as they were already on their
  // way; the full 5000 would mean that the refusal went unnoticed until the end.
  long sentAfter = std::count_if(after.begin(), after.end(), [](std::string const &n) { return n.compare(0, 4, "dl x") == 0; });
  EXPECT_LT(sentAfter, AFTER) << "the download stopped at the refusal";
  auto failed = std::find(after.begin(), after.end(), "dl failed");
  ASSERT_NE(after.end(), failed) << "the ending backslash";
  // The search starts at the failure note, so a break sent before the ending backslash would not
  // satisfy it.
  EXPECT_NE(after.end(), std::find(failed, after.end(), "break")) << "then the urgent break";
  // This name gives the number of lines stored, as in the six-line download above, so 9 is the
  // program that was there before.
  EXPECT_EQ("9", sim.get("program")) << "the stored program stays";
}

TEST_F(Link, AProgramFileThatCannotBeReadIsADownloadError) {
  connect();
  try {
    link.download(JString(L"no such folder\\spoolrun-200.dmc"));
    FAIL();
  } catch (DMCException &e) {
    EXPECT_EQ(DMCException::DMCERROR_DOWNLOAD, e.getCode());
    EXPECT_THAT(e.getText(), HasSubstr("Download no such folder\\spoolrun-200.dmc Failed "));
  }
  // The file fails on the host's side, so the connection has no reason to close.
  EXPECT_TRUE(link.isConnected());
}

TEST_F(Link, ArraysGoOutAsQDLinesEndedByCtrlZ) {
  connect();
  // Counts transcript entries instead of notes, because the raw bytes compared below are in the
  // "in" entries.
  size_t from = sim.transcript().size();
  int const values[] = {23680, -25670, 3};
  link.downloadArray("trqpnt", values, 3);
  EXPECT_EQ("23680,-25670,3", sim.get("trqpnt"));
  // The bytes of one send may arrive in several entries, so they are joined before comparing.
  std::string wire;
  std::vector<SimEntry> entries = sim.transcript();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].what == "in" && entries[i].port == 5000) wire.append(entries[i].bytes.begin(), entries[i].bytes.end());
  // The numbers after the name are the first and last index, so three values give 0 and 2. Ctrl-Z
  // ends the data.
  EXPECT_EQ(std::string("QD trqpnt[],0,2\r23680,-25670,3\x1a\r"), wire);
  // An empty array has no last index, so a count of 0 is refused with an exception.
  EXPECT_THROW(link.downloadArray("segspd", values, 0), DMCException);
}

TEST_F(Link, WaitingForAThreadAsksAtMostOnceEveryTenMilliseconds) {
  connect();
  size_t from = sim.mark();
  EXPECT_TRUE(link.waitThread(2, 1000)) << "an idle thread: one question";
  EXPECT_EQ(1u, sim.commands(from).size());
  send("XQ #AUTO,2"); // the start-up routine never ends
  from = sim.mark();
  EXPECT_FALSE(link.waitThread(2, 1000));
  std::vector<std::string> asked = sim.commands(from);
  // 1000 ms at one question per 10 ms gives 100 questions.
  EXPECT_EQ(100u, asked.size());
  EXPECT_EQ("MG _XQ2", asked.front());
  from = sim.mark();
  // A wait shorter than one 10 ms step still asks once before it gives up.
  EXPECT_FALSE(link.waitThread(2, 5));
  EXPECT_EQ(1u, sim.commands(from).size());
}

TEST_F(Link, UnsolicitedLinesAreReadWholeAndOnlyWhileTheCommandConnectionIsOpen) {
  char buffer[5120];
  EXPECT_THROW(link.readUnsolicited(buffer, sizeof buffer), JSocketException) << "no connection at all";
  connect();
  EXPECT_FALSE(link.readUnsolicited(buffer, sizeof buffer));
  sim.send("first");
  ASSERT_TRUE(PumpUntil([&] { return link.readUnsolicited(buffer, sizeof buffer); }));
  EXPECT_STREQ("first\r\n", buffer);
  sim.send("second");
  // Waits until the second message has arrived. Without this the false below could simply mean
  // that there was nothing to read yet.
  ASSERT_TRUE(PumpUntil([&] { return link.unsolicited().hasData(); }));
  link.commands().disconnectHost();
  EXPECT_FALSE(link.readUnsolicited(buffer, sizeof buffer)) << "the command connection is closed";
  // The buffer still held "first" from the read before, so a call that returns false has to empty
  // it.
  EXPECT_STREQ("", buffer);
}

} // namespace
