/*
 * Paints an on/off switch and turns a click into a request for the opposite position. The shown
 * position changes only through setOn(), which emits nothing, so an owner can copy its state into
 * the switch without setting off another request. Until the owner does so, a repeated click asks
 * for the same position again.
 */
#include "features/admin/operations/operations_switch.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/admin_support.h"
#include "porlu/api/model/maintenance_toggle_request.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace porlu::features::admin {

OperationsSwitch::OperationsSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The button is not checkable, so a click toggles nothing in the base class; m_on is the one
    // record of the position. Space on the focused switch arrives here too.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT switchRequested(!m_on); });
}

void OperationsSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize OperationsSwitch::sizeHint() const
{
    return {46, 26};
}

void OperationsSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted 46 by 26 the track is 42 by 18 with ends of radius 9, slimmer than the knob
    // that rides over it.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const QColor on = core::kitScheme(this).primary;
    const QColor off = core::kitIsDark(this) ? QColor(0x61, 0x61, 0x61) : QColor(0xBD, 0xBD, 0xBD);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? core::withOpacity(on, 0.5) : off);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob keeps 2 pixels clear of the edges: at 46 by 26 it is 22 across and starts at x = 2
    // when off and at 46 - 22 - 2 = 22 when on.
    const qreal knob = height() - 4;
    const qreal x = m_on ? width() - knob - 2 : 2;
    painter.setBrush(m_on ? on : QColor(0xFA, 0xFA, 0xFA));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
    // Drawn last and without a fill, so the focus ring leaves the track and knob visible.
    if (hasFocus()) {
        painter.setPen(QPen(core::withOpacity(on, 0.6), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0, height() / 2.0);
    }
}

} // namespace porlu::features::admin

#include "moc_operations_switch.cpp"
