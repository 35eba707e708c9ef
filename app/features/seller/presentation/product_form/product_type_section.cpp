/*
 * Lets the seller pick a product type, shows the settings panel of that type and edits the list of
 * questions put to the buyer. State comes in through setProductType and setBuyerInfoFields, and
 * the seller's actions go out through the callbacks. A handler here does not finish the change
 * itself: choosing a type leaves the panels alone, and adding or removing a question leaves the
 * rows alone, until the owner calls the matching setter. The setters block the signals of the
 * controls they move, so an update from the form is not reported back to it. The texts take
 * another path, as each field is bound directly to its TextController.
 */
#include "features/seller/presentation/product_form/product_type_section.h"

#include "features/seller/domain/text_controller.h"
#include "features/seller/presentation/product_form/product_form_parts.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

using ProductType = api::ProductCreateParamProductTypeEnum;

// The position in this list is the index in the combo box, in both directions. Its order must
// therefore match the order of the addItem calls in the constructor: index 1 is DIGITAL_SERVICE
// here and the digital service item there. A new type needs an entry in both places.
const QList<ProductType> &productTypeChoices()
{
    static const QList<ProductType> types = {ProductType::PHYSICAL, ProductType::DIGITAL_SERVICE,
                                             ProductType::CREATOR_SUBSCRIPTION};
    return types;
}

// Makes an empty settings panel with its heading. The panel has no parent until the caller adds it
// to a layout; `context` just supplies colours and text styles. Its layout has to stay a
// QVBoxLayout, because the constructor of the section casts layout() to that type to add the
// fields.
RoundedPanel *typePanel(const QString &objectName, const QString &title, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *panel =
        new RoundedPanel(withOpacity(scheme.secondaryContainer, 0.35), withOpacity(scheme.outlineVariant, 0.7), 12);
    panel->setObjectName(objectName);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::titleSmall, 700), panel);
    heading->setObjectName(objectName + u"Title"_qs);
    column->addWidget(heading);
    return panel;
}

// A hint of std::nullopt gives a field without a hint, as the two number fields of the digital
// panel have.
AppTextField::Options typeFieldOptions(const QString &label, std::optional<QString> hint, KeyboardType keyboard,
                                       int maxLines = 1)
{
    AppTextField::Options options;
    options.label = label;
    options.hint = std::move(hint);
    options.keyboardType = keyboard;
    options.maxLines = maxLines;
    return options;
}

// A small caption above a compact line edit.
QWidget *denseField(const QString &caption, const QString &hint, QLineEdit *edit, QWidget *context)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makePlainLabel(
        caption, themeTextStyle(context, TextStyle::labelSmall, std::nullopt, kitScheme(context).onSurfaceVariant),
        box));
    // The edit arrives without a parent and is owned by the box from here on; the box in turn gets
    // its parent from the layout the caller adds it to.
    edit->setParent(box);
    edit->setMinimumHeight(34);
    edit->setPlaceholderText(hint);
    // The visible caption is a separate label that assistive technology would not tie to the edit,
    // so the edit carries the same words as its own name.
    edit->setAccessibleName(caption);
    column->addWidget(edit);
    return box;
}

// The type choice shows its current item on one line, cut with an ellipsis where it does not fit.
class ElidingTypeChoice : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Draws the combo box in the two steps the style offers, frame and arrow first and then the
    // label, so that the text can be shortened in between.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // The edit field is the part left for text once the frame and the arrow are taken off. Two
        // pixels are held back, so a field 100 pixels wide gets text cut to at most 98. The
        // shortened text is put in the style option alone; the item keeps its full text.
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

