#pragma once

#include "porlu/api/model/store_response_dto.h"
#include "porlu/api/model/store_update_param.h"

#include <QString>

#include <optional>

namespace porlu::features::store {

// The fields one edit dialog changes. A field left empty keeps the store's value; the coordinates are
// changed whenever they are given, also to nothing.
struct StoreDialogChanges {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> businessHours;
    std::optional<double> defaultShippingFee;
    std::optional<double> freeShippingThreshold;
    std::optional<QString> shippingDescription;
    std::optional<qint64> shippingPreparationHours;
    std::optional<qint64> estimatedDeliveryDays;
    std::optional<std::optional<double>> longitude;
    std::optional<std::optional<double>> latitude;
};

// The store as loaded with the changes applied. It carries the profile, image-address and shipping fields,
// the counters and the dates, never the image descriptions, upload times or the administrator's fields.
api::StoreResponseDTO buildStoreDialogUpdate(const std::optional<api::StoreResponseDTO> &store,
                                             const StoreDialogChanges &changes);

// The whole update of a store record: every field of the record that the update has, the carriers with the
// same wire texts, nothing for the scheduled shipping.
api::StoreUpdateParam fullStoreUpdate(const api::StoreResponseDTO &record);

enum class StoreImageKind {
    logo,
    cover
};

// The update that changes only the logo or only the cover: its address and description, nothing else.
api::StoreUpdateParam storeImageUpdate(StoreImageKind kind, const QString &url, const QString &description);

// The number's standard decimal text: a whole amount keeps one decimal place (60 reads "60.0").
QString storeDecimalText(double value);
// An amount of zero or more; none for anything else (letters, a negative number, NaN, an infinity).
std::optional<double> parseStoreAmount(const QString &text);
// A whole number of zero or more; none for anything else ("2.5", "-3").
std::optional<qint64> parseStoreWholeNumber(const QString &text);

} // namespace porlu::features::store
