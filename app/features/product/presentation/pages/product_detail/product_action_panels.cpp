/*
 * Builds the product page's action cards, wide and narrow, and the section that previews a
 * creator's content. The widgets hold no business logic: they show the inputs they were given and
 * report presses through std::function callbacks, which are tested before a direct call because
 * calling an empty one throws. The wide panel chooses its buttons once in the constructor, and
 * setBusy() only updates those through refresh(). The content section works differently:
 * setInputs() replaces all its inputs, and showBody() builds a new body with new tiles each time.
 * Both cards share the same row of trust points.
 */
#include "features/product/presentation/pages/product_detail/product_action_panels.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "features/product/presentation/pages/product_detail/product_detail_sections.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

namespace {

// A scheme without a tertiary colour leaves it invalid, and the secondary one steps in. The fill
// and the ink on it are decided separately, so a scheme that sets only one of the pair would mix
// tertiary with secondary.
QColor orSecondary(const QColor &tertiary, const QColor &secondary)
{
    return tertiary.isValid() ? tertiary : secondary;
}

// A label that cuts its one line with an ellipsis at its width.
class ElidingLabel : public core::PlainLabel
{
public:
    // m_full keeps the whole text, as the label's own text becomes the shortened one after a
    // resize. Plain text format shows any markup in it as written.
    ElidingLabel(QString text, QWidget *parent)
        : core::PlainLabel(parent)
        , m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setText(m_full);
    }
    // Measured from the full text, not from the shown one. If the hint followed the shortened
    // text, a label once squeezed would never ask for its room back. A text 120 wide asks for 122,
    // even while it is cut to 80.
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height());
    }
    // It may shrink to nothing; the ellipsis then cuts it.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    // Cuts from m_full each time, so a wider label gets its letters back. Setting the text here
    // does not alter the width hint, so it does not set off another round of resizing.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

// ---- trust points ----

DesktopProductTrustPoint::DesktopProductTrustPoint(const QString &icon, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"productTrustPoint"_qs);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 16, scheme.primary, this));
    auto *text = new ElidingLabel(label, this);
    applyTextStyle(text, themeTextStyle(this, TextStyle::labelMedium, 600, scheme.onSurface));
    row->addWidget(text, 1);
}

// The half pixel inset puts the one pixel line on pixel centres, which keeps it sharp and inside
// the widget. A radius of half the height makes the ends round.
void DesktopProductTrustPoint::paintEvent(QPaintEvent *)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                      withOpacity(scheme.primary, 0.05), withOpacity(scheme.outlineVariant, 0.9), 1);
}

// The three points are fixed texts that do not depend on the product. The box owns them, and the
// flow layout wraps them when the width runs short.
QWidget *makeProductTrustPoints(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(u"productTrustPoints"_qs);
    auto *flow = new FlowLayout(box, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new DesktopProductTrustPoint(u"payments"_qs, l.productUsdtSettlement(), box));
    flow->addWidget(new DesktopProductTrustPoint(u"inventory_2"_qs, l.productStockVisible(), box));
    flow->addWidget(new DesktopProductTrustPoint(u"support_agent"_qs, l.productSellerContactAvailable(), box));
    return box;
}

// ---- the wide layout's card ----

DesktopProductActionButton::DesktopProductActionButton(QWidget *parent)
    : ProductActionButton(kMinHeight, parent)
{}

