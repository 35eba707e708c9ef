/*
 * Builds the form in which a seller corrects one product before it is imported, and turns the form
 * back into a product record. The constructor fills the widgets from the given product, and edits
 * stay in those widgets and in the working image list until Save. Saving gathers the raw texts
 * with fields(), builds the new record with savedRecord(), recomputes the source-currency price
 * with savedOriginalPrice(), closes the dialog and hands both to the callback together with the
 * position. Cancel and the close button reject the dialog, so the callback does not run and the
 * edits are dropped.
 */
#include "features/product_import/presentation/product_edit_dialog.h"

#include "features/product_import/domain/import_value_readers.h"

#include "core/constants/product_categories.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/money_input_validator.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/currency_display_name.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::product_import {

using api::ProductCreateParam;
using api::ProductCreateParamCurrencyEnum;

namespace {

// Side in pixels of the square thumbnail slot; the box inside it keeps a margin of 1 on each side,
// which leaves 58 by 58 for the picture.
constexpr int kEditThumbnailSize = 60;

// Fills a text field from an optional value: present text is returned as it stands, with no
// trimming, and an absent one becomes an empty field. presentText() goes the other way on save.
QString trimmedOrNone(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// Turns a field's text back into an optional value, so a blank field is stored as absent and not
// as empty text. For example "  Acme " becomes "Acme", while "   " becomes nullopt.
std::optional<QString> presentText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The tooltip and the accessible name are separate arguments because several buttons can share one
// tooltip: each image row's delete button shows the same hint but carries its own image number in
// the accessible name.
core::PaintedToolButton *editIconButton(const QString &icon, QColor colour, const QString &tooltip,
                                        const QString &accessible, QWidget *parent)
{
    auto *button = new core::PaintedToolButton(parent);
    button->setIcon(core::kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setBox(QColor(), QColor(), -1);
    button->setHoverFill(core::withOpacity(colour, 0.08));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(accessible);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Its order is the order of the entries in the currency box.
const QList<ProductCreateParamCurrencyEnum> &ProductEditDialog::currencyChoices()
{
    using C = ProductCreateParamCurrencyEnum;
    static const QList<C> choices{C::USDT, C::USD, C::TWD, C::THB, C::CNY, C::JPY,
                                  C::EUR,  C::GBP, C::KRW, C::SGD, C::HKD, C::AUD};
    return choices;
}

// The image list is initialised from the m_product member, since the parameter has already been
// moved from; m_product therefore has to stay declared before m_images in the class. m_product
// itself is not changed by editing: it remains the base that savedRecord() starts from and the
// source of the fallbacks in fields().
ProductEditDialog::ProductEditDialog(QString exchangeRate, QString profitMargin, ImportImageViewBuilder imageView,
                                     int position, ProductEditSaved onSave, const OriginalPrices &prices,
                                     ProductCreateParam product, QWidget *parent)
    : QDialog(parent)
    , m_exchangeRate(std::move(exchangeRate))
    , m_profitMargin(std::move(profitMargin))
    , m_imageView(std::move(imageView))
    , m_position(position)
    , m_onSave(std::move(onSave))
    , m_prices(prices)
    , m_product(std::move(product))
    , m_images(m_product.imageUrls.items())
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    setObjectName(u"productEditDialog"_qs);
    // Positions count from 0 while the titles count from 1, so position 0 is shown as product 1.
    setWindowTitle(l.productImportEditProductTitle(position + 1));
    setMaximumSize(600, 700);
    resize(600, 700);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 16);
    outer->setSpacing(12);

    auto *header = new QHBoxLayout;
    QLabel *title =
        core::makePlainLabel(l.productImportEditProductTitle(position + 1), core::UIText::headingSmall(parent), this);
    title->setObjectName(u"productEditTitle"_qs);
    header->addWidget(title, 1);
    auto *close = editIconButton(u"close"_qs, scheme.onSurface, l.adminClose(), l.productImportCloseEditor(), this);
    close->setObjectName(u"productEditCloseButton"_qs);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);

    // Only the form scrolls. The header and the footer are added to the outer layout, so Save and
    // Cancel stay in view however many image rows there are.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    m_title = addLine(column, u"productEditTitleField"_qs, l.productImportProductTitleRequired(), m_product.title);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(12);
    auto *priceColumn = new QVBoxLayout;
    // The price is shown with two decimals and read back from this text on save, so further
    // decimals are lost even if the field is not touched: 12.346 opens as 12.35 and is saved as
    // 12.35.
    m_price = addLine(priceColumn, u"productEditPriceField"_qs, l.productImportRequiredPriceLabel(),
                      QString::number(m_product.price.toDouble(), 'f', 2));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The product form's money filter: digits, one point and two decimals (the cents the price is shown with,
    // whichever currency is chosen, so a change of currency never leaves a text the field refuses to edit).
    QLabel *priceRefusal = core::makePlainLabel(QString(), core::UIText::bodySmall(parentWidget()));
    priceRefusal->setObjectName(u"productEditPriceRefusal"_qs);
    priceRefusal->setWordWrap(true);
    core::setTextColour(priceRefusal, core::kitScheme(parentWidget()).error);
    priceColumn->addWidget(priceRefusal);
    core::MoneyInputValidator::guard(m_price, 2, priceRefusal);
    priceRow->addLayout(priceColumn, 1);
    auto *currencyColumn = new QVBoxLayout;
    currencyColumn->addWidget(core::makePlainLabel(l.productImportCurrencyRequired(), core::UIText::bodySmall(parent)));
    m_currency = new QComboBox(form);
    m_currency->setObjectName(u"productEditCurrencyChoice"_qs);
    m_currency->setMinimumHeight(40);
    // Each entry keeps the wire text as its data. fields() reads that data back, so the translated
    // label plays no part in what is saved.
    for (const ProductCreateParamCurrencyEnum currency : currencyChoices())
        m_currency->addItem(core::getCurrencyDisplayName(currency, l), currency.wireText());
    // A product may carry a currency outside currencyChoices(). It is then appended and selected,
    // so that opening and saving the dialog does not change it. The index is looked up before the
    // append, which is why -1 later stands for the last entry: with 12 choices the added one is at
    // 12, that is count() - 1.
    const int currencyIndex = m_currency->findData(m_product.currency.wireText());
    if (currencyIndex < 0)
        m_currency->addItem(core::getCurrencyDisplayName(m_product.currency, l), m_product.currency.wireText());
    m_currency->setCurrentIndex(currencyIndex < 0 ? m_currency->count() - 1 : currencyIndex);
    currencyColumn->addWidget(m_currency);
    priceRow->addLayout(currencyColumn, 1);
    column->addLayout(priceRow);

    column->addWidget(core::makePlainLabel(l.productImportCategoryRequired(), core::UIText::bodySmall(parent)));
    m_category = new QComboBox(form);
    m_category->setObjectName(u"productEditCategoryChoice"_qs);
    m_category->setMinimumHeight(40);
    // The label is the name of the category's preview category, but the data is the wire text of
    // the import category itself, so the saved value is the import category and not the one named
    // by the label.
    for (const api::ProductCreateParamCategoryEnum category : importCategories())
        m_category->addItem(importCategoryName(previewCategoryOf(category).wireText()), category.wireText());
    // The product's category is normalised before the lookup, because the box holds only the
    // entries of importCategories(). fields() falls back to the same normalised value when the
    // selected data gives no category.
    m_category->setCurrentIndex(m_category->findData(normalizeProductImportCategory(m_product.category).wireText()));
    column->addWidget(m_category);

    auto *brandRow = new QHBoxLayout;
    brandRow->setSpacing(12);
    auto *brandColumn = new QVBoxLayout;
    m_brand = addLine(brandColumn, u"productEditBrandField"_qs, l.brand(), trimmedOrNone(m_product.brand));
    auto *tagsColumn = new QVBoxLayout;
    m_tags = addLine(tagsColumn, u"productEditTagsField"_qs, l.tagsCommaSeparated(), trimmedOrNone(m_product.tags));
    brandRow->addLayout(brandColumn, 1);
    brandRow->addLayout(tagsColumn, 1);
    column->addLayout(brandRow);

    // The codes are joined with commas for editing and split at commas on save, so a code that
    // itself contains a comma comes back as two.
    m_skus = addLine(column, u"productEditSkuField"_qs, l.skuCommaSeparated(), m_product.skus.items().join(u", "_qs),
                     l.skuCommaHelper());
    m_purchaseUrl = addLine(column, u"productEditPurchaseUrlField"_qs, l.productImportOptionalPurchaseLink(),
                            trimmedOrNone(m_product.purchaseUrl), l.productImportPurchaseLinkHelper());
    m_purchaseUrl->setPlaceholderText(l.productImportPurchaseLinkExample());
    m_purchaseUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);

