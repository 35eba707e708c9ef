#include "features/admin/operations/auto_reply_config_page.h"

#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/operations_widgets.h"

#include "core/async/attempt.h"
#include "core/services/auto_reply_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

QCoro::Task<> autoReplyNothingSent()
{
    co_return;
}

} // namespace

AutoReplyConfigPage::AutoReplyConfigPage(AutoReplyConfigServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_logger(LoggerConfig::getLogger(u"AutoReplyConfigPage"_qs))
    , m_state(std::make_shared<AdminPageState>())
    , m_load(this, m_state, u"載入配置失敗: "_qs)
{
    setObjectName(u"autoReplyConfigPage"_qs);
    const auto &l = l10n::catalogue();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_statistics = new QWidget(body);
    m_statistics->setObjectName(u"autoReplyStatistics"_qs);
    column->addWidget(m_statistics);

    auto *bar = new QWidget(body);
    bar->setObjectName(u"autoReplyActionBar"_qs);
    // Wraps on narrow windows rather than widening the page.
    auto *barLine = new FlowLayout(bar, 8, 8, false);
    barLine->setContentsMargins(16, 8, 16, 0);
    QPushButton *add = operationsToolbarButton(u"autoReplyAddButton"_qs, l.addConfig(), u"add"_qs, l.addConfig(), true,
                                               bar, QColor(kOperationsGreen));
    QPushButton *refresh =
        operationsToolbarButton(u"autoReplyRefreshButton"_qs, u"刷新"_qs, u"refresh"_qs, u"刷新"_qs, false, bar);
    QPushButton *refreshStats = operationsToolbarButton(u"autoReplyRefreshStatsButton"_qs, l.refreshStats(),
                                                        u"analytics"_qs, l.refreshStats(), false, bar);
    QPushButton *reset = operationsToolbarButton(u"autoReplyResetStatsButton"_qs, l.resetStats(), u"restart_alt"_qs,
                                                 l.resetStats(), true, bar, QColor(kOperationsOrange));
    m_actionButtons = {add, refresh, refreshStats, reset};
    for (QPushButton *button : std::as_const(m_actionButtons))
        barLine->addWidget(button);
    connect(add, &QPushButton::clicked, this, &AutoReplyConfigPage::createConfig);
    connect(refresh, &QPushButton::clicked, this, [this] { launchLoad(u"AutoReplyConfigPage.refresh"_qs); });
    connect(refreshStats, &QPushButton::clicked, this,
            [this] { m_statsScope.launch(loadStats(), u"AutoReplyConfigPage.loadStats"_qs); });
    connect(reset, &QPushButton::clicked, this, &AutoReplyConfigPage::resetStats);
    column->addWidget(bar);

    auto *list = new QWidget(body);
    auto *listLine = new QVBoxLayout(list);
    listLine->setContentsMargins(16, 16, 16, 16);
    m_view = new AdminDataView(list);
    m_view->setObjectName(u"autoReplyDataView"_qs);
    m_view->setColumns({
        AdminDataTableColumn{.label = u"ID"_qs, .width = 80, .fieldKey = u"id"_qs},
        AdminDataTableColumn{.label = l.configName(), .width = 150, .fieldKey = u"name"_qs},
        AdminDataTableColumn{.label = l.keyword(), .width = 150, .fieldKey = u"keyword"_qs},
        AdminDataTableColumn{.label = u"回覆內容"_qs, .width = 200, .fieldKey = u"replyContent"_qs},
        AdminDataTableColumn{.label = l.priority(), .width = 100, .fieldKey = u"priority"_qs},
        AdminDataTableColumn{.label = u"狀態"_qs, .width = 100, .fieldKey = u"enabled"_qs},
        AdminDataTableColumn{.label = l.hits(), .width = 100, .fieldKey = u"hitCount"_qs},
        AdminDataTableColumn{.label = u"操作"_qs, .width = 150, .fieldKey = u"actions"_qs},
    });
    m_view->setEmptyMessage(u"暫無自動回覆配置"_qs);
    m_view->setRefreshAction([this] { return loadData(); });
    listLine->addWidget(m_view);
    column->addWidget(list, 1);

    m_pager = new QWidget(body);
    m_pager->setObjectName(u"autoReplyPager"_qs);
    auto *pagerLine = new QHBoxLayout(m_pager);
    pagerLine->setContentsMargins(16, 0, 16, 16);
    pagerLine->addStretch(1);
    const QColor ink = palette().color(QPalette::WindowText);
    m_previous = operationsIconButton(u"autoReplyPreviousPage"_qs, u"chevron_left"_qs, ink, u"上一步"_qs, m_pager);
    m_pageText = operationsText(QString(), m_pager);
    m_pageText->setObjectName(u"autoReplyPageText"_qs);
    m_pageText->setWordWrap(false);
    m_next = operationsIconButton(u"autoReplyNextPage"_qs, u"chevron_right"_qs, ink, u"下一步"_qs, m_pager);
    pagerLine->addWidget(m_previous);
    pagerLine->addWidget(m_pageText);
    pagerLine->addWidget(m_next);
    pagerLine->addStretch(1);
    connect(m_previous, &QToolButton::clicked, this, &AutoReplyConfigPage::previousPage);
    connect(m_next, &QToolButton::clicked, this, &AutoReplyConfigPage::nextPage);
    column->addWidget(m_pager);

    m_frame = new AdminPageBase(l.adminPageAutoReply(), body, {}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    connect(m_state.get(), &AdminPageState::changed, this, &AutoReplyConfigPage::showRows);
    showStatistics();
    showRows();
    showPager();

    launchLoad(u"AutoReplyConfigPage.load"_qs);
    m_statsScope.launch(loadStats(), u"AutoReplyConfigPage.loadStats"_qs);
}

AutoReplyConfigPage::~AutoReplyConfigPage()
{
    // A load ending with the page clears its flag; nothing of the page may follow that any more.
    m_state->disconnect(this);
}

bool AutoReplyConfigPage::isLoading() const
{
    return m_state->isLoading();
}

QList<AdminStatCard *> AutoReplyConfigPage::statCards() const
{
    return m_statistics->findChildren<AdminStatCard *>();
}

QString AutoReplyConfigPage::pageText(qint64 pageIndex, qint64 totalPages)
{
    return u"第 "_qs + QString::number(pageIndex + 1) + u" 頁，共 "_qs + QString::number(totalPages) + u" 頁"_qs;
}

void AutoReplyConfigPage::launchLoad(const QString &context)
{
    m_load.launch(loadData(), context);
}

QCoro::Task<> AutoReplyConfigPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const qint64 page = m_pageIndex;
    // This page never filters by keyword.
    std::optional<QString> keyword;
    auto reply = co_await m_load.awaitQuietly(m_services.service.searchConfigs(std::move(keyword), page));
    if (!reply) {
        m_logger.severe(u"Failed to load auto reply configs: "_qs + reply.describeForLog());
        m_load.showFailure(reply.failure());
        co_return;
    }
    // No body: what shows stays.
    if (!*reply)
        co_return;
    const api::PageAutoReplyConfig &answer = **reply;
    m_configs = answer.content;
    m_totalElements = answer.totalElements.value_or(0);
    m_totalPages = answer.totalPages.value_or(0);
    showRows();
    showStatistics();
    showPager();
}

QCoro::Task<> AutoReplyConfigPage::loadStats()
{
    m_statsScope.restart();
    auto reply = co_await m_statsScope.guard(attempt(m_services.service.getStats()));
    if (!reply) {
        m_logger.warning(u"Failed to load auto reply stats: "_qs + reply.describeForLog());
        co_return;
    }
    m_stats = *reply;
    showStatistics();
}

void AutoReplyConfigPage::showStatistics()
{
    const auto &l = l10n::catalogue();
    delete m_statistics->layout();
    for (QWidget *old : m_statistics->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    m_statistics->setVisible(m_stats.has_value());
    if (!m_stats)
        return;
    auto *row = new QHBoxLayout(m_statistics);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(16);
    qint64 enabled = 0;
    for (const api::AutoReplyConfig &config : std::as_const(m_configs))
        enabled += config.enabled ? 1 : 0;
    const bool dark = kitIsDark(this);
    const auto card = [&](const char *name, const QString &icon, const QString &title, qint64 value, QRgb colour) {
        auto *made = new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(value), QColor(colour),
                                       dark, m_statistics);
        made->setObjectName(QString::fromLatin1(name));
        // The three share the row's width.
        made->setMinimumWidth(0);
        made->setMaximumWidth(QWIDGETSIZE_MAX);
        row->addWidget(made, 1);
    };
    card("autoReplyStatTotal", u"rule"_qs, l.totalConfigs(), m_totalElements, kOperationsBlue);
    // Counted over the rows on screen beside the server's total: the title says so.
    card("autoReplyStatEnabled", u"check_circle"_qs, l.adminStatOnThisPage(l.enableConfig()), enabled,
         kOperationsGreen);
    card("autoReplyStatHits", u"analytics"_qs, l.totalHits(), m_stats->totalHitCount.value_or(0), kOperationsOrange);
}

void AutoReplyConfigPage::showRows()
{
    const bool loading = isLoading();
    std::vector<AdminTableRow> rows;
    rows.reserve(size_t(m_configs.size()));
    for (const api::AutoReplyConfig &config : std::as_const(m_configs))
        rows.push_back(AdminTableRow{buildDataRowCells(config, loading)});
    m_view->setRows(std::move(rows), [this, loading](int row, QWidget *parent) -> QWidget * {
        return row >= 0 && row < m_configs.size() ? buildCard(m_configs[row], loading, parent) : nullptr;
    });
    m_view->setLoading(loading);
    for (QPushButton *button : std::as_const(m_actionButtons))
        button->setEnabled(!loading);
}

void AutoReplyConfigPage::showPager()
{
    m_pager->setVisible(m_totalPages > 1);
    m_pageText->setText(pageText(m_pageIndex, m_totalPages));
    m_previous->setEnabled(m_pageIndex >= 1);
    m_next->setEnabled(m_pageIndex < m_totalPages - 1);
}

QList<AdminCell> AutoReplyConfigPage::buildDataRowCells(const api::AutoReplyConfig &config, bool loading)
{
    return {AdminCell::plain(QString::number(config.id)),
            AdminCell::plain(config.name),
            AdminCell::plain(config.keyword),
            AdminCell::plain(config.replyContent),
            AdminCell::plain(QString::number(config.priority)),
            AdminCell::chip(config.enabled ? u"啟用"_qs : u"停用"_qs,
                            QColor(config.enabled ? kOperationsGreen : kOperationsRed)),
            AdminCell::plain(QString::number(config.hitCount)),
            AdminCell::widget(
                [this, config, loading](QWidget *parent) { return buildActionButtons(config, loading, parent); })};
}

QWidget *AutoReplyConfigPage::buildActionButtons(const api::AutoReplyConfig &config, bool loading, QWidget *parent)
{
    const QString key = QString::number(config.id);
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"autoReplyActions_"_qs + key);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QToolButton *toggle = operationsIconButton(
        u"autoReplyToggle_"_qs + key, config.enabled ? u"toggle_on"_qs : u"toggle_off"_qs,
        QColor(config.enabled ? kOperationsGreen : kOperationsGrey), config.enabled ? u"停用"_qs : u"啟用"_qs, bar);
    toggle->setEnabled(!loading);
    QToolButton *edit = operationsIconButton(u"autoReplyEdit_"_qs + key, u"edit"_qs,
                                             parent->palette().color(QPalette::WindowText), u"編輯"_qs, bar);
    edit->setIconSize(QSize(18, 18));
    QToolButton *remove =
        operationsIconButton(u"autoReplyDelete_"_qs + key, u"delete"_qs, QColor(kOperationsRed), u"刪除"_qs, bar);
    for (QToolButton *button : {toggle, edit, remove})
        line->addWidget(button);
    connect(toggle, &QToolButton::clicked, this, [this, config] { toggleConfig(config); });
    connect(edit, &QToolButton::clicked, this, [this, config] { editConfig(config); });
    connect(remove, &QToolButton::clicked, this, [this, config] { deleteConfig(config); });
    return bar;
}

