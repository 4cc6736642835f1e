#include <basislib/inspplan.h>
#include <component/steamgen.h>
#include <tavik/jexception.h>
#include <tavik/jfiletablebase.h>
#include <tavik/jsafestore.h>
#include <climits>
#include <utility>

JString InspPlan::file_type BASIS_GLOBAL(BASIS_PLAN_FILE_TYPE)(L"Inspection Plan");

unsigned PlanEntry::doit_color = 0x0000FF; // red
unsigned PlanEntry::done_color = 0x008000; // green

namespace {
wchar_t const DEFAULT_PLAN[] = L"plans\\default.pln";
// An entry on file: version, number, row, column, section, done count.
int const ENTRY_FILE_BYTES = 4 + 4 + 4 * 2;
// Offsets from an entry's done count back to its row.
int const ROW_BEFORE_DONE = 6;

Tube *ComponentTube(int row, int col, int sec) {
  int index = SG.findTube(row, col, sec);
  return index >= 0 ? &SG[index] : nullptr;
}

int ByNumber(PlanEntry const *a, PlanEntry const *b) { return a->number < b->number ? -1 : a->number > b->number; }

int ByThree(int a1, int b1, int a2, int b2, int a3, int b3) {
  if (a1 != b1) return a1 < b1 ? -1 : 1;
  if (a2 != b2) return a2 < b2 ? -1 : 1;
  if (a3 != b3) return a3 < b3 ? -1 : 1;
  return 0;
}
int ByRow(PlanEntry const *a, PlanEntry const *b) { return ByThree(a->sec, b->sec, a->row, b->row, a->col, b->col); }
int ByColumn(PlanEntry const *a, PlanEntry const *b) {
  return ByThree(a->sec, b->sec, a->col, b->col, a->row, b->row);
}

// The tube of an entry as the file holds it at the entry's done count.
struct FileTube {
  short row, col, sec;
};
FileTube TubeBefore(JFile &f, int donePos) {
  FileTube t = {0, 0, 0};
  f.seekTo(donePos - ROW_BEFORE_DONE);
  f.setIOMode(1);
  f.IO(&t.row);
  f.IO(&t.col);
  f.IO(&t.sec);
  return t;
}
} // namespace

// ---------------------------------------------------------------- PlanEntry

PlanEntry::PlanEntry() : PlanEntry(0, 0, 0) {}

PlanEntry::PlanEntry(short r, short c, short s, short sym)
    : number(0), row(r), col(c), sec(s), done(0), symbol(sym), donePos(-1), analysed(false) {}

void PlanEntry::setTube(Tube *tube) const {
  if (!tube) return;
  tube->symbol = isDone() ? DONE_SYMBOL : static_cast<wchar_t>(symbol);
  tube->sym_color = isDone() ? done_color : doit_color;
}

void PlanEntry::setIsDone(bool isNowDone) {
  if (!isNowDone)
    done = 0;
  else if (done < SHRT_MAX)
    ++done;
  if (Tube *tube = ComponentTube(row, col, sec)) tube->sym_color = done > 0 ? done_color : doit_color;
}

void IO(JFile &f, PlanEntry *e) {
  IORecordVersion(f, 1, "PlanEntry");
  f.IO(&e->number);
  f.IO(&e->row);
  f.IO(&e->col);
  f.IO(&e->sec);
  e->donePos = f.getPos();
  f.IO(&e->done);
}

// ---------------------------------------------------------------- the file

InspPlan::InspPlan()
    : order(BY_NUMBER), serpentine(true), curEntry(-1), countPos(-1), endPos(-1), fileCount(0) {}

// One routine for both directions; the positions of the count, the done
// counts and the end are taken as they pass.
void InspPlan::IO(JFile &f) {
  int v = IORecordVersion(f, VERSION, "Inspection Plan");
  if (v >= 3) {
    f.IO(&order);
    f.IO(&curEntry);
    f.IO(&serpentine);
    if (order < BY_ROW || order > BY_NUMBER) throw TavikException(1, "Unknown plan order=%d.", order);
  } else {
    int droppedNumber = 0;
    SiteInfo droppedSite;
    JString droppedText;
    f.IO(&droppedNumber);
    ::IO(f, &droppedSite);
    f.IO(&droppedText);
  }
  ::IO(f, &probe);
  f.IO(&beginTest);
  f.IO(&endTest);
  f.IO(&creationTime);
  f.IO(&description);
  countPos = f.getPos();
  int count = entries.count;
  f.IO(&count);
  if (f.IOMode() == 1) {
    JFileTableBase::checkRowCount(f, count, ENTRY_FILE_BYTES);
    entries.resize(count, true);
  }
  for (int i = 0; i < count; ++i) ::IO(f, &entries[i]);
  endPos = f.getPos();
  fileCount = count;
}

