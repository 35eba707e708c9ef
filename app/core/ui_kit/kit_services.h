#pragma once

#include <QCoroTask>

#include "core/router/page_route_info.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/model/product.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

namespace porlu::core {

class AppRouter;
class IImageFilePicker;
class IProductDetailViews;

// What the kit needs of the feature areas; the area that provides one registers it.

// The guest cart refuses a listing priced only in a currency it does not know: it could name the price in no
// currency without relabelling it.
class GuestCartUnknownCurrency : public std::runtime_error
{
public:
    GuestCartUnknownCurrency()
        : std::runtime_error("The listing's price is in a currency the guest cart does not know")
    {}
};

// The signed-out buyer's cart on this device (the cart area).
class IGuestCartService
{
public:
    virtual ~IGuestCartService() = default;
    // The sum of the quantities in the guest cart.
    virtual QCoro::Task<int> getItemCount() = 0;
    // One more unit of the product with the chosen specification (name to value; at most the entry
    // "SKU"): the line of the same product and SKU grows by one, else a new line of one unit at the
    // product's USDT price. The cart is saved before it completes. Fails with GuestCartUnknownCurrency, the cart
    // untouched, for a listing without a USDT price whose currency is outside the known ones.
    virtual QCoro::Task<> addProduct(api::Product product, QMap<QString, QString> selection) = 0;
};

// After a sign-in, the lines of the signed-out cart go into the account's cart (the cart area).
class IGuestCartTransfer
{
public:
    virtual ~IGuestCartTransfer() = default;
    // Adds each guest line to the account's cart; a line the server took leaves the guest cart, one it
    // refused stays there. Never fails; gives how many lines moved.
    virtual QCoro::Task<int> moveToAccountCart() = 0;
};

// The system share sheet: takes a text to share.
class IShareSheet
{
public:
    virtual ~IShareSheet() = default;
    virtual QCoro::Task<> share(QString text, QWidget *context) = 0;
};

// Whether the program runs inside a Telegram mini-app, and the referral of the page it opened with.
class ITelegramMiniAppContext
{
public:
    virtual ~ITelegramMiniAppContext() = default;
    virtual QCoro::Task<bool> isInTelegram() = 0;
    // The "ref" parameter of the current page address as an integer, when there is one.
    virtual std::optional<qint64> referralUserId() = 0;
};

// The desktop share sheet: copies the text to the clipboard and confirms with a toast.
class ClipboardShareSheet final : public IShareSheet
{
public:
    QCoro::Task<> share(QString text, QWidget *context) override;
};

// The desktop program never runs inside Telegram.
class DesktopTelegramContext final : public ITelegramMiniAppContext
{
public:
    QCoro::Task<bool> isInTelegram() override;
    std::optional<qint64> referralUserId() override { return std::nullopt; }
};

// What the kit's widgets use of the rest of the program. The wiring builds one over its services
// (registerUiKitServices) and a page hands it to the kit widgets it builds. A service is looked up only when a
// widget needs it, so a signed-in buyer's cart button never creates the guest cart; an empty getter, or one that
// gives null, means the program has none.
struct KitServices {
    std::function<AppRouter *()> router;
    std::function<IGuestCartService *()> guestCart;
    std::function<IShareSheet *()> shareSheet;
    std::function<ITelegramMiniAppContext *()> telegram;
    std::function<IImageFilePicker *()> imagePicker;
    std::function<IProductDetailViews *()> productDetailViews;

    template<class T>
    static T *use(const std::function<T *()> &getter)
    {
        return getter ? getter() : nullptr;
    }
    // Opens a route on the program's router, where there is one (openRoute).
    void openRoute(PageRouteInfo route) const;
};

// The error display's toasts (ErrorDisplayHelper::setPresenter), shown over the active window.
class AppToastErrorPresenter final : public IErrorPresenter
{
public:
    void showError(QString text, int durationMs) override;
    void showSuccess(QString text, int durationMs) override;
    void showInfo(QString text, int durationMs) override;
};

} // namespace porlu::core
