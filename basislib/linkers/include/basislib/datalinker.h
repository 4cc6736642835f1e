// DataLinker: the reader of one data-file format (the system's own data tree or
// another system's files). Fourteen linkers register themselves while the
// library loads; data sets find theirs by display name.
#pragma once
#include <basislib/cal.h>
#include <tavik/jstring.h>

class JFile;
class JFileInfo;
class JWindow;
class TolvaranHeader;

class BASISLIB_API DataLinker {
public:
  static int const MAX_LINKER = 20;

  DataLinker();
  // A copy takes the index only and is not registered.
  DataLinker(DataLinker const &src) : index(src.index) {}
  DataLinker &operator=(DataLinker const &src) {
    index = src.index;
    return *this;
  }
  virtual ~DataLinker();

  virtual wchar_t const *getName() const = 0;
  virtual void viewFile(JWindow *parent, JString const &dir, JString const &file) = 0;
  virtual CalList findCals(JString const &root) = 0;
  virtual bool addEntry(Cal &cal, JFileInfo const &file, int position) = 0;
  virtual void scanCal(Cal &cal) = 0;
  virtual void readHeader(JFile &file, TolvaranHeader &header) = 0;
  virtual JString readMessage(JString const &file) = 0;

  int getIndex() const { return index; }

  static DataLinker *GetLinker(int i);
  // The first linker whose name equals the given one, ignoring case.
  static DataLinker *GetLinker(wchar_t const *name);
  static int NumLinker() { return num_linker; }
  // The native linker first, the others by name ignoring case; indexes renumbered.
  static void Sort();

  static DataLinker *linker[MAX_LINKER];
  static int num_linker;

protected:
  int index;
};
