// The rules of the report update dialog without its window: stepping the
// wrapping numbers, which fields differ from the reference, putting one back,
// filling invalid fields, and the option file of the last applied values.
#include "reportbytes.h"
#include "reportfixtures.h"
#include <basislib/project.h>
#include <basislib/reporteditor.h>
#include <basislib/reportupdatedlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>

// Calls the dialog's rules as plain functions on entries built in memory. Most of them take the
// values being edited and a reference entry: differences come out as bits, a restored field is
// copied back from the reference, and invalid fields are filled from the project, the defaults or
// the reference. The option file is checked against bytes put together by a separate writer, once
// on loading and once after storing it again.
TEST(ReportUpdateRules, WrappingSteps) {
  // Button 0 steps up, 1 steps down and 2 sets zero. Shift makes the step 10, control 100 and both
  // together 1000. Passing an end lands on the opposite end and drops the remainder: 950 plus 100
  // with top 999 gives 0, not 51, and 5 minus 10 gives 999.
  struct Case {
    int value, top, button;
    bool shift, control;
    int next;
  } const cases[] = {
      {0, 127, 1, false, false, 127}, {999, 999, 0, false, false, 0}, {5, 999, 0, true, false, 15},
      {5, 999, 0, false, true, 105},  {5, 9999, 0, true, true, 1005}, {950, 999, 0, false, true, 0},
      {40, 999, 2, false, false, 0},  {5, 999, 1, true, false, 999},  {12, 127, 1, false, false, 11},
  };
  for (Case const &c : cases)
    EXPECT_EQ(c.next, StepWrapped(c.value, c.top, c.button, c.shift, c.control))
        << c.value << " button " << c.button << (c.shift ? " shift" : "") << (c.control ? " ctrl" : "");
}

TEST(ReportUpdateRules, TheBitsOfTheFieldsThatDiffer) {
  ReportEntry reference, values;
  EXPECT_EQ(0, UpdateBitsOf(values, reference));
  values.site.comp_name = "SG-B";
  values.probe.serial = "SN1";
  values.calNum = 3;
  values.sec = 2;
  EXPECT_EQ(UPDATE_SITE | UPDATE_PROBE | UPDATE_CAL | UPDATE_SEC, UpdateBitsOf(values, reference));
  EXPECT_TRUE(UpdateFieldDiffers(RU_COMPONENT, values, reference));
  EXPECT_TRUE(UpdateFieldDiffers(RU_SITE, values, reference)) << "site and component go together";
  // Restoring the component alone clears the site bit, because both fields share it; cal and sec
  // stay different.
  RestoreUpdateField(RU_COMPONENT, values, reference);
  RestoreUpdateField(RU_PROBE_SN, values, reference);
  EXPECT_EQ(UPDATE_CAL | UPDATE_SEC, UpdateBitsOf(values, reference));
  values.analyst.id = "AL";
  values.analyst.name = "Someone else";
  // A copy of the reference with the ID added, so that the analyst's name is what still differs.
  ReportEntry sameId = reference;
  sameId.analyst.id = "AL";
  EXPECT_FALSE(UpdateFieldDiffers(RU_ANALYST, values, sameId)) << "people compare by their ID";
}

TEST(ReportUpdateRules, InvalidFieldsAreFilledIn) {
  ReportEntry defaults, reference, values;
  defaults.analyst.name = "Default Analyst";
  defaults.analyst.id = "DA";
  defaults.analyst.level = "II";
  defaults.operType = "SEC";
  // Leg 1 and cal 4 are set in the reference alone, and the analyst and operation type in the
  // defaults alone, so each expected value shows which source filled it.
  reference.leg = 1;
  reference.calNum = 4;
  values.calNum = -1;
  FillInvalidFields(values, defaults, reference);
  EXPECT_EQ(Narrow(Proj.site.site_code), Narrow(values.site.site_code));
  EXPECT_EQ(Narrow(Proj.getOutage()), Narrow(values.outage));
  EXPECT_EQ("DA", Narrow(values.analyst.id));
  EXPECT_EQ(1, values.leg);
  EXPECT_EQ("SEC", Narrow(values.operType));
  EXPECT_EQ(4, values.calNum);
}

TEST(ReportUpdateOptions, TheLastValuesAreAnEntryRecordInTheOptionFile) {
  TempDir tmp;
  std::wstring path = tmp.file(L"rept_update.opt");
  ByteWriter w;
  w.fileHeader(L"ReportUpdate Options", 1, 0);
  reportbytes::EntryRecord(w, reportbytes::FullRecord());
  w.saveTo(path);
  ReptUpdateOptions options;
  ASSERT_TRUE(options.load(JString(path.c_str()), false));
  EXPECT_EQ("R21", Narrow(options.defaults.outage));
  EXPECT_EQ(12, options.defaults.calNum);
  EXPECT_EQ("AL", Narrow(options.defaults.analyst.id));
  std::wstring back = tmp.file(L"back.opt");
  ASSERT_TRUE(options.store(JString(back.c_str()), false));
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(back));
}
