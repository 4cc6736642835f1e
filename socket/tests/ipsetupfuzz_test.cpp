// Fuzz drivers of what discovery reads: datagrams from the network, each
// sent over loopback and taken by processPacket (a row only for an
// instrument's 64-byte reply), and "ipsetup.opt".
#include <testsupport/peer.h>
#include <socket/ipsetup.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/ipsetupbytes.h>

namespace {

using ipsetupbytes::Address;
using ipsetupbytes::NetSetup;

// One valid set-up shared by both seeds, which differ in MAC and type.
NetSetup const SETUP{Address{10, 0, 0, 2}, Address{255, 255, 255, 0}, Address{10, 0, 0, 1}};

TEST(IPSetupFuzz, MutatedDatagramsJoinTheListOnlyAsInstrumentReplies) {
  UdpPeer receiver, sender;
  // Gets the path of one mutated input and tells whether it was taken. The bytes travel through a
  // real socket, so the length that processPacket sees is that of a datagram.
  auto reader = [&](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    sender.sendTo(receiver.port(), bytes.data(), static_cast<int>(bytes.size()));
    // Borrows the receiver's handle, which stays open for the next input when d goes.
    JDatagram d(receiver.handle());
    // Waits for the datagram to arrive, so that processPacket finds it.
    EXPECT_EQ(1, d.readSelect(5000));
    IPSetup list;
    list.processPacket(d);
    bool taken = list.numNode() == 1;
    if (taken) {
      // Whatever the mutation did, a row requires the full length and the reply's tag.
      EXPECT_EQ(64u, bytes.size());
      EXPECT_EQ(0x44, bytes[4]);
    }
    return taken;
  };
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("reply", ipsetupbytes::Reply({0, 0x90, 0xC2, 1, 2, 3}, SETUP, "VELD-200")),
      MakeFuzzSeed("long type", ipsetupbytes::Reply({0, 0x90, 0xC2, 1, 2, 4}, SETUP, std::string(34, 'T'))),
  };
  FuzzTally tally = RunFuzzDriver(seeds, 600, 3302, FuzzBounds(), reader);
  // Both outcomes must occur, and more inputs must be taken than there are seeds.
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 2);
}

TEST(IPSetupFuzz, MutatedOptionFilesAreReadOrRefused) {
  BoxRecorder boxes;
  ByteWriter file;
  file.fileHeader(L"IPSetup Options", 1, 0).u8(1).u8(0).u8(1);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("options", file)};
  FuzzTally tally = RunObjectFuzzDriver<IPSetupOptions>(
      seeds, 400, 3303, FuzzBounds(),
      [](IPSetupOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
}

} // namespace