    column->addWidget(core::makePlainLabel(l.productDescription(), core::UIText::bodySmall(parent)));
    m_description = new core::PlainTextEditor(form);
    m_description->setObjectName(u"productEditDescriptionField"_qs);
    m_description->setPlainText(m_product.description);
    // The editor's height follows the font: at least three text lines and at most five, plus 12
    // pixels. With a line spacing of 16 that is 60 to 92 pixels.
    const int lineHeight = m_description->fontMetrics().lineSpacing();
    m_description->setMinimumHeight(lineHeight * 3 + 12);
    m_description->setMaximumHeight(lineHeight * 5 + 12);
    column->addWidget(m_description);

    auto *stockRow = new QHBoxLayout;
    stockRow->setSpacing(12);
    auto *stockColumn = new QVBoxLayout;
    m_stock = addLine(stockColumn, u"productEditStockField"_qs, l.productImportStockRequired(),
                      QString::number(m_product.stock));
    m_stock->setInputMethodHints(Qt::ImhDigitsOnly);
    // A product without a minimum stock opens with 10 in this field, and saving it unchanged
    // stores 10. Text that cannot be read as a whole number, on the other hand, is saved as no
    // minimum.
    auto *minColumn = new QVBoxLayout;
    m_minStock = addLine(minColumn, u"productEditMinStockField"_qs, l.minStock(),
                         QString::number(m_product.minStock.value_or(10)));
    m_minStock->setInputMethodHints(Qt::ImhDigitsOnly);
    stockRow->addLayout(stockColumn, 1);
    stockRow->addLayout(minColumn, 1);
    column->addLayout(stockRow);

