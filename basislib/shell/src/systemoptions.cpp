/*
 * Holds the program-wide options and moves them to and from a versioned file. The same field
 * routines serve reading and writing, so the order of their calls is the file's layout, and the
 * version decides which fields are present. Reading fills a copy that replaces the live options
 * once it is complete. After a load, the data sets are given their analysis types and colour
 * schemes, whether or not the file could be read.
 */
#include <basislib/dataset.h>
#include <basislib/project.h>
#include <basislib/recordio.h>
#include <basislib/systemoptions.h>

SystemOptions Optn BASIS_GLOBAL(BASIS_SYSTEM_OPTIONS);

namespace {
char const *const FILE_NAME = "config\\system\\system.opt";
char const *const TYPE_NAME = "Options";
int const NUM_SCHEMES_WRITTEN = SystemOptions::NUM_DSET;

// Versions 1 and 2 kept a text after the margins that nothing uses any more.
void SkipText(JFile &f) {
  JString dropped;
  f.IO(&dropped);
}
} // namespace

void PrintMargins::IO(JFile &f) {
  int version = RECORD_VERSION; // not looked at when reading: every version has this layout
  f.IO(&version);
  f.IO(&left);
  f.IO(&top);
  f.IO(&right);
  f.IO(&bottom);
  f.IO(&inner);
}

SystemOptions::SystemOptions()
    : autoBalance(true), autoScaleOn(true), autoLocate(true), showBalPoint(false), autoLoadSetupOn(true),
      monitorTlist(false), useTcpController(false), listenOn(false), autoSpan(75), gotoFirstSignal(false),
      colorCodeGains(false), nextTubeOnRB(true), locProximity(2.0), textSize(10), stripMargin(100),
      minSamplesPerInch(30), measBallThickness(1), imagesPerPage(1), printCursorOn(true), printBackgroundOn(false),
      printCaptionOn(false), landscapeMode(true), autoEject(true), checkNDDCode(true), recallExpandNpt(5),
      bottomRows(4), dialogRows(20), anserCsvName(L"TOLVARAN"), useHistory(true), checkHistoryOn(false),
      tableRows(10), tableFields(14), showOperType(true) {
  fileName = FILE_NAME;
  typeName = TYPE_NAME;
  version = FILE_VERSION;
  for (JString &type : analysisTypes) type = L"PRI";
}

bool SystemOptions::loadOptions() {
  bool read = load();
  // The data sets take their analysis types (naming their reports and
  // set-ups) and colour schemes, the defaults when the file was not read.
  for (int d = 0; d < NUM_DSET; ++d) {
    DataSet *ds = Dset[d];
    if (!ds) continue;
    ds->name = getAnalysisType(d);
    ds->setColorScheme(colorSchemes[d]);
    ds->clearPointColors();
  }
  return read;
}

JString SystemOptions::getAnalysisType(int dset) const {
  // A bad index and an empty type both give the default, so a data set is not left without a name.
  if (dset < 0 || dset >= NUM_DSET || analysisTypes[dset].isNull()) return JString(L"PRI");
  return analysisTypes[dset];
}

PrintMargins const &SystemOptions::currentMargins() const {
  // Clamped so that the index stays inside margins: 0 picks the first set and 9 the last.
  int i = imagesPerPage < 1 ? 1 : imagesPerPage > MAX_IMAGES_PER_PAGE ? MAX_IMAGES_PER_PAGE : imagesPerPage;
  return margins[i - 1];
}

