// QuelAdminOptions: the folders where the administration program's choosers
// start, kept in the installation's "config\queladmin.opt" (not a project's).
#pragma once
#include <tavik/optionfile.h>

class QuelAdminOptions : public OptionFile {
public:
  enum { VERSION = 2 };
  JString rootDir;   // start of the Import Pre 5.0 folder chooser
  JString dataDir;   // Import Raw Data
  JString reportDir; // Import Reports
  JString dbmsDir;   // Import Databases
  JString mapDir;    // Import Maps
  JString compDir;   // Import Component

  QuelAdminOptions();
  // The six folders, alike for every version.
  void IO(JFile &f, int version) override;
};
