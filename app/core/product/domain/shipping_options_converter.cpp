/*
 * Reshapes a product's shipping offers in two independent ways: into a JSON map keyed by service,
 * and into a flat list of selectable options. Both walk the groups of each service and treat a
 * group as useful when it has addresses or asks for one. The map keeps the group structure, while
 * the list copies group-level fee and delivery time onto each option.
 */
#include "core/product/domain/shipping_options_converter.h"

#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "porlu/api/record_codec.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>

namespace porlu::core {

using api::Json;
using api::ShippingAddressOption;
using ServiceType = api::ShippingAddressOptionServiceTypeEnum;

namespace {

// Turns an absent value into an explicit JSON null, so the maps below carry the same keys for
// every group and address.
template<class T>
Json orNull(const std::optional<T> &value)
{
    return value ? api::codec::toJsonValue(*value) : Json(nullptr);
}

Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

// The service keys of the map, in its order, with their lists.
struct KeyedList {
    const char *key;
    // Borrowed from the ShippingOptions passed to mapOrder, so a KeyedList must not outlive that
    // object.
    const QList<api::ShippingServiceGroup> *groups;
};

QList<KeyedList> mapOrder(const api::ShippingOptions &options)
{
    return {{"sevenEleven", &options.sevenEleven},
            {"familyMart", &options.familyMart},
            {"hilife", &options.hilife},
            {"okMart", &options.okMart},
            {"homeDelivery", &options.homeDelivery}};
}

// An absent needsAddress counts as false, so a group with neither addresses nor that flag does not
// qualify.
bool qualifies(const api::ShippingServiceGroup &group)
{
    return !group.addresses.isEmpty() || group.needsAddress.value_or(false);
}

} // namespace

ShippingOptionsMap ShippingOptionsConverter::convertShippingOptionsToMap(
    const std::optional<api::ShippingOptions> &options)
{
    const Logger &log = LoggerConfig::getLogger(u"ShippingService"_qs);
    if (!options) {
        log.info(u"shippingOptions 為 null，返回 null"_qs);
        return nullptr;
    }
    log.info(u"開始轉換 ShippingOptions 為 Map"_qs);
    // Past this point the result is never null: options in which nothing qualifies give an empty
    // object, whereas absent options gave null above.
    auto map = std::make_shared<Json>(Json::object());
    QStringList keys;
    for (const KeyedList &each : mapOrder(*options)) {
        // The test is per service, not per group. If a service has one group with an address and
        // one that does not qualify, both are written to the map; only a service without a single
        // qualifying group is left out.
        if (!std::any_of(each.groups->begin(), each.groups->end(), qualifies))
            continue;
        Json groups = Json::array();
        for (const api::ShippingServiceGroup &group : *each.groups)
            groups.push_back(convertShippingServiceGroupToMap(group));
        (*map)[each.key] = std::move(groups);
        keys.append(QString::fromLatin1(each.key));
    }
    log.info(u"轉換完成，有效選項: "_qs + keys.join(u", "_qs));
    return map;
}

Json ShippingOptionsConverter::convertShippingServiceGroupToMap(const api::ShippingServiceGroup &group)
{
    Json addresses = Json::array();
    for (const api::ShippingAddress &address : group.addresses)
        addresses.push_back(convertShippingAddressToMap(address));
    Json map = Json::object();
    map["shippingCompany"] = group.shippingCompany ? Json(group.shippingCompany->wireText().toStdString()) : Json();
    map["shippingFee"] = orNull(group.shippingFee);
    map["estimatedDays"] = orNull(group.estimatedDays);
    map["addresses"] = std::move(addresses);
    map["needsAddress"] = orNull(group.needsAddress);
    map["message"] = textOrNull(group.message);
    return map;
}

Json ShippingOptionsConverter::convertShippingAddressToMap(const api::ShippingAddress &address)
{
    Json map = Json::object();
    map["addressId"] = orNull(address.addressId);
    map["recipientName"] = textOrNull(address.recipientName);
    map["recipientPhone"] = textOrNull(address.recipientPhone);
    map["fullAddress"] = textOrNull(address.fullAddress);
    map["storeName"] = textOrNull(address.storeName);
    map["storeAddress"] = textOrNull(address.storeAddress);
    map["isAvailable"] = orNull(address.isAvailable);
    map["isDefault"] = orNull(address.isDefault);
    map["remark"] = textOrNull(address.remark);
    return map;
}

QList<ShippingAddressOption> ShippingOptionsConverter::getAllAvailableShippingOptionsFromShippingOptions(
    const std::optional<api::ShippingOptions> &options, const l10n::AppLocalizations &l)
{
    if (!options)
        return {};
    QList<ShippingAddressOption> all;
    // The append order is the order of the returned list, and it differs from mapOrder: home
    // delivery comes second here but last there.
    all += convertServiceGroupsToOptions(options->sevenEleven, ServiceType::SEVEN_ELEVEN,
                                         l.pleaseAddSevenElevenPickupAddress());
    all += convertServiceGroupsToOptions(options->homeDelivery, ServiceType::HOME_DELIVERY,
                                         l.pleaseAddHomeDeliveryAddress());
    all += convertServiceGroupsToOptions(options->familyMart, ServiceType::FAMILY_MART,
                                         l.pleaseAddFamilyMartPickupAddress());
    all += convertServiceGroupsToOptions(options->hilife, ServiceType::HILIFE, l.pleaseAddHiLifePickupAddress());
    all += convertServiceGroupsToOptions(options->okMart, ServiceType::OK_MART, l.pleaseAddOkMartPickupAddress());
    return all;
}

// Flattens one service's groups into options, keeping group and address order. A group with two
// addresses gives two options with the same fee and estimated days; a group without addresses
// gives one placeholder if it needs an address, and otherwise nothing.
QList<ShippingAddressOption> ShippingOptionsConverter::convertServiceGroupsToOptions(
    const QList<api::ShippingServiceGroup> &groups, ServiceType serviceType, const QString &message)
{
    QList<ShippingAddressOption> options;
    for (const api::ShippingServiceGroup &group : groups) {
        // Addresses take precedence: when a group lists some, its needsAddress flag and its
        // message are not looked at.
        if (!group.addresses.isEmpty()) {
            for (const api::ShippingAddress &address : group.addresses) {
                ShippingAddressOption option;
                option.addressId = address.addressId;
                option.recipientName = address.recipientName;
                option.recipientPhone = address.recipientPhone;
                option.fullAddress = address.fullAddress;
                option.serviceType = serviceType;
                option.storeName = address.storeName;
                option.storeAddress = address.storeAddress;
                option.shippingFee = group.shippingFee;
                option.estimatedDays = group.estimatedDays;
                option.isAvailable = address.isAvailable;
                option.isDefault = address.isDefault;
                option.remark = address.remark;
                options.append(std::move(option));
            }
        } else if (group.needsAddress.value_or(false)) {
            // The placeholder has no addressId, recipient or store, which is what sets it apart
            // from an option built from a real address. It is marked available but never default.
            ShippingAddressOption option;
            option.serviceType = serviceType;
            option.shippingFee = group.shippingFee;
            option.estimatedDays = group.estimatedDays;
            option.isAvailable = true;
            option.isDefault = false;
            // The group's own message wins whenever it is present, even if it is empty; the
            // localized prompt only stands in for an absent one.
            option.remark = group.message ? *group.message : message;
            options.append(std::move(option));
        }
    }
    return options;
}

// Looser than the map's test: a group without addresses that needs none still counts, so this can
// be true while convertShippingOptionsToMap returns an empty object.
bool ShippingOptionsConverter::hasAnyServiceGroup(const api::ShippingOptions &options)
{
    const auto lists = mapOrder(options);
    return std::any_of(lists.begin(), lists.end(), [](const KeyedList &each) { return !each.groups->isEmpty(); });
}

} // namespace porlu::core
