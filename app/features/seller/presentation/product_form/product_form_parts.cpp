/*
 * Builds the small widgets the product form's sections are made of and keeps input fields in step
 * with their text controllers. Each binding copies the controller's text into the field first,
 * then passes changes both ways, with a check that stops a change from circling. The card and the
 * switch row report what the user does through a callback, while values set from code through
 * their setters do not call it. Theme colours and styles are read once, during construction.
 */
#include "features/seller/presentation/product_form/product_form_parts.h"

#include "features/seller/domain/text_controller.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace porlu::features::seller {

using namespace core;

// Binds through the field's `onChanged` option, so a handler the caller put there is kept and
// called after the text is updated. Typing "12" raises the flag, sets the text to "12", skips the
// echo to the field, lowers the flag and then calls the caller's handler with "12".
core::AppTextField *makeBoundTextField(core::AppTextField::Options options, TextController &text,
                                       const QString &objectName, QWidget *parent)
{
    // While the field's own edit travels to the text, the text's change need not come back to the field.
    auto fromField = std::make_shared<bool>(false);
    // Becomes null if the text is destroyed before the field; edits then still reach the caller's
    // handler.
    QPointer<TextController> target(&text);
    // Must be taken out before the next statement replaces it, or the caller's handler would be
    // lost.
    auto previous = std::move(options.onChanged);
    options.onChanged = [fromField, target, previous](const QString &value) {
        if (target) {
            *fromField = true;
            target->setText(value);
            *fromField = false;
        }
        if (previous)
            previous(value);
    };
    auto *field = new AppTextField(std::move(options), parent);
    field->setObjectName(objectName);
    field->setText(text.text());
    // With the field as context, the connection ends when the field is destroyed. The comparison
    // avoids setting the same text again, which could disturb the cursor.
    QObject::connect(&text, &TextController::textChanged, field, [field, fromField](const QString &value) {
        if (!*fromField && field->text() != value)
            field->setText(value);
    });
    return field;
}

// Needs no flag, as the comparison ends the round trip. If code sets the text to "5", the edit
// takes "5" and its `textChanged` writes "5" back; should the text announce it again, the edit
// already holds "5" and stops there.
void bindLineEdit(QLineEdit *edit, TextController &text)
{
    // Done before the connections exist, so showing the initial value does not write back to the
    // text.
    edit->setText(text.text());
    QPointer<TextController> target(&text);
    // `textChanged` also fires for text set by code, unlike `textEdited`, so such changes reach
    // the controller too.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [target](const QString &value) {
        if (target)
            target->setText(value);
    });
    QObject::connect(&text, &TextController::textChanged, edit, [edit](const QString &value) {
        if (edit->text() != value)
            edit->setText(value);
    });
}

// Names of the inner widgets derive from `objectName`: "stock" gives "stockHeader", "stockTitle",
// "stockSubtitle", "stockBody" and "stockCard". Renaming a suffix breaks any lookup or style rule
// that uses it.
ProductFormExpansionCard::ProductFormExpansionCard(const QString &objectName, const QString &title,
                                                   bool initiallyExpanded, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QToolButton(content);
    m_header->setObjectName(objectName + u"Header"_qs);
    // The button has no text of its own, as the title is a child label, so assistive tools need
    // the name set here.
    m_header->setAccessibleName(title);
    m_header->setAutoRaise(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tool button computes its size hint from its own text and icon, not from a layout placed
    // inside it, so the height is given explicitly.
    m_header->setMinimumHeight(52);
    m_header->setCursor(Qt::PointingHandCursor);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 8, 12, 8);
    headerRow->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *titleLabel = makePlainLabel(title, themeTextStyle(parent, TextStyle::titleSmall, 700), m_header);
    titleLabel->setObjectName(objectName + u"Title"_qs);
    // Lets clicks on the title go straight to the header button beneath; the subtitle and the
    // chevron do the same, which makes the whole row one click target.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(titleLabel);
    m_subtitle = makePlainLabel(
        QString(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), m_header);
    m_subtitle->setObjectName(objectName + u"Subtitle"_qs);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles, 1);
    m_chevron = new IconLabel(u"expand_more"_qs, 22, scheme.onSurfaceVariant, m_header);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    column->addWidget(m_header);

    m_body = new QWidget(content);
    m_body->setObjectName(objectName + u"Body"_qs);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(16, 4, 16, 16);
    m_bodyLayout->setSpacing(12);
    column->addWidget(m_body);

    auto *card = new FrontstageCard(content, this);
    card->setObjectName(objectName + u"Card"_qs);
    outer->addWidget(card);

    // The state changes before the callback runs, so the callback sees the card already switched.
    // Only a header click reports; a direct `setExpanded` call is silent.
    connect(m_header, &QToolButton::clicked, this, [this] {
        setExpanded(!m_expanded);
        if (m_onExpansionChanged)
            m_onExpansionChanged(m_expanded);
    });
    // Comes last because `setExpanded` uses the body and the chevron, which must exist by then.
    setExpanded(initiallyExpanded);
}

