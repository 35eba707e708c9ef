#pragma once

#include "features/seller/domain/seller_buyer_info_field.h"

#include "porlu/api/model/product_create_param.h"

#include <QWidget>

#include <functional>

class QComboBox;

namespace porlu::features::seller {

class TextController;
class BuyerInfoSchemaBuilder;

// The texts of the product-type panels, owned by the form.
struct ProductTypeSectionTexts {
    TextController &sourceRegion;
    TextController &sourcePlatform;
    TextController &serviceLeadTimeHours;
    TextController &maxConcurrentOrders;
    TextController &dataResidencyNotice;
    TextController &subscriptionDurationDays;
    TextController &subscriptionAccessNote;
};

// The choice of what kind of product is sold and the settings only that kind has: nothing more for a physical
// product, the digital-service panel (source, lead time, capacity, data residency and the information the buyer
// must give) or the creator-subscription panel (duration and access note). Switching the type only hides a
// panel: its texts and buyer-information rows stay.
class ProductTypeSection : public QWidget
{
    Q_OBJECT

public:
    using ProductType = api::ProductCreateParamProductTypeEnum;

    struct Callbacks {
        std::function<void(ProductType)> onProductTypeChanged;
        std::function<void()> onAddBuyerInfoField;
        std::function<void(int index)> onRemoveBuyerInfoField;
        std::function<void(SellerBuyerInfoField *field, bool required)> onBuyerInfoFieldRequiredChanged;
        // A key or label of a buyer-information field was edited.
        std::function<void()> onFieldChanged;
    };

    ProductTypeSection(ProductType productType, ProductTypeSectionTexts texts, const SellerBuyerInfoFields &fields,
                       Callbacks callbacks, QWidget *parent = nullptr);

    void setProductType(ProductType productType);
    // Adds the rows of new fields and drops those of removed ones; the other rows stay as they are.
    void setBuyerInfoFields(const SellerBuyerInfoFields &fields);

    QComboBox *typeChoice() const { return m_typeChoice; }
    QWidget *digitalServicePanel() const { return m_digitalPanel; }
    QWidget *creatorSubscriptionPanel() const { return m_subscriptionPanel; }
    BuyerInfoSchemaBuilder *buyerInfoEditor() const { return m_buyerInfo; }

private:
    Callbacks m_callbacks;
    ProductType m_productType;
    QComboBox *m_typeChoice = nullptr;
    QWidget *m_digitalPanel = nullptr;
    QWidget *m_subscriptionPanel = nullptr;
    BuyerInfoSchemaBuilder *m_buyerInfo = nullptr;
};

// The editor of the information a digital service's buyer must give: a header with "Add field", and one row per
// field (key, label, required, delete) or the line saying none is configured.
class BuyerInfoSchemaBuilder : public QWidget
{
    Q_OBJECT

public:
    BuyerInfoSchemaBuilder(const SellerBuyerInfoFields &fields, ProductTypeSection::Callbacks callbacks,
                           QWidget *parent = nullptr);

    void setFields(const SellerBuyerInfoFields &fields);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QWidget *row(int index) const;

private:
    struct Row {
        SellerBuyerInfoField *field;
        QWidget *widget;
    };
    QWidget *makeRow(SellerBuyerInfoField *field);
    void renumber();

    ProductTypeSection::Callbacks m_callbacks;
    QWidget *m_empty = nullptr;
    QWidget *m_rowsBox = nullptr;
    QList<Row> m_rows;
};

} // namespace porlu::features::seller
