/*
 * Declares an admin page built around one optional activity and one optional statistics record, on
 * top of the list-based BaseManagementPage. The API client and the clock are both handed in by
 * whoever builds the page. The public actions return nothing, while loading, the form and the
 * sending steps are private coroutines. Loads and user actions have separate members, m_load and
 * m_actions, as on the paytable page.
 */
#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/games/tg_activity_form_dialog.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/activity_dto.h"
#include "porlu/api/model/activity_stat_dto.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

namespace porlu::api {
class TGApi;
}

namespace porlu::features::admin {

class TextInputField;

// The current Telegram group game activity: its statistics, the activity itself, create, edit and end.
class TGActivityManagementPage : public BaseManagementPage<api::ActivityDTO>
{
    Q_OBJECT

public:
    // The page keeps api as a reference, so the client must outlive the page. An omitted now is an
    // empty std::function, which throws std::bad_function_call when it is called without a check.
    explicit TGActivityManagementPage(const api::TGApi &api, QWidget *parent = nullptr,
                                      std::shared_ptr<AdminPageState> state = nullptr,
                                      std::function<QDateTime()> now = {});
    ~TGActivityManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> actionButtonBar(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;
    QList<api::ActivityDTO> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::ActivityDTO &row) override;
    QWidget *buildCard(const api::ActivityDTO &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::ActivityDTO &row, QWidget *parent) override;

    // This hands out a reference to the member: a caller that keeps it sees later changes and must
    // not use it once the page is gone.
    const std::optional<api::ActivityDTO> &activity() const { return m_activity; }
    const std::optional<api::ActivityStatDTO> &statistics() const { return m_statistics; }
    void createActivity();
    void editActivity(const api::ActivityDTO &row);
    void finishActivity(const api::ActivityDTO &row);
    void viewStatistics(const api::ActivityDTO &row);

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();
    QCoro::Task<> runCreate();
    // The row is taken by value because a coroutine can still be suspended after the caller's row
    // is gone.
    QCoro::Task<> runEdit(api::ActivityDTO row);
    QCoro::Task<> runFinish(api::ActivityDTO row);
    QCoro::Task<> runStatistics(api::ActivityDTO row);
    QCoro::Task<std::optional<TGActivityFormResult>> openForm(std::optional<api::ActivityDTO> activity,
                                                              TGActivityFormDialog::Save save);
    QCoro::Task<> sendCreate(TGActivityFormResult result);
    QCoro::Task<> sendEdit(qint64 id, TGActivityFormResult result);
    QDateTime now() const;

    const api::TGApi &m_api;
    std::function<QDateTime()> m_now;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    std::optional<api::ActivityDTO> m_activity;
    std::optional<api::ActivityStatDTO> m_statistics;
    std::optional<QString> m_groupId;
    // QPointer becomes null when the field widget is deleted, so test it before each use.
    QPointer<TextInputField> m_groupField;
};

} // namespace porlu::features::admin
