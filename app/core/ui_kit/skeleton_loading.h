#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <climits>
#include <limits>

#include <QElapsedTimer>
#include <QPixmap>

namespace porlu::core {

inline constexpr qreal kInfinite = std::numeric_limits<qreal>::infinity();

// A column of placeholders taller than the space it is given is cut at the bottom instead of asking its
// parents, and finally the window, for more height.
void clipToGivenHeight(QWidget *view);

// One animated placeholder block: a soft highlight sweeps left to right every 1.4 s.
class SkeletonLoading : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 1400;
    // Blocks repaint at most this often; the sweep is soft enough for it.
    static constexpr int kFrameMs = 50;

    SkeletonLoading(qreal width, qreal height, qreal borderRadius, QMargins margin = {}, QWidget *parent = nullptr);
    ~SkeletonLoading() override;

    bool isTicking() const;
    int tickCount() const { return m_ticks; }
    // The animated position v in [-2, 2] for a clock value in [0, 1] (ease-in-out sine).
    static qreal animationValue(qreal clock);
    qreal currentValue() const;
    QColor baseColor() const;
    QColor highlightColor() const;
    qreal borderRadius() const { return m_radius; }
    // The solid colour behind the block, when its owner knows it: the block then paints opaquely and the
    // owner is not repainted under it on every frame.
    void setBackdrop(QColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class SkeletonTicker;
    void tick();
    qreal clockValue() const;

    qreal m_radius;
    QMargins m_margin;
    // Each block's own clock: started when it is shown, gone when it leaves the screen. One shared frame
    // timer drives all clocks, so many blocks cost one timer.
    QElapsedTimer m_clock;
    bool m_running = false;
    int m_ticks = 0;
    int m_lastBandX = INT_MIN;
    QColor m_backdrop;
    QPixmap m_strip;
    QColor m_stripBase;
    QColor m_stripHighlight;
};

// The slot of an image still loading: a skeleton filling the slot with a faint icon centred over it.
class AppImageLoadingPlaceholder : public QWidget
{
    Q_OBJECT

public:
    AppImageLoadingPlaceholder(qreal width, qreal height, qreal borderRadius, const QString &icon, int iconSize,
                               QWidget *parent = nullptr);
    SkeletonLoading *skeleton() const { return m_skeleton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SkeletonLoading *m_skeleton;
    QWidget *m_icon;
};

} // namespace porlu::core