void InspPlan::readFile(JString const &name) {
  InspPlan read(*this);
  JFile f(name);
  JFileHeader header;
  ReadHeader(f, header, file_type);
  read.IO(f);
  f.close();
  read.fileName = GetRelPath(name);
  read.sort();
  *this = read;
}

bool InspPlan::loadPlan(JString const &name, bool showError) {
  if (name.isNull()) return false;
  try {
    readFile(name);
    return true;
  } catch (TavikException &e) {
    if (showError) e.popupMessage(ERRCODE(2, 1068), "Could not load plan.");
    return false;
  }
}

bool InspPlan::storePlan() {
  if (fileName.isNull()) return false;
  try {
    InspPlan written(*this);
    JSafeStore out(fileName);
    WriteHeader(out.file(), file_type, 2, 0);
    written.IO(out.file());
    out.commit();
    *this = written; // the positions hold only once the file is in place
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1069), "Could not store plan.");
    return false;
  }
}

bool InspPlan::storePlan(JString const &name) {
  fileName = GetRelPath(name);
  return storePlan();
}

// A default plan that exists but cannot be read is reported and left alone.
void InspPlan::loadDefaultPlan() {
  unload();
  JString name(DEFAULT_PLAN);
  if (!FileExists(name)) {
    storePlan(name);
    return;
  }
  loadPlan(name, true);
}

void InspPlan::unload() {
  curEntry = 0;
  beginTest.clear();
  endTest.clear();
  description.clear();
  fileName.clear();
  probe.reset();
  entries.clear();
  forgetPositions();
}

void InspPlan::reset() {
  entries.clear();
  curEntry = -1;
}

void InspPlan::forgetPositions() {
  countPos = endPos = -1;
  fileCount = 0;
}

JString InspPlan::getPlanName() const {
  int start = fileName.findLast(L'\\') + 1;
  int slash = fileName.findLast(L'/') + 1;
  if (slash > start) start = slash;
  JString name = fileName(start, fileName.length());
  int dot = name.findLast(L'.');
  return dot >= 0 ? name(0, dot) : name;
}

// ---------------------------------------------------------------- entries

void InspPlan::addEntry(PlanEntry &entry) {
  entry.number = entries.count;
  entry.donePos = -1;
  entries.add(entry);
}

void InspPlan::removeEntry(int index) {
  if (index < 0 || index >= entries.count) return;
  entries.remove(index);
  if (curEntry >= entries.count) curEntry = entries.count - 1;
  forgetPositions();
}

void InspPlan::setFileName(JString const &name) {
  fileName = name;
  forgetPositions();
}

void InspPlan::addTube(Tube const *tube) {
  if (!tube) return;
  PlanEntry entry(tube->row, tube->col, tube->sec, static_cast<short>(tube->symbol));
  addEntry(entry);
}

PlanEntry *InspPlan::addEntry(int row, int col, int sec) {
  PlanEntry entry(static_cast<short>(row), static_cast<short>(col), static_cast<short>(sec));
  addEntry(entry);
  curEntry = entries.count - 1;
  PlanEntry *added = &entries[curEntry];
  added->setTube(ComponentTube(row, col, sec));
  return added;
}

void InspPlan::setOrderMode(int mode) {
  order = mode;
  sort();
}

void InspPlan::setSerpentineMode(bool on) {
  serpentine = on;
  sort();
}

void InspPlan::sort() {
  if (order == BY_ROW)
    entries.sort(&ByRow);
  else if (order == BY_COLUMN)
    entries.sort(&ByColumn);
  else
    entries.sort(&ByNumber);
  if (serpentine && (order == BY_ROW || order == BY_COLUMN)) reverseAlternateLines();
}

// A line is a run of entries on one section and row (by rows) or column (by
// columns); every second line turns round, so the pusher zigzags.
void InspPlan::reverseAlternateLines() {
  auto lineOf = [this](PlanEntry const &e) { return std::make_pair(e.sec, order == BY_ROW ? e.row : e.col); };
  int line = 0;
  for (int first = 0; first < entries.count; ++line) {
    int last = first;
    while (last + 1 < entries.count && lineOf(entries[last + 1]) == lineOf(entries[first])) ++last;
    if (line % 2 == 1)
      for (int a = first, b = last; a < b; ++a, --b) std::swap(entries[a], entries[b]);
    first = last + 1;
  }
}

int InspPlan::getNumDone() const {
  int n = 0;
  for (int i = 0; i < entries.count; ++i)
    if (entries[i].done != 0) ++n;
  return n;
}

int InspPlan::getNumDuplicate() const {
  int n = 0;
  for (int i = 0; i < entries.count; ++i)
    if (entries[i].done > 1) ++n;
  return n;
}

bool InspPlan::isComplete() const { return getNumDone() == entries.count; }

