// JFile: a binary or text file on a C stream, with one IO routine for both
// directions; JFileHeader: the header in front of every binary file.
#pragma once
#include <tavik/jstring.h>
#include <cstdio>
#include <sys/stat.h>

class JDateTime;
template <class T> struct JPoint;

class TAVIK_API JFile {
public:
  JFile();
  JFile(wchar_t const *path);
  JFile(JString const &dir, JString const &name);
  JFile(JFile const &src);
  JFile &operator=(JFile const &src);
  ~JFile();
  bool operator==(JFile const &other) const { return this == &other; }

  // Paths may hold environment macros ("[TOLVARAN_DIR]"); longer than 259 characters throws.
  void setFileName(wchar_t const *path);
  void setFileName(wchar_t const *dir, wchar_t const *name);
  // The path taken as it is, without macros: names found on disk may hold brackets.
  void setLiteralFileName(wchar_t const *path);
  JString const &getPath() const { return fullPath; }
  JString const &getDir() const { return dir; }
  JString const &getExt() const { return ext; }
  JString const &getPrefix() const { return prefix; }
  JString const &getFilename() const { return filename; }

  // "w" and "a" create the missing folders; failures throw TavikException (kind 1).
  void open(wchar_t const *path, wchar_t const *mode);
  // Opens the file's own, already resolved path.
  void open(wchar_t const *mode);
  // Closing, flushing and (while writing) moving throw the write error when
  // the bytes cannot be written, so that no lost file passes as written.
  void close();
  int isOpen() const { return stream != nullptr; }
  void flush();
  void rewind();
  int seek(int offset);
  int seekTo(int offset);
  int seekEnd(int offset);
  int getPos() const;
  int getSize() const;
  bool atEOF() const;
  int isEOF() const;
  int getFileNo() const;
  void setBufSize(int n);
  void setMaxBuf();
  void setVBuf(char *buf, int mode, unsigned size);
  // Gathers the bytes written in a buffer of `bytes` of the file's own and
  // hands them to the C library a buffer at a time (0 stops gathering and
  // writes out what is held): a store of many small fields then costs one
  // library call per buffer rather than one per field. The bytes are the
  // same, and the same calls fail when they cannot be written: flushing,
  // moving, closing, or the write that found the buffer full. The setting
  // lasts through opening and closing.
  void gatherWrites(unsigned bytes);
  // The stream: while writes are gathered, flush first before using it.
  FILE *getStream() const { return stream; }

  unsigned read(void *buf, unsigned n, bool allowShort = false);
  // The bytes from the position to the end of the file (its size on disk).
  long long bytesLeft() const;
  // Fails with the end-of-file read error, before anything is read or made,
  // when fewer than n bytes follow the position.
  void requireBytes(long long n) const;
  unsigned write(void const *buf, unsigned n);
  // The toolkit's write error, "Could not write to file.\n%s." with the C library's text for err.
  [[noreturn]] static void throwWriteError(int err);
  void setIOMode(int mode) { ioMode = mode; }
  int IOMode() const { return ioMode; }

