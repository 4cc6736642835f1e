// The query history: per query name the values last typed for its
// parameters, and the map symbol and colour that a query legend entry of that
// query last used. Kept in the project's "config\dbms\query_history.opt"
// ("Query History", version 1) by the program's one QueryHistoryList,
// QueryHist. Query and parameter names match without regard to case; a stored
// name keeps the case of its first use.
#pragma once
#include <daodb/olevalues.h>
#include <tavik/optionfile.h>

struct QueryHistValue {
  JString name;  // the parameter
  JString value; // as text
};

struct QueryHistEntry {
  JString queryName;
  wchar_t symbol;       // 0: none
  unsigned long colour; // COLORREF
  JArray<QueryHistValue> values;
  // Symbol 0, colour 255 (red).
  QueryHistEntry();
};

class QueryHistoryList : public OptionFile {
public:
  JArray<QueryHistEntry> entries;

  // The most entries, and values of one entry, a file may hold.
  enum { MAX_ENTRIES = 100000, MAX_VALUES = 10000 };

  QueryHistoryList();
  QueryHistoryList(QueryHistoryList const &src);
  QueryHistoryList &operator=(QueryHistoryList const &src);

  // The query's entry, or null.
  QueryHistEntry *findQuery(JString const &queryName);
  QueryHistEntry const *findQuery(JString const &queryName) const;
  // The value remembered for the query's parameter; false when either is unknown.
  bool lookupValue(JString const &queryName, JString const &paramName, QueryHistValue &out) const;
  // Remembers the value as text (nothing for an empty query name; an empty
  // parameter name makes the entry but no value).
  void setValue(JString const &queryName, JString const &paramName, COleVariant const &value);
  void setValueText(JString const &queryName, JString const &paramName, JString const &text);
  void removeQuery(JString const &queryName);
  void clearAll();
  // True with both when the query has an entry whose symbol is not 0.
  bool getSymbol(JString const &queryName, wchar_t &symbol, unsigned long &colour) const;
  // Nothing for an empty name; the caller stores the file.
  void setSymbol(JString const &queryName, wchar_t symbol, unsigned long colour);

  // Reads the entries aside: a damaged file changes nothing.
  void IO(JFile &f, int version) override;

private:
  QueryHistEntry &entryFor(JString const &queryName);
};

void IO(JFile &f, QueryHistValue *value);
void IO(JFile &f, QueryHistEntry *entry);

extern QueryHistoryList QueryHist;
