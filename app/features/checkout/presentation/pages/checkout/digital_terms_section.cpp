/*
 * Builds the terms for digital products: input fields per product, then the data residency
 * notices, then two agreements. A product with field specs gets one input per field, and a product
 * without any gets a free-text field that shares its text with the other free-text fields. All
 * inputs are registered in m_fields under a binding key, and each edit runs through edited, which
 * brings fields of the same binding in line and then reports the text once. Typed text goes out
 * through callbacks and is not written back to m_data. serializeBuyerInfo stands apart: it turns
 * answers kept under the same keys into JSON.
 */
#include "features/checkout/presentation/pages/checkout/digital_terms_section.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "features/checkout/presentation/pages/checkout/checkout_tinted_box.h"

#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

namespace porlu::features::checkout {

using namespace core;

namespace {

// The binding of the free-text field; no answer key looks like it, since those start with a number.
const QString &sharedFreeTextBinding()
{
    static const QString binding = u"#buyerInfoJson"_qs;
    return binding;
}

// The free text grows with what is typed, from two lines to five.
void fitLines(QPlainTextEdit *edit)
{
    // Blocks are the paragraphs between line breaks, so a long wrapped line still counts as one.
    // One block gives 2 lines, three give 3 and nine give 5; at a line spacing of 16, three lines
    // make a height of 56.
    const int lines = qBound(2, edit->document()->blockCount(), 5);
    edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * lines + 8);
}

QCheckBox *agreement(const QString &name, const QString &text, bool checked, std::function<void(bool)> onChanged,
                     QWidget *context)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    // The state is set before the signal is connected, so building the box does not report a
    // change that the buyer never made.
    box->setChecked(checked);
    applyTextStyle(box, themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, kitScheme(context).onSurface));
    // The box is also the context of the connection, so the callback goes away together with it.
    // An empty callback is allowed and simply does nothing.
    QObject::connect(box, &QCheckBox::toggled, box, [onChanged = std::move(onChanged)](bool value) {
        if (onChanged)
            onChanged(value);
    });
    return box;
}

} // namespace

DigitalTermsSection::DigitalTermsSection(DigitalTermsSectionData content, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(content))
{
    setObjectName(u"digitalTermsSection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconLabel(u"auto_awesome_rounded"_qs, 20, scheme.primary));
    titleRow->addWidget(makePlainLabel(l.checkoutDigitalTermsTitle(),
                                       themeTextStyle(this, TextStyle::titleSmall, 700, scheme.onSurface)),
                        1);
    column->addLayout(titleRow);
    auto *description =
        makePlainLabel(l.checkoutDigitalTermsDescription(m_data.digitalProducts.size()),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    description->setObjectName(u"checkoutDigitalTermsDescription"_qs);
    description->setWordWrap(true);
    column->addWidget(description);

    // Products keep the order they are given in, each with its title directly above its own
    // inputs.
    for (const api::Product &product : std::as_const(m_data.digitalProducts)) {
        auto *productRow = new QHBoxLayout;
        productRow->setSpacing(6);
        productRow->addWidget(new IconLabel(u"shopping_bag_outlined"_qs, 18, scheme.onSurfaceVariant));
        auto *title = new CheckoutElidedLine(product.title, Qt::AlignLeft);
        title->setObjectName(u"checkoutDigitalProductTitle"_qs);
        applyTextStyle(title, themeTextStyle(this, TextStyle::bodyMedium, 600, scheme.onSurface));
        productRow->addWidget(title, 1);
        column->addLayout(productRow);

        // A product that is missing from the specs yields an empty list and so takes the free-text
        // branch.
        const QList<BuyerInfoFieldSpec> fields = m_data.buyerInfoSpecs.value(product.id);
        if (!fields.isEmpty()) {
            for (const BuyerInfoFieldSpec &field : fields) {
                // The product id is part of the key, so two products that ask for the same field
                // keep separate answers.
                const QString binding = buyerInfoAnswerKey(product.id, field.key);
                AppTextField::Options options;
                // The star only marks the label. An empty answer is left out by serializeBuyerInfo
                // whether its field is required or not.
                options.label = field.required ? field.label + u" *"_qs : field.label;
                options.keyboardType = field.type == u"email"_qs ? KeyboardType::email : KeyboardType::text;
                auto *input = new AppTextField(std::move(options), this);
                input->setObjectName(u"buyerInfo_"_qs + QString::number(product.id) + u'_' + field.key);
                // The text goes in before the signal is connected; otherwise filling in a stored
                // answer would be reported as an edit.
                input->setText(m_data.buyerInfoAnswers.value(binding));
                m_fields.insert(binding, input);
                // The guarded pointer turns null once the field is destroyed, and edited returns
                // at once on null, so a late signal does no harm.
                QPointer<AppTextField> self(input);
                QObject::connect(input->lineEdit(), &QLineEdit::textChanged, this,
                                 [this, binding, self](const QString &text) { edited(binding, self, text); });
                column->addWidget(input);
            }
            auto *warning = makePlainLabel(l.checkoutBuyerInfoWarning(),
                                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.error));
            warning->setObjectName(u"checkoutBuyerInfoWarning"_qs);
            warning->setWordWrap(true);
            column->addWidget(warning);
        } else {
            AppTextField::Options options;
            options.label = l.checkoutBuyerInfoJsonLabel();
            options.hint = l.checkoutBuyerInfoJsonHint();
            // The lines below use textEdit() without a check, so they rely on this option giving a
            // multi-line field.
            options.maxLines = 2;
            auto *input = new AppTextField(std::move(options), this);
            input->setObjectName(u"buyerInfoJson_"_qs + QString::number(product.id));
            input->setText(m_data.buyerInfoJson);
            fitLines(input->textEdit());
            // Each free-text field is added under the same key, which is how edited finds the
            // others. With two such products, typing in one field fills the other.
            m_fields.insert(sharedFreeTextBinding(), input);
            QPointer<AppTextField> self(input);
            // Unlike the signal of QLineEdit, this one carries no text, so the text is read from
            // the field, which must still exist.
            QObject::connect(input->textEdit(), &QPlainTextEdit::textChanged, this, [this, self] {
                if (self)
                    edited(sharedFreeTextBinding(), self, self->text());
            });
            column->addWidget(input);
        }
    }

    // The second pass places the notices below the inputs of all products, not between them.
    for (const api::Product &product : std::as_const(m_data.digitalProducts)) {
        const QString notice = product.dataResidencyNotice.value_or(QString());
        if (notice.trimmed().isEmpty())
            continue;
        // Themes without a tertiary colour of their own tint with the secondary one.
        const QColor tint = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
        auto *box = new CheckoutTintedBox(withOpacity(tint, 0.12), withOpacity(tint, 0.35));
        box->setObjectName(u"checkoutDataResidencyNotice_"_qs + QString::number(product.id));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(new IconLabel(u"info_outline"_qs, 18, tint), 0, Qt::AlignTop);
        // The notices stand apart from their products' rows, so each one starts with the product's
        // title.
        auto *text = makePlainLabel(product.title + u':' + notice,
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurface));
        text->setObjectName(u"checkoutDataResidencyNoticeText"_qs);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(box);
    }

    column->addWidget(agreement(u"checkoutAcceptDataResidency"_qs, l.checkoutAcceptDataResidency(),
                                m_data.acceptedDataResidency, m_data.onDataResidencyChanged, this));
    column->addWidget(agreement(u"checkoutAcceptNoRefundAfterProof"_qs, l.checkoutAcceptNoRefundAfterProof(),
                                m_data.acceptedNoRefundAfterProof, m_data.onNoRefundAfterProofChanged, this));
}

