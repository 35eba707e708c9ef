/*
 * Loads a slot game's payout multipliers and combination odds, lets an admin edit the multipliers
 * and shows the theoretical return as they type. The constructor builds the widgets with the
 * result cards hidden, and the first showing starts loadPaytable. A load fills the fields from
 * m_config and keeps the odds rows in m_entries; from then on a field change runs recalcRtp, which
 * redraws the return card and the odds list. savePaytable checks the fields, sends them and loads
 * again. PaytableSlot, paytableValues and the constructor's label list share one order and must
 * change together.
 */
#include "features/admin/games/slot_paytable_management_page.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using namespace core;

namespace {

// Both the starting text and the placeholder of the game field, so the first load has an ID to ask
// for.
const QString kPaytableGame = QStringLiteral("lantern_reel");
const QString kPaytableLoadFailure = QStringLiteral("Failed to query paytable settings");
const QString kPaytableSaveFailure = QStringLiteral("Failed to save paytable settings");

// Index of each multiplier in m_fields. The values follow the constructor's label list and the
// list from paytableValues: slotConsoleWatermelon is 9, and entry 9 in both lists is the
// watermelon pair. Adding a value in one place alone would price combinations by the wrong field
// and save numbers under the wrong name.
enum PaytableSlot {
    slotApple,
    slotCherry,
    slotSeven,
    slotLemon,
    slotBar,
    slotGrape,
    slotHeart,
    slotBell,
    slotWatermelon,
    slotConsoleWatermelon,
    slotConsoleGrape,
    slotWildTwoMin,
};

// Flattens the response into PaytableSlot order, so that fillControllers can pair value i with
// field i.
QList<qint64> paytableValues(const api::SlotPaytableConfigResponse &c)
{
    return {c.multApple, c.multCherry, c.multSeven,      c.multLemon,         c.multBar,      c.multGrape,
            c.multHeart, c.multBell,   c.multWatermelon, c.consoleWatermelon, c.consoleGrape, c.wildTwoMin};
}

QString paytableFour(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

// Searches the combination's text for symbol names, ignoring case. The tests run from special to
// general: pairs with a multiplier of their own, then APPLE or WILD, then the other symbols. So
// "wild×2" gives slotWildTwoMin, "GRAPE x2" gives slotConsoleGrape, and "GRAPE×3" fails the pair
// tests and ends at slotGrape.
std::optional<int> paytableFieldForCombo(const QString &combo)
{
    const QString text = combo.toUpper();
    // The text is already in capitals, so these three spellings cover the multiplication sign, the
    // letter x in either case and the asterisk.
    const bool pair = text.contains(u"×2"_qs) || text.contains(u"X2"_qs) || text.contains(u"*2"_qs);
    const auto has = [&text](const char16_t *word) { return text.contains(QString::fromUtf16(word)); };
    // Wild pairs are tested before the other pairs, so a ×2 text naming both WILD and GRAPE is
    // paid by the wild minimum.
    if ((has(u"WILD") || has(u"APPLE")) && pair)
        return slotWildTwoMin;
    if (has(u"WATERMELON") && pair)
        return slotConsoleWatermelon;
    if (has(u"GRAPE") && pair)
        return slotConsoleGrape;
    // APPLE and WILD share one field because APPLE doubles as the wild symbol.
    if (has(u"APPLE") || has(u"WILD"))
        return slotApple;
    const QList<std::pair<const char16_t *, int>> singles = {
        {u"CHERRY", slotCherry}, {u"SEVEN", slotSeven}, {u"LEMON", slotLemon}, {u"BAR", slotBar},
        {u"GRAPE", slotGrape},   {u"HEART", slotHeart}, {u"BELL", slotBell},   {u"WATERMELON", slotWatermelon}};
    // The first listed name found wins. No name in the list is part of another, so the order
    // matters only for a text that names several symbols.
    for (const auto &[word, slot] : singles) {
        if (has(word))
            return slot;
    }
    // With no known symbol, entryMultiplier falls back to the multiplier sent by the server.
    return std::nullopt;
}

// Builds the whole page once, from top to bottom, inside a scroll area. Widgets that depend on
// loaded data are created empty and filled later by updateInfo, buildRtpPreviewCard and
// buildOddsDetailCard.
SlotPaytableManagementPage::SlotPaytableManagementPage(const api::SlotApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    setObjectName(u"slotPaytablePage"_qs);
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto *title = core::makeTextLabel(u"Slot 賠率設定"_qs, body);
    core::setFontLook(title, 20, 700);
    column->addWidget(title);

    auto *searchCard = new QFrame(body);
    auto *searchRow = new QHBoxLayout(searchCard);
    m_gameId = new QLineEdit(kPaytableGame, searchCard);
    m_gameId->setObjectName(u"slotPaytableGameId"_qs);
    m_gameId->setPlaceholderText(kPaytableGame);
    m_gameId->setToolTip(core::plainToolTip(l.txt0f3769d51d()));
    searchRow->addWidget(m_gameId, 1);
    m_searchButton = makeFilledButton(l.querySearchButton(), searchCard, u"search"_qs);
    m_searchButton->setObjectName(u"slotPaytableSearch"_qs);
    searchRow->addWidget(m_searchButton);
    column->addWidget(searchCard);
    connect(m_searchButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(loadPaytable(), u"SlotPaytableManagementPage.load"_qs); });

    m_infoCard = new QFrame(body);
    m_infoCard->setObjectName(u"slotPaytableInfo"_qs);
    auto *infoRow = new QHBoxLayout(m_infoCard);
    m_infoGame = core::makeTextLabel(m_infoCard);
    // The game ID and the updater's name come from the server, so they are set as plain text and
    // any markup in them shows as typed.
    m_infoGame->setTextFormat(Qt::PlainText);
    m_infoUpdatedAt = core::makeTextLabel(m_infoCard);
    m_infoUpdatedBy = core::makeTextLabel(m_infoCard);
    m_infoUpdatedBy->setTextFormat(Qt::PlainText);
    for (QLabel *label : {m_infoGame, m_infoUpdatedAt, m_infoUpdatedBy})
        infoRow->addWidget(label);
    infoRow->addStretch(1);
    column->addWidget(m_infoCard);

    m_rtpCard = new QFrame(body);
    m_rtpCard->setObjectName(u"slotPaytableRtpCard"_qs);
    auto *rtpRow = new QHBoxLayout(m_rtpCard);
    m_rtpIcon = core::makeTextLabel(m_rtpCard);
    rtpRow->addWidget(m_rtpIcon);
    auto *rtpText = new QVBoxLayout;
    auto *rtpLabel = core::makeTextLabel(u"即時理論 RTP"_qs, m_rtpCard);
    core::setFontLook(rtpLabel, 12);
    core::setTextColour(rtpLabel, QColor(0xFF808080));
    rtpLabel->setToolTip(core::plainToolTip(
        u"RTP% = Σ( 觸發機率 × 倍率 ) × 100\n觸發機率由後端滾輪結構決定（固定值），\n倍率為你在上方表單中填入的數值。\n此數值會隨你修改倍率即時更新。"_qs));
    rtpText->addWidget(rtpLabel);
    auto *valueRow = new QHBoxLayout;
    m_rtpValue = core::makeTextLabel(m_rtpCard);
    m_rtpValue->setObjectName(u"slotPaytableRtpValue"_qs);
    m_rtpMessage = core::makeTextLabel(m_rtpCard);
    m_rtpMessage->setObjectName(u"slotPaytableRtpMessage"_qs);
    valueRow->addWidget(m_rtpValue);
    valueRow->addWidget(m_rtpMessage);
    valueRow->addStretch(1);
    rtpText->addLayout(valueRow);
    rtpRow->addLayout(rtpText, 1);
    column->addWidget(m_rtpCard);

    auto *settings = new QFrame(body);
    auto *settingsColumn = new QVBoxLayout(settings);
    auto *heading = core::makeTextLabel(u"賠率倍率設定"_qs, settings);
    core::setFontLook(heading, 16, 700);
    settingsColumn->addWidget(heading);
    auto *hint = core::makeTextLabel(u"所有欄位必填，最小值為 1"_qs, settings);
    core::setFontLook(hint, 12);
    settingsColumn->addWidget(hint);
    // Must stay in PaytableSlot order, because entry i here becomes m_fields[i].
    const QList<std::pair<QString, QString>> labels = {
        {l.txt1eff897362(),
         u"三個 APPLE（WILD）連線的派彩倍率；APPLE 也充當萬能 WILD 符號，可替代任何其他符號組成連線"_qs},
        {l.txt99468fc3a9(), u"三個 CHERRY 連線的派彩倍率"_qs},
        {l.txt9b05cd95d2(), u"三個 SEVEN 連線的派彩倍率"_qs},
        {l.txtde5a2fb166(), u"三個 LEMON 連線的派彩倍率"_qs},
        {l.txt390e2af472(), u"三個 BAR 連線的派彩倍率"_qs},
        {l.txtad9c9d1b53(), u"三個 GRAPE 連線的派彩倍率"_qs},
        {l.txt82feed51ff(), u"三個 HEART 連線的派彩倍率"_qs},
        {l.txt33b9839b29(), u"三個 BELL 連線的派彩倍率"_qs},
        {l.txt3f5ca10fd9(), u"三個 WATERMELON 連線的派彩倍率"_qs},
        {l.txte2b4fca3ae(), u"兩個 WATERMELON + 任意符號的安慰獎倍率；讓玩家在未中三連線時仍有小額回報"_qs},
        {l.txt36c7c09cc4(), u"兩個 GRAPE + 任意符號的安慰獎倍率；讓玩家在未中三連線時仍有小額回報"_qs},
        {l.txt3e730d0cc9(), u"兩個 WILD（APPLE）+ 任意符號的保底派彩倍率；確保持有兩顆 WILD 時至少有此回報"_qs},
    };
    m_fieldGridHost = new QWidget(settings);
    m_fieldGrid = new QGridLayout(m_fieldGridHost);
    m_fieldGrid->setContentsMargins(0, 0, 0, 0);
    m_fieldGrid->setSpacing(16);
    for (int i = 0; i < labels.size(); ++i) {
        // A filled field hides its placeholder, so the label stands above it.
        auto *cell = new QWidget(m_fieldGridHost);
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(4);
        auto *label = core::makeTextLabel(labels[i].first, cell);
        label->setToolTip(core::plainToolTip(labels[i].second));
        core::setFontLook(label, 12);
        cellColumn->addWidget(label);
        auto *edit = new QLineEdit(cell);
        cellColumn->addWidget(edit);
        edit->setObjectName(u"slotPaytableField_"_qs + QString::number(i));
        edit->setPlaceholderText(labels[i].first);
        edit->setToolTip(core::plainToolTip(labels[i].first + u"\n"_qs + labels[i].second));
        // Accepts digits and also an empty text, so a value can be cleared while typing. The
        // pattern sets no smallest or largest number; savePaytable rejects those cases.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_qs), edit));
        // The signal also fires when fillControllers sets a new text, so loading, resetting and
        // typing all reach the same recalculation.
        connect(edit, &QLineEdit::textChanged, this, [this] { recalcRtp(); });
        m_fields.append(PaytableField{labels[i].first, edit, labels[i].second});
    }
    buildFieldGrid();
    settingsColumn->addWidget(m_fieldGridHost);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *reset = makeOutlinedButton(u"重置"_qs, settings);
    reset->setObjectName(u"slotPaytableReset"_qs);
    // Puts back the last loaded or saved values. Until a configuration has arrived there is
    // nothing to return to, and the click does nothing.
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_config)
            fillControllers(*m_config);
    });
    buttons->addWidget(reset);
    m_saveButton = makeFilledButton(l.txt54494babf0(), settings, u"save"_qs);
    m_saveButton->setObjectName(u"slotPaytableSave"_qs);
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(savePaytable(), u"SlotPaytableManagementPage.save"_qs); });
    buttons->addWidget(m_saveButton);
    settingsColumn->addLayout(buttons);
    column->addWidget(settings);

    m_oddsCard = new QFrame(body);
    m_oddsCard->setObjectName(u"slotPaytableOdds"_qs);
    auto *oddsColumn = new QVBoxLayout(m_oddsCard);
    auto *oddsHeading = core::makeTextLabel(u"各組合機率明細"_qs, m_oddsCard);
    core::setFontLook(oddsHeading, 16, 700);
    oddsHeading->setToolTip(core::plainToolTip(
        u"機率 = hits ÷ totalCombinations（後端滾輪固定值，不隨倍率改變）\nRTP 貢獻 = 機率 × 當前倍率 × 100"_qs));
    oddsColumn->addWidget(oddsHeading);
    m_oddsBody = new QVBoxLayout;
    oddsColumn->addLayout(m_oddsBody);
    column->addWidget(m_oddsCard);
    column->addStretch(1);

    // These calls hide the cards that have no data yet. They touch the cards, m_oddsBody and both
    // buttons, so they must come after all of those exist.
    updateInfo();
    buildRtpPreviewCard();
    buildOddsDetailCard();
    updateButtons();
}

