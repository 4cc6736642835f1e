#include <tavik/jfile.h>
#include <tavik/jexception.h>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <direct.h>
#include <io.h>
#include <stdlib.h>


JFile::JFile() : ioMode(0), stream(nullptr), ownBuffer(nullptr) {}

JFile::JFile(wchar_t const *path) : JFile() { setFileName(path); }

JFile::JFile(JString const &folder, JString const &name) : JFile() { setFileName(folder, name); }

JFile::JFile(JFile const &src)
    : ioMode(src.ioMode), fullPath(src.fullPath), drive(src.drive), dir(src.dir), ext(src.ext),
      prefix(src.prefix), filename(src.filename), stream(nullptr), ownBuffer(nullptr) {}

JFile &JFile::operator=(JFile const &src) {
  if (this == &src) return *this;
  close();
  ioMode = src.ioMode;
  fullPath = src.fullPath;
  drive = src.drive;
  dir = src.dir;
  ext = src.ext;
  prefix = src.prefix;
  filename = src.filename;
  return *this;
}

JFile::~JFile() { close(); }

void JFile::setFileName(wchar_t const *path) {
  close();
  ioMode = 0;
  if (!path || !*path) {
    fullPath.clear();
    drive.clear();
    dir.clear();
    ext.clear();
    prefix.clear();
    filename.clear();
    return;
  }
  wchar_t full[MAX_PATH], drv[MAX_PATH], folder[MAX_PATH], base[MAX_PATH], extension[MAX_PATH];
  if (!_wfullpath(full, path, MAX_PATH)) {
    std::wcsncpy(full, path, MAX_PATH - 1);
    full[MAX_PATH - 1] = 0;
  }
  _wsplitpath(full, drv, folder, base, extension);
  fullPath = full;
  drive = drv;
  dir = JString(drv) + JString(folder);
  prefix = base;
  ext = extension[0] == L'.' ? extension + 1 : extension;
  filename = JString(base) + JString(extension);
}

void JFile::setFileName(wchar_t const *folder, wchar_t const *name) {
  wchar_t joined[MAX_PATH];
  _snwprintf(joined, MAX_PATH, L"%s\\%s", folder, name);
  joined[MAX_PATH - 1] = 0;
  setFileName(joined);
}

void JFile::open(wchar_t const *path, wchar_t const *mode) {
  setFileName(path);
  switch (mode[0]) {
  case L'a':
  case L'w':
    ioMode = 2;
    makeDir();
    break;
  case L'r':
    ioMode = 1;
    break;
  default:
    Fatal(__FILE__, __LINE__, "Invalid mode in JFile::open(path='%S', mode='%U')", &fullPath, mode);
  }
  stream = _wfopen(fullPath, mode);
  if (!stream) {
    int err = errno;
    JString rel = GetRelPath(fullPath);
    throw TavikException(1, "Error[%d] opening \"%S\".\n%s.", err, &rel, std::strerror(err));
  }
}

void JFile::open(wchar_t const *mode) {
  JString path = fullPath;
  open(path, mode);
}

void JFile::close() {
  if (stream) {
    std::fclose(stream);
    stream = nullptr;
  }
  if (ownBuffer) {
    Free(ownBuffer);
    ownBuffer = nullptr;
  }
}

void JFile::flush() {
  if (stream) std::fflush(stream);
}

void JFile::rewind() {
  if (stream) std::rewind(stream);
}

int JFile::seek(int offset) { return std::fseek(stream, offset, SEEK_CUR); }
int JFile::seekTo(int offset) { return std::fseek(stream, offset, SEEK_SET); }
int JFile::seekEnd(int offset) { return std::fseek(stream, offset, SEEK_END); }
int JFile::getPos() const { return stream ? static_cast<int>(std::ftell(stream)) : 0; }

int JFile::getSize() const {
  struct _stat32 st;
  getStat(&st);
  return static_cast<int>(st.st_size);
}

bool JFile::atEOF() const { return getPos() >= getSize(); }
int JFile::isEOF() const { return stream ? std::feof(stream) : 0; }
int JFile::getFileNo() const { return stream ? _fileno(stream) : -1; }

void JFile::setBufSize(int n) {
  if (!stream) return;
  char *buffer = static_cast<char *>(Malloc(n));
  std::setvbuf(stream, buffer, _IOFBF, n);
  Free(ownBuffer);
  ownBuffer = buffer;
}

void JFile::setMaxBuf() { setBufSize(32768); }

void JFile::setVBuf(char *buf, int mode, unsigned size) {
  if (stream) std::setvbuf(stream, buf, mode, size);
}

unsigned JFile::read(void *buf, unsigned n, bool allowShort) {
  unsigned got = stream ? static_cast<unsigned>(std::fread(buf, 1, n, stream)) : 0;
  if (got != n && !allowShort) throw TavikException(1, "Error reading \"%S\".\nEOF while reading.", &fullPath);
  return got;
}

