#include "features/admin/orders/dispute_display.h"

#include "core/ui_kit/plain_text.h"

#include <QLabel>

namespace porlu::features::admin {

bool disputeAnswered(const api::Dispute &dispute)
{
    return dispute.sellerReply && !dispute.sellerReply->isEmpty();
}

QLabel *disputePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace porlu::features::admin
