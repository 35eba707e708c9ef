// The product images' messages and uploader: the keyword table of the seller's messages (each keyword in either
// letter case, English or localized, the fallback), and the uploader against the fake marketplace server over
// loopback: the multipart parts of a picked file, identities already uploaded skipped, partial success, a batch
// without success worded from its reasons, and addresses that are no local files never read.
#include "features/seller/services/product_image_messages.h"
#include "features/seller/services/seller_product_image_uploader.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "localizations_scope.h"
#include "seller_upload_test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace porlu::features::seller;
using porlu::core::FileUploadService;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::RecordedRequest;

namespace {

// Feeds the message table texts and exceptions directly, and runs the uploader against a server
// scripted in the test. An uploader test builds its own UploadRig, listens, scripts replies for
// /files/upload and only then runs the task to its end, because the replies have to be in place
// before the first request. It then checks two sides: the task's outcome and the requests the
// server recorded. The locale is shared by the whole process, so the expected texts hold only
// while it is English, and a test that changes it has to put it back.
CannedReply refusedImage(const QByteArray &reason)
{
    // The reason travels as a plain text body with status 400, which is where the uploader gets
    // the words it matches against the keyword table.
    CannedReply reply;
    reply.status = 400;
    reply.body = reason;
    reply.contentType = "text/plain";
    return reply;
}

QString sellerProductImageUploadFailureOf(const porlu::test::TaskOutcome<SellerProductImageUploadResult> &outcome)
{
    // A success gives an empty text. A failure of another type is marked, so that it cannot pass
    // for the expected user message and the comparison prints what really happened.
    if (!outcome.error)
        return QString();
    const auto *error = outcome.errorAs<ProductImageUploadError>();
    return error ? error->userMessage() : u"<another failure> "_qs + outcome.errorText();
}

const porlu::l10n::AppLocalizations &catalogue()
{
    // Asked again after a locale change, this gives the texts of the new locale, so callers copy
    // the strings they want to keep.
    return porlu::l10n::catalogue();
}

} // namespace

using UploadRig = porlu::test::SellerUploadRig;
using porlu::test::multipartFields;
using porlu::test::storedPicture;

