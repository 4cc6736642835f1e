// Small helpers of the tests that use the database classes: fields and
// indexes described in one line, the DAO error a call throws, the values a
// query returns as texts, and the bytes of files. Header only: a test that
// includes it links daodb.
#pragma once
#include <daodb/daorecordset.h>
#include <testsupport/boxes.h>
#include <cstdint>
#include <string>
#include <vector>

inline CDaoFieldInfo Field(wchar_t const *name, short type, long size = 0, char const *flags = "---",
                           wchar_t const *def = L"", wchar_t const *rule = L"") {
  CDaoFieldInfo f;
  f.name = name;
  f.type = type;
  f.size = size;
  f.required = flags[0] == 'R';
  f.allowZeroLength = flags[1] == 'Z';
  f.attributes = flags[2] == 'A' ? dbAutoIncrField : 0;
  f.defaultValue = def;
  f.validationRule = rule;
  return f;
}

inline CDaoIndexInfo Index(wchar_t const *name, std::vector<wchar_t const *> const &fields, bool primary = false,
                           bool unique = false) {
  CDaoIndexInfo index;
  index.name = name;
  index.primary = primary;
  index.unique = unique;
  for (auto f : fields) {
    CDaoIndexFieldInfo fi;
    fi.name = f;
    index.fields.add(fi);
  }
  return index;
}

inline void MakeTable(CDaoDatabase &db, wchar_t const *name, std::vector<CDaoFieldInfo> const &fields,
                      std::vector<CDaoIndexInfo> const &indexes = {}) {
  CDaoTableDef td(&db);
  td.Create(name);
  for (auto const &f : fields) td.CreateField(f);
  for (auto const &i : indexes) td.CreateIndex(i);
  td.Append();
}

// The DAO error code of what the call throws (0 when it throws nothing).
template <class F> long DaoError(F f) {
  try {
    f();
  } catch (CDaoException &e) {
    return e.getErrorCode();
  }
  return 0;
}

template <class F> std::string DaoDescription(F f) {
  try {
    f();
  } catch (CDaoException &e) {
    return e.getErrorInfo() ? Narrow(e.getErrorInfo()->description) : std::string("(none)");
  }
  return std::string();
}

// The values of one field of every row of the query, as texts ("<null>" for null).
inline std::vector<std::string> Column(CDaoDatabase &db, wchar_t const *sql, int field = 0) {
  std::vector<std::string> out;
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, sql);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    COleVariant v = rs.GetFieldValue(field);
    if (v.vt == VT_NULL) {
      out.push_back("<null>");
      continue;
    }
    v.ChangeType(VT_BSTR);
    out.push_back(Narrow(v.getText()));
  }
  return out;
}

inline COleVariant Scalar(CDaoDatabase &db, wchar_t const *sql) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, sql);
  return rs.IsEOF() ? COleVariant() : rs.GetFieldValue(0);
}

inline std::vector<uint8_t> FileBytes(std::wstring const &path) {
  std::vector<uint8_t> bytes;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  DWORD size = GetFileSize(h, nullptr), got = 0;
  bytes.resize(size);
  if (size) ReadFile(h, bytes.data(), size, &got, nullptr);
  CloseHandle(h);
  return bytes;
}

inline void WriteBytes(std::wstring const &path, std::string const &bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
}
