// How long a test waits for what it expects before calling it a failure. A wait ends as soon as what it waits for
// happens, so its limit costs nothing while the test passes; the limits are written for a machine running one test,
// and the suite runs several to a core. PORLU_TEST_PATIENCE (a whole number, 1 when unset) stretches every limit:
// the QTRY_ checks', waitFor()'s and the fake servers'. The test command sets it to the tests it runs for each core.
#pragma once

#include <QTest>

#include <utility>

namespace porlu::test {

// `ms` stretched by PORLU_TEST_PATIENCE.
int patience(int ms);

// QTest::qWaitFor with a stretched limit.
template<typename Predicate>
[[nodiscard]] bool waitFor(Predicate predicate, int ms = 5000)
{
    return QTest::qWaitFor(std::move(predicate), patience(ms));
}

} // namespace porlu::test

// Every QTRY_ check of QtTest, with or without a limit of its own, expands to QTRY_IMPL; this one keeps QtTest's
// body (the steps, and the second wait that says what limit would have passed) with the limit stretched.
#ifndef QTRY_IMPL
#error "QtTest no longer defines QTRY_IMPL: stretch its checks' limits another way"
#endif
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                                       \
    const int qt_test_timeoutValue = porlu::test::patience(timeout);                                                   \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50;                           \
    {QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)} QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue,     \
                                                                                       qt_test_step)
