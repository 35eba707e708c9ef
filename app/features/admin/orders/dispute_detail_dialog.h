#pragma once

#include "porlu/api/model/dispute.h"
#include "porlu/api/model/dispute_query_result.h"
#include "porlu/api/model/order.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::features::admin {

struct DisputeDetailTexts {
    std::function<QString(const std::optional<api::DisputeStatusEnum> &)> statusText;
    std::function<QString(const std::optional<api::DisputeOutcomeEnum> &)> outcomeText;
    std::function<QString(const std::optional<api::OrderStatusEnum> &)> orderStatusText;
    std::function<QString(const std::optional<api::WireDateTime> &)> dateText;
    std::function<bool(const api::Dispute &)> canJudge;
    std::function<void(const api::Dispute &)> judge;
};

class DisputeDetailDialog : public QDialog
{
    Q_OBJECT

public:
    DisputeDetailDialog(api::DisputeQueryResult detail, api::Dispute row, DisputeDetailTexts texts,
                        QWidget *parent = nullptr);

    QPushButton *judgeButton() const { return m_judge; }
    // The value of a row by its label, for the tests; empty when the dialog has no such row.
    QString rowValue(const QString &label) const;

private:
    QPushButton *m_judge = nullptr;
    QHash<QString, QLabel *> m_values;
};

} // namespace porlu::features::admin
