#pragma once

#include <cstdio>
#include <string>

// What writing and reading whole files needs from the system. Paths are
// UTF-8 on Windows and bytes elsewhere, as the command line gives them.
// Failures leave the reason in errno.

// std::fopen, for any name the path holds.
std::FILE* openFile(const char* path, const char* mode);

// A new file beside `path`, opened exclusively for binary writing; its name
// goes to `temporary`. Null on failure.
std::FILE* createTemporaryBeside(const std::string& path, std::string& temporary);
// Flushes the stream and then the system's buffers to the disk.
bool flushToDisk(std::FILE* file);
// Puts `temporary` in place of `path` in one step, replacing what was there.
bool replaceFile(const std::string& temporary, const std::string& path);
bool removeFile(const std::string& path);
// False for a directory, which some systems open like a file.
bool isRegularFile(std::FILE* file);
// Makes the folder `path` unless it is there; its parent must be. False,
// with ENOTDIR, when something else has the name.
bool makeFolder(const std::string& path);