// Picks one of three sets of buttons: edit for the seller's management, subscribe for a creator
// subscription, or cart and buy for other products. The choice is made only here, so another
// product or mode needs a new panel. m_addToCart and m_subscribe stay null where their button was
// not built.
DesktopProductActionPanel::DesktopProductActionPanel(ProductActionInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(u"desktopProductActionPanel"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    const auto &l = l10n::catalogue();
    // Read from m_inputs, as the parameter has been moved from by now.
    const api::Product &product = m_inputs.product;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    const bool managing = m_inputs.isFromSellerManagement;
    heading->addWidget(new IconLabel(managing ? u"edit_note"_qs : u"shopping_bag"_qs, 20, scheme.primary, this));
    auto *title = new ElidingLabel(
        managing ? l.productDetailSellerManagementTitle() : l.productDetailPurchaseActionsTitle(), this);
    title->setObjectName(u"desktopProductActionPanelTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleMedium, 700, scheme.onSurface));
    heading->addWidget(title, 1);
    column->addLayout(heading);

    if (managing) {
        QPushButton *edit = makeFilledButton(l.editProduct(), this, u"edit"_qs);
        edit->setObjectName(u"desktopEditProductButton"_qs);
        edit->setMinimumHeight(DesktopProductActionButton::kMinHeight);
        edit->setAccessibleName(l.sellerProductEditProduct(product.title));
        // The closure holds its own copy of the callback, so the one given at construction is the
        // one that runs.
        const std::function<void()> onEdit = m_inputs.onEditProduct;
        connect(edit, &QPushButton::clicked, this, [onEdit] {
            if (onEdit)
                onEdit();
        });
        column->addWidget(edit);
    } else {
        if (product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION) {
            // Gets no label, icon or handler here; the refresh() at the end of the constructor
            // supplies them, so that call must stay.
            m_subscribe = new DesktopProductActionButton(this);
            m_subscribe->setObjectName(u"desktopCreatorSubscribeButton"_qs);
            column->addWidget(m_subscribe);
        } else {
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            m_addToCart = new DesktopProductActionButton(this);
            m_addToCart->setObjectName(u"desktopAddToCartButton"_qs);
            m_addToCart->setContent(l.addToCart(), l.addToCart(), u"add_shopping_cart"_qs,
                                    orSecondary(scheme.tertiary, scheme.secondary),
                                    orSecondary(scheme.onTertiary, scheme.onSecondary));
            // Goes through pressAddToCart() so that the busy flag is read at the press and not
            // when the button is built.
            m_addToCart->setOnPressed([this] { pressAddToCart(); });
            row->addWidget(m_addToCart, 1);
            auto *buy = new DesktopProductActionButton(this);
            buy->setObjectName(u"desktopBuyNowButton"_qs);
            // A guest gets another label and icon but the same onBuyNow, so the receiver of that
            // callback has to deal with the login.
            const bool guest = isProductViewerGuest(product);
            const QString buyLabel = guest ? l.loginToBuy() : l.buy();
            buy->setContent(buyLabel, buyLabel, guest ? u"login"_qs : u"bolt"_qs, scheme.primary, scheme.onPrimary);
            buy->setOnPressed(m_inputs.onBuyNow);
            row->addWidget(buy, 1);
            column->addLayout(row);
        }
        if (m_inputs.canContactSeller) {
            QPushButton *contact = makeOutlinedButton(l.contactSeller(), this, u"chat"_qs);
            contact->setObjectName(u"desktopContactSellerButton"_qs);
            contact->setMinimumHeight(DesktopProductActionButton::kMinHeight);
            contact->setAccessibleName(l.contactSeller());
            const std::function<void()> onContact = m_inputs.onContactSeller;
            connect(contact, &QPushButton::clicked, this, [onContact] {
                if (onContact)
                    onContact();
            });
            column->addWidget(contact);
        }
    }
    column->addWidget(makeProductTrustPoints(this));
    // Brings the buttons to the busy flags that came with the inputs, which may already be set
    // when the panel is built.
    refresh();
}

// Searches by object name through all levels. The result is null for a button this panel did not
// build: in management mode there is no desktopBuyNowButton, for instance.
QWidget *DesktopProductActionPanel::control(const QString &key) const
{
    return findChild<QWidget *>(key);
}

// Takes the three values that change while the page is open. The product and the callbacks stay as
// given, and the set of buttons does not change.
void DesktopProductActionPanel::setBusy(bool isAddingToCart, bool isSubscribing, bool hasCreatorAccess)
{
    m_inputs.isAddingToCart = isAddingToCart;
    m_inputs.isSubscribing = isSubscribing;
    m_inputs.hasCreatorAccess = hasCreatorAccess;
    refresh();
}

void DesktopProductActionPanel::pressAddToCart()
{
    // While an add is running, a press only shows a message, so a quick second press does not call
    // onAddToCart twice.
    if (m_inputs.isAddingToCart) {
        AppToast::info(this, l10n::catalogue().addingToCart());
        return;
    }
    // Runs a local copy, so the function stays alive even if the call leads to this panel being
    // destroyed.
    const std::function<void()> add = m_inputs.onAddToCart;
    if (add)
        add();
}

void DesktopProductActionPanel::refresh()
{
    const AppColorScheme &scheme = kitScheme(this);
    const auto &l = l10n::catalogue();
    if (m_addToCart)
        m_addToCart->setLoading(m_inputs.isAddingToCart);
    if (m_subscribe) {
        // Being a guest outranks access: a guest reads the login label even when hasCreatorAccess
        // is true. For others, access turns subscribe into renew.
        const bool guest = isProductViewerGuest(m_inputs.product);
        const QString label =
            guest ? l.creatorSubscriptionLoginToSubscribe()
                  : (m_inputs.hasCreatorAccess ? l.creatorSubscriptionRenew() : l.creatorSubscriptionSubscribe());
        m_subscribe->setContent(label, label, guest ? u"login"_qs : u"workspace_premium"_qs, scheme.primary,
                                scheme.onPrimary);
        m_subscribe->setLoading(m_inputs.isSubscribing);
        // During a subscription the handler is an empty function, so a press starts nothing. The
        // next refresh() with the flag down puts onSubscribe back.
        m_subscribe->setOnPressed(m_inputs.isSubscribing ? std::function<void()>() : m_inputs.onSubscribe);
    }
}

void DesktopProductActionPanel::paintEvent(QPaintEvent *)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16,
                      blendOver(scheme.surface, withOpacity(scheme.primary, 0.035)), scheme.outlineVariant, 1);
}

