// Defect lists: records of every version read and the newest written byte for
// byte, the list's editing (insert, remove, moveEntry, sort), look-up, the
// required parts with their refusal lines, the popups' items, and the option
// file naming the list in force.
#include "defectbytes.h"
#include "defectcodes.h"
#include <basislib/defectlist.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <initializer_list>

namespace {
// Each insert goes in at the current count, which is one past the last entry, so the list keeps
// the order of the braces and the tests can address entries by position.
DefectList ListOf(std::initializer_list<Defect> defects) {
  DefectList list;
  for (Defect const &d : defects) list.insert(d, list.numDefect());
  return list;
}

// Returns the names in list order, so one comparison checks both which entries are there and where
// they stand.
std::vector<std::string> Names(DefectList const &list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.numDefect(); ++i) names.push_back(Narrow(list[i].name));
  return names;
}

// Plain copy of a popup item. The comparison lets whole menus be matched as vectors, and the
// stream operator lets a failed match print text, command and check mark.
struct Item {
  std::string text;
  int command;
  bool checked;
  bool operator==(Item const &o) const { return text == o.text && command == o.command && checked == o.checked; }
};
std::ostream &operator<<(std::ostream &out, Item const &i) {
  return out << '"' << i.text << "\" " << i.command << (i.checked ? " checked" : "");
}

std::vector<Item> Items(JArray<DefectPopupItem> const &items) {
  std::vector<Item> out;
  for (int i = 0; i < items.count; ++i) out.push_back({Narrow(items[i].text), items[i].command, items[i].checked});
  return out;
}

int const NO_SIGNAL = DEFECT_REQ_CODE | DEFECT_REQ_LOC; // needs neither channel, measurement nor percentage
} // namespace

// A new defect has -1 in `required`, which sets each requirement bit, so it asks for every part of
// a call until the mask is narrowed. The -1 in `chan` ties it to no channel.
TEST(Defect, ResetValuesAndRequiredBits) {
  Defect d;
  EXPECT_EQ(Narrow(d.name), "???");
  EXPECT_TRUE(d.description.isNull());
  EXPECT_EQ(d.required, -1);
  EXPECT_EQ(d.chan, -1);
  EXPECT_FALSE(d.fly);
  EXPECT_TRUE(d.pop);

  d.required = DEFECT_REQ_MEAS | DEFECT_REQ_LOC;
  // One shared bit is enough: the mask holds MEAS and LOC, so asking for LOC or TO succeeds
  // through LOC, while TO alone fails.
  EXPECT_TRUE(d.isRequiredField(DEFECT_REQ_LOC | DEFECT_REQ_TO));
  EXPECT_FALSE(d.isRequiredField(DEFECT_REQ_TO));
  // Toggling works bit by bit: LOC was set and goes off, END was clear and comes on, and MEAS, not
  // named in the argument, stays.
  d.toggleField(DEFECT_REQ_LOC | DEFECT_REQ_END);
  EXPECT_EQ(d.required, DEFECT_REQ_MEAS | DEFECT_REQ_END);
  d.setField(L'+', DEFECT_REQ_CHAN);
  EXPECT_EQ(d.required, DEFECT_REQ_MEAS | DEFECT_REQ_END | DEFECT_REQ_CHAN);
  // Unlike a toggle, '-' never sets a bit: MEAS is cleared, and FROM, which was not set, stays
  // clear.
  d.setField(L'-', DEFECT_REQ_MEAS | DEFECT_REQ_FROM);
  EXPECT_EQ(d.required, DEFECT_REQ_END | DEFECT_REQ_CHAN);
  // '*' is neither sign, so even a mask of sixteen set bits leaves the requirements alone.
  d.setField(L'*', 0xFFFF);
  EXPECT_EQ(d.required, DEFECT_REQ_END | DEFECT_REQ_CHAN);
}

