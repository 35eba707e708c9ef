/*
 * Builds three widgets for a product list: a sheet of actions on one product, a note for a tab
 * without products and an error panel with a retry button. Each is put together once in its
 * constructor, with texts read from the catalogue at that moment. None of them loads or changes a
 * product: a tap runs a std::function handed in by the creator, which decides what follows. The
 * sheet does not close itself either, so its creator has to do that from the callbacks.
 */
#include "features/seller/presentation/products/product_options_sheet.h"

#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

// The callbacks are moved into the member before the body runs, and the body relies on that:
// option() copies three of them out of m_callbacks while the cards are built.
ProductOptionsSheet::ProductOptionsSheet(Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"sellerProductOptionsSheet"_qs);
    // A child QWidget paints no background by itself, so without the fill and the Window colour
    // set below, whatever lies under the sheet would show through.
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, scheme.surface);
    setPalette(surface);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 20);
    column->setSpacing(10);
    auto *handle = new RoundedPanel(scheme.outlineVariant, QColor(), 2, this);
    handle->setObjectName(u"sellerProductOptionsHandle"_qs);
    handle->setFixedSize(36, 4);
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    QLabel *title = makePlainLabel(l.productActions(), themeTextStyle(this, TextStyle::titleMedium, 700), this);
    title->setObjectName(u"sellerProductOptionsTitle"_qs);
    // The stretch gives the title all the spare width and so keeps the close button at the far
    // edge.
    header->addWidget(title, 1);
    auto *close = new PaintedToolButton(this);
    close->setObjectName(u"sellerProductOptionsCloseButton"_qs);
    close->setIcon(kitIcon(u"close"_qs, scheme.onSurface, 20));
    close->setIconSize(QSize(20, 20));
    close->setBox(QColor(), QColor(), -1);
    close->setHoverFill(withOpacity(scheme.onSurface, 0.08));
    close->setFixedSize(36, 36);
    close->setToolTip(core::plainToolTip(l.close()));
    // The button shows an icon and no text, so a screen reader has only this name to read out.
    close->setAccessibleName(l.close());
    // Calling an empty std::function throws std::bad_function_call, so a creator may leave out a
    // callback only because of this check.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    // The first argument is a fixed key for object names, not a text to show: "Edit" names the
    // card sellerProductOptionEdit and its heading sellerProductOptionEditTitle. It has to differ
    // between the cards and stay untranslated.
    column->addWidget(option(u"Edit"_qs, u"edit"_qs, scheme.primary, l.editProduct(), l.modifyProductInformation(),
                             m_callbacks.onEdit));
    column->addWidget(option(u"Copy"_qs, u"content_copy"_qs, scheme.onSurface, l.copyProduct(), l.createSameProduct(),
                             m_callbacks.onCopy));
    column->addWidget(option(u"Delete"_qs, u"delete"_qs, scheme.error, l.deleteProduct(),
                             l.permanentlyDeleteThisProduct(), m_callbacks.onDelete));
}

// Lays out the disc, the two texts and the arrow in a body without a parent, hands that body to a
// card owned by the sheet and returns the card for the constructor to place.
QWidget *ProductOptionsSheet::option(const QString &key, const QString &icon, QColor colour, const QString &title,
                                     const QString &subtitle, const std::function<void()> &onTap)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *disc = new IconDisc(icon, 40, 22, withOpacity(colour, 0.12), colour, body);
    disc->setCornerRadius(10);
    row->addWidget(disc);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = makePlainLabel(title, themeTextStyle(this, TextStyle::titleSmall, 600), body);
    heading->setObjectName(u"sellerProductOption"_qs + key + u"Title"_qs);
    texts->addWidget(heading);
    auto *line = new ElidedLabel(subtitle, 1, body);
    applyTextStyle(line, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    row->addWidget(new IconLabel(u"arrow_forward_ios"_qs, 16, scheme.onSurfaceVariant, body));
    auto *card = new FrontstageCard(body, this);
    card->setObjectName(u"sellerProductOption"_qs + key);
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setSemanticLabel(title);
    // onTap is a reference into m_callbacks; the capture by value gives the card its own copy of
    // the function.
    card->setOnTap([onTap] {
        if (onTap)
            onTap();
    });
    return card;
}

// The status has to match DELETED exactly. An empty status or another text takes the second
// branch, and in the first branch both callbacks go unused.
ProductEmptyState::ProductEmptyState(std::function<void()> onCreateProduct, std::function<void()> onImport,
                                     const QString &status, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerProductEmptyState"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    FrontstageEmptyState *state = nullptr;
    if (status == u"DELETED") {
        state =
            new FrontstageEmptyState(u"inventory_2"_qs, l.noDeletedProducts(), l.sellerProductEmptyDeletedMessage());
    } else {
        state = new FrontstageEmptyState(u"inventory_2"_qs, l.noProducts(), l.sellerProductEmptyDefaultMessage(),
                                         std::move(onCreateProduct), l.addProduct(), std::move(onImport),
                                         l.sellerProductBulkImport());
    }
    column->addWidget(state);
}

ProductErrorState::ProductErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerProductErrorState"_qs);
    QPushButton *retry = makeFilledButton(l.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"sellerProductRetryButton"_qs);
    // The connection has this widget as its context, so it ends with the widget, and the moved
    // callback lives on in the handler alone.
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    auto *panel = new FrontstageStatePanel(u"inventory_2"_qs, l.failedToLoadProduct(), message, kitScheme(this).error,
                                           nullptr, {retry});
    panel->setObjectName(u"sellerProductErrorPanel"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SellerStateBody(panel, kSellerNarrowStateWidth));
}

} // namespace porlu::features::seller

#include "moc_product_options_sheet.cpp"
