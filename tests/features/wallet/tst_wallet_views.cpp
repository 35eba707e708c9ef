// The wallet's shared views and figures offscreen: the buyer's and the seller's figures, the transaction
// amounts, the full funds-safety reminder by severity and by its texts, the USDT badge drawn at two sizes
// (also into PNG files), the loading view, and the hand-off of authorization failures to the sign-out.
#include "auth_test_support.h"

#include "features/wallet/presentation/utils/transaction_look.h"
#include "features/wallet/presentation/utils/wallet_auth_error_handler.h"
#include "features/wallet/presentation/utils/wallet_figures.h"
#include "features/wallet/presentation/widgets/tether_icon.h"
#include "features/wallet/presentation/widgets/wallet_page_skeleton.h"
#include "features/wallet/presentation/widgets/wallet_safety_reminder.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace porlu::core;
using namespace porlu::features::wallet;
using porlu::api::Json;

namespace {

// A record that `fromJson` refuses becomes a default UserInfo here, so a bad row carries on with a
// blank user and shows up as wrong amounts, not as a parse failure.
porlu::api::UserInfo userFrom(const QByteArray &json)
{
    auto user = porlu::api::UserInfo::fromJson(porlu::api::parseJson(json));
    return user.value_or(porlu::api::UserInfo{});
}

// Empty bytes stand for "there is no summary" and return before the parser sees them. That is a
// different case from a summary that parses but asks for no reminder, and the rows below need
// both.
std::optional<porlu::api::WalletSafetySummaryResponse> summaryFrom(const QByteArray &json)
{
    if (json.isEmpty())
        return std::nullopt;
    return porlu::api::WalletSafetySummaryResponse::fromJson(porlu::api::parseJson(json));
}

// Unlike the two helpers above there is no fallback: `value()` expects a record that decodes, so
// every wire row has to be a complete transaction.
porlu::api::Transaction transactionFrom(const QByteArray &json)
{
    return porlu::api::Transaction::fromJson(porlu::api::parseJson(json)).value();
}

// Finds the label by object name at any depth. A missing label and an empty one both read as "",
// so a test that needs the label must expect or check for text that is not empty.
QString walletViewsLabelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each test with its rows
// by name: `buyerFigures` takes them from `buyerFigures_data`. Rename both together, or QFETCH
// finds no data.
class WalletViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the QStandardPaths locations to separate test directories, so whatever the tests
        // store stays apart from the user's own files. It has to come before any code asks for a
        // path.
        QStandardPaths::setTestModeEnabled(true);
        // The expected titles and buttons below, such as "Deposit" and "Security Settings", are
        // the English texts.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
    }

    // The total is the stated `totalAssets`, not a sum: 120.5 with a balance of 20 shows "120.50".
    // Without it the balance stands in, so 12.5 alone gives "12.50". The total carries no unit,
    // while the available and frozen amounts end in " USDT".
    void buyerFigures_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QString>("frozen");
        QTest::newRow("total assets and balance") << QByteArray(R"({"totalAssets":120.5,"balance":20})") << u"120.50"_qs
                                                  << u"20.00 USDT"_qs << u"0.00 USDT"_qs;
        QTest::newRow("no total assets") << QByteArray(R"({"balance":12.5})") << u"12.50"_qs << u"12.50 USDT"_qs
                                         << u"0.00 USDT"_qs;
        QTest::newRow("neither") << QByteArray("{}") << u"0.00"_qs << u"0.00 USDT"_qs << u"0.00 USDT"_qs;
        QTest::newRow("a frozen amount") << QByteArray(R"({"totalAssets":50,"balance":20,"freezeBalance":30})")
                                         << u"50.00"_qs << u"20.00 USDT"_qs << u"30.00 USDT"_qs;
    }

    void buyerFigures()
    {
        QFETCH(QByteArray, record);
        const BuyerWalletFigures figures = buyerWalletFigures(userFrom(record));
        // QTEST reads the expected value from the named column itself, which is why only `record`
        // is fetched above.
        QTEST(figures.total, "total");
        QTEST(figures.available, "available");
        QTEST(figures.frozen, "frozen");
    }

    // Here the total is worked out, balance plus stake: 120.5 and 30 give "150.50 USDT". Each list
    // holds total, available and staked in that order, the order in which the test builds its own
    // list.
    void sellerFigures_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("balance and stake") << QByteArray(R"({"balance":120.5,"stackingBalance":30})")
                                           << QStringList{u"150.50 USDT"_qs, u"120.50 USDT"_qs, u"30.00 USDT"_qs};
        // As doubles these two add up to 0.30000000000000004. The row fixes what the seller reads,
        // two decimals and no stray digits.
        QTest::newRow("exact sum") << QByteArray(R"({"balance":0.1,"stackingBalance":0.2})")
                                   << QStringList{u"0.30 USDT"_qs, u"0.10 USDT"_qs, u"0.20 USDT"_qs};
        QTest::newRow("only a stake") << QByteArray(R"({"stackingBalance":10})")
                                      << QStringList{u"10.00 USDT"_qs, u"0.00 USDT"_qs, u"10.00 USDT"_qs};
        // A large balance grouped by threes, "18,640.50 USDT", never "$18640.50".
        QTest::newRow("a large balance") << QByteArray(R"({"balance":18610.5,"stackingBalance":30})")
                                         << QStringList{u"18,640.50 USDT"_qs, u"18,610.50 USDT"_qs, u"30.00 USDT"_qs};
        QTest::newRow("nothing") << QByteArray("{}") << QStringList{u"0.00 USDT"_qs, u"0.00 USDT"_qs, u"0.00 USDT"_qs};
    }

    void sellerFigures()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, figures);
        const SellerWalletFigures shown = sellerWalletFigures(userFrom(record));
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. Comparing one list shows all three figures when one of them differs.
        QCOMPARE((QStringList{shown.total, shown.available, shown.staked}), figures);
    }

    // One look per transaction: a zero amount has no sign here as in the history ("+0.00" before), the kind
    // gives the icon, the sign the tone, and the time has the one layout of every transaction screen.
    void transactionTexts_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("amount");
        // The tone travels as an int, so the rows and the check both cast it. QTEST wants exactly
        // the type of the column.
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        // An object left open on purpose: it ends in a comma, and each row adds the type, the
        // amount and the closing brace. It has no time field, which the last check of the test
        // relies on.
        const QByteArray head = R"({"id":1,"userId":7,"currency":"USDT","beforeAmount":0,"afterAmount":0,)";
        QTest::newRow("zero") << head + R"("type":"DEPOSIT","amount":0})" << u"0.00 USDT"_qs
                              << int(TransactionTone::neutral) << u"Deposit"_qs << u"arrow_downward"_qs;
        QTest::newRow("debit") << head + R"("type":"PAYMENT","amount":-5})" << u"-5.00 USDT"_qs
                               << int(TransactionTone::debit) << u"Payment"_qs << u"payment"_qs;
        // The amount comes as a JSON string in this row and must read like a number would: "12.5"
        // gives "+12.50 USDT".
        QTest::newRow("credit") << head + R"("type":"REFUND","amount":"12.5"})" << u"+12.50 USDT"_qs
                                << int(TransactionTone::credit) << u"Refund"_qs << u"replay"_qs;
        QTest::newRow("a bet won") << head + R"("type":"BET_WIN","amount":3})" << u"+3.00 USDT"_qs
                                   << int(TransactionTone::credit) << u"Bet Win"_qs << u"casino"_qs;
        QTest::newRow("received") << head + R"("type":"RECEIVE","amount":1})" << u"+1.00 USDT"_qs
                                  << int(TransactionTone::credit) << u"Receipt"_qs << u"arrow_downward"_qs;
        QTest::newRow("withdrawn") << head + R"("type":"WITHDRAW","amount":-20.5})" << u"-20.50 USDT"_qs
                                   << int(TransactionTone::debit) << u"Withdraw"_qs << u"arrow_upward"_qs;
    }

    void transactionTexts()
    {
        QFETCH(QByteArray, wire);
        const porlu::api::Transaction transaction = transactionFrom(wire);
        const TransactionLook look = transactionLook(transaction);
        QTEST(look.amount, "amount");
        QTEST(int(look.tone), "tone");
        QTEST(look.name, "title");
        QTEST(look.icon, "icon");
        // Without a time in the record the text stays empty; no placeholder and no date made from
        // a zero may appear.
        QCOMPARE(look.time, QString());
    }

    // Rows that show nothing leave the other columns empty, because the test returns before it
    // compares them.
    void fullReminder_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("button");
        QTest::newRow("no summary") << QByteArray() << false << QString() << QString() << QString() << QStringList()
                                    << QString();
        // `showReminder` and the severity can each hide the reminder alone: false wins over
        // CRITICAL here, and HIDDEN wins over true in the next row.
        QTest::newRow("not to show") << QByteArray(R"({"showReminder":false,"severity":"CRITICAL"})") << false
                                     << QString() << QString() << QString() << QStringList() << QString();
        QTest::newRow("hidden") << QByteArray(R"({"showReminder":true,"severity":"HIDDEN"})") << false << QString()
                                << QString() << QString() << QStringList() << QString();
        // Texts made only of spaces count as missing. The title then falls back to the default,
        // the status gets no chip, and with no recommended action the button takes its default
        // label.
        QTest::newRow("no severity, fallbacks")
            << QByteArray(R"({"showReminder":true,"title":"   ","statusText":"  "})") << true
            << u"verified_user_outlined"_qs << u"Funds safety reminder"_qs << QString() << QStringList()
            << u"Security Settings"_qs;
        // Title and status lose their outer spaces, and the button takes the label of the
        // recommended action. Its `routeHint`, "withdraw", is what the click must hand back.
        QTest::newRow("warning, trimmed")
            << QByteArray(R"({"showReminder":true,"severity":"WARNING","title":"  Check first  ",)"
                          R"("statusText":" Review ","recommendedActions":[{"label":"Open","routeHint":"withdraw"}]})")
            << true << u"warning_amber_outlined"_qs << u"Check first"_qs << u"Review"_qs << QStringList() << u"Open"_qs;
        // Four reasons go in and two chips come out. The blank label falls back to its code, the
        // empty one has no code and gives no chip, " Big amount " is trimmed, and "Fourth" is left
        // out although a reason before it gave no chip.
        QTest::newRow("critical, two of three reasons")
            << QByteArray(R"({"showReminder":true,"severity":"CRITICAL","reasons":[{"label":" ","code":"NEW_ADDRESS"},)"
                          R"({"label":""},{"label":" Big amount "},{"label":"Fourth"}]})")
            << true << u"error_outline"_qs << u"Funds safety reminder"_qs << QString()
            << QStringList{u"NEW_ADDRESS"_qs, u"Big amount"_qs} << u"Security Settings"_qs;
    }

    void fullReminder()
    {
        QFETCH(QByteArray, summary);
        QFETCH(bool, shown);
        QFETCH(QString, icon);
        QFETCH(QStringList, reasons);
        // Two layers for two questions: the outer one tells whether the callback ran, the inner
        // one holds the hint it was given. With a single optional, a call without a hint would
        // look the same as no call.
        std::optional<std::optional<QString>> hint;
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        // The callback writes to `hint` by reference. `hint` is declared before `host`, which owns
        // the reminder once the layout takes it, so the variable outlives the widget that writes
        // to it.
        auto *shownReminder = new WalletSafetyReminder(summaryFrom(summary),
                                                       [&hint](std::optional<QString> routeHint) { hint = routeHint; });
        column->addWidget(shownReminder);
        // The stretch takes the spare height, so the reminder isn't pulled to the host's 240
        // pixels and its own size can be checked.
        column->addStretch(1);
        host.resize(640, 240);
        host.show();
        // The layout has to be applied before the size is read and the button clicked, so the test
        // waits for the window to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        WalletSafetyReminder &reminder = *shownReminder;
        QCOMPARE(reminder.showsReminder(), shown);
        auto *card = reminder.findChild<FrontstageCard *>(u"walletSafetyReminder"_qs);
        QCOMPARE(card != nullptr, shown);
        if (!shown) {
            // A reminder that isn't shown must take no room in the page, so its size is checked
            // and not only the absence of the card.
            QCOMPARE(reminder.size(), QSize(0, 0));
            return;
        }
        QCOMPARE(reminder.findChild<IconLabel *>(u"walletSafetyReminderIcon"_qs)->iconName(), icon);
        QTEST(walletViewsLabelText(&reminder, "walletSafetyReminderTitle"), "title");
        const QString message = walletViewsLabelText(&reminder, "walletSafetyReminderMessage");
        QVERIFY(!message.isEmpty());
        QFETCH(QString, status);
        // No chip reads as "", which is how the rows write "no status". A chip with an empty text
        // would also pass here.
        auto *chip = reminder.findChild<WalletSafetyChip *>(u"walletSafetyStatusChip"_qs);
        QCOMPARE(chip ? chip->text() : QString(), status);
        QStringList chips;
        // The longest row has four reasons, so four numbers are asked for: a chip numbered 3 would
        // join the list and fail the comparison. Numbers without a chip are skipped, so gaps do no
        // harm.
        for (int i = 0; i < 4; ++i)
            if (auto *reason = reminder.findChild<WalletSafetyChip *>(u"walletSafetyReasonChip_%1"_qs.arg(i)))
                chips << reason->text();
        QCOMPARE(chips, reasons);
        auto *button = reminder.findChild<QPushButton *>(u"walletSafetySettingsButton"_qs);
        QVERIFY(button);
        QTEST(button->text(), "button");
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked first because the comparison below dereferences `hint`, which is empty until the
        // callback has run.
        QVERIFY(hint.has_value());
        const porlu::api::WalletSafetySummaryResponse parsed = *summaryFrom(summary);
        // The expected hint is read from the same summary, so it needs no column: no action means
        // the callback gets nullopt, otherwise it gets the first action's hint. The summary is
        // present here, since the row without one returned earlier.
        QCOMPARE(*hint, parsed.recommendedActions.isEmpty() ? std::nullopt : parsed.recommendedActions[0].routeHint);
    }

    // The texts come with the summary, and a QLabel left on its automatic format would render
    // "<b>" as bold and "<a>" as a link. The markup has to appear letter by letter.
    void reminderTextsArePlain()
    {
        // The reminder is never shown here, so its labels must have their text and format when the
        // constructor returns. The callback is empty, as nothing is clicked.
        WalletSafetyReminder reminder(
            summaryFrom(R"({"showReminder":true,"title":"<b>bold</b>","message":"<a href='x'>x</a>"})"), {});
        // Icon labels and empty labels are passed over; every other label must be plain, including
        // any added later.
        for (QLabel *label : reminder.findChildren<QLabel *>())
            if (!label->text().isEmpty() && !qobject_cast<IconLabel *>(label))
                QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(walletViewsLabelText(&reminder, "walletSafetyReminderTitle"), u"<b>bold</b>"_qs);
    }

    // The word is looked for inside the hint and without regard to case, so "/wallet/Withdraw"
    // matches as "WITHDRAW" does. A missing hint is a plain no.
    void routeHints_data()
    {
        QTest::addColumn<std::optional<QString>>("hint");
        QTest::addColumn<bool>("withdraw");
        QTest::newRow("capitals") << std::optional<QString>(u"WITHDRAW"_qs) << true;
        QTest::newRow("inside a path") << std::optional<QString>(u"/wallet/Withdraw"_qs) << true;
        QTest::newRow("another") << std::optional<QString>(u"SECURITY"_qs) << false;
        QTest::newRow("none") << std::optional<QString>() << false;
    }

    void routeHints()
    {
        QFETCH(std::optional<QString>, hint);
        QTEST(safetyHintOpensWithdraw(hint), "withdraw");
    }

    void tetherBadgeAtTwoSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("20") << 20;
        QTest::newRow("28") << 28;
    }

    void tetherBadgeAtTwoSizes()
    {
        QFETCH(int, size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels. Without this fill the check for a clear corner would
        // read chance values.
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            TetherIcon::paintBadge(painter, QRectF(0, 0, size, size));
        }
        const QColor green = QColor::fromRgba(TetherIcon::kTetherGreen);
        // Allows a difference of up to 7 in each colour channel, which leaves room for smoothed
        // edges and rounding. Alpha isn't compared.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
        };
        // Green disc beside the T, white T bar and stem, nothing outside the disc's corners.
        QVERIFY(near(image.pixelColor(size / 2, size * 9 / 10), green));
        // The points are fractions of the size in whole-number arithmetic: the bar is read at (6,
        // 6) for 20 and at (8, 9) for 28. The division comes last, as 34 / 100 alone would be 0.
        QVERIFY(near(image.pixelColor(size * 3 / 10, size * 34 / 100), Qt::white));
        QVERIFY(near(image.pixelColor(size / 2, size * 65 / 100), Qt::white));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        TetherIcon widget(size);
        QCOMPARE(widget.size(), QSize(size, size));
        // `save` doesn't create directories and would just return false, so the folder is made
        // first.
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        // Enlarged four times for looking at, 20 to 80 pixels. The checks above read the image at
        // its real size.
        QVERIFY(
            image.scaled(size * 4, size * 4).save(porlu::test::outputPath(u"renders/tether_icon_%1.png"_qs.arg(size))));
    }

    void skeletonHasOneBalanceCardAndSections()
    {
        WalletPageSkeleton skeleton(720, 4);
        // `findChildren` searches every level, so a card nested inside a section would be counted
        // too. The cast gives QCOMPARE the same type on both sides.
        QCOMPARE(skeleton.findChildren<WalletBalanceSkeleton *>().size(), qsizetype(1));
        QCOMPARE(skeleton.findChildren<WalletSectionSkeleton *>().size(), qsizetype(3));
    }

    void authorizationFailuresSignOut_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("handled");
        QTest::newRow("401") << 401 << true;
        QTest::newRow("500") << 500 << false;
    }

    // Runs the whole chain against a local server: a user signed in and standing on the home page,
    // a failure passed to the handler, then its answer, the token and the page. For 500 the token
    // must still be there.
    void authorizationFailuresSignOut()
    {
        QFETCH(int, code);
        QFETCH(bool, handled);
        porlu::test::FakeMarketplaceServer server;
        QVERIFY(server.listen());
        // The address is switched before the harness is set up, so that requests go to the fake
        // server. Its answers are registered before that point as well.
        porlu::config::AppSettings::setApiBaseUrl(server.baseUrl());
        server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        server.onJson("POST", "/auth/logout", R"({"success":true})");
        porlu::test::AuthHarness harness;
        // The token, the stored user id and the `/auth/me` answer all name user 7. Change them
        // together, or the session contradicts itself.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(harness.setUp(server, secrets));
        QVERIFY(porlu::test::runTask(ServiceLocator::instance().get<UserPreferences>().setUserId(7)).ok());
        QList<PageRouteInfo> home;
        home.append(UserHomeRoute());
        // Starts from the home page, so that "/login" at the end shows a move and not the place
        // where the router began.
        QVERIFY(porlu::test::runTask(ServiceLocator::instance().get<AppRouter>().replaceAll(home)).ok());
        // The handler takes an exception_ptr, as a catch block would pass on; this makes one
        // without throwing.
        const std::exception_ptr failure =
            std::make_exception_ptr(porlu::api::ApiException(code, u"Request failed"_qs));
        const auto answer = porlu::test::runTask(handleWalletAuthError(failure));
        // The task itself must succeed for both codes. Whether the failure was handled is its
        // value, not its outcome.
        QVERIFY(answer.ok());
        QCOMPARE(*answer.value, handled);
        const bool signedIn = ServiceLocator::instance().get<UserPreferences>().getTokenSync().has_value();
        QCOMPARE(signedIn, !handled);
        // The page change may follow after the task has ended, so the path is polled instead of
        // read once.
        if (handled)
            QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
        // Taken down while the server, declared earlier, is still alive.
        harness.tearDown();
    }
};

// The widgets need the application object that this macro creates. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(WalletViewsTest)
#include "tst_wallet_views.moc"
