// The records' two decoders, from the JSON tree and straight from the fast reader's view, give the same
// records for every record type over the sandbox's seed and the fixtures' answers, plain and with their
// values swapped for other kinds. An answer's decode fails the same way, with the same text, whichever
// path reads it; and a large answer is decoded off the UI thread, its coroutine going on where it was.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/record_registry.h"
#include "porlu/api/wire_json.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "test_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <any>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>
#include <vector>

using namespace porlu::api;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// A file that can't be opened ends the whole run through qFatal, so callers never have to tell a
// missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QList<QByteArray> seedDocuments()
{
    QList<QByteArray> out;
    const QDir dir(porlu::test::sandboxSeedDir());
    // Sorted by name, so the documents come in the same order on each run and the mistyping, which
    // counts across them, hits the same values again.
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        out.append(readFile(dir.filePath(name)));
    return out;
}

// The JSON answers the endpoint tests can on the fake server, taken from their sources' raw literals.
QList<QByteArray> fixtureAnswers()
{
    QList<QByteArray> out;
    const QDir dir(porlu::test::folderFromEnvironment("PORLU_API_TEST_DIR"));
    // Matches raw literals with an empty delimiter, R"(...)", lazily up to the first closing mark
    // and across line breaks. The pattern holds that closing mark itself, so its own literal needs
    // the longer delimiter "re".
    static const QRegularExpression literal(QStringLiteral(R"re(R"\((.*?)\)")re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (const QString &name : dir.entryList({QStringLiteral("tst_*.cpp")}, QDir::Files, QDir::Name)) {
        // This file's own literals are left out: several are broken or misfit on purpose, while
        // the harvested answers must decode without any fallback.
        if (name == u"tst_wire_decode.cpp")
            continue;
        const QString source = QString::fromUtf8(readFile(dir.filePath(name)));
        for (auto it = literal.globalMatch(source); it.hasNext();) {
            const QByteArray text = it.next().captured(1).toUtf8();
            // Raw literals serve for other things than answers, so only text that parses to an
            // object or an array is kept.
            const auto parsed = tryParseJson(text);
            if (parsed && parsed->is_structured())
                out.append(text);
        }
    }
    return out;
}

// Every scalar replaced by another kind, by its place in the walk: text for numbers, numbers for text,
// decimals as text, integers beyond qint64, dates as numbers, nulls, lists and objects.
void mistype(Json &value, int &counter)
{
    static const Json kinds[] = {Json(),
                                 Json("text"),
                                 Json(12),
                                 Json(-3.5),
                                 Json(true),
                                 Json::array({1, "x"}),
                                 Json::object({{"k", 1}}),
                                 Json("12.50"),
                                 Json(std::uint64_t(18446744073709551615ULL)),
                                 Json(1714552200000LL),
                                 Json("2024-05-01T08:30:00Z"),
                                 Json("NaN"),
                                 Json(0),
                                 Json(-7)};
    // Containers are walked but not counted. An array or object put in for a scalar isn't entered,
    // since the replacement happens after this branch.
    if (value.is_structured()) {
        for (auto &item : value)
            mistype(item, counter);
        return;
    }
    const int n = counter++;
    // For example, n = 0 gives the null at index 0, n = 3 gives "text", n = 39 gives -7 at index
    // 13, and n = 42 starts again with the null. Counts 1 and 2 leave their scalars as they were.
    if (n % 3 == 0)
        value = kinds[size_t(n / 3) % std::size(kinds)];
}

// The tree is only borrowed, so the parsed document has to outlive its nodes; recordsAgree keeps
// both within one turn of its loop.
struct Node {
    const Json *tree;
    WireValue wire;
};

// Both readings of one text, walked side by side: every object and array with its view.
void collect(const Json &tree, const WireValue &wire, std::vector<Node> &out)
{
    if (tree.is_object()) {
        out.push_back({&tree, wire});
        auto it = tree.begin();
        for (const WireMember &m : wire.members()) {
            // The end is tested first, because key() may not be called on the end iterator. QFAIL
            // marks the test as failed but returns from this call only; the callers up the
            // recursion carry on.
            if (it == tree.end() || it.key() != m.key)
                QFAIL("the two readings disagree on an object's members");
            collect(it.value(), m.value, out);
            ++it;
        }
    } else if (tree.is_array()) {
        out.push_back({&tree, wire});
        auto it = tree.begin();
        for (const WireValue item : wire.items()) {
            collect(*it, item, out);
            ++it;
        }
    }
}

// Turns an exception into text that two decode paths can be compared by. The kind is part of the
// text, so two different exceptions with one message don't pass as equal. Handlers are tried in
// order, so the general one stands last.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const codec::WireFallback &) {
        return QStringLiteral("fallback");
    } catch (const ApiException &e) {
        // The text ends with a stack trace, which differs by caller.
        const QString what = QString::fromUtf8(e.what());
        // Without a blank line indexOf gives -1, and left(-1) keeps the whole text. Causes are
        // added recursively, as in "ApiException outer <- ApiException inner".
        QString out = QStringLiteral("ApiException ") + what.left(what.indexOf(QStringLiteral("\n\n")));
        if (e.innerException())
            out += QStringLiteral(" <- ") + failureText(e.innerException());
        return out;
    } catch (const std::exception &e) {
        return QString::fromLatin1(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

// An empty value with an empty failure is a result of its own: the decode ran through and found no
// record.
struct Outcome {
    std::any value;
    QString failure; // empty when the decode gave a value or none
};

// Catches everything the decode throws, so a test can run both paths to their end and compare
// them, instead of stopping at the first exception.
template<typename Decode>
Outcome attemptDecode(Decode decode)
{
    Outcome out;
    try {
        out.value = decode();
    } catch (...) {
        out.failure = failureText(std::current_exception());
    }
    return out;
}

// Old and new decode of one answer body, each as the endpoint does it.
template<typename Job>
Outcome endpointDecode(Job job, const HttpResponse &response, bool fastPath)
{
    return attemptDecode([&]() -> std::any {
        if (fastPath)
            endpoint::decodeBodyHere(job, response);
        else
            job.fromText(decodeBodyBytes(response));
        return std::any(job.result);
    });
}

HttpResponse jsonResponse(QByteArray body, QString contentType = QStringLiteral("application/json"))
{
    HttpResponse r;
    r.statusCode = 200;
    r.headers.insert(QStringLiteral("content-type"), std::move(contentType));
    r.bodyBytes = std::move(body);
    return r;
}

// A page of `count` products in the wire format, from the seed's products with fresh ids.
QByteArray productPage(int count)
{
    const Json seed = parseJson(readFile(porlu::test::sandboxSeedDir() + QStringLiteral("/products.json")));
    Json content = Json::array();
    for (int i = 0; i < count; ++i) {
        Json p = seed.at(size_t(i) % seed.size());
        p["id"] = 100000 + i;
        content.push_back(std::move(p));
    }
    Json page = Json::object();
    page["totalElements"] = count;
    page["totalPages"] = 1;
    page["size"] = count;
    page["number"] = 0;
    page["content"] = std::move(content);
    return QByteArray::fromStdString(dumpJson(page));
}

// The coroutine holds just a pointer, so the client must live until the task is done. The
// ProductsApi temporary lasts until the co_await expression ends, and so across the suspension.
// The size of 1000 matches the page the test serves.
QCoro::Task<std::optional<PageProduct>> searchProducts(ApiClient *client)
{
    co_return co_await ProductsApi(*client).searchProducts(ProductSeachParam{.page = 0, .size = 1000});
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs the test of the same name once for
// each row it added. The last test has no such slot and runs once.
class TestWireDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsAgree_data();
    void recordsAgree();
    void answersFailAlike_data();
    void answersFailAlike();
    void largeAnswerOffTheUiThread_data();
    void largeAnswerOffTheUiThread();
    void largeAnswerThroughTheApi();
};

void TestWireDecode::recordsAgree_data()
{
    QTest::addColumn<QList<QByteArray>>("documents");
    QTest::addColumn<bool>("strict");
    const QList<QByteArray> seed = seedDocuments();
    const QList<QByteArray> fixtures = fixtureAnswers();
    // These floors keep the test from passing on nothing, should a folder be wrong or the pattern
    // stop matching.
    QVERIFY(seed.size() >= 10);
    QVERIFY(fixtures.size() >= 200);
    // Plain data must decode without handing anything back to the tree decode.
    QTest::newRow("seed") << seed << true;
    QTest::newRow("fixture answers") << fixtures << true;
    const auto mistyped = [](const QList<QByteArray> &documents) {
        QList<QByteArray> out;
        int counter = 0;
        for (const QByteArray &text : documents) {
            Json value = parseJson(text);
            mistype(value, counter);
            // Written back to text, so that both readers start from the same bytes and not from a
            // tree changed in memory.
            out.append(QByteArray::fromStdString(dumpJson(value)));
        }
        return out;
    };
    QTest::newRow("mistyped seed") << mistyped(seed) << false;
    QTest::newRow("mistyped answers") << mistyped(fixtures) << false;
}

// Tries each registered record type on each distinct object and array, fitting or not, so a type
// also meets data meant for others. The tree decode sets the standard that the view decode is held
// to.
void TestWireDecode::recordsAgree()
{
    QFETCH(QList<QByteArray>, documents);
    QFETCH(bool, strict);
    QList<RecordCodecs> codecs;
    const QStringList names = registeredRecordNames();
    QVERIFY(names.size() > 100);
    // Filled in the order of the names, because the loop below uses one index for both lists. Each
    // registered name must have its codecs, as the lookup's result is dereferenced at once.
    for (const QString &name : names)
        codecs.append(*findRecordCodecs(name));

    int values = 0, failures = 0;
    // Declared outside the loop, so an object already met in an earlier document is skipped as
    // well.
    std::unordered_set<std::string> seen;
    for (const QByteArray &text : documents) {
        const Json tree = parseJson(text);
        const std::optional<WireValue> wire = parseWireJson(text);
        QVERIFY2(wire, text.left(200).constData());
        std::vector<Node> found, nodes;
        collect(tree, *wire, found);
        // Answers repeat one another's objects; each distinct one is decoded once.
        for (const Node &node : found)
            if (seen.insert(dumpJson(*node.tree)).second)
                nodes.push_back(node);
        for (qsizetype r = 0; r < codecs.size(); ++r) {
            const RecordCodecs &c = codecs[r];
            for (const Node &node : nodes) {
                const Outcome old = attemptDecode([&] { return c.fromJson(*node.tree); });
                const Outcome now = attemptDecode([&] { return c.fromWire(node.wire); });
                const auto where = [&] {
                    return (names[r] + QStringLiteral(" from ") + QString::fromStdString(dumpJson(*node.tree)).left(300)
                            + QStringLiteral(": tree ") + old.failure + QStringLiteral(" / view ") + now.failure)
                        .toUtf8();
                };
                // The message is built only for a failure: QVERIFY2 would dump the node for every pair.
                if (!old.failure.isEmpty()) {
                    ++failures;
                    // Where the tree decode fails, any failure of the view will do, "fallback"
                    // included, since the body then goes to the tree decode, which raises the
                    // error. Only a view that gives a value here is wrong; the texts are compared
                    // in answersFailAlike.
                    if (now.failure.isEmpty())
                        QFAIL(where().constData());
                    continue;
                }
                // Mistyped values may be handed back to the tree decode even where that one
                // succeeds. In the plain rows the same fallback goes on to the next check and
                // fails the test.
                if (!strict && now.failure == u"fallback")
                    continue;
                if (!now.failure.isEmpty())
                    QFAIL(where().constData());
                // Presence is compared first, and a mismatch leaves the test, so same() is called
                // only with two values.
                QCOMPARE(now.value.has_value(), old.value.has_value());
                if (old.value.has_value()) {
                    ++values;
                    if (!c.same(old.value, now.value))
                        QFAIL(where().constData());
                }
            }
        }
    }
    // Without these floors the loops could pass having compared hardly anything. The mistyped rows
    // must also have met real failures, or agreement on failing would go untested.
    QVERIFY(values > 1000);
    if (!strict)
        QVERIFY(failures > 100);
}

void TestWireDecode::answersFailAlike_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("decodes");
    const QString json = QStringLiteral("application/json");
    // A product that decodes as it stands, so the rows built with it test the body around it. The
    // row with only an id and a title shows the contrast.
    const QByteArray product = R"({"id":1,"title":"Lamp","description":"d","price":"12.50","stock":1,)"
                               R"("category":"HOME","sellerId":2,"enablePlatformDelivery":true,"status":"ON_SALE",)"
                               R"("reviewCount":0,"viewCount":3,"salesCount":1,"minStock":0,"productType":"PHYSICAL",)"
                               R"("reportCount":0,"tags":"a,b"})";
    QTest::newRow("page") << QByteArray(R"({"totalElements":1,"content":[)" + product + "]}") << json << true;
    QTest::newRow("charset utf-8") << QByteArray(R"({"content":[)" + product + "]}")
                                   << QStringLiteral("text/plain; charset=UTF-8") << true;
    // The byte E9 before a quote is not valid UTF-8, yet this body decodes as text/plain without a
    // charset. A body with broken UTF-8 sent as application/json, further down, must fail, so the
    // content type matters to the outcome.
    QTest::newRow("latin-1 text") << QByteArray("{\"content\":[], \"x\": \"\xe9\"}") << QStringLiteral("text/plain")
                                  << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"content\":[]}") << json << true;
    // Valid on both paths; the test asks that they settle on the same one of the two values,
    // whichever that is.
    QTest::newRow("repeated key") << QByteArray(R"({"totalElements":1,"totalElements":2})") << json << true;
    QTest::newRow("malformed") << QByteArray(R"({"content":[)") << json << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"content":[],})") << json << false;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"content\":[], \"x\": \"\xc3\x28\"}") << json << false;
    QTest::newRow("control character") << QByteArray("{\"x\": \"a\nb\"}") << json << false;
    QTest::newRow("lone surrogate") << QByteArray(R"({"x": "\udc00"})") << json << false;
    // The largest double is about 1.8e308, so this number is well-formed JSON but can't be held.
    QTest::newRow("number beyond a double") << QByteArray(R"({"totalElements": 1e400})") << json << false;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << json << false;
    // An item or a number of the wrong kind doesn't fail the page, whereas an object in place of
    // the content list, two rows on, does.
    QTest::newRow("item not an object") << QByteArray(R"({"content":[5]})") << json << true;
    QTest::newRow("mistyped member") << QByteArray(R"({"totalElements":"many","content":[]})") << json << true;
    QTest::newRow("content that is no list") << QByteArray(R"({"totalElements":1,"content":{}})") << json << false;
    QTest::newRow("required member missing") << QByteArray(R"({"content":[{"id":1,"title":"Lamp"}]})") << json << false;
    QTest::newRow("invalid decimal") << QByteArray(R"({"content":[{"id":1,"price":"Infinity"}]})") << json << false;
    // The outer object counts as one level: with 255 arrays in it the depth is 256, the last that
    // decodes. The next row has 256 arrays, hence 257 levels, and fails.
    QTest::newRow("nesting 256 deep") << QByteArray(R"({"x":)" + QByteArray(255, '[') + QByteArray(255, ']') + "}")
                                      << json << true;
    QTest::newRow("nesting 257 deep") << QByteArray(R"({"x":)" + QByteArray(256, '[') + QByteArray(256, ']') + "}")
                                      << json << false;
    // Beyond the reader's first buffer, so its depth limit is the one it grows with.
    QTest::newRow("deep and large") << QByteArray(R"({"pad":")" + QByteArray(200000, 'a') + R"(","x":)"
                                                  + QByteArray(300, '[') + QByteArray(300, ']') + "}")
                                    << json << false;
}

