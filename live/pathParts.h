#pragma once

#include <string>

// A file's path as the folder a watch names and the file's name in it.
// Split at the last '/' or '\' (Windows paths use either); a bare name lies
// in ".", and a name right under the root in "/".
struct PathParts {
    std::string folder;
    std::string name;
};

PathParts splitPath(const std::string& path);
// Whether `path` names the file `name` in the watched `folder`.
bool sameFile(const std::string& path, const std::string& folder, const char* name);
