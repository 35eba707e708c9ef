// Runs one conversion template's script in a fresh QuickJS runtime and exits: the program starts one of these
// for every evaluation, so nothing a script leaves behind (globals, a regular expression that never returns,
// memory) outlives it. The script comes on standard input; the outcome goes to standard output as one word
// ("value", "error", "timeout" or "memory"), a line break and the text.
//
//   porlu-template-runner --deadline-ms N --memory-bytes N --stack-bytes N
//
// The runtime holds only the language's own objects: no files, processes, timers, modules or network. Once the
// script is read, the process holds only its standard streams, may gain no privileges (no set-user-id program
// could raise it) and, on Linux, a system-call filter lets it do no more than the runtime needs: anonymous
// memory, the clock, writing its answer, ending. It ends with the program that started it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

#if defined(__unix__) || defined(__APPLE__)
#include <dirent.h>
#include <unistd.h>
#endif

#if defined(__linux__)
#include <csignal>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#endif

extern "C" {
#include "quickjs.h"
}

namespace {

using Clock = std::chrono::steady_clock;

struct Limits {
    long long deadlineMs = 5000;
    long long memoryBytes = 128LL * 1024 * 1024;
    long long stackBytes = 1024LL * 1024;
};

Clock::time_point g_deadline;
bool g_deadlinePassed = false;

int interruptHandler(JSRuntime *, void *)
{
    if (Clock::now() > g_deadline)
        g_deadlinePassed = true;
    return g_deadlinePassed ? 1 : 0;
}

bool readNumber(const char *text, long long &out)
{
    char *end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (!end || *end != '\0' || value <= 0)
        return false;
    out = value;
    return true;
}

bool readArguments(int argc, char **argv, Limits &limits)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        long long *target = name == "--deadline-ms"    ? &limits.deadlineMs
                            : name == "--memory-bytes" ? &limits.memoryBytes
                            : name == "--stack-bytes"  ? &limits.stackBytes
                                                       : nullptr;
        if (!target || !readNumber(argv[i + 1], *target))
            return false;
    }
    return argc % 2 == 1;
}

