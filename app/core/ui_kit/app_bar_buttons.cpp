/*
 * Provides icon buttons with a count badge for the cart, favourites and messages, a token that
 * flies to the cart button, and buttons that share a product or store. The badge buttons have one
 * base, which places the badge and turns a click on icon or badge into one signal; the derived
 * classes supply the count and what a press opens. The cart and message counts are read again on
 * each change signal of UserPreferences, the favourite count by an awaited service call.
 * Coroutines here can outlast their widget, so they test a QPointer to it after an await before
 * they use members again.
 */
#include "core/ui_kit/app_bar_buttons.h"

#include "core/async/detached_task.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "core/utils/share_url.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace porlu::core {

// ---- badge ----

CountBadge::CountBadge(QWidget *parent)
    : QWidget(parent)
    , m_label(core::makeTextLabel(this))
{
    setObjectName(u"countBadge"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    m_label->setObjectName(u"countBadgeText"_qs);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    // With the 2 px margins below, the badge is at least 16 by 16.
    m_label->setMinimumSize(12, 12);
    TextStyleSpec look;
    look.size = 8;
    look.weight = 700;
    look.colour = scheme.onError;
    applyTextStyle(m_label, look);
    m_fill = scheme.error;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_label);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // Half the shorter side limits the radius: 16 by 16 gives 8 and so a circle, 24 by 16 also
    // gives 8 and so a pill with round ends.
    const qreal radius = qMin<qreal>(8, qMin(width(), height()) / 2.0);
    painter.drawRoundedRect(rect(), radius, radius);
}

// An empty result means no badge, and setCount hides the widget on it. So 0 and -1 give an empty
// text, 99 gives "99", and 100 or more gives "99+".
QString CountBadge::badgeText(int count)
{
    if (count <= 0)
        return QString();
    return count >= 100 ? u"99+"_qs : QString::number(count);
}

void CountBadge::setCount(int count)
{
    // The full number is kept, not the shortened text, because BadgedIconButton::resizeEvent
    // passes it in again.
    m_count = count;
    const QString text = badgeText(count);
    m_label->setText(text);
    setVisible(!text.isEmpty());
    // No layout manages the badge, so it must take its new size itself; BadgedIconButton::setCount
    // reads the width straight afterwards.
    adjustSize();
}

QString CountBadge::text() const
{
    // Visibility is asked relative to the parent, so the text is right even while the page around
    // the button is not on screen.
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

BadgedIconButton::BadgedIconButton(const QString &icon, int iconSize, QColor colour, const QString &tooltip,
                                   QWidget *parent)
    : QWidget(parent)
    , m_button(new PaintedToolButton(this))
    , m_badge(nullptr)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setIcon(kitIcon(icon, colour, iconSize));
    m_button->setIconSize(QSize(iconSize, iconSize));
    m_button->setToolTip(core::plainToolTip(tooltip));
    m_button->setAccessibleName(tooltip);
    m_button->setProperty("iconName", icon);
    // Round, clear until the pointer is on it.
    const AppColorScheme &scheme = kitScheme(parent);
    static_cast<PaintedToolButton *>(m_button)->setBox(QColor(), QColor(), 20);
    static_cast<PaintedToolButton *>(m_button)->setHoverFill(withOpacity(scheme.primary, 0.05));
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_button);
    // Left out of the layout on purpose of overlap: it floats over the icon and gets its position
    // from setCount. Created after the button, it also starts above it.
    m_badge = new CountBadge(this);
    connect(m_button, &QToolButton::clicked, this, &BadgedIconButton::pressed);
}

void BadgedIconButton::setCount(int count)
{
    m_badge->setCount(count);
    // Keeps the badge 8 px from the top and right edges, so it must follow the call above, which
    // may change the badge's width. In a button 48 wide, a badge of 16 lands at x = 48 - 8 - 16 =
    // 24.
    m_badge->move(width() - 8 - m_badge->width(), 8);
    m_badge->raise();
}

void BadgedIconButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The badge is placed from the right edge, so a new width needs a new position; setting the
    // same count again does that.
    setCount(m_badge->count());
}

// The badge and its label do not handle the mouse, so Qt passes their release up to this widget. A
// left click on the icon is taken by the tool button and arrives through its clicked signal
// instead, so one click emits pressed once. A release outside the widget does not count.
void BadgedIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Taps on the badge open the same page.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT pressed();
    QWidget::mouseReleaseEvent(event);
}

// ---- cart ----

