// Fields, indexes, existence tests, stored queries, transactions and the
// database error boxes.
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <tavik/jdebug.h>
#include <cstdarg>

// The position in the table is the DAO type code, so a new name belongs at its code's place. Codes
// 0 and 9 have no name, and like codes outside the table they give the empty text.
JString FieldTypeName(int type) {
  static char const *const names[] = {nullptr,  "Boolean", "Byte",   "Integer", "Long", "Currency",    "Single",
                                      "Double", "Date",    nullptr,  "Text",    "Long Binary", "Memo"};
  if (type < 0 || type >= static_cast<int>(sizeof names / sizeof names[0]) || !names[type]) return JString();
  return JString(names[type]);
}

// The flags are read by position: 'R' first makes the field required, 'Z' second allows the empty
// text (text and memo only), 'A' third makes a counter. Any other letter, such as '-', leaves that
// property off.
void CreateField(CDaoTableDef &table, wchar_t const *name, short type, long size, wchar_t const *defaultValue,
                 wchar_t const *rule, char const *flags) {
  bool text = type == dbText || type == dbMemo;
  CDaoFieldInfo info;
  info.name = name;
  info.type = type;
  info.size = type == dbText ? size : 0;
  // The characters are tested from left to right, so a flags text shorter than three ends the test
  // at its terminator and is not read past it.
  info.attributes = flags[0] && flags[1] && flags[2] == 'A' ? dbAutoIncrField : 0;
  info.ordinalPosition = 0;
  info.required = flags[0] == 'R';
  info.allowZeroLength = text && flags[0] && flags[1] == 'Z';
  info.collatingOrder = 0;
  info.validationRule = rule ? rule : L"";
  info.defaultValue = defaultValue ? defaultValue : L"";
  table.CreateField(info);
}

// The default value also decides whether the field is required: a null pointer gives an optional
// field without a default, while any text, even the empty one, makes the field required.
void AddField(CDaoTableDef &table, wchar_t const *name, short type, wchar_t const *defaultValue, long attributes,
              long size, bool allowZeroLength) {
  CDaoFieldInfo info;
  info.name = name;
  info.type = type;
  // A size counts for text fields alone, where 0 stands for 255; other types pass 0 and leave the
  // size to the engine.
  info.size = type == dbText ? (size == 0 ? 255 : size) : 0;
  info.attributes = attributes;
  info.required = defaultValue != nullptr;
  info.allowZeroLength = (type == dbText || type == dbMemo) && allowZeroLength;
  // The empty text as a default is written as the engine writes it: two quotes.
  if (defaultValue) info.defaultValue = *defaultValue ? defaultValue : L"\"\"";
  table.CreateField(info);
}

// The field names follow the flags as wide text pointers, in index order, and must end with a null
// pointer or an empty text, because nothing else tells where the list stops.
void CreateIndex(CDaoTableDef &table, wchar_t const *name, int flags, ...) {
  CDaoIndexInfo info;
  info.name = name;
  info.primary = (flags & INDEX_PRIMARY) != 0;
  info.unique = (flags & INDEX_UNIQUE) != 0;
  info.ignoreNulls = (flags & INDEX_IGNORE_NULLS) != 0;
  info.required = (flags & INDEX_REQUIRED) != 0;
  info.foreign = (flags & INDEX_FOREIGN) != 0;
  va_list args;
  va_start(args, flags);
  // One name more than the most an index takes, so that too many are refused.
  for (int i = 0; i <= 20; ++i) {
    wchar_t const *field = va_arg(args, wchar_t const *);
    if (!field || !*field) break;
    CDaoIndexFieldInfo f;
    f.name = field;
    info.fields.add(f);
  }
  va_end(args);
  table.CreateIndex(info);
}

// The lookup's exception is the answer: every CDaoException counts as "not there", whatever its
// cause, and no box is shown.
bool TableExists(CDaoDatabase &db, wchar_t const *name) {
  try {
    CDaoTableDefInfo info;
    db.GetTableDefInfo(name, info, DaoPrimaryInfo);
    return true;
  } catch (CDaoException &) {
    return false;
  }
}

