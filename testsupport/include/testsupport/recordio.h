// Moves one record through a real file with its IO routine, for the tests.
#pragma once
#include <tavik/jfile.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

// The bytes that IO(f, rec) writes.
template <class R> std::vector<uint8_t> WrittenBytes(TempDir &tmp, R *rec) {
  std::wstring path = tmp.file(L"written.bin");
  {
    JFile f;
    f.open(path.c_str(), L"wb");
    IO(f, rec);
  }
  return ReadFileBytes(path);
}

// Reads the fixture's bytes into rec with IO(f, rec); returns how many bytes
// were left unread behind the record.
template <class R> int ReadFromBytes(TempDir &tmp, ByteWriter const &bytes, R *rec) {
  std::wstring path = tmp.file(L"fixture.bin");
  bytes.saveTo(path);
  JFile f;
  f.open(path.c_str(), L"rb");
  IO(f, rec);
  return static_cast<int>(bytes.size()) - f.getPos();
}
