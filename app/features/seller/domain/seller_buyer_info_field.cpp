/*
 * Turns the JSON text a product stores about its buyer questions into editable field objects and
 * back again. Reading is lenient, while writing drops each field whose key is blank, so a round
 * trip may shorten the list. The list holds the fields through unique_ptr because the class can be
 * neither copied nor moved, which a growing vector would need.
 */
#include "features/seller/domain/seller_buyer_info_field.h"

#include "porlu/api/json_parse.h"

namespace porlu::features::seller {

namespace {

QString buyerInfoMemberText(const api::Json &map, const char *name)
{
    const auto it = map.find(name);
    if (it == map.end() || it->is_null())
        return QString();
    return api::jsonTextForm(*it);
}

} // namespace

SellerBuyerInfoField::SellerBuyerInfoField(const QString &initialKey, const QString &initialLabel, bool isRequired,
                                           QString kind)
    : m_required(isRequired)
    , m_type(std::move(kind))
    , m_key(initialKey)
    , m_label(initialLabel)
{}

api::Json SellerBuyerInfoField::toJson() const
{
    api::Json json = api::Json::object();
    json["key"] = m_key.text().trimmed().toStdString();
    json["label"] = m_label.text().trimmed().toStdString();
    json["required"] = m_required;
    if (m_type != u"text")
        json["type"] = m_type.toStdString();
    return json;
}

std::unique_ptr<SellerBuyerInfoField> SellerBuyerInfoField::fromJson(const api::Json &map)
{
    QString kind = u"text"_qs;
    if (map.is_object()) {
        const auto it = map.find("type");
        if (it != map.end() && it->is_string())
            kind = api::jsonString(*it);
    }
    // The kind is tested before get<bool>, which throws on another kind; a stored text "true" or a
    // number 1 therefore reads as not required.
    const bool isRequired = map.is_object() && map.contains("required") && map.at("required").is_boolean()
                            && map.at("required").get<bool>();
    return std::make_unique<SellerBuyerInfoField>(map.is_object() ? buyerInfoMemberText(map, "key") : QString(),
                                                  map.is_object() ? buyerInfoMemberText(map, "label") : QString(),
                                                  isRequired, kind);
}

SellerBuyerInfoFields parseSellerBuyerInfoFields(const std::optional<QString> &json)
{
    SellerBuyerInfoFields fields;
    if (!json || json->trimmed().isEmpty())
        return fields;
    const std::optional<api::Json> decoded = api::tryParseJson(*json);
    if (!decoded || !decoded->is_array())
        return fields;
    for (const api::Json &element : *decoded) {
        if (element.is_object())
            fields.push_back(SellerBuyerInfoField::fromJson(element));
    }
    return fields;
}

std::optional<QString> serializeSellerBuyerInfoFields(const SellerBuyerInfoFields &fields)
{
    api::Json array = api::Json::array();
    for (const auto &field : fields) {
        // The key is judged in the trimmed form that toJson writes, so no entry is stored with an
        // empty key. A label alone does not keep a field.
        if (!field->keyController().text().trimmed().isEmpty())
            array.push_back(field->toJson());
    }
    // No text is returned rather than "[]"; parseSellerBuyerInfoFields gives an empty list for
    // either.
    if (array.empty())
        return std::nullopt;
    return QString::fromStdString(api::dumpJson(array));
}

} // namespace porlu::features::seller
