// A test source compiled into a runner with other test sources: QTEST_MAIN and QTEST_GUILESS_MAIN register the
// test class under its source's name instead of writing a main of their own. The runner's main runs the class
// its first argument names and hands the rest to QtTest (function names, -functions, -datatags...).
#pragma once

#include "outside_hosts.h"
#include "test_patience.h"
#include "test_registry.h"

#include <QTest>

#define PORLU_TEST_CAT_(a, b) a##b
#define PORLU_TEST_CAT(a, b) PORLU_TEST_CAT_(a, b)
#define PORLU_TEST_STRING_(a) #a
#define PORLU_TEST_STRING(a) PORLU_TEST_STRING_(a)

// The batch defines PORLU_TEST_ID (the source's name) before it includes each source. Both QtTest main macros
// expand to QTEST_MAIN_WRAPPER; this one keeps QtTest's body.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                            \
    static int PORLU_TEST_CAT(porlu_run_, PORLU_TEST_ID)(int argc, char *argv[])                                       \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        porlu::test::keepToLoopback();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    [[maybe_unused]] static const bool PORLU_TEST_CAT(porlu_registered_, PORLU_TEST_ID) =                              \
        porlu::testing::registerTest(PORLU_TEST_STRING(PORLU_TEST_ID), &PORLU_TEST_CAT(porlu_run_, PORLU_TEST_ID));
