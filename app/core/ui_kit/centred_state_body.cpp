/*
 * Builds its whole layout in the constructor: equal stretches around the panel centre it, and
 * content taller than the viewport scrolls.
 */
#include "core/ui_kit/centred_state_body.h"

#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace porlu::core {

CentredStateBody::CentredStateBody(FrontstageStatePanel *panel, double maxWidth, const QString &objectName,
                                   QWidget *parent)
    : QScrollArea(parent)
    , m_panel(panel)
{
    setObjectName(objectName);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Worked out once, here; a later change of the list padding is not followed.
    column->setContentsMargins(frontstageListPadding(parent, 24, 24, 24));
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    panel->setMaximumWidth(static_cast<int>(maxWidth));
    // Adding the row to the column below makes the panel a child of the content, so the scroll
    // area ends up owning it.
    row->addWidget(panel, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    setWidget(content);
    // The page behind shows through: a state panel does not change the colour of the page it sits on.
    viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns this fill on for the widget it is given.
    content->setAutoFillBackground(false);
}

} // namespace porlu::core