void TestWireDecode::answersFailAlike()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, contentType);
    QFETCH(bool, decodes);
    const HttpResponse response = jsonResponse(body, contentType);

    const Outcome oldRecord = endpointDecode(endpoint::RecordBodyDecode<PageProduct>("PageProduct"), response, false);
    const Outcome newRecord = endpointDecode(endpoint::RecordBodyDecode<PageProduct>("PageProduct"), response, true);
    // The fast path is run with its own fallback, as an endpoint would run it, so the final errors
    // must match word for word. Comparing the paths before the expectation shows a disagreement
    // between them as such.
    QCOMPARE(newRecord.failure, oldRecord.failure);
    QVERIFY2(oldRecord.failure.isEmpty() == decodes, qPrintable(oldRecord.failure));
    if (decodes) {
        // The stored type is the job's optional record, not the bare record. The pointer form of
        // any_cast gives null for any other type, so a change of the job's result type has to be
        // followed here.
        const auto &a = *std::any_cast<std::optional<PageProduct>>(&oldRecord.value);
        const auto &b = *std::any_cast<std::optional<PageProduct>>(&newRecord.value);
        QCOMPARE(b, a);
        // Equal records must also hash alike, so the hash is checked beside the comparison.
        QCOMPARE(b->hashCode(), a->hashCode());
    }

    // The same body as a list answer fails alike too (mostly as not a list).
    const Outcome oldList = endpointDecode(endpoint::ListBodyDecode<Product>("Product"), response, false);
    const Outcome newList = endpointDecode(endpoint::ListBodyDecode<Product>("Product"), response, true);
    QCOMPARE(newList.failure, oldList.failure);
}