// The operating system's own limits, a second fence behind the runtime's: CPU time a little past the deadline
// (a regular expression never checks the interrupt), address space a margin above the runtime's memory, and
// no core file.
void limitProcess(const Limits &limits)
{
#if defined(__unix__) || defined(__APPLE__)
    const rlim_t cpuSeconds = rlim_t(limits.deadlineMs / 1000 + 2);
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
    // (A build with AddressSanitizer reserves far more address space than this for its shadow memory.)
    const rlim_t space = rlim_t(limits.memoryBytes) * 2 + rlim_t(256) * 1024 * 1024;
    const rlimit memory{space, space};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#else
    (void)limits;
#endif
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
#define PORLU_RUNNER_SYSCALL_FILTER 1

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#else
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#endif

constexpr sock_filter statement(unsigned short code, unsigned k)
{
    return sock_filter{code, 0, 0, k};
}

constexpr sock_filter jump(unsigned short code, unsigned k, unsigned char ifTrue, unsigned char ifFalse)
{
    return sock_filter{code, ifTrue, ifFalse, k};
}

constexpr unsigned argLow(int index)
{
    // The low half of a 64-bit argument (both architectures are little-endian).
    return unsigned(offsetof(seccomp_data, args) + sizeof(__u64) * unsigned(index));
}

// Everything else ends the process at once (SIGSYS): the program reads that as a run stopped from outside.
bool installSyscallFilter()
{
    constexpr unsigned short load = BPF_LD | BPF_W | BPF_ABS;
    constexpr unsigned short equals = BPF_JMP | BPF_JEQ | BPF_K;
    constexpr unsigned short anyBits = BPF_JMP | BPF_JSET | BPF_K;
    constexpr unsigned short give = BPF_RET | BPF_K;
    const sock_filter program[] = {
        // Another architecture's numbering (or the x32 one) would make the numbers below mean other calls.
        statement(load, offsetof(seccomp_data, arch)),
        jump(equals, kAuditArch, 1, 0),
        statement(give, SECCOMP_RET_KILL_PROCESS),
        statement(load, offsetof(seccomp_data, nr)),
#if defined(__x86_64__)
        jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000U, 0, 1), // __X32_SYSCALL_BIT
        statement(give, SECCOMP_RET_KILL_PROCESS),
#endif
        // The answer goes to standard output; nothing else is written.
        jump(equals, SYS_write, 0, 4),
        statement(load, argLow(0)),
        jump(equals, 1, 1, 0),
        statement(give, SECCOMP_RET_KILL_PROCESS),
        statement(give, SECCOMP_RET_ALLOW),
        // The allocator maps anonymous memory only (no descriptor's file, shared or not), never executable.
        jump(equals, SYS_mmap, 0, 7),
        statement(load, argLow(3)),
        jump(anyBits, MAP_ANONYMOUS, 1, 0),
        statement(give, SECCOMP_RET_KILL_PROCESS),
        statement(load, argLow(2)),
        jump(anyBits, PROT_EXEC, 0, 1),
        statement(give, SECCOMP_RET_KILL_PROCESS),
        statement(give, SECCOMP_RET_ALLOW),
        jump(equals, SYS_mprotect, 0, 4),
        statement(load, argLow(2)),
        jump(anyBits, PROT_EXEC, 0, 1),
        statement(give, SECCOMP_RET_KILL_PROCESS),
        statement(give, SECCOMP_RET_ALLOW),
        jump(equals, SYS_brk, 10, 0),
        jump(equals, SYS_munmap, 9, 0),
        jump(equals, SYS_mremap, 8, 0),
        jump(equals, SYS_madvise, 7, 0),
        jump(equals, SYS_futex, 6, 0),
        jump(equals, SYS_clock_gettime, 5, 0),
        jump(equals, SYS_gettimeofday, 4, 0),
        jump(equals, SYS_getrandom, 3, 0),
        jump(equals, SYS_rt_sigreturn, 2, 0),
        jump(equals, SYS_exit_group, 1, 0),
        jump(equals, SYS_exit, 0, 1),
        statement(give, SECCOMP_RET_ALLOW),
        statement(give, SECCOMP_RET_KILL_PROCESS),
    };
    const sock_fprog filter{static_cast<unsigned short>(sizeof(program) / sizeof(program[0])),
                            const_cast<sock_filter *>(program)};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}
#endif

// Every descriptor but the three standard streams is closed: whatever the program (or its libraries) left
// open without close-on-exec reaches the runner, and no script may read or write through it.
bool closeInheritedDescriptors()
{
#if defined(__linux__) && defined(SYS_close_range)
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return true;
#endif
#if defined(__unix__) || defined(__APPLE__)
    // Without close_range: the descriptors the process holds, as the system lists them.
    DIR *listing = opendir("/proc/self/fd");
    if (!listing)
        listing = opendir("/dev/fd");
    if (listing) {
        const int own = dirfd(listing);
        int found[1024];
        bool more = true;
        while (more) {
            // Collected first, then closed: closing while the listing is read could skip entries.
            int count = 0;
            rewinddir(listing);
            more = false;
            while (const dirent *entry = readdir(listing)) {
                char *end = nullptr;
                const long fd = std::strtol(entry->d_name, &end, 10);
                if (!end || *end != '\0' || end == entry->d_name || fd < 3 || fd == own)
                    continue;
                if (count == int(sizeof found / sizeof found[0])) {
                    more = true;
                    break;
                }
                found[count++] = int(fd);
            }
            for (int i = 0; i < count; ++i)
                close(found[i]);
        }
        closedir(listing);
        return true;
    }
    const long highest = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (highest > 0 ? highest : 65536); ++fd)
        close(int(fd));
#endif
    return true;
}

