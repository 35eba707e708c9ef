#pragma once

// The JSON value's name without the JSON library: for headers that only pass values through.
#include <nlohmann/json_fwd.hpp>

namespace porlu::api {

// Wire JSON keeps member order and tells 12 from 12.0; Qt's JSON classes lose both.
using Json = nlohmann::ordered_json;

} // namespace porlu::api
