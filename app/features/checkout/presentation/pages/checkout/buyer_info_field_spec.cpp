#include "features/checkout/presentation/pages/checkout/buyer_info_field_spec.h"

#include "porlu/api/json.h"

namespace porlu::features::checkout {

using api::Json;

namespace {

// Only the array, its objects and their members are read, so anything nested deeper is dropped while the
// text is read: a schema of any depth costs no more than its top levels.
bool keepShallow(int depth, Json::parse_event_t, Json &)
{
    return depth <= 2;
}

std::optional<QString> stringMember(const Json &object, const char *name)
{
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

QList<BuyerInfoFieldSpec> BuyerInfoFieldSpec::parseSchema(const std::optional<QString> &schema)
{
    if (!schema || schema->trimmed().isEmpty())
        return {};
    const std::string text = schema->toStdString();
    const Json parsed = Json::parse(text, keepShallow, false);
    if (!parsed.is_array())
        return {};
    QList<BuyerInfoFieldSpec> fields;
    for (const Json &element : parsed) {
        if (!element.is_object())
            continue;
        const std::optional<QString> key = stringMember(element, "key");
        if (!key || key->isEmpty())
            continue;
        BuyerInfoFieldSpec field;
        field.key = *key;
        const std::optional<QString> label = stringMember(element, "label");
        field.label = label && !label->isEmpty() ? *label : *key;
        const auto required = element.find("required");
        field.required = required != element.end() && required->is_boolean() && required->get<bool>();
        field.type = stringMember(element, "type");
        fields.append(field);
    }
    return fields;
}

QString buyerInfoAnswerKey(qint64 productId, const QString &fieldKey)
{
    return QString::number(productId) + u':' + fieldKey;
}

} // namespace porlu::features::checkout