QWidget *AutoReplyConfigPage::buildCard(const api::AutoReplyConfig &config, bool loading, QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(config.enabled ? u"rule"_qs : u"rule_outlined"_qs, 28,
                                  QColor(config.enabled ? kOperationsGreen : kOperationsGrey), content),
                    0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(operationsText(config.name, content, true));
    texts->addWidget(operationsText(u"關鍵詞: "_qs + config.keyword, content));
    texts->addWidget(operationsLines(config.replyContent, 2, content));
    auto *meta = new QHBoxLayout;
    meta->setSpacing(12);
    meta->addWidget(operationsText(u"優先級: "_qs + QString::number(config.priority), content, false, true));
    meta->addWidget(operationsText(u"命中: "_qs + QString::number(config.hitCount), content, false, true));
    const QColor tone(config.enabled ? kOperationsGreen : kOperationsRed);
    QLabel *chip = operationsChip(config.enabled ? u"啟用"_qs : u"停用"_qs, tone, withOpacity(tone, 0.12), 10, content);
    chip->setObjectName(u"autoReplyCardStatus"_qs);
    meta->addWidget(chip);
    meta->addStretch(1);
    texts->addLayout(meta);
    line->addLayout(texts, 1);
    line->addWidget(buildActionButtons(config, loading, content), 0, Qt::AlignVCenter);
    return operationsCard(u"autoReplyCard_"_qs + QString::number(config.id), content, parent);
}