    auto *imagesHeader = new QHBoxLayout;
    m_imagesHeading = core::makePlainLabel(QString(), core::UIText::bodyLarge(parent), form);
    m_imagesHeading->setObjectName(u"productEditImagesHeading"_qs);
    imagesHeader->addWidget(m_imagesHeading, 1);
    auto *add =
        editIconButton(u"add"_qs, scheme.primary, l.productImportAddImageUrl(), l.productImportAddImageUrl(), form);
    add->setObjectName(u"productEditAddImageButton"_qs);
    // Adds an empty entry and builds the rows anew so that a field appears for it. The entry
    // counts in the heading at once, but savedRecord() drops it if it is still blank on save.
    connect(add, &QToolButton::clicked, this, [this] {
        m_images.append(QString());
        rebuildImages();
    });
    imagesHeader->addWidget(add);
    column->addLayout(imagesHeader);
    m_imageRows = new QVBoxLayout;
    m_imageRows->setSpacing(8);
    column->addLayout(m_imageRows);
    column->addStretch(1);
    // The first fill of the rows has to come after the heading and m_imageRows exist, because
    // rebuildImages() writes to both.
    rebuildImages();

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.adminCancel(), this);
    cancel->setObjectName(u"productEditCancelButton"_qs);
    cancel->setAccessibleName(l.productImportCancelEdit());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *save = core::makeFilledButton(l.save(), this);
    save->setObjectName(u"productEditSaveButton"_qs);
    save->setAccessibleName(l.productImportSaveEdit());
    connect(save, &QPushButton::clicked, this, &ProductEditDialog::save);
    footer->addWidget(cancel);
    footer->addWidget(save);
    outer->addLayout(footer);
}