// Hides the body without destroying it, so its widgets keep their values while the card is
// collapsed. The chevron keeps its present colour and only changes shape.
void ProductFormExpansionCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_body->setVisible(expanded);
    m_chevron->setIcon(expanded ? u"keyboard_arrow_up"_qs : u"expand_more"_qs, m_chevron->iconColor());
}

// An empty subtitle is hidden, so it takes no line under the title.
void ProductFormExpansionCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString ProductFormExpansionCard::subtitle() const
{
    return m_subtitle->text();
}

void ProductFormExpansionCard::setOnExpansionChanged(std::function<void(bool)> onExpansionChanged)
{
    m_onExpansionChanged = std::move(onExpansionChanged);
}

ProductFormSwitchRow::ProductFormSwitchRow(const QString &objectName, const QString &title, const QString &subtitle,
                                           bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(objectName);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *titleLabel = makePlainLabel(title, themeTextStyle(parent, TextStyle::bodyLarge), this);
    titleLabel->setObjectName(objectName + u"Title"_qs);
    titleLabel->setWordWrap(true);
    titles->addWidget(titleLabel);
    m_subtitle = makePlainLabel(
        subtitle, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    m_subtitle->setObjectName(objectName + u"Subtitle"_qs);
    m_subtitle->setWordWrap(true);
    m_subtitle->setVisible(!subtitle.isEmpty());
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    m_switch = new QCheckBox(this);
    m_switch->setObjectName(objectName + u"Control"_qs);
    m_switch->setAccessibleName(title);
    m_switch->setChecked(value);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // Connected after the initial `setChecked`, so building the row with `value` true does not
    // call the callback.
    connect(m_switch, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_onChanged)
            m_onChanged(checked);
    });
}

// Shows a value decided elsewhere without reporting it as the user's choice. With the switch on,
// `setValue(false)` turns it off and the callback stays silent, whereas a click would call it with
// false.
void ProductFormSwitchRow::setValue(bool value)
{
    if (m_switch->isChecked() == value)
        return;
    // Blocks every signal of the switch until the function returns, so other listeners connected
    // to it miss this change as well.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(value);
}

void ProductFormSwitchRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// `context` only supplies the theme and does not become the parent: the box is returned without
// one, so the caller must add it to a layout or parent that will own it.
QWidget *makeProductFormInfoBox(const QString &objectName, const QString &title, const QString &text, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = new RoundedPanel(withOpacity(scheme.primaryContainer, 0.45), withOpacity(scheme.primary, 0.25), 8);
    box->setObjectName(objectName);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.primary, box), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // With an empty title no label is created at all, so a lookup of the "Title" name finds
    // nothing; the text label is always made.
    if (!title.isEmpty()) {
        QLabel *titleLabel = makePlainLabel(title, themeTextStyle(context, TextStyle::bodyMedium, 700), box);
        titleLabel->setObjectName(objectName + u"Title"_qs);
        titleLabel->setWordWrap(true);
        column->addWidget(titleLabel);
    }
    QLabel *textLabel = makePlainLabel(text, themeTextStyle(context, TextStyle::bodySmall), box);
    textLabel->setObjectName(objectName + u"Text"_qs);
    textLabel->setWordWrap(true);
    column->addWidget(textLabel);
    row->addLayout(column, 1);
    return box;
}

} // namespace porlu::features::seller

#include "moc_product_form_parts.cpp"
