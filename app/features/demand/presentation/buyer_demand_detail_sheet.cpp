/*
 * Builds two sheets: one shows a buyer's demand with its progress, offers and timeline, the other
 * collects a reason why an offer does not fit. The free functions derive progress, labels,
 * timeline rows and offer picks from the response alone, and rebuild() turns them into widgets.
 * Reporting a mismatch runs from a button through reportMissing() to a coroutine that opens the
 * second sheet, sends its request and, if a fresh demand comes back, stores it and calls rebuild()
 * again. The busy flag spans the sending and survives a rebuild, so the report buttons stay
 * disabled until the reply is handled.
 */
#include "features/demand/presentation/buyer_demand_detail_sheet.h"

#include "core/async/attempt.h"
#include "core/demand/domain/demand_labels.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/demand_support.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::demand {

using namespace core;
using namespace core::demand;

namespace {

// Prefers the demand's own status and uses the buyer-facing one when that is absent. The status
// heading in rebuild() chooses in the opposite order, so the heading and the progress index can
// rest on different fields.
QString progressStatusText(const api::DemandDetailResponse &demand)
{
    if (demand.status)
        return demand.status->wireText();
    return wireTextOf(demand.buyerFacingStatus);
}

// Returns a row without a parent; the caller must add it to a layout, which then takes it over
// together with the widgets in it.
QWidget *buyerSheetFlow(const QList<QWidget *> &widgets, int spacing = 6)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row, spacing, spacing, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        flow->addWidget(w);
    return row;
}

// The card comes back without a parent, for the caller to place in a layout. Without a tint it
// keeps its default background.
FrontstageCard *buyerSheetCard(QWidget *content, const QString &objectName, std::optional<QColor> tint = {})
{
    auto *card = new FrontstageCard(content);
    card->setObjectName(objectName);
    card->setMargin(QMargins(0, 0, 0, 10));
    card->setPadding(QMargins(14, 14, 14, 14));
    if (tint)
        card->setBackgroundColor(*tint);
    return card;
}

} // namespace

// Maps the status to a position from 0 to 4 in the list of steps in rebuild(), so the two must
// stay in the same order. A text not listed here falls back on the offers: with none the result is
// 1, with one or more it is 2. An unknown status therefore never shows as just submitted.
int buyerProgressIndex(const api::DemandDetailResponse &demand)
{
    const QString text = progressStatusText(demand);
    if (text == u"OPEN")
        return 0;
    if (text == u"SOURCING")
        return 1;
    if (text == u"HAS_OFFERS" || text == u"BUYER_DECISION_PENDING")
        return 2;
    if (text == u"BUYER_SELECTED_OFFER")
        return 3;
    if (text == u"MATCHED")
        return 4;
    return demand.offers.isEmpty() ? 1 : 2;
}

// The first source that applies wins: a set update time, then the expected first response, then
// the presence of offers, and the status last. A demand that is OPEN with one offer and no dates
// thus gets the text about selecting an offer, not the one promising an update within two hours.
QString buyerNextUpdateLabel(const api::DemandDetailResponse &demand)
{
    const auto &l = l10n::catalogue();
    if (demand.nextUpdateAt)
        return l.demandNextUpdateAt(dateTime(demand.nextUpdateAt));
    if (demand.expectedFirstResponseAt)
        return l.demandExpectedFirstUpdateAt(dateTime(demand.expectedFirstResponseAt));
    if (!demand.offers.isEmpty())
        return l.demandBuyerCanSelectOffer();
    const QString text = progressStatusText(demand);
    if (text == u"OPEN" || text == u"SOURCING")
        return l.demandFirstUpdateWithinTwoHours();
    return l.demandWaitingProgressUpdate();
}

