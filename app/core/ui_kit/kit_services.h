#pragma once

#include <QCoroTask>

#include "core/utils/error_display_helper.h"

#include <QString>

#include <optional>

class QWidget;

namespace porlu::core {

// What the kit needs of later subsystems; they register their implementations with the service locator.

// The signed-out buyer's cart on this device (the cart subsystem).
class IGuestCartService {
public:
    virtual ~IGuestCartService() = default;
    // The sum of the quantities in the guest cart.
    virtual QCoro::Task<int> getItemCount() = 0;
};

// The system share sheet: takes a text to share.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual QCoro::Task<> share(QString text, QWidget *context) = 0;
};

// Whether the program runs inside a Telegram mini-app, and the referral of the page it opened with.
class ITelegramMiniAppContext {
public:
    virtual ~ITelegramMiniAppContext() = default;
    virtual QCoro::Task<bool> isInTelegram() = 0;
    // The "ref" parameter of the current page address as an integer, when there is one.
    virtual std::optional<qint64> referralUserId() = 0;
};

// The desktop share sheet: copies the text to the clipboard and confirms with a toast.
class ClipboardShareSheet final : public IShareSheet {
public:
    QCoro::Task<> share(QString text, QWidget *context) override;
};

// The desktop program never runs inside Telegram.
class DesktopTelegramContext final : public ITelegramMiniAppContext {
public:
    QCoro::Task<bool> isInTelegram() override;
    std::optional<qint64> referralUserId() override { return std::nullopt; }
};

// The error display's toasts (ErrorDisplayHelper::setPresenter), shown over the active window.
class AppToastErrorPresenter final : public IErrorPresenter {
public:
    void showError(QString text, int durationMs) override;
    void showSuccess(QString text, int durationMs) override;
};

} // namespace porlu::core
