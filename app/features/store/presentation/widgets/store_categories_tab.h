#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace porlu::core {
class FrontstageCard;
}

namespace porlu::features::store {

// The category grid of the store page: the names of the fixed category list, shown as stored, the selected
// one highlighted; a tap selects a category. As high as its rows for the width it gets; its page scrolls it.
class StoreCategoriesTab : public QWidget
{
    Q_OBJECT

public:
    StoreCategoriesTab(QStringList categoryNames, QString selectedCategory,
                       std::function<void(const QString &)> onCategorySelected, QWidget *parent = nullptr);

    void setSelectedCategory(const QString &name);
    const QString &selectedCategory() const { return m_selected; }
    core::FrontstageCard *cell(const QString &name) const;
    int columns() const { return m_columns; }

    // 4 columns from an available width of 900, 3 from 620, else 2.
    static int columnsFor(int availableWidth);
    // Width to height 1.55 with fewer than 3 columns, else 1.85.
    static qreal aspectFor(int columns);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QStringList m_names;
    QString m_selected;
    std::function<void(const QString &)> m_onSelected;
    QWidget *m_grid;
    QList<core::FrontstageCard *> m_cells;
    int m_columns = 2;
};

} // namespace porlu::features::store
