// Databases of the ISIS inspection system (SQLite files holding ISIS's
// tables IDENT, EXAMDATA, REPRDATA and TUBEDATA): recognised on connection and
// converted in place, their examination records, repairs and tube lists
// copied into the project's tables. ISIS's own tables are only read.
#pragma once
#include <daodb/daodatabase.h>

class JWindow;

// A table EXAMDATA and no table report.
bool IsIsisDatabase(CDaoDatabase &db);

// The whole conversion, under the wait cursor: first a copy of the file as
// "<name>._db" beside it (a failed copy declines the conversion with a
// message), then every table of the project and the examination records (in
// one transaction), the repairs and the tube lists. A failure outside the
// upload of a record (reading ISIS's tables) passes as CDaoException with the
// records' transaction rolled back.
void ConvertIsisDatabase(JWindow *window, CDaoDatabase &db);

// Each part on its own (nothing unless the database is open and can be updated).
void ConvertIsisExaminations(JWindow *window, CDaoDatabase &db);
void ConvertIsisRepairs(CDaoDatabase &db);
void ConvertIsisTubeLists(CDaoDatabase &db);