// Adds a label, a line edit and, when given, a helper text to the column and returns the line
// edit. The widgets are made without a parent; they get one when their column belongs to a
// widget's layout, so a column such as the price column must be added to its row and the row to
// the form.
QLineEdit *ProductEditDialog::addLine(QVBoxLayout *column, const QString &name, const QString &label,
                                      const QString &text, const QString &helper)
{
    column->addWidget(core::makePlainLabel(label, core::UIText::bodySmall(parentWidget())));
    auto *line = new QLineEdit(text);
    line->setObjectName(name);
    line->setAccessibleName(label);
    column->addWidget(line);
    if (!helper.isEmpty()) {
        QLabel *hint = core::makePlainLabel(helper, core::UIText::bodySmall(parentWidget()));
        core::setTextColour(hint, core::kitScheme(parentWidget()).onSurfaceVariant);
        column->addWidget(hint);
    }
    return line;
}

// Makes the image rows match m_images again. It runs after an entry is added or removed, since
// every later row's index, label and object name may have shifted; typing does not call it,
// because new rows would take the focus from the field.
void ProductEditDialog::rebuildImages()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parentWidget());
    m_imagesHeading->setText(l.productImportProductImagesCount(m_images.size()));
    // takeAt() hands the layout item over, so it is deleted here. The widget is only scheduled for
    // deletion, because this can run inside the click of a delete button that sits in one of these
    // rows, and destroying the row at once would destroy the sender during its own signal.
    while (QLayoutItem *item = m_imageRows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_images.isEmpty()) {
        QLabel *empty =
            core::makePlainLabel(l.productImportAddImageEmptyHint(), core::UIText::bodySmall(parentWidget()));
        empty->setObjectName(u"productEditNoImagesHint"_qs);
        empty->setAlignment(Qt::AlignCenter);
        m_imageRows->addWidget(empty);
        return;
    }
    // The row's handlers capture the index by value. That index is right only until the list
    // changes in length, which is why the add and delete handlers call rebuildImages(). After
    // entry 1 of three is removed, the former entry 2 gets a new row with index 1 and the label
    // number 2.
    for (int i = 0; i < m_images.size(); ++i) {
        auto *row = new QWidget;
        row->setObjectName(u"image_%1"_qs.arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *fieldColumn = new QVBoxLayout;
        fieldColumn->addWidget(core::makePlainLabel(l.productImportImageUrlLabel(i + 1), core::UIText::bodySmall(row)));
        auto *field = new QLineEdit(m_images.at(i), row);
        field->setObjectName(u"productEditImageField_%1"_qs.arg(i));
        field->setPlaceholderText(u"https://example.com/image.jpg"_qs);
        fieldColumn->addWidget(field);
        line->addLayout(fieldColumn, 1);
        // The thumbnail follows the typed address; the field itself stays, so typing keeps its focus.
        auto *thumbSlot = new QWidget(row);
        thumbSlot->setFixedSize(kEditThumbnailSize, kEditThumbnailSize);
        auto *thumbLayout = new QVBoxLayout(thumbSlot);
        thumbLayout->setContentsMargins(0, 0, 0, 0);
        // Replaces the content of this row's thumbnail slot for the given address, and hides the
        // slot when the address is blank. It is copied into the text handler below; the raw
        // pointers it holds belong to the same row as the field, so they live as long as the field
        // does.
        const auto showThumb = [this, thumbSlot, thumbLayout](const QString &address) {
            while (QLayoutItem *item = thumbLayout->takeAt(0)) {
                if (QWidget *widget = item->widget())
                    widget->deleteLater();
                delete item;
            }
            thumbSlot->setVisible(!address.trimmed().isEmpty());
            if (address.trimmed().isEmpty())
                return;
            const auto &texts = l10n::catalogue();
            const core::AppColorScheme &colours = core::kitScheme(parentWidget());
            auto *box = new core::RoundedPanel(colours.surfaceContainerHighest, colours.outlineVariant, 8, thumbSlot);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(1, 1, 1, 1);
            // The builder may be unset or may return null; both lead to the placeholder icon and
            // its own tooltip. It is called for each change of the text, so while an address is
            // being typed it also receives the incomplete ones.
            QWidget *view = m_imageView ? m_imageView(address) : nullptr;
            if (view) {
                box->setToolTip(core::plainToolTip(texts.imagePreview()));
                boxLayout->addWidget(view);
            } else {
                box->setToolTip(core::plainToolTip(texts.productImportWebImagePreviewUnsupported()));
                boxLayout->addWidget(new core::IconLabel(u"image_not_supported"_qs, 24, colours.onSurfaceVariant), 0,
                                     Qt::AlignCenter);
            }
            thumbLayout->addWidget(box);
        };
        showThumb(m_images.at(i));
        // Each change is written to m_images at once, so the list always holds what the fields
        // show. fields() can therefore copy the list without reading the rows, and a rebuild keeps
        // the text typed in the other rows. The index check covers a replaced row that has not yet
        // been destroyed.
        connect(field, &QLineEdit::textChanged, this, [this, i, showThumb](const QString &text) {
            if (i < m_images.size())
                m_images[i] = text;
            showThumb(text);
        });
        line->addWidget(thumbSlot);
        auto *remove = editIconButton(u"delete"_qs, scheme.error, l.productImportDeleteImage(),
                                      l.productImportDeleteImageAt(i + 1), row);
        remove->setObjectName(u"productEditDeleteImage_%1"_qs.arg(i));
        // Removes the entry and builds the rows again so that the remaining handlers get matching
        // indexes. The bound check keeps an outdated row from removing past the end.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            if (i < m_images.size())
                m_images.removeAt(i);
            rebuildImages();
        });
        line->addWidget(remove);
        m_imageRows->addWidget(row);
    }
}

