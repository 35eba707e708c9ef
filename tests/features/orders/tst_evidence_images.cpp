// The evidence images of the return request and the dispute request pages, offscreen against the fake
// marketplace server with a scripted picker and files of exact sizes: the free places, the size limit, the
// warnings in their order, partial and failed batches, removal, repeated addresses, the full set, the
// multipart fields the server received, and a submission pressed while an upload is still on its way.
#include "after_sales_test_support.h"
#include "api_barrier.h"

#include "core/ui_kit/app_text_field.h"
#include "features/orders/presentation/dispute_request_page.h"
#include "features/orders/presentation/refund_request_page.h"
#include "features/orders/presentation/widgets/evidence_images.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::requestsTo;

namespace {

// Asked for at each use instead of being kept, so expected texts come from the same catalogue as
// the page's texts.
const porlu::l10n::AppLocalizations &evidenceImagesL10n()
{
    return porlu::l10n::catalogue();
}

// Turns a JSON array of strings into a list that QCOMPARE can print. Anything but an array, such
// as null for an absent key, gives an empty list, so the comparison fails with a readable
// difference.
QStringList evidenceImagesTextsOf(const Json &list)
{
    QStringList texts;
    if (list.is_array()) {
        for (const Json &item : list)
            texts.append(QString::fromStdString(item.get<std::string>()));
    }
    return texts;
}

} // namespace