// What the process may do from here on: gain no privileges, hold no descriptor but its standard streams, and
// on Linux make only the calls of the filter. The answer's buffer and the time zone are set first, so neither
// needs a call the filter refuses.
bool confineProcess()
{
    static char answerBuffer[1 << 16];
    std::setvbuf(stdout, answerBuffer, _IOFBF, sizeof answerBuffer);
    // The time zone is read now: a script's local dates need it, and no file opens later.
    tzset();
    if (!closeInheritedDescriptors())
        return false;
#if defined(__linux__)
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
#endif
#if defined(PORLU_RUNNER_SYSCALL_FILTER)
    return installSyscallFilter();
#else
    return true;
#endif
}

std::string valueText(JSContext *context, JSValueConst value)
{
    const char *text = JS_ToCString(context, value);
    if (!text) {
        JS_FreeValue(context, JS_GetException(context));
        return std::string();
    }
    std::string result = text;
    JS_FreeCString(context, text);
    return result;
}

void answer(const char *kind, const std::string &text)
{
    std::fwrite(kind, 1, std::strlen(kind), stdout);
    std::fputc('\n', stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The outcome of an exception: the deadline, the memory limit, or the script's own error.
void answerException(JSContext *context)
{
    JSValue exception = JS_GetException(context);
    const std::string text = valueText(context, exception);
    JS_FreeValue(context, exception);
    if (g_deadlinePassed || Clock::now() > g_deadline)
        answer("timeout", text);
    else if (text.empty() || text.find("out of memory") != std::string::npos)
        answer("memory", text);
    else
        answer("error", text);
}

} // namespace

// The runner ends with the program that started it: the kernel stops it when its parent goes. A parent that
// went while this was asked for has left it to another process, and the runner ends at once. (One gone even
// earlier closed the script's pipe: the answer finds no reader and the runner ends on writing it.)
void endWithParent()
{
#if defined(__linux__)
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 || getppid() != parent)
        std::_Exit(3);
#endif
}

int main(int argc, char **argv)
{
    endWithParent();
    Limits limits;
    if (!readArguments(argc, argv, limits)) {
        std::fputs("usage: porlu-template-runner --deadline-ms N --memory-bytes N --stack-bytes N\n", stderr);
        return 2;
    }
    g_deadline = Clock::now() + std::chrono::milliseconds(limits.deadlineMs);
    limitProcess(limits);

    const std::string script{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};

    JSRuntime *runtime = JS_NewRuntime();
    if (!runtime) {
        std::fputs("the QuickJS runtime could not be created\n", stderr);
        return 3;
    }
    JS_SetMemoryLimit(runtime, size_t(limits.memoryBytes));
    JS_SetMaxStackSize(runtime, size_t(limits.stackBytes));
    JS_SetInterruptHandler(runtime, &interruptHandler, nullptr);
    // The standard objects only: no module loader, no host functions.
    JSContext *context = JS_NewContext(runtime);
    if (!context) {
        std::fputs("the QuickJS context could not be created\n", stderr);
        return 3;
    }

    if (!confineProcess()) {
        std::fputs("the template runner could not confine itself\n", stderr);
        return 3;
    }

    JSValue value = JS_Eval(context, script.data(), script.size(), "<template>", JS_EVAL_TYPE_GLOBAL);
    if (JS_IsException(value)) {
        answerException(context);
    } else {
        // The jobs a script leaves (promise reactions) run under the same deadline; their failures end the run
        // only when the deadline has passed, as the script's own value stands otherwise.
        bool stopped = false;
        JSContext *jobContext = nullptr;
        for (int ran = JS_ExecutePendingJob(runtime, &jobContext); ran != 0;
             ran = JS_ExecutePendingJob(runtime, &jobContext)) {
            const bool late = g_deadlinePassed || Clock::now() > g_deadline;
            if (ran < 0 && late) {
                answerException(jobContext);
                stopped = true;
                break;
            }
            if (ran < 0)
                JS_FreeValue(jobContext, JS_GetException(jobContext));
            if (late) {
                answer("timeout", "InternalError: interrupted");
                stopped = true;
                break;
            }
        }
        if (!stopped)
            answer("value",
                   JS_IsNull(value) || JS_IsUndefined(value) ? std::string("null") : valueText(context, value));
    }
    // The process ends here: the runtime goes with it, freed or not.
    std::_Exit(0);
}
