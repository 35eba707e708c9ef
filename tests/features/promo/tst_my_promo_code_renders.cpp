// The personal promo code page rendered into PNG files in the light and the dark theme (renders/ in the build
// tree): an approved code with its statistics, a rejected one with the review note, and the empty view.
#include "../seller/seller_tools_test_support.h"

#include "features/promo/presentation/my_promo_code_page.h"

#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/promo_codes_api.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>

using namespace porlu::core;
using namespace porlu::features::promo;

namespace {

// The body of a 200 answer as one JSON object, built from adjacent raw strings that the compiler
// joins, so a comma between keys has to sit inside a piece. Name and description mix Chinese and
// Latin text, which puts both scripts into the picture.
const QByteArray kRenderApproved =
    R"({"code":"MUMU2026","name":"木木選物好友邀請 Mumu friends",)"
    R"("description":"分享給喜歡咖啡與居家小物的朋友。For friends who like coffee and homeware.",)"
    R"("status":"APPROVED","applicantId":1002,"reviewerId":1004,"reviewRemark":"Approved for the spring campaign",)"
    R"("reviewedAt":"2025-12-02T03:15:00Z","lastRegisteredUserId":1001,"lastRegisteredAt":"2026-01-26T11:42:00Z",)"
    R"("totalRegisteredUsers":37,"maxUsageLimit":500,"validFrom":"2025-12-02T00:00:00Z",)"
    R"("validTo":"2026-12-31T15:59:59Z","createdAt":"2025-11-28T09:20:00Z","updatedAt":"2025-12-02T03:15:00Z"})";

// Leaves out the description, the usage limit and the validity dates that the approved code
// carries, so the page is also drawn without those keys.
const QByteArray kRenderRejected =
    R"({"code":"FREECOFFEE","name":"Free coffee","status":"REJECTED","applicantId":1002,)"
    R"("reviewRemark":"A code may not promise free goods","reviewedAt":"2026-01-10T02:00:00Z",)"
    R"("totalRegisteredUsers":0,"createdAt":"2026-01-08T09:20:00Z","updatedAt":"2026-01-10T02:00:00Z"})";

} // namespace

class MyPromoCodeRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;

    // A failing QVERIFY here marks the test as failed but returns only from this helper. The
    // caller would run on, which is harmless while this is the last call in renders().
    static void save(QWidget *page, const QString &name)
    {
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init() { QVERIFY(m_h.start()); }

    void cleanup()
    {
        // Palette and theme belong to the whole application, so a dark row would colour whatever
        // runs next. Qt Test calls cleanup after a failed row too, so the reset does not depend on
        // the row passing.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        m_h.stop();
    }

    void everyIconShownIsInTheProgram()
    {
        // The pictures are saved without being compared to a reference, so a missing icon would
        // not fail renders(). The check stops at the first missing name and prints it.
        for (const QString &icon : {u"content_copy"_qs, u"edit"_qs, u"share"_qs, u"card_giftcard"_qs, u"add_card"_qs,
                                    u"error_outline"_qs, u"refresh"_qs})
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("approved light") << false << u"approved"_qs << kRenderApproved << 200;
        QTest::newRow("approved dark") << true << u"approved"_qs << kRenderApproved << 200;
        QTest::newRow("rejected light") << false << u"rejected"_qs << kRenderRejected << 200;
        QTest::newRow("rejected dark") << true << u"rejected"_qs << kRenderRejected << 200;
        // An empty body with status 204 stands for a user without a code; renders() derives the
        // expected empty mode from that status.
        QTest::newRow("empty light") << false << u"empty"_qs << QByteArray() << 204;
        QTest::newRow("empty dark") << true << u"empty"_qs << QByteArray() << 204;
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(QString, shown);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        // The reply has to be in place before the page exists and asks for it.
        m_h.server.on("GET", "/promo-codes/my-promo-code", porlu::test::sellerReply(answer, status));
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        MyPromoCodePage page(AdminPromoCodeRepository::create(m_h.locator().get<porlu::api::PromoCodesApi>()), [] {});
        page.resize(760, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(kitIsDark(&page), dark);
        // Grabbing earlier could catch the loading state instead of the answer.
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.asyncBody()->mode(), status == 204 ? AsyncPageBody::Mode::empty : AsyncPageBody::Mode::content);
        // Gives the event loop time for outstanding layout and paint work before the grab.
        QTest::qWait(50);
        // The row "approved dark" ends up in renders/my_promo_code_approved_dark.png.
        save(&page, u"my_promo_code_%1_%2"_qs.arg(shown, dark ? u"dark"_qs : u"light"_qs));
    }
};

QTEST_MAIN(MyPromoCodeRendersTest)
#include "tst_my_promo_code_renders.moc"
