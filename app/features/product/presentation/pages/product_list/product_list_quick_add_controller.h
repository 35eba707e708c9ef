#pragma once

#include "core/product/domain/product_sku_helper.h"
#include "core/ui_kit/kit_services.h"

#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace porlu::core {
class IProductQuickActions;
}

namespace porlu::features::product {

// A view that a host hangs under a name, so the quick add finds it when a ball flies. The view is held
// weakly: one that is destroyed is never touched, and counts as not laid out.
class QuickAddViewKey
{
public:
    explicit QuickAddViewKey(QString name)
        : m_name(std::move(name))
    {}

    const QString &name() const { return m_name; }
    void attach(QWidget *view) { m_view = view; }
    QWidget *view() const { return m_view; }
    // The view's centre in the window's coordinates, when it is shown in that window with a size.
    std::optional<QPointF> centreIn(const QWidget *window) const;

private:
    QString m_name;
    QPointer<QWidget> m_view;
};

// What the SKU picker sheet gives back: always one unit, and the host's own copy of the selection.
struct QuickAddSkuSelection {
    int quantity = 1;
    core::ProductSelection selectedSku;
};

// The small cart ball that flies from a card into the cart icon: a 44 px circle in the window's top layer,
// transparent for the mouse, along a curve that first rises and then drops into the cart, shrinking and
// fading at the end. It deletes itself when the flight ends.
class QuickAddFlyingBall : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDiameter = 44;
    static constexpr int kDurationMs = 560;
    static constexpr qreal kRise = 110;

    QuickAddFlyingBall(QWidget *window, QPointF start, QPointF end);

    QVariantAnimation *animation() const { return m_animation; }
    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    // The eased progress t of the flight, 0 to 1.
    qreal progress() const { return m_t; }

    // Where the centre is at progress t: the quadratic curve whose control point has the x of the middle of
    // start and end and the y of the start less kRise.
    static QPointF centreAt(qreal t, QPointF start, QPointF end);
    static qreal scaleAt(qreal t);   // 1 down to 0.55
    static qreal opacityAt(qreal t); // 1, then fading out over the last 28 %

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void moveTo(qreal t);

    QPointF m_start;
    QPointF m_end;
    qreal m_t = 0;
    QVariantAnimation *m_animation;
};

// Everything behind the quick-add button of product cards: whether a product can be quick-added, the
// SKU picker sheet for a product with several SKUs, one unit to the cart (server or guest cart), a
// per-product busy mark so a card cannot add twice, the ball that flies into the cart icon, and the toast
// of the outcome. One controller belongs to one host view and lives as long as it; the host gives each
// card's quick-add button the name and the key of buttonKeyFor, and its cart icon cartIconKey.
class ProductListQuickAddController : public QObject
{
    Q_OBJECT

public:
    // The sheet's panel takes at most this much of the window's height.
    static constexpr qreal kSheetHeightFraction = 0.82;

    // isMounted: whether the host is still shown; onStateChanged: the host shows the cards' busy marks again.
    // The kit services give the router the sign-in prompt opens the sign-in page on; quickActions gives the
    // cart add, asked for at the first add (empty, or one that fails: every add fails with its error).
    ProductListQuickAddController(std::function<bool()> isMounted, std::function<void()> onStateChanged,
                                  core::KitServices services,
                                  std::function<const core::IProductQuickActions *()> quickActions,
                                  QObject *parent = nullptr);
    ~ProductListQuickAddController() override;

    bool canQuickPurchase(const api::Product &product) const;
    bool requiresSkuSelection(const api::Product &product) const;
    bool isAdding(const api::Product &product) const;
    // The key of the product's quick-add button, made on the first request.
    QuickAddViewKey &buttonKeyFor(const api::Product &product);
    QuickAddViewKey &cartIconKey() { return m_cartIconKey; }

    // The whole quick add of one product; completes when it has ended and never fails. The context is the
    // host view, whose window shows the sheet, the ball and the toasts.
    QCoro::Task<> handleQuickAddToCart(QWidget *context, api::Product product);
    void showQuickAddUnavailable(QWidget *context) const;

private:
    QCoro::Task<std::optional<QuickAddSkuSelection>> showQuickAddSkuSheet(QPointer<QWidget> context,
                                                                          api::Product product);
    QCoro::Task<> quickAddToCart(QPointer<QWidget> context, api::Product product,
                                 std::optional<core::ProductSelection> selectedSku);
    void triggerQuickAddAnimation(QWidget *context, const api::Product &product);
    const core::IProductQuickActions *quickActions() const;
    bool hostShown(const QPointer<QWidget> &context) const;

    std::function<bool()> m_isMounted;
    std::function<void()> m_onStateChanged;
    core::KitServices m_services;
    QSet<qint64> m_addingProductIds;
    std::map<qint64, std::unique_ptr<QuickAddViewKey>> m_buttonKeys;
    QuickAddViewKey m_cartIconKey;
    std::function<const core::IProductQuickActions *()> m_quickActions;
};

} // namespace porlu::features::product
