#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class OrderDetailErrorContent;
}

namespace porlu::features::orders {

// Four skeleton cards shaped like the order detail's: 3 lines, the media row, 4 lines, 3 lines.
class OrderDetailLoadingView : public QWidget
{
    Q_OBJECT

public:
    explicit OrderDetailLoadingView(QWidget *parent = nullptr);
};

// One skeleton card: a title bar, then a square image beside two bars, or bars of alternating lengths.
class OrderDetailSkeletonCard : public QWidget
{
    Q_OBJECT

public:
    OrderDetailSkeletonCard(int lines, bool showMedia, QWidget *parent = nullptr);
    int lines() const { return m_lines; }
    bool showsMedia() const { return m_showMedia; }

private:
    int m_lines;
    bool m_showMedia;
};

// The whole screen when the order could not be loaded.
class OrderDetailErrorView : public QWidget
{
    Q_OBJECT

public:
    OrderDetailErrorView(QString message, std::function<void()> onRetry, QWidget *parent = nullptr);
    core::OrderDetailErrorContent *content() const { return m_content; }

private:
    core::OrderDetailErrorContent *m_content;
};

// The whole screen when the server knows no such order.
class OrderDetailNotFoundView : public QWidget
{
    Q_OBJECT

public:
    explicit OrderDetailNotFoundView(QWidget *parent = nullptr);
};

} // namespace porlu::features::orders