CartButton::CartButton(UserPreferences &preferences, KitServices services, int iconSize, std::optional<QColor> color,
                       QWidget *parent)
    : BadgedIconButton(u"shopping_cart_outlined"_qs, iconSize,
                       color.value_or(withOpacity(kitScheme(parent).onSurface, 0.7)), l10n::catalogue().cart(), parent)
    , m_preferences(preferences)
    , m_services(std::move(services))
{
    setObjectName(u"cartButton"_qs);
    // UserPreferences is held by reference here, so it must outlive the button.
    connect(&m_preferences, &UserPreferences::changed, this, &CartButton::refresh);
    // Reads the member when pressed; the constructor's parameter was already moved from in the
    // initialiser list.
    connect(this, &BadgedIconButton::pressed, this, [this] { m_services.openRoute(CartRoute()); });
    refresh();
    // Its failure reaches the program's error handler; the badge keeps its count.
    startDetached(syncGuestCartBadge(), u"CartButton.syncGuestCartBadge"_qs);
}

void CartButton::refresh()
{
    setCount(m_preferences.cartItemCount());
}

// Works for guests only: a token that is not blank ends it early. The guest count goes into the
// preferences and not straight to the badge, because refresh takes the number from there.
QCoro::Task<> CartButton::syncGuestCartBadge()
{
    // The button can be deleted while the coroutine is suspended. Each resume therefore checks
    // this pointer before it touches a member, and a new co_await needs the same check after it.
    QPointer<CartButton> self(this);
    std::optional<QString> token = co_await m_preferences.getToken();
    if (!self)
        co_return;
    if (token && !token->trimmed().isEmpty())
        co_return; // signed in: the count comes with the account and the cart pages
    IGuestCartService *guestCart = KitServices::use(m_services.guestCart);
    if (!guestCart)
        co_return;
    const int count = co_await guestCart->getItemCount();
    if (!self)
        co_return;
    m_preferences.updateCartItemCount(count);
}

// ---- favourites ----

FavoriteButton::FavoriteButton(FavoriteService &service, KitServices services, QWidget *parent)
    : BadgedIconButton(u"favorite_border"_qs, 20, withOpacity(kitScheme(parent).onSurface, 0.7),
                       l10n::catalogue().favorite(), parent)
    , m_service(service)
    , m_services(std::move(services))
{
    setObjectName(u"productListFavoriteButton"_qs);
    connect(this, &BadgedIconButton::pressed, this, [this] { m_services.openRoute(FavoritesRoute()); });
    startDetached(loadFavoriteCount(), u"FavoriteButton.loadFavoriteCount"_qs);
}

void FavoriteButton::showEvent(QShowEvent *event)
{
    BadgedIconButton::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program itself loads the count again.
    if (!event->spontaneous())
        startDetached(loadFavoriteCount(), u"FavoriteButton.loadFavoriteCount"_qs);
}

QCoro::Task<> FavoriteButton::loadFavoriteCount()
{
    QPointer<FavoriteButton> self(this);
    // A failed call is logged and ends here, so the badge keeps the last count that was loaded.
    try {
        const int count = co_await m_service.getFavoriteCount();
        if (!self)
            co_return;
        m_favoriteCount = count;
        setCount(count);
    } catch (const std::exception &error) {
        LoggerConfig::getLogger(u"FavoriteButton"_qs).warning(u"Failed to load favorite count"_qs, logTextOf(error));
    }
}

// ---- messages ----

MessageButton::MessageButton(UserPreferences &preferences, std::function<void()> onPressed, QWidget *parent)
    : BadgedIconButton(u"chat_bubble_outline"_qs, 20, withOpacity(kitScheme(parent).onSurface, 0.7), QString(), parent)
    , m_preferences(preferences)
{
    setObjectName(u"messageButton"_qs);
    // The same signal serves the cart count, so this can run when no unread count has changed; it
    // then sets the same number again.
    connect(&m_preferences, &UserPreferences::changed, this, [this] { setCount(m_preferences.totalUnreadCount()); });
    connect(this, &BadgedIconButton::pressed, this, [onPressed] {
        if (onPressed)
            onPressed();
    });
    // The signal reports later changes only, so the first count is read here.
    setCount(m_preferences.totalUnreadCount());
}

// ---- add-to-cart flight ----

