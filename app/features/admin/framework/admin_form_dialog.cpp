/*
 * Builds a modal dialog from a list of field configurations, checks what was entered and runs an
 * asynchronous submit action while the form stays on screen. The FormDialog constructor seeds
 * m_data from the initial values before build() makes one view per field, because the views read
 * their starting state from it and write edits back to it. save() validates the views, locks the
 * form and launches submit(), which hands a copy of m_data to the action. Success closes the
 * dialog; a failure unlocks it and, unless the action asked for silence, shows the reason at the
 * refused field and in a toast. showFormDialog() wraps this in a coroutine that ends once the
 * dialog is finished or destroyed.
 */
#include "features/admin/framework/admin_form_dialog.h"

#include "features/admin/framework/admin_dialogs.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// Compared with the width of the window behind the dialog, not with the dialog's own width.
constexpr int kFormNarrowWindow = 650;
constexpr int kFormWideWidth = 600;

// Plain UTF-16 pointers keep the table constexpr; QString::fromUtf16 converts them when they are
// used.
struct FormShippingCompanyRow {
    const char16_t *key;
    const char16_t *name;
    const char16_t *icon;
    const char16_t *feeLabel;
    const char16_t *feeHint;
};

// Row order is display order. The key identifies a company in the tick and fee maps and in the
// widgets' object names, so changing one detaches initial values stored under the old key. The
// hint is only a placeholder: a fee left untouched is submitted as empty text, not as 60.
constexpr FormShippingCompanyRow kFormShippingCompanies[] = {
    {u"HOME_DELIVERY", u"宅配到府", u"home", u"運費（100）", u"100"},
    {u"SEVEN_ELEVEN", u"7-ELEVEN", u"store", u"運費（60）", u"60"},
    {u"FAMILY_MART", u"全家便利商店", u"store", u"運費（60）", u"60"},
    {u"HILIFE", u"萊爾富", u"store", u"運費（60）", u"60"},
    {u"OK_MART", u"OK超商", u"store", u"運費（60）", u"60"},
};

// A shipping field keeps two entries in otherValues, told apart by suffix: a field keyed "ship"
// has its ticks under "ship_checkboxes" and its fee controllers under "ship_controllers". Callers
// must use the same suffixes in the initial values.
QString formCheckboxKey(const QString &key)
{
    return key + u"_checkboxes"_qs;
}

QString formControllerKey(const QString &key)
{
    return key + u"_controllers"_qs;
}

// A required field labelled "Price" reads "Price *".
QString formRequiredLabel(const FormFieldConfig &field)
{
    return field.isRequired ? field.label + u" *"_qs : field.label;
}

IconLabel *formRequiredStar(QWidget *parent)
{
    auto *star = new IconLabel(u"star"_qs, 16, kitScheme(parent).error, parent);
    star->setObjectName(u"formRequiredStar"_qs);
    return star;
}

// Covers the form while the submit action runs and takes every press, wheel turn and key.
class FormBusyOverlay : public QWidget
{
public:
    explicit FormBusyOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"formBusyOverlay"_qs);
        setFocusPolicy(Qt::StrongFocus);
        auto *column = new QVBoxLayout(this);
        column->addStretch(1);
        auto *spinner = new ProgressSpinner(36, 4, this);
        spinner->setColor(Qt::white);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        auto *text = makePlainLabel(l10n::catalogue().adminProcessing(), UIText::bodyMedium(this), this);
        text->setObjectName(u"formBusyText"_qs);
        setTextColour(text, Qt::white);
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Alpha 138 of 255 is about 54 % black, so the form stays visible but dimmed behind the
        // white spinner.
        painter.fillRect(rect(), QColor(0, 0, 0, 138));
    }
    // Input is stopped before QWidget::event sees it. Accepting the events keeps them from
    // travelling on to the parents, Tab cannot move the focus to a covered field, and an accepted
    // ShortcutOverride arrives as an ordinary key press instead of triggering a shortcut.
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: event->accept(); return true;
        default: return QWidget::event(event);
        }
    }
};

// Used when no submit action was given: it finishes at once without failing, so submit() treats
// the save as a success and closes the dialog.
QCoro::Task<> noFormSubmit()
{
    co_return;
}

} // namespace

