/*
 * Prepares what the store settings dialogs send: it merges edits into a loaded store, turns the
 * record into update parameters, and converts number fields to and from text.
 * buildStoreDialogUpdate() returns a full record, the type fullStoreUpdate() takes, while
 * storeImageUpdate() builds a partial update with no record at all. The functions share no state
 * and report bad input as an empty optional.
 */
#include "features/store/presentation/store_settings/store_settings_update.h"

#include "core/widgets/simple_map_address_picker.h"

#include <cmath>

namespace porlu::features::store {

api::StoreResponseDTO buildStoreDialogUpdate(const std::optional<api::StoreResponseDTO> &store,
                                             const StoreDialogChanges &changes)
{
    // Without a loaded store the record starts from its default values and gets nothing but the
    // changes.
    api::StoreResponseDTO record;
    // The copy is a chosen list, so a field not named here stays at its default; a new field that
    // must survive an edit has to be added.
    if (store) {
        record.id = store->id;
        record.name = store->name;
        record.description = store->description;
        record.address = store->address;
        record.longitude = store->longitude;
        record.latitude = store->latitude;
        record.phone = store->phone;
        record.email = store->email;
        record.businessHours = store->businessHours;
        record.logoUrl = store->logoUrl;
        record.coverImageUrl = store->coverImageUrl;
        record.isActive = store->isActive;
        record.viewCount = store->viewCount;
        record.rating = store->rating;
        record.ratingCount = store->ratingCount;
        record.productCount = store->productCount;
        record.responseRate = store->responseRate;
        record.supportedShippingCompanies = store->supportedShippingCompanies;
        record.defaultShippingFee = store->defaultShippingFee;
        record.freeShippingThreshold = store->freeShippingThreshold;
        record.shippingDescription = store->shippingDescription;
        record.shippingPreparationHours = store->shippingPreparationHours;
        record.estimatedDeliveryDays = store->estimatedDeliveryDays;
        record.supportsScheduledShipping = store->supportsScheduledShipping;
        record.shippingDateRange = store->shippingDateRange;
        record.createdAt = store->createdAt;
        record.updatedAt = store->updatedAt;
    }
    // A change that holds an empty string still counts as given, so it clears the text; an unset
    // one leaves the field alone.
    const auto apply = [](auto &field, const auto &change) {
        if (change)
            field = *change;
    };
    apply(record.name, changes.name);
    apply(record.description, changes.description);
    apply(record.address, changes.address);
    apply(record.phone, changes.phone);
    apply(record.email, changes.email);
    apply(record.businessHours, changes.businessHours);
    apply(record.defaultShippingFee, changes.defaultShippingFee);
    apply(record.freeShippingThreshold, changes.freeShippingThreshold);
    apply(record.shippingDescription, changes.shippingDescription);
    apply(record.shippingPreparationHours, changes.shippingPreparationHours);
    apply(record.estimatedDeliveryDays, changes.estimatedDeliveryDays);
    // The outer optional says whether to touch the coordinate, the inner one is its new value.
    // With 121.5 stored, an unset change keeps 121.5, while a set change with an empty inside
    // removes it.
    if (changes.longitude)
        record.longitude = *changes.longitude;
    if (changes.latitude)
        record.latitude = *changes.latitude;
    return record;
}

api::StoreUpdateParam fullStoreUpdate(const api::StoreResponseDTO &record)
{
    api::StoreUpdateParam param;
    param.name = record.name;
    param.description = record.description;
    param.address = record.address;
    param.phone = record.phone;
    param.email = record.email;
    param.businessHours = record.businessHours;
    param.logoUrl = record.logoUrl;
    // Records from buildStoreDialogUpdate() never had the two image descriptions copied, so for
    // them these stay at the default.
    param.logoDescription = record.logoDescription;
    param.coverImageUrl = record.coverImageUrl;
    param.coverDescription = record.coverDescription;
    param.isActive = record.isActive;
    // Record and update have separate enum types, so the wire text is the bridge; a carrier
    // unknown to the update's enum is left out.
    for (const auto &company : record.supportedShippingCompanies) {
        if (auto same = api::StoreUpdateParamSupportedShippingCompaniesEnum::fromWireText(company.wireText()))
            param.supportedShippingCompanies.append(*same);
    }
    param.defaultShippingFee = record.defaultShippingFee;
    param.freeShippingThreshold = record.freeShippingThreshold;
    param.shippingDescription = record.shippingDescription;
    param.shippingPreparationHours = record.shippingPreparationHours;
    param.estimatedDeliveryDays = record.estimatedDeliveryDays;
    return param;
}

api::StoreUpdateParam storeImageUpdate(StoreImageKind kind, const QString &url, const QString &description)
{
    api::StoreUpdateParam param;
    if (kind == StoreImageKind::logo) {
        param.logoUrl = url;
        param.logoDescription = description;
    } else {
        param.coverImageUrl = url;
        param.coverDescription = description;
    }
    return param;
}

QString storeDecimalText(double value)
{
    return core::SimpleMapAddressPicker::decimalText(value);
}

std::optional<double> parseStoreAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // An infinite fee would be written as JSON null, which the server reads as "keep".
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value + 0.0; // no "-0.0"
}

std::optional<qint64> parseStoreWholeNumber(const QString &text)
{
    // Text beyond the 64-bit range, such as "9223372036854775808", clears ok and gives none
    // instead of wrapping.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace porlu::features::store
