/*
 * Provides the file operations on POSIX: opening by path, writing a file beside its target and
 * then putting it in the target's place, plus removal, type checks and folder creation. A replace
 * runs createTemporaryBeside, then flushToDisk, then replaceFile, and rename swaps the target in
 * one step.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* openFile(const char* path, const char* mode)
{
    return std::fopen(path, mode);
}

std::FILE* createTemporaryBeside(const std::string& path, std::string& temporary)
{
    temporary = path + ".tmp-" + std::to_string(getpid());
    // O_EXCL fails when a file of that name already exists, for example one left by an earlier
    // process with the same id, instead of writing into it.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        // errno is saved because close and unlink may overwrite the fdopen failure that the caller
        // reads.
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = error;
    }
    return file;
}

bool flushToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool replaceFile(const std::string& temporary, const std::string& path)
{
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool removeFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool isRegularFile(std::FILE* file)
{
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    // EEXIST alone does not mean a folder, so stat separates an existing folder (success) from a
    // file of that name (ENOTDIR).
    if (errno != EEXIST)
        return false;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return true;
    errno = ENOTDIR;
    return false;
}
