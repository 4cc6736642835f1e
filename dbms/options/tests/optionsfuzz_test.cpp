// Fuzz drivers of the program's option files: "dbms.opt", "display_format.opt"
// and "query_history.opt". Every mutated copy loads or is refused with the
// toolkit's box, without a crash, a hang or memory beyond its size.
#include <dbms/dbmsoptions.h>
#include <dbms/formatlist.h>
#include <dbms/queryhistory.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include "optionfuzz.h"

using optionfuzz::Drive;

TEST(Fuzz, DbmsOptionFiles) {
  dbmsbytes::DbmsOptions o;
  o.tabs = {{L"Repairs", L"SELECT * FROM repairs WHERE row = [ROW]"}, {L"Plans", L"SELECT * FROM plans"}};
  o.macros = {{L"[INSPECTOR]", L"Ann"}, {L"[UNIT]", L"2"}};
  o.databases = {L"dbms\\project.mdb", L"dbms\\old.mdb"};
  o.maps = {L"maps\\demo.map"};
  FuzzTally tally = Drive<DBMSOptions>("dbms options", dbmsbytes::DbmsOptionsFile(o), 4001);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, DisplayFormatFiles) {
  std::vector<dbmsbytes::Table> tables = {
      {L"report", {{L"row", L"ROW", L"%d", 3, 3, 2}, {L"loc_land", L"LOC LAND", L"%U", 10, 8, 1}}},
      {L"repairs", {{L"is_perm", L"IS PERM", L"T F", 1, 7, 0}}}};
  FuzzTally tally = Drive<FormatList>("display formats", dbmsbytes::DisplayFormatFile(tables), 4002);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, QueryHistoryFiles) {
  std::vector<dbmsbytes::HistEntry> entries = {
      {L"queries\\big.qry", 0, 255, {{L"pcnt", L"40"}, {L"defect", L"DEN"}}}, {L"plugs", L'P', 0xFF, {}}};
  FuzzTally tally = Drive<QueryHistoryList>("query history", dbmsbytes::QueryHistoryFile(entries), 4003);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
