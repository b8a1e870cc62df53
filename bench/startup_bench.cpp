// Start-up, side by side: starts the application and minimal_window (a window with a menu bar
// and a 200-row list) alternately, each quitting once its first windows are up and its event
// loop is idle (TALLIVAR_QUIT_AFTER_STARTUP), and prints the median wall time and peak memory
// of each and their ratios: for the sample rules and for the folders 100 times their size, one
// with more skills and one with longer sub-skill lists.
//
// Usage: startup_bench [--runs N] [--display :N] [--app PATH] [--minimal PATH] [RULES_FOLDER...]
// The first folder is the floor that the others' memory growth is measured from. Without
// --display both programs run on the offscreen platform; --app and --minimal time other
// builds, such as an earlier one of the application.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    double ms = 0;
    double kb = 0;  // peak resident set
};

struct Medians {
    double ms = 0;
    double kb = 0;
};

// Everything one rules folder's runs share: a home whose Documents holds the rules, and a
// runtime folder of their own, so that no run hands over to a program already running.
class Home {
public:
    explicit Home(const fs::path& rules) {
        char pattern[] = "/tmp/tallivar-startup-XXXXXX";
        if (!::mkdtemp(pattern)) Fail("cannot make a temporary folder");
        root_ = pattern;
        fs::create_directories(root_ / "Documents");
        fs::copy(rules, root_ / "Documents" / "QV_Files", fs::copy_options::recursive);
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "run");
        fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Home() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    // The environment of this process less whatever could lead a run elsewhere.
    std::vector<std::string> Environment(const std::string& display) const {
        static const char* const kDropped[] = {
            "HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "TALLIVAR_"};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (std::none_of(std::begin(kDropped), std::end(kDropped),
                             [&](const char* prefix) { return entry.rfind(prefix, 0) == 0; })) {
                env.push_back(entry);
            }
        }
        env.push_back("HOME=" + root_.string());
        env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        env.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root_ / "run").string());
        env.push_back("TALLIVAR_QUIT_AFTER_STARTUP=1");
        if (display.empty()) {
            env.push_back("QT_QPA_PLATFORM=offscreen");
        } else {
            env.push_back("DISPLAY=" + display);
            env.push_back("QT_QPA_PLATFORM=xcb");
        }
        return env;
    }

    fs::path Log() const { return root_ / "run.log"; }

    [[noreturn]] static void Fail(const std::string& why) {
        std::cerr << "startup_bench: " << why << "\n";
        std::exit(1);
    }

private:
    fs::path root_;
};

// Starts program, waits for it to end, and gives its wall time and peak memory. A run that
// fails ends the benchmark with what the program wrote.
Sample Start(const std::string& program, const std::vector<std::string>& env, const fs::path& log) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Home::Fail("cannot start " + program + ": " + std::strerror(error));
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) Home::Fail("lost " + program);
    const auto end = std::chrono::steady_clock::now();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        std::cerr << in.rdbuf() << "\n";
        Home::Fail(program + " did not end well (status " + std::to_string(status) + ")");
    }
    return {std::chrono::duration<double, std::milli>(end - begin).count(),
            static_cast<double>(usage.ru_maxrss)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Medians MedianOf(const std::vector<Sample>& samples) {
    std::vector<double> ms, kb;
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        kb.push_back(s.kb);
    }
    return {Median(ms), Median(kb)};
}

std::uintmax_t TextBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    return bytes;
}

struct Result {
    fs::path folder;
    std::uintmax_t bytes = 0;
    Medians app, minimal;
};

}  // namespace

int main(int argc, char* argv[]) {
    int runs = 20;
    std::string display;
    std::string app = TALLIVAR_APP;
    std::string minimal = TALLIVAR_MINIMAL;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--display" && i + 1 < argc) {
            display = argv[++i];
        } else if (arg == "--app" && i + 1 < argc) {
            app = argv[++i];
        } else if (arg == "--minimal" && i + 1 < argc) {
            minimal = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            Home::Fail(
                "usage: startup_bench [--runs N] [--display :N] [--app PATH] [--minimal PATH] "
                "[RULES_FOLDER...]");
        } else {
            folders.emplace_back(arg);
        }
    }
    if (folders.empty())
        folders = {TALLIVAR_SAMPLE_DIR, TALLIVAR_LARGE_DIR, TALLIVAR_LARGE_SUBSKILLS_DIR};

    std::vector<Result> results;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder)) Home::Fail("no rules folder " + folder.string());
        const Home home(folder);
        const std::vector<std::string> env = home.Environment(display);
        // A first run of each fills the file caches; it is not counted.
        Start(app, env, home.Log());
        Start(minimal, env, home.Log());
        std::vector<Sample> appRuns, minimalRuns;
        for (int i = 0; i < runs; ++i) {
            // Each goes first in turn, so that neither always follows the other.
            if (i % 2 == 0) {
                appRuns.push_back(Start(app, env, home.Log()));
                minimalRuns.push_back(Start(minimal, env, home.Log()));
            } else {
                minimalRuns.push_back(Start(minimal, env, home.Log()));
                appRuns.push_back(Start(app, env, home.Log()));
            }
        }
        results.push_back({folder, TextBytes(folder), MedianOf(appRuns), MedianOf(minimalRuns)});
    }

    std::printf("Start-up to the first idle event loop, median of %d runs each, on %s\n", runs,
                display.empty() ? "the offscreen platform" : display.c_str());
    std::printf("%-24s %10s  %-9s %9s %9s\n", "rules", "bytes", "program", "wall ms", "peak MB");
    for (const Result& r : results) {
        const std::string name =
            r.folder.parent_path().filename().string() + "/" + r.folder.filename().string();
        std::printf("%-24.24s %10ju  %-9s %9.1f %9.1f\n", name.c_str(), r.bytes, "tallivar",
                    r.app.ms, r.app.kb / 1024);
        std::printf("%-24s %10s  %-9s %9.1f %9.1f\n", "", "", "minimal", r.minimal.ms,
                    r.minimal.kb / 1024);
        std::printf("%-24s %10s  %-9s %8.2fx %8.2fx\n", "", "", "ratio", r.app.ms / r.minimal.ms,
                    r.app.kb / r.minimal.kb);
    }
    const Result& floor = results.front();
    for (size_t i = 1; i < results.size(); ++i) {
        const Result& r = results[i];
        if (r.bytes <= floor.bytes) continue;
        const double perByte = (r.app.kb - floor.app.kb) * 1024 / double(r.bytes - floor.bytes);
        std::printf(
            "%s: %.1f bytes of peak memory per byte of rules text above tallivar's own "
            "peak with %s\n",
            r.folder.string().c_str(), perByte, floor.folder.string().c_str());
    }
    return 0;
}