// Starts the first load when the page is first shown, not in the constructor, so a page that is
// built but not opened sends no request. m_started stays true, so coming back to the tab leaves
// typed values alone.
void SlotPaytableManagementPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The zero timer lets the show event finish before the load begins. Because the page is the
    // timer's context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { m_actions.launch(loadPaytable(), u"SlotPaytableManagementPage.load"_qs); });
}

// Rebuilds a layout only when its width limit is crossed, not on every step of a drag. The limits
// differ: at 680 pixels the fields stand in one column while the odds are still a table. At
// exactly 700 there is one column, and at exactly 650 there is still a table.
void SlotPaytableManagementPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool two = width() > kTwoColumnWidth;
    const bool wideOdds = width() >= kOddsTableWidth;
    if (two != m_twoColumns) {
        m_twoColumns = two;
        buildFieldGrid();
    }
    if (wideOdds != m_wideOdds) {
        m_wideOdds = wideOdds;
        buildOddsDetailCard();
    }
}

// Moves the existing cells to fit the column count and keeps the editors, so typed text survives.
// With two columns field 5 goes to row 2, column 1; with one column it goes to row 5, column 0.
void SlotPaytableManagementPage::buildFieldGrid()
{
    const int columns = m_twoColumns ? 2 : 1;
    for (int i = 0; i < m_fields.size(); ++i) {
        // The cell is not stored in m_fields. It is found as the editor's parent, so the editor
        // must stay a direct child of its cell.
        QWidget *cell = m_fields[i].controller->parentWidget();
        // On the first call the cell is in no layout yet, and the removal does nothing.
        m_fieldGrid->removeWidget(cell);
        cell->setFixedHeight(72);
        m_fieldGrid->addWidget(cell, i / columns, i % columns);
    }
}

