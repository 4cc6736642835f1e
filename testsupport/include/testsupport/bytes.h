// Byte writers and readers for file fixtures, written from the record layouts
// and independent of the code under test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A count or length field that a writer put into its bytes: where it is, and
// the largest value its reader takes (0: none of its own). Fuzz drivers set
// such fields to values a reader must refuse.
struct CountField {
  size_t offset;
  int64_t limit;
  int width = 4;          // bytes: 1, 2 or 4
  bool bigEndian = false; // foreign formats write their numbers big-endian
};

class ByteWriter {
public:
  ByteWriter &i8(int v) { return raw(&v, 1); }
  ByteWriter &u8(unsigned v) { return raw(&v, 1); }
  ByteWriter &i16(int v) { return raw(&v, 2); }
  ByteWriter &u16(unsigned v) { return raw(&v, 2); }
  ByteWriter &i32(int32_t v) { return raw(&v, 4); }
  ByteWriter &u32(uint32_t v) { return raw(&v, 4); }
  ByteWriter &i64(int64_t v) { return raw(&v, 8); }
  ByteWriter &f32(float v) { return raw(&v, 4); }
  ByteWriter &f64(double v) { return raw(&v, 8); }
  // Big-endian fields of the foreign formats.
  ByteWriter &be16(int v) { return u8((v >> 8) & 0xFF).u8(v & 0xFF); }
  ByteWriter &be32(int64_t v) { return be16(static_cast<int>((v >> 16) & 0xFFFF)).be16(static_cast<int>(v & 0xFFFF)); }
  ByteWriter &bef64(double v);
  // A count field of width 1, 2 or 4 bytes, marked as such.
  ByteWriter &countAs(int64_t v, int width, bool bigEndian, int64_t limit = 0);
  // Zero bytes up to the offset (the writer must not be past it).
  ByteWriter &padTo(size_t offset);
  // 8-bit characters of the text, NUL-padded (or cut) to exactly n bytes.
  ByteWriter &text8(std::string const &text, size_t n);
  ByteWriter &bytes(std::vector<uint8_t> const &v) {
    data.insert(data.end(), v.begin(), v.end());
    return *this;
  }
  // An int32 count of what follows, marked as such (limit: the largest its reader takes).
  ByteWriter &count(int64_t v, int64_t limit = 0) {
    counts.push_back({data.size(), limit});
    return i32(static_cast<int32_t>(v));
  }
  // UTF-16 units of the text, NUL-padded (or cut) to exactly n units.
  ByteWriter &fixedText(std::wstring const &text, size_t n);
  // The binary string form: int32 length, the units, the terminator unit.
  ByteWriter &jstring(std::wstring const &text, unsigned terminator = 0);
  // The toolkit's file header (226 bytes; 222 for header version 1).
  ByteWriter &fileHeader(std::wstring const &type, int version, int subVersion, int headerVersion = 2,
                         int magic = 0x12345678);
  size_t size() const { return data.size(); }
  std::vector<uint8_t> const &get() const { return data; }
  // The count fields marked by count() and the lengths of texts.
  std::vector<CountField> const &countFields() const { return counts; }
  // Where the bytes behind the last file header start (0: none written).
  size_t bodyStart() const { return body; }
  bool saveTo(std::wstring const &path) const;

private:
  ByteWriter &raw(void const *p, size_t n) {
    auto b = static_cast<uint8_t const *>(p);
    data.insert(data.end(), b, b + n); // little-endian host
    return *this;
  }
  std::vector<uint8_t> data;
  std::vector<CountField> counts;
  size_t body = 0;
};

std::vector<uint8_t> ReadFileBytes(std::wstring const &path);
bool WriteFileBytes(std::wstring const &path, std::vector<uint8_t> const &bytes);
// Hex dump of a byte range, for readable assertion messages.
std::string HexDump(std::vector<uint8_t> const &bytes, size_t from = 0, size_t count = SIZE_MAX);
