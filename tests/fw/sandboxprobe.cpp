// Enters the script runner's system-call sandbox, as the runner does, then makes the one call
// that TALLIVAR_PROBE names, which no script could make: "open" (a file), "socket" (the
// network), "kill" (a signal to another process), "execve" (another program), or "none".
// It writes "made" once the call has returned, and ends. TALLIVAR_PROBE_UNFILTERED=1 makes the
// call without the sandbox, to show that it is the sandbox that stops it.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "scriptrunner/syscallfilter.h"

int main() {
    const char* probe = std::getenv("TALLIVAR_PROBE");
    const std::string_view call = probe ? probe : "";
    char program[] = "/bin/true";
    char* const arguments[] = {program, nullptr};
    if (std::getenv("TALLIVAR_PROBE_UNFILTERED") == nullptr && !fw::EnterSystemCallSandbox())
        _exit(2);
    if (call == "open") {
        (void)open("/etc/passwd", O_RDONLY);
    } else if (call == "socket") {
        (void)socket(AF_INET, SOCK_STREAM, 0);
    } else if (call == "kill") {
        (void)kill(1, 0);
    } else if (call == "execve") {
        (void)execve(program, arguments, nullptr);
    }
    (void)write(STDOUT_FILENO, "made", 4);
    // As the runner, it ends without the work at exit the sandbox forbids.
    _exit(0);
}