bool FieldExists(CDaoTableDef &table, wchar_t const *name) {
  try {
    CDaoFieldInfo info;
    table.GetFieldInfo(name, info, DaoPrimaryInfo);
    return true;
  } catch (CDaoException &) {
    return false;
  }
}

bool IndexExists(CDaoTableDef &table, wchar_t const *name) {
  try {
    CDaoIndexInfo info;
    table.GetIndexInfo(name, info, DaoPrimaryInfo);
    return true;
  } catch (CDaoException &) {
    return false;
  }
}

bool QueryExists(CDaoDatabase &db, wchar_t const *name) {
  try {
    CDaoQueryDefInfo info;
    db.GetQueryDefInfo(name, info, DaoPrimaryInfo);
    return true;
  } catch (CDaoException &) {
    return false;
  }
}

// The lookup comes first so that a missing table ends in the same false as a deletion the engine
// refuses.
bool DeleteTable(CDaoDatabase &db, wchar_t const *name) {
  try {
    CDaoTableDefInfo info;
    db.GetTableDefInfo(name, info, DaoPrimaryInfo);
    db.DeleteTableDef(name);
    return true;
  } catch (CDaoException &) {
    return false;
  }
}

// A query of that name keeps its place and only gets the new SQL; otherwise it is created and then
// stored by Append. Failures here pass to the caller as exceptions.
void StoreQuery(CDaoDatabase &db, wchar_t const *name, wchar_t const *sql) {
  CDaoQueryDef query(&db);
  if (QueryExists(db, name)) {
    query.Open(name);
    query.SetSQL(sql);
  } else {
    query.Create(name, sql);
    query.Append();
  }
}

// The comparison is exact, case included. When a query selects two columns of the same name, the
// lower index is returned; -1 means none.
int FindField(CDaoRecordset &rs, wchar_t const *name) {
  int count = rs.GetFieldCount();
  for (int i = 0; i < count; ++i) {
    CDaoFieldInfo info;
    rs.GetFieldInfo(i, info, DaoPrimaryInfo);
    if (info.name == name) return i;
  }
  return -1;
}

// The count is the first column of the first row; no row, or a null there, gives 0.
int CountNamed(CDaoDatabase &db, wchar_t const *sql, JString const &name) {
  NamedQuery q(db, sql, name);
  long count = 0;
  if (!q.rs.IsEOF()) GetField(q.rs, 0, count);
  return static_cast<int>(count);
}

// The query is created without a name and not appended, so it is not stored in the database. The
// name goes in as parameter 0, which the SQL must have; quotes in the name thus cannot change the
// statement.
void ExecuteNamed(CDaoDatabase &db, wchar_t const *sql, JString const &name) {
  CDaoQueryDef q(&db);
  q.Create(nullptr, sql);
  q.SetParamValue(0, COleVariant(name));
  q.Execute(dbFailOnError);
  q.Close();
}

// The last dot counts as an extension only behind the last backslash: "C:\a.mdb" becomes
// "C:\a._db", but in "C:\jobs.v2\plan" the dot at 7 lies before the backslash at 10, so the ending
// is added to the whole path.
JString DatabaseBackupPath(JString const &path) {
  int slash = path.findLast(L'\\');
  int dot = path.findLast(L'.');
  return (dot > slash ? path(0, dot) : path) + JString(L"._db");
}

bool CheckConnected(CDaoDatabase &db) {
  if (db.IsOpen()) return true;
  WarnBox(ERRCODE(DBMS_MODULE, 1053), "Connect to a database first.");
  return false;
}

namespace {
// One holder for the whole program; the empty text means that nobody holds the transaction.
JString holder;
} // namespace

