#pragma once

#include <QList>
#include <QScrollArea>
#include <QWidget>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace porlu::features::store {

// A pinned app bar over a background that shrinks from its expanded height to the toolbar's as the page
// scrolls: the background keeps its expanded height and slides up half as fast as the bar shrinks, clipped
// by the bar; the leading button and the actions stay in the top row.
class CollapsingAppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kExpandedHeight = 250;
    static constexpr int kCollapsedHeight = 56;

    CollapsingAppBar(QWidget *background, QWidget *leading, QList<QWidget *> actions, QWidget *parent = nullptr);

    QWidget *background() const { return m_background; }
    // Between the collapsed and the expanded height.
    void setCurrentHeight(int height);
    int currentHeight() const { return m_height; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QWidget *m_background;
    QWidget *m_toolbar;
    int m_height = kExpandedHeight;
};

// A button of the app bar: an icon of 16 in a rounded box.
QToolButton *makeAppBarIconButton(const QString &icon, const QString &label, const QString &objectName,
                                  QWidget *context);

// A scroll view that can always be scrolled, with a CollapsingAppBar lying over the top of its viewport: its
// content begins with the expanded bar's room, and the bar is as high as that room still shows, never below
// the collapsed height. An optional pinned header keeps its place in the column until it reaches the bar,
// then stays under it; an optional body is at least as high as the viewport leaves below the collapsed bar
// and the header, so the header can always reach the bar. Everything scrolls in this one area.
class CollapsingHeaderScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CollapsingHeaderScrollArea(CollapsingAppBar *appBar, QWidget *parent = nullptr);

    CollapsingAppBar *appBar() const { return m_appBar; }
    QVBoxLayout *column() const { return m_column; }
    // Adds the header's place to the end of the column; the header itself lies over the viewport.
    void setPinnedHeader(QWidget *header);
    QWidget *pinnedHeader() const { return m_header; }
    void setBody(QWidget *body);
    // The height the viewport leaves below the collapsed bar and the pinned header.
    int bodyRoom() const { return m_bodyRoom; }

Q_SIGNALS:
    void bodyRoomChanged(int height);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();

    CollapsingAppBar *m_appBar;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QWidget *m_header = nullptr;
    QWidget *m_headerPlace = nullptr;
    QWidget *m_body = nullptr;
    int m_bodyRoom = -1;
    bool m_relayingOut = false;
};

} // namespace porlu::features::store
