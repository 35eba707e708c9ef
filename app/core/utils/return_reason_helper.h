#pragma once

#include "app_localizations.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace porlu::core {

// The five return reasons as the wire carries them, shaped like the REST client's generated vocabularies
// (value(), wireText(), fromWireText(), values()), so that the generated ReturnRequestParamReasonEnum and
// OrderReturnRecordReasonEnum replace these by a using-declaration once the orders API declares them.
// The tag keeps the request's and the record's reasons apart as types.
template<typename Tag>
class ReturnReasonVocabulary
{
public:
    enum Value : quint16 {
        NOT_AS_DESCRIBED,
        DAMAGED_OR_DEFECTIVE,
        WRONG_OR_MISSING_ITEM,
        NOT_DELIVERED_OR_UNCLAIMABLE,
        OTHER,
        unknown_default_open_api,
    };

    constexpr ReturnReasonVocabulary() = default;
    constexpr ReturnReasonVocabulary(Value value)
        : m_value(value)
    {} // NOLINT(google-explicit-constructor)
    constexpr Value value() const { return m_value; }
    QString wireText() const { return texts()[m_value].toString(); }
    QString toString() const { return wireText(); }
    size_t hashCode() const { return size_t(m_value) + 1; }
    static std::optional<ReturnReasonVocabulary> fromWireText(QStringView text)
    {
        for (int i = 0; i <= unknown_default_open_api; ++i)
            if (texts()[i] == text)
                return ReturnReasonVocabulary(Value(i));
        return std::nullopt;
    }
    static const QList<ReturnReasonVocabulary> &values()
    {
        static const QList<ReturnReasonVocabulary> all = {
            NOT_AS_DESCRIBED,        DAMAGED_OR_DEFECTIVE, WRONG_OR_MISSING_ITEM, NOT_DELIVERED_OR_UNCLAIMABLE, OTHER,
            unknown_default_open_api};
        return all;
    }
    friend constexpr bool operator==(ReturnReasonVocabulary, ReturnReasonVocabulary) = default;

private:
    static const QStringView *texts()
    {
        static constexpr QStringView all[] = {u"NOT_AS_DESCRIBED",
                                              u"DAMAGED_OR_DEFECTIVE",
                                              u"WRONG_OR_MISSING_ITEM",
                                              u"NOT_DELIVERED_OR_UNCLAIMABLE",
                                              u"OTHER",
                                              u"unknown_default_open_api"};
        return all;
    }

    Value m_value = unknown_default_open_api;
};

using ReturnRequestParamReasonEnum = ReturnReasonVocabulary<struct ReturnRequestParamReasonTag>;
using OrderReturnRecordReasonEnum = ReturnReasonVocabulary<struct OrderReturnRecordReasonTag>;

// The reasons a buyer can give for a return and their texts.
class ReturnReasonHelper
{
public:
    // The reasons offered in the return-request form, in the form's order.
    static QList<ReturnRequestParamReasonEnum> getAvailableReasons();
    // The request form's text; any value without a text of its own shows the "other reason" text.
    static QString getLocalizedReasonText(const l10n::AppLocalizations &l10n, ReturnRequestParamReasonEnum reason);
    // The text of a stored return record; none and unknown values show "Unknown reason".
    static QString getLocalizedReturnReasonText(const l10n::AppLocalizations &l10n,
                                                std::optional<OrderReturnRecordReasonEnum> reason);
};

} // namespace porlu::core