// ---- the narrow layout's card ----

MobileProductInlineActionPanel::MobileProductInlineActionPanel(bool isFromSellerManagement,
                                                               std::function<void()> onEditProduct, QWidget *parent)
    : QWidget(parent)
{
    // The narrow card holds the trust points and, for the seller's management, the edit button; it
    // has no purchase buttons. The bottom margin of 16 lies outside the card and separates it from
    // what follows.
    setObjectName(u"mobileProductInlineActionPanel"_qs);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeProductTrustPoints(inner));
    if (isFromSellerManagement) {
        const auto &l = l10n::catalogue();
        QPushButton *edit = makeOutlinedButton(l.editProduct(), inner, u"edit"_qs);
        edit->setObjectName(u"mobileEditProductButton"_qs);
        connect(edit, &QPushButton::clicked, this, [onEditProduct] {
            if (onEditProduct)
                onEditProduct();
        });
        column->addWidget(edit);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(wrapInCard(inner, 12));
}

// ---- creator content ----

bool CreatorContentTile::isOpen(const api::CreatorContentResponse &content, bool hasAccess)
{
    // Either sign is enough: an item whose accessible is false still counts as open when hasAccess
    // is true. The lock, the tint and the meta line all rest on this one test.
    return content.accessible == true || hasAccess;
}

QString CreatorContentTile::titleText(const api::CreatorContentResponse &content)
{
    // Trimmed before the test, so a title of blanks alone also falls back to the untitled text.
    const QString title = content.title.value_or(QString()).trimmed();
    return title.isEmpty() ? l10n::catalogue().creatorContentUntitled() : title;
}

