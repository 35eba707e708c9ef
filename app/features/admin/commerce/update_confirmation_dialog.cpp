/*
 * Asks an admin to confirm a product update, listing what would change and offering a preview
 * first. showUpdateConfirmationDialog() runs the loop: askConfirmation() shows the dialog with the
 * lines from buildChangeSummaryLines(), and a preview answer opens the merged product from
 * convertUpdateParamToPreviewProduct() and then asks again. The result is true only after an
 * explicit confirm; cancelling, closing or losing the owner widget gives false. The code here only
 * reports the answer and leaves the update itself to the caller. The product and the update use
 * distinct enum types for the same codes, so values cross between them as wire text.
 */
#include "features/admin/commerce/update_confirmation_dialog.h"

#include "features/admin/framework/admin_number_text.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace porlu::features::admin {

namespace {

// Preview is an answer of its own because it does not end the question: the caller shows the
// product and asks again.
enum class ConfirmationAnswer {
    confirmed,
    cancelled,
    preview,
};

// Whole numbers print without decimals, so 30 gives "30". Others keep up to 15 significant digits,
// which hides binary rounding noise: 0.30000000000000004 prints as "0.3".
QString summaryNumberText(const api::Number &value)
{
    return value.isInteger() ? QString::number(value.toInt()) : QString::number(value.toDouble(), 'g', 15);
}

QString serviceLabel(const QString &code)
{
    const auto &l = l10n::catalogue();
    if (code == u"HOME_DELIVERY")
        return l.adminProductServiceHomeDelivery();
    if (code == u"SEVEN_ELEVEN")
        return l.adminProductServiceSevenEleven();
    if (code == u"FAMILY_MART")
        return l.adminProductServiceFamilyMart();
    if (code == u"HILIFE")
        return l.adminProductServiceHiLife();
    if (code == u"OK_MART")
        return l.adminProductServiceOkMart();
    if (code == u"PLATFORM_DELIVERY")
        return l.adminProductServicePlatformDelivery();
    // A code without a label is shown as it stands, so a service unknown to this list still
    // appears in the summary.
    return code;
}

// Takes the list by value because it sorts it in place, leaving the caller's order alone.
QString serviceListText(QStringList codes)
{
    if (codes.isEmpty())
        return l10n::catalogue().none();
    // Sorted by code, not by translated label, so the order is the same in every language:
    // FAMILY_MART comes before SEVEN_ELEVEN whatever their labels are.
    std::sort(codes.begin(), codes.end());
    QStringList labels;
    for (const QString &code : std::as_const(codes))
        labels.append(serviceLabel(code));
    return labels.join(u", "_qs);
}

QString feeListText(const api::OrderedMap<api::Number> &fees)
{
    if (fees.isEmpty())
        return l10n::catalogue().none();
    // Keys are sorted so that the old and the new fees line up on both sides of the arrow. A
    // HILIFE fee of 60 reads as the service's label followed by ":60".
    QStringList keys = fees.keys();
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const QString &key : std::as_const(keys))
        parts.append(serviceLabel(key) + u':' + summaryNumberText(fees.value(key)));
    return parts.join(u", "_qs);
}

// Compares the lists as sets, ignoring order. This holds only for lists without repeats: {A, A}
// against {A, B} has equal sizes and every element of the first in the second, so it would count
// as equal. The caller removes repeats first.
bool sameCodes(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&b](const QString &code) { return b.contains(code); });
}

// Opens the dialog and suspends until it is finished or destroyed, then yields its result code.
// The dialog deletes itself on close, so the caller must not touch it after the await.
QCoro::Task<int> awaitConfirmationDialog(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    core::Completer<int> closed;
    // Both handlers capture the completer by value, so they stay valid on their own and do not
    // refer to this coroutine's frame.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int result) mutable { closed.complete(result); });
    // Covers a dialog destroyed without finishing, for example along with its parent; without this
    // the await would never resume. No context object is given, since the dialog itself is what is
    // going away. After a normal close this fires too, but later than finished.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(QDialog::Rejected); });
    // open() returns at once and runs no nested event loop, which is why the result has to come
    // back through the signals above.
    dialog->open();
    co_return co_await closed.value();
}

