/*
 * Watches up to maxWatchedDirs folders, each with one pending overlapped ReadDirectoryChangesW.
 * readDirEvents checks each read without waiting, reports the changed names, or a null name when
 * they are unknown, through onEvent, then starts the next read. A folder that vanishes is closed,
 * and checkFolders reopens it when it returns. openDirWatch must come before watchDir and
 * readDirEvents, and closeDirWatch cancels pending reads before freeing.
 */
#include "platform/dirWatch.h"

#include <windows.h>

#include <string>

#include "platform/clock.h"
#include "wideText.h"

namespace {

const DWORD watchedChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
// Changes of one folder accumulate here between checks; when more arrive than fit, the read
// completes with no names.
const DWORD bufferBytes = 16384;
// How often folders are checked for having gone away or come back.
const int rewatchIntervalMs = 250;

}  // namespace

struct WatchedFolder {
    std::string path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    // Aligned because FILE_NOTIFY_INFORMATION records, which begin with DWORD fields, are read
    // straight out of this buffer.
    alignas(DWORD) char buffer[bufferBytes];
};

struct DirWatchSystem {
    WatchedFolder folders[maxWatchedDirs];
    long long lastCheckMs = 0;
};

namespace {

bool startReading(WatchedFolder& folder)
{
    // Each read starts from a cleared OVERLAPPED; with no event in it, GetOverlappedResult waits
    // on the folder handle itself.
    folder.overlapped = OVERLAPPED{};
    return ReadDirectoryChangesW(folder.handle, folder.buffer, bufferBytes, FALSE, watchedChanges,
                                 nullptr, &folder.overlapped, nullptr) != 0;
}

void closeFolder(WatchedFolder& folder)
{
    if (folder.handle == INVALID_HANDLE_VALUE)
        return;
    // The pending read must end before its buffer can be reused.
    DWORD bytes = 0;
    if (CancelIoEx(folder.handle, &folder.overlapped))
        GetOverlappedResult(folder.handle, &folder.overlapped, &bytes, TRUE);
    CloseHandle(folder.handle);
    folder.handle = INVALID_HANDLE_VALUE;
}

// Opened so that the folder can still be renamed or deleted by others.
bool openFolder(WatchedFolder& folder)
{
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at all, and FILE_FLAG_OVERLAPPED lets
    // the read stay pending while readDirEvents polls it.
    folder.handle = CreateFileW(widened(folder.path).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                                nullptr);
    if (folder.handle == INVALID_HANDLE_VALUE)
        return false;
    if (startReading(folder))
        return true;
    closeFolder(folder);
    return false;
}

void reportNames(int dir, const WatchedFolder& folder, DirEventHandler onEvent)
{
    // Records are chained by NextEntryOffset from the buffer's start, and the last has offset 0;
    // FileNameLength counts bytes, hence the division by sizeof(WCHAR).
    for (DWORD at = 0;;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(folder.buffer + at);
        const std::string name =
            narrowed(info->FileName, static_cast<int>(info->FileNameLength / sizeof(WCHAR)));
        if (!name.empty())
            onEvent(dir, name.c_str());
        if (info->NextEntryOffset == 0)
            return;
        at += info->NextEntryOffset;
    }
}

bool isFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(widened(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder deleted while watched lets go of its handle; once it is back it
// is watched again and everything in it counts as changed.
void checkFolders(DirWatch& watch, DirEventHandler onEvent)
{
    const long long now = monotonicMs();
    if (now - watch.system->lastCheckMs < rewatchIntervalMs)
        return;
    watch.system->lastCheckMs = now;
    for (int dir = 0; dir < watch.dirCount; ++dir) {
        WatchedFolder& folder = watch.system->folders[dir];
        const bool there = isFolder(folder.path);
        // A folder that is gone is closed even if its read has not failed yet; when it is back it
        // gets a new handle and a null-name event, since the changes in between went unseen.
        if (!there)
            closeFolder(folder);
        else if (folder.handle == INVALID_HANDLE_VALUE && openFolder(folder))
            onEvent(dir, nullptr);
    }
}

}  // namespace

bool openDirWatch(DirWatch& watch)
{
    watch.system = new DirWatchSystem;
    watch.dirCount = 0;
    return true;
}

int watchDir(DirWatch& watch, const char* path)
{
    // Slots fill in order, and a failed open leaves dirCount unchanged, so the next call reuses
    // that slot.
    if (watch.system == nullptr || watch.dirCount == maxWatchedDirs)
        return -1;
    WatchedFolder& folder = watch.system->folders[watch.dirCount];
    folder.path = path;
    if (!openFolder(folder))
        return -1;
    return watch.dirCount++;
}

void readDirEvents(DirWatch& watch, DirEventHandler onEvent)
{
    if (watch.system == nullptr)
        return;
    for (int dir = 0; dir < watch.dirCount; ++dir) {
        WatchedFolder& folder = watch.system->folders[dir];
        if (folder.handle == INVALID_HANDLE_VALUE)
            continue;
        DWORD bytes = 0;
        // With FALSE this never blocks: ERROR_IO_INCOMPLETE means no change yet, and
        // ERROR_NOTIFY_ENUM_DIR is handled as an overflow with a null name. Any other error closes
        // the folder, which checkFolders may reopen later.
        if (!GetOverlappedResult(folder.handle, &folder.overlapped, &bytes, FALSE)) {
            const DWORD error = GetLastError();
            if (error == ERROR_IO_INCOMPLETE)
                continue;
            if (error != ERROR_NOTIFY_ENUM_DIR) {
                closeFolder(folder);
                continue;
            }
            bytes = 0;
        }
        // No names: more changed than the buffer could hold.
        if (bytes == 0)
            onEvent(dir, nullptr);
        else
            reportNames(dir, folder, onEvent);
        // The next read is started only after the names are reported, because it writes into the
        // same buffer.
        if (!startReading(folder))
            closeFolder(folder);
    }
    checkFolders(watch, onEvent);
}

void closeDirWatch(DirWatch& watch)
{
    if (watch.system != nullptr) {
        // All slots are closed, unused ones included, which closeFolder skips by their invalid
        // handle.
        for (WatchedFolder& folder : watch.system->folders)
            closeFolder(folder);
        delete watch.system;
    }
    watch = DirWatch();
}
