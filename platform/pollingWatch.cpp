/*
 * Watches folders where the system gives no notice by listing each folder's regular files with
 * name, size and modification time, and comparing each new listing with the last one kept.
 * watchDirByPolling takes the first listing, so a folder absent at that moment is refused.
 * pollDirs lists every folder again at most once per pollIntervalMs and reports each new, gone or
 * changed file by name, or a null name for a folder that is back after being away.
 */
#include "platform/pollingWatch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder's regular files sorted by name; false when it is not there.
bool listFiles(const std::string& path, std::vector<PolledFile>& files)
{
    files.clear();
    std::error_code error;
    // UTF-8 names in and out, whatever the system's code page.
    fs::directory_iterator entries(fs::u8path(path), error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_regular_file(error))
            continue;
        const auto size = entry.file_size(error);
        const auto modified = entry.last_write_time(error);
        // A file that cannot be read between the listing and these calls is skipped, and the rest
        // of the folder is still listed.
        if (error)
            continue;
        files.push_back({entry.path().filename().u8string(), static_cast<unsigned long long>(size),
                         static_cast<long long>(modified.time_since_epoch().count())});
    }
    // Sorting by name is what lets reportDifferences compare two listings in one pass.
    std::sort(files.begin(), files.end(),
              [](const PolledFile& a, const PolledFile& b) { return a.name < b.name; });
    return true;
}

bool sameFile(const PolledFile& a, const PolledFile& b)
{
    return a.size == b.size && a.modified == b.modified;
}

// Walks both sorted listings side by side: new, gone and changed files.
void reportDifferences(int dir, const std::vector<PolledFile>& before,
                       const std::vector<PolledFile>& after, DirEventHandler onEvent)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < after.size()) {
        // With before [a, c] and after [b, c], a is reported as gone, then b as new, and c only if
        // its size or time differ.
        if (j == after.size() || (i < before.size() && before[i].name < after[j].name)) {
            onEvent(dir, before[i++].name.c_str());
        } else if (i == before.size() || after[j].name < before[i].name) {
            onEvent(dir, after[j++].name.c_str());
        } else {
            if (!sameFile(before[i], after[j]))
                onEvent(dir, after[j].name.c_str());
            ++i;
            ++j;
        }
    }
}

}  // namespace

int watchDirByPolling(PollingWatch& watch, const char* path)
{
    if (static_cast<int>(watch.dirs.size()) == maxWatchedDirs)
        return -1;
    PolledDir dir;
    dir.path = path;
    if (!listFiles(dir.path, dir.files))
        return -1;
    dir.present = true;
    watch.dirs.push_back(dir);
    return static_cast<int>(watch.dirs.size()) - 1;
}

void pollDirs(PollingWatch& watch, long long nowMs, DirEventHandler onEvent)
{
    if (nowMs - watch.lastPollMs < pollIntervalMs)
        return;
    watch.lastPollMs = nowMs;
    std::vector<PolledFile> files;
    for (std::size_t i = 0; i < watch.dirs.size(); ++i) {
        PolledDir& dir = watch.dirs[i];
        const int index = static_cast<int>(i);
        const bool present = listFiles(dir.path, files);
        // A folder that is gone reports nothing and keeps its old listing until it is back.
        if (present && !dir.present)
            onEvent(index, nullptr);
        else if (present)
            reportDifferences(index, dir.files, files, onEvent);
        dir.present = present;
        if (present)
            dir.files.swap(files);
    }
}
