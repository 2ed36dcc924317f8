#pragma once

// Folders watched for changed files, through what each system offers:
// inotify on Linux, ReadDirectoryChangesW on Windows, polling elsewhere.

// Two resource folders, the folders of the 10 added modes and of the 12
// added textures.
const int maxWatchedDirs = 24;

// What a system's watch keeps; defined by each system's file.
struct DirWatchSystem;

struct DirWatch {
    int dirCount = 0;
    DirWatchSystem* system = nullptr;
};

// Called for each change: the folder's index and the file's name. A null
// name means the folder may have changed in any way (events were lost, or
// the folder was deleted and is back): look at everything in it again.
using DirEventHandler = void (*)(int dir, const char* name);

// False when the system refuses a watch.
bool openDirWatch(DirWatch& watch);
// Watches `path` for files written, moved in, created or deleted; the
// folder's index for readDirEvents, or -1 when it cannot be watched.
int watchDir(DirWatch& watch, const char* path);
// Never blocks; calls onEvent for what changed since the last call. A
// folder deleted while watched is watched again once it is back.
void readDirEvents(DirWatch& watch, DirEventHandler onEvent);
void closeDirWatch(DirWatch& watch);