// Takes a snapshot of the form as raw text. Numbers are not parsed here: savedRecord() decides
// what happens to text that cannot be read. The two boxes are read through their wire-text data,
// with the product's own category, normalised, and its currency as fallbacks.
ProductEditDialog::Fields ProductEditDialog::fields() const
{
    Fields f;
    f.title = m_title->text();
    f.price = m_price->text();
    f.description = m_description->toPlainText();
    f.stock = m_stock->text();
    f.minStock = m_minStock->text();
    f.brand = m_brand->text();
    f.tags = m_tags->text();
    f.skus = m_skus->text();
    f.purchaseUrl = m_purchaseUrl->text();
    f.category = api::ProductCreateParamCategoryEnum::fromWireText(m_category->currentData().toString())
                     .value_or(normalizeProductImportCategory(m_product.category));
    f.currency =
        ProductCreateParamCurrencyEnum::fromWireText(m_currency->currentData().toString()).value_or(m_product.currency);
    f.images = m_images;
    return f;
}

// Builds the record from its arguments alone, without touching the widgets or the dialog's state,
// so the rules for each field can be followed here in one place.
ProductCreateParam ProductEditDialog::savedRecord(const Fields &fields, const ProductCreateParam &edited)
{
    // Start from the edited record: the fields the dialog does not show are carried over as they were.
    ProductCreateParam saved = edited;
    // These two are exceptions to the carrying over: each save clears them, whatever the edited
    // record held.
    saved.supportsScheduledShipping = std::nullopt;
    saved.shippingDateRange = std::nullopt;
    // The set is emptied first so that codes deleted from the text do not survive from the edited
    // record. Blank parts are skipped: "A1, ,B2" gives A1 and B2.
    saved.skus = api::TextSet();
    for (const QString &part : fields.skus.split(u',')) {
        const QString sku = part.trimmed();
        if (!sku.isEmpty())
            saved.skus.insert(sku);
    }
    // Rebuilt from empty for the same reason. Blank entries are left out, and the others are
    // stored exactly as typed.
    saved.imageUrls = api::TextSet();
    for (const QString &entry : fields.images) {
        if (!entry.trimmed().isEmpty())
            saved.imageUrls.insert(entry);
    }
    saved.title = fields.title.trimmed();
    saved.description = fields.description.trimmed();
    // A price that is no finite number keeps the previous one.
    if (const std::optional<double> price = parseImportReal(fields.price))
        saved.price = *price;
    // Stock has to hold a number, so unreadable text leaves the previous stock in place. The
    // minimum stock is optional, and there unreadable text clears the value instead.
    if (const std::optional<qint64> stock = parseImportInteger(fields.stock))
        saved.stock = *stock;
    saved.minStock = parseImportInteger(fields.minStock);
    saved.brand = presentText(fields.brand);
    saved.tags = presentText(fields.tags);
    saved.purchaseUrl = presentText(fields.purchaseUrl);
    saved.category = fields.category;
    saved.currency = fields.currency;
    return saved;
}

