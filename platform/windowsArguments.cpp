/*
 * Replaces argc and argv with the UTF-16 command line that Windows keeps, split by
 * CommandLineToArgvW and converted to UTF-8, so names outside the ANSI code page arrive intact.
 */
#include "platform/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "wideText.h"

namespace {

// Kept for the whole run: the toolkit holds on to argv.
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;

}  // namespace

void useUnicodeArguments(int* argc, char*** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return;
    arguments.clear();
    for (int i = 0; i < count; ++i)
        arguments.push_back(narrowed(wide[i]));
    LocalFree(wide);
    argumentPointers.clear();
    for (std::string& argument : arguments)
        argumentPointers.push_back(&argument[0]);
    // argv ends with a null pointer, as C's main receives it.
    argumentPointers.push_back(nullptr);
    *argc = count;
    *argv = argumentPointers.data();
}
