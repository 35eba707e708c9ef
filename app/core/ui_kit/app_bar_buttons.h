#pragma once

#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_widgets.h"

#include <QCoroTask>

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class QLabel;

namespace porlu::core {

class UserPreferences;
class FavoriteService;

// The count badge of the app-bar buttons: none at 0, the count, "99+" from 100.
class CountBadge : public QWidget
{
    Q_OBJECT

public:
    explicit CountBadge(QWidget *parent = nullptr);
    static QString badgeText(int count); // empty: no badge
    void setCount(int count);
    int count() const { return m_count; }
    QString text() const;
    QColor fillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QColor m_fill;
    int m_count = 0;
};

// An icon button of the app bar with a badge 8 from its top and right.
class BadgedIconButton : public QWidget
{
    Q_OBJECT

public:
    BadgedIconButton(const QString &icon, int iconSize, QColor colour, const QString &tooltip,
                     QWidget *parent = nullptr);
    QToolButton *button() const { return m_button; }
    CountBadge *badge() const { return m_badge; }
    void setCount(int count);

Q_SIGNALS:
    void pressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QToolButton *m_button;
    CountBadge *m_badge;
};

// The cart button: the cart count of the preferences, filled from the guest cart for a signed-out buyer.
class CartButton : public BadgedIconButton
{
    Q_OBJECT

public:
    CartButton(UserPreferences &preferences, KitServices services, int iconSize = 20,
               std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

private:
    QCoro::Task<> syncGuestCartBadge();
    void refresh();

    UserPreferences &m_preferences;
    KitServices m_services;
};

// The favourites button: the number of stored favourites, read at creation and whenever it is shown again.
class FavoriteButton : public BadgedIconButton
{
    Q_OBJECT

public:
    FavoriteButton(FavoriteService &service, KitServices services, QWidget *parent = nullptr);
    int favoriteCount() const { return m_favoriteCount; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadFavoriteCount();
    FavoriteService &m_service;
    KitServices m_services;
    int m_favoriteCount = 0;
};

// The chat button with the unread count.
class MessageButton : public BadgedIconButton
{
    Q_OBJECT

public:
    MessageButton(UserPreferences &preferences, std::function<void()> onPressed, QWidget *parent = nullptr);

private:
    UserPreferences &m_preferences;
};

// The flight of a cart token from the middle of the wrapped page into the cart button.
class AddToCartAnimation : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDurationMs = 560;

    AddToCartAnimation(QWidget *child, QPointer<QWidget> cartButton, QWidget *parent = nullptr);

    void triggerAnimation(QWidget *flyingChild = nullptr);
    bool isAnimating() const { return m_animating; }
    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    qreal progress() const;

    static QPointF tokenCentre(qreal t, QPointF start, QPointF end);
    static qreal scaleAt(qreal t);
    static qreal opacityAt(qreal t);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child;
    QPointer<QWidget> m_cartButton;
    QWidget *m_overlay;
    QVariantAnimation *m_controller;
    bool m_animating = false;
    QPointF m_start;
    QPointF m_end;
};

enum class ShareType {
    product,
    store
};

// The share button of product and store pages.
class ShareButton : public PaintedToolButton
{
    Q_OBJECT

public:
    struct Options {
        ShareType type = ShareType::product;
        QString title;
        std::optional<QString> priceText;
        std::optional<QString> ratingText;
        std::optional<qint64> ratingCount;
        qint64 id = 0;
    };

    ShareButton(Options options, KitServices services, QWidget *parent = nullptr);

    static QString buildShareUrl(qint64 id, bool insideTelegram, std::optional<qint64> referral, ShareType type);
    static QString shareText(const Options &options, const QString &link);
    const Options &options() const { return m_options; }

private:
    QCoro::Task<> handleShare();

    Options m_options;
    KitServices m_services;
};

class ProductShareButton : public ShareButton
{
    Q_OBJECT

public:
    ProductShareButton(const QString &productName, const std::optional<QString> &priceText, qint64 productId,
                       KitServices services, QWidget *parent = nullptr);
};

class StoreShareButton : public ShareButton
{
    Q_OBJECT

public:
    StoreShareButton(const QString &storeName, std::optional<double> rating, std::optional<qint64> reviewCount,
                     qint64 storeId, KitServices services, QWidget *parent = nullptr);
};

} // namespace porlu::core
