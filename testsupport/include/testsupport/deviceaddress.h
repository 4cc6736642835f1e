// A device driver pointed at its simulator as its configuration dialog would
// point it at the device: the value "TCP_ADDR" of the device's key
// "<device> <probe>" under the programs' configuration key.
#pragma once
#include <tavik/jregistry.h>
#include <tavik/tavik.h>
#include <string>

inline void StoreDeviceAddress(wchar_t const *device, std::string const &address, int probe = 0) {
  JRegistry r;
  JString key;
  key.set("%U\\%U %d", CONFIG_SUBKEY, device, probe);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(address.c_str()));
}
