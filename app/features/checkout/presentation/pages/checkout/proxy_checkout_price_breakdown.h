#pragma once

#include "features/checkout/presentation/pages/checkout/checkout_tinted_box.h"

#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/checkout_preflight_response.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::checkout {

// The quote box under a line of the order summary: the platform a proxy purchase is bought from, the
// seller's notes, the three amounts, when the source price was checked and the warnings the buyer sees.
// In alert colours while there is a visible warning or the margin is "BAD". A preview with no pricing, no
// breakdown and no proxy platform shows nothing.
class ProxyCheckoutPriceBreakdown : public CheckoutTintedBox
{
    Q_OBJECT

public:
    ProxyCheckoutPriceBreakdown(const api::CartItemResponse &item, const api::CheckoutPreflightResponse &preview,
                                QWidget *parent = nullptr);

    bool isEmpty() const { return m_empty; }
    bool isAlert() const { return m_alert; }
    const QStringList &visibleWarnings() const { return m_warnings; }

    // "Costco TW", "Makro TH", the code as it comes, or the generic name when there is none.
    static QString platformName(const std::optional<QString> &code, const l10n::AppLocalizations &l);
    // "-" for no amount; else two decimals and the currency (none, TWD and THB show USDT).
    static QString money(const std::optional<api::Number> &value, const std::optional<QString> &currency);
    // "-" for no time; else local time as "yyyy-MM-dd HH:mm".
    static QString formatDateTime(const std::optional<api::WireDateTime> &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_empty = false;
    bool m_alert = false;
    QStringList m_warnings;
};

} // namespace porlu::features::checkout
