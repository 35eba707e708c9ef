#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <limits>

class QVariantAnimation;

namespace porlu::core {

inline constexpr qreal kInfinite = std::numeric_limits<qreal>::infinity();

// One animated placeholder block: a soft highlight sweeps left to right every 1.4 s.
class SkeletonLoading : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 1400;

    SkeletonLoading(qreal width, qreal height, qreal borderRadius, QMargins margin = {}, QWidget *parent = nullptr);

    bool isTicking() const;
    int tickCount() const { return m_ticks; }
    // The animated position v in [-2, 2] for a clock value in [0, 1] (ease-in-out sine).
    static qreal animationValue(qreal clock);
    qreal currentValue() const;
    QColor baseColor() const;
    QColor highlightColor() const;
    qreal borderRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_radius;
    QMargins m_margin;
    QVariantAnimation *m_controller = nullptr;
    int m_ticks = 0;
};

// The slot of an image still loading: a skeleton filling the slot with a faint icon centred over it.
class AppImageLoadingPlaceholder : public QWidget {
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
