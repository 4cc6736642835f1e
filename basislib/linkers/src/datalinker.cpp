/*
 * Keeps a registry of linker objects in one static array. Constructing a linker puts it into the
 * next slot, and destroying it blanks that slot without lowering the count, so a slot below
 * num_linker may be null and the loops test for it. Sort rearranges the slots by name with the
 * native linker first.
 */
#include <basislib/datalinker.h>
#include <cwchar>
#include <utility>

// Plain zero-initialised statics: the linkers need no earlier object.
DataLinker *DataLinker::linker[DataLinker::MAX_LINKER];
int DataLinker::num_linker;

DataLinker::DataLinker() : index(num_linker) {
  linker[num_linker] = this;
  ++num_linker;
}

DataLinker::~DataLinker() {
  if (index >= 0 && index < MAX_LINKER && linker[index] == this) linker[index] = nullptr;
}

DataLinker *DataLinker::GetLinker(int i) { return i >= 0 && i < num_linker ? linker[i] : nullptr; }

DataLinker *DataLinker::GetLinker(wchar_t const *name) {
  if (!name) return nullptr;
  for (int i = 0; i < num_linker; ++i)
    if (linker[i] && _wcsicmp(linker[i]->getName(), name) == 0) return linker[i];
  return nullptr;
}

namespace {
bool IsNative(DataLinker const *l) { return _wcsicmp(l->getName(), L"Tolvaran") == 0; }

// Whether a must stand behind b: the native linker comes first, the others by name.
bool ComesAfter(DataLinker const *a, DataLinker const *b) {
  if (IsNative(a)) return false;
  if (IsNative(b)) return true;
  return _wcsicmp(a->getName(), b->getName()) > 0;
}
} // namespace

void DataLinker::Sort() {
  for (int k = 0; k < num_linker; ++k)
    for (int j = k + 1; j < num_linker; ++j)
      if (linker[k] && linker[j] && ComesAfter(linker[k], linker[j])) std::swap(linker[k], linker[j]);
  // The destructor finds its slot through index, so the indexes must follow the swaps.
  for (int i = 0; i < num_linker; ++i)
    if (linker[i]) linker[i]->index = i;
}
