// Moves one record through a real file with its IO routine, for the tests: the
// record's own IO(f) where it has one, the free IO(f, rec) otherwise.
#pragma once
#include <tavik/jfile.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace recordio {
template <class R> auto Move(JFile &f, R *rec, int) -> decltype(rec->IO(f), void()) { rec->IO(f); }
template <class R> void Move(JFile &f, R *rec, long) { IO(f, rec); }
} // namespace recordio

// The bytes that the record's IO routine writes.
template <class R> std::vector<uint8_t> WrittenBytes(TempDir &tmp, R *rec) {
  std::wstring path = tmp.file(L"written.bin");
  {
    JFile f;
    f.open(path.c_str(), L"wb");
    recordio::Move(f, rec, 0);
  }
  return ReadFileBytes(path);
}

// Reads the fixture's bytes into rec with its IO routine; returns how many
// bytes were left unread behind the record.
template <class R> int ReadFromBytes(TempDir &tmp, ByteWriter const &bytes, R *rec) {
  std::wstring path = tmp.file(L"fixture.bin");
  bytes.saveTo(path);
  JFile f;
  f.open(path.c_str(), L"rb");
  recordio::Move(f, rec, 0);
  return static_cast<int>(bytes.size()) - f.getPos();
}
