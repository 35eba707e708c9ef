/*
 * Builds a titled dialog from label and value pairs, with the lines in a scroll area above a fixed
 * close button. The constructor creates all widgets, and m_lines keeps the labels in order so that
 * lineTexts can read back what is shown. showMoneyFlowDetail creates the dialog on the heap, opens
 * it without blocking and leaves its deletion to Qt.
 */
#include "features/admin/finance/money_flow_detail_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

MoneyFlowDetailDialog::MoneyFlowDetailDialog(QWidget *context, const QString &objectName, const QString &title,
                                             const QList<MoneyFlowLine> &lines, const QString &closeText,
                                             const QString &closeAccessible)
    : QDialog(context)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(380);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    QLabel *heading = makePlainLabel(title, UIText::headingSmall(this), this);
    // Child names derive from the dialog's: "flow" gives "flowTitle" here and "flowClose" for the
    // button.
    heading->setObjectName(objectName + u"Title"_qs);
    outer->addWidget(heading);
    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroller);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const MoneyFlowLine &line : lines) {
        QLabel *label = makePlainLabel(line.label + line.value, UIText::bodyMedium(this), body);
        label->setWordWrap(true);
        // Lets a value be selected and copied with the mouse, though nothing here can be edited.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
        // The labels belong to body; the list only points at them.
        m_lines.append(label);
    }
    // Takes up the spare height, so a few lines stay together at the top instead of spreading out.
    column->addStretch(1);
    scroller->setWidget(body);
    outer->addWidget(scroller, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = makeTextButton(closeText, this);
    m_close->setObjectName(objectName + u"Close"_qs);
    m_close->setAccessibleName(closeAccessible);
    actions->addWidget(m_close);
    outer->addLayout(actions);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Wide enough for a hash or an address on one line and as tall as its lines: it opened a few lines high with
    // both scroll bars, the hash cut at its edge.
    fitDialogToContent(this, scroller);
}

QStringList MoneyFlowDetailDialog::lineTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_lines)
        texts.append(label->text());
    return texts;
}

MoneyFlowDetailDialog *showMoneyFlowDetail(QWidget *context, const QString &objectName, const QString &title,
                                           const QList<MoneyFlowLine> &lines, const QString &closeText,
                                           const QString &closeAccessible)
{
    auto *dialog = new MoneyFlowDetailDialog(context, objectName, title, lines, closeText, closeAccessible);
    // The dialog is deleted once closed, so the returned pointer is valid only until then. A
    // caller that keeps it longer needs a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and blocks input only to the parent window, so the caller's code
    // continues while the dialog is up.
    dialog->open();
    return dialog;
}

} // namespace porlu::features::admin

#include "moc_money_flow_detail_dialog.cpp"
