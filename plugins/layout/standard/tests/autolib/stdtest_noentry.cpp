// A library in lib\auto without the entry point "MakeAutoPanel".
extern "C" __declspec(dllexport) int NotAnAutoPanel() { return 0; }
