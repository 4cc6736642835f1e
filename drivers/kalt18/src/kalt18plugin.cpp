// The plug-in "lib\tester\kalt18.dll": the tester type "KALT-18", and the
// options of the four probes, loaded when the library is attached.
#include <kalt18/kalt18options.h>
#include <kalt18/kalt18tester.h>

namespace {

class Kalt18TesterType : public TesterType {
public:
  JString name() override { return JString("KALT-18"); }
  Tester *makeTester(int probe, TesterCallbacks *callbacks) override {
    Kalt18Tester *t = new Kalt18Tester(this, probe, callbacks);
    t->setConfigName(Kalt18Opt.getConfigName(probe));
    return t;
  }
};

Kalt18TesterType kalt18_tester_type;

} // namespace

// Runs after every static object of the library is built.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Kalt18Opt.load();
  return TRUE;
}
