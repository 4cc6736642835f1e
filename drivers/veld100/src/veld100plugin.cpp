// The plug-in "lib\tester\VELD-100.dll": the tester type "VELD-100", and the
// options of the four probes, loaded when the library is attached.
#include <veld100/veld100options.h>
#include <veld100/veld100tester.h>

namespace {

class Veld100TesterType : public TesterType {
public:
  JString name() override { return JString("VELD-100"); }
  Tester *makeTester(int probe, TesterCallbacks *callbacks) override {
    Veld100Tester *t = new Veld100Tester(this, probe, callbacks);
    t->setConfigName(Veld100Opt.getConfigName(probe));
    return t;
  }
};

Veld100TesterType veld100_tester_type;

} // namespace

// Runs after every static object of the library is built.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Veld100Opt.load();
  return TRUE;
}
