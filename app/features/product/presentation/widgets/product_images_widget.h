#pragma once

#include "porlu/api/model/product.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace porlu::core {
class Carousel;
}

namespace porlu::features::product {

class ProductImagePreviewPage;

// Whether an image address may be fetched: only http and https; any other shows the no-image placeholder.
bool isFetchableImageUrl(const QString &url);

// One thumbnail of the rail: 58 square, its border 2 wide in the primary colour while current.
class ProductImageThumbnail : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 58;
    static constexpr int kBorderMs = 160;

    ProductImageThumbnail(const QString &url, int index, QWidget *parent = nullptr);
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_current = false;
    qreal m_highlight = 0; // 0 plain, 1 current; animated between
    QVariantAnimation *m_change;
};

// The gallery of a product: a carousel of its images sized by the width it is given, the thumbnail rail
// under it, and the full-window preview when an image is tapped. Only the rail's highlight follows
// `currentIndex`; the host learns of page changes through `onIndexChanged`.
class ProductImagesWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kHeightFactor = 0.68;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 460;
    static constexpr int kPlaceholderHeight = 300;
    static constexpr int kRailGap = 16;
    static constexpr int kThumbGap = 8;
    static constexpr int kAutoPlayMs = 3000;
    static constexpr int kTurnMs = 800;

    ProductImagesWidget(const api::Product &product, int currentIndex, std::function<void(int)> onIndexChanged,
                        QWidget *parent = nullptr);

    // A new product rebuilds the pages and thumbnails; the carousel stays.
    void setProduct(const api::Product &product);
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    const QStringList &imageUrls() const { return m_urls; }

    static int carouselHeightFor(int width);

    core::Carousel *carousel() const { return m_carousel; }
    QWidget *thumbnailRail() const { return m_rail; }
    QList<ProductImageThumbnail *> thumbnails() const { return m_thumbs; }
    QWidget *placeholder() const { return m_placeholder; }
    bool isAutoPlaying() const;

    // Opens the full-window preview of the images at an index (held within them).
    ProductImagePreviewPage *openImagePreview(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, kMinHeight); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *buildProductImage(int index);
    QWidget *buildNoImagePlaceholder(QWidget *parent);
    void buildThumbnailRail();
    void updateAutoPlay();
    void place();
    void thumbnailTapped(int index);

    QStringList m_urls;
    int m_currentIndex;
    std::function<void(int)> m_onIndexChanged;
    core::Carousel *m_carousel = nullptr;
    QWidget *m_rail = nullptr;
    QWidget *m_railStrip = nullptr;
    QList<ProductImageThumbnail *> m_thumbs;
    QWidget *m_placeholder = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
};

// One image of the preview in a zoom-and-pan view: the wheel zooms between 0.75 and 4, a drag pans.
class ZoomableImageView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr qreal kMinScale = 0.75;
    static constexpr qreal kMaxScale = 4.0;

    ZoomableImageView(const QString &url, QWidget *parent = nullptr);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitContent();

    QWidget *m_content;
    qreal m_zoom = 1.0;
};

// The full-window preview: a layer over a 90 % scrim that fades in, a pager over every image, the close
// button and, from two images, the counter. It tells the gallery nothing back.
class ProductImagePreviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kBarrierOpacity = 0.9;
    static constexpr qreal kBackgroundOpacity = 0.96;
    static constexpr int kFadeMs = 200;

    ProductImagePreviewPage(QStringList imageUrls, int initialIndex, QWidget *window);

    int currentIndex() const { return m_currentIndex; }
    QString counterText() const;
    QLabel *counter() const { return m_counter; }
    QToolButton *closeButton() const { return m_close; }
    core::Carousel *pager() const { return m_pager; }
    QList<ZoomableImageView *> views() const { return m_views; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    QStringList m_urls;
    int m_currentIndex;
    core::Carousel *m_pager;
    QList<ZoomableImageView *> m_views;
    QToolButton *m_close;
    QLabel *m_counter = nullptr;
};

} // namespace porlu::features::product
