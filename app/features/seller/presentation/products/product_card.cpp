/*
 * Builds one product's card once, in the constructor, from the product it is given; the product
 * itself is not kept, so a changed product needs a new card. The constructor has buildImageArea
 * create the picture area with its overlays, then adds the title, price, statistics, next-step
 * hint and two buttons, and puts the whole column into a tappable frame. SellerProductImageArea
 * positions the picture box and overlays by hand whenever it is resized or shown, using the
 * pointers buildImageArea left in it. Clicks and taps go out through the callbacks in m_actions,
 * and the card changes no product data itself.
 */
#include "features/seller/presentation/products/product_card.h"

#include "features/seller/domain/seller_product_list_rules.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The picture area: the box of the category's shape centred on white, the overlays in its corners.
class SellerProductImageArea : public QWidget
{
public:
    // The aspect is width over height. The height is fixed here, so only the width follows the
    // card, and place() has to work out the box again whenever that width changes.
    SellerProductImageArea(qreal aspect, QWidget *parent)
        : QWidget(parent)
        , m_aspect(aspect)
    {
        setFixedHeight(ProductCard::kImageHeight);
        // Without auto-fill a plain child widget paints no background of its own, and the white
        // set in the palette below would not show beside a narrow picture.
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }

    // The owner fills these pointers in after construction. They do not own anything: the widgets
    // are Qt children of this area. A null pointer means there is nothing to place, and place()
    // skips it.
    QWidget *box = nullptr;
    QWidget *topLeft = nullptr;
    QWidget *topRight = nullptr;
    QWidget *bottomLeft = nullptr;
    QWidget *bottomRight = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

    // The box and overlays are assigned after the constructor has run, and a resize need not
    // follow, so the geometry is also worked out when the area appears.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        place();
    }

private:
    void place()
    {
        const int areaWidth = width();
        const int areaHeight = height();
        if (box) {
            // As large as fits: the full height unless the shape is wider than the card.
            int boxHeight = areaHeight;
            // With an area of 300 by 220, an aspect of 0.75 gives a box of 165 by 220 at x 67. An
            // aspect of 2 would need 440 pixels of width, so the box becomes 300 by 150 at y 35.
            // The division below runs only when the width came out too large, which cannot happen
            // with a zero aspect.
            int boxWidth = qRound(boxHeight * m_aspect);
            if (boxWidth > areaWidth) {
                boxWidth = areaWidth;
                boxHeight = qRound(boxWidth / m_aspect);
            }
            box->setGeometry((areaWidth - boxWidth) / 2, (areaHeight - boxHeight) / 2, boxWidth, boxHeight);
        }
        constexpr int inset = 8;
        // Puts an overlay 8 pixels from its two nearest edges. In an area 300 wide and 220 high, a
        // 32 by 32 button at the top right lands at x 260, y 8, and a panel 24 high at the bottom
        // starts at y 188.
        const auto corner = [&](QWidget *widget, bool right, bool bottom) {
            if (!widget)
                return;
            widget->adjustSize();
            // Takes the larger of the hint and the real size in each direction, so a widget with a
            // fixed size, such as the options button, is not shrunk to a smaller hint.
            const QSize size = widget->sizeHint().expandedTo(widget->size());
            widget->setGeometry(right ? areaWidth - size.width() - inset : inset,
                                bottom ? areaHeight - size.height() - inset : inset, size.width(), size.height());
            // The overlays are siblings of the picture box, so they have to be raised to be drawn
            // above it and to receive the mouse there.
            widget->raise();
        };
        corner(topLeft, false, false);
        corner(topRight, true, false);
        corner(bottomLeft, false, true);
        corner(bottomRight, true, true);
    }

    qreal m_aspect;
};

// The context only supplies the theme, while the parent owns the label. They differ because the
// badge is styled after the card but lives in the picture area.
QLabel *sellerProductBadge(const QString &text, QColor fill, QColor ink, const QWidget *context, QWidget *parent)
{
    QLabel *badge = makePlainLabel(text, themeTextStyle(context, TextStyle::labelSmall, 700, ink), parent);
    badge->setContentsMargins(8, 3, 8, 3);
    badge->setStyleSheet(u"QLabel { background: %1; border-radius: 10px; }"_qs.arg(cssColor(fill)));
    return badge;
}

QWidget *sellerProductImageMissing(const QWidget *context, QWidget *parent)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *panel = new RoundedPanel(scheme.surfaceContainerHighest, QColor(), 0, parent);
    panel->setObjectName(u"sellerProductCardImagePlaceholder"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(new IconLabel(u"add_photo_alternate"_qs, 40, scheme.onSurfaceVariant, panel), 0,
                      Qt::AlignHCenter);
    QLabel *text =
        makePlainLabel(l10n::catalogue().sellerProductImageMissing(),
                       themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), panel);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    return panel;
}

