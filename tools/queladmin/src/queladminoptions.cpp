/*
 * Holds the folders the program remembers between runs, with defaults from the constructor and one
 * IO method that both loads and stores them.
 */
#include <queladmin/queladminoptions.h>

QuelAdminOptions::QuelAdminOptions()
    : rootDir(L"C:\\tolvaran\\"), dataDir(L"C:\\tolvaran\\ecdata\\"), reportDir(L"C:\\tolvaran\\reports\\"),
      dbmsDir(L"C:\\tolvaran\\dbms\\"), mapDir(L"C:\\tolvaran\\maps\\"), compDir(L"C:\\tolvaran\\comp\\") {
  typeName = L"QuelAdmin Options";
  version = VERSION;
  fileName = L"[TOLVARAN_DIR]\\config\\queladmin.opt";
}

void QuelAdminOptions::IO(JFile &f, int) {
  // Read into copies: a file that breaks off leaves every folder as it was.
  JString fields[6] = {rootDir, dataDir, reportDir, dbmsDir, mapDir, compDir};
  // The order of the array is the order in the file, so changing it would mix up the folders of
  // stored files.
  for (JString &field : fields) f.IO(&field);
  if (f.IOMode() != 1) return;
  rootDir = fields[0];
  dataDir = fields[1];
  reportDir = fields[2];
  dbmsDir = fields[3];
  mapDir = fields[4];
  compDir = fields[5];
}
