// The deposit, withdrawal and staking pages offscreen against the fake marketplace server: their checks,
// the requests they send and how they read the answers (refusals, suggested amounts, statuses outside the
// vocabulary), the countdowns on a clock the test moves, the QR code, pages closed while a request is held,
// and renders of each page.
#include "auth_test_support.h"

#include "features/wallet/presentation/pages/deposit/deposit_views.h"
#include "features/wallet/presentation/pages/deposit_page.h"
#include "features/wallet/presentation/pages/stake_page.h"
#include "features/wallet/presentation/pages/withdraw/withdraw_views.h"
#include "features/wallet/presentation/pages/withdraw_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/data/repositories/wallet_repository.h"
#include "core/router/app_router.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/staking_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "test_paths.h"

#include <qrencode.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::wallet;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// 2026-03-01T10:00:00Z, the instant the test's clock starts at.
constexpr qint64 kBaseMs = 1772359200000;

// The test's clock, which only moves forward from one test to the next.
const ManualKitClock *g_fundsClock = nullptr;

// The instant `seconds` away from the test clock's present, negative for the past. Because the
// clock keeps its reading from test to test, a wire must be built from its current value: a fixed
// date that lay an hour ahead in one test could be past in a later one.
QByteArray isoAfter(qint64 seconds)
{
    // The pointer is null until initTestCase() sets it; before that the base instant stands in for
    // now.
    const qint64 now = kBaseMs + (g_fundsClock ? g_fundsClock->now() : 0);
    return porlu::api::WireDateTime::fromMillisecondsSinceEpoch(now + seconds * 1000, true).toIso8601String().toUtf8();
}

// One deposit as the server would describe it. The amount is fixed at 100.5 whatever a test posts,
// so a page showing "100.50 USDT" must have read it from here and not from its own field. The id
// RC7 is the one the cancel path carries.
QByteArray rechargeWire(qint64 expiresInSecs, const QByteArray &status = "PENDING",
                        const QByteArray &address = "TXsbx8PfRVRpX6bFEqgTGMq4dS6hVY1d2a")
{
    // An empty address leaves the whole receiveAddress member out instead of sending an empty
    // string, so the pieces around it keep their own commas for the JSON to stay valid either way.
    return R"({"id":"RC7","userId":7,"amount":100.5,"currency":"USDT","status":")" + status
           + R"(","protocolEnum":"TRC20",)"
           + (address.isEmpty() ? QByteArray() : R"("receiveAddress":")" + address + R"(",)") + R"("createdAt":")"
           + isoAfter(-60) + R"(","expireTime":")" + isoAfter(expiresInSecs) + R"("})";
}

// A withdrawal under way, always of 5 USDT with a fee of 1. Tests that look for "5.00 USDT" in the
// record rely on that amount.
QByteArray withdrawWire(const QByteArray &status)
{
    return R"({"id":"WD3","userId":7,"amount":5,"fee":1,"currency":"USDT","protocolEnum":"TRC20",)"
           R"("toAddress":"TXsbx8PfRVRpX6bFEqgTGMq4dS6hVY1d2a","status":")"
           + status + R"(","createdAt":")" + isoAfter(-60) + R"(","updatedAt":")" + isoAfter(-30) + R"("})";
}

// One stake of 100 USDT that started ten minutes before the clock's now. `extra` is pasted in just
// before the closing brace, so it must begin with its own comma, as in `,"earnedRewards":0`.
QByteArray stakingWire(const QByteArray &id, std::optional<qint64> endsInSecs, const QByteArray &status = "STAKING",
                       const QByteArray &extra = {})
{
    // Without `endsInSecs` there is no endTime member at all, which is how a stake without a
    // countdown is described. The active list is an array, so callers put the brackets around this
    // object themselves.
    return R"({"id":")" + id + R"(","userId":7,"amount":100,"currency":"USDT","status":")" + status
           + R"(","applyTime":")" + isoAfter(-600) + R"(","startTime":")" + isoAfter(-600) + R"(")"
           + (endsInSecs ? R"(,"endTime":")" + isoAfter(*endsInSecs) + R"(")" : QByteArray()) + extra + "}";
}

// A reply for the fake server. An empty body carries no content type, as a bare 204 or 200 would.
// A held reply is kept back until releaseHeldReplies(), which lets a test act while the page still
// waits for its answer.
CannedReply walletFundsPagesReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.contentType = canned.body.isEmpty() ? QByteArray() : QByteArray("application/json");
    canned.held = held;
    return canned;
}

// Paths are given to the server and to count() as they stand. The tests need "/recharge" and
// "/recharge/pending" to be counted apart: depositChecks() expects none of the first after a page
// load that has read the second.
const QByteArray kWalletFundsPagesMe = "/auth/me";
const QByteArray kPending = "/recharge/pending";
const QByteArray kRecharge = "/recharge";
const QByteArray kOngoing = "/withdraws/ongoing";
const QByteArray kWithdraws = "/withdraws";
const QByteArray kActive = "/staking/active";
const QByteArray kWalletFundsPagesApply = "/staking/apply";
const QByteArray kUnfreeze = "/staking/unfreeze";

} // namespace

