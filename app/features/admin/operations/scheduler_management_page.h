#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/operations/scheduler_management_state.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/job_type_info.h"

#include <QSet>
#include <QWidget>

namespace porlu::api {
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

// The scheduler's job types, each of which an administrator may run at once after a confirmation.
class SchedulerManagementPage : public BaseManagementPage<api::JobTypeInfo>
{
    Q_OBJECT

public:
    explicit SchedulerManagementPage(const api::DefaultApi &api, QWidget *parent = nullptr,
                                     std::shared_ptr<AdminPageState> state = nullptr);
    ~SchedulerManagementPage() override;

    QString pageTitle() const override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::JobTypeInfo> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::JobTypeInfo &row) override;
    QWidget *buildCard(const api::JobTypeInfo &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::JobTypeInfo &row, QWidget *parent) override;

    // The name, else the description, else the code.
    static QString jobLabel(const api::JobTypeInfo &job) { return SchedulerManagementState::jobLabel(job); }
    // Asks for confirmation, then runs the job; nothing for a job without a code.
    void startRun(const api::JobTypeInfo &job);
    const QList<api::JobTypeInfo> &jobTypes() const { return m_state.jobTypes(); }
    const QSet<QString> &runningJobs() const { return m_state.runningJobs(); }

private:
    QCoro::Task<> executeJob(api::JobTypeInfo job);
    QWidget *buildRunButton(const api::JobTypeInfo &job, QWidget *parent);

    SchedulerManagementState m_state;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
