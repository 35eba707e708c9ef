/*
 * Builds the card frame, the loading body and the order summary of the buy-now page. The loading
 * body puts placeholder bars into the same card frame that purchaseSectionCard gives to other
 * content. The summary creates its amount labels once and empty, and setAmounts fills them, so it
 * shows no amounts before the first call. Each call also restyles the fee and replaces all warning
 * rows. The text getters read the labels back, so they return exactly what is on screen.
 */
#include "features/product/presentation/widgets/purchase_confirm_sections.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::product {

namespace {

constexpr int kSideInset = 16;

core::TextStyleSpec look(qreal size, std::optional<int> weight, QColor colour)
{
    core::TextStyleSpec style;
    style.size = size;
    style.weight = weight;
    style.colour = colour;
    return style;
}

// Hands the label back so that creating and naming it fit into one expression.
QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

} // namespace

// The side inset is part of the card, which is why the loading column below keeps left and right
// margins of 0; a column with side margins of its own would indent the cards twice.
QWidget *purchaseSectionCard(QWidget *content, const QString &objectName, QWidget *parent)
{
    auto *card = new core::FrontstageCard(content, parent);
    card->setObjectName(objectName);
    card->setMargin(QMargins(kSideInset, 0, kSideInset, 0));
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *buildPurchaseLoadingCards(QWidget *parent)
{
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"purchaseConfirmLoading"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(16);
    const int lineCounts[] = {2, 2, 3, 2, 3};
    for (const int lines : lineCounts) {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);
        // Title and bars are created without a parent; adding them to the layout installed on
        // content makes content their owner.
        auto *title = new core::SkeletonLoading(120, 18, 6);
        title->setBackdrop(scheme.surface);
        rows->addWidget(title, 0, Qt::AlignLeft);
        // A card of three lines gets right insets of 32, 80 and 32.
        for (int line = 0; line < lines; ++line) {
            // Every other line stops further short of the right edge.
            auto *bar = new core::SkeletonLoading(core::kInfinite, 12, 4, QMargins(0, 0, line % 2 ? 80 : 32, 0));
            bar->setBackdrop(scheme.surface);
            rows->addWidget(bar);
        }
        layout->addWidget(purchaseSectionCard(content, u"purchaseConfirmLoadingCard"_qs, column));
    }
    // The scroll area stretches the column to its viewport, so this stretch takes the spare height
    // and the cards keep theirs at the top.
    layout->addStretch(1);
    scroll->setWidget(column);
    return scroll;
}

PurchaseOrderSummary::PurchaseOrderSummary(QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    setObjectName(u"purchaseOrderSummary"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new core::IconLabel(u"receipt_long_outlined"_qs, 20, scheme.primary, this));
    header->addWidget(core::makePlainLabel(l.orderSummary(), look(16, 600, scheme.onSurface), this), 1);
    column->addLayout(header);

    // Rows appear in the order of the calls. The value label is made by the caller because it has
    // to be kept in a member for setAmounts, and the caption style is a parameter because the
    // total row is set larger and bolder than the others.
    const auto addRow = [this, column](const QString &caption, QLabel *value, const core::TextStyleSpec &captionLook) {
        auto *row = new QHBoxLayout;
        row->addWidget(core::makePlainLabel(caption, captionLook, this), 1);
        row->addWidget(value, 0, Qt::AlignRight);
        column->addLayout(row);
    };
    const core::TextStyleSpec rowLook = look(14, 400, core::withOpacity(scheme.onSurface, 0.7));
    m_subtotal = named(core::makePlainLabel(QString(), look(14, 500, scheme.onSurface), this), u"purchaseSubtotal"_qs);
    addRow(l.productPrice(), m_subtotal, rowLook);
    m_shippingFee =
        named(core::makePlainLabel(QString(), look(14, 500, scheme.onSurface), this), u"purchaseShippingFee"_qs);
    addRow(l.shippingFee(), m_shippingFee, rowLook);

    // This nested layout stays empty here and only holds the place between the fee row and the
    // divider, so setAmounts can add and remove warnings without touching the rest of the column.
    m_warnings = new QVBoxLayout;
    m_warnings->setContentsMargins(0, 0, 0, 0);
    m_warnings->setSpacing(6);
    column->addLayout(m_warnings);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    // The visible line is the background of a frame 1 pixel high; the frame's own border is
    // switched off.
    divider->setStyleSheet(
        u"QFrame { background: %1; border: none; }"_qs.arg(core::cssColor(core::withOpacity(scheme.outline, 0.2))));
    column->addWidget(divider);

    m_total = named(core::makePlainLabel(QString(), look(20, 700, scheme.primary), this), u"purchaseTotal"_qs);
    addRow(l.productImportStatTotal(), m_total, look(16, 700, scheme.onSurface));
}

