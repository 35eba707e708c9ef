#pragma once

#include "features/admin/framework/utils/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/job_type_info.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::api {
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// What the scheduler page knows and does apart from its widgets: the job types, why the last load failed, the
// jobs running now, and what a run does with the server's answer.
class SchedulerManagementState : public QObject
{
    Q_OBJECT

public:
    SchedulerManagementState(const api::DefaultApi &api, std::shared_ptr<AdminPageState> pageState,
                             QObject *parent = nullptr);
    ~SchedulerManagementState() override;

    // The name, else the description, else the code.
    static QString jobLabel(const api::JobTypeInfo &job);

    const QList<api::JobTypeInfo> &jobTypes() const { return m_jobTypes; }
    const QSet<QString> &runningJobs() const { return m_runningJobs; }
    bool isRunning(const api::JobTypeInfo &job) const { return job.code && m_runningJobs.contains(*job.code); }
    // Why the last load failed, in words; none after one that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // Reads the job types; only the newest load applies its answer. A failure keeps the list.
    QCoro::Task<> load();
    void reload();

    // Runs the job (the page has asked for a confirmation) and says how it went through runEnded(); a job that
    // ran reads the list again before its running mark goes. A job without a code, or one running already, is
    // refused without a word: false, nothing sent.
    QCoro::Task<bool> run(api::JobTypeInfo job);

Q_SIGNALS:
    // A load applied the server's list.
    void jobTypesLoaded();
    // A load failed; loadError() says why.
    void loadFailed();
    // A job's running mark came or went.
    void runningChanged();
    // What the user is told of a run: its success, or why it failed.
    void runEnded(const QString &message, bool done);

private:
    friend struct SchedulerRunMark;
    void finishRun(const QString &code);

    const api::DefaultApi &m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::JobTypeInfo> m_jobTypes;
    QSet<QString> m_runningJobs;
    std::optional<QString> m_loadError;
};

} // namespace porlu::features::admin
