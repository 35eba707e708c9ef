#pragma once

#include "features/product_import/domain/import_helpers.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace porlu::features::product_import {

// A view of the image at an address, or null when the page cannot show one.
using ImportImageViewBuilder = std::function<QWidget *(const QString &url)>;
// Position, the edited record and, where the source price could be computed back, the new source price.
using ProductEditSaved =
    std::function<void(int position, const api::ProductCreateParam &product, std::optional<OriginalPriceInfo> price)>;

// Corrects one product of an import's working list. It validates nothing; Save hands the new record to the
// page, Cancel and the close button drop every change.
class ProductEditDialog : public QDialog
{
    Q_OBJECT

public:
    ProductEditDialog(QString exchangeRate, QString profitMargin, ImportImageViewBuilder imageView, int position,
                      ProductEditSaved onSave, const OriginalPrices &prices, api::ProductCreateParam product,
                      QWidget *parent);

    // What Save gives: the record built from the fields over the edited one, and the source price computed
    // back from the edited price when the product has one and the rate is a positive number.
    struct Fields {
        QString title, price, description, stock, minStock, brand, tags, skus, purchaseUrl;
        api::ProductCreateParamCategoryEnum category;
        api::ProductCreateParamCurrencyEnum currency;
        QStringList images;
    };
    static api::ProductCreateParam savedRecord(const Fields &fields, const api::ProductCreateParam &edited);
    static std::optional<OriginalPriceInfo> savedOriginalPrice(const api::ProductCreateParam &saved, int position,
                                                               const OriginalPrices &prices,
                                                               const QString &exchangeRate,
                                                               const QString &profitMargin);
    // The currencies the dialog offers, in order.
    static const QList<api::ProductCreateParamCurrencyEnum> &currencyChoices();

    Fields fields() const;
    const QStringList &imageEntries() const { return m_images; }
    void save();

private:
    QLineEdit *addLine(QVBoxLayout *column, const QString &name, const QString &label, const QString &text,
                       const QString &helper = {});
    void rebuildImages();

    QString m_exchangeRate;
    QString m_profitMargin;
    ImportImageViewBuilder m_imageView;
    int m_position;
    ProductEditSaved m_onSave;
    OriginalPrices m_prices;
    api::ProductCreateParam m_product;
    QStringList m_images;

    QLineEdit *m_title = nullptr;
    QLineEdit *m_price = nullptr;
    QComboBox *m_currency = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_brand = nullptr;
    QLineEdit *m_tags = nullptr;
    QLineEdit *m_skus = nullptr;
    QLineEdit *m_purchaseUrl = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_stock = nullptr;
    QLineEdit *m_minStock = nullptr;
    QLabel *m_imagesHeading = nullptr;
    QVBoxLayout *m_imageRows = nullptr;
};

// Opens the dialog modally over `context` and returns at once; it reports only through `onSave` and deletes
// itself when closed.
ProductEditDialog *showProductEditDialog(QWidget *context, const QString &exchangeRate, const QString &profitMargin,
                                         ImportImageViewBuilder imageView, int position, ProductEditSaved onSave,
                                         const OriginalPrices &prices, const api::ProductCreateParam &product);

} // namespace porlu::features::product_import