// Whoever sets a name must set the empty text again when its transaction ends, or DbBeginTrans
// goes on refusing.
void SetTransactionHolder(JString const &name) { holder = name; }

JString const &TransactionHolder() { return holder; }

bool CheckNoTransactionHolder() {
  if (holder.isNull()) return true;
  WarnBox(ERRCODE(DBMS_MODULE, 1097),
          "The %S dialog is open and holds the database's changes until its OK or Cancel.\nClose it first.",
          &holder);
  return false;
}

// The holder is checked before the engine is asked, so a refusal shows the holder's warning and
// not a database error.
bool DbBeginTrans(CDaoDatabase &db) {
  if (!CheckNoTransactionHolder()) return false;
  try {
    db.getWorkspace().BeginTrans();
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1054), "Could not begin transaction.");
    return false;
  }
}

// The holder is not checked here or in DbRollback, so the dialog that holds the transaction can
// end it itself.
bool DbCommitTrans(CDaoDatabase &db) {
  try {
    db.getWorkspace().CommitTrans();
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1055), "Could not commit transaction.");
    return false;
  }
}

bool DbRollback(CDaoDatabase &db) {
  try {
    db.getWorkspace().Rollback();
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1056), "Could not rollback transaction.");
    return false;
  }
}

bool DbTransaction::commit() {
  if (!active || !DbCommitTrans(db)) return false;
  // Cleared only after a commit that worked; a failed one leaves the object active, so that
  // rollback can still be called.
  active = false;
  return true;
}

bool DbTransaction::rollback() {
  if (!active) return false;
  // Cleared before the call, so a rollback that fails is not tried a second time.
  active = false;
  return DbRollback(db);
}

DbSavepoint::DbSavepoint(CDaoDatabase &db, wchar_t const *name) : db(db), name(name), active(false) {
  db.getWorkspace().BeginSavepoint(name);
  // Set only once the savepoint exists; when BeginSavepoint throws, the object is not constructed
  // and its destructor does not run.
  active = true;
}

DbSavepoint::~DbSavepoint() {
  if (!active) return;
  // An exception must not leave a destructor: it would end the program.
  try {
    rollback();
  } catch (CDaoException &) {
    // The transaction has gone with the savepoint (a failed commit can end it).
  }
}

// Unlike the Db functions above, this shows no box: a failure passes as an exception. The flag is
// cleared first, so the destructor then does nothing more.
void DbSavepoint::release() {
  active = false;
  db.getWorkspace().ReleaseSavepoint(name);
}

void DbSavepoint::rollback() {
  active = false;
  db.getWorkspace().RollbackToSavepoint(name);
}

namespace {
void ShowError(ERRCODE code, JString const &text) {
  LogPrintf("%S\n", &text);
  // The text is an argument and not the format, so a percent sign in an engine's description is
  // printed as it stands.
  ErrorBox(code, "%S", &text);
}
} // namespace

void DaoErrorBox(CDaoException const &e, ERRCODE code, char const *fmt, ...) {
  JString message;
  va_list args;
  va_start(args, fmt);
  message._vsprint(fmt, args);
  va_end(args);
  JString detail;
  long number = -1;
  if (CDaoErrorInfo const *info = e.getErrorInfo()) {
    detail.set("%U %U", static_cast<wchar_t const *>(info->source), static_cast<wchar_t const *>(info->description));
    number = info->errorCode;
  } else {
    detail = L"???";
  }
  JString text;
  text.set("%S\n\n[%d] %S", &message, static_cast<int>(number), &detail);
  ShowError(code, text);
}

void OleErrorBox(COleException const &e, ERRCODE code, char const *fmt, ...) {
  JString message;
  va_list args;
  va_start(args, fmt);
  message._vsprint(fmt, args);
  va_end(args);
  JString text;
  // The status is printed as a signed number, so 0x80020005 appears as -2147352571.
  text.set("%S\n\nSCODE[%d]", &message, static_cast<int>(e.getStatus()));
  ShowError(code, text);
}
