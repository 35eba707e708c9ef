#pragma once

#include "porlu/api/model/product.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product {

// The store card of the product page: the store's name and rating, and a button to the store page.
class ProductStoreInfoWidget : public QWidget
{
    Q_OBJECT

public:
    ProductStoreInfoWidget(const api::Product &product, core::AppRouter *router, QWidget *parent = nullptr);

    QLabel *nameValue() const { return m_name; }
    QWidget *ratingRow() const { return m_rating; }
    QPushButton *viewStoreButton() const { return m_viewStore; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildStoreInfoRow(const QString &label, const QString &value);
    QWidget *buildStoreRatingRow(double rating);
    void navigateToStore();

    qint64 m_sellerId;
    core::AppRouter *m_router;
    QLabel *m_name = nullptr;
    QWidget *m_rating = nullptr;
    QPushButton *m_viewStore = nullptr;
};

} // namespace porlu::features::product
