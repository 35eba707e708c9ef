#pragma once

#include "core/ui_kit/tappable_view.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace porlu::core {

// The card of the user-facing screens: radius 8, a 1-wide border, a soft shadow in the light theme, an
// optional tap, an accessibility label and a selected look. With a label, assistive technology reads it as
// a button enabled while it has a tap, and as selected or not.
class FrontstageCard
    : public QWidget
    , public ITappableView
{
    Q_OBJECT

public:
    explicit FrontstageCard(QWidget *child = nullptr, QWidget *parent = nullptr);

    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    void setMargin(QMargins margin);
    void setPadding(QMargins padding);
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return static_cast<bool>(m_onTap); }
    void setSemanticLabel(const QString &label);
    void setBackgroundColor(std::optional<QColor> colour);
    void setBorderColor(std::optional<QColor> colour);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    bool canTap() const override { return isTappable(); }
    bool hasSelectedState() const override { return reportsNode(); }
    bool isSelectedNow() const override { return m_selected; }
    void tapNow() override;
    bool reportsNode() const override;

    QColor effectiveBackground() const;
    QColor effectiveBorder() const;
    bool castsShadow() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateMargins();
    QRectF frameRect() const;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_child = nullptr;
    QMargins m_margin;
    QMargins m_padding;
    std::function<void()> m_onTap;
    std::optional<QColor> m_background;
    std::optional<QColor> m_border;
    bool m_selected = false;
    bool m_pressed = false;
};

// A plain bordered card: padding 16, radius 8, border 0.5 in the kit's border colour, no shadow.
class UICard : public QWidget
{
    Q_OBJECT

public:
    explicit UICard(QWidget *child = nullptr, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child = nullptr;
};

// A flat card with a caller-given border colour.
class AppCard : public QWidget
{
    Q_OBJECT

public:
    AppCard(QWidget *child, QColor borderColor, QWidget *parent = nullptr,
            std::optional<QMargins> padding = std::nullopt, std::optional<QColor> color = std::nullopt);
    QWidget *child() const { return m_child; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child = nullptr;
    QColor m_borderColor;
    std::optional<QColor> m_color;
};

} // namespace porlu::core
