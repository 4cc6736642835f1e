// The tube database's access to its database: fields and indexes made from
// compact descriptions, existence tests, stored queries, transactions and the
// database error boxes. Everything above this layer names tables, fields and
// SQL texts.
#pragma once
#include <daodb/daorecordset.h>
#include <tavik/jexception.h>

// The error module of dbms.
int const DBMS_MODULE = 3;

// Index flags of CreateIndex.
enum DbIndexFlag {
  INDEX_PRIMARY = 1,
  INDEX_UNIQUE = 2,
  INDEX_IGNORE_NULLS = 4,
  INDEX_REQUIRED = 8,
  INDEX_FOREIGN = 16,
};

// "Boolean", "Byte", ... for a DAO type code; the empty text for any other code.
JString FieldTypeName(int type);

// Adds a field to the table definition. flags has three letters, each its
// letter or "-": "R" required, "Z" texts of zero length allowed (Text and
// Memo only), "A" an auto-increment counter. The size counts only for Text.
void CreateField(CDaoTableDef &table, wchar_t const *name, short type, long size, wchar_t const *defaultValue,
                 wchar_t const *rule, char const *flags);
// The field of an upgrade: required exactly when a default is given (null:
// none; it may be the empty text), a Text of size 0 gets 255.
void AddField(CDaoTableDef &table, wchar_t const *name, short type, wchar_t const *defaultValue, long attributes,
              long size, bool allowZeroLength);
// Field names follow the flags and end with an empty name; at most 20.
void CreateIndex(CDaoTableDef &table, wchar_t const *name, int flags, ...);

bool TableExists(CDaoDatabase &db, wchar_t const *name);
bool FieldExists(CDaoTableDef &table, wchar_t const *name);
bool IndexExists(CDaoTableDef &table, wchar_t const *name);
bool QueryExists(CDaoDatabase &db, wchar_t const *name);
// True when the table existed and was deleted.
bool DeleteTable(CDaoDatabase &db, wchar_t const *name);
// An existing query gets the new text; otherwise a new one is stored.
void StoreQuery(CDaoDatabase &db, wchar_t const *name, wchar_t const *sql);
// The index of the first field of exactly that name, -1 when none.
int FindField(CDaoRecordset &rs, wchar_t const *name);

// A temporary query whose one parameter is a name, open as a dynaset.
struct NamedQuery {
  CDaoQueryDef query;
  CDaoRecordset rs;
  NamedQuery(CDaoDatabase &db, wchar_t const *sql, JString const &name) : query(&db), rs(&db) {
    query.Create(nullptr, sql);
    query.SetParamValue(0, COleVariant(name));
    rs.Open(&query, dbOpenDynaset, 0);
  }
};
// The count a "SELECT COUNT(*)" on the name gives; 0 when it gives no row.
int CountNamed(CDaoDatabase &db, wchar_t const *sql, JString const &name);
// Runs an action query whose one parameter is a name; failures pass as CDaoException.
void ExecuteNamed(CDaoDatabase &db, wchar_t const *sql, JString const &name);

// The backup of a database file: the same folder and name with the extension "._db".
JString DatabaseBackupPath(JString const &path);

// False (after the warning "Connect to a database first.") when no database is open.
bool CheckConnected(CDaoDatabase &db);

// Transactions on the database's workspace: each reports its own failure in
// an error box and returns whether it worked. A transaction is not begun while
// a dialog holds one (CheckNoTransactionHolder).
bool DbBeginTrans(CDaoDatabase &db);
bool DbCommitTrans(CDaoDatabase &db);
bool DbRollback(CDaoDatabase &db);

// A transaction begun with the object and rolled back at its end unless it
// was committed: every way out of the work leaves the database as it was.
class DbTransaction {
public:
  explicit DbTransaction(CDaoDatabase &db) : db(db), active(DbBeginTrans(db)) {}
  ~DbTransaction() {
    if (active) DbRollback(db);
  }
  DbTransaction(DbTransaction const &) = delete;
  DbTransaction &operator=(DbTransaction const &) = delete;
  bool began() const { return active; }
  // True when committed; a failed commit leaves the transaction to be rolled back.
  bool commit();
  bool rollback();

private:
  CDaoDatabase &db;
  bool active;
};

// A savepoint inside the open transaction, begun with the object and rolled
// back to at its end unless it was released: a failure in the work after it
// undoes that work alone, and the transaction goes on. Its failures pass as
// CDaoException.
class DbSavepoint {
public:
  DbSavepoint(CDaoDatabase &db, wchar_t const *name);
  ~DbSavepoint();
  DbSavepoint(DbSavepoint const &) = delete;
  DbSavepoint &operator=(DbSavepoint const &) = delete;
  void release();
  void rollback();
  // The transaction was committed and took the savepoint with it.
  void dismiss() { active = false; }

private:
  CDaoDatabase &db;
  JString name;
  bool active;
};

// A dialog that keeps the database's one transaction open while the user
// works in it (the repairs dialog) names itself here for that time, and
// every other command that writes the database, or closes or changes the
// connection, is refused meanwhile: CheckNoTransactionHolder warns (3-1097)
// naming the dialog, and so does DbBeginTrans. Reading goes on. The empty
// text: none holds it.
void SetTransactionHolder(JString const &name);
JString const &TransactionHolder();
// True when no dialog holds the transaction; otherwise the warning and false.
bool CheckNoTransactionHolder();

// "message\n\n[code] source description" in an error box (and the log).
void DaoErrorBox(CDaoException const &e, ERRCODE code, char const *fmt, ...);
// "message\n\nSCODE[status]" in an error box (and the log).
void OleErrorBox(COleException const &e, ERRCODE code, char const *fmt, ...);
