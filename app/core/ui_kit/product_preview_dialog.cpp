/*
 * Lays out one product as a header, a scrolling body and an optional row of actions, all built
 * once by the constructor. The picture, info and shipping widgets come from the views interface;
 * without it the body holds at most the exchange rate hint. Later only the picture area changes:
 * picking an image stores its index and queues rebuildImages, which asks the views for a new
 * widget showing that index. show() is the awaitable entry, which creates the dialog, fits it to
 * the window and completes once the dialog is finished or destroyed.
 */
#include "core/ui_kit/product_preview_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/listing_price.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "core/async/completer.h"
#include "core/ui_kit/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
// A box with a 1-pixel border on one edge.
class EdgeBox : public QWidget
{
public:
    EdgeBox(QColor border, bool top)
        : m_border(border)
        , m_top(top)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_border);
        // Rows count from 0, so the last one is height() - 1: in a box 60 high the bottom line is
        // drawn at 59, as 60 would fall outside and be clipped.
        const int y = m_top ? 0 : height() - 1;
        painter.drawLine(0, y, width(), y);
    }

private:
    QColor m_border;
    bool m_top;
};
} // namespace

ProductPreviewDialog::ProductPreviewDialog(const api::Product &product, const QString &title, QList<QWidget *> actions,
                                           IProductDetailViews *views, QWidget *exchangeRateHint,
                                           PriceFormatter formatPrice, QWidget *parent)
    : QDialog(parent)
    , m_product(product)
    , m_views(views)
    , m_format(std::move(formatPrice))
{
    setObjectName(u"productPreviewDialog"_qs);
    // Read before the default is filled in below, since m_format is never empty after that and the
    // info view further down still has to know whether the caller chose the format.
    const bool callerFormats = bool(m_format);
    if (!m_format)
        m_format = [](const api::Number &price) { return PurchaseMoneyFormatter::amount(price); };
    const AppColorScheme &scheme = kitScheme(parent);
    const QColor border = withOpacity(scheme.outline, 0.2);
    setMaximumSize(600, 800);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new EdgeBox(border, false);
    header->setObjectName(u"productPreviewHeader"_qs);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(parent, TextStyle::titleLarge, 700, scheme.onSurface), header);
    titleLabel->setObjectName(u"productPreviewTitle"_qs);
    headerRow->addWidget(titleLabel);
    headerRow->addStretch(1);
    auto *close = new QToolButton(header);
    close->setObjectName(u"productPreviewClose"_qs);
    close->setIcon(kitIcon(u"close"_qs, scheme.onSurface, 24));
    close->setAutoRaise(true);
    close->setToolTip(core::plainToolTip(l10n::catalogue().close()));
    close->setAccessibleName(l10n::catalogue().close());
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"productPreviewBody"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the scroll area, so just its height can exceed the view.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    bodyColumn->setSpacing(0);
    m_imagesSlot = new QWidget(body);
    m_imagesSlot->setObjectName(u"productPreviewImages"_qs);
    // Gives the slot a layout that rebuildImages fetches again through layout(); it has to exist
    // before the first rebuild.
    new QVBoxLayout(m_imagesSlot);
    m_imagesSlot->layout()->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(m_imagesSlot);
    bodyColumn->addSpacing(24);
    if (exchangeRateHint) {
        bodyColumn->addWidget(exchangeRateHint);
        bodyColumn->addSpacing(16);
    }
    if (m_views) {
        // Without the caller's formatter the price reads in the listing's own currency (a TWD price is never
        // labelled USDT); the shipping fees stay in USDT.
        PriceFormatter formatListingPrice = m_format;
        // The lambda keeps its own copy of the product, so the info view may hold the formatter
        // longer than the caller's reference lives.
        if (!callerFormats)
            formatListingPrice = [product](const api::Number &price) { return listingPriceText(price, product); };
        QWidget *info = m_views->productInfo(m_product, formatListingPrice);
        // A name set by the view itself is kept; the default applies only where there is none.
        info->setObjectName(info->objectName().isEmpty() ? u"productPreviewInfo"_qs : info->objectName());
        bodyColumn->addWidget(info);
        bodyColumn->addSpacing(16);
        bodyColumn->addWidget(m_views->shippingInfo(m_product, m_format));
    }
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    // The stretch of 1 gives the body all spare height, so the header and footer stay in view
    // while the body scrolls.
    column->addWidget(scroll, 1);
    rebuildImages();

    if (!actions.isEmpty()) {
        // Without actions m_footer stays null, and footer() returns null too.
        m_footer = new EdgeBox(border, true);
        m_footer->setObjectName(u"productPreviewFooter"_qs);
        auto *footerRow = new QHBoxLayout(m_footer);
        footerRow->setContentsMargins(16, 16, 16, 16);
        footerRow->addStretch(1);
        for (QWidget *action : actions)
            footerRow->addWidget(action);
        column->addWidget(m_footer);
    }
    resize(600, 800);
}

// Empties the slot and fills it with one new picture widget for m_selectedImageIndex. It runs once
// from the constructor with index 0, then after each selection.
void ProductPreviewDialog::rebuildImages()
{
    if (!m_views)
        return;
    QLayout *layout = m_imagesSlot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt hands over the layout item but leaves the widget alive under its parent, so both
        // need deleting. The widget goes through deleteLater, which lets events already under way
        // in it finish.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QPointer<ProductPreviewDialog> self(this);
    layout->addWidget(m_views->productImages(m_product, m_selectedImageIndex, [self](int index) {
        if (!self)
            return;
        self->m_selectedImageIndex = index;
        // The callback is called from inside the picture widget that the rebuild replaces, so the
        // rebuild waits for the event loop. The index is stored at once: after picking image 2,
        // selectedImageIndex() gives 2 before the new widget exists.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->rebuildImages();
            },
            Qt::QueuedConnection);
    }));
}

QCoro::Task<> ProductPreviewDialog::show(QWidget *context, IProductDetailViews *views, QList<QWidget *> actions,
                                         const api::Product &product, const QString &title, QWidget *exchangeRateHint,
                                         PriceFormatter formatPrice)
{
    // The constructor uses product and title before the wait below, and nothing after the wait
    // touches the arguments or the dialog, which may be gone by then.
    QPointer<ProductPreviewDialog> dialog = new ProductPreviewDialog(product, title, std::move(actions), views,
                                                                     exchangeRateHint, std::move(formatPrice), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // On a lower window the dialog is limited by it and its body scrolls.
    if (context && context->window()->height() < 800)
        dialog->resize(600, context->window()->height());
    // Completes when it closes, also when its parent takes it down first.
    Completer<bool> closed;
    QObject::connect(dialog.data(), &QDialog::finished, dialog.data(), [closed]() mutable { closed.complete(true); });
    QObject::connect(dialog.data(), &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    // Qualified because the static show() declared in this class hides the inherited one.
    dialog->QDialog::show();
    co_await closed.value();
}

} // namespace porlu::core
