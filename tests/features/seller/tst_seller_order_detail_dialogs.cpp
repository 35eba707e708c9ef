// The dialogs of the seller's order detail, offscreen against the fake server with a scripted picker and
// files of exact sizes: the dispute reply's refused empty reply and its blank one kept as typed, picking
// beyond the five places, the 10 MiB boundary, a batch where every file fails, removal, submitting held
// while an upload runs, the upload's multipart fields and a cancel during an upload; the delivery proof's
// defaults, trimming, kept inner line breaks, a change of kind that keeps the texts and a fresh opening
// after a cancel; and the detail's ship dialog per pickup service.
#include "../orders/after_sales_test_support.h"
#include "api_barrier.h"

#include "features/seller/presentation/order_detail/delivery_proof_dialog.h"
#include "features/seller/presentation/order_detail/dispute_reply_dialog.h"
#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"

#include "core/services/file_upload_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/wheel_focus_guard.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "wheel_test_support.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::requestsTo;

#include "test_metatypes.h"

namespace {

// Read afresh at each call, so the expected text follows the locale in force. initTestCase() sets
// that to "en", which is why the tests can mix these lookups with English literals.
const porlu::l10n::AppLocalizations &orderDialogTexts()
{
    return porlu::l10n::catalogue();
}

// A field is taken as multi-line when it has a textEdit() and as single-line otherwise. The text
// replaces whatever was there in one step, with no key events, so a test can fill the same field
// twice without clearing it first.
void typeInto(AppTextField *field, const QString &text)
{
    if (field->textEdit()) {
        field->textEdit()->setFocus();
        field->textEdit()->setPlainText(text);
    } else {
        field->lineEdit()->setFocus();
        field->lineEdit()->setText(text);
    }
}

} // namespace

