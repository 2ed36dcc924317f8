#include "app/resourceCheck.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pathSeparator.h"

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool holdsResources(const fs::path& dir)
{
    return isFolder(dir / "shaders") && isFolder(dir / "textures");
}

// In double quotes when a shell would otherwise split it or read it as code.
std::string quoted(const fs::path& path)
{
    const std::string text = path.u8string();
    if (text.find_first_of(" \t'\"&;()$`|<>^%") == std::string::npos)
        return text;
    return '"' + text + '"';
}

// `path` seen from `base`: relative when it lies under it (or above it, only
// "..", for a cd), else whole.
fs::path seenFrom(const fs::path& base, const fs::path& path, bool upwardsToo)
{
    const fs::path relative = path.lexically_relative(base);
    if (relative.empty())
        return path;
    bool up = false;
    bool down = false;
    for (const fs::path& part : relative)
        (part == ".." ? up : down) = true;
    if (up && (down || !upwardsToo))
        return path;
    return relative;
}

// How many bytes follow a UTF-8 sequence's first; -1 when it cannot be one.
int bytesFollowing(unsigned char first)
{
    if (first < 0x80)
        return 0;
    if ((first >> 5) == 0x6)
        return 1;
    if ((first >> 4) == 0xe)
        return 2;
    if ((first >> 3) == 0x1e)
        return 3;
    return -1;
}

// Whether the bytes are UTF-8, which a path may be made from without failing.
bool isUtf8(const char* text)
{
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    while (*c != 0) {
        const int following = bytesFollowing(*c++);
        if (following < 0)
            return false;
        for (int i = 0; i < following; ++i)
            if ((*c++ >> 6) != 0x2)
                return false;
    }
    return true;
}

// The folder that holds both resource folders, looked for beside the working
// directory and the program: its parent, the program's folder and that one's
// parent. Empty when none does.
fs::path nearbyRoot(const fs::path& workDir, const fs::path& program)
{
    std::vector<fs::path> candidates = {workDir.parent_path()};
    if (program.has_parent_path())
        candidates.insert(candidates.end(), {program.parent_path(), program.parent_path().parent_path()});
    for (const fs::path& candidate : candidates)
        if (!candidate.empty() && candidate != workDir && holdsResources(candidate))
            return candidate;
    return fs::path();
}

}  // namespace

void explainMissingResources(const char* programPath)
{
    // Checked in this order, the usual start costs one look.
    if (isFolder("shaders") || isFolder("textures"))
        return;
    std::error_code error;
    const fs::path workDir = fs::current_path(error);
    if (error)
        return;
    // A name in another encoding is left out rather than read wrong.
    const fs::path given = isUtf8(programPath) ? fs::u8path(programPath) : fs::path("shaders");
    // A bare name was found on the PATH, and is found again from anywhere.
    const fs::path program = given.has_parent_path() ? (workDir / given).lexically_normal() : given;
    const fs::path root = nearbyRoot(workDir, given.has_parent_path() ? program : fs::path());

    std::string command;
    if (root.empty()) {
        command = "cd <project root> && " + quoted(program);
    } else {
        fs::path fromRoot = given.has_parent_path() ? seenFrom(root, program, false) : given;
        // A name alone would be looked for on the PATH.
        if (given.has_parent_path() && !fromRoot.has_parent_path())
            fromRoot = fs::path(".") / fromRoot;
        command = "cd " + quoted(seenFrom(workDir, root, true)) + " && " + quoted(fromRoot);
    }
    std::fprintf(stderr,
                 "shaders: no shaders" PATH_SEPARATOR " or textures" PATH_SEPARATOR
                 " folder in the working directory (%s); run the program from the folder that "
                 "holds them, the project root: %s\n",
                 workDir.u8string().c_str(), command.c_str());
    std::fflush(stderr);
}