void AutoReplyConfigPage::previousPage()
{
    if (m_pageIndex < 1)
        return;
    --m_pageIndex;
    showPager();
    launchLoad(u"AutoReplyConfigPage.previousPage"_qs);
}

void AutoReplyConfigPage::nextPage()
{
    if (m_pageIndex >= m_totalPages - 1)
        return;
    ++m_pageIndex;
    showPager();
    launchLoad(u"AutoReplyConfigPage.nextPage"_qs);
}

QCoro::Task<std::optional<api::AutoReplyConfig>> AutoReplyConfigPage::askForRecord(
    std::optional<api::AutoReplyConfig> config, AutoReplySave save)
{
    QPointer<AutoReplyConfigDialog> dialog = new AutoReplyConfigDialog(this, std::move(config), m_services.now);
    m_dialog = dialog.data();
    // Saved while the dialog shows: a refusal keeps it open with what was typed.
    AutoReplyConfigDialog *shown = dialog.data();
    dialog->setApply([shown, save]() { return save(*shown->record()); });
    const bool accepted = co_await m_actions.guard(runOperationsDialog(dialog));
    std::optional<api::AutoReplyConfig> record = accepted && dialog ? dialog->record() : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    co_return record;
}

void AutoReplyConfigPage::createConfig()
{
    m_actions.launch(runCreate(), u"AutoReplyConfigPage.create"_qs);
}

