// Tube lists in the project database: one row of tube_sets per list (its name
// and notes) and one row of tube_set_entry per tube, joined by the name (the
// relation deletes the entries with their set). The name reaches every
// statement as a parameter. These functions need no window: every database
// failure passes as CDaoException to the list fill dialog's commands.
#pragma once
#include <dbms/listfill.h>
#include <daodb/daodatabase.h>

int CountTubeSets(CDaoDatabase &db, JString const &name);
// The set's notes and tubes (in entry-number order); false, with both
// unchanged, when no set of that name is stored.
bool FetchTubeSet(CDaoDatabase &db, JString const &name, JString &notes, JArray<ListFillTube> &tubes);
// Appends the set's row and its tubes' rows (no transaction of its own).
void WriteTubeSetRows(CDaoDatabase &db, JString const &name, JString const &notes, JArray<ListFillTube> const &tubes);
void DeleteTubeSet(CDaoDatabase &db, JString const &name);
