// The map header: a new map's header, its record byte for byte and a
// version-1 record changing only the texts, and the template files "*.hdr":
// byte for byte, and a damaged template leaving the header as it was.
#include <dbms/mapheader.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/paths.h>
#include <testsupport/recordio.h>

namespace {

// Gives each field that IO carries a value different from a new header's, so a field lost in
// writing or reading shows up in the comparison.
MapHeader Edited() {
  MapHeader h;
  h.fileName = L"map_headers\\plant.hdr";
  h.headerText = L"Plant X\nOutage 1";
  h.headerTemplate = L"Plant [SITE CODE]\nOutage [OUTAGE NAME]";
  h.headerFont1 = L"Arial";
  h.headerFont2 = L"Courier New";
  h.headerSize1 = 18;
  h.headerSize2 = 9;
  h.footerText = L"foot";
  h.footerTemplate = L"[MAP NAME]";
  h.footerFont = L"Arial";
  h.footerSize = 6;
  return h;
}

// The values of Edited again, for the builder of the expected bytes. The two must be changed
// together, or the byte comparisons fail.
dbmsbytes::Header EditedBytes() {
  dbmsbytes::Header h;
  h.fileName = L"map_headers\\plant.hdr";
  h.headerText = L"Plant X\nOutage 1";
  h.headerTemplate = L"Plant [SITE CODE]\nOutage [OUTAGE NAME]";
  h.font1 = L"Arial";
  h.font2 = L"Courier New";
  h.size1 = 18;
  h.size2 = 9;
  h.footerText = L"foot";
  h.footerTemplate = L"[MAP NAME]";
  h.footerFont = L"Arial";
  h.footerSize = 6;
  return h;
}

// Joins the fields that IO carries into one string, so a single comparison covers them and a
// failure shows which one differs. An empty text leaves nothing between its bars, which is why a
// new header starts with three bars.
std::string Texts(MapHeader const &h) {
  return Narrow(h.fileName) + "|" + Narrow(h.headerText) + "|" + Narrow(h.headerTemplate) + "|" +
         Narrow(h.headerFont1) + "|" + Narrow(h.headerFont2) + "|" + std::to_string(h.headerSize1) + "|" +
         std::to_string(h.headerSize2) + "|" + Narrow(h.footerText) + "|" + Narrow(h.footerTemplate) + "|" +
         Narrow(h.footerFont) + "|" + std::to_string(h.footerSize);
}

} // namespace

// The expected footer holds the revision already formatted in, while the bracketed field is still
// unexpanded. Changing the expanded text and the file name keeps two headers equal; changing the
// footer size from 7 to 8 does not.
TEST(MapHeader, ANewMapsHeaderHasNoTitleAndTheProductsFooter) {
  MapHeader h;
  EXPECT_EQ("|||Times New Roman|Times New Roman|20|12||"
            "Tolvaran International Corp., DBMS Rev 6.2, [CUR DATETIME]|Times New Roman|7",
            Texts(h));
  EXPECT_TRUE(h.sameTemplates(MapHeader()));
  MapHeader other;
  other.headerText = L"an expansion";
  other.fileName = L"x.hdr";
  EXPECT_TRUE(h.sameTemplates(other));
  other.footerSize = 8;
  EXPECT_FALSE(h.sameTemplates(other));
}

TEST(MapHeader, TheRecordIsWrittenByteForByteAsVersion2) {
  TempDir tmp;
  MapHeader h = Edited();
  ByteWriter want;
  dbmsbytes::HeaderRecord(want, EditedBytes());
  std::vector<uint8_t> got = WrittenBytes(tmp, &h);
  EXPECT_EQ(want.get(), got) << HexDump(got);
  MapHeader back;
  // Reads the expected bytes, not the written ones, so the reader is checked on its own and cannot
  // agree with a matching mistake in the writer.
  EXPECT_EQ(0, ReadFromBytes(tmp, want, &back));
  EXPECT_EQ(Texts(Edited()), Texts(back));
}

TEST(MapHeader, AVersion1RecordChangesOnlyTheHeaderTexts) {
  TempDir tmp;
  dbmsbytes::Header old;
  old.headerText = L"old text";
  old.headerTemplate = L"old template";
  ByteWriter w;
  dbmsbytes::HeaderRecord(w, old, 1);
  // Starts from a fully edited header: the record brings two texts, and the other nine fields, the
  // file name among them, must survive.
  MapHeader h = Edited();
  EXPECT_EQ(0, ReadFromBytes(tmp, w, &h));
  MapHeader want = Edited();
  want.headerText = L"old text";
  want.headerTemplate = L"old template";
  EXPECT_EQ(Texts(want), Texts(h));
}

TEST(MapHeader, TemplateFilesAreWrittenByteForByteAndReadBack) {
  TempDir tmp;
  WriteHeaderTemplate(tmp.jfile(L"h.hdr"), Edited());
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"h.hdr"));
  EXPECT_EQ(dbmsbytes::HeaderTemplateFile(EditedBytes()).get(), got) << HexDump(got);
  MapHeader back;
  ReadHeaderTemplate(tmp.jfile(L"h.hdr"), back);
  EXPECT_EQ(Texts(Edited()), Texts(back));
}

// The first case fails at the last field, when the others have already been read, so it proves
// that ReadHeaderTemplate works on a copy. The second is refused at the file header, before any
// field is read. The title "mine" tells an untouched header from one reset to its defaults.
TEST(MapHeader, ADamagedTemplateLeavesTheHeaderAsItWas) {
  TempDir tmp;
  std::vector<uint8_t> whole = dbmsbytes::HeaderTemplateFile(EditedBytes()).get();
  std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(whole.begin(), whole.end() - 2), // the footer size breaks off
      dbmsbytes::MapFile(dbmsbytes::Map()).get(),           // another file type
  };
  for (auto const &bytes : bad) {
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.hdr"), bytes));
    MapHeader h;
    h.headerTemplate = L"mine";
    EXPECT_THROW(ReadHeaderTemplate(tmp.jfile(L"bad.hdr"), h), TavikException);
    MapHeader want;
    want.headerTemplate = L"mine";
    EXPECT_EQ(Texts(want), Texts(h));
  }
}
