// The JavaScript engine built from the pinned package: it evaluates and reports errors.
#include <QtTest>

extern "C" {
#include "quickjs.h"
}

class TestQuickJs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evaluatesScripts_data();
    void evaluatesScripts();
};

void TestQuickJs::evaluatesScripts_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("arithmetic") << QByteArray("1 + 2") << false << QByteArray("3");
    QTest::newRow("JSON") << QByteArray("JSON.stringify({a: [1, 'x']})") << false << QByteArray(R"({"a":[1,"x"]})");
    QTest::newRow("regular expression") << QByteArray("'a1b22'.replace(/\\d+/g, '#')") << false << QByteArray("a#b#");
    QTest::newRow("syntax error") << QByteArray("let = ;") << true << QByteArray("SyntaxError");
    QTest::newRow("no file access") << QByteArray("typeof std") << false << QByteArray("undefined");
}

void TestQuickJs::evaluatesScripts()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, isError);
    QFETCH(QByteArray, result);
    JSRuntime *rt = JS_NewRuntime();
    JSContext *ctx = JS_NewContext(rt);
    JSValue v = JS_Eval(ctx, script.constData(), size_t(script.size()), "<test>", JS_EVAL_TYPE_GLOBAL);
    QCOMPARE(JS_IsException(v), isError);
    if (isError) {
        JS_FreeValue(ctx, v);
        v = JS_GetException(ctx);
    }
    const char *text = JS_ToCString(ctx, v);
    QVERIFY(text);
    QVERIFY2(QByteArray(text).startsWith(result), text);
    JS_FreeCString(ctx, text);
    JS_FreeValue(ctx, v);
    JS_FreeContext(ctx);
    JS_FreeRuntime(rt);
}

QTEST_GUILESS_MAIN(TestQuickJs)
#include "tst_quickjs.moc"
