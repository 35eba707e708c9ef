// Saving a product against the fake marketplace server over loopback: the final images (the loaded ones in
// order without the removed and the ones being processed, then the new uploads), the create body with every key
// and its nulls, the update body without the five fields a create alone carries, with the loaded or the switched
// status and the type and currency as they map, an empty create answer and a missing id failing, an address of
// a loaded image naming a local file never read, the multipart parts of an upload, a partial upload, and the
// text a failed save shows.
#include "features/seller/presentation/product/seller_product_page.h"
#include "features/seller/services/seller_product_submitter.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "localizations_scope.h"
#include "product_form_record_fixtures.h"
#include "seller_upload_test_support.h"
#include "wire_fixtures.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json_parse.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::api::ProductCreateParam;
using porlu::test::CannedReply;
using porlu::test::multipartFields;
using porlu::test::RecordedRequest;
using porlu::test::storedPicture;

// Two JSON values equal as JSON (a number equal whatever its kind); a failure prints both.
#define SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(actual, expected)                                                      \
    do {                                                                                                               \
        const porlu::api::Json shownValue(actual);                                                                     \
        const porlu::api::Json wantedValue(expected);                                                                  \
        QVERIFY2(shownValue == wantedValue, (shownValue.dump() + " != " + wantedValue.dump()).c_str());                \
    } while (false)

namespace {

// Builds a reply with any status, body and content type. The type defaults to JSON, so tests that
// imitate a plain text failure must pass their own.
CannedReply cannedAnswer(int status, QByteArray body, QByteArray contentType = "application/json")
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

// The fake server behind the products endpoints and the upload service of a signed-in seller.
struct SubmitRig : porlu::test::SellerUploadRig {
    // Uses the client of the base rig, which is constructed before this member and destroyed after
    // it.
    porlu::api::ProductsApi products{client};

    // Runs one save to its end with a submitter made for that call. The submission is taken by
    // value, so a test can change its own copy and submit it again on the same rig, as
    // updateTypeAndCurrency() does.
    porlu::test::TaskOutcome<void> submit(SellerProductSubmission submission)
    {
        // The uploader takes the product id here, before the submission is moved into the task
        // below. It is the id that later shows up as businessId in the upload parts.
        SellerProductSubmitter submitter(products, SellerProductImageUploader(*uploads, submission.productId),
                                         porlu::l10n::catalogue());
        return porlu::test::runTask(submitter.submit(std::move(submission)));
    }

    // Parses the body of the latest request to the path, so after two saves it shows the second
    // one. A path that received nothing gives a null value.
    Json lastBody(const QByteArray &path) const
    {
        const QList<RecordedRequest> sent = to(path);
        return sent.isEmpty() ? Json() : porlu::api::parseJson(sent.last().body);
    }
};

// Parses the fixture anew on each call, so a test can change fields of its record without
// affecting another test.
ProductCreateParam fixtureRecord()
{
    return ProductCreateParam::fromJson(porlu::api::parseJson(QByteArray(porlu::test::kPhysicalRecord))).value();
}

// The product as the server would have returned it for an edit. Its id 5001 matches the productId
// the edit tests submit.
porlu::api::Product loadedProduct(const Json &images, const char *status = "ON_SALE")
{
    return porlu::test::ProductWire(5001).with({{"imageUrls", images}, {"status", status}}).record();
}

// Keeps the order of the list, so comparisons made through it also check the order in which images
// are sent. An entry that is not a string throws.
QStringList sellerProductPageSubmitTexts(const Json &list)
{
    QStringList out;
    for (const Json &item : list)
        out << QString::fromStdString(item.get<std::string>());
    return out;
}

} // namespace