namespace {

// Notes the thread each decode runs on. Asked to fail, it refuses the view (which hands the body to the text
// decode) and then the text, so the failure's way back is seen too.
class ThreadNotingDecode final : public endpoint::BodyDecode
{
public:
    void fromWire(const WireValue &) override
    {
        // Noted before the refusal, so the thread is known for a failing job too.
        wireThread = QThread::currentThread();
        if (fail)
            codec::wireFallback();
    }
    void fromText(const QString &) override
    {
        textThread = QThread::currentThread();
        if (fail)
            throw std::runtime_error("refused on purpose");
    }
    bool fail = false;
    QThread *wireThread = nullptr;
    QThread *textThread = nullptr;
};

// Job and response are taken by value, so the coroutine's frame owns them while it is suspended.
// The test keeps its own share of the job to read the notes afterwards. The thread returned is the
// one the coroutine went on with after the decode.
QCoro::Task<QThread *> decodeAndNoteResumer(std::shared_ptr<endpoint::BodyDecode> job, HttpResponse response)
{
    co_await endpoint::decodeBody(std::move(job), std::move(response));
    co_return QThread::currentThread();
}

} // namespace

void TestWireDecode::largeAnswerOffTheUiThread_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<bool>("onWorker");
    // The type is spelled out because Qt Test wants the exact type of the column, and a plain 1024
    // would be an int. The next two rows pin the bound itself: a body of exactly that size already
    // goes to a worker.
    QTest::newRow("small, here") << qsizetype(1024) << false;
    QTest::newRow("just below the bound, here") << endpoint::kWorkerDecodeBytes - 1 << false;
    QTest::newRow("at the bound, on a worker") << endpoint::kWorkerDecodeBytes << true;
    QTest::newRow("large, on a worker") << 16 * endpoint::kWorkerDecodeBytes << true;
}

