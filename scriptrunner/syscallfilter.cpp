#include "scriptrunner/syscallfilter.h"

#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <initializer_list>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLIVAR_FILTER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALLIVAR_FILTER_ASAN 1
#endif

namespace fw {

namespace {

struct ReleaseFilter {
    void operator()(void* filter) const { seccomp_release(filter); }
};

}  // namespace

bool EnterSystemCallSandbox() {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    const std::unique_ptr<void, ReleaseFilter> filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
    if (!filter) return false;
    // Calls of another architecture's numbering (32-bit calls from a 64-bit process) end it too.
    if (seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) != 0)
        return false;
    bool added = true;
    const auto allow = [&](int call, std::initializer_list<scmp_arg_cmp> arguments = {}) {
        const std::vector<scmp_arg_cmp> list(arguments);
        added = added && seccomp_rule_add_array(filter.get(), SCMP_ACT_ALLOW, call,
                                                unsigned(list.size()), list.data()) == 0;
    };
    // The channel to the program, and the error output a failing runtime writes to.
    allow(SCMP_SYS(read), {SCMP_A0(SCMP_CMP_EQ, STDIN_FILENO)});
    allow(SCMP_SYS(write), {SCMP_A0(SCMP_CMP_EQ, STDOUT_FILENO)});
    allow(SCMP_SYS(write), {SCMP_A0(SCMP_CMP_EQ, STDERR_FILENO)});
    // Memory of its own: anonymous, never executable.
    allow(SCMP_SYS(mmap), {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0),
                           SCMP_A3(SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS)});
    allow(SCMP_SYS(mprotect), {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
    for (const int call : {SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(brk), SCMP_SYS(madvise)})
        allow(call);
    // The clocks: the time limits, and the seed of Lua's random numbers.
    for (const int call :
         {SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(time)})
        allow(call);
    for (const int call : {SCMP_SYS(exit_group), SCMP_SYS(exit), SCMP_SYS(rt_sigreturn)})
        allow(call);
#ifdef TALLIVAR_FILTER_ASAN
    // AddressSanitizer asks which signal stack is in use before each longjmp, which Lua's
    // errors are.
    allow(SCMP_SYS(sigaltstack), {SCMP_A0(SCMP_CMP_EQ, 0)});
#endif
    return added && seccomp_load(filter.get()) == 0;
}

}  // namespace fw
