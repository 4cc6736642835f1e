#include <testsupport/bytes.h>
#include <cstdio>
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
  i32(magic).i32(headerVersion).i32(100).fixedText(type.substr(0, 100), 101);
  i16(version).i16(subVersion);
  if (headerVersion >= 2) i16(6).i16(2);
  i32(0);
  body = data.size();
  return *this;
}

bool ByteWriter::saveTo(std::wstring const &path) const { return WriteFileBytes(path, data); }

std::vector<uint8_t> ReadFileBytes(std::wstring const &path) {
  std::vector<uint8_t> out;
  FILE *f = _wfopen(path.c_str(), L"rb");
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
  return fclose(f) == 0 && ok;
}

std::string HexDump(std::vector<uint8_t> const &bytes, size_t from, size_t count) {
  std::string out;
  char b[4];
  for (size_t i = from; i < bytes.size() && i - from < count; ++i) {
    snprintf(b, sizeof b, "%02x ", bytes[i]);
    out += b;
  }
  return out;
}