void TestWireDecode::largeAnswerOffTheUiThread()
{
    QFETCH(qsizetype, bytes);
    QFETCH(bool, onWorker);
    const QByteArray prefix = R"({"pad":")", suffix = R"("})";
    // Padded to the exact size, since one byte decides at the bound. The prefix takes 8 bytes and
    // the suffix 2, so a size of 1024 gets 1014 letters.
    const QByteArray body = prefix + QByteArray(bytes - prefix.size() - suffix.size(), 'a') + suffix;
    QCOMPARE(body.size(), bytes);

    auto job = std::make_shared<ThreadNotingDecode>();
    const auto resumed = runTask(decodeAndNoteResumer(job, jsonResponse(body)), 30000);
    QVERIFY2(resumed.ok(), qPrintable(resumed.errorText()));
    // Needed before the comparison: a null thread also differs from the current one and would pass
    // for a worker.
    QVERIFY(job->wireThread);
    QCOMPARE(job->wireThread != QThread::currentThread(), onWorker);
    QCOMPARE(*resumed.value, QThread::currentThread());

    // A decode that fails on the worker raises in the awaiting coroutine, on this thread.
    auto failing = std::make_shared<ThreadNotingDecode>();
    failing->fail = true;
    const auto failed = runTask(decodeAndNoteResumer(failing, jsonResponse(body)), 30000);
    QVERIFY(!failed.ok());
    // Only the text decode throws this message, so finding it shows that the refused view led on
    // to the text, and that the error came through to the awaiting side.
    QVERIFY2(failed.errorText().contains(u"refused on purpose"), qPrintable(failed.errorText()));
    // The fallback stays on the thread that refused the view, so a large body's slower text decode
    // doesn't land on the UI thread either.
    QCOMPARE(failing->textThread, failing->wireThread);
    QCOMPARE(failing->wireThread != QThread::currentThread(), onWorker);
}

