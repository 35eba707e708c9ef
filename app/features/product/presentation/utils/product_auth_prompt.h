#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>

class QWidget;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product {

// The sign-in prompt of product actions: a 6-second toast in the primary colour with the sign-in icon,
// "Please sign in before <action>", and the action "Login", which pushes the sign-in route on `router`, or,
// without one, on the router of the nearest router view above the context.
void showProductAuthRequiredToast(QWidget *context, const QString &actionLabel, core::AppRouter *router = nullptr);

// Whether a failure means a missing or expired sign-in: an ApiException of status 401 or 403, or a text
// naming it ("尚未登入", "請先登入", "未登入", "登入已過期", "not logged in", "unauthorized", case ignored) or
// holding 401 or 403 as a number of its own (not inside a longer number such as a product id 14030).
bool isProductAuthRequiredError(const std::exception_ptr &error);
bool isProductAuthRequiredError(const LogText &errorText);

} // namespace porlu::features::product
