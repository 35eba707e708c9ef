#pragma once

#include "features/product/presentation/pages/product_search_filters.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace porlu::features::product {

// One removable filter chip: its icon, "label: value" (the value bold, cut at 180 wide), the given
// background and a close icon.
class ActiveFilterChip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxValueWidth = 180;

    ActiveFilterChip(const QString &label, const QString &value, const QString &icon, QColor backgroundColor,
                     std::function<void()> onDeleted, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QToolButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
    QColor m_background;
    QToolButton *m_delete = nullptr;
};

// The in-stock and source-platform filters as removable chips; removing one hands back the filters
// without it. Nothing when neither filter is set.
class ActiveFiltersChips : public QWidget
{
    Q_OBJECT

public:
    ActiveFiltersChips(SearchFiltersPtr filters, std::function<void(SearchFiltersPtr)> onFiltersChanged,
                       QWidget *parent = nullptr);

    // The filters with the one named left out; brand, location and distance are never carried over.
    static SearchFiltersPtr withoutInStock(const SearchFilters &filters);
    static SearchFiltersPtr withoutSourcePlatform(const SearchFilters &filters);

private:
    SearchFiltersPtr m_filters;
    std::function<void(SearchFiltersPtr)> m_onFiltersChanged;
};

} // namespace porlu::features::product
