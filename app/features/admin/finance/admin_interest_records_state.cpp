/*
 * Turns the query form into search parameters and the server's records into display rows, and
 * works out the statistics from those rows. showRecords() replaces the rows that statisticTexts()
 * reads, so the figures cover the records held and not everything the server has.
 */
#include "features/admin/finance/admin_interest_records_state.h"

#include "features/admin/finance/wallet_display.h"
#include "features/admin/framework/admin_number_text.h"

#include "core/utils/decimal_amount.h"

namespace porlu::features::admin {

InterestRecord InterestRecord::fromInterestRecordDTO(const api::InterestRecordDTO &dto)
{
    InterestRecord record;
    // Without a transaction id the record's id stays unset. currency is not read from the DTO and
    // keeps the default of the struct.
    if (dto.transactionId)
        record.id = QString::number(*dto.transactionId);
    record.userId = dto.userId;
    record.stakingId = dto.stakingId;
    record.amount = dto.interestAmount;
    record.distributionDate = dto.settleDate;
    record.createdAt = dto.createdAt;
    record.username = dto.username;
    return record;
}

api::InterestRecordSearchParam AdminInterestRecordsState::searchParam() const
{
    api::InterestRecordSearchParam param;
    // The moment stays the same but is written in UTC: 08:00 at UTC+8 goes out as 00:00 UTC.
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(m_form.startDate->toUTC());
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(m_form.endDate->toUTC());
    bool ok = false;
    const qint64 user = m_form.userId.trimmed().toLongLong(&ok);
    // Only a whole number becomes a filter: " 42 " gives 42, while an empty text or "12a" leaves
    // the user out of the search and reports nothing.
    if (ok)
        param.userId = user;
    if (!m_form.stakingId.trimmed().isEmpty())
        param.stakingId = m_form.stakingId.trimmed();
    return param;
}

QStringList AdminInterestRecordsState::statisticTexts() const
{
    core::DecimalAmount total;
    // The rows are summed first and brought to two decimals once. Three amounts of 0.004 make
    // 0.012 and show as 0.01, not as three times 0.00.
    for (const InterestRecord &row : m_rows)
        total += core::DecimalAmount::from(row.amount);
    return {amountText(api::Number::parse(AdminNumberText::fixed(total, 2))), QString::number(m_rows.size())};
}

QString AdminInterestRecordsState::amountText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 2);
}

void AdminInterestRecordsState::showRecords(const QList<api::InterestRecordDTO> &records)
{
    QList<InterestRecord> rows;
    for (const api::InterestRecordDTO &dto : records)
        rows.append(InterestRecord::fromInterestRecordDTO(dto));
    m_rows = rows;
}

} // namespace porlu::features::admin
