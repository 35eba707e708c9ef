#pragma once

#include "core/ui_kit/tappable_view.h"

#include "porlu/api/wire_values.h"

#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace porlu::core {

class ProductCachedImage;

// One trust fact of a card: its symbol and, 3 apart, its label on one line, cut with an ellipsis where the fact's
// width (at most 92) cannot hold it; the whole label shows in its tooltip then. Drawn by the fact itself: a feed
// builds dozens of cards, and a box, a row layout, an icon label and a text label for each fact made most of a
// card's widgets.
class ProductTrustFact : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 11;
    static constexpr int kIconGap = 3;

    ProductTrustFact(const QString &icon, const QString &label, QColor colour, bool highlighted,
                     QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }
    // The label as drawn at the fact's width.
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int textWidth() const;

    QString m_icon;
    QString m_text;
    QColor m_colour;
    mutable int m_advance = -1; // the label's own width, until the font changes
    mutable int m_elidedFor = -1;
    mutable QString m_elided;
};

// The card's rating over its picture: a star, the rating and the review count in a dark pill, drawn by the badge
// itself where a panel, a row layout, an icon label and two text labels were.
class ProductRatingBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kStarSize = 12;
    static constexpr int kSpacing = 2;
    static const QMargins kPadding;

    ProductRatingBadge(const QString &value, const QString &count, QWidget *parent = nullptr);
    QString value() const { return m_value; }
    QString count() const { return m_count; } // empty: no count shown

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont valueFont() const;
    QFont countFont() const;
    QSize valueSize() const;
    QSize countSize() const;

    QString m_value;
    QString m_count;
    mutable QSize m_valueSize;
    mutable QSize m_countSize;
};

// The card's row of trust facts: in order, each at its own width up to 92, 6 apart; the facts that do not
// fit the row's width whole are left out from the first such one on.
class ProductTrustMetadataRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxFactWidth = 92;
    static constexpr int kGap = 6;

    explicit ProductTrustMetadataRow(QWidget *parent = nullptr);
    void addFact(QWidget *fact);
    const QList<QWidget *> &facts() const { return m_facts; }
    int shownCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static int factWidth(const QWidget *fact);
    void place();

    QList<QWidget *> m_facts;
};

struct UIProductCardData {
    QString name;
    std::optional<QString> imageUrl;
    api::Number price;
    QString currency = QStringLiteral("USDT"); // the price's own currency (listingPriceCurrency); empty: none shown
    std::optional<double> rating;
    qint64 reviewCount = 0;
    qint64 viewCount = 0;
    std::optional<qint64> salesCount;
    qint64 stock = 0;
    bool enablePlatformDelivery = false;
    bool isDigitalService = false;
    bool isCreatorSubscription = false;
    std::function<void()> onTap;
    std::function<void()> onQuickAdd;
    std::function<void()> onQuickAddUnavailable;
    QString quickAddButtonKey; // object name given to the quick-add button; empty: none
    bool isQuickAdding = false;
    bool canQuickAdd = false;
    bool requiresSkuSelection = false;
    QString key; // the card's identity in its list ("productItem_" + id)
};

// One trust fact of the card.
struct ProductMetadataItem {
    QString icon;
    QString label;
    bool highlighted = false;
    friend bool operator==(const ProductMetadataItem &, const ProductMetadataItem &) = default;
};

// What the quick-add button shows and does.
struct QuickAddState {
    bool shown = false;
    bool enabled = false;
    bool spinner = false;
    QString icon;
    QString semanticLabel;
    QString tooltip;
    enum class Press {
        nothing,
        quickAdd,
        unavailable
    } press = Press::nothing;
};

// The card of one product in the buyer's lists; assistive technology reads it as a button with the
// product's name while it has a tap.
class UIProductCard
    : public QWidget
    , public ITappableView
{
    Q_OBJECT

public:
    explicit UIProductCard(UIProductCardData data, QWidget *parent = nullptr);

    static QString stockLabel(qint64 stock);
    static QList<ProductMetadataItem> trustMetadata(const UIProductCardData &data);
    static QuickAddState quickAddState(const UIProductCardData &data);
    // "4.3" and "(12)", or none when no badge is drawn.
    static std::optional<std::pair<QString, QString>> ratingBadge(const UIProductCardData &data);

    const UIProductCardData &data() const { return m_data; }
    bool canTap() const override { return static_cast<bool>(m_data.onTap); }
    bool reportsNode() const override { return canTap(); }
    void tapNow() override;
    QToolButton *quickAddButton() const { return m_quickAdd; }
    ProductCachedImage *image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildImageArea();
    QWidget *buildImageFallback();
    QWidget *buildTrustMetadata(QWidget *parent);

    UIProductCardData m_data;
    QToolButton *m_quickAdd = nullptr;
    ProductCachedImage *m_image = nullptr;
    bool m_pressed = false;
};

// A loading placeholder shaped like the product card.
class ProductCardSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit ProductCardSkeleton(QWidget *parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class MasonryGrid;
// itemCount skeleton cards in a grid that does not scroll by itself.
MasonryGrid *makeProductGridSkeleton(int itemCount, int crossAxisCount, QMarginsF padding, QWidget *parent = nullptr);

} // namespace porlu::core
