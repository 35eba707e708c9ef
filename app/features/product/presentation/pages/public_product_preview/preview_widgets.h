#pragma once

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QWidget>

namespace porlu::features::product {

// The preview's picture dots: 8 by 8, 4 apart on each side, the current one in the primary colour.
class PreviewImageIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDot = 8;
    static constexpr int kGap = 4;

    PreviewImageIndicator(int count, int current, QWidget *parent = nullptr);

    int count() const { return static_cast<int>(m_dots.size()); }
    int current() const { return m_current; }
    void setCurrent(int current);
    QList<QWidget *> dots() const { return m_dots; }

private:
    void paintDots();

    QList<QWidget *> m_dots;
    int m_current = 0;
};

// A scroll view that can always be scrolled, with a toolbar pinned over the top of its viewport: clear
// over the expanded header, in the surface colour once the header has scrolled under it.
class PreviewHeaderScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    PreviewHeaderScrollArea(QWidget *toolbar, int headerHeight, QWidget *parent = nullptr);

    QWidget *toolbar() const { return m_toolbar; }
    bool isCollapsed() const { return m_collapsed; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void place();

    QWidget *m_toolbar;
    int m_headerHeight;
    bool m_collapsed = false;
};

// The loading placeholder in the shape of the loaded preview.
class PublicProductPreviewSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit PublicProductPreviewSkeleton(QWidget *parent = nullptr);
};

} // namespace porlu::features::product
