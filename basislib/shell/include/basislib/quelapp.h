// QuelApp: the analysis program's application object. Only the analysis
// program defines one; its main loads the plug-ins, builds the four data sets
// and makes the main window.
#pragma once
#include <basislib/basislib.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>

class BASISLIB_API QuelApp : public JAppClass {
public:
  QuelApp();
  ~QuelApp() override;
  void main() override;
  JString getAppName() override;
};

// The main window's placement attributes for a start with this show command:
// a window started maximised ignores its saved position and size.
BASISLIB_API void MainWindowArgs(int showCommand, JArgList &list);
