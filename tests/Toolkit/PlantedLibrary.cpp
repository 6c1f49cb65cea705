// A library that lies beside the test program, where a planted copy of a system library
// would lie: binding must never take it.
#include <windows.h>

extern "C" __declspec(dllexport) DWORD WINAPI PlantedFunction() { return 0x600D; }
