/*
 * Sets report entries to their defaults and moves them to and from a versioned binary file.
 * Reading and writing share one sequence of calls, so the order of those calls is the file layout
 * and must not change for existing versions. The version comes first and is handed to the helpers,
 * which convert or discard what older forms held and take later fields only from the version that
 * introduced them. An entry is reset before it is read, so fields missing from an old file keep
 * their defaults.
 */
#include <basislib/channel.h>
#include <basislib/recordio.h>
#include <basislib/report.h>
#include <component/steamgen.h>
#include <initializer_list>

namespace {

// The smallest forms on file, which bound the counts a file can really hold.
int const MIN_CHANNEL_BYTES = 4 + 6 + 6 * 4 + 4 + 8 + 2 * 4 + (4 + 6 + 6 + 8 + 8 + 4 + 4) + 3 * 4;

// Version 1 kept the data set's channels with every entry; they are read and dropped.
void SkipChannelList(JFile &f) {
  int n = IOCount(f, 0, MIN_CHANNEL_BYTES, "report channel");
  Channel dropped;
  // Each channel has to be read in full, since only that brings the file to the start of whatever
  // follows the entry.
  for (int i = 0; i < n; ++i) dropped.IO(f);
}

// Versions up to 4 named the channel by its kind and number.
JString ChannelLabel(JString const &kind, int number) {
  // Stored numbers count from 0 and labels from 1: RAW 0 gives "1", MIX 2 gives "M3", and a kind
  // not listed gets a P. A null kind gives a null label.
  JString label;
  if (kind.isNull()) return label;
  if (kind == "RAW")
    label.set("%d", number + 1);
  else if (kind == "MIX")
    label.set("M%d", number + 1);
  else if (kind == "FILTER")
    label.set("F%d", number + 1);
  else
    label.set("P%d", number + 1);
  return label;
}

void IOOutage(JFile &f, ReportEntry *e, int version) {
  if (version >= 4) {
    f.IO(&e->outage);
    return;
  }
  // Before version 4 the outage was a short. It becomes decimal text, so 12 is kept as "12".
  short number = 0;
  f.IO(&number);
  e->outage.set("%d", number);
}

void IOChan(JFile &f, ReportEntry *e, int version) {
  if (version >= 5) {
    f.IO(&e->chan);
    return;
  }
  JString kind;
  int number = 0;
  f.IO(&kind);
  f.IO(&number);
  e->chan = ChannelLabel(kind, number);
}

void IOLocations(JFile &f, ReportEntry *e) {
  IO(f, &e->loc);
  IO(f, &e->fromLoc);
  IO(f, &e->toLoc);
}

// Moves past a field that is no longer kept, so T must have the size the old version stored.
// TubeLoc goes through the free IO function and is therefore dropped by hand below.
template <class T> void Drop(JFile &f) {
  T value{};
  f.IO(&value);
}

// Versions 2 on: the text line's cells and what came after them.
void IOLaterFields(JFile &f, ReportEntry *e, int version) {
  IOArray(f, e->header, ReportChar::FILE_BYTES, "report character");
  f.IO(&e->id);
  if (version <= 4) {
    Drop<short>(f);
    Drop<int>(f);
  }
  f.IO(&e->leg);
  IO(f, &e->oper);
  if (version >= 3) f.IO(&e->flags);
  if (version >= 6) {
    f.IO(&e->chanIndex);
    f.IO(&e->rawChan);
  }
  if (version == 7 || version == 8) {
    Drop<float>(f);
    TubeLoc dropped;
    IO(f, &dropped);
    IO(f, &dropped);
  }
  // Version 8 overlaps the block above: its files hold the dropped float and two locations first,
  // and then these two strings.
  if (version >= 8) {
    f.IO(&e->util1);
    f.IO(&e->util2);
  }
  if (version >= 10) f.IO(&e->plan);
  if (version >= 11) {
    // The order in this list is the order in the file.
    for (int *v : {&e->lissBefore, &e->lissAfter, &e->lissCenter, &e->span, &e->balX, &e->balY}) f.IO(v);
  }
  if (version >= 12) f.IO(&e->pusherDir);
}

} // namespace

// The time is read once, by reset: reading the clock is costly under load and a
// conversion makes a hundred thousand entries.
ReportEntry::ReportEntry() : entryTime(0L) { reset(); }

void ReportEntry::reset() {
  flags = 0;
  fileName.clear();
  fileNum = 0;
  site.reset();
  leg = -1;
  outage.clear();
  calNum = 0;
  id = 0;
  row = 1;
  col = 1;
  sec = 0;
  chan.clear();
  meas.clear();
  for (TubeLoc *l : {&loc, &fromLoc, &toLoc, &begTest, &endTest}) l->clear();
  defect.clear();
  pcnt = 0;
  probe.reset();
  pusherDir = -1;
  operType.clear();
  analyst.reset();
  oper.reset();
  entryTime.setCurrent();
  comment.clear();
  firstPoint = lastPoint = -1;
  chanIndex = -1;
  rawChan = 0;
  lissBefore = lissAfter = lissCenter = span = -1;
  balX = balY = 0;
  util1.clear();
  util2.clear();
  plan.clear();
  header.clear();
}

JString ReportEntry::getText() const {
  JString text;
  for (int i = 0; i < header.getCount(); ++i) text += header[i].ch;
  return text;
}

void ReportEntry::setHeaderSize(int n) { header.resize(n, true); }

// The entry's own point comes first, then the midpoint of its range, rounded by integer division:
// 100 and 105 give 102. The result is -1 when neither is known.
int ReportEntry::getCenter() const {
  if (loc.point != -1) return loc.point;
  if (fromLoc.point != -1 && toLoc.point != -1) return (fromLoc.point + toLoc.point) / 2;
  return -1;
}

void IO(JFile &f, ReportEntry *e) {
  int version = IOVersion(f, ReportEntry::VERSION, "report entry");
  if (version > ReportEntry::VERSION) version = ReportEntry::VERSION;
  // Only for reading; when writing, this would wipe the entry about to be saved.
  if (Reading(f)) e->reset();
  f.IO(&e->fileName);
  IO(f, &e->site);
  // Version 1 stored the leg by name, and SG turns it into a number. From version 2 on, the number
  // itself is read in IOLaterFields.
  if (version == 1) {
    JString legName;
    f.IO(&legName);
    e->leg = static_cast<short>(SG.nameToLeg(legName));
  }
  IOOutage(f, e, version);
  f.IO(&e->calNum);
  f.IO(&e->fileNum);
  f.IO(&e->row);
  f.IO(&e->col);
  f.IO(&e->sec);
  IOChan(f, e, version);
  e->meas.IO(f);
  IOLocations(f, e);
  f.IO(&e->defect);
  f.IO(&e->pcnt);
  f.IO(&e->operType);
  IO(f, &e->begTest);
  IO(f, &e->endTest);
  IO(f, &e->probe);
  IO(f, &e->analyst);
  f.IO(&e->entryTime);
  f.IO(&e->comment);
  f.IO(&e->firstPoint);
  f.IO(&e->lastPoint);
  if (version == 1)
    SkipChannelList(f);
  else
    IOLaterFields(f, e, version);
}