void SystemOptions::IO(JFile &f, int fileVersion) {
  if (f.IOMode() != 1) {
    // Writing uses the newest layout, even for options that came from an older file.
    ioFields(f, FILE_VERSION);
    return;
  }
  // Refused before any field is read, since the layout of an unknown version can't be followed.
  if (fileVersion < 1 || fileVersion > FILE_VERSION)
    throw TavikException(1, "Unknown options version=%d.\nFile \"%S\".", fileVersion, &f.getPath());
  // A throw in the middle leaves the live options as they were. Starting from a copy also lets
  // fields that an older file lacks, such as bottomRows in version 1, keep their present values.
  SystemOptions loaded(*this);
  loaded.ioFields(f, fileVersion);
  // It indexes four slots and four margin sets.
  if (loaded.imagesPerPage < 1) loaded.imagesPerPage = 1;
  if (loaded.imagesPerPage > MAX_IMAGES_PER_PAGE) loaded.imagesPerPage = MAX_IMAGES_PER_PAGE;
  *this = loaded;
}

// A new field needs a version test of its own at the place where it is written, or older files
// will be read out of step from there on.
void SystemOptions::ioFields(JFile &f, int v) {
  ioSwitches(f, v);
  int schemes = IOCount(f, NUM_SCHEMES_WRITTEN, ColorScheme::MIN_FILE_BYTES, "color scheme");
  for (int i = 0; i < schemes; ++i) {
    // Schemes beyond NUM_DSET still have to be read, into a throwaway, so that the fields after
    // them line up. A shorter list leaves the remaining schemes unchanged.
    ColorScheme surplus;
    (i < NUM_DSET ? colorSchemes[i] : surplus).IO(f);
  }
  ioPrinting(f);
  if (v <= 2) SkipText(f);
  f.IO(&recallExpandNpt);
  if (v >= 2) {
    f.IO(&bottomRows);
    f.IO(&dialogRows);
  }
  ioHistory(f, v);
  f.IO(&checkNDDCode);
  f.IO(&textSize);
  f.IO(&showBalPoint);
  f.IO(&nextTubeOnRB);
  f.IO(&gotoFirstSignal);
  f.IO(&stripMargin);
  ioTexts(f, v);
}

void SystemOptions::ioSwitches(JFile &f, int v) {
  f.IO(&autoLocate);
  f.IO(&autoLoadSetupOn);
  f.IO(&autoBalance);
  f.IO(&autoScaleOn);
  f.IO(&autoSpan);
  if (v >= 3) {
    f.IO(&monitorTlist);
  } else {
    // Before version 3 this was a number in the file; above 0 counts as on, so -1 reads as off.
    int monitor = monitorTlist ? 1 : 0;
    f.IO(&monitor);
    monitorTlist = monitor > 0;
  }
  // These two were added in the middle of the record, so the test has to stay between its
  // neighbours.
  if (v >= 5) {
    f.IO(&useTcpController);
    f.IO(&listenOn);
  }
  f.IO(&locProximity);
  f.IO(&measBallThickness);
}

void SystemOptions::ioPrinting(JFile &f) {
  f.IO(&imagesPerPage);
  f.IO(&printCursorOn);
  f.IO(&printBackgroundOn);
  f.IO(&printCaptionOn);
  f.IO(&landscapeMode);
  f.IO(&autoEject);
  for (PrintMargins &set : margins) set.IO(f);
}

void SystemOptions::ioHistory(JFile &f, int v) {
  f.IO(&checkHistoryOn);
  if (v >= 4) {
    f.IO(&useHistory);
    f.IO(&tableRows);
    f.IO(&tableFields);
    f.IO(&showOperType);
    return;
  }
  // Older files left these to the project, which has been loaded by now.
  useHistory = Proj.useHistory;
  tableRows = Proj.historyRows;
  tableFields = Proj.historyFields;
  showOperType = Proj.showOperType;
}

void SystemOptions::ioTexts(JFile &f, int v) {
  if (v >= 3) {
    f.IO(&anserCsvName);
    f.IO(&colorCodeGains);
  }
  f.IO(&minSamplesPerInch);
  int types = IOCount(f, NUM_DSET, MIN_STRING_BYTES, "analysis type");
  for (int i = 0; i < types; ++i) {
    // As with the colour schemes, surplus entries are read and dropped.
    JString surplus;
    f.IO(i < NUM_DSET ? &analysisTypes[i] : &surplus);
  }
}
