// QuerySpec: one query of the tube database: its name (a query file's path
// ending ".qry", or the name of a query stored in the database; empty for one
// not yet named), its SQL text as the user wrote it, and the print layout of
// its result table. The SQL dialogs, the query files and the map's query
// entries hold it; its record is the one stored in query files and map files.
#pragma once
#include <tavik/jtableprint.h>

class QuerySpec {
public:
  // Two empty texts and the toolkit's default layout.
  QuerySpec();

  JString queryName;
  JString sqlText;
  JTablePrintArg layout;
};

// The record: int32 version (3 when writing; 1 to 3 read), name, SQL text and,
// from version 3, the layout. An older record leaves the layout as it was.
void IO(JFile &f, QuerySpec *query);

// True when the name ends ".qry" in any case: a query file, not a stored query.
bool IsQueryFileName(JString const &name);

// Query files ("Tolvaran Query", version 1): the toolkit header, int32 1, the
// record. A file that does not begin with the header's magic number is plain
// SQL text, one byte per character, which becomes the SQL text alone.
//
// Reading goes into a copy: the query changes only when the whole file was
// read; a failure throws TavikException. Writing replaces the file only when
// it was written whole.
void ReadQueryFile(JString const &path, QuerySpec &query);
void WriteQueryFile(JString const &path, QuerySpec const &query);

// The most bytes a plain SQL text file may hold.
int const MAX_QUERY_TEXT_BYTES = 1000000;