PlanEntry *InspPlan::lookupTube(int row, int col, int sec) {
  for (int i = 0; i < entries.count; ++i)
    if (entries[i].isTube(row, col, sec)) {
      curEntry = i;
      return &entries[i];
    }
  return nullptr;
}

PlanEntry *InspPlan::getNextTube(int step) {
  int n = entries.count;
  if (curEntry < 0 || curEntry >= n) {
    curEntry = 0;
  } else {
    long long i = curEntry;
    for (int moves = 0; moves < n; ++moves) {
      i = ((i + step) % n + n) % n;
      if (entries[static_cast<int>(i)].done == 0) {
        curEntry = static_cast<int>(i);
        break;
      }
    }
  }
  return n ? &entries[curEntry] : nullptr;
}

void InspPlan::setTubes() {
  SG.clearSymbols();
  for (int i = 0; i < entries.count; ++i) entries[i].setTube(ComponentTube(entries[i].row, entries[i].col, entries[i].sec));
}

int InspPlan::indexOf(PlanEntry const *entry) const {
  for (int i = 0; i < entries.count; ++i)
    if (&entries[i] == entry) return i;
  return -1;
}

// ---------------------------------------------------------------- done counts in place

bool InspPlan::setIsDone(PlanEntry *entry, bool done) {
  if (!entry) return false;
  entry->setIsDone(done);
  return storeIsDone(entry);
}

bool InspPlan::storeIsDone(PlanEntry *entry) {
  if (fileName.isNull()) return true;
  if (indexOf(entry) < 0) return false;
  try {
    if (!updateInPlace(entry)) remarkAfterReload(entry);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1070), "Could not update IS_DONE in plan.");
    return false;
  }
}

// False, having written nothing, when the file no longer holds what the plan
// remembers at its positions.
bool InspPlan::updateInPlace(PlanEntry *entry) {
  JFile f(fileName);
  f.open(L"r+b");
  if (!fileStillMatches(f, entry)) return false;
  if (entry->donePos >= 0) {
    f.seekTo(entry->donePos);
    f.setIOMode(2);
    f.IO(&entry->done);
    f.close();
    return true;
  }
  appendNewEntries(f);
  return true;
}

// The count at its place is the count last read or written, and the entry's
// tube is at its done count; an entry added since needs the file to end where
// the plan's last written entry does.
bool InspPlan::fileStillMatches(JFile &f, PlanEntry const *entry) const {
  if (countPos < 0 || endPos < countPos + 4 || f.getSize() < endPos) return false;
  int count = -1;
  f.seekTo(countPos);
  f.IO(&count);
  if (count != fileCount) return false;
  if (entry->donePos >= 0) {
    if (entry->donePos < countPos + 4 + ROW_BEFORE_DONE || entry->donePos + 2 > endPos) return false;
    FileTube t = TubeBefore(f, entry->donePos);
    return entry->isTube(t.row, t.col, t.sec);
  }
  if (f.getSize() != endPos) return false;
  if (fileCount == 0) return true;
  for (int i = 0; i < entries.count; ++i)
    if (entries[i].donePos == endPos - 2) {
      FileTube t = TubeBefore(f, endPos - 2);
      return entries[i].isTube(t.row, t.col, t.sec);
    }
  return false;
}

// Every entry added since the file was written goes after the last one, then
// the count: the file always holds as many entries as it says.
void InspPlan::appendNewEntries(JFile &f) {
  JArray<PlanEntry> added;
  JArray<int> where;
  for (int i = 0; i < entries.count; ++i)
    if (entries[i].donePos < 0) {
      added.add(entries[i]);
      where.add(i);
    }
  f.seekTo(endPos);
  f.setIOMode(2);
  for (int i = 0; i < added.count; ++i) ::IO(f, &added[i]);
  int newEnd = f.getPos();
  int newCount = fileCount + added.count;
  f.seekTo(countPos);
  f.IO(&newCount);
  f.close();
  for (int i = 0; i < added.count; ++i) entries[where[i]].donePos = added[i].donePos;
  endPos = newEnd;
  fileCount = newCount;
}

// Another program rewrote the plan: it is read again and the mark applied to
// its entry of the tube; an entry added here since is added to it again.
void InspPlan::remarkAfterReload(PlanEntry const *entry) {
  PlanEntry mark = *entry;
  JString name = fileName;
  readFile(name);
  PlanEntry *again = lookupTube(mark.row, mark.col, mark.sec);
  if (!again && mark.donePos < 0) again = addEntry(mark.row, mark.col, mark.sec);
  if (!again)
    throw TavikException(1, "The plan \"%S\" was changed and no longer holds tube %d %d %d.", &name, mark.row,
                         mark.col, mark.sec);
  if (mark.done == 0)
    again->setIsDone(false);
  else
    again->setIsDone(true);
  if (!updateInPlace(again)) throw TavikException(1, "The plan \"%S\" was changed while it was updated.", &name);
}
