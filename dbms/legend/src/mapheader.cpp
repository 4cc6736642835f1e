/*
 * Sets up, compares and stores the title and footer settings of a map, both as a record inside a
 * larger file and as a template file of its own. One IO routine serves reading and writing, so the
 * order of its calls is the record's layout. The expanded texts travel with the record, but
 * sameTemplates leaves them out.
 */
#include <dbms/mapheader.h>
#include <basislib/recordio.h>
#include <tavik/jsafestore.h>
#include <tavik/tavik.h>

wchar_t const HEADER_TEMPLATE_TYPE[] = L"DBMS Header Template";

namespace {
int const RECORD_VERSION = 2;
wchar_t const DEFAULT_FONT[] = L"Times New Roman";
} // namespace

MapHeader::MapHeader()
    : headerFont1(DEFAULT_FONT), headerFont2(DEFAULT_FONT), headerSize1(20), headerSize2(12),
      footerFont(DEFAULT_FONT), footerSize(7) {
  footerTemplate.set("Tolvaran International Corp., DBMS Rev %U, [CUR DATETIME]", QUELLAFORM_REV);
}

void MapHeader::clearExpanded() {
  headerText.clear();
  footerText.clear();
}

bool MapHeader::sameTemplates(MapHeader const &o) const {
  return headerTemplate == o.headerTemplate && headerFont1 == o.headerFont1 && headerFont2 == o.headerFont2 &&
         headerSize1 == o.headerSize1 && headerSize2 == o.headerSize2 && footerTemplate == o.footerTemplate &&
         footerFont == o.footerFont && footerSize == o.footerSize;
}

void IO(JFile &f, MapHeader *h) {
  int version = IOVersion(f, RECORD_VERSION, "map header");
  if (version >= 2) f.IO(&h->fileName);
  f.IO(&h->headerText);
  f.IO(&h->headerTemplate);
  // A version 1 record ends here; fonts, sizes, footer and file name keep the values the caller
  // had.
  if (version < 2) return;
  f.IO(&h->headerFont1);
  f.IO(&h->headerFont2);
  f.IO(&h->headerSize1);
  f.IO(&h->headerSize2);
  f.IO(&h->footerText);
  f.IO(&h->footerTemplate);
  f.IO(&h->footerFont);
  f.IO(&h->footerSize);
}

void ReadHeaderTemplate(JString const &path, MapHeader &header) {
  JFile f(path);
  JFileHeader fileHeader;
  ReadHeader(f, fileHeader, JString(HEADER_TEMPLATE_TYPE));
  int unused = 1;
  f.IO(&unused);
  // Reading into a copy keeps the caller's header whole if IO throws, and supplies the current
  // values for fields that a version 1 record lacks.
  MapHeader read = header;
  IO(f, &read);
  f.close();
  header = read;
}

void WriteHeaderTemplate(JString const &path, MapHeader const &header) {
  JSafeStore out(path);
  WriteHeader(out.file(), JString(HEADER_TEMPLATE_TYPE), 1, 0);
  int one = 1;
  out.file().IO(&one);
  // IO needs a non-const pointer because it also reads, hence the copy.
  MapHeader written = header;
  IO(out.file(), &written);
  out.commit();
}
