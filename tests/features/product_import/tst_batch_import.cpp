// Creating the reviewed list on the server in batches of 50, in both forms, against the fake marketplace over
// loopback: progress calls, a refused batch (sent again product by product, so that only the refused ones
// fail), an answer without a body and one that creates fewer products (both count what the answer does not
// hold as failed), and why a product failed, in the user's words.
#include "features/product_import/services/batch_import.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "wire_fixtures.h"

#include <QTest>

#include <memory>

using namespace porlu::features::product_import;
using porlu::api::Json;
using porlu::api::ProductCreateParam;
using porlu::http::HttpReply;

namespace {

// The path is used both to queue replies and to filter the recorded requests in sentBatches(), so
// the two must stay the same text.
const QByteArray kBatchPath = "/products/batch-create";
// The message inside this body is what failed products are expected to carry as their error. The
// rows for a refused batch and for a server error both look for "title missing".
const QString kRefusal = u"{\"code\":\"BAD_REQUEST\",\"message\":\"title missing\"}"_qs;
const QString kPriceRefusal = u"{\"code\":\"BAD_REQUEST\",\"message\":\"A price above 0 is needed\"}"_qs;
// The product of a batch, from 0, that the server refuses alone in the "-3" rows.
constexpr int kRefusedAlone = 2;

// Titles count from 1 across the whole list, so a title tells which batch a product falls in: with
// batches of 50, the second batch holds Item 51 to Item 100. The expected titles in the rows
// depend on this numbering.
QList<ProductCreateParam> products(int count)
{
    QList<ProductCreateParam> list;
    for (int i = 1; i <= count; ++i) {
        ProductCreateParam record;
        record.title = u"Item %1"_qs.arg(i);
        record.price = 10.0;
        record.stock = 1;
        list.append(record);
    }
    return list;
}

// Answers with a JSON array of the given length. The titles sent by the client are not copied into
// it, so the rows built on it check how many products came back;
// anAnswerNamingItsProductsMatchesThemByTitle() sets the titles itself.
HttpReply createdProducts(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(porlu::test::ProductWire(7000 + i).json());
    return HttpReply{200, QByteArray::fromStdString(list.dump())};
}

} // namespace