// A drop-down of the form: the label, the leading icon, the box, the red star and its error line.
class FormDropdownView : public QWidget
{
public:
    FormDropdownView(const FormFieldConfig &field, const QVariant &value, QWidget *parent)
        : QWidget(parent)
        , m_validator(field.validator)
    {
        setObjectName(u"formDropdown_"_qs + field.key);
        const AppColorScheme &scheme = kitScheme(parent);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(
            makePlainLabel(formRequiredLabel(field),
                           themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this));
        auto *box = new RoundedPanel(withOpacity(scheme.onSurface, 0.04), scheme.outline, 8, this);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 6, 12, 6);
        row->addWidget(AppTextField::prefixIcon(FormDialog::fieldIcon(field.key), this));
        m_combo = new QComboBox(box);
        m_combo->setObjectName(u"formDropdownBox_"_qs + field.key);
        // A read-only drop-down is disabled outright, whereas read-only text fields stay enabled
        // and only refuse edits.
        m_combo->setEnabled(!field.readOnly);
        m_combo->setFrame(false);
        for (const FormMenuItem &item : field.items)
            m_combo->addItem(item.text, item.value);
        // Adding items to an empty QComboBox selects the first one by itself. Resetting to -1
        // leaves the box blank, so a missing value is not mistaken for the first item.
        m_combo->setCurrentIndex(-1);
        // The first item whose data equals the value wins: with items a, b, c and the value b the
        // index becomes 1. An invalid value skips the loop, and one that matches nothing leaves
        // the box blank.
        for (int at = 0; value.isValid() && at < m_combo->count(); ++at) {
            if (m_combo->itemData(at) == value) {
                m_combo->setCurrentIndex(at);
                break;
            }
        }
        row->addWidget(m_combo, 1);
        if (field.isRequired)
            row->addWidget(formRequiredStar(box));
        column->addWidget(box);
        m_error =
            makePlainLabel(QString(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.error), this);
        m_error->setObjectName(u"formDropdownError"_qs);
        m_error->hide();
        column->addWidget(m_error);
    }

    QComboBox *combo() const { return m_combo; }
    // An invalid QVariant means nothing is selected, which lets a validator tell that apart from a
    // chosen item whose data is empty.
    QVariant value() const { return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant(); }
    // A field without a validator passes. The result goes to showError() in both cases, so a
    // passing check also removes the line left by an earlier failure.
    bool validate()
    {
        const std::optional<QString> error = m_validator ? m_validator(value()) : std::nullopt;
        showError(error);
        return !error;
    }
    void showError(const std::optional<QString> &error)
    {
        m_error->setText(error.value_or(QString()));
        // A hidden label takes no room in the column, so the error line only adds height while
        // there is an error.
        m_error->setVisible(error.has_value());
    }

private:
    // Copied from the configuration, so the view does not depend on the FormFieldConfig it was
    // built from.
    std::function<std::optional<QString>(const QVariant &)> m_validator;
    QComboBox *m_combo;
    QLabel *m_error;
};

