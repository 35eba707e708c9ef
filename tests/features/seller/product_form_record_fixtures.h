/*
 * Holds three JSON texts as constant character arrays that tests can include as expected values.
 * All three carry the same keys in the same order: a field that a product type does not use is
 * written as null or as an empty value, not left out. The line breaks and indentation are part of
 * the raw strings, so a comparison with compact JSON has to parse both sides or remove the layout
 * first. A new field in the record has to be added to all three.
 */
#pragma once

// The records the product form reports for a form in which every field holds something, one per product type,
// in the wire format (key order as the record writes it).

namespace porlu::test {

// The eight fields from sourceRegion on belong to the other product types and are null here. The
// two fields on scheduled shipping are null in all three records.
inline constexpr const char kPhysicalRecord[] = R"({"title":"Pour-over kettle","price":12.5,"currency":"JPY","stock":7,
            "description":"Copper, 600 ml","category":"HOME",
            "imageUrls":["https://cdn.example/a.png","/home/seller/b.png"],"pickupLongitude":121.56,
            "pickupLatitude":25.03,"pickupTimeStart":"09:00","pickupTimeEnd":"18:00",
            "pickupAddress":"No. 1 Roosevelt Rd","enablePlatformDelivery":true,"skus":["Red","Blue"],"brand":"Hario",
            "minStock":5,"tags":"New,Hot","shippingPreparationHours":24,"dailyShippingDeadline":"18:00",
            "shippingDescription":"No weekend shipping","estimatedDeliveryDays":3,"supportsScheduledShipping":null,
            "shippingDateRange":null,"pickupServiceTypes":["HOME_DELIVERY","SEVEN_ELEVEN"],
            "pickupServiceTypeFees":{"HOME_DELIVERY":100.0,"SEVEN_ELEVEN":60.0},"freeShippingThreshold":1000.0,
            "stockAlertThreshold":10,"allowNegativeStock":true,"purchaseUrl":"https://shop.example/kettle",
            "productType":"PHYSICAL","sourceRegion":null,"sourcePlatform":null,"serviceLeadTimeHours":null,
            "maxConcurrentOrders":null,"buyerInfoRequiredJson":null,"dataResidencyNotice":null,
            "subscriptionDurationDays":null,"subscriptionAccessNote":null})";

// Keeps the pickup and shipping values of the physical record and fills the six service fields,
// leaving the two subscription fields null. buyerInfoRequiredJson is a string that itself contains
// JSON: the raw literal keeps the backslashes, so they are JSON escapes, and a reader has to parse
// that value a second time.
inline constexpr const char kDigitalServiceRecord[] =
    R"({"title":"Pour-over kettle","price":12.5,"currency":"JPY","stock":7,
            "description":"Copper, 600 ml","category":"HOME",
            "imageUrls":["https://cdn.example/a.png","/home/seller/b.png"],"pickupLongitude":121.56,
            "pickupLatitude":25.03,"pickupTimeStart":"09:00","pickupTimeEnd":"18:00",
            "pickupAddress":"No. 1 Roosevelt Rd","enablePlatformDelivery":true,"skus":["Red","Blue"],"brand":"Hario",
            "minStock":5,"tags":"New,Hot","shippingPreparationHours":24,"dailyShippingDeadline":"18:00",
            "shippingDescription":"No weekend shipping","estimatedDeliveryDays":3,"supportsScheduledShipping":null,
            "shippingDateRange":null,"pickupServiceTypes":["HOME_DELIVERY","SEVEN_ELEVEN"],
            "pickupServiceTypeFees":{"HOME_DELIVERY":100.0,"SEVEN_ELEVEN":60.0},"freeShippingThreshold":1000.0,
            "stockAlertThreshold":10,"allowNegativeStock":true,"purchaseUrl":"https://shop.example/kettle",
            "productType":"DIGITAL_SERVICE","sourceRegion":"JP","sourcePlatform":"Rakuten","serviceLeadTimeHours":48,
            "maxConcurrentOrders":3,
            "buyerInfoRequiredJson":"[{\"key\":\"apple_id\",\"label\":\"Apple ID\",\"required\":true}]",
            "dataResidencyNotice":"Data kept in Japan","subscriptionDurationDays":null,
            "subscriptionAccessNote":null})";

// What does not apply is emptied in two ways: the pickup fields fall back to 0.0, an empty text,
// false, or an empty list or object, while the shipping fields become null. The difference matters
// to a strict comparison. Stock settings, tags, SKUs and the purchase link stay, and the category
// takes the name of the product type instead of HOME.
inline constexpr const char kCreatorSubscriptionRecord[] =
    R"({"title":"Pour-over kettle","price":12.5,"currency":"JPY","stock":7,
            "description":"Copper, 600 ml","category":"CREATOR_SUBSCRIPTION",
            "imageUrls":["https://cdn.example/a.png","/home/seller/b.png"],"pickupLongitude":0.0,
            "pickupLatitude":0.0,"pickupTimeStart":"","pickupTimeEnd":"","pickupAddress":"",
            "enablePlatformDelivery":false,"skus":["Red","Blue"],"brand":"Hario","minStock":5,"tags":"New,Hot",
            "shippingPreparationHours":null,"dailyShippingDeadline":null,"shippingDescription":null,
            "estimatedDeliveryDays":null,"supportsScheduledShipping":null,"shippingDateRange":null,
            "pickupServiceTypes":[],"pickupServiceTypeFees":{},"freeShippingThreshold":null,"stockAlertThreshold":10,
            "allowNegativeStock":true,"purchaseUrl":"https://shop.example/kettle","productType":"CREATOR_SUBSCRIPTION",
            "sourceRegion":null,"sourcePlatform":null,"serviceLeadTimeHours":null,"maxConcurrentOrders":null,
            "buyerInfoRequiredJson":null,"dataResidencyNotice":null,"subscriptionDurationDays":45,
            "subscriptionAccessNote":"Members read all posts"})";

} // namespace porlu::test
