#pragma once

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <optional>

namespace porlu::core {

class IAuthService;
class IKeyValueStore;

// Recipient data and pre-checks of a checkout page. The page owns one, giving its own widget as context.
class CheckoutRecipient
{
public:
    static inline const QString kNamePlaceholder = QStringLiteral("Please set recipient name");
    static inline const QString kPhonePlaceholder = QStringLiteral("Please set phone number");
    static inline const QString kAddressPlaceholder = QStringLiteral("Please set delivery address");

    CheckoutRecipient(QWidget *page, IAuthService &authService, IKeyValueStore &preferences);

    QString recipientName = kNamePlaceholder;
    QString recipientPhone = kPhonePlaceholder;
    QString deliveryAddress = kAddressPlaceholder;

    // Never fails: any failure ends in the placeholders. The coordinates do not change what is loaded.
    QCoro::Task<> loadRecipientData(std::optional<double> pickupLatitude = std::nullopt,
                                    std::optional<double> pickupLongitude = std::nullopt);
    // The first gap as an error toast, and false; true when all is set.
    bool validateCheckoutData(const QVariant &deliveryOption);
    void showError(const QString &message);
    void showSuccess(const QString &message);
    void showOperationError(std::exception_ptr error, const QString &operationName);

private:
    QPointer<QWidget> m_page;
    IAuthService &m_auth;
    IKeyValueStore &m_preferences;
};

// The summary card of the product being bought.
class ProductCheckoutComponents
{
public:
    static QWidget *buildProductCard(const QString &productName, const std::optional<QString> &imageUrl,
                                     const QString &unitPriceText, const QString &currency, int quantity,
                                     const std::optional<QString> &skuText, const std::optional<QString> &brand,
                                     QWidget *context);
    static QWidget *buildPlaceholderImage(QWidget *context);
};

} // namespace porlu::core