// The companies a product ships with, each ticked or not, with its fee while ticked.
class FormShippingCompaniesView : public QWidget
{
public:
    FormShippingCompaniesView(const FormFieldConfig &field, FormStateData &state, QWidget *parent)
        : QWidget(parent)
        , m_key(field.key)
        , m_data(state)
    {
        setObjectName(u"formShippingCompanies_"_qs + field.key);
        const AppColorScheme &scheme = kitScheme(parent);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(makePlainLabel(field.label, UIText::headingSmall(this), this));

        auto *note = new RoundedPanel(withOpacity(scheme.primary, 0.08), QColor(), 8, this);
        note->setObjectName(u"formShippingNote"_qs);
        auto *noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(12, 8, 12, 8);
        noteRow->addWidget(new IconLabel(u"info_outline"_qs, 18, scheme.primary, note));
        noteRow->addWidget(makePlainLabel(u"宅配到府"_qs, UIText::bodySmall(this), note), 1);
        column->addWidget(note);

        auto *box = new RoundedPanel(QColor(), scheme.outlineVariant, 8, this);
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 8, 12, 8);
        lines->setSpacing(8);
        // Both maps are copies, but the fee controllers in them are shared pointers, so the rows
        // below bind to the very controllers held in the form state.
        const FormCheckboxMap ticks = m_data.checkboxes(m_key);
        const FormControllerMap fees = m_data.feeControllers(m_key);
        for (const FormShippingCompanyRow &company : kFormShippingCompanies) {
            const QString key = QString::fromUtf16(company.key);
            auto *line = new QWidget(box);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto *tick = new QCheckBox(line);
            tick->setObjectName(u"formShippingCheck_"_qs + key);
            // Set before toggled is connected further down, so filling in the initial ticks does
            // not run toggle().
            tick->setChecked(ticks.value(key, false));
            row->addWidget(tick);
            row->addWidget(new IconLabel(QString::fromUtf16(company.icon), 20, scheme.onSurfaceVariant, line));
            row->addWidget(makePlainLabel(QString::fromUtf16(company.name), UIText::bodyMedium(this), line), 2);
            auto *feeBox = new QWidget(line);
            auto *feeColumn = new QVBoxLayout(feeBox);
            feeColumn->setContentsMargins(0, 0, 0, 0);
            feeColumn->setSpacing(2);
            feeColumn->addWidget(makePlainLabel(QString::fromUtf16(company.feeLabel), UIText::bodySmall(this), feeBox));
            auto *fee = new QLineEdit(feeBox);
            fee->setObjectName(u"formShippingFee_"_qs + key);
            fee->setPlaceholderText(QString::fromUtf16(company.feeHint));
            fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            const FormTextControllerPtr controller = fees.value(key);
            fee->setText(controller ? controller->text() : QString());
            fee->setEnabled(tick->isChecked());
            feeColumn->addWidget(fee);
            row->addWidget(feeBox, 1);
            lines->addWidget(line);
            m_ticks.insert(key, tick);
            m_fees.insert(key, fee);
            if (controller) {
                // Two-way binding without a loop. textEdited fires for typing only, not for
                // setText(), so a change coming from the controller is not sent back to it. The
                // comparison skips setText() when the box already holds the text, which would
                // otherwise throw the cursor to the end during typing. With fee as context the
                // second connection ends with the box, even if the controller lives on.
                connect(fee, &QLineEdit::textEdited, controller.get(), &FormTextController::setText);
                connect(controller.get(), &FormTextController::textChanged, fee, [fee](const QString &text) {
                    if (fee->text() != text)
                        fee->setText(text);
                });
            }
            connect(tick, &QCheckBox::toggled, this, [this, key](bool ticked) { toggle(key, ticked); });
        }
        column->addWidget(box);
    }

    // Null for a company that is not in the table, as with fee().
    QCheckBox *tick(const QString &company) const { return m_ticks.value(company); }
    QLineEdit *fee(const QString &company) const { return m_fees.value(company); }

private:
    void toggle(const QString &company, bool ticked)
    {
        // checkboxes() returns a copy taken out of a QVariant, so the changed map has to be
        // inserted again to reach the form state.
        FormCheckboxMap ticks = m_data.checkboxes(m_key);
        ticks.insert(company, ticked);
        m_data.otherValues.insert(formCheckboxKey(m_key), QVariant::fromValue(ticks));
        // Unticking discards the fee in both places. Clearing the box alone would leave the
        // controller holding, say, "60", because clear() does not emit textEdited. Ticking the
        // company again therefore starts from an empty fee.
        if (!ticked) {
            if (const FormTextControllerPtr controller = m_data.feeControllers(m_key).value(company))
                controller->setText(QString());
            m_fees.value(company)->clear();
        }
        m_fees.value(company)->setEnabled(ticked);
    }

    QString m_key;
    // Refers to the dialog's own state rather than a copy, so a toggle made here is part of what
    // the next submit() passes on.
    FormStateData &m_data;
    QHash<QString, QCheckBox *> m_ticks;
    QHash<QString, QLineEdit *> m_fees;
};

// Covers text fields only. An unknown key, or the key of a drop-down, gives the same empty string
// as a text field left blank.
QString FormStateData::get(const QString &key) const
{
    const FormTextControllerPtr controller = controllers.value(key);
    return controller ? controller->text() : QString();
}

// A missing entry, or one of another type, comes back as an empty map.
FormCheckboxMap FormStateData::checkboxes(const QString &key) const
{
    return otherValues.value(formCheckboxKey(key)).value<FormCheckboxMap>();
}

// The map is a copy but its controllers are shared: setting a text on one of them changes the live
// form.
FormControllerMap FormStateData::feeControllers(const QString &key) const
{
    return otherValues.value(formControllerKey(key)).value<FormControllerMap>();
}

