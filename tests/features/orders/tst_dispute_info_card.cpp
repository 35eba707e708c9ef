// The dispute card built from disputes in the wire format: its sections, badge, outcome wordings in two
// languages, and the evidence thumbnails loaded over loopback that open the zoomable preview.
#include "orders_test_support.h"

#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/date_time_formatter.h"
#include "features/orders/presentation/widgets/order_detail_common.h"

#include "fake_marketplace_server.h"
#include "wire_fixtures.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsView>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Dispute;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::disputeWire;
using porlu::test::FakeMarketplaceServer;
using porlu::test::recordOf;

namespace {

// Overrides only the given wire keys and parses the result, so a test names just what it cares
// about. With no keys the plain fixture comes back, which holds a description and no images.
Dispute dispute(porlu::test::WireKeys keys = {})
{
    return recordOf<Dispute>(disputeWire(keys));
}

// The card is created on the heap with host as its parent, so host deletes it and must outlive
// each use of the returned pointer. Host is also the parent handed to the info rows that the card
// asks for through the callback.
DisputeInfoCard *cardOf(const Dispute &value, bool sellerView, QWidget *host)
{
    return new DisputeInfoCard(
        value, sellerView,
        [host](const QString &label, const QString &text) {
            return OrderDetailCommon::buildInfoRow(host, label, text);
        },
        host);
}

// Flattens the info rows below root into "label=value" strings, such as "Description=The parcel
// arrived empty.", so that one list comparison covers wording, order and number of rows. Rows are
// found by object name, and each must hold both named labels, because their pointers are used
// directly.
QStringList disputeInfoCardRowsOf(const QWidget *root)
{
    QStringList rows;
    for (const QWidget *row : root->findChildren<QWidget *>(u"orderInfoRow"_qs)) {
        const auto *label = row->findChild<ElidedLabel *>(u"orderInfoRowLabel"_qs);
        const auto *value = row->findChild<QLabel *>(u"orderInfoRowValue"_qs);
        rows << label->text() + u'=' + value->text();
    }
    return rows;
}

// Reads section headings by their shared object name. A missing, extra or reordered section
// changes the list and fails the comparison.
QStringList sectionTitles(const QWidget *card)
{
    QStringList titles;
    for (const QLabel *label : card->findChildren<QLabel *>(u"disputeSectionTitle"_qs))
        titles << label->text();
    return titles;
}

// Encodes a one-colour picture of exactly this size in memory. The size matters to the preview
// test, which works out the fitted scale from a width of 120.
QByteArray disputeInfoCardPngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage of a given size has uninitialised pixels, so they are filled before encoding.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which QImage could choose one.
    image.save(&buffer, "PNG");
    return bytes;
}

CannedReply imageReply(const QByteArray &bytes)
{
    CannedReply reply;
    reply.body = bytes;
    reply.contentType = "image/png";
    return reply;
}

} // namespace