QCoro::Task<> AutoReplyConfigPage::runCreate()
{
    QPointer<AutoReplyConfigPage> self(this);
    AutoReplySave save = [self](api::AutoReplyConfig record) -> QCoro::Task<> {
        if (!self)
            return autoReplyNothingSent();
        return self->sendCreate(std::move(record));
    };
    std::optional<api::AutoReplyConfig> fresh;
    co_await askForRecord(std::move(fresh), std::move(save));
}

QCoro::Task<> AutoReplyConfigPage::sendCreate(api::AutoReplyConfig record)
{
    auto outcome = co_await m_actions.guard(attempt(m_services.service.createConfig(std::move(record))));
    if (!outcome)
        throw FormRefusal(outcome.failure(), adminFailureText(u"創建失敗: "_qs, outcome.failure()));
    AppToast::success(this, l10n::catalogue().configCreatedSuccessfully());
    co_await m_actions.guard(settleQuietly(loadData()));
}

void AutoReplyConfigPage::editConfig(const api::AutoReplyConfig &config)
{
    m_actions.launch(runEdit(config), u"AutoReplyConfigPage.edit"_qs);
}

QCoro::Task<> AutoReplyConfigPage::runEdit(api::AutoReplyConfig config)
{
    QPointer<AutoReplyConfigPage> self(this);
    const auto id = config.id;
    AutoReplySave save = [self, id](api::AutoReplyConfig record) -> QCoro::Task<> {
        if (!self)
            return autoReplyNothingSent();
        return self->sendEdit(id, std::move(record));
    };
    std::optional<api::AutoReplyConfig> edited = config;
    co_await askForRecord(std::move(edited), std::move(save));
}

