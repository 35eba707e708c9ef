/*
 * Draws the bottom action bar of the product page and the filled button it is made of. The bar's
 * constructor stores the inputs and runs build(), which creates the buttons these call for;
 * setBusy() and a resize across the compact threshold then go through refresh(), which rewrites
 * captions, busy marks and handlers on the existing buttons. A press runs through the button's
 * stored function, and an empty function disables the button. The button paints its own fill and
 * focus ring, while icon, spinner and caption are child widgets above it.
 */
#include "features/product/presentation/widgets/product_bottom_action_bar.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kIconSize = 18;
constexpr int kSpinnerSize = 16;
constexpr int kInset = 8;
constexpr int kGap = 6;

// Falls back when the scheme carries no valid tertiary colour. Fill and foreground go through it
// separately, so a scheme should set both tertiary colours or neither to keep the pair matched.
QColor orSecondary(const QColor &tertiary, const QColor &secondary)
{
    return tertiary.isValid() ? tertiary : secondary;
}

} // namespace

bool isProductViewerGuest(const api::Product &product)
{
    return product.viewerLoggedIn == false;
}

// ---- the button ----

ProductActionButton::ProductActionButton(int minimumHeight, QWidget *parent)
    : QPushButton(parent)
    , m_minimumHeight(minimumHeight)
    , m_iconLabel(new IconLabel(QString(), kIconSize, QColor(), this))
    , m_spinner(new ProgressSpinner(kSpinnerSize, 2, this))
    , m_caption(core::makeTextLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A caption with angle brackets or ampersands is shown literally instead of being parsed as
    // rich text.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setObjectName(u"productActionButtonCaption"_qs);
    QFont font = m_caption->font();
    font.setWeight(QFont::DemiBold);
    m_caption->setFont(font);
    // The children cover much of the button; without this attribute a press on the icon or caption
    // would land on them and not on the button.
    for (QWidget *child :
         {static_cast<QWidget *>(m_iconLabel), static_cast<QWidget *>(m_spinner), static_cast<QWidget *>(m_caption)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->setSpacing(kGap);
    // The equal stretches at both ends keep the contents centred. A hidden widget takes no room in
    // the layout, so icon and spinner appear in the same place by turns.
    row->addStretch(1);
    row->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_caption, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, [this] {
        // A copy: the handler may hand this button a new action while it runs.
        const std::function<void()> pressed = m_onPressed;
        // Calling an empty std::function throws, hence the test.
        if (pressed)
            pressed();
    });
    // No handler is set yet; setOnPressed() enables the button once it gets one.
    setEnabled(false);
}

void ProductActionButton::setContent(const QString &label, const QString &semanticsLabel, const QString &icon,
                                     QColor background, QColor foreground)
{
    // The full text is kept here because the caption may hold a shortened one, and each refresh()
    // must cut afresh from the whole label.
    m_label = label;
    m_icon = icon;
    m_background = background;
    m_foreground = foreground;
    setAccessibleName(semanticsLabel);
    setToolTip(core::plainToolTip(semanticsLabel));
    refresh();
}

void ProductActionButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    // The enabled state follows the handler alone, so setLoading() does not block presses. A
    // caller that wants a busy button to refuse them must pass an empty function.
    setEnabled(bool(m_onPressed));
    update();
}

void ProductActionButton::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    refresh();
}

QString ProductActionButton::shownLabel() const
{
    return m_caption->text();
}

QSize ProductActionButton::sizeHint() const
{
    // Measured from the full label, not the shown one; otherwise a button once shortened would go
    // on asking for the shorter width.
    const QFontMetrics metrics(m_caption->font());
    return QSize(2 * kInset + kIconSize + kGap + metrics.horizontalAdvance(m_label), m_minimumHeight);
}

QSize ProductActionButton::minimumSizeHint() const
{
    // Room for the icon and insets alone, 2 * 8 + 18 = 34, so a crowded row can squeeze the
    // caption away instead of forcing the bar wider.
    return QSize(2 * kInset + kIconSize, m_minimumHeight);
}

