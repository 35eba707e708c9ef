#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace porlu::core {
class ElidedLabel;
class IconLabel;
} // namespace porlu::core

namespace porlu::features::admin {

// A figure card at the top of an admin page. Each page uses one style for all its cards:
// - compact: 220 wide; the icon (28) beside the title (wrapped on to as many lines as it needs) over the value
//   (one line), the value cut with an ellipsis and whole in the tooltip;
// - tall: a box 280 wide and at least 90 high; the icon (18) and the title (wrapped as it needs) at the top, the
//   value (22, bold, never cut, wrapping) at the bottom.
// Cards that share a parent take one height, the tallest one's, so a row of them reads as one row. The icon and
// the value take the card's colour. A card in the dark theme is raised a little higher; nothing else differs.
class AdminStatCard : public QWidget
{
    Q_OBJECT

public:
    enum class Style {
        compact,
        tall,
    };
    static constexpr int kCompactWidth = 220;
    // The height a compact card keeps where a page sets its cards' height itself.
    static constexpr int kCompactMaxHeight = 100;
    // Lines a title may take before it is cut (with an ellipsis, whole in its tooltip).
    static constexpr int kTitleLines = 8;
    static constexpr int kTallWidth = 280;
    static constexpr int kTallMinHeight = 90;

    AdminStatCard(Style style, const QString &icon, const QString &title, const QString &value, QColor color,
                  bool isDarkMode, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QColor color() const { return m_color; }
    int elevation() const { return m_dark ? 2 : 1; }
    // A new figure, as a page's load completes.
    void setValue(const QString &value);
    // A new colour for the icon and the figure (a total that turned negative).
    void setColor(QColor color);
    // The height the card's own content needs at a width, before its siblings are matched.
    int contentHeightForWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The width the card is laid out at when a layout asks for its height without one.
    int layoutWidth(int offered) const;
    QList<AdminStatCard *> siblings() const;
    void siblingsChanged() const;

    Style m_style;
    QString m_title;
    QString m_value;
    QColor m_color;
    bool m_dark;
    QWidget *m_valueView = nullptr;
    core::IconLabel *m_iconView = nullptr;
};

} // namespace porlu::features::admin
