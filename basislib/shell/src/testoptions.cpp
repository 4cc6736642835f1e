/*
 * Holds the test options and moves them to and from a file whose version decides which fields are
 * there. One field routine serves both directions. Reading works on a copy that replaces the live
 * options only when complete, so a refused or broken file changes nothing.
 */
#include <basislib/testoptions.h>
#include <tavik/jexception.h>

TestOptions TestOpt BASIS_GLOBAL(BASIS_TEST_OPTIONS);

namespace {
void SkipInt(JFile &f) {
  int ignored = 0;
  f.IO(&ignored);
}
} // namespace

// calTimeout is in minutes, so 240 is four hours, and a maxCalSize of 0 means no limit.
TestOptions::TestOptions()
    : calTimeout(240), displayBufferSize(50000), calWarning(10), minFreeDisk(10), maxCalSize(0),
      stripchartScale(40), acquireDuring(PUSHER_PULL), disablePusher(false), autoBalance(true), autoScale(true),
      autoLocate(true), tubeMustExist(true), warnIfDone(true), refreshInterval(0.0), rpcSpeed(0), jogSpeed(6.0f),
      pushSpeed(24.0f), acquireSpeed(24.0f), autoAnalyze(false), persist(0), useGrid(false), triggerChannel(0),
      rpmTolerance(1), insertSpeed(5), maxInsertDist(20) {
  typeName = L"Test Options";
  version = NEWEST_VERSION;
  fileName = L"config\\test\\test.opt";
}

void TestOptions::IO(JFile &f, int fileVersion) {
  if (f.IOMode() != 1) {
    ioFields(f, fileVersion);
    return;
  }
  if (fileVersion < 1 || fileVersion > NEWEST_VERSION)
    throw TavikException(1, "Unknown Test Options version=%d.\nFile \"%S\".", fileVersion, &f.getPath());
  TestOptions read(*this);
  read.ioFields(f, fileVersion);
  *this = read;
}

void TestOptions::ioFields(JFile &f, int v) {
  f.IO(&configName);
  f.IO(&calTimeout);
  f.IO(&displayBufferSize);
  f.IO(&calWarning);
  f.IO(&minFreeDisk);
  f.IO(&maxCalSize);
  f.IO(&stripchartScale);
  f.IO(&acquireDuring);
  f.IO(&disablePusher);
  f.IO(&autoBalance);
  f.IO(&autoScale);
  f.IO(&autoLocate);
  f.IO(&tubeMustExist);
  f.IO(&warnIfDone);
  f.IO(&refreshInterval);
  f.IO(&rpcSpeed);
  f.IO(&jogSpeed);
  f.IO(&pushSpeed);
  f.IO(&acquireSpeed);
  f.IO(&planFileName);
  if (v >= 2) f.IO(&autoAnalyze);
  // Files of versions 3 to 5 were written both with and without these two.
  if (v >= 6 || (v >= 3 && f.bytesLeft() >= 4)) f.IO(&persist);
  // The tests ask for the size of the field to come, four bytes for persist and one for useGrid,
  // so a version 4 file that ends before them still loads.
  if (v >= 6 || (v >= 3 && f.bytesLeft() >= 1)) f.IO(&useGrid);
  if (v < 6) return;
  f.IO(&triggerChannel);
  f.IO(&rpmTolerance);
  f.IO(&insertSpeed);
  f.IO(&maxInsertDist);
  // Versions 6 and 7 hold an unused number here, and version 7 another after extraText. Without
  // the skip, extraText would be read from the wrong place.
  if (v == 6 || v == 7) SkipInt(f);
  f.IO(&extraText);
  if (v == 7) SkipInt(f);
}
