// The seller's order status card: the next step, the chip and the icon in the status colour, the creation
// time and an update line only when the update time differs from the creation time as the server sent it,
// a scheme without a tertiary colour, and the card rendered to PNG in both themes.
#include "features/seller/presentation/orders/seller_order_status_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "test_paths.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::OrderWire;

#include "order_metatypes.h"

namespace {

// The two times go in as raw wire text and are parsed with the rest of the order, so a case can
// differ in the sixth decimal of a second. Order id and wire defaults come from the shared
// fixture; a case sets just the status and the times.
porlu::api::Order orderAt(const char *status, const char *createdAt, const char *updatedAt)
{
    return OrderWire("SO-77").status(status).with({{"createdAt", createdAt}, {"updatedAt", updatedAt}}).record();
}

// Sets the message alone and leaves the step's other members at their defaults. The return type is
// optional because both the card's parameter and the nextStep column take one, where an empty
// value means the server sent no step.
std::optional<porlu::api::OrderNextStep> serverStep(const QString &message)
{
    porlu::api::OrderNextStep step;
    step.message = message;
    return step;
}

// A missing label and a label without text both come back as an empty string. A test that has to
// tell the two apart needs a second check, as the update line does with updatedLabel().
QString sellerOrderStatusCardLabelText(const QWidget *card, const QString &name)
{
    const auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

// Each case builds its own card on the stack and reads it back through the object names of its
// child labels. Those names are therefore part of what is tested: renaming one in the card makes
// the lookups here come back empty.
class SellerOrderStatusCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts below are English literals, and the expected hours are Taipei time:
        // 10:00Z is shown as 18:00. Without the fixed zone the results would depend on the
        // machine.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        DateTimeFormatter::setTimeZone(QTimeZone("Asia/Taipei"));
    }

    // The zone is static state of the formatter and would otherwise outlast the cases, so it goes
    // back to a default-constructed one.
    void cleanupTestCase() { DateTimeFormatter::setTimeZone(QTimeZone()); }

    void showsTheUpdateOnlyWhenTheTimesDiffer_data()
    {
        QTest::addColumn<QByteArray>("createdAt");
        QTest::addColumn<QByteArray>("updatedAt");
        // An empty text in this column means that no update line may exist at all.
        QTest::addColumn<QString>("updated");
        QTest::newRow("equal to the microsecond")
            << QByteArray("2026-01-20T10:00:00.123456Z") << QByteArray("2026-01-20T10:00:00.123456Z") << QString();
        // QDateTime keeps milliseconds, so these two times would be equal once parsed into one.
        // The line must still appear, although it shows the same minute as the creation time.
        QTest::newRow("one microsecond later")
            << QByteArray("2026-01-20T10:00:00.123456Z") << QByteArray("2026-01-20T10:00:00.123457Z")
            << u"Last updated: 2026/01/20 18:00"_qs;
        QTest::newRow("one second later in the same minute")
            << QByteArray("2026-01-20T10:00:00Z") << QByteArray("2026-01-20T10:00:01Z")
            << u"Last updated: 2026/01/20 18:00"_qs;
        // Crosses midnight in neither zone's favour: 02:30Z on the 21st plus eight hours is 10:30
        // on the 21st.
        QTest::newRow("a day later") << QByteArray("2026-01-20T10:00:00Z") << QByteArray("2026-01-21T02:30:00Z")
                                     << u"Last updated: 2026/01/21 10:30"_qs;
    }

    void showsTheUpdateOnlyWhenTheTimesDiffer()
    {
        QFETCH(QByteArray, createdAt);
        QFETCH(QByteArray, updatedAt);
        QFETCH(QString, updated);
        SellerOrderStatusCard card(orderAt("SHIPPED", createdAt.constData(), updatedAt.constData()), std::nullopt);
        QCOMPARE(sellerOrderStatusCardLabelText(&card, u"sellerOrderCreatedAt"_qs), u"Created at: 2026/01/20 18:00"_qs);
        // Checks the label's existence itself, since the text helper gives an empty string for a
        // label that is merely blank.
        QCOMPARE(card.updatedLabel() != nullptr, !updated.isEmpty());
        QCOMPARE(sellerOrderStatusCardLabelText(&card, u"sellerOrderUpdatedAt"_qs), updated);
    }