TEST(Defect, RefusalLinesInTheOrderTheyAreTested) {
  std::string all = "    - Fill in percent degradation.\n"
                    "    - Fill in the defect code.\n"
                    "    - Invalid call channel.\n"
                    "    - Make a measurment.\n"
                    "    - Set the location.\n"
                    "    - Set the from location.\n"
                    "    - Set the to location.\n"
                    "    - Set the begin test.\n"
                    "    - Set the end test.\n";
  // `present` has a bit for each part the call already has, and a line is due for each bit that is
  // required but not present. With LOC, FROM and TO required and FROM present, the location and
  // "to" lines remain. Extra present bits do no harm: END present does not stand in for a required
  // BEG.
  struct Case {
    int required, present;
    std::string lines;
  } cases[] = {
      {-1, 0, all},
      {-1, 0x1FF, ""},
      {0, 0, ""},
      {DEFECT_REQ_END | DEFECT_REQ_PCNT, 0, "    - Fill in percent degradation.\n    - Set the end test.\n"},
      {DEFECT_REQ_MEAS | DEFECT_REQ_CHAN, DEFECT_REQ_CHAN, "    - Make a measurment.\n"},
      {DEFECT_REQ_LOC | DEFECT_REQ_FROM | DEFECT_REQ_TO, DEFECT_REQ_FROM,
       "    - Set the location.\n    - Set the to location.\n"},
      {DEFECT_REQ_CODE | DEFECT_REQ_BEG, DEFECT_REQ_CODE | DEFECT_REQ_END, "    - Set the begin test.\n"},
  };
  for (Case const &c : cases) {
    Defect d = Code(L"DNT", c.required);
    EXPECT_EQ(Narrow(d.missingLines(c.present)), c.lines) << c.required << " " << c.present;
  }
  // The requirement table runs in the same order as the refusal lines above, from percentage to
  // end test. Reordering it moves the columns checked here, so the two expectations should be kept
  // in step.
  std::vector<std::string> columns;
  for (DefectRequirement const &r : DEFECT_REQUIREMENTS) columns.push_back(Narrow(r.column));
  EXPECT_EQ(columns, (std::vector<std::string>{"PCNT", "CODE", "CHAN", "MEAS", "LOC", "FROM", "TO", "BEG", "END"}));
}

// A `chan` of -1 accepts any channel; any other value must match exactly. Channels count from 0,
// so the third one is 2.
TEST(Defect, TheChannelOfTheCall) {
  Defect any = Code(L"I");
  EXPECT_TRUE(any.acceptsChannel(0) && any.acceptsChannel(7));
  Defect third = Code(L"I");
  third.chan = 2;
  EXPECT_TRUE(third.acceptsChannel(2));
  EXPECT_FALSE(third.acceptsChannel(0));
}

TEST(DefectList, InsertRemoveAndMoveEntries) {
  DefectList list = ListOf({Code(L"A"), Code(L"B"), Code(L"C"), Code(L"D"), Code(L"E")});
  // `to` is the position after the entry has been taken out: moving 1 to 3 lifts B, leaves A C D
  // E, and puts B back at 3, giving A C D B E. A target beyond either end is pulled to that end
  // (99 to the back, -5 to the front), while a source outside the list changes nothing.
  struct Case {
    int from, to;
    std::vector<std::string> after;
  } cases[] = {
      {0, 99, {"B", "C", "D", "E", "A"}}, {4, 0, {"E", "A", "B", "C", "D"}}, {1, 3, {"A", "C", "D", "B", "E"}},
      {3, 1, {"A", "D", "B", "C", "E"}},  {2, 2, {"A", "B", "C", "D", "E"}}, {2, -5, {"C", "A", "B", "D", "E"}},
      {7, 0, {"A", "B", "C", "D", "E"}},  {-1, 2, {"A", "B", "C", "D", "E"}},
  };
  for (Case const &c : cases) {
    // Each case works on its own copy, so one move does not shift the starting order of the next.
    DefectList moved = list;
    moved.moveEntry(c.from, c.to);
    EXPECT_EQ(Names(moved), c.after) << c.from << " to " << c.to;
  }

  // `insert` hands back a reference to the new entry. It is read here before the further inserts
  // change the list.
  Defect &inserted = list.insert(Code(L"X", 8), 2);
  EXPECT_EQ(Narrow(inserted.name), "X");
  // Positions outside the list are clamped: -3 puts the entry in front, 100 puts it at the end.
  list.insert(Code(L"FIRST"), -3);
  list.insert(Code(L"LAST"), 100);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"FIRST", "A", "B", "X", "C", "D", "E", "LAST"}));
  // X stands at 3. Once it is gone seven entries remain at 0 to 6, so 8 and -1 name none and must
  // be ignored rather than clamped as `insert` does.
  list.remove(3);
  list.remove(8); // none there
  list.remove(-1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"FIRST", "A", "B", "C", "D", "E", "LAST"}));
  list.clear();
  EXPECT_EQ(list.numDefect(), 0);
}

