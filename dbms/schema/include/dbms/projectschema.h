// The project database's schema: twelve tables (report, repairs, landmarks,
// plans, plan_entry, tube_sets, tube_set_entry, tubes and the alias tables
// row_alias, col_alias, sec_alias, leg_alias) and two relations (plans_rel,
// tubes_rel). Each table's builder reports its own failure in an error box.
#pragma once
#include <daodb/daodatabase.h>
#include <tavik/jstring.h>

// Makes the database file with every table; the format year (1997, 2000 or
// 2002) is kept as the database's property "Format Year". False when the file
// could not be made, or when a table or relation could not be made (the file
// made is then removed): a file that was there before is never touched.
bool CreateProjectDatabase(JString const &path, int formatYear);
// The same with the tables made by the function given.
bool CreateProjectDatabase(JString const &path, int formatYear, bool (*makeTables)(CDaoDatabase &db));

// Every table, the alias tables and the relations, in an open database; true
// when all of them were made.
bool CreateProjectTables(CDaoDatabase &db);

bool CreateReportTable(CDaoDatabase &db);
bool CreateRepairsTable(CDaoDatabase &db);
bool CreateLandmarksTable(CDaoDatabase &db);
bool CreatePlansTable(CDaoDatabase &db);
bool CreatePlanEntryTable(CDaoDatabase &db);
bool CreateTubeSetsTable(CDaoDatabase &db);
bool CreateTubeSetEntryTable(CDaoDatabase &db);
bool CreateTubesTable(CDaoDatabase &db);
// An alias table: index (Integer) and the text column of that name.
bool CreateAliasTable(CDaoDatabase &db, wchar_t const *table, wchar_t const *column);
bool CreatePlansRelation(CDaoDatabase &db);
bool CreateProjectRelations(CDaoDatabase &db);

// The property of the database that keeps its format year.
extern wchar_t const FORMAT_YEAR_PROPERTY[];
