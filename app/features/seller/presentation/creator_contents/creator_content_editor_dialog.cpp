/*
 * Lets a seller add or edit one creator content in a modal dialog and turns the fields into an
 * upsert request. The constructor builds everything; when adding, it also makes a product picker,
 * which waits until offerProducts or productsUnavailable is called. The picker and the product id
 * field follow each other, but the id field is the one that counts: save() reads it and ignores
 * the picker. Saving sends nothing itself: it stores the request in m_request and accepts the
 * dialog. Widths and heights are worked out once from the window, and only the body field changes
 * height afterwards.
 */
#include "features/seller/presentation/creator_contents/creator_content_editor_dialog.h"

#include "features/seller/presentation/creator_contents/seller_creator_content_card.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include "porlu/api/errors.h"
#include "porlu/api/wire_values.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;
using api::CreatorContentUpsertRequestContentTypeEnum;

namespace {

// Around the fields, as the window leaves room: 16 from its sides, 24 from its top and bottom.
constexpr int kCreatorEditorWindowSideInset = 16;
// Both insets apply twice, once per side, so the dialog stays 32 narrower and 48 lower than the
// window.
constexpr int kCreatorEditorWindowEndInset = 24;
constexpr int kCreatorEditorPadding = 24;
constexpr int kCreatorEditorBodyMinLines = 4;
constexpr int kCreatorEditorBodyMaxLines = 8;

// The types the drop-down offers; the open vocabulary's fallback is never one of them.
const QList<CreatorContentUpsertRequestContentTypeEnum> &creatorEditorTypes()
{
    // The order here is the order in the drop-down, and an index in one is used directly as an
    // index in the other.
    static const QList<CreatorContentUpsertRequestContentTypeEnum> types = {
        CreatorContentUpsertRequestContentTypeEnum::ARTICLE,
        CreatorContentUpsertRequestContentTypeEnum::VIDEO,
        CreatorContentUpsertRequestContentTypeEnum::FILE,
        CreatorContentUpsertRequestContentTypeEnum::LINK,
    };
    return types;
}

// The stored type as the request's vocabulary reads it; ARTICLE for none or one outside the four.
CreatorContentUpsertRequestContentTypeEnum creatorEditorInitialType(
    const std::optional<api::CreatorContentResponse> &content)
{
    // The response and the request have separate enum types, so the value crosses over by its wire
    // text. The contains test also turns away a value that parses but is not on offer.
    if (content && content->contentType) {
        const auto type = CreatorContentUpsertRequestContentTypeEnum::fromWireText(content->contentType->wireText());
        if (type && creatorEditorTypes().contains(*type))
            return *type;
    }
    // ARTICLE is in the offered list, so the constructor's indexOf always finds an entry to
    // select.
    return CreatorContentUpsertRequestContentTypeEnum::ARTICLE;
}

// Counterpart of optionalText: an absent value shows as an empty field, and an untouched empty
// field is saved as absent again.
QString creatorEditorStartText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

} // namespace

// The 80 equals two side insets of 16 plus two paddings of 24. A window 60 wide gives 0 and not
// -20; a wide one stops at kMaxContentWidth.
int CreatorContentEditorDialog::contentWidthFor(int windowWidth)
{
    return std::clamp(windowWidth - 80, 0, kMaxContentWidth);
}

// No value means that the text is no usable id: blank, not a number, or not whole. " 12 " gives
// 12, while "1.5" and "abc" give none.
std::optional<qint64> CreatorContentEditorDialog::parseProductId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    try {
        const api::Number number = api::Number::parse(QStringView(trimmed));
        if (!number.isInteger())
            return std::nullopt;
        return number.toInt();
    } catch (const api::FormatException &) {
        return std::nullopt;
    }
}

