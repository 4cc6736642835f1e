// The 200-series pusher in its tests: a pusher of the type "SpoolRun-200"
// (registered by the driver's objects linked into the test) with the
// registry values that point it at the simulated controller.
#pragma once
#include "../../testing/pusherhost.h"
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jregistry.h>

// The registry values of a probe: its address and disabled flag.
inline void PointPusherAt(int probe, std::string const &address, bool disabled = false) {
  JRegistry r;
  r.createKey(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(probe));
  r.storeValue(L"TCP_ADDR", JString(address.c_str()));
  r.storeValue(L"DISABLED", disabled ? 1 : 0);
}

inline void DeletePusherKey(int probe) { RegDeleteKeyW(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(probe)); }

inline SpoolRunPusher *MakeSpoolRun200(int probe, PusherCallbacks *host) {
  return dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-200"), probe, host));
}