// One server, one harness and one temporary folder serve all tests, while each data row opens a
// new page. Most tests run once for the return page and once for the dispute page, since both
// embed the same EvidenceImageSection. A typical test opens the form, scripts the server's
// answers, picks files through the section's button and then compares the toasts, the kept
// addresses and the recorded requests.
class EvidenceImagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server because it is built with a reference to it; members are destroyed
    // in reverse order, so the harness goes first.
    porlu::test::AfterSalesPagesHarness m_harness{m_server};
    QTemporaryDir m_dir;
    // Null whenever no page is open, and images() then returns null too. A test that closes its
    // page must reset this pointer itself.
    QWidget *m_page = nullptr;

    // Searches the page at each call instead of caching, so it cannot return a section of an
    // earlier page.
    EvidenceImageSection *images() const { return m_page ? m_page->findChild<EvidenceImageSection *>() : nullptr; }
    // The name counts as much as the size, since it comes back in the too-large warning and in the
    // fileName field. The default of 2048 bytes is far below the limit.
    QString file(const QString &name, qint64 size = 2048) const
    {
        return porlu::test::writeEvidenceFile(m_dir, name, size);
    }
    // Only the text that a scripted upload answer gives back. The tests compare these strings to
    // see which uploads were kept and in which order.
    QString address(const QString &name) const { return m_server.url(u"/stored/"_qs + name).toString(); }
    QList<porlu::test::RecordedRequest> uploads() const { return requestsTo(m_server, "/files/upload"); }

    // Opens the form of that kind ("return" or "dispute") for order O1.
    bool openForm(const QString &kind)
    {
        if (kind == u"return")
            m_page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"O1"_qs));
        else
            m_page = m_harness.open<DisputeRequestPage>(DisputeRequestRoute(u"O1"_qs));
        return m_page != nullptr;
    }

    // Picks the files and waits for the pick and its upload to end.
    void pick(const QStringList &paths)
    {
        // The scripted picker returns this list as the user's choice, so it must be set before the
        // click.
        m_harness.picker.answer = paths;
        const int before = m_harness.picker.calls;
        QPushButton *add = images()->addButton();
        QVERIFY(add && add->isVisible() && add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        // Waited for first, because isUploading is also false before the pick has begun; waiting
        // for that alone could end at once.
        QTRY_COMPARE(m_harness.picker.calls, before + 1);
        QTRY_VERIFY(!images()->isUploading());
    }

    // Uploads these addresses one batch, one file each.
    void uploadAddresses(const QStringList &urls)
    {
        QStringList paths;
        for (int i = 0; i < urls.size(); ++i) {
            // Queued answers are used up one per request in this order, so the first file gets the
            // first address. An answer set with on() instead serves each matching request.
            m_server.enqueue("POST", "/files/upload", porlu::test::uploadAnswer(urls[i]));
            paths.append(file(u"seed%1.png"_qs.arg(i)));
        }
        pick(paths);
        // Clears the script and the toasts, so the calling test starts with its own answers and
        // compares only its own messages. The recorded requests stay; a test that counts uploads
        // afterwards clears them itself.
        m_server.clearReplies();
        m_harness.toasts.shown.clear();
    }

    // The kind must match the page that openForm opened, since the casts give null for the other
    // type. It returns right after the click, and callers wait for the request themselves.
    void fillAndSubmit(const QString &kind)
    {
        if (kind == u"return") {
            auto *page = qobject_cast<RefundRequestPage *>(m_page);
            // The return form needs a reason besides its description, so the second entry of the
            // box is chosen; the dispute form gets a description only.
            page->reasonField()->setCurrentIndex(1);
            page->descriptionField()->setText(u"The lid is cracked"_qs);
            QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        } else {
            auto *page = qobject_cast<DisputeRequestPage *>(m_page);
            page->descriptionField()->setText(u"The seller refused a broken item"_qs);
            QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        }
    }

    // The return path names the order, while the dispute path is the same for all orders.
    QByteArray submitPath(const QString &kind) const
    {
        return kind == u"return" ? QByteArray("/orders/O1/return") : QByteArray("/disputes");
    }

    // Shared data table that runs a test once per page. Tests that need further columns build
    // their own.
    static void addKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("return request") << u"return"_qs;
        QTest::newRow("dispute request") << u"dispute"_qs;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // The server has to listen before its base URL is passed to the settings, so that the
        // pages call the running server.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        QVERIFY(m_harness.setUp());
        // A fresh picker forgets the last answer and restarts its call count, so one test's choice
        // cannot reach the next.
        m_harness.picker = {};
        m_harness.toasts.shown.clear();
    }

    void cleanup()
    {
        // Dropped before the teardown, so nothing can go through the pointer to a page that is
        // being taken down.
        m_page = nullptr;
        m_harness.tearDown();
    }

    // With 3 uploaded and 4 picked only the first 2 count: one too large, one sent, then the trimmed warning.
    void onlyTheFreePlacesAreConsidered_data() { addKinds(); }
    // Five places less three leave two, so only first.png and huge.png are looked at. The skipped
    // huge.png does not hand its place to third.png, although that file is small enough, and the
    // form ends with four images, not five.
    void onlyTheFreePlacesAreConsidered()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        uploadAddresses({address(u"a"_qs), address(u"b"_qs), address(u"c"_qs)});
        // Forgets the three seeding uploads, so the count below covers this pick alone.
        m_server.clearRequests();
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(u"d"_qs)));
        pick({file(u"first.png"_qs), file(u"huge.png"_qs, EvidenceImageSection::kMaxFileBytes + 1),
              file(u"third.png"_qs), file(u"fourth.png"_qs)});
        // Comparing the whole list checks the order of the messages and that no other toast
        // appeared.
        QCOMPARE(m_harness.toasts.shown,
                 QStringList({evidenceImagesL10n().evidenceImageTooLargeSkipped(u"huge.png"_qs, 10),
                              evidenceImagesL10n().evidenceImageSelectionTrimmed(5, 1), evidenceImagesL10n().imagesUploaded(1)}));
        QCOMPARE(uploads().size(), 1);
        QCOMPARE(porlu::test::formFields(uploads().first()).value("fileName"), QByteArray("first.png"));
        QCOMPARE(images()->uploadedImageUrls(),
                 QStringList({address(u"a"_qs), address(u"b"_qs), address(u"c"_qs), address(u"d"_qs)}));
    }

    // Exactly 10 MiB goes; one byte more is skipped with the file's name.
    void theSizeLimitIsTenMebibytes_data() { addKinds(); }
    // The limit is inclusive: a file of exactly kMaxFileBytes is sent, and one byte more is
    // refused. The 10 in the message is the same limit in mebibytes.
    void theSizeLimitIsTenMebibytes()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(u"exact"_qs)));
        pick({file(u"exact.png"_qs, EvidenceImageSection::kMaxFileBytes),
              file(u"over.png"_qs, EvidenceImageSection::kMaxFileBytes + 1)});
        QCOMPARE(m_harness.toasts.shown,
                 QStringList({evidenceImagesL10n().evidenceImageTooLargeSkipped(u"over.png"_qs, 10), evidenceImagesL10n().imagesUploaded(1)}));
        // The scripted answer would have served a second upload too, so a count of one shows that
        // over.png was stopped before any request.
        QCOMPARE(uploads().size(), 1);
        QCOMPARE(porlu::test::formFields(uploads().first()).value("fileName"), QByteArray("exact.png"));
        QCOMPARE(images()->uploadedImageUrls(), QStringList{address(u"exact"_qs)});
    }

    // A file whose length cannot be read is skipped without a word; alone it leaves nothing to upload.
    void anUnreadableFileIsSkippedSilently_data() { addKinds(); }
    void anUnreadableFileIsSkippedSilently()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(u"kept"_qs)));
        // filePath only composes a path and creates nothing, so gone.png is a chosen file that
        // does not exist.
        pick({m_dir.filePath(u"gone.png"_qs), file(u"kept.png"_qs)});
        QCOMPARE(m_harness.toasts.shown, QStringList{evidenceImagesL10n().imagesUploaded(1)});
        QCOMPARE(uploads().size(), 1);
        m_harness.toasts.shown.clear();
        // With the missing file alone, nothing is left after the checks, and only then does the
        // user get a message. The upload count stays at one from the first pick.
        pick({m_dir.filePath(u"gone.png"_qs)});
        QCOMPARE(m_harness.toasts.shown, QStringList{evidenceImagesL10n().noValidImagesToUpload()});
        QCOMPARE(uploads().size(), 1);
    }

    // 2 of 3 uploaded: two thumbnails and their count, nothing said of the third.
    void aPartialBatchKeepsItsSuccesses_data() { addKinds(); }
    // The answers are queued as success, failure, success, so a batch that stopped at its first
    // error would never reach the third file.
    void aPartialBatchKeepsItsSuccesses()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        m_server.enqueue("POST", "/files/upload", porlu::test::uploadAnswer(address(u"one"_qs)));
        m_server.enqueue("POST", "/files/upload", porlu::test::plainFailure(500, "Storage offline"));
        m_server.enqueue("POST", "/files/upload", porlu::test::uploadAnswer(address(u"three"_qs)));
        pick({file(u"1.png"_qs), file(u"2.png"_qs), file(u"3.png"_qs)});
        // Three requests for three files: the failure neither ends the batch nor causes a retry.
        QCOMPARE(uploads().size(), 3);
        QCOMPARE(m_harness.toasts.shown, QStringList{evidenceImagesL10n().imagesUploaded(2)});
        QCOMPARE(images()->uploadedImageUrls(), QStringList({address(u"one"_qs), address(u"three"_qs)}));
        QCOMPARE(images()->findChildren<QWidget *>(u"evidenceThumbnail"_qs).size(), 2);
        // The pages show the count in different places: the return page in a label of its own, the
        // dispute page on the add button as 2 of 5.
        if (kind == u"return")
            QCOMPARE(images()->findChild<QLabel *>(u"evidenceUploadedCountText"_qs)->text(),
                     evidenceImagesL10n().evidenceImagesUploadedCount(2));
        else
            QCOMPARE(images()->addButton()->text(), evidenceImagesL10n().selectImagesCount(2, 5));
    }

    // Every file failing: the return page names the first file's error, the dispute page says it plainly.
    void aBatchWithoutSuccess_data() { addKinds(); }
    void aBatchWithoutSuccess()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        // A standing answer, so both files fail in the same way and no address is left to keep.
        m_server.on("POST", "/files/upload", porlu::test::plainFailure(500, "Storage offline"));
        pick({file(u"1.png"_qs), file(u"2.png"_qs)});
        QCOMPARE(uploads().size(), 2);
        const QString expected =
            kind == u"return" ? evidenceImagesL10n().imageUploadFailedWithReason(u"Storage offline"_qs) : evidenceImagesL10n().imageUploadFailed();
        // One toast for the whole batch, although two files failed.
        QCOMPARE(m_harness.toasts.shown, QStringList{expected});
        QVERIFY(images()->uploadedImageUrls().isEmpty());
        // The section must be usable again after a failed batch, so that the user can pick once
        // more.
        QVERIFY(images()->addButton() && images()->addButton()->isEnabled());
    }

    // Removing the second of three leaves the other two, and the request sends exactly those.
    void removingTheSecondOfThree_data() { addKinds(); }
    void removingTheSecondOfThree()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        uploadAddresses({address(u"a"_qs), address(u"b"_qs), address(u"c"_qs)});
        // The number at the end of the button's name is the zero-based position, so _1 belongs to
        // the second image.
        auto *remove = images()->findChild<QToolButton *>(u"removeEvidenceImageButton_1"_qs);
        QVERIFY(remove);
        QCOMPARE(remove->toolTip(), evidenceImagesL10n().removeEvidenceImage());
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(images()->uploadedImageUrls(), QStringList({address(u"a"_qs), address(u"c"_qs)}));
        QCOMPARE(images()->findChildren<QWidget *>(u"evidenceThumbnail"_qs).size(), 2);
        // Scripted only now, after the uploads, because uploadAddresses clears the server's
        // answers when it ends.
        m_server.onJson("POST", submitPath(kind), "{}");
        fillAndSubmit(kind);
        QTRY_COMPARE(requestsTo(m_server, submitPath(kind)).size(), 1);
        // Checks the body that the server received, since a section that looks right could still
        // be submitted with an old list.
        QCOMPARE(
            evidenceImagesTextsOf(porlu::test::jsonBodyOf(requestsTo(m_server, submitPath(kind)).first())["imageUrls"]),
            QStringList({address(u"a"_qs), address(u"c"_qs)}));
    }

    // The same address uploaded twice is sent once.
    void aRepeatedAddressIsSentOnce_data() { addKinds(); }
    void aRepeatedAddressIsSentOnce()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        uploadAddresses({address(u"same"_qs), address(u"other"_qs), address(u"same"_qs)});
        // The section keeps all three entries, repeat included; the duplicate disappears only when
        // the request is built, and the first occurrence keeps its position.
        QCOMPARE(images()->uploadedImageUrls().size(), 3);
        m_server.onJson("POST", submitPath(kind), "{}");
        fillAndSubmit(kind);
        QTRY_COMPARE(requestsTo(m_server, submitPath(kind)).size(), 1);
        QCOMPARE(
            evidenceImagesTextsOf(porlu::test::jsonBodyOf(requestsTo(m_server, submitPath(kind)).first())["imageUrls"]),
            QStringList({address(u"same"_qs), address(u"other"_qs)}));
    }

    // With five images the add button is gone, and asking for the picker only warns.
    void fiveImagesFillTheForm_data() { addKinds(); }
    // Five seeded uploads use up all places. The button is then absent, not merely disabled, so
    // the limit in showImagePicker can only be reached by calling it directly.
    void fiveImagesFillTheForm()
    {
        QFETCH(QString, kind);
        QVERIFY(openForm(kind));
        uploadAddresses({address(u"1"_qs), address(u"2"_qs), address(u"3"_qs), address(u"4"_qs), address(u"5"_qs)});
        QCOMPARE(images()->uploadedImageUrls().size(), 5);
        QVERIFY(!images()->addButton());
        // Looks for the widget by name as well, in case addButton() gave null while a button was
        // still in the tree.
        QVERIFY(!images()->findChild<QPushButton *>(u"evidenceAddImageButton"_qs));
        const int calls = m_harness.picker.calls;
        // Reaching the limit is not an error: the task ends well, the picker stays closed and the
        // warning is the only effect.
        QVERIFY(porlu::test::runTask(images()->showImagePicker()).ok());
        QCOMPARE(m_harness.picker.calls, calls);
        QCOMPARE(m_harness.toasts.shown, QStringList{evidenceImagesL10n().evidenceImageMaxLimit(5)});
    }

    // The upload's fields as the server received them: the order as business id and each page's values.
    void theUploadFieldsOfEachPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QByteArray>("description"); // empty: absent
        QTest::addColumn<QByteArray>("tags");        // empty: absent
        QTest::newRow("return request") << u"return"_qs << QByteArray("order_return")
                                        << QByteArray("Return request evidence image")
                                        << QByteArray("order,return,evidence");
        // The dispute page sends neither a description nor tags, so the fields themselves must be
        // missing from the form data.
        QTest::newRow("dispute request") << u"dispute"_qs << QByteArray("dispute") << QByteArray() << QByteArray();
    }
    void theUploadFieldsOfEachPage()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, category);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, tags);
        QVERIFY(openForm(kind));
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(u"x"_qs)));
        pick({file(u"evidence.png"_qs)});
        QCOMPARE(uploads().size(), 1);
        const QMap<QByteArray, QByteArray> fields = porlu::test::formFields(uploads().first());
        QCOMPARE(fields.value("businessType"), category);
        QCOMPARE(fields.value("businessId"), QByteArray("O1"));
        QCOMPARE(fields.value("isPublic"), QByteArray("true"));
        // Presence is checked apart from the value, because value() gives an empty array for a
        // missing key too and could not tell an absent field from an empty one.
        QCOMPARE(fields.contains("description"), !description.isEmpty());
        QCOMPARE(fields.value("description"), description);
        QCOMPARE(fields.contains("tags"), !tags.isEmpty());
        QCOMPARE(fields.value("tags"), tags);
        QCOMPARE(fields.value("fileName"), QByteArray("evidence.png"));
        // Uploads go to the API with the session's bearer token.
        QVERIFY(uploads().first().header("Authorization").startsWith("Bearer "));
        // The page must ask for several files at once, or a batch could not be picked at all.
        QVERIFY(m_harness.picker.lastMultiple);
    }

    // Pressed while the server holds the upload's answer: the request follows the answer and carries its
    // address; closing the page during the wait sends nothing.
    void submittingWhileAnUploadRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("leave");
        QTest::newRow("return request waits") << u"return"_qs << false;
        QTest::newRow("return request left") << u"return"_qs << true;
        QTest::newRow("dispute request waits") << u"dispute"_qs << false;
        QTest::newRow("dispute request left") << u"dispute"_qs << true;
    }
    // The upload's answer is held back, so the submit click is sure to fall inside a running
    // upload. The button must turn busy without sending anything. After that the rows differ:
    // either the answer is released and the request follows, or the page is closed first and no
    // request may come.
    void submittingWhileAnUploadRuns()
    {
        QFETCH(QString, kind);
        QFETCH(bool, leave);
        QVERIFY(openForm(kind));
        porlu::test::CannedReply slow = porlu::test::uploadAnswer(address(u"late"_qs));
        // The server records the request but keeps its answer until releaseHeldReplies, which
        // fixes the timing without guessing at delays.
        slow.held = true;
        m_server.on("POST", "/files/upload", slow);
        m_server.onJson("POST", submitPath(kind), "{}");
        // What the page showed the moment its request arrived.
        bool uploadingWhenSent = true;
        QStringList urlsWhenSent;
        QPointer<EvidenceImageSection> section = images();
        connect(&m_server, &porlu::test::FakeMarketplaceServer::requestReceived, this,
                [&](const porlu::http::HttpRequest &request) {
                    if (request.path == submitPath(kind) && section) {
                        uploadingWhenSent = section->isUploading();
                        urlsWhenSent = section->uploadedImageUrls();
                    }
                });
        // The steps of pick() are done by hand here, because pick() waits for the upload to end,
        // and it cannot end while the answer is held.
        m_harness.picker.answer = QStringList{file(u"late.png"_qs)};
        QTest::mouseClick(images()->addButton(), Qt::LeftButton);
        // Once the server has the request, the upload is certainly under way and the checks on the
        // waiting state mean something.
        QTRY_COMPARE(uploads().size(), 1);
        QVERIFY(images()->isUploading());
        fillAndSubmit(kind);
        auto *button = m_page->findChild<AfterSalesSubmitButton *>();
        QVERIFY(button->isBusy());
        // The busy button alone would not prove the wait; the server must not have seen the
        // submission yet either.
        QVERIFY(requestsTo(m_server, submitPath(kind)).isEmpty());
        if (leave) {
            QPointer<QWidget> page = m_page;
            QVERIFY(m_harness.router().pop());
            // The page must be destroyed before the answer is released, so that the answer arrives
            // with no form left to continue.
            QTRY_VERIFY(!page);
            m_page = nullptr;
            m_server.releaseHeldReplies();
            QTRY_COMPARE(m_server.heldReplies(), 0);
            // The upload answers on a network manager of its own, which tells nobody outside it when the
            // answer is in: a margin for a submit it would start.
            QTest::qWait(700);
            // Passed before the last look at the recorded requests, since an absence proves
            // something only after there was time for a request to arrive.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, submitPath(kind)).isEmpty());
            return;
        }
        m_server.releaseHeldReplies();
        // Upload answer, page update and submission all have to follow one another, so this wait
        // gets 10 seconds instead of the usual 5.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_server, submitPath(kind)).size(), 1, 10000);
        // Judged by what was noted when the request arrived. Asking the section now would prove
        // little, since the upload is over by this time in any case.
        QVERIFY(!uploadingWhenSent);
        QCOMPARE(urlsWhenSent, QStringList{address(u"late"_qs)});
        // The address came after the click, so its presence shows that the body was built after
        // the wait and not when the button was pressed.
        QCOMPARE(
            evidenceImagesTextsOf(porlu::test::jsonBodyOf(requestsTo(m_server, submitPath(kind)).first())["imageUrls"]),
            QStringList{address(u"late"_qs)});
    }
};

QTEST_MAIN(EvidenceImagesTest)
#include "tst_evidence_images.moc"
