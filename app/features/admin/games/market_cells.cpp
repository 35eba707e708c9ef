/*
 * Turns optional record values into the short texts and chips used in table cells. Absent values
 * come out as a dash, so callers can pass optionals straight through without checking them first.
 */
#include "features/admin/games/market_cells.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/router/routes.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"


#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace porlu::features::admin {

namespace {

const QString kMarketDateFormat = u"yyyy-MM-dd HH:mm:ss"_qs;

} // namespace

// A value flagged as UTC is printed in UTC, so 10:00 UTC reads 10:00 on a machine in any zone; any
// other value is converted to the machine's local time.
QString marketsWireTime(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    const QDateTime at = value->toQDateTime();
    return (value->isUtc() ? at.toUTC() : at.toLocalTime()).toString(kMarketDateFormat);
}

// An absent text and a present but empty one look the same to the reader.
QString marketsOrDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : u"-"_qs;
}

QLabel *marketsChip(const std::pair<QString, QColor> &look, QWidget *parent)
{
    return makeMoneyFlowChip(look.first, look.second, parent);
}

} // namespace porlu::features::admin
