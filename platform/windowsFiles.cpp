#include "platform/files.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "wideText.h"

namespace {

// The C library's errno for what MoveFileEx reports, for one message style.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

}  // namespace

// The narrow calls read a name in the ANSI code page: the wide ones take any.
std::FILE* openFile(const char* path, const char* mode)
{
    return _wfopen(widened(path).c_str(), widened(mode).c_str());
}

std::FILE* createTemporaryBeside(const std::string& path, std::string& temporary)
{
    temporary = path + ".tmp-" + std::to_string(_getpid());
    // Binary: text mode would turn every LF byte of the data into CR LF.
    const int fd = _wopen(widened(temporary).c_str(),
                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        _close(fd);
        _wunlink(widened(temporary).c_str());
        errno = error;
    }
    return file;
}

bool flushToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool replaceFile(const std::string& temporary, const std::string& path)
{
    // A plain rename refuses to replace an existing file here.
    if (MoveFileExW(widened(temporary).c_str(), widened(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    errno = errnoOf(GetLastError());
    return false;
}

bool removeFile(const std::string& path)
{
    return _wunlink(widened(path).c_str()) == 0;
}

bool isRegularFile(std::FILE* file)
{
    struct _stat64 status {};
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool makeFolder(const std::string& path)
{
    if (_wmkdir(widened(path).c_str()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct _stat64 status {};
    if (_wstat64(widened(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR)
        return true;
    errno = ENOTDIR;
    return false;
}
