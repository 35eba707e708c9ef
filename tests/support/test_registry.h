// The test classes a runner holds, by their sources' names (batched_test_main.h fills it).
#pragma once

namespace porlu::testing {
using TestRun = int (*)(int argc, char **argv);
// Adds a test class; returns true so that a static's initialisation can call it.
bool registerTest(const char *name, TestRun run);
} // namespace porlu::testing
