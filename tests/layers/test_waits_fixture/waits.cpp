// A fixture of the test wait check: two waits it must name and two it must pass.
bool settled();
bool a = QTest::qWaitFor([] { return settled(); });
// QTest::qWaitFor in a comment is no wait.
bool b = porlu::test::waitFor([] { return settled(); });
bool c = QTest::qWaitFor ([] { return settled(); }, 100);