// The arguments are references held across a suspension, so the caller must keep them alive until
// the answer arrives. showUpdateConfirmationDialog() does so by owning them in its own frame.
QCoro::Task<ConfirmationAnswer> askConfirmation(QWidget *context, const api::ProductUpdateParam &param,
                                                const ProductStatusText &statusText, const api::Product &product)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"productUpdateConfirmDialog"_qs);
    dialog->setWindowTitle(l.confirmUpdate());
    dialog->setModal(true);
    dialog->setMinimumWidth(380);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(core::makePlainLabel(l.confirmUpdate(), core::UIText::headingSmall(dialog), dialog));
    QLabel *message = core::makePlainLabel(l.adminProductUpdateConfirmMessage(product.title),
                                           core::UIText::bodyMedium(dialog), dialog);
    message->setObjectName(u"productUpdateConfirmMessage"_qs);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(16);
    core::TextStyleSpec bold = core::UIText::bodyMedium(dialog);
    bold.weight = 700;
    column->addWidget(core::makePlainLabel(l.adminProductUpdateContents(), bold, dialog));
    column->addSpacing(8);
    column->addWidget(buildChangeSummary(dialog, param, statusText, product));
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    QPushButton *preview = core::makeTextButton(l.preview(), dialog, u"preview"_qs);
    preview->setObjectName(u"productUpdatePreviewButton"_qs);
    preview->setAccessibleName(l.adminProductPreviewUpdateSemantics());
    QPushButton *cancel = core::makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"productUpdateCancelButton"_qs);
    cancel->setAccessibleName(l.adminProductCancelUpdateSemantics());
    QPushButton *confirm = core::makeFilledButton(l.confirmUpdate(), dialog);
    confirm->setObjectName(u"productUpdateConfirmButton"_qs);
    confirm->setAccessibleName(l.confirmUpdate());
    buttons->addWidget(preview);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Must differ from QDialog::Rejected (0) and QDialog::Accepted (1), because all three travel
    // through the same finished signal.
    constexpr int kPreviewResult = 2;
    QObject::connect(preview, &QPushButton::clicked, dialog, [dialog] { dialog->done(kPreviewResult); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // From here on, only the result code is used; the dialog and its children may already be gone.
    const int result = co_await awaitConfirmationDialog(dialog);
    if (result == QDialog::Accepted)
        co_return ConfirmationAnswer::confirmed;
    // Whatever is neither accept nor preview counts as cancelled, including Escape and the
    // window's close button, which both reject.
    co_return result == kPreviewResult ? ConfirmationAnswer::preview : ConfirmationAnswer::cancelled;
}

} // namespace

// Adds one line per difference, in a fixed order: name, price, stock, status, services, fees.
// Other fields are not compared, so an update that only changes the images yields an empty list.
QStringList buildChangeSummaryLines(const api::ProductUpdateParam &param, const ProductStatusText &statusText,
                                    const api::Product &product)
{
    const auto &l = l10n::catalogue();
    const QString arrow = u" → "_qs;
    QStringList lines;
    const QString name = param.name.value_or(QString());
    if (product.title != name)
        lines.append(l.adminProductChangeProductName() + u": "_qs + product.title + arrow + name);
    // Each price in its own currency, never as dollars: a TWD product's price reads "30.00 TWD".
    if (param.price && product.price.toDouble() != param.price->toDouble()) {
        const std::optional<QString> before =
            product.currency ? std::optional(product.currency->wireText()) : std::nullopt;
        // An unrecognised currency in the update falls back to the product's own, so both amounts
        // carry the same unit: with a TWD product, 30 to 35 reads as TWD on both sides.
        const std::optional<QString> after =
            param.currency == api::ProductUpdateParamCurrencyEnum::unknown_default_open_api
                ? before
                : std::optional(param.currency.wireText());
        lines.append(l.price() + u": "_qs + core::PurchaseMoneyFormatter::ownAmount(product.price, before) + arrow
                     + core::PurchaseMoneyFormatter::ownAmount(*param.price, after));
    }
    if (param.stock && product.stock != *param.stock)
        lines.append(l.stock() + u": "_qs + QString::number(product.stock) + arrow + QString::number(*param.stock));
    // The update's status becomes the product's enum type by way of its wire text, so that the two
    // can be compared and passed to the same statusText.
    const std::optional<api::ProductStatusEnum> newStatus =
        param.status ? api::ProductStatusEnum::fromWireText(param.status->wireText()) : std::nullopt;
    if (newStatus != std::optional<api::ProductStatusEnum>(product.status))
        lines.append(l.status() + u": "_qs + statusText(product.status) + arrow + statusText(newStatus));
    // Repeats are dropped on both sides because sameCodes() relies on it. A product listing HILIFE
    // twice and an update listing it once therefore count as unchanged.
    QStringList oldServices;
    for (const api::ProductPickupServiceTypesEnum type : product.pickupServiceTypes) {
        if (!oldServices.contains(type.wireText()))
            oldServices.append(type.wireText());
    }
    QStringList newServices;
    for (const api::ProductUpdateParamPickupServiceTypesEnum type : param.pickupServiceTypes) {
        if (!newServices.contains(type.wireText()))
            newServices.append(type.wireText());
    }
    if (!sameCodes(oldServices, newServices))
        lines.append(l.adminProductChangePickupDeliveryServices() + u": "_qs + serviceListText(oldServices) + arrow
                     + serviceListText(newServices));
    if (!(product.pickupServiceTypeFees == param.pickupServiceTypeFees))
        lines.append(l.adminProductChangeLogisticsFees() + u": "_qs + feeListText(product.pickupServiceTypeFees) + arrow
                     + feeListText(param.pickupServiceTypeFees));
    return lines;
}

