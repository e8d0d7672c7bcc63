// Whole-process start-up, the application against an empty Qt Widgets window, and against that
// window holding one label and one line edit (the least a screen with text costs): each program is
// started as a child process on its own fresh data and configuration folders, and timed from just
// before the exec (so the dynamic loader, the libraries' own start-up and main all count) to the
// "startup-mark first-frame" line it prints once its first screen's first paint was handled; the
// child is then ended. Runs alternate between the two, so the machine's load falls on both alike.
//
//   startup-compare [runs] [--kept [--stored-files N]]
//
// --kept starts the application again on one data folder (a store and a kept configuration), as a
// user's second start does; by default each run starts on empty folders. --stored-files puts N
// files (owner-only, as the application writes them) in that folder's file storage first, as a
// shop's receipts and pictures would be. The application's own
// marks (TALLYROW_STARTUP_MARKS) are summed per step, as medians from the exec.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kSilenceMs = 60000;

long long nowUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000;
}

struct Run {
    std::optional<long long> firstFrameUs; // from the exec
    std::vector<std::pair<std::string, long long>> marks;
};

std::string makeFolder() {
    char pattern[] = "/tmp/tallyrow-startup-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return made;
}

void removeFolder(const std::string& folder) {
    const std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}

// One start of `program` on `home`, until its first frame (or its end).
Run runOnce(const char* program, const std::string& home, const char* option = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            entry.rfind("TALLYROW_STARTUP_MARKS=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("TALLYROW_STARTUP_MARKS=1");
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};

    Run run;
    pid_t child = 0;
    const long long before = nowUs();
    const int spawned = ::posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        std::exit(2);
    }
    // Lines as they come; a child that shows nothing for a minute counts as a failed run.
    std::string pending;
    bool done = false;
    while (!done) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (::poll(&ready, 1, kSilenceMs) <= 0)
            break;
        char chunk[4096];
        const ssize_t got = ::read(pipeFds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        pending.append(chunk, static_cast<size_t>(got));
        size_t end = 0;
        while (!done && (end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            char name[256];
            long long at = 0;
            if (std::sscanf(line.c_str(), "startup-mark %255s %lld", name, &at) != 2)
                continue;
            run.marks.emplace_back(name, at - before);
            if (std::strcmp(name, "first-frame") == 0) {
                run.firstFrameUs = at - before;
                done = true;
            }
        }
    }
    ::kill(child, SIGTERM);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return run;
}

double medianMs(std::vector<long long> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    const long long us = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    return static_cast<double>(us) / 1000.0;
}

double minMs(const std::vector<long long>& values) {
    return values.empty() ? -1
                          : static_cast<double>(*std::min_element(values.begin(), values.end())) / 1000.0;
}

} // namespace

// `count` empty owner-only files in a storage folder of the data folder under `home`.
void storeFiles(const std::string& home, int count) {
    std::string folder = home + "/data";
    for (const char* part : {"/quenvar-tallyrow", "/storage", "/receipts", "/bench"}) {
        folder += part;
        ::mkdir(folder.c_str(), 0700);
    }
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/receipt-" + std::to_string(i) + ".png";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            std::perror("open");
            std::exit(2);
        }
        ::close(fd);
    }
}

int main(int argc, char* argv[]) {
    int runs = 15;
    bool kept = false;
    int storedFiles = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kept") == 0)
            kept = true;
        else if (std::strcmp(argv[i], "--stored-files") == 0 && i + 1 < argc)
            storedFiles = std::max(0, std::atoi(argv[++i]));
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const char* app = TALLYROW_APP_BINARY;
    const char* empty = TALLYROW_EMPTY_WINDOW_BINARY;

    std::vector<long long> emptyTimes;
    std::vector<long long> textTimes;
    std::vector<long long> appTimes;
    std::map<std::string, std::vector<long long>> marks;
    std::vector<std::string> order;
    const std::string keptHome = kept ? makeFolder() : std::string();
    if (kept) {
        runOnce(app, keptHome); // makes the store and the configuration the later runs find
        storeFiles(keptHome, storedFiles);
    }
    for (int i = 0; i < runs; ++i) {
        const std::string emptyHome = makeFolder();
        const Run floor = runOnce(empty, emptyHome);
        const Run text = runOnce(empty, emptyHome, "--text");
        removeFolder(emptyHome);
        const std::string home = kept ? keptHome : makeFolder();
        const Run measured = runOnce(app, home);
        if (!kept)
            removeFolder(home);
        if (!floor.firstFrameUs || !text.firstFrameUs || !measured.firstFrameUs) {
            std::fprintf(stderr, "a run ended before its first frame\n");
            return 1;
        }
        emptyTimes.push_back(*floor.firstFrameUs);
        textTimes.push_back(*text.firstFrameUs);
        appTimes.push_back(*measured.firstFrameUs);
        for (const auto& [name, at] : measured.marks) {
            if (!marks.count(name))
                order.push_back(name);
            marks[name].push_back(at);
        }
    }
    if (kept)
        removeFolder(keptHome);

    std::printf("startup-compare: %d runs each, %s data folder%s, exec to first frame\n", runs,
                kept ? "a kept" : "a fresh",
                kept && storedFiles > 0 ? (" with " + std::to_string(storedFiles) + " stored files").c_str()
                                        : "");
    std::printf("  empty window     median %7.1f ms  min %7.1f ms\n", medianMs(emptyTimes),
                minMs(emptyTimes));
    std::printf("  label and edit   median %7.1f ms  min %7.1f ms  (%.2fx the empty window)\n",
                medianMs(textTimes), minMs(textTimes), medianMs(textTimes) / medianMs(emptyTimes));
    std::printf("  quenvar-tallyrow median %7.1f ms  min %7.1f ms\n", medianMs(appTimes), minMs(appTimes));
    std::printf("  ratio (medians) %.2fx, budget 2x; %.2fx the label and edit\n",
                medianMs(appTimes) / medianMs(emptyTimes), medianMs(appTimes) / medianMs(textTimes));
    std::printf("  the application's marks, median ms from the exec:\n");
    for (const std::string& name : order)
        std::printf("    %-14s %7.1f\n", name.c_str(), medianMs(marks[name]));
    return 0;
}
