#pragma once

#include "core/async/coroutine_scope.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/api/slot_api.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::admin {

class IStatDayPicker;

struct SlotRevenueServices {
    const api::SlotApi &slot;
    IStatDayPicker *dayPicker = nullptr; // none: the calendar dialog
    std::function<QDateTime()> now;      // none: the system clock
};

// The sums of one paytable version.
struct VersionAggregate {
    qint64 version = 0;
    core::DecimalAmount totalBet;
    core::DecimalAmount totalPayout;
    core::DecimalAmount grossRevenue;
    double actualRtp = 0; // percent
    double winRate = 0;   // percent
};

// The distinct paytable versions of the rows, newest first.
QList<qint64> slotAvailableVersions(const QList<api::SlotRevenueResponse> &rows);
std::optional<VersionAggregate> slotAggregateVersion(const QList<api::SlotRevenueResponse> &rows,
                                                     std::optional<qint64> version);
// A whole value without decimals, any other with two; "-" for none.
QString slotRevenueFmt(const std::optional<core::DecimalAmount> &value);
// Actual minus theoretical return (an absent theoretical one counts as 0).
core::DecimalAmount slotRtpDeviation(const api::SlotRevenueResponse &row);
// Green within ±3, orange above, red below.
QColor slotDeviationColour(const core::DecimalAmount &deviation);
// Green above 0, red below, grey at 0.
QColor slotDeltaColour(int sign);

// What the slot game took and paid over a range: once per game and once per game and paytable version, with
// a comparison of two versions.
class SlotRevenuePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTableWidth = 650;

    explicit SlotRevenuePage(SlotRevenueServices services, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    std::optional<qint64> baseVersion() const { return m_baseVersion; }
    std::optional<qint64> targetVersion() const { return m_targetVersion; }
    const QList<api::SlotRevenueResponse> &overviewRows() const { return m_overviewRows; }
    const QList<api::SlotRevenueResponse> &byVersionRows() const { return m_byVersionRows; }
    QList<api::SlotRevenueResponse> filteredByVersionRows() const;

    void chooseBaseVersion(qint64 version);
    void chooseTargetVersion(qint64 version);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadAll();
    QCoro::Task<> pickDate(bool start);
    void syncVersionSelection();
    void rebuild();
    void buildQueryTexts();
    void buildVersionRow();
    void buildOverviewTab();
    void buildByVersionTab();
    QWidget *buildSummaryCards(const QList<api::SlotRevenueResponse> &rows, QWidget *parent) const;
    QWidget *buildVersionDiffCards(const VersionAggregate &a, const VersionAggregate &b, QWidget *parent) const;
    QWidget *buildTable(const QList<api::SlotRevenueResponse> &rows, bool byVersion, QWidget *parent) const;
    QWidget *buildRevenueCard(const api::SlotRevenueResponse &row, bool byVersion, QWidget *parent) const;
    QDateTime now() const;

    SlotRevenueServices m_services;
    core::CoroutineScope m_actions;
    QDateTime m_start;
    QDateTime m_end;
    QList<api::SlotRevenueResponse> m_overviewRows;
    QList<api::SlotRevenueResponse> m_byVersionRows;
    std::optional<qint64> m_baseVersion;
    std::optional<qint64> m_targetVersion;
    bool m_compareOnly = true;
    bool m_loading = false;
    bool m_started = false;
    bool m_wide = true;
    bool m_syncingLists = false;
    int m_loadGeneration = 0;
    std::optional<QString> m_overviewError;
    std::optional<QString> m_byVersionError;

    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QLineEdit *m_gameId = nullptr;
    QPushButton *m_searchButton = nullptr;
    core::ProgressSpinner *m_searchSpinner = nullptr;
    QWidget *m_versionRow = nullptr;
    QComboBox *m_baseList = nullptr;
    QComboBox *m_targetList = nullptr;
    QPushButton *m_compareChip = nullptr;
    QStackedWidget *m_stack = nullptr;
    QTabWidget *m_tabs = nullptr;
    QScrollArea *m_overviewScroll = nullptr;
    QScrollArea *m_byVersionScroll = nullptr;
};

} // namespace porlu::features::admin
