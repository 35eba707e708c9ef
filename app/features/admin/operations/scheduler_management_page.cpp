#include "features/admin/operations/scheduler_management_page.h"

#include "features/admin/operations/system_page_widgets.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::JobTypeInfo;
using core::RoundedPanel;

namespace {

const QColor kSystemBlue(0x21, 0x96, 0xF3);
const QColor kSystemGrey(0x9E, 0x9E, 0x9E);

QString systemDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : u"-"_qs;
}

} // namespace

SchedulerManagementPage::SchedulerManagementPage(const api::DefaultApi &api, QWidget *parent,
                                                 std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<JobTypeInfo>(parent, std::move(state))
    , m_state(api, sharedPageState())
{
    setObjectName(u"schedulerManagementPage"_qs);
    connect(&m_state, &SchedulerManagementState::jobTypesLoaded, this, [this] { refreshView(); });
    connect(&m_state, &SchedulerManagementState::runningChanged, this, [this] { refreshView(); });
    connect(&m_state, &SchedulerManagementState::loadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.loadError()); });
    connect(&m_state, &SchedulerManagementState::runEnded, this, [this](const QString &message, bool done) {
        if (done)
            core::AppToast::success(this, message);
        else
            core::ErrorDisplayHelper::showErrorMessage(this, message);
    });
}

SchedulerManagementPage::~SchedulerManagementPage() = default;

QString SchedulerManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageScheduler();
}

QStringList SchedulerManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

QList<AdminDataTableColumn> SchedulerManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    return {{.label = l.taskCode()},
            {.label = l.taskName()},
            {.label = l.taskDescription(), .width = 300},
            {.label = u"操作"_qs, .width = 130}};
}

QList<JobTypeInfo> SchedulerManagementPage::dataList() const
{
    return m_state.jobTypes();
}

QList<AdminCell> SchedulerManagementPage::buildDataRowCells(const JobTypeInfo &row)
{
    const QString description = systemDash(row.description);
    return {AdminCell::plain(systemDash(row.code)), AdminCell::plain(systemDash(row.name)),
            AdminCell::widget([description](QWidget *parent) -> QWidget * {
                auto *text = new core::ElidedLabel(description, 2, parent);
                text->setToolTip(core::plainToolTip(description));
                return text;
            }),
            AdminCell::widget([this, row](QWidget *parent) { return buildRunButton(row, parent); })};
}

QWidget *SchedulerManagementPage::buildActionButtons(const JobTypeInfo &, QWidget *parent)
{
    // The run button is a cell of its own.
    return new QWidget(parent);
}

QWidget *SchedulerManagementPage::buildRunButton(const JobTypeInfo &job, QWidget *parent)
{
    const bool running = m_state.isRunning(job);
    auto *button = new QPushButton(parent);
    button->setObjectName(u"schedulerRun_"_qs + job.code.value_or(QString()));
    button->setMinimumSize(100, 32);
    button->setCursor(Qt::PointingHandCursor);
    const QColor fill = running ? kSystemGrey : kSystemBlue;
    button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                          "padding: 0 12px; } QPushButton:disabled { color: #EEEEEE; }"_qs.arg(core::cssColor(fill)));
    if (running) {
        button->setEnabled(false);
        auto *line = new QHBoxLayout(button);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(6);
        auto *spinner = new core::ProgressSpinner(14, 2, button);
        spinner->setColor(Qt::white);
        line->addStretch(1);
        line->addWidget(spinner);
        auto *text = core::makeTextLabel(u"執行中..."_qs, button);
        core::setTextColour(text, Qt::white);
        line->addWidget(text);
        line->addStretch(1);
        button->setMinimumWidth(110);
    } else {
        button->setIcon(core::kitIcon(u"play_arrow"_qs, Qt::white, 16));
        button->setText(u"執行任務"_qs);
        button->setAccessibleName(u"執行任務"_qs);
        connect(button, &QPushButton::clicked, this, [this, job] { startRun(job); });
    }
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    button->setParent(box);
    line->addWidget(button);
    line->addStretch(1);
    return box;
}

QWidget *SchedulerManagementPage::buildCard(const JobTypeInfo &row, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"schedulerCard_"_qs + row.code.value_or(QString()), parent, &column);
    const QString title = row.name && !row.name->isEmpty() ? *row.name : systemDash(row.code);
    column->setSpacing(6);
    column->addWidget(systemBoldText(title, 16, card));
    QLabel *description = systemText(systemDash(row.description), core::UIText::bodyMedium(card), card, kSystemGrey);
    description->setWordWrap(true);
    column->addWidget(description);
    auto *line = new QHBoxLayout();
    QLabel *code = systemText(u"代碼: "_qs + systemDash(row.code), core::UIText::bodySmall(card), card);
    QFont font = code->font();
    font.setPixelSize(12);
    code->setFont(font);
    line->addWidget(code, 1);
    line->addWidget(buildRunButton(row, card));
    column->addLayout(line);
    return card;
}

QCoro::Task<> SchedulerManagementPage::onRefresh()
{
    return m_state.load();
}

void SchedulerManagementPage::startRun(const JobTypeInfo &job)
{
    if (!job.code)
        return;
    m_actions.launch(executeJob(job), u"SchedulerManagementPage.executeJob"_qs);
}

QCoro::Task<> SchedulerManagementPage::executeJob(JobTypeInfo job)
{
    if (m_state.isRunning(job))
        co_return;
    AdminConfirmSettings confirm{
        .context = this,
        .title = l10n::catalogue().confirmExecution(),
        .message = u"確定要執行任務「"_qs + jobLabel(job) + u"」嗎？"_qs,
        .confirmText = u"確認"_qs,
        .cancelText = u"取消"_qs,
    };
    QCoro::Task<bool> asked = showAdminConfirmDialog(std::move(confirm));
    const bool yes = co_await m_actions.guard(std::move(asked));
    if (!yes)
        co_return;
    // Refused by the state when it started meanwhile; what it says comes through its signal.
    co_await m_actions.guard(m_state.run(std::move(job)));
}

} // namespace porlu::features::admin

#include "moc_scheduler_management_page.cpp"
