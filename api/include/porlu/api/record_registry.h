#pragma once

#include "porlu/api/json.h"
#include "porlu/api/wire_json.h"

#include <QString>
#include <QStringList>

#include <any>
#include <optional>

namespace porlu::api {

// Decodes a JSON value into the named record (held by value in the std::any), or an empty std::any
// when the value is not a JSON object.
using RecordDecoder = std::any (*)(const Json &value);

// The same from the fast reader's view; may raise codec::WireFallback where the tree decode must decide.
using WireRecordDecoder = std::any (*)(const WireValue &value);

// Both decoders of a record, and a comparison of two decoded values (equal, and the same hash code, text
// form and JSON), for holding the decoders equal.
struct RecordCodecs {
    RecordDecoder fromJson = nullptr;
    WireRecordDecoder fromWire = nullptr;
    bool (*same)(const std::any &a, const std::any &b) = nullptr;
};

// Every generated record by its class name; nullptr (no value) for any other name.
RecordDecoder findRecordDecoder(QStringView name);
std::optional<RecordCodecs> findRecordCodecs(QStringView name);
QStringList registeredRecordNames();

} // namespace porlu::api
