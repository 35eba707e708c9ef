/*
 * Wraps one child widget in a padded panel and paints a rounded, outlined background behind it.
 */
#include "features/wallet/presentation/widgets/frontstage_wallet_panel.h"

#include "core/ui_kit/kit_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::wallet {

FrontstageWalletPanel::FrontstageWalletPanel(QWidget *child, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_padding(padding)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    // A null child is allowed and leaves an empty panel; otherwise the layout makes the child this
    // widget's own.
    if (child)
        column->addWidget(child);
}

void FrontstageWalletPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const core::AppColorScheme &scheme = core::kitScheme(this);
    painter.setPen(QPen(core::withOpacity(scheme.outlineVariant, 0.45), 1));
    painter.setBrush(scheme.surfaceContainerLow);
    // The half-pixel inset centres the 1-pixel outline inside the widget, whose edge would
    // otherwise cut off half of it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace porlu::features::wallet

#include "moc_frontstage_wallet_panel.cpp"
