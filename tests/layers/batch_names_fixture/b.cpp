// A source of group alpha, read by the batch name check's fixture (never compiled).
#include "b_support.h"

#define SHARED_MACRO 2
#define UNDONE_MACRO 2

namespace {
namespace {
struct Helper {};
} // namespace
} // namespace

static int counter;
using Alias = int;

namespace porlu::b {
int scoped = 0;
}

void local()
{
    int twice = 0;
    (void)twice;
}

struct Holder {
    int deep;
    int onlyHere() { return deep; }
};

auto lambda = [] { return 1; };
const char *kJson = R"({"a": "}"})";

#undef UNDONE_MACRO
