/*
 * Reads and writes typed values under one open registry key and reports failed opens, reads and
 * writes as TavikException. openKey or createKey must come first, since the load and store methods
 * work on the handle they leave behind. openKey asks for read access and createKey for write
 * access, so loads belong after the former and stores after the latter. Loads share ReadRaw, which
 * checks the type before any bytes are interpreted. A copied object takes over the program name
 * but starts with no open key.
 */
#include <tavik/jregistry.h>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

int const REGISTRY_ERROR = 10;

// A null name is valid for the registry, where it means the key's default value, but the error
// messages need a string to print.
wchar_t const *NameText(wchar_t const *name) { return name ? name : L""; }

// The executable's base name, cut to fit: a long name must not overrun the field.
void TakeProgramName(wchar_t *dst, size_t size) {
  wchar_t path[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The array has one element more than the call is told about, and this zero ends the scans below
  // even if the path was cut.
  path[MAX_PATH] = 0;
  wchar_t const *base = path;
  for (wchar_t const *p = path; *p; ++p)
    if (*p == L'\\' || *p == L'/' || *p == L':') base = p + 1;
  // Only the last dot counts: "C:\Tools\app.v2.exe" gives the base "app.v2.exe" and the name
  // "app.v2". Without a dot the whole base is kept.
  wchar_t const *dot = std::wcsrchr(base, L'.');
  size_t n = dot ? static_cast<size_t>(dot - base) : std::wcslen(base);
  // One unit is kept for the terminator. The size must be at least 1, because 0 - 1 would wrap to
  // a huge unsigned number.
  if (n > size - 1) n = size - 1;
  std::wmemcpy(dst, base, n);
  dst[n] = 0;
}

// The whole value, after checking that it exists and has the wanted type.
std::vector<BYTE> ReadRaw(HKEY key, wchar_t const *name, DWORD wantedType) {
  // Stands in as the target for a value of zero bytes: a null data pointer would turn the second
  // query into another question about the size.
  BYTE none = 0;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  for (;;) {
    if (rc != ERROR_SUCCESS)
      throw TavikException(REGISTRY_ERROR, static_cast<int>(rc), "RegQueryValueEx(%U) Failed", NameText(name));
    if (type != wantedType) throw TavikException(REGISTRY_ERROR, 0, "Incorrect type for %U", NameText(name));
    std::vector<BYTE> data(size);
    DWORD got = size;
    rc = RegQueryValueExW(key, name, nullptr, &type, size ? data.data() : &none, &got);
    if (rc == ERROR_MORE_DATA) { // the value grew between the two questions
      size = got;
      continue;
    }
    // If the type changed between the two queries, the loop comes round and the type check at its
    // top throws.
    if (rc == ERROR_SUCCESS && type == wantedType) {
      // The value may have shrunk since its size was asked: with 40 bytes announced and 12
      // delivered, 12 are kept.
      data.resize(got < size ? got : size);
      return data;
    }
  }
}

// Texts of a block of UTF-16 units, each ending at a NUL (or at the block's end).
JString TextAt(std::vector<BYTE> const &data, size_t &unit) {
  // An odd byte at the end is not a whole unit and is ignored.
  size_t units = data.size() / sizeof(wchar_t);
  size_t end = unit;
  auto at = [&](size_t i) {
    wchar_t c;
    // Copied byte by byte because the buffer is an array of BYTE, not of wchar_t.
    std::memcpy(&c, data.data() + i * sizeof(wchar_t), sizeof c);
    return c;
  };
  while (end < units && at(end) != 0) ++end;
  JString text(static_cast<int>(end - unit), L' ');
  for (size_t i = unit; i < end; ++i) text[static_cast<int>(i - unit)] = at(i);
  // Steps over the NUL to the next text. For the units a b 0 c 0, a call at 0 returns "ab" and
  // leaves 3; the next returns "c" and leaves 5. Without a final NUL this ends one past the block,
  // so callers must compare with "less than".
  unit = end + 1;
  return text;
}

} // namespace

JRegistry::JRegistry() : key(nullptr) { TakeProgramName(programName, PROGRAM_NAME_SIZE); }

// The handle is not shared, since two owners would both close it.
JRegistry::JRegistry(JRegistry const &src) : key(nullptr) {
  std::wmemcpy(programName, src.programName, PROGRAM_NAME_SIZE);
}

JRegistry &JRegistry::operator=(JRegistry const &src) {
  // Without this test, assigning an object to itself would close its own key.
  if (this == &src) return *this;
  closeKey();
  std::wmemcpy(programName, src.programName, PROGRAM_NAME_SIZE);
  return *this;
}

JRegistry::~JRegistry() { closeKey(); }

