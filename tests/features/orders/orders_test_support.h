/*
 * Builds the JSON of a delivery detail, a return record and a dispute from fixed defaults, passes
 * a test's own keys through withKeys, and turns JSON into API records through fromJson. The return
 * and the dispute name the same buyer 7 and seller 1002, so both can belong to one order in a
 * test.
 */
#pragma once

// The records around an order in the wire format for the order tests; a null value removes a key.

#include "wire_fixtures.h"

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/model/order.h"

#include <utility>

namespace porlu::test {

// Takes value() without looking at the parse result first, so the JSON must already be an order
// that parses.
inline api::Order orderOf(const api::Json &json)
{
    return api::Order::fromJson(json).value();
}

inline api::Json deliveryDetailWire(WireKeys keys = {})
{
    api::Json json = {{"orderId", "1"},
                      {"shippingAddress", "No. 1, Zhongshan Rd, Taipei"},
                      {"createdAt", "2026-01-20T10:00:00Z"},
                      {"updatedAt", "2026-01-20T10:00:00Z"},
                      {"status", "PENDING"}};
    return withKeys(std::move(json), keys);
}

inline api::Json returnRecordWire(WireKeys keys = {})
{
    api::Json json = {{"id", "r1"},
                      {"buyerId", 7},
                      {"sellerId", 1002},
                      {"reason", "NOT_AS_DESCRIBED"},
                      {"requestedAt", "2026-01-21T10:00:00Z"},
                      {"updatedAt", "2026-01-21T10:00:00Z"}};
    return withKeys(std::move(json), keys);
}

inline api::Json disputeWire(WireKeys keys = {})
{
    // The two times differ, so a page or parser that mixes up creation and update shows in a test.
    api::Json json = {{"id", "d1"},
                      {"version", 1},
                      {"buyerId", 7},
                      {"sellerId", 1002},
                      {"status", "PENDING"},
                      {"description", "The parcel arrived empty."},
                      {"createdAt", "2026-01-22T02:30:00Z"},
                      {"updatedAt", "2026-01-23T04:45:00Z"}};
    return withKeys(std::move(json), keys);
}

// Works for a type whose static fromJson takes the JSON and returns something with value(); the
// same precondition as orderOf holds.
template<typename Record>
Record recordOf(const api::Json &json)
{
    return Record::fromJson(json).value();
}

} // namespace porlu::test
