// The sandbox's seller products over loopback HTTP: a seller creates a product, which GET /products/{id} and
// the search then find with the picture it uploaded, and changes it; another seller's product, a buyer, a
// missing sign-in, a picture the sandbox does not serve and a product without a title or price are refused;
// each change reaches the seller's event stream. A batch creates all its products or, refused, none. The store
// search lists the seller's own products in every status by status and keyword, paging from 0, and a delete
// marks one deleted and answers its envelope.
#include "sandbox_test_support.h"

#include "features/product_import/domain/template_executor.h"
#include "features/product_import/domain/template_storage.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/config/service_settings.h"

#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"
#include "porlu/api/model/product.h"

#include "coro_test.h"

#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// The id of the account that signIn("seller") signs in. It builds the stream address and is
// compared with every sellerId the tests read, so it has to match the seed.
constexpr qint64 kSandboxSellerProductsSellerId = 1002;

// One account's open event stream and everything it has received.
struct SandboxSellerProductsEventStream {
    // A QPointer turns null when the reply is deleted, which lets cleanup() test it before
    // touching it.
    QPointer<QNetworkReply> reply;
    // Bytes are appended as they arrive and nothing is taken out, so a count covers all events
    // since the stream was opened.
    QByteArray received;

    // The frames of that type naming the product.
    int count(const QByteArray &type, qint64 productId) const
    {
        // Frames end at a blank line. With "\n\n" at byte 18, the first frame is bytes 0 to 17 and
        // the next one starts at 20.
        int found = 0;
        for (qsizetype start = 0; start < received.size();) {
            qsizetype end = received.indexOf("\n\n", start);
            // A last frame whose blank line has not arrived yet is still looked at. The next start
            // then lies past the end of the buffer and the loop stops.
            if (end < 0)
                end = received.size();
            const QByteArray frame = received.mid(start, end - start);
            // The newline after the type stops a type from matching a longer one that begins with
            // it. The id is searched for as an unquoted number right after the colon, so the
            // frame's JSON has to be compact.
            if (frame.contains("event: " + type + "\n")
                && frame.contains("\"productId\":" + QByteArray::number(productId)))
                ++found;
            start = end + 2;
        }
        return found;
    }
};

