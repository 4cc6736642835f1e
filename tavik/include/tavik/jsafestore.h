// JSafeStore: writes a whole file beside its target and puts it in the
// target's place only when it is complete, so that a failure part-way (full
// disk, a record that cannot be written) leaves the previous copy untouched.
// Every store that rewrites a whole file goes through it:
//
//   JSafeStore out(path);
//   WriteHeader(out.file(), type, version, 0);  // opens the temporary file with "wb"
//   ...fields through out.file()...
//   out.commit();                               // or the old file stays as it was
//
// The temporary file is a free name in the target's folder, never longer than
// the target's own name ("site.tb~" beside "site.tbl"), so that every target
// within the path limit can be stored.
#pragma once
#include <tavik/jfile.h>

class TAVIK_API JSafeStore {
public:
  // The target's macros are replaced and the path made absolute, as JFile does.
  explicit JSafeStore(JString const &target);
  // An uncommitted temporary file is closed and removed.
  ~JSafeStore();
  JSafeStore(JSafeStore const &) = delete;
  JSafeStore &operator=(JSafeStore const &) = delete;

  // The temporary file; closed until opened by the caller or by WriteHeader.
  JFile &file() { return temp; }
  void open(wchar_t const *mode = L"wb") { temp.open(mode); }
  // Writes out what is buffered, closes the file and replaces the target with
  // it; throws a TavikException (kind 1) and keeps the target when any step fails.
  void commit();
  // Drops the temporary file; the target stays as it was.
  void discard();
  bool isCommitted() const { return committed; }
  JString const &getTarget() const { return target; }
  JString const &getTempPath() const { return temp.getPath(); }

private:
  JString target;
  JFile temp;
  bool committed;
};