void ProductActionButton::refresh()
{
    m_iconLabel->setIcon(m_icon, m_foreground);
    m_iconLabel->setVisible(!m_loading);
    m_spinner->setColor(m_foreground);
    m_spinner->setVisible(m_loading);
    // A style sheet: the theme's label colour would win over a palette.
    m_caption->setStyleSheet(u"QLabel { color: %1; background: transparent; }"_qs.arg(cssColor(m_foreground)));
    // A button 100 wide leaves 100 - 16 - 18 - 6 = 60 for the caption. The icon's 18 is reserved
    // for the smaller spinner too, so the text is cut at the same point whether busy or not. The
    // clamp covers widths below 40.
    const int room = std::max(0, width() - 2 * kInset - kIconSize - kGap);
    m_caption->setText(QFontMetrics(m_caption->font()).elidedText(m_label, Qt::ElideRight, room));
    update();
}

void ProductActionButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The caption is cut to a width in pixels, so each new width needs a new cut.
    refresh();
}

void ProductActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The base class is not asked to paint, so these fills are the button's whole state display.
    // Pressed is tested before hover because a button held down is normally under the mouse as
    // well.
    QColor fill = m_background;
    if (!isEnabled())
        fill = withOpacity(fill, 0.45);
    else if (isDown())
        fill = fill.darker(112);
    else if (underMouse())
        fill = fill.lighter(106);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(m_foreground, 0.6), 1.5));
        // Drawn one pixel inside the edge with a radius one smaller, so the 1.5 wide stroke is not
        // clipped and runs parallel to the fill's corner.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
    }
}

ProductBottomActionButton::ProductBottomActionButton(QWidget *parent)
    : ProductActionButton(kMinHeight, parent)
{}

// ---- the bar ----

ProductBottomActionBar::ProductBottomActionBar(ProductActionInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(u"productBottomActionBar"_qs);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    build();
}

int ProductBottomActionBar::availableWidth() const
{
    // A bar 375 wide offers 351 and is compact; from 384 wide it offers 360 and is not.
    return std::max(0, width() - 2 * kHorizontalPadding);
}

ProductActionButton *ProductBottomActionBar::button(const QString &key) const
{
    // The search is recursive, which matters because the buying buttons are children of the inner
    // row widget. The result is null for a button that build() did not create.
    return findChild<ProductActionButton *>(key);
}

ProductBottomActionButton *ProductBottomActionBar::addButton(QHBoxLayout *row, const QString &key)
{
    auto *button = new ProductBottomActionButton(this);
    button->setObjectName(key);
    row->addWidget(button, 1);
    return button;
}

void ProductBottomActionBar::build()
{
    const AppColorScheme &scheme = kitScheme(this);
    const auto &l = l10n::catalogue();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(kHorizontalPadding, 8, kHorizontalPadding, 8);
    outer->setSpacing(8);
    const api::Product &product = m_inputs.product;
    // The edit button stands alone. The early return leaves the other button pointers null, which
    // refresh() tests before it touches any of them.
    if (m_inputs.isFromSellerManagement) {
        m_edit = addButton(outer, u"editProductButton"_qs);
        m_edit->setContent(l.editProduct(), l.editProduct() + u' ' + product.title, u"edit"_qs, scheme.primary,
                           scheme.onPrimary);
        m_edit->setOnPressed(m_inputs.onEditProduct);
        return;
    }
    auto *rowWidget = new QWidget(this);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    outer->addWidget(rowWidget, 1);
    const bool guest = isProductViewerGuest(product);
    if (product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION) {
        rowWidget->setObjectName(u"creatorSubscriptionBottomActionBarRow"_qs);
        // Neither caption nor handler is set here: both depend on flags that setBusy() can change,
        // so refresh() supplies them.
        m_subscribe = new ProductBottomActionButton(rowWidget);
        m_subscribe->setObjectName(u"creatorSubscribeButton"_qs);
        row->addWidget(m_subscribe, 1);
    } else {
        rowWidget->setObjectName(u"productBottomActionBarRow"_qs);
        m_addToCart = new ProductBottomActionButton(rowWidget);
        m_addToCart->setObjectName(u"addToCartButton"_qs);
        m_addToCart->setContent(l.addToCart(), l.addToCart(), u"add_shopping_cart"_qs,
                                orSecondary(scheme.tertiary, scheme.secondary),
                                orSecondary(scheme.onTertiary, scheme.onSecondary));
        // Goes through pressAddToCart() so that the busy flag is read at the moment of the press.
        // The button therefore stays enabled even when onAddToCart is empty, and a press then does
        // nothing.
        m_addToCart->setOnPressed([this] { pressAddToCart(); });
        row->addWidget(m_addToCart, 1);
        m_buyNow = new ProductBottomActionButton(rowWidget);
        m_buyNow->setObjectName(u"buyNowButton"_qs);
        const QString buyLabel = guest ? l.loginToBuy() : l.buy();
        m_buyNow->setContent(buyLabel, buyLabel, guest ? u"login"_qs : u"bolt"_qs, scheme.primary, scheme.onPrimary);
        // A guest's press runs this same handler; only caption and icon differ. The handler is set
        // once and no later refresh() replaces it.
        m_buyNow->setOnPressed(m_inputs.onBuyNow);
        row->addWidget(m_buyNow, 1);
    }
    if (m_inputs.canContactSeller) {
        m_contact = new ProductBottomActionButton(rowWidget);
        m_contact->setObjectName(u"contactSellerButton"_qs);
        m_contact->setOnPressed(m_inputs.onContactSeller);
        row->addWidget(m_contact, 1);
    }
    // Gives the subscribe and contact buttons their first content, so it must come after they are
    // created.
    refresh();
}

