// Systems without a change notification of their own poll.
#include "platform/dirWatch.h"

#include "platform/clock.h"
#include "platform/pollingWatch.h"

// The polling state sits behind the system pointer that DirWatch carries, as the Windows watch
// keeps its own state there.
struct DirWatchSystem {
    PollingWatch polling;
};

bool openDirWatch(DirWatch& watch)
{
    watch.system = new DirWatchSystem;
    watch.dirCount = 0;
    return true;
}

int watchDir(DirWatch& watch, const char* path)
{
    if (watch.system == nullptr)
        return -1;
    const int dir = watchDirByPolling(watch.system->polling, path);
    // dirCount becomes one past the index watchDirByPolling returned, for example 0 gives 1; a
    // negative result leaves it unchanged.
    if (dir >= 0)
        watch.dirCount = dir + 1;
    return dir;
}

void readDirEvents(DirWatch& watch, DirEventHandler onEvent)
{
    if (watch.system != nullptr)
        pollDirs(watch.system->polling, monotonicMs(), onEvent);
}

void closeDirWatch(DirWatch& watch)
{
    delete watch.system;
    watch = DirWatch();
}