QCoro::Task<> AutoReplyConfigPage::sendEdit(qint64 id, api::AutoReplyConfig record)
{
    auto outcome = co_await m_actions.guard(attempt(m_services.service.updateConfig(id, std::move(record))));
    if (!outcome)
        throw FormRefusal(outcome.failure(), adminFailureText(u"更新失敗: "_qs, outcome.failure()));
    AppToast::success(this, l10n::catalogue().configUpdatedSuccessfully());
    co_await m_actions.guard(settleQuietly(loadData()));
}

void AutoReplyConfigPage::toggleConfig(const api::AutoReplyConfig &config)
{
    m_actions.launch(runToggle(config), u"AutoReplyConfigPage.toggle"_qs);
}

QCoro::Task<> AutoReplyConfigPage::runToggle(api::AutoReplyConfig config)
{
    const bool wanted = !config.enabled;
    auto outcome = co_await m_actions.guard(attempt(m_services.service.toggleConfig(config.id, wanted)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"操作失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, u"配置已"_qs + (config.enabled ? u"停用"_qs : u"啟用"_qs));
    co_await m_actions.guard(settleQuietly(loadData()));
}

void AutoReplyConfigPage::deleteConfig(const api::AutoReplyConfig &config)
{
    m_actions.launch(runDelete(config), u"AutoReplyConfigPage.delete"_qs);
}

QCoro::Task<> AutoReplyConfigPage::runDelete(api::AutoReplyConfig config)
{
    OperationsConfirm ask{.context = this,
                          .title = u"確認刪除"_qs,
                          .message = u"確定要刪除配置 \""_qs + config.name + u"\" 嗎？"_qs,
                          .confirmText = u"確認刪除"_qs,
                          .confirmColour = QColor(kOperationsRed)};
    const bool agreed = co_await m_actions.guard(confirmOperation(std::move(ask)));
    if (!agreed)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_services.service.deleteConfig(config.id)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"刪除失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, l10n::catalogue().configDeletedSuccessfully());
    co_await m_actions.guard(settleQuietly(loadData()));
}

void AutoReplyConfigPage::resetStats()
{
    m_actions.launch(runReset(), u"AutoReplyConfigPage.reset"_qs);
}

QCoro::Task<> AutoReplyConfigPage::runReset()
{
    const auto &l = l10n::catalogue();
    OperationsConfirm ask{.context = this,
                          .title = l.resetStats(),
                          .message = l.resetAllStatsThisAction(),
                          .confirmText = u"確認重置"_qs,
                          .confirmColour = QColor(kOperationsOrange)};
    const bool agreed = co_await m_actions.guard(confirmOperation(std::move(ask)));
    if (!agreed)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_services.service.resetStats()));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"重置失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, l.statsReset());
    co_await m_actions.guard(settleQuietly(loadStats()));
    co_await m_actions.guard(settleQuietly(loadData()));
}

} // namespace porlu::features::admin

#include "moc_auto_reply_config_page.cpp"
