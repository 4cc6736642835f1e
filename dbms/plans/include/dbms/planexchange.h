// Plans in the project database: one row of plans per plan and one row of
// plan_entry per entry, joined by the plan's name (the relation deletes the
// entries with their plan). The plan's name, the outage and the incomplete
// codes reach every statement as parameters, never as part of its text.
// These functions need no window: every database failure passes as
// CDaoException to the plan editor's commands, which report it.
#pragma once
#include <basislib/inspplan.h>
#include <daodb/daodatabase.h>
#include <functional>

// The rows of plans of that name (0 or 1).
int CountStoredPlans(CDaoDatabase &db, JString const &name);

// Reads the stored plan into the plan: probe name, tests, creation time,
// description, and the entries in entry-number order with their stored numbers
// and done flags (the plan's order and serpentine mode stay). False, with the
// plan unchanged, when no plan of that name is stored.
bool FetchStoredPlan(CDaoDatabase &db, JString const &name, InspPlan &plan);

// Appends the plan's row and its entries' rows under the name (no
// transaction of its own; empty probe and test names are left null).
void WritePlanRows(CDaoDatabase &db, JString const &name, InspPlan const &plan);

// Deletes the plan of that name and, by the relation, its entries.
void DeleteStoredPlan(CDaoDatabase &db, JString const &name);

// The count of report rows of one tube in the outage, leaving out rows whose
// defect is one of `codeCount` incomplete codes (a null defect counts). The
// parameters, in order: row_num, col_num, sec_num, outage_name, code_1 ...
JString AnalyzedCheckSql(int codeCount);

// Every how many entries the check shows its progress: a hundredth of the
// entries, at least 1.
int AnalyzedProgressStep(int entryCount);

// Sets each entry's analyzed flag: the tube has counted report rows in the
// outage. progress(percent) comes for every step-th entry. A failure leaves
// the entries checked so far with their new flags.
void CheckPlanAnalyzed(CDaoDatabase &db, InspPlan &plan, JArray<JString> const &incompleteCodes,
                       JString const &outage, std::function<void(int)> const &progress);