// Appends rows in a fixed order of kinds: creation, sourcing, offers, missing requirements,
// selection, match, then history. Nothing sorts them by time, so a history entry older than the
// match still follows it. The creation row is unconditional, so the list is never empty. A row's
// time may be unset, and rebuild() then leaves the time out.
QList<TimelineEvent> timelineEvents(const api::DemandDetailResponse &demand)
{
    const auto &l = l10n::catalogue();
    QList<TimelineEvent> events;
    QString created;
    // The search keyword comes first if it has text, then the title, then a general text. The last
    // one stands in only for an absent title, not for an empty one.
    if (demand.sourceSearchKeyword && !demand.sourceSearchKeyword->isEmpty())
        created = l.demandTimelineSourceSearch(*demand.sourceSearchKeyword);
    else
        created = demand.title.value_or(l.demandTimelineReceived());
    events.append({l.demandTimelineCreated(), created, demand.createdAt, u"add_task"_qs});
    // Index 0 means the demand is merely submitted, so it gets no sourcing row. The description is
    // the present next-update text, so it changes as the demand moves on.
    if (buyerProgressIndex(demand) > 0)
        events.append({l.demandTimelineSourcing(), buyerNextUpdateLabel(demand),
                       demand.lastStatusChangedAt ? demand.lastStatusChangedAt : demand.updatedAt,
                       u"manage_search"_qs});
    // The row carries the time of the first offer in the list and falls back to the demand's last
    // update if that offer has none.
    if (!demand.offers.isEmpty())
        events.append({l.demandTimelineOfferCount(demand.offers.size()), l.demandTimelineOfferDescription(),
                       demand.offers.first().createdAt ? demand.offers.first().createdAt : demand.updatedAt,
                       u"inventory_2"_qs});
    for (const auto &requirement : demand.missingRequirements) {
        QString description = missingRequirementLabel(wireTextOf(requirement.missingRequirementType));
        // Trimming serves just to detect blank text; what is appended after the dot is the text as
        // it was entered.
        if (requirement.missingRequirementText && !requirement.missingRequirementText->trimmed().isEmpty())
            description += u" · "_qs + *requirement.missingRequirementText;
        events.append({requirement.appliesToAllOffers.value_or(false) ? l.demandTimelineAllOffersMissing()
                                                                      : l.demandTimelineOfferMissing(),
                       description, requirement.createdAt, u"flag"_qs});
    }
    if (demand.selectedOfferId)
        events.append({l.demandTimelineOfferSelected(),
                       l.demandTimelineOfferSelectedDescription(*demand.selectedOfferId), demand.updatedAt,
                       u"task_alt"_qs});
    // An order takes precedence over a product. If there is no order id, the condition has already
    // ensured a product id, so the 0 in value_or() is never shown.
    if (demand.matchedProductId || demand.matchedOrderId)
        events.append({l.demandTimelinePurchasableCreated(),
                       demand.matchedOrderId ? l.demandTimelineOrderCreated(*demand.matchedOrderId)
                                             : l.demandTimelineProductLinked(demand.matchedProductId.value_or(0)),
                       demand.updatedAt, u"shopping_bag"_qs});
    for (const auto &entry : demand.history) {
        QString description;
        if (entry.buyerMessage && !entry.buyerMessage->trimmed().isEmpty())
            description = *entry.buyerMessage;
        else
            description = entry.internalNote.value_or(QString());
        events.append({statusLabel(wireTextOf(entry.newStatus)), description, entry.createdAt, u"history"_qs});
    }
    return events;
}

// Returns the index of the lowest comparable total. Offers without a total are skipped, and the
// strict comparison keeps the earlier one on a tie: totals of none, 120, 95 and 95 give index 2.
// If no offer has a total the result is 0, so a list that is not empty always yields an index.
std::optional<qsizetype> cheapestOffer(const QList<api::DemandOfferResponse> &offers)
{
    std::optional<qsizetype> best;
    double bestAmount = 0;
    for (qsizetype i = 0; i < offers.size(); ++i) {
        const auto amount = api::demand::comparableTotal(offers[i]);
        if (!amount)
            continue;
        if (!best || amount->toDouble() < bestAmount) {
            best = i;
            bestAmount = amount->toDouble();
        }
    }
    if (!best && !offers.isEmpty())
        best = 0;
    return best;
}

// Takes the first offer in list order that has a delivery text; the texts are not compared with
// each other. The result is empty if no offer has one, and callers may read the text of the offer
// it returns.
std::optional<qsizetype> fastestOffer(const QList<api::DemandOfferResponse> &offers)
{
    for (qsizetype i = 0; i < offers.size(); ++i)
        if (hasText(offers[i].estimatedDeliveryTime))
            return i;
    return std::nullopt;
}

