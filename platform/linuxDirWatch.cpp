#include "platform/dirWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/clock.h"

namespace {

const unsigned fileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
// The folder itself deleted or moved away: its watch is gone or follows the
// wrong folder.
const unsigned folderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// How often a folder that went away is looked for again.
const int rewatchIntervalMs = 250;

}  // namespace

struct DirWatchSystem {
    int fd = -1;
    std::string paths[maxWatchedDirs];
    // -1 while the folder is away.
    int descriptors[maxWatchedDirs] = {};
    int awayCount = 0;
    long long lastRewatchMs = 0;
};

namespace {

int addWatch(const DirWatchSystem& system, const std::string& path)
{
    return inotify_add_watch(system.fd, path.c_str(), fileEvents | folderGone | IN_ONLYDIR);
}

void forgetFolder(DirWatchSystem& system, int dir)
{
    // The kernel has dropped the watch of a deleted folder already; a moved
    // one still has it.
    inotify_rm_watch(system.fd, system.descriptors[dir]);
    system.descriptors[dir] = -1;
    ++system.awayCount;
}

// Folders that went away and are back: watched again, and everything in
// them counts as changed.
void rewatchReturnedFolders(DirWatch& watch, DirEventHandler onEvent)
{
    DirWatchSystem& system = *watch.system;
    if (system.awayCount == 0)
        return;
    const long long now = monotonicMs();
    if (now - system.lastRewatchMs < rewatchIntervalMs)
        return;
    system.lastRewatchMs = now;
    for (int dir = 0; dir < watch.dirCount; ++dir) {
        if (system.descriptors[dir] >= 0)
            continue;
        system.descriptors[dir] = addWatch(system, system.paths[dir]);
        if (system.descriptors[dir] >= 0) {
            --system.awayCount;
            onEvent(dir, nullptr);
        }
    }
}

int dirOfDescriptor(const DirWatch& watch, int descriptor)
{
    for (int dir = 0; dir < watch.dirCount; ++dir)
        if (watch.system->descriptors[dir] == descriptor)
            return dir;
    return -1;
}

}  // namespace

bool openDirWatch(DirWatch& watch)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    watch.system = new DirWatchSystem;
    watch.system->fd = fd;
    watch.dirCount = 0;
    return true;
}

int watchDir(DirWatch& watch, const char* path)
{
    if (watch.system == nullptr || watch.dirCount == maxWatchedDirs)
        return -1;
    const int descriptor = addWatch(*watch.system, path);
    if (descriptor < 0)
        return -1;
    watch.system->paths[watch.dirCount] = path;
    watch.system->descriptors[watch.dirCount] = descriptor;
    return watch.dirCount++;
}

void readDirEvents(DirWatch& watch, DirEventHandler onEvent)
{
    if (watch.system == nullptr)
        return;
    DirWatchSystem& system = *watch.system;
    // Room for a few dozen events; what does not fit waits for the next read.
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(system.fd, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if ((event->mask & IN_Q_OVERFLOW) != 0) {
            for (int dir = 0; dir < watch.dirCount; ++dir)
                onEvent(dir, nullptr);
            continue;
        }
        const int dir = dirOfDescriptor(watch, event->wd);
        if (dir < 0)
            continue;
        if ((event->mask & folderGone) != 0)
            forgetFolder(system, dir);
        else if (event->len > 0)
            onEvent(dir, event->name);
    }
    rewatchReturnedFolders(watch, onEvent);
}

void closeDirWatch(DirWatch& watch)
{
    if (watch.system != nullptr) {
        close(watch.system->fd);
        delete watch.system;
    }
    watch = DirWatch();
}
