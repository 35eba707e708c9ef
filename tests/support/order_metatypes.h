// Order records and their values that several tests' data tables carry, declared to Qt's meta-type system once:
// tests compiled together in one batch may not declare one twice.
#pragma once

#include <porlu/api/model/delivery_detail.h>
#include <porlu/api/model/order.h>
#include <porlu/api/model/order_next_step.h>

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(porlu::api::Order)
Q_DECLARE_METATYPE(porlu::api::OrderShippingCompanyEnum)
Q_DECLARE_METATYPE(std::optional<porlu::api::OrderNextStep>)
Q_DECLARE_METATYPE(std::optional<porlu::api::OrderPickupServiceTypeEnum>)
Q_DECLARE_METATYPE(std::optional<porlu::api::DeliveryDetailStatusEnum>)
