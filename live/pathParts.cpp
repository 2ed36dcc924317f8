/*
 * Splits a path into its folder and file name, and tests a path against a watched folder and name.
 */
#include "live/pathParts.h"

PathParts splitPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos)
        return {".", path};
    // A cut at 0 keeps the root, so "/a.png" gives "/" and "a.png".
    return {cut == 0 ? path.substr(0, 1) : path.substr(0, cut), path.substr(cut + 1)};
}

bool sameFile(const std::string& path, const std::string& folder, const char* name)
{
    const PathParts parts = splitPath(path);
    return parts.folder == folder && parts.name == name;
}
