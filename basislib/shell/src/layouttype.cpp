#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/ordinalplugin.h>
#include <tavik/jexception.h>
#include <tavik/jlibrary.h>

namespace {
wchar_t const LAYOUT_DIR[] = L"[TOLVARAN_DIR]\\lib\\layout";
ERRCODE const LAYOUT_DLL_ERROR(2, 1130);
} // namespace

JArray<LayoutType *> LayoutType::layout_type BASIS_GLOBAL(BASIS_LAYOUT_TYPES);

LayoutType::LayoutType() : index(layout_type.getCount()) { layout_type.add(this); }

// Runs when the plug-in's library unloads: its screens go first, while the
// code of their classes is still there.
LayoutType::~LayoutType() {
  Lay.destroyLayoutsOf(this);
  layout_type.removeItem(this);
}

int LayoutType::NumType() { return layout_type.getCount(); }

JString LayoutType::GetName(int index) { return layout_type[index]->name(); }

Layout *LayoutType::MakeLayout(JString const &name) {
  for (int i = 0; i < layout_type.getCount(); ++i)
    if (layout_type[i]->name() == name) return layout_type[i]->makeLayout();
  return nullptr;
}

Layout *LayoutType::MakeLayout(int index) { return layout_type[index]->makeLayout(); }

// The registry is not emptied: a type registers when its library first loads
// and stays while the library is loaded, so loading again adds no type twice
// and loses none. Libraries stay loaded for the life of the process.
void LayoutType::LoadDLL() {
  JArray<JString> paths;
  try {
    paths = ListPluginLibraries(LAYOUT_DIR);
  } catch (TavikException &e) {
    JString folder(LAYOUT_DIR);
    e.popupMessage(LAYOUT_DLL_ERROR, "Could not load layout DLL '%S'.", &folder);
    return;
  }
  for (int i = 0; i < paths.getCount(); ++i) {
    JLibrary library;
    if (!library.loadLibrary(paths[i])) ErrorBox(LAYOUT_DLL_ERROR, "Could not load layout DLL '%S'.", &paths[i]);
  }
}