// Keys in table order; the FormDialog constructor uses them to fill in companies the caller left
// out.
QStringList formShippingCompanyKeys()
{
    QStringList keys;
    for (const FormShippingCompanyRow &company : kFormShippingCompanies)
        keys.append(QString::fromUtf16(company.key));
    return keys;
}

// The checks run from top to bottom and the first match wins: "Shipping Location" gets
// local_shipping, not location_on. The title is lower-cased first, so the words compared here must
// be in lower case too.
QString FormDialog::groupIcon(const QString &title)
{
    const QString lower = title.toLower();
    if (lower.contains(u"基本資訊"_qs) || lower.contains(u"basic info"_qs))
        return u"info_outline"_qs;
    if (lower.contains(u"運送相關"_qs) || lower.contains(u"shipping"_qs))
        return u"local_shipping"_qs;
    if (lower.contains(u"位置資訊"_qs) || lower.contains(u"location"_qs))
        return u"location_on"_qs;
    if (lower.contains(u"sku資訊"_qs) || lower.contains(u"sku"_qs))
        return u"inventory"_qs;
    return u"category"_qs;
}

// Unlike the group titles, keys must match exactly, including case; an unlisted key gets the edit
// icon.
QString FormDialog::fieldIcon(const QString &key)
{
    static const QHash<QString, QString> icons = {
        {u"title"_qs, u"title"_qs},
        {u"description"_qs, u"description"_qs},
        {u"price"_qs, u"attach_money"_qs},
        {u"stock"_qs, u"inventory"_qs},
        {u"category"_qs, u"category"_qs},
        {u"status"_qs, u"info_outline"_qs},
        {u"brand"_qs, u"branding_watermark"_qs},
        {u"shippingFee"_qs, u"local_shipping"_qs},
        {u"shippingPreparationHours"_qs, u"schedule"_qs},
        {u"dailyShippingDeadline"_qs, u"access_time"_qs},
        {u"shippingDescription"_qs, u"description"_qs},
        {u"freeShippingThreshold"_qs, u"free_breakfast"_qs},
        {u"longitude"_qs, u"explore"_qs},
        {u"latitude"_qs, u"location_on"_qs},
        {u"skus"_qs, u"inventory"_qs},
    };
    return icons.value(key, u"edit"_qs);
}

// No value means that the key has no limit: "title" gives 100, "price" gives none. addField()
// passes the result on as the text field's maximum length.
std::optional<int> FormDialog::lengthLimit(const QString &key)
{
    static const QHash<QString, int> limits = {
        {u"title"_qs, 100}, {u"description"_qs, 1000}, {u"brand"_qs, 50}, {u"shippingDescription"_qs, 500},
        {u"skus"_qs, 1000},
    };
    const auto found = limits.constFind(key);
    return found == limits.cend() ? std::nullopt : std::optional<int>(*found);
}

// The fields, the submit action and the refusal rules are moved out of settings, so the body reads
// m_fields; the title and the initial values are still intact in settings and are read from there.
FormDialog::FormDialog(FormDialogSettings settings)
    : QDialog(settings.context)
    , m_fields(std::move(settings.fields))
    , m_onSubmit(std::move(settings.onSubmit))
    , m_refusalRules(std::move(settings.refusalRules))
    , m_context(settings.context)
{
    setObjectName(u"adminFormDialog"_qs);
    setWindowTitle(settings.title);
    setModal(true);
    for (const FormFieldConfig &field : std::as_const(m_fields)) {
        // Invalid when the caller gave no value for the key: a text field then starts empty and a
        // drop-down blank.
        const QVariant initial = settings.initialValues.value(field.key);
        switch (field.type) {
        case FieldType::text:
            // Callers pass texts; anything else is not taken as one.
            m_data.controllers.insert(field.key,
                                      std::make_shared<FormTextController>(
                                          initial.typeId() == QMetaType::QString ? initial.toString() : QString()));
            break;
        case FieldType::dropdown: m_data.otherValues.insert(field.key, initial); break;
        case FieldType::shippingCompanies: {
            // The caller may list just some of the companies. The missing ones are added as
            // unticked, while entries for companies outside the table stay in the map without
            // getting a row.
            FormCheckboxMap ticks = settings.initialValues.value(formCheckboxKey(field.key)).value<FormCheckboxMap>();
            for (const QString &company : formShippingCompanyKeys()) {
                if (!ticks.contains(company))
                    ticks.insert(company, false);
            }
            FormControllerMap fees =
                settings.initialValues.value(formControllerKey(field.key)).value<FormControllerMap>();
            // Controllers supplied by the caller are kept and shared, so what is typed in the
            // dialog reaches them directly. A missing or null one is replaced by a new empty
            // controller.
            for (const QString &company : formShippingCompanyKeys()) {
                if (!fees.value(company))
                    fees.insert(company, std::make_shared<FormTextController>());
            }
            m_data.otherValues.insert(formCheckboxKey(field.key), QVariant::fromValue(ticks));
            m_data.otherValues.insert(formControllerKey(field.key), QVariant::fromValue(fees));
            break;
        }
        }
    }
    // Has to come after the loop: addField() dereferences the text controllers without a null
    // check, and the shipping view reads its two maps while it is being built.
    build(settings.title);
}

