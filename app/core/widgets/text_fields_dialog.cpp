/*
 * Builds a modal form from a list of field descriptions and lets it close as accepted only once
 * the validators pass. The constructor makes the widgets and files them by field key in maps,
 * which text, optionalText and submit then read. The confirm button leads to submit, which shows
 * the messages and calls the virtual submitValid when there are none. dialogAccepted turns the
 * closing of a dialog into an awaitable answer.
 */
#include "core/widgets/text_fields_dialog.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::core {

TextFieldsDialog::TextFieldsDialog(const QString &name, const QString &title, QList<DialogTextField> fields,
                                   const QString &confirm, QWidget *parent)
    : QDialog(parent)
    , m_fields(std::move(fields))
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(title);
    m_outer = new QVBoxLayout(this);
    auto *heading = makeTextLabel(title, this);
    heading->setObjectName(name + u"Title"_qs);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    m_outer->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    // At most 520 wide, at least 280, and 80 less than the parent in between: a parent of 400
    // gives 320, one of 300 gives 280.
    content->setMinimumWidth(qMin(520, parent ? qMax(280, parent->width() - 80) : 520));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(6);
    const QColor muted = kitScheme(this).onSurfaceVariant;
    // Reads the member, as the parameter was moved from. Keys must be unique: the maps keep only
    // the last widget of a repeated key.
    for (const DialogTextField &field : std::as_const(m_fields)) {
        auto *label = makeTextLabel(field.label, content);
        column->addWidget(label);
        if (field.multiline) {
            auto *edit = new PlainTextEditor(field.initial, content);
            edit->setObjectName(name + u"Field_"_qs + field.key);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 16);
            m_texts.insert(field.key, edit);
            column->addWidget(edit);
        } else {
            auto *edit = new QLineEdit(field.initial, content);
            edit->setObjectName(name + u"Field_"_qs + field.key);
            edit->setReadOnly(field.readOnly);
            // textEdited reports typing only, so the setText inside does not trigger it again.
            // setText also moves the cursor to the end, so the position is put back for typing in
            // the middle of a word.
            if (field.upperCase)
                QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
                    const int cursor = edit->cursorPosition();
                    edit->setText(text.toUpper());
                    edit->setCursorPosition(cursor);
                });
            m_lines.insert(field.key, edit);
            column->addWidget(edit);
        }
        if (!field.help.isEmpty()) {
            auto *help = makeTextLabel(field.help, content);
            setTextColour(help, muted);
            column->addWidget(help);
        }
        auto *error = makeTextLabel(content);
        error->setObjectName(name + u"Error_"_qs + field.key);
        setTextColour(error, kitScheme(this).error);
        // Hidden until submit has a message for this field.
        error->hide();
        m_errors.insert(field.key, error);
        column->addWidget(error);
        column->addSpacing(10);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    m_outer->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(name + u"CancelButton"_qs);
    m_confirm = makeFilledButton(confirm, this);
    m_confirm->setObjectName(name + u"ConfirmButton"_qs);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    m_outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Goes to submit and not to accept, so a failing field keeps the dialog open.
    connect(m_confirm, &QPushButton::clicked, this, &TextFieldsDialog::submit);
}

QString TextFieldsDialog::text(const QString &key) const
{
    // A key is looked up among the single-line fields first, then the multiline ones; an unknown
    // key gives a null string.
    if (QLineEdit *line = m_lines.value(key))
        return line->text();
    if (QPlainTextEdit *edit = m_texts.value(key))
        return edit->toPlainText();
    return QString();
}

std::optional<QString> TextFieldsDialog::optionalText(const QString &key) const
{
    const QString trimmed = text(key).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void TextFieldsDialog::submit()
{
    // The loop goes on after a failure, so all messages appear at once and those of corrected
    // fields disappear. A message counts as an error even when its text is empty.
    bool valid = true;
    for (const DialogTextField &field : std::as_const(m_fields)) {
        QLabel *error = m_errors.value(field.key);
        const std::optional<QString> message = field.validator ? field.validator(text(field.key)) : std::nullopt;
        error->setText(message.value_or(QString()));
        error->setVisible(message.has_value());
        valid = valid && !message;
    }
    if (valid)
        submitValid();
}

void TextFieldsDialog::submitValid()
{
    accept();
}

// Repeated calls keep their order: with heading, fields and buttons the first widget goes in at
// index 2, the next at index 3.
void TextFieldsDialog::addAboveButtons(QWidget *widget)
{
    // The buttons' row is the last item.
    m_outer->insertWidget(m_outer->count() - 1, widget);
}

// An ordinary function, not a coroutine: the dialog is already open when it returns, before the
// caller awaits the task. The signals are connected before open so that no closing is missed.
QCoro::Task<bool> dialogAccepted(QDialog *dialog)
{
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    return closed.value();
}

} // namespace porlu::core