TEST(DefectList, SortsByNameCodeUnitByCodeUnit) {
  // The names are chosen so that a dictionary order would differ: capitals come before small
  // letters, a prefix before the longer name, and the accented capital (0xC4) after "b" (0x62).
  DefectList list = ListOf({Code(L"b"), Code(L"NDD"), Code(L"B"), Code(L"AB"), Code(L"A"), Code(L"\u00C4")});
  list.sort();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "AB", "B", "NDD", "b", "\xC4"}));
  Defect a = Code(L"a"), b = Code(L"b"), upper = Code(L"B");
  // The comparison takes pointers to two defects and is held to exactly -1, 0 and 1, not merely to
  // the sign.
  EXPECT_EQ(DefectList::cmp_defect(&a, &b), -1);
  EXPECT_EQ(DefectList::cmp_defect(&b, &a), 1);
  EXPECT_EQ(DefectList::cmp_defect(&b, &b), 0);
  EXPECT_EQ(DefectList::cmp_defect(&upper, &a), -1); // case counts: 'B' < 'a'
}

TEST(DefectList, LooksUpTheFirstEntryOfAName) {
  // Both entries are called DNT but differ in description, requirements and channel, so the copied
  // values show which of the two was found.
  Defect first = Code(L"DNT", DEFECT_REQ_LOC);
  first.description = L"first";
  first.chan = 3;
  Defect second = Code(L"DNT", DEFECT_REQ_MEAS);
  DefectList list = ListOf({Code(L"NDD", 0), first, second});
  // `out` starts with other values, which a successful look-up must overwrite. The next look-up
  // starts from the same values and must leave them alone, so a caller can rely on its defaults
  // when the name is not found.
  Defect out = Code(L"unchanged", 5);
  ASSERT_TRUE(list.lookupDefect(JString(L"DNT"), &out));
  EXPECT_EQ(Narrow(out.description), "first");
  EXPECT_EQ(out.required, DEFECT_REQ_LOC);
  EXPECT_EQ(out.chan, 3);
  Defect untouched = Code(L"unchanged", 5);
  EXPECT_FALSE(list.lookupDefect(JString(L"dnt"), &untouched)); // case counts
  EXPECT_EQ(Narrow(untouched.name), "unchanged");
  EXPECT_EQ(untouched.required, 5);

  EXPECT_TRUE(list.isRequiredField(JString(L"DNT"), DEFECT_REQ_LOC | DEFECT_REQ_TO));
  EXPECT_FALSE(list.isRequiredField(JString(L"DNT"), DEFECT_REQ_MEAS)); // the first entry decides
  // NDD requires nothing, so even a mask of all bits finds no match. An unknown name gives the
  // same answer, which means false does not tell a caller whether the name exists.
  EXPECT_FALSE(list.isRequiredField(JString(L"NDD"), -1));
  EXPECT_FALSE(list.isRequiredField(JString(L"XYZ"), -1));
}