// Tries three rules in turn: the first offer with a recommendation label, then the highest score,
// then the cheapest offer. A label beats any score. Among scores of none, 70, 85 and 85 the result
// is index 2, since a later equal score does not replace an earlier one. It is empty only for an
// empty list.
std::optional<qsizetype> recommendedOffer(const QList<api::DemandOfferResponse> &offers)
{
    if (offers.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < offers.size(); ++i)
        if (hasText(offers[i].recommendationLabel))
            return i;
    std::optional<qsizetype> best;
    // Offers without a score never become best, so reading the score at *best is valid whenever
    // best is set.
    for (qsizetype i = 0; i < offers.size(); ++i)
        if (offers[i].recommendationScore
            && (!best || *offers[i].recommendationScore > *offers[*best].recommendationScore))
            best = i;
    return best ? best : cheapestOffer(offers);
}

// The order of this list is the order of the chips, and refresh() pairs chip i with entry i. The
// second value is the severity preselected when that reason is chosen. The list is built once, on
// the first call, and the reference stays valid afterwards.
const QList<MissingRequirementOption> &missingRequirementOptions()
{
    static const QList<MissingRequirementOption> options{
        {MissingType::PRICE_TOO_HIGH, MissingSeverity::MEDIUM},
        {MissingType::DELIVERY_TOO_SLOW, MissingSeverity::HIGH},
        {MissingType::WRONG_VERSION, MissingSeverity::HIGH},
        {MissingType::WRONG_SIZE, MissingSeverity::MEDIUM},
        {MissingType::WRONG_COLOR, MissingSeverity::MEDIUM},
        {MissingType::MISSING_WARRANTY, MissingSeverity::HIGH},
        {MissingType::MISSING_COMPATIBILITY, MissingSeverity::HIGH},
        {MissingType::MISSING_PROOF, MissingSeverity::MEDIUM},
        {MissingType::QUALITY_TOO_LOW, MissingSeverity::HIGH},
        {MissingType::NOT_MATCHING_USE_CASE, MissingSeverity::HIGH},
        {MissingType::OTHER, MissingSeverity::MEDIUM},
    };
    return options;
}

