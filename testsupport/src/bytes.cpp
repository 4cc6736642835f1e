/*
 * Builds binary fixtures in memory by appending fields to one growing buffer, and moves bytes to
 * and from files. Writers return the object so that calls chain, and the order of calls is the
 * layout. Counts are also logged with their position, width and limit.
 */
#include <testsupport/bytes.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

ByteWriter &ByteWriter::fixedText(std::wstring const &text, size_t n) {
  for (size_t i = 0; i < n; ++i) u16(i < text.size() ? text[i] : 0);
  return *this;
}

ByteWriter &ByteWriter::jstring(std::wstring const &text, unsigned terminator) {
  count(static_cast<int64_t>(text.size()), 1000000); // the longest text a reader takes
  for (wchar_t c : text) u16(c);
  return u16(terminator);
}

ByteWriter &ByteWriter::fileHeader(std::wstring const &type, int version, int subVersion, int headerVersion,
                                   int magic) {
  // Cutting the type to 100 units leaves the last of the 101 zero, so the text always ends in a
  // terminator.
  i32(magic).i32(headerVersion).i32(100).fixedText(type.substr(0, 100), 101);
  i16(version).i16(subVersion);
  if (headerVersion >= 2) i16(6).i16(2);
  i32(0);
  body = data.size();
  return *this;
}

ByteWriter &ByteWriter::bef64(double v) {
  // Copies the bit pattern, then sends the high half first: 1.0 goes out as 3FF00000, 00000000.
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return be32(static_cast<int64_t>(bits >> 32)).be32(static_cast<int64_t>(bits & 0xFFFFFFFFu));
}

ByteWriter &ByteWriter::countAs(int64_t v, int width, bool bigEndian, int64_t limit) {
  // Taken before the value is appended, so the offset is that of the count's first byte.
  CountField field{data.size(), limit};
  field.width = width;
  field.bigEndian = bigEndian;
  counts.push_back(field);
  if (width == 1) return u8(static_cast<unsigned>(v) & 0xFF);
  if (width == 2) return bigEndian ? be16(static_cast<int>(v)) : i16(static_cast<int>(v));
  return bigEndian ? be32(v) : i32(static_cast<int32_t>(v));
}

ByteWriter &ByteWriter::padTo(size_t offset) {
  // Padding only grows the buffer; resizing to a smaller offset would silently cut fields already
  // written.
  if (data.size() > offset) {
    std::fprintf(stderr, "ByteWriter: at %u, past the field at %u\n", static_cast<unsigned>(data.size()),
                 static_cast<unsigned>(offset));
    std::abort();
  }
  data.resize(offset, 0);
  return *this;
}

ByteWriter &ByteWriter::text8(std::string const &text, size_t n) {
  for (size_t i = 0; i < n; ++i) u8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  return *this;
}

bool ByteWriter::saveTo(std::wstring const &path) const { return WriteFileBytes(path, data); }

std::vector<uint8_t> ReadFileBytes(std::wstring const &path) {
  std::vector<uint8_t> out;
  FILE *f = _wfopen(path.c_str(), L"rb");
  // A file that can't be opened gives the same empty result as an empty one.
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

bool WriteFileBytes(std::wstring const &path, std::vector<uint8_t> const &bytes) {
  FILE *f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; its own failure counts
  // too, since buffered bytes may reach the disk only then.
  return fclose(f) == 0 && ok;
}

std::string HexDump(std::vector<uint8_t> const &bytes, size_t from, size_t count) {
  std::string out;
  char b[4];
  // Comparing i - from avoids the overflow that from + count could have with a huge count.
  for (size_t i = from; i < bytes.size() && i - from < count; ++i) {
    snprintf(b, sizeof b, "%02x ", bytes[i]);
    out += b;
  }
  return out;
}