// A seed that cannot be opened or parsed gives an empty array instead of an error. The store
// search test notices, because it requires its expected count to be above 0.
Json sellerProductsSeed()
{
    QFile file(porlu::test::sandboxSeedDir() + u"/products.json"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return Json::array();
    return porlu::api::tryParseJson(file.readAll()).value_or(Json::array());
}

QByteArray wire(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Strings come back without JSON quotes, so ON_SALE compares equal to the plain text; dump() alone
// would keep the quotes. Any other value gives its JSON text: 5 gives "5", null gives "null".
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// A new product as the seller's page sends it.
Json newProduct(const Json &images = Json::array())
{
    // This body is accepted as it stands, even with no picture. The refusal tests change or erase
    // a single field of it, so the refusal can only come from that field. Making any field here
    // invalid would break created() and every test that leans on it.
    return Json{{"title", "Oolong tea"},
                {"description", "High mountain, spring picking"},
                {"price", 450},
                {"currency", "TWD"},
                {"stock", 30},
                {"category", "FOOD"},
                {"imageUrls", images},
                {"enablePlatformDelivery", false},
                {"skus", Json::array({"TEA-50G"})},
                {"tags", "tea,oolong"},
                {"shippingPreparationHours", 6},
                {"estimatedDeliveryDays", 1},
                {"pickupServiceTypes", Json::array({"HOME_DELIVERY", "SEVEN_ELEVEN"})},
                {"pickupServiceTypeFees", Json{{"HOME_DELIVERY", 120}, {"SEVEN_ELEVEN", 60}}},
                {"productType", "PHYSICAL"}};
}

} // namespace

// Qt Test runs each private slot that takes no arguments, once for each row of its _data partner
// if it has one. QVERIFY and QCOMPARE leave only the function they stand in, so the helpers report
// failure through null, an empty string or 0, and the test checks that itself.
class SandboxSellerProductsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QNetworkAccessManager m_nam;
    // The seller's stream, opened anew for each test, so its event counts start from nothing.
    std::unique_ptr<SandboxSellerProductsEventStream> m_sellerStream;
    // The seller's access token, renewed by init() for each test.
    QString m_seller;
    // Lives as long as the test object and is removed with it; each upload writes over the same
    // tea.png.
    QTemporaryDir m_dir;

    // Returns only once the login event has come through, so the stream is known to be connected
    // before a test causes its first event. If the wait runs out, the result is null.
    std::unique_ptr<SandboxSellerProductsEventStream> openStream(qint64 userId, const QString &token)
    {
        auto stream = std::make_unique<SandboxSellerProductsEventStream>();
        // Both %1 markers are filled by the single arg() call: user 1002 connects as
        // user_1002_desk-1002.
        QNetworkRequest request(
            QUrl(m_session.origin() + u"/api/sse/connect/user_%1_desk-%1"_qs.arg(QString::number(userId))));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // Zero means no transfer timeout. The stream is silent between events, and a timeout would
        // abort it during such a pause.
        request.setTransferTimeout(0);
        stream->reply = m_nam.get(request);
        // The handler needs a pointer that stays valid when the unique_ptr is moved out to the
        // caller. The struct itself does not move, but it must not be freed while the reply can
        // still deliver data.
        SandboxSellerProductsEventStream *raw = stream.get();
        connect(stream->reply, &QNetworkReply::readyRead, this, [raw] { raw->received += raw->reply->readAll(); });
        if (!porlu::test::waitFor([raw] { return raw->received.contains("event: USER_LOGIN\n"); }))
            return nullptr;
        return stream;
    }

    // A picture uploaded as the seller; its address as the sandbox serves it.
    QString uploadPicture()
    {
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = m_dir.filePath(u"tea.png"_qs);
        if (!picture.save(path, "PNG"))
            return QString();
        // The upload goes through the application's own API client instead of m_session.call(), so
        // this client's base address has to include /api.
        porlu::api::ApiClient client(m_session.origin() + u"/api"_qs);
        porlu::api::FileUploadApi uploads(client);
        uploads.setAccessToken(m_seller);
        const auto outcome = porlu::test::runTask(
            uploads.uploadFile({.file = path, .businessType = u"product"_qs, .tags = u"product"_qs, .isPublic = true}));
        // ok() is checked first because value is dereferenced right after it; the answer then
        // carries its own isSuccess flag, which can be false as well.
        if (!outcome.ok() || !outcome.value->isSuccess)
            return QString();
        return outcome.value->presignedUrl.value_or(QString());
    }

    // Hands back the answer whatever its status, so the same helper serves accepted and refused
    // requests. An empty token stands for a missing sign-in.
    SandboxAnswer create(const Json &body, const QString &token)
    {
        return m_session.call("POST", u"/api/products/create"_qs, wire(body), token);
    }

    // The body needs the id and only the fields to change. The tests send the id as a string, and
    // the new title under "name".
    SandboxAnswer update(const Json &body, const QString &token)
    {
        return m_session.call("POST", u"/api/products/update"_qs, wire(body), token);
    }

    // A product the seller has just created; its id, or 0.
    qint64 created()
    {
        // Only a 200 answer is parsed. Each successful call also puts one PRODUCT_CREATED event on
        // the seller's stream, which several tests use as a marker after a refused request.
        const SandboxAnswer answer = create(newProduct(), m_seller);
        const std::optional<porlu::api::Product> product =
            answer.status == 200 ? porlu::api::Product::fromJson(answer.json()) : std::nullopt;
        return product ? product->id : 0;
    }

    // A product of another seller in the seed.
    qint64 othersProduct()
    {
        // This search covers all sellers, unlike the store search, and its pages count from 1.
        // Only the first 100 results are looked at; 0 means that none of them belongs to someone
        // else.
        const SandboxAnswer answer =
            m_session.call("POST", u"/api/products/search"_qs, R"({"page":1,"size":100})", m_seller);
        for (const Json &product : answer.json().value("content", Json::array())) {
            if (product.value("sellerId", qint64(0)) != kSandboxSellerProductsSellerId)
                return product.value("id", qint64(0));
        }
        return 0;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The order matters: signing
    // in needs the running session, and opening the stream needs the token.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_seller = m_session.signIn("seller");
        QVERIFY(!m_seller.isEmpty());
        m_sellerStream = openStream(kSandboxSellerProductsSellerId, m_seller);
        QVERIFY(m_sellerStream);
    }

    void cleanup()
    {
        // The stream is null if init() failed before or while opening it. The reply is aborted
        // before the struct is freed because its readyRead handler writes into that struct, and
        // the session is stopped last, when no stream is open any more.
        if (m_sellerStream && m_sellerStream->reply) {
            m_sellerStream->reply->abort();
            m_sellerStream->reply->deleteLater();
        }
        m_sellerStream.reset();
        m_session.stop();
    }

    void aCreatedProductIsFoundByIdAndBySearch()
    {
        const QString picture = uploadPicture();
        QVERIFY(!picture.isEmpty());
        // The picture is sent exactly as the upload returned it, and the comparisons below expect
        // the same text back, not a rewritten address.
        const SandboxAnswer answer = create(newProduct(Json::array({picture.toStdString()})), m_seller);
        QCOMPARE(answer.status, 200);
        const std::optional<porlu::api::Product> product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QVERIFY(product->id > 0);
        QCOMPARE(product->sellerId, kSandboxSellerProductsSellerId);
        QCOMPARE(product->title, u"Oolong tea"_qs);
        QCOMPARE(product->status.wireText(), u"ON_SALE"_qs);
        QCOMPARE(product->category.wireText(), u"FOOD"_qs);
        QCOMPARE(product->imageUrls.items(), QStringList{picture});
        QCOMPARE(product->tags.value_or(QString()), u"tea,oolong"_qs);
        // The event travels on another connection than the answer and may arrive later.
        // QTRY_COMPARE keeps the event loop running while it retries, which is what lets readyRead
        // fill the buffer.
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_CREATED", product->id), 1);

        const SandboxAnswer byId = m_session.call("GET", u"/api/products/%1"_qs.arg(product->id), {}, m_seller);
        QCOMPARE(byId.status, 200);
        const std::optional<porlu::api::Product> found = porlu::api::Product::fromJson(byId.json());
        QVERIFY(found);
        QCOMPARE(found->title, u"Oolong tea"_qs);
        QCOMPARE(found->imageUrls.items(), QStringList{picture});
        // call() takes a path below the session's origin, so scheme and host are cut off the
        // address. No token is passed: the picture is served without a sign-in.
        QCOMPARE(m_session.call("GET", QUrl(picture).path()).status, 200);

        const SandboxAnswer search = m_session.call("POST", u"/api/products/search"_qs,
                                                    R"({"keyword":"Oolong tea","page":1,"size":20})", m_seller);
        QCOMPARE(search.status, 200);
        // The search may return other products too, so one match anywhere on the page is enough.
        bool listed = false;
        for (const Json &item : search.json().value("content", Json::array()))
            listed = listed || item.value("id", qint64(0)) == product->id;
        QVERIFY(listed);

        // Another new product gets another id.
        const qint64 second = created();
        QVERIFY(second > product->id);
    }

    void aBatchCreatesTheSellersProducts()
    {
        Json second = newProduct();
        second["title"] = "Green tea";
        // A price with a fraction shows that decimals survive the way through the sandbox; the
        // check below expects 12.5 back.
        second["price"] = 12.5;
        const SandboxAnswer answer = m_session.call("POST", u"/api/products/batch-create"_qs,
                                                    wire(Json::array({newProduct(), second})), m_seller);
        QCOMPARE(answer.status, 200);
        const QList<porlu::api::Product> products = porlu::api::Product::listFromJson(answer.json());
        QCOMPARE(products.size(), 2);
        // The answer keeps the order of the request: ids rise with the position, and index 1 is
        // the green tea.
        QVERIFY(products.at(1).id > products.at(0).id);
        for (const porlu::api::Product &product : products) {
            const SandboxAnswer byId = m_session.call("GET", u"/api/products/%1"_qs.arg(product.id), {}, m_seller);
            QCOMPARE(byId.status, 200);
            const std::optional<porlu::api::Product> found = porlu::api::Product::fromJson(byId.json());
            QVERIFY(found);
            QCOMPARE(found->sellerId, kSandboxSellerProductsSellerId);
            QCOMPARE(found->title, product.title);
            // The stream gets one event for each product of the batch, not one for the batch as a
            // whole.
            QTRY_COMPARE(m_sellerStream->count("PRODUCT_CREATED", product.id), 1);
        }
        QCOMPARE(products.at(1).title, u"Green tea"_qs);
        QCOMPARE(products.at(1).price.toDouble(), 12.5);
        // A buyer lists nothing.
        const QString buyer = m_session.signIn("buyer");
        // The body would be accepted from a seller, so the 403 comes from the account alone.
        QCOMPARE(
            m_session.call("POST", u"/api/products/batch-create"_qs, wire(Json::array({newProduct()})), buyer).status,
            403);
    }

    // The demo run's sample product file, converted by the built-in converter with the sandbox as the retailer's
    // address (as the demo run sets it), is created whole in one batch with the sandbox's own pictures.
    void theSampleImportFileIsCreatedWhole()
    {
        using namespace porlu::features::product_import;
        QFile sample(porlu::test::sandboxSeedDir() + u"/../samples/import_products.json"_qs);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(sample.readAll());
        // This is a static setting shared by the whole process, and it has to be in place before
        // the template runs.
        porlu::config::ServiceSettings::setRetailerWebUrl(m_session.origin());
        Template builtIn;
        builtIn.id = ExampleTemplates::kCostcoTemplateId;
        builtIn.code = *porlu::test::runTask(ExampleTemplates::costcoTemplate()).value;
        const auto converted = porlu::test::runTask(TemplateExecutor::execute(
            builtIn, text, Json{{"exchangeRate", 1.0}, {"profitMargin", 0.0}}, porlu::l10n::catalogue()));
        // The setting is cleared before the next QVERIFY. A failing check returns from the
        // function at once and would otherwise leave this session's address behind for the tests
        // that follow.
        porlu::config::ServiceSettings::setRetailerWebUrl(std::nullopt);
        QVERIFY(converted.value);
        // The sample file has to yield exactly 30 records. Adding or removing one there means
        // changing this number and the one below.
        QCOMPARE(converted.value->size(), 30);
        Json batch = Json::array();
        for (const porlu::api::ProductCreateParam &record : *converted.value)
            batch.push_back(record.toJson());
        const SandboxAnswer answer = m_session.call("POST", u"/api/products/batch-create"_qs, wire(batch), m_seller);
        QCOMPARE(answer.status, 200);
        const QList<porlu::api::Product> products = porlu::api::Product::listFromJson(answer.json());
        QCOMPARE(products.size(), 30);
        for (const porlu::api::Product &product : products) {
            QCOMPARE(product.sellerId, kSandboxSellerProductsSellerId);
            QCOMPARE(product.imageUrls.size(), 1);
            QVERIFY2(product.imageUrls.items().first().contains(u"/images/products/"_qs),
                     qPrintable(product.imageUrls.items().first()));
        }
    }

    void aRefusedBatchCreatesNothing_data()
    {
        // The column holds finished bytes, not Json, so a row can send any body. In the first row
        // a valid record comes before the bad one, in the second after it; neither may be kept.
        QTest::addColumn<QByteArray>("body");
        Json untitled = newProduct();
        untitled.erase("title");
        Json priceless = newProduct();
        priceless.erase("price");
        QTest::newRow("a record without a title") << wire(Json::array({newProduct(), untitled}));
        QTest::newRow("a record without a price") << wire(Json::array({priceless, newProduct()}));
        QTest::newRow("a record that is not an object") << wire(Json::array({newProduct(), 5}));
        // The object is a valid product for the single create, but here it is refused because it
        // is not wrapped in an array.
        QTest::newRow("not a list") << wire(newProduct());
    }
    void aRefusedBatchCreatesNothing()
    {
        QFETCH(QByteArray, body);
        const SandboxAnswer answer = m_session.call("POST", u"/api/products/batch-create"_qs, body, m_seller);
        QCOMPARE(answer.status, 400);
        QVERIFY(!answer.code().isEmpty());
        // The next product is the only one the stream tells of, and takes the id the batch would have used.
        const qint64 next = created();
        QVERIFY(next > 0);
        // The new product serves as a marker. Events arrive in order, so once its event is here,
        // one from the refused batch would be too, and the total on the next line would be 2
        // instead of 1.
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_CREATED", next), 1);
        QCOMPARE(m_sellerStream->received.count("event: PRODUCT_CREATED\n"), 1);
        // If next is 51, nothing may exist under 52: the batch has left no product behind at the
        // following id.
        QCOMPARE(m_session.call("GET", u"/api/products/%1"_qs.arg(next + 1), {}, m_seller).status, 404);
    }

    void theSellerChangesItsProduct()
    {
        const qint64 id = created();
        QVERIFY(id > 0);
        // The request says "name" where the answer says "title". Tags are left out on purpose, to
        // be checked as unchanged below.
        const Json change{{"id", QString::number(id).toStdString()},
                          {"name", "Oolong tea, 100 g"},
                          {"price", 520},
                          {"currency", "TWD"},
                          {"stock", 12},
                          {"status", "OFF_SALE"},
                          {"imageUrls", Json::array()},
                          {"skus", Json::array({"TEA-100G"})}};
        const SandboxAnswer answer = update(change, m_seller);
        QCOMPARE(answer.status, 200);
        const std::optional<porlu::api::Product> product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QCOMPARE(product->id, id);
        QCOMPARE(product->title, u"Oolong tea, 100 g"_qs);
        QCOMPARE(product->price.toDouble(), 520.0);
        QCOMPARE(product->stock, 12);
        QCOMPARE(product->status.wireText(), u"OFF_SALE"_qs);
        QCOMPARE(product->skus.items(), QStringList{u"TEA-100G"_qs});
        // What the update leaves out stays.
        QCOMPARE(product->tags.value_or(QString()), u"tea,oolong"_qs);
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_UPDATED", id), 1);

        // A second read shows that the change was stored and not merely echoed in the update's
        // answer.
        const SandboxAnswer byId = m_session.call("GET", u"/api/products/%1"_qs.arg(id), {}, m_seller);
        QCOMPARE(textOf(byId.json()["title"]), u"Oolong tea, 100 g"_qs);
        QCOMPARE(textOf(byId.json()["status"]), u"OFF_SALE"_qs);
    }

    void anotherSellersProductIsRefused()
    {
        const qint64 foreign = othersProduct();
        QVERIFY(foreign > 0);
        // The title is read before the attempt, so the test needs no knowledge of what the seed
        // holds.
        const SandboxAnswer before = m_session.call("GET", u"/api/products/%1"_qs.arg(foreign), {}, m_seller);
        const SandboxAnswer answer =
            update(Json{{"id", QString::number(foreign).toStdString()}, {"name", "Mine now"}, {"price", 1}}, m_seller);
        QCOMPARE(answer.status, 403);
        QCOMPARE(answer.code(), u"FORBIDDEN"_qs);
        const SandboxAnswer after = m_session.call("GET", u"/api/products/%1"_qs.arg(foreign), {}, m_seller);
        QCOMPARE(textOf(after.json()["title"]), textOf(before.json()["title"]));
        // The stream keeps its order: once the seller's own change has come through, a refused one would have.
        const qint64 own = created();
        QVERIFY(own > 0);
        QCOMPARE(update(Json{{"id", QString::number(own).toStdString()}, {"name", "Own change"}}, m_seller).status,
                 200);
        // The wait is for the seller's own change; after it, the count for the foreign product can
        // be read at once without waiting.
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_UPDATED", own), 1);
        QCOMPARE(m_sellerStream->count("PRODUCT_UPDATED", foreign), 0);

        // So is a product of seller2's that the seller created.
        const QString other = m_session.signIn("seller2");
        // An empty token would mean a missing sign-in and not a foreign seller, so the sign-in is
        // checked first.
        QVERIFY(!other.isEmpty());
        const qint64 mine = created();
        QCOMPARE(update(Json{{"id", QString::number(mine).toStdString()}, {"name", "Taken"}}, other).status, 403);
        // An id that no product has answers 404, which sets it apart from the 403 for a product
        // that exists but belongs to someone else.
        QCOMPARE(update(Json{{"id", "999999"}, {"name", "Nobody's"}}, m_seller).status, 404);
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        Json untitled = newProduct();
        // A title of blanks only counts as no title.
        untitled["title"] = "  ";
        Json free = newProduct();
        // A price of 0 is refused like a missing one; the batch rows cover the case where the
        // field is absent.
        free["price"] = 0;
        Json unknown = newProduct();
        unknown["category"] = "SPACESHIPS";
        const QByteArray outside = wire(newProduct(Json::array({"https://elsewhere.example/tea.png"})));
        // The path has the form of an uploaded picture, but this session has uploaded nothing, so
        // the form alone is not enough.
        const QByteArray notUploaded = wire(newProduct(Json::array({"/images/uploads/1002-999.png"})));
        QTest::newRow("no sign-in") << QByteArray() << wire(newProduct()) << 401;
        QTest::newRow("a buyer") << QByteArray("buyer") << wire(newProduct()) << 403;
        QTest::newRow("no title") << QByteArray("seller") << wire(untitled) << 400;
        QTest::newRow("no price") << QByteArray("seller") << wire(free) << 400;
        QTest::newRow("an unknown category") << QByteArray("seller") << wire(unknown) << 400;
        QTest::newRow("a picture from elsewhere") << QByteArray("seller") << outside << 400;
        QTest::newRow("a picture never uploaded") << QByteArray("seller") << notUploaded << 400;
        QTest::newRow("not JSON") << QByteArray("seller") << QByteArray("{\"title\":") << 400;
    }
    void refusedRequests()
    {
        QFETCH(QByteArray, account);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // A row without an account keeps the token empty, which sends the request without a
        // sign-in.
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        const SandboxAnswer answer = m_session.call("POST", u"/api/products/create"_qs, body, token);
        QCOMPARE(answer.status, status);
        // A refused create is kept nowhere and told to nobody: the next one is the only one on the stream.
        const qint64 next = created();
        QVERIFY(next > 0);
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_CREATED", next), 1);
        QCOMPARE(m_sellerStream->received.count("event: PRODUCT_CREATED\n"), 1);
    }

    // The seller's own products of the seed in one status (empty: every status) whose titles hold the keyword.
    static int seededOwn(const QString &status, const QString &keyword)
    {
        // The expected number is worked out from the seed file, so the test follows changes to the
        // seed. It matches the sandbox only while the test has not created or changed a product of
        // its own.
        int count = 0;
        for (const Json &product : sellerProductsSeed()) {
            if (product.value("sellerId", qint64(0)) != kSandboxSellerProductsSellerId)
                continue;
            if (!status.isEmpty() && textOf(product["status"]) != status)
                continue;
            // The keyword is looked for in the title alone, in any letter case: "mug" also finds
            // "Mug".
            if (!keyword.isEmpty() && !textOf(product["title"]).contains(keyword, Qt::CaseInsensitive))
                continue;
            ++count;
        }
        return count;
    }

    // Filters go in the body, page and size in the query, and pages count from 0. Although it
    // stands among the slots, Qt Test does not run it as a test because it takes arguments.
    SandboxAnswer storeSearch(const Json &body, int page, int size, const QString &token)
    {
        return m_session.call("POST", u"/api/stores/products/search?page=%1&size=%2"_qs.arg(page).arg(size), wire(body),
                              token);
    }

    void theStoreSearchListsOwnProducts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("every status") << QString() << QString();
        QTest::newRow("on sale") << u"ON_SALE"_qs << QString();
        QTest::newRow("off sale") << u"OFF_SALE"_qs << QString();
        QTest::newRow("pending review") << u"PENDING_REVIEW"_qs << QString();
        QTest::newRow("deleted") << u"DELETED"_qs << QString();
        QTest::newRow("a keyword") << QString() << u"mug"_qs;
    }

    void theStoreSearchListsOwnProducts()
    {
        QFETCH(QString, status);
        QFETCH(QString, keyword);
        const int expected = seededOwn(status, keyword);
        // Without this check, a row that matches nothing in the seed would pass on an empty
        // listing and prove nothing.
        QVERIFY(expected > 0);
        // A filter that is not wanted is sent as null, which a default Json() is, and not as an
        // empty string.
        const Json body{{"keyword", keyword.isEmpty() ? Json() : Json(keyword.toStdString())},
                        {"categoryId", nullptr},
                        {"status", status.isEmpty() ? Json() : Json(status.toStdString())}};
        // A set counts a product once even if two pages both list it, so a product skipped between
        // pages shows up as a total that is too small.
        QSet<qint64> seen;
        // The first page with fewer than 10 products is the last. With 23 products the pages hold
        // 10, 10 and 3; with 20, the third page is empty and ends the loop.
        for (int page = 0;; ++page) {
            const SandboxAnswer answer = storeSearch(body, page, 10, m_seller);
            QCOMPARE(answer.status, 200);
            const Json content = answer.json()["content"];
            QCOMPARE(answer.json()["number"].get<int>(), page);
            for (const Json &product : content) {
                QCOMPARE(product.value("sellerId", qint64(0)), kSandboxSellerProductsSellerId);
                if (!status.isEmpty())
                    QCOMPARE(textOf(product["status"]), status);
                seen.insert(product.value("id", qint64(0)));
            }
            if (content.size() < 10)
                break;
            // Keeps the loop finite: if page 20 is still full, the test fails instead of asking
            // on.
            QVERIFY(page < 20);
        }
        QCOMPARE(seen.size(), expected);
        // Another seller sees none of them.
        const QString other = m_session.signIn("seller2");
        // The same filters are sent with the other account's token, so any overlap would mean that
        // the search did not go by the signed-in seller.
        const Json theirs = storeSearch(body, 0, 100, other).json();
        for (const Json &product : theirs["content"])
            QVERIFY(!seen.contains(product.value("id", qint64(0))));
    }

    void theStoreSearchIsRefused_data()
    {
        QTest::addColumn<QByteArray>("account");
        // The query is given as raw text, so that a row can leave a parameter out altogether.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("no sign-in") << QByteArray() << u"page=0&size=10"_qs << 401;
        QTest::newRow("a buyer") << QByteArray("buyer") << u"page=0&size=10"_qs << 403;
        QTest::newRow("no page") << QByteArray("seller") << u"size=10"_qs << 400;
        QTest::newRow("a size of 0") << QByteArray("seller") << u"page=0&size=0"_qs << 400;
    }

    void theStoreSearchIsRefused()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, query);
        QFETCH(int, status);
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        // The body is an empty object in every row, so the outcome depends only on the account and
        // the query.
        QCOMPARE(m_session.call("POST", u"/api/stores/products/search?"_qs + query, "{}", token).status, status);
    }

    void aDeleteMarksTheProductDeleted()
    {
        const qint64 id = created();
        QVERIFY(id > 0);
        const SandboxAnswer answer = m_session.call("DELETE", u"/api/products/%1"_qs.arg(id), {}, m_seller);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json()["success"] == Json(true));
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_DELETED", id), 1);
        // The product is not gone after the delete: the store search still finds it under the
        // status DELETED.
        const Json deleted = storeSearch(Json{{"status", "DELETED"}}, 0, 100, m_seller).json();
        bool found = false;
        for (const Json &product : deleted["content"])
            found = found || product.value("id", qint64(0)) == id;
        QVERIFY(found);
        // Not the seller's product, or none: refused, nothing pushed.
        const qint64 foreign = othersProduct();
        QCOMPARE(m_session.call("DELETE", u"/api/products/%1"_qs.arg(foreign), {}, m_seller).status, 403);
        QCOMPARE(m_session.call("DELETE", u"/api/products/999999"_qs, {}, m_seller).status, 404);
        // The product is the seller's own; only the token is missing, and that alone gives 401.
        QCOMPARE(m_session.call("DELETE", u"/api/products/%1"_qs.arg(id), {}, QString()).status, 401);
        QCOMPARE(m_sellerStream->count("PRODUCT_DELETED", foreign), 0);
    }

    void aStatusChangeIsItsOwnEvent()
    {
        const qint64 id = created();
        QVERIFY(id > 0);
        // Only the status is sent, so the event expected next comes from the status and no other
        // field.
        QCOMPARE(update(Json{{"id", QString::number(id).toStdString()}, {"status", "OFF_SALE"}}, m_seller).status, 200);
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_STATUS_CHANGED", id), 1);
        QCOMPARE(update(Json{{"id", QString::number(id).toStdString()}, {"name", "Renamed"}}, m_seller).status, 200);
        // The status change sends PRODUCT_UPDATED as well as its own event, so the rename brings
        // the count to 2, while PRODUCT_STATUS_CHANGED stays at 1.
        QTRY_COMPARE(m_sellerStream->count("PRODUCT_UPDATED", id), 2);
        QCOMPARE(m_sellerStream->count("PRODUCT_STATUS_CHANGED", id), 1);
    }
};

// The test class is defined in a source file, so the moc output has to be included after it.
// Without that include, the definitions Q_OBJECT calls for are missing and the program does not
// link.
QTEST_MAIN(SandboxSellerProductsTest)
#include "tst_sandbox_seller_products.moc"
