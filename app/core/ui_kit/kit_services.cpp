#include "core/ui_kit/kit_services.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace porlu::core {

QCoro::Task<> ClipboardShareSheet::share(QString text, QWidget *context)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    AppToast::success(context, kitCatalogue().depositCopiedToClipboard()); // "Copied to clipboard"
    co_return;
}

QCoro::Task<bool> DesktopTelegramContext::isInTelegram()
{
    co_return false;
}

} // namespace porlu::core
