#pragma once

#include <string>
#include <vector>

#include "platform/dirWatch.h"

// A watch any system can run: each folder's listing (name, size and
// modification time) taken again every pollIntervalMs and compared.
const int pollIntervalMs = 250;

struct PolledFile {
    std::string name;
    unsigned long long size;
    long long modified;
};

struct PolledDir {
    std::string path;
    bool present = false;
    std::vector<PolledFile> files;
};

struct PollingWatch {
    std::vector<PolledDir> dirs;
    long long lastPollMs = 0;
};

int watchDirByPolling(PollingWatch& watch, const char* path);
// Compares the listings once pollIntervalMs has passed since the last time.
void pollDirs(PollingWatch& watch, long long nowMs, DirEventHandler onEvent);
