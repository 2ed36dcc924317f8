/*
 * Compares whole builds of the program by frame rate and CPU time, with each variant running as a
 * child process on its own Xvfb server. For each shading mode, every variant is started, warmed up
 * and stopped with SIGSTOP. Then, in each round, every variant in turn is resumed, measured and
 * stopped again; the measurements come from freeglut's frame counts on its stderr and from the
 * scheduler's per-thread CPU time. Child wraps the process and its stderr pipe, and readLine,
 * drain and readCount turn that pipe into counts. Ratios are taken against variants[1], so at
 * least two variants are expected.
 */
#include "bench/wholeProgramCost.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/benchStats.h"
#include "gfx/shadingModes.h"

extern char** environ;

namespace {

// Passed as GLUT_FPS, so each count line covers about this many milliseconds.
const int countIntervalMs = 100;
// The first counts hold the start-up and the driver's first frames.
const int warmupCounts = 5;
// A child that stays silent this long makes readLine return false.
const int lineTimeoutMs = 20000;

// A process of ours with its stderr on a pipe, read line by line.
struct Child {
    pid_t pid = -1;
    int errFd = -1;
    // Bytes read from the pipe so far; lineStart is where the first line not yet returned begins.
    std::string text;
    std::size_t lineStart = 0;
};

bool spawnChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
                Child& child, const std::string& workDir = "")
{
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child, except for the copy that dup2 puts on fd 2,
    // which does not inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // Stdout goes to /dev/null, so only stderr comes back.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    // The extra settings take the place of any of the same name.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The name keeps its '=', so DISPLAY=:0 is replaced by DISPLAY=:5, but a DISPLAYX entry is
        // left alone.
        const std::string name = std::string(*entry).substr(0, std::strcspn(*entry, "=") + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnv)
            replaced = replaced || extra.compare(0, name.size(), name) == 0;
        if (!replaced)
            environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Copied because the spawn call takes non-const char pointers, which must stay valid until it
    // returns.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const bool started =
        posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that reads see end of file once the child's copy is
    // closed.
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        return false;
    }
    child.errFd = fds[0];
    return true;
}