unsigned JFile::write(void const *buf, unsigned n) {
  unsigned put = stream ? static_cast<unsigned>(std::fwrite(buf, 1, n, stream)) : 0;
  if (put != n) throw TavikException(1, "Could not write to file.\n%s.", std::strerror(errno));
  return n;
}

void JFile::IO(JString *text) {
  if (ioMode == 1)
    text->read(*this);
  else if (ioMode == 2)
    text->write(*this);
}

void JFile::readObj(JString *text) { text->read(*this); }
void JFile::writeObj(JString const *text) { text->write(*this); }

// The status record with 32-bit times, whatever the run time's own width.
void JFile::getStat(struct _stat32 *st) const {
  struct _stat64 full;
  if (_wstat64(fullPath, &full) != 0) throw TavikException(1, "stat failed.\n%s.", std::strerror(errno));
  st->st_dev = full.st_dev;
  st->st_ino = full.st_ino;
  st->st_mode = full.st_mode;
  st->st_nlink = full.st_nlink;
  st->st_uid = full.st_uid;
  st->st_gid = full.st_gid;
  st->st_rdev = full.st_rdev;
  st->st_size = static_cast<_off_t>(full.st_size);
  st->st_atime = static_cast<__time32_t>(full.st_atime);
  st->st_mtime = static_cast<__time32_t>(full.st_mtime);
  st->st_ctime = static_cast<__time32_t>(full.st_ctime);
}

int JFile::isReg() const {
  struct _stat32 st;
  getStat(&st);
  return (st.st_mode & 0x8000) != 0;
}

int JFile::isDir() const {
  struct _stat32 st;
  getStat(&st);
  return (st.st_mode & 0x4000) != 0;
}

long JFile::getCreateTime() const {
  struct _stat32 st;
  getStat(&st);
  return st.st_ctime;
}

long JFile::getModTime() const {
  struct _stat32 st;
  getStat(&st);
  return st.st_mtime;
}

long JFile::getAccessTime() const {
  struct _stat32 st;
  getStat(&st);
  return st.st_atime;
}

bool JFile::makeDir() {
  JString running;
  JArray<JString> parts = dir.split(L'\\');
  for (int i = 0; i < parts.count; ++i) {
    if (parts[i].isNull()) continue;
    running += parts[i];
    running += L'\\';
    if (parts[i].findChar(L':') >= 0) continue;
    if (_wmkdir(running) != 0 && errno != EEXIST && errno != EACCES)
      throw TavikException(1, "Could not create directory \"%S\": %s.", &running, std::strerror(errno));
  }
  return true;
}

// File header: magic, header version, 100, the type name in 101 units, version,
// sub-version, the release numbers (header version 2 on), reserved.

void JFileHeader::clear() {
  magic = 0x12345678;
  std::memset(type, 0, sizeof type);
  version = 1;
  subVersion = 0;
  reserved = 0;
  release[0] = 6;
  release[1] = 2;
}

void JFileHeader::IO(JFile &f) {
  int headerVersion = f.IOMode() == 2 ? 2 : 1;
  int hundred = 100;
  f.IO(&magic);
  f.IO(&headerVersion);
  f.IO(&hundred);
  f.IO(type, sizeof type);
  type[100] = 0;
  f.IO(&version);
  f.IO(&subVersion);
  if (headerVersion >= 2) {
    f.IO(&release[0]);
    f.IO(&release[1]);
  } else {
    release[0] = release[1] = 0;
  }
  f.IO(&reserved);
}

void WriteHeader(JFile &f, JString const &type, short version, short subVersion) {
  if (f.isOpen())
    f.rewind();
  else
    f.open(L"wb");
  JFileHeader h;
  int n = type.length() < 100 ? type.length() : 100;
  std::memcpy(h.type, static_cast<wchar_t *>(type), n * sizeof(wchar_t));
  h.version = version;
  h.subVersion = subVersion;
  h.IO(f);
}

void ReadHeader(JFile &f, JFileHeader &h, JString const &type) {
  h.clear();
  f.open(L"rb");
  h.IO(f);
  if (std::wcscmp(h.type, type) != 0) throw TavikException(1, "Not a \"%S\" file.", &type);
}

JSysErrorMode::JSysErrorMode() : previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
JSysErrorMode::JSysErrorMode(unsigned mode) : previous(SetErrorMode(mode)) {}
JSysErrorMode::~JSysErrorMode() { SetErrorMode(previous); }

JString GetRelPath(wchar_t const *path) {
  wchar_t current[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
  JString p(path);
  if (n && n < MAX_PATH && p.length() > static_cast<int>(n) && _wcsnicmp(path, current, n) == 0 &&
      path[n] == L'\\')
    return p(n + 1, -1);
  return p;
}
