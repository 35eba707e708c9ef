/*
 * Runs a quick add from tap to toast as a chain of coroutines. handleQuickAddToCart first asks for
 * a SKU where the product needs one; quickAddToCart then marks the product busy, starts the ball,
 * awaits the service and reports the outcome. The set of busy ids blocks a second add of the same
 * product and answers isAdding, and the host is told after an id goes in and after it comes out.
 * The view keys serve the animation alone. The host or the controller may be destroyed during a
 * wait, so both are held weakly and tested before they are used again.
 */
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "features/product/presentation/utils/product_auth_prompt.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"
#include "features/product/services/product_quick_action_service.h"

#include "localizations_scope.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <stdexcept>

namespace porlu::features::product {

namespace {

using CartLine = std::optional<api::CartItemResponse>;

// The service is the area's, kept by the registration; the controller may go while the add runs.
QCoro::Task<CartLine> addThrough(const core::IProductQuickActions *actions, api::Product product,
                                 std::optional<core::ProductSelection> selection)
{
    // The parameters are values, so this coroutine's own frame keeps the product and the selection
    // until they are handed to the service.
    co_return co_await actions->addOneToCart(std::move(product), std::move(selection));
}

} // namespace

// ---- keys ----

std::optional<QPointF> QuickAddViewKey::centreIn(const QWidget *window) const
{
    // mapTo below needs the window to be an ancestor of the view or the view itself, which the
    // window() comparison ensures. A view inside a hidden parent is not visible either, and gives
    // no centre.
    if (!m_view || !window || m_view->window() != window || !m_view->isVisible() || m_view->size().isEmpty())
        return std::nullopt;
    return QPointF(m_view->mapTo(window, QPoint(0, 0))) + QPointF(m_view->width() / 2.0, m_view->height() / 2.0);
}

// ---- the ball ----

QuickAddFlyingBall::QuickAddFlyingBall(QWidget *window, QPointF start, QPointF end)
    : QWidget(window)
    , m_start(start)
    , m_end(end)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(u"quickAddFlyingBall"_qs);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kDiameter, kDiameter);
    m_animation->setObjectName(u"quickAddFlight"_qs);
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { moveTo(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    // Placed at the start before it is shown, so it does not appear first in the window's corner.
    moveTo(0);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    show();
    raise();
    m_animation->start();
}

QPointF QuickAddFlyingBall::centreAt(qreal t, QPointF start, QPointF end)
{
    // The weights s², 2st and t² add up to 1. With start (100, 600) and end (700, 28), t = 0.5
    // gives x = 25 + 200 + 175 = 400 and y = 150 + 245 + 7 = 402.
    const qreal s = 1 - t;
    const qreal x = start.x() * s * s + ((start.x() + end.x()) / 2) * 2 * s * t + end.x() * t * t;
    const qreal y = start.y() * s * s + (start.y() - kRise) * 2 * s * t + end.y() * t * t;
    return QPointF(x, y);
}

qreal QuickAddFlyingBall::scaleAt(qreal t)
{
    return 1 - 0.45 * t;
}

qreal QuickAddFlyingBall::opacityAt(qreal t)
{
    if (t < 0.72)
        return 1;
    // 0.28 is 1 - 0.72, so the fade starts from exactly 1 without a jump; t = 0.86 gives 0.5.
    return std::clamp((1 - t) / 0.28, 0.0, 1.0);
}

void QuickAddFlyingBall::moveTo(qreal t)
{
    m_t = t;
    const QPointF centre = centreAt(t, m_start, m_end);
    // move() takes the top left corner, so half the diameter comes off: a centre at (400, 402)
    // puts the corner at (378, 380).
    move(QPointF(centre.x() - kDiameter / 2.0, centre.y() - kDiameter / 2.0).toPoint());
    // Scale and opacity depend on m_t, and a move alone need not repaint the ball.
    update();
}

void QuickAddFlyingBall::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacityAt(m_t));
    // The origin goes to the middle first, so that scaling shrinks the ball around its centre; the
    // 24 px icon then spans -12 to 12.
    painter.translate(kDiameter / 2.0, kDiameter / 2.0);
    const qreal scale = scaleAt(m_t);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.primary);
    painter.drawEllipse(QRectF(-kDiameter / 2.0, -kDiameter / 2.0, kDiameter, kDiameter));
    painter.drawPixmap(QPointF(-12, -12),
                       core::kitIconPixmap(u"shopping_cart"_qs, scheme.onPrimary, 24, devicePixelRatioF()));
}

