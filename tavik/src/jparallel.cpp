#include <tavik/jparallel.h>
#include <algorithm>
#include <thread>
#include <vector>

int WorkParts(int most) {
  return std::max(1, std::min(most, static_cast<int>(std::thread::hardware_concurrency())));
}

void RunInParts(int parts, std::function<void(int part)> const &work) {
  std::vector<std::thread> helpers;
  try {
    for (int part = 1; part < parts; ++part) helpers.emplace_back(work, part);
  } catch (...) {
    for (int part = 1 + static_cast<int>(helpers.size()); part < parts; ++part) work(part);
  }
  if (parts > 0) work(0);
  for (std::thread &t : helpers) t.join();
}

bool ProcessorHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static bool const has = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  return has;
#endif
}
