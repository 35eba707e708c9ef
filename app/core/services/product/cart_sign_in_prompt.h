#pragma once

#include <QString>

class QWidget;

namespace porlu::core {

// The sign-in prompt of product actions, shown by the cart when a guest starts a checkout. The product area
// registers the implementation.
class ICartSignInPrompt
{
public:
    virtual ~ICartSignInPrompt() = default;
    // The toast naming the action, with the action that opens the sign-in page.
    virtual void showSignInPrompt(QWidget *context, const QString &actionLabel) = 0;
};

} // namespace porlu::core