// Reads the configuration and the odds of the typed game and takes them over only if both calls
// succeed. If either fails, the old configuration, odds and field texts stay in place and an error
// is shown. A blank game ID ends the call without a message.
QCoro::Task<> SlotPaytableManagementPage::loadPaytable()
{
    const QString gameId = m_gameId->text().trimmed();
    if (gameId.isEmpty())
        co_return;
    // Numbers this load. Search is disabled during a load, but Save is not, and its closing reload
    // can overlap a search that is still running. Only the load with the latest number may write
    // to the page.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    updateButtons();
    // Both reads are under way before either is awaited.
    QCoro::Task<Outcome<std::optional<api::SlotPaytableConfigResponse>>> configTask =
        attempt(m_api.getPaytable(gameId));
    QCoro::Task<Outcome<std::optional<api::SlotMemberOddsResponse>>> oddsTask =
        attempt(m_api.getMemberOddsTable(gameId));
    Outcome<std::optional<api::SlotPaytableConfigResponse>> config = co_await m_actions.guard(std::move(configTask));
    Outcome<std::optional<api::SlotMemberOddsResponse>> odds = co_await m_actions.guard(std::move(oddsTask));
    // A load that has been overtaken must also leave m_loading alone, since the flag now belongs
    // to the newer one.
    if (generation != m_loadGeneration)
        co_return; // a newer load owns the page
    // Two levels are checked here: the Outcome says whether the call worked, and the optional
    // inside it whether a body came back.
    if (config && odds) {
        m_config = *config;
        // Setting the texts already recalculates, but with the old m_entries. The recalcRtp call
        // below repeats it with the new odds, and it is also needed when no text changed and so no
        // signal fired.
        if (m_config)
            fillControllers(*m_config);
        m_entries = *odds ? (*odds)->entries : QList<api::SlotMemberOddsEntry>();
        recalcRtp();
    } else {
        // If both calls failed, the configuration's failure is the one shown.
        ErrorDisplayHelper::showError(this, config ? odds.failure() : config.failure(), kPaytableLoadFailure);
    }
    m_loading = false;
    updateInfo();
    // Needed although recalcRtp also redraws this card: recalcRtp returns early when there are no
    // entries, and the old rows must then be removed and the card hidden.
    buildOddsDetailCard();
    updateButtons();
}

