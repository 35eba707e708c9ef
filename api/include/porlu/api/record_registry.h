#pragma once

#include "porlu/api/json.h"

#include <QString>
#include <QStringList>

#include <any>

namespace porlu::api {

// Decodes a JSON value into the named record (held by value in the std::any), or an empty std::any
// when the value is not a JSON object.
using RecordDecoder = std::any (*)(const Json &value);

// Every generated record by its class name; nullptr for any other name.
RecordDecoder findRecordDecoder(QStringView name);
QStringList registeredRecordNames();

} // namespace porlu::api
