/*
 * Saves a query's name, SQL text and layout to a file and loads them back. One IO routine serves
 * both directions, following the mode of the file it is given. A file that does not start with the
 * header mark is read as plain SQL text.
 */
#include <dbms/queryspec.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>
#include <vector>

namespace {

wchar_t const QUERY_FILE_TYPE[] = L"Tolvaran Query";
int const QUERY_RECORD_VERSION = 3;
unsigned const FILE_HEADER_MAGIC = 0x12345678;

} // namespace

QuerySpec::QuerySpec() {}

void IO(JFile &f, QuerySpec *query) {
  int version = QUERY_RECORD_VERSION;
  f.IO(&version);
  if (f.IOMode() == 1 && (version < 1 || version > QUERY_RECORD_VERSION))
    throw TavikException(1, "Invalid query record version=%d.\nFile %S offset=%d.", version, &f.getPath(),
                         f.getPos() - 4);
  f.IO(&query->queryName);
  f.IO(&query->sqlText);
  // Records before version 3 hold no layout, so the one already in the object stays.
  if (version >= 3) query->layout.IO(f);
}

bool IsQueryFileName(JString const &name) { return name.endsWith(JString(L".qry"), false); }

void ReadQueryFile(JString const &path, QuerySpec &query) {
  JFile f(path);
  f.open(L"rb");
  unsigned magic = 0;
  f.read(&magic, 4);
  // Reading into a copy leaves the caller's query untouched if anything throws, and keeps its name
  // when the file is plain text.
  QuerySpec read = query;
  if (magic == FILE_HEADER_MAGIC) {
    f.close();
    JFileHeader header;
    ReadHeader(f, header, JString(QUERY_FILE_TYPE));
    int body = 1;
    f.IO(&body); // the version of the dialog's body, not checked
    IO(f, &read);
  } else {
    int size = f.getSize();
    if (size > MAX_QUERY_TEXT_BYTES)
      throw TavikException(1, "Query file \"%S\" is too long (%d bytes).", &f.getPath(), size);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    f.rewind();
    if (size) f.read(bytes.data(), static_cast<unsigned>(size));
    // Each byte becomes the character of the same value, so 0xE9 becomes U+00E9.
    std::wstring text(bytes.begin(), bytes.end());
    read.sqlText = JString::fromUnits(text.data(), static_cast<int>(text.size()));
  }
  f.close();
  query = read;
}

void WriteQueryFile(JString const &path, QuerySpec const &query) {
  JSafeStore out(path);
  WriteHeader(out.file(), JString(QUERY_FILE_TYPE), 1, 0);
  int body = 1;
  out.file().IO(&body);
  // IO takes a pointer it may write through, hence the copy of the const query.
  QuerySpec written = query;
  IO(out.file(), &written);
  out.commit();
}
