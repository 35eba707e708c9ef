#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace porlu::core {
class LazyListView;
}

namespace porlu::features::product_import {

// One converted product: its number, title, price and category, and its preview, edit and delete buttons.
class MobileProductItem : public core::FrontstageCard
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> preview;
        std::function<void()> edit;
        std::function<void()> remove;
    };

    MobileProductItem(const api::ProductCreateParam &product, int position, Actions actions, QWidget *parent = nullptr);

    // The title, or "#" and the number when it is blank.
    static QString displayName(const api::ProductCreateParam &product, int position);

    QToolButton *previewButton() const { return m_preview; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

private:
    QToolButton *m_preview = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_delete = nullptr;
};

// The converted products in a list 600 high whose rows are made only as they come into view.
class MobilePreviewSection : public core::FrontstageCard
{
    Q_OBJECT

public:
    static constexpr int kListHeight = 600;

    struct Actions {
        std::function<void(int position)> preview;
        std::function<void(int position)> edit;
        std::function<void(int position)> remove;
    };

    explicit MobilePreviewSection(Actions actions, QWidget *parent = nullptr);
    // The list the rows show; read again on every change the page reports.
    void setProducts(std::shared_ptr<const QList<api::ProductCreateParam>> products);

    core::LazyListView *list() const { return m_list; }
    MobileProductItem *rowAt(int position) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Actions m_actions;
    std::shared_ptr<const QList<api::ProductCreateParam>> m_products;
    QLabel *m_title = nullptr;
    core::LazyListView *m_list = nullptr;
};

} // namespace porlu::features::product_import
