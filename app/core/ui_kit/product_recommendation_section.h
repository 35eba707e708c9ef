#pragma once

#include "porlu/api/model/product.h"
#include "porlu/api/wire_values.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;

namespace porlu::core {

class UIProductCard;

// A titled, horizontally scrolling row of product cards, for any page that shows recommendations. Laid out
// by the width it is offered: cards 220 wide from 1024 (else 156), in a row 362, 298 or 282 high. The cards
// have no quick add; a tap calls back with the product. Without products it takes no room.
class ProductRecommendationSection : public QWidget
{
    Q_OBJECT

public:
    struct Geometry {
        int widthClass = 2; // 5 from 1440, 4 from 1024, 3 from 720, else 2
        bool wide = false;  // widthClass above 3
        int cardWidth = 156;
        int sideInset = 12;
        int rowHeight = 282;
        static Geometry at(int offeredWidth);
    };
    static constexpr int kTopInset = 12;
    static constexpr int kBottomInset = 8;
    static constexpr int kCardGap = 12;

    // The price of a card; the USDT price rule of the product area.
    using PriceOf = std::function<api::Number(const api::Product &)>;

    // scrollMemory keeps the row's scroll position across rebuilds of the section (the host holds it).
    ProductRecommendationSection(QString title, QString subtitle, QList<api::Product> products,
                                 std::function<void(const api::Product &)> onProductTap, QString key, PriceOf priceOf,
                                 std::shared_ptr<int> scrollMemory = {}, QWidget *parent = nullptr);

    const QList<api::Product> &products() const { return m_products; }
    QList<UIProductCard *> cards() const { return m_cards; }
    QScrollArea *rail() const { return m_rail; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int headerHeight() const;
    void place();
    // The cards a wide window shows at once are built with the section; the rest when the row is scrolled (or
    // widened) up to them, one ahead of what shows: a card never scrolled to is never built.
    static constexpr qsizetype kCardsAtOnce = 6;
    void buildCards(qsizetype count);
    void buildCardsInSight();

    QList<api::Product> m_products;
    std::function<void(const api::Product &)> m_onProductTap;
    PriceOf m_priceOf;
    std::shared_ptr<int> m_scrollMemory;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QScrollArea *m_rail = nullptr;
    QWidget *m_strip = nullptr;
    QList<UIProductCard *> m_cards;
    bool m_restored = false;
};

} // namespace porlu::core
