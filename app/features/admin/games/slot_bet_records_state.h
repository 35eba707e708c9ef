#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/transaction.h"
#include "porlu/api/model/transaction_search_param.h"

#include <QCoroTask>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace porlu::api {
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

// What the slot bet records page knows and does apart from its widgets: the member typed, the server page of the
// USDT ledger with its number and total, the slot rows of it that pass the type and date filters, whether a load
// runs, and why the last one failed.
class SlotBetRecordsState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kFirstPage = 1;
    static inline const QString kAllTypes = u"ALL"_qs;
    static inline const QString kSlotBet = u"SLOT_BET"_qs;
    static inline const QString kSlotWin = u"SLOT_WIN"_qs;

    explicit SlotBetRecordsState(const api::DefaultApi &wallet, QObject *parent = nullptr);
    ~SlotBetRecordsState() override;

    // The slot rows of `rows` of that type ("ALL": both) within the range, newest first, rows without a time last.
    static QList<api::Transaction> filterSlotRows(const QList<api::Transaction> &rows, const QString &type,
                                                  const std::optional<QDateTime> &start,
                                                  const std::optional<QDateTime> &end);

    // Whole amounts without decimals, any other with two.
    static QString amountText(const api::Number &amount);
    // "-" when absent, else "yyyy-MM-dd HH:mm:ss" as received.
    static QString timeText(const std::optional<api::WireDateTime> &value);
    // A row's remark, else its description; empty when it has neither.
    static QString remarkOf(const api::Transaction &row);

    // The member id as typed; one that is not a whole number searches every member.
    void setMemberText(const QString &text) { m_memberText = text; }
    const QString &memberText() const { return m_memberText; }
    // The filters on the received page: each shows its rows at once, without a request.
    void setTypeFilter(const QString &type);
    const QString &typeFilter() const { return m_typeFilter; }
    // From the start of that day, up to its last second.
    void setStartDay(QDate day);
    void setEndDay(QDate day);
    const std::optional<QDateTime> &startDate() const { return m_start; }
    const std::optional<QDateTime> &endDate() const { return m_end; }

    api::TransactionSearchParam searchParam() const;
    const QList<api::Transaction> &shownRows() const { return m_shown; }
    const QList<api::Transaction> &serverRows() const { return m_rows; }
    qint64 totalCount() const { return m_total; }
    int pageNumber() const { return m_page; }
    bool isLoading() const { return m_loading; }
    // Why the last load failed, in words; none once a load begins again.
    const std::optional<QString> &errorText() const { return m_error; }
    bool hasPreviousPage() const { return !m_loading && m_page > kFirstPage; }
    bool hasNextPage() const { return !m_loading && qint64(m_page) * kPageSize < m_total; }

    // Asks for the current page. Only the newest load applies its answer: the rows and total replace those
    // received; a failure keeps them and sets the error.
    QCoro::Task<> load();
    // Each loads unawaited: the current page, the first, the first with every filter cleared, the one before or
    // after (none while a load runs or past either end).
    void reload();
    void search();
    void reset();
    void previousPage();
    void nextPage();

Q_SIGNALS:
    // Anything shown changed: the rows, the filters, the page, the loading flag or the error.
    void changed();

private:
    void applyLocalFilters();

    const api::DefaultApi &m_wallet;
    QString m_memberText;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QString m_typeFilter = kAllTypes;
    bool m_loading = false;
    std::optional<QString> m_error;
    int m_page = kFirstPage;
    qint64 m_total = 0;
    QList<api::Transaction> m_rows;
    QList<api::Transaction> m_shown;
    core::CoroutineScope m_load;
};

} // namespace porlu::features::admin