FormDialog::~FormDialog() = default;

// Stacks the title, the toast room, the scrolling fields and the buttons, then fixes the size of
// the content area from the window behind it. Along the way m_order records what is shown from top
// to bottom, group headers as "#" plus their title and fields by key.
void FormDialog::build(const QString &titleText)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconLabel(u"edit"_qs, 24, scheme.primary, this));
    auto *title = makePlainLabel(titleText, UIText::headingSmall(this), this);
    title->setObjectName(u"formDialogTitle"_qs);
    titleRow->addWidget(title, 1);
    outer->addLayout(titleRow);
    // Empty and hidden until showToastRoom() opens it for a toast.
    m_toastRoom = new QWidget(this);
    m_toastRoom->setObjectName(u"formDialogToastRoom"_qs);
    m_toastRoom->setFixedHeight(0);
    m_toastRoom->hide();
    outer->addWidget(m_toastRoom);

    // Parent of both the scroll area and the busy overlay, so the overlay covers the fields but
    // not the title or the buttons.
    m_content = new QWidget(this);
    m_content->setObjectName(u"formDialogContent"_qs);
    auto *contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    m_scroller = new QScrollArea(m_content);
    m_scroller->setObjectName(u"formDialogScroller"_qs);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields sit on the dialog's own background.
    m_scroller->setStyleSheet(u"QScrollArea { background: transparent; }"_qs);
    m_scroller->viewport()->setAutoFillBackground(false);
    auto *form = new QWidget(m_scroller);
    form->setObjectName(u"formDialogFields"_qs);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(0);

    // Groups in the order of their first fields; untitled fields form one group too.
    QList<std::optional<QString>> groups;
    // An empty title counts as no title. With fields titled A, none, B, A the groups are A, none,
    // B, and the fourth field moves up beside the first.
    for (const FormFieldConfig &field : std::as_const(m_fields)) {
        const std::optional<QString> group =
            field.groupTitle.value_or(QString()).isEmpty() ? std::nullopt : field.groupTitle;
        if (!groups.contains(group))
            groups.append(group);
    }
    for (const std::optional<QString> &group : std::as_const(groups)) {
        if (group) {
            auto *header = new QWidget(form);
            header->setObjectName(u"formGroupHeader"_qs);
            auto *row = new QHBoxLayout(header);
            row->setContentsMargins(0, 8, 0, 12);
            row->setSpacing(8);
            auto *icon = new IconLabel(groupIcon(*group), 20, scheme.primary, header);
            icon->setObjectName(u"formGroupIcon"_qs);
            row->addWidget(icon);
            QFont font = header->font();
            font.setPixelSize(16);
            font.setBold(true);
            auto *text = core::makeTextLabel(*group, header);
            text->setObjectName(u"formGroupTitle"_qs);
            text->setTextFormat(Qt::PlainText);
            text->setFont(font);
            setTextColour(text, scheme.primary);
            row->addWidget(text, 1);
            column->addWidget(header);
            m_order.append(u"#"_qs + *group);
        }
        // The title is normalised exactly as in the loop that collected the groups; if the two
        // differed, a field could match no group and never be added.
        for (const FormFieldConfig &field : std::as_const(m_fields)) {
            const std::optional<QString> own =
                field.groupTitle.value_or(QString()).isEmpty() ? std::nullopt : field.groupTitle;
            if (own == group)
                addField(field, form, column);
        }
        // The untitled group gets neither a header nor a divider.
        if (group) {
            auto *divider = new QFrame(form);
            divider->setObjectName(u"formGroupDivider"_qs);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            core::setOutlineRule(divider);
            column->addWidget(divider);
            column->addSpacing(16);
        }
    }
    // Takes up the spare height, so a short form keeps its fields at the top.
    column->addStretch(1);
    m_scroller->setWidget(form);
    // setWidget fills the widget's background; the fields sit on the dialog's.
    form->setAutoFillBackground(false);
    contentColumn->addWidget(m_scroller);
    // Not part of any layout, since it must lie over the scroll area; resizeEvent() and setBusy()
    // set its geometry by hand.
    m_overlay = new FormBusyOverlay(m_content);
    m_overlay->hide();
    outer->addWidget(m_content, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    const auto &l = l10n::catalogue();
    m_cancel = makeTextButton(l.adminCancel(), this, u"cancel"_qs);
    m_cancel->setObjectName(u"formDialogCancel"_qs);
    m_save = makeFilledButton(l.save(), this, u"save"_qs);
    m_save->setObjectName(u"formDialogSave"_qs);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text
    // field would then press one of them.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &FormDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &FormDialog::save);

    QWidget *window = m_context ? m_context->window() : nullptr;
    const QSize area = window ? window->size() : QSize(1280, 800);
    // A window 500 wide gives a content width of 468 and one 260 wide stops at the minimum of 240;
    // from 650 upwards the width is 600. Without a context widget a window of 1280 by 800 is
    // assumed.
    const int width = area.width() < kFormNarrowWindow ? qMax(240, area.width() - 32) : kFormWideWidth;
    // 70 % of the window's height but at least 200: 800 gives 560, 250 gives 200. The value is
    // kept because showToastRoom() subtracts from it and later restores it.
    m_contentHeight = qMax(200, qRound(area.height() * 0.7));
    m_content->setFixedSize(width, m_contentHeight);
}

