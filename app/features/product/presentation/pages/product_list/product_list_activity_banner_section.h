#pragma once

#include "features/product/presentation/pages/product_list/product_list_carousel_entry.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace porlu::core {
class Carousel;
class CarouselDots;
} // namespace porlu::core

namespace porlu::features::product {

// Which widths a banner section serves: below 900, or from 900 on.
enum class ProductListActivityBannerLayout {
    mobileOnly,
    desktopOnly,
};

// The feed's activity banners, laid out by the width the list offers the section: from 900 a rail of
// compact cards under the "activity shortcuts" heading, below it a carousel of 126-high cards with previous and next
// buttons and page dots. The strip never moves by itself. A tap on an actionable banner calls back with it.
class ProductListActivityBannerSection : public QWidget
{
    Q_OBJECT

public:
    enum class Shown {
        nothing,
        carousel,
        rail,
    };

    static constexpr int kWideFrom = 900;
    static constexpr int kCarouselBoxHeight = 150;
    static constexpr int kCarouselCardHeight = 126;
    static constexpr int kRailBoxHeight = 88;
    static constexpr int kRailCardWidth = 348;
    static constexpr int kRailCardHeight = 72;
    static constexpr int kRailLabelWidth = 156;
    static constexpr int kVisualWidth = 104;
    static constexpr int kVisualHeight = 66;
    // Pictures are decoded at twice the visual's width.
    static constexpr int kPictureDecodeWidth = 208;

    ProductListActivityBannerSection(QList<ProductListCarouselEntry> entries,
                                     std::function<void(const ProductListCarouselEntry &)> onEntryTap,
                                     ProductListActivityBannerLayout layout, QWidget *parent = nullptr);

    static Shown shownAt(int offeredWidth, ProductListActivityBannerLayout layout, int entryCount);

    // New entries from the host: the shown entry stays while it still exists, else the first is shown.
    void setEntries(QList<ProductListCarouselEntry> entries);
    const QList<ProductListCarouselEntry> &entries() const { return m_entries; }
    ProductListActivityBannerLayout layoutKind() const { return m_layout; }
    Shown shown() const { return m_shown; }
    int currentIndex() const { return m_currentIndex; }
    core::Carousel *pageView() const { return m_pageController; }
    // Steps the carousel by -1 or +1, wrapping past either end.
    void goToEntry(int step);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *buildCarousel();
    QWidget *buildRail();

    QList<ProductListCarouselEntry> m_entries;
    std::function<void(const ProductListCarouselEntry &)> m_onEntryTap;
    ProductListActivityBannerLayout m_layout;
    Shown m_shown = Shown::nothing;
    QWidget *m_content = nullptr;
    core::Carousel *m_pageController = nullptr;
    core::CarouselDots *m_dots = nullptr;
    int m_currentIndex = 0;
};

} // namespace porlu::features::product
