/*
 * Free functions that turn specs, numbers and times into widgets and display text. The cards are
 * built from lists matched by position, and the caller keeps weak pointers to them, so later
 * values can be written in place without building the row again. The text helpers keep no state:
 * an amount is first turned into fixed-point text and then grouped, and a time is formatted as UTC
 * or local depending on how it arrived.
 */
#include "features/admin/finance/wallet_display.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

QList<QWidget *> walletsStatCards(const QList<WalletsStatSpec> &specs, const QStringList &values, const QString &prefix,
                                  QList<QPointer<AdminStatCard>> &kept, QWidget *parent)
{
    const bool dark = core::kitIsDark(parent);
    // Emptied first, so that `kept` lines up with `specs` index for index when the row is built
    // again.
    kept.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const WalletsStatSpec &spec = specs[at];
        // `value(at)` gives an empty string past the end, so a short `values` list leaves the
        // later cards blank.
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, values.value(at),
                                       spec.color, dark, parent);
        card->setObjectName(prefix + spec.name);
        kept.append(card);
        cards.append(card);
    }
    return cards;
}

// Stops at the shorter list, and skips a card that has been destroyed, since its QPointer is then
// null.
void walletsShowStatValues(const QList<QPointer<AdminStatCard>> &cards, const QStringList &values)
{
    for (int at = 0; at < cards.size() && at < values.size(); ++at) {
        if (cards[at])
            cards[at]->setValue(values[at]);
    }
}

QString walletsGroupedFixed(const core::DecimalAmount &value, int decimals)
{
    const QString fixed = AdminNumberText::fixed(value, decimals);
    // A value that is not finite has no digits to group.
    if (!value.isFinite())
        return fixed;
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = point < 0 ? fixed : fixed.left(point);
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    // The sign is off by now; with it, "-123456" would become "-,123,456". Commas go in from the
    // right: "1234567" gets one at 4, then at 1, giving "1,234,567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (negative ? u"-"_qs : QString()) + whole + (point < 0 ? QString() : fixed.mid(point));
}

// A time as the server wrote it: UTC stays UTC, anything else is local; empty for none.
QString walletsWireDateText(const std::optional<api::WireDateTime> &value, const QString &pattern)
{
    if (!value)
        return QString();
    const QDateTime at = value->toQDateTime();
    return (value->isUtc() ? at.toUTC() : at.toLocalTime()).toString(pattern);
}

const QString kStakeDateTimeFormat = u"yyyy-MM-dd HH:mm:ss"_qs;

QLabel *stakeTextLabel(const QString &text, QColor color, bool bold, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // An invalid colour keeps the label's default.
    if (color.isValid())
        core::setTextColour(label, color);
    if (bold)
        core::setFontLook(label, 0, 700);
    return label;
}

} // namespace porlu::features::admin
