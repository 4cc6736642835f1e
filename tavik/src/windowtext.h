// The text that '%w' shows for a window: its toString with the braces text of
// the conversion (empty when there were none).
#pragma once
#include <tavik/jstring.h>

class JWindow;

JString WindowToString(JWindow const *window, JString const &braces);
