#include "images/fileRead.h"

#include <cstdlib>

#include "platform/files.h"

char* readOpenFile(std::FILE* file, std::size_t* size)
{
    // A directory opens fine on some systems but has no meaningful size.
    if (!isRegularFile(file))
        return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (buffer == nullptr)
        return nullptr;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
    // Short of the end without an error is a failure too: some C libraries
    // (Wine's) read nothing from a write-only stream and say nothing.
    if (std::ferror(file) || (got < static_cast<std::size_t>(length) && !std::feof(file))) {
        std::free(buffer);
        return nullptr;
    }
    buffer[got] = '\0';
    *size = got;
    return buffer;
}
