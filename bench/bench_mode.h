#pragma once

// The short mode: with PORLU_BENCH_SHORT set (the test command runs every benchmark so, once), a benchmark runs
// one iteration over small sizes, to show that it still builds, runs and gets its results right. Its times say
// nothing then, and no budget is checked.
#include <cstdlib>

namespace porlu::bench {

inline bool shortMode()
{
    const char *value = std::getenv("PORLU_BENCH_SHORT");
    return value != nullptr && *value != '\0' && *value != '0';
}

inline int iterations(int full)
{
    return shortMode() ? 1 : full;
}

inline int sized(int full, int small)
{
    return shortMode() ? small : full;
}

inline double minTime(double full)
{
    return shortMode() ? 1e-9 : full;
}

// The exit status of a benchmark that checks a budget: a missed budget fails the full run only.
inline int verdict(bool withinBudget)
{
    return withinBudget || shortMode() ? 0 : 1;
}

} // namespace porlu::bench
