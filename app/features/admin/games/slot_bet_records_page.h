#pragma once

#include "features/admin/games/slot_bet_records_state.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/transaction.h"
#include "porlu/api/model/transaction_search_param.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

class IStatDayPicker;

struct SlotBetRecordsServices {
    const api::DefaultApi &wallet;
    IStatDayPicker *dayPicker = nullptr; // none: the calendar dialog
};

// The slot game's stakes and payouts out of the members' USDT ledger: a server page of every kind at a time,
// of which the page keeps the slot rows that pass its type and date filters.
class SlotBetRecordsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = SlotBetRecordsState::kPageSize;
    static constexpr int kFirstPage = SlotBetRecordsState::kFirstPage;
    static constexpr int kTableWidth = 650;
    static inline const QString kAllTypes = SlotBetRecordsState::kAllTypes;
    static inline const QString kSlotBet = SlotBetRecordsState::kSlotBet;
    static inline const QString kSlotWin = SlotBetRecordsState::kSlotWin;

    explicit SlotBetRecordsPage(SlotBetRecordsServices services, QWidget *parent = nullptr);
    ~SlotBetRecordsPage() override;

    // The slot rows of `rows` of that type ("ALL": both) within the range, newest first, rows without a time last.
    static QList<api::Transaction> filterSlotRows(const QList<api::Transaction> &rows, const QString &type,
                                                  const std::optional<QDateTime> &start,
                                                  const std::optional<QDateTime> &end)
    {
        return SlotBetRecordsState::filterSlotRows(rows, type, start, end);
    }
    // Whole amounts without decimals, any other with two.
    static QString amountText(const api::Number &amount) { return SlotBetRecordsState::amountText(amount); }
    // "-" when absent, else "yyyy-MM-dd HH:mm:ss" as received.
    static QString timeText(const std::optional<api::WireDateTime> &value)
    {
        return SlotBetRecordsState::timeText(value);
    }

    api::TransactionSearchParam searchParam() const { return m_state.searchParam(); }
    const QList<api::Transaction> &shownRows() const { return m_state.shownRows(); }
    const QList<api::Transaction> &serverRows() const { return m_state.serverRows(); }
    qint64 totalCount() const { return m_state.totalCount(); }
    int pageNumber() const { return m_state.pageNumber(); }
    bool isLoading() const { return m_state.isLoading(); }
    const std::optional<QString> &errorText() const { return m_state.errorText(); }
    const std::optional<QDateTime> &startDate() const { return m_state.startDate(); }
    const std::optional<QDateTime> &endDate() const { return m_state.endDate(); }

    QLineEdit *memberField() const { return m_member; }
    QComboBox *typeBox() const { return m_type; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *endButton() const { return m_endButton; }
    QTableWidget *table() const { return m_table; }
    // The chips' texts, "name: value", in order.
    QStringList chipTexts() const;

    void setTypeFilter(const QString &type);
    void pickStart();
    void pickEnd();
    void search();
    void reset();
    void previousPage();
    void nextPage();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void launchLoad();
    QCoro::Task<> pickDate(bool start);
    void rebuild();
    void fillTable();
    void fillCards();

    SlotBetRecordsServices m_services;
    SlotBetRecordsState m_state;
    bool m_started = false;
    bool m_wide = true;

    QLineEdit *m_member;
    QPushButton *m_startButton;
    QPushButton *m_endButton;
    QComboBox *m_type;
    QPushButton *m_search;
    QPushButton *m_reset;
    QList<QLabel *> m_chips;
    QLabel *m_errorLabel;
    QStackedWidget *m_body;
    QWidget *m_spinner;
    QLabel *m_empty;
    QTableWidget *m_table;
    QScrollArea *m_cardScroller;
    QWidget *m_cards = nullptr;
    QPushButton *m_previous;
    QPushButton *m_next;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
