// OptionFile: base of every settings file. A subclass sets its type name,
// version and default file name in its constructor and reads and writes its
// fields in IO; load and store put the file header in front and report every
// failure in an error box, (1, 1013) or (1, 1014).
#pragma once
#include <tavik/jfile.h>

class TAVIK_API OptionFile {
public:
  OptionFile();
  OptionFile(OptionFile const &src);
  OptionFile &operator=(OptionFile const &src);
  virtual ~OptionFile();

  // Called by store before anything is opened: gather the live state to save.
  virtual void storeHandler();
  // Called by load after IO has read the fields: apply or check them.
  virtual void loadHandler();
  // Reads (by the version found in the file) or writes (by the object's version) the fields.
  virtual void IO(JFile &f, int version) = 0;

  // A missing file that need not exist loads nothing and reports nothing.
  bool load(JString const &path, bool setPath);
  bool load();
  // The file is written beside the old copy and replaces it only when complete.
  bool store(JString const &path, bool setPath);
  bool store();

  bool isLoaded() const { return loaded; }
  void setMustExist(bool mustExist) { this->mustExist = mustExist; }
  int getVersion() const { return version; }
  JString const &getFileName() const { return fileName; }
  JString const &getTypeName() const { return typeName; }

protected:
  int version;
  JString fileName;
  JString typeName;
  bool mustExist;
  bool loaded;
};
