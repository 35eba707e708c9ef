#pragma once

#include <QString>

#include <exception>

namespace porlu::core {

// A checkout failure that the page words itself (an empty preview, no delivery address, items of more than
// one seller); its message is shown unchanged. Its text form is the generic one of its type, so the error
// parser never mistakes it for a server answer.
class CheckoutUserFacingException : public std::exception
{
public:
    explicit CheckoutUserFacingException(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override;

private:
    QString m_message;
};

// The one text a checkout failure shows: the server's explanation inside an ApiException (its details,
// else its message); else the message of a CheckoutUserFacingException; else the fallback. Never fails.
QString checkoutErrorMessage(const std::exception_ptr &error, const QString &fallback);
QString checkoutErrorMessage(const std::exception &error, const QString &fallback);

} // namespace porlu::core