// Checks the input, sends it, then reloads the page from the server. m_saving is set after the
// checks, so their early returns need no clean-up. It stays set until the reload has ended, which
// keeps Save disabled for the whole sequence.
QCoro::Task<> SlotPaytableManagementPage::savePaytable()
{
    const auto &l = l10n::catalogue();
    const QString gameId = m_gameId->text().trimmed();
    if (gameId.isEmpty()) {
        ErrorDisplayHelper::showErrorMessage(this, l.txtc5fc02730b());
        co_return;
    }
    QList<qint64> values;
    for (const PaytableField &field : std::as_const(m_fields)) {
        bool ok = false;
        const qint64 value = field.controller->text().toLongLong(&ok);
        // An empty text or a number too large for qint64 fails to parse, and 0 parses but is below
        // the minimum of 1. One bad field ends the save before anything is sent.
        if (!ok || value < 1) {
            ErrorDisplayHelper::showErrorMessage(this, l.txta878f8626d());
            co_return;
        }
        values.append(value);
    }
    m_saving = true;
    updateButtons();
    // values was filled in m_fields order, so the enumerators can index it directly.
    const api::SlotPaytableConfigRequest request{.multApple = values[slotApple],
                                                 .multCherry = values[slotCherry],
                                                 .multSeven = values[slotSeven],
                                                 .multLemon = values[slotLemon],
                                                 .multBar = values[slotBar],
                                                 .multGrape = values[slotGrape],
                                                 .multHeart = values[slotHeart],
                                                 .multBell = values[slotBell],
                                                 .multWatermelon = values[slotWatermelon],
                                                 .consoleWatermelon = values[slotConsoleWatermelon],
                                                 .consoleGrape = values[slotConsoleGrape],
                                                 .wildTwoMin = values[slotWildTwoMin]};
    Outcome<std::optional<api::SlotPaytableConfigResponse>> saved =
        co_await m_actions.guard(attempt(m_api.savePaytable(gameId, request)));
    if (!saved) {
        ErrorDisplayHelper::showError(this, saved.failure(), kPaytableSaveFailure);
    } else {
        // Takes over the server's answer before the reload, so the page holds the saved state even
        // if that reload fails. An answer without a body clears m_config, and updateInfo then
        // hides the information card.
        m_config = *saved;
        if (m_config)
            fillControllers(*m_config);
        updateInfo();
        co_await m_actions.guard(loadPaytable());
        ErrorDisplayHelper::showSuccessMessage(this, l.txte2ea9d6087());
    }
    m_saving = false;
    updateButtons();
}

