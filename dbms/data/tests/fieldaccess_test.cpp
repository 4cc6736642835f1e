// Reading and writing values of a row: nulls, kinds, texts that may be left
// null, and values that cannot be read as the kind asked for.
#include <dbms/dbvalues.h>
#include <dbms/fieldaccess.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

class Fields : public ::testing::Test {
protected:
  void SetUp() override {
    db.Create(folder.file(L"fields.mdb").c_str());
    MakeTable(db, L"t",
              {Field(L"id", dbLong, 0, "R-A"), Field(L"n", dbInteger), Field(L"l", dbLong), Field(L"s", dbSingle),
               Field(L"d", dbDouble), Field(L"b", dbBoolean), Field(L"when", dbDate),
               Field(L"code", dbText, 10, "---", L"\"dflt\""), Field(L"note", dbText, 10, "-Z-"),
               Field(L"strict", dbText, 10)});
  }
  // The row added with the writes given, then read back.
  template <class F> void add(F write) {
    rs.Open(dbOpenTable, L"t");
    rs.AddNew();
    write();
    rs.Update();
    rs.SetBookmark(rs.GetLastModifiedBookmark());
  }
  TempDir folder;
  CDaoDatabase db;
  CDaoRecordset rs{&db};
};

TEST_F(Fields, NullsReadAsEmptyOrZero) {
  add([] {});
  JString text = L"x";
  short n = 5;
  long l = 5;
  float s = 5;
  double d = 5;
  bool b = true;
  JDateTime when(5L);
  GetField(rs, L"strict", text);
  GetField(rs, L"n", n);
  GetField(rs, L"l", l);
  GetField(rs, L"s", s);
  GetField(rs, L"d", d);
  GetField(rs, L"b", b);
  GetField(rs, L"when", when);
  EXPECT_TRUE(text.isNull());
  EXPECT_EQ(n, 0);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(d, 0);
  EXPECT_FALSE(b);
  EXPECT_EQ(when.getSeconds(), 0);
}

TEST_F(Fields, ValuesReadBackAsWritten) {
  JDateTime when(1712138400L);
  add([&] {
    SetField(rs, L"n", static_cast<short>(-3));
    SetField(rs, L"l", 70000L);
    SetField(rs, L"s", 1.25f);
    SetField(rs, L"d", 2.5);
    SetField(rs, L"b", true);
    SetField(rs, L"when", when);
    SetField(rs, L"strict", JString(L"abc"));
  });
  short n = 0;
  long l = 0, id = 0;
  float s = 0;
  double d = 0;
  bool b = false;
  JDateTime read(0L);
  JString text, number;
  GetField(rs, L"n", n);
  GetField(rs, L"l", l);
  GetField(rs, L"s", s);
  GetField(rs, L"d", d);
  GetField(rs, L"b", b);
  GetField(rs, L"when", read);
  GetField(rs, L"strict", text);
  GetField(rs, 0, id);
  EXPECT_EQ(n, -3);
  EXPECT_EQ(l, 70000);
  EXPECT_EQ(s, 1.25f);
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(b);
  EXPECT_EQ(read, when);
  EXPECT_EQ(Narrow(text), "abc");
  EXPECT_EQ(id, 1);
  // A number field read as a text gives the empty text, not the number.
  GetField(rs, L"l", number);
  EXPECT_TRUE(number.isNull());
  // A Boolean written as true reads back as -1.
  EXPECT_EQ(Column(db, L"SELECT b FROM t"), std::vector<std::string>{"-1"});
}

TEST_F(Fields, EmptyTextsWrittenOrLeftNull) {
  // With the null flag an empty text writes nothing: the field keeps its default or null.
  add([&] {
    SetField(rs, L"code", JString(), true);
    SetField(rs, L"strict", JString(), true);
    SetField(rs, L"note", JString());
  });
  EXPECT_EQ(Column(db, L"SELECT code FROM t"), std::vector<std::string>{"dflt"});
  EXPECT_EQ(Column(db, L"SELECT strict FROM t"), std::vector<std::string>{"<null>"});
  EXPECT_EQ(Column(db, L"SELECT note FROM t"), std::vector<std::string>{""});
  // Without it the empty text is written, and a field that allows no empty text refuses it.
  rs.AddNew();
  SetField(rs, L"strict", JString());
  EXPECT_EQ(DaoError([&] { rs.Update(); }), 3315);
  rs.CancelUpdate();
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t"), std::vector<std::string>{"1"});
}

TEST_F(Fields, AValueThatCannotBeReadAsTheKindIsTheEnginesError) {
  add([&] { SetField(rs, L"strict", JString(L"abc")); });
  short n = 7;
  EXPECT_EQ(DaoError([&] { GetField(rs, L"strict", n); }), 3421);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(DaoError([&] { GetField(rs, L"missing", n); }), 3265);
}

} // namespace
