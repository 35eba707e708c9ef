/*
 * Builds a word-wrapping label that shows its text literally, so markup in an issue's strings
 * appears as typed.
 */
#include "features/admin/orders/customer_issue_display.h"

#include "core/ui_kit/plain_text.h"

#include <QLabel>

namespace porlu::features::admin {

QLabel *issuePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace porlu::features::admin
