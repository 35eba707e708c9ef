/*
 * Draws one ledger row as a framed card, and its type as a coloured badge that also serves on its
 * own in table cells. The texts for amounts, times and remarks come from the static helpers of
 * SlotBetRecordsState, so a card and a table row word the same record alike.
 */
#include "features/admin/games/slot_bet_record_card.h"

#include "features/admin/games/slot_bet_records_state.h"

#include "core/ui_kit/kit_widgets.h"

#include <QBoxLayout>
#include <QColor>
#include <QFrame>
#include <QLabel>

namespace porlu::features::admin {

namespace {

constexpr QRgb kSlotBetCardOrange = 0xFFFF9800;
constexpr QRgb kSlotBetCardGreen = 0xFF4CAF50;
constexpr QRgb kSlotBetCardGrey = 0xFF9E9E9E;

QColor slotBetCardTypeColour(const QString &type)
{
    if (type == SlotBetRecordsState::kSlotBet)
        return QColor(kSlotBetCardOrange);
    if (type == SlotBetRecordsState::kSlotWin)
        return QColor(kSlotBetCardGreen);
    return QColor(kSlotBetCardGrey);
}

// Plain text is forced because QLabel otherwise guesses the format, and a remark that looks like
// HTML would be rendered as markup instead of shown as written.
QLabel *slotBetCardLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QLabel *makeSlotBetTypeBadge(const QString &type, QWidget *parent)
{
    // The badge shows the type exactly as it came, so an unfamiliar type is still readable, in
    // grey.
    QLabel *badge = slotBetCardLabel(type, parent);
    badge->setObjectName(u"slotBetTypeBadge"_qs);
    const QColor colour = slotBetCardTypeColour(type);
    QColor fill = colour;
    fill.setAlphaF(0.15F);
    // The fill must be written with its alpha: orange at 0.15 becomes #26ff9800. A plain name()
    // would drop the alpha and paint the text on a background of its own colour.
    badge->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 12px; padding: 3px 10px; "
                         "font-weight: 600; }"_qs.arg(colour.name(), fill.name(QColor::HexArgb)));
    // Maximum width keeps the badge at the size of its text instead of stretching with the layout.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

QFrame *makeSlotBetRecordCard(const api::Transaction &row, QWidget *parent)
{
    const auto amountText = &SlotBetRecordsState::amountText;
    auto *card = new QFrame(parent);
    card->setObjectName(u"slotBetCard_"_qs + QString::number(row.id));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    QLabel *id = slotBetCardLabel(u"ID: "_qs + QString::number(row.id), card);
    QFont bold = id->font();
    bold.setBold(true);
    id->setFont(bold);
    // The stretch of 1 gives the ID the spare width, which pushes the badge to the right edge.
    head->addWidget(id, 1);
    head->addWidget(makeSlotBetTypeBadge(row.type.wireText(), card));
    column->addLayout(head);
    column->addWidget(slotBetCardLabel(u"用戶ID: "_qs + QString::number(row.userId), card));
    QLabel *amounts =
        slotBetCardLabel(u"金額: "_qs + amountText(row.amount) + u"  交易前: "_qs + amountText(row.beforeAmount)
                             + u"  交易後: "_qs + amountText(row.afterAmount),
                         card);
    amounts->setWordWrap(true);
    column->addWidget(amounts);
    column->addWidget(slotBetCardLabel(u"時間: "_qs + SlotBetRecordsState::timeText(row.createdAt), card));
    // A row with neither remark nor description gets no note line at all, where the table shows a
    // dash.
    const QString remark = SlotBetRecordsState::remarkOf(row);
    if (!remark.isEmpty()) {
        QLabel *note = slotBetCardLabel(u"備註: "_qs + remark, card);
        note->setObjectName(u"slotBetCardRemark"_qs);
        note->setWordWrap(true);
        // At most two lines.
        note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(note);
    }
    return card;
}

} // namespace porlu::features::admin
