// JFileTableBase: the base of the record tables kept in table files (the
// table's file and the type name of its file header, and the operations every
// table offers). Tables are owned as concrete objects and never destroyed
// through this base, so it has no virtual destructor.
#pragma once
#include <tavik/jstring.h>

class JFile;
class JTableWin;

class TAVIK_API JFileTableBase {
public:
  JString fileName; // relative to the project, such as "tables\site.tbl"
  JString typeName; // such as "SiteInfo Table"

  JFileTableBase();
  JFileTableBase(JFileTableBase const &src);
  JFileTableBase &operator=(JFileTableBase const &src);

  // The order of these operations is part of the table classes' layout.
  virtual void updateSecondaryFields();
  virtual void setGroup(int row, int group);
  virtual void loadHandler();
  virtual void update(JTableWin *win) = 0;
  virtual void load() = 0;
  virtual void load(JString const &path, bool setName) = 0;
  virtual void store() = 0;
  virtual void store(JString const &path, bool setName) = 0;
  virtual void sort() = 0;

  // Where the installation keeps the master copy of this table:
  // "[TOLVARAN_DIR]\user\tables\" followed by the file's own name.
  JString getMasterPath() const;

  // Refuses a stored row count that is negative, or (with the end-of-file
  // error) larger than the bytes left in `f` can hold at minRecordBytes a
  // record, before any row is made.
  static void checkRowCount(JFile &f, int count, int minRecordBytes);

protected:
  ~JFileTableBase();
};

// The folder of the master copies of the lookup tables.
extern TAVIK_API wchar_t const MASTER_TABLE_DIR[];