void FormDialog::showToastRoom()
{
    // The dialog keeps its height: the fields give the toast's room and its spacing, and scroll a little more.
    const int spacing = layout() ? layout()->spacing() : 0;
    // With a full height of 560, spacing 16 and a toast 48 high, the content shrinks to 560 - 64 =
    // 496; a height of 0 brings back 560. It does not go below 120. The QPointer covers a callback
    // that arrives after the content is gone.
    holdRoomForToast(this, m_toastRoom,
                     [content = QPointer<QWidget>(m_content), full = m_contentHeight, spacing](int height) {
                         if (content)
                             content->setFixedHeight(qMax(120, full - (height > 0 ? height + spacing : 0)));
                     });
}

// Makes the view for one field, ties its edits to m_data and registers it under its key. Keys must
// be unique: a second field with the same key would replace the first view in m_views, and
// validateAll() would no longer reach it.
void FormDialog::addField(const FormFieldConfig &field, QWidget *parent, QVBoxLayout *column)
{
    QWidget *view = nullptr;
    switch (field.type) {
    case FieldType::text: {
        AppTextField::Options options;
        options.label = formRequiredLabel(field);
        options.hint = field.hint;
        options.prefixIcon = AppTextField::prefixIcon(fieldIcon(field.key), parent);
        if (field.isRequired)
            options.suffixIcon = formRequiredStar(parent);
        options.maxLines = field.key == u"description"_qs ? 4 : 1;
        options.maxLength = lengthLimit(field.key);
        options.obscureText = field.obscureText;
        // The validator takes a QVariant while the text field passes a QString, hence the wrapper.
        // It is set only for a real validator, because calling an empty std::function throws.
        if (field.validator) {
            options.validator = [validator = field.validator](const QString &text) {
                return validator(QVariant(text));
            };
        }
        const FormTextControllerPtr controller = m_data.controllers.value(field.key);
        // Capturing the shared pointer keeps the controller alive as long as the field can report
        // a change.
        options.onChanged = [controller](const QString &text) { controller->setText(text); };
        auto *text = new AppTextField(std::move(options), parent);
        text->setObjectName(u"formText_"_qs + field.key);
        text->setText(controller->text());
        // The text field edits through either a line edit or a text edit, so both are checked.
        // Read-only fields are still validated and submitted.
        if (field.readOnly) {
            if (text->lineEdit())
                text->lineEdit()->setReadOnly(true);
            if (text->textEdit())
                text->textEdit()->setReadOnly(true);
        }
        view = text;
        break;
    }
    case FieldType::dropdown: {
        auto *dropdown = new FormDropdownView(field, m_data.otherValues.value(field.key), parent);
        // activated fires for a choice made by the user and not for setCurrentIndex(), so only
        // real choices overwrite the stored value.
        connect(dropdown->combo(), &QComboBox::activated, this,
                [this, key = field.key, dropdown] { m_data.otherValues.insert(key, dropdown->value()); });
        view = dropdown;
        break;
    }
    case FieldType::shippingCompanies: view = new FormShippingCompaniesView(field, m_data, parent); break;
    }
    m_views.insert(field.key, view);
    m_order.append(field.key);
    column->addWidget(view);
    column->addSpacing(16);
}

