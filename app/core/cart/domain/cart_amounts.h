#pragma once

#include "porlu/api/wire_values.h"

#include <QtGlobal>

namespace porlu::core {

// amount × quantity computed exactly in decimal and written back as the amount was held: an integer amount
// gives an integer (when it fits), a decimal amount a decimal (2.5 × 4 is 10.0, 0.1 × 3 is 0.3).
api::Number cartAmountTimes(const api::Number &amount, qint64 quantity);

// a + b, held at the limits of 64 bits instead of overflowing: quantities come from a stored file.
qint64 cartQuantitySum(qint64 a, qint64 b);

} // namespace porlu::core
