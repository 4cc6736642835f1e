// The simulated VELD-200: TCP 57619 for its commands and its data stream,
// UDP 58193 for the abort datagram. It holds a register image (the last one
// written), answers every command as the instrument does, and streams sample
// blocks laid out by its own reading of that image, paced at its sample rate.
// Every header it reads is noted in the transcript as decoded.
//
// Control commands besides the frame's:
//   ack rev <n>              acknowledgements name firmware revision n
//   ack command <n>          acknowledgements carry command n
//   ack guard <i> <hex>      guard word i (0..3) of acknowledgements
//   poke <offset> <value>    a word of the held image changes (decimal offset)
//   refnull silent <ms>      the reference null sends nothing for ms after the table
//   balance <percent>...     the progress values of a balance (the last above 99)
//   gains <n>                calibration records of the gain table (0..100)
//   stream other <n>         the next n blocks each follow a header of another command
//   stream start <n>         streams begin at sample n (a measurement that changed)
//   stats                    "OK blocks=<n> behind_ms=<ms> rate=<r> bytes=<b> scans=<s>"
//                            of the newest stream
#pragma once
#include "wireheader.h"
#include <simframe/simframe.h>
#include <veld200sim/samples.h>
#include <mutex>
#include <vector>

namespace veld200sim {

struct Settings {
  int32_t ackRevision = veld200wire::HEADER_VERSION;
  int32_t ackCommand = veld200wire::CMD_ACK;
  uint32_t ackGuard[4] = {veld200wire::ACK_GUARD[0], veld200wire::ACK_GUARD[1], veld200wire::ACK_GUARD[2],
                          veld200wire::ACK_GUARD[3]};
  int refNullSilenceMs = 0;
  std::vector<int32_t> balance = {0, 25, 50, 75, 99, 100};
  int gainRecords = 2;
  int otherHeaders = 0;
  uint64_t firstSample = 0;
};

struct StreamStats {
  long long blocks = 0;
  double behindMs = 0; // the most a block went out after its time
  int rate = 0;
  int bytes = 0;
  int scans = 0;
};

class Veld200Sim : public simframe::Device {
public:
  Veld200Sim();
  char const *name() const override { return "simveld200"; }
  std::vector<simframe::PortSpec> ports() const override;
  void serve(simframe::Connection &c) override;
  void datagram(simframe::UdpPort &port, simframe::Peer const &from, std::vector<uint8_t> const &bytes) override;
  void reset() override;
  bool command(std::vector<std::string> const &words, std::string &answer) override;

private:
  std::mutex lock;
  std::vector<uint8_t> image;
  Settings settings;
  StreamStats stats;

  Settings current();
  void clearImage();
  // One command of a connection; false when the connection ended.
  bool handle(simframe::Connection &c, WireHeader const &h);
  bool writeConfig(simframe::Connection &c);
  bool readConfig(simframe::Connection &c);
  bool scope(simframe::Connection &c, WireHeader const &h);
  bool gains(simframe::Connection &c);
  bool balance(simframe::Connection &c);
  bool refNull(simframe::Connection &c);
  bool linkTest(simframe::Connection &c);
  bool status(simframe::Connection &c);
  // The acquisition stream; returns when stopped (true) or the connection ended (false).
  bool stream(simframe::Connection &c, int scans);
  bool takeOtherHeader();
};

bool SendHeader(simframe::Connection &c, WireHeader const &h);
bool ReadHeader(simframe::Connection &c, WireHeader &h);

} // namespace veld200sim