// Can be called any number of times. The total is shown as given and not worked out from subtotal
// and fee, so the caller must pass amounts that belong together.
void PurchaseOrderSummary::setAmounts(const core::DecimalAmount &subtotal, const core::DecimalAmount &shippingFee,
                                      const core::DecimalAmount &total, const QList<QString> &warnings,
                                      const QString &subtotalCurrency)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    const QString usdt = u"USDT"_qs;
    const QString subtotalValue = core::PurchaseMoneyFormatter::value(subtotal);
    // A value text of 250 with the currency TWD reads "250 TWD"; with an empty currency the number
    // stands alone.
    m_subtotal->setText(subtotalCurrency.isEmpty() ? subtotalValue : subtotalValue + u' ' + subtotalCurrency);
    // Both branches set the style as well as the text, because the label is reused: after a change
    // from free to paid it would otherwise keep the free colour and the heavier weight.
    if (shippingFee.isZero()) {
        m_shippingFee->setText(l.free());
        // The theme always has a tertiary colour; the secondary one stands in should it ever be unset.
        const QColor freeColour = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
        applyTextStyle(m_shippingFee, look(14, 600, freeColour));
    } else {
        m_shippingFee->setText(core::PurchaseMoneyFormatter::amount(shippingFee, usdt));
        applyTextStyle(m_shippingFee, look(14, 500, scheme.onSurface));
    }
    m_total->setText(core::PurchaseMoneyFormatter::amount(total, usdt));

    // The list holds plain pointers to labels inside the rows deleted next, so it is emptied first
    // and never refers to a deleted label.
    m_warningLabels.clear();
    // Taking an item only detaches it from the layout, so the row widget and the item are deleted
    // separately; the row takes its icon and text label with it. Index 0 is right each time
    // because the remaining items move up, and null ends the loop.
    while (QLayoutItem *item = m_warnings->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &warning : warnings) {
        auto *row = new QWidget(this);
        row->setObjectName(u"purchasePreviewWarning"_qs);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new core::IconLabel(u"info_outline"_qs, 16, scheme.error, row), 0, Qt::AlignTop);
        QLabel *text = core::makePlainLabel(warning, look(13, 400, scheme.error), row);
        text->setWordWrap(true);
        text->setObjectName(u"purchasePreviewWarningText"_qs);
        line->addWidget(text, 1);
        m_warnings->addWidget(row);
        // Kept in the order of the given list, which is the order warningTexts returns.
        m_warningLabels.append(text);
    }
}

QString PurchaseOrderSummary::subtotalText() const
{
    return m_subtotal->text();
}

// For a fee of 0 this is the localized word for free, not a number.
QString PurchaseOrderSummary::shippingFeeText() const
{
    return m_shippingFee->text();
}

QString PurchaseOrderSummary::totalText() const
{
    return m_total->text();
}

QStringList PurchaseOrderSummary::warningTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_warningLabels)
        texts.append(label->text());
    return texts;
}

} // namespace porlu::features::product

#include "moc_purchase_confirm_sections.cpp"
