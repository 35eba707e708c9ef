// JSON text nesting deeper than the program allows is refused, as an ordinary format failure, before
// anything recursive walks it: at the bare parse, the decoder by type name, an endpoint's answer from a
// real server and a record's any-value fields. Every row runs under AddressSanitizer in CI, so a deep
// document that reached a recursive walk would crash the test.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/errors.h"
#include "porlu/api/json_parse.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

using namespace porlu::api;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

const QString kTooDeep = QStringLiteral("JSON nesting deeper than 256 levels");

// `levels` arrays nested around the number 1; no levels gives the bare number.
QByteArray arrays(int levels)
{
    return QByteArray(levels, '[') + "1" + QByteArray(levels, ']');
}

// Deepest nesting of arrays and objects in a value, counted without recursion.
int depthOf(const Json &value)
{
    int deepest = 0;
    std::vector<std::pair<const Json *, int>> pending{{&value, value.is_structured() ? 1 : 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (current->is_structured())
            for (const Json &item : *current)
                pending.emplace_back(&item, item.is_structured() ? depth + 1 : depth);
    }
    return deepest;
}

// A value built in code, not parsed: `levels` arrays around 1.
Json builtArrays(int levels)
{
    Json value = 1;
    for (int i = 0; i < levels; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace

class TestJsonDepth : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_client = std::make_unique<ApiClient>(m_server->baseUrl() + QStringLiteral("/api"));
    }

    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }

    void limitIsNamed() { QCOMPARE(kMaxJsonDepth, 256); }

    // Every entry point, with the document's whole nesting (the envelope's own object counts).
    void entryPoints_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("accepted");
        const QString entries[] = {QStringLiteral("parseJson"), QStringLiteral("tryParseJson"),
                                   QStringLiteral("decoder by type name"), QStringLiteral("endpoint answer"),
                                   QStringLiteral("any-value map field")};
        const std::pair<const char *, int> depths[] = {
            {"at the limit", 256}, {"one beyond", 257}, {"very deep", 300'000}};
        for (const QString &entry : entries) {
            for (const auto &[name, levels] : depths) {
                QTest::newRow(qPrintable(entry + QStringLiteral(", ") + QLatin1String(name)))
                    << entry << levels << (levels <= kMaxJsonDepth);
            }
        }
    }

    void entryPoints()
    {
        QFETCH(QString, entry);
        QFETCH(int, levels);
        QFETCH(bool, accepted);

        if (entry == QStringLiteral("parseJson")) {
            const QByteArray text = arrays(levels);
            if (accepted) {
                QCOMPARE(depthOf(parseJson(text)), levels);
            } else {
                try {
                    parseJson(text);
                    QFAIL("a too deep text parsed");
                } catch (const FormatException &e) {
                    QCOMPARE(e.message(), kTooDeep);
                }
            }
        } else if (entry == QStringLiteral("tryParseJson")) {
            const auto parsed = tryParseJson(arrays(levels));
            QCOMPARE(parsed.has_value(), accepted);
            if (parsed)
                QCOMPARE(depthOf(*parsed), levels);
        } else if (entry == QStringLiteral("decoder by type name")) {
            // {"data":[[...]]} decoded as an endpoint decodes its body.
            const QString text = QStringLiteral("{\"data\":") + QString::fromLatin1(arrays(levels - 1)) + u'}';
            try {
                const std::any decoded = m_client->deserialize(text, QStringLiteral("ApiResponseVoid"));
                QVERIFY(accepted);
                const auto &answer = std::any_cast<const ApiResponseVoid &>(decoded);
                QVERIFY(answer.data);
                QCOMPARE(depthOf(*answer.data), levels - 1);
            } catch (const FormatException &e) {
                QVERIFY(!accepted);
                QCOMPARE(e.message(), kTooDeep);
            }
        } else if (entry == QStringLiteral("endpoint answer")) {
            // {"success":true,"data":[[...]]}: the envelope's any-value field holds the arrays.
            m_server->onJson("DELETE", "/api/admin/knowledge/k-1",
                             "{\"success\":true,\"data\":" + arrays(levels - 1) + "}");
            const auto out = runTask(KnowledgeApi(*m_client).deleteKnowledge(QStringLiteral("k-1")));
            QVERIFY(out.finished);
            if (accepted) {
                QVERIFY2(out.ok(), qPrintable(out.errorText()));
                QVERIFY(out.value && *out.value);
                const ApiResponseVoid &answer = **out.value;
                QVERIFY(answer.data);
                QCOMPARE(depthOf(*answer.data), levels - 1);
                // Copies, comparisons, hashes, text forms and writing back all walk the value.
                const ApiResponseVoid copy = answer;
                QVERIFY(copy == answer);
                QCOMPARE(copy.hashCode(), answer.hashCode());
                QVERIFY(answer.toString().contains(QStringLiteral("[[[1]]]")));
                QCOMPARE(depthOf(answer.toJson()), levels);
                QVERIFY(parseJson(dumpJson(answer.toJson())) == answer.toJson());
            } else {
                QVERIFY(out.failedWith<FormatException>());
                QCOMPARE(out.errorAs<FormatException>()->message(), kTooDeep);
            }
        } else if (entry == QStringLiteral("any-value map field")) {
            // {"data":{"k":[[...]]}}: a map of any values inside the envelope.
            const QString text =
                QStringLiteral("{\"data\":{\"k\":") + QString::fromLatin1(arrays(levels - 2)) + QStringLiteral("}}");
            try {
                const std::any decoded = m_client->deserialize(text, QStringLiteral("ApiResponseMapStringObject"));
                QVERIFY(accepted);
                const auto &answer = std::any_cast<const ApiResponseMapStringObject &>(decoded);
                const ApiResponseMapStringObject copy = answer;
                QVERIFY(copy == answer);
                QCOMPARE(copy.hashCode(), answer.hashCode());
                QVERIFY(answer.toString().contains(QStringLiteral("[[1]]")));
                QCOMPARE(depthOf(answer.toJson()), levels);
            } catch (const FormatException &e) {
                QVERIFY(!accepted);
                QCOMPARE(e.message(), kTooDeep);
            }
        } else {
            QFAIL("unknown entry point");
        }
    }

    // The scan counts only what the parser would: brackets inside strings, escapes included, do not nest.
    void scan_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("within");
        const QByteArray many(300, '[');
        QTest::newRow("brackets in a string") << QByteArray("\"" + many + "\"") << true;
        QTest::newRow("brackets in a key") << QByteArray("{\"" + many + "\":1}") << true;
        QTest::newRow("escaped quote keeps the string open") << QByteArray("[\"\\\"" + many + "\"]") << true;
        QTest::newRow("escaped backslash ends the string") << QByteArray("[\"\\\\\"" + many) << false;
        QTest::newRow("three backslashes keep it open") << QByteArray("[\"\\\\\\\"" + many + "\"]") << true;
        QTest::newRow("unicode escape") << QByteArray("[\"\\u005b\\u0022" + many + "\"]") << true;
        QTest::newRow("objects at the limit")
            << QByteArray(QByteArray("{\"a\":").repeated(256) + "1" + QByteArray(256, '}')) << true;
        QTest::newRow("objects one beyond")
            << QByteArray(QByteArray("{\"a\":").repeated(257) + "1" + QByteArray(257, '}')) << false;
        QTest::newRow("arrays and objects mixed beyond")
            << QByteArray(QByteArray("[{\"a\":").repeated(129) + "1" + QByteArray("}]").repeated(129)) << false;
        QTest::newRow("siblings do not add up") << QByteArray("[" + arrays(255) + "," + arrays(255) + "]") << true;
        QTest::newRow("unterminated string") << QByteArray("[\"" + many) << true;
        QTest::newRow("closers first") << QByteArray(QByteArray(300, ']') + many) << false;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void scan()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, within);
        QCOMPARE(jsonDepthWithinLimit(text), within);
        // Where the text is well-formed, the parser agrees.
        if (const auto parsed = tryParseJson(text))
            QVERIFY(within && depthOf(*parsed) <= kMaxJsonDepth);
        if (!within)
            QVERIFY_THROWS_EXCEPTION(JsonNestingException, parseJson(text));
    }

    // Values built in code are not parsed; the text form stops at the limit instead of recursing on.
    void textFormOfBuiltValues_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the limit") << 256 << QString(256, u'[') + u'1' + QString(256, u']');
        QTest::newRow("beyond") << 300 << QString(256, u'[') + QStringLiteral("...") + QString(256, u']');
        QTest::newRow("very deep") << 200'000 << QString(256, u'[') + QStringLiteral("...") + QString(256, u']');
    }

    void textFormOfBuiltValues()
    {
        QFETCH(int, levels);
        QFETCH(QString, expected);
        const Json value = builtArrays(levels);
        QCOMPARE(jsonTextForm(value), expected);
        ApiResponseVoid record;
        record.data = builtArrays(levels);
        QVERIFY(record.toString().contains(expected));
    }
};

QTEST_MAIN(TestJsonDepth)
#include "tst_json_depth.moc"