// Builds the form without a chosen reason. With allOffers set, the title and subtitle speak of all
// offers and any offer passed in plays no part in the request.
MissingRequirementSheet::MissingRequirementSheet(std::optional<api::DemandOfferResponse> offer, bool allOffers,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_offer(std::move(offer))
    , m_allOffers(allOffers)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"missingRequirementSheet"_qs);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(u"#missingRequirementSheet { background: %1; border-top-left-radius: 16px; "
                  "border-top-right-radius: 16px; }"_qs.arg(cssColor(scheme.surface)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    QLabel *title = demandText(allOffers ? l.demandAllOffersMissingAction() : l.demandWhereMismatchTitle(), this,
                               int(TextStyle::titleLarge), QFont::Bold);
    title->setObjectName(u"missingSheetTitle"_qs);
    column->addWidget(title);
    QString subtitle = l.demandMissingSheetDescription();
    // Reads m_offer because the parameter was moved from in the initialiser list. An absent offer
    // and an offer without a title both give the general label.
    if (!allOffers)
        subtitle = m_offer ? m_offer->candidateProductTitle.value_or(l.demandCandidateOfferLabel())
                           : l.demandCandidateOfferLabel();
    QLabel *subtitleLabel =
        demandText(subtitle, this, int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant);
    subtitleLabel->setObjectName(u"missingSheetSubtitle"_qs);
    column->addWidget(subtitleLabel);
    QList<QWidget *> chips;
    for (const auto &option : missingRequirementOptions()) {
        QPushButton *chip = makeDemandChoiceChip(missingRequirementLabel(option.type.wireText()), this);
        chip->setObjectName(u"missingOption_"_qs + option.type.wireText());
        chip->setCheckable(true);
        // The lambda captures its own copy, so a click does not depend on the loop variable.
        const MissingType type = option.type;
        connect(chip, &QPushButton::clicked, this, [this, type] { chooseOption(type); });
        m_optionButtons.append(chip);
        chips.append(chip);
    }
    column->addWidget(buyerSheetFlow(chips));

    // The severity and note controls share one container so that refresh() can show or hide them
    // together.
    m_details = new QWidget;
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    // Keep this order the same as the one in refresh(), which finds the button to check by its
    // position.
    const QList<std::pair<MissingSeverity, QString>> severities{
        {MissingSeverity::LOW, l.securityLevelLow()},
        {MissingSeverity::MEDIUM, l.demandSeverityMedium()},
        {MissingSeverity::HIGH, l.demandSeverityHigh()},
        {MissingSeverity::BLOCKING, l.demandSeverityBlocking()}};
    for (const auto &[severity, label] : severities) {
        QPushButton *segment = makeDemandChoiceChip(label, this);
        segment->setObjectName(u"missingSeverity_"_qs + severity.wireText());
        segment->setCheckable(true);
        // The severity is a binding into a local list that is gone by the time of a click, so the
        // lambda needs a copy.
        const MissingSeverity value = severity;
        connect(segment, &QPushButton::clicked, this, [this, value] { setSeverity(value); });
        m_severityButtons.append(segment);
        segments->addWidget(segment, 1);
    }
    details->addLayout(segments);
    m_noteLabel = demandText(QString(), this, int(TextStyle::labelMedium));
    m_noteLabel->setObjectName(u"missingRequirementNoteLabel"_qs);
    details->addWidget(m_noteLabel);
    m_note = new core::PlainTextEditor;
    m_note->setObjectName(u"missingRequirementNote"_qs);
    // Tab moves the focus on to the next control instead of entering a tab character in the note.
    m_note->setTabChangesFocus(true);
    const int line = m_note->fontMetrics().lineSpacing();
    // The editor can take between two and four lines, with 16 pixels added: a line spacing of 20
    // gives a height from 56 to 96.
    m_note->setMinimumHeight(line * 2 + 16);
    m_note->setMaximumHeight(line * 4 + 16);
    details->addWidget(m_note);
    column->addWidget(m_details);

    m_submit = makeFilledButton(l.demandSubmitFeedback(), this, u"send"_qs);
    m_submit->setObjectName(u"missingRequirementSubmit"_qs);
    // The check repeats what the disabled button already enforces, so no request is emitted
    // without a reason.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_type)
            Q_EMIT submitted(request());
    });
    column->addWidget(m_submit);
    // Comes last because refresh() touches the chips, the details, the note label and the submit
    // button. The container must also be in the layout by now: showing a widget that has no parent
    // would open it as a window.
    refresh();
}

// Picking a reason resets the severity to that reason's default, even if the buyer had set
// another. After WRONG_SIZE, changed by hand to BLOCKING, a click on DELIVERY_TOO_SLOW gives HIGH.
// A click on the chip already chosen leaves it chosen, because refresh() sets the check marks from
// m_type.
void MissingRequirementSheet::chooseOption(MissingType type)
{
    m_type = type;
    for (const auto &option : missingRequirementOptions())
        if (option.type == type)
            m_severity = option.defaultSeverity;
    refresh();
}

void MissingRequirementSheet::setSeverity(MissingSeverity severity)
{
    m_severity = severity;
    refresh();
}

// Reads the current form state and changes nothing. The offer id is set only for a report on a
// single offer, and a note of blanks alone is left unset rather than sent as empty text. If no
// reason has been chosen yet, the type is OTHER.
api::DemandMissingRequirementCreateRequest MissingRequirementSheet::request() const
{
    api::DemandMissingRequirementCreateRequest request;
    if (!m_allOffers && m_offer)
        request.offerId = m_offer->id;
    request.missingRequirementType = m_type.value_or(MissingType::OTHER);
    const QString note = m_note->toPlainText().trimmed();
    if (!note.isEmpty())
        request.missingRequirementText = note;
    request.severity = m_severity;
    request.appliesToAllOffers = m_allOffers;
    return request;
}

