/*
 * Converts a template to and from its JSON form and compares two templates field by field. Reading
 * a required field goes through two helpers that throw when it is missing or of the wrong type, so
 * a caller gets a whole template or an error, not a half-filled one.
 */
#include "features/product_import/domain/template.h"

#include "features/product_import/domain/import_error.h"

#include "porlu/api/json.h"

namespace porlu::features::product_import {

using api::Json;

namespace {

QString templateText(const Json &value, const char *key)
{
    const auto found = value.find(key);
    if (found == value.end() || !found->is_string())
        throw typeError(QStringLiteral("Template field \"%1\" must be a text").arg(QLatin1String(key)));
    return api::jsonString(*found);
}

api::WireDateTime templateTime(const Json &value, const char *key)
{
    // The text is read first, so a missing time raises the type error and one that does not parse
    // raises the format error.
    const QString text = templateText(value, key);
    const std::optional<api::WireDateTime> time = api::WireDateTime::parse(text);
    if (!time)
        throw formatError(QStringLiteral("Invalid date format: ") + text);
    return *time;
}

} // namespace

Json Template::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["description"] = description.toStdString();
    json["code"] = code.toStdString();
    json["parameters"] = parameters ? *parameters : Json(nullptr);
    json["createdAt"] = createdAt.toIso8601String().toStdString();
    json["updatedAt"] = updatedAt.toIso8601String().toStdString();
    return json;
}

Template Template::fromJson(const Json &value)
{
    if (!value.is_object())
        throw typeError(QStringLiteral("A template must be a JSON object"));
    Template result;
    result.id = templateText(value, "id");
    result.name = templateText(value, "name");
    result.code = templateText(value, "code");
    // Missing and null both leave the text empty, and toJson then writes an empty text under the
    // key; another type is refused.
    const auto description = value.find("description");
    if (description != value.end() && !description->is_null()) {
        if (!description->is_string())
            throw typeError(QStringLiteral("Template field \"description\" must be a text"));
        result.description = api::jsonString(*description);
    }
    // The null that toJson writes for absent parameters reads back as absent. An empty object is
    // kept as an object, so operator== tells it apart from none.
    const auto parameters = value.find("parameters");
    if (parameters != value.end() && !parameters->is_null()) {
        if (!parameters->is_object())
            throw typeError(QStringLiteral("Template field \"parameters\" must be an object"));
        result.parameters = *parameters;
    }
    result.createdAt = templateTime(value, "createdAt");
    result.updatedAt = templateTime(value, "updatedAt");
    return result;
}

bool operator==(const Template &a, const Template &b)
{
    return a.id == b.id && a.name == b.name && a.description == b.description && a.code == b.code
           && a.parameters == b.parameters && a.createdAt == b.createdAt && a.updatedAt == b.updatedAt;
}

} // namespace porlu::features::product_import
