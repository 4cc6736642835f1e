#include <tavik/optionfile.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>

namespace {
// The path named in the load error: macros replaced and absolute where that
// works, else as given (the error may be the macros themselves).
JString PathForMessage(JString const &path) {
  try {
    JFile named(path);
    return named.getPath();
  } catch (TavikException &) {
    return path;
  }
}
} // namespace

OptionFile::OptionFile() : version(1), mustExist(false), loaded(false) {}

OptionFile::OptionFile(OptionFile const &src)
    : version(src.version), fileName(src.fileName), typeName(src.typeName), mustExist(src.mustExist),
      loaded(src.loaded) {}

OptionFile &OptionFile::operator=(OptionFile const &src) {
  version = src.version;
  fileName = src.fileName;
  typeName = src.typeName;
  mustExist = src.mustExist;
  loaded = src.loaded;
  return *this;
}

OptionFile::~OptionFile() {}

void OptionFile::storeHandler() {}
void OptionFile::loadHandler() {}

bool OptionFile::load(JString const &path, bool setPath) {
  if (path.isNull()) return false;
  if (setPath) fileName = path;
  try {
    JFile f(path); // replaces the macros: a path that cannot be named fails here, with a box
    if (!mustExist && !FileExists(path)) return false;
    JFileHeader header;
    ReadHeader(f, header, typeName);
    IO(f, header.version);
    loadHandler();
    loaded = true;
    f.close();
    return true;
  } catch (TavikException &e) {
    JString full = PathForMessage(path);
    e.popupMessage(ERRCODE(1, 1013), "Could not load option file \"%S\".", &full);
    return false;
  }
}

bool OptionFile::load() {
  JString path = fileName;
  return load(path, true);
}

bool OptionFile::store(JString const &path, bool setPath) {
  if (path.isNull()) return false;
  storeHandler();
  if (setPath) fileName = path;
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), typeName, static_cast<short>(version), 0);
    IO(out.file(), version);
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1014), "Could not store option file.");
    return false;
  }
}

bool OptionFile::store() {
  JString path = fileName;
  return store(path, true);
}