// Derives the whole look of the form from m_type and m_severity. Clicking a checkable button
// toggles it before the handler runs, so writing all the check marks again is what keeps exactly
// the stored choice marked.
void MissingRequirementSheet::refresh()
{
    const auto &l = l10n::catalogue();
    for (int i = 0; i < m_optionButtons.size(); ++i)
        m_optionButtons[i]->setChecked(m_type && missingRequirementOptions()[i].type == *m_type);
    // Must list the severities in the order in which the constructor created their buttons.
    const QList<MissingSeverity> order{MissingSeverity::LOW, MissingSeverity::MEDIUM, MissingSeverity::HIGH,
                                       MissingSeverity::BLOCKING};
    for (int i = 0; i < m_severityButtons.size(); ++i)
        m_severityButtons[i]->setChecked(order[i] == m_severity);
    m_details->setVisible(m_type.has_value());
    // The cast holds because the constructor fills m_noteLabel with the label returned by
    // demandText().
    static_cast<QLabel *>(m_noteLabel)
        ->setText(m_type && *m_type == MissingType::OTHER ? l.demandAdditionalNoteRequired()
                                                          : l.demandAdditionalNoteOptional());
    m_submit->setEnabled(m_type.has_value());
    // The severity and note appear once a reason is chosen: the sheet grows to hold them.
    if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(this)) {
        // A layout normally recalculates later, in the event loop. Activating it here brings the
        // size up to date with the details just shown or hidden before the target geometry is
        // asked for.
        layout()->activate();
        setGeometry(overlay->panelTarget());
    }
}