    void showsTheNextStepAndTheStatusInItsColour_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<std::optional<porlu::api::OrderNextStep>>("nextStep");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // The role is a short name that the test turns into a colour of the scheme, which keeps
        // colour values out of the rows.
        QTest::addColumn<QString>("role");
        QTest::newRow("pending shipment")
            << QByteArray("PENDING_SHIPMENT") << std::optional<porlu::api::OrderNextStep>() << u"Pending Shipment"_qs
            << u"Shipment needed"_qs
            << u"Next: confirm the product, delivery method, and pickup details before shipping. If you cannot "
               "fulfill it, cancel early and notify the buyer."_qs
            << u"primary"_qs;
        // This status has no chip wording of its own in the card: the chip falls to the pending
        // text and the colour to the muted one.
        QTest::newRow("cancelled by the seller")
            << QByteArray("CANCELLED_BY_SELLER") << std::optional<porlu::api::OrderNextStep>()
            << u"Order status pending"_qs << u"Track order status"_qs
            << u"No immediate action is needed. Watch order status and buyer messages."_qs << u"muted"_qs;
        // With a step from the server its message replaces the card's own description, under a
        // general title. The tags in the message are there to show up unchanged in the label.
        QTest::newRow("disputed, with the server's step")
            << QByteArray("DISPUTE_OPENED") << serverStep(u"<b>Reply</b> by Friday"_qs) << u"Disputed"_qs
            << u"Next step"_qs << u"<b>Reply</b> by Friday"_qs << u"error"_qs;
    }

    void showsTheNextStepAndTheStatusInItsColour()
    {
        QFETCH(QByteArray, status);
        QFETCH(std::optional<porlu::api::OrderNextStep>, nextStep);
        QFETCH(QString, chip);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, role);
        const AppColorScheme scheme = AppTheme::lightTheme().colorScheme;
        SellerOrderStatusCard card(orderAt(status.constData(), "2026-01-20T10:00:00Z", "2026-01-20T10:00:00Z"),
                                   nextStep, scheme);
        // A role other than primary or error ends at onSurfaceVariant, which is what "muted"
        // relies on. A misspelt role would be compared with that colour too.
        const QColor colour = role == u"primary" ? scheme.primary
                              : role == u"error" ? scheme.error
                                                 : scheme.onSurfaceVariant;
        QCOMPARE(card.statusColor(), colour);
        QCOMPARE(sellerOrderStatusCardLabelText(&card, u"sellerOrderStatusChip"_qs), chip);
        QCOMPARE(sellerOrderStatusCardLabelText(&card, u"sellerOrderNextStepTitle"_qs), title);
        auto *summary = card.findChild<QLabel *>(u"sellerOrderDetailNextStepSummary"_qs);
        QVERIFY(summary);
        QCOMPARE(summary->text(), description);
        // The server's words are never read as markup.
        QCOMPARE(summary->textFormat(), Qt::PlainText);
        QCOMPARE(card.effectiveBorder(), withOpacity(colour, 0.3));
        auto *icon = card.findChild<IconDisc *>(u"sellerOrderStatusIcon"_qs);
        QVERIFY(icon);
        QCOMPARE(icon->iconColor(), colour);
        QCOMPARE(icon->discColor(), withOpacity(colour, 0.12));
        // The chip is a plain QLabel that carries its colour in its style sheet, so the check
        // looks for the same CSS text that cssColor writes for the expected colour.
        QVERIFY(card.findChild<QLabel *>(u"sellerOrderStatusChip"_qs)->styleSheet().contains(cssColor(colour)));
    }

    void aSchemeWithoutTertiaryDrawsItAsSecondary()
    {
        AppColorScheme scheme = AppTheme::lightTheme().colorScheme;
        // A default-constructed QColor is invalid, which is how a scheme says it has no tertiary
        // colour.
        scheme.tertiary = QColor();
        SellerOrderStatusCard card(orderAt("SHIPPED", "2026-01-20T10:00:00Z", "2026-01-20T10:00:00Z"), std::nullopt,
                                   scheme);
        QCOMPARE(card.statusColor(), scheme.secondary);
        QCOMPARE(card.effectiveBorder(), withOpacity(scheme.secondary, 0.3));
        QCOMPARE(sellerOrderStatusCardLabelText(&card, u"sellerOrderStatusChip"_qs), u"Shipped"_qs);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void renders()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and kit theme are set before the cards are built, and kitIsDark() below confirms
        // that the page sees the chosen theme.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QWidget page;
        page.resize(720, 420);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(16, 16, 16, 16);
        // The page on the stack is the parent of both cards and deletes them, so neither needs a
        // delete here.
        column->addWidget(new SellerOrderStatusCard(
            orderAt("PENDING_SHIPMENT", "2026-01-20T10:00:00Z", "2026-01-21T02:30:00Z"), std::nullopt, &page));
        column->addWidget(new SellerOrderStatusCard(
            orderAt("DISPUTE_OPENED", "2026-01-20T10:00:00Z", "2026-01-20T10:00:00Z"),
            serverStep(u"The buyer says the parcel was empty. Reply with your packing photos before Friday."_qs),
            &page));
        column->addStretch(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(kitIsDark(&page), dark);
        // QImage::save() does not create folders, so the target folder has to exist first.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = page.grab().toImage();
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/seller_order_status_card_%1.png"))
                               .arg(dark ? u"dark"_qs : u"light"_qs)));
        // Palette and theme belong to the application and not to the page, so the light ones are
        // put back for whatever runs next.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

QTEST_MAIN(SellerOrderStatusCardTest)
#include "tst_seller_order_status_card.moc"
