/*
 * Keeps free text and a header as one record on disk and works out which file in a data set's cal
 * folder holds it. IO serves both reading and writing, so the field order exists once; load and
 * store by path wrap it with a typed file header and an error popup. The versions that take a data
 * set only settle fileName and pass it on.
 */
#include <basislib/dataset.h>
#include <basislib/currentscreen.h>
#include <basislib/project.h>
#include <basislib/recordio.h>
#include <basislib/summary.h>
#include <tavik/jfolder.h>
#include <tavik/jsafestore.h>

wchar_t const Summary::FILE_TYPE[] = L"Tolvaran Summary";

Summary::Summary() : legOverride(false) {}

void Summary::clear() {
  text.clear();
  header.reset();
  fileName.clear();
  legOverride = false;
}

void Summary::IO(JFile &f) {
  int version = IOVersion(f, VERSION, "summary");
  // Version 1 has one more int before the text; it must be consumed or the text would be read from
  // the wrong place.
  if (version == 1) {
    int ignored = 0;
    f.IO(&ignored);
  }
  f.IO(&text);
  if (Reading(f)) header.reset();
  header.IO(f);
}

bool Summary::load(JString const &path) {
  if (path.isNull()) return false;
  try {
    JFile f;
    f.open(path, L"rb");
    JFileHeader h;
    ReadHeader(f, h, FILE_TYPE);
    // Read on the side: a damaged file leaves the summary as it was.
    Summary read(*this);
    read.IO(f);
    // Only these two come over; fileName and legOverride are not in the record and keep their
    // values.
    text = read.text;
    header = read.header;
    header.takeTimeZone();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1115), "Could not load summary.");
    return false;
  }
}

bool Summary::store(JString const &path) {
  if (path.isNull()) return false;
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), FILE_TYPE, 1, 0);
    IO(out.file());
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1116), "Could not store summary.");
    return false;
  }
}

namespace {
bool HasCalFolder(DataSet const *ds) { return ds->cal.isOpen() && ds->cal.dir_name.notNull(); }
} // namespace

void Summary::store(DataSet *ds) {
  if (!HasCalFolder(ds)) return;
  JString base = ScreenHasTest() ? JString(L"ACQ") : ds->name;
  fileName.set("%S\\%S.SUM", &ds->cal.dir_name, &base);
  store(fileName);
}

bool Summary::load(DataSet *ds) {
  if (!HasCalFolder(ds)) {
    ErrorBox(ERRCODE(2, 1114), "Open a cal first.");
    return false;
  }
  fileName.clear();
  JArray<JFileInfo> found;
  FindFiles(ds->cal.dir_name, L"*.sum", found, 0);
  JString own;
  own.set("%S.SUM", &ds->name);
  // ACQ.SUM is the first choice, but off a test screen a file named after the data set replaces it
  // when both are present.
  for (int i = 0; i < found.getCount() && fileName.isNull(); ++i)
    if (found[i].name == L"ACQ.SUM") fileName = found[i].path;
  if (!ScreenHasTest())
    for (int i = 0; i < found.getCount(); ++i)
      if (found[i].name == own) {
        fileName = found[i].path;
        break;
      }
  if (fileName.notNull()) return load(fileName);
  clear();
  return false;
}

void Summary::updateHeader(TolvaranHeader &h) const {
  // The project keeps one date, its creation: the outage's date.
  h.site = Proj.site;
  h.outage_name = Proj.getOutage();
  h.outage_date = Proj.created;
  h.compressLists();
  if (legOverride) h.leg = header.leg;
}