// Builds the combo box and both panels whatever the type is, since a later change of type merely
// shows or hides them. The texts are handed on to the bound fields and not kept in the section.
ProductTypeSection::ProductTypeSection(ProductType productType, ProductTypeSectionTexts texts,
                                       const SellerBuyerInfoFields &fields, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_productType(productType)
{
    setObjectName(u"sellerProductTypeSection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(makePlainLabel(
        l.sellerProductFormProductType(),
        themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, kitScheme(parent).onSurfaceVariant), this));
    m_typeChoice = new ElidingTypeChoice(this);
    m_typeChoice->setObjectName(u"sellerProductTypeField"_qs);
    m_typeChoice->setAccessibleName(l.sellerProductFormProductType());
    // The width asked for comes from the minimum length of 8 characters, not from the longest
    // item, so a long translation cannot widen the form. The price is that an item may not fit,
    // which ElidingTypeChoice deals with when painting.
    m_typeChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_typeChoice->setMinimumContentsLength(8);
    m_typeChoice->setMinimumHeight(44);
    m_typeChoice->addItem(l.sellerProductFormPhysicalProduct());
    m_typeChoice->addItem(l.sellerProductFormDigitalService());
    m_typeChoice->addItem(l.sellerProductFormCreatorSubscription());
    // Set before the signal is connected, so that filling the combo box and selecting the first
    // type are not reported as a choice of the seller. A type that is not in the list gives index
    // -1, which selects nothing.
    m_typeChoice->setCurrentIndex(static_cast<int>(productTypeChoices().indexOf(productType)));
    connect(m_typeChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the selection is cleared, and there is no type to report then.
        if (index < 0 || index >= productTypeChoices().size())
            return;
        const ProductType chosen = productTypeChoices()[index];
        // The new type is stored before anyone is told. When the owner answers with setProductType
        // for the same type, the index already agrees and the combo box is left as it is.
        m_productType = chosen;
        if (m_callbacks.onProductTypeChanged)
            m_callbacks.onProductTypeChanged(chosen);
        if (m_callbacks.onFieldChanged)
            m_callbacks.onFieldChanged();
    });
    column->addWidget(m_typeChoice);

    RoundedPanel *digital =
        typePanel(u"sellerProductDigitalServicePanel"_qs, l.sellerProductFormDigitalServiceSettings(), parent);
    // The cast holds because typePanel gives each panel a QVBoxLayout.
    auto *digitalColumn = static_cast<QVBoxLayout *>(digital->layout());
    digitalColumn->addWidget(makeBoundTextField(
        typeFieldOptions(l.sellerProductFormSourceRegion(), l.sellerProductFormSourceRegionHint(), KeyboardType::text),
        texts.sourceRegion, u"sellerProductSourceRegionField"_qs));
    digitalColumn->addWidget(
        makeBoundTextField(typeFieldOptions(l.sellerProductFormSourcePlatform(),
                                            l.sellerProductFormSourcePlatformHint(), KeyboardType::text),
                           texts.sourcePlatform, u"sellerProductSourcePlatformField"_qs));
    auto *numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    numbers->addWidget(
        makeBoundTextField(typeFieldOptions(l.sellerProductFormLeadTimeHours(), std::nullopt, KeyboardType::number),
                           texts.serviceLeadTimeHours, u"sellerProductLeadTimeField"_qs),
        1);
    numbers->addWidget(makeBoundTextField(typeFieldOptions(l.sellerProductFormMaxConcurrentOrders(), std::nullopt,
                                                           KeyboardType::number),
                                          texts.maxConcurrentOrders, u"sellerProductMaxConcurrentOrdersField"_qs),
                       1);
    digitalColumn->addLayout(numbers);
    digitalColumn->addWidget(
        makeBoundTextField(typeFieldOptions(l.sellerProductFormDataResidencyNotice(),
                                            l.sellerProductFormDataResidencyHint(), KeyboardType::multiline, 3),
                           texts.dataResidencyNotice, u"sellerProductDataResidencyField"_qs));
    // The editor gets its own copy of the callbacks. It has to be taken from m_callbacks, because
    // the constructor's parameter was moved from in the initialiser list.
    m_buyerInfo = new BuyerInfoSchemaBuilder(fields, m_callbacks, digital);
    digitalColumn->addWidget(m_buyerInfo);
    m_digitalPanel = digital;
    column->addWidget(digital);

    RoundedPanel *subscription = typePanel(u"sellerProductCreatorSubscriptionPanel"_qs,
                                           l.sellerProductFormCreatorSubscriptionSettings(), parent);
    auto *subscriptionColumn = static_cast<QVBoxLayout *>(subscription->layout());
    subscriptionColumn->addWidget(
        makeBoundTextField(typeFieldOptions(l.sellerProductFormSubscriptionDurationDays(),
                                            l.sellerProductFormSubscriptionDurationHint(), KeyboardType::number),
                           texts.subscriptionDurationDays, u"sellerProductSubscriptionDurationField"_qs));
    subscriptionColumn->addWidget(makeBoundTextField(
        typeFieldOptions(l.sellerProductFormSubscriptionAccessNote(), l.sellerProductFormSubscriptionAccessNoteHint(),
                         KeyboardType::multiline, 3),
        texts.subscriptionAccessNote, u"sellerProductSubscriptionAccessNoteField"_qs));
    m_subscriptionPanel = subscription;
    column->addWidget(subscription);

    // Comes last because it needs the combo box and both panels. By now the panels also have this
    // section as parent, so making one visible cannot open it as a window of its own.
    setProductType(productType);
}