namespace {
// The token: a 40 by 40 circle in the primary colour with the filled cart icon.
class FlyingToken : public QWidget
{
public:
    explicit FlyingToken(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"addToCartToken"_qs);
        // The token's widget covers the wrapped child during the flight; without this it would
        // take the clicks meant for the child.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // Progress of the flight from 0 to 1, written by the animation on each step. triggerAnimation
    // sets it back to 0 together with the two end points, before the widget is shown.
    qreal t = 0;
    QPointF start, end;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = AddToCartAnimation::tokenCentre(t, start, end);
        const qreal scale = AddToCartAnimation::scaleAt(t);
        painter.setOpacity(AddToCartAnimation::opacityAt(t));
        // The move must come before the scaling: the shapes are drawn around (0, 0), so they
        // shrink about the token's centre. In the other order the scale would also shrink the
        // distance travelled.
        painter.translate(centre);
        painter.scale(scale, scale);
        const AppColorScheme &scheme = kitScheme(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primary);
        painter.drawEllipse(QRectF(-20, -20, 40, 40));
        painter.drawPixmap(QPointF(-10, -10),
                           kitIconPixmap(u"shopping_cart"_qs, scheme.onPrimary, 20, devicePixelRatioF()));
    }
};

// Fast at first, slow at the end: 0.5 gives 1 - 0.125 = 0.875.
qreal easeOutCubic(qreal x)
{
    return 1 - std::pow(1 - x, 3);
}
} // namespace

// A quadratic Bézier curve whose control point lies midway in x and 100 above the start, which
// makes the path an arc. From (0, 300) to (200, 300) the control point is (100, 200), and at t =
// 0.5 the centre is (100, 75 + 100 + 75) = (100, 250), 50 px above the straight line.
QPointF AddToCartAnimation::tokenCentre(qreal t, QPointF p0, QPointF p1)
{
    const qreal u = 1 - t;
    const QPointF control((p0.x() + p1.x()) / 2, p0.y() - 100);
    return u * u * p0 + 2 * u * t * control + t * t * p1;
}

// Shrinks from 1.0 to 0.3 in the first 65 % of the flight, then stays there because the bound
// holds local at 1. At t = 0.325 local is 0.5, the easing gives 0.875 and the scale is 1 - 0.7 *
// 0.875 = 0.3875.
qreal AddToCartAnimation::scaleAt(qreal t)
{
    const qreal local = qBound(0.0, t / 0.65, 1.0);
    return 1.0 + (0.3 - 1.0) * easeOutCubic(local);
}

// Opaque up to t = 0.58, then fades to 0 at the end, slowly at first. At t = 0.79 local is 0.21 /
// 0.42 = 0.5, so the opacity is 1 - 0.125 = 0.875.
qreal AddToCartAnimation::opacityAt(qreal t)
{
    if (t <= 0.58)
        return 1.0;
    const qreal local = qBound(0.0, (t - 0.58) / 0.42, 1.0);
    return 1.0 - local * local * local; // ease-in
}

AddToCartAnimation::AddToCartAnimation(QWidget *child, QPointer<QWidget> cartButton, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_cartButton(std::move(cartButton))
    , m_controller(new QVariantAnimation(this))
{
    setObjectName(u"addToCartAnimation"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    // Made after the child and kept out of the layout, so it lies on top of the child and does not
    // affect the wrapper's size.
    m_overlay = new FlyingToken(this);
    m_controller->setObjectName(u"addToCartFlight"_qs);
    m_controller->setDuration(kDurationMs);
    // The animation keeps Qt's default linear easing, so its value is the share of time elapsed.
    // The curves are applied later, in scaleAt and opacityAt, each over its own part of the
    // flight.
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        auto *token = static_cast<FlyingToken *>(m_overlay);
        token->t = value.toReal();
        token->update();
    });
    connect(m_controller, &QVariantAnimation::finished, this, [this] {
        // Lets triggerAnimation start the next flight.
        m_animating = false;
        m_overlay->hide();
    });
}

qreal AddToCartAnimation::progress() const
{
    return m_controller->currentValue().toReal();
}

void AddToCartAnimation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void AddToCartAnimation::triggerAnimation(QWidget *)
{
    // One flight at a time: a call during a flight is dropped, not queued.
    if (m_animating)
        return;
    // Both ends must be on screen to have a position worth flying between. The cart button belongs
    // to another part of the page and may be gone, in which case its QPointer is null.
    if (!isVisible() || !m_cartButton || !m_cartButton->isVisible())
        return;
    // Window coordinates, used unchanged in the wrapper: it starts at the window's top-left corner.
    const QPointF start = QPointF(mapTo(window(), QPoint(0, 0))) + QPointF(width() / 2.0, height() / 2.0);
    const QPointF end = QPointF(m_cartButton->mapTo(m_cartButton->window(), QPoint(0, 0)))
                        + QPointF(m_cartButton->width() / 2.0, m_cartButton->height() / 2.0);
    m_start = start;
    m_end = end;
    m_animating = true;
    auto *token = static_cast<FlyingToken *>(m_overlay);
    token->start = start;
    token->end = end;
    token->t = 0;
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
    // stop() does not emit finished, so the flag set above is not cleared by this restart.
    m_controller->stop();
    m_controller->start();
}