// Overwrites the editors, including anything typed but not saved. Each text that really changes
// fires recalcRtp, so one call can recalculate up to twelve times.
void SlotPaytableManagementPage::fillControllers(const api::SlotPaytableConfigResponse &config)
{
    const QList<qint64> values = paytableValues(config);
    for (int i = 0; i < m_fields.size() && i < values.size(); ++i)
        m_fields[i].controller->setText(QString::number(values[i]));
}

// Reads the number typed for this combination, whether saved or not. There is no value if no field
// matches, or if the field is empty or too large for qint64; a typed 0 does count as a value.
std::optional<qint64> SlotPaytableManagementPage::getMultForCombo(const QString &combo) const
{
    const std::optional<int> slot = paytableFieldForCombo(combo);
    if (!slot)
        return std::nullopt;
    bool ok = false;
    const qint64 value = m_fields[*slot].controller->text().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The typed number goes before the server's. With 20 from the server and 25 in the field the
// result is 25; once the field is cleared it is 20 again. If neither exists, the result is 0.
qint64 SlotPaytableManagementPage::entryMultiplier(const api::SlotMemberOddsEntry &entry) const
{
    if (const std::optional<qint64> typed = getMultForCombo(entry.combo.value_or(QString())))
        return *typed;
    return entry.multiplier.value_or(0);
}

// Adds up probability × multiplier and turns the sum into percent. Two entries of 0.01 × 50 and
// 0.02 × 20 give 0.5 + 0.4 = 0.9, a return of 90%. An entry without a probability or a combination
// adds nothing.
void SlotPaytableManagementPage::recalcRtp()
{
    // There are no odds before the first load, so field changes up to then end here.
    if (m_entries.isEmpty())
        return;
    double sum = 0;
    for (const api::SlotMemberOddsEntry &entry : std::as_const(m_entries)) {
        if (entry.probability && entry.combo)
            sum += entry.probability->toDouble() * double(entryMultiplier(entry));
    }
    m_liveRtp = sum * 100;
    buildRtpPreviewCard();
    buildOddsDetailCard();
}

// Words and colours the return by band: below 80 is red, 80 up to but not including 85 is orange,
// 85 to 98 inclusive is green, and above 98 is orange. The card stays hidden until a first value
// exists.
void SlotPaytableManagementPage::buildRtpPreviewCard()
{
    m_rtpCard->setVisible(m_liveRtp.has_value());
    if (!m_liveRtp)
        return;
    // Classified on the shown precision so float noise never moves an edge value into the next band.
    const double rtp = std::round(*m_liveRtp * 1e6) / 1e6;
    QColor colour(0x43a047);
    QString message = u"正常範圍（85%～98%）"_qs;
    // Six decimals are kept before the comparison: 84.9999999 becomes 85 and counts as normal, and
    // 98.0000001 becomes 98 and is not above the limit.
    if (rtp < 80) {
        colour = QColor(0xe53935);
        message = u"⚠️ RTP 過低，玩家體驗極差"_qs;
    } else if (rtp < 85) {
        colour = QColor(0xfb8c00);
        message = u"偏低，建議提高部分倍率"_qs;
    } else if (rtp > 98) {
        colour = QColor(0xfb8c00);
        message = u"⚠️ RTP 超過 98%，平台可能虧損"_qs;
    }
    m_rtpCard->setProperty("bandColour", colour);
    QColor border = colour;
    border.setAlphaF(0.5);
    // The rule names the card by its object name, so the labels inside it get no border. Renaming
    // the card in the constructor would lose the border.
    m_rtpCard->setStyleSheet(
        u"#slotPaytableRtpCard { border: 1.5px solid %1; border-radius: 8px; }"_qs.arg(border.name(QColor::HexArgb)));
    m_rtpIcon->setPixmap(kitIcon(u"calculate"_qs, colour, 28).pixmap(28, 28));
    m_rtpValue->setText(QString::number(rtp, 'f', 2) + u'%');
    core::setFontLook(m_rtpValue, 28, 700);
    core::setTextColour(m_rtpValue, colour);
    m_rtpMessage->setText(message);
    core::setFontLook(m_rtpMessage, 13);
    core::setTextColour(m_rtpMessage, colour);
}

// Discards the old rows and builds new ones from m_entries and the typed multipliers. It runs on
// field changes, after a load and when the page width crosses the table limit.
void SlotPaytableManagementPage::buildOddsDetailCard()
{
    m_oddsCard->setVisible(!m_entries.isEmpty());
    // takeAt hands over the layout item, and deleting that item would leave its widget alive, so
    // both are deleted. Nothing in this body starts a rebuild itself, so its widgets can go at
    // once.
    while (QLayoutItem *item = m_oddsBody->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_entries.isEmpty())
        return;
    const auto &l = l10n::catalogue();
    if (m_wideOdds) {
        auto *table = new QTableWidget(int(m_entries.size()), 4, m_oddsCard);
        table->setObjectName(u"slotPaytableOddsTable"_qs);
        table->setHorizontalHeaderLabels({l.txteec1691e9d(), l.txt2cd890025b(), l.txt955cc3f560(), l.txt0b664e25ad()});
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(36);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        for (int row = 0; row < m_entries.size(); ++row) {
            const api::SlotMemberOddsEntry &entry = m_entries[row];
            const double probability = entry.probability ? entry.probability->toDouble() : 0.0;
            const qint64 mult = entryMultiplier(entry);
            // The last cell is the entry's share of the return in percent: a probability of 0.0125
            // with multiplier 20 gives 0.0125 × 20 × 100 = 25.0000.
            const QStringList cells = {entry.combo.value_or(u"-"_qs), paytableFour(probability * 100) + u'%',
                                       QString::number(mult), paytableFour(probability * double(mult) * 100)};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                if (c > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table->setItem(row, c, item);
            }
        }
        // High enough for all rows at 36 pixels each plus the header, so the page scrolls and the
        // table does not.
        table->setFixedHeight(36 * int(m_entries.size()) + table->horizontalHeader()->sizeHint().height() + 4);
        m_oddsBody->addWidget(table);
        return;
    }
    // Below the table width each entry becomes a card with the same four figures.
    for (const api::SlotMemberOddsEntry &entry : std::as_const(m_entries)) {
        const double probability = entry.probability ? entry.probability->toDouble() : 0.0;
        const qint64 mult = entryMultiplier(entry);
        auto *card = new QFrame(m_oddsCard);
        card->setObjectName(u"slotPaytableOddsEntry"_qs);
        auto *row = new QHBoxLayout(card);
        auto *combo = core::makeTextLabel(entry.combo.value_or(u"-"_qs), card);
        combo->setTextFormat(Qt::PlainText);
        combo->setStyleSheet(u"font-weight: 600;"_qs);
        row->addWidget(combo, 1);
        auto *figures = core::makeTextLabel(u"機率 %1%\n倍率 %2\nRTP %3%"_qs.arg(paytableFour(probability * 100))
                                                .arg(mult)
                                                .arg(paytableFour(probability * double(mult) * 100)),
                                            card);
        figures->setAlignment(Qt::AlignRight);
        row->addWidget(figures);
        m_oddsBody->addWidget(card);
    }
}

void SlotPaytableManagementPage::updateInfo()
{
    m_infoCard->setVisible(m_config.has_value());
    if (!m_config)
        return;
    m_infoGame->setText(u"遊戲 ID: "_qs + m_config->gameId);
    // The time is converted to the local zone of the machine before it is printed.
    m_infoUpdatedAt->setText(u"最後更新: "_qs
                             + m_config->updatedAt.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
    m_infoUpdatedBy->setText(u"更新者: "_qs + m_config->updatedBy);
}

// Search and Save are held back separately: a running load blocks another search but not a save.
void SlotPaytableManagementPage::updateButtons()
{
    m_searchButton->setEnabled(!m_loading);
    m_saveButton->setEnabled(!m_saving);
}

} // namespace porlu::features::admin

#include "moc_slot_paytable_management_page.cpp"