// The returned box is a child of parent, which owns it. It holds either the change lines or a
// single label saying that nothing significant changed.
QWidget *buildChangeSummary(QWidget *parent, const api::ProductUpdateParam &param, const ProductStatusText &statusText,
                            const api::Product &product)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"productChangeSummary"_qs);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStringList lines = buildChangeSummaryLines(param, statusText, product);
    if (lines.isEmpty()) {
        QLabel *none =
            core::makePlainLabel(l10n::catalogue().noSignificantChanges(), core::UIText::bodySmall(box), box);
        none->setObjectName(u"productChangeSummaryNone"_qs);
        column->addWidget(none);
        return box;
    }
    // Draws at most five lines to keep the dialog short. The order in buildChangeSummaryLines()
    // decides which come first.
    for (qsizetype at = 0; at < std::min<qsizetype>(lines.size(), 5); ++at) {
        QLabel *line = core::makePlainLabel(u"• "_qs + lines[at], core::UIText::bodySmall(box), box);
        // Object names count from zero, so the first line is productChangeLine_0.
        line->setObjectName(u"productChangeLine_%1"_qs.arg(at));
        line->setWordWrap(true);
        line->setContentsMargins(0, 2, 0, 2);
        column->addWidget(line);
    }
    return box;
}

// Starts from a full copy of the product and lays the update over it, so whatever the update
// leaves unset keeps its current value. With stock 8 and an update that sets only the price, the
// preview shows the new price and still 8 in stock.
api::Product convertUpdateParamToPreviewProduct(const api::Product &product, const api::ProductUpdateParam &param)
{
    api::Product shown = product;
    shown.title = param.name.value_or(product.title);
    shown.description = param.description.value_or(product.description);
    shown.price = param.price.value_or(product.price);
    shown.stock = param.stock.value_or(product.stock);
    // These targets are optional themselves, so the whole optional is chosen rather than
    // unwrapped. An unset field in the update means "keep", and it stays unset if the product has
    // none either.
    shown.pickupLongitude = param.pickupLongitude ? param.pickupLongitude : product.pickupLongitude;
    shown.pickupLatitude = param.pickupLatitude ? param.pickupLatitude : product.pickupLatitude;
    shown.brand = param.brand ? param.brand : product.brand;
    shown.shippingPreparationHours =
        param.shippingPreparationHours ? param.shippingPreparationHours : product.shippingPreparationHours;
    shown.dailyShippingDeadline =
        param.dailyShippingDeadline ? param.dailyShippingDeadline : product.dailyShippingDeadline;
    shown.shippingDescription = param.shippingDescription ? param.shippingDescription : product.shippingDescription;
    shown.freeShippingThreshold =
        param.freeShippingThreshold ? param.freeShippingThreshold : product.freeShippingThreshold;
    shown.purchaseUrl = param.purchaseUrl ? param.purchaseUrl : product.purchaseUrl;
    if (const auto currency = api::ProductCurrencyEnum::fromWireText(param.currency.wireText()))
        shown.currency = *currency;
    // Here the category is plain text, unlike the status below. Text that matches no known
    // category leaves the product's own in place.
    if (param.category) {
        if (const auto category = api::ProductCategoryEnum::fromWireText(*param.category))
            shown.category = *category;
    }
    if (param.status) {
        if (const auto status = api::ProductStatusEnum::fromWireText(param.status->wireText()))
            shown.status = *status;
    }
    // Taken over without a check, unlike the SKUs below: an empty image list leaves the preview
    // without images.
    shown.imageUrls = param.imageUrls;
    if (!param.skus.isEmpty())
        shown.skus = param.skus;
    // An empty list keeps the product's services; a filled one replaces them entirely rather than
    // adding to them.
    if (!param.pickupServiceTypes.isEmpty()) {
        shown.pickupServiceTypes.clear();
        for (const api::ProductUpdateParamPickupServiceTypesEnum type : param.pickupServiceTypes) {
            const auto known = api::ProductPickupServiceTypesEnum::fromWireText(type.wireText());
            // Codes that the product's enum does not know are left out, so the preview offers only
            // services it can name.
            if (known && *known != api::ProductPickupServiceTypesEnum::unknown_default_open_api)
                shown.pickupServiceTypes.append(*known);
        }
    }
    if (!param.pickupServiceTypeFees.isEmpty())
        shown.pickupServiceTypeFees = param.pickupServiceTypeFees;
    shown.userSupportedShippingAddresses.clear();
    shown.shippingAddressOptions.clear();
    // Derived from the merged stock, so this must stay below the line that sets it; the copied
    // flags would still describe the old stock.
    shown.inStock = shown.stock > 0;
    // Low at 10 or less, or at the product's own threshold if that is higher. With a threshold of
    // 25, a stock of 20 is low; without one it is not. A stock of 0 is both low and out of stock.
    shown.stockLow = shown.stock <= 10 || (product.stockAlertThreshold && shown.stock <= *product.stockAlertThreshold);
    return shown;
}

