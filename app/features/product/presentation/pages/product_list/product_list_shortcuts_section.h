#pragma once

#include "core/constants/product_categories.h"

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <QPointF>

#include <functional>
#include <optional>

class QScrollArea;

namespace porlu::features::product {

// The chip's short label: the "all" entry's own name, else the catalogue's compact name of its wire value,
// else (a value without one) the category's display name.
QString productListShortcutLabel(const core::ProductCategory &category);

// Whether the chip of the category is the selected one: the entry without a wire value while the feed
// filters by no category, else the entry whose name the feed filters by.
bool productListShortcutSelected(const core::ProductCategory &category, const std::optional<QString> &selected);

struct ShortcutPillColors {
    QColor fill;
    QColor label;
    QColor border;
};

// One drawn chip: outlined, at least 54 wide and 34 high, 12 inside left and right, radius 8, its label on
// one line, never wrapped nor cut; the theme's primary colour marks the selected one.
class ProductListShortcutPill : public QPushButton
{
    Q_OBJECT

public:
    ProductListShortcutPill(const QString &label, bool selected, QWidget *parent = nullptr);
    static ShortcutPillColors colorsFor(const QWidget *context, bool selected);
    bool isSelectedChip() const { return m_selected; }

    ShortcutPillColors colours() const { return m_colours; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    ShortcutPillColors m_colours;
};

// One line of category chips near the top of the feed, scrolling sideways: each chip reports its category
// when tapped, also the selected one (the feed then applies it again).
class ProductListShortcutsSection : public QWidget
{
    Q_OBJECT

public:
    ProductListShortcutsSection(QList<core::ProductCategory> categories, std::optional<QString> selectedCategory,
                                std::function<void(const core::ProductCategory &)> onCategorySelected,
                                QWidget *parent = nullptr);

    ProductListShortcutPill *chipFor(const QString &categoryName) const;
    QScrollArea *strip() const { return m_strip; }

protected:
    // A mouse moves the line too: a drag anywhere on it, and a sideways or shift-held wheel.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_strip = nullptr;
    bool m_tracking = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    int m_pressValue = 0;
    QList<core::ProductCategory> m_categories;
    std::function<void(const core::ProductCategory &)> m_onCategorySelected;
};

} // namespace porlu::features::product
