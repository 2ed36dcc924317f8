#include "images/fileRead.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

std::FILE* openToRead(const std::string& path, std::string* reason)
{
    // Taken as UTF-8: a path made from a plain string reads it in Windows'
    // code page, which lacks most letters.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(path), error);
    if (!std::filesystem::exists(status)) {
        *reason = "no such file";
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        *reason = "it is a directory";
        return nullptr;
    }
    std::FILE* file = openFile(path.c_str(), "rb");
    if (file == nullptr)
        *reason = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return file;
}
