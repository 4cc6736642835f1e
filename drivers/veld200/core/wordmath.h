// Conversions of computed values into register words. Values from a damaged
// file must not make a conversion itself undefined: truncation is held within
// range (NaN gives 0), and a 32-bit word keeps the low bits.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace wordmath {

inline int64_t Trunc64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

inline int32_t Clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

inline int32_t Trunc32(double v) { return Clamp32(Trunc64(v)); }
// To the nearest integer, halves away from zero.
inline int32_t Round32(double v) { return Trunc32(std::round(v)); }
inline uint32_t LowWord(double v) { return static_cast<uint32_t>(static_cast<uint64_t>(Trunc64(v))); }
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

} // namespace wordmath
