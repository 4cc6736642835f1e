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

void JFileTableBase::checkRowCount(JFile &f, int count, int minRecordBytes) {
  long long left = static_cast<long long>(f.getSize()) - f.getPos();
  if (count < 0 || static_cast<long long>(count) * minRecordBytes > left)
    throw TavikException(1, "Invalid row count=%d.\nFile \"%S\".", count, &f.getPath());
}
