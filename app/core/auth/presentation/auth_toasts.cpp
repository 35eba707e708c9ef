/*
 * Holds the one shared set of toast presenters, built on first use and returned by mutable
 * reference, so replacing a presenter affects every later caller.
 */
#include "core/auth/presentation/auth_toasts.h"

#include "core/utils/error_display_helper.h"

#include <QWidget>

namespace porlu::core {

AuthToasts &AuthToasts::current()
{
    static AuthToasts toasts{
        [](QWidget *context, QString message, QString, Action) {
            ErrorDisplayHelper::showErrorMessage(context, message);
        },
        [](QWidget *context, QString message) { ErrorDisplayHelper::showSuccessMessage(context, message); },
    };
    return toasts;
}

} // namespace porlu::core