// A dynamic_cast of null is null, so an unknown key and a field of another type both give null;
// the lookups below behave the same way.
AppTextField *FormDialog::textField(const QString &key) const
{
    return dynamic_cast<AppTextField *>(m_views.value(key));
}

QComboBox *FormDialog::dropdown(const QString &key) const
{
    auto *view = dynamic_cast<FormDropdownView *>(m_views.value(key));
    return view ? view->combo() : nullptr;
}

QCheckBox *FormDialog::companyCheckBox(const QString &fieldKey, const QString &company) const
{
    auto *view = dynamic_cast<FormShippingCompaniesView *>(m_views.value(fieldKey));
    return view ? view->tick(company) : nullptr;
}

QLineEdit *FormDialog::companyFeeEdit(const QString &fieldKey, const QString &company) const
{
    auto *view = dynamic_cast<FormShippingCompaniesView *>(m_views.value(fieldKey));
    return view ? view->fee(company) : nullptr;
}

// The overlay sits outside the layouts and has to be fitted to the content here; the check covers
// a resize that comes before the overlay exists.
void FormDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(m_content->rect());
}

// Closing the window through its frame also arrives here, since QDialog's close handling calls
// reject(). A successful submit uses accept() and so gets past the busy check.
void FormDialog::reject()
{
    // Cancel is disabled while the submit action runs; Escape is the same.
    if (m_busy)
        return;
    QDialog::reject();
}

// Checks the whole list instead of stopping at the first failure, so all errors appear at once.
// Shipping fields have no check and count as valid. The view brought into sight is the first
// refused one in the order of m_fields.
bool FormDialog::validateAll()
{
    bool valid = true;
    QWidget *firstRefused = nullptr;
    for (const FormFieldConfig &field : std::as_const(m_fields)) {
        QWidget *view = m_views.value(field.key);
        bool fieldValid = true;
        if (auto *text = dynamic_cast<AppTextField *>(view))
            fieldValid = text->validate();
        else if (auto *dropdown = dynamic_cast<FormDropdownView *>(view))
            fieldValid = dropdown->validate();
        if (!fieldValid && !firstRefused)
            firstRefused = view;
        valid = fieldValid && valid;
    }
    if (firstRefused)
        showFieldSoon(firstRefused);
    return valid;
}

// The timer has the view as its context, so the raw pointer is not used after the view is
// destroyed.
void FormDialog::showFieldSoon(QWidget *view)
{
    // Once the errors just shown are laid out: the field and the line under it scrolled into view, its editor
    // focused.
    QTimer::singleShot(0, view, [this, scroller = QPointer<QScrollArea>(m_scroller), view] {
        if (!scroller)
            return;
        // The dialog's layout is settled before the form's, because the outer one decides how much
        // room the form gets. Scrolling with stale geometry could miss an error line that has just
        // appeared.
        if (layout())
            layout()->activate();
        if (QWidget *form = scroller->widget(); form && form->layout())
            form->layout()->activate();
        // The vertical margin of 16 leaves some space around the field. A drop-down is only
        // scrolled into view; the focus step below applies to text fields.
        scroller->ensureWidgetVisible(view, 0, 16);
        if (auto *text = dynamic_cast<AppTextField *>(view)) {
            if (QWidget *editor = text->lineEdit() ? static_cast<QWidget *>(text->lineEdit()) : text->textEdit())
                editor->setFocus();
        }
    });
}