// The next whole line the child writes, waiting at most lineTimeoutMs.
bool readLine(Child& child, std::string& line)
{
    for (;;) {
        // A partial line stays in text until a later read completes it.
        const std::size_t end = child.text.find('\n', child.lineStart);
        if (end != std::string::npos) {
            line = child.text.substr(child.lineStart, end - child.lineStart);
            child.lineStart = end + 1;
            return true;
        }
        pollfd ready{child.errFd, POLLIN, 0};
        char buffer[4096];
        // A timeout, an error or end of file all end the wait with false, without discarding
        // anything already buffered.
        if (poll(&ready, 1, lineTimeoutMs) <= 0)
            return false;
        const ssize_t got = read(child.errFd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        child.text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Forgets whatever the child wrote so far, read or not.
void drain(Child& child)
{
    pollfd ready{child.errFd, POLLIN, 0};
    char buffer[4096];
    // With a zero timeout this reads only what is already in the pipe and never blocks.
    while (poll(&ready, 1, 0) > 0 && read(child.errFd, buffer, sizeof buffer) > 0) {
    }
    child.text.clear();
    child.lineStart = 0;
}

void endChild(Child& child)
{
    if (child.pid <= 0)
        return;
    // A stopped child would leave SIGTERM pending, so it is continued first.
    kill(child.pid, SIGCONT);
    kill(child.pid, SIGTERM);
    // Polls every 10 ms for up to about five seconds before falling back to SIGKILL.
    for (int waited = 0; waited < 5000 && waitpid(child.pid, nullptr, WNOHANG) != child.pid;
         waited += 10)
        usleep(10000);
    if (waitpid(child.pid, nullptr, WNOHANG) == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    // Setting pid to -1 makes a second call return at once.
    close(child.errFd);
    child.pid = -1;
}

void pauseChild(Child& child)
{
    kill(child.pid, SIGSTOP);
    // Waits until the child has actually stopped, so drain then sees everything it wrote before
    // stopping.
    waitpid(child.pid, nullptr, WUNTRACED);
    drain(child);
}

// An X server of its own for each program, so that none draws into a window
// another one covers.
bool startServer(Child& server, std::string& display)
{
    // -displayfd 2 makes Xvfb write its display number to fd 2, which is the pipe.
    if (!spawnChild({"Xvfb", "-displayfd", "2", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                    {}, server))
        return false;
    // It writes its display's number, perhaps after a few complaints.
    std::string line;
    while (readLine(server, line)) {
        // Only a line made of digits alone is taken; for example, 5 gives :5.
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            display = ":" + line;
            return true;
        }
    }
    return false;
}

// CPU time of every thread of the process so far, from the scheduler's own
// nanosecond count.
long long cpuNs(pid_t pid)
{
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(taskDir.c_str());
    if (dir == nullptr)
        return 0;
    long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        // Skips . and .., leaving one entry per thread id.
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = taskDir + "/" + entry->d_name + "/schedstat";
        // A thread that exits between readdir and fopen, or a file that does not parse, adds
        // nothing.
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            long long ns = 0;
            if (std::fscanf(file, "%lld", &ns) == 1)
                total += ns;
            std::fclose(file);
        }
    }
    closedir(dir);
    return total;
}

bool readCount(Child& child, int& frames, double& seconds)
{
    std::string line;
    // Lines that are not a count are skipped.
    while (readLine(child, line))
        if (std::sscanf(line.c_str(), "freeglut: %d frames in %lf seconds", &frames, &seconds) == 2)
            return true;
    return false;
}

struct WindowRate {
    bool ok = false;
    double fps = 0;
    double cpuMsPerFrame = 0;
    std::vector<double> countFps;
};

// Resumes a paused program for `counts` of freeglut's counts, then pauses it
// again. The first count after a resume spans the pause, so it is dropped.
WindowRate measureWindow(Child& child, int counts)
{
    WindowRate rate;
    kill(child.pid, SIGCONT);
    int frames = 0;
    double seconds = 0;
    if (!readCount(child, frames, seconds))
        return rate;
    // CPU time starts after the dropped count, so it covers the same frames as totalFrames.
    const long long cpuStart = cpuNs(child.pid);
    long totalFrames = 0;
    double totalSeconds = 0;
    for (int i = 0; i < counts; ++i) {
        if (!readCount(child, frames, seconds))
            return rate;
        totalFrames += frames;
        totalSeconds += seconds;
        rate.countFps.push_back(frames / seconds);
    }
    // Converts nanoseconds to milliseconds per frame: 300,000,000 ns over 60 frames gives 5 ms.
    rate.cpuMsPerFrame = (cpuNs(child.pid) - cpuStart) / 1e6 / static_cast<double>(totalFrames);
    pauseChild(child);
    rate.fps = static_cast<double>(totalFrames) / totalSeconds;
    // Any failed read above returns with ok false, and so does a run that counted no frames.
    rate.ok = totalFrames > 0 && totalSeconds > 0;
    return rate;
}

bool startPaused(const ProgramVariant& variant, const std::string& display, int mode, Child& child)
{
    std::vector<std::string> env = {"DISPLAY=" + display,
                                    "GLUT_FPS=" + std::to_string(countIntervalMs)};
    if (!variant.environment.empty())
        env.push_back(variant.environment);
    std::vector<std::string> arguments = {variant.path, "--mode", std::to_string(mode)};
    if (!variant.option.empty())
        arguments.push_back(variant.option);
    if (!spawnChild(arguments, env, child, variant.workDir))
        return false;
    int frames = 0;
    double seconds = 0;
    // If any count never arrives, the program is not drawing, and the caller prints what it wrote.
    for (int i = 0; i < warmupCounts; ++i)
        if (!readCount(child, frames, seconds))
            return false;
    // Twice, so the window sees the pointer move inside it (it opens at 100, 100).
    if (variant.mouseOverWindow)
        for (const char* at : {"400 300", "401 300"})
            if (std::system(("DISPLAY=" + display + " xdotool mousemove " + at + " >/dev/null 2>&1").c_str()) != 0)
                return false;
    pauseChild(child);
    return true;
}

struct Spread {
    double median;
    double low;
    double high;
};

Spread spreadOf(const std::vector<double>& values)
{
    return {median(values), percentile(values, 0.25), percentile(values, 0.75)};
}

void reportMode(const std::vector<ProgramVariant>& variants, std::vector<Child>& programs,
                int mode, int rounds, int counts)
{
    const std::size_t count = variants.size();
    // Each list holds one entry per successful round for each variant; countFps instead holds
    // every single count.
    std::vector<std::vector<double>> fps(count), cpu(count), fpsRatio(count), cpuRatio(count);
    std::vector<std::vector<double>> countFps(count);
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<WindowRate> rates(count);
        bool allOk = true;
        for (std::size_t k = 0; k < count; ++k) {
            // The starting variant rotates each round: with three variants, round 1 runs 1, 2, 0.
            const std::size_t v = (k + static_cast<std::size_t>(round)) % count;
            rates[v] = measureWindow(programs[v], counts);
            allOk = allOk && rates[v].ok;
        }
        // A round in which any variant failed is dropped for all of them, so the lists stay
        // aligned round by round.
        if (!allOk) {
            ++failed;
            continue;
        }
        for (std::size_t v = 0; v < count; ++v) {
            fps[v].push_back(rates[v].fps);
            countFps[v].insert(countFps[v].end(), rates[v].countFps.begin(), rates[v].countFps.end());
            cpu[v].push_back(rates[v].cpuMsPerFrame);
            // Both ratios are taken against variants[1] in the same round; the CPU ratio is
            // inverted, so a value above 1 means less CPU per frame than variants[1].
            fpsRatio[v].push_back(rates[v].fps / rates[1].fps);
            cpuRatio[v].push_back(rates[1].cpuMsPerFrame / rates[v].cpuMsPerFrame);
        }
    }
    // Other load only slows a count down, so the fast counts show the program's own pace.
    const double fastNone = percentile(countFps[1], 0.75);
    for (std::size_t v = 0; v < count; ++v) {
        const Spread fpsSpread = spreadOf(fpsRatio[v]);
        const Spread cpuSpread = spreadOf(cpuRatio[v]);
        // fast over fastNone compares upper-quartile count rates; for example, 120 against 100
        // gives 1.2.
        const double fast = percentile(countFps[v], 0.75);
        std::printf("  %4d %-10s %7.1f %.3f (%.3f-%.3f) %13.3f %.3f (%.3f-%.3f) %8.1f %6.3f\n", mode,
                    variants[v].label.c_str(), median(fps[v]), fpsSpread.median, fpsSpread.low,
                    fpsSpread.high, median(cpu[v]), cpuSpread.median, cpuSpread.low, cpuSpread.high,
                    fast, fast / fastNone);
    }
    if (failed > 0)
        std::printf("  mode %d: %d of %d rounds failed\n", mode, failed, rounds);
    std::fflush(stdout);
}

}  // namespace

