#include "features/community_partner/presentation/centre_form_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::community_partner {

CentreFormDialog::CentreFormDialog(const QString &name, const QString &title, QList<CentreField> fields,
                                   const QString &confirm, QWidget *parent)
    : QDialog(parent)
    , m_fields(std::move(fields))
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    auto *heading = core::makeTextLabel(title, this);
    heading->setObjectName(name + u"Title"_qs);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    outer->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setMinimumWidth(qMin(520, parent ? qMax(280, parent->width() - 80) : 520));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(6);
    const QColor muted = core::kitScheme(this).onSurfaceVariant;
    for (const CentreField &field : std::as_const(m_fields)) {
        auto *label = core::makeTextLabel(field.label, content);
        column->addWidget(label);
        if (field.multiline) {
            auto *edit = new core::PlainTextEditor(field.initial, content);
            edit->setObjectName(name + u"Field_"_qs + field.key);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 16);
            m_texts.insert(field.key, edit);
            column->addWidget(edit);
        } else {
            auto *edit = new QLineEdit(field.initial, content);
            edit->setObjectName(name + u"Field_"_qs + field.key);
            m_lines.insert(field.key, edit);
            column->addWidget(edit);
        }
        if (!field.help.isEmpty()) {
            auto *help = core::makeTextLabel(field.help, content);
            help->setStyleSheet(u"color: %1;"_qs.arg(core::cssColor(muted)));
            column->addWidget(help);
        }
        auto *error = core::makeTextLabel(content);
        error->setObjectName(name + u"Error_"_qs + field.key);
        error->setStyleSheet(u"color: %1;"_qs.arg(core::cssColor(core::kitScheme(this).error)));
        error->hide();
        m_errors.insert(field.key, error);
        column->addWidget(error);
        column->addSpacing(10);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = core::makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(name + u"CancelButton"_qs);
    m_confirm = core::makeFilledButton(confirm, this);
    m_confirm->setObjectName(name + u"ConfirmButton"_qs);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &CentreFormDialog::submit);
}

QString CentreFormDialog::text(const QString &key) const
{
    if (QLineEdit *line = m_lines.value(key))
        return line->text();
    if (QPlainTextEdit *edit = m_texts.value(key))
        return edit->toPlainText();
    return QString();
}

std::optional<QString> CentreFormDialog::optionalText(const QString &key) const
{
    const QString trimmed = text(key).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void CentreFormDialog::submit()
{
    bool valid = true;
    for (const CentreField &field : std::as_const(m_fields)) {
        QLabel *error = m_errors.value(field.key);
        const std::optional<QString> message = field.validator ? field.validator(text(field.key)) : std::nullopt;
        error->setText(message.value_or(QString()));
        error->setVisible(message.has_value());
        valid = valid && !message;
    }
    if (valid)
        accept();
}

std::optional<qint64> centreReadInteger(const QString &text)
{
    QString trimmed = text.trimmed();
    bool negative = false;
    if (trimmed.startsWith(u'+') || trimmed.startsWith(u'-')) {
        negative = trimmed.startsWith(u'-');
        trimmed = trimmed.mid(1);
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    int base = 10;
    if (trimmed.startsWith(u"0x"_qs, Qt::CaseInsensitive)) {
        base = 16;
        trimmed = trimmed.mid(2);
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    for (QChar c : std::as_const(trimmed)) {
        if (base == 10 ? !c.isDigit() || c.unicode() > '9' : !QStringView(u"0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = trimmed.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    constexpr qulonglong kMax = qulonglong(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > kMax + 1)
            return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<QString> centreRequiredGroupId(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"請輸入 Telegram Group ID"_qs;
    if (!centreReadInteger(text))
        return u"請輸入有效整數"_qs;
    return std::nullopt;
}

} // namespace porlu::features::community_partner

#include "core/async/completer.h"
#include "core/ui_kit/plain_text.h"

namespace porlu::features::community_partner {

QCoro::Task<bool> centreDialogAccepted(CentreFormDialog *dialog)
{
    core::Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    return closed.value();
}

} // namespace porlu::features::community_partner
