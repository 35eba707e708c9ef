/*
 * Declares an admin page widget that keeps a date range, a promo limit and two optional
 * registration overviews, one for the range and one for today. Loading is split between a plain
 * starter and a coroutine, and the outcome is reported as one of four content states. The API, the
 * day picker and the clock come in through one struct, so a caller can replace the last two.
 */
#pragma once

#include "features/admin/dashboard/stat_charts.h"

#include "core/ui_kit/page_load.h"

#include "porlu/api/api/admin_traffic_api.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::admin {

class AdminStatCard;
class IStatDayPicker;

struct RegistrationTrafficServices {
    // A reference, so the API object must outlive the page that keeps this struct. It also means
    // the struct can be copied but not assigned.
    api::AdminTrafficApi &traffic;
    IStatDayPicker *dayPicker = nullptr; // none: the calendar dialog
    // Calling an empty std::function throws std::bad_function_call, so it has to be tested before
    // use.
    std::function<QDateTime()> now;      // none: the system clock
};

// The hourly chart's source: today's distribution when there is one with entries, else the range's.
QList<api::HourlyStatDto> registrationHourlySource(const std::optional<api::RegistrationOverviewResponse> &overview,
                                                   const std::optional<api::RegistrationOverviewResponse> &today);

// Registrations over a chosen range: four totals, the daily trend, today's hours, channels and top promo codes.
class RegistrationTrafficAnalysisPage : public QWidget
{
    Q_OBJECT

public:
    enum class ContentState {
        loading,
        error,
        empty,
        shown,
    };
    static constexpr int kWideWidth = 1100;

    // The services have no default, because the reference in them must be bound to something.
    explicit RegistrationTrafficAnalysisPage(RegistrationTrafficServices services, QWidget *parent = nullptr);

    ContentState contentState() const;
    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    int topPromos() const { return m_topPromos; }
    // Refers into the page, so it is valid only as long as the page lives.
    const core::PageLoad &load() const { return m_load; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDateTime now() const;
    void startLoad();
    QCoro::Task<> loadData();
    void applyQuickRange(int days);
    QCoro::Task<> pickDate(bool start);
    void buildQueryBar();
    void updateQueryTexts();
    void rebuildContent();
    QWidget *buildAnalysis(QWidget *parent);
    QWidget *buildCardTable(const QStringList &columns, const QList<int> &numericColumns,
                            const QList<QStringList> &rows, const QString &title, const QString &name,
                            QLabel **titleLabel, QWidget *parent);

    RegistrationTrafficServices m_services;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    // Both dates are invalid QDateTime values until they are assigned.
    QDateTime m_start;
    QDateTime m_end;
    int m_topPromos = 10;
    std::optional<api::RegistrationOverviewResponse> m_overview;
    std::optional<api::RegistrationOverviewResponse> m_today;
    bool m_loading = false;
    // Optional rather than a plain string, so an error with an empty text still differs from no
    // error.
    std::optional<QString> m_error;
    bool m_started = false;
    bool m_wide = false;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QComboBox *m_topPromosChoice = nullptr;
    QPushButton *m_queryButton = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    QLabel *m_promoTitle = nullptr;
};

} // namespace porlu::features::admin
