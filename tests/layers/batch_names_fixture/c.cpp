// A source of group alpha, read by the batch name check's fixture (never compiled).
#include "a_support.h"

static void reset(int times) {}
enum Shade {
    Red
};
using Alias = long;
Q_DECLARE_METATYPE(Helper)