void reportWholeProgramCost(const char* title, const std::vector<ProgramVariant>& variants,
                            int rounds, int counts, int onlyMode)
{
    const std::size_t count = variants.size();
    std::printf("\n== %s, whole program: %d rounds of %d x %d ms per program ==\n", title, rounds,
                counts, countIntervalMs);
    std::printf("  every program runs with --mode N on an X server of its own; all are started,\n");
    std::printf("  then take turns, each resumed for one round's counts while the others are\n");
    std::printf("  stopped; frame rates are freeglut's own count, CPU the time of all threads;\n");
    std::printf("  ratios are taken within each round against the second program (CPU: its\n");
    std::printf("  time per frame over the other's), then their median and, in brackets, the\n");
    std::printf("  middle half of the rounds; fast fps is the upper quartile of all its 100 ms\n");
    std::printf("  counts, which other load disturbs least, and its ratio to the second's\n");
    for (const ProgramVariant& variant : variants)
        std::printf("  %-10s %s %s%s%s%s%s\n", variant.label.c_str(), variant.path.c_str(),
                    variant.option.c_str(), variant.environment.c_str(), variant.workDir.empty() ? "" : " in ",
                    variant.workDir.c_str(), variant.mouseOverWindow ? ", the mouse over the window" : "");
    std::printf("\n  mode %-10s %7s %22s %13s %22s %8s %6s\n", "program", "fps", "fps ratio",
                "CPU ms/frame", "CPU ratio", "fast fps", "ratio");
    std::fflush(stdout);

    // One server per variant is started once and kept across all modes, while the programs are
    // restarted for each mode.
    std::vector<Child> servers(count);
    std::vector<std::string> displays(count);
    bool serversUp = true;
    // Stops at the first server that fails, and then no mode runs.
    for (std::size_t v = 0; v < count && serversUp; ++v)
        serversUp = startServer(servers[v], displays[v]);
    for (int mode = 0; mode < shadingModeCount && serversUp; ++mode) {
        // onlyMode -1 runs every mode.
        if (onlyMode >= 0 && mode != onlyMode)
            continue;
        std::vector<Child> programs(count);
        bool started = true;
        for (std::size_t v = 0; v < count && started; ++v) {
            started = startPaused(variants[v], displays[v], mode, programs[v]);
            if (!started)
                std::printf("  %s did not start drawing in mode %d: %s\n", variants[v].label.c_str(),
                            mode, programs[v].text.c_str());
        }
        if (started)
            reportMode(variants, programs, mode, rounds, counts);
        // Programs after a failed start were never spawned and keep pid -1, so endChild skips
        // them.
        for (Child& program : programs)
            endChild(program);
    }
    if (!serversUp)
        std::printf("  no X server: is Xvfb installed?\n");
    for (Child& server : servers)
        endChild(server);
}

bool takeComparisonOption(int argc, char** argv, int& i, ComparisonOptions& options)
{
    // An option needs a value after it; on success, i is left on the value.
    if (i + 1 >= argc)
        return false;
    // The option's name picks the field to fill; atoi gives 0 for a value that is not a number,
    // which validComparison rejects for rounds and counts.
    int* value = std::strcmp(argv[i], "--rounds") == 0   ? &options.rounds
                 : std::strcmp(argv[i], "--counts") == 0 ? &options.counts
                 : std::strcmp(argv[i], "--mode") == 0   ? &options.mode
                                                         : nullptr;
    if (value == nullptr)
        return false;
    *value = std::atoi(argv[++i]);
    return true;
}

bool validComparison(const ComparisonOptions& options)
{
    // Mode -1 means all modes; otherwise the mode must name one of the shadingModeCount modes.
    return options.rounds >= 1 && options.counts >= 1 && options.mode >= -1 &&
           options.mode < shadingModeCount;
}
