// The main of a program that holds several test classes: `<program> <test> [QtTest arguments]` runs one.
#include "test_registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace porlu::testing {
namespace {
std::map<std::string, TestRun> &registry()
{
    // Filled by the sources' static initialisers, in whatever order they run.
    static std::map<std::string, TestRun> tests;
    return tests;
}
} // namespace

bool registerTest(const char *name, TestRun run)
{
    registry().emplace(name, run);
    return true;
}
} // namespace porlu::testing

int main(int argc, char **argv)
{
    const auto &tests = porlu::testing::registry();
    const auto found = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s <test> [QtTest arguments]\nThe tests this program holds:\n", argv[0]);
        for (const auto &test : tests)
            std::fprintf(stderr, "  %s\n", test.first.c_str());
        return 2;
    }
    // The test sees its own name as the program's, then its arguments, as if it were a program of its own: its
    // application name, and with it its settings and cache folders, stay its own and apart from the batch's others.
    return found->second(argc - 1, argv + 1);
}