void FormDialog::save()
{
    if (m_busy)
        return;
    if (!validateAll()) {
        AppToast::error(this, l10n::catalogue().adminCheckFormErrors());
        showToastRoom();
        return;
    }
    // Must precede the launch: a submit() that fails without waiting may already have called
    // setBusy(false) by the time launch() returns, and locking afterwards would leave the form
    // stuck.
    setBusy(true);
    m_actions.launch(submit(), u"FormDialog.save"_qs);
}

// Locks or unlocks the whole dialog: m_busy stops save() and reject(), the buttons are disabled
// and the overlay shields the fields.
void FormDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    // Fitted again because opening the toast room changes the content's height while the dialog
    // keeps its size, so no resize event of the dialog needs to follow.
    m_overlay->setGeometry(m_content->rect());
    m_overlay->setVisible(busy);
    if (busy) {
        m_overlay->raise();
        // Takes the keyboard away from the field being edited; otherwise typing would still change
        // it underneath the overlay.
        m_overlay->setFocus();
    }
}

QCoro::Task<> FormDialog::submit()
{
    // The action and the values travel by value: the action may outlive this dialog.
    const FormSubmit action = m_onSubmit;
    // The maps are copied but the text controllers in them are shared pointers, so the copy keeps
    // the controllers alive for the action rather than freezing their texts.
    const FormStateData data = m_data;
    // Made before the await: g++ 12 destroys a conditional's temporary inside a co_await twice.
    QCoro::Task<> work = action ? action(data) : noFormSubmit();
    // attempt() turns an exception from the action into a failed Outcome, so the refusal can be
    // handled below instead of leaving the coroutine.
    const Outcome<void> outcome = co_await m_actions.guard(attempt(std::move(work)));
    // Here the dialog still lives; a dialog closed meanwhile (its page went) takes the answer quietly.
    if (!isVisible())
        co_return;
    // The form stays locked on success, as accept() closes it straight away.
    if (outcome) {
        accept();
        co_return;
    }
    // Unlocked before any message, so the refused field can take the focus and the user can
    // correct it and save again.
    setBusy(false);
    // With this failure the action asks for the form to stay open and nothing more: no field error
    // and no toast.
    if (outcome.failureAs<FormStayOpen>())
        co_return;
    // The result is not needed, since the toast appears whether or not a field could be marked.
    showRefusalAtField(outcome.failure());
    const auto &l = l10n::catalogue();
    // Words specific to the failure take precedence; otherwise the general failure text is filled
    // with the outcome's own description.
    const std::optional<QString> pageWords = refusalMessage(outcome.failure());
    const QString message = pageWords ? *pageWords : l.adminOperationFailed(outcome.describe(l.pleaseTryAgainLater()));
    AppToast::error(this, message, AppToast::dismissAction(this, l.adminClose()));
    showToastRoom();
}

// Returns true only if the reason was put on a text field or a drop-down. A failure that no rule
// ties to a field, a key without a view and a shipping field all give false.
bool FormDialog::showRefusalAtField(const std::exception_ptr &failure)
{
    const std::optional<QString> key = refusedField(failure, m_refusalRules);
    QWidget *view = key ? m_views.value(*key) : nullptr;
    if (!view)
        return false;
    const QString reason = refusalReason(failure);
    if (auto *text = dynamic_cast<AppTextField *>(view)) {
        text->showError(reason);
        if (QWidget *editor = text->lineEdit() ? static_cast<QWidget *>(text->lineEdit()) : text->textEdit())
            editor->setFocus();
    } else if (auto *dropdown = dynamic_cast<FormDropdownView *>(view)) {
        dropdown->showError(reason);
    } else {
        return false;
    }
    showFieldSoon(view);
    return true;
}

// Ends when the dialog is gone and does not tell the caller whether the form was saved, because
// the completer's value is dropped. The dialog deletes itself on closing, so nobody has to own the
// pointer.
QCoro::Task<> showFormDialog(FormDialogSettings settings)
{
    auto *dialog = new FormDialog(std::move(settings));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed]() mutable { closed.complete(true); });
    // Covers a dialog destroyed along with its parent without ever finishing; the caller would
    // otherwise wait forever.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once, unlike exec(), so the coroutine waits on the completer without a
    // nested event loop.
    dialog->open();
    co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_admin_form_dialog.cpp"
