// A source of group alpha, read by the batch name check's fixture (never compiled).
#include "a_support.h"
#include "x.h"

#define SHARED_MACRO 1
#define UNDONE_MACRO 1

namespace {

struct Helper {
    int nested() { return 1; }
};

int twice(int x)
{
    if (x > 0) {
        return 2 * x;
    }
    return 0;
}

namespace inner {
int deep = 1;
}

int detail()
{
    return 3;
}

} // namespace

static int counter = 0;
static void reset() {}
using Alias = int;
enum Colour {
    Red,
    Green = 2
};
const char *kText = "namespace { int fake = 0; }";
/* static int commented = 0; { */
// static int lineCommented = 0; }
const char kBrace = '{';

class Widget
{
    static int counter;
    void reset();
};

int onlyHere()
{
    static int local = 0;
    struct Local {};
    return local;
}

namespace porlu::a {
int scoped = 0;
}

Q_DECLARE_METATYPE(Helper)

#undef UNDONE_MACRO