// ---- share ----

QString ShareButton::buildShareUrl(qint64 id, bool insideTelegram, std::optional<qint64> referral, ShareType type)
{
    // The namespace is needed: without it the name would resolve to this member function, not to
    // the free one.
    return core::buildShareUrl(id, insideTelegram, referral,
                               type == ShareType::product ? ShareEntityType::product : ShareEntityType::store);
}

// A product gives its title, the price on the next line if there is one, then a blank line and the
// link text. A store gives its title, a blank line and the rating if there is one, then the link
// text on the next line.
QString ShareButton::shareText(const Options &o, const QString &link)
{
    const auto &l = l10n::catalogue();
    QString text;
    if (o.type == ShareType::product) {
        text = l.shareProductTitle(o.title);
        if (o.priceText)
            text += u"\n"_qs + l.shareProductPrice(*o.priceText);
        text += u"\n\n"_qs + l.shareProductDetails(link);
    } else {
        text = l.shareStoreTitle(o.title);
        if (o.ratingText) {
            text += u"\n\n"_qs + l.shareStoreRating(*o.ratingText);
            // The count stands on the rating's line and depends on it: a store with a review count
            // but no rating shows neither.
            if (o.ratingCount)
                text += u" "_qs + l.shareStoreRatingCount(*o.ratingCount);
        }
        text += u"\n"_qs + l.shareStoreDetails(link);
    }
    return text;
}

ShareButton::ShareButton(Options options, KitServices services, QWidget *parent)
    : PaintedToolButton(parent)
    , m_options(std::move(options))
    , m_services(std::move(services))
{
    setObjectName(u"shareButton"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    setToolTip(core::plainToolTip(l10n::catalogue().share()));
    setAccessibleName(l10n::catalogue().share());
    setIcon(kitIcon(u"share"_qs, scheme.onSurface, 16));
    setIconSize(QSize(16, 16));
    setProperty("iconName", u"share"_qs);
    setCursor(Qt::PointingHandCursor);
    setBox(scheme.surfaceContainerHighest, QColor(), 8);
    connect(this, &QToolButton::clicked, this, [this] { startDetached(handleShare(), u"ShareButton.handleShare"_qs); });
}

// Asks about Telegram first, because the link depends on the answer and on the referral. Without a
// Telegram service the link is built as for outside Telegram, with no referral; without a share
// sheet nothing is shown.
QCoro::Task<> ShareButton::handleShare()
{
    QPointer<ShareButton> self(this);
    bool inTelegram = false;
    std::optional<qint64> referral;
    if (ITelegramMiniAppContext *telegram = KitServices::use(m_services.telegram)) {
        try {
            inTelegram = co_await telegram->isInTelegram();
        } catch (const std::exception &) {
            inTelegram = false; // a failed check counts as outside Telegram
        }
        if (!self)
            co_return;
        // The referral is asked for only inside Telegram, so elsewhere it stays unset.
        if (inTelegram)
            referral = telegram->referralUserId();
    }
    const QString link = buildShareUrl(m_options.id, inTelegram, referral, m_options.type);
    const QString text = shareText(m_options, link);
    IShareSheet *sheet = KitServices::use(m_services.shareSheet);
    if (!sheet)
        co_return;
    try {
        // Nothing of the button is used after this await, so no further check of the pointer is
        // needed.
        co_await sheet->share(text, self.data());
    } catch (const std::exception &) {
        // Failures of the share sheet are not the user's business.
    }
}

// The options are filled by position, so their order must match the struct; the two empty ones are
// the rating's text and count, which a product lacks.
ProductShareButton::ProductShareButton(const QString &productName, const std::optional<QString> &priceText,
                                       qint64 productId, KitServices services, QWidget *parent)
    : ShareButton(Options{ShareType::product, productName, priceText, std::nullopt, std::nullopt, productId},
                  std::move(services), parent)
{}

// The rating is formatted with one decimal, so 4.66 becomes "4.7", with a point in every locale.
// Without a rating its text stays unset, and shareText then leaves out the review count too.
StoreShareButton::StoreShareButton(const QString &storeName, std::optional<double> rating,
                                   std::optional<qint64> reviewCount, qint64 storeId, KitServices services,
                                   QWidget *parent)
    : ShareButton(Options{ShareType::store, storeName, std::nullopt,
                          rating ? std::optional<QString>(QString::number(*rating, 'f', 1)) : std::nullopt, reviewCount,
                          storeId},
                  std::move(services), parent)
{}

} // namespace porlu::core