// Works out which source price corresponds to the edited selling price, so that the two stay in
// step. It returns nullopt when the position has no recorded source price, or when the rate is
// unreadable, zero or negative and the conversion would make no sense. An unreadable margin counts
// as 0 percent.
std::optional<OriginalPriceInfo> ProductEditDialog::savedOriginalPrice(const ProductCreateParam &saved, int position,
                                                                       const OriginalPrices &prices,
                                                                       const QString &exchangeRate,
                                                                       const QString &profitMargin)
{
    const auto original = prices.constFind(position);
    const std::optional<double> rate = parseImportReal(exchangeRate);
    if (original == prices.cend() || !rate || *rate <= 0)
        return std::nullopt;
    const double margin = parseImportReal(profitMargin).value_or(0.0);
    // Takes the margin off first and then multiplies by the rate. With a saved price of 11, a
    // margin of 10 and a rate of 31 this gives 11 / 1.1 * 31 = 310 in the source currency, whose
    // code is kept from the recorded entry.
    return OriginalPriceInfo{saved.price.toDouble() / (1 + margin / 100) * *rate, original->currencyIso};
}

// Everything needed later is copied into locals before accept(), because a dialog opened through
// showProductEditDialog() is deleted on close. After accept() no member may be used.
void ProductEditDialog::save()
{
    const ProductCreateParam saved = savedRecord(fields(), m_product);
    const std::optional<OriginalPriceInfo> price =
        savedOriginalPrice(saved, m_position, m_prices, m_exchangeRate, m_profitMargin);
    // The callback runs code of the caller, which may destroy the parent widget. The guarded
    // pointer then turns null and the success message is skipped.
    QPointer<QWidget> context = parentWidget();
    const ProductEditSaved onSave = m_onSave;
    const int position = m_position;
    accept();
    if (onSave)
        onSave(position, saved, price);
    if (context)
        core::AppToast::success(context, l10n::catalogue().productImportProductUpdated());
}

// Opens the dialog and returns at once, without waiting for the user; an edit is reported only
// through onSave. The dialog deletes itself on close, so a caller that keeps the returned pointer
// should hold it in a QPointer. The context widget is the parent, supplies the colours and text
// styles, and later shows the success message.
ProductEditDialog *showProductEditDialog(QWidget *context, const QString &exchangeRate, const QString &profitMargin,
                                         ImportImageViewBuilder imageView, int position, ProductEditSaved onSave,
                                         const OriginalPrices &prices, const ProductCreateParam &product)
{
    auto *dialog = new ProductEditDialog(exchangeRate, profitMargin, std::move(imageView), position, std::move(onSave),
                                         prices, product, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace porlu::features::product_import

#include "moc_product_edit_dialog.cpp"
