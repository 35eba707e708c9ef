/*
 * Declares a widget that keeps one statistics answer and one report list per tab index, and
 * exposes them with their loading flags through accessors. Loads and per-report actions run as
 * QCoro coroutines, so they can be suspended while the user switches tabs. The repository and the
 * router are held as plain references and must outlive the page.
 */
#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/product_report.h"
#include "porlu/api/model/product_report_stats_dto.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace porlu::core {
class AdminReportsRepository;
class AppRouter;
} // namespace porlu::core

namespace porlu::features::admin {

// The reports buyers file against products: statistics, four status tabs, and resolve or dismiss per report.
class AdminReportsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 50;
    static constexpr qint64 kPeriodDays = 30;
    static constexpr qint64 kSlaThresholdHours = 48;

    AdminReportsPage(core::AdminReportsRepository &repository, core::AppRouter &router, QWidget *parent = nullptr);
    ~AdminReportsPage() override;

    // The wire status of each tab, in tab order.
    static const QStringList &tabStatuses();

    QTabBar *tabBar() const { return m_tabs; }
    int currentTab() const;
    void selectTab(int index);
    const QList<api::ProductReport> &reportsOfTab(int index) const;
    // A tab index with no entry yet reads as false, since QHash::value falls back to a
    // default-constructed bool.
    bool isTabLoading(int index) const { return m_tabLoading.value(index); }
    bool isStatsLoading() const { return m_statsLoading; }
    const std::optional<api::ProductReportStatsDto> &stats() const { return m_stats; }

    void resolveReport(const api::ProductReport &report);
    void dismissReport(const api::ProductReport &report);
    void reloadStats();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadStats();
    QCoro::Task<> loadReportsForTab(int index);
    // Takes the report by value: a coroutine frame would keep only the reference, which could
    // dangle if the list it came from is replaced during a wait.
    QCoro::Task<> runResolve(api::ProductReport report);
    QCoro::Task<> runDismiss(api::ProductReport report);
    QCoro::Task<> reloadAfterAction();
    void showStats();
    void showTab(int index);
    QWidget *buildReportCard(const api::ProductReport &report, bool actionable, QWidget *parent);

    core::AdminReportsRepository &m_repository;
    core::AppRouter &m_router;
    std::optional<api::ProductReportStatsDto> m_stats;
    // Starts true, so the statistics count as loading even before the first request is made.
    bool m_statsLoading = true;
    QHash<int, QList<api::ProductReport>> m_reports;
    QHash<int, bool> m_tabLoading;
    // Per tab: only the newest load's answer is shown.
    QHash<int, quint64> m_tabGeneration;
    QPointer<QWidget> m_bar;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_statsArea = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_lists = nullptr;
    // Declared last, so both scopes are destroyed before the maps and the statistics above them.
    core::CoroutineScope m_loads;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