// One statistic: an icon and "label: value".
QWidget *sellerProductStatistic(const QString &icon, const QString &text, const QString &name, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    // Made without a parent, so the caller has to hand the cell to a layout or a parent, or it
    // would stay a separate top-level widget that nobody deletes.
    auto *cell = new QWidget;
    cell->setObjectName(name);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new IconLabel(icon, 14, scheme.onSurfaceVariant, cell));
    QLabel *label = makePlainLabel(
        text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), cell);
    // The text gets a name derived from its cell: sellerProductCardStock holds a label named
    // sellerProductCardStockText. Renaming a cell therefore renames its label too.
    label->setObjectName(name + u"Text"_qs);
    row->addWidget(label);
    return cell;
}

} // namespace

QColor sellerProductTertiary(const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    // A colour the theme leaves unset is a default-constructed QColor, which reports itself as
    // invalid.
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

QString sellerProductPriceText(const api::Product &product)
{
    // The seller's price as set, in its own currency: a THB price is never labelled USDT. A price without a
    // currency is a USDT price; one in a currency this client does not know shows the amount alone.
    if (!product.currency)
        return PurchaseMoneyFormatter::ownAmount(product.price, std::nullopt);
    // The currency is optional and the empty case has already returned, so it can be dereferenced
    // from here on.
    if (product.currency->value() == api::ProductCurrencyEnum::unknown_default_open_api)
        return PurchaseMoneyFormatter::value(product.price, std::nullopt);
    return PurchaseMoneyFormatter::ownAmount(product.price, product.currency->wireText());
}

// The aspect has to be initialised before the body runs, because buildImageArea passes it to the
// picture area. The actions are taken by value and moved into the card, so the callbacks live as
// long as the card does.
ProductCard::ProductCard(const api::Product &product, SellerProductItemActions actions, bool selectionMode,
                         bool isSelected, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_aspect(sellerProductImageAspect(product.category.wireText()))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QColor tertiary = sellerProductTertiary(this);
    const bool onSale = isSellerProductOnSale(product);
    setObjectName(u"sellerProductCard_"_qs + QString::number(product.id));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Has no parent yet: the finished body is passed to the FrontstageCard at the end of the
    // constructor.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must come before the lines on the checkbox, since buildImageArea is what creates m_checkbox.
    column->addWidget(buildImageArea(product));
    m_checkbox->setVisible(selectionMode);
    if (selectionMode) {
        // The initial state is set before the signal is connected, so building a card that is
        // already selected does not report a selection change.
        m_checkbox->setChecked(isSelected);
        connect(m_checkbox, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_actions.onSelectionChanged)
                m_actions.onSelectionChanged(checked);
        });
    }

    auto *details = new QWidget(body);
    auto *texts = new QVBoxLayout(details);
    texts->setContentsMargins(12, 10, 12, 12);
    texts->setSpacing(6);
    auto *title = new ElidedLabel(product.title, 2, details);
    title->setObjectName(u"sellerProductCardTitle"_qs);
    // The style goes on before the minimum height is taken, because that height is measured with
    // the label's current font. A line spacing of 20 gives 40 for the two lines.
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleSmall, 600));
    // Room for both lines, so that the buttons of a card with a one-line title line up with its neighbours'.
    title->setMinimumHeight(title->fontMetrics().lineSpacing() * title->maxLines());
    texts->addWidget(title);
    QLabel *price = makePlainLabel(sellerProductPriceText(product),
                                   themeTextStyle(this, TextStyle::titleMedium, 700, scheme.primary), details);
    price->setObjectName(u"sellerProductCardPrice"_qs);
    texts->addWidget(price);

    auto *statistics = new QWidget(details);
    auto *flow = new FlowLayout(statistics, 12, 4, false);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(sellerProductStatistic(u"inventory"_qs, l.stock() + u": "_qs + QString::number(product.stock),
                                           u"sellerProductCardStock"_qs, this));
    flow->addWidget(sellerProductStatistic(u"trending_up"_qs,
                                           l.sales() + u": "_qs + QString::number(product.salesCount),
                                           u"sellerProductCardSales"_qs, this));
    // A product without a rating shows 0.0. One decimal is always printed, so 4 reads as 4.0.
    const double rating = product.rating ? product.rating->toDouble() : 0.0;
    flow->addWidget(sellerProductStatistic(u"star"_qs,
                                           l.sellerProductCardRating() + u": "_qs + QString::number(rating, 'f', 1),
                                           u"sellerProductCardRating"_qs, this));
    texts->addWidget(statistics);

    QString hintIcon;
    QString hintText;
    QColor hintColour;
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // new step here. A step without a case would leave the icon and text empty and the colour
    // invalid.
    switch (sellerProductNextStep(product)) {
    case SellerProductNextStep::addImages:
        hintIcon = u"add_photo_alternate"_qs;
        hintText = l.sellerProductNextAddImagesDetail();
        hintColour = tertiary;
        break;
    case SellerProductNextStep::restock:
        hintIcon = u"inventory"_qs;
        hintText = l.sellerProductNextRestockDetail();
        hintColour = scheme.error;
        break;
    case SellerProductNextStep::healthy:
        hintIcon = u"check_circle"_qs;
        hintText = l.sellerProductNextHealthyDetail();
        hintColour = scheme.primary;
        break;
    case SellerProductNextStep::republish:
        hintIcon = u"publish"_qs;
        hintText = l.sellerProductNextRepublishDetail();
        hintColour = tertiary;
        break;
    }
    // The panel is tinted with a tenth of the same colour that its icon and text use in full, so
    // choosing one colour in the switch styles the whole hint.
    auto *hint = new RoundedPanel(withOpacity(hintColour, 0.10), QColor(), 8, details);
    hint->setObjectName(u"sellerProductCardHint"_qs);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(8, 6, 8, 6);
    hintRow->setSpacing(6);
    auto *hintIconLabel = new IconLabel(hintIcon, 16, hintColour, hint);
    hintIconLabel->setObjectName(u"sellerProductCardHintIcon"_qs);
    hintRow->addWidget(hintIconLabel);
    auto *hintLabel = new ElidedLabel(hintText, 1, hint);
    hintLabel->setObjectName(u"sellerProductCardHintText"_qs);
    applyTextStyle(hintLabel, themeTextStyle(this, TextStyle::bodySmall, 600, hintColour));
    hintRow->addWidget(hintLabel, 1);
    texts->addWidget(hint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_edit = makeOutlinedButton(l.edit(), this, u"edit"_qs);
    m_edit->setObjectName(u"sellerProductCardEditButton"_qs);
    // The visible text is the same on every card, so the accessible name adds the product title to
    // tell the buttons apart.
    m_edit->setAccessibleName(l.edit() + u' ' + product.title);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so each callback is checked first and a list page
        // may leave out those it does not need.
        if (m_actions.onEdit)
            m_actions.onEdit();
    });
    // The button names the action and the badge names the state, so the two show opposite words: a
    // product on sale has the on-sale badge and an off-sale button.
    const QString toggleText = onSale ? l.offSale() : l.onSale();
    m_toggle = makeOutlinedButton(toggleText, this, onSale ? u"pause"_qs : u"check_circle"_qs);
    m_toggle->setObjectName(u"sellerProductCardToggleButton"_qs);
    m_toggle->setAccessibleName(toggleText + u' ' + product.title);
    if (onSale) {
        setButtonInk(m_toggle, tertiary);
        m_toggle->setIcon(kitIcon(u"pause"_qs, tertiary, 18));
    }
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        if (m_actions.onToggleStatus)
            m_actions.onToggleStatus();
    });
    // A minimum width of zero, the expanding policy and equal stretch let both buttons share a
    // narrow card evenly, whichever label is longer.
    for (QPushButton *button : {m_edit, m_toggle}) {
        setButtonPadding(button, QMargins(8, 8, 8, 8));
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    texts->addLayout(buttons);
    column->addWidget(details);

    m_frame = new FrontstageCard(body, this);
    m_frame->setObjectName(u"sellerProductCardFrame"_qs);
    m_frame->setSelected(isSelected);
    m_frame->setSemanticLabel(l.viewProduct(product.title));
    // The mode and selection are captured as they were when the card was built. In selection mode
    // a tap reports the opposite of that selection and onTap is not called; outside it only onTap
    // can run.
    m_frame->setOnTap([this, selectionMode, isSelected] {
        if (selectionMode) {
            if (m_actions.onSelectionChanged)
                m_actions.onSelectionChanged(!isSelected);
        } else if (m_actions.onTap) {
            m_actions.onTap();
        }
    });
    outer->addWidget(m_frame);
}