// Blanks at the ends are dropped and those inside kept: "  a b " becomes "a b", and a text of
// blanks alone becomes no value.
std::optional<QString> CreatorContentEditorDialog::optionalText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// m_contentType is worked out from m_content, not from the parameter, which has been moved from by
// then. This needs m_content to be declared before m_contentType in the class.
CreatorContentEditorDialog::CreatorContentEditorDialog(QWidget *context,
                                                       std::optional<api::CreatorContentResponse> content)
    : QDialog(context)
    , m_content(std::move(content))
    , m_contentType(creatorEditorInitialType(m_content))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    setObjectName(u"creatorContentEditorDialog"_qs);
    // Closing deletes the dialog, whether it was accepted or rejected. The stored request must be
    // read before that, and no plain pointer to the dialog kept after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const QString heading = isAdding() ? l.sellerCreatorContentsCreateTitle() : l.sellerCreatorContentsEditTitle();
    setWindowTitle(heading);

    const QWidget *window = context ? context->window() : nullptr;
    // Without a window the width is chosen so that contentWidthFor returns exactly
    // kMaxContentWidth. The window is measured here once; resizing it later does not change the
    // limits set below.
    const int windowWidth = window ? window->width() : kMaxContentWidth + 80;
    const int windowHeight = window ? window->height() : 800;
    const int fieldsWidth = contentWidthFor(windowWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kCreatorEditorPadding, kCreatorEditorPadding, kCreatorEditorPadding,
                              kCreatorEditorPadding);
    outer->setSpacing(16);
    QLabel *title = makePlainLabel(heading, UIText::headingMedium(context), this);
    title->setObjectName(u"creatorContentEditorTitle"_qs);
    title->setWordWrap(true);
    outer->addWidget(title);

    auto *fields = new QWidget;
    fields->setObjectName(u"creatorContentEditorFields"_qs);
    fields->setFixedWidth(fieldsWidth);
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Fields appear in the order of these calls. The starting text is set before any caller
    // connects to the field, so filling it in triggers no handler.
    const auto field = [this, column](AppTextField::Options options, const QString &name, const QString &text) {
        auto *input = new AppTextField(std::move(options), this);
        input->setObjectName(name);
        input->setText(text);
        column->addWidget(input);
        return input;
    };
    // When editing, no picker is made, and the null m_productPicker is what the later code tests
    // to leave the picker alone.
    if (isAdding()) {
        // The seller's subscription products, once loaded; the id can still be typed below.
        auto *pickerSection = new QWidget;
        pickerSection->setObjectName(u"creatorContentEditorProductSection"_qs);
        auto *pickerColumn = new QVBoxLayout(pickerSection);
        pickerColumn->setContentsMargins(0, 0, 0, 0);
        pickerColumn->setSpacing(4);
        QLabel *pickerLabel = makePlainLabel(
            l.sellerCreatorContentsProductPickerLabel(),
            themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), pickerSection);
        pickerLabel->setObjectName(u"creatorContentEditorProductPickerLabel"_qs);
        pickerColumn->addWidget(pickerLabel);
        m_productPicker = new QComboBox(pickerSection);
        m_productPicker->setObjectName(u"creatorContentEditorProductPicker"_qs);
        m_productPicker->setAccessibleName(l.sellerCreatorContentsProductPickerLabel());
        // The width comes from the minimum length and not from the longest entry, so a long
        // product title cannot widen the dialog.
        m_productPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_productPicker->setMinimumContentsLength(1);
        m_productPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_productPicker->setMinimumHeight(48);
        // Entry 0 is a message and never a product, also after loading; products start at entry 1.
        m_productPicker->addItem(l.sellerCreatorContentsProductPickerLoading());
        m_productPicker->setEnabled(false);
        pickerLabel->setBuddy(m_productPicker);
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // followTypedProductId can move the picker without writing back into the field. Entry 2
        // stands for m_productChoices.at(1); choosing entry 0 leaves the typed id as it is.
        connect(m_productPicker, &QComboBox::activated, this, [this](int index) {
            if (index > 0 && index <= m_productChoices.size())
                m_productIdField->setText(QString::number(m_productChoices.at(index - 1).id));
        });
        pickerColumn->addWidget(m_productPicker);
        m_productPickerNote =
            makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
                           pickerSection);
        m_productPickerNote->setObjectName(u"creatorContentEditorProductPickerNote"_qs);
        m_productPickerNote->setWordWrap(true);
        m_productPickerNote->hide();
        pickerColumn->addWidget(m_productPickerNote);
        column->addWidget(pickerSection);
    }
    m_productIdField = field(AppTextField::Options{.label = l.sellerCreatorContentsProductIdFieldLabel(),
                                                   .keyboardType = KeyboardType::number},
                             u"creatorContentEditorProductId"_qs,
                             m_content && m_content->productId ? QString::number(*m_content->productId) : QString());
    // The product a content belongs to is chosen once, when it is added.
    m_productIdField->setEnabled(isAdding());
    // Connected here and not beside the picker, because the id field did not exist yet at that
    // point.
    if (m_productPicker)
        connect(m_productIdField->lineEdit(), &QLineEdit::textChanged, this,
                &CreatorContentEditorDialog::followTypedProductId);
    m_titleField = field(AppTextField::Options{.label = l.title()}, u"creatorContentEditorTitleField"_qs,
                         m_content ? creatorEditorStartText(m_content->title) : QString());
    m_summaryField =
        field(AppTextField::Options{.label = l.sellerCreatorContentsSummaryFieldLabel(), .maxLines = 2},
              u"creatorContentEditorSummary"_qs, m_content ? creatorEditorStartText(m_content->summary) : QString());

    auto *typeSection = new QWidget;
    typeSection->setObjectName(u"creatorContentEditorTypeSection"_qs);
    auto *typeColumn = new QVBoxLayout(typeSection);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(4);
    QLabel *typeLabel =
        makePlainLabel(l.sellerCreatorContentsTypeFieldLabel(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), typeSection);
    typeLabel->setObjectName(u"creatorContentEditorTypeLabel"_qs);
    typeColumn->addWidget(typeLabel);
    m_typeBox = new QComboBox(typeSection);
    m_typeBox->setObjectName(u"creatorContentEditorType"_qs);
    m_typeBox->setAccessibleName(l.sellerCreatorContentsTypeFieldLabel());
    // Fills the width; a text too long for it is cut with an ellipsis.
    m_typeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_typeBox->setMinimumContentsLength(1);
    m_typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_typeBox->setMinimumHeight(48);
    for (const CreatorContentUpsertRequestContentTypeEnum &type : creatorEditorTypes())
        m_typeBox->addItem(SellerCreatorContentCard::typeText(type.wireText()), int(type.value()));
    m_typeBox->setCurrentIndex(int(creatorEditorTypes().indexOf(m_contentType)));
    typeLabel->setBuddy(m_typeBox);
    // Connected after filling and selecting. The first addItem makes entry 0 current and emits
    // this signal, so an earlier connection would replace a stored VIDEO by ARTICLE before
    // setCurrentIndex could select it.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected; the type then stays as it was.
        if (index >= 0 && index < creatorEditorTypes().size())
            m_contentType = creatorEditorTypes().at(index);
    });
    typeColumn->addWidget(m_typeBox);
    column->addWidget(typeSection);

    m_bodyField =
        field(AppTextField::Options{.label = l.sellerCreatorContentsBodyFieldLabel(),
                                    .keyboardType = KeyboardType::multiline,
                                    .maxLines = kCreatorEditorBodyMinLines},
              u"creatorContentEditorBody"_qs, m_content ? creatorEditorStartText(m_content->body) : QString());
    // The starting text is already in place and gave no signal here, so the constructor calls
    // fitBodyHeight itself further down.
    connect(m_bodyField->textEdit(), &QPlainTextEdit::textChanged, this, &CreatorContentEditorDialog::fitBodyHeight);
    m_mediaUrlField =
        field(AppTextField::Options{.label = l.sellerCreatorContentsMediaUrlFieldLabel()},
              u"creatorContentEditorMediaUrl"_qs, m_content ? creatorEditorStartText(m_content->mediaUrl) : QString());
    // A hint for on-screen keyboards; it does not filter what is typed.
    m_mediaUrlField->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    // Takes up spare height when the scroll area is taller than the fields, which would otherwise
    // be spread apart.
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"creatorContentEditorScroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_qs);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(fields);
    // The fields show the dialog's own background (setWidget had them fill their own).
    fields->setAutoFillBackground(false);
    // The scroll bar takes its width out of the padding on its side, so the dialog stays 48 wider than the fields.
    const int scrollBarWidth = std::min(kCreatorEditorPadding, scroll->verticalScrollBar()->sizeHint().width());
    scroll->setFixedWidth(fieldsWidth + scrollBarWidth);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    // Ends the buttons level with the right edge of the fields and not with that of the scroll
    // bar.
    actions->setContentsMargins(0, 0, scrollBarWidth, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = makeTextButton(l.cancel(), this);
    m_cancel->setObjectName(u"creatorContentEditorCancelButton"_qs);
    m_cancel->setAccessibleName(m_cancel->text());
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
    // press Cancel and lose the input.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_cancel);
    m_save = makeFilledButton(l.save(), this);
    m_save->setObjectName(u"creatorContentEditorSaveButton"_qs);
    m_save->setAccessibleName(m_save->text());
    // Enter in a field saves nothing: only the button does.
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &CreatorContentEditorDialog::save);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    // Replaces the even margins set at the start, now that the width of the scroll bar is known.
    outer->setContentsMargins(kCreatorEditorPadding, kCreatorEditorPadding, kCreatorEditorPadding - scrollBarWidth,
                              kCreatorEditorPadding);
    title->setContentsMargins(0, 0, scrollBarWidth, 0);
    // Has to run before the size hint of the fields is read below, which includes the height of
    // the body.
    fitBodyHeight();
    // As tall as the fields need, up to what the window leaves; beyond that the fields scroll.
    const int chrome = 2 * kCreatorEditorPadding + title->sizeHint().height() + m_save->sizeHint().height() + 32;
    // With 144 taken and a window 800 high, 800 - 48 - 144 leaves 608: fields of 500 get 500, and
    // fields of 700 get 608 and scroll. A window 300 high would leave 108, so the floor of 160
    // applies.
    const int available = std::max(160, windowHeight - 2 * kCreatorEditorWindowEndInset - chrome);
    scroll->setMinimumHeight(std::min(fields->sizeHint().height(), available));
    // A window 600 wide allows 568, which is what fields of 520 need with their 48 of padding. The
    // max keeps a tiny window from giving a negative size.
    setMaximumSize(std::max(0, windowWidth - 2 * kCreatorEditorWindowSideInset),
                   std::max(0, windowHeight - 2 * kCreatorEditorWindowEndInset));
}