// Sets up the frame that lasts as long as the sheet: the scroll area, the content widget and its
// column. All that depends on the demand is filled in by rebuild(), which can run again later.
BuyerDemandDetailSheet::BuyerDemandDetailSheet(api::DemandDetailResponse demand, BuyerDemandSheetActions actions,
                                               QWidget *parent)
    : QWidget(parent)
    , m_demand(std::move(demand))
    , m_actions(std::move(actions))
{
    setObjectName(u"buyerDemandDetailSheet"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"buyerDemandDetailScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(10);
    // The content already has its layout here, as QScrollArea requires: a layout added after
    // setWidget() would leave the content invisible.
    scroll->setWidget(m_content);
    outer->addWidget(scroll);
    rebuild();
}

// Clears the column and builds every section again from m_demand, so a changed demand needs no
// updates of single widgets. It can run while a report is in progress and then keeps the busy
// state.
void BuyerDemandDetailSheet::rebuild()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // The column owns its layout items but not the widgets in them, so both are released here.
    // deleteLater() puts off the deletion of the widgets until control is back in the event loop,
    // which matters if one of them is still handling an event. The closing stretch has no widget.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The list still points to buttons that were just scheduled for deletion, and the setBusy()
    // call at the end would reach them.
    m_mismatchButtons.clear();
    const api::DemandDetailResponse &d = m_demand;

    QLabel *title =
        demandText(d.title.value_or(l.demandBuyerPageTitle()), this, int(TextStyle::titleLarge), QFont::Bold);
    title->setObjectName(u"buyerDemandTitle"_qs);
    m_column->addWidget(title);
    m_column->addWidget(
        demandText(d.description && !d.description->isEmpty() ? *d.description : l.demandDetailFallbackDescription(),
                   this, int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant));

    // Progress.
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto *header = new QHBoxLayout;
        header->addWidget(new IconLabel(u"timeline"_qs, 20, scheme.primary));
        const QString status = d.buyerFacingStatus ? d.buyerFacingStatus->wireText() : wireTextOf(d.status);
        QLabel *statusText = demandText(statusLabel(status), this, int(TextStyle::titleSmall), QFont::Bold);
        statusText->setObjectName(u"demandProgressStatus"_qs);
        header->addWidget(statusText, 1);
        column->addLayout(header);
        QLabel *next =
            demandText(buyerNextUpdateLabel(d), this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
        next->setObjectName(u"demandNextUpdateLabel"_qs);
        column->addWidget(next);
        const int index = buyerProgressIndex(d);
        const QList<std::pair<QString, QString>> steps{{l.demandProgressSubmitted(), u"check_circle"_qs},
                                                       {l.demandStatusSourcing(), u"manage_search"_qs},
                                                       {l.demandProgressHasOffers(), u"inventory_2"_qs},
                                                       {l.demandProgressSelected(), u"task_alt"_qs},
                                                       {l.demandProgressPurchasable(), u"shopping_bag"_qs}};
        QList<QWidget *> chips;
        for (int i = 0; i < steps.size(); ++i) {
            // All steps up to the index count as reached, not just the current one: index 2 marks
            // chips 0, 1 and 2.
            const bool reached = i <= index;
            auto *chip = new RoundedPanel(reached ? withOpacity(scheme.primary, 0.12) : scheme.surface,
                                          reached ? scheme.primary : scheme.outline, 999);
            chip->setObjectName(u"demandProgressStep_"_qs + QString::number(i));
            // Exposes the state as a property, so it can be read without comparing colours.
            chip->setProperty("reached", reached);
            auto *row = new QHBoxLayout(chip);
            row->setContentsMargins(10, 4, 10, 4);
            const QColor colour = reached ? scheme.primary : scheme.onSurfaceVariant;
            row->addWidget(new IconLabel(steps[i].second, 14, colour));
            QLabel *text = demandText(steps[i].first, this, int(TextStyle::labelSmall), QFont::Bold, colour);
            text->setWordWrap(false);
            row->addWidget(text);
            chips.append(chip);
        }
        column->addWidget(buyerSheetFlow(chips));
        m_column->addWidget(buyerSheetCard(content, u"demandProgressCard"_qs, withOpacity(scheme.primary, 0.05)));
    }

    // The card function may return null even when an id is present, so its result is checked
    // before it is added.
    if (d.matchedProductId || d.matchedOrderId)
        if (QWidget *matched = makeMatchedResultCard(d, true, m_actions.openPath, this))
            m_column->addWidget(matched);

    {
        auto *row = new QHBoxLayout;
        QPushButton *wait = makeOutlinedButton(l.demandWaitMoreOffers(), this, u"hourglass_empty"_qs);
        wait->setObjectName(u"demandWaitMoreButton"_qs);
        // Waiting changes nothing in the demand; the button just confirms it with a toast. The
        // callbacks in m_actions may be unset, so each of these handlers tests its own first.
        connect(wait, &QPushButton::clicked, this, [this] {
            if (m_actions.toast)
                m_actions.toast(l10n::catalogue().demandKeptWaitingToast());
        });
        QPushButton *cancel = makeOutlinedButton(l.demandCancelRequest(), this, u"close"_qs);
        cancel->setObjectName(u"demandCancelRequestButton"_qs);
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (m_actions.cancel)
                m_actions.cancel();
        });
        row->addWidget(wait, 1);
        row->addWidget(cancel, 1);
        // The row is wrapped in a widget because the loop that clears the column deletes widgets.
        // Added as a bare layout, its two buttons would stay behind after a rebuild.
        auto *host = new QWidget;
        host->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        m_column->addWidget(host);
    }

    m_column->addWidget(demandText(l.demandCandidateOffersTitle(), this, int(TextStyle::titleMedium), QFont::Bold));
    if (d.offers.isEmpty()) {
        QLabel *none = demandText(l.demandNoCandidateOffers(), this, int(TextStyle::bodyMedium));
        none->setObjectName(u"demandNoOffersText"_qs);
        m_column->addWidget(none);
    } else {
        auto *summary = new QWidget;
        auto *column = new QVBoxLayout(summary);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel *count =
            demandText(l.demandOfferSummaryCount(d.offers.size()), this, int(TextStyle::titleSmall), QFont::Bold);
        count->setObjectName(u"demandOfferSummaryCount"_qs);
        column->addWidget(count);
        column->addWidget(demandText(l.demandOfferSummaryDescription(), this, int(TextStyle::bodySmall), std::nullopt,
                                     scheme.onSurfaceVariant));
        QList<QWidget *> chips;
        // With at least one offer, the recommended and the cheapest pick both exist, so these two
        // chips always appear. One offer can fill several chips.
        if (const auto i = recommendedOffer(d.offers)) {
            QWidget *chip = demandChip(
                l.demandRecommendedOffer(d.offers[*i].candidateProductTitle.value_or(l.demandCandidateOfferLabel())),
                this, u"recommend"_qs);
            chip->setObjectName(u"demandSummaryRecommended"_qs);
            chips.append(chip);
        }
        if (const auto i = cheapestOffer(d.offers)) {
            QWidget *chip = demandChip(l.demandLowestPrice(money(api::demand::comparableTotal(d.offers[*i]),
                                                                 wireTextOf(d.offers[*i].priceCurrency))),
                                       this, u"savings"_qs);
            chip->setObjectName(u"demandSummaryLowest"_qs);
            chips.append(chip);
        }
        // This chip appears only if some offer has a delivery text, which is also what makes
        // reading the optional here valid.
        if (const auto i = fastestOffer(d.offers)) {
            QWidget *chip =
                demandChip(l.demandFastestDelivery(*d.offers[*i].estimatedDeliveryTime), this, u"local_shipping"_qs);
            chip->setObjectName(u"demandSummaryFastest"_qs);
            chips.append(chip);
        }
        column->addWidget(buyerSheetFlow(chips));
        m_column->addWidget(buyerSheetCard(summary, u"demandOfferSummary"_qs));

        QPushButton *none = makeOutlinedButton(l.demandAllOffersMissingAction(), this, u"playlist_remove"_qs);
        none->setObjectName(u"demandAllOffersMissingButton"_qs);
        // Records whether the button may be used at all, apart from the busy state; setBusy()
        // combines the two. A report on all offers needs no offer id, so this one is always
        // usable.
        none->setProperty("usable", true);
        connect(none, &QPushButton::clicked, this, [this] { reportMissing(true, std::nullopt); });
        m_mismatchButtons.append(none);
        m_column->addWidget(none);

        for (qsizetype i = 0; i < d.offers.size(); ++i) {
            const api::DemandOfferResponse &offer = d.offers[i];
            // Gives the buttons distinct object names even for offers without an id: id 42 gives
            // "demandSelectOffer_42", while an offer without one in second place gives
            // "demandOfferMismatch_index1".
            const QString key = offer.id ? QString::number(*offer.id) : u"index"_qs + QString::number(i);
            auto *actions = new QWidget;
            auto *buttons = new QVBoxLayout(actions);
            buttons->setContentsMargins(0, 0, 0, 0);
            // Selection is passed on by id, so an offer without one gets no select button.
            if (offer.id) {
                QPushButton *select = makeFilledButton(l.demandSelectThisOffer(), this);
                select->setObjectName(u"demandSelectOffer_"_qs + key);
                const qint64 id = *offer.id;
                connect(select, &QPushButton::clicked, this, [this, id] {
                    if (m_actions.select)
                        m_actions.select(id);
                });
                buttons->addWidget(select);
            }
            QPushButton *mismatch = makeOutlinedButton(l.demandOfferDoesNotMatch(), this);
            mismatch->setObjectName(u"demandOfferMismatch_"_qs + key);
            // A report on a single offer refers to it by id, so without an id the button stays
            // disabled, busy or not.
            mismatch->setProperty("usable", offer.id.has_value());
            // Captures a copy of the offer, because the reference points into m_demand, which a
            // report can replace.
            connect(mismatch, &QPushButton::clicked, this, [this, offer] { reportMissing(false, offer); });
            m_mismatchButtons.append(mismatch);
            buttons->addWidget(mismatch);
            actions->setMinimumWidth(180);
            m_column->addWidget(makeOfferCard(offer, actions, l.demandCandidateOfferLabel(), this));
        }
    }

    if (QWidget *missing = makeMissingRequirementsList(d.missingRequirements, this))
        m_column->addWidget(missing);

    const QList<TimelineEvent> events = timelineEvents(d);
    if (!events.isEmpty()) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(demandText(l.demandProgressTitle(), this, int(TextStyle::titleSmall), QFont::Bold));
        for (qsizetype i = 0; i < events.size(); ++i) {
            const TimelineEvent &event = events[i];
            auto *row = new QWidget;
            row->setObjectName(u"demandTimelineRow_"_qs + QString::number(i));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            auto *rail = new QVBoxLayout;
            rail->addWidget(new IconDisc(event.icon, 26, 14, withOpacity(scheme.primary, 0.12), scheme.primary));
            // The connector leads to the next row, so the last row has none: four events give
            // three connectors.
            if (i + 1 < events.size()) {
                auto *connector = new RoundedPanel(scheme.outlineVariant, QColor(), 1);
                connector->setFixedSize(2, 14);
                rail->addWidget(connector, 0, Qt::AlignHCenter);
            }
            // Takes up the spare height, so the icon and connector stay at the top when the text
            // beside them is taller.
            rail->addStretch(1);
            line->addLayout(rail);
            auto *texts = new QVBoxLayout;
            auto *top = new QHBoxLayout;
            QLabel *eventTitle = demandText(event.title, this, int(TextStyle::bodyMedium), QFont::Bold);
            eventTitle->setObjectName(u"demandTimelineTitle"_qs);
            top->addWidget(eventTitle, 1);
            if (event.time)
                top->addWidget(demandText(dateTime(event.time), this, int(TextStyle::labelSmall), std::nullopt,
                                          scheme.onSurfaceVariant));
            texts->addLayout(top);
            if (hasText(event.description)) {
                QLabel *description = demandText(event.description, this, int(TextStyle::bodySmall), std::nullopt,
                                                 scheme.onSurfaceVariant);
                description->setObjectName(u"demandTimelineDescription"_qs);
                texts->addWidget(description);
            }
            line->addLayout(texts, 1);
            column->addWidget(row);
        }
        m_column->addWidget(buyerSheetCard(content, u"demandTimelineCard"_qs));
    }
    m_column->addStretch(1);
    // The new buttons know nothing of the current state. When a report is in progress this
    // disables them at once, and the coroutine enables them at its end.
    setBusy(m_busy);
}

