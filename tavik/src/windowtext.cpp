// The text that '%w' shows for a window: the window's own description.
#include "windowtext.h"
#include <tavik/jwindow.h>
#include <string>

JString WindowToString(JWindow const *window, JString const &braces) {
  if (!window) return JString();
  std::string narrow;
  for (int i = 0; i < braces.length(); ++i) narrow += NarrowChar(braces[i]);
  return const_cast<JWindow *>(window)->toString(narrow.c_str());
}