void JRegistry::openKey(HKEY root, JString const &path, unsigned long) {
  closeKey();
  LONG rc = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  if (rc == ERROR_SUCCESS) return;
  // Leaves nothing for closeKey to close after a failed open.
  key = nullptr;
  JString reason = GetWin32Error(static_cast<DWORD>(rc));
  throw TavikException(REGISTRY_ERROR, static_cast<int>(rc), "Open Registry Key(%S) Failed\n%S", &path, &reason);
}

// Opens the key if it exists already, otherwise creates it. The handle has write access only, so
// reading a value back takes an openKey.
void JRegistry::createKey(HKEY root, JString const &path) {
  closeKey();
  LONG rc = RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
  if (rc == ERROR_SUCCESS) return;
  key = nullptr;
  throw TavikException(REGISTRY_ERROR, static_cast<int>(rc), "Create Registry Key (%S) Failed", &path);
}

// Clearing the handle prevents a second close, so the destructor, the assignment and both open
// methods can call this whether or not a key is open.
void JRegistry::closeKey() {
  if (key) RegCloseKey(key);
  key = nullptr;
}

void JRegistry::loadValue(wchar_t const *name, int *value) {
  std::vector<BYTE> data = ReadRaw(key, name, REG_DWORD);
  // The registry does not force a REG_DWORD to be four bytes long, so the size is checked before
  // copying into an int.
  if (data.size() != sizeof(int))
    throw TavikException(REGISTRY_ERROR, 0, "Incorrect size of %d for %U", static_cast<int>(data.size()),
                         NameText(name));
  std::memcpy(value, data.data(), sizeof(int));
}

void JRegistry::loadValue(wchar_t const *name, bool *value) {
  int number = 0;
  loadValue(name, &number);
  *value = number != 0;
}

void JRegistry::loadValue(wchar_t const *name, JString *value) {
  std::vector<BYTE> data = ReadRaw(key, name, REG_SZ);
  size_t unit = 0;
  *value = TextAt(data, unit);
}

int JRegistry::loadValue(wchar_t const *name, void *buf, int size) {
  std::vector<BYTE> data = ReadRaw(key, name, REG_BINARY);
  // A negative size counts as 0; cast directly, -1 would become a huge limit and let any value
  // through.
  if (data.size() > static_cast<size_t>(size > 0 ? size : 0))
    throw TavikException(REGISTRY_ERROR, 0, "Buffer too small for %U", NameText(name));
  if (!data.empty()) std::memcpy(buf, data.data(), data.size());
  return static_cast<int>(data.size());
}

void JRegistry::loadValue(wchar_t const *name, JArray<JString> &list) {
  std::vector<BYTE> data = ReadRaw(key, name, REG_MULTI_SZ);
  // Collected in a local array, so the caller's list stays as it was if the read throws.
  JArray<JString> texts;
  size_t units = data.size() / sizeof(wchar_t);
  for (size_t unit = 0; unit < units;) {
    JString text = TextAt(data, unit);
    // An empty text marks the end of the list, so nothing after it is read and an empty entry
    // cannot be stored in the middle.
    if (text.isNull()) break;
    texts.add(text);
  }
  list = texts;
}

namespace {
void SetRaw(HKEY key, wchar_t const *name, DWORD type, void const *data, size_t size) {
  LONG rc = RegSetValueExW(key, name, 0, type, static_cast<BYTE const *>(data), static_cast<DWORD>(size));
  if (rc != ERROR_SUCCESS)
    throw TavikException(REGISTRY_ERROR, static_cast<int>(rc), "RegSetValueEx(%U) Failed", NameText(name));
}
} // namespace

void JRegistry::storeValue(wchar_t const *name, int value) {
  LONG rc = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<BYTE const *>(&value), sizeof value);
  if (rc != ERROR_SUCCESS)
    throw TavikException(REGISTRY_ERROR, static_cast<int>(rc), "RegSetValueEx(%U,%d) Failed", NameText(name),
                         value);
}

void JRegistry::storeValue(wchar_t const *name, JString const &value) {
  // The terminator is stored too: "ab" takes 6 bytes.
  SetRaw(key, name, REG_SZ, static_cast<wchar_t const *>(value), (value.length() + 1) * sizeof(wchar_t));
}

void JRegistry::storeValue(wchar_t const *name, void const *data, int size) {
  SetRaw(key, name, REG_BINARY, data, size > 0 ? static_cast<size_t>(size) : 0);
}

void JRegistry::storeValue(wchar_t const *name, JArray<JString> const &list) {
  // Each text gets its NUL and one more closes the list: "a" and "bc" become a 0 b c 0 0, which is
  // 12 bytes. An empty list is stored as a single NUL.
  std::vector<wchar_t> block;
  for (int i = 0; i < list.getCount(); ++i) {
    wchar_t const *text = list[i];
    block.insert(block.end(), text, text + list[i].length());
    block.push_back(0);
  }
  block.push_back(0);
  SetRaw(key, name, REG_MULTI_SZ, block.data(), block.size() * sizeof(wchar_t));
}
