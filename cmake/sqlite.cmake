# The database engine behind kits/daodb: SQLite 3.40.1, its amalgamation made
# by scripts/fetch-sqlite from Debian's source package into the build folder
# (fetched once; a build folder that has it never fetches again; never
# committed), compiled into a static library for the Windows target.
set(SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite)
add_custom_command(OUTPUT ${SQLITE_DIR}/sqlite3.c ${SQLITE_DIR}/sqlite3.h
                   COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-sqlite ${SQLITE_DIR}
                   COMMENT "Making the SQLite amalgamation from Debian's source package"
                   VERBATIM)
add_custom_target(sqlite_source DEPENDS ${SQLITE_DIR}/sqlite3.c ${SQLITE_DIR}/sqlite3.h)

add_library(sqlite3 STATIC ${SQLITE_DIR}/sqlite3.c)
add_dependencies(sqlite3 sqlite_source)
target_include_directories(sqlite3 PUBLIC ${SQLITE_DIR})
# Column metadata tells a query's columns from the table columns they show;
# extensions are never loaded; one connection is used by one thread at a time.
target_compile_definitions(sqlite3 PRIVATE SQLITE_ENABLE_COLUMN_METADATA SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_THREADSAFE=2 SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_FOREIGN_KEYS=1
                           SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_EXPR_DEPTH=1000)
target_compile_definitions(sqlite3 PUBLIC SQLITE_ENABLE_COLUMN_METADATA)
# The engine is optimised in every build, tests included, and its own
# warnings are not ours.
target_compile_options(sqlite3 PRIVATE -O2 -w)