// Brings the section to the given type without calling any callback. The owner uses it for its own
// changes and also to complete a choice made in the combo box.
void ProductTypeSection::setProductType(ProductType productType)
{
    m_productType = productType;
    const int index = static_cast<int>(productTypeChoices().indexOf(productType));
    if (m_typeChoice->currentIndex() != index) {
        // Without the blocker the index change would run the handler above and report the form's
        // own update as a new choice.
        const QSignalBlocker quiet(m_typeChoice);
        m_typeChoice->setCurrentIndex(index);
    }
    // Done even when the index was already right. That is the case after the seller's own choice,
    // where the combo box has moved but the panels still show the former type. For a physical
    // product both conditions are false and both panels are hidden.
    m_digitalPanel->setVisible(productType == ProductType::DIGITAL_SERVICE);
    m_subscriptionPanel->setVisible(productType == ProductType::CREATOR_SUBSCRIPTION);
}

void ProductTypeSection::setBuyerInfoFields(const SellerBuyerInfoFields &fields)
{
    m_buyerInfo->setFields(fields);
}

BuyerInfoSchemaBuilder::BuyerInfoSchemaBuilder(const SellerBuyerInfoFields &fields,
                                               ProductTypeSection::Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(u"sellerProductBuyerInfoEditor"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    QLabel *title = makePlainLabel(l.sellerProductFormBuyerRequiredInfo(),
                                   themeTextStyle(parent, TextStyle::bodyMedium, 700), this);
    title->setWordWrap(true);
    header->addWidget(title, 1);
    QPushButton *add = makeTextButton(l.sellerProductFormAddBuyerInfoField(), this, u"add"_qs);
    add->setObjectName(u"sellerProductAddBuyerInfoFieldButton"_qs);
    add->setAccessibleName(l.sellerProductFormAddBuyerInfoField());
    // Just reports the wish. The row appears when the owner has added a field to its list and
    // passed the list to setFields.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onAddBuyerInfoField)
            m_callbacks.onAddBuyerInfoField();
    });
    header->addWidget(add);
    column->addLayout(header);
    QLabel *empty = makePlainLabel(
        l.sellerProductFormNoBuyerInfoFields(),
        themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, withOpacity(scheme.onSurfaceVariant, 0.8)), this);
    empty->setObjectName(u"sellerProductNoBuyerInfoFields"_qs);
    empty->setWordWrap(true);
    m_empty = empty;
    column->addWidget(m_empty);
    // The rows have a box of their own, so they can be reordered without touching the header and
    // hidden as a whole when there are none.
    m_rowsBox = new QWidget(this);
    auto *rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    column->addWidget(m_rowsBox);
    // Needs m_empty and m_rowsBox, so it has to follow the creation of both.
    setFields(fields);
}

// Gives null for an index outside the current rows, including any index while the list is empty.
QWidget *BuyerInfoSchemaBuilder::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].widget : nullptr;
}

// Builds the widgets of one field and wires them once; setFields keeps the row for as long as the
// field stays in the list. The row holds the plain pointer to the field, so the field must not go
// away while its row can still be used.
QWidget *BuyerInfoSchemaBuilder::makeRow(SellerBuyerInfoField *field)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QWidget(m_rowsBox);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    auto *key = new QLineEdit;
    key->setObjectName(u"sellerProductBuyerInfoKey"_qs);
    bindLineEdit(key, field->keyController());
    line->addWidget(denseField(u"key"_qs, u"apple_id"_qs, key, this), 2);
    auto *label = new QLineEdit;
    label->setObjectName(u"sellerProductBuyerInfoLabel"_qs);
    bindLineEdit(label, field->labelController());
    line->addWidget(denseField(u"label"_qs, u"Apple ID Email"_qs, label, this), 3);
    // The texts have taken the edit by the time they tell of it.
    for (TextController *text : {&field->keyController(), &field->labelController()}) {
        // The row is the context of the connection, so the connection ends with the row even if
        // the field's texts live on.
        connect(text, &TextController::textChanged, row, [this] {
            if (m_callbacks.onFieldChanged)
                m_callbacks.onFieldChanged();
        });
    }

    auto *requiredBox = new QVBoxLayout;
    requiredBox->setSpacing(2);
    requiredBox->addWidget(
        makePlainLabel(l.sellerProductFormRequired(),
                       themeTextStyle(this, TextStyle::labelSmall, std::nullopt, scheme.onSurfaceVariant), row),
        0, Qt::AlignHCenter);
    auto *required = new QCheckBox(row);
    required->setObjectName(u"sellerProductBuyerInfoRequired"_qs);
    required->setAccessibleName(l.sellerProductFormRequired());
    required->setChecked(field->required());
    // The new value goes to the callback together with the field; nothing is written to the field
    // here. setFields later brings the box in line with what the field says.
    connect(required, &QCheckBox::toggled, this, [this, field](bool checked) {
        if (m_callbacks.onBuyerInfoFieldRequiredChanged)
            m_callbacks.onBuyerInfoFieldRequiredChanged(field, checked);
    });
    requiredBox->addWidget(required, 0, Qt::AlignHCenter);
    line->addLayout(requiredBox);

    auto *remove = new QToolButton(row);
    remove->setObjectName(u"sellerProductDeleteBuyerInfoField"_qs);
    remove->setAutoRaise(true);
    remove->setIcon(kitIcon(u"delete_outline"_qs, scheme.error, 20));
    remove->setIconSize(QSize(20, 20));
    remove->setCursor(Qt::PointingHandCursor);
    // The index is looked up at the time of the click, because it changes as other rows go: after
    // the first of three rows is removed, the last one reports 1 instead of 2. A row that has
    // already left m_rows finds no match and reports nothing.
    connect(remove, &QToolButton::clicked, this, [this, row] {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].widget == row) {
                if (m_callbacks.onRemoveBuyerInfoField)
                    m_callbacks.onRemoveBuyerInfoField(static_cast<int>(i));
                // Leaves at once, since the callback may have led to setFields and replaced m_rows
                // while this loop was running over it.
                return;
            }
        }
    });
    line->addWidget(remove, 0, Qt::AlignBottom);
    return row;
}

