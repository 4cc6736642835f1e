#include <tavik/jparallel.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int const MOST_HELPERS = 7;

// Threads kept waiting for work, made when first needed: making a thread
// costs more (milliseconds under some systems) than many a piece of work.
// One piece of work at a time; a caller that finds the helpers busy does
// its work alone. The helpers live as long as the process.
class Helpers {
public:
  explicit Helpers(int count) {
    for (int i = 0; i < count; ++i) std::thread([this] { serve(); }).detach();
  }

  // Runs work(0) .. work(parts - 1) with the helpers; false when they are busy.
  bool run(int parts, std::function<void(int)> const &work) {
    std::unique_lock<std::mutex> busy(running, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    auto job = std::make_shared<Job>(work, parts);
    {
      std::lock_guard<std::mutex> hold(lock);
      current = job;
      ++generation;
    }
    wake.notify_all();
    take(*job);
    std::unique_lock<std::mutex> hold(lock);
    done.wait(hold, [&] { return job->left == 0; });
    current.reset();
    return true;
  }

private:
  // One piece of work: its parts are taken by number; a helper that comes
  // late to a finished job finds none left (the job lives while it is held).
  struct Job {
    std::function<void(int)> const &work;
    int parts;
    std::atomic<int> next{0};
    int left; // parts not yet done, under the lock
    Job(std::function<void(int)> const &w, int n) : work(w), parts(n), left(n) {}
  };

  std::mutex running; // one piece of work at a time
  std::mutex lock;
  std::condition_variable wake, done;
  std::shared_ptr<Job> current;
  unsigned generation = 0;

  // Parts while any are left; the last to finish tells the caller.
  void take(Job &job) {
    for (int part = job.next++; part < job.parts; part = job.next++) {
      job.work(part);
      std::lock_guard<std::mutex> hold(lock);
      if (--job.left == 0) done.notify_all();
    }
  }

  void serve() {
    unsigned seen = 0;
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return generation != seen; });
        seen = generation;
        job = current;
      }
      if (job) take(*job);
    }
  }
};

Helpers *TheHelpers() {
  // Never destroyed: its threads wait until the process ends.
  static Helpers *helpers = new Helpers(std::min(MOST_HELPERS, WorkParts(MOST_HELPERS + 1) - 1));
  return helpers;
}

} // namespace

int WorkParts(int most) {
  return std::max(1, std::min(most, static_cast<int>(std::thread::hardware_concurrency())));
}

void RunInParts(int parts, std::function<void(int part)> const &work) {
  if (parts > 1 && WorkParts(2) > 1 && TheHelpers()->run(parts, work)) return;
  for (int part = 0; part < parts; ++part) work(part);
}

bool ProcessorHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static bool const has = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  return has;
#endif
}