void TestWireDecode::largeAnswerThroughTheApi()
{
    FakeMarketplaceServer server;
    const QByteArray body = productPage(1000);
    // Makes sure the answer is large enough to be decoded on a worker; if the seed's products
    // shrank, the test would otherwise quietly cover the other path.
    QVERIFY(body.size() >= 16 * endpoint::kWorkerDecodeBytes);
    server.onJson("POST", "/api/products/search", body);
    ApiClient client(server.baseUrl() + QStringLiteral("/api"));

    const auto outcome = runTask(searchProducts(&client), 30000);
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
    QVERIFY(outcome.value);
    const std::optional<PageProduct> &page = *outcome.value;
    // Two layers are checked: the task gave a value, and that value, itself an optional, holds a
    // page.
    QVERIFY(page);
    QCOMPARE(page->content.size(), qsizetype(1000));
    // The last of 1000 products has the id 100000 + 999, so the order and the end of the list came
    // through.
    QCOMPARE(page->content.last().id, qint64(100999));
    // The records are the ones the tree decode gives.
    QCOMPARE(*page, *PageProduct::fromJson(parseJson(body)));
}

// The tests run on the thread of main, which stands for the UI thread throughout. The moc output
// is included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestWireDecode)
#include "tst_wire_decode.moc"