TEST(DefectList, PopupItemsAsData) {
  // After the requirements, `Code` takes `pop` and then `fly`. The six entries mix both flags with
  // signal requirements, so that each menu has something to leave out.
  DefectList list = ListOf({Code(L"NDD", NO_SIGNAL, true, true), Code(L"DNT", DEFECT_REQ_MEAS, true, true),
                            Code(L"HIDDEN", NO_SIGNAL, false, false), Code(L"PCT", DEFECT_REQ_PCNT),
                            Code(L"CHN", DEFECT_REQ_CHAN, true, true), Code(L"PLG", 0, true, false)});
  // The command is the list position plus 1, counted over the whole list and not over the shown
  // items. HIDDEN has `pop` off and is left out, but still uses up command 3, so PCT keeps 4.
  // `fly` puts no check mark in this menu.
  EXPECT_EQ(Items(list.nameItems()), (std::vector<Item>{{"NDD", 1, false},
                                                        {"DNT", 2, false},
                                                        {"PCT", 4, false},
                                                        {"CHN", 5, false},
                                                        {"PLG", 6, false}}));
  // Quick codes need no channel, measurement or percentage, whatever `pop` and `fly` say.
  EXPECT_EQ(Items(list.flyItems()), (std::vector<Item>{{"NDD", 1, true}, {"HIDDEN", 3, false}, {"PLG", 6, false}}));

  // Command 2 is position 1. Command 0 belongs to the placeholder item and 7 lies past the six
  // entries, so both give a null name.
  EXPECT_EQ(Narrow(list.nameOfCommand(2)), "DNT");
  EXPECT_TRUE(list.nameOfCommand(0).isNull());
  EXPECT_TRUE(list.nameOfCommand(7).isNull());
  // Command 3 is HIDDEN at position 2, whose `fly` was off and is now on. Commands that name no
  // entry answer false.
  EXPECT_TRUE(list.flipFlyOfCommand(3));
  EXPECT_TRUE(list[2].fly);
  EXPECT_FALSE(list.flipFlyOfCommand(0));
  EXPECT_FALSE(list.flipFlyOfCommand(-4));

  // An empty menu still gets one item, and its command 0 matches no entry, so picking it chooses
  // no code.
  std::vector<Item> empty = {{"<Empty>", 0, false}};
  EXPECT_EQ(Items(DefectList().nameItems()), empty);
  EXPECT_EQ(Items(DefectList().flyItems()), empty);
  // The placeholder depends on what is left to show, not on the list being empty: this entry is
  // kept out of the first menu by `pop` and out of the second by its need for a measurement.
  DefectList noPop = ListOf({Code(L"A", DEFECT_REQ_MEAS, false)});
  EXPECT_EQ(Items(noPop.nameItems()), empty);
  EXPECT_EQ(Items(noPop.flyItems()), empty);
}

TEST(DefectList, StoresRecordVersionFourByteForByte) {
  fixture::InProject project;
  Defect dnt = Code(L"DNT", DEFECT_REQ_MEAS | DEFECT_REQ_LOC, true, false);
  dnt.description = L"Dent";
  dnt.chan = 4;
  Defect ndd = Code(L"NDD", DEFECT_REQ_CODE, false, true);
  DefectList list = ListOf({dnt, ndd});
  EXPECT_EQ(Narrow(list.getFileName()), "defect_lists\\defect_list.def");
  EXPECT_EQ(Narrow(list.getTypeName()), "Defect List");
  // The recorder counts message boxes, so a count of 0 after the call shows that storing raised
  // none.
  BoxRecorder boxes;
  ASSERT_TRUE(list.store());
  EXPECT_EQ(boxes.count(), 0u);
  // The expected bytes are built from these values and not by the list's own writer. The record
  // fields put `fly` before `pop`, the reverse of `Code`, so DNT's false, true means `fly` off and
  // `pop` on.
  std::vector<fixture::Defect> expected = {{L"DNT", L"Dent", DEFECT_REQ_MEAS | DEFECT_REQ_LOC, 4, false, true},
                                           {L"NDD", L"", DEFECT_REQ_CODE, -1, true, false}};
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"defect_lists\\defect_list.def"))),
            HexDump(fixture::DefectListFile(expected).get()));
}

