#pragma once

// Whole files read into memory, for the image decoders and the shader sources alike.

#include <cstddef>
#include <cstdio>
#include <string>

// Reads the rest of an open regular file into a new buffer with one NUL byte
// after the data; the caller frees it with std::free. `size` receives the
// bytes actually read, which text mode may make fewer than the file's size.
// Null when the file cannot be sized or read (a directory, say).
char* readOpenFile(std::FILE* file, std::size_t* size);

// Opens the file named `path` (UTF-8) to read it, or says why not in
// `reason`: "no such file", "it is a directory", or "it cannot be opened"
// with the system's reason.
std::FILE* openToRead(const std::string& path, std::string* reason);
