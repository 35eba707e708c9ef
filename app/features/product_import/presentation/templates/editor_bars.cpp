/*
 * Builds the two strips of the template editor: a title bar for renaming and for the validate,
 * test, save and discard actions, and a status bar. State flows in through setState and user
 * actions flow out through the Actions callbacks, so a click changes no state here until the page
 * calls setState again. The title bar remembers only whether a rename is running, which it needs
 * to tell the start of one from a refresh. Both bars draw their edge outline in paintEvent, in a
 * pixel row that the layout margins leave free.
 */
#include "features/product_import/presentation/templates/editor_bars.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>

namespace porlu::features::product_import {

namespace {

// A round dot of one colour (the unsaved mark and the title bar's accent).
class EditorDot : public QWidget
{
public:
    EditorDot(QColor colour, int size, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        // A bare QWidget has no size hint, so without a fixed size the layout could squeeze or
        // stretch the dot.
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// Returns an empty label for the caller to fill. The size is overridden after the theme style is
// read, so the status texts stay at 11 whatever labelSmall holds.
QLabel *editorStatusLabel(const QString &objectName, QWidget *parent, std::optional<int> weight = std::nullopt)
{
    core::TextStyleSpec style = core::themeTextStyle(parent, core::TextStyle::labelSmall, weight);
    style.size = 11;
    QLabel *label = core::makePlainLabel(QString(), style, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

EditorTitleBar::EditorTitleBar(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"templateEditorTitleBar"_qs);
    setFixedHeight(40);
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    auto *row = new QHBoxLayout(this);
    // The free pixel at the bottom is for the outline that paintEvent draws across the full width.
    row->setContentsMargins(0, 0, 8, 1);
    row->setSpacing(4);

    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(u"templateEditorFileTab"_qs);
    auto *left = new QHBoxLayout(m_leftPanel);
    left->setContentsMargins(12, 0, 12, 0);
    left->setSpacing(8);
    left->addWidget(new core::IconLabel(u"code"_qs, 16, scheme.primary, m_leftPanel));

    // Two pages share this place: the name button, added first and so shown at the start, and the
    // rename field. The stack's size hint covers both, so a short name does not make the panel
    // narrower than the field needs.
    m_nameArea = new QStackedWidget(m_leftPanel);
    m_nameButton = new QToolButton(m_nameArea);
    m_nameButton->setObjectName(u"templateEditorFileNameButton"_qs);
    m_nameButton->setAutoRaise(true);
    m_nameButton->setCursor(Qt::PointingHandCursor);
    m_nameButton->setAccessibleName(l.templateEditorEditFileName());
    auto *nameRow = new QHBoxLayout(m_nameButton);
    // The button is as wide as what it holds: a tool button's own size knows nothing of its layout.
    nameRow->setSizeConstraint(QLayout::SetMinimumSize);
    nameRow->setContentsMargins(4, 0, 4, 0);
    nameRow->setSpacing(6);
    m_unsavedDot = new EditorDot(scheme.error, 8, m_nameButton);
    m_unsavedDot->setObjectName(u"templateEditorUnsavedDot"_qs);
    nameRow->addWidget(m_unsavedDot);
    m_fileName =
        core::makePlainLabel(QString(), core::themeTextStyle(this, core::TextStyle::bodyMedium, 500), m_nameButton);
    m_fileName->setObjectName(u"templateEditorFileName"_qs);
    m_fileName->setTextFormat(Qt::PlainText);
    // The label and the icon lie on top of the button, so they let the mouse through and a click
    // on either reaches the button.
    m_fileName->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(m_fileName);
    auto *editIcon = new core::IconLabel(u"edit"_qs, 14, scheme.onSurfaceVariant, m_nameButton);
    editIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(editIcon);
    connect(m_nameButton, &QToolButton::clicked, this, [this] {
        if (m_actions.startNameEditing)
            m_actions.startNameEditing();
    });
    m_nameArea->addWidget(m_nameButton);

    m_field = new QLineEdit(m_nameArea);
    m_field->setObjectName(u"templateEditorFileNameField"_qs);
    m_field->setAccessibleName(l.templateEditorEditFileName());
    m_field->setFixedWidth(200);
    // Enter emits returnPressed and then editingFinished, while losing the focus emits only
    // editingFinished. If the first call makes the page end the rename through setState, the
    // second finds m_editingName false and the name is applied once.
    const auto apply = [this] {
        if (m_editingName && m_actions.applyFileName)
            m_actions.applyFileName();
    };
    connect(m_field, &QLineEdit::returnPressed, this, apply);
    connect(m_field, &QLineEdit::editingFinished, this, apply);
    m_nameArea->addWidget(m_field);
    m_nameArea->setFixedHeight(32);
    left->addWidget(m_nameArea);
    left->addWidget(new EditorDot(scheme.primary, 6, m_leftPanel));
    row->addWidget(m_leftPanel);
    row->addStretch(1);

    m_validate = addAction(row, u"templateEditorValidateButton"_qs, u"check_circle_outline"_qs, scheme.onSurfaceVariant,
                           l.templateEditorValidateTemplate(), m_actions.validate);
    m_validating = new core::ProgressSpinner(16, 2, this);
    m_validating->setObjectName(u"templateEditorValidatingSpinner"_qs);
    m_validating->setColor(scheme.primary);
    m_validating->hide();
    // The spinner takes the button's index and so lands just before it. setState shows one of the
    // two at a time, and the stretch to their left absorbs the difference in width, so the other
    // buttons stay put.
    row->insertWidget(row->indexOf(m_validate), m_validating);
    addAction(row, u"templateEditorTestButton"_qs, u"play_arrow"_qs, scheme.onSurfaceVariant,
              l.templateEditorTestTemplate(), m_actions.test);
    addAction(row, u"templateEditorSaveButton"_qs, u"save"_qs, scheme.primary, l.templateEditorSaveTemplate(),
              m_actions.save);
    addAction(row, u"templateEditorDiscardButton"_qs, u"close"_qs, scheme.onSurfaceVariant,
              l.templateEditorDiscardEditing(), m_actions.discard);
}

// The button shows only an icon, so the label serves as both tooltip and accessible name. The
// click handler keeps its own copy of the action; a later change to m_actions would not reach it.
QToolButton *EditorTitleBar::addAction(QHBoxLayout *row, const QString &objectName, const QString &icon, QColor colour,
                                       const QString &label, std::function<void()> action)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(core::kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(core::plainToolTip(label));
    button->setAccessibleName(label);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    row->addWidget(button);
    return button;
}

// Only the label receives fileName. The rename field is not filled here, so its text must be set
// through fileNameField() before the call that starts a rename, because selectAll works on what
// the field holds then.
void EditorTitleBar::setState(const QString &fileName, bool editingName, bool unsaved, bool validating)
{
    m_fileName->setText(fileName);
    m_unsavedDot->setVisible(unsaved);
    // True only on the change into rename mode, so it must be computed before m_editingName is
    // overwritten. Later calls during the same rename leave the cursor alone; otherwise a refresh
    // while typing would select everything and the next key would replace it.
    const bool startsEditing = editingName && !m_editingName;
    // Set before the page switch: hiding the focused field can emit editingFinished, and the apply
    // handler must already see false when a rename ends.
    m_editingName = editingName;
    m_nameArea->setCurrentWidget(editingName ? static_cast<QWidget *>(m_field) : m_nameButton);
    if (startsEditing) {
        m_field->setFocus();
        m_field->selectAll();
    }
    m_validate->setEnabled(!validating);
    m_validate->setVisible(!validating);
    m_validating->setVisible(validating);
}

void EditorTitleBar::paintEvent(QPaintEvent *)
{
    const auto &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.fillRect(m_leftPanel->geometry(), scheme.surface);
    // right() is left + width - 1, so the line covers the panel's last pixel column: a panel 240
    // wide at x 0 has it at 239.
    painter.fillRect(QRect(m_leftPanel->geometry().right(), 0, 1, height()), scheme.outlineVariant);
    painter.fillRect(QRect(0, height() - 1, width(), 1), scheme.outlineVariant);
}

EditorStatusBar::EditorStatusBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"templateEditorStatusBar"_qs);
    setFixedHeight(24);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 1, 12, 0);
    row->setSpacing(6);
    m_icon = new core::IconLabel(u"check"_qs, 12, core::kitScheme(this).primary, this);
    m_icon->setObjectName(u"templateEditorStatusIcon"_qs);
    row->addWidget(m_icon);
    m_status = editorStatusLabel(u"templateEditorStatusText"_qs, this);
    row->addWidget(m_status);
    row->addSpacing(10);
    m_line = editorStatusLabel(u"templateEditorLineCount"_qs, this);
    row->addWidget(m_line);
    row->addSpacing(6);
    m_column = editorStatusLabel(u"templateEditorColumn"_qs, this);
    row->addWidget(m_column);
    row->addSpacing(6);
    m_characters = editorStatusLabel(u"templateEditorCharCount"_qs, this);
    row->addWidget(m_characters);
    row->addStretch(1);
    QLabel *language = editorStatusLabel(u"templateEditorLanguage"_qs, this, 500);
    language->setText(u"Krel"_qs);
    row->addWidget(language);
}

// An error outranks a name, so a named template with an error shows the error. The optional itself
// is tested, not its text, so an empty message still counts as an error.
void EditorStatusBar::setState(TemplateCodeStats stats, bool hasName, const std::optional<QString> &validationError)
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    if (validationError) {
        m_icon->setIcon(u"error"_qs, scheme.error);
        m_status->setText(l.templateEditorStatusError());
        core::setTextColour(m_status, scheme.error);
    } else if (hasName) {
        m_icon->setIcon(u"check"_qs, scheme.primary);
        m_status->setText(l.templateEditorStatusReady());
        core::setTextColour(m_status, scheme.primary);
    }
    // With neither an error nor a name no branch above ran, and the icon and text still hold the
    // previous state, so they are hidden.
    m_icon->setVisible(validationError || hasName);
    m_status->setVisible(validationError || hasName);
    m_line->setText(u"Ln "_qs + QString::number(stats.lines));
    m_column->setText(u"Col "_qs + QString::number(stats.column));
    m_characters->setText(l.templateEditorCharCountCompact(stats.characters));
}

void EditorStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), core::kitScheme(this).outlineVariant);
}

} // namespace porlu::features::product_import

#include "moc_editor_bars.cpp"
