#pragma once

#include "features/admin/framework/admin_form_refusal.h"

#include "porlu/api/model/activity_dto.h"

#include <QCoroTask>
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

namespace porlu::features::admin {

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

} // namespace porlu::features::admin
