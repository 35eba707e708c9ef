// The withdrawal network cards show their minimum and fee whole, in English and Thai, both themes, on a narrow and
// a wide window: side by side where both fit, one under the other where they do not.
#include "features/wallet/presentation/pages/withdraw/withdraw_views.h"

#include "core/theme/app_theme.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu;
using namespace porlu::features::wallet;

class WithdrawNetworkCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        qApp->setPalette(core::AppTheme::lightTheme().palette());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void termsAreNotCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char *locale : {"en", "th"})
            for (bool dark : {false, true})
                for (int width : {380, 1000, 1400})
                    QTest::addRow("%s %s %d", locale, dark ? "dark" : "light", width)
                        << QString::fromLatin1(locale) << dark << width;
    }
    void termsAreNotCut()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dark);
        QFETCH(int, width);
        l10n::LocalizationsScope::instance().setLocale(locale);
        qApp->setPalette((dark ? core::AppTheme::darkTheme() : core::AppTheme::lightTheme()).palette());
        const QList<WithdrawNetwork> networks = {
            {u"USDT-TRC20"_qs, u"TRC20"_qs, u"Tron network, low fees and fast confirmation"_qs, u"10.00 USDT"_qs,
             u"1.00 USDT"_qs},
            {u"USDT-ERC20"_qs, u"ERC20"_qs, u"Ethereum network, widely supported"_qs, u"50.00 USDT"_qs,
             u"15.00 USDT"_qs},
        };
        QWidget window;
        window.resize(width, 400);
        auto *column = new QVBoxLayout(&window);
        auto *selector = new NetworkSelector(networks, u"USDT-TRC20"_qs, {}, &window);
        column->addWidget(selector);
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList cut;
        // Too narrow for both cards side by side, they stand one under the other.
        QTRY_COMPARE(selector->isStacked(), width < 700);
        // Every card whole inside the selector: none stands half outside the page.
        const auto whole = [&] {
            for (const WithdrawNetwork &network : networks) {
                QWidget *card = selector->findChild<QWidget *>(u"withdrawNetwork_"_qs + network.id);
                if (!card || !selector->rect().contains(QRect(card->mapTo(selector, QPoint(0, 0)), card->size())))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(whole());
        for (const WithdrawNetwork &network : networks) {
            QWidget *card = selector->findChild<QWidget *>(u"withdrawNetwork_"_qs + network.id);
            QVERIFY(card);
            for (QLabel *label : card->findChildren<QLabel *>()) {
                if (!label->text().contains(network.minAmount) && !label->text().contains(network.fee))
                    continue;
                if (label->width() < label->fontMetrics().horizontalAdvance(label->text()))
                    cut << label->text();
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_qs)));
    }
};

QTEST_MAIN(WithdrawNetworkCardsTest)
#include "tst_withdraw_network_cards.moc"
