// The poll of the controller's own messages, every 50 ms while connected:
// progress of a profile, its end and limit switches reach the host; the
// other lines show in the open configuration dialog.
#include <spoolrun200/pusherconfigdlg.h>
#include <spoolrun200/spoolrunpusher.h>
#include <spoolrun200/unsolicited.h>
#include <functional>
#include <vector>

namespace {
int const UNSOLICITED_BUFFER = 5120;
}

void SpoolRunPusher::pollTimer(JTimer *) {
  if (!dmc.isConnected()) poll.stop();
  try {
    pollUnsolicited();
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_POLL, e, "polling failed");
  }
}

void SpoolRunPusher::pollUnsolicited() {
  char buffer[UNSOLICITED_BUFFER];
  if (!dmc.readUnsolicited(buffer, sizeof buffer)) return;
  // The host hears of the lines once all are taken: a handler may end this pusher.
  std::vector<std::function<void(PusherCallbacks *, int)>> heard;
  for (std::string const &line : unsol::SplitLines(buffer)) {
    if (dlg && line[0] != '@') dlg->addLogLine(line.c_str());
    LogPrintf("got unsol resp='%s'\n", line.c_str());
    unsol::Message m = unsol::Parse(line);
    if (m.kind == unsol::PROGRESS) {
      if (m.scanned >= 3) LogPrintf("status=%08b\n", m.counts[2]);
      if (!m.complete()) continue;
      ProfileProgressMsg msg;
      unsol::FillProgress(m, msg);
      msg.scaleValues(options.driveSpi, options.polySpi);
      heard.push_back([msg](PusherCallbacks *cb, int p) { cb->profileProgressHandler(p, msg); });
    } else if (m.kind == unsol::PROFILE_DONE) {
      heard.push_back([](PusherCallbacks *cb, int p) { cb->profileDoneHandler(p); });
    } else if (m.kind == unsol::LIMIT_SWITCH) {
      LimitSwitchType kind = m.reverseSwitch() ? LIMIT_REVERSE : LIMIT_FORWARD;
      heard.push_back([kind](PusherCallbacks *cb, int p) { cb->limitSwitchHandler(p, kind); });
    }
  }
  std::shared_ptr<bool> stillHere = alive;
  for (auto const &call : heard)
    if (*stillHere) postToHost(call);
}
