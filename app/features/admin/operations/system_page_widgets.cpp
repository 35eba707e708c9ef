/*
 * Builds the labels, bordered cards and scrolling columns that admin pages are put together from.
 * systemBoldText starts from systemText and changes the font alone, while systemCard hands back
 * both the panel and the layout to fill. A page wraps its finished column once with
 * systemScroller, then calls systemFollowWidth on the same widget when the width changes.
 */
#include "features/admin/operations/system_page_widgets.h"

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

using core::RoundedPanel;

QLabel *systemText(const QString &text, const core::TextStyleSpec &style, QWidget *parent, QColor colour)
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    if (colour.isValid())
        core::setTextColour(label, colour);
    return label;
}

// The other font attributes of bodyLarge stay; pixelSize replaces its size and must be above zero.
QLabel *systemBoldText(const QString &text, int pixelSize, QWidget *parent)
{
    QLabel *label = systemText(text, core::UIText::bodyLarge(parent), parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// A card of the operations pages: the theme's card colour, a thin border, rounded corners.
RoundedPanel *systemCard(const QString &name, QWidget *parent, QVBoxLayout **column, int margin)
{
    // column is written without a check, so it must not be null; the layout it receives belongs to
    // the card.
    auto *card =
        new RoundedPanel(core::UIColors::getCardColor(parent), core::UIColors::getBorderColor(parent), 12, parent);
    card->setObjectName(name);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(margin, margin, margin, margin);
    (*column)->setSpacing(12);
    return card;
}

// The scrolling column of the maintenance page and the settings form: 24 around from 1200 wide, else 16.
QScrollArea *systemScroller(QWidget *content, QWidget *parent)
{
    // QScrollArea takes ownership of content and expects its layout to be set before setWidget.
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// A width of 1200 gives 24 and 1199 gives 16; a null widget or one without a layout is passed
// over.
void systemFollowWidth(QWidget *content, int width)
{
    if (!content || !content->layout())
        return;
    const int margin = width >= 1200 ? 24 : 16;
    content->layout()->setContentsMargins(margin, margin, margin, margin);
}

} // namespace porlu::features::admin