// Each row scripts the fake server's replies first, runs the import to its end, and then compares
// three things: the result, the progress calls and the requests that the server recorded.
class BatchImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<porlu::test::FakeMarketplaceServer> m_server;
    // The client is built from the server's base URL and the products API from the client, so they
    // are created in this order and released in the reverse one.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::ProductsApi> m_products;

    // The batch sizes the server received, in order.
    QList<int> sentBatches() const
    {
        QList<int> sizes;
        // The size of a batch is read from the request body, which is a JSON array with one entry
        // per product. Requests to another path or with another method are left out.
        for (const auto &request : m_server->requests()) {
            if (request.path == kBatchPath && request.method == "POST")
                sizes.append(int(porlu::api::parseJson(request.body).size()));
        }
        return sizes;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row, so no row sees the requests or queued replies of
    // the one before.
    void init()
    {
        m_server = std::make_unique<porlu::test::FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        m_products = std::make_unique<porlu::api::ProductsApi>(*m_client);
    }
    void cleanup()
    {
        // The API object was built on the client, so it goes first, and the server goes last.
        m_products.reset();
        m_client.reset();
        m_server.reset();
    }

    void importsInBatches_data()
    {
        QTest::addColumn<int>("count");
        // Per batch: products answered; -1 refused with 400, and each product again alone; -2 answered with 204;
        // -3 refused with 400, and then each product alone created but the third, refused again.
        QTest::addColumn<QList<int>>("replies");
        QTest::addColumn<int>("created");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QStringList>("narrowProgress");
        QTest::addColumn<QStringList>("desktopProgress");
        QTest::addColumn<QStringList>("failedSpan"); // the first and last failed product, and why
        // The expected wording comes from the same catalogue the import uses, so the rows hold
        // whatever language is active.
        const auto &l = porlu::l10n::catalogue();
        // An empty list makes no batch at all: no request, no progress call, and still a
        // successful result with zero counts.
        QTest::newRow("0 products") << 0 << QList<int>{} << 0 << 0 << QStringList() << QStringList() << QStringList();
        // The narrow form reports batch/batches/products so far, the desktop form products so
        // far/total. One full batch therefore gives 1/1/50 and 50/50.
        QTest::newRow("50 products") << 50 << QList<int>{50} << 50 << 0 << QStringList{u"1/1/50"_qs}
                                     << QStringList{u"50/50"_qs} << QStringList();
        // 120 products split into 50, 50 and 20. The last progress call ends at 120 and not at
        // 150, because the end is cut to the real count.
        QTest::newRow("120 products") << 120 << QList<int>{50, 50, 20} << 120 << 0
                                      << QStringList{u"1/3/50"_qs, u"2/3/100"_qs, u"3/3/120"_qs}
                                      << QStringList{u"50/120"_qs, u"100/120"_qs, u"120/120"_qs} << QStringList();
        // The middle batch is refused, and so is each of its products alone: 50 + 20 = 70 are
        // created and Items 51 to 100 fail. Progress still has one call per batch, since the
        // single sends report nothing.
        QTest::newRow("the second of three refused")
            << 120 << QList<int>{50, -1, 20} << 70 << 50 << QStringList{u"1/3/50"_qs, u"2/3/100"_qs, u"3/3/120"_qs}
            << QStringList{u"50/120"_qs, u"100/120"_qs, u"120/120"_qs}
            << QStringList{u"Item 51"_qs, u"Item 100"_qs, u"title missing"_qs};
        // Index 2 within the second batch is Item 50 + 2 + 1 = 53. The other 49 go through alone,
        // so 50 + 49 + 20 = 119 are created, and the error is the one from the single send, not
        // from the refused batch.
        QTest::newRow("one product with a wrong price in the second batch")
            << 120 << QList<int>{50, -3, 20} << 119 << 1 << QStringList{u"1/3/50"_qs, u"2/3/100"_qs, u"3/3/120"_qs}
            << QStringList{u"50/120"_qs, u"100/120"_qs, u"120/120"_qs}
            << QStringList{u"Item 53"_qs, u"Item 53"_qs, u"A price above 0 is needed"_qs};
        // A -4 stands for status 500. One request of 50 is expected and no single sends, unlike
        // after a 400, while the message in the body still reaches the failed products.
        QTest::newRow("a server error is not sent again")
            << 50 << QList<int>{-4} << 0 << 50 << QStringList{u"1/1/50"_qs} << QStringList{u"50/50"_qs}
            << QStringList{u"Item 1"_qs, u"Item 50"_qs, u"title missing"_qs};
        QTest::newRow("an answer without a body")
            << 50 << QList<int>{-2} << 0 << 50 << QStringList{u"1/1/50"_qs} << QStringList{u"50/50"_qs}
            << QStringList{u"Item 1"_qs, u"Item 50"_qs, l.productImportNotConfirmed()};
        // The 48 products in the answer account for the first 48 sent, which leaves Items 49 and
        // 50 as not confirmed.
        QTest::newRow("48 answered for 50")
            << 50 << QList<int>{48} << 48 << 2 << QStringList{u"1/1/50"_qs} << QStringList{u"50/50"_qs}
            << QStringList{u"Item 49"_qs, u"Item 50"_qs, l.productImportNotConfirmed()};
    }
    void importsInBatches()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, replies);
        QFETCH(int, created);
        QFETCH(int, failed);
        QFETCH(QStringList, narrowProgress);
        QFETCH(QStringList, desktopProgress);
        QFETCH(QStringList, failedSpan);

        // Both forms of the import run against the same script, so the queued replies and the
        // recorded requests are cleared before each.
        for (bool narrow : {true, false}) {
            m_server->clearReplies();
            m_server->clearRequests();
            QList<int> expectedBatches;
            for (qsizetype batch = 0; batch < replies.size(); ++batch) {
                const int reply = replies.at(batch);
                // The last batch takes what is left: for 120 products, batch 2 has min(50, 120 -
                // 100) = 20.
                const int size = std::min(kImportBatchSize, count - int(batch) * kImportBatchSize);
                expectedBatches.append(size);
                if (reply == -1 || reply == -3) {
                    m_server->enqueue("POST", kBatchPath, HttpReply{400, kRefusal.toUtf8()});
                    // The single sends are queued and expected directly after their refused batch
                    // and before the next one. For the row with -1 in the middle the sizes are 50,
                    // 50, then fifty times 1, then 20.
                    for (int alone = 0; alone < size; ++alone) {
                        expectedBatches.append(1);
                        if (reply == -1)
                            m_server->enqueue("POST", kBatchPath, HttpReply{400, kRefusal.toUtf8()});
                        else if (alone == kRefusedAlone)
                            m_server->enqueue("POST", kBatchPath, HttpReply{400, kPriceRefusal.toUtf8()});
                        else
                            m_server->enqueue("POST", kBatchPath, createdProducts(1));
                    }
                } else if (reply == -2) {
                    m_server->enqueue("POST", kBatchPath, HttpReply{204, {}, {}});
                } else if (reply == -4) {
                    m_server->enqueue("POST", kBatchPath, HttpReply{500, kRefusal.toUtf8()});
                } else {
                    m_server->enqueue("POST", kBatchPath, createdProducts(reply));
                }
            }
            // The list is shared with the progress callback, which holds its own reference and so
            // does not depend on this scope.
            auto progress = std::make_shared<QStringList>();
            porlu::test::TaskOutcome<ProductImportResult> outcome;
            if (narrow) {
                outcome = porlu::test::runTask(
                    batchImportProducts(*m_products, products(count), [progress](int batch, int batches, int end) {
                        progress->append(u"%1/%2/%3"_qs.arg(batch).arg(batches).arg(end));
                    }));
            } else {
                // The desktop form takes a creator function in place of the API object. The plain
                // pointer stays valid because m_products is released only in cleanup().
                porlu::api::ProductsApi *api = m_products.get();
                outcome = porlu::test::runTask(batchImportProducts(
                    products(count),
                    [api](QList<ProductCreateParam> batch) { return api->batchCreateProducts(std::move(batch)); },
                    [progress](int handedOver, int total) {
                        progress->append(u"%1/%2"_qs.arg(handedOver).arg(total));
                    }));
            }
            // Refused products do not make the task fail. They are reported inside the result, so
            // the task has to succeed in every row.
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            const ProductImportResult &result = *outcome.value;
            QCOMPARE(result.totalCount, count);
            QCOMPARE(result.successCount, created);
            QCOMPARE(result.failedCount, failed);
            QCOMPARE(result.failedProducts.size(), failed);
            QCOMPARE(*progress, narrow ? narrowProgress : desktopProgress);
            QCOMPARE(sentBatches(), expectedBatches);
            // Rows without failures have an empty failedSpan, and neither list may be read at its
            // first entry then.
            if (failed > 0) {
                // Every failed product, in order, with why in words.
                QCOMPARE(result.failedProducts.first().title, failedSpan.at(0));
                QCOMPARE(result.failedProducts.last().title, failedSpan.at(1));
                for (const FailedProduct &product : result.failedProducts)
                    QCOMPARE(product.error, failedSpan.at(2));
            }
        }
    }

    // 60 products make two batches, 50 and 10. A count of 60 failures shows that the import goes
    // on after the first batch fails and adds up both.
    void anUnreachableServerFailsEveryBatch()
    {
        m_server->stopListening();
        const auto outcome = porlu::test::runTask(
            batchImportProducts(*m_products, products(60), std::function<void(int, int, int)>()), 20000);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->successCount, 0);
        QCOMPARE(outcome.value->failedCount, 60);
        // No answer came: the entries say so, not that the server refused them.
        QCOMPARE(outcome.value->failedProducts.first().error, porlu::l10n::catalogue().failureServerUnreachable());
    }

    // An empty creator function must not be called. The import still finishes normally and marks
    // all three products as failed with the general batch message.
    void aMissingCreatorFailsEveryBatch()
    {
        const auto outcome = porlu::test::runTask(batchImportProducts(products(3), ProductBatchCreator(), nullptr));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->failedCount, 3);
        QCOMPARE(outcome.value->failedProducts.at(1).error, porlu::l10n::catalogue().productImportBatchFailed());
    }

    void anAnswerNamingItsProductsMatchesThemByTitle()
    {
        // The server created the first and third of three: the second is the one not confirmed.
        Json list = Json::array();
        // The titles sent were Item 1 to Item 3, and the answer repeats the first and third.
        // Counting by position alone would report Item 3 as failed; matching by title finds Item
        // 2.
        for (int i : {1, 3}) {
            Json product = porlu::test::ProductWire(7000 + i).json();
            product["title"] = u"Item %1"_qs.arg(i).toStdString();
            list.push_back(product);
        }
        m_server->enqueue("POST", kBatchPath, HttpReply{200, QByteArray::fromStdString(list.dump())});
        const auto outcome =
            porlu::test::runTask(batchImportProducts(*m_products, products(3), std::function<void(int, int, int)>()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->successCount, 2);
        QCOMPARE(outcome.value->failedCount, 1);
        QCOMPARE(outcome.value->failedProducts.first().title, u"Item 2"_qs);
    }
};

// The tests need an event loop for the loopback connections but no window system.
QTEST_GUILESS_MAIN(BatchImportTest)
#include "tst_batch_import.moc"
