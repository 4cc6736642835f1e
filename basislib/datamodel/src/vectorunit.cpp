#include <basislib/vectorunit.h>
#include <windows.h>

namespace {
bool allowed = true;

bool HasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static bool const has = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  return has;
#endif
}
} // namespace

bool UseVectorUnit() { return allowed && HasSse2(); }
void AllowVectorUnit(bool on) { allowed = on; }
