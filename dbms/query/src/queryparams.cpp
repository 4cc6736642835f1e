// GetQueryParams: the values of a query's parameters from the macros, the
// query history and the parameter dialog.
#include <dbms/queryparams.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/dbmsoptions.h>
#include <dbms/dbvalues.h>
#include <dbms/queryhistory.h>
#include <cwchar>

namespace {

ERRCODE const PARAMS_FAILED(DBMS_MODULE, 1062);

// The value of the macro "[name]", the name compared without regard to case.
bool MacroValue(JMacro const &table, JString const &name, JString &value) {
  JString wanted;
  wanted.set("[%S]", &name);
  for (int i = 0; i < table.numEntry(); ++i)
    if (_wcsicmp(table[i].name, wanted) == 0) {
      value = table[i].value;
      return true;
    }
  return false;
}

// The parameter's value text and where it came from: the user macros, then
// the system macros, then the query history.
JString ValueText(JString const &queryName, QueryParam &p) {
  JString text;
  if (MacroValue(DbmsOpt.userMacros, p.name, text)) {
    p.source = QueryParam::USER_MACRO;
  } else if (MacroValue(DbmsOpt.systemMacros, p.name, text)) {
    p.source = QueryParam::SYSTEM_MACRO;
  } else {
    p.source = QueryParam::HISTORY;
    QueryHistValue remembered;
    if (QueryHist.lookupValue(queryName, p.name, remembered)) text = remembered.value;
  }
  return text;
}

} // namespace

wchar_t const *QueryParam::sourceName(int source) {
  switch (source) {
  case SYSTEM_MACRO: return L"Sys Macro";
  case USER_MACRO: return L"User Macro";
  default: return L"SQL Query";
  }
}

bool GetQueryParams(JWindow *parent, JString const &queryName, CDaoQueryDef &query) {
  JArray<QueryParam> params;
  try {
    int count = query.GetParameterCount();
    if (count == 0) return true;
    int withValue = 0;
    for (int i = 0; i < count; ++i) {
      CDaoParameterInfo info;
      query.GetParameterInfo(i, info);
      QueryParam p;
      p.name = info.name;
      p.type = info.type;
      JString text = ValueText(queryName, p);
      if (text.notNull()) ++withValue;
      TextToVariant(p.value, p.type, text);
      params.add(p);
    }
    if (!(MapUpdateRunning && withValue == count)) {
      JString title;
      title.set("%S Parameters", &queryName);
      bool accepted = false;
      ShowModal(new JParamDlg(parent, queryName, title, params, &accepted));
      if (!accepted) return false;
    }
    for (int i = 0; i < params.getCount(); ++i) {
      query.SetParamValue(i, params[i].value);
      if (params[i].source == QueryParam::HISTORY) QueryHist.setValue(queryName, params[i].name, params[i].value);
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, PARAMS_FAILED, "Could not get query parameters.");
    return false;
  }
  QueryHist.store();
  return true;
}
