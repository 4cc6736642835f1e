/*
 * Keeps the file name and type name of a table, with hooks that do nothing by default, and
 * supplies the path of its master copy and a check of a row count against the file.
 */
#include <tavik/jfiletablebase.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>

wchar_t const MASTER_TABLE_DIR[] = L"[TOLVARAN_DIR]\\user\\tables\\";

JFileTableBase::JFileTableBase() {}
JFileTableBase::JFileTableBase(JFileTableBase const &src) : fileName(src.fileName), typeName(src.typeName) {}

JFileTableBase &JFileTableBase::operator=(JFileTableBase const &src) {
  fileName = src.fileName;
  typeName = src.typeName;
  return *this;
}

JFileTableBase::~JFileTableBase() {}

void JFileTableBase::updateSecondaryFields() {}
void JFileTableBase::setGroup(int, int) {}
void JFileTableBase::loadHandler() {}

JString JFileTableBase::getMasterPath() const {
  JString path(MASTER_TABLE_DIR);
  path += fileName(fileName.findLast(L'\\') + 1, -1);
  return path;
}

// More rows than the file holds end as reading them would, with the end-of-file error.
void JFileTableBase::checkRowCount(JFile &f, int count, int minRecordBytes) {
  if (count < 0) throw TavikException(1, "Invalid row count=%d.\nFile \"%S\".", count, &f.getPath());
  // Widened before multiplying, as 200000000 rows of 20 bytes overflow an int.
  f.requireBytes(static_cast<long long>(count) * minRecordBytes);
}
