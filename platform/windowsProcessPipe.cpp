#include "platform/processPipe.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cstdlib>

#include "wideText.h"

namespace {

// One argument as the C runtime of the program started splits the line
// again: in double quotes, a quote escaped, and the backslashes before a
// quote (or before the closing one) doubled.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

bool isFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string findOnPath(const std::string& name)
{
    const wchar_t* path = _wgetenv(L"PATH");
    if (path == nullptr)
        return "";
    const std::wstring folders = path;
    const std::wstring file = widened(name) + L".exe";
    std::size_t start = 0;
    while (start < folders.size()) {
        std::size_t end = folders.find(L';', start);
        if (end == std::wstring::npos)
            end = folders.size();
        std::wstring folder = folders.substr(start, end - start);
        // A folder with a space may be written in quotes.
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        start = end + 1;
        if (folder.empty())
            continue;
        if (folder.back() != L'\\' && folder.back() != L'/')
            folder += L'\\';
        if (isFile(folder + file))
            return narrowed((folder + file).c_str());
    }
    return "";
}

std::FILE* startWithPipe(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string command = quoted(program);
    for (const std::string& argument : arguments)
        command += " " + quoted(argument);
    // _wpopen runs the line through cmd /c, which takes off the first and the
    // last quote of the line when it starts with one: a pair of its own keeps
    // the program's. Binary, or every LF byte of a frame would become CR LF.
    return _wpopen(widened("\"" + command + "\"").c_str(), L"wb");
}

int finishPipe(std::FILE* pipe)
{
    return _pclose(pipe);
}