// The server and the temporary folder serve the whole run, while init() and cleanup() set up and
// take down the sign-in, the toast log and the page around each test. A test may therefore leave
// files behind, but must not rely on replies, requests or toasts of an earlier one.
class SellerOrderDetailDialogsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Dialogs receive the address of this member, so it has to outlive them. init() resets it by
    // assignment, which keeps that address, and the page that owns the dialogs is declared later
    // and so destroyed earlier.
    porlu::test::ScriptedImagePicker m_picker;
    porlu::test::ToastLog m_toasts;
    QTemporaryDir m_dir;
    // Parent of every dialog the tests open. Resetting it deletes the dialogs a test left open or
    // a failed check abandoned.
    std::unique_ptr<QWidget> m_page;
    // Turns null when the dialog is deleted, which lets a test wait for the end of a dialog
    // without touching a dangling pointer.
    QPointer<DisputeReplyDialog> m_reply;

    // The default of 2048 bytes is far below the upload limit, so only a test that passes its own
    // size deals with the size check.
    QString file(const QString &name, qint64 size = 2048) const
    {
        return porlu::test::writeEvidenceFile(m_dir, name, size);
    }
    // The number ties an answer to its upload: address(3) ends in /stored/3.png, so a list of
    // addresses shows both which uploads were kept and in what order.
    QString address(int n) const { return m_server.url(u"/stored/%1.png"_qs.arg(n)).toString(); }
    // Filtered from the server's record at each call, so the count starts again at zero after
    // clearRequests() and ignores requests to other paths.
    QList<porlu::test::RecordedRequest> uploads() const { return requestsTo(m_server, "/files/upload"); }
    FileUploadService &uploadService() { return ServiceLocator::instance().get<FileUploadService>(); }

    DisputeReplyDialog *openReply(const QString &disputeId = u"D-7"_qs)
    {
        // Allocated with the page as parent and shown with open(), which returns at once instead
        // of running its own event loop. The test can thus go on clicking in the dialog it has
        // just opened.
        m_reply = new DisputeReplyDialog(m_page.get(), u"SO-7"_qs, disputeId, uploadService(), &m_picker);
        m_reply->open();
        return m_reply;
    }

    // Picks the files and waits for the pick and its upload to end.
    void pick(const QStringList &paths)
    {
        // The answer must be set before the click, as the picker is asked in response to it. A
        // failed check in this helper returns only from the helper: the test is marked as failed,
        // but its caller runs on.
        m_picker.answer = paths;
        // The picker's count runs through the whole test, so the click is recognised by a rise of
        // one and not by an absolute number.
        const int before = m_picker.calls;
        // A button the dialog has just rebuilt shows on the next turn of the event loop.
        QTRY_VERIFY(m_reply->pickButton() && m_reply->pickButton()->isVisible());
        // Fetched only after the wait, because a rebuild replaces the button and an earlier
        // pointer could belong to the old one.
        QPushButton *button = m_reply->pickButton();
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(m_picker.calls, before + 1);
        // Covers batches that send nothing as well as those that fail, since it looks at the
        // upload state and not at the result.
        QTRY_VERIFY(!m_reply->isUploading());
    }

    // Uploads these many images, one answer each.
    void uploadImages(int count, int first = 0)
    {
        // Each file gets its own queued answer in the same order, so uploadImages(2) pairs
        // seed0.png with address(0) and seed1.png with address(1). The parameter first shifts both
        // numbers together.
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            m_server.enqueue("POST", "/files/upload", porlu::test::uploadAnswer(address(first + i)));
            paths << file(u"seed%1.png"_qs.arg(first + i));
        }
        pick(paths);
        // Leaves the dialog with its images but wipes the traces of getting them, so the test that
        // follows counts only its own requests and toasts. The picker's call count is not reset
        // and still includes this pick.
        m_server.clearReplies();
        m_server.clearRequests();
        m_toasts.shown.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before anything that may look up a standard path, so that settings and data go to
        // the test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.listen());
        // The base URL is taken only once the server listens, as the address to hand to the
        // application belongs to the running server.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies left from the previous test go first, then the /auth/me answer is put in place,
        // and only then does the sign-in run. Clearing any later could take away the answer the
        // sign-in is meant to find.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":1002,"username":"mumu","role":"SELLER"})");
        // The token names the same user and role as the /auth/me answer, 1002 and SELLER, so the
        // stored session and the server agree.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(1002, 3600, u"SELLER"_qs)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        m_picker = {};
        m_toasts.install();
        m_toasts.shown.clear();
        m_page = std::make_unique<QWidget>();
        m_page->setObjectName(u"sellerOrderDetailStandIn"_qs);
        m_page->resize(900, 800);
        m_page->show();
        // Dialogs open over this page and are clicked like real windows, so a test starts only
        // once the page is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Drops the requests made while signing in. Without this, a test that expects an empty
        // request list would fail before its dialog did anything.
        m_server.clearRequests();
    }

    void cleanup()
    {
        // Released first, so that a test that stopped before its own release leaves no reply held
        // for the next one. The page goes next, taking its dialogs with it while the picker, the
        // toast log and the signed-in services are still there.
        m_server.releaseHeldReplies();
        m_page.reset();
        m_toasts.uninstall();
        m_auth.tearDown();
    }

    // ---- dispute reply ----

    void theReplyDialogShowsItsParts()
    {
        DisputeReplyDialog *dialog = openReply();
        QCOMPARE(dialog->titleLabel()->text(), orderDialogTexts().disputeReplyTitle());
        QCOMPARE(dialog->findChild<QLabel *>(u"disputeReplyOrderNumber"_qs)->text(), u"Order number: SO-7"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"disputeReplyImagesTitle"_qs)->text(),
                 u"Evidence images (optional, up to 5)"_qs);
        QCOMPARE(dialog->pickButton()->text(), u"Select images (0/5)"_qs);
        QCOMPARE(dialog->submitButton()->text(), orderDialogTexts().disputeReplySubmit());
        QCOMPARE(dialog->replyField()->counter()->text(), u"0/1000"_qs);
        // The width has a floor and a ceiling with a share of the available width between them:
        // 300 is raised to 320, 500 gives nine tenths, 450, and 1400 is held at 520.
        QCOMPARE(DisputeReplyDialog::contentWidthFor(300), 320);
        QCOMPARE(DisputeReplyDialog::contentWidthFor(500), 450);
        QCOMPARE(DisputeReplyDialog::contentWidthFor(1400), 520);
        // 900 is the width init() gives the page. The dialog itself is 48 wider than its content.
        QCOMPARE(dialog->width(), DisputeReplyDialog::contentWidthFor(900) + 48);
    }

    void anEmptyReplyIsRefusedABlankOneKeptAsTyped()
    {
        DisputeReplyDialog *dialog = openReply();
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The refusal is one toast, and the checks after it show that the dialog stays open with
        // no result.
        QCOMPARE(m_toasts.shown, QStringList{orderDialogTexts().disputeReplyContentRequired()});
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->submitted());
        // Three spaces count as a reply. Only a text of length zero is refused, so trimming before
        // the check would break this case.
        typeInto(dialog->replyField(), u"   "_qs);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // A closed dialog may be hidden or already deleted, and either will do. The check goes
        // through m_reply because the plain pointer may no longer be valid.
        QTRY_VERIFY(!m_reply || !m_reply->isVisible());
        // Nothing but the dialog's own uploads goes to the server from here.
        QVERIFY(m_server.requests().isEmpty());
    }

    void theResultIsTheReplyAndTheAddressesInUploadOrder()
    {
        DisputeReplyDialog *dialog = openReply();
        uploadImages(2);
        typeInto(dialog->replyField(), u"Packed twice\nwith photos"_qs);
        std::optional<DisputeReplyResult> result;
        // The result is copied while accepted is being emitted, when the dialog is certain to
        // exist. The simulated click is handled before mouseClick() returns, so the next line can
        // check the copy without waiting.
        connect(dialog, &QDialog::accepted, this, [&result, dialog] { result = dialog->submitted(); });
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(result);
        QCOMPARE(result->reply, u"Packed twice\nwith photos"_qs);
        QCOMPARE(result->imageUrls.items(), (QStringList{address(0), address(1)}));
    }

    void picksBeyondTheRoomAreLeftOut()
    {
        DisputeReplyDialog *dialog = openReply();
        uploadImages(3);
        QCOMPARE(dialog->pickButton()->text(), u"Select images (3/5)"_qs);
        // Four answers are ready although two places are left. If the dialog sent too many files
        // they would succeed too, and the counts below would show it.
        for (int i = 3; i < 7; ++i)
            m_server.enqueue("POST", "/files/upload", porlu::test::uploadAnswer(address(i)));
        pick({file(u"a.png"_qs), file(u"b.png"_qs), file(u"c.png"_qs), file(u"d.png"_qs)});
        // Three images are in place, so of the four picked only the first two fit: a.png and b.png
        // are sent, while c.png and d.png never reach the server.
        QCOMPARE(uploads().size(), 2);
        QCOMPARE(porlu::test::formFields(uploads().at(0)).value("fileName"), QByteArray("a.png"));
        QCOMPARE(porlu::test::formFields(uploads().at(1)).value("fileName"), QByteArray("b.png"));
        QCOMPARE(dialog->uploadedImageUrls().size(), 5);
        QCOMPARE(m_toasts.shown, QStringList{orderDialogTexts().imagesUploaded(2)});
        // Full: no pick button, and a pick asked for anyway only says so.
        QVERIFY(!dialog->pickButton());
        QVERIFY(porlu::test::runTask(dialog->pickAndUploadImages()).ok());
        // One call came from uploadImages() and one from pick(). The direct request on a full
        // dialog adds none, so the user is told about the limit without being shown a picker
        // first.
        QCOMPARE(m_picker.calls, 2);
        QCOMPARE(m_toasts.shown.last(), u"You can upload up to 5 images"_qs);
    }

    void theSizeLimitIsTenMebibytes()
    {
        DisputeReplyDialog *dialog = openReply();
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(9)));
        // The limit is 10 × 1024 × 1024 = 10485760 bytes and is inclusive: a file of exactly that
        // size is sent, and one byte more is skipped.
        const QString exact = file(u"exact.png"_qs, 10485760);
        const QString over = file(u"over.png"_qs, 10485761);
        // The missing file is the third case. It causes no request and no toast of its own, and it
        // does not stop the file that can be sent.
        pick({exact, over, m_dir.filePath(u"missing.png"_qs)});
        QCOMPARE(uploads().size(), 1);
        QCOMPARE(porlu::test::formFields(uploads().first()).value("fileName"), QByteArray("exact.png"));
        // The skipped file is reported before the closing count, and that count includes only
        // files that were uploaded.
        QCOMPARE(m_toasts.shown, (QStringList{u"Image over.png exceeds 10MB and was skipped"_qs,
                                              orderDialogTexts().imagesUploaded(1)}));
        QCOMPARE(dialog->uploadedImageUrls(), QStringList{address(9)});
        // The name is what follows the last slash, or the whole text when there is no slash.
        QCOMPARE(DisputeReplyDialog::fileNameOf(u"/a/b/c.png"_qs), u"c.png"_qs);
        QCOMPARE(DisputeReplyDialog::fileNameOf(u"plain.png"_qs), u"plain.png"_qs);
    }

    void whenEveryFileFailsTheListStaysAsItWas()
    {
        DisputeReplyDialog *dialog = openReply();
        uploadImages(1);
        porlu::test::CannedReply refused;
        refused.status = 500;
        refused.body = R"({"message":"storage down"})";
        m_server.on("POST", "/files/upload", refused);
        pick({file(u"x.png"_qs), file(u"y.png"_qs)});
        // Both files are tried, so a failure does not end the batch. The user still gets a single
        // toast for the whole batch and not one for each file.
        QCOMPARE(uploads().size(), 2);
        QCOMPARE(m_toasts.shown, QStringList{orderDialogTexts().imageUploadFailed()});
        QCOMPARE(dialog->uploadedImageUrls(), QStringList{address(0)});
        QCOMPARE(dialog->pickButton()->text(), u"Select images (1/5)"_qs);
    }

    void removalBringsThePickButtonBack()
    {
        DisputeReplyDialog *dialog = openReply();
        uploadImages(5);
        QVERIFY(!dialog->pickButton());
        // The number in the object name is the position in the list, counted from zero, so this
        // button removes the second image, address(1). The others keep their order.
        auto *remove = dialog->findChild<QToolButton *>(u"disputeReplyRemoveImage_1"_qs);
        QVERIFY(remove);
        QCOMPARE(remove->toolTip(), orderDialogTexts().close());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(dialog->uploadedImageUrls(), (QStringList{address(0), address(2), address(3), address(4)}));
        QVERIFY(dialog->pickButton());
        QCOMPARE(dialog->pickButton()->text(), u"Select images (4/5)"_qs);
        // The file stays on the server: nothing is sent for a removal.
        QVERIFY(uploads().isEmpty());
    }

    void submittingWaitsWhileAnUploadRuns()
    {
        DisputeReplyDialog *dialog = openReply();
        // The server receives the request but keeps its answer back, which freezes the dialog in
        // the middle of an upload for as long as the test needs.
        porlu::test::CannedReply held = porlu::test::uploadAnswer(address(0));
        held.held = true;
        m_server.on("POST", "/files/upload", held);
        m_picker.answer = QStringList{file(u"slow.png"_qs)};
        // Clicked directly, because pick() waits for the upload to end and that cannot happen
        // while the answer is held.
        QTest::mouseClick(dialog->pickButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(dialog->isUploading());
        QVERIFY(!dialog->submitButton()->isEnabled());
        // During an upload the pick button is gone, not merely disabled, and a progress widget is
        // there. A second batch therefore cannot be started from the dialog.
        QVERIFY(!dialog->pickButton());
        QVERIFY(dialog->findChild<QWidget *>(u"disputeReplyUploading"_qs));
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!dialog->isUploading());
        QVERIFY(dialog->submitButton()->isEnabled());
        QCOMPARE(dialog->uploadedImageUrls(), QStringList{address(0)});
    }

    void theUploadGoesUnderTheDisputeAsAPublicReplyImage()
    {
        openReply(u"D-77"_qs);
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(0)));
        pick({file(u"evidence.png"_qs)});
        QCOMPARE(uploads().size(), 1);
        const QMap<QByteArray, QByteArray> fields = porlu::test::formFields(uploads().first());
        QCOMPARE(fields.value("businessType"), QByteArray("dispute_reply"));
        // The upload is filed under the dispute's id and not under the order number SO-7, which
        // the dialog also receives. An id other than the default shows that it comes from the
        // constructor.
        QCOMPARE(fields.value("businessId"), QByteArray("D-77"));
        QCOMPARE(fields.value("isPublic"), QByteArray("true"));
        QCOMPARE(fields.value("fileName"), QByteArray("evidence.png"));
        QVERIFY(uploads().first().header("Authorization").startsWith("Bearer "));
        QVERIFY(m_picker.lastMultiple);
    }

    void cancellingDuringAnUploadDropsItsAnswer()
    {
        DisputeReplyDialog *dialog = openReply();
        porlu::test::CannedReply held = porlu::test::uploadAnswer(address(0));
        held.held = true;
        m_server.on("POST", "/files/upload", held);
        m_picker.answer = QStringList{file(u"slow.png"_qs)};
        QTest::mouseClick(dialog->pickButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // The dialog has to be deleted before the answer is released, or the answer would reach a
        // living dialog and the test would prove nothing.
        QTRY_VERIFY(!m_reply);
        m_server.releaseHeldReplies();
        // An upload of the test's own, answered after the dropped one: once it is back, so is the other.
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(address(1)));
        QList<UploadSource> own{UploadSource::fromPath(file(u"own.png"_qs))};
        const auto ownUpload = porlu::test::runTask(uploadService().uploadFiles(u"D-7"_qs, u"dispute_reply"_qs, own));
        QVERIFY(ownUpload.ok());
        QCOMPARE(ownUpload.value->successCount, 1);
        // Cancelling does not take back a request already sent: the dropped upload and the test's
        // own both reached the server. What is dropped is the effect of the answer, so no toast
        // appears.
        QCOMPARE(uploads().size(), 2);
        QVERIFY(m_toasts.shown.isEmpty());
    }

    // ---- delivery proof ----

    void theProofDialogStartsAtAScreenshot()
    {
        auto *dialog = new DeliveryProofDialog(m_page.get());
        QPointer<DeliveryProofDialog> watched(dialog);
        dialog->open();
        QCOMPARE(dialog->titleLabel()->text(), orderDialogTexts().sellerOrderSubmitDeliveryProof());
        QStringList items;
        for (int i = 0; i < dialog->typeBox()->count(); ++i)
            items << dialog->typeBox()->itemText(i);
        // Other tests choose a kind by its position in this list, such as 2 for the redemption
        // code and 4 for other. A change of order here has to be carried over to them.
        QCOMPARE(items, (QStringList{u"Screenshot (SCREENSHOT)"_qs, u"Receipt (RECEIPT)"_qs,
                                     u"Redemption code (REDEMPTION_CODE)"_qs, u"Forwarded email (EMAIL_FORWARD)"_qs,
                                     u"Other (OTHER)"_qs}));
        std::optional<porlu::api::DeliveryProofSubmitParam> proof;
        connect(dialog, &QDialog::accepted, this, [&proof, dialog] { proof = dialog->submitted(); });
        typeInto(dialog->fileUrlField(), u"https://x.example/shot.png"_qs);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(proof);
        QCOMPARE(proof->proofType.wireText(), u"SCREENSHOT"_qs);
        QCOMPARE(proof->fileUrl, std::optional<QString>(u"https://x.example/shot.png"_qs));
        // Fields left alone are absent from the proof, not present as empty texts.
        QVERIFY(!proof->codePayload && !proof->sellerNote);
        // The dialog deletes itself after closing, once the event loop runs. Nothing may use the
        // plain pointer after this wait.
        QTRY_VERIFY(!watched);
    }

    // A proof with no file, no code and no note (blanks count as nothing) is refused in the dialog, which says
    // what it needs and stays; any one of the three is enough, and typing takes the refusal away.
    void anEmptyProofIsRefused_data()
    {
        // An empty blanks value leaves the three fields untouched, while any other value fills
        // them with blanks first. The field column names the one that is filled after the refusal.
        QTest::addColumn<QString>("blanks");
        QTest::addColumn<QString>("field");
        QTest::newRow("nothing, then a file") << QString() << u"file"_qs;
        QTest::newRow("blanks, then a code") << u"  \n \t"_qs << u"code"_qs;
        QTest::newRow("nothing, then a note") << QString() << u"note"_qs;
    }
    void anEmptyProofIsRefused()
    {
        QFETCH(QString, blanks);
        QFETCH(QString, field);
        auto *dialog = new DeliveryProofDialog(m_page.get());
        QPointer<DeliveryProofDialog> watched(dialog);
        dialog->open();
        QVERIFY(dialog->missingText()->isHidden());
        if (!blanks.isEmpty()) {
            typeInto(dialog->fileUrlField(), u"   "_qs);
            typeInto(dialog->codePayloadField(), blanks);
            typeInto(dialog->sellerNoteField(), blanks);
        }
        bool accepted = false;
        connect(dialog, &QDialog::accepted, this, [&accepted] { accepted = true; });
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(!accepted);
        QVERIFY(!dialog->submitted());
        QVERIFY(watched && dialog->isVisible());
        QVERIFY(dialog->missingText()->isVisible());
        QCOMPARE(dialog->missingText()->text(), orderDialogTexts().deliveryProofNothingToSend());
        QCOMPARE(dialog->missingText()->text(), u"The delivery proof is empty: add a file URL, a redemption code or "
                                                "text, or a note before submitting."_qs);

        AppTextField *typed = field == u"file"   ? dialog->fileUrlField()
                              : field == u"code" ? dialog->codePayloadField()
                                                 : dialog->sellerNoteField();
        typeInto(typed, u"ABC-1"_qs);
        // The message disappears as soon as a text is entered, without a second attempt to submit.
        QVERIFY(dialog->missingText()->isHidden());
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(accepted);
        QVERIFY(dialog->submitted());
        // The dialog can still be read here although it was accepted, because its deletion waits
        // for the event loop to run. The wait at the end of the test is what lets that happen.
        const porlu::api::DeliveryProofSubmitParam proof = *dialog->submitted();
        // Exactly one of the three values is present in each row. In the row with blanks, the two
        // fields left blank come out as absent.
        QCOMPARE(proof.fileUrl.has_value(), field == u"file");
        QCOMPARE(proof.codePayload.has_value(), field == u"code");
        QCOMPARE(proof.sellerNote.has_value(), field == u"note");
        QTRY_VERIFY(!watched);
    }

    void theProofTextsAreTrimmed_data()
    {
        // Trimming works on the ends of the whole text and not on each line: "\n  CODE-1\nline two
        // \n" becomes "CODE-1\nline two". A text with nothing left after trimming becomes an
        // absent value.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("kept");
        QTest::newRow("blanks and line breaks only") << u"  \n \n\t "_qs << std::optional<QString>();
        QTest::newRow("inner line breaks kept")
            << u"\n  CODE-1\nline two  \n"_qs << std::optional<QString>(u"CODE-1\nline two"_qs);
        QTest::newRow("as typed") << u"X"_qs << std::optional<QString>(u"X"_qs);
    }

    void theProofTextsAreTrimmed()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, kept);
        auto *dialog = new DeliveryProofDialog(m_page.get());
        dialog->open();
        typeInto(dialog->codePayloadField(), typed);
        typeInto(dialog->sellerNoteField(), typed);
        // A file beside blank texts: the proof still holds something.
        typeInto(dialog->fileUrlField(), u" https://x.example/r.png "_qs);
        std::optional<porlu::api::DeliveryProofSubmitParam> proof;
        connect(dialog, &QDialog::accepted, this, [&proof, dialog] { proof = dialog->submitted(); });
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(proof);
        QCOMPARE(proof->codePayload, kept);
        QCOMPARE(proof->sellerNote, kept);
        QCOMPARE(proof->fileUrl, std::optional<QString>(u"https://x.example/r.png"_qs));
    }

    void aChangeOfKindKeepsTheTexts()
    {
        auto *dialog = new DeliveryProofDialog(m_page.get());
        dialog->open();
        typeInto(dialog->fileUrlField(), u"https://x.example/1.png"_qs);
        typeInto(dialog->codePayloadField(), u"ABC-123"_qs);
        // The kind goes to the redemption code, back to the screenshot and over again, so the
        // texts have to survive leaving a kind as well as returning to it.
        dialog->typeBox()->setCurrentIndex(2);
        QCOMPARE(dialog->proofType().wireText(), u"REDEMPTION_CODE"_qs);
        dialog->typeBox()->setCurrentIndex(0);
        dialog->typeBox()->setCurrentIndex(2);
        QCOMPARE(dialog->fileUrlField()->text(), u"https://x.example/1.png"_qs);
        QCOMPARE(dialog->codePayloadField()->text(), u"ABC-123"_qs);
        std::optional<porlu::api::DeliveryProofSubmitParam> proof;
        connect(dialog, &QDialog::accepted, this, [&proof, dialog] { proof = dialog->submitted(); });
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(proof);
        QCOMPARE(proof->proofType.wireText(), u"REDEMPTION_CODE"_qs);
        QCOMPARE(proof->codePayload, std::optional<QString>(u"ABC-123"_qs));
    }

    void aCancelledProofReturnsNothingAndTheNextOpensAfresh()
    {
        auto *dialog = new DeliveryProofDialog(m_page.get());
        QPointer<DeliveryProofDialog> watched(dialog);
        dialog->open();
        typeInto(dialog->sellerNoteField(), u"note"_qs);
        // Set to the last kind, so that the next dialog starting at the screenshot cannot be
        // mistaken for one that kept the old choice.
        dialog->typeBox()->setCurrentIndex(4);
        bool accepted = false;
        connect(dialog, &QDialog::accepted, this, [&accepted] { accepted = true; });
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!accepted);
        QVERIFY(!dialog->submitted());
        QTRY_VERIFY(!watched);
        auto *next = new DeliveryProofDialog(m_page.get());
        next->open();
        QCOMPARE(next->proofType().wireText(), u"SCREENSHOT"_qs);
        QCOMPARE(next->typeBox()->currentIndex(), 0);
        QVERIFY(next->sellerNoteField()->text().isEmpty());
        QVERIFY(next->codePayloadField()->text().isEmpty());
        next->reject();
    }

    // ---- the detail's ship dialog ----

    void theShipDialogPerPickupService_data()
    {
        // The rows differ in how the carrier is given: a fixed text field for a store, a choice
        // for home delivery or an unknown service, and nothing for platform delivery, where
        // control and carriers are both empty.
        QTest::addColumn<Json>("pickup");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("control"); // "field", "box" or none
        QTest::addColumn<QStringList>("carriers");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("store pickup") << Json("SEVEN_ELEVEN") << u"7-ELEVEN store pickup"_qs
                                      << orderDialogTexts().thirdPartyShipmentInfo() << u"field"_qs
                                      << QStringList{u"7-ELEVEN"_qs} << u"Confirm Shipment"_qs;
        QTest::newRow("home delivery") << Json("HOME_DELIVERY") << u"Home delivery"_qs
                                       << orderDialogTexts().thirdPartyShipmentInfo() << u"box"_qs
                                       << QStringList{u"Black Cat Express"_qs,
                                                      u"HCT Logistics"_qs,
                                                      u"Kerry Logistics"_qs,
                                                      u"SF Express"_qs,
                                                      u"Home Delivery Express"_qs,
                                                      u"Taiwan Home Delivery"_qs,
                                                      u"Other"_qs}
                                       << u"Confirm Shipment"_qs;
        QTest::newRow("platform delivery")
            << Json("PLATFORM_DELIVERY") << u"Confirm platform delivery shipment"_qs
            << u"This order uses platform delivery and will wait for courier matching."_qs << QString() << QStringList()
            << u"Confirm Platform Shipment"_qs;
        // A null service, as opposed to an unfamiliar one, gives the widest choice: the seven home
        // delivery carriers in the same order, then five more. "Other" thus stays seventh and does
        // not move to the end.
        QTest::newRow("no pickup service") << Json() << u"Confirm third-party logistics shipment"_qs
                                           << orderDialogTexts().thirdPartyShipmentInfo() << u"box"_qs
                                           << QStringList{u"Black Cat Express"_qs,
                                                          u"HCT Logistics"_qs,
                                                          u"Kerry Logistics"_qs,
                                                          u"SF Express"_qs,
                                                          u"Home Delivery Express"_qs,
                                                          u"Taiwan Home Delivery"_qs,
                                                          u"Other"_qs,
                                                          u"7-ELEVEN"_qs,
                                                          u"FamilyMart"_qs,
                                                          u"Hi-Life"_qs,
                                                          u"OK Mart"_qs,
                                                          u"Chunghwa Post"_qs}
                                           << u"Confirm Shipment"_qs;
    }

    void theShipDialogPerPickupService()
    {
        QFETCH(Json, pickup);
        QFETCH(QString, title);
        QFETCH(QString, info);
        QFETCH(QString, control);
        QFETCH(QStringList, carriers);
        QFETCH(QString, confirm);
        porlu::test::OrderWire wire("SO-8");
        wire.with({{"pickupServiceType", pickup}});
        auto *dialog = new SellerDetailShipDialog(m_page.get(), wire.record());
        dialog->open();
        QCOMPARE(dialog->titleLabel()->text(), title);
        QCOMPARE(dialog->findChild<QLabel *>(u"sellerDetailShipDialogInfo"_qs)->text(), info);
        QCOMPARE(dialog->confirmButton()->text(), confirm);
        // Comparing each pointer's presence with the expected control also proves the absence of
        // the other one. The tracking number field exists whenever there is a carrier control of
        // either sort.
        QCOMPARE(dialog->carrierField() != nullptr, control == u"field");
        QCOMPARE(dialog->carrierBox() != nullptr, control == u"box");
        QCOMPARE(dialog->trackingField() != nullptr, !control.isEmpty());
        QStringList shown;
        if (dialog->carrierBox()) {
            for (int i = 0; i < dialog->carrierBox()->count(); ++i)
                shown << dialog->carrierBox()->itemText(i);
            QCOMPARE(dialog->carrierBox()->currentIndex(), 0);
        } else if (dialog->carrierField()) {
            shown << dialog->carrierField()->text();
            QVERIFY(dialog->carrierField()->lineEdit()->isReadOnly());
        }
        // For platform delivery neither branch above runs, so two empty lists are compared.
        QCOMPARE(shown, carriers);
        if (dialog->trackingField())
            QCOMPARE(dialog->trackingField()->findChild<QLabel *>()->text(), u"Tracking Number *"_qs);
        dialog->reject();
    }

    void theShipDialogRefusesOnlyAnEmptyTrackingNumber()
    {
        porlu::test::OrderWire wire("SO-8");
        wire.with({{"pickupServiceType", "HOME_DELIVERY"}});
        auto *dialog = new SellerDetailShipDialog(m_page.get(), wire.record());
        QPointer<SellerDetailShipDialog> watched(dialog);
        dialog->open();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(m_toasts.shown, QStringList{orderDialogTexts().trackingNumberRequired()});
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->confirmed());
        // Position 2 in the home delivery list is Kerry Logistics, which has to come back as the
        // enum value KERRY and not as the label shown.
        dialog->carrierBox()->setCurrentIndex(2);
        // A single space is enough and is returned as typed. The tracking number is not trimmed,
        // unlike the texts of a delivery proof.
        typeInto(dialog->trackingField(), u" "_qs);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->confirmed());
        QCOMPARE(dialog->confirmed()->trackingNumber, u" "_qs);
        QCOMPARE(dialog->confirmed()->shippingCompany,
                 std::optional(porlu::api::OrderShippingCompanyEnum(porlu::api::OrderShippingCompanyEnum::KERRY)));
        QTRY_VERIFY(!watched);
    }

    // ---- the wheel over a dialog's choices ----

    // Each dialog of the order detail with a choice, opened as the page opens it: the wheel turned over every
    // choice right after it opens, before the user has touched anything, changes none of them (the first one
    // holds the focus the dialog gave it). The guard is the program's, installed on the application.
    void noChoiceOfADetailDialogTurnsUnderTheWheelAtOpening_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("ship, home delivery") << u"ship"_qs;
        QTest::newRow("delivery proof") << u"proof"_qs;
    }
    void noChoiceOfADetailDialogTurnsUnderTheWheelAtOpening()
    {
        QFETCH(QString, dialog);
        QVERIFY(porlu::core::WheelFocusGuard::install());
        QDialog *opened = nullptr;
        if (dialog == u"ship"_qs) {
            porlu::test::OrderWire wire("SO-8");
            wire.with({{"pickupServiceType", "HOME_DELIVERY"}});
            opened = new SellerDetailShipDialog(m_page.get(), wire.record());
        } else {
            opened = new DeliveryProofDialog(m_page.get());
        }
        QPointer<QDialog> watched(opened);
        opened->open();
        // Activated as the desktop activates a dialog it shows: the dialog hands its first control the focus.
        opened->activateWindow();
        // Activation is carried out by the window system and may take a few turns of the event
        // loop, so it is awaited before looking at the focus.
        QTRY_COMPARE(QApplication::activeWindow(), opened);
        const QList<QComboBox *> boxes = opened->findChildren<QComboBox *>();
        QVERIFY(!boxes.isEmpty());
        // Focus on the first box is a precondition of the test: it covers a box that was focused
        // by the dialog and not by the user.
        QTRY_VERIFY(boxes.first()->hasFocus());
        QList<int> before;
        for (QComboBox *box : boxes)
            before << box->currentIndex();
        for (QComboBox *box : boxes) {
            if (!box->isVisible())
                continue;
            // A real wheel event goes to the innermost widget under the pointer, so the child at
            // the centre is used when there is one, and the box itself otherwise.
            QWidget *under = box->childAt(box->rect().center());
            // A delta of -120 is one notch downwards, which moves an unguarded box to its next
            // entry. The direction matters, as a box at its first entry would not change on an
            // upward turn even without the guard.
            porlu::test::turnWheel(under ? under : box, box->rect().center(), QPoint(0, -120));
            porlu::test::turnWheel(under ? under : box, box->rect().center(), QPoint(0, -120));
        }
        // Compared only after every box has been turned, so a turn over one box that changes
        // another is noticed too. Hidden boxes are not turned but are still compared.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes[i]->currentIndex(), before[i]);
        if (auto *ship = qobject_cast<SellerDetailShipDialog *>(opened))
            QCOMPARE(ship->carrierBox()->currentIndex(), 0);
        opened->reject();
        QTRY_VERIFY(!watched);
    }
};

// Creates the application object and runs the private slots in the order of their declaration. A
// slot ending in _data only supplies rows to its namesake. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SellerOrderDetailDialogsTest)
#include "tst_seller_order_detail_dialogs.moc"
