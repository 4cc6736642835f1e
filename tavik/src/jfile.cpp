#include <tavik/jfile.h>
#include <tavik/jexception.h>
#include <tavik/jmacro.h>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string>
#include <sys/utime.h>

namespace {

// Paths are kept in buffers of MAX_PATH units, the terminator included.
void CheckPathLength(JString const &path) {
  if (path.length() >= MAX_PATH)
    throw TavikException(1, "Path \"%S\" is too long (at most %d characters).", &path, MAX_PATH - 1);
}

// Only a '[' can start a macro; texts without one need no pass.
JString ExpandPath(wchar_t const *path) {
  if (!std::wcschr(path, L'[')) return JString(path);
  return ReplaceMacros(path);
}

void WriteNarrow(JFile &f, JString const &text) {
  std::string bytes(static_cast<size_t>(text.length()), '\0');
  for (int i = 0; i < text.length(); ++i) bytes[i] = NarrowChar(text[i]);
  f.write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

void WriteRepeated(JFile &f, char ch, int count) {
  if (count <= 0) return;
  std::string bytes(static_cast<size_t>(count), ch);
  f.write(bytes.data(), static_cast<unsigned>(count));
}

} // namespace

JFile::JFile()
    : ioMode(0), stream(nullptr), ownBuffer(nullptr), gathered(nullptr), gatheredBytes(0), gatherSize(0) {}

JFile::JFile(wchar_t const *path) : JFile() { setFileName(path); }

JFile::JFile(JString const &folder, JString const &name) : JFile() { setFileName(folder, name); }

// A copy takes the names and the IO mode; the stream and its buffers stay with their owner.
JFile::JFile(JFile const &src)
    : ioMode(src.ioMode), fullPath(src.fullPath), drive(src.drive), dir(src.dir), ext(src.ext),
      prefix(src.prefix), filename(src.filename), stream(nullptr), ownBuffer(nullptr), gathered(nullptr),
      gatheredBytes(0), gatherSize(0) {}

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

JFile::~JFile() {
  closeQuietly();
  Free(gathered);
}

void JFile::clearNameParts() {
  fullPath.clear();
  drive.clear();
  dir.clear();
  ext.clear();
  prefix.clear();
  filename.clear();
}

void JFile::setFileName(wchar_t const *path) {
  close();
  ioMode = 0;
  if (!path || !*path) {
    clearNameParts();
    return;
  }
  setNameParts(ExpandPath(path));
}

void JFile::setLiteralFileName(wchar_t const *path) {
  close();
  ioMode = 0;
  if (!path || !*path) {
    clearNameParts();
    return;
  }
  setNameParts(path);
}

void JFile::setNameParts(wchar_t const *path) {
  JString given(path);
  CheckPathLength(given);
  wchar_t full[MAX_PATH], drv[MAX_PATH], folder[MAX_PATH], base[MAX_PATH], extension[MAX_PATH];
  if (!_wfullpath(full, given, MAX_PATH))
    throw TavikException(1, "Path \"%S\" is too long (at most %d characters).", &given, MAX_PATH - 1);
  _wsplitpath(full, drv, folder, base, extension);
  fullPath = full;
  drive = drv;
  dir = JString(drv) + JString(folder);
  prefix = base;
  ext = extension[0] == L'.' ? extension + 1 : extension;
  filename = JString(base) + JString(extension);
}

// Joined without a limit: the length is checked once the macros are replaced.
void JFile::setFileName(wchar_t const *folder, wchar_t const *name) {
  JString joined(folder ? folder : L"");
  joined += L'\\';
  joined += name ? name : L"";
  setFileName(joined);
}

void JFile::open(wchar_t const *path, wchar_t const *mode) {
  setFileName(path);
  openStream(mode);
}

// The own path is already resolved: its macros are not replaced a second time.
void JFile::open(wchar_t const *mode) {
  JString path = fullPath;
  setLiteralFileName(path);
  openStream(mode);
}

void JFile::openStream(wchar_t const *mode) {
  switch (mode ? mode[0] : 0) {
  case L'a':
  case L'w':
    ioMode = 2;
    makeDir();
    break;
  case L'r':
    ioMode = 1;
    break;
  default:
    Fatal(__FILE__, __LINE__, "Invalid mode in JFile::open(path='%S', mode='%U')", &fullPath, mode ? mode : L"");
  }
  stream = _wfopen(fullPath, mode);
  if (!stream) {
    int err = errno;
    JString rel = GetRelPath(fullPath);
    throw TavikException(1, "Error[%d] opening \"%S\".\n%s.", err, &rel, std::strerror(err));
  }
}

void JFile::throwWriteError(int err) { throw TavikException(1, "Could not write to file.\n%s.", std::strerror(err)); }

// Closing writes out what is buffered: a failure there is a file that was not
// written, and is reported as such. The buffer is flushed apart, since a run
// time's close may drop that failure. The stream is gone either way.
void JFile::close() {
  bool failed = false;
  int err = 0;
  if (stream && gatheredBytes) {
    unsigned n = gatheredBytes;
    gatheredBytes = 0;
    if (std::fwrite(gathered, 1, n, stream) != n) {
      failed = true;
      err = errno;
    }
  }
  dropGathered();
  if (stream) {
    if (std::fflush(stream) != 0 && !failed) {
      failed = true;
      err = errno;
    }
    if (std::fclose(stream) != 0 && !failed) {
      failed = true;
      err = errno;
    }
    stream = nullptr;
  }
  if (ownBuffer) {
    Free(ownBuffer);
    ownBuffer = nullptr;
  }
  if (failed) throwWriteError(err);
}

void JFile::closeQuietly() {
  try {
    close();
  } catch (TavikException &) {
    // The owner that wanted to know closed the file itself.
  }
}

void JFile::flush() {
  writeOutGathered();
  if (stream && std::fflush(stream) != 0) throwWriteError(errno);
}

// Bytes that could not be handed on are dropped with the failure, as the C
// library drops what it could not write: the file is a failed one either way.
void JFile::writeOutGathered() {
  if (!stream || !gatheredBytes) return;
  unsigned n = gatheredBytes;
  gatheredBytes = 0;
  if (std::fwrite(gathered, 1, n, stream) != n) throwWriteError(errno);
}

void JFile::dropGathered() {
  gatheredBytes = 0;
  Free(gathered);
  gathered = nullptr;
}

void JFile::gatherWrites(unsigned bytes) {
  if (bytes == gatherSize) return;
  try {
    writeOutGathered();
  } catch (TavikException &) {
    dropGathered();
    gatherSize = bytes;
    throw;
  }
  dropGathered();
  gatherSize = bytes;
}

// As the C library's rewind: back to the start, the error indicator cleared.
void JFile::rewind() {
  if (seekTo(0) == 0) std::clearerr(stream);
}

// A closed file has no position: the moves fail as the C library's do. While
// writing, buffered bytes go out first, since the run time's own move drops a
// failure to write them; a move that fails then is a write error too.
int JFile::move(int offset, int origin) {
  if (!stream) return -1;
  if (ioMode == 2) flush();
  int result = std::fseek(stream, offset, origin);
  if (result != 0 && ioMode == 2) throwWriteError(errno);
  return result;
}

int JFile::seek(int offset) { return move(offset, SEEK_CUR); }
int JFile::seekTo(int offset) { return move(offset, SEEK_SET); }
int JFile::seekEnd(int offset) { return move(offset, SEEK_END); }
// Gathered bytes count as written: they stand at the position they will take.
int JFile::getPos() const {
  return stream ? static_cast<int>(std::ftell(stream)) + static_cast<int>(gatheredBytes) : 0;
}

int JFile::getSize() const {
  struct _stat32 st;
  getStat(&st);
  return static_cast<int>(st.st_size);
}

bool JFile::atEOF() const { return getPos() >= getSize(); }
int JFile::isEOF() const { return stream ? std::feof(stream) : 0; }
int JFile::getFileNo() const { return stream ? _fileno(stream) : -1; }

// The buffer must outlive the stream, so it is freed only after the stream is closed.
void JFile::setBufSize(int n) {
  if (!stream || n <= 1) return;
  char *buffer = static_cast<char *>(Malloc(static_cast<size_t>(n)));
  if (!buffer) return;
  if (std::setvbuf(stream, buffer, _IOFBF, static_cast<size_t>(n)) != 0) {
    Free(buffer);
    return;
  }
  Free(ownBuffer);
  ownBuffer = buffer;
}

void JFile::setMaxBuf() { setBufSize(32768); }

void JFile::setVBuf(char *buf, int mode, unsigned size) {
  if (stream) std::setvbuf(stream, buf, mode, size);
}

void JFile::throwEndOfFile() const {
  throw TavikException(1, "Error reading \"%S\".\nEOF while reading.", &fullPath);
}

unsigned JFile::read(void *buf, unsigned n, bool allowShort) {
  writeOutGathered();
  unsigned got = stream ? static_cast<unsigned>(std::fread(buf, 1, n, stream)) : 0;
  if (got != n && !allowShort) throwEndOfFile();
  return got;
}

long long JFile::bytesLeft() const { return stream ? static_cast<long long>(getSize()) - getPos() : 0; }

void JFile::requireBytes(long long n) const {
  if (n > 0 && n > bytesLeft()) throwEndOfFile();
}

unsigned JFile::write(void const *buf, unsigned n) {
  if (!stream && n) throwWriteError(EBADF);
  if (!n) return 0;
  if (n < gatherSize && n <= gatherSize - gatheredBytes) {
    if (!gathered) gathered = static_cast<char *>(Malloc(gatherSize));
    if (gathered) {
      std::memcpy(gathered + gatheredBytes, buf, n);
      gatheredBytes += n;
      return n;
    }
  }
  // The buffer is full, or the block is as large as the buffer: what is held goes first.
  writeOutGathered();
  if (gathered && n < gatherSize) {
    std::memcpy(gathered, buf, n);
    gatheredBytes = n;
    return n;
  }
  if (std::fwrite(buf, 1, n, stream) != n) throwWriteError(errno);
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

// Text access

int JFile::getChar() { return stream ? std::fgetc(stream) : -1; }

wint_t JFile::wGetChar() { return stream ? std::fgetwc(stream) : WEOF; }

// A carriage return is kept as a 0 byte, so "abc\r\n" reads as "abc"; a line
// that does not fit is refused rather than split.
int JFile::getLine(char *buf, int len) {
  if (!buf || len < 1) return 0;
  buf[0] = 0;
  int stored = 0;
  bool metEnd = false;
  for (;;) {
    int c = stream ? std::fgetc(stream) : EOF;
    if (c == EOF) {
      metEnd = true;
      break;
    }
    if (c == '\n') break;
    if (stored >= len - 1) {
      buf[stored] = 0;
      throw TavikException(1, "Line to long.");
    }
    buf[stored++] = c == '\r' ? 0 : static_cast<char>(c);
  }
  buf[stored] = 0;
  return buf[0] == 0 && metEnd ? 0 : 1;
}

int JFile::getLine(JString &line) {
  char buf[1025];
  int r = getLine(buf, sizeof buf);
  line = buf;
  return r;
}

void JFile::print(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _print(fmt, args);
  va_end(args);
}

void JFile::_print(char const *fmt, va_list args) {
  JString text;
  text._vsprint(fmt, args);
  WriteNarrow(*this, text);
}

void JFile::wprint(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  write(static_cast<wchar_t *>(text), static_cast<unsigned>(text.length()) * sizeof(wchar_t));
}

void JFile::printHeading(int width, char ch, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  int pad = width - text.length();
  WriteRepeated(*this, ch, pad / 2);
  WriteNarrow(*this, text);
  WriteRepeated(*this, ch, pad - pad / 2);
  print("\n");
}

void JFile::printBoxBar(int width, char ch) {
  WriteRepeated(*this, ch, width);
  print("\n");
}

void JFile::printBoxLines(int count, int width, char ch) {
  JString line;
  JString blanks(width - 2, L' ');
  line.set("%c%S%c\n", ch, &blanks, ch);
  for (int i = 0; i < count; ++i) WriteNarrow(*this, line);
}

// A text wider than the box gets no padding rather than a negative one.
void JFile::printBox(int width, int lines, char ch, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  printBoxBar(width, ch);
  printBoxLines(lines, width, ch);
  JString blanks(width - text.length() - 3, L' ');
  print("%c %S%S%c\n", ch, &text, &blanks, ch);
  printBoxLines(lines, width, ch);
  printBoxBar(width, ch);
}

// File system information

// The status record with 32-bit times, whatever the run time's own width. A
// folder named with its trailing backslash (as JDir names folders) is asked
// without it, which the run time requires except at a drive's root.
void JFile::getStat(struct _stat32 *st) const {
  JString path = fullPath;
  if (path.length() > 3 && path.lastChar() == L'\\') path.trunc(path.length() - 1);
  struct _stat64 full;
  if (path.isNull() || _wstat64(path, &full) != 0)
    throw TavikException(1, "stat failed.\n%s.", std::strerror(path.isNull() ? ENOENT : errno));
  std::memset(st, 0, sizeof *st);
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

// Buffered bytes are written first: flushed later they would stamp the
// modification time again and undo the setting.
void JFile::setTimes(long accessTime, long modTime) {
  struct __utimbuf32 times;
  times.actime = static_cast<__time32_t>(accessTime);
  times.modtime = static_cast<__time32_t>(modTime);
  if (stream) {
    flush();
    if (_futime32(_fileno(stream), &times) != 0)
      throw TavikException(1, "_futime failed.\n%s.", std::strerror(errno));
  } else if (_wutime32(fullPath, &times) != 0) {
    throw TavikException(1, "_utime failed.\n%s.", std::strerror(errno));
  }
}

// A network path's server and share are its root: they are never created.
bool JFile::makeDir() {
  std::wstring folder(static_cast<wchar_t *>(dir), static_cast<size_t>(dir.length()));
  JString running;
  size_t pos = 0;
  if (folder.compare(0, 2, L"\\\\") == 0) {
    size_t server = folder.find(L'\\', 2);
    size_t share = server == std::wstring::npos ? std::wstring::npos : folder.find(L'\\', server + 1);
    if (share == std::wstring::npos) return true;
    running = JString(folder.substr(0, share + 1).c_str());
    pos = share + 1;
  }
  while (pos < folder.size()) {
    size_t end = folder.find(L'\\', pos);
    if (end == std::wstring::npos) end = folder.size();
    std::wstring part = folder.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    running += part.c_str();
    running += L'\\';
    if (part.find(L':') != std::wstring::npos) continue;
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
  f.IO(static_cast<void *>(type), sizeof type);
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
  std::memcpy(h.type, static_cast<wchar_t *>(type), static_cast<size_t>(n) * sizeof(wchar_t));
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

// File-name functions

int IsValidFileNameChar(int ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return 1;
  return ch > 0 && ch < 128 && std::strchr(" $%'-_@~`!()^#&+,.;=[]", ch) != nullptr;
}

int IsValidDirNameChar(int ch) { return IsValidFileNameChar(ch) || ch == '\\' || ch == ':'; }

namespace {
bool AllChars(JString const &name, int (*test)(int)) {
  if (name.isNull()) return false;
  for (int i = 0; i < name.length(); ++i)
    if (!test(name[i])) return false;
  return true;
}

int KeepFileNameChar(wint_t ch) { return IsValidFileNameChar(static_cast<int>(ch)); }
} // namespace

bool IsValidFileName(JString const &name) { return AllChars(name, IsValidFileNameChar); }
bool IsValidDirName(JString const &name) { return AllChars(name, IsValidDirNameChar); }

JString MakeValidFileName(JString name) {
  name.keepChars(KeepFileNameChar);
  return name;
}

// A path whose macros cannot be replaced names no file.
bool FileExists(JString const &path) {
  JSysErrorMode quiet;
  JString expanded;
  try {
    expanded = ExpandPath(path);
  } catch (TavikException &) {
    return false;
  }
  return expanded.notNull() && _waccess(expanded, 0) == 0;
}

long GetModTime(wchar_t const *path) {
  struct _stat64 st;
  if (!path || _wstat64(path, &st) != 0) return 0;
  return static_cast<long>(st.st_mtime);
}

bool GetArchiveBit(JString const &path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_ARCHIVE) != 0;
}

// "Normal" stands only alone: it goes when another bit is set and comes back when none is left.
bool SetArchiveBit(JString const &path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  attributes = (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_ARCHIVE;
  return SetFileAttributesW(path, attributes) != 0;
}

bool ClearArchiveBit(JString const &path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE);
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(path, attributes) != 0;
}

bool ToggleArchiveBit(JString const &path) {
  return GetArchiveBit(path) ? ClearArchiveBit(path) : SetArchiveBit(path);
}

JString GetRelPath(wchar_t const *path) {
  if (!path) return JString();
  wchar_t current[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, current);
  JString p(path);
  if (n && n <= MAX_PATH && p.length() > static_cast<int>(n) && _wcsnicmp(path, current, n) == 0 &&
      path[n] == L'\\')
    return p(n + 1, p.length());
  return p;
}