  // One call per field serves both directions; in any other mode nothing moves.
  void IO(void *buf, unsigned n) {
    if (ioMode == 1)
      read(buf, n, false);
    else if (ioMode == 2)
      write(buf, n);
  }
  void IO(bool *v) { IO(v, 1); }
  void IO(char *v) { IO(static_cast<void *>(v), 1); }
  void IO(signed char *v) { IO(static_cast<void *>(v), 1); }
  void IO(unsigned char *v) { IO(static_cast<void *>(v), 1); }
  void IO(short *v) { IO(static_cast<void *>(v), 2); }
  void IO(unsigned short *v) { IO(static_cast<void *>(v), 2); }
  void IO(wchar_t *v) { IO(static_cast<void *>(v), 2); }
  void IO(int *v) { IO(static_cast<void *>(v), 4); }
  void IO(unsigned int *v) { IO(static_cast<void *>(v), 4); }
  void IO(long *v) { IO(static_cast<void *>(v), 4); }
  void IO(unsigned long *v) { IO(static_cast<void *>(v), 4); }
  void IO(float *v) { IO(static_cast<void *>(v), 4); }
  void IO(double *v) { IO(static_cast<void *>(v), 8); }
  void IO(long long *v) { IO(static_cast<void *>(v), 8); }
  void IO(unsigned long long *v) { IO(static_cast<void *>(v), 8); }
  void IO(JString *text);
  // Records with fixed layouts (JDateTime, JPoint<T>, complex) are moved by their bytes.
  template <class T> void IO(T *value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16, "no IO width for this type");
    IO(static_cast<void *>(value), sizeof(T));
  }

  void readObj(int *v) { read(v, 4); }
  void readObj(unsigned long *v) { read(v, 4); }
  void writeObj(int const *v) { write(v, 4); }
  void writeObj(unsigned long const *v) { write(v, 4); }
  void readObj(JString *text);
  void writeObj(JString const *text);

  int getChar();
  wint_t wGetChar();
  int getLine(char *buf, int len);
  int getLine(JString &line);
  void print(char const *fmt, ...);
  void _print(char const *fmt, va_list args);
  void wprint(char const *fmt, ...);
  void printHeading(int width, char ch, char const *fmt, ...);
  void printBoxBar(int width, char ch);
  void printBoxLines(int count, int width, char ch);
  void printBox(int width, int lines, char ch, char const *fmt, ...);

  void getStat(struct _stat32 *st) const;
  int isReg() const;
  int isDir() const;
  long getCreateTime() const;
  long getModTime() const;
  long getAccessTime() const;
  void setTimes(long accessTime, long modTime);
  bool makeDir();

private:
  [[noreturn]] void throwEndOfFile() const;
  int move(int offset, int origin);
  // For the destructor, which must not throw.
  void closeQuietly();
  void setNameParts(wchar_t const *path);
  void openStream(wchar_t const *mode);
  void clearNameParts();
  void writeOutGathered();
  void dropGathered();

  int ioMode;
  JString fullPath;
  JString drive;
  JString dir;
  JString ext;
  JString prefix;
  JString filename;
  FILE *stream;
  char *ownBuffer;
  char *gathered;         // made by the first write that is gathered
  unsigned gatheredBytes; // held, not yet handed to the stream
  unsigned gatherSize;    // 0: writes go straight to the stream
};

struct TAVIK_API JFileHeader {
  int magic;
  wchar_t type[101];
  short version;
  short subVersion;
  int reserved;
  short release[2];

  JFileHeader() { clear(); }
  void clear();
  void IO(JFile &f);
};

TAVIK_API void WriteHeader(JFile &f, JString const &type, short version, short subVersion);
TAVIK_API void ReadHeader(JFile &f, JFileHeader &h, JString const &type);

// Keeps Windows from showing its critical-error boxes while a file is probed.
class TAVIK_API JSysErrorMode {
public:
  JSysErrorMode();
  explicit JSysErrorMode(unsigned mode);
  ~JSysErrorMode();

private:
  unsigned previous;
};

TAVIK_API int IsValidFileNameChar(int ch);
TAVIK_API int IsValidDirNameChar(int ch);
TAVIK_API bool IsValidFileName(JString const &name);
TAVIK_API bool IsValidDirName(JString const &name);
TAVIK_API JString MakeValidFileName(JString name);
TAVIK_API bool FileExists(JString const &path);
TAVIK_API long GetModTime(wchar_t const *path);
TAVIK_API bool GetArchiveBit(JString const &path);
TAVIK_API bool SetArchiveBit(JString const &path);
TAVIK_API bool ClearArchiveBit(JString const &path);
TAVIK_API bool ToggleArchiveBit(JString const &path);
TAVIK_API JString GetRelPath(wchar_t const *path);
