#include "platform/console.h"

#include <windows.h>

#include <cstdio>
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