// The update, the texts and the product are taken by value, so they live in this coroutine's frame
// through every dialog and round of the loop.
QCoro::Task<bool> showUpdateConfirmationDialog(QWidget *context, core::IProductDetailViews *views,
                                               api::ProductUpdateParam param, ProductStatusText statusText,
                                               api::Product product)
{
    // The owner may be destroyed while a dialog is open. The QPointer then turns null, which ends
    // the loop instead of leaving a dangling parent.
    QPointer<QWidget> owner(context);
    while (owner) {
        const ConfirmationAnswer answer = co_await askConfirmation(owner, param, statusText, product);
        if (answer != ConfirmationAnswer::preview)
            co_return answer == ConfirmationAnswer::confirmed;
        // Checked again after the await, because the close button below needs a living parent.
        if (!owner)
            co_return false;
        const auto &l = l10n::catalogue();
        QPushButton *close = core::makeTextButton(l.adminClose(), owner);
        close->setObjectName(u"productUpdatePreviewCloseButton"_qs);
        close->setAccessibleName(l.adminProductClosePreviewSemantics());
        // The button is made before the preview dialog that will hold it, so the dialog is looked
        // up at the click, through the window the button is in by then.
        QObject::connect(close, &QPushButton::clicked, close, [close] {
            if (auto *dialog = qobject_cast<QDialog *>(close->window()))
                dialog->reject();
        });
        const api::Product shown = convertUpdateParamToPreviewProduct(product, param);
        const QString title = l.previewUpdatedProduct();
        const QList<QWidget *> buttons{close};
        // Waits until the preview is closed. The loop then tests the owner and shows the
        // confirmation again, so viewing the preview never counts as consent.
        co_await core::ProductPreviewDialog::show(owner, views, buttons, shown, title);
    }
    // Reached when the owner is null at the start of a round; with no widget left to ask on, the
    // answer is no.
    co_return false;
}

} // namespace porlu::features::admin
