#include "core/checkout/domain/checkout_error_message.h"

#include "core/utils/error_display_helper.h"

namespace porlu::core {

namespace {

// Marks, between asking the error helper and choosing the text, that the helper found no text of its own;
// it never reaches the screen.
const QString &fallbackMarker()
{
    static const QString marker = u"__PORLU_CHECKOUT_ERROR_FALLBACK__"_qs;
    return marker;
}

} // namespace

CheckoutUserFacingException::CheckoutUserFacingException(QString message)
    : m_message(std::move(message))
{}

const char *CheckoutUserFacingException::what() const noexcept
{
    return "Instance of 'CheckoutUserFacingException'";
}

QString checkoutErrorMessage(const std::exception_ptr &error, const QString &fallback)
{
    const QString found = core::ErrorDisplayHelper::getErrorMessage(error, fallbackMarker());
    if (found != fallbackMarker())
        return found;
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const CheckoutUserFacingException &own) {
        return own.message();
    } catch (...) {
        return fallback;
    }
}

QString checkoutErrorMessage(const std::exception &error, const QString &fallback)
{
    const QString found = core::ErrorDisplayHelper::getErrorMessage(error, fallbackMarker());
    if (found != fallbackMarker())
        return found;
    if (const auto *own = dynamic_cast<const CheckoutUserFacingException *>(&error))
        return own->message();
    return fallback;
}

} // namespace porlu::core
