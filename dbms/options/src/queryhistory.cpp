/*
 * Keeps the parameter values last set for a query, and its symbol and colour, in a list that
 * OptionFile loads and stores. Setters reach an entry through entryFor, which appends one when the
 * name is new, while lookups only search; names are compared through SameName, so the first
 * spelling of a name stays. The stored form nests, with a count before the entries and another
 * before an entry's values. The same functions read and write, so the order of their IO calls is
 * the file format.
 */
#include <dbms/queryhistory.h>
#include <dbms/dbvalues.h>
#include "optioncounts.h"
#include <tavik/jexception.h>
#include <cwchar>

QueryHistoryList QueryHist;

using namespace dbmsoptions;

namespace {

// A value as stored: version and two empty texts; an entry: version, an
// empty name, the symbol, the colour and a value count.
int const MIN_VALUE_BYTES = 4 + 2 * MIN_STRING_BYTES;
int const MIN_ENTRY_BYTES = 4 + MIN_STRING_BYTES + 2 + 4 + 4;

} // namespace

QueryHistEntry::QueryHistEntry() : symbol(0), colour(255) {}

void IO(JFile &f, QueryHistValue *value) {
  int version = 1;
  f.IO(&version); // not checked
  f.IO(&value->name);
  f.IO(&value->value);
}

void IO(JFile &f, QueryHistEntry *entry) {
  int version = 1;
  f.IO(&version); // not checked
  f.IO(&entry->queryName);
  f.IO(&entry->symbol);
  f.IO(&entry->colour);
  // When writing, n is the array's own count; when reading, the file's count replaces it, and the
  // array must have that size before the loop fills it by index.
  int n = IOLimitedCount(f, entry->values.getCount(), QueryHistoryList::MAX_VALUES, MIN_VALUE_BYTES, "query value");
  if (Reading(f)) entry->values.resize(n, true);
  for (int i = 0; i < n; ++i) IO(f, &entry->values[i]);
}

QueryHistoryList::QueryHistoryList() {
  fileName = L"config\\dbms\\query_history.opt";
  typeName = L"Query History";
  version = 1;
}

QueryHistoryList::QueryHistoryList(QueryHistoryList const &src) : OptionFile(src), entries(src.entries) {}

QueryHistoryList &QueryHistoryList::operator=(QueryHistoryList const &src) {
  if (this == &src) return *this;
  OptionFile::operator=(src);
  entries = src.entries;
  return *this;
}

// The first match wins. The pointer leads into entries, so don't keep it across a call that adds,
// removes or replaces entries.
QueryHistEntry *QueryHistoryList::findQuery(JString const &queryName) {
  for (int i = 0; i < entries.getCount(); ++i)
    if (SameName(entries[i].queryName, queryName)) return &entries[i];
  return nullptr;
}

QueryHistEntry const *QueryHistoryList::findQuery(JString const &queryName) const {
  return const_cast<QueryHistoryList *>(this)->findQuery(queryName);
}

// out is written only on a match, so a caller can preset it with a fallback.
bool QueryHistoryList::lookupValue(JString const &queryName, JString const &paramName, QueryHistValue &out) const {
  QueryHistEntry const *entry = findQuery(queryName);
  if (!entry) return false;
  for (int i = 0; i < entry->values.getCount(); ++i)
    if (SameName(entry->values[i].name, paramName)) {
      out = entry->values[i];
      return true;
    }
  return false;
}

QueryHistEntry &QueryHistoryList::entryFor(JString const &queryName) {
  if (QueryHistEntry *found = findQuery(queryName)) return *found;
  QueryHistEntry entry;
  entry.queryName = queryName;
  return entries.add(entry);
}

// A null query name changes nothing; a null parameter name still makes sure the query has an
// entry, but adds no value to it.
void QueryHistoryList::setValueText(JString const &queryName, JString const &paramName, JString const &text) {
  if (queryName.isNull()) return;
  QueryHistEntry &entry = entryFor(queryName);
  if (paramName.isNull()) return;
  for (int i = 0; i < entry.values.getCount(); ++i)
    if (SameName(entry.values[i].name, paramName)) {
      entry.values[i].value = text;
      return;
    }
  QueryHistValue value;
  value.name = paramName;
  value.value = text;
  entry.values.add(value);
}

void QueryHistoryList::setValue(JString const &queryName, JString const &paramName, COleVariant const &value) {
  setValueText(queryName, paramName, VariantToText(value, ""));
}

void QueryHistoryList::removeQuery(JString const &queryName) {
  for (int i = 0; i < entries.getCount(); ++i)
    if (SameName(entries[i].queryName, queryName)) {
      entries.remove(i);
      return;
    }
}

void QueryHistoryList::clearAll() { entries.clear(); }

bool QueryHistoryList::getSymbol(JString const &queryName, wchar_t &symbol, unsigned long &colour) const {
  QueryHistEntry const *entry = findQuery(queryName);
  // Symbol 0 means none was set, as in an entry made only by setValueText; symbol and colour are
  // then left alone.
  if (!entry || entry->symbol == 0) return false;
  symbol = entry->symbol;
  colour = entry->colour;
  return true;
}

void QueryHistoryList::setSymbol(JString const &queryName, wchar_t symbol, unsigned long colour) {
  if (queryName.isNull()) return;
  QueryHistEntry &entry = entryFor(queryName);
  entry.symbol = symbol;
  entry.colour = colour;
}

void QueryHistoryList::IO(JFile &f, int) {
  int n = IOLimitedCount(f, entries.getCount(), MAX_ENTRIES, MIN_ENTRY_BYTES, "query history");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) ::IO(f, &entries[i]);
    return;
  }
  // Reading fills a separate array, and entries is replaced only after the last one was read, so
  // an exception midway keeps the old history.
  JArray<QueryHistEntry> read(n);
  for (int i = 0; i < n; ++i) ::IO(f, &read[i]);
  entries = read;
}