TEST(DefectList, ReadsRecordsOfEveryVersion) {
  fixture::InProject project;
  // The last number is the record version. Records of the older versions are given values they
  // cannot carry, such as `fly` on and `pop` off, so that a reader taking them anyway would show
  // up below.
  std::vector<fixture::Defect> records = {
      {L"V1", L"one", 0, 0, true, false, 1},
      {L"V2", L"two", 0, 0, true, false, 2},
      {L"V3", L"three", DEFECT_REQ_MEAS, 2, true, false, 3},
      {L"V4", L"four", DEFECT_REQ_LOC, 5, true, false, 4},
  };
  ASSERT_TRUE(fixture::DefectListFile(records, -1, 7).saveTo(project.file(L"all.def"))); // list version unused
  DefectList list;
  ASSERT_TRUE(list.load(JString(L"all.def"), true));
  ASSERT_EQ(list.numDefect(), 4);
  // Versions 1 and 2 carry neither requirements nor channel, so both fall back to the reset value
  // -1. Version 3 brings those two, and version 4 adds `fly` and `pop`; before that, `fly` is off
  // and `pop` on.
  struct Expect {
    char const *name, *description;
    int required, chan;
    bool fly, pop;
  } expected[] = {
      {"V1", "one", -1, -1, false, true},
      {"V2", "two", -1, -1, false, true}, // the third text dropped
      {"V3", "three", DEFECT_REQ_MEAS, 2, false, true},
      {"V4", "four", DEFECT_REQ_LOC, 5, true, false},
  };
  for (int i = 0; i < 4; ++i) {
    Expect const &e = expected[i];
    EXPECT_EQ(Narrow(list[i].name), e.name);
    EXPECT_EQ(Narrow(list[i].description), e.description) << e.name;
    EXPECT_EQ(list[i].required, e.required) << e.name;
    EXPECT_EQ(list[i].chan, e.chan) << e.name;
    EXPECT_EQ(list[i].fly, e.fly) << e.name;
    EXPECT_EQ(list[i].pop, e.pop) << e.name;
  }
  // Stored again, every record is of version 4.
  ASSERT_TRUE(list.store(JString(L"again.def"), true));
  // Fields left out here take the fixture's defaults, which have to agree with what the older
  // records were given on reading: -1, -1, `fly` off and `pop` on.
  std::vector<fixture::Defect> newest = {{L"V1", L"one"},
                                         {L"V2", L"two"},
                                         {L"V3", L"three", DEFECT_REQ_MEAS, 2},
                                         {L"V4", L"four", DEFECT_REQ_LOC, 5, true, false}};
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"again.def"))), HexDump(fixture::DefectListFile(newest).get()));
}

TEST(DefectList, ABadListLeavesTheListAsItWas) {
  fixture::InProject project;
  std::vector<fixture::Defect> two = {{L"A", L"a"}, {L"B", L"b"}};
  // Dropping one byte damages the last record alone, so the first reads well before the failure.
  // The list must not keep that half of the file.
  std::vector<uint8_t> cut = fixture::DefectListFile(two).get();
  cut.resize(cut.size() - 1);
  fixture::Defect v5 = {L"N", L"n"};
  v5.version = 5;
  // More records than the file holds end as reading them would, before any record is made.
  std::string const endOfFile = "Error reading \"" + Narrow(project.file(L"bad.def")) + "\".\nEOF while reading.";
  // The second argument of `DefectListFile` overrides the record count. 0x80000000 is read back as
  // a signed 32-bit number, hence -2147483648 in the message.
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
    std::string reason;
  } cases[] = {
      {"more records than bytes", fixture::DefectListFile(two, 4).get(), endOfFile},
      {"a huge count", fixture::DefectListFile(two, 0x7FFFFFFF).get(), endOfFile},
      {"a negative count", fixture::DefectListFile(two, 0x80000000LL).get(), "Invalid row count=-2147483648."},
      {"cut short", cut, "EOF"},
      {"an unknown record version", fixture::DefectListFile({two[0], v5}).get(), "Unknown Defect record version=5."},
  };
  for (Case const &c : cases) {
    WriteFileBytes(project.file(L"bad.def"), c.bytes);
    // The entry KEEP is there to be lost: a load that emptied the list first, or took over records
    // as they came, would fail the two checks at the end of the loop.
    DefectList list = ListOf({Code(L"KEEP", DEFECT_REQ_TO)});
    BoxRecorder boxes;
    EXPECT_FALSE(list.load(JString(L"bad.def"), false)) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    EXPECT_NE(boxes.lastText().find(c.reason), std::string::npos) << c.what << ": " << boxes.lastText();
    EXPECT_EQ(Names(list), std::vector<std::string>{"KEEP"}) << c.what;
    EXPECT_EQ(list[0].required, DEFECT_REQ_TO);
  }
}

