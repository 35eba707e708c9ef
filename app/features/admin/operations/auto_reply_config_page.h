#pragma once

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/operations/auto_reply_config_dialog.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/auto_reply_config.h"
#include "porlu/api/model/auto_reply_stats.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class AutoReplyService;
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminDataView;
class AdminPageBase;
class AdminPageState;
class AdminStatCard;

struct AutoReplyConfigServices {
    core::AutoReplyService &service;
    AutoReplyClock now; // empty: the local clock
};

// The assistant's auto-reply rules, 20 to a page from page 0: three figures, the actions, the rules and a
// pager from two pages on.
class AutoReplyConfigPage : public QWidget
{
    Q_OBJECT

public:
    AutoReplyConfigPage(AutoReplyConfigServices services, QWidget *parent = nullptr);
    ~AutoReplyConfigPage() override;

    const QList<api::AutoReplyConfig> &configurations() const { return m_configs; }
    const std::optional<api::AutoReplyStats> &statistics() const { return m_stats; }
    qint64 pageIndex() const { return m_pageIndex; }
    qint64 totalElements() const { return m_totalElements; }
    qint64 totalPages() const { return m_totalPages; }
    bool isLoading() const;
    AdminPageBase *frame() const { return m_frame; }
    AdminDataView *dataView() const { return m_view; }
    QWidget *statisticsRow() const { return m_statistics; }
    QList<AdminStatCard *> statCards() const;
    QWidget *pager() const { return m_pager; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageText; }
    QDialog *openDialog() const { return m_dialog; }
    static QString pageText(qint64 pageIndex, qint64 totalPages);

    QCoro::Task<> loadData();
    QCoro::Task<> loadStats();
    void previousPage();
    void nextPage();
    void createConfig();
    void editConfig(const api::AutoReplyConfig &config);
    void toggleConfig(const api::AutoReplyConfig &config);
    void deleteConfig(const api::AutoReplyConfig &config);
    void resetStats();

private:
    QCoro::Task<> runCreate();
    QCoro::Task<> runEdit(api::AutoReplyConfig config);
    QCoro::Task<> runToggle(api::AutoReplyConfig config);
    QCoro::Task<> runDelete(api::AutoReplyConfig config);
    QCoro::Task<> runReset();
    // Saves a rule the dialog gives; its failure keeps the dialog open.
    using AutoReplySave = std::function<QCoro::Task<>(api::AutoReplyConfig record)>;
    // The dialog's record once saved, or none when it was dismissed.
    QCoro::Task<std::optional<api::AutoReplyConfig>> askForRecord(std::optional<api::AutoReplyConfig> config,
                                                                  AutoReplySave save);
    QCoro::Task<> sendCreate(api::AutoReplyConfig record);
    QCoro::Task<> sendEdit(qint64 id, api::AutoReplyConfig record);
    QList<AdminCell> buildDataRowCells(const api::AutoReplyConfig &config, bool loading);
    QWidget *buildCard(const api::AutoReplyConfig &config, bool loading, QWidget *parent);
    QWidget *buildActionButtons(const api::AutoReplyConfig &config, bool loading, QWidget *parent);
    void showStatistics();
    void showRows();
    void showPager();
    void launchLoad(const QString &context);

    AutoReplyConfigServices m_services;
    core::Logger &m_logger;
    std::shared_ptr<AdminPageState> m_state;
    AdminListLoad m_load;
    core::CoroutineScope m_statsScope;
    core::CoroutineScope m_actions;

    QList<api::AutoReplyConfig> m_configs;
    std::optional<api::AutoReplyStats> m_stats;
    qint64 m_pageIndex = 0;
    qint64 m_totalElements = 0;
    qint64 m_totalPages = 0;

    AdminPageBase *m_frame = nullptr;
    QWidget *m_statistics = nullptr;
    AdminDataView *m_view = nullptr;
    QWidget *m_pager = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_pageText = nullptr;
    QList<QPushButton *> m_actionButtons;
    QPointer<QDialog> m_dialog;
};

} // namespace porlu::features::admin
