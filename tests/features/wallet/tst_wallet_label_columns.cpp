// The record cards of a deposit, a withdrawal and a transaction give their labels one column: every label as
// wide as the widest, none broken over two lines, in English and Thai.

#include "features/wallet/presentation/pages/deposit/deposit_views.h"
#include "features/wallet/presentation/pages/wallet_sub_page.h"
#include "features/wallet/presentation/pages/withdraw/withdraw_views.h"
#include "features/wallet/presentation/widgets/transaction_detail_summary_card.h"

#include "core/theme/app_theme.h"

#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <memory>

using namespace porlu;
using namespace porlu::features::wallet;

// Builds one record card from fixed JSON, shows it in a given language and measures the captions
// that share one object name. The data function pairs each kind of card with the object name of
// its captions and a locale; the test sets the locale and palette, has card() build the widget,
// and waits until it is on screen before it reads sizes. The locale is global to the process, so
// cleanup() puts English back after each row.
class WalletLabelColumnsTest : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QWidget> card(const QString &kind)
    {
        if (kind == u"deposit") {
            const auto recharge = api::Recharge::fromJson(api::parseJson(
                QByteArray(R"({"id":"R-20260120-0001","userId":7,"amount":25,"currency":"USDT","status":"PENDING",)"
                           R"("protocolEnum":"TRC20","receiveAddress":"TQ7rD1xwT1bVh2yQ8pYtY9pXf5cW3n8Lk2",)"
                           R"("createdAt":"2026-01-20T08:30:00Z","expireTime":"2026-01-20T09:30:00Z"})")));
            // The status text and colour come in as functions, so fixed answers here keep them out
            // of the measurement.
            return std::make_unique<RechargeInfoWidget>(
                *recharge, u"USDT (TRC20)"_qs, [](const api::RechargeStatusEnum &) { return u"Pending"_qs; },
                [](const api::RechargeStatusEnum &, const QWidget *) { return QColor(Qt::darkYellow); });
        }
        if (kind == u"withdrawal") {
            const auto withdraw = api::Withdraw::fromJson(api::parseJson(QByteArray(
                R"({"id":"W-20260120-0001","userId":7,"amount":60,"fee":5,"currency":"USDT","protocolEnum":"ERC20",)"
                R"("toAddress":"0x52908400098527886E0F7030069857D2E4169EE7","status":"PENDING",)"
                R"("createdAt":"2026-01-20T08:30:00Z","updatedAt":"2026-01-20T08:31:00Z"})")));
            return std::make_unique<WithdrawInfoCard>(*withdraw);
        }
        // Reached for every kind other than the two above, so a misspelt kind in a data row builds
        // the transaction card instead of failing here.
        const auto transaction = api::Transaction::fromJson(api::parseJson(
            QByteArray(R"({"id":42,"userId":7,"currency":"USDT","type":"DEPOSIT","beforeAmount":100,"afterAmount":125,)"
                       R"("amount":25,"description":"USDT deposit","createdAt":"2026-01-20T08:30:00Z"})")));
        return std::make_unique<TransactionDetailSummaryCard>(*transaction, u"Deposit"_qs, [] {});
    }

private Q_SLOTS:
    void cleanup() { l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void everyLabelFitsTheColumn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("locale");
        // Three cards in two locales make six rows, with tags such as "deposit th".
        for (const char *locale : {"en", "th"}) {
            QTest::addRow("deposit %s", locale)
                << u"deposit"_qs << kWalletInfoLabelName.toString() << QString::fromLatin1(locale);
            QTest::addRow("withdrawal %s", locale)
                << u"withdrawal"_qs << kWalletInfoLabelName.toString() << QString::fromLatin1(locale);
            QTest::addRow("transaction %s", locale)
                << u"transaction"_qs << u"transactionDetailLabel"_qs << QString::fromLatin1(locale);
        }
    }

    void everyLabelFitsTheColumn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, locale);
        l10n::LocalizationsScope::instance().setLocale(locale);
        qApp->setPalette(core::AppTheme::lightTheme().palette());
        const std::unique_ptr<QWidget> shown = card(kind);
        shown->resize(420, 600);
        shown->show();
        // Label sizes mean something only after the layout has run, so the test waits for the
        // window first.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QList<QLabel *> labels = shown->findChildren<QLabel *>(label);
        // A lower bound on the labels found: with a single one, the check for equal widths would
        // hold whatever its width.
        QVERIFY(labels.size() >= 3);
        QSet<int> widths;
        QStringList broken;
        for (QLabel *caption : labels) {
            // A set keeps equal widths once, so one shared column leaves exactly one entry. For
            // the height, a line spacing of 16 gives a limit of 24: one line of 16 passes and two
            // lines of 32 count as broken.
            widths.insert(caption->width());
            // Taller than one line of its font: the label broke.
            if (caption->height() > caption->fontMetrics().lineSpacing() * 3 / 2)
                broken << caption->text();
        }
        QCOMPARE(widths.size(), 1);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u" | "_qs)));
    }
};

QTEST_MAIN(WalletLabelColumnsTest)
#include "tst_wallet_label_columns.moc"
