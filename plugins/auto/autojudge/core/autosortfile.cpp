// Rule-set files ("*.rul", header "Auto Rule Set"): the sort record, its
// category records and their rule records, each with its own version.
#include <autojudge/autosort.h>
#include <autojudge/passworddigest.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>

wchar_t const AUTO_RULE_SET[] = L"Auto Rule Set";
wchar_t const AUTO_RULES_DIR[] = L"auto_rules";

namespace {

// The fewest bytes a stored record takes, for checking counts before allocating.
int const MIN_RULE_BYTES = 4 + 4 + MIN_STRING_BYTES + 4 + 4 + 4 + 8 + 8;
int const MIN_LOC_BYTES = 4 + MIN_STRING_BYTES + 4 + 4 + 4;
int const MIN_CATEGORY_BYTES = 4 + 4 + 3 * MIN_STRING_BYTES + 4 + 2 * MIN_LOC_BYTES + 4 + MIN_STRING_BYTES + 4 +
                               6 * 4 + 4;

void CheckVersion(int version, int newest, char const *what) {
  if (version > newest) throw TavikException(1, "Invalid %s version=%d.", what, version);
}

// A list of records: the stored count of new records with their defaults, then each record in its place.
template <class T> void IOList(JFile &f, JArray<T> &list, int minBytes, char const *what) {
  int n = IOCount(f, list.getCount(), minBytes, what);
  if (Reading(f)) {
    list.clear();
    for (int i = 0; i < n; ++i) list.add(T());
  }
  for (int i = 0; i < n; ++i) IO(f, &list[i]);
}

} // namespace

void IO(JFile &f, AutoRule *r) {
  int version = IOVersion(f, AutoSort::RULE_VERSION, "auto rule");
  CheckVersion(version, AutoSort::RULE_VERSION, "auto rule");
  f.IO(&r->on);
  f.IO(&r->meas);
  f.IO(&r->chan);
  f.IO(&r->isNot);
  f.IO(&r->type);
  f.IO(&r->from);
  f.IO(&r->to);
  if (version >= 2) f.IO(&r->reseg);
}

void IO(JFile &f, AutoCategory *c) {
  int version = IOVersion(f, AutoSort::CATEGORY_VERSION, "auto category");
  CheckVersion(version, AutoSort::CATEGORY_VERSION, "auto category");
  f.IO(&c->on);
  f.IO(&c->name);
  f.IO(&c->region);
  f.IO(&c->ubend);
  IO(f, &c->from);
  IO(f, &c->to);
  f.IO(&c->code);
  f.IO(&c->report_chan);
  f.IO(&c->meas);
  f.IO(&c->dump_screen);
  if (version >= 2) f.IO(&c->supress);
  f.IO(&c->chan);
  f.IO(&c->delta);
  f.IO(&c->min_sep);
  f.IO(&c->type);
  f.IO(&c->thresh);
  f.IO(&c->thresh2);
  if (version >= 3) {
    f.IO(&c->sp);
    f.IO(&c->prev_next);
    f.IO(&c->show_ticks);
  }
  if (version >= 4) {
    f.IO(&c->ts);
    f.IO(&c->avb);
  }
  if (version >= 5) {
    f.IO(&c->bw);
    f.IO(&c->vs);
  }
  if (version >= 6) f.IO(&c->landmark_set);
  IOList(f, c->rules, MIN_RULE_BYTES, "auto rule");
}

void AutoSort::IO(JFile &f) {
  int version = IOVersion(f, VERSION, "auto sort");
  CheckVersion(version, VERSION, "auto sort");
  f.IO(&last_modified);
  f.IO(&creator);
  f.IO(&gen_model);
  f.IO(&password);
  if (Reading(f)) {
    // Only digests are kept: an older file's clear text becomes one, a
    // first-version password is dropped.
    if (version == 1) password.clear();
    else if (version == 2 && password.notNull()) password = MakePasswordDigest(password);
  }
  IOList(f, categories, MIN_CATEGORY_BYTES, "auto category");
}

void AutoSort::readFile(JString const &path) {
  JFile f;
  f.setFileName(path);
  JFileHeader h;
  ReadHeader(f, h, AUTO_RULE_SET);
  AutoSort read;
  read.IO(f);
  *this = read; // a file that fails part way leaves the sort as it was
  modified = false;
}

bool AutoSort::readQuietly(JString const &path) {
  try {
    readFile(path);
    return true;
  } catch (TavikException &) {
    return false;
  }
}

bool AutoSort::load(JString const &path) {
  if (path.isNull()) return false;
  try {
    readFile(path);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(12, 1010), "Could not load auto sorts.");
    return false;
  }
}

bool AutoSort::store(JString const &path) {
  bool ok = true;
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), AUTO_RULE_SET, 1, 0);
    last_modified.setCurrent();
    IO(out.file());
    out.commit();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(12, 1011), "Could not store auto sorts.");
    ok = false;
  }
  modified = false;
  return ok;
}
