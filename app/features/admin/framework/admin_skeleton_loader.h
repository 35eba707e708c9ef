#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace porlu::features::admin {

// A rounded placeholder bar across which a soft white highlight sweeps every 1.5 s. All shown bars move on one
// shared frame timer, which stops when none is shown.
class AdminSkeletonBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 1500;
    static constexpr int kFrameMs = 50;

    AdminSkeletonBar(int width, int height, QWidget *parent = nullptr);
    ~AdminSkeletonBar() override;

    bool isTicking() const { return m_ticking; }
    // Where the highlight is, 0 to 1.
    qreal phase() const;
    // Bars moving now, and whether their shared timer runs.
    static int tickingBars();
    static bool isTimerRunning();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void stopTicking();

    QElapsedTimer m_clock;
    bool m_ticking = false;
};

// The table's placeholder while loading: 5 rows 56 high, one bar per column (100 + 10 × position wide), the
// first cell one share of the width and every other two.
class TableSkeletonLoader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 5;
    static constexpr int kRowHeight = 56;

    explicit TableSkeletonLoader(int columnCount, QWidget *parent = nullptr);
    int columnCount() const { return m_columnCount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_columnCount;
};

// The cards' placeholder while loading: 5 cards 120 high, each with three bars 150, 200 and 100 wide; in a
// plain column when embedded in an outer scrolling column, else in a scrolling list of its own.
class AdminCardSkeletonList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardCount = 5;
    static constexpr int kCardHeight = 120;

    explicit AdminCardSkeletonList(bool shrinkWrap, QWidget *parent = nullptr);
    bool shrinkWrap() const { return m_shrinkWrap; }

private:
    bool m_shrinkWrap;
};

// The view of a list without rows: an icon (80, muted) above a bold title and a subtitle, centred, scrolling
// when space is short.
class EmptyStateWidget : public QWidget
{
    Q_OBJECT

public:
    EmptyStateWidget(const QString &icon, const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

private:
    QString m_title;
    QString m_subtitle;
};

} // namespace porlu::features::admin
