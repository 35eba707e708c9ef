#pragma once

#include "porlu/api/model/interest_record_dto.h"
#include "porlu/api/model/interest_record_search_param.h"
#include "porlu/api/wire_values.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::features::admin {

// One interest payout as the page shows it.
struct InterestRecord {
    std::optional<QString> id;
    std::optional<qint64> userId;
    std::optional<QString> stakingId;
    std::optional<api::Number> amount;
    QString currency = u"USDT"_qs;
    std::optional<api::WireDateTime> distributionDate;
    std::optional<api::WireDateTime> createdAt;
    std::optional<QString> username;

    static InterestRecord fromInterestRecordDTO(const api::InterestRecordDTO &dto);
    friend bool operator==(const InterestRecord &, const InterestRecord &) = default;
};

struct InterestRecordQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString userId;
    QString stakingId;
};

// What the interest records page knows and does apart from its widgets: the query form, the rows shown, the
// search it sends and the statistics over the rows.
class AdminInterestRecordsState
{
public:
    InterestRecordQueryForm &form() { return m_form; }
    const InterestRecordQueryForm &form() const { return m_form; }
    const QList<InterestRecord> &rows() const { return m_rows; }

    // The body of the search as it would be sent now.
    api::InterestRecordSearchParam searchParam() const;
    // The total paid out and the number of records.
    QStringList statisticTexts() const;
    // "0.00" for none, else "#,##0.00".
    static QString amountText(const std::optional<api::Number> &value);

    // The records of a server page replace those shown.
    void showRecords(const QList<api::InterestRecordDTO> &records);
    // Clear empties the query form.
    void clearForm() { m_form = InterestRecordQueryForm(); }

private:
    InterestRecordQueryForm m_form;
    QList<InterestRecord> m_rows;
};

} // namespace porlu::features::admin
