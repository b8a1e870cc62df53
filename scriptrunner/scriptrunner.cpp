// tallivar-script: runs one script for the program, which starts it afresh for each run
// (fw/script.h). Held to the kernel's limits and inside its system-call filter
// (scriptrunner/syscallfilter.h) before it reads anything, it reads the context's method names
// and the source from its standard input, asks the program for each print, input and method
// call over its standard output and waits for the answer, and ends by saying how the run ended
// (scriptrunner/scriptchannel.h).

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "scriptrunner/scriptchannel.h"
#include "scriptrunner/scriptsandbox.h"
#include "scriptrunner/syscallfilter.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLIVAR_RUNNER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALLIVAR_RUNNER_ASAN 1
#endif

#ifdef TALLIVAR_RUNNER_ASAN
// Freed memory waits in the sanitizer's quarantine (256 MB by default), which would count
// against the memory limit; an allocation over the limit fails as it does without sanitizers.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_may_return_null=1";
}
#endif

namespace {

namespace channel = fw::scriptchannel;
using Reply = fw::ScriptSandbox::Reply;

// Data the runner may map beyond what it has at its start.
constexpr rlim_t kMemoryLimit = rlim_t(256) << 20;
// Seconds of processor time. The program stops a run after a second of running; this ends a
// runner that it no longer watches. Past the soft limit comes SIGXCPU, past the hard SIGKILL.
constexpr rlim_t kCpuSoftLimit = 2;
constexpr rlim_t kCpuHardLimit = 3;

// The program is gone, or says what it never says: there is nothing left to run for.
[[noreturn]] void Leave() {
    _exit(2);
}

// Bytes of private writable memory mapped now, as RLIMIT_DATA counts them. With a sanitizer
// this holds its shadow memory, terabytes reserved before main, so the limit is set on top.
rlim_t DataMapped() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) Leave();
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "VmData: %llu kB", &kb) == 1;
    std::fclose(status);
    if (!found) Leave();
    return rlim_t(kb) << 10;
}

// The kernel holds the runner to these, whatever a script makes of the sandbox; a runner that
// cannot set them runs nothing.
void LimitResources() {
    const rlimit noCore{0, 0};
    const rlimit cpu{kCpuSoftLimit, kCpuHardLimit};
    const rlim_t data = DataMapped() + kMemoryLimit;
    const rlimit memory{data, data};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_CPU, &cpu) != 0 ||
        setrlimit(RLIMIT_DATA, &memory) != 0)
        Leave();
    // Nothing the program had open (its documents, its instance socket) stays within reach.
    if (close_range(3, ~0U, 0) != 0) {
        for (int fd = 3, last = int(sysconf(_SC_OPEN_MAX)); fd < last && fd < 65536; ++fd)
            close(fd);
    }
}

void WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Leave();
        done += std::size_t(n);
    }
}

void ReadAll(char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(STDIN_FILENO, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Leave();
        done += std::size_t(n);
    }
}

// One frame of the program's, of at most max bytes; its fields point into body.
char ReadFrame(std::string& body, std::vector<std::string_view>& fields, std::size_t max) {
    char header[channel::kHeaderSize];
    ReadAll(header, sizeof header);
    const std::size_t length = channel::ReadLength(header + 1);
    if (length > max) Leave();
    body.resize(length);
    ReadAll(body.data(), length);
    if (!channel::Fields(body, fields)) Leave();
    return header[0];
}

// Asks the program, one request at a time, and waits for its answer.
class ProgramHost : public fw::ScriptSandbox::Host {
public:
    Reply Print(std::string_view text) override {
        return Ask(channel::kPrint, {channel::Cut(text)});
    }

    Reply Input(std::string_view prompt) override {
        return Ask(channel::kInput, {channel::Cut(prompt)});
    }

    Reply Call(std::size_t method, const std::vector<std::string_view>& arguments) override {
        const std::string index = std::to_string(method);
        std::vector<std::string_view> fields{index};
        for (std::size_t i = 0; i < arguments.size() && i < channel::kMaxArguments; ++i)
            fields.push_back(channel::Cut(arguments[i]));
        return Ask(channel::kCall, fields);
    }

private:
    static Reply Ask(char kind, const std::vector<std::string_view>& fields) {
        WriteAll(channel::Frame(kind, fields));
        std::string body;
        std::vector<std::string_view> answer;
        const char reply = ReadFrame(body, answer, channel::kMaxFrame);
        if ((reply != channel::kAnswer && reply != channel::kFailure) || answer.size() != 1)
            Leave();
        return {reply == channel::kFailure, std::string(answer[0])};
    }
};

}  // namespace

int main() {
    LimitResources();
    if (!fw::EnterSystemCallSandbox()) Leave();

    std::vector<std::string> methods;
    std::string body;
    std::vector<std::string_view> fields;
    for (;;) {
        const char kind = ReadFrame(body, fields, ~std::size_t(0));
        if (fields.size() != 1) Leave();
        if (kind == channel::kSource) break;
        if (kind != channel::kMethod) Leave();
        methods.emplace_back(fields[0]);
    }

    ProgramHost host;
    const fw::ScriptSandbox::Outcome outcome = fw::ScriptSandbox::Run(fields[0], methods, host);
    switch (outcome.kind) {
        case fw::ScriptSandbox::Outcome::Done:
            WriteAll(channel::Frame(channel::kDone, {}));
            break;
        case fw::ScriptSandbox::Outcome::CompileError:
        case fw::ScriptSandbox::Outcome::RuntimeError: {
            const std::string line = std::to_string(outcome.line);
            const char kind = outcome.kind == fw::ScriptSandbox::Outcome::CompileError
                                  ? channel::kCompileError
                                  : channel::kRuntimeError;
            WriteAll(channel::Frame(kind, {line, channel::Cut(outcome.message)}));
            break;
        }
    }
    // Nothing runs at exit: the filter would end the runner at what a sanitizer's leak check
    // does there (it traces the process's threads).
    _exit(0);
}
