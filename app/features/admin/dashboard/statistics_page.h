#pragma once

#include "features/admin/dashboard/stat_charts.h"

#include "core/ui_kit/page_load.h"

#include "porlu/api/api/admin_traffic_api.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::admin {

class AdminStatCard;
class IStatDayPicker;

struct StatisticsPageServices {
    api::AdminTrafficApi &traffic;
    IStatDayPicker *dayPicker = nullptr; // none: the calendar dialog
    std::function<QDateTime()> now;      // none: the system clock
};

// Today against yesterday: no comparison when either is missing, "+n" green, "-n" red, "Flat" blue-grey.
StatTrend statisticsTrend(std::optional<qint64> today, std::optional<qint64> yesterday);
// The colour of the actual RTP card: grey without a rate, green from 85 to 98, orange above, red below (and for
// a rate that is not a number).
QColor statisticsRtpColour(std::optional<double> rate);
// "96.50%"; "-" when missing.
QString statisticsPercentText(std::optional<double> rate);

// The console's start tab: registrations and slot-game figures over a chosen range.
class StatisticsPage : public QWidget
{
    Q_OBJECT

public:
    enum class BodyState {
        loading,
        error,
        empty,
        shown,
    };
    static constexpr int kCompactWidth = 640;
    static constexpr int kWideWidth = 1100;

    explicit StatisticsPage(StatisticsPageServices services, QWidget *parent = nullptr);

    BodyState bodyState() const;
    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    bool isLoading() const { return m_loading; }
    const core::PageLoad &load() const { return m_load; }
    QList<AdminStatCard *> kpiCards() const { return m_kpiCards; }
    bool isCompact() const { return m_compact; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDateTime now() const;
    QCoro::Task<> loadDashboard();
    void startLoad();
    void applyQuickRange(int days);
    QCoro::Task<> pickDate(bool start);
    void buildQueryBar();
    void updateQueryTexts();
    void rebuildBody();
    QWidget *buildDashboardContent(QWidget *parent);
    QWidget *buildDashboardHeader(QWidget *parent);
    QWidget *buildKpiSection(QWidget *parent);

    StatisticsPageServices m_services;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    QDateTime m_start;
    QDateTime m_end;
    bool m_showAdvanced = false;
    std::optional<api::RegistrationOverviewResponse> m_registration;
    std::optional<api::SlotOverviewResponse> m_slot;
    std::optional<QDateTime> m_lastUpdatedAt;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_started = false;
    bool m_compact = false;
    bool m_wide = false;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_queryCard = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_gameId = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QPushButton *m_advancedToggle = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    QList<AdminStatCard *> m_kpiCards;
};

} // namespace porlu::features::admin
