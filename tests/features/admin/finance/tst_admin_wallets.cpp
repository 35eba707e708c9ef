// The cold-wallet page with real widgets offscreen against the fake marketplace server: the address rule per
// protocol, the list call, the statistics over the page, create, delete and release with their confirmations,
// answers whose envelope says they failed, the change-status dialog and the edit form with their notices, and
// renders light and dark.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/finance/admin_cold_wallet_page.h"
#include "features/admin/finance/admin_exchange_rate_range_page.h"
#include "features/admin/finance/admin_interest_records_page.h"
#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/ui_kit/app_text_field.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_exchange_rate_range_api.h"
#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/json.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::ColdWalletProtocolEnumEnum;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// 34 characters beginning with T. The address rows below cut and extend it, so each bad address
// differs from a good one in a single respect.
const QString kTronAddress = u"TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE"_qs;
// 0x and 40 hexadecimal digits, 42 characters in mixed case. The lower-case rows are derived from
// it.
const QString kEvmAddress = u"0x52908400098527886E0F7030069857D2E4169EE7"_qs;

// Stands in for the on-screen messages and keeps errors, successes and notices apart, so a test
// can check the kind of a message as well as its words. The number passed with each text is
// ignored.
class WalletPresenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    QStringList successes;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString text, int) override { successes.append(text); }
    QStringList notices;
    void showInfo(QString text, int) override { notices.append(text); }
};

// Balances are pasted in unquoted and so arrive as JSON numbers: "100.00" reaches the page as the
// number 100, and any decimals shown are the page's own. The address carries a bold tag so that a
// view treating it as rich text would lose the tag and fail the comparison.
QByteArray walletJson(int id, const QByteArray &status, const QByteArray &trx, const QByteArray &usdt,
                      const QByteArray &protocol = "TRC20")
{
    return "{\"id\":" + QByteArray::number(id) + ",\"address\":\"<b>TAddr" + QByteArray::number(id)
           + "</b>\",\"protocolEnum\":\"" + protocol + "\",\"trxBalance\":" + trx + ",\"usdtBalance\":" + usdt
           + ",\"status\":\"" + status
           + "\",\"createdAt\":\"2026-01-21T09:30:00Z\",\"updatedAt\":\"2026-01-21T09:31:00Z\",\"operator\":\"admin\"}";
}

// The total is given apart from the rows, as a server with further pages would send it. Tests use
// the difference to tell the server's count from the number of rows loaded.
QByteArray walletPage(const QList<QByteArray> &items, int total)
{
    return "{\"success\":true,\"data\":{\"content\":[" + items.join(',')
           + "],\"totalElements\":" + QByteArray::number(total) + "}}";
}

// Puts the outcome in the body, so a refusal can come without a failing HTTP status and the page
// has to read the success field. The message is the same in both cases; a page that showed it
// after a success would be caught by the exact comparison of the success texts.
QByteArray envelope(bool success, const QByteArray &data = "null")
{
    return "{\"success\":" + QByteArray(success ? "true" : "false") + ",\"message\":\"wallet busy\",\"code\":\""
           + QByteArray(success ? "200" : "409") + "\",\"data\":" + data + "}";
}

// A null root gives null, so a lookup inside a dialog that did not open fails its check and does
// not crash. The default type finds a plain widget; name the real class when its members are
// needed.
template<class Widget = QWidget>
Widget *adminWalletsChild(QWidget *root, const QString &name)
{
    return root ? root->findChild<Widget *>(name) : nullptr;
}

