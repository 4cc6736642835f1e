// JRegistry: one open registry key at a time, with typed values. Every failure
// throws a TavikException of kind 10 whose number is the system's error code
// (0 for a value of the wrong type or size).
#pragma once
#include <tavik/jexception.h>

class TAVIK_API JRegistry {
public:
  JRegistry();
  // A copy takes the program name only: the open key belongs to one object.
  JRegistry(JRegistry const &src);
  JRegistry &operator=(JRegistry const &src);
  ~JRegistry();

  // Opens root\path for reading; the access argument is kept for callers and not used.
  void openKey(HKEY root, JString const &path, unsigned long access = KEY_READ);
  // Opens root\path for writing, creating it when missing.
  void createKey(HKEY root, JString const &path);
  void closeKey();
  HKEY getKey() const { return key; }
  // Base name of the running program's executable (no folder, no extension).
  wchar_t const *getProgramName() const { return programName; }

  void loadValue(wchar_t const *name, int *value);
  void loadValue(wchar_t const *name, bool *value);
  void loadValue(wchar_t const *name, JString *value);
  // Gives the number of bytes read (at most size).
  int loadValue(wchar_t const *name, void *buf, int size);
  void loadValue(wchar_t const *name, JArray<JString> &list);

  void storeValue(wchar_t const *name, int value);
  void storeValue(wchar_t const *name, JString const &value);
  void storeValue(wchar_t const *name, void const *data, int size);
  void storeValue(wchar_t const *name, JArray<JString> const &list);

private:
  enum { PROGRAM_NAME_SIZE = 256 };
  HKEY key;
  wchar_t programName[PROGRAM_NAME_SIZE];
};
