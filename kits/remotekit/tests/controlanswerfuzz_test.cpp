// Fuzz driver of the sender's reader of the program's answers: answers
// written field by field from the wire layout (status, text length, text),
// mutated, each given by a listener to a real send, which must end within its
// bound, succeed only on a whole status of 1, and never read beyond the text.
#include <remotekit/controlpacket.h>
#include <gtest/gtest.h>
#include <testsupport/answerpeer.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>
#include <cstring>

namespace {

int const MAX_REPLY = 256; // the longest text a sender takes

ByteWriter Answer(int32_t status, std::string const &text) {
  ByteWriter w;
  w.i32(status).count(static_cast<int32_t>(text.size()), MAX_REPLY);
  for (char c : text) w.u8(static_cast<unsigned char>(c));
  return w;
}

} // namespace

TEST(ControlAnswerFuzz, MutatedAnswersEndTheSendWithinItsBound) {
  AnswerPeer listener;
  JString address;
  address.set("127.0.0.1:%d", listener.port());
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("taken", Answer(1, "")), MakeFuzzSeed("taken with a word", Answer(1, "ok")),
                                 MakeFuzzSeed("taken with a long text", Answer(1, std::string(200, 'w')))};
  FuzzTally tally = RunFuzzDriver(seeds, 300, 2051, FuzzBounds(), [&](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    listener.answer(bytes);
    JString reply;
    bool sent = ControlPacket(CONTROL_TESTERS_ON).send(address, reply);
    int32_t status = 0;
    if (bytes.size() >= 4) std::memcpy(&status, bytes.data(), 4);
    if (sent) EXPECT_TRUE(bytes.size() >= 8 && status == 1) << "taken only on a whole status of 1";
    EXPECT_LE(reply.length(), MAX_REPLY + 64) << "a reply within the text's bound and a reason";
    return sent;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