// Qt Test runs each function once per row of its _data partner. QFETCH copies a column into a
// local, while QTEST compares a value straight with the named column, so some columns are never
// fetched. Each test builds its own host and card; the locale and the time zone are process-wide
// and are set and restored by the fixture functions.
class DisputeInfoCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to separate locations, so a run leaves the user's real
        // application data alone.
        QStandardPaths::setTestModeEnabled(true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // Expected times are written as Taipei wall-clock time, eight hours ahead of UTC. Without
        // a fixed zone the rows would depend on the machine that runs them.
        DateTimeFormatter::setTimeZone(QTimeZone("Asia/Taipei"));
    }
    void cleanupTestCase() { DateTimeFormatter::setTimeZone(QTimeZone()); }
    // Runs after each data row, also after a failed one, so a Thai row of outcomeWording cannot
    // leak its language into the next test.
    void cleanup() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void sections_data()
    {
        QTest::addColumn<Json>("wire");
        QTest::addColumn<bool>("sellerView");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("noImagesBox");
        // Both time rows are expected in each case below, so they are spelled once, in the
        // "label=value" form that disputeInfoCardRowsOf produces.
        const QString created = u"Created at=2026/01/22 10:30"_qs;
        const QString updated = u"Updated at=2026/01/23 12:45"_qs;
        // An empty description drops its whole row instead of leaving a label without a value,
        // while the Buyer Report section itself stays.
        QTest::newRow("empty description and no images: the No images box only")
            << disputeWire({{"description", ""}}) << false << QStringList{u"Buyer Report"_qs, u"Time Info"_qs}
            << QStringList{created, updated} << true;
        // The reply text decides whether the section exists: one reply image with an empty text
        // gives neither a title nor a seller image area. The No images box is still expected,
        // since the buyer sent no pictures.
        QTest::newRow("an empty reply with reply images has no reply section")
            << disputeWire({{"sellerReply", ""}, {"sellerReplyImageUrls", Json::array({"https://img/r.png"})}}) << false
            << QStringList{u"Buyer Report"_qs, u"Time Info"_qs}
            << QStringList{u"Description=The parcel arrived empty."_qs, created, updated} << true;
        // The resolved time adds a third time row: 2026-01-24T00:00:00Z plus eight hours reads
        // 2026/01/24 08:00. Reply, note and outcome add section titles but no info rows, so they
        // are absent from the last list.
        QTest::newRow("buyer view: Seller reply, note, outcome, resolved time")
            << disputeWire({{"sellerReply", "It was full"},
                            {"adminComment", "Checked the photos"},
                            {"outcome", "PARTIAL_REFUND"},
                            {"status", "COMPLETED"},
                            {"resolvedAt", "2026-01-24T00:00:00Z"}})
            << false
            << QStringList{u"Buyer Report"_qs, u"Seller reply"_qs, u"Platform Note"_qs, u"Dispute Outcome"_qs,
                           u"Time Info"_qs}
            << QStringList{u"Description=The parcel arrived empty."_qs, created, updated,
                           u"Resolved at=2026/01/24 08:00"_qs}
            << true;
        // Only the sellerView flag turns the heading of the same kind of reply from "Seller reply"
        // into "My reply"; the buyer's report keeps its title.
        QTest::newRow("seller view: My reply")
            << disputeWire({{"sellerReply", "It was full"}}) << true
            << QStringList{u"Buyer Report"_qs, u"My reply"_qs, u"Time Info"_qs}
            << QStringList{u"Description=The parcel arrived empty."_qs, created, updated} << true;
    }
    void sections()
    {
        QFETCH(Json, wire);
        QFETCH(bool, sellerView);
        QFETCH(bool, noImagesBox);
        QWidget host;
        DisputeInfoCard *card = cardOf(recordOf<Dispute>(wire), sellerView, &host);
        QTEST(sectionTitles(card), "titles");
        QTEST(disputeInfoCardRowsOf(card), "rows");
        // Counts the boxes instead of looking for one, so a box built twice fails as well.
        QCOMPARE(card->findChildren<QWidget *>(u"disputeNoImages"_qs).size(), noImagesBox ? 1 : 0);
        // Holds for each row of the table: the only one with reply images has an empty reply, and
        // the others carry no reply images.
        QVERIFY(!card->findChild<QWidget *>(u"disputeSellerImages"_qs));
        QCOMPARE(card->isSellerView(), sellerView);
    }

    // A judged partial refund shows what went back beside the note, in the order's currency; none is
    // shown before a refund or for a rejected dispute.
    void aJudgedRefundShowsItsAmount_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<Json>("refunded");
        QTest::addColumn<QString>("shown"); // empty: no row
        // The wire number may be an integer or a fraction; both are shown with two decimals, so 5
        // gives 5.00 and 18.5 gives 18.50.
        QTest::newRow("partial") << u"PARTIAL_REFUND"_qs << Json(5) << u"Refund amount=5.00 USDT"_qs;
        QTest::newRow("full") << u"FULL_REFUND"_qs << Json(18.5) << u"Refund amount=18.50 USDT"_qs;
        // A default Json is null, which stands for an order without a refund amount.
        QTest::newRow("no refund yet") << u"PARTIAL_REFUND"_qs << Json() << QString();
        // Unlike the null above, 0 is a real number on the wire, and still no row may appear.
        QTest::newRow("rejected") << u"REJECTED"_qs << Json(0) << QString();
    }
    void aJudgedRefundShowsItsAmount()
    {
        QFETCH(QString, outcome);
        QFETCH(Json, refunded);
        QFETCH(QString, shown);
        porlu::test::OrderWire order("SO20320");
        // The order's total is 18.5, so the full refund row returns all of it and the partial one
        // returns 5 of it.
        order.amount(18.5).with("refundAmount", refunded);
        const std::optional<porlu::api::Order> record = porlu::api::Order::fromJson(order.json());
        QVERIFY(record);
        QWidget host;
        // Built by hand instead of through cardOf, because the refund text is an extra last
        // argument. That text comes from the order record, while the outcome and the note come
        // from the dispute.
        auto *card = new DisputeInfoCard(
            recordOf<Dispute>(disputeWire({{"adminComment", "Half of the beans were missing"},
                                           {"outcome", outcome.toStdString()},
                                           {"status", "COMPLETED"}})),
            false,
            [&host](const QString &label, const QString &text) {
                return OrderDetailCommon::buildInfoRow(&host, label, text);
            },
            &host, disputeRefundText(record));
        QWidget *row = card->findChild<QWidget *>(u"disputeRefundAmount"_qs);
        // Compares presence both ways: a missing row fails when a text is expected, and an
        // unexpected row fails when the expected text is empty.
        QCOMPARE(bool(row), !shown.isEmpty());
        if (row)
            QVERIFY(disputeInfoCardRowsOf(card).contains(shown));
    }

    void statusBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        // Rows carry an index instead of a colour, because the scheme is known only once a card
        // exists to ask for it.
        QTest::addColumn<int>("role"); // 0 tertiary, 1 primary, 2 error, 3 on-surface-variant
        QTest::newRow("pending") << u"PENDING"_qs << u"pending"_qs << u"Waiting for platform review"_qs << 0;
        QTest::newRow("completed") << u"COMPLETED"_qs << u"check_circle"_qs << u"Completed"_qs << 1;
        QTest::newRow("rejected") << u"REJECTED"_qs << u"cancel"_qs << u"Rejected"_qs << 2;
        // An unrecognised status must still give a full badge with icon, text and colour, not an
        // empty one.
        QTest::newRow("unknown") << u"unknown_default_open_api"_qs << u"help"_qs << u"Status pending confirmation"_qs
                                 << 3;
    }
    void statusBadge()
    {
        QFETCH(QString, status);
        QFETCH(int, role);
        QWidget host;
        DisputeInfoCard *card = cardOf(dispute({{"status", status.toStdString()}}), false, &host);
        const AppColorScheme &scheme = kitScheme(card);
        // The list order must match the role numbers of the table: 0 picks tertiary and 3 picks
        // the on-surface-variant colour.
        const QColor expected =
            QList<QColor>{scheme.tertiary, scheme.primary, scheme.error, scheme.onSurfaceVariant}.at(role);
        QTEST(card->findChild<IconLabel *>(u"disputeStatusIcon"_qs)->iconName(), "icon");
        QTEST(card->findChild<QLabel *>(u"disputeStatusText"_qs)->text(), "text");
        // The colour is read from a dynamic property of the badge, which avoids comparing rendered
        // pixels.
        QCOMPARE(card->findChild<QWidget *>(u"disputeStatusBadge"_qs)->property("statusColor").value<QColor>(),
                 expected);
        // The card's border follows the status too: the badge colour at 30 percent opacity.
        QCOMPARE(card->effectiveBorder(), withOpacity(expected, 0.30));
    }

    // Asks the static statusLook directly, since the fallback depends only on the status and the
    // scheme and needs no widget. The scheme is a local copy, so clearing its tertiary leaves the
    // theme untouched.
    void pendingWithoutTertiaryTakesSecondary()
    {
        AppColorScheme scheme = AppTheme::lightTheme().colorScheme;
        // A default QColor is invalid, which is how a scheme says that it has no such colour.
        scheme.tertiary = QColor();
        const DisputeLook look = DisputeInfoCard::statusLook(porlu::api::DisputeStatusEnum::PENDING, scheme);
        QCOMPARE(look.colour, scheme.secondary);
    }

    void outcomeWording_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role"); // 1 primary, 2 error, 3 on-surface-variant
        QTest::newRow("en full") << u"en"_qs << u"FULL_REFUND"_qs << u"Full refund"_qs << 1;
        QTest::newRow("en partial") << u"en"_qs << u"PARTIAL_REFUND"_qs << u"Partial refund"_qs << 1;
        QTest::newRow("en rejected") << u"en"_qs << u"REJECTED"_qs << u"Rejected"_qs << 2;
        // An unknown outcome shows its raw wire string, unlike an unknown status, which gets a
        // translated sentence.
        QTest::newRow("en other: the wire text")
            << u"en"_qs << u"unknown_default_open_api"_qs << u"unknown_default_open_api"_qs << 3;
        QTest::newRow("th full") << u"th"_qs << u"FULL_REFUND"_qs << QString::fromUtf8("คืนเงินเต็มจำนวน") << 1;
        QTest::newRow("th partial") << u"th"_qs << u"PARTIAL_REFUND"_qs << QString::fromUtf8("คืนเงินบางส่วน") << 1;
        QTest::newRow("th rejected") << u"th"_qs << u"REJECTED"_qs << QString::fromUtf8("ถูกปฏิเสธ") << 2;
    }
    void outcomeWording()
    {
        QFETCH(QString, locale);
        QFETCH(QString, outcome);
        QFETCH(int, role);
        // Set before the card is built, so that its labels are created in the row's language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        QWidget host;
        DisputeInfoCard *card = cardOf(dispute({{"outcome", outcome.toStdString()}}), false, &host);
        const AppColorScheme &scheme = kitScheme(card);
        // Index 0 is only a filler that lets the roles start at 1, as in the column's comment; no
        // row uses it.
        const QColor expected = QList<QColor>{QColor(), scheme.primary, scheme.error, scheme.onSurfaceVariant}.at(role);
        QTEST(card->findChild<QLabel *>(u"disputeOutcomeText"_qs)->text(), "text");
        QCOMPARE(card->findChild<QWidget *>(u"disputeOutcomeBox"_qs)->property("outcomeColor").value<QColor>(),
                 expected);
    }

    // QLabel guesses the format by default and would render these tags as rich text. Comparing
    // text() alone cannot show that, because it returns the source string in either case, so the
    // format is checked as well.
    void serverTextsArePlain()
    {
        const std::string html = "<b>not bold</b><img src='x'>";
        QWidget host;
        DisputeInfoCard *card = cardOf(dispute({{"sellerReply", html}, {"adminComment", html}}), false, &host);
        for (const QString &name : {u"disputeSellerReplyText"_qs, u"disputePlatformNoteText"_qs}) {
            auto *label = card->findChild<QLabel *>(name);
            QCOMPARE(label->text(), QString::fromStdString(html));
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Follows one window from loading to closing: two pictures and one 404 arrive over loopback,
    // the first thumbnail opens a preview that is zoomed to both limits and closed by a click,
    // then the broken one is opened and closed with Escape. The steps build on each other, so
    // their order matters.
    void thumbnailsOpenTheZoomablePreview()
    {
        FakeMarketplaceServer server;
        server.on("GET", "/e/1.png", imageReply(disputeInfoCardPngOf(120, 90)));
        server.on("GET", "/e/2.png", imageReply(disputeInfoCardPngOf(60, 60)));
        CannedReply broken;
        broken.status = 404;
        server.on("GET", "/e/3.png", broken);
        const QString base = server.baseUrl();
        QWidget window;
        window.resize(800, 700);
        auto *layout = new QVBoxLayout(&window);
        DisputeInfoCard *card = cardOf(dispute({{"imageUrls", Json::array({(base + u"/e/1.png"_qs).toStdString(),
                                                                           (base + u"/e/2.png"_qs).toStdString(),
                                                                           (base + u"/e/3.png"_qs).toStdString()})}}),
                                       false, &window);
        layout->addWidget(card);
        window.show();
        // The window has to be on screen first: isVisible is true only below a shown window, and
        // the clicks and geometry checks need a finished layout.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<QToolButton *> thumbnails = card->findChildren<QToolButton *>(u"disputeThumbnail"_qs);
        QCOMPARE(thumbnails.size(), 3);
        QCOMPARE(thumbnails.first()->property("imageUrl").toString(), base + u"/e/1.png"_qs);
        for (QToolButton *thumbnail : thumbnails)
            QCOMPARE(thumbnail->size(), QSize(80, 80));
        const QList<CachedNetworkImage *> images =
            card->findChildren<CachedNetworkImage *>(u"disputeThumbnailImage"_qs);
        // Loading is asynchronous, so the states are polled while the event loop runs. Waiting for
        // the failed third picture also makes sure its request is among those checked below.
        QTRY_COMPARE(images.at(0)->state(), CachedNetworkImage::State::loaded);
        QTRY_COMPARE(images.at(2)->state(), CachedNetworkImage::State::failed);
        QVERIFY(images.at(2)->errorView()->isVisible());
        // The pictures are fetched as plain downloads, without the credentials that API calls
        // carry.
        for (const auto &request : server.requests())
            QVERIFY(!request.hasHeader("Authorization"));

        QTest::mouseClick(thumbnails.first(), Qt::LeftButton);
        auto *preview = window.findChild<DisputeImagePreview *>();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        // The preview is an overlay child of the window and covers all of it, not a window of its
        // own.
        QCOMPARE(preview->geometry(), window.rect());
        // The square's side comes from the shorter side of the 800 by 700 window, less the inset
        // at both ends.
        QCOMPARE(preview->squareRect().width(), 700 - 2 * DisputeImagePreview::kInset);
        // The view is shown only when the preview has its picture, so the scale must not be read
        // before this wait.
        QTRY_VERIFY(preview->view()->isVisible());
        QCOMPARE(preview->zoom(), 1.0);
        QCOMPARE(preview->view()->dragMode(), QGraphicsView::ScrollHandDrag);
        // Fitted whole: the 120 by 90 picture fills the square's width.
        const qreal fitted = preview->view()->transform().m11();
        // m11 is the horizontal scale, so 120 times it is the drawn width. The picture is wider
        // than high, which makes width the limiting side; rounding absorbs the fraction in the
        // scale.
        QCOMPARE(qRound(120 * fitted), preview->view()->viewport()->width());
        // Twenty steps of 1.5 multiply to about 3325, far enough to run into the upper limit,
        // where zoom() must stop exactly.
        for (int i = 0; i < 20; ++i)
            preview->zoomBy(1.5);
        QCOMPARE(preview->zoom(), DisputeImagePreview::kMaxZoom);
        // Zoom is relative to the fitted size: the real scale is the fitted scale times the zoom,
        // so zoom 1.0 means the whole picture.
        QCOMPARE(preview->view()->transform().m11(), fitted * DisputeImagePreview::kMaxZoom);
        // Twenty halvings shrink by a factor of about a million, enough to reach the lower limit
        // from the upper one.
        for (int i = 0; i < 20; ++i)
            preview->zoomBy(0.5);
        QCOMPARE(preview->zoom(), DisputeImagePreview::kMinZoom);
        // A wheel turn over the picture zooms in.
        QWheelEvent wheel(QPointF(50, 50), preview->view()->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once and does not take ownership, so an event on the stack is fine
        // and the result can be checked on the next line. Starting from the lowest zoom leaves
        // room for the increase.
        QApplication::sendEvent(preview->view()->viewport(), &wheel);
        QVERIFY(preview->zoom() > DisputeImagePreview::kMinZoom);
        // A click inside the square keeps it; outside closes it.
        QPointer<DisputeImagePreview> guard(preview);
        QTest::mouseClick(preview, Qt::LeftButton, {}, preview->squareRect().center());
        QVERIFY(guard && guard->isVisible());
        // This point lies in the margin near the window's corner, outside the centred square.
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(4, 4));
        // The QPointer turns null only when the preview is destroyed, so this proves deletion and
        // not mere hiding. It also ensures that the next findChild cannot return the old preview.
        QTRY_VERIFY(!guard);

        // A broken picture shows the broken-image look in the preview.
        QTest::mouseClick(thumbnails.at(2), Qt::LeftButton);
        preview = window.findChild<DisputeImagePreview *>();
        QVERIFY(preview);
        QTRY_COMPARE(preview->image()->state(), CachedNetworkImage::State::failed);
        QVERIFY(preview->findChild<QWidget *>(u"disputeImagePreviewBroken"_qs)->isVisible());
        // The zoomable view stays hidden, because there is no picture to put in it.
        QVERIFY(!preview->view()->isVisible());
        QTest::keyClick(preview, Qt::Key_Escape);
        QTRY_VERIFY(!window.findChild<DisputeImagePreview *>());
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(DisputeInfoCardTest)
#include "tst_dispute_info_card.moc"
