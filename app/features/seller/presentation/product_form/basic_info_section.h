#pragma once

#include "features/seller/domain/seller_buyer_info_field.h"
#include "features/seller/domain/seller_product_form_defaults.h"
#include "features/seller/presentation/product_form/product_type_section.h"

#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QComboBox;

namespace porlu::core {
class AppTextField;
class MoneyInputValidator;
} // namespace porlu::core

namespace porlu::features::seller {

class ProductFormSwitchRow;
class TextController;

// The texts of the basic information, owned by the form.
struct BasicInfoSectionTexts {
    TextController &title;
    TextController &price;
    TextController &stock;
    TextController &description;
    TextController &brand;
    TextController &skus;
    TextController &tags;
    TextController &purchaseUrl;
    ProductTypeSectionTexts productType;
};

// Three blocks of the product form: the basic information (title, product type, description, category, brand,
// tags and purchase address), price and SKU (price beside its currency from 420 wide, under it below that, stock
// and specifications) and the publishing switch.
class BasicInfoSection : public QWidget
{
    Q_OBJECT

public:
    using Currency = api::ProductCreateParamCurrencyEnum;
    using ProductType = api::ProductCreateParamProductTypeEnum;

    struct State {
        Currency currency = Currency::USDT;
        int categoryId = 1;
        bool onSale = true;
        ProductType productType = ProductType::PHYSICAL;
    };

    struct Callbacks {
        std::function<void(ProductType)> onProductTypeChanged;
        std::function<void()> onAddBuyerInfoField;
        std::function<void(int index)> onRemoveBuyerInfoField;
        std::function<void(SellerBuyerInfoField *field, bool required)> onBuyerInfoFieldRequiredChanged;
        std::function<void()> onFieldChanged;
        std::function<void(Currency)> onCurrencyChanged;
        std::function<void(int categoryId)> onCategoryChanged;
        std::function<void(bool onSale)> onStatusChanged;
    };

    // The width from which price and currency share one row.
    static constexpr int kPriceRowBreakpoint = 420;

    BasicInfoSection(BasicInfoSectionTexts texts, State state, const QList<SellerProductFormCategoryOption> &categories,
                     const SellerBuyerInfoFields &buyerInfoFields, Callbacks callbacks, QWidget *parent = nullptr);

    void setState(const State &state);
    void setBuyerInfoFields(const SellerBuyerInfoFields &fields);

    ProductTypeSection *productTypeSection() const { return m_productType; }
    core::AppTextField *descriptionField() const { return m_description; }
    core::AppTextField *priceField() const { return m_price; }
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *currencyChoice() const { return m_currency; }
    ProductFormSwitchRow *statusSwitch() const { return m_status; }
    // Whether the currency stands beside the price.
    bool priceRowIsSideBySide() const;

    // The currencies offered, in order (the catch-all value left out).
    static const QList<Currency> &currencyChoices();

private:
    Callbacks m_callbacks;
    State m_state;
    QList<SellerProductFormCategoryOption> m_categories;
    ProductTypeSection *m_productType = nullptr;
    core::AppTextField *m_description = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_currency = nullptr;
    core::AppTextField *m_price = nullptr;
    core::MoneyInputValidator *m_priceInput = nullptr;
    QBoxLayout *m_priceRow = nullptr;
    ProductFormSwitchRow *m_status = nullptr;
};

} // namespace porlu::features::seller
