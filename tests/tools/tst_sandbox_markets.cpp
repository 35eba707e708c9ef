// The sandbox's transaction reads, prediction markets and slot odds table: the ledger within a range of
// creation times, one transaction of the account's own (another's reads as missing), the open markets, one
// market, bets that take from the one balance with a BET row and are refused for a closed market or an
// amount outside the limits, the account's bets by state, and the odds table read without a bearer token.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"
#include "porlu/api/model/bet_response.h"
#include "porlu/api/model/market_response.h"
#include "porlu/api/model/page_bet_response.h"
#include "porlu/api/model/page_market_response.h"
#include "porlu/api/model/page_transaction.h"
#include "porlu/api/model/slot_member_odds_response.h"
#include "porlu/api/model/transaction.h"
#include "porlu/api/model/user_info.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// The tests act as the account whose token is in m_token and compare against the sandbox's seeded
// ledger, markets and bets, so the ids and sums in them are tied to that data. init starts the
// session again for each row, which lets a bet change the balance without disturbing the next
// test.
class SandboxMarketsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Read by call() at each request. A test becomes a guest by clearing it or the seller by
    // replacing it, and init puts the buyer back.
    QString m_token;

    // A null body is sent as no bytes at all. An empty object is not null and would go out as {}.
    SandboxAnswer call(const QByteArray &method, const QString &path, const Json &body = Json())
    {
        return m_session.call(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()),
                              m_token);
    }
    // Reads the balance from the profile, as the account itself would see it; -1 stands for an
    // answer without one.
    double balance()
    {
        const auto user = porlu::api::UserInfo::fromJson(call("GET", u"/api/auth/me"_qs).json());
        return user && user->balance ? user->balance->toDouble() : -1;
    }
    // Lists the ids in the order the sandbox sent them. The range is copied and completed with
    // token and page, so the rows name only their dates. Pages of this list start at 1, unlike
    // those of markets and bets, which start at 0, and 100 rows hold the whole seeded ledger. An
    // unreadable answer gives an empty list.
    QList<qint64> ledgerIds(const Json &range)
    {
        Json body = range;
        body["token"] = "USDT";
        body["page"] = 1;
        body["size"] = 100;
        const auto page =
            porlu::api::PageTransaction::fromJson(call("POST", u"/api/transactions/list"_qs, body).json());
        QList<qint64> ids;
        if (page)
            for (const auto &row : page->content)
                ids << row.id;
        return ids;
    }
    // The amount is Json and not a number, so that the refused rows can also send text.
    Json bet(qint64 market, qint64 option, const Json &amount)
    {
        return Json{{"marketId", market}, {"optionId", option}, {"betAmount", amount}};
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void theLedgerKeepsToTheRange_data()
    {
        QTest::addColumn<Json>("range");
        QTest::addColumn<QList<qint64>>("ids");
        // Without bounds all fifteen rows come, newest first. The nulls row below expects the same
        // list: a null bound counts as no bound.
        QTest::newRow("none") << Json::object() << QList<qint64>{4015, 4014, 4013, 4012, 4011, 4010, 4009, 4008,
                                                                 4007, 4006, 4005, 4004, 4003, 4002, 4001};
        // Both ends are given to the millisecond, from the start of the first day to the last
        // moment of the third, and leave three of the fifteen rows.
        QTest::newRow("both ends") << Json{{"startDate", "2026-01-16T00:00:00.000Z"},
                                           {"endDate", "2026-01-18T23:59:59.999Z"}}
                                   << QList<qint64>{4013, 4012, 4011};
        QTest::newRow("from") << Json{{"startDate", "2026-01-20T00:00:00.000Z"}} << QList<qint64>{4015, 4014};
        QTest::newRow("until") << Json{{"endDate", "2026-01-04T23:59:59.999Z"}} << QList<qint64>{4002, 4001};
        QTest::newRow("nulls") << Json{{"startDate", nullptr}, {"endDate", nullptr}}
                               << QList<qint64>{4015, 4014, 4013, 4012, 4011, 4010, 4009, 4008,
                                                4007, 4006, 4005, 4004, 4003, 4002, 4001};
    }

    void theLedgerKeepsToTheRange()
    {
        QFETCH(Json, range);
        QFETCH(QList<qint64>, ids);
        // The comparison covers the order of the ids too, not just which ones are present.
        QCOMPARE(ledgerIds(range), ids);
    }

    void aMalformedRangeIsRefused()
    {
        const SandboxAnswer answer =
            call("POST", u"/api/transactions/list"_qs, Json{{"token", "USDT"}, {"startDate", "yesterday"}});
        QCOMPARE(answer.status, 400);
    }

    void oneTransactionOfTheAccountsOwn()
    {
        const SandboxAnswer own = call("GET", u"/api/transactions/4013"_qs);
        QCOMPARE(own.status, 200);
        const auto row = porlu::api::Transaction::fromJson(own.json());
        QVERIFY(row);
        QCOMPARE(row->id, qint64(4013));
        QCOMPARE(row->type.wireText(), u"RECEIVE"_qs);
        // The seller's transaction is not the buyer's to read.
        QCOMPARE(call("GET", u"/api/transactions/4105"_qs).status, 404);
        // An id that does not exist answers like the seller's above, so the status does not tell
        // whether a transaction exists.
        QCOMPARE(call("GET", u"/api/transactions/999999"_qs).status, 404);
        // The same id that was just read with 200 now gives 401: without a token the request is
        // turned away.
        m_token.clear();
        QCOMPARE(call("GET", u"/api/transactions/4013"_qs).status, 401);
    }

    void theOpenMarketsAndOne()
    {
        const SandboxAnswer answer = call("GET", u"/api/markets/active?page=0&size=50"_qs);
        QCOMPARE(answer.status, 200);
        const auto page = porlu::api::PageMarketResponse::fromJson(answer.json());
        QVERIFY(page);
        // The count is exact, so the closed market 9 read further down cannot be among these.
        QCOMPARE(page->content.size(), qsizetype(2));
        for (const auto &market : page->content) {
            QCOMPARE(market.status.wireText(), u"OPEN"_qs);
            QVERIFY(market.options.size() >= 2);
        }
        const auto seven = porlu::api::MarketResponse::fromJson(call("GET", u"/api/markets/7"_qs).json());
        QVERIFY(seven);
        // The figures of market 7 before any bet. The other tests build on them: a bet of 5 brings
        // the pool to 405, and 100.01 is just over the maximum.
        QCOMPARE(seven->totalPool->toDouble(), 400.0);
        QCOMPARE(seven->options[0].oddsPercentage->toDouble(), 75.0);
        QCOMPARE(seven->maxBetAmount->toDouble(), 100.0);
        // A closed market is read by its address, though not listed.
        const auto closed = porlu::api::MarketResponse::fromJson(call("GET", u"/api/markets/9"_qs).json());
        QVERIFY(closed);
        QCOMPARE(closed->status.wireText(), u"CLOSED"_qs);
        QCOMPARE(call("GET", u"/api/markets/404"_qs).status, 404);
        // The page and size are required here; leaving them out is a bad request and not a request
        // for the first page.
        QCOMPARE(call("GET", u"/api/markets/active"_qs).status, 400);
    }

    // Follows one bet of 5 through the places that show it: the answer, the balance, the ledger,
    // the market's pool and the list of the account's bets.
    void aBetTakesFromTheBalance()
    {
        const double before = balance();
        const SandboxAnswer answer = call("POST", u"/api/bets"_qs, bet(7, 72, 5));
        QCOMPARE(answer.status, 200);
        const auto placed = porlu::api::BetResponse::fromJson(answer.json());
        QVERIFY(placed);
        QCOMPARE(placed->status.wireText(), u"ACTIVE"_qs);
        QCOMPARE(placed->marketId, qint64(7));
        QCOMPARE(placed->optionId, qint64(72));
        QCOMPARE(placed->betAmount.toDouble(), 5.0);
        QCOMPARE(balance(), before - 5);
        // Page 1 with size 1 is the newest ledger row alone, which has to be the bet just placed.
        const auto ledger = porlu::api::PageTransaction::fromJson(
            call("POST", u"/api/transactions/list"_qs, Json{{"token", "USDT"}, {"page", 1}, {"size", 1}}).json());
        QVERIFY(ledger && !ledger->content.isEmpty());
        QCOMPARE(ledger->content.first().type.wireText(), u"BET"_qs);
        // Ledger amounts carry a sign: the stake is -5 here, while the bet itself reports 5. The
        // amount after it must equal the new balance.
        QCOMPARE(ledger->content.first().amount.toDouble(), -5.0);
        QCOMPARE(ledger->content.first().afterAmount.toDouble(), before - 5);
        const auto market = porlu::api::MarketResponse::fromJson(call("GET", u"/api/markets/7"_qs).json());
        // 400 from the seeded pool plus the stake of 5.
        QCOMPARE(market->totalPool->toDouble(), 405.0);
        QCOMPARE(market->options[1].totalParticipants, std::optional<qint64>(6));
        // It is the newest of the account's active bets.
        const auto mine =
            porlu::api::PageBetResponse::fromJson(call("GET", u"/api/bets/my?status=ACTIVE&page=0&size=100"_qs).json());
        QVERIFY(mine);
        QCOMPARE(mine->content.first().id, placed->id);
    }

    void refusedBets_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("code");
        // The option and amount are ordinary, so the closed state of market 9 is what refuses it.
        QTest::newRow("closed market") << bet(9, 91, 5) << u"MARKET_NOT_OPEN"_qs;
        QTest::newRow("above the maximum") << bet(7, 71, 100.01) << u"BET_AMOUNT_TOO_HIGH"_qs;
        QTest::newRow("below the minimum") << bet(8, 81, 4.99) << u"BET_AMOUNT_TOO_LOW"_qs;
        QTest::newRow("below the default minimum") << bet(7, 71, 0.5) << u"BET_AMOUNT_TOO_LOW"_qs;
        // Option 81 does exist, but in market 8, as the rows around this one use it. An option is
        // looked up within the market that was named.
        QTest::newRow("unknown option") << bet(7, 81, 5) << u"OPTION_NOT_FOUND"_qs;
        // Zero is also below the minimum, yet it counts as a malformed request, like the text
        // amount after it; 0.5 above is a proper amount that is merely too low.
        QTest::newRow("zero") << bet(7, 71, 0) << u"BAD_REQUEST"_qs;
        QTest::newRow("text amount") << bet(7, 71, "5") << u"BAD_REQUEST"_qs;
        // Market 8 is used because market 7 would stop this amount at its maximum of 100 and the
        // balance would not come into play.
        QTest::newRow("above the balance") << bet(8, 81, 1000000) << u"INSUFFICIENT_BALANCE"_qs;
    }

    void refusedBets()
    {
        QFETCH(Json, body);
        QFETCH(QString, code);
        const double before = balance();
        const SandboxAnswer answer = call("POST", u"/api/bets"_qs, body);
        // The refusals share one status, so the code is what tells them apart. The balance must be
        // untouched in all of them.
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), code);
        QCOMPARE(balance(), before);
    }

    void myBetsByState_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("ids");
        // The query pieces end in & because the page follows directly, as in
        // status=WON&page=0&size=100. This row sends no status and gets both bets, newest first.
        QTest::newRow("all") << QString() << QList<qint64>{502, 501};
        QTest::newRow("ACTIVE") << u"status=ACTIVE&"_qs << QList<qint64>{501};
        QTest::newRow("WON") << u"status=WON&"_qs << QList<qint64>{502};
        QTest::newRow("LOST") << u"status=LOST&"_qs << QList<qint64>{};
    }

    void myBetsByState()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, ids);
        const auto page = porlu::api::PageBetResponse::fromJson(
            call("GET", u"/api/bets/my?"_qs + query + u"page=0&size=100"_qs).json());
        QVERIFY(page);
        QList<qint64> found;
        for (const auto &item : page->content)
            found << item.id;
        QCOMPARE(found, ids);
        // The seller has none.
        m_token = m_session.signIn("seller");
        QVERIFY(porlu::api::PageBetResponse::fromJson(
                    call("GET", u"/api/bets/my?"_qs + query + u"page=0&size=100"_qs).json())
                    ->content.isEmpty());
    }

    void theOddsTableNeedsNoSignIn()
    {
        m_token.clear();
        const SandboxAnswer answer = call("GET", u"/api/slot/rtp?gameId=lantern_reel"_qs);
        QCOMPARE(answer.status, 200);
        const auto table = porlu::api::SlotMemberOddsResponse::fromJson(answer.json());
        QVERIFY(table);
        QCOMPARE(table->totalCombinations, std::optional<qint64>(1000));
        QVERIFY(!table->entries.isEmpty());
        // A game that is not known is missing, while a request that names no game is malformed.
        QCOMPARE(call("GET", u"/api/slot/rtp?gameId=other"_qs).status, 404);
        QCOMPARE(call("GET", u"/api/slot/rtp"_qs).status, 400);
    }
};

QTEST_MAIN(SandboxMarketsTest)
#include "tst_sandbox_markets.moc"
