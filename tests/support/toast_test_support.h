// The text of the toast a page shows, for tests of several feature areas: declared once, since tests of different
// areas may be compiled together in one batch.
#pragma once

#include "core/ui_kit/app_toast.h"

#include <QString>
#include <QWidget>

namespace porlu::test {

inline QString toastShown(const QWidget *context)
{
    core::AppToastWidget *toast = context ? core::AppToast::current(context) : nullptr;
    return toast ? toast->message() : QString();
}

} // namespace porlu::test