QString CreatorContentTile::metaText(const api::CreatorContentResponse &content, bool hasAccess)
{
    const auto &l = l10n::catalogue();
    // An item without a type is labelled ARTICLE. The type is the wire text as it stands, not
    // translated; only the part after the dot comes from the catalogue.
    const QString type = content.contentType ? content.contentType->wireText() : u"ARTICLE"_qs;
    return type + u" · "_qs
           + (isOpen(content, hasAccess) ? l.creatorContentAccessible() : l.creatorContentRequiresSubscription());
}

// Everything shown is fixed here, m_open included; a change of access reaches the screen through
// new tiles from showBody(). A locked tile takes taps and keys like an open one, so the receiver
// of onTap decides what a locked item does.
CreatorContentTile::CreatorContentTile(api::CreatorContentResponse content, bool hasAccess, std::function<void()> onTap,
                                       QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_open(isOpen(content, hasAccess))
{
    const AppColorScheme &scheme = kitScheme(this);
    // Items without an id all get the name creatorContentTile_0, so a search by that name may find
    // more than one.
    setObjectName(u"creatorContentTile_"_qs + QString::number(content.id.value_or(0)));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(titleText(content));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(12);
    auto *lock = new IconLabel(m_open ? u"lock_open"_qs : u"lock"_qs, 20,
                               m_open ? scheme.primary : scheme.onSurfaceVariant, this);
    lock->setObjectName(u"creatorContentLock"_qs);
    row->addWidget(lock, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = makePlainLabel(titleText(content), themeTextStyle(this, TextStyle::titleSmall, 700), this);
    title->setObjectName(u"creatorContentTitle"_qs);
    title->setWordWrap(true);
    texts->addWidget(title);
    // A missing or blank summary adds no label, so it leaves no empty line or extra spacing
    // between the title and the meta line.
    const QString summary = content.summary.value_or(QString()).trimmed();
    if (!summary.isEmpty()) {
        auto *shown = new ElidedLabel(summary, 2, this);
        shown->setObjectName(u"creatorContentSummary"_qs);
        applyTextStyle(shown, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        texts->addWidget(shown);
    }
    QLabel *meta = makePlainLabel(metaText(content, hasAccess),
                                  themeTextStyle(this, TextStyle::labelSmall, 700, scheme.onSurfaceVariant), this);
    meta->setObjectName(u"creatorContentMeta"_qs);
    texts->addWidget(meta);
    row->addLayout(texts, 1);
    row->addWidget(new IconLabel(u"chevron_right"_qs, 20, scheme.onSurfaceVariant, this), 0, Qt::AlignVCenter);
}

void CreatorContentTile::paintEvent(QPaintEvent *)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Three states show independently: m_open picks the tint's colour, the pointer doubles its
    // strength from 0.04 to 0.08, and the focus colours the frame.
    const QColor tint = withOpacity(m_open ? scheme.primary : scheme.onSurfaceVariant, underMouse() ? 0.08 : 0.04);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, blendOver(scheme.surface, tint),
                      hasFocus() ? scheme.primary : scheme.outlineVariant, 1);
}

void CreatorContentTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left button released inside the tile counts, so a press can be called off by dragging
    // away before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The tap comes last and from a local copy, as it may lead to showBody() taking this tile
        // out of the section.
        const std::function<void()> tap = m_onTap;
        if (tap)
            tap();
    }
}

