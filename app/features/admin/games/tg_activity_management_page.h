#pragma once

#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/plain_text.h"

#include "porlu/api/model/activity_dto.h"
#include "porlu/api/model/activity_stat_dto.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QList>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace porlu::api {
class TGApi;
}

namespace porlu::features::admin {

class TextInputField;

// What the activity form closes with.
struct TGActivityFormResult {
    QString name;
    std::optional<qint64> groupId;
    QDateTime startTime;
    QDateTime endTime;
    api::Number betAmount;
    std::optional<QString> status;
    std::optional<QString> gameType;
    std::optional<QString> handicapType;
};

// "PENDING", "RUNNING" or "FINISHED" for the texts the activity vocabulary knows under any name; none otherwise.
std::optional<QString> tgNormalizeActivityStatus(const std::optional<QString> &status);
// Whether an activity with this status can no longer be ended.
bool tgIsFinishedStatus(const std::optional<QString> &status);

// An activity's status as a coloured pill.
class ActivityStatusChip : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit ActivityStatusChip(const std::optional<QString> &status, QWidget *parent = nullptr);
    static QString textFor(const std::optional<QString> &status);
    static QColor colourFor(const std::optional<QString> &status);
};

// Creates an activity (no activity given) or edits one. Validates when saving; invalid input keeps it open.
class TGActivityFormDialog : public QDialog
{
    Q_OBJECT

public:
    TGActivityFormDialog(std::optional<api::ActivityDTO> activity, std::function<QDateTime()> now,
                         QWidget *parent = nullptr);

    bool isEdit() const { return m_activity.has_value(); }
    const std::optional<TGActivityFormResult> &result() const { return m_result; }
    std::optional<QDateTime> startTime() const { return m_start; }
    std::optional<QDateTime> endTime() const { return m_end; }
    void setStartTime(const QDateTime &value);
    void setEndTime(const QDateTime &value);
    void setQuickDuration(int seconds);
    using Save = std::function<QCoro::Task<>(TGActivityFormResult result)>;
    // Validates and, when everything reads, saves through the action set by setSave (else closes with the
    // result).
    void submit();
    // Saves while the dialog shows: success closes it with the result; a refusal keeps it open with what was
    // typed and says why in its message line.
    void setSave(Save save);

private:
    QLabel *errorLabel(const QString &name);
    void chooseStatus(int index);

    std::optional<api::ActivityDTO> m_activity;
    std::function<QDateTime()> m_now;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    std::optional<QString> m_status;
    std::optional<QString> m_gameType;
    std::optional<QString> m_handicapType;
    std::optional<TGActivityFormResult> m_result;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_groupId = nullptr;
    QLineEdit *m_betAmount = nullptr;
    QDateTimeEdit *m_startEdit = nullptr;
    QDateTimeEdit *m_endEdit = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_betError = nullptr;
    QLabel *m_startError = nullptr;
    QLabel *m_endError = nullptr;
    QLabel *m_formMessage = nullptr;
    QComboBox *m_statusList = nullptr;
    QComboBox *m_gameList = nullptr;
    QComboBox *m_handicapList = nullptr;
    QList<QAbstractButton *> m_buttons;
    AdminFormSubmitter *m_submitter = nullptr;
};

// The current Telegram group game activity: its statistics, the activity itself, create, edit and end.
class TGActivityManagementPage : public BaseManagementPage<api::ActivityDTO>
{
    Q_OBJECT

public:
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
    QPointer<TextInputField> m_groupField;
};

} // namespace porlu::features::admin