// Matches rows to fields by the address of the field, so a kept field keeps its widgets, and with
// them the cursor and a half-typed text. With rows for A, B and C and a new list A, C, D, the rows
// of A and C are reused, D gets a new one, and B is left in the pool to be removed.
void BuyerInfoSchemaBuilder::setFields(const SellerBuyerInfoFields &fields)
{
    QList<Row> kept;
    QList<Row> pool = m_rows;
    for (const auto &field : fields) {
        QWidget *widget = nullptr;
        for (qsizetype i = 0; i < pool.size(); ++i) {
            if (pool[i].field == field.get()) {
                // Taken out of the pool, so that what remains after the loop is exactly the rows
                // no field has claimed.
                widget = pool.takeAt(i).widget;
                break;
            }
        }
        if (!widget)
            widget = makeRow(field.get());
        kept.append({field.get(), widget});
    }
    // A row whose delete button is being pressed goes once its click is over.
    for (const Row &gone : pool) {
        // The row exists until the event loop deletes it. Clearing its name keeps a search by name
        // from finding it in place of the row that takes over its number.
        gone.widget->setObjectName(QString());
        gone.widget->hide();
        m_rowsBox->layout()->removeWidget(gone.widget);
        gone.widget->deleteLater();
    }
    m_rows = kept;
    auto *rows = static_cast<QVBoxLayout *>(m_rowsBox->layout());
    for (const Row &row : std::as_const(m_rows)) {
        // Taking each widget out and adding it at the end, in list order, leaves the layout in the
        // order of the fields. For a new row the removal has no effect.
        rows->removeWidget(row.widget);
        rows->addWidget(row.widget);
        row.widget->show();
        if (auto *required = row.widget->findChild<QCheckBox *>(u"sellerProductBuyerInfoRequired"_qs)) {
            // Follows a change of the flag made outside the row. The blocker keeps it from being
            // reported as a click on the box.
            if (required->isChecked() != row.field->required()) {
                const QSignalBlocker quiet(required);
                required->setChecked(row.field->required());
            }
        }
    }
    // Works on m_rows, so it has to come after the new list is stored.
    renumber();
    m_empty->setVisible(m_rows.isEmpty());
    m_rowsBox->setVisible(!m_rows.isEmpty());
}

// Gives the rows names and labels that match their current positions, which shift when a row
// before them goes. The object name counts from 0 and the text for people from 1: the first row is
// sellerProductBuyerInfoRow_0, and its delete button is labelled with 1.
void BuyerInfoSchemaBuilder::renumber()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QWidget *widget = m_rows[i].widget;
        widget->setObjectName(u"sellerProductBuyerInfoRow_%1"_qs.arg(i));
        if (auto *remove = widget->findChild<QToolButton *>(u"sellerProductDeleteBuyerInfoField"_qs)) {
            const QString label = l.sellerProductFormDeleteBuyerInfoField(i + 1);
            remove->setToolTip(core::plainToolTip(label));
            remove->setAccessibleName(label);
        }
    }
}

} // namespace porlu::features::seller

#include "moc_product_type_section.cpp"