void CreatorContentTile::keyPressEvent(QKeyEvent *event)
{
    // Gives keyboard users the same action as a tap. The return keeps a handled key from the base
    // class, which would pass it on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        const std::function<void()> tap = m_onTap;
        if (tap)
            tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The heading, the refresh button and the card are built once. m_body is the slot in which
// showBody() swaps the changing part, so both it and m_refresh must exist before the first
// showBody().
CreatorContentPreviewSection::CreatorContentPreviewSection(Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(u"creatorContentPreviewSection"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new ProductSectionHeader(u"workspace_premium"_qs, l.creatorContentSectionTitle(),
                                                l.creatorContentSectionSubtitle(), inner),
                       1);
    m_refresh = new QToolButton(inner);
    m_refresh->setObjectName(u"creatorContentRefreshButton"_qs);
    m_refresh->setIcon(kitIcon(u"refresh"_qs, scheme.onSurfaceVariant, 22));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(core::plainToolTip(l.refresh()));
    m_refresh->setAccessibleName(l.refresh());
    m_refresh->setCursor(Qt::PointingHandCursor);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // Read from m_inputs at the press, so a callback replaced by setInputs() takes effect. The
        // copy matters because the refresh may itself call setInputs(), which would overwrite the
        // function while it runs.
        const std::function<void()> refresh = m_inputs.onRefresh;
        if (refresh)
            refresh();
    });
    heading->addWidget(m_refresh, 0, Qt::AlignTop);
    column->addLayout(heading);
    auto *body = new QWidget(inner);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInCard(inner, 20));
    showBody();
}

// Replaces everything, callbacks included; nothing is merged with the former inputs, so the caller
// passes a full set each time.
void CreatorContentPreviewSection::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    showBody();
}

QList<CreatorContentTile *> CreatorContentPreviewSection::tiles() const
{
    // Finds the tiles of the present body only. The list is empty while the skeleton, the error or
    // the empty text is shown.
    return m_shown ? m_shown->findChildren<CreatorContentTile *>() : QList<CreatorContentTile *>();
}

// The states are tested in a fixed order: loading, error, contents, empty. Three contents with
// isLoading set still show the skeleton, and an error text hides contents that came with it.
void CreatorContentPreviewSection::showBody()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_refresh->setEnabled(!m_inputs.isLoading);
    if (m_shown) {
        // Later: a tile's own tap may have led here.
        m_body->removeWidget(m_shown);
        // Hidden and taken off the tree at once, though deleted only from the event loop. Until
        // then a search by object name in the section would otherwise meet the old widgets beside
        // the new ones.
        m_shown->hide();
        m_shown->setParent(nullptr);
        m_shown->deleteLater();
    }
    // Has no parent while it is filled; m_body takes it over at the end, once it is complete.
    auto *shown = new QWidget;
    auto *column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_inputs.isLoading) {
        shown->setObjectName(u"creatorContentLoading"_qs);
        column->addWidget(new SkeletonLoading(kInfinite, 56, 12));
        column->addWidget(new SkeletonLoading(kInfinite, 56, 12));
    } else if (m_inputs.errorText) {
        // The presence of errorText decides, not its content: an empty text still leads to this
        // view.
        shown->setObjectName(u"creatorContentError"_qs);
        QLabel *error = makePlainLabel(*m_inputs.errorText,
                                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.error), shown);
        error->setObjectName(u"creatorContentErrorText"_qs);
        error->setWordWrap(true);
        column->addWidget(error);
    } else if (!m_inputs.contents.isEmpty()) {
        shown->setObjectName(u"creatorContentList"_qs);
        for (const api::CreatorContentResponse &content : std::as_const(m_inputs.contents)) {
            // Each tile gets its own copy of the callback and of the content. The loop's reference
            // points into m_inputs.contents, which the next setInputs() replaces while old tiles
            // may still await deletion.
            const std::function<void(const api::CreatorContentResponse &)> open = m_inputs.onOpen;
            column->addWidget(new CreatorContentTile(content, m_inputs.hasAccess, [open, content] {
                if (open)
                    open(content);
            }));
        }
    } else {
        shown->setObjectName(u"creatorContentEmpty"_qs);
        QLabel *empty =
            makePlainLabel(l.creatorContentEmpty(),
                           themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), shown);
        empty->setObjectName(u"creatorContentEmptyText"_qs);
        column->addWidget(empty);
    }
    // Remembered so that the next call can remove it and tiles() can search it.
    m_shown = shown;
    m_body->addWidget(shown);
}

} // namespace porlu::features::product

#include "moc_product_action_panels.cpp"