// Keeps no members: what the slots share is the locale alone, and files and server live in the rig
// local to a test.
class SellerProductImageUploadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends Qt's standard writable locations to test directories, so a run leaves the user's
        // own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void messageKeywords_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("kind"); // 0 limit, 1 platform, 2 format, 3 processing
        // A group's position is its kind, and the same number indexes the english and chinese
        // lists in messageKeywords. Reordering one means reordering all three.
        const QList<QStringList> groups = {
            {u"最多只能上傳 5"_qs, u"最多只能上传 5"_qs, u"最多5"_qs, u"max 5"_qs, u"maximum 5"_qs,
             u"imageUrls size"_qs, u"imageUrls length"_qs},
            {u"必須先透過平台上傳"_qs, u"必须先通过平台上传"_qs, u"平台上傳"_qs, u"平台上传"_qs, u"platform upload"_qs,
             u"non-platform"_qs, u"not platform"_qs},
            {u"不支援"_qs, u"不支持"_qs, u"unsupported"_qs, u"compress"_qs, u"compression"_qs, u"format"_qs, u"mime"_qs,
             u"content-type"_qs},
            {u"processingStatus"_qs, u"processing status"_qs, u"not ready"_qs, u"處理中"_qs, u"处理中"_qs},
        };
        for (int kind = 0; kind < groups.size(); ++kind) {
            for (const QString &keyword : groups[kind]) {
                QTest::newRow(qPrintable(keyword)) << keyword << kind;
                // A second row is added only where upper-casing changes the text: "max 5" also
                // gives "MAX 5", while "最多5" has no letter case and would only repeat its row.
                if (keyword.toUpper() != keyword)
                    QTest::newRow(qPrintable(keyword.toUpper() + u" upper case"_qs)) << keyword.toUpper() << kind;
            }
        }
    }
    void messageKeywords()
    {
        QFETCH(QString, keyword);
        QFETCH(int, kind);
        const auto &l = catalogue();
        // Copied as strings while the locale is English, so the later switch to Chinese does not
        // touch them.
        const QStringList english = {l.productImagesLimitSnackBar(), l.productImagesNonPlatformImage(),
                                     l.productImagesUnsupportedFormat(), l.productImagesProcessingNotReady()};
        // The keyword sits inside a longer sentence, such as "Upload refused (max 5) by the
        // server", so a match on the whole text would not be enough.
        const QString error = u"Upload refused ("_qs + keyword + u") by the server"_qs;
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(error), u"fallback"_qs), english[kind]);
        // The exception overload reads the text from what(). toStdString encodes it as UTF-8, so
        // the Chinese keywords have to survive the way there and back.
        const auto failure = std::make_exception_ptr(std::runtime_error(error.toStdString()));
        QCOMPARE(ProductImageMessages::userMessageFor(failure, u"fallback"_qs), english[kind]);

        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh"_qs);
        const QString localized = ProductImageMessages::userMessageFor(failure, u"fallback"_qs, &catalogue());
        const QStringList chinese = {
            catalogue().productImagesLimitSnackBar(), catalogue().productImagesNonPlatformImage(),
            catalogue().productImagesUnsupportedFormat(), catalogue().productImagesProcessingNotReady()};
        // English comes back before the comparisons, because a failing QCOMPARE leaves the
        // function at once and the following rows would otherwise run in Chinese.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QCOMPARE(localized, chinese[kind]);
        // Guards the comparison above: if both locales gave the same text, it would pass without
        // showing that the passed catalogue was used.
        QVERIFY(localized != english[kind]);
    }

    // The groups are tried in order: a text of two groups gets the first one's message.
    void earlierGroupWins()
    {
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(u"max 5, format unknown"_qs), u"f"_qs),
                 catalogue().productImagesLimitSnackBar());
        // "Not ready" stands first in the text but belongs to the fourth group, and "compress" to
        // the third. The order of the groups decides, not the position in the text.
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(u"Not ready: compress"_qs), u"f"_qs),
                 catalogue().productImagesUnsupportedFormat());
    }

    void fallbackWithoutAMatch()
    {
        // No text and a null exception pointer both count as no match and give the caller's
        // fallback.
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(), u"Image upload failed"_qs),
                 u"Image upload failed"_qs);
        QCOMPARE(ProductImageMessages::userMessageFor(std::exception_ptr(), u"none"_qs), u"none"_qs);
        // An unmatched reason is not shown to the seller: "disk full" with an empty fallback gives
        // an empty text, not the reason.
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(u"disk full"_qs), QString()), QString());
        QCOMPARE(ProductImageMessages::userMessageFor(std::optional<QString>(u"max 50 characters"_qs), u"f"_qs),
                 catalogue().productImagesLimitSnackBar()); // "max 5" is in the text
    }

    void fileIdentity()
    {
        // The identity joins name, size and extension with underscores. It holds neither path nor
        // content, so two different pictures that agree in these three count as the same file.
        PickedImageFile file;
        file.name = u"photo.jpg"_qs;
        file.size = 2048;
        file.extension = u"jpg"_qs;
        QCOMPARE(SellerProductImageUploader::generateFileId(file), u"photo.jpg_2048_jpg"_qs);
        UploadRig rig;
        // Of a name with several dots only the part after the last is the extension, and the name
        // keeps it: "shot.final.png" gives "png".
        const PickedImageFile picked = PickedImageFile::fromPath(rig.picture(u"shot.final.png"_qs, 512));
        QCOMPARE(picked.name, u"shot.final.png"_qs);
        QCOMPARE(picked.size, qint64(512));
        QCOMPARE(picked.extension, u"png"_qs);
        QCOMPARE(SellerProductImageUploader::generateFileId(picked), u"shot.final.png_512_png"_qs);
    }

    // A picked file goes out as one multipart upload of the product's images.
    void pickedFileParts()
    {
        UploadRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/p/1.png"));
        // The product's id is given once to the uploader and comes back as the businessId part of
        // its uploads.
        SellerProductImageUploader uploader(*rig.uploads, u"5001"_qs);
        const auto outcome = porlu::test::runTask(
            uploader.uploadMultipleWebImages({PickedImageFile::fromPath(rig.picture(u"kettle.png"_qs))}));
        QVERIFY2(outcome.ok(), qPrintable(sellerProductImageUploadFailureOf(outcome)));
        QCOMPARE(outcome.value->uploadedUrls, QStringList{u"https://cdn.example/p/1.png"_qs});
        QCOMPARE(rig.to("/files/upload").size(), 1);
        const RecordedRequest request = rig.to("/files/upload").first();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(request.header("Authorization"), "Bearer " + porlu::test::kSellerUploadToken.toUtf8());
        const auto fields = multipartFields(request);
        QCOMPARE(fields.value("filename"), QByteArray("kettle.png"));
        // These parts tell the server what the file belongs to. Their names and values are
        // compared as bytes, so "true" is a text and not a flag.
        QCOMPARE(fields.value("businessType"), QByteArray("product"));
        QCOMPARE(fields.value("businessId"), QByteArray("5001"));
        QCOMPARE(fields.value("description"), QByteArray("Product image"));
        QCOMPARE(fields.value("tags"), QByteArray("product,image"));
        QCOMPARE(fields.value("isPublic"), QByteArray("true"));
    }

    void alreadyUploadedSkipped()
    {
        UploadRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/p/2.png"));
        // The sizes are set because they are part of the identity: fresh.png with 700 bytes
        // becomes "fresh.png_700_png" below.
        const PickedImageFile known = PickedImageFile::fromPath(rig.picture(u"known.png"_qs, 600));
        const PickedImageFile fresh = PickedImageFile::fromPath(rig.picture(u"fresh.png"_qs, 700));
        // Without a product id the businessId part is left out altogether rather than sent empty,
        // as the last check shows.
        SellerProductImageUploader uploader(*rig.uploads, std::nullopt);

        // With all files known nothing is left to send. That is a success with hasUploaded false,
        // not a failure, and no request goes out.
        const auto nothing = porlu::test::runTask(
            uploader.uploadNewWebImages({known}, {SellerProductImageUploader::generateFileId(known)}));
        QVERIFY(nothing.ok());
        QVERIFY(!nothing.value->hasUploaded);
        QVERIFY(nothing.value->uploadedUrls.isEmpty());
        QVERIFY(nothing.value->uploadedFileIds.isEmpty());
        QCOMPARE(rig.to("/files/upload").size(), 0);

        const auto one = porlu::test::runTask(
            uploader.uploadNewWebImages({known, fresh}, {SellerProductImageUploader::generateFileId(known)}));
        QVERIFY(one.ok());
        QVERIFY(one.value->hasUploaded);
        QCOMPARE(one.value->uploadedUrls, QStringList{u"https://cdn.example/p/2.png"_qs});
        // The set names just what this call uploaded. The known file's identity is not handed
        // back.
        QCOMPARE(one.value->uploadedFileIds, QSet<QString>{u"fresh.png_700_png"_qs});
        QCOMPARE(rig.to("/files/upload").size(), 1);
        QCOMPARE(multipartFields(rig.to("/files/upload").first()).value("filename"), QByteArray("fresh.png"));
        QVERIFY(!multipartFields(rig.to("/files/upload").first()).contains("businessId"));
    }

    // One success of three is a success; the failed files are dropped without a word.
    void partialSuccess()
    {
        UploadRig rig;
        QVERIFY(rig.server.listen());
        // Three queued replies answer three requests, so one upload succeeds whichever file it
        // belongs to.
        rig.server.enqueue("POST", "/files/upload", refusedImage("storage busy"));
        rig.server.enqueue("POST", "/files/upload", storedPicture("https://cdn.example/p/3.png"));
        rig.server.enqueue("POST", "/files/upload", refusedImage("storage busy"));
        SellerProductImageUploader uploader(*rig.uploads, std::nullopt);
        const auto outcome = porlu::test::runTask(
            uploader.uploadImages({rig.picture(u"a.png"_qs), rig.picture(u"b.png"_qs), rig.picture(u"c.png"_qs)}));
        QVERIFY2(outcome.ok(), qPrintable(sellerProductImageUploadFailureOf(outcome)));
        QCOMPARE(outcome.value->uploadedUrls, QStringList{u"https://cdn.example/p/3.png"_qs});
        // One request for each file: a refusal neither stops the files after it nor makes the
        // uploader try the same file again.
        QCOMPARE(rig.to("/files/upload").size(), 3);
    }

    // A batch without success is worded from its reasons, and worded again on its way out: of the image
    // messages only the format one survives the second reading.
    void batchWithoutSuccess_data()
    {
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        // This text survives because it contains the format group's own keywords "unsupported" and
        // "format": read a second time, it finds the same group and gives itself again.
        const QString format = u"Unsupported image format. Use JPG, PNG, or GIF and upload again."_qs;
        QTest::newRow("content type, local files")
            << QByteArray("refused: content-type image/x-icon") << false << format;
        QTest::newRow("content type, picked files")
            << QByteArray("refused: content-type image/x-icon") << true << format;
        // "max 5" does match the limit group, yet the seller sees the general text, since the
        // limit message is not recognised when it is read again.
        QTest::newRow("the limit") << QByteArray("max 5 images per product") << false << u"Image upload failed"_qs;
        QTest::newRow("the platform") << QByteArray("non-platform address") << true << u"Image upload failed"_qs;
        QTest::newRow("processing") << QByteArray("processingStatus PENDING") << false << u"Image upload failed"_qs;
        QTest::newRow("no known reason") << QByteArray("disk full") << true << u"Image upload failed"_qs;
    }
    void batchWithoutSuccess()
    {
        QFETCH(QByteArray, reason);
        QFETCH(bool, picked);
        QFETCH(QString, message);
        UploadRig rig;
        QVERIFY(rig.server.listen());
        // A standing reply, unlike a queued one, answers as many uploads as come, so both entries
        // of the local batch are refused.
        rig.server.on("POST", "/files/upload", refusedImage(reason));
        SellerProductImageUploader uploader(*rig.uploads, std::nullopt);
        const QString path = rig.picture(u"refused.png"_qs);
        const auto outcome =
            picked ? porlu::test::runTask(uploader.uploadMultipleWebImages({PickedImageFile::fromPath(path)}))
                   : porlu::test::runTask(uploader.uploadImages({path, path}));
        QVERIFY(!outcome.ok());
        QCOMPARE(sellerProductImageUploadFailureOf(outcome), message);
        // Shows that the failure came from the server's refusal and not from a picture dropped
        // before it was sent.
        QVERIFY(!rig.to("/files/upload").isEmpty());
    }

    // Entries that are no absolute local paths are never read, even where such a path exists relative to the
    // working directory; missing files are skipped; nothing to send sends nothing.
    void onlyLocalFilesAreRead()
    {
        UploadRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/p/4.png"));
        // The working directory belongs to the whole process. It is restored before the outcome is
        // checked, so a failed check cannot leave later tests inside a temporary directory that is
        // about to go.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(rig.dir.path()));
        // "https://cdn.example/x.png" read as a relative path names this file.
        rig.picture(u"https:/cdn.example/x.png"_qs);
        rig.picture(u"relative.png"_qs);
        SellerProductImageUploader uploader(*rig.uploads, std::nullopt);
        const auto remoteOnly = porlu::test::runTask(uploader.uploadImages(
            {u"https://cdn.example/x.png"_qs, u"relative.png"_qs, rig.dir.filePath(u"missing.png"_qs)}));
        QVERIFY(QDir::setCurrent(previous));
        // Having nothing to send is a success with an empty list, which keeps it apart from a
        // batch whose uploads were all refused.
        QVERIFY(remoteOnly.ok());
        QVERIFY(remoteOnly.value->uploadedUrls.isEmpty());
        QCOMPARE(rig.to("/files/upload").size(), 0);

        const QString local = rig.picture(u"local.png"_qs);
        // The skipped entries on both sides do not count as failures and do not keep the local
        // file between them from going out.
        const auto mixed =
            porlu::test::runTask(uploader.uploadImages({u"https://cdn.example/x.png"_qs, local, u"temp_1.png"_qs}));
        QVERIFY(mixed.ok());
        QCOMPARE(mixed.value->uploadedUrls, QStringList{u"https://cdn.example/p/4.png"_qs});
        QCOMPARE(rig.to("/files/upload").size(), 1);
        QCOMPARE(multipartFields(rig.to("/files/upload").first()).value("filename"), QByteArray("local.png"));
    }

    void picturesWithoutAPath()
    {
        UploadRig rig;
        QVERIFY(rig.server.listen());
        rig.server.on("POST", "/files/upload", storedPicture("https://cdn.example/p/5.png"));
        // A picture held in memory has no path, so name, extension and size are filled in by hand.
        // The size is 8 + 100 = 108 bytes.
        PickedImageFile bytes;
        bytes.name = u"clip.png"_qs;
        bytes.extension = u"png"_qs;
        // The length 8 is passed explicitly, so the array is cut to the literal's own bytes,
        // without its closing null.
        bytes.bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x');
        bytes.size = bytes.bytes->size();
        SellerProductImageUploader uploader(*rig.uploads, std::nullopt);
        const auto outcome = porlu::test::runTask(uploader.uploadMultipleWebImages({bytes}));
        QVERIFY2(outcome.ok(), qPrintable(sellerProductImageUploadFailureOf(outcome)));
        QCOMPARE(multipartFields(rig.to("/files/upload").first()).value("filename"), QByteArray("clip.png"));
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(SellerProductImageUploadTest)
#include "tst_seller_product_image_upload.moc"
