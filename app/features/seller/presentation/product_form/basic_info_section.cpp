/*
 * Builds the form's cards for basic data, pricing and publishing, and keeps their controls in step
 * with a State held by the owner. Typed texts do not pass through that state: their fields are
 * bound to the controllers handed in. A choice in a box or on the switch is written to m_state and
 * then reported through a callback. The other direction is setState(), which moves the controls to
 * a given state with the boxes' signals blocked, so that an update from outside is not reported as
 * the seller's choice.
 */
#include "features/seller/presentation/product_form/basic_info_section.h"

#include "features/seller/domain/seller_product_field_checks.h"
#include "features/seller/domain/text_controller.h"
#include "features/seller/presentation/product_form/product_form_parts.h"
#include "features/seller/presentation/product_form/product_form_section_shell.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/money_input_validator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/currency_display_name.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

using ProductType = api::ProductCreateParamProductTypeEnum;

// Price and currency side by side (two thirds and one third) from the breakpoint, one above the other below it;
// the row decides from the width it is given.
class PriceCurrencyRow : public QWidget
{
public:
    // Starts side by side and is corrected by the first resize event that brings a narrower width.
    explicit PriceCurrencyRow(QWidget *parent)
        : QWidget(parent)
        , m_row(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        setObjectName(u"sellerProductPriceRow"_qs);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(12);
    }
    QBoxLayout *row() const { return m_row; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A width equal to the breakpoint still counts as side by side.
        const auto direction = event->size().width() >= BasicInfoSection::kPriceRowBreakpoint ? QBoxLayout::LeftToRight
                                                                                              : QBoxLayout::TopToBottom;
        // The layout is touched only when the direction really flips, not on every pixel of a
        // window drag.
        if (m_row->direction() != direction) {
            m_row->setDirection(direction);
            const bool sideBySide = direction == QBoxLayout::LeftToRight;
            // Items 0 and 1 are the price and the currency box, in the order the section adds
            // them. Of 612 px, 12 go to the spacing and the rest splits into 400 and 200, if the
            // minimum widths allow it. Stacked, the factors would divide height instead of width,
            // so they are cleared.
            m_row->setStretch(0, sideBySide ? 2 : 0);
            m_row->setStretch(1, sideBySide ? 1 : 0);
        }
    }

private:
    QBoxLayout *m_row;
};

// The validator may be left empty: the brand, tags, purchase URL and SKU fields pass none.
AppTextField::Options basicFieldOptions(const QString &label, std::optional<QString> hint, KeyboardType keyboard,
                                        std::function<std::optional<QString>(const QString &)> validator = {},
                                        int maxLines = 1)
{
    AppTextField::Options options;
    options.label = label;
    options.hint = std::move(hint);
    options.keyboardType = keyboard;
    options.maxLines = maxLines;
    options.validator = std::move(validator);
    return options;
}

// The context serves only to look up the theme; the label gets its parent from the layout it is
// added to.
QLabel *basicInfoCaption(const QString &text, QWidget *context)
{
    QLabel *label = makePlainLabel(
        text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    label->setWordWrap(true);
    return label;
}

QComboBox *basicInfoChoice(const QString &objectName, const QString &accessibleName)
{
    auto *choice = new QComboBox;
    choice->setObjectName(objectName);
    choice->setAccessibleName(accessibleName);
    // The box asks for the width of about six characters instead of that of its longest entry, so
    // a long category or currency name cannot force the form wider than a narrow window.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(6);
    choice->setMinimumHeight(48);
    return choice;
}

// The constructor casts layout() of this box to QVBoxLayout with static_cast, so the layout
// created here must stay of that type.
QWidget *basicInfoColumn()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return box;
}

} // namespace

// Built once on first use and then shared. The order matters: the currency box is filled from this
// list, and both the change handler and setState() take a position in the list for an index in the
// box.
const QList<BasicInfoSection::Currency> &BasicInfoSection::currencyChoices()
{
    static const QList<Currency> currencies = [] {
        QList<Currency> all;
        for (const Currency currency : Currency::values()) {
            // Left out so that the seller cannot pick it. A state that carries it finds no
            // position in the list, and the box then shows no selection.
            if (currency != Currency::unknown_default_open_api)
                all.append(currency);
        }
        return all;
    }();
    return currencies;
}