void ProductBottomActionBar::setBusy(bool isAddingToCart, bool isSubscribing, bool hasCreatorAccess)
{
    // Just these three flags change after construction; the product, and with it the guest state
    // and the choice of buttons, stays as built.
    m_inputs.isAddingToCart = isAddingToCart;
    m_inputs.isSubscribing = isSubscribing;
    m_inputs.hasCreatorAccess = hasCreatorAccess;
    refresh();
}

void ProductBottomActionBar::pressAddToCart()
{
    // Busy, yet pressable: a press while an add runs only asks the buyer to wait.
    if (m_inputs.isAddingToCart) {
        AppToast::info(this, l10n::catalogue().addingToCart());
        return;
    }
    // The copy keeps the function alive while it runs, even if the handler causes this bar to be
    // deleted.
    const std::function<void()> add = m_inputs.onAddToCart;
    if (add)
        add();
}

void ProductBottomActionBar::refresh()
{
    const AppColorScheme &scheme = kitScheme(this);
    const auto &l = l10n::catalogue();
    m_compact = availableWidth() < kCompactBelow;
    if (m_addToCart)
        m_addToCart->setLoading(m_inputs.isAddingToCart);
    if (m_subscribe) {
        const bool guest = isProductViewerGuest(m_inputs.product);
        // Being a guest outranks hasCreatorAccess: a guest is asked to log in even if that flag is
        // set.
        const QString label =
            guest ? l.creatorSubscriptionLoginToSubscribe()
                  : (m_inputs.hasCreatorAccess ? l.creatorSubscriptionRenew() : l.creatorSubscriptionSubscribe());
        m_subscribe->setContent(label, label, guest ? u"login"_qs : u"workspace_premium"_qs, scheme.primary,
                                scheme.onPrimary);
        m_subscribe->setLoading(m_inputs.isSubscribing);
        // Unlike add to cart, a running subscription disables its button through the empty
        // function; the refresh() after the flag clears puts the handler back.
        m_subscribe->setOnPressed(m_inputs.isSubscribing ? std::function<void()>() : m_inputs.onSubscribe);
    }
    if (m_contact) {
        // The compact form shortens the visible caption only; the accessible name and tooltip keep
        // the full wording.
        m_contact->setContent(m_compact ? l.chat() : l.contactSeller(), l.contactSeller(), u"chat"_qs, scheme.secondary,
                              scheme.onSecondary);
    }
}

void ProductBottomActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Refreshes only when the threshold is crossed, say from 370 available to 350. Within one form
    // the buttons shorten their own captions as they are resized.
    if ((availableWidth() < kCompactBelow) != m_compact)
        refresh();
}

void ProductBottomActionBar::paintEvent(QPaintEvent *)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPainter painter(this);
    painter.fillRect(rect(), scheme.surface);
    painter.setPen(QPen(withOpacity(scheme.outlineVariant, 0.6), 1));
    // Centred on y = 0.5, a line one wide covers exactly the top row of pixels instead of
    // straddling the edge.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

} // namespace porlu::features::product

#include "moc_product_bottom_action_bar.cpp"