// ---- the controller ----

ProductListQuickAddController::ProductListQuickAddController(
    std::function<bool()> isMounted, std::function<void()> onStateChanged, core::KitServices services,
    std::function<const core::IProductQuickActions *()> quickActions, QObject *parent)
    : QObject(parent)
    , m_isMounted(std::move(isMounted))
    , m_onStateChanged(std::move(onStateChanged))
    , m_services(std::move(services))
    , m_cartIconKey(u"quickAddCartIcon"_qs)
    , m_quickActions(std::move(quickActions))
{}

ProductListQuickAddController::~ProductListQuickAddController() = default;

bool ProductListQuickAddController::canQuickPurchase(const api::Product &product) const
{
    return ProductQuickActionService::canQuickPurchase(product);
}

bool ProductListQuickAddController::requiresSkuSelection(const api::Product &product) const
{
    return core::ProductSkuHelper::requiresSelection(product);
}

bool ProductListQuickAddController::isAdding(const api::Product &product) const
{
    return m_addingProductIds.contains(product.id);
}

QuickAddViewKey &ProductListQuickAddController::buttonKeyFor(const api::Product &product)
{
    // The lookup inserts an empty entry for a new id, filled just below. Entries are not removed,
    // so the returned reference stays valid as long as the controller lives.
    std::unique_ptr<QuickAddViewKey> &key = m_buttonKeys[product.id];
    if (!key)
        key = std::make_unique<QuickAddViewKey>(u"productQuickAddButton_"_qs + QString::number(product.id));
    return *key;
}

const core::IProductQuickActions *ProductListQuickAddController::quickActions() const
{
    // The getter is asked on every add and its answer is not stored. Throwing lets quickAddToCart
    // treat a missing service like any other failed add.
    const core::IProductQuickActions *actions = m_quickActions ? m_quickActions() : nullptr;
    if (!actions)
        throw std::runtime_error("The quick add is not available");
    return actions;
}

bool ProductListQuickAddController::hostShown(const QPointer<QWidget> &context) const
{
    // Without an isMounted function, a living context is enough.
    return context && (!m_isMounted || m_isMounted());
}

void ProductListQuickAddController::showQuickAddUnavailable(QWidget *context) const
{
    core::AppToast::warning(context, l10n::catalogue().quickAddOutOfStock());
}

QCoro::Task<> ProductListQuickAddController::handleQuickAddToCart(QWidget *context, api::Product product)
{
    // Both pointers turn null if their object dies while the sheet is open, so they are tested
    // before the add goes on.
    QPointer<ProductListQuickAddController> self(this);
    QPointer<QWidget> host(context);
    std::optional<core::ProductSelection> selection;
    if (requiresSkuSelection(product)) {
        const std::optional<QuickAddSkuSelection> chosen = co_await showQuickAddSkuSheet(host, product);
        // A sheet closed without a choice ends the quick add quietly: no busy mark, no ball, no
        // toast.
        if (!self || !host || !chosen)
            co_return;
        selection = chosen->selectedSku;
    }
    co_await quickAddToCart(host, std::move(product), std::move(selection));
}

