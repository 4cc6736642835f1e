// The query history: lookups without regard to case, values remembered as
// text, the symbol of a query, and "query_history.opt" byte for byte; a bad
// file changes nothing.
#include <dbms/queryhistory.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/paths.h>
#include <cstring>

// Runs a QueryHistoryList in memory and through a real file. Each test builds its own list, so no
// test depends on another. The first two cover values and symbols, with the calls that must be
// ignored; the last stores a list, compares its bytes with those built by dbmsbytes, loads it into
// a second list and then damages one count at a time to see that second list stay as it was.
TEST(QueryHistory, ValuesAreRememberedPerQueryAndFoundWhateverTheCase) {
  QueryHistoryList h;
  h.setValue(JString(L"queries\\Big.qry"), JString(L"Pcnt"), COleVariant(40L));
  // A name that differs only in case reaches the same value, so 40 becomes 45 while the stored
  // name stays "Pcnt".
  h.setValueText(JString(L"QUERIES\\BIG.QRY"), JString(L"pcnt"), JString(L"45"));
  h.setValueText(JString(L"queries\\big.qry"), JString(L"Defect"), JString(L"DEN"));
  h.setValueText(JString(L""), JString(L"x"), JString(L"nothing"));
  // An empty value name still makes the entry for its query but adds no value, while an empty
  // query name makes nothing. Hence the count of 2.
  h.setValueText(JString(L"empty"), JString(L""), JString(L"no value"));
  ASSERT_EQ(2, h.entries.getCount());
  EXPECT_EQ("queries\\Big.qry", Narrow(h.entries[0].queryName)); // the case of its first use
  QueryHistValue v;
  ASSERT_TRUE(h.lookupValue(JString(L"Queries\\big.QRY"), JString(L"PCNT"), v));
  EXPECT_EQ("Pcnt", Narrow(v.name));
  EXPECT_EQ("45", Narrow(v.value));
  EXPECT_FALSE(h.lookupValue(JString(L"queries\\big.qry"), JString(L"row"), v));
  EXPECT_FALSE(h.lookupValue(JString(L"other"), JString(L"pcnt"), v));
  EXPECT_EQ(0, h.entries[1].values.getCount());
  EXPECT_EQ(0, h.entries[1].symbol);
  EXPECT_EQ(255u, h.entries[1].colour);
  h.removeQuery(JString(L"EMPTY"));
  EXPECT_EQ(1, h.entries.getCount());
  h.clearAll();
  EXPECT_EQ(0, h.entries.getCount());
}

TEST(QueryHistory, AQuerysSymbol) {
  QueryHistoryList h;
  wchar_t symbol = L'?';
  unsigned long colour = 7;
  h.setValueText(JString(L"q"), JString(L"p"), JString(L"1"));
  EXPECT_FALSE(h.getSymbol(JString(L"q"), symbol, colour)); // symbol 0: none
  // A failed lookup must leave the caller's variable as it was.
  EXPECT_EQ(L'?', symbol);
  h.setSymbol(JString(L"Q"), L'X', 0x00FF00);
  h.setSymbol(JString(L""), L'Y', 1);
  ASSERT_TRUE(h.getSymbol(JString(L"q"), symbol, colour));
  EXPECT_EQ(L'X', symbol);
  EXPECT_EQ(0x00FF00u, colour);
  h.setSymbol(JString(L"new"), L'N', 2);
  EXPECT_EQ(2, h.entries.getCount());
}

TEST(QueryHistory, TheFileIsWrittenByteForByteAndABadOneChangesNothing) {
  TempDir tmp;
  BoxRecorder boxes;
  QueryHistoryList h;
  EXPECT_EQ("config\\dbms\\query_history.opt", Narrow(h.getFileName()));
  h.setValueText(JString(L"tubes"), JString(L"pcnt"), JString(L"40"));
  h.setValueText(JString(L"tubes"), JString(L"defect"), JString(L"DEN"));
  h.setSymbol(JString(L"plugs"), 0x25CF, 0x0000FF);
  ASSERT_TRUE(h.store(tmp.jfile(L"h.opt"), false));
  std::vector<dbmsbytes::HistEntry> want = {
      {L"tubes", 0, 255, {{L"pcnt", L"40"}, {L"defect", L"DEN"}}},
      {L"plugs", 0x25CF, 0x0000FF, {}},
  };
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"h.opt"));
  EXPECT_EQ(dbmsbytes::QueryHistoryFile(want).get(), got) << HexDump(got);
  QueryHistoryList back;
  ASSERT_TRUE(back.load(tmp.jfile(L"h.opt"), false));
  QueryHistValue v;
  EXPECT_TRUE(back.lookupValue(JString(L"TUBES"), JString(L"Defect"), v));
  EXPECT_EQ("DEN", Narrow(v.value));

  // The entry count stands at offset 226 and the first entry's value count 30 bytes on, at 256.
  // The file holds two entries, the first with two values, so 3 and 5 promise more than is there.
  struct Case {
    char const *what;
    size_t at;
    int32_t value;
  } const cases[] = {{"entries beyond the bytes", 226, 3},
                     {"entries beyond the limit", 226, 200000},
                     {"values beyond the bytes", 226 + 4 + 4 + 16 + 2 + 4, 5}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = got;
    std::memcpy(&bytes[c.at], &c.value, 4);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), bytes));
    EXPECT_FALSE(back.load(tmp.jfile(L"bad.opt"), false));
    // The list keeps what the good file gave it, through all the cases in turn.
    EXPECT_EQ(2, back.entries.getCount());
    EXPECT_EQ(2, back.entries[0].values.getCount());
  }
}