BasicInfoSection::BasicInfoSection(BasicInfoSectionTexts texts, State state,
                                   const QList<SellerProductFormCategoryOption> &categories,
                                   const SellerBuyerInfoFields &buyerInfoFields, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_state(state)
    , m_categories(categories)
{
    setObjectName(u"sellerProductBasicInfo"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Basic information.
    QWidget *basics = basicInfoColumn();
    auto *basicsColumn = static_cast<QVBoxLayout *>(basics->layout());
    // The validators fetch the catalogue each time they run, so their messages follow the language
    // of that moment and not the one the form was built in.
    basicsColumn->addWidget(makeBoundTextField(
        basicFieldOptions(l.productNameLabel() + u" *"_qs, l.pleaseEnterProductNameHint(), KeyboardType::text,
                          [](const QString &text) { return validateProductTitle(l10n::catalogue(), text); }),
        texts.title, u"sellerProductTitleField"_qs));
    // Each callback is tested when it fires, so an owner may leave some unset. Unlike category,
    // currency and publishing, a new product type is not written to m_state here; it only changes
    // when the owner answers with setState().
    m_productType = new ProductTypeSection(state.productType, texts.productType, buyerInfoFields,
                                           ProductTypeSection::Callbacks{
                                               .onProductTypeChanged =
                                                   [this](ProductType type) {
                                                       if (m_callbacks.onProductTypeChanged)
                                                           m_callbacks.onProductTypeChanged(type);
                                                   },
                                               .onAddBuyerInfoField =
                                                   [this] {
                                                       if (m_callbacks.onAddBuyerInfoField)
                                                           m_callbacks.onAddBuyerInfoField();
                                                   },
                                               .onRemoveBuyerInfoField =
                                                   [this](int index) {
                                                       if (m_callbacks.onRemoveBuyerInfoField)
                                                           m_callbacks.onRemoveBuyerInfoField(index);
                                                   },
                                               .onBuyerInfoFieldRequiredChanged =
                                                   [this](SellerBuyerInfoField *field, bool required) {
                                                       if (m_callbacks.onBuyerInfoFieldRequiredChanged)
                                                           m_callbacks.onBuyerInfoFieldRequiredChanged(field, required);
                                                   },
                                               .onFieldChanged =
                                                   [this] {
                                                       if (m_callbacks.onFieldChanged)
                                                           m_callbacks.onFieldChanged();
                                                   },
                                           });
    basicsColumn->addWidget(m_productType);
    // Kept as a member because its hint depends on the product type. setState() reads textEdit()
    // from it without a test, so it must remain a field that has a text edit.
    m_description = makeBoundTextField(
        basicFieldOptions(
            l.sellerProductFormDescriptionLabel(), l.sellerProductFormDescriptionHint(), KeyboardType::multiline,
            [](const QString &text) { return validateProductDescription(l10n::catalogue(), text); }, 6),
        texts.description, u"sellerProductDescriptionField"_qs);
    basicsColumn->addWidget(m_description);
    QLabel *formatHint = basicInfoCaption(l.sellerProductFormDescriptionFormatHint(), this);
    formatHint->setObjectName(u"sellerProductDescriptionFormatHint"_qs);
    basicsColumn->addWidget(formatHint);

    basicsColumn->addWidget(basicInfoCaption(l.sellerProductFormCategoryLabel(), this));
    m_category = basicInfoChoice(u"sellerProductCategoryField"_qs, l.sellerProductFormCategoryLabel());
    m_category->setPlaceholderText(l.pleaseSelectProductCategoryHint());
    // The category id travels as item data: the handler reads it back from there and setState()
    // searches by it, so neither depends on the order or the names of the options.
    for (const SellerProductFormCategoryOption &option : std::as_const(m_categories))
        m_category->addItem(option.name, option.id);
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means that nothing is selected; the category already in m_state is kept and
        // nothing is reported.
        if (index < 0)
            return;
        const int id = m_category->itemData(index).toInt();
        m_state.categoryId = id;
        if (m_callbacks.onCategoryChanged)
            m_callbacks.onCategoryChanged(id);
    });
    basicsColumn->addWidget(m_category);
    QLabel *categoryHelper = basicInfoCaption(l.sellerProductFormCategoryDefaultsHelper(), this);
    categoryHelper->setObjectName(u"sellerProductCategoryHelper"_qs);
    basicsColumn->addWidget(categoryHelper);

    basicsColumn->addWidget(
        makeBoundTextField(basicFieldOptions(l.brand(), l.sellerProductFormBrandHint(), KeyboardType::text),
                           texts.brand, u"sellerProductBrandField"_qs));
    basicsColumn->addWidget(
        makeBoundTextField(basicFieldOptions(l.productTags(), l.sellerProductFormTagsHint(), KeyboardType::text),
                           texts.tags, u"sellerProductTagsField"_qs));
    AppTextField *purchaseUrl =
        makeBoundTextField(basicFieldOptions(l.sellerProductFormPurchaseUrlLabel(),
                                             l.sellerProductFormPurchaseUrlHint(), KeyboardType::text),
                           texts.purchaseUrl, u"sellerProductPurchaseUrlField"_qs);
    // This only advises an on-screen keyboard which characters to offer; it does not check the
    // text.
    if (QLineEdit *line = purchaseUrl->lineEdit())
        line->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    basicsColumn->addWidget(purchaseUrl);
    column->addWidget(new ProductFormSectionShell(u"sellerProductBasicInfoSection"_qs,
                                                  l.sellerProductFormBasicInfoTitle(),
                                                  l.sellerProductFormBasicInfoDescription(), u"badge"_qs, basics));

    // Price and SKU.
    QWidget *pricing = basicInfoColumn();
    auto *pricingColumn = static_cast<QVBoxLayout *>(pricing->layout());
    auto *priceRow = new PriceCurrencyRow(pricing);
    m_priceRow = priceRow->row();
    // The validator captures the section and reads the currency when it runs, so the same text is
    // judged by whichever currency is current at that time.
    m_price = makeBoundTextField(
        basicFieldOptions(l.productImportRequiredPriceLabel(), l.pleaseEnterPriceHint(), KeyboardType::number,
                          [this](const QString &text) {
                              return validateProductPrice(l10n::catalogue(), text, m_state.currency.wireText());
                          }),
        texts.price, u"sellerProductPriceField"_qs);
    // Starts with the decimals of the initial currency; later changes arrive through setState().
    m_priceInput = MoneyInputValidator::guard(m_price, PurchaseMoneyFormatter::decimalsOf(m_state.currency.wireText()));
    // The price goes in first and the currency box second; PriceCurrencyRow sets its stretch
    // factors by these positions.
    m_priceRow->addWidget(m_price, 2, Qt::AlignTop);
    auto *currencyBox = new QWidget;
    auto *currencyColumn = new QVBoxLayout(currencyBox);
    currencyColumn->setContentsMargins(0, 0, 0, 0);
    currencyColumn->setSpacing(4);
    currencyColumn->addWidget(basicInfoCaption(l.sellerProductFormCurrencyLabel(), this));
    m_currency = basicInfoChoice(u"sellerProductCurrencyField"_qs, l.sellerProductFormCurrencyLabel());
    // Filled before the handler is connected. A combo box without placeholder text selects its
    // first item as soon as it is added, and a connected handler would report that as a choice and
    // overwrite m_state.currency.
    for (const Currency currency : currencyChoices())
        m_currency->addItem(getCurrencyDisplayName(currency, l), currency.wireText());
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Here a cleared selection is not ignored as it is for the category: it counts as USDT and
        // is reported as such. The price field keeps its former decimals until the next
        // setState().
        const Currency chosen = index >= 0 ? currencyChoices().value(index, Currency::USDT) : Currency::USDT;
        m_state.currency = chosen;
        if (m_callbacks.onCurrencyChanged)
            m_callbacks.onCurrencyChanged(chosen);
    });
    currencyColumn->addWidget(m_currency);
    m_priceRow->addWidget(currencyBox, 1, Qt::AlignTop);
    pricingColumn->addWidget(priceRow);
    pricingColumn->addWidget(makeBoundTextField(
        basicFieldOptions(l.sellerProductFormStockLabel(), l.sellerProductFormStockHint(), KeyboardType::number,
                          [](const QString &text) { return validateProductStock(l10n::catalogue(), text); }),
        texts.stock, u"sellerProductStockField"_qs));
    pricingColumn->addWidget(makeBoundTextField(
        basicFieldOptions(l.sellerProductFormSpecificationLabel(), l.specificationHint(), KeyboardType::text),
        texts.skus, u"sellerProductSkuField"_qs));
    column->addWidget(
        new ProductFormSectionShell(u"sellerProductPricingSkuSection"_qs, l.sellerProductFormPricingSkuTitle(),
                                    l.sellerProductFormPricingSkuDescription(), u"sell_outlined"_qs, pricing));

    // Publishing.
    m_status =
        new ProductFormSwitchRow(u"sellerProductStatusSwitch"_qs, l.productStatus(),
                                 state.onSale ? l.sellerProductFormStatusActive() : l.sellerProductFormStatusInactive(),
                                 state.onSale, [this](bool onSale) {
                                     m_state.onSale = onSale;
                                     if (m_callbacks.onStatusChanged)
                                         m_callbacks.onStatusChanged(onSale);
                                 });
    column->addWidget(new ProductFormSectionShell(u"sellerProductPublishSection"_qs, l.sellerProductFormPublishTitle(),
                                                  l.sellerProductFormPublishDescription(), u"publish"_qs, m_status));

    // Gives the boxes their first selection. It uses nearly all the controls created above, so it
    // has to stay at the end.
    setState(state);
}