QCoro::Task<std::optional<QuickAddSkuSelection>> ProductListQuickAddController::showQuickAddSkuSheet(
    QPointer<QWidget> context, api::Product product)
{
    if (!context)
        co_return std::nullopt;
    // The popup confirms only a valid choice; the sheet closes with a copy of it. The quantity the popup
    // reports is not used: a quick add is always one unit.
    auto popupHolder = std::make_shared<QPointer<QWidget>>();
    // The callback needs the popup, which does not exist until the callback has been passed to it.
    // The shared holder bridges this: it is filled right after construction and read on
    // confirming.
    const auto onConfirm = [popupHolder](int, core::ProductSelection selection) {
        if (core::BottomSheetOverlay *sheet = core::BottomSheetOverlay::of(popupHolder->data()))
            sheet->finish(QVariant::fromValue(selection));
    };
    auto *popup = new PurchaseConfirmPopup(std::move(product), true, onConfirm, std::nullopt, false, false);
    *popupHolder = popup;
    // Desktops have no on-screen keyboard to pad the sheet for.
    const std::optional<QVariant> result =
        co_await core::BottomSheetOverlay::open(context, popup, kSheetHeightFraction);
    if (!result || !result->canConvert<core::ProductSelection>())
        co_return std::nullopt;
    QuickAddSkuSelection chosen;
    chosen.selectedSku = result->value<core::ProductSelection>();
    co_return chosen;
}

QCoro::Task<> ProductListQuickAddController::quickAddToCart(QPointer<QWidget> context, api::Product product,
                                                            std::optional<core::ProductSelection> selectedSku)
{
    QPointer<ProductListQuickAddController> self(this);
    // Kept apart because the product is moved into the request below, while the id is still needed
    // to clear the mark.
    const qint64 id = product.id;
    // There is no wait between this test and the insert, so two taps on one product cannot both
    // get through.
    if (m_addingProductIds.contains(id))
        co_return;
    if (!canQuickPurchase(product)) {
        showQuickAddUnavailable(context);
        co_return;
    }
    // Marked before the host is told, so isAdding already answers true when the cards are shown
    // again.
    m_addingProductIds.insert(id);
    // The ball flies before the request, whatever its outcome.
    triggerQuickAddAnimation(context, product);
    if (m_onStateChanged)
        m_onStateChanged();

    // A throw from quickActions is caught as a failure. The outcome starts as that failure and is
    // replaced once there is a service to ask, so both cases reach the same toasts below.
    auto actions = core::attemptNow([this] { return quickActions(); });
    core::Outcome<CartLine> added = core::Outcome<CartLine>::failed(actions.failure());
    if (actions)
        added = co_await core::attempt(addThrough(*actions, std::move(product), std::move(selectedSku)));
    // A controller that went with its host took its busy marks along; nothing of the host is used.
    if (!self || !hostShown(context))
        co_return;
    const auto &l = l10n::catalogue();
    if (added) {
        core::AppToast::success(context, l.quickAddSuccess());
    } else if (isProductAuthRequiredError(added.failure())) {
        // Tested before the general branch, so a failure that calls for signing in gets the prompt
        // and not an error text.
        showProductAuthRequiredToast(context, l.addToCart(), core::KitServices::use(m_services.router));
    } else {
        core::AppToast::error(context, ProductQuickActionService::messageForError(added.failure(), l));
    }
    // Cleared on success and on failure, and before the callback, so the card can be used again
    // when the host shows it.
    m_addingProductIds.remove(id);
    if (m_onStateChanged)
        m_onStateChanged();
}

void ProductListQuickAddController::triggerQuickAddAnimation(QWidget *context, const api::Product &product)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // The fallback for a button that is not laid out: in a window of 400 by 800 the ball starts at
    // (336, 288).
    QPointF start(window->width() - 64, window->height() * 0.36);
    // find, not buttonKeyFor, so that flying a ball does not create a key nobody attached a view
    // to.
    if (const auto key = m_buttonKeys.find(product.id); key != m_buttonKeys.end()) {
        if (const std::optional<QPointF> centre = key->second->centreIn(window))
            start = *centre;
    }
    // Without a visible cart icon the ball heads for the top right: (332, 28) in a window 400
    // wide.
    const QPointF end = m_cartIconKey.centreIn(window).value_or(QPointF(window->width() - 68, 28));
    // The window owns the ball as its parent, so it goes with the window if that closes in
    // mid-flight.
    new QuickAddFlyingBall(window, start, end);
    // A light haptic tap belongs here; desktops have none to give.
}

} // namespace porlu::features::product

#include "moc_product_list_quick_add_controller.cpp"
