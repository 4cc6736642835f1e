// The eleven lookup lists exist empty from the library's load, each naming its
// table file and the type of that file's header.
#include <basislib/lookuplists.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

// Reads the row count, file name and type name of each global list through one table of cases,
// without loading anything first.
TEST(LookupLists, BuiltEmptyAndNamingTheirTables) {
  struct Case {
    JFileTableBase const *list;
    // Taken from the concrete list as the row is built; the loop then needs only the base pointer
    // for the two names.
    int count;
    // The two names need not agree, so each is checked: RobotLst keeps RobotInfo records in
    // tables\fixture.tbl.
    char const *file, *type;
  } cases[] = {
      {&ProbeLst, ProbeLst.numEntry(), "tables\\probe.tbl", "ProbeInfo Table"},
      {&ExtenLst, ExtenLst.numEntry(), "tables\\extension.tbl", "ExtenInfo Table"},
      {&UserLst, UserLst.numEntry(), "tables\\user.tbl", "UserInfo Table"},
      {&MotorLst, MotorLst.numEntry(), "tables\\motor.tbl", "MotorInfo Table"},
      {&TesterLst, TesterLst.numEntry(), "tables\\tester.tbl", "TesterInfo Table"},
      {&StdLst, StdLst.numEntry(), "tables\\standard.tbl", "StandardInfo Table"},
      {&SiteLst, SiteLst.numEntry(), "tables\\site.tbl", "SiteInfo Table"},
      {&RobotLst, RobotLst.numEntry(), "tables\\fixture.tbl", "RobotInfo Table"},
      {&PusherLst, PusherLst.numEntry(), "tables\\pusher.tbl", "PusherInfo Table"},
      {&OperTypeLst, OperTypeLst.numEntry(), "tables\\oper_type.tbl", "OperType Table"},
      {&MatLst, MatLst.numEntry(), "tables\\material.tbl", "MaterialInfo Table"},
  };
  for (Case const &c : cases) {
    // The lists are globals, so zero holds only while nothing in the same process has loaded the
    // tables before this test.
    EXPECT_EQ(c.count, 0) << c.file;
    EXPECT_EQ(Narrow(static_cast<wchar_t *>(c.list->fileName)), c.file);
    EXPECT_EQ(Narrow(static_cast<wchar_t *>(c.list->typeName)), c.type);
  }
}