TEST(DefectList, CopiesCarryTheFileAndEveryEntry) {
  DefectList list = ListOf({Code(L"A", 3), Code(L"B", 4)});
  // The load has to fail, yet it still gives the list the file's name while the entries stay. That
  // sets up a list with both a name and entries, which the copies must carry over.
  ASSERT_TRUE(list.load(JString(L"no such list.def"), true) == false);
  DefectList copy(list), assigned;
  assigned = list;
  for (DefectList const *l : {&copy, &assigned}) {
    EXPECT_EQ(Names(*l), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ((*l)[1].required, 4);
    EXPECT_EQ(Narrow(l->getFileName()), "no such list.def");
    EXPECT_EQ(Narrow(l->getTypeName()), "Defect List");
  }
}

TEST(DefectOptions, NameTheListInForce) {
  fixture::InProject project;
  DefectOptions o;
  BoxRecorder boxes;
  // With no option file in the project the load answers false without a box and leaves the default
  // names, so a first start still has a list to look for.
  EXPECT_FALSE(o.load());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Narrow(o.getFileName()), "config\\system\\defect_list.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "Defect List Options");
  EXPECT_EQ(Narrow(o.defectFile), "defect_lists\\defect_list.def");
  o.defectFile = L"defect_lists\\steam.def";
  ASSERT_TRUE(o.store());
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"config\\system\\defect_list.opt"))),
            HexDump(fixture::DefectOptionsFile(L"defect_lists\\steam.def").get()));
  DefectOptions back;
  ASSERT_TRUE(back.load());
  EXPECT_EQ(Narrow(back.defectFile), "defect_lists\\steam.def");
}

// The globals exist from the library's load; the list in force is the one the
// option file names, and changing it names the new one there.
TEST(DefectList, TheListInForce) {
  fixture::InProject project;
  // These checks need the globals as they were at start-up, which the resets at the end of this
  // test restore.
  EXPECT_EQ(Narrow(DefectOpt.defectFile), "defect_lists\\defect_list.def");
  EXPECT_EQ(Narrow(DefLst.getFileName()), "defect_lists\\defect_list.def");

  BoxRecorder boxes;
  LoadCurrentDefectList(); // neither file exists
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(DefLst.numDefect(), 0);

  ASSERT_TRUE(fixture::DefectOptionsFile(L"lists\\mine.def").saveTo(project.place(L"config\\system\\defect_list.opt")));
  ASSERT_TRUE(fixture::DefectListFile({{L"DNT", L"Dent"}}).saveTo(project.place(L"lists\\mine.def")));
  // The option file is followed to the list it names: `DefLst` takes over both the entries and the
  // path, not the default name.
  LoadCurrentDefectList();
  EXPECT_EQ(Names(DefLst), std::vector<std::string>{"DNT"});
  EXPECT_EQ(Narrow(DefLst.getFileName()), "lists\\mine.def");

  // Storing under a name makes it the list's own. `SetCurrentDefectList` relies on that, because
  // it is this name that it writes into the option file.
  DefectList edited = ListOf({Code(L"NDD", 0)});
  ASSERT_TRUE(edited.store(JString(L"lists\\other.def"), true));
  EXPECT_TRUE(SetCurrentDefectList(edited));
  EXPECT_EQ(Names(DefLst), std::vector<std::string>{"NDD"});
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"config\\system\\defect_list.opt"))),
            HexDump(fixture::DefectOptionsFile(L"lists\\other.def").get()));

  // The globals outlive the test and still name files of its project, so without this a second run
  // in the same process would fail at the opening checks.
  DefLst = DefectList(); // as the library made it
  DefectOpt = DefectOptions();
}

TEST(DefectList, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  fixture::InProject project;
  BoxRecorder boxes;
  // The seed holds 24 records, six of each version, so that mutations reach each reading branch.
  // The names follow from version and index: version 3, index 2 gives C32.
  std::vector<fixture::Defect> records;
  for (int v = 1; v <= 4; ++v)
    for (int i = 0; i < 6; ++i) {
      fixture::Defect d = {L"C" + std::to_wstring(v * 10 + i), L"description"};
      d.version = v;
      records.push_back(d);
    }
  FuzzTally lists = RunObjectFuzzDriver<DefectList>(
      {MakeFuzzSeed("defect list", fixture::DefectListFile(records))}, 600, 1001, FuzzBounds(),
      [](DefectList &l, std::wstring const &path) { return l.load(JString(path.c_str()), true); });
  // Both outcomes must occur. If each mutated file were refused, the reader would hardly be tried
  // past its first checks; if none were, the mutations would not reach the refusals.
  EXPECT_GT(lists.taken, 0);
  EXPECT_GT(lists.refused, 0);

  FuzzTally options = RunObjectFuzzDriver<DefectOptions>(
      {MakeFuzzSeed("defect list options", fixture::DefectOptionsFile(L"x.def"))}, 200, 1002, FuzzBounds(),
      [](DefectOptions &d, std::wstring const &path) { return d.load(JString(path.c_str()), true); });
  EXPECT_GT(options.taken, 0);
  EXPECT_GT(options.refused, 0);
}
