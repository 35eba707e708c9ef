// Runs one conversion template's script in a fresh QuickJS runtime and exits: the program starts one of these
// for every evaluation, so nothing a script leaves behind (globals, a regular expression that never returns,
// memory) outlives it. The script comes on standard input; the outcome goes to standard output as one word
// ("value", "error", "timeout" or "memory"), a line break and the text.
//
//   porlu-template-runner --deadline-ms N --memory-bytes N --stack-bytes N
//
// The runtime holds only the language's own objects: no files, processes, timers, modules or network.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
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

int main(int argc, char **argv)
{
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