void CreatorContentEditorDialog::fitBodyHeight()
{
    QPlainTextEdit *edit = m_bodyField->textEdit();
    // For a QPlainTextEdit the document height is a number of lines, wrapped ones included, and
    // not pixels.
    const int lines = int(edit->document()->documentLayout()->documentSize().height());
    const int shown = std::clamp(lines, kCreatorEditorBodyMinLines, kCreatorEditorBodyMaxLines);
    // At a line spacing of 17, two lines are shown as four, giving 76; six give 110; twelve stop
    // at eight, giving 144, and the edit scrolls from there.
    edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * shown + 8);
}

// Can be called again with a new list, which replaces the old one. When editing there is no picker
// and the call does nothing.
void CreatorContentEditorDialog::offerProducts(const QList<ProductChoice> &products)
{
    if (!m_productPicker)
        return;
    const auto &l = l10n::catalogue();
    // The list and the entries must be replaced together and in the same order, since an entry is
    // traced back to its product by index minus one.
    m_productChoices = products;
    m_productPicker->clear();
    m_productPicker->addItem(products.isEmpty() ? l.sellerCreatorContentsProductPickerNone()
                                                : l.sellerCreatorContentsProductPickerPlaceholder());
    for (const ProductChoice &product : products)
        m_productPicker->addItem(l.sellerCreatorContentsProductPickerEntry(product.title, QString::number(product.id)));
    m_productPicker->setEnabled(!products.isEmpty());
    // Takes back the message of an earlier productsUnavailable.
    m_productPickerNote->hide();
    // An id typed while the products were loading is matched now, as the refilled picker stands on
    // entry 0.
    followTypedProductId();
}

