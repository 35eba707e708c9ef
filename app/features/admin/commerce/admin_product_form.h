#pragma once

#include "features/admin/framework/admin_form_dialog.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/product_update_param.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::admin {

// The status and category vocabulary of the admin product pages.
class ProductStatusConfig
{
public:
    // The four statuses with their labels, in menu order.
    static QList<std::pair<api::ProductStatusEnum, QString>> statusLabels();
    // The status's label; "Transaction type pending" for none or the unknown value.
    static QString getStatusText(std::optional<api::ProductStatusEnum> status);
    static QString getStatusText(const QString &statusCode);
    // The category's label by its code; "Transaction type pending" for none or a code outside the list.
    static QString getCategoryText(const QString &categoryCode);
};

// A category choice of the query bar and the edit form: a fixed label and the code ("" for every category).
struct ProductCategoryConfig {
    QString label;
    QString value;
};

// The 21 category choices, "全部" first.
const QList<ProductCategoryConfig> &productCategoryOptions();

// The carrier keys of the edit form, in display order.
const QStringList &adminCarrierKeys();
// The shipping companies a carrier key stands for.
QList<api::OrderShippingCompanyEnum> adminCarrierCompanies(const QString &carrierKey);

std::optional<qint64> parseIntOrNull(const QString &text);
// The fallback for a blank text; none for a text that is no finite decimal number.
std::optional<double> parseDoubleOrNull(const QString &text, std::optional<double> fallback = std::nullopt);
// The text split at commas, trimmed, empties and repeats dropped, in first-seen order.
api::TextSet parseSkus(const QString &text);

// The code for each currency, "Unknown" for the catch-all value.
QString getCurrencyDisplayName(api::ProductUpdateParamCurrencyEnum currency);
// Every currency but the catch-all, in menu order.
QList<api::ProductUpdateParamCurrencyEnum> adminProductCurrencies();

struct ParsedShippingCompanies {
    api::OrderedMap<double> fees;
    QList<api::OrderShippingCompanyEnum> companies; // in first-seen order, each once
};

// The ticked carriers with a fee above 0; a ticked carrier without one is logged and left out.
ParsedShippingCompanies parseShippingCompaniesFromForm(const FormStateData &data);
QList<api::ProductUpdateParamPickupServiceTypesEnum> convertShippingCompaniesToServiceTypes(
    const QList<api::OrderShippingCompanyEnum> &companies);

// Resets both maps, then ticks and fills the carriers the product's fees name.
void applyProductShippingInitialData(FormCheckboxMap &flags, FormControllerMap &fees, const api::Product &product);

struct FormConfig {
    QList<FormFieldConfig> fields;
    QVariantMap initialValues;
};

FormConfig buildAdminProductFormConfig(const l10n::AppLocalizations &l10n, const api::Product &product,
                                       const FormCheckboxMap &flags, const FormControllerMap &fees);

// Exactly one of the two is set.
struct ProductUpdateBuildResult {
    std::optional<api::ProductUpdateParam> param;
    std::optional<QString> error;
};

ProductUpdateBuildResult buildAdminProductUpdateParam(const std::function<QString(const QString &)> &onFailure,
                                                      const FormStateData &data, const api::Product &product,
                                                      const QString &missingValues);

// The product as it stands with only its status changed: SKUs, services and fees are carried unchanged.
api::ProductUpdateParam buildAdminProductStatusUpdateParam(api::ProductStatusEnum status, const api::Product &product);

// "12.50 USDT": two decimals and the currency's name, USDT when the product has none.
QString formatAdminProductPrice(const api::Product &product);

} // namespace porlu::features::admin
