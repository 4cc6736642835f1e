#include <testsupport/bytes.h>
#include <cstdio>
#include <windows.h>

ByteWriter &ByteWriter::fixedText(std::wstring const &text, size_t n) {
  for (size_t i = 0; i < n; ++i) u16(i < text.size() ? text[i] : 0);
  return *this;
}

ByteWriter &ByteWriter::jstring(std::wstring const &text, unsigned terminator) {
  i32(static_cast<int32_t>(text.size()));
  for (wchar_t c : text) u16(c);
  return u16(terminator);
}

ByteWriter &ByteWriter::fileHeader(std::wstring const &type, int version, int subVersion, int headerVersion,
                                   int magic) {
  i32(magic).i32(headerVersion).i32(100).fixedText(type.substr(0, 100), 101);
  i16(version).i16(subVersion);
  if (headerVersion >= 2) i16(6).i16(2);
  return i32(0);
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

std::vector<uint8_t> ByteMutator::next(std::vector<uint8_t> const &good, size_t from) {
  std::vector<uint8_t> bytes = good;
  if (from >= bytes.size()) return bytes;
  size_t span = bytes.size() - from;
  int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes; ++i) bytes[from + random() % span] = static_cast<uint8_t>(random() >> 8);
  if (made++ % 5 == 0) bytes.resize(from + random() % span);
  return bytes;
}
