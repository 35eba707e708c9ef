#include "features/admin/operations/scheduler_management_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"

#include "porlu/api/admin_support.h"
#include "porlu/api/api/default_api.h"

#include <QPointer>

namespace porlu::features::admin {

using api::JobTypeInfo;

namespace {

const QString &schedulerLoadFailedText()
{
    static const QString text = u"Failed to load task list"_qs;
    return text;
}

const QString &schedulerRunFailedText()
{
    static const QString text = u"Failed to execute task"_qs;
    return text;
}

} // namespace

// Takes the running mark off its job when the run ends, however it ends; nothing once the state is gone.
struct SchedulerRunMark {
    QPointer<SchedulerManagementState> state;
    QString code;
    SchedulerRunMark(SchedulerManagementState *owner, QString job)
        : state(owner)
        , code(std::move(job))
    {}
    SchedulerRunMark(const SchedulerRunMark &) = delete;
    SchedulerRunMark &operator=(const SchedulerRunMark &) = delete;
    ~SchedulerRunMark()
    {
        if (state)
            state->finishRun(code);
    }
};

SchedulerManagementState::SchedulerManagementState(const api::DefaultApi &api,
                                                   std::shared_ptr<AdminPageState> pageState, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pageState(pageState)
    , m_load(nullptr, std::move(pageState), QString())
{}

SchedulerManagementState::~SchedulerManagementState() = default;

QString SchedulerManagementState::jobLabel(const JobTypeInfo &job)
{
    if (job.name && !job.name->isEmpty())
        return *job.name;
    if (job.description && !job.description->isEmpty())
        return *job.description;
    return job.code.value_or(QString());
}

QCoro::Task<> SchedulerManagementState::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.awaitQuietly(m_api.getJobTypes());
    if (!reply || !*reply) {
        // No answer at all is a failure too, told in the page's own words.
        m_loadError = reply ? schedulerLoadFailedText() : reply.describe(schedulerLoadFailedText());
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    m_jobTypes = std::move(**reply);
    // The whole list is one page: the pager counts what it shows.
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(m_jobTypes.size()));
    Q_EMIT jobTypesLoaded();
}

void SchedulerManagementState::reload()
{
    m_load.launch(load(), u"SchedulerManagementPage.reload"_qs);
}

void SchedulerManagementState::finishRun(const QString &code)
{
    m_runningJobs.remove(code);
    Q_EMIT runningChanged();
}

QCoro::Task<bool> SchedulerManagementState::run(JobTypeInfo job)
{
    if (!job.code || m_runningJobs.contains(*job.code))
        co_return false;
    const QString code = *job.code;
    const QString label = jobLabel(job);
    m_runningJobs.insert(code);
    Q_EMIT runningChanged();
    const SchedulerRunMark mark(this, code);

    // A code the client has no request for is refused before anything is sent.
    const std::optional<api::SchedulerJobRequest> request = api::admin::jobRequestFor(job);
    if (!request) {
        Q_EMIT runEnded(schedulerRunFailedText(), false);
        co_return false;
    }
    auto answer = co_await m_actions.guard(core::attempt(m_api.executeJob(*request)));
    if (!answer) {
        Q_EMIT runEnded(answer.describe(schedulerRunFailedText()), false);
        co_return false;
    }
    if (!*answer) {
        Q_EMIT runEnded(schedulerRunFailedText(), false);
        co_return false;
    }
    // A run the server says failed is no success, whatever its status line said.
    if (const std::optional<bool> &succeeded = (*answer)->success; succeeded && !*succeeded) {
        const std::optional<QString> &reason = (*answer)->error ? (*answer)->error : (*answer)->message;
        Q_EMIT runEnded(reason && !reason->isEmpty() ? *reason : schedulerRunFailedText(), false);
        co_return false;
    }
    Q_EMIT runEnded(u"任務「"_qs + label + u"」執行成功"_qs, true);
    // A run that ends later reloads the list as well and drops this reload: the run itself has still succeeded.
    try {
        co_await load();
    } catch (const core::Cancelled &) {
    }
    co_return true;
}

} // namespace porlu::features::admin

#include "moc_scheduler_management_state.cpp"
