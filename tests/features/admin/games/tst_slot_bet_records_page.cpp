// The slot bet records tab with real widgets against the fake server: the ledger search of 20 rows a page for an
// optional member, the slot rows kept from a mixed page, "Next" and "Previous" from the server's total, the type
// and date filters on the received page without a request, the reset, a failure, and renders in both themes.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/dashboard/stat_day_picker.h"
#include "features/admin/games/slot_bet_records_page.h"

#include "porlu/api/api/default_api.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Opens the real page on a harness server and works it as a user would, through clicks, key
// presses and a picker that answers at once. openPage() registers the ledger reply, starts the
// harness and waits for the first search, so tests count searches from one. The server sends mixed
// ledger pages and the page filters them itself, which is why tests compare the shown ids, the
// server's total and the number of searches separately. Times are built in local time and sent in
// UTC, so the day filters are checked against the local calendar.
const QByteArray kLedgerPath = "/transactions/admin/search";

// Answers the next pick with a day chosen by the test.
class FixedDayPicker final : public IStatDayPicker
{
public:
    // Stays in force until the test changes it. Left empty, it stands for a cancelled pick.
    std::optional<QDate> next;
    // The initial and earliest day of the last pick are kept, so a test can check what the page
    // offered.
    QDate lastInitial;
    QDate lastEarliest;
    QCoro::Task<std::optional<QDate>> pickDay(QWidget *, QDate initial, QDate earliest, QDate) override
    {
        lastInitial = initial;
        lastEarliest = earliest;
        co_return next;
    }
};

QString localIso(const QDateTime &local)
{
    // Gives UTC with a "Z" at the end. Local 23:59:59 at UTC+8 goes out as 15:59:59Z and must come
    // back to the same local day when the page filters.
    return local.toUTC().toString(Qt::ISODate);
}

// The fixed balances cover both ways an amount is written: 100.5 needs decimals and 90 does not.
// Without a time or remark the key is left out altogether, not sent as null.
QJsonObject ledgerRow(qint64 id, const QString &type, double amount, std::optional<QDateTime> created,
                      const QString &remark = QString())
{
    QJsonObject row{{"id", id},         {"userId", 1006},        {"currency", "USDT"}, {"type", type},
                    {"amount", amount}, {"beforeAmount", 100.5}, {"afterAmount", 90},  {"description", "Lantern Reel"}};
    if (created)
        row.insert("createdAt", localIso(*created));
    if (!remark.isEmpty())
        row.insert("remark", remark);
    return row;
}

// A local time in January 2026, noon unless stated, which keeps a row well away from the edges of
// its day.
QDateTime day(int d, int h = 12, int m = 0, int s = 0)
{
    return QDateTime(QDate(2026, 1, d), QTime(h, m, s));
}

// A page of 20 of which three are slot rows.
QJsonArray mixedPage()
{
    QJsonArray rows;
    // Ids 100 to 116 alternate between withdrawals and deposits; a row of these on the page would
    // mean the type filter failed.
    for (int at = 0; at < 17; ++at)
        rows.append(ledgerRow(100 + at, at % 2 ? u"DEPOSIT"_qs : u"WITHDRAW"_qs, 5, day(3)));
    // Sent in the order 201, 202, 203, which differs from the expected display order, so the
    // sorting is tested too.
    rows.append(ledgerRow(201, u"SLOT_BET"_qs, -10, day(4, 10)));
    rows.append(ledgerRow(202, u"SLOT_WIN"_qs, 20, day(5, 23, 59, 59), u"jackpot"_qs));
    rows.append(ledgerRow(203, u"SLOT_BET"_qs, -2.5, std::nullopt));
    return rows;
}

QByteArray ledgerJson(const QJsonArray &rows, std::optional<qint64> total)
{
    QJsonObject page{{"content", rows}};
    if (total)
        page.insert("totalElements", *total);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

} // namespace

class SlotBetRecordsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Declared before the page, which holds a pointer to it, so it is destroyed after the page.
    FixedDayPicker m_picker;
    std::unique_ptr<SlotBetRecordsPage> m_page;

    QList<test::RecordedRequest> searches() const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == "POST" && request.path == kLedgerPath)
                found.append(request);
        }
        return found;
    }
    // Needs at least one search to have been sent; last() must not be called on an empty list.
    QJsonObject lastSearch() const { return QJsonDocument::fromJson(searches().last().body).object(); }
    // Keeps the order of the page, so comparing the ids checks filter and sorting together.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const api::Transaction &row : m_page->shownRows())
            ids.append(row.id);
        return ids;
    }
    bool openPage(int width = 1280, const QByteArray &reply = ledgerJson(mixedPage(), 57))
    {
        // The page searches as soon as it opens, so the reply has to be registered before it is
        // created.
        m_h.server.onJson("POST", kLedgerPath, reply);
        if (!m_h.start())
            return false;
        // Drops whatever starting the harness sent, so that the page's first search is number one.
        m_h.server.clearRequests();
        m_page = std::make_unique<SlotBetRecordsPage>(
            SlotBetRecordsServices{.wallet = m_h.locator().get<api::DefaultApi>(), .dayPicker = &m_picker});
        m_page->resize(width, 760);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        // Both conditions are needed: before the request is out the page may not be loading yet,
        // and after it the answer may still be on its way.
        return porlu::test::waitFor([this] { return searches().size() == 1 && !m_page->isLoading(); });
    }
    // The expected count is the total since the page opened, the first search included. A failed
    // check leaves only this helper, as Qt Test's macros return from the function they stand in.
    void clickAndWait(QPushButton *button, int searchesAfter)
    {
        QVERIFY(button->isEnabled());
        button->click();
        QTRY_COMPARE(searches().size(), searchesAfter);
        QTRY_VERIFY(!m_page->isLoading());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        // The expected labels, chips and error texts below are those of this locale.
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }
    // The picker is shared by the tests, so a day left by one would answer a pick in the next.
    void init() { m_picker.next.reset(); }
    void cleanup()
    {
        // The page goes first, since it uses the API that came from the harness.
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        // A dark render would otherwise colour the tests after it.
        AdminHarness::useTheme(false);
    }

    void theSlotRowsOfAMixedPageShow()
    {
        QVERIFY(openPage());
        const QJsonObject body = lastSearch();
        // This search counts pages from one on the wire, so the first page is 1 and not 0.
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), 20);
        QCOMPARE(body.value("token").toString(), u"USDT"_qs);
        // Filters that are not set may be missing or null, but must not carry a value.
        for (const char *key : {"userId", "transactionType", "startDate", "endDate", "keyword", "sortBy"})
            QVERIFY2(!body.contains(QLatin1String(key)) || body.value(QLatin1String(key)).isNull(), key);
        // Newest first, the row without a time last.
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
        // The server's total of 57 and the three slot rows of this page are shown as separate
        // figures.
        QCOMPARE(m_page->chipTexts(),
                 (QStringList{u"伺服器總筆數: 57"_qs, u"本頁 Slot 記錄: 3"_qs, u"目前頁碼: 1"_qs, u"每頁: 20"_qs}));
        QTableWidget *table = m_page->table();
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 0)->text(), u"202"_qs);
        QCOMPARE(table->item(0, 3)->text(), u"20"_qs);
        QCOMPARE(table->item(0, 4)->text(), u"100.50"_qs);
        // As received: the wire's UTC time.
        QCOMPARE(table->item(0, 6)->text(), day(5, 23, 59, 59).toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
        // The remark is shown when there is one; the next row has none and shows its description
        // instead.
        QCOMPARE(table->item(0, 7)->text(), u"jackpot"_qs);
        QCOMPARE(table->item(1, 7)->text(), u"Lantern Reel"_qs);
        QCOMPARE(table->item(2, 3)->text(), u"-2.50"_qs);
        QCOMPARE(table->item(2, 6)->text(), u"-"_qs);
        QLabel *badge = table->cellWidget(1, 2)->findChild<QLabel *>(u"slotBetTypeBadge"_qs);
        QCOMPARE(badge->text(), u"SLOT_BET"_qs);
        // name() gives the colour as "#ff9800" without its alpha, the form looked for in the style
        // sheet.
        QVERIFY(badge->styleSheet().contains(QColor(0xFFFF9800).name()));
        QVERIFY(!m_page->findChild<QLabel *>(u"slotBetError"_qs)->isVisible());
    }

    void amountTexts_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QByteArray("20") << u"20"_qs;
        QTest::newRow("negative whole") << QByteArray("-10") << u"-10"_qs;
        // The value decides, not the way it is written: 20.0 is whole and loses its decimals,
        // while 2.5 is filled up to 2.50.
        QTest::newRow("whole written with a point") << QByteArray("20.0") << u"20"_qs;
        QTest::newRow("cents") << QByteArray("13311.25") << u"13311.25"_qs;
        QTest::newRow("one decimal") << QByteArray("2.5") << u"2.50"_qs;
    }
    void amountTexts()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, text);
        QCOMPARE(SlotBetRecordsPage::amountText(api::Number::parse(std::string_view(wire.constData()))), text);
    }

    void nextAndPreviousFollowTheServerTotal()
    {
        // 40 entries at 20 a page make two pages, so "Next" is on for page 1 and off for page 2.
        QVERIFY(openPage(1280, ledgerJson(mixedPage(), 40)));
        QVERIFY(!m_page->previousButton()->isEnabled());
        QVERIFY(m_page->nextButton()->isEnabled());
        // A page without slot rows still pages on.
        m_h.server.onJson("POST", kLedgerPath, ledgerJson({ledgerRow(1, u"DEPOSIT"_qs, 5, day(2))}, 40));
        clickAndWait(m_page->nextButton(), 2);
        QCOMPARE(lastSearch().value("page").toInt(), 2);
        // The empty notice depends on the slot rows, while the buttons depend on the total, so
        // "Previous" still works from here.
        QVERIFY(m_page->shownRows().isEmpty());
        QVERIFY(m_page->findChild<QLabel *>(u"slotBetEmpty"_qs)->isVisible());
        QCOMPARE(m_page->chipTexts().at(2), u"目前頁碼: 2"_qs);
        QVERIFY(!m_page->nextButton()->isEnabled());
        clickAndWait(m_page->previousButton(), 3);
        QCOMPARE(lastSearch().value("page").toInt(), 1);
    }

    void theMemberIdIsSentOnlyWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("userId");
        QTest::newRow("whole") << u"1006"_qs << QJsonValue(1006);
        // The text must not be cut or cleaned into a number: neither 10 nor 106 may be sent for
        // "10a6".
        QTest::newRow("with a letter") << u"10a6"_qs << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a fraction") << u"10.5"_qs << QJsonValue(QJsonValue::Undefined);
    }
    void theMemberIdIsSentOnlyWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, userId);
        QVERIFY(openPage());
        QTest::keyClicks(m_page->memberField(), typed);
        clickAndWait(m_page->searchButton(), 2);
        const QJsonValue sent = lastSearch().value("userId");
        // A null and a missing key both mean that no member was asked for, so they are made equal
        // before comparing.
        QCOMPARE(sent.isNull() ? QJsonValue(QJsonValue::Undefined) : sent, userId);
    }

    void theTypeAndDatesFilterWithoutARequest()
    {
        QVERIFY(openPage());
        QComboBox *type = m_page->typeBox();
        const int wins = type->findData(SlotBetRecordsPage::kSlotWin);
        type->setCurrentIndex(wins);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test emits it.
        Q_EMIT type->activated(wins);
        QCOMPARE(shownIds(), QList<qint64>{202});
        const int all = type->findData(SlotBetRecordsPage::kAllTypes);
        type->setCurrentIndex(all);
        Q_EMIT type->activated(all);
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));

        // An end on the 5th keeps what was made up to 23:59:59 local time that day; a start on the 5th drops the 4th.
        m_picker.next = QDate(2026, 1, 5);
        m_page->endButton()->click();
        // The pick runs as a coroutine, so its effect is waited for. The day is stored as its last
        // second, which keeps row 202 at exactly 23:59:59.
        QTRY_COMPARE(m_page->endDate(), std::optional<QDateTime>(day(5, 23, 59, 59)));
        QCOMPARE(m_page->endButton()->text(), u"結束: 2026-01-05"_qs);
        QCOMPARE(m_picker.lastEarliest, QDate(2024, 1, 1));
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
        m_picker.next = QDate(2026, 1, 4);
        m_page->endButton()->click();
        // With the end on the 4th, row 202 of the 5th drops out. Row 203 has no time and passes
        // the date filters.
        QTRY_COMPARE(shownIds(), (QList<qint64>{201, 203}));
        // The picker opens on the end chosen before, the 5th.
        QCOMPARE(m_picker.lastInitial, QDate(2026, 1, 5));
        m_picker.next = QDate(2026, 1, 5);
        m_page->startButton()->click();
        QTRY_COMPARE(m_page->startDate(), std::optional<QDateTime>(day(5, 0)));
        // The start on the 5th and the end still on the 4th leave no day at all, so only the row
        // without a time remains.
        QCOMPARE(shownIds(), QList<qint64>{203});
        // A cancelled pick changes nothing.
        m_picker.next.reset();
        m_page->startButton()->click();
        // A cancelled pick gives no change to wait for, so the barrier is crossed before checking
        // that nothing happened.
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(m_page->startDate(), std::optional<QDateTime>(day(5, 0)));
        // Still the search from opening the page: no filter above asked the server again.
        QCOMPARE(searches().size(), 1);
    }

    void resetClearsEverythingAndReloadsPageOne()
    {
        // A total of 40 keeps "Next" usable, so the reset can be tried from page 2.
        QVERIFY(openPage(1280, ledgerJson(mixedPage(), 40)));
        QTest::keyClicks(m_page->memberField(), u"1006"_qs);
        m_picker.next = QDate(2026, 1, 5);
        m_page->startButton()->click();
        QTRY_VERIFY(m_page->startDate());
        const int bets = m_page->typeBox()->findData(SlotBetRecordsPage::kSlotBet);
        m_page->typeBox()->setCurrentIndex(bets);
        Q_EMIT m_page->typeBox()->activated(bets);
        clickAndWait(m_page->nextButton(), 2);
        // The reset loads by itself, which makes this the third search.
        clickAndWait(m_page->resetButton(), 3);
        const QJsonObject body = lastSearch();
        QCOMPARE(body.value("page").toInt(), 1);
        QVERIFY(!body.contains("userId") || body.value("userId").isNull());
        QVERIFY(m_page->memberField()->text().isEmpty());
        QVERIFY(!m_page->startDate() && !m_page->endDate());
        QCOMPARE(m_page->typeBox()->currentData().toString(), SlotBetRecordsPage::kAllTypes);
        QCOMPARE(m_page->startButton()->text(), u"開始日期"_qs);
        // With the filters gone, the rows they had hidden are back in their usual order.
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
    }

    void loadingDisablesTheButtonsAndAFailureKeepsTheRows()
    {
        QVERIFY(openPage());
        // Held back so that the page can be looked at while it is loading; the failure arrives on
        // release.
        m_h.server.on("POST", kLedgerPath,
                      test::CannedReply{.status = 500, .body = R"({"message":"ledger down"})", .held = true});
        m_page->searchButton()->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(m_page->isLoading());
        QVERIFY(!m_page->searchButton()->isEnabled() && !m_page->resetButton()->isEnabled());
        // "Next" would be on for 57 entries, so here it is the loading that turns it off.
        // "Previous" is off on page 1 anyway.
        QVERIFY(!m_page->nextButton()->isEnabled() && !m_page->previousButton()->isEnabled());
        QVERIFY(m_page->findChild<QWidget *>(u"slotBetSpinner"_qs)->isVisible());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(m_page->errorText());
        QVERIFY2(m_page->errorText()->startsWith(u"載入 Slot 投注記錄失敗: "_qs), qPrintable(*m_page->errorText()));
        QVERIFY(m_page->errorText()->contains(u"ledger down"_qs));
        QLabel *error = m_page->findChild<QLabel *>(u"slotBetError"_qs);
        QVERIFY(error->isVisible());
        // The label shows a server's message, so markup in it must appear as typed and not be
        // rendered.
        QCOMPARE(error->textFormat(), Qt::PlainText);
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
        QCOMPARE(m_page->totalCount(), 57);
    }

    void aPageClosedWhileItLoadsTakesTheLateAnswerQuietly()
    {
        QVERIFY(openPage());
        m_h.server.on("POST", kLedgerPath, test::CannedReply{.body = ledgerJson(mixedPage(), 57), .held = true});
        // Created before the click, so that it is already watching when the reply comes in.
        test::ApiReplies replies;
        m_page->searchButton()->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The page is destroyed with its search in flight; what continues after the answer must
        // not touch it.
        m_page.reset();
        m_h.server.releaseHeldReplies();
        // Waits until the late reply has really come in; without this the test could end before
        // the case it is about.
        QVERIFY(replies.waitFor(kLedgerPath));
    }

    void narrowWindowsShowCards()
    {
        QVERIFY(openPage(560));
        // Cards carry the transaction id in their object name, and the table must be hidden while
        // they show.
        QTRY_VERIFY(m_page->findChild<QFrame *>(u"slotBetCard_202"_qs));
        QVERIFY(!m_page->table()->isVisible());
        QFrame *card = m_page->findChild<QFrame *>(u"slotBetCard_202"_qs);
        QStringList texts;
        for (QLabel *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        // The card writes amounts by the same rule as the table: 20 and 90 bare, 100.5 with two
        // decimals.
        QVERIFY2(texts.contains(u"金額: 20  交易前: 100.50  交易後: 90"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"備註: jackpot"_qs));
        QVERIFY(texts.contains(u"用戶ID: 1006"_qs));
    }

    void renders_data() { AdminHarness::addRenderRows(); }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is set before the page is built, so its widgets are created under it;
        // cleanup() sets the light one again.
        AdminHarness::useTheme(dark);
        QVERIFY(openPage(width));
        // Width and theme are part of the name, so renders of different rows do not replace each
        // other.
        QVERIFY(AdminHarness::render(
            m_page.get(), u"admin_slot_bet_records_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// Real widgets need a full QApplication, so the guiless main would not do here.
QTEST_MAIN(SlotBetRecordsPageTest)
#include "tst_slot_bet_records_page.moc"
