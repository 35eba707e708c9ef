/*
 * Builds the bar once and then redraws its content from one state value. The constructor creates
 * the widgets and wires the three callbacks; setState copies the state and writes it into the
 * widgets, so the bar decides nothing about the selection itself. User input goes out through the
 * callbacks, and a change shows only when the owner answers with setState. paintEvent draws the
 * background behind the widgets.
 */
#include "features/cart/presentation/widgets/cart_selection_bar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::cart {

// The callbacks are not kept as members: each lives in the lambda of its connection, and an empty
// one makes its control do nothing.
CartSelectionBar::CartSelectionBar(std::function<void()> onToggleAll, std::function<void()> onRemoveSelected,
                                   std::function<void()> onCheckoutSelected, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    // The label and button colours are taken from this scheme once, here, while paintEvent asks
    // for the scheme again on every paint.
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    setObjectName(u"cartSelectionBar"_qs);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto *inner = new QWidget(this);
    inner->setObjectName(u"cartSelectionCheckoutSummary"_qs);
    inner->setMaximumWidth(kMaxWidth);
    outer->addStretch(1);
    // The content takes about 100/102 of the width until it reaches kMaxWidth; beyond that the two
    // stretches share the rest and keep it centred.
    outer->addWidget(inner, 100);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *first = new QHBoxLayout;
    m_selectAll = new QCheckBox(l.cartSelectAll(), inner);
    m_selectAll->setObjectName(u"cartSelectAllCheckBox"_qs);
    // A click has already flipped the box by the time this runs, so the state last set is put back
    // first. With selectAll false, a click checks the box, this unchecks it, and it stays so until
    // setState brings true. setChecked does not emit clicked, so there is no loop.
    connect(m_selectAll, &QCheckBox::clicked, this, [this, onToggleAll] {
        m_selectAll->setChecked(m_state.selectAll);
        if (onToggleAll)
            onToggleAll();
    });
    first->addWidget(m_selectAll);
    first->addStretch(1);
    m_quantity = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant),
        inner);
    m_quantity->setObjectName(u"cartSelectedQuantityText"_qs);
    first->addWidget(m_quantity);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    m_caption = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt, scheme.onSurface), inner);
    m_caption->setObjectName(u"cartSelectedSubtotalCaption"_qs);
    second->addWidget(m_caption);
    second->addStretch(1);
    m_total = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::titleMedium, 700, scheme.onSurface), inner);
    m_total->setObjectName(u"cartSelectedSubtotal"_qs);
    second->addWidget(m_total);
    column->addLayout(second);

    m_guidance = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
        inner);
    m_guidance->setObjectName(u"cartSelectionGuidanceText"_qs);
    m_guidance->setWordWrap(true);
    column->addWidget(m_guidance);
    m_crossStore = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodySmall, 700, scheme.error), inner);
    m_crossStore->setObjectName(u"cartSelectionCrossStoreWarningText"_qs);
    m_crossStore->setWordWrap(true);
    column->addWidget(m_crossStore);

    m_precheck = new QWidget(inner);
    m_precheck->setObjectName(u"cartCheckoutPrecheckPanel"_qs);
    m_precheck->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this widget's object name, so the background does not spread to the icon
    // and label inside. Renaming the object means changing the selector too.
    m_precheck->setStyleSheet(u"QWidget#cartCheckoutPrecheckPanel { background: %1; border-radius: 8px; }"_qs.arg(
        core::cssColor(scheme.errorContainer)));
    auto *precheckRow = new QHBoxLayout(m_precheck);
    precheckRow->setContentsMargins(10, 8, 10, 8);
    precheckRow->addWidget(new core::IconLabel(u"error_outline"_qs, 18, scheme.onErrorContainer, m_precheck), 0,
                           Qt::AlignTop);
    m_precheckText = core::makePlainLabel(
        QString(), core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onErrorContainer),
        m_precheck);
    m_precheckText->setObjectName(u"cartCheckoutPrecheckText"_qs);
    m_precheckText->setWordWrap(true);
    precheckRow->addWidget(m_precheckText, 1);
    column->addWidget(m_precheck);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_remove = core::makeOutlinedButton(l.cartDeleteSelected(), inner, u"delete"_qs);
    m_remove->setObjectName(u"removeSelectedItemsButton"_qs);
    m_remove->setFixedHeight(44);
    core::setButtonTone(m_remove, core::ButtonTone::error);
    // Sets the icon again in the scheme's error colour, so it is drawn in that colour at size 18.
    m_remove->setIcon(core::kitIcon(u"delete"_qs, scheme.error, 18));
    connect(m_remove, &QPushButton::clicked, this, [onRemoveSelected] {
        if (onRemoveSelected)
            onRemoveSelected();
    });
    buttons->addWidget(m_remove, 1);
    m_checkout = core::makeFilledButton(l.cartCheckoutSelected(), inner, u"shopping_cart_checkout"_qs);
    m_checkout->setObjectName(u"checkoutSelectedItemsButton"_qs);
    m_checkout->setFixedHeight(44);
    connect(m_checkout, &QPushButton::clicked, this, [onCheckoutSelected] {
        if (onCheckoutSelected)
            onCheckoutSelected();
    });
    buttons->addWidget(m_checkout, 1);
    column->addLayout(buttons);
    // Must stay last: setState dereferences the member widgets, and those pointers have no value
    // until the lines above have run. It shows the default state, with nothing selected and both
    // warnings hidden.
    setState(m_state);
}

// Replaces the whole state, so callers pass every field and not only what changed. Setting the
// check box here does not call onToggleAll, since that hangs on clicked.
void CartSelectionBar::setState(const CartSelectionBarState &state)
{
    const auto &l = l10n::catalogue();
    m_state = state;
    m_selectAll->setChecked(state.selectAll);
    m_quantity->setText(l.cartSelectedQuantity(state.selectedQuantity));
    m_caption->setText(state.selectedCount == 0 ? l.cartNoItemsSelected() : l.cartSelectedItemsSubtotal());
    m_total->setText(state.selectedTotal);
    m_guidance->setText(state.guidance);
    // Presence decides visibility, not the text: an optional holding an empty string still shows
    // the label. A hidden label takes no room in the column. The pre-check panel below follows the
    // same rule.
    m_crossStore->setText(state.crossStoreWarning.value_or(QString()));
    m_crossStore->setVisible(state.crossStoreWarning.has_value());
    m_precheckText->setText(state.precheckText.value_or(QString()));
    m_precheck->setVisible(state.precheckText.has_value());
    m_remove->setEnabled(state.selectedCount > 0);
    // A cross-store warning blocks checkout but not deletion: with two items selected and a
    // warning, only the remove button is enabled. The pre-check text blocks neither.
    m_checkout->setEnabled(state.selectedCount > 0 && !state.crossStoreWarning);
}

// The top 6 pixels fade from transparent to a 12% shadow, and the surface fills everything from
// there down. The layout's top margin of 12 keeps the widgets clear of that band; the 6 in the
// gradient and in both rectangles must change together.
void CartSelectionBar::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    // The shadow above the bar, then its surface.
    QLinearGradient shade(0, 0, 0, 6);
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, core::withOpacity(scheme.shadow, 0.12));
    painter.fillRect(QRect(0, 0, width(), 6), shade);
    painter.fillRect(rect().adjusted(0, 6, 0, 0), scheme.surface);
}

} // namespace porlu::features::cart

#include "moc_cart_selection_bar.cpp"
