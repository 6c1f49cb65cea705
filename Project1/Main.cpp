// The program's entry: it hands the program's description to the toolkit, which never returns.
#include <windows.h>

#include "Program.h"
#include "Start.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { toolkit::Start(Tarnwell); }