// Reads the widget's rectangle, so it must not be given null: callers first wait until the button
// exists.
void adminWalletsClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Runs three finance pages against one fake server: cold wallets, exchange rate ranges and
// interest records. Each test opens a page into m_page, acts through its widgets or its public
// calls, and checks three places: the recorded requests, the messages in m_presenter and the
// paging figures in m_state, which the page shares.
class AdminWalletsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Registered with the error helper as a plain pointer for the whole run, which is why
    // cleanupTestCase takes it out again before this object goes.
    WalletPresenter m_presenter;
    // Owns whichever page is open. Resetting it to a new page destroys the old one, so earlier
    // page pointers end there.
    std::unique_ptr<QWidget> m_page;
    // Made anew by init and handed to the page, so a test can read the total, the page size and
    // the loading flag without going through widgets.
    std::shared_ptr<AdminPageState> m_state;

    // The server records path and query apart, so a list call with its page and size still matches
    // the bare "/cold-wallet". GET and POST share that path, which is why the method is compared
    // too.
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // The page has no parent and belongs to m_page; the returned pointer is good until the next
    // reset. The width matters to the layout: renders() checks the table's status chips only above
    // 900.
    AdminColdWalletPage *open(int width = 1280)
    {
        auto *page = new AdminColdWalletPage(m_h.locator().get<api::ColdWalletApi>(), nullptr, m_state);
        m_page.reset(page);
        page->resize(width, 800);
        page->show();
        return page;
    }
    // Looks for a visible window of that name first, then for a child of the page, visible or not.
    // A closed dialog that is still a child of the page is therefore found, and waiting for null
    // means waiting until it is really gone. A window of the right name but another class gives
    // null at once.
    template<class Dialog>
    Dialog *dialogNamed(const QString &name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible())
                return qobject_cast<Dialog *>(widget);
        }
        return m_page ? m_page->findChild<Dialog *>(name) : nullptr;
    }
    // Release and delete ask through a dialog of the same name, so one helper answers both. The
    // dialog is waited for because it need not be open when the click that asks for it returns.
    void answerConfirmation(bool yes)
    {
        QTRY_VERIFY(dialogNamed<AdminConfirmDialog>(u"adminConfirmDialog"_qs));
        auto *dialog = dialogNamed<AdminConfirmDialog>(u"adminConfirmDialog"_qs);
        adminWalletsClick(yes ? dialog->confirmButton() : dialog->cancelButton());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    // The helper would otherwise keep a pointer to a member of a test object that is about to be
    // destroyed.
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        m_presenter.notices.clear();
        // The helper remembers messages across tests, and several rows expect the very same text,
        // so its memory is emptied along with the lists.
        core::ErrorDisplayHelper::clearRecentMessages();
        // One wallet in use, one available and one with a status the page has no name for. The
        // total of 23 differs from the three rows on purpose: a page that mixed up the two numbers
        // would fail.
        m_h.server.onJson("GET", "/cold-wallet",
                          walletPage({walletJson(1, "IN_USE", "0.1", "100.00"), walletJson(2, "AVAILABLE", "0.2", "5"),
                                      walletJson(3, "FROZEN", "0", "0", "BEP20")},
                                     23));
    }
    void cleanup()
    {
        // Dialogs are closed while their page still exists, then the page goes, and only then the
        // server and the services it calls.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        m_page.reset();
        m_h.stop();
        // renders() may have left the dark theme on, and the theme outlasts the page.
        AdminHarness::useTheme(false);
    }

    void theAddressMustFitItsProtocol_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fits");
        // The bodies without their prefixes, 33 and 40 characters, from which the wrong-prefix and
        // wrong-character rows are built.
        const QString tronBody = kTronAddress.mid(1);
        const QString evmBody = kEvmAddress.mid(2);
        QTest::newRow("tron valid") << u"TRC20"_qs << kTronAddress << true;
        QTest::newRow("tron surrounded by blanks") << u"TRC20"_qs << u"  "_qs + kTronAddress + u" "_qs << true;
        QTest::newRow("tron blanks") << u"TRC20"_qs << u"    "_qs << false;
        QTest::newRow("tron wrong prefix") << u"TRC20"_qs << u"A"_qs + tronBody << false;
        QTest::newRow("tron short") << u"TRC20"_qs << kTronAddress.chopped(1) << false;
        QTest::newRow("tron long") << u"TRC20"_qs << kTronAddress + u"1"_qs << false;
        // The zero takes the place of the second character: 1 + 1 + 32 makes 34 again, so length
        // and prefix are right and only the base58 alphabet, which has no 0, can refuse it.
        QTest::newRow("tron zero is no base58") << u"TRC20"_qs << u"T0"_qs + tronBody.mid(1) << false;
        // Also 34 characters long. Blanks are dropped at the ends only; one inside makes the
        // address wrong.
        QTest::newRow("tron inner blank") << u"TRC20"_qs << u"T "_qs + tronBody.mid(1) << false;
        QTest::newRow("tron given an evm address") << u"TRC20"_qs << kEvmAddress << false;
        // Both protocols use the same form of address, so they get the same rows; the protocol in
        // the row name keeps the names apart.
        for (const QString &protocol : {u"ERC20"_qs, u"BEP20"_qs}) {
            const QByteArray p = protocol.toLatin1();
            QTest::newRow(p + " valid") << protocol << kEvmAddress << true;
            // Letter case is not held against an address: the mixed-case one and its lower-case
            // form both fit.
            QTest::newRow(p + " lower case") << protocol << kEvmAddress.toLower() << true;
            QTest::newRow(p + " surrounded by blanks") << protocol << u"\t"_qs + kEvmAddress + u"  "_qs << true;
            QTest::newRow(p + " blanks") << protocol << u" "_qs << false;
            QTest::newRow(p + " wrong prefix") << protocol << u"1x"_qs + evmBody << false;
            QTest::newRow(p + " no prefix") << protocol << evmBody << false;
            QTest::newRow(p + " short") << protocol << kEvmAddress.chopped(1) << false;
            QTest::newRow(p + " long") << protocol << kEvmAddress + u"0"_qs << false;
            // The last digit gives way to a g: 2 + 39 + 1 is still 42 characters, so only the
            // check of the digits can refuse it.
            QTest::newRow(p + " not hexadecimal") << protocol << u"0x"_qs + evmBody.chopped(1) + u"g"_qs << false;
            QTest::newRow(p + " given a tron address") << protocol << kTronAddress << false;
        }
    }
    void theAddressMustFitItsProtocol()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, address);
        QFETCH(bool, fits);
        const auto chosen = ColdWalletProtocolEnumEnum::fromWireText(protocol);
        QVERIFY(chosen);
        // Empty means the address fits; otherwise the value is the text for the user, which must
        // not be blank.
        const std::optional<QString> problem = coldWalletAddressProblem(address, *chosen);
        QCOMPARE(!problem.has_value(), fits);
        if (problem)
            QVERIFY(!problem->isEmpty());
    }

    void theListAsksForThePageAndCountsIt()
    {
        AdminColdWalletPage *page = open();
        QTRY_COMPARE(page->rows().size(), 3);
        const auto requests = m_h.server.requests();
        QUrlQuery query;
        // The loop runs to the end, so the query kept is that of the latest list call.
        for (const auto &request : requests) {
            if (request.path == "/cold-wallet")
                query = QUrlQuery(QString::fromLatin1(request.query));
        }
        // Pages are counted from 1 on the wire.
        QCOMPARE(query.queryItemValue(u"page"_qs), u"1"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), QString::number(m_state->pageSize()));
        QCOMPARE(m_state->totalCount(), 23);
        // The cards count the rows loaded, not the 23 on the server: 3 rows, 0.1 + 0.2 + 0 TRX and
        // 100 + 5 + 0 USDT. In binary floating point 0.1 + 0.2 is slightly more than 0.3, and the
        // two decimals hide it.
        QCOMPARE(page->statisticTexts(), (QStringList{u"3"_qs, u"0.30 TRX"_qs, u"105.00 USDT"_qs, u"1"_qs}));
        auto *trx = adminWalletsChild<AdminStatCard>(page, u"coldWalletStat_trx"_qs);
        QVERIFY(trx);
        QTRY_COMPARE(trx->value(), u"0.30 TRX"_qs);
        // A balance reads the same however the server wrote it; the server's words are plain text.
        QCOMPARE(AdminColdWalletPage::balanceText(page->rows().first().usdtBalance, u"USDT"), u"100.00 USDT"_qs);
        // The card's sum is of the rows as they read, in their form: "0.30 TRX" beside "0.10 TRX" and "0.20 TRX",
        // not beside "0.1 TRX" and "0.2 TRX".
        double shownTrx = 0;
        for (const auto &row : page->rows()) {
            const QString shown = AdminColdWalletPage::balanceText(row.trxBalance, u"TRX");
            QVERIFY2(QRegularExpression(u"^\\d+\\.\\d\\d TRX$"_qs).match(shown).hasMatch(), qPrintable(shown));
            // Takes the number before the blank, so the sum is made from the text on screen and
            // not from the stored balance.
            shownTrx += shown.section(u' ', 0, 0).toDouble();
        }
        QCOMPARE(trx->value(), QString::number(shownTrx, 'f', 2) + u" TRX"_qs);
        // The third wallet is FROZEN, which the page does not know: it must read as unknown and
        // not as an empty cell.
        QCOMPARE(AdminColdWalletPage::statusText(page->rows().at(2).status), l10n::catalogue().unknown());
        // The row's buttons are made when the table lays its cells out.
        QTRY_VERIFY(adminWalletsChild<QToolButton>(page, u"coldWalletRelease_1"_qs));
        // Only a wallet in use can be released. The available one and the one with the unknown
        // status get no such button; once the first row's button exists, the others' absence means
        // something.
        QVERIFY(!adminWalletsChild<QToolButton>(page, u"coldWalletRelease_2"_qs));
        QVERIFY(!adminWalletsChild<QToolButton>(page, u"coldWalletRelease_3"_qs));
        adminWalletsClick(adminWalletsChild<QToolButton>(page, u"coldWalletDetail_1"_qs));
        QTRY_VERIFY(dialogNamed<MoneyFlowDetailDialog>(u"coldWalletDetailDialog"_qs));
        const QStringList lines = dialogNamed<MoneyFlowDetailDialog>(u"coldWalletDetailDialog"_qs)->lineTexts();
        // The tag must still be there letter for letter, which shows the address was not taken as
        // markup.
        QVERIFY2(lines.contains(l10n::catalogue().adminColdWalletAddress() + u": <b>TAddr1</b>"_qs),
                 qPrintable(lines.join(u" | "_qs)));
        QVERIFY(lines.contains(l10n::catalogue().adminColdWalletTrxBalance() + u": 0.10 TRX"_qs));
    }

    void anEmptyPageHasZeroStatistics()
    {
        m_h.server.onJson("GET", "/cold-wallet", walletPage({}, 0));
        AdminColdWalletPage *page = open();
        // The loading flag is also false before the load begins, so the test first waits for the
        // request and only then for the flag to fall.
        QTRY_VERIFY(requestCount("GET", "/cold-wallet") >= 1);
        QTRY_VERIFY(!m_state->isLoading());
        QCOMPARE(page->statisticTexts(), (QStringList{u"0"_qs, u"0.00 TRX"_qs, u"0.00 USDT"_qs, u"0"_qs}));
    }

    void aFailedLoadKeepsTheRowsAndSaysSo()
    {
        AdminColdWalletPage *page = open();
        QTRY_COMPARE(page->rows().size(), 3);
        // The good answer is replaced after the first load, so the search fails with rows already
        // on screen.
        m_h.server.onJson("GET", "/cold-wallet", R"({"message":"down"})", 500);
        page->onSearch();
        QTRY_COMPARE(m_presenter.errors.size(), 1);
        // Filling the message with an empty string leaves its fixed opening words, so the check
        // holds whatever detail follows them.
        const QString prefix = l10n::catalogue().adminColdWalletLoadFailed(QString());
        QVERIFY2(m_presenter.errors.first().startsWith(prefix), qPrintable(m_presenter.errors.first()));
        QTRY_VERIFY(!m_state->isLoading());
        // A failed load must leave both the rows and the total of the last good one.
        QCOMPARE(page->rows().size(), 3);
        QCOMPARE(m_state->totalCount(), 23);
    }

    void anActionAsksFirstAndReadsTheEnvelope_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("success");
        for (const QString &action : {u"release"_qs, u"delete"_qs}) {
            // The success value plays no part in this row, since a declined action sends nothing.
            QTest::newRow(qPrintable(action + u" declined"_qs)) << action << false << true;
            QTest::newRow(qPrintable(action + u" done"_qs)) << action << true << true;
            QTest::newRow(qPrintable(action + u" refused by the envelope"_qs)) << action << true << false;
        }
    }
    void anActionAsksFirstAndReadsTheEnvelope()
    {
        QFETCH(QString, action);
        QFETCH(bool, confirm);
        QFETCH(bool, success);
        const auto &l = l10n::catalogue();
        const bool release = action == u"release";
        const QByteArray method = release ? "POST" : "DELETE";
        const QByteArray path = release ? "/cold-wallet/1/release" : "/cold-wallet/1";
        // The two calls answer differently: a release returns the wallet, a delete only a string.
        // The page has to read success from the envelope in both.
        m_h.server.onJson(method, path, envelope(success, release ? walletJson(1, "AVAILABLE", "0", "0") : "\"ok\""));
        AdminColdWalletPage *page = open();
        QTRY_VERIFY(
            adminWalletsChild<QToolButton>(page, release ? u"coldWalletRelease_1"_qs : u"coldWalletDelete_1"_qs));
        // Taken after the row's button is there, so the first load is already in the count and a
        // reload shows as exactly one more.
        const int loads = requestCount("GET", "/cold-wallet");
        adminWalletsClick(
            adminWalletsChild<QToolButton>(page, release ? u"coldWalletRelease_1"_qs : u"coldWalletDelete_1"_qs));
        answerConfirmation(confirm);
        if (!confirm) {
            QTRY_VERIFY(!dialogNamed<AdminConfirmDialog>(u"adminConfirmDialog"_qs));
            // The dialog has gone and waiting events are handled before the count, so a request
            // started by the refusal would have had its chance to appear.
            QCoreApplication::processEvents();
            QCOMPARE(requestCount(method, path), 0);
            QVERIFY(m_presenter.successes.isEmpty());
            return;
        }
        QTRY_COMPARE(requestCount(method, path), 1);
        if (success) {
            QTRY_COMPARE(m_presenter.successes,
                         QStringList{release ? l.adminColdWalletReleased() : l.adminColdWalletDeleted()});
            // After a success the list is read again, because the row on screen still shows the
            // wallet as it was.
            QTRY_COMPARE(requestCount("GET", "/cold-wallet"), loads + 1);
            QVERIFY(m_presenter.errors.isEmpty());
        } else {
            // The envelope's message is set into the page's own sentence for that action, and no
            // success may be told beside it.
            const QString shown = release ? l.adminColdWalletReleaseFailedWithError(u"wallet busy"_qs)
                                          : l.adminColdWalletDeleteFailed(u"wallet busy"_qs);
            QTRY_COMPARE(m_presenter.errors, QStringList{shown});
            QVERIFY(m_presenter.successes.isEmpty());
        }
    }

    // The TRX card is the sum of the rows the table shows, in their form, after a wallet goes too: 152.40 with
    // the wallet of 88 gone, never the 240.40 of the page before.
    void theTrxCardSumsTheRowsShown()
    {
        m_h.server.onJson(
            "GET", "/cold-wallet",
            walletPage({walletJson(1, "IN_USE", "152.4", "1250.75"), walletJson(2, "AVAILABLE", "88", "420"),
                        walletJson(3, "AVAILABLE", "0", "3100.5", "ERC20")},
                       3));
        // Only wallet 2 has an answer for DELETE, the one with the 88 TRX.
        m_h.server.onJson("DELETE", "/cold-wallet/2", envelope(true, "\"ok\""));
        AdminColdWalletPage *page = open();
        QTRY_COMPARE(page->rows().size(), 3);
        auto *trx = adminWalletsChild<AdminStatCard>(page, u"coldWalletStat_trx"_qs);
        QVERIFY(trx);
        // 152.4 + 88 + 0, padded to two decimals.
        QTRY_COMPARE(trx->value(), u"240.40 TRX"_qs);
        // The shorter list must be in place before the delete is confirmed, since the reload that
        // follows reads it.
        m_h.server.onJson(
            "GET", "/cold-wallet",
            walletPage(
                {walletJson(1, "IN_USE", "152.4", "1250.75"), walletJson(3, "AVAILABLE", "0", "3100.5", "ERC20")}, 2));
        QTRY_VERIFY(adminWalletsChild<QToolButton>(page, u"coldWalletDelete_2"_qs));
        adminWalletsClick(adminWalletsChild<QToolButton>(page, u"coldWalletDelete_2"_qs));
        answerConfirmation(true);
        QTRY_COMPARE(page->rows().size(), 2);
        QStringList shown;
        for (const auto &row : page->rows())
            shown << AdminColdWalletPage::balanceText(row.trxBalance, u"TRX");
        // The remaining rows keep their order, and a balance of zero still reads "0.00 TRX".
        QCOMPARE(shown, (QStringList{u"152.40 TRX"_qs, u"0.00 TRX"_qs}));
        // The card is waited for on its own: the rows may be replaced a moment before its text is.
        QTRY_COMPARE(trx->value(), u"152.40 TRX"_qs);
        QCOMPARE(page->statisticTexts().at(1), u"152.40 TRX"_qs);
    }

    void createSendsTheTrimmedAddressOnlyWhenItFits_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("success");
        QTest::newRow("tron") << u"TRC20"_qs << u" "_qs + kTronAddress + u" "_qs << true << true;
        QTest::newRow("bsc") << u"BEP20"_qs << kEvmAddress << true << true;
        QTest::newRow("refused by the envelope") << u"ERC20"_qs << kEvmAddress << true << false;
        // With nothing sent, the success column is not looked at in this row and the next.
        QTest::newRow("blanks") << u"TRC20"_qs << u"   "_qs << false << true;
        QTest::newRow("evm address for tron") << u"TRC20"_qs << kEvmAddress << false << true;
    }
    void createSendsTheTrimmedAddressOnlyWhenItFits()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(bool, success);
        const auto &l = l10n::catalogue();
        m_h.server.onJson("POST", "/cold-wallet", envelope(success, walletJson(9, "AVAILABLE", "0", "0")));
        AdminColdWalletPage *page = open();
        QTRY_VERIFY(adminWalletsChild<QPushButton>(page, u"coldWalletCreate"_qs));
        adminWalletsClick(adminWalletsChild<QPushButton>(page, u"coldWalletCreate"_qs));
        QTRY_VERIFY(dialogNamed<FormDialog>(u"adminFormDialog"_qs));
        auto *dialog = dialogNamed<FormDialog>(u"adminFormDialog"_qs);
        auto *combo = adminWalletsChild<QComboBox>(dialog, u"formDropdownBox_protocolEnum"_qs);
        QVERIFY(combo);
        // Searches by the value stored with each entry, which is the protocol's wire text, so the
        // visible labels may change freely.
        const int at = combo->findData(protocol);
        QVERIFY(at >= 0);
        combo->setCurrentIndex(at);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so it is
        // sent by hand to complete the pick.
        Q_EMIT combo->activated(at);
        core::AppTextField *address = dialog->textField(u"address"_qs);
        QVERIFY(address);
        // Typed key by key, blanks included, so the field's own input handling is part of the
        // test.
        QTest::keyClicks(address->lineEdit(), typed);
        adminWalletsClick(dialog->saveButton());
        if (!sent) {
            // A bad address is told at its field and the dialog stays open with the text, ready to
            // be corrected.
            QTRY_VERIFY(address->errorText().has_value());
            QCoreApplication::processEvents();
            QCOMPARE(requestCount("POST", "/cold-wallet"), 0);
            QVERIFY(dialog->isVisible());
            return;
        }
        QTRY_COMPARE(requestCount("POST", "/cold-wallet"), 1);
        Json body;
        for (const auto &request : m_h.server.requests()) {
            if (request.method == "POST" && request.path == "/cold-wallet")
                body = api::parseJson(request.body);
        }
        // The blanks typed around the address must be gone from the body, while the protocol goes
        // out as its wire text.
        QCOMPARE(QString::fromStdString(body["address"].get<std::string>()), typed.trimmed());
        QCOMPARE(QString::fromStdString(body["protocolEnum"].get<std::string>()), protocol);
        if (success) {
            QTRY_COMPARE(m_presenter.successes, QStringList{l.adminColdWalletCreateSuccess()});
        } else {
            // This sentence serves more than one action, so it takes the name of the action as
            // well as the server's words.
            QTRY_COMPARE(m_presenter.errors, QStringList{l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(),
                                                                                       u"wallet busy"_qs)});
            QVERIFY(m_presenter.successes.isEmpty());
        }
    }

    // Each row names a wallet from init by its id and a choice by its place in the dialog. Only
    // the step from in use to available has a server call behind it, the release; the other
    // changes end without one.
    void theStatusDialogReleasesOnlyAWalletInUse_data()
    {
        QTest::addColumn<int>("wallet");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("released");
        // Choices: 0 available, 1 in use, 2 maintenance, 3 suspended.
        QTest::newRow("in use to available") << 1 << 0 << true;
        QTest::newRow("in use to maintenance") << 1 << 2 << false;
        QTest::newRow("in use to suspended") << 1 << 3 << false;
        QTest::newRow("in use kept") << 1 << 1 << false;
        QTest::newRow("available to in use") << 2 << 1 << false;
        // The choice is the same as in the first row, so this shows that the wallet's own status
        // decides too.
        QTest::newRow("frozen to available") << 3 << 0 << false;
    }
    void theStatusDialogReleasesOnlyAWalletInUse()
    {
        QFETCH(int, wallet);
        QFETCH(int, choice);
        QFETCH(bool, released);
        // Set for the row's wallet even where no release is expected: a wrong one would succeed,
        // be recorded and show a success message, and the checks at the end would catch it.
        m_h.server.onJson("POST", "/cold-wallet/" + QByteArray::number(wallet) + "/release",
                          envelope(true, walletJson(wallet, "AVAILABLE", "0", "0")));
        AdminColdWalletPage *page = open();
        const QString button = u"coldWalletChangeStatus_"_qs + QString::number(wallet);
        QTRY_VERIFY(adminWalletsChild<QToolButton>(page, button));
        adminWalletsClick(adminWalletsChild<QToolButton>(page, button));
        QTRY_VERIFY(dialogNamed<AdminChoiceDialog>(u"adminChoiceDialog"_qs));
        auto *dialog = dialogNamed<AdminChoiceDialog>(u"adminChoiceDialog"_qs);
        // The wallet's own status is ticked; the server's frozen is none of the choices.
        for (int at = 0; at < 4; ++at)
            QCOMPARE(dialog->choiceButton(at)->isChecked(), (wallet == 1 && at == 1) || (wallet == 2 && at == 0));
        dialog->choiceButton(choice)->setChecked(true);
        adminWalletsClick(dialog->confirmButton());
        if (released) {
            // Choosing available does not release at once: the same confirmation as for the row's
            // button comes first.
            answerConfirmation(true);
            QTRY_COMPARE(requestCount("POST", "/cold-wallet/1/release"), 1);
            QTRY_COMPARE(m_presenter.successes, QStringList{l10n::catalogue().adminColdWalletReleased()});
            return;
        }
        QTRY_VERIFY(!dialogNamed<AdminChoiceDialog>(u"adminChoiceDialog"_qs));
        QCoreApplication::processEvents();
        // There is nothing to confirm when nothing can be sent.
        QVERIFY(!dialogNamed<AdminConfirmDialog>(u"adminConfirmDialog"_qs));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/cold-wallet/" + QByteArray::number(wallet) + "/release"), 0);
        QVERIFY(m_presenter.successes.isEmpty());
        // A change the server cannot make is said as information; keeping the status says nothing.
        const bool kept = wallet == 1 && choice == 1;
        QCOMPARE(m_presenter.notices,
                 kept ? QStringList() : QStringList{l10n::catalogue().adminColdWalletStatusChangeUnavailable()});
    }

    // An empty problemField means the form is accepted. A field with an empty problem means that
    // some error must stand there, its wording left open.
    void theEditFormChecksItsFieldsAndSendsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("trx");
        QTest::addColumn<QString>("usdt");
        QTest::addColumn<QString>("problemField");
        QTest::addColumn<QString>("problem");
        const auto &l = l10n::catalogue();
        QTest::newRow("balances") << kTronAddress << u"12.5"_qs << u"0"_qs << QString() << QString();
        // Balances may be left out altogether, and a blank before the address is forgiven as it is
        // when creating a wallet.
        QTest::newRow("balances left empty")
            << u" "_qs + kTronAddress << QString() << QString() << QString() << QString();
        QTest::newRow("negative balance")
            << kTronAddress << u"-1"_qs << u"1"_qs << u"trxBalance"_qs << l.adminColdWalletBalanceNonNegative();
        QTest::newRow("words") << kTronAddress << u"1"_qs << u"abc"_qs << u"usdtBalance"_qs
                               << l.adminColdWalletValidNumberRequired();
        // NaN has to be refused as no number: it is not less than zero, so a check for negative
        // values alone would let it pass.
        QTest::newRow("NaN") << kTronAddress << u"NaN"_qs << u"1"_qs << u"trxBalance"_qs
                             << l.adminColdWalletValidNumberRequired();
        QTest::newRow("address of blanks")
            << u"   "_qs << u"1"_qs << u"1"_qs << u"address"_qs << l.adminColdWalletAddressRequired();
        // The wallet edited is a TRC20 one, so an address good for the other two protocols is
        // wrong here.
        QTest::newRow("address of another protocol") << kEvmAddress << u"1"_qs << u"1"_qs << u"address"_qs << QString();
    }
    void theEditFormChecksItsFieldsAndSendsNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, trx);
        QFETCH(QString, usdt);
        QFETCH(QString, problemField);
        QFETCH(QString, problem);
        AdminColdWalletPage *page = open();
        QTRY_VERIFY(adminWalletsChild<QToolButton>(page, u"coldWalletEdit_1"_qs));
        adminWalletsClick(adminWalletsChild<QToolButton>(page, u"coldWalletEdit_1"_qs));
        QTRY_VERIFY(dialogNamed<FormDialog>(u"adminFormDialog"_qs));
        auto *dialog = dialogNamed<FormDialog>(u"adminFormDialog"_qs);
        // Filled from the wallet: its address, balances as written and its status.
        QCOMPARE(dialog->textField(u"address"_qs)->text(), page->rows().first().address);
        QCOMPARE(dialog->textField(u"trxBalance"_qs)->text(), u"0.1"_qs);
        // The form writes a whole number with one decimal, 100 as "100.0", unlike the table's
        // "100.00 USDT".
        QCOMPARE(dialog->textField(u"usdtBalance"_qs)->text(), u"100.0"_qs);
        // The entry is compared by its stored wire text and not by its label.
        QCOMPARE(dialog->dropdown(u"status"_qs)->currentData().toString(), u"IN_USE"_qs);
        dialog->textField(u"address"_qs)->setText(address);
        dialog->textField(u"trxBalance"_qs)->setText(trx);
        dialog->textField(u"usdtBalance"_qs)->setText(usdt);
        const int loads = requestCount("GET", "/cold-wallet");
        adminWalletsClick(dialog->saveButton());
        if (!problemField.isEmpty()) {
            core::AppTextField *field = dialog->textField(problemField);
            QTRY_VERIFY(field->errorText().has_value());
            // Rows without fixed words have already been checked by the wait for some error.
            if (!problem.isEmpty())
                QCOMPARE(*field->errorText(), problem);
            QVERIFY(dialog->isVisible());
            QVERIFY(m_presenter.notices.isEmpty());
        } else {
            // A valid form ends in a notice that editing is not available and in one reload of the
            // list; no success is claimed.
            QTRY_COMPARE(m_presenter.notices, QStringList{l10n::catalogue().adminColdWalletEditUnavailable()});
            QTRY_COMPARE(requestCount("GET", "/cold-wallet"), loads + 1);
        }
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Goes through all recorded requests and not just the wallet's path, so a change sent to
        // another address would be found as well.
        for (const auto &request : m_h.server.requests())
            QVERIFY2(request.method == "GET", request.method + ' ' + request.path);
        QVERIFY(m_presenter.successes.isEmpty());
        QVERIFY(m_presenter.errors.isEmpty());
    }

    void theRangesShowSixDecimalsAndEveryRow()
    {
        QList<QByteArray> items{
            R"({"id":1,"currency":"TWD","minRate":31.5,"status":"ACTIVE","updatedAt":"2026-01-21T09:30:00Z"})",
            R"({"id":2,"currency":"JPY","minRate":140,"maxRate":151.123456789,"status":"SOMETHING_NEW"})",
            R"({"id":3,"currency":"HKD"})"};
        // Ids 4 to 40 add 37 rows to the three above, 40 in all. They carry only an id and a
        // currency, so rows with every optional field missing must load too.
        for (int at = 4; at <= 40; ++at)
            items.append("{\"id\":" + QByteArray::number(at) + ",\"currency\":\"C" + QByteArray::number(at) + "\"}");
        // The answer is a bare array, without the envelope or the total that the wallet list has.
        m_h.server.onJson("POST", "/admin/exchange-rate-range/all", "[" + items.join(',') + "]");
        auto repository =
            core::AdminExchangeRateRangeRepository::create(m_h.locator().get<api::AdminExchangeRateRangeApi>());
        auto *page = new AdminExchangeRateRangePage(*repository, nullptr, m_state);
        m_page.reset(page);
        page->resize(1280, 800);
        page->show();
        QTRY_COMPARE(page->rows().size(), 40);
        QCOMPARE(m_state->totalCount(), 40);
        QCOMPARE(page->dataList().size(), 40);
        const auto &rows = page->rows();
        // Rates are padded or rounded to six decimals: 31.5 becomes "31.500000" and 151.123456789
        // becomes "151.123457". A missing rate is a dash and not a zero, which would read as a
        // real limit.
        QCOMPARE(AdminExchangeRateRangePage::rateText(rows[0].minRate), u"31.500000"_qs);
        QCOMPARE(AdminExchangeRateRangePage::rateText(rows[0].maxRate), u"-"_qs);
        QCOMPARE(AdminExchangeRateRangePage::rateText(rows[1].maxRate), u"151.123457"_qs);
        QCOMPARE(AdminExchangeRateRangePage::statusText(rows[0].status), u"啟用"_qs);
        // A status the page does not know and a missing one read alike.
        QCOMPARE(AdminExchangeRateRangePage::statusText(rows[1].status), u"未知"_qs);
        QCOMPARE(AdminExchangeRateRangePage::statusText(rows[2].status), u"未知"_qs);
        QCOMPARE(page->formatDate(rows[2].updatedAt), u"-"_qs);
        // The expected text is worked out from the same UTC moment in the machine's own zone, so
        // the test passes wherever it runs.
        QCOMPARE(
            page->formatDate(rows[0].updatedAt),
            QDateTime(QDate(2026, 1, 21), QTime(9, 30), Qt::UTC).toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
        for (const auto &request : m_h.server.requests()) {
            if (request.path == "/admin/exchange-rate-range/all") {
                QCOMPARE(request.method, QByteArray("POST"));
                // The whole list is asked for, so no page or size goes along.
                QVERIFY(request.query.isEmpty());
            }
        }
        QVERIFY(AdminHarness::render(page, u"admin_exchange_rate_ranges_light_1280"_qs));
    }

    void anEmptyOrFailedRangeListIsSaidSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << 200 << QByteArray("[]");
        // A 204 has no body to parse; it must count as an empty list and not as a failure.
        QTest::newRow("no content") << 204 << QByteArray();
        QTest::newRow("server failure") << 500 << QByteArray(R"({"message":"down"})");
        // The answer has a code besides its message, and the code must not reach the user.
        QTest::newRow("not found") << 404 << QByteArray(R"({"code":"NOT_FOUND","message":"down"})");
    }
    void anEmptyOrFailedRangeListIsSaidSo()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_h.server.onJson("POST", "/admin/exchange-rate-range/all", body, status);
        auto repository =
            core::AdminExchangeRateRangeRepository::create(m_h.locator().get<api::AdminExchangeRateRangeApi>());
        auto *page = new AdminExchangeRateRangePage(*repository, nullptr, m_state);
        m_page.reset(page);
        page->show();
        if (status >= 400) {
            QTRY_COMPARE(m_presenter.errors.size(), 1);
            // The server's words after the page's, never the program's text of the failure.
            QCOMPARE(m_presenter.errors.first(), u"加載匯率範圍失敗: down"_qs);
        } else {
            // This first wait can pass before the load has even begun. The request is then waited
            // for, and the flag once more, so the checks below see the state after the answer.
            QTRY_VERIFY(!m_state->isLoading());
            QTRY_VERIFY(m_h.server.requests().size() >= 1);
            QTRY_VERIFY(!m_state->isLoading());
            QVERIFY(m_presenter.errors.isEmpty());
            QCOMPARE(m_state->totalCount(), 0);
        }
        QVERIFY(page->rows().isEmpty());
    }

    void interestRecordsSendPageAndSizeWithTheFiltersInTheBody()
    {
        // The second row cannot be read as a record and is left out; the others show.
        m_h.server.onJson("POST", "/admin/staking/interest-records",
                          R"({"content":[{"transactionId":1,"userId":1001,"username":"<b>buyer</b>","stakingId":"S1",)"
                          R"("interestAmount":1234.5,"settleDate":"2026-01-10T00:00:00Z"},"broken",)"
                          R"({"transactionId":2,"userId":1002,"stakingId":"S2"}],"totalElements":12})");
        auto *page = new AdminInterestRecordsPage(m_h.locator().get<api::AdminStakingApi>(), nullptr, m_state);
        m_page.reset(page);
        page->resize(1280, 800);
        page->show();
        QTRY_COMPARE(page->rows().size(), 2);
        QCOMPARE(m_state->totalCount(), 12);
        // 1234.5 and a missing amount taken as 0 give "1,234.50". The 2 counts the rows that could
        // be read, not the total of 12.
        QCOMPARE(page->statisticTexts(), (QStringList{u"1,234.50"_qs, u"2"_qs}));
        // The record with id 2, which moved up because the broken entry was dropped. It has no
        // amount, so its cell shows "0.00", and the text for unknown stands in for another missing
        // value.
        const QList<AdminCell> cells = page->buildDataRowCells(page->rows().at(1));
        QCOMPARE(cells.at(3).text, u"0.00"_qs);
        QCOMPARE(cells.at(4).text, u"USDT"_qs);
        QCOMPARE(cells.at(6).text, u"未知"_qs);

        // The user id is typed as text but must go out as a number, and the staking id must lose
        // its blanks.
        page->queryForm().userId = u"1001"_qs;
        page->queryForm().stakingId = u" S1 "_qs;
        page->onSearch();
        QTRY_COMPARE(m_h.server.requests().size() >= 2, true);
        QTRY_VERIFY(!m_state->isLoading());
        // Overwritten by each later call to the path, so it ends as the search and not as the
        // first load, which had no filters.
        porlu::test::RecordedRequest last;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == "/admin/staking/interest-records")
                last = request;
        }
        const QUrlQuery query(QString::fromLatin1(last.query));
        // Paging travels in the query although the call is a POST; only the filters are in the
        // body.
        QCOMPARE(query.queryItemValue(u"page"_qs), u"1"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), QString::number(m_state->pageSize()));
        const Json body = api::tryParseJson(last.body).value_or(Json());
        QVERIFY(body["userId"] == Json(1001));
        QVERIFY(body["stakingId"] == Json("S1"));
        // A date that was not set may be absent or null; either way it filters nothing.
        QVERIFY(!body.contains("startDate") || body["startDate"].is_null());
        // A user id that is no whole number is left out.
        page->queryForm().userId = u"10a"_qs;
        // "10a" must not be cut down to 10, which would search for another user.
        QVERIFY(!page->searchParam().userId);
    }

    // Two themes and three widths give six rows, each rendering both the wallet page and the
    // interest page.
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            for (const int width : {1280, 960, 560})
                QTest::newRow(qPrintable(u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width))) << dark << width;
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the page is built, so its widgets take their colours from the right theme at
        // the start.
        AdminHarness::useTheme(dark);
        AdminColdWalletPage *page = open(width);
        QTRY_COMPARE(page->rows().size(), 3);
        QTRY_VERIFY(!m_state->isLoading());
        // In the table, each status chip shows its whole text beside its edit button ("Available", never
        // "Availabl").
        if (width > 900) {
            const QRegularExpression editName(u"^coldWalletChangeStatus_"_qs);
            QTRY_COMPARE(page->findChildren<QToolButton *>(editName).size(), 3);
            for (QToolButton *edit : page->findChildren<QToolButton *>(editName)) {
                // The chip has no name of its own, so it is found as the label directly beside the
                // edit button under the same parent.
                auto *chip = edit->parentWidget()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
                QVERIFY(chip);
                // A chip narrower than its size hint would cut its text. The width is waited for
                // because the layout may still be settling.
                QTRY_VERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
            }
        }
        QVERIFY(
            AdminHarness::render(page, u"admin_cold_wallets_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width)));
        m_h.server.onJson("POST", "/admin/staking/interest-records",
                          R"({"content":[{"transactionId":1,"userId":1001,"username":"buyer","stakingId":"S1",)"
                          R"("interestAmount":1.37,"settleDate":"2026-01-10T00:00:00Z"}],"totalElements":1})");
        auto *interest = new AdminInterestRecordsPage(m_h.locator().get<api::AdminStakingApi>(), nullptr, m_state);
        // Destroys the wallet page, so the page pointer above must not be used from here on. Both
        // pages share m_state, and the rows and the loading flag are waited for again before
        // rendering.
        m_page.reset(interest);
        interest->resize(width, 800);
        interest->show();
        QTRY_COMPARE(interest->rows().size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        // Theme and width are part of the name, so the six rows do not overwrite each other's
        // pictures.
        QVERIFY(AdminHarness::render(
            interest, u"admin_interest_records_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width)));
    }
};

// These tests build real widgets, so they need a full application object and not just an event
// loop.
QTEST_MAIN(AdminWalletsTest)
#include "tst_admin_wallets.moc"
