// The dialect of user queries: SQL as analysts write it for an Access
// database, turned token by token into what the database engine runs. Every
// query a user wrote (the SQL dialog, query files, stored queries, the map's
// query entries) passes here when it runs; stored texts keep what was typed.
//
// Translated:
// - dates #m/d/yyyy# and #m/d/yyyy h:mm:ss# (the database's date numbers);
// - SELECT TOP n (a LIMIT n at the end of that SELECT);
// - & joining texts (a null operand counts as the empty text);
// - * and ? in the text after LIKE (% and _ keep working);
// - True, False, Yes and No (-1 and 0);
// - texts in double quotes (texts, as in single quotes);
// - the functions IIF, NZ, LEFT, RIGHT, MID, LEN, UCASE, LCASE, TRIM, NOW,
//   DATE, YEAR, MONTH and DAY.
// Bracketed names stay as they are (the database layer reads them as a
// column, else as a parameter). Everything else goes to the engine as
// written, so that its error names what it could not run.
#pragma once
#include <tavik/jstring.h>
#include <string>

std::wstring TranslateUserSql(std::wstring const &sql);
JString TranslateUserSql(JString const &sql);
