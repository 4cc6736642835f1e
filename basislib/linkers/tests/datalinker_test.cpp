// The data-linker registry: the fourteen linkers in their registration order,
// lookups by index and by name, and the sorted order.
#include <basislib/datalinker.h>
#include <basislib/paramlinkers.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {
// Reads the registry afresh on each call, so a result shows the order at that moment. The names
// are copied, which lets a list taken before a sort be compared with one taken after it.
std::vector<std::wstring> Order() {
  std::vector<std::wstring> names;
  for (int i = 0; i < DataLinker::NumLinker(); ++i) names.push_back(DataLinker::GetLinker(i)->getName());
  return names;
}
} // namespace

// Before any sort; the tests of one program share the registry, so this comes first.
TEST(DataLinkerA, FourteenInRegistrationOrder) {
  EXPECT_EQ((std::vector<std::wstring>{L"Anser", L"Miz43", L"Miz40", L"Mad4D", L"New Anser", L"Raw", L"Vortex Link",
                                       L"Miz27", L"Miz30", L"RDTech", L"Vortanet", L"Swirlmate", L"DCR", L"Tolvaran"}),
            Order());
  // A linker's index is its position in the registry, and the same check after the sort shows that
  // sorting renumbers the linkers.
  for (int i = 0; i < DataLinker::NumLinker(); ++i) EXPECT_EQ(i, DataLinker::GetLinker(i)->getIndex());
}

TEST(DataLinkerB, LookupsByIndexAndByName) {
  EXPECT_EQ(14, DataLinker::NumLinker());
  EXPECT_EQ(nullptr, DataLinker::GetLinker(-1));
  EXPECT_EQ(nullptr, DataLinker::GetLinker(DataLinker::NumLinker()));
  DataLinker *native = DataLinker::GetLinker(L"tolvaran");
  ASSERT_NE(nullptr, native);
  EXPECT_STREQ(L"Tolvaran", native->getName());
  // Names match without regard to case but only as a whole: "VORTEX LINK" finds its linker, while
  // "Vortex" alone finds none.
  EXPECT_STREQ(L"Vortex Link", DataLinker::GetLinker(L"VORTEX LINK")->getName());
  EXPECT_EQ(nullptr, DataLinker::GetLinker(L"Vortex"));
  // The typed null picks the lookup by name; a plain 0 would be an index.
  EXPECT_EQ(nullptr, DataLinker::GetLinker(static_cast<wchar_t const *>(nullptr)));
}

TEST(DataLinkerC, SortPutsTheNativeLinkerFirstAndTheRestByName) {
  DataLinker::Sort();
  // The comparison ignores case: "Raw" stands before "RDTech" because a precedes d, whereas by
  // character code the capital D would come first.
  std::vector<std::wstring> sorted{L"Tolvaran", L"Anser",     L"DCR",      L"Mad4D",     L"Miz27",
                                   L"Miz30",    L"Miz40",     L"Miz43",    L"New Anser", L"Raw",
                                   L"RDTech",   L"Swirlmate", L"Vortanet", L"Vortex Link"};
  EXPECT_EQ(sorted, Order());
  for (int i = 0; i < DataLinker::NumLinker(); ++i) EXPECT_EQ(i, DataLinker::GetLinker(i)->getIndex());
  DataLinker::Sort();
  EXPECT_EQ(sorted, Order()) << "sorting twice gives the same order";
}

TEST(DataLinkerD, CopiesAreNotRegistered) {
  DataLinker *l = DataLinker::GetLinker(L"Raw");
  // The cast is unchecked and holds only because the linker named "Raw" is a RawDataLinker.
  RawDataLinker copy(*static_cast<RawDataLinker *>(l));
  EXPECT_EQ(l->getIndex(), copy.getIndex());
  EXPECT_EQ(14, DataLinker::NumLinker());
}