// Stores the flag and applies it to the buttons that start a report; the select, wait and cancel
// buttons are not affected. A button is enabled only if the sheet is idle and the button is marked
// usable, so the end of a report does not enable one whose offer has no id.
void BuyerDemandDetailSheet::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : m_mismatchButtons)
        button->setEnabled(!busy && button->property("usable").toBool());
}

// Starts the report in m_scope and returns at once. A call during sending is dropped, not queued.
void BuyerDemandDetailSheet::reportMissing(bool allOffers, std::optional<api::DemandOfferResponse> offer)
{
    if (m_busy)
        return;
    m_scope.launch(addMissingRequirement(allOffers, std::move(offer)), u"BuyerDemandDetailSheet.missing"_qs);
}

// Both parameters are taken by value so that they live in the coroutine across its suspensions. It
// waits twice, first for the buyer to finish the form and then for the request to be answered.
QCoro::Task<> BuyerDemandDetailSheet::addMissingRequirement(bool allOffers,
                                                            std::optional<api::DemandOfferResponse> offer)
{
    auto *sheet = new MissingRequirementSheet(std::move(offer), allOffers);
    m_missingSheet = sheet;
    // The sheet is also the context of the connection, so the connection ends with it. The request
    // travels as the overlay's result inside a QVariant and is unpacked below.
    connect(sheet, &MissingRequirementSheet::submitted, sheet,
            [sheet](const api::DemandMissingRequirementCreateRequest &request) {
                if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(sheet))
                    overlay->finish(QVariant::fromValue(request));
            });
    const std::optional<QVariant> result = co_await m_scope.guard(BottomSheetOverlay::open(this, sheet, 1.0));
    // Closing the sheet without a request ends here. Nothing has been sent and the busy flag is
    // not yet set, so there is nothing to undo.
    if (!result || !result->canConvert<api::DemandMissingRequirementCreateRequest>())
        co_return;
    const auto request = result->value<api::DemandMissingRequirementCreateRequest>();
    setBusy(true);
    // attempt() delivers a failure as a value instead of an exception, so the code below runs in
    // either case and the busy flag gets cleared.
    auto reloaded = co_await m_scope.guard(attempt(m_actions.addMissingRequirement(request)));
    if (reloaded) {
        // There are two levels: the outer value says whether the call succeeded, the inner one
        // whether it brought a fresh demand. Without a fresh demand the sheet keeps what it shows,
        // and the success toast still appears.
        if (*reloaded) {
            m_demand = **reloaded;
            rebuild();
        }
        if (m_actions.toast)
            m_actions.toast(l10n::catalogue().demandMissingRecordedToast());
    } else if (m_actions.toast) {
        m_actions.toast(friendlyError(reloaded.failure()));
    }
    // Reached after success and failure alike. After a rebuild it acts on the new buttons, since
    // rebuild() has refilled the list.
    setBusy(false);
}

} // namespace porlu::features::demand

#include "moc_buyer_demand_detail_sheet.cpp"