// One fixture for the three pages. The server and the clock live through the whole run, while
// replies, services and the page are made anew around each test by init() and cleanup(). A test
// usually sets the GET replies, opens a page, sets the POST reply, drives the widgets by object
// name, and then checks the requests counted and what is shown.
class WalletFundsPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Set up in init() and torn down at the end of cleanup(), after the page that was handed
    // services from the locator has been destroyed.
    porlu::test::AuthHarness m_auth;
    // Registered with ErrorDisplayHelper only while a test runs; init() sets it and cleanup()
    // takes it away.
    AppToastErrorPresenter m_presenter;
    // Handed to the deposit and stake pages, and read by isoAfter() and the formatter's clock, so
    // that all of them agree on now. It is declared before m_page, so a page still alive when the
    // fixture goes is destroyed first.
    ManualKitClock m_clock;
    std::unique_ptr<QWidget> m_page;
    // How often a page has called its closer() since init(). A successful withdrawal makes it 1; a
    // refused or unclear one leaves it at 0.
    int m_closed = 0;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    // Requests to a path since init() last cleared them, whatever their method. Tests either
    // compare with an absolute number, which includes the page's first load, or take the count
    // beforehand and look at the difference.
    int count(const QByteArray &path) const { return static_cast<int>(requestsTo(m_server, path).size()); }
    // The latest request's body, or a null Json when there was none. Tests wait for the request or
    // its effect before they read members from it.
    Json lastBody(const QByteArray &path) const
    {
        const auto found = requestsTo(m_server, path);
        return found.isEmpty() ? Json() : porlu::api::parseJson(found.last().body);
    }

    // Takes ownership of the page at once, so it is freed even when the window never shows, and
    // destroys the page shown before. The window has to be exposed because later clicks go to the
    // middle of widgets, which need their laid out size. The result is null when exposure times
    // out.
    template<class P>
    P *show(P *page, int width = 900)
    {
        m_page.reset(page);
        page->resize(width, 1000);
        page->show();
        return QTest::qWaitForWindowExposed(page) ? page : nullptr;
    }

    // The callback a page calls when it wants to be left. It only counts, so the page stays alive
    // in m_page and its toast can still be read afterwards.
    std::function<void()> closer()
    {
        return [this] { ++m_closed; };
    }

    // Opens the page and waits until its first load has ended, so replies to that load must be set
    // before the call. Null means the window or the load did not finish in time; tests check for
    // it before touching a widget.
    DepositPage *openDeposit()
    {
        auto *page = new DepositPage(
            WalletRepository::create(locator().get<porlu::api::AuthApi>(), locator().get<porlu::api::DefaultApi>()),
            m_clock, closer());
        if (!show(page) || !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    // Like openDeposit(), but this page gets no clock, and it takes the router as well.
    WithdrawPage *openWithdraw()
    {
        auto *page = new WithdrawPage(locator().get<porlu::api::DefaultApi>(), locator().get<porlu::api::AuthApi>(),
                                      locator().get<AppRouter>(), closer());
        if (!show(page) || !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    // The stake page gets its services as one bundle and shares the clock with the fixture. As
    // with the other two, a null result means it never finished opening or loading.
    StakeFormPage *openStake()
    {
        auto *page =
            new StakeFormPage(StakeServices{locator().get<porlu::api::StakingApi>(), locator().get<IAuthService>(),
                                            locator().tryGet<IProfileRefresher>()},
                              m_clock, closer());
        if (!show(page) || !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    // Searches by object name through all descendants of the page, dialogs parented to it
    // included. Null covers both no page and no such child, so `!find(...)` is how tests state
    // that a part is not there.
    template<class W = QWidget>
    W *find(const QString &name) const
    {
        return m_page ? m_page->findChild<W *>(name) : nullptr;
    }
    // A missing label and an empty one both give an empty string. A comparison with an empty
    // string therefore does not prove that the label exists.
    QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    // The message of the toast now up for the page, or an empty string when there is none. Only
    // the current toast is seen, so a test that cares about an earlier one has to keep the next
    // from appearing, for instance by holding a reply.
    QString toast() const
    {
        AppToastWidget *shown = m_page ? AppToast::current(m_page.get()) : nullptr;
        return shown ? shown->message() : QString();
    }
    // nullopt when no toast is up, which keeps "no toast" apart from every kind in a comparison.
    std::optional<ToastKind> toastKind() const
    {
        AppToastWidget *shown = m_page ? AppToast::current(m_page.get()) : nullptr;
        return shown ? std::optional<ToastKind>(shown->kind()) : std::nullopt;
    }
    // A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its own
    // body runs on.
    void click(const QString &name)
    {
        QWidget *widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Types through key events, so the field's own input handling takes part as it would for a
    // user. Selecting everything first makes the typed text replace what was there.
    void typeInto(const QString &fieldName, const QString &value)
    {
        auto *field = find<AppTextField>(fieldName);
        QVERIFY2(field, qPrintable(fieldName));
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), value);
        // keyClicks() with an empty string sends no key, which would leave the old selected text
        // in place; clearing has to go through setText().
        if (value.isEmpty())
            field->setText(QString());
    }
    // Waits for a dialog to become visible, because it may only open after a reply or a turn of
    // the event loop. Null after the time limit. Checks that no dialog exists use findChild()
    // directly and so do not spend that wait.
    QDialog *dialog(const QString &name) const
    {
        QDialog *found = nullptr;
        const bool open = porlu::test::waitFor([&] {
            found = m_page ? m_page->findChild<QDialog *>(name) : nullptr;
            return found && found->isVisible();
        });
        return open ? found : nullptr;
    }
    // Accepts a null dialog, so it can be given the result of dialog() directly: a dialog that
    // never opened then fails here under the button's name instead of crashing. The search starts
    // from the dialog, not from the page.
    static void press(QDialog *dialog, const QString &button)
    {
        auto *widget = dialog ? dialog->findChild<QPushButton *>(button) : nullptr;
        QVERIFY2(widget, qPrintable(button));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Writes a picture of the current state to the renders directory. It compares nothing; only a
    // failure to write the file fails the test.
    void save(const QString &name)
    {
        // Handling one layout request can post another for a nested widget, so a few rounds let
        // the sizes settle before the picture is taken.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        // With a modal dialog open, the dialog is what gets painted, not the page behind it.
        QWidget *target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_page.get();
        QVERIFY(target->grab().toImage().save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
    }

private Q_SLOTS:
    // Sets what holds for the whole run. It runs before any _data function, so the rows built
    // there already get English texts and the test's clock.
    void initTestCase()
    {
        // Comes first, so that standard paths asked for later lead to Qt's test locations and not
        // to the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Some expectations are written out in English, such as "Available Balance：150.25 USDT"
        // and "1 day 02:03:04", and hold only under this locale.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
        g_fundsClock = &m_clock;
        // The same sum as in isoAfter(): base plus the clock's reading. If the two differed, an
        // expiry written as 3600 seconds ahead would not read as one hour.
        DateTimeFormatter::setClock(
            [this] { return porlu::api::WireDateTime::fromMillisecondsSinceEpoch(kBaseMs + m_clock.now(), true); });
    }

    // The function installed in initTestCase() captures this fixture, so it has to be removed
    // before the fixture goes.
    void cleanupTestCase() { DateTimeFormatter::setClock({}); }

    // Starts each test, and each data row, from the same server: user 7 with 12.50 USDT, no
    // pending deposit, no ongoing withdrawal and no stake. Tests replace single replies after
    // this.
    void init()
    {
        // Replies set by the previous test would otherwise still answer in this one.
        m_server.clearReplies();
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":12.5})");
        m_server.on("GET", kPending, walletFundsPagesReply({}, 204));
        m_server.on("GET", kOngoing, walletFundsPagesReply({}, 204));
        m_server.onJson("GET", kActive, "[]");
        // The token is made for user 7, the same id the account reply and the stored preference
        // use, so the session and the account agree.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(7)).ok());
        ErrorDisplayHelper::setPresenter(&m_presenter);
        ErrorDisplayHelper::clearRecentMessages();
        m_closed = 0;
        // Comes last, so that requests made while the services were set up are not counted and a
        // page's first load is request number one.
        m_server.clearRequests();
    }

    // Undoes init() in an order that matters: held replies are let go, then the page is destroyed,
    // and only then are the presenter and the services it worked with taken away.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        m_page.reset();
        ErrorDisplayHelper::setPresenter(nullptr);
        qApp->setPalette(AppTheme::lightTheme().palette());
        m_auth.tearDown();
    }

    // ---- deposit ----

    void depositChecks_data()
    {
        // Separates an empty field, which is asked to be filled, from one with text that is no
        // usable amount. Both are warnings and neither may send anything.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("warning");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("empty") << QString() << l.depositEnterAmount();
        QTest::newRow("0") << u"0"_qs << l.depositEnterValidAmount();
        QTest::newRow("-5") << u"-5"_qs << l.depositEnterValidAmount();
        QTest::newRow("abc") << u"abc"_qs << l.depositEnterValidAmount();
        // Number parsers can accept words such as "nan" and "inf". Comparisons with NaN are false,
        // so a check like `value <= 0` alone would let it through, and infinity is above zero; an
        // amount has to be finite as well.
        QTest::newRow("nan") << u"nan"_qs << l.depositEnterValidAmount();
        QTest::newRow("Infinity") << u"Infinity"_qs << l.depositEnterValidAmount();
    }

    // The toast is compared right after the click, without waiting, so the check has to be made on
    // the spot and not after some request.
    void depositChecks()
    {
        QFETCH(QString, entry);
        QVERIFY(openDeposit());
        typeInto(u"depositAmountField"_qs, entry);
        click(u"depositCreateButton"_qs);
        QTEST(toast(), "warning");
        QCOMPARE(toastKind(), std::optional<ToastKind>(ToastKind::warning));
        QCOMPARE(count(kRecharge), 0);
    }

    // A large balance shows as every sum does, grouped by threes with its code, on both pages that show it.
    void aLargeBalanceIsGroupedByThrees_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("label");
        QTest::newRow("deposit") << u"deposit"_qs << u"depositBalanceAmount"_qs;
        QTest::newRow("stake") << u"stake"_qs << u"stakeBalanceAmount"_qs;
    }
    // 18640.5 has to appear as "18,640.50": a separator before the last three whole digits and two
    // decimals.
    void aLargeBalanceIsGroupedByThrees()
    {
        QFETCH(QString, page);
        QFETCH(QString, label);
        // Replaces the 12.50 of init() before the page is opened, since the page reads the account
        // while it loads.
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":18640.5})");
        if (page == u"deposit"_qs)
            QVERIFY(openDeposit());
        else
            QVERIFY(openStake());
        QTRY_COMPARE(text(label), u"18,640.50 USDT"_qs);
    }

    // A chip only writes its amount into the field; the request waits for the button. The 200
    // without a body says nothing itself, and the deposit found by the pending read that follows
    // is what makes it a success. aDepositWhoseOutcomeIsOpen() covers the same answer with no
    // deposit found.
    void aChipFillsTheFieldAndAnEmptyAnswerIsASuccess()
    {
        QVERIFY(openDeposit());
        QCOMPARE(text(u"depositBalanceAmount"_qs), u"12.50 USDT"_qs);
        QCOMPARE(find<QPushButton>(u"depositQuickAmount_500"_qs)->text(), u"500.00 USDT"_qs);
        click(u"depositQuickAmount_500"_qs);
        QCOMPARE(find<AppTextField>(u"depositAmountField"_qs)->text(), u"500.00"_qs);
        QCOMPARE(count(kRecharge), 0);
        m_server.on("POST", kRecharge, walletFundsPagesReply({}, 200));
        m_server.onJson("GET", kPending, rechargeWire(3600));
        // Taken after the first load, so the later `reads + 1` means exactly one further read of
        // the pending deposit.
        const int reads = count(kPending);
        click(u"depositCreateButton"_qs);
        QTRY_VERIFY(find(u"depositPendingCard"_qs));
        const Json body = lastBody(kRecharge);
        QVERIFY(body["amount"] == Json(500));
        QCOMPARE(body["currency"].get<std::string>(), std::string("USDT"));
        QCOMPARE(body["protocolEnum"].get<std::string>(), std::string("TRC20"));
        QCOMPARE(count(kPending), reads + 1);
        QCOMPARE(toast(), porlu::l10n::catalogue().depositCreateSuccess());
        // The record shows 100.50 from the server's deposit although 500 was asked for: the card
        // follows the server, not the field.
        QCOMPARE(text(u"depositRecordAmount"_qs), u"100.50 USDT"_qs);
        QCOMPARE(text(u"depositReceiveAddress"_qs).isEmpty(), true); // an elided label paints its text
        QVERIFY(find(u"depositQrCode"_qs));
        save(u"deposit_pending"_qs);
    }

    // The refusal arrives as a 200 with success false. Its code together with a filled list of
    // amounts opens a dialog, and picking an amount sends a new request at once, without going
    // back to the form.
    void noFreeWalletOffersTheSuggestedAmounts()
    {
        QVERIFY(openDeposit());
        m_server.onJson("POST", kRecharge,
                        R"({"success":false,"errorCode":"NO_AVAILABLE_WALLET","errorMessage":"No wallet",)"
                        R"("suggestedAmounts":[20,50]})");
        typeInto(u"depositAmountField"_qs, u"100"_qs);
        click(u"depositCreateButton"_qs);
        QDialog *offered = dialog(u"depositSuggestedAmountsDialog"_qs);
        QVERIFY(offered);
        QCOMPARE(offered->findChild<QLabel *>(u"depositSuggestedMessage"_qs)->text(), u"No wallet"_qs);
        QStringList shown;
        // The rows are told apart by their index, but the text label inside has the same name in
        // each, so it must be looked up within its own row.
        for (int i = 0; i < 2; ++i)
            shown << offered->findChild<QWidget *>(u"depositSuggestedAmount_%1"_qs.arg(i))
                         ->findChild<QLabel *>(u"depositSuggestedAmountText"_qs)
                         ->text();
        QCOMPARE(shown, (QStringList{u"20.00 USDT"_qs, u"50.00 USDT"_qs}));
        save(u"deposit_suggested_amounts"_qs);
        // The second request waits, so the info toast is still the last one.
        m_server.on("POST", kRecharge, walletFundsPagesReply(R"({"success":true})", 200, true));
        press(offered, u"depositSuggestedAmount_1"_qs);
        QTRY_COMPARE(count(kRecharge), 2);
        // Row 1 is the second suggestion, 50, and it replaces the 100 typed before.
        QVERIFY(lastBody(kRecharge)["amount"] == Json(50));
        QCOMPARE(toast(), porlu::l10n::catalogue().depositUsingSuggestedAmount(u"50.00"_qs));
        // With the answer let go, the creation ends and its success toast takes the place of the
        // one that named the suggested amount.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!static_cast<DepositPage *>(m_page.get())->isLoading());
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().depositCreateSuccess());
    }

    // Each row misses one thing the suggestion dialog needs: the first has the right code with an
    // empty list, the second a list under another code, the third neither, nor a message, so the
    // page falls back on its own text.
    void otherRefusalsShowOnlyAnError_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no amounts") << QByteArray(R"({"success":false,"errorCode":"NO_AVAILABLE_WALLET",)"
                                                  R"("errorMessage":"No wallet","suggestedAmounts":[]})")
                                    << u"No wallet"_qs;
        QTest::newRow("another code") << QByteArray(
            R"({"success":false,"errorCode":"LIMIT","errorMessage":"Too many","suggestedAmounts":[5]})")
                                      << u"Too many"_qs;
        QTest::newRow("no message") << QByteArray(R"({"success":false,"errorCode":"LIMIT"})")
                                    << porlu::l10n::catalogue().depositFailed();
    }

    // A plain refusal ends as an error toast, and the amount typed stays in the field so it can be
    // changed and sent again.
    void otherRefusalsShowOnlyAnError()
    {
        QFETCH(QByteArray, answer);
        QVERIFY(openDeposit());
        m_server.onJson("POST", kRecharge, answer);
        typeInto(u"depositAmountField"_qs, u"100"_qs);
        click(u"depositCreateButton"_qs);
        QTRY_COMPARE(count(kRecharge), 1);
        QTRY_VERIFY(!static_cast<DepositPage *>(m_page.get())->isLoading());
        QTEST(toast(), "shown");
        QCOMPARE(toastKind(), std::optional<ToastKind>(ToastKind::error));
        QVERIFY(!m_page->findChild<QDialog *>(u"depositSuggestedAmountsDialog"_qs));
        QCOMPARE(find<AppTextField>(u"depositAmountField"_qs)->text(), u"100"_qs);
    }

    // The two 200 rows answer with a status other than PENDING, one of them no known word; the
    // cancel counts as done for both. Only the 400 shows the server's message.
    void cancellingThePendingDeposit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("known status") << 200 << rechargeWire(60, "FAILED")
                                      << porlu::l10n::catalogue().depositCancelSuccess();
        QTest::newRow("status outside the vocabulary")
            << 200 << rechargeWire(60, "CANCELLED") << porlu::l10n::catalogue().depositCancelSuccess();
        QTest::newRow("refused") << 400 << QByteArray(R"({"code":"NOT_FOUND","message":"No pending deposit RC7"})")
                                 << u"No pending deposit RC7"_qs;
    }

    // The question is answered twice, first by keeping the deposit, which must send nothing, then
    // by confirming.
    void cancellingThePendingDeposit()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        m_server.onJson("GET", kPending, rechargeWire(3600));
        auto *page = openDeposit();
        QVERIFY(page);
        m_server.on("POST", "/recharge/RC7/cancel", walletFundsPagesReply(answer, status));
        // A no first, then the yes.
        click(u"depositCancelButton"_qs);
        press(dialog(u"depositCancelDialog"_qs), u"depositKeepButton"_qs);
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"depositCancelDialog"_qs));
        QCOMPARE(count("/recharge/RC7/cancel"), 0);
        // After a cancel that went through, the server no longer has a pending deposit. After a
        // refusal the reply stays as it was, so the deposit is still there.
        if (status == 200)
            m_server.on("GET", kPending, walletFundsPagesReply({}, 204));
        const int reads = count(kPending);
        click(u"depositCancelButton"_qs);
        press(dialog(u"depositCancelDialog"_qs), u"depositConfirmCancelButton"_qs);
        QTRY_COMPARE(count("/recharge/RC7/cancel"), 1);
        QTRY_VERIFY(!page->isLoading());
        QTEST(toast(), "shown");
        // Success is followed by one new read of the pending deposit, a refusal by none.
        QCOMPARE(count(kPending), status == 200 ? reads + 1 : reads);
        // The form card comes back only when the deposit is gone; after the refusal the pending
        // card keeps its place.
        QCOMPARE(static_cast<bool>(find(u"depositFormCard"_qs)), status == 200);
    }

    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The label is compared straight after each
    // advance(), so the tick has to update it within that call and not on a later turn of the
    // event loop.
    void theCountdownRunsOnTheClock()
    {
        m_server.onJson("GET", kPending, rechargeWire(3723));
        auto *page = openDeposit();
        QVERIFY(page);
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(text(u"depositCountdown"_qs), l.depositRemainingTime(u"01:02:03"_qs));
        m_clock.advance(1000);
        QCOMPARE(text(u"depositCountdown"_qs), l.depositRemainingTime(u"01:02:02"_qs));
        // 1 + 3722 = 3723 seconds have now passed, so exactly none remain. Zero still counts as
        // running and shows 00:00:00.
        m_clock.advance(3722 * 1000);
        QCOMPARE(text(u"depositCountdown"_qs), l.depositRemainingTime(u"00:00:00"_qs));
        QVERIFY(page->isCountdownRunning());
        // The first second past the end switches the text to expired, colours it as an error and
        // stops the countdown.
        m_clock.advance(1000);
        QCOMPARE(text(u"depositCountdown"_qs), l.depositExpiredStatus());
        QCOMPARE(find<QLabel>(u"depositCountdown"_qs)->palette().color(QPalette::WindowText), kitScheme(page).error);
        QVERIFY(!page->isCountdownRunning());
        // The record stays with its cancel button; nothing was asked.
        QVERIFY(find(u"depositCancelButton"_qs));
        QCOMPARE(count(kPending), 1);
    }

    // 50 hours show as "50:00:00", neither wrapped to 02:00:00 nor split into days as the stake
    // countdown does in theStakeCountdown().
    void theHoursAreNotWrapped()
    {
        m_server.onJson("GET", kPending, rechargeWire(50 * 3600));
        QVERIFY(openDeposit());
        QCOMPARE(text(u"depositCountdown"_qs), porlu::l10n::catalogue().depositRemainingTime(u"50:00:00"_qs));
    }

    // Two things are off at once: with no address there is nothing to encode or copy, and with a
    // status other than PENDING there is nothing to cancel. EXPIRED is not a status the page has
    // words for, so it reads as unknown.
    void aDepositWithoutAddressOrNotPending()
    {
        m_server.onJson("GET", kPending, rechargeWire(60, "EXPIRED", {}));
        QVERIFY(openDeposit());
        QVERIFY(!find(u"depositQrCode"_qs));
        QVERIFY(!find(u"depositCopyButton"_qs));
        QVERIFY(!find(u"depositCancelButton"_qs));
        QCOMPARE(text(u"depositRecordStatus"_qs), porlu::l10n::catalogue().depositStatusUnknown());
        // The page shows its own network label here, not the bare "TRC20" of the reply.
        QCOMPARE(text(u"depositRecordProtocol"_qs), DepositPage::kNetworkLabel);
    }

    // Encodes the same address again with libqrencode and compares the picture module by module,
    // so a shifted, mirrored or inverted code would be found as well as one with other contents.
    void theQrCodeHoldsTheAddress()
    {
        const QString address = u"TXsbx8PfRVRpX6bFEqgTGMq4dS6hVY1d2a"_qs;
        const int module = 4;
        const QImage image = walletQrImage(address, module);
        QVERIFY(!image.isNull());
        const QByteArray bytes = address.toUtf8();
        // Version 0 lets the library choose the smallest size that fits. The data is passed as
        // bytes with their length, and the error correction level has to match the page's, since
        // another level gives another pattern.
        QRcode *code = QRcode_encodeData(static_cast<int>(bytes.size()),
                                         reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M);
        QVERIFY(code);
        // Four empty modules on each side make the 8. The 34 bytes need a code 29 modules wide at
        // this level, so the picture is (29 + 8) * 4 = 148 pixels wide.
        QCOMPARE(image.width(), (code->width + 8) * module);
        int mismatches = 0;
        for (int y = 0; y < code->width; ++y) {
            for (int x = 0; x < code->width; ++x) {
                // The library keeps the colour of a module in the lowest bit of its byte, 1 for
                // dark; the other bits hold information about the module and must be masked off.
                const bool dark = code->data[y * code->width + x] & 1;
                // Samples the middle of a module, away from its edges: module 0 begins at 4 * 4 =
                // 16 and is read at pixel 18.
                const QColor pixel = image.pixelColor((x + 4) * module + module / 2, (y + 4) * module + module / 2);
                mismatches += dark != (pixel.lightness() < 128);
            }
        }
        // Freed before the comparison, because a failing QCOMPARE returns from the test at once.
        QRcode_free(code);
        QCOMPARE(mismatches, 0);
        // The quiet zone is white.
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    }

    // A creation whose answer is lost, or an answer without a body after which no deposit is under way, leaves
    // the deposit's fate open: the dialog says so, and the page shows the balance and the pending deposit as the
    // server now has them. A server never reached (nothing sent) is a plain failure.
    void aDepositWhoseOutcomeIsOpen_data()
    {
        // `dropped` closes the connection in place of a proper answer, and `pendingAfter` decides
        // whether the server has a deposit afterwards. The last row is the empty 200 that counts
        // as success when a deposit is found and stays open when none is.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("pendingAfter");
        QTest::newRow("a gateway's page, then a deposit")
            << 502 << QByteArray("<html>Bad gateway</html>") << false << true;
        QTest::newRow("a server error, then none") << 500 << QByteArray(R"({"message":"Internal"})") << false << false;
        QTest::newRow("the connection dropped") << 200 << QByteArray() << true << true;
        QTest::newRow("an empty answer, then none") << 200 << QByteArray() << false << false;
    }
    void aDepositWhoseOutcomeIsOpen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropped);
        QFETCH(bool, pendingAfter);
        // Opened before the replies change, so the first load sees 12.50 and no deposit. What the
        // page shows later can then only come from a new read.
        auto *page = openDeposit();
        QVERIFY(page);
        CannedReply lost = walletFundsPagesReply(body, status);
        lost.closeAbruptly = dropped;
        m_server.on("POST", kRecharge, lost);
        if (pendingAfter)
            m_server.onJson("GET", kPending, rechargeWire(3600));
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":30})");
        // Taken just before the creation. The checks below ask for more reads than this, not for
        // an exact number, as the page may read more than once.
        const int pendingReads = count(kPending);
        const int accountReads = count(kWalletFundsPagesMe);
        typeInto(u"depositAmountField"_qs, u"100"_qs);
        click(u"depositCreateButton"_qs);
        QDialog *unclear = dialog(u"outcomeUnclearDialog"_qs);
        QVERIFY(unclear);
        QCOMPARE(unclear->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 porlu::l10n::catalogue().outcomeUnclearWalletMessage());
        // The dialog is still open here: the page finishes its refresh without waiting for it to
        // be closed.
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(count(kPending) > pendingReads);
        QVERIFY(count(kWalletFundsPagesMe) > accountReads);
        QCOMPARE(text(u"depositBalanceAmount"_qs), u"30.00 USDT"_qs);
        QCOMPARE(static_cast<bool>(find(u"depositPendingCard"_qs)), pendingAfter);
        QVERIFY(toast() != porlu::l10n::catalogue().depositCreateSuccess());
    }

    // The repository gets an API client aimed at a port on which nobody listens, while the account
    // still comes from the fake server. Since no connection is made, nothing can have been sent,
    // and the failure needs no dialog about an open outcome.
    void aServerNeverReachedIsAPlainDepositFailure()
    {
        porlu::api::ApiClient client(u"http://127.0.0.1:%1"_qs.arg(porlu::test::FakeMarketplaceServer::unusedPort()));
        porlu::api::DefaultApi unreachable(client);
        auto *page = new DepositPage(WalletRepository::create(locator().get<porlu::api::AuthApi>(), unreachable),
                                     m_clock, closer());
        QVERIFY(show(page));
        // The first read of the pending deposit fails too, and loading has to end all the same so
        // that the form can be used.
        QTRY_VERIFY(!page->isLoading());
        typeInto(u"depositAmountField"_qs, u"100"_qs);
        click(u"depositCreateButton"_qs);
        QTRY_VERIFY(!page->isCreating());
        QTRY_COMPARE(toastKind(), std::optional<ToastKind>(ToastKind::error));
        QVERIFY(!m_page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QCOMPARE(find<AppTextField>(u"depositAmountField"_qs)->text(), u"100"_qs);
    }

    // Destroys the page while its request is held, then lets the answer come. Work that resumes
    // after the page is gone must neither touch it nor go on with the reload a success would
    // bring.
    void closingDuringACreationShowsNothingLater()
    {
        auto *page = openDeposit();
        QVERIFY(page);
        m_server.on("POST", kRecharge, walletFundsPagesReply(R"({"success":true})", 200, true));
        typeInto(u"depositAmountField"_qs, u"25"_qs);
        click(u"depositCreateButton"_qs);
        QTRY_COMPARE(count(kRecharge), 1);
        m_page.reset();
        // A second window that a late toast could land on; without any window left, a missing
        // toast would prove little.
        QWidget other;
        other.show();
        m_server.releaseHeldReplies();
        // There is nothing to wait for when nothing should happen, so a short fixed wait gives the
        // late answer time to be handled.
        QTest::qWait(50);
        QCOMPARE(count(kPending), 1); // the first load only
        QVERIFY(!AppToast::current(&other));
    }

    // ---- withdrawal ----

    void theRequestBody_data()
    {
        // One valid address for each network. `shown` is the shortened form: the first ten
        // characters, three dots and the last six.
        QTest::addColumn<QString>("network");
        QTest::addColumn<std::string>("protocol");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("TRC20") << u"USDT-TRC20"_qs << std::string("TRC20") << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs
                               << u"TR7NHqjeKQ...gjLj6t"_qs;
        QTest::newRow("ERC20") << u"USDT-ERC20"_qs << std::string("ERC20")
                               << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"_qs << u"0x5aAeb605...1BeAed"_qs;
    }

    // Follows a withdrawal from the form through the confirmation to the body sent, and on to the
    // page asking to be closed.
    void theRequestBody()
    {
        QFETCH(QString, network);
        QFETCH(std::string, protocol);
        QFETCH(QString, address);
        QFETCH(QString, shown);
        // Enough on the wallet for the quick amount: one above the balance is refused before the confirmation.
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":150.25})");
        auto *page = openWithdraw();
        QVERIFY(page);
        QCOMPARE(text(u"withdrawBalanceLine"_qs), u"Available Balance：150.25 USDT"_qs);
        // One network is selected from the start, so only the row for the other one has to click a
        // card.
        if (network != page->selectedNetwork()) {
            auto *card = find(u"withdrawNetwork_"_qs + network);
            QVERIFY(card);
            QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
            QTRY_COMPARE(page->selectedNetwork(), network);
        }
        // The chip writes "100" without decimals here, unlike the deposit chips, which write
        // "500.00".
        click(u"withdrawQuickAmount_100"_qs);
        QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), u"100"_qs);
        // The blanks around the address must not reach the server: the body below is compared with
        // the bare address.
        typeInto(u"withdrawAddressField"_qs, u"  "_qs + address + u" "_qs);
        m_server.onJson("POST", kWithdraws, withdrawWire("PENDING"));
        click(u"withdrawSubmitButton"_qs);
        QDialog *confirm = dialog(u"withdrawConfirmDialog"_qs);
        QVERIFY(confirm);
        // With the currency's decimals, as every sum shows, not as typed.
        QCOMPARE(confirm->findChild<QLabel *>(u"withdrawConfirmAmount"_qs)->text(), u"100.00 USDT"_qs);
        QCOMPARE(confirm->findChild<QLabel *>(u"withdrawConfirmNetwork"_qs)->text(), network);
        QCOMPARE(confirm->findChild<QLabel *>(u"withdrawConfirmAddress"_qs)->text(), shown);
        if (QTest::currentDataTag() == QByteArray("TRC20"))
            save(u"withdraw_confirmation"_qs);
        // Set only now, so the first load found no withdrawal and showed the form, while the read
        // after the creation finds this one.
        m_server.onJson("GET", kOngoing, withdrawWire("PENDING"));
        press(confirm, u"withdrawConfirmButton"_qs);
        QTRY_COMPARE(m_closed, 1);
        const Json body = lastBody(kWithdraws);
        QVERIFY(body["amount"] == Json(100));
        QCOMPARE(body["currency"].get<std::string>(), std::string("USDT"));
        QCOMPARE(body["protocolEnum"].get<std::string>(), protocol);
        QCOMPARE(QString::fromStdString(body["toAddress"].get<std::string>()), address);
        QCOMPARE(toast(), porlu::l10n::catalogue().withdrawCreateSuccess());
        // One read from the load and one after the creation.
        QCOMPARE(count(kOngoing), 2);
    }

    // The short form has 10 + 3 + 6 = 19 characters. An address of 18 would only get longer, so it
    // is shown whole; one of 34 is cut to 19.
    void theConfirmationsAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("18") << u"0x1234567890abcdef"_qs << u"0x1234567890abcdef"_qs;
        QTest::newRow("34") << u"TXsbx8PfRVRpX6bFEqgTGMq4dS6hVY1d2a"_qs << u"TXsbx8PfRV...VY1d2a"_qs;
    }

    void theConfirmationsAddress()
    {
        QFETCH(QString, address);
        QTEST(shortWithdrawAddress(address), "shown");
    }

    // A server that cannot be reached (nothing was sent) gives no words to follow "Withdraw failed: ": the toast
    // says it could not be reached, no dialog asks to check, and what was typed stays for another try.
    void aServerNeverReachedIsSaidSo()
    {
        // Only the API that sends withdrawals points to the unused port; the account is still read
        // from the fake server.
        porlu::api::ApiClient client(u"http://127.0.0.1:%1"_qs.arg(porlu::test::FakeMarketplaceServer::unusedPort()));
        porlu::api::DefaultApi unreachable(client);
        auto *page =
            new WithdrawPage(unreachable, locator().get<porlu::api::AuthApi>(), locator().get<AppRouter>(), closer());
        QVERIFY(show(page));
        QTRY_VERIFY(!page->isLoading());
        // The amount field is a plain QLineEdit, not an AppTextField like the address, so
        // typeInto() would not find it and the keys are sent to it directly.
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), u"5"_qs);
        typeInto(u"withdrawAddressField"_qs, u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        click(u"withdrawSubmitButton"_qs);
        press(dialog(u"withdrawConfirmDialog"_qs), u"withdrawConfirmButton"_qs);
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().withdrawCreateFailedUnreachable());
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!m_page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QCOMPARE(m_closed, 0);
        QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), u"5"_qs);
        QCOMPARE(find<AppTextField>(u"withdrawAddressField"_qs)->lineEdit()->text(),
                 u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        QVERIFY(find(u"withdrawSubmitButton"_qs)->isEnabled());
    }

    // After the request left, a lost answer leaves the withdrawal's fate open: the dialog says it may have gone
    // through and offers the history, and the page shows what the server now has (here the withdrawal under way
    // and the balance it took) instead of the same request ready to go again.
    void aWithdrawalWhoseAnswerIsLost_data()
    {
        // Three ways to lose an answer once the request has left. The first two bring a status
        // that does not tell whether the withdrawal was taken, the third no complete answer at
        // all.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a gateway's page") << 502 << false;
        QTest::newRow("a server error") << 500 << false;
        QTest::newRow("the connection dropped") << 200 << true;
    }
    // The page must move from the form to the withdrawal the server now reports, without closing
    // and without claiming success.
    void aWithdrawalWhoseAnswerIsLost()
    {
        QFETCH(int, status);
        QFETCH(bool, dropped);
        auto *page = openWithdraw();
        QVERIFY(page);
        CannedReply lost = walletFundsPagesReply("<html>Bad gateway</html>", status);
        lost.closeAbruptly = dropped;
        m_server.on("POST", kWithdraws, lost);
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), u"5"_qs);
        typeInto(u"withdrawAddressField"_qs, u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        click(u"withdrawSubmitButton"_qs);
        QDialog *confirm = dialog(u"withdrawConfirmDialog"_qs);
        QVERIFY(confirm);
        // The server took it: what it reads now.
        m_server.onJson("GET", kOngoing, withdrawWire("PENDING"));
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":7.5})");
        // Read while the confirmation is still open, so the reads that follow the lost answer are
        // the ones that raise the counts.
        const int ongoingReads = count(kOngoing);
        const int accountReads = count(kWalletFundsPagesMe);
        press(confirm, u"withdrawConfirmButton"_qs);
        QDialog *unclear = dialog(u"outcomeUnclearDialog"_qs);
        QVERIFY(unclear);
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(unclear->findChild<QLabel *>(u"outcomeUnclearTitle"_qs)->text(), l.outcomeUnclearTitle());
        QCOMPARE(unclear->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(), l.outcomeUnclearWalletMessage());
        QCOMPARE(unclear->findChild<QPushButton *>(u"outcomeUnclearCheck"_qs)->text(), l.transactionHistoryTitle());
        QTRY_VERIFY(find(u"pendingWithdrawCard"_qs));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(count(kOngoing) > ongoingReads);
        QVERIFY(count(kWalletFundsPagesMe) > accountReads);
        // With the form gone, the same withdrawal cannot be sent a second time from here.
        QVERIFY(!find(u"withdrawSubmitButton"_qs));
        QCOMPARE(text(u"withdrawRecordAmount"_qs), u"5.00 USDT"_qs);
        QCOMPARE(m_closed, 0);
        QVERIFY(toast() != l.withdrawCreateSuccess());
        // Closing the dialog only takes the dialog away; the page stays on the withdrawal under
        // way.
        press(unclear, u"outcomeUnclearClose"_qs);
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QVERIFY(find(u"pendingWithdrawCard"_qs));
    }

    // The balance the page shows is checked before the confirmation, which would only lead to a refusal; an amount
    // the balance covers, or a balance the page does not know, goes on to the confirmation.
    void anAmountAboveTheBalanceIsToldFirst_data()
    {
        // 12.51 against a balance of 12.5 is the smallest step above it, and 12.50 is the balance
        // itself, which may be withdrawn in full. The last row leaves the balance out of the
        // account, so there is nothing to compare with.
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("asked");
        const QByteArray known = R"({"id":7,"username":"buyer","role":"USER","balance":12.5})";
        QTest::newRow("a cent above") << known << u"12.51"_qs << false;
        QTest::newRow("far above") << known << u"100"_qs << false;
        QTest::newRow("the whole balance") << known << u"12.50"_qs << true;
        QTest::newRow("no balance known")
            << QByteArray(R"({"id":7,"username":"buyer","role":"USER"})") << u"100"_qs << true;
    }
    // The warning names the balance and keeps the amount typed. In the rows that reach the
    // confirmation it is rejected, so no row sends a withdrawal.
    void anAmountAboveTheBalanceIsToldFirst()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, amount);
        QFETCH(bool, asked);
        m_server.onJson("GET", kWalletFundsPagesMe, account);
        QVERIFY(openWithdraw());
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), amount);
        typeInto(u"withdrawAddressField"_qs, u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        click(u"withdrawSubmitButton"_qs);
        if (asked) {
            QDialog *confirm = dialog(u"withdrawConfirmDialog"_qs);
            QVERIFY(confirm);
            confirm->reject();
        } else {
            QCOMPARE(toast(), porlu::l10n::catalogue().withdrawAmountAboveBalance(u"12.50 USDT"_qs));
            QCOMPARE(toastKind(), std::optional<ToastKind>(ToastKind::warning));
            QVERIFY(!m_page->findChild<QDialog *>(u"withdrawConfirmDialog"_qs));
            QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), amount);
        }
        QCOMPARE(count(kWithdraws), 0);
    }

    // With no balance known the amount is not held to one: a twenty-digit amount goes out as the number it is,
    // past what an integer holds (the server refuses it), without the cast that has no defined result there.
    void aTwentyDigitAmountGoesOutAsANumber()
    {
        // Leaves the balance out, because with one known the check made before the confirmation
        // would stop this amount.
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER"})");
        QVERIFY(openWithdraw());
        m_server.onJson("POST", kWithdraws, R"({"message":"Insufficient balance"})", 400);
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), u"12345678901234567890"_qs);
        QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), u"12345678901234567890"_qs);
        typeInto(u"withdrawAddressField"_qs, u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        click(u"withdrawSubmitButton"_qs);
        QDialog *confirm = dialog(u"withdrawConfirmDialog"_qs);
        QVERIFY(confirm);
        press(confirm, u"withdrawConfirmButton"_qs);
        QTRY_COMPARE(count(kWithdraws), 1);
        const Json body = lastBody(kWithdraws);
        // 12345678901234567890 is above 9223372036854775807, the largest signed 64-bit integer, so
        // the body has to carry a floating-point number. The next check compares doubles, and both
        // sides round to the same nearest one.
        QVERIFY2(body["amount"].is_number_float(), body.dump().c_str());
        QCOMPARE(body["amount"].get<double>(), 12345678901234567890.0);
        QTRY_VERIFY(!toast().isEmpty());
        QCOMPARE(m_closed, 0);
    }

    // The field accepts a lone point, as it may be the start of ".5", yet it is no number. The
    // confirmation shows it as typed, and the failure comes only after that, before anything is
    // sent.
    void aPointAloneFailsWithoutARequest()
    {
        QVERIFY(openWithdraw());
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), u"."_qs);
        typeInto(u"withdrawAddressField"_qs, u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs);
        click(u"withdrawSubmitButton"_qs);
        QDialog *confirm = dialog(u"withdrawConfirmDialog"_qs);
        QVERIFY(confirm);
        QCOMPARE(confirm->findChild<QLabel *>(u"withdrawConfirmAmount"_qs)->text(), u". USDT"_qs);
        press(confirm, u"withdrawConfirmButton"_qs);
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().withdrawCreateFailedNoReason());
        QCOMPARE(count(kWithdraws), 0);
        QCOMPARE(m_closed, 0);
        QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), u"."_qs);
    }

    // An address of blanks counts as empty. The chip's 5000 is far above the 12.50 balance, yet
    // the toast asks for the missing entry: completeness is checked before the balance.
    void emptyFieldsAskForEverything()
    {
        QVERIFY(openWithdraw());
        typeInto(u"withdrawAddressField"_qs, u"   "_qs);
        click(u"withdrawQuickAmount_5000"_qs);
        click(u"withdrawSubmitButton"_qs);
        QCOMPARE(toast(), porlu::l10n::catalogue().withdrawFillCompleteInfo());
        QVERIFY(!m_page->findChild<QDialog *>(u"withdrawConfirmDialog"_qs));
    }

    // One row for each kind of refusal. The checksum rows differ from a valid address in one
    // character: the last "t" became "u", and in the ERC20 address, whose mix of capitals carries
    // its checksum, the last "d" became "D". The third row is a valid address of the other
    // network.
    void aRefusedAddressIsToldUnderTheFieldAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        const porlu::l10n::AppLocalizations &l = porlu::l10n::catalogue();
        QTest::newRow("made up") << u"USDT-TRC20"_qs << u"not-an-address"_qs << l.withdrawAddressNotTrc20();
        QTest::newRow("TRC20 checksum") << u"USDT-TRC20"_qs << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6u"_qs
                                        << l.withdrawAddressBadChecksum();
        QTest::newRow("TRC20 to ERC20") << u"USDT-ERC20"_qs << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs
                                        << l.withdrawAddressNotErc20();
        QTest::newRow("ERC20 capitals") << u"USDT-ERC20"_qs << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD"_qs
                                        << l.withdrawAddressBadChecksum();
        QTest::newRow("space") << u"USDT-TRC20"_qs << u"TR7NHqjeKQxGTCi8q8 ZY4pL8otSzgjLj6t"_qs
                               << l.withdrawAddressHasBlank();
    }

    // Goes up to the submit button only: a refused address must stop the withdrawal before the
    // confirmation opens.
    void aRefusedAddressIsToldUnderTheFieldAndNothingIsSent()
    {
        QFETCH(QString, network);
        QFETCH(QString, address);
        QFETCH(QString, message);
        auto *page = openWithdraw();
        QVERIFY(page);
        if (network != page->selectedNetwork()) {
            auto *card = find(u"withdrawNetwork_"_qs + network);
            QVERIFY(card);
            QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
            QTRY_COMPARE(page->selectedNetwork(), network);
        }
        // 100 is more than the balance of 12.50, and still the message under the address field
        // must appear, so the address cannot be left unchecked because of the amount.
        click(u"withdrawQuickAmount_100"_qs);
        typeInto(u"withdrawAddressField"_qs, address);
        m_server.onJson("POST", kWithdraws, withdrawWire("PENDING"));
        click(u"withdrawSubmitButton"_qs);
        auto *field = find<AppTextField>(u"withdrawAddressField"_qs);
        QVERIFY(field);
        QTRY_COMPARE(field->errorText().value_or(QString()), message);
        QVERIFY(!m_page->findChild<QDialog *>(u"withdrawConfirmDialog"_qs));
        QCOMPARE(count(kWithdraws), 0);
        QCOMPARE(m_closed, 0);
        // Typing again takes the message away; the address typed stays.
        QTest::keyClick(field->lineEdit(), Qt::Key_End);
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(field->errorText(), std::nullopt);
        QCOMPARE(field->text(), address.chopped(1));
    }

    // What stays is the longest valid beginning: digits, at most one point and at most two
    // decimals. "12.345abc" is cut to "12.34", and "a" typed into the middle of "1234" makes
    // "12a34", of which only "12" is left, the digits behind the letter being lost too.
    void theAmountFilter_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("pasted 12.345abc") << QString() << 0 << u"12.345abc"_qs << u"12.34"_qs;
        QTest::newRow("a third decimal") << u"1.23"_qs << 4 << u"9"_qs << u"1.23"_qs;
        QTest::newRow("a letter in the middle") << u"1234"_qs << 2 << u"a"_qs << u"12"_qs;
        QTest::newRow("a second point") << u"1.2"_qs << 3 << u"."_qs << u"1.2"_qs;
        QTest::newRow("a point alone") << QString() << 0 << u"."_qs << u"."_qs;
    }

    // Sets a starting text and cursor, then adds to it in one of two ways, since the filter has to
    // hold for typing as well as for pasting.
    void theAmountFilter()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, inserted);
        QVERIFY(openWithdraw());
        auto *field = find<QLineEdit>(u"withdrawAmountField"_qs);
        field->setText(start);
        field->setCursorPosition(cursor);
        // A single character goes in as a key press; longer text is inserted in one piece, so the
        // filter sees it all at once.
        if (inserted.size() == 1)
            QTest::keyClicks(field, inserted);
        else
            field->insert(inserted); // a paste
        QTEST(field->text(), "kept");
    }

    // Three answers that all mean no withdrawal is under way. The 404 is among them, so its error
    // body must not be shown as a failure.
    void theOngoingReadShowsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("200 empty") << 200 << QByteArray();
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("404") << 404 << QByteArray(R"({"code":"NOT_FOUND","message":"none"})");
    }

    // Checks that the form is there without any toast, so that "none" is not reported to the user
    // as an error.
    void theOngoingReadShowsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server.on("GET", kOngoing, walletFundsPagesReply(body, status));
        QVERIFY(openWithdraw());
        QVERIFY(find(u"withdrawSubmitButton"_qs));
        QVERIFY(!find(u"pendingWithdrawCard"_qs));
        QCOMPARE(toast(), QString());
    }

    void theOngoingWithdrawal_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cancellable");
        const auto &l = porlu::l10n::catalogue();
        // The server cannot take a withdrawal back, so no status offers a cancel.
        QTest::newRow("PENDING") << QByteArray("PENDING") << l.withdrawStatusPending() << false;
        QTest::newRow("PROCESSING") << QByteArray("PROCESSING") << l.withdrawStatusProcessing() << false;
        // REJECTED is not a status expected for a withdrawal still under way; the card is shown
        // all the same, with the text for unknown.
        QTest::newRow("REJECTED") << QByteArray("REJECTED") << l.withdrawStatusUnknown() << false;
    }

    // An ongoing withdrawal replaces the form, whatever its status says, so no second one can be
    // started beside it.
    void theOngoingWithdrawal()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, cancellable);
        m_server.onJson("GET", kOngoing, withdrawWire(status));
        QVERIFY(openWithdraw());
        QVERIFY(find(u"pendingWithdrawCard"_qs));
        QVERIFY(!find(u"withdrawSubmitButton"_qs));
        QTEST(text(u"withdrawRecordStatus"_qs), "shown");
        QCOMPARE(text(u"withdrawRecordAmount"_qs), u"5.00 USDT"_qs);
        QCOMPARE(static_cast<bool>(find(u"withdrawCancelButton"_qs)), cancellable);
    }

    // showReminder is true in both rows, so it is the severity alone that hides the reminder in
    // the second.
    void theSafetyReminder_data()
    {
        QTest::addColumn<QByteArray>("severity");
        QTest::addColumn<bool>("shown");
        QTest::newRow("WARNING") << QByteArray("WARNING") << true;
        QTest::newRow("HIDDEN") << QByteArray("HIDDEN") << false;
    }

    // The safety summary comes as part of the account reply, not from a request of its own, so the
    // account is replaced before the page opens.
    void theSafetyReminder()
    {
        QFETCH(QByteArray, severity);
        m_server.onJson("GET", kWalletFundsPagesMe,
                        R"({"id":7,"username":"buyer","role":"USER","balance":12.5,"walletSafetySummary":)"
                        R"({"showReminder":true,"severity":")"
                            + severity + R"(","title":"Check before you withdraw","message":"New address"}})");
        QVERIFY(openWithdraw());
        QTEST(static_cast<bool>(find(u"withdrawSafetyReminder"_qs)), "shown");
        if (QTest::currentDataTag() == QByteArray("WARNING"))
            save(u"withdraw_form"_qs);
    }

    // A 200 whose status the client has no word for is still a withdrawal the server accepted, so
    // the page closes with success. A 400 shows the server's message and leaves the page open.
    void answersOfTheRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("closed");
        QTest::newRow("status outside the vocabulary")
            << 200 << withdrawWire("QUEUED") << porlu::l10n::catalogue().withdrawCreateSuccess() << 1;
        QTest::newRow("refused") << 400 << QByteArray(R"({"code":"INSUFFICIENT_BALANCE","message":"Too much"})")
                                 << u"Too much"_qs << 0;
    }

    // After a refusal the amount typed is still in the field, ready to be corrected.
    void answersOfTheRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, closed);
        auto *page = openWithdraw();
        QVERIFY(page);
        m_server.on("POST", kWithdraws, walletFundsPagesReply(answer, status));
        QTest::keyClicks(find<QLineEdit>(u"withdrawAmountField"_qs), u"5"_qs);
        typeInto(u"withdrawAddressField"_qs, u"TLa2f6VPqDgRE67v1736s7bJ8Ray5wYjU7"_qs);
        click(u"withdrawSubmitButton"_qs);
        press(dialog(u"withdrawConfirmDialog"_qs), u"withdrawConfirmButton"_qs);
        QTRY_COMPARE(count(kWithdraws), 1);
        QTRY_VERIFY(!page->isLoading());
        QTEST(toast(), "shown");
        QCOMPARE(m_closed, closed);
        if (!closed)
            QCOMPARE(find<QLineEdit>(u"withdrawAmountField"_qs)->text(), u"5"_qs);
    }

    // ---- staking ----

    void stakeChecks_data()
    {
        // Blanks alone count as a wrong amount here, not as an empty field, unlike the blank
        // address on the withdrawal page. "inf" is refused for the same reason as the infinite
        // deposit.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("warning");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("empty") << QString() << l.stakeEnterAmount();
        QTest::newRow("0") << u"0"_qs << l.depositEnterValidAmount();
        QTest::newRow("-5") << u"-5"_qs << l.depositEnterValidAmount();
        QTest::newRow("abc") << u"abc"_qs << l.depositEnterValidAmount();
        QTest::newRow("blanks") << u"   "_qs << l.depositEnterValidAmount();
        QTest::newRow("inf") << u"inf"_qs << l.depositEnterValidAmount();
    }

    void stakeChecks()
    {
        QFETCH(QString, entry);
        QVERIFY(openStake());
        typeInto(u"stakeAmountField"_qs, entry);
        click(u"stakeCreateButton"_qs);
        QTEST(toast(), "warning");
        QCOMPARE(count(kWalletFundsPagesApply), 0);
    }

    // Follows a stake from the form to its card. The page checks for an active stake before it
    // applies, so the server has to go on saying "none" until the application has arrived.
    void applyingReadsTheBalanceFromTheServer()
    {
        auto *page = openStake();
        QVERIFY(page);
        QCOMPARE(text(u"stakeBalanceAmount"_qs), u"12.50 USDT"_qs);
        // The blanks around the number are dropped, and 12.5 is the whole balance, which may be
        // staked.
        typeInto(u"stakeAmountField"_qs, u" 12.5 "_qs);
        // The server's answer carries a state this client does not know: the apply still counts.
        m_server.on("POST", kWalletFundsPagesApply,
                    walletFundsPagesReply(stakingWire("ST9", 3600, "UNHEARD_OF"), 200, true));
        const int reads = count(kWalletFundsPagesMe);
        click(u"stakeCreateButton"_qs);
        QTRY_COMPARE(count(kWalletFundsPagesApply), 1);
        // Changed while the application is held: earlier, the check before it would have found
        // this stake and sent nothing; later, the reload could have run against the old replies.
        m_server.onJson("GET", kActive, "[" + stakingWire("ST9", 3600) + "]");
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":0})");
        m_server.releaseHeldReplies();
        QTRY_VERIFY(find(u"stakeCard"_qs));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(lastBody(kWalletFundsPagesApply)["amount"] == Json(12.5));
        QCOMPARE(toast(), porlu::l10n::catalogue().stakeCreateSuccess());
        QVERIFY(count(kWalletFundsPagesMe) > reads);
        QCOMPARE(text(u"stakeBalanceAmount"_qs), u"0.00 USDT"_qs);
        // 100 comes from the server's stake, not from the 12.5 typed.
        QCOMPARE(text(u"stakeRecordAmount"_qs), u"100.00 USDT"_qs);
    }

    // The stake appears after the page has loaded, as if started elsewhere. The check made on the
    // click finds it, so nothing is applied; the page keeps its form and the amount typed and only
    // tells the user.
    void aStakeFoundAtTheRecheckIsNotApplied()
    {
        auto *page = openStake();
        QVERIFY(page);
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 3600) + "]");
        typeInto(u"stakeAmountField"_qs, u"10"_qs);
        click(u"stakeCreateButton"_qs);
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().stakeCompleteCurrentFirst());
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(count(kWalletFundsPagesApply), 0);
        QVERIFY(find(u"stakeFormCard"_qs));
        QCOMPARE(find<AppTextField>(u"stakeAmountField"_qs)->text(), u"10"_qs);
    }

    void refusalsShowTheServersMessage_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("apply") << false;
        QTest::newRow("release") << true;
    }

    // One body for both actions, as they share the rule: the server's message is shown and the
    // stake is not read again.
    void refusalsShowTheServersMessage()
    {
        QFETCH(bool, release);
        // A release needs a running stake on the page from the start, an application needs the
        // form, so the reply is set before opening.
        if (release)
            m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 3600) + "]");
        auto *page = openStake();
        QVERIFY(page);
        const QByteArray refusal = R"({"code":"REFUSED","message":"Not now"})";
        const int reads = count(kActive);
        if (release) {
            m_server.on("POST", kUnfreeze, walletFundsPagesReply(refusal, 400));
            click(u"stakeCancelButton"_qs);
            press(dialog(u"stakeCancelDialog"_qs), u"stakeConfirmCancelButton"_qs);
            QTRY_COMPARE(count(kUnfreeze), 1);
            // The stake's id travels in the query, not in the body. Reading the last request works
            // because nothing is sent after a refusal.
            QCOMPARE(m_server.requests().last().query, QByteArray("stakingId=ST2"));
        } else {
            m_server.on("POST", kWalletFundsPagesApply, walletFundsPagesReply(refusal, 400));
            typeInto(u"stakeAmountField"_qs, u"10"_qs);
            click(u"stakeCreateButton"_qs);
            QTRY_COMPARE(count(kWalletFundsPagesApply), 1);
        }
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(toast(), u"Not now"_qs);
        // No reload after a refusal (the apply re-checks once).
        QCOMPARE(count(kActive), reads + (release ? 0 : 1));
    }

    // An application whose answer is lost may have started the stake: the dialog says so, and the page shows the
    // balance and the stake as the server now has them; a failing check before it sent nothing and says so plainly.
    void aStakeWhoseAnswerIsLost_data()
    {
        // Both rows get the same 502, but at different points: after the application was sent the
        // outcome is open, while a failure of the check before it means that nothing was sent.
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<bool>("unclear");
        QTest::newRow("the application") << kWalletFundsPagesApply << true;
        QTest::newRow("the check before it") << kActive << false;
    }
    // The first row ends at the return inside the block; what follows it is for the failed check
    // only.
    void aStakeWhoseAnswerIsLost()
    {
        QFETCH(QByteArray, failing);
        QFETCH(bool, unclear);
        auto *page = openStake();
        QVERIFY(page);
        const QByteArray method = failing == kActive ? "GET" : "POST";
        m_server.on(method, failing, walletFundsPagesReply("<html>Bad gateway</html>", 502));
        typeInto(u"stakeAmountField"_qs, u"10"_qs);
        if (unclear) {
            // What the server has after it took the stake.
            m_server.on("POST", kWalletFundsPagesApply, walletFundsPagesReply("<html>Bad gateway</html>", 502, true));
        }
        click(u"stakeCreateButton"_qs);
        if (unclear) {
            // The application has reached the server at this point, so the check before it is
            // over. Only now may the server start to report the stake and the lower balance.
            QVERIFY(m_server.waitForHeldReplies(1));
            m_server.onJson("GET", kActive, "[" + stakingWire("ST9", 3600) + "]");
            m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":2.5})");
            m_server.releaseHeldReplies();
            QDialog *shown = dialog(u"outcomeUnclearDialog"_qs);
            QVERIFY(shown);
            QCOMPARE(shown->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                     porlu::l10n::catalogue().outcomeUnclearWalletMessage());
            QTRY_VERIFY(find(u"stakeCard"_qs));
            QTRY_VERIFY(!page->isLoading());
            QCOMPARE(text(u"stakeBalanceAmount"_qs), u"2.50 USDT"_qs);
            // No form beside the stake, so the same application cannot go out again.
            QVERIFY(!find(u"stakeFormCard"_qs));
            return;
        }
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(toastKind(), std::optional<ToastKind>(ToastKind::error));
        QVERIFY(!m_page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QCOMPARE(count(kWalletFundsPagesApply), 0);
        QVERIFY(find(u"stakeFormCard"_qs));
    }

    // A release whose answer is lost may have ended the stake: the dialog says so, and the page shows the stake and
    // the balance as the server now has them (here released: the form again, the balance back).
    void aReleaseWhoseAnswerIsLost()
    {
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 3600) + "]");
        auto *page = openStake();
        QVERIFY(page);
        // Held, so that the server can be changed between receiving the release and answering it.
        m_server.on("POST", kUnfreeze, walletFundsPagesReply("<html>Bad gateway</html>", 502, true));
        click(u"stakeCancelButton"_qs);
        press(dialog(u"stakeCancelDialog"_qs), u"stakeConfirmCancelButton"_qs);
        QVERIFY(m_server.waitForHeldReplies(1));
        m_server.onJson("GET", kActive, "[]");
        // The 12.5 of before plus the 100 released.
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":112.5})");
        m_server.releaseHeldReplies();
        QDialog *shown = dialog(u"outcomeUnclearDialog"_qs);
        QVERIFY(shown);
        QCOMPARE(shown->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 porlu::l10n::catalogue().outcomeUnclearWalletMessage());
        QTRY_VERIFY(find(u"stakeFormCard"_qs));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!find(u"stakeCard"_qs));
        QCOMPARE(text(u"stakeBalanceAmount"_qs), u"112.50 USDT"_qs);
        // The release is sent once and not tried again by itself, even though its answer was a
        // 502.
        QCOMPARE(count(kUnfreeze), 1);
    }

    // Rejecting the dialog, as Escape would, has to mean no: no request and no toast.
    void aDismissedCancelSendsNothing()
    {
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 3600) + "]");
        QVERIFY(openStake());
        click(u"stakeCancelButton"_qs);
        QDialog *asked = dialog(u"stakeCancelDialog"_qs);
        QVERIFY(asked);
        asked->reject();
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"stakeCancelDialog"_qs));
        QCOMPARE(count(kUnfreeze), 0);
        QCOMPARE(toast(), QString());
    }

    // 86400 + 7200 + 180 + 4 seconds are one day, 2 hours, 3 minutes and 4 seconds. Days get a
    // part of their own here, and it disappears once less than a day remains.
    void theStakeCountdown()
    {
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 86400 + 2 * 3600 + 3 * 60 + 4) + "]");
        auto *page = openStake();
        QVERIFY(page);
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(text(u"stakeCountdown"_qs), l.depositRemainingTime(u"1 day 02:03:04"_qs));
        m_clock.advance(86400 * 1000);
        QCOMPARE(text(u"stakeCountdown"_qs), l.depositRemainingTime(u"02:03:04"_qs));
        m_clock.advance((2 * 3600 + 3 * 60 + 4) * 1000);
        QCOMPARE(text(u"stakeCountdown"_qs), l.depositRemainingTime(u"00:00:00"_qs));
        save(u"stake_running"_qs);
        // Taken at zero, when nothing has been read again yet. The second after it makes the page
        // ask the server for the stake, where the deposit page only marks its record as expired.
        const int reads = count(kActive);
        m_clock.advance(1000);
        QTRY_COMPARE(count(kActive), reads + 1);
        QTRY_VERIFY(!page->isLoading());
        // The same stake again: no new countdown, and the line is empty.
        QTRY_COMPARE(page->countdownText(), QString());
        QVERIFY(!page->isCountdownRunning());
        QVERIFY(!find(u"stakeCountdownBox"_qs)->isVisible());
    }

    // The second read gives the same id with only 60 seconds left. The countdown still shows the
    // full hour, because it belongs to the stake it was started for and a reload with the same id
    // does not start it anew.
    void aReloadOfTheSameStakeKeepsItsCountdown()
    {
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 3600) + "]");
        auto *page = openStake();
        QVERIFY(page);
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", 60) + "]");
        runTask(page->notifier().load());
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->countdownText(), porlu::l10n::catalogue().depositRemainingTime(u"01:00:00"_qs));
    }

    // Rewards of 0 show no line at all, and an expected reward adds a box of its own. Only a stake
    // in STAKING can be cancelled.
    void theStakesDetails_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<bool>("cancellable");
        QTest::addColumn<QString>("rewards");
        QTest::addColumn<QString>("expected");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("staking, no rewards") << QByteArray("STAKING") << QByteArray(R"(,"earnedRewards":0)")
                                             << l.stakeStatusStaking() << true << QString() << QString();
        QTest::newRow("completed, rewards")
            << QByteArray("COMPLETED") << QByteArray(R"(,"earnedRewards":1.5,"expectedReward":2)")
            << l.stakeStatusReturned() << false << u"1.50 USDT"_qs << u"2.00 USDT"_qs;
        QTest::newRow("unknown") << QByteArray("unknown_default_open_api") << QByteArray() << l.stakeStatusUnknown()
                                 << false << QString() << QString();
    }

    // `rewards` and `expected` are empty where nothing should show, so the box is expected exactly
    // when `expected` has text.
    void theStakesDetails()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, extra);
        QFETCH(QString, rewards);
        QFETCH(QString, expected);
        m_server.onJson("GET", kWalletFundsPagesMe, R"({"id":7,"username":"buyer","role":"USER","balance":100})");
        m_server.onJson("GET", kActive, "[" + stakingWire("ST2", std::nullopt, status, extra) + "]");
        auto *page = openStake();
        QVERIFY(page);
        QTEST(text(u"stakeRecordStatus"_qs), "statusText");
        QTEST(static_cast<bool>(find(u"stakeCancelButton"_qs)), "cancellable");
        QCOMPARE(text(u"stakeEarnedRewards"_qs), rewards);
        QCOMPARE(static_cast<bool>(find(u"stakeHighlightBox"_qs)), !expected.isEmpty());
        QCOMPARE(text(u"stakeExpectedReward"_qs), expected);
        QCOMPARE(text(u"stakeRecordAmount"_qs), u"100.00 USDT"_qs);
        QCOMPARE(text(u"stakeBalanceAmount"_qs), u"100.00 USDT"_qs);
        // This box exists even without a countdown and is only hidden, so its visibility is
        // checked and not its presence.
        QVERIFY(!find(u"stakeCountdownBox"_qs)->isVisible()); // no end time
    }

    // The same as for the deposit: the page goes while its application is held, and the late
    // answer must not bring up a toast elsewhere.
    void closingDuringAnApplicationShowsNothingLater()
    {
        auto *page = openStake();
        QVERIFY(page);
        m_server.on("POST", kWalletFundsPagesApply, walletFundsPagesReply(stakingWire("ST3", 3600), 200, true));
        typeInto(u"stakeAmountField"_qs, u"10"_qs);
        click(u"stakeCreateButton"_qs);
        QTRY_COMPARE(count(kWalletFundsPagesApply), 1);
        m_page.reset();
        QWidget other;
        other.show();
        m_server.releaseHeldReplies();
        QTest::qWait(50);
        QVERIFY(!AppToast::current(&other));
        // Moves the clock once the page is gone. A tick still registered for the page would run
        // now and reach a destroyed object.
        m_clock.advance(5000);
    }
};

// Runs the slots under a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this source file and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(WalletFundsPagesTest)
#include "tst_wallet_funds_pages.moc"
