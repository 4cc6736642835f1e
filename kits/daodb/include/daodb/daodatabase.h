// CDaoDatabase: one database file, open or not, with its workspace
// (CDaoWorkspace) that runs one transaction at a time. The file is an SQLite
// database: a new one is made by Create, an existing one opened by Open; a
// file that is not an SQLite database is refused and left untouched. Tables
// and stored queries are listed in the order of their names, without regard
// to case; the engine's own tables are never listed.
//
// Every failure throws CDaoException.
#pragma once
#include <daodb/daoexception.h>
#include <daodb/daoinfo.h>
#include <memory>

namespace daodb {
class Engine;
}

class CDaoDatabase;

class DAODB_API CDaoWorkspace {
public:
  explicit CDaoWorkspace(CDaoDatabase *database) : database(database) {}
  CDaoWorkspace(CDaoWorkspace const &) = delete;
  CDaoWorkspace &operator=(CDaoWorkspace const &) = delete;

  // A second BeginTrans before the first ends fails; so do a commit or a
  // rollback without a transaction. A failed commit leaves the transaction open.
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  bool IsInTransaction() const;

  // Savepoints inside the open transaction (never outside one: 3034): the
  // work done after BeginSavepoint is undone alone by RollbackToSavepoint,
  // while the transaction and the work before it go on, or kept by
  // ReleaseSavepoint. Either ends the savepoint. Savepoints of different
  // names nest; a name not begun fails. A commit or rollback of the
  // transaction ends its savepoints with it.
  void BeginSavepoint(wchar_t const *name);
  void ReleaseSavepoint(wchar_t const *name);
  void RollbackToSavepoint(wchar_t const *name);

private:
  CDaoDatabase *database;
};

class DAODB_API CDaoDatabase {
public:
  // A database of the default workspace, not open.
  CDaoDatabase();
  ~CDaoDatabase();
  CDaoDatabase(CDaoDatabase const &) = delete;
  CDaoDatabase &operator=(CDaoDatabase const &) = delete;

  // Makes a new database file and opens it; fails when the file exists. The
  // locale and the format option are kept as the properties "Locale" and
  // "Version" ("3.0" for dbVersion30, else "4.0").
  void Create(wchar_t const *path, wchar_t const *locale = DAO_LANG_GENERAL, int options = 0);
  // Opens an existing database file, shared; read-only when asked or when the
  // file cannot be written.
  void Open(wchar_t const *path, bool exclusive = false, bool readOnly = false, wchar_t const *connect = L"");
  void Close();
  bool IsOpen() const;
  JString GetName() const;  // the full path
  bool CanUpdate() const;
  bool CanTransact() const { return IsOpen(); }
  CDaoWorkspace &getWorkspace() { return workspace; }

  // Tables.
  short GetTableDefCount();
  void GetTableDefInfo(int index, CDaoTableDefInfo &info, DWORD level = DaoPrimaryInfo);
  void GetTableDefInfo(wchar_t const *name, CDaoTableDefInfo &info, DWORD level = DaoPrimaryInfo);
  void DeleteTableDef(wchar_t const *name);

  // Stored queries.
  short GetQueryDefCount();
  void GetQueryDefInfo(int index, CDaoQueryDefInfo &info, DWORD level = DaoPrimaryInfo);
  void GetQueryDefInfo(wchar_t const *name, CDaoQueryDefInfo &info, DWORD level = DaoPrimaryInfo);
  void DeleteQueryDef(wchar_t const *name);

  // Relations between one field of a primary table and one of a foreign
  // table; cascades by the attributes. The primary field needs a unique index.
  void CreateRelation(wchar_t const *name, wchar_t const *table, wchar_t const *foreignTable, long attributes,
                      wchar_t const *field, wchar_t const *foreignField);
  short GetRelationCount();
  void GetRelationInfo(int index, CDaoRelationInfo &info, DWORD level = DaoPrimaryInfo);
  void DeleteRelation(wchar_t const *name);

  // Runs one action statement (a temporary query definition).
  void Execute(wchar_t const *sql, int options = dbFailOnError);
  long GetRecordsAffected() const { return recordsAffected; }

  // Properties of the database kept in the file: text values by name.
  bool HasProperty(wchar_t const *name);
  JString GetProperty(wchar_t const *name);
  void SetProperty(wchar_t const *name, wchar_t const *value);

  // The open connection (the layer's own classes use it); throws when not open.
  daodb::Engine &engine();

private:
  friend class CDaoWorkspace;
  std::unique_ptr<daodb::Engine> connection;
  CDaoWorkspace workspace;
  long recordsAffected;
};
