// The repairs table as the repairs dialog reads and writes it, inside the
// dialog's one transaction: every row read through a dynaset that stays open
// for the writing, rows deleted at once, and at OK the new and changed
// repairs written inside a savepoint and committed.
#pragma once
#include <dbms/repairentry.h>
#include <daodb/daorecordset.h>
#include <tavik/jarray.h>

extern wchar_t const REPAIRS_SQL[];

// Opens the recordset on every row of the table in the query's order and
// appends one repair per row, with its bookmark, to `repairs` (emptied
// first). A failure passes as CDaoException; the repairs read so far stay.
void ReadRepairs(CDaoDatabase &db, CDaoRecordset &rs, JArray<RepairEntry> &repairs);

// Sets the columns of the row being added or edited from the repair. Values
// that are not written leave the column as it is (a new row's null): a null
// date or an empty heat number, reason or comment of a new repair. On a
// stored repair they are written as null, so that what the user cleared is
// cleared. An empty outage, site code or component (columns that take no
// empty text) is null.
void SetRepairColumns(CDaoRecordset &rs, RepairEntry const &r);

// Deletes the stored repair's row (inside the open transaction). Failures pass as CDaoException.
void DeleteRepairRow(CDaoRecordset &rs, RepairEntry const &r);

// Writes every new and every changed repair, then commits the transaction.
// The writing runs inside a savepoint: when it fails (3-1094) or the commit
// fails (3-1055), only the writing is undone and the transaction goes on with
// what came before it (the deletions); the repairs are as they were (new ones
// still new, changed ones still changed) and false comes back. On success the
// added repairs have their bookmarks and no repair is marked changed.
bool StoreRepairs(CDaoDatabase &db, CDaoRecordset &rs, JArray<RepairEntry> &repairs);