// Creates m_more and m_checkbox for every product, and m_imageBox and m_carousel only as the
// pictures require. With no pictures both of these stay null, with one only m_imageBox is set, and
// with several both point to the carousel. Callers of imageBox() and carousel() must expect null.
QWidget *ProductCard::buildImageArea(const api::Product &product)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *area = new SellerProductImageArea(m_aspect, this);
    area->setObjectName(u"sellerProductCardImageArea"_qs);
    const QStringList &urls = product.imageUrls.items();
    if (urls.isEmpty()) {
        area->box = sellerProductImageMissing(this, area);
        // The placeholder fills the whole area, whatever the category's shape.
        auto *fill = new QVBoxLayout(area);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(area->box);
        // The layout now sizes the placeholder. Clearing the pointer keeps place() from also
        // setting its geometry and squeezing it into the category's shape.
        area->box = nullptr;
    } else {
        // Each picture gets a placeholder panel of its own, because a widget can have only one
        // parent. A single picture belongs to the area, while carousel pages start without a
        // parent and are handed over in setPages.
        const auto image = [this](const QString &url, QWidget *parent) {
            auto *picture = new ProductCachedImage(url, 0, 0, ImageFit::contain, ProductCachedImageSize::card,
                                                   sellerProductImageMissing(this, nullptr), 0, nullptr, parent);
            picture->setObjectName(u"sellerProductCardImage"_qs);
            return picture;
        };
        if (urls.size() == 1) {
            m_imageBox = image(urls.first(), area);
        } else {
            m_carousel = new Carousel(area);
            m_carousel->setObjectName(u"sellerProductCardCarousel"_qs);
            QList<QWidget *> pages;
            for (const QString &url : urls)
                pages.append(image(url, nullptr));
            m_carousel->setPages(pages);
            m_imageBox = m_carousel;
        }
        area->box = m_imageBox;
    }

    const bool onSale = isSellerProductOnSale(product);
    // Fill and ink are picked by the same condition as the text, so a change to one of the three
    // has to be made in the others as well.
    QLabel *badge =
        sellerProductBadge(onSale ? l.onSale() : l.offSale(), onSale ? scheme.primary : sellerProductTertiary(this),
                           onSale ? scheme.onPrimary : scheme.onTertiary, this, area);
    badge->setObjectName(u"sellerProductCardStatusBadge"_qs);
    area->topLeft = badge;

    m_more = new PaintedToolButton(area);
    m_more->setObjectName(u"sellerProductCardMoreButton"_qs);
    // The member is declared as a plain QToolButton, which has no setBox. The cast holds because
    // the object was created as a PaintedToolButton just above.
    static_cast<PaintedToolButton *>(m_more)->setBox(QColor(0, 0, 0, 110), QColor(), 8);
    m_more->setIcon(kitIcon(u"more_vert"_qs, Qt::white, 20));
    m_more->setIconSize(QSize(20, 20));
    m_more->setFixedSize(32, 32);
    m_more->setCursor(Qt::PointingHandCursor);
    // The title is the seller's input, and Qt shows tool tips that look like markup as rich text,
    // so the text goes through plainToolTip.
    m_more->setToolTip(core::plainToolTip(l.moreProductActions(product.title)));
    m_more->setAccessibleName(l.moreProductActions(product.title));
    connect(m_more, &QToolButton::clicked, this, [this] {
        if (m_actions.onMoreOptions)
            m_actions.onMoreOptions();
    });
    area->topRight = m_more;

    m_checkbox = new QCheckBox(area);
    m_checkbox->setObjectName(u"sellerProductCardCheckbox"_qs);
    m_checkbox->setAccessibleName(l.sellerProductSelectProduct(product.title));
    m_checkbox->setStyleSheet(u"QCheckBox { background: rgba(255,255,255,220); border-radius: 4px; padding: 4px; }"_qs);
    // Hidden by default; the constructor shows it when the card is in selection mode.
    m_checkbox->hide();
    area->bottomLeft = m_checkbox;

    // For no picture or a single one bottomRight stays null, and the area leaves that corner
    // empty.
    if (urls.size() > 1) {
        auto *count = new RoundedPanel(QColor(0, 0, 0, 140), QColor(), 10, area);
        count->setObjectName(u"sellerProductCardImageCount"_qs);
        auto *row = new QHBoxLayout(count);
        row->setContentsMargins(8, 3, 8, 3);
        row->setSpacing(4);
        row->addWidget(new IconLabel(u"photo_library"_qs, 14, Qt::white, count));
        QLabel *number = makePlainLabel(QString::number(urls.size()),
                                        themeTextStyle(this, TextStyle::labelSmall, 700, Qt::white), count);
        number->setObjectName(u"sellerProductCardImageCountText"_qs);
        row->addWidget(number);
        area->bottomRight = count;
    }
    return area;
}

} // namespace porlu::features::seller

#include "moc_product_card.cpp"
