/*
 * Multiplies cart amounts exactly in decimal and adds quantities with signed overflow caught
 * instead of wrapping.
 */
#include "core/cart/domain/cart_amounts.h"

#include "core/utils/decimal_amount.h"

#include <limits>

namespace porlu::core {

api::Number cartAmountTimes(const api::Number &amount, qint64 quantity)
{
    const api::Number product = (core::DecimalAmount::from(amount) * core::DecimalAmount(quantity)).toNumber();
    // 2.5 × 4 may come back as the integer 10; it is turned into a double so the amount stays
    // decimal.
    if (!amount.isInteger() && product.isInteger())
        return api::Number(product.toDouble());
    return product;
}

qint64 cartQuantitySum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace porlu::core
