/*
 * Builds a tinted panel with an icon and one wrapped line that gives the price and currency a
 * product had in its source file, found by its position in the list.
 */
#include "features/product_import/presentation/narrow/mobile_helpers.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>

namespace porlu::features::product_import {

QWidget *buildExchangeRateHint(QWidget *context, const QString &currencyWire, int position,
                               const OriginalPrices &prices)
{
    const auto original = prices.constFind(position);
    // Callers must be ready for nullptr and skip the widget then. The currency test is an exact
    // match with the upper-case code.
    if (currencyWire == u"USDT" || original == prices.cend())
        return nullptr;
    const core::AppColorScheme &scheme = core::kitScheme(context);
    // The panel is made without a parent, so whoever receives it must place or delete it.
    // `context` only supplies colours and text style.
    auto *box = new core::RoundedPanel(scheme.primaryContainer, QColor(), 8);
    box->setObjectName(u"mobileExchangeRateHint"_qs);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(u"info_outline"_qs, 18, scheme.onPrimaryContainer, box), 0, Qt::AlignTop);
    // Two fixed decimals: 1234.5 reads 1234.50.
    QLabel *text = core::makePlainLabel(l10n::catalogue().productImportExchangeRatePreviewHint(
                                            QString::number(original->price, 'f', 2), original->currencyIso),
                                        core::UIText::bodySmall(context), box);
    text->setObjectName(u"mobileExchangeRateHintText"_qs);
    text->setWordWrap(true);
    core::setTextColour(text, scheme.onPrimaryContainer);
    row->addWidget(text, 1);
    return box;
}

} // namespace porlu::features::product_import