bool BasicInfoSection::priceRowIsSideBySide() const
{
    // Reads the layout's present direction, so before the first resize event the answer is true
    // whatever the width.
    return m_priceRow->direction() == QBoxLayout::LeftToRight;
}

void BasicInfoSection::setState(const State &state)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Must come before the price check further down: that check runs the validator, which reads
    // m_state.currency and would otherwise judge the price by the former currency.
    m_state = state;
    m_productType->setProductType(state.productType);
    const QString hint = state.productType == ProductType::DIGITAL_SERVICE ? l.sellerProductFormDigitalDescriptionHint()
                                                                           : l.sellerProductFormDescriptionHint();
    if (m_description->textEdit()->placeholderText() != hint)
        m_description->setHint(hint);
    // An id that is not among the options gives -1, which clears the selection.
    const int categoryIndex = m_category->findData(state.categoryId);
    if (m_category->currentIndex() != categoryIndex) {
        // Without the blocker the handler would report the change through onCategoryChanged,
        // although the seller chose nothing.
        const QSignalBlocker quiet(m_category);
        m_category->setCurrentIndex(categoryIndex);
    }
    // A price typed for the former currency may have more decimals than the new one takes: the field says so.
    const int decimals = PurchaseMoneyFormatter::decimalsOf(state.currency.wireText());
    // Compared with the guard's own decimals and not with the former state, because a currency
    // picked in the box is already in m_state before this call. If the decimals drop from 6 to 2,
    // a typed 12.345 is checked again at once; an empty field is left unchecked.
    if (m_priceInput->decimals() != decimals) {
        m_priceInput->setDecimals(decimals);
        if (!m_price->text().isEmpty())
            m_price->validate();
    }
    const int currencyIndex = static_cast<int>(currencyChoices().indexOf(state.currency));
    if (m_currency->currentIndex() != currencyIndex) {
        // The blocker matters doubly here: for a currency outside the list the index is -1, and
        // the handler would turn that into USDT in m_state and report it.
        const QSignalBlocker quiet(m_currency);
        m_currency->setCurrentIndex(currencyIndex);
    }
    m_status->setValue(state.onSale);
    m_status->setSubtitle(state.onSale ? l.sellerProductFormStatusActive() : l.sellerProductFormStatusInactive());
}

void BasicInfoSection::setBuyerInfoFields(const SellerBuyerInfoFields &fields)
{
    // The buyer fields are not part of State, so setState() does not refresh them; a changed list
    // has to come through this call.
    m_productType->setBuyerInfoFields(fields);
}

} // namespace porlu::features::seller

#include "moc_basic_info_section.cpp"