// Each test creates its own SubmitRig with its own server, so request counts start from zero in
// each data row and the tests do not depend on their order.
class SellerProductPageSubmitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Points QStandardPaths at test locations, so the run does not touch the user's real
        // application data.
        QStandardPaths::setTestModeEnabled(true);
        // Fixed before any rows are built: errorText_data() takes its expected texts from the
        // catalogue, and the saves must read the same language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void finalImages_data()
    {
        // The image addresses of the product as it was loaded, including names of images that are
        // still being processed.
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("deleted");
        // Addresses already obtained from earlier uploads. When there are some, the save uses them
        // and does not upload the picked file again.
        QTest::addColumn<QStringList>("uploaded");
        QTest::addColumn<bool>("pickOne");
        // Whether the path of the picked file is also listed in the record's images. A picked file
        // the record does not list is not uploaded.
        QTest::addColumn<bool>("listPicked");
        QTest::addColumn<QStringList>("sent");
        const QString a = u"https://cdn.example/a.png"_qs;
        const QString b = u"https://cdn.example/b.png"_qs;
        const QString c = u"https://cdn.example/c.png"_qs;
        const QString d = u"https://cdn.example/d.png"_qs;
        const QString fresh = u"https://cdn.example/new.png"_qs;
        // From a, b, temp_1.png, c and web_image_2 the removed b goes, then the two names that
        // mark images in process, leaving a and c. The uploaded d follows, giving a, c, d. The
        // picked file stays where it is because d is already there.
        QTest::newRow("loaded minus removed and processing, then the uploaded")
            << QStringList{a, b, u"temp_1.png"_qs, c, u"web_image_2"_qs} << QStringList{b} << QStringList{d} << true
            << true << QStringList{a, c, d};
        // With no earlier upload the picked file is sent, and the address the server returns for
        // it comes after the loaded a and b.
        QTest::newRow("nothing uploaded yet: the picked file goes up")
            << QStringList{a, b} << QStringList{} << QStringList{} << true << true << QStringList{a, b, fresh};
        // Here the file is picked but its path is missing from the record, as after the seller
        // takes it out again, so a alone is sent.
        QTest::newRow("a picked file the record no longer lists stays home")
            << QStringList{a} << QStringList{} << QStringList{} << true << false << QStringList{a};
        QTest::newRow("no images") << QStringList{} << QStringList{} << QStringList{} << false << false
                                   << QStringList{};
    }
    void finalImages()
    {
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, uploaded);
        QFETCH(bool, pickOne);
        QFETCH(bool, listPicked);
        QFETCH(QStringList, sent);
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        // The same address as `fresh` in the data rows, so finding it among the expected images
        // tells that an upload must have happened.
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/new.png"));
        rig.server.onJson("POST", "/products/update", porlu::test::ProductWire(5001).wire());
        Json images = Json::array();
        for (const QString &url : loaded)
            images.push_back(url.toStdString());
        SellerProductSubmission submission;
        submission.isEditMode = true;
        submission.productId = u"5001"_qs;
        submission.loadedProduct = loadedProduct(images);
        submission.record = fixtureRecord();
        // Drops whatever images the fixture brings, then lists the loaded ones that were not
        // removed, so the record agrees with the row's own columns.
        submission.record.imageUrls = {};
        for (const QString &url : loaded) {
            if (!deleted.contains(url))
                submission.record.imageUrls.insert(url);
        }
        if (pickOne) {
            // Creates a real file, so an upload that should happen can read it, and one that
            // should not happen would show in the request count.
            const QString picked = rig.picture(u"kettle.png"_qs);
            submission.pickedImagePaths = QStringList{picked};
            if (listPicked)
                submission.record.imageUrls.insert(picked);
        }
        // Turning the list into a set loses its order, which is harmless here because it only
        // tells which addresses to leave out. The uploaded ones stay a list since their order is
        // compared.
        submission.deletedImageUrls = QSet<QString>(deleted.begin(), deleted.end());
        submission.uploadedImageUrls = uploaded;
        const auto outcome = rig.submit(submission);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(sellerProductPageSubmitTexts(rig.lastBody("/products/update")["imageUrls"]), sent);
        // Checks the upload itself and not just its result: one request when the new address is
        // expected, none otherwise. In the first row a file is picked, yet no upload may be made.
        QCOMPARE(rig.to("/files/upload").size(), sent.contains(u"https://cdn.example/new.png"_qs) ? 1 : 0);
    }

    // Every key of the record, nulls as nulls; the images are the final set; scheduling is never sent.
    void createBody()
    {
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/up.png"));
        rig.server.onJson("POST", "/products/create", porlu::test::ProductWire(9001).wire());
        SellerProductSubmission submission;
        submission.record = fixtureRecord();
        // Both scheduling fields get real values on purpose. With the fixture's own values a null
        // in the body might prove nothing.
        submission.record.supportsScheduledShipping = true;
        submission.record.shippingDateRange = 3;
        const QString picked = rig.picture(u"b.png"_qs);
        // The record lists one web address and one picked file, but no product is loaded. The web
        // address is neither loaded nor uploaded, so it is missing from the expected images below.
        submission.record.imageUrls = porlu::api::TextSet{u"https://cdn.example/a.png"_qs, picked};
        submission.pickedImagePaths = QStringList{picked};
        const auto outcome = rig.submit(submission);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(rig.to("/products/create").size(), 1);
        // Starts from the record's own JSON, so just the fields that the save replaces are spelled
        // out: the images and the two scheduling fields.
        Json expected = submission.record.toJson();
        expected["imageUrls"] = Json::array({"https://cdn.example/up.png"});
        expected["supportsScheduledShipping"] = nullptr;
        expected["shippingDateRange"] = nullptr;
        const Json body = rig.lastBody("/products/create");
        // The expected value comes from toJson(), so a key lost there would vanish from both sides
        // of the comparison. The fixed count catches that; null entries count as keys.
        QCOMPARE(body.size(), std::size_t(38));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body, expected);
        QVERIFY(body["sourceRegion"].is_null() && body["buyerInfoRequiredJson"].is_null());
        // A create must not go through the update endpoint as well.
        QVERIFY(rig.to("/products/update").isEmpty());
    }

    void updateBody_data()
    {
        QTest::addColumn<QString>("loadedStatus"); // empty: no product loaded
        // Three states: unset means the seller left the sale switch alone, true asks for ON_SALE
        // and false for OFF_SALE.
        QTest::addColumn<std::optional<bool>>("chosenOnSale");
        QTest::addColumn<QString>("status");
        QTest::newRow("the loaded status goes back") << u"OFF_SALE"_qs << std::optional<bool>() << u"OFF_SALE"_qs;
        // This status is neither of the two the switch can produce, so the row shows that an
        // untouched switch sends the loaded status back instead of reducing it to on or off.
        QTest::newRow("pending review goes back")
            << u"PENDING_REVIEW"_qs << std::optional<bool>() << u"PENDING_REVIEW"_qs;
        // The switch wins over the loaded status: OFF_SALE was loaded, true was chosen, ON_SALE is
        // sent.
        QTest::newRow("switched on") << u"OFF_SALE"_qs << std::optional<bool>(true) << u"ON_SALE"_qs;
        QTest::newRow("switched off") << u"ON_SALE"_qs << std::optional<bool>(false) << u"OFF_SALE"_qs;
        // With neither a loaded product nor a chosen state, the update falls back to ON_SALE.
        QTest::newRow("nothing loaded") << QString() << std::optional<bool>() << u"ON_SALE"_qs;
    }
    void updateBody()
    {
        QFETCH(QString, loadedStatus);
        QFETCH(std::optional<bool>, chosenOnSale);
        QFETCH(QString, status);
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        rig.server.onJson("POST", "/products/update", porlu::test::ProductWire(5001).wire());
        SellerProductSubmission submission;
        submission.isEditMode = true;
        submission.productId = u"5001"_qs;
        submission.record = fixtureRecord();
        if (!loadedStatus.isEmpty()) {
            // The temporary from toLatin1() lives until the end of this whole statement, so the
            // pointer stays valid while loadedProduct() copies the status into its JSON.
            submission.loadedProduct =
                loadedProduct(Json::array({"https://cdn.example/a.png"}), loadedStatus.toLatin1().constData());
        }
        submission.chosenOnSale = chosenOnSale;
        const auto outcome = rig.submit(submission);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const Json body = rig.lastBody("/products/update");
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["status"], Json(status.toStdString()));
        // These keys must be absent altogether, not present as null. The second argument of
        // QVERIFY2 prints the key that was found.
        for (const char *createOnly :
             {"minStock", "tags", "estimatedDeliveryDays", "stockAlertThreshold", "allowNegativeStock"})
            QVERIFY2(!body.contains(createOnly), createOnly);
        // The id has to be sent as a string; the JSON comparison would not accept the number 5001.
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["id"], Json("5001"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["name"], Json("Pour-over kettle"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["currency"], Json("JPY"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["category"], Json("HOME"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["productType"], Json("PHYSICAL"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["pickupServiceTypes"],
                                                Json::array({"HOME_DELIVERY", "SEVEN_ELEVEN"}));
        // Read as a double, so the fee matches whether it was written as 100 or 100.0.
        QCOMPARE(body["pickupServiceTypeFees"]["HOME_DELIVERY"].get<double>(), 100.0);
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["skus"], Json::array({"Red", "Blue"}));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["dailyShippingDeadline"], Json("18:00"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["pickupAddress"], Json("No. 1 Roosevelt Rd"));
        // Unlike the five keys above, the scheduling fields are expected in the body as nulls.
        QVERIFY(body["supportsScheduledShipping"].is_null() && body["shippingDateRange"].is_null());
        // The images come from the loaded product, not from what the fixture record lists: one
        // loaded image is sent back, and with nothing loaded the list is empty.
        QCOMPARE(sellerProductPageSubmitTexts(body["imageUrls"]),
                 loadedStatus.isEmpty() ? QStringList{} : QStringList{u"https://cdn.example/a.png"_qs});
    }

    // A record without a product type sends none; a currency of the record keeps its text.
    void updateTypeAndCurrency()
    {
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        rig.server.onJson("POST", "/products/update", porlu::test::ProductWire(5001).wire());
        SellerProductSubmission submission;
        submission.isEditMode = true;
        submission.productId = u"5001"_qs;
        submission.record = fixtureRecord();
        // An unset type is expected as a null under its key, so the check below asks for the key
        // first and then for the null.
        submission.record.productType.reset();
        submission.record.currency = porlu::api::ProductCreateParamCurrencyEnum::USDT;
        QVERIFY(rig.submit(submission).ok());
        Json body = rig.lastBody("/products/update");
        QVERIFY(body.contains("productType") && body["productType"].is_null());
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["currency"], Json("USDT"));

        // The second save reuses the same submission and server. lastBody() then returns the body
        // of this save, so the first one does not have to be cleared.
        submission.record.productType = porlu::api::ProductCreateParamProductTypeEnum::CREATOR_SUBSCRIPTION;
        submission.record.currency = porlu::api::ProductCreateParamCurrencyEnum::THB;
        QVERIFY(rig.submit(submission).ok());
        body = rig.lastBody("/products/update");
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["productType"], Json("CREATOR_SUBSCRIPTION"));
        SELLER_PRODUCT_PAGE_SUBMIT_JSON_COMPARE(body["currency"], Json("THB"));
    }

    // An empty `failure` means the row checks that the save fails but not with which text.
    void failures_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("withId");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        // The server answers with status 200 and no body. That still counts as a failed save,
        // because there is no created product to read.
        QTest::newRow("an empty create answer") << false << true << QByteArray() << u"Failed to add product"_qs;
        // Valid JSON, but without an id. The save must fail even though the status is 200.
        QTest::newRow("a created product without its id")
            << false << true << QByteArray(R"({"title":"Kettle","price":1})") << QString();
        // The answer is never used in this row: the save has to stop before a request is made.
        QTest::newRow("an edit without a product id")
            << true << false << QByteArray("{}") << u"Product edit is missing productId"_qs;
    }
    void failures()
    {
        QFETCH(bool, edit);
        QFETCH(bool, withId);
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        // Both endpoints give the row's answer, so the result does not depend on which one the
        // mode picks.
        rig.server.on("POST", "/products/create", cannedAnswer(200, answer));
        rig.server.on("POST", "/products/update", cannedAnswer(200, answer));
        SellerProductSubmission submission;
        submission.isEditMode = edit;
        // A create needs no product id, so `withId` has an effect in edit rows alone.
        if (withId && edit)
            submission.productId = u"5001"_qs;
        submission.record = fixtureRecord();
        const auto outcome = rig.submit(submission);
        QVERIFY(!outcome.ok());
        // The task must have ended with an error; a save that was still running would not be ok
        // either.
        QVERIFY(outcome.finished);
        if (!failure.isEmpty())
            QCOMPARE(outcome.errorText(), failure);
        // The error type is checked just for the empty answer, where the save itself has to raise
        // SellerProductSaveError.
        if (answer.isEmpty())
            QVERIFY(outcome.failedWith<SellerProductSaveError>());
        // Proves that a missing product id is noticed before anything is sent, so the server
        // cannot be asked to update an unknown product.
        if (edit)
            QVERIFY(rig.to("/products/update").isEmpty());
    }

    // A loaded image whose address names a local file, as a path or a file: address, is never read: only the
    // file the seller picked goes up, with the parts of a product image.
    void loadedAddressesNeverUploaded()
    {
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/picked.png"));
        rig.server.onJson("POST", "/products/update", porlu::test::ProductWire(5001).wire());
        // Both addresses lead to files that really exist. If the save tried to read them it would
        // succeed, and the upload would show up in the requests.
        const QString secret = rig.picture(u"secret.png"_qs);
        const QString secretUrl = QUrl::fromLocalFile(rig.picture(u"other.png"_qs)).toString();
        // Guards the test itself: without the file: prefix the second address would just repeat
        // the plain path case.
        QVERIFY(secretUrl.startsWith(u"file:"_qs));
        SellerProductSubmission submission;
        submission.isEditMode = true;
        submission.productId = u"5001"_qs;
        submission.loadedProduct = loadedProduct(Json::array({secret.toStdString(), secretUrl.toStdString()}));
        submission.record = fixtureRecord();
        // The record lists both addresses as well, but pickedImagePaths is empty. Being listed is
        // therefore not enough for an upload; the addresses go back to the server unchanged, as
        // text.
        submission.record.imageUrls = porlu::api::TextSet{secret, secretUrl};
        QVERIFY(rig.submit(submission).ok());
        QVERIFY(rig.to("/files/upload").isEmpty());
        QCOMPARE(sellerProductPageSubmitTexts(rig.lastBody("/products/update")["imageUrls"]),
                 (QStringList{secret, secretUrl}));

        // The second save adds one picked file to the same record. The upload count covers both
        // saves, so a total of one means that just this file was sent.
        const QString picked = rig.picture(u"picked.png"_qs);
        submission.record.imageUrls.insert(picked);
        submission.pickedImagePaths = QStringList{picked};
        QVERIFY(rig.submit(submission).ok());
        const QList<RecordedRequest> sent = rig.to("/files/upload");
        QCOMPARE(sent.size(), 1);
        const QMap<QByteArray, QByteArray> parts = multipartFields(sent.first());
        // The part carries the bare file name, not the local path it was read from.
        QCOMPARE(parts.value("filename"), QByteArray("picked.png"));
        QCOMPARE(parts.value("businessType"), QByteArray("product"));
        // The product id of the submission, passed to the uploader in SubmitRig::submit().
        QCOMPARE(parts.value("businessId"), QByteArray("5001"));
        QCOMPARE(parts.value("description"), QByteArray("Product image"));
        QCOMPARE(parts.value("tags"), QByteArray("product,image"));
        QCOMPARE(parts.value("isPublic"), QByteArray("true"));
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + porlu::test::kSellerUploadToken.toUtf8());
        // Loaded images come first in their own order, and the new upload is added at the end.
        QCOMPARE(sellerProductPageSubmitTexts(rig.lastBody("/products/update")["imageUrls"]),
                 (QStringList{secret, secretUrl, u"https://cdn.example/picked.png"_qs}));
    }

    // One of two picked files going up is enough; the failed one is dropped.
    void partialUpload()
    {
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        // Two queued answers for the same endpoint: the first upload is refused, the second is
        // stored.
        rig.server.enqueue("POST", "/files/upload", cannedAnswer(400, "storage busy", "text/plain"));
        rig.server.enqueue("POST", "/files/upload", storedPicture("https://cdn.example/second.png"));
        rig.server.onJson("POST", "/products/create", porlu::test::ProductWire(9001).wire());
        SellerProductSubmission submission;
        submission.record = fixtureRecord();
        const QString first = rig.picture(u"first.png"_qs);
        const QString second = rig.picture(u"second.png"_qs);
        submission.record.imageUrls = porlu::api::TextSet{first, second};
        submission.pickedImagePaths = QStringList{first, second};
        const auto outcome = rig.submit(submission);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // Both files must have been tried, so the refusal of one does not end the uploads for the
        // other.
        QCOMPARE(rig.to("/files/upload").size(), 2);
        QCOMPARE(sellerProductPageSubmitTexts(rig.lastBody("/products/create")["imageUrls"]),
                 QStringList{u"https://cdn.example/second.png"_qs});
    }

    // What a failed save shows: an image message its text names, else the server's message, else the mode's own.
    void errorText_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("uploadFails");
        QTest::addColumn<QString>("shown");
        // Expected texts are taken from the catalogue, so a change of wording there does not break
        // these rows. The server's own message is the exception and is written out.
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("the server's message")
            << false << 400 << QByteArray(R"({"code":"BAD_REQUEST","message":"Title too long"})") << false
            << u"Title too long"_qs;
        // The server does send a message here, but one about the number of images is replaced by
        // the catalogue's own text instead of being shown as it came.
        QTest::newRow("the image limit") << true << 400
                                         << QByteArray(R"({"code":"BAD_REQUEST","message":"imageUrls size max 5"})")
                                         << false << l.productImagesLimitSnackBar();
        // The body is plain text, so there is no message to read from it and the text for the mode
        // is shown: one for adding, another for updating.
        QTest::newRow("no message: add") << false << 502 << QByteArray("gateway down") << false << l.productAddFailed();
        QTest::newRow("no message: update")
            << true << 502 << QByteArray("gateway down") << false << l.productUpdateFailed();
        // The save endpoint would answer 200, so the failure has to come from the upload. With the
        // single picked file refused, no image is left to carry the save on, unlike in
        // partialUpload().
        QTest::newRow("an upload of an unsupported format")
            << false << 200 << QByteArray() << true << l.productImagesUnsupportedFormat();
        // Status 0: the server reads the save and closes the connection without answering; it may have saved it.
        QTest::newRow("the answer lost: add") << false << 0 << QByteArray() << false << l.failureWriteMayHaveBeenDone();
        // Adding and updating share one text here, because in both cases the outcome on the server
        // is unknown.
        QTest::newRow("the answer lost: update")
            << true << 0 << QByteArray() << false << l.failureWriteMayHaveBeenDone();
    }
    void errorText()
    {
        QFETCH(bool, edit);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, uploadFails);
        QFETCH(QString, shown);
        SubmitRig rig;
        QVERIFY(rig.server.listen());
        // Refuses each upload, but matters just in the row that picks a file; the others send
        // none.
        rig.server.on("POST", "/files/upload", cannedAnswer(400, "refused: content-type image/x-icon", "text/plain"));
        // The type follows the body: text starting with a brace is sent as JSON, and anything
        // else, an empty body included, as plain text.
        const QByteArray contentType = body.startsWith('{') ? "application/json" : "text/plain";
        porlu::test::CannedReply answer = cannedAnswer(status, body, contentType);
        // Status 0 is this test's own mark for a lost answer and is turned into a closed
        // connection here.
        answer.closeAbruptly = status == 0;
        rig.server.on("POST", "/products/create", answer);
        rig.server.on("POST", "/products/update", answer);
        SellerProductSubmission submission;
        submission.isEditMode = edit;
        if (edit)
            submission.productId = u"5001"_qs;
        submission.record = fixtureRecord();
        // The path goes both into the record and into the picked files, since a file missing from
        // the record would be skipped and the refusal never met.
        if (uploadFails) {
            const QString picked = rig.picture(u"icon.png"_qs);
            submission.record.imageUrls = porlu::api::TextSet{picked};
            submission.pickedImagePaths = QStringList{picked};
        }
        const auto outcome = rig.submit(submission);
        QVERIFY(!outcome.ok());
        // Called without a page object: the text depends on the error, the mode and the catalogue
        // alone, so it can be checked without opening a window.
        QCOMPARE(SellerProductPage::saveErrorText(outcome.error, edit, porlu::l10n::catalogue()), shown);
    }
};

// Runs on a QCoreApplication, with no display needed. A test added here must not create widgets;
// those need QTEST_MAIN.
QTEST_GUILESS_MAIN(SellerProductPageSubmitTest)
#include "tst_seller_product_page_submit.moc"
