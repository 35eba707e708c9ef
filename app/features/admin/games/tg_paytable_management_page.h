#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/paytable_dto.h"

#include <optional>

namespace porlu::api {
class TGApi;
}

namespace porlu::features::admin {

// The payout rules of one game type and handicap type: load, edit one rule, re-send the whole table.
class TGPaytableManagementPage : public BaseManagementPage<api::PaytableDTO>
{
    Q_OBJECT

public:
    explicit TGPaytableManagementPage(const api::TGApi &api, QWidget *parent = nullptr,
                                      std::shared_ptr<AdminPageState> state = nullptr);
    ~TGPaytableManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> actionButtonBar(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QList<api::PaytableDTO> dataList() const override { return m_rules; }
    QList<AdminCell> buildDataRowCells(const api::PaytableDTO &row) override;
    QWidget *buildCard(const api::PaytableDTO &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::PaytableDTO &row, QWidget *parent) override;

    static QStringList gameTypes();
    static QStringList handicapTypes();
    const QList<api::PaytableDTO> &rules() const { return m_rules; }
    // The pair the shown rules were loaded for; saves go there.
    const std::optional<std::pair<QString, QString>> &loadedPair() const { return m_loadedPair; }
    void chooseGameType(const QString &wire) { m_gameType = wire; }
    void chooseHandicapType(const QString &wire) { m_handicapType = wire; }
    void onSearch();
    void onClear();
    void editRule(const api::PaytableDTO &row);
    void batchUpdate();

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();
    QCoro::Task<> runEdit(api::PaytableDTO row);
    QCoro::Task<> runBatch();
    QCoro::Task<bool> save(bool announce);
    // Sends the rules on screen; a FormRefusal with the page's words when they are not written.
    QCoro::Task<> write();

    const api::TGApi &m_api;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::PaytableDTO> m_rules;
    std::optional<QString> m_gameType;
    std::optional<QString> m_handicapType;
    std::optional<std::pair<QString, QString>> m_loadedPair;
    int m_loadGeneration = 0;
};

} // namespace porlu::features::admin
