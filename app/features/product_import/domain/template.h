#pragma once

#include "porlu/api/json_fwd.h"
#include "porlu/api/wire_values.h"

#include <QString>

#include <optional>

namespace porlu::features::product_import {

// A conversion template: its text names a built-in converter in header lines or holds a JavaScript
// `convert` function; the parameters go to the executor.
struct Template {
    QString id;
    QString name;
    QString description;
    QString code;
    // An object when present ("productsArrayPath", "enableLogging", ...).
    std::optional<api::Json> parameters;
    api::WireDateTime createdAt;
    api::WireDateTime updatedAt;

    // Keys in this order: "id", "name", "description", "code", "parameters" (null when none), "createdAt",
    // "updatedAt"; times as ISO-8601 with milliseconds (microseconds when present), "Z" only for UTC.
    api::Json toJson() const;
    // Raises ImportError (type or format) for a value that is not a template.
    static Template fromJson(const api::Json &value);

    friend bool operator==(const Template &, const Template &);
};

} // namespace porlu::features::product_import
