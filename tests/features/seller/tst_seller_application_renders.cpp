// The store application rendered into PNG files in the light and the dark theme (renders/ in the build tree):
// the filled form after the server refused it, with the error card above the fields.
#include "seller_tools_test_support.h"

#include "features/seller/presentation/application/seller_application_page.h"

#include "core/auth/auth_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/stores_api.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using Field = SellerApplicationPage::Field;

// Fills in the store application, submits it to a fake server that refuses it, and saves a picture
// of the result for each theme. For each data row init starts the server with a 409 answer ready,
// renders applies the theme, builds the page, fills it and submits, and save writes the picture.
// The theme belongs to the whole application, so cleanup puts the light one back before it stops
// the server.
class SellerApplicationRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;

    static void save(QWidget *page, const QString &name)
    {
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = page->grab().toImage();
        // A failed check returns from save alone: the test is marked as failed, but the caller
        // goes on after the call.
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        QVERIFY(m_h.start());
        m_h.server.onJson("POST", "/stores/create",
                          R"({"code":"STORE_NAME_TAKEN","message":"Store name taken",)"
                          R"("details":"Another store already has this name"})",
                          409);
    }

    void cleanup()
    {
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        m_h.stop();
    }

    void everyIconShownIsInTheProgram()
    {
        for (const QString &icon : {u"error_outline"_qs, u"info_outline"_qs, u"arrow_back"_qs})
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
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
        // Palette and theme are set before the page is built, so its widgets are created in the
        // theme under test; kitIsDark confirms below that the page took it.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        SellerApplicationPage page(SellerApplicationServices{.stores = m_h.locator().get<porlu::api::StoresApi>(),
                                                             .auth = m_h.locator().get<AuthService>(),
                                                             .router = m_h.locator().get<AppRouter>()});
        page.resize(760, 1500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(kitIsDark(&page), dark);
        const QList<QString> texts{u"木木選物 Mumu Select"_qs,
                                   u"居家、咖啡與餐桌小物。Homeware and coffee goods."_qs,
                                   u"台北市大安區復興南路一段 100 號"_qs,
                                   u"+886 (2) 2700-1234"_qs,
                                   u"hello@mumu.tw"_qs,
                                   u"週一至週五 10:00-19:00"_qs};
        // The index is cast to Field, so the texts must stand in the order of its enumerators:
        // text 0 goes to Field(0), text 5 to Field(5).
        for (int i = 0; i < texts.size(); ++i)
            page.field(Field(i))->setText(texts.at(i));
        QTest::mouseClick(page.submitButton(), Qt::LeftButton);
        // The refusal arrives asynchronously. The picture waits for the card and for the end of
        // the submission, or it could show the form without its error or still busy.
        QTRY_VERIFY(page.errorCard());
        QTRY_VERIFY(!page.isSubmitting());
        QTest::qWait(50);
        save(&page, u"seller_application_error_"_qs + (dark ? u"dark"_qs : u"light"_qs));
    }
};

QTEST_MAIN(SellerApplicationRendersTest)
#include "tst_seller_application_renders.moc"