// The one path for typed text: it refits the source, copies the text to the other fields of the
// binding and then calls the callback that matches the key.
void DigitalTermsSection::edited(const QString &bindingKey, AppTextField *source, const QString &text)
{
    // Setting the text of another field fires its own change signal, which comes straight back
    // here. The flag stops that round, so one keystroke with three free-text fields calls the
    // callback once and not three times.
    if (m_syncing || !source)
        return;
    if (QPlainTextEdit *edit = source->textEdit())
        fitLines(edit);
    // Fields bound to the same text show what was typed in any of them.
    m_syncing = true;
    for (AppTextField *other : m_fields.values(bindingKey)) {
        // The source is skipped, since setting its text in the middle of typing could move the
        // cursor; fields that already match are left alone too.
        if (other != source && other->text() != text) {
            other->setText(text);
            // The other field's own signal returned early because of the flag, so its height has
            // to be adjusted here.
            if (QPlainTextEdit *edit = other->textEdit())
                fitLines(edit);
        }
    }
    // The flag is cleared before the callbacks run, so they see fields that agree and any edit
    // they cause is handled as a normal one.
    m_syncing = false;
    if (bindingKey == sharedFreeTextBinding()) {
        if (m_data.onBuyerInfoJsonChanged)
            m_data.onBuyerInfoJsonChanged(text);
    } else {
        if (m_data.onBuyerInfoAnswerChanged)
            m_data.onBuyerInfoAnswerChanged(bindingKey, text);
    }
}

// Writes the answers in field order as one JSON object of strings. Fields a and b with the answers
// " x " and "" give {"a":"x"}: the first is trimmed and the second left out. Answers without a
// field in the list are ignored.
std::optional<QString> DigitalTermsSection::serializeBuyerInfo(qint64 productId,
                                                               const QList<BuyerInfoFieldSpec> &fields,
                                                               const QHash<QString, QString> &answers)
{
    api::Json object = api::Json::object();
    for (const BuyerInfoFieldSpec &field : fields) {
        // The key must be made just as the constructor makes its binding, or the typed answer
        // would not be found.
        const QString answer = answers.value(buyerInfoAnswerKey(productId, field.key)).trimmed();
        if (answer.isEmpty())
            continue;
        // The ordered object keeps a repeated key where it first came and takes the later answer.
        object[field.key.toStdString()] = answer.toStdString();
    }
    // With nothing filled in the result is no value rather than "{}", so the caller can tell that
    // there is no buyer info.
    if (object.empty())
        return std::nullopt;
    // Compact, standard escaping, non-ASCII as it is; a text that is not valid UTF-8 cannot reach here from a
    // QString, and would be replaced rather than fail.
    return QString::fromStdString(object.dump(-1, ' ', false, api::Json::error_handler_t::replace));
}

} // namespace porlu::features::checkout

#include "moc_digital_terms_section.cpp"
