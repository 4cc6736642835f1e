// The native data linker, and its name rules: the four forms of cal folder names
// under a data folder, and the names of the files of one tube pass, as plain
// functions that need no disk.
#pragma once
#include <basislib/cal.h>
#include <basislib/datalinker.h>

class BASISLIB_API TolvaranDataLinker : public DataLinker {
public:
  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
};

// The cal a folder stands for, from its path as the search found it (folder
// and name) and its depth below the searched folder; false when the path fits
// none of the forms. Forms, tried in order:
//   A  "<root>\000123.CAL" directly in the searched folder;
//   B  "<root>\DATA_<site>_<outage>_<comp>_<leg>\000123.CAL";
//   C  "<site>.<outage>.<n>.<comp>.<x>.<cal>" as the folder's own name;
//   D  "...\<site>\<comp>\<outage>\000123.CAL" (five parts or more).
BASISLIB_API bool ParseNativeCalFolder(JString const &path, int depth, CalInfo &info);

// The entry of a file of a cal folder, from its name: ".MSG", ".DAT" or ".EOD"
// (any case) and "%04d_%03d_%03d_%03d" (file number, row, column, section);
// false for any other file.
BASISLIB_API bool ParseNativeFileName(JString const &name, CalEntry &entry);
