/*
 * Builds the import workbench's product preview, its help and log dialogs, and two widgets for use
 * in other views: the exchange-rate hint and the image preview. The help and log dialogs share one
 * frame, are opened without blocking, and delete themselves when closed, so a caller that keeps
 * the returned pointer has to expect it to go stale. The preview is a coroutine instead: it waits
 * for the dialog to close and then passes an edit request on to the caller.
 */
#include "features/product_import/presentation/workbench/pc_dialogs.h"

#include "core/services/image_cache/product_image_cache_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace porlu::features::product_import {

using api::ProductCreateParam;

namespace {

// Makes the shell: a self-deleting dialog with an icon and heading. `column` must not be null; it
// receives the outer layout, to which the caller adds body and footer below the header. The dialog
// isn't opened here, so the caller can finish and size it first.
QDialog *pcDialogFrame(QWidget *context, const QString &name, const QString &title, QVBoxLayout **column)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *dialog = new QDialog(context);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new core::IconLabel(u"info_outline"_qs, 20, scheme.primary));
    QLabel *heading = core::makePlainLabel(title, core::UIText::headingSmall(context), dialog);
    header->addWidget(heading, 1);
    outer->addLayout(header);
    *column = outer;
    return dialog;
}

// `context` serves only for colours and text styles. The box has no parent until the caller adds
// it to a layout.
QWidget *pcHelpSection(QWidget *context, const QString &title, const QString &body, bool isWarning)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    const QColor fill = isWarning ? core::withOpacity(scheme.errorContainer, 0.6) : scheme.surfaceContainerHighest;
    const QColor titleColour = isWarning ? scheme.onErrorContainer : scheme.primary;
    const QColor bodyColour = isWarning ? scheme.onErrorContainer : scheme.onSurface;
    auto *box = new core::RoundedPanel(fill, QColor(), 8);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    QLabel *heading = core::makePlainLabel(title, core::themeTextStyle(context, core::TextStyle::bodyMedium, 700), box);
    core::setTextColour(heading, titleColour);
    QLabel *text = core::makePlainLabel(body, core::UIText::bodySmall(context), box);
    text->setWordWrap(true);
    core::setTextColour(text, bodyColour);
    column->addWidget(heading);
    column->addWidget(text);
    return box;
}

QString pcPreviewPrice(const api::Number &amount)
{
    return formatImportPrice(amount.toDouble());
}

} // namespace

// Shows the price as it was before conversion. Null means there is nothing to say, either because
// the product is priced in USDT, even if an original price is recorded, or because no original
// price is recorded for that position. The widget has no parent, so the caller has to place it or
// delete it.
QWidget *buildExchangeRateHint(QWidget *context, int position, const OriginalPrices &prices,
                               const ProductCreateParam &product)
{
    const auto original = prices.constFind(position);
    if (product.currency == api::ProductCreateParamCurrencyEnum::USDT || original == prices.cend())
        return nullptr;
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *slot = new QWidget;
    slot->setObjectName(u"pcExchangeRateHint"_qs);
    auto *outer = new QVBoxLayout(slot);
    // The gap of 16 below belongs to the hint itself, so no empty space is left where there is no
    // hint.
    outer->setContentsMargins(0, 0, 0, 16);
    auto *box = new core::RoundedPanel(core::withOpacity(scheme.primary, 0.08), core::withOpacity(scheme.primary, 0.24),
                                       8, slot);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(u"info_outline"_qs, 18, scheme.primary), 0, Qt::AlignTop);
    // Two decimals whatever the amount: 1234.5 is shown as 1234.50.
    QLabel *text = core::makePlainLabel(l10n::catalogue().productImportExchangeRateHint(
                                            QString::number(original->price, 'f', 2), original->currencyIso),
                                        core::UIText::bodySmall(context), box);
    text->setObjectName(u"pcExchangeRateHintText"_qs);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    outer->addWidget(box);
    return slot;
}

// The arguments come by value because the coroutine outlives the call that started it, and
// references could dangle across the wait. `context` is a QPointer, which turns null if the widget
// is destroyed meanwhile. `views` is a plain pointer, so its owner has to keep it alive while the
// preview is shown.
QCoro::Task<> showPcProductPreview(QPointer<QWidget> context, core::IProductDetailViews *views, QString exchangeRate,
                                   int position, std::function<void(ProductCreateParam, int)> onEdit,
                                   OriginalPrices prices, ProductCreateParam product)
{
    if (!context)
        co_return;
    const auto &l = l10n::catalogue();
    const api::Product shown = convertToProductForPreview(exchangeRate, position, prices, product);
    QWidget *hint = buildExchangeRateHint(context, position, prices, product);
    QPushButton *close = core::makeTextButton(l.adminClose(), context);
    close->setObjectName(u"pcPreviewCloseButton"_qs);
    QPushButton *edit = core::makeFilledButton(l.edit(), context, u"edit"_qs);
    edit->setObjectName(u"pcPreviewEditButton"_qs);
    // Shared between the click handler and this coroutine, which reads it after the dialog, and
    // the button with its handler, may be gone.
    auto editRequested = std::make_shared<bool>(false);
    // The dialog doesn't exist yet, as show() makes it later, so the handler looks up the button's
    // window at the time of the click.
    QObject::connect(close, &QPushButton::clicked, close, [close] {
        if (auto *dialog = qobject_cast<QDialog *>(close->window()))
            dialog->reject();
    });
    QObject::connect(edit, &QPushButton::clicked, edit, [edit, editRequested] {
        *editRequested = true;
        if (auto *dialog = qobject_cast<QDialog *>(edit->window()))
            dialog->reject();
    });
    const QList<QWidget *> actions{close, edit};
    const core::ProductPreviewDialog::PriceFormatter format = pcPreviewPrice;
    // `position` counts from 0 as the key into the prices; the title counts from 1, so position 0
    // is shown as 1.
    const QString title = l.productImportPreviewTitle(position + 1);
    co_await core::ProductPreviewDialog::show(context, views, actions, shown, title, hint, format);
    // Editing starts after the preview has ended, and not at all if the context has gone
    // meanwhile. The callback gets the product as it came in, not the copy converted for display.
    if (*editRequested && context && onEdit)
        onEdit(product, position);
}

