// The upgrade of older project databases, run on every connection of a
// database that is not an ISIS database: every change of the schema that an
// older database needs is asked for once (ConfirmConversion), after a backup
// of the file to "<name>._db"; then the table views ("report#", ...) are
// stored and the alias tables refilled from the component model.
//
// Only the database in the project's own "dbms\" folder is converted or has
// its views and alias tables rewritten; a database whose conversion was
// declined, or that cannot be updated, is not touched at all.
#pragma once
#include <component/steamgen.h>
#include <daodb/daotabledef.h>
#include <tavik/jstring.h>

class JWindow;

// The main window's record of the upgrade of the connection in progress.
struct UpgradeLog {
  JString text;          // "    %d) %S\n" per change needed
  int count = 0;
  bool accepted = false; // the user agreed to convert (and the backup was made)
  bool asked = false;    // the question was settled for this connection
  void reset() { *this = UpgradeLog(); }
};

// Messages go to the window's message line and boxes belong to it (it may be null).
void UpgradeDatabase(JWindow *window, CDaoDatabase &db, UpgradeLog &log, SteamGen const &model = SG);

// Records one change the upgrade needs and tells whether it may be made: the
// first call of a connection asks (once), later calls give the same answer.
bool ConfirmConversion(JWindow *window, CDaoDatabase &db, UpgradeLog &log, char const *fmt, ...);

// Whether the database lies in the project's "dbms\" folder (the current
// folder is the project's), without regard to case.
bool IsProjectDatabase(CDaoDatabase &db);

// The stored query "<table>#": the table with its row, column, section and
// leg numbers shown by their names from the alias tables. Reports its own failure.
void StoreAliasView(CDaoDatabase &db, SteamGen const &model, wchar_t const *table);
// The SQL of that view.
JString AliasViewSql(CDaoTableDef &table, SteamGen const &model);
// Empties the alias table and adds a row for every text that is not empty
// (leg_alias also the row -1 "NONE"). Failures pass as CDaoException.
void FillAliasTable(CDaoDatabase &db, JArray<JString> const &texts, wchar_t const *table, wchar_t const *column);
