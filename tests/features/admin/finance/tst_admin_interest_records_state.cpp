// The interest records page's state without its widgets: the search it sends, the rows and their statistics.

#include "features/admin/finance/admin_interest_records_state.h"

#include <QTest>

using porlu::api::InterestRecordDTO;
using porlu::api::Number;
using porlu::features::admin::AdminInterestRecordsState;
using porlu::features::admin::InterestRecordQueryForm;

namespace {

// A null amount leaves interestAmount unset, which is how a record without interest is made. The
// id also names the staking, so record 2 has S-2.
InterestRecordDTO record(qint64 id, const char *amount)
{
    InterestRecordDTO dto;
    dto.transactionId = id;
    dto.userId = 7;
    dto.stakingId = QStringLiteral("S-%1").arg(id);
    if (amount)
        dto.interestAmount = Number::parse(std::string_view(amount));
    return dto;
}

} // namespace

// Nothing here needs a server: records are handed straight to the state, and each test makes its
// own, so there is no init() or cleanup() and nothing carries over.
class AdminInterestRecordsStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchSendsWhatTheFormHolds_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("stakingId");
        QTest::addColumn<qint64>("sentUser"); // -1: none sent
        QTest::addColumn<QString>("sentStaking"); // empty: none sent

        QTest::newRow("nothing typed") << QString() << QString() << qint64(-1) << QString();
        QTest::newRow("both typed, trimmed") << QStringLiteral(" 42 ") << QStringLiteral(" ST-9 ") << qint64(42)
                                             << QStringLiteral("ST-9");
        // Text that is no number and text of spaces only are both left out of the search, as if
        // nothing had been typed.
        QTest::newRow("user no number") << QStringLiteral("abc") << QStringLiteral("   ") << qint64(-1) << QString();
    }

    void searchSendsWhatTheFormHolds()
    {
        QFETCH(QString, userId);
        QFETCH(QString, stakingId);
        QFETCH(qint64, sentUser);
        QFETCH(QString, sentStaking);

        AdminInterestRecordsState state;
        state.form().userId = userId;
        state.form().stakingId = stakingId;
        const auto param = state.searchParam();

        // Presence is compared first, so the value is read only where one was sent.
        QCOMPARE(param.userId.has_value(), sentUser >= 0);
        if (sentUser >= 0)
            QCOMPARE(*param.userId, sentUser);
        QCOMPARE(param.stakingId.has_value(), !sentStaking.isEmpty());
        if (!sentStaking.isEmpty())
            QCOMPARE(*param.stakingId, sentStaking);
        QVERIFY(!param.startDate);
        QVERIFY(!param.endDate);
    }

    void searchSendsTheRangeInUtc()
    {
        AdminInterestRecordsState state;
        // Midnight at eight hours ahead of UTC is 16:00 on 29 February 2024 in UTC, so the date
        // itself changes on the way.
        const QDateTime start(QDate(2024, 3, 1), QTime(0, 0), Qt::OffsetFromUTC, 8 * 3600);
        const QDateTime end(QDate(2024, 3, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, 8 * 3600);
        state.form().startDate = start;
        state.form().endDate = end;

        const auto param = state.searchParam();

        QVERIFY(param.startDate && param.endDate);
        // QDateTime compares moments, not their offsets, so this shows the time was converted and
        // not relabelled. That it is held in UTC is checked separately below.
        QCOMPARE(param.startDate->toQDateTime(), start);
        QCOMPARE(param.endDate->toQDateTime(), end);
        QVERIFY(param.startDate->isUtc());
    }

    void recordsGiveRowsAndStatistics()
    {
        AdminInterestRecordsState state;
        QCOMPARE(state.statisticTexts(), (QStringList{QStringLiteral("0.00"), QStringLiteral("0")}));

        // The third record has no amount: it is a row and is counted, but adds nothing to the sum,
        // so 1234.5 + 0.25 gives 1,234.75 over 3 records.
        state.showRecords({record(1, "1234.5"), record(2, "0.25"), record(3, nullptr)});

        QCOMPARE(state.rows().size(), 3);
        // The row's id is the transaction id as text.
        QCOMPARE(state.rows().at(0).id, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(state.rows().at(1).stakingId, std::optional<QString>(QStringLiteral("S-2")));
        QCOMPARE(state.statisticTexts(), (QStringList{QStringLiteral("1,234.75"), QStringLiteral("3")}));

        // Showing no records replaces the earlier ones and brings the statistics back to their
        // start.
        state.showRecords({});
        QVERIFY(state.rows().isEmpty());
        QCOMPARE(state.statisticTexts(), (QStringList{QStringLiteral("0.00"), QStringLiteral("0")}));
    }

    void clearEmptiesTheFormOnly()
    {
        AdminInterestRecordsState state;
        state.form().userId = QStringLiteral("5");
        state.form().startDate = QDateTime::currentDateTimeUtc();
        // Gives the state a row as well as a filled form, so that clearing one can be told from
        // clearing both.
        state.showRecords({record(4, "1")});

        state.clearForm();

        QVERIFY(state.form().userId.isEmpty());
        QVERIFY(!state.form().startDate);
        // The search is built from the form as it is now, so the cleared user is no longer sent.
        QVERIFY(!state.searchParam().userId);
        QCOMPARE(state.rows().size(), 1);
    }
};

// Starts a QCoreApplication without a GUI, which is enough for a state that has no widgets.
QTEST_GUILESS_MAIN(AdminInterestRecordsStateTest)
#include "tst_admin_interest_records_state.moc"