// The id field is left untouched, so a product can still be named by typing. Emptying the choices
// makes later typing settle on entry 0.
void CreatorContentEditorDialog::productsUnavailable()
{
    if (!m_productPicker)
        return;
    m_productChoices.clear();
    m_productPicker->clear();
    m_productPicker->addItem(l10n::catalogue().sellerCreatorContentsProductPickerNone());
    m_productPicker->setEnabled(false);
    m_productPickerNote->setText(l10n::catalogue().sellerCreatorContentsProductPickerFailed());
    m_productPickerNote->show();
}

// The picker names the product whose id the field holds, or none.
void CreatorContentEditorDialog::followTypedProductId()
{
    const std::optional<qint64> typed = parseProductId(m_productIdField->text());
    // Entry 0 stands for no match; an unreadable id skips the loop and ends there too.
    int index = 0;
    for (int i = 0; typed && i < m_productChoices.size(); ++i) {
        if (m_productChoices.at(i).id == *typed) {
            // One more than the list index, because of the message at entry 0. With products 1 and
            // 12, typing "12" selects product 1 after the first digit and product 12 after the
            // second. If an id occurs twice, the first entry wins.
            index = i + 1;
            break;
        }
    }
    m_productPicker->setCurrentIndex(index);
}

void CreatorContentEditorDialog::save()
{
    const auto &l = l10n::catalogue();
    // The field is read also when it is disabled for editing. Without a usable id the dialog stays
    // open and m_request is left unchanged.
    const std::optional<qint64> productId = parseProductId(m_productIdField->text());
    if (!productId) {
        AppToast::warning(this, l.sellerCreatorContentsInvalidProductId());
        return;
    }
    api::CreatorContentUpsertRequest request;
    request.productId = *productId;
    // A blank field is sent as no value and not as an empty text; this holds for all four optional
    // texts here.
    request.title = optionalText(m_titleField->text());
    request.summary = optionalText(m_summaryField->text());
    request.contentType = m_contentType;
    request.body = optionalText(m_bodyField->text());
    request.mediaUrl = optionalText(m_mediaUrlField->text());
    // Stored before accept(), which finishes the dialog and runs the handlers that wait for it.
    m_request = std::move(request);
    accept();
}

} // namespace porlu::features::seller

#include "moc_creator_content_editor_dialog.cpp"
