#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace porlu::core {

// Pages side by side, one a viewport wide: swiped with the pointer or moved by goTo/step with an
// out-cubic slide. It advances by itself only while autoPlayInterval is above 0; at 0 it owns no running
// timer, and while nothing moves it repaints nothing.
class Carousel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int autoPlayInterval READ autoPlayInterval WRITE setAutoPlayInterval)
    Q_PROPERTY(int pageDuration READ pageDuration WRITE setPageDuration)

public:
    static constexpr int kDefaultPageMs = 240;
    // How far the pointer moves before a press becomes a swipe.
    static constexpr int kDragThresholdPx = 10;

    explicit Carousel(QWidget *parent = nullptr);

    // Replaces the pages (the carousel owns them); the current index stays when it is still a page, else 0.
    void setPages(QList<QWidget *> pages);
    const QList<QWidget *> &pages() const { return m_pages; }
    int count() const { return static_cast<int>(m_pages.size()); }
    int currentIndex() const { return m_index; }
    // The page shown at the left edge, with the fraction of a slide in between.
    qreal position() const { return m_position; }

    // Moves to a page (kept within the pages); without animation at once.
    void goTo(int index, bool animated = true);
    // Moves by a number of pages, wrapping past either end.
    void step(int delta);
    bool isMoving() const;

    int autoPlayInterval() const { return m_autoPlayMs; }
    void setAutoPlayInterval(int ms);
    int pageDuration() const { return m_pageMs; }
    void setPageDuration(int ms) { m_pageMs = ms; }

Q_SIGNALS:
    // A new page settled in place (after a swipe, a slide or a jump).
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void watch(QWidget *widget);
    void place();
    void settle(int index);
    bool pointerPressed(QPointF global);
    bool pointerMoved(QPointF global);
    bool pointerReleased(QPointF global);

    QList<QWidget *> m_pages;
    int m_index = 0;
    qreal m_position = 0;
    int m_pageMs = kDefaultPageMs;
    int m_autoPlayMs = 0;
    QTimer *m_autoPlay = nullptr;
    QVariantAnimation *m_slide = nullptr;
    int m_slideTarget = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    qreal m_pressPosition = 0;
};

// The page dots under a carousel: one dot per page, the current one wider and in the accent colour, the
// change animated. Each dot is a child named by the prefix and its position.
class CarouselDots : public QWidget
{
    Q_OBJECT

public:
    CarouselDots(int count, int current, QString dotKeyPrefix, QWidget *parent = nullptr);

    static constexpr int kHeight = 16;
    static constexpr int kDotWidth = 6;
    static constexpr int kCurrentDotWidth = 18;
    static constexpr int kDotHeight = 6;
    static constexpr int kGap = 6;
    static constexpr int kAnimationMs = 180;

    void setCurrent(int current);
    int current() const { return m_current; }
    QList<QWidget *> dots() const { return m_dots; }
    void setColors(QColor current, QColor other);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QWidget *> m_dots;
    int m_current = 0;
    int m_previous = 0;
    qreal m_progress = 1;
    QVariantAnimation *m_change = nullptr;
    QColor m_currentColor;
    QColor m_otherColor;
};

} // namespace porlu::core
