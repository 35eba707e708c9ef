// The list that carries a page's items (a page's content, a listing envelope's data): a value that is not
// a list fails the decode, from the tree and from the fast reader's view alike, where a null or missing
// list stays an empty one; over every such record of the API, and through an endpoint at the fake server.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/errors.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/record_codec.h"
#include "porlu/api/record_registry.h"
#include "porlu/api/wire_json.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <any>

using namespace porlu::api;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// The records whose item list is `key`: every page and every envelope of a list.
QStringList recordsListingUnder(const char *key)
{
    QStringList out;
    for (const QString &name : registeredRecordNames()) {
        const auto codecs = findRecordCodecs(name);
        if (!codecs)
            continue;
        const bool page =
            name.startsWith(u"Page") && !name.startsWith(u"Pageable") && std::string_view(key) == "content";
        const bool listing = name.startsWith(u"ApiResponseList") && std::string_view(key) == "data";
        if (!page && !listing)
            continue;
        // Only records that really hold such a list: an array of one empty object decodes.
        const Json probe = parseJson(QByteArray("{\"") + key + "\":[]}");
        if (codecs->fromJson(probe).has_value())
            out.append(name);
    }
    return out;
}

enum class Path {
    tree,
    view
};

// The decoded record, or the name of the failure's type.
struct Decoded {
    std::any value;
    QString failure;
};

Decoded decode(const RecordCodecs &codecs, const QByteArray &text, Path path)
{
    try {
        if (path == Path::tree)
            return {codecs.fromJson(parseJson(text)), {}};
        const std::optional<WireValue> wire = parseWireJson(text);
        if (!wire)
            return {{}, QStringLiteral("unparsed")};
        return {codecs.fromWire(*wire), {}};
    } catch (const TypeError &) {
        return {{}, QStringLiteral("TypeError")};
    } catch (const codec::WireFallback &) {
        return {{}, QStringLiteral("fallback")};
    } catch (const std::exception &e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

} // namespace

class TestPageItems : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;

private Q_SLOTS:
    void itemListsThatAreNoListFail_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("key");
        const QStringList pages = recordsListingUnder("content");
        const QStringList listings = recordsListingUnder("data");
        // The pages the feed, the orders, the wallet, the chat list and the members list read are among them.
        for (const char *name :
             {"PageProduct", "PageOrder", "PageTransaction", "PageChatSession", "PageAdminMemberResponse"})
            QVERIFY2(pages.contains(QLatin1String(name)), name);
        QVERIFY(!listings.isEmpty());
        for (const QString &name : pages)
            QTest::newRow(qPrintable(name)) << name << QByteArray("content");
        for (const QString &name : listings)
            QTest::newRow(qPrintable(name)) << name << QByteArray("data");
    }

    void itemListsThatAreNoListFail()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, key);
        const RecordCodecs codecs = *findRecordCodecs(record);
        const QByteArray member = "\"" + key + "\":";
        const Decoded empty = decode(codecs, "{" + member + "[]}", Path::tree);
        QVERIFY(empty.failure.isEmpty());

        for (const QByteArray &value : {QByteArray("\"none\""), QByteArray("{}"), QByteArray("{\"a\":[1]}"),
                                        QByteArray("0"), QByteArray("true")}) {
            const QByteArray text = "{\"totalElements\":3," + member + value + "}";
            QCOMPARE(decode(codecs, text, Path::tree).failure, u"TypeError"_qs);
            // The view leaves it to the tree decode, which gives the failure its text.
            QVERIFY(!decode(codecs, text, Path::view).failure.isEmpty());
        }
        for (const QByteArray &text : {"{" + member + "null}", QByteArray("{}")}) {
            for (const Path path : {Path::tree, Path::view}) {
                const Decoded decoded = decode(codecs, text, path);
                QVERIFY2(decoded.failure.isEmpty(), qPrintable(decoded.failure));
                QVERIFY2(codecs.same(decoded.value, empty.value), text.constData());
            }
        }
    }

    // Through an endpoint: the answer's decode fails, whichever reader took it.
    void aPageAnswerWhoseItemsAreNoListFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fails");
        QTest::newRow("object") << QByteArray("{\"id\":1}") << true;
        QTest::newRow("text") << QByteArray("\"none\"") << true;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("list") << QByteArray("[]") << false;
    }

    void aPageAnswerWhoseItemsAreNoListFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fails);
        QVERIFY(m_server.isListening() || m_server.listen());
        ApiClient client(m_server.baseUrl());
        m_server.onJson("GET", "/chat/sessions", "{\"totalElements\":2,\"content\":" + content + "}");
        const auto page = runTask(ChatApi(client).listSessions(ChatSessionQueryParam{}));
        QVERIFY(page.finished);
        QCOMPARE(page.failedWith<TypeError>(), fails);
        if (!fails)
            QVERIFY(page.value->value().content.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPageItems)
#include "tst_page_items.moc"
