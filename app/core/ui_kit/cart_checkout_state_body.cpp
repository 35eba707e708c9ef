/*
 * Nested layouts centre the panel: stretches above and below it share the spare height, and
 * stretches at its sides the spare width.
 */
#include "core/ui_kit/cart_checkout_state_body.h"

#include "core/ui_kit/frontstage_state_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace porlu::core {

CartCheckoutStateBody::CartCheckoutStateBody(FrontstageStatePanel *panel, qreal maxWidth, QWidget *parent)
    : QScrollArea(parent)
    , m_panel(panel)
    , m_maxWidth(maxWidth)
{
    setObjectName(u"cartCheckoutStateBody"_qs);
    setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the viewport; otherwise the stretches would have no spare room to
    // share.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"cartCheckoutStateBodyContent"_qs);
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    panel->setParent(content);
    panel->setMaximumWidth(qRound(maxWidth));
    // The panel's stretch of 100 against 1 and 1 gives it nearly all the width until its maximum;
    // the rest is split evenly.
    row->addWidget(panel, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

} // namespace porlu::core
