#include "platform/console.h"

#include <windows.h>

#include <cstdlib>

namespace {

UINT previousCodePage = 0;

void restoreCodePage()
{
    SetConsoleOutputCP(previousCodePage);
}

}  // namespace

void setUpConsole()
{
    // 0 when there is no console: a pipe or a file takes the bytes as they are.
    previousCodePage = GetConsoleOutputCP();
    if (previousCodePage == 0 || previousCodePage == CP_UTF8)
        return;
    // The console is the shell's too: give it back its code page.
    if (SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreCodePage);
}

bool consoleClosesWithProgram()
{
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 &&
           GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}
