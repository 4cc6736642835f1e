// Loading, storing and editing the eleven lookup tables at once. Each list
// has its file under "tables" of the current folder (the project's while a
// project is open; the administration program makes "[TOLVARAN_DIR]\user"
// current around the master editor).
#pragma once
#include <basislib/basislib.h>

class JWindow;

// In the order sites, users, motors, standards, materials, probes,
// extensions, testers, pushers, fixtures, operation types.
BASISLIB_API void LoadLookupTables();
BASISLIB_API void StoreLookupTables();
// The editor of all eleven tables, modal; master: the master tables. True
// when the tables were stored.
BASISLIB_API bool EditLookupTables(JWindow *parent, bool master);
