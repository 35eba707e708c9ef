/*
 * Stretches wait limits by a factor read from the environment once per process.
 */
#include "test_patience.h"

#include <QtGlobal>

#include <limits>

namespace porlu::test {

int patience(int ms)
{
    static const int factor = [] {
        bool ok = false;
        const int read = qEnvironmentVariableIntValue("PORLU_TEST_PATIENCE", &ok);
        return ok && read > 1 ? read : 1;
    }();
    if (ms <= 0)
        return ms;
    // Dividing first avoids signed overflow: with factor 4, anything above 536870911 becomes the
    // int maximum.
    return ms > std::numeric_limits<int>::max() / factor ? std::numeric_limits<int>::max() : ms * factor;
}

} // namespace porlu::test