// Returns a function for later use, so the context is held through a QPointer. The colours are
// read on each call, not when the builder is made.
ImportImageViewBuilder buildPcImagePreviewBuilder(QWidget *context)
{
    QPointer<QWidget> owner(context);
    return [owner](const QString &url) -> QWidget * {
        const core::AppColorScheme &scheme = core::kitScheme(owner);
        auto *broken = new core::RoundedPanel(scheme.surfaceContainerHighest, QColor(), 6);
        auto *brokenLayout = new QVBoxLayout(broken);
        brokenLayout->addWidget(new core::IconLabel(u"broken_image"_qs, 20, scheme.onSurfaceVariant), 0,
                                Qt::AlignCenter);
        // The image is created without a parent and belongs to whoever called the builder; the
        // panel made above is handed to it.
        auto *image = new core::ProductCachedImage(url, 0, 0, core::ImageFit::cover,
                                                   core::ProductCachedImageSize::thumbnail, broken, 6);
        image->setObjectName(u"pcEditImagePreview"_qs);
        return image;
    };
}

QDialog *showImportHelpDialog(QWidget *context)
{
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = nullptr;
    QDialog *dialog = pcDialogFrame(context, u"importHelpDialog"_qs, l.productImportGuideTitle(), &column);
    dialog->resize(560, 600);
    auto *scroll = new QScrollArea(dialog);
    // The content follows the width of the viewport, so the sections' text wraps to the dialog
    // instead of running past its edge.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    sections->addWidget(
        pcHelpSection(context, l.productImportHelpFileFormatTitle(), l.productImportHelpFileFormatContent(), false));
    sections->addWidget(
        pcHelpSection(context, l.productImportHelpTemplateTitle(), l.productImportHelpTemplateContent(), false));
    sections->addWidget(
        pcHelpSection(context, l.productImportHelpCurrencyTitle(), l.productImportHelpCurrencyContent(), false));
    sections->addWidget(
        pcHelpSection(context, l.productImportHelpPreviewTitle(), l.productImportHelpPreviewContent(), false));
    sections->addWidget(pcHelpSection(context, l.sellerProductBulkImport(), l.productImportHelpBatchContent(), false));
    // The one section in warning colours.
    sections->addWidget(
        pcHelpSection(context, l.productImportHelpNoticeTitle(), l.productImportHelpNoticeContent(), true));
    sections->addStretch(1);
    // The layout has to be on the content before this call, or the content would not become
    // visible. The scroll area then owns it.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    QPushButton *close = core::makeTextButton(l.adminClose(), dialog);
    close->setObjectName(u"importHelpCloseButton"_qs);
    close->setAccessibleName(l.productImportCloseHelp());
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    footer->addWidget(close);
    column->addLayout(footer);
    dialog->open();
    return dialog;
}

QDialog *showTemplateLogsDialog(QWidget *context, const QStringList &lines)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(context);
    QVBoxLayout *column = nullptr;
    QDialog *dialog =
        pcDialogFrame(context, u"templateLogsDialog"_qs, l.productImportTemplateExecutionLogTitle(), &column);
    dialog->resize(720, 520);
    // One text for both the view and the copy button, so the clipboard gets what is shown. The
    // lines "a" and "b" are joined by a single line break, with none at the end.
    const QString joined = lines.join(u'\n');
    auto *text = new core::PlainTextEditor(dialog);
    text->setObjectName(u"templateLogsText"_qs);
    text->setReadOnly(true);
    text->setPlainText(joined);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    text->setFont(mono);
    text->setStyleSheet(
        u"QPlainTextEdit { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px; }"_qs.arg(
            core::cssColor(scheme.surfaceContainerHighest), core::cssColor(scheme.onSurface)));
    column->addWidget(text, 1);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    QPushButton *copy = core::makeTextButton(l.copy(), dialog);
    copy->setObjectName(u"templateLogsCopyButton"_qs);
    copy->setAccessibleName(l.productImportCopyTemplateLogs());
    QPushButton *close = core::makeFilledButton(l.adminClose(), dialog);
    close->setObjectName(u"templateLogsCloseButton"_qs);
    close->setAccessibleName(l.productImportCloseTemplateLogs());
    // `joined` is captured by copy, because the click comes after this function has returned.
    // Copying also closes the dialog, so the toast is given the dialog's parent, which stays on
    // screen.
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, joined] {
        QGuiApplication::clipboard()->setText(joined);
        core::AppToast::success(dialog->parentWidget(), l10n::catalogue().productImportTemplateLogsCopied());
        dialog->accept();
    });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    footer->addWidget(copy);
    footer->addWidget(close);
    column->addLayout(footer);
    dialog->open();
    return dialog;
}

} // namespace porlu::features::product_import
