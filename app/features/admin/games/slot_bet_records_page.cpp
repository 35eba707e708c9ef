/*
 * Shows a filterable, paged list of slot ledger rows, as a table in a wide window and as cards in
 * a narrow one. The widgets hold no record data: user input goes to SlotBetRecordsState, which
 * emits changed, and rebuild then redraws the captions, chips, buttons and body from that state.
 * Typing a member id waits for the next load, while type and date choices filter the rows already
 * received. The first load starts when the page is first shown, and crossing the table width while
 * resizing also triggers a rebuild.
 */
#include "features/admin/games/slot_bet_records_page.h"

#include "core/ui_kit/text_styles.h"
#include "features/admin/games/slot_bet_record_card.h"

#include "features/admin/dashboard/stat_day_picker.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "porlu/api/api/default_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>

#include <algorithm>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kSlotErrorRed = 0xFFF44336;
// The earliest day offered by the date picker; the state itself does not check days against it.
const QDate kSlotBetEarliestDay(2024, 1, 1);

QLabel *slotPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Drops the time of day, so an end filter stored as 23:59:59 still reads as just its date.
QString slotDayText(const QDateTime &value)
{
    return value.date().toString(u"yyyy-MM-dd"_qs);
}

} // namespace

// Builds the widgets once, in their fixed order, and leaves the changing texts empty for rebuild
// to fill. The wallet API is held by reference, so it must outlive the page.
SlotBetRecordsPage::SlotBetRecordsPage(SlotBetRecordsServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_state(services.wallet)
{
    setObjectName(u"slotBetRecordsPage"_qs);
    const auto &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QLabel *title = slotPlainLabel(u"Slot 投注記錄查詢"_qs, this);
    QFont heading = title->font();
    heading.setPixelSize(20);
    heading.setBold(true);
    title->setFont(heading);
    column->addWidget(title);

    auto *filters = new QFrame(this);
    filters->setObjectName(u"slotBetFilters"_qs);
    filters->setFrameShape(QFrame::StyledPanel);
    auto *flow = new FlowLayout(filters, 12, 12, false);
    flow->setContentsMargins(12, 12, 12, 12);
    m_member = new QLineEdit(filters);
    m_member->setObjectName(u"slotBetMemberField"_qs);
    m_member->setPlaceholderText(l.txtf4c1e6b1b2());
    m_member->setAccessibleName(l.txtf4c1e6b1b2());
    m_member->setInputMethodHints(Qt::ImhDigitsOnly);
    m_member->setFixedSize(170, 40);
    // Typing just stores the text and sends no request; the state reads it when it next builds
    // search parameters.
    connect(m_member, &QLineEdit::textChanged, &m_state, &SlotBetRecordsState::setMemberText);
    flow->addWidget(m_member);
    // The caption stays empty here because it depends on the chosen date, which rebuild writes.
    m_startButton = makeOutlinedButton(QString(), filters, u"calendar_today"_qs);
    m_startButton->setObjectName(u"slotBetStartButton"_qs);
    connect(m_startButton, &QPushButton::clicked, this, &SlotBetRecordsPage::pickStart);
    flow->addWidget(m_startButton);
    m_endButton = makeOutlinedButton(QString(), filters, u"calendar_today"_qs);
    m_endButton->setObjectName(u"slotBetEndButton"_qs);
    connect(m_endButton, &QPushButton::clicked, this, &SlotBetRecordsPage::pickEnd);
    flow->addWidget(m_endButton);
    auto *typeBox = new QWidget(filters);
    auto *typeRow = new QHBoxLayout(typeBox);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(slotPlainLabel(u"交易類型"_qs, typeBox));
    m_type = new QComboBox(typeBox);
    m_type->setObjectName(u"slotBetTypeBox"_qs);
    m_type->setAccessibleName(u"交易類型"_qs);
    // The wire value travels as item data, so filtering does not depend on the translated caption.
    // The entry for all types must stay first, since reset selects index 0.
    m_type->addItem(u"全部"_qs, kAllTypes);
    m_type->addItem(l.txt8c162bdd5b(), kSlotBet);
    m_type->addItem(l.txt963c197270(), kSlotWin);
    m_type->setFixedWidth(180);
    // The activated signal fires on a user's choice and not on setCurrentIndex, so setTypeFilter
    // can move the box without calling itself again.
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { setTypeFilter(m_type->itemData(index).toString()); });
    typeRow->addWidget(m_type);
    flow->addWidget(typeBox);
    m_search = makeFilledButton(l.querySearchButton(), filters, u"search"_qs);
    m_search->setObjectName(u"slotBetSearchButton"_qs);
    connect(m_search, &QPushButton::clicked, this, &SlotBetRecordsPage::search);
    flow->addWidget(m_search);
    m_reset = makeOutlinedButton(u"重置"_qs, filters, u"refresh"_qs);
    m_reset->setObjectName(u"slotBetResetButton"_qs);
    connect(m_reset, &QPushButton::clicked, this, &SlotBetRecordsPage::reset);
    flow->addWidget(m_reset);
    column->addWidget(filters);

    auto *chips = new QWidget(this);
    chips->setObjectName(u"slotBetChips"_qs);
    auto *chipFlow = new FlowLayout(chips, 8, 8, false);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    // The count must match the list of texts in rebuild; a text without a chip would not be shown.
    for (int at = 0; at < 4; ++at) {
        QLabel *chip = slotPlainLabel(QString(), chips);
        chip->setObjectName(u"slotBetChip_"_qs + QString::number(at));
        m_chips.append(chip);
        chipFlow->addWidget(chip);
    }
    column->addWidget(chips);

    m_errorLabel = slotPlainLabel(QString(), this);
    m_errorLabel->setObjectName(u"slotBetError"_qs);
    m_errorLabel->setWordWrap(true);
    core::setTextColour(m_errorLabel, QColor(kSlotErrorRed));
    column->addWidget(m_errorLabel);

    // The stack holds four pages, spinner, empty notice, table and cards, and rebuild picks the
    // one to show.
    m_body = new QStackedWidget(this);
    auto *spinnerBox = new QWidget(m_body);
    auto *spinnerRow = new QVBoxLayout(spinnerBox);
    m_spinner = new ProgressSpinner(36, 4, spinnerBox);
    m_spinner->setObjectName(u"slotBetSpinner"_qs);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(spinnerBox);
    m_empty = slotPlainLabel(l.txtf6195c25b7(), m_body);
    m_empty->setObjectName(u"slotBetEmpty"_qs);
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_empty);
    m_table = new QTableWidget(m_body);
    m_table->setObjectName(u"slotBetTable"_qs);
    // Eight columns, matching the eight headers and the column indexes 0 to 7 written by
    // fillTable.
    m_table->setColumnCount(8);
    m_table->setHorizontalHeaderLabels({u"交易ID"_qs, u"用戶ID"_qs, u"類型"_qs, u"金額"_qs, l.txt96f188542f(),
                                        l.txtab0fcdc06b(), u"時間"_qs, u"備註"_qs});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Without stretching, the last column keeps the capped width that fillTable gives the remark.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_body->addWidget(m_table);
    m_cardScroller = new QScrollArea(m_body);
    m_cardScroller->setObjectName(u"slotBetCards"_qs);
    // Lets the card column follow the width of the scroll area, so long texts wrap instead of
    // forcing a sideways scroll.
    m_cardScroller->setWidgetResizable(true);
    m_cardScroller->setFrameShape(QFrame::NoFrame);
    m_body->addWidget(m_cardScroller);
    // The body takes all spare height, which keeps the pager at the bottom.
    column->addWidget(m_body, 1);

    auto *pager = new QHBoxLayout;
    pager->addStretch(1);
    m_previous = makeOutlinedButton(l.txt13256df2ec(), this, u"chevron_left"_qs);
    m_previous->setObjectName(u"slotBetPreviousButton"_qs);
    connect(m_previous, &QPushButton::clicked, this, &SlotBetRecordsPage::previousPage);
    pager->addWidget(m_previous);
    m_next = makeOutlinedButton(l.txtae9d525462(), this, u"chevron_right"_qs);
    m_next->setObjectName(u"slotBetNextButton"_qs);
    // Mirroring the button puts its icon after the text, so the arrow points outward.
    m_next->setLayoutDirection(Qt::RightToLeft);
    connect(m_next, &QPushButton::clicked, this, &SlotBetRecordsPage::nextPage);
    pager->addWidget(m_next);
    column->addLayout(pager);
    // The widgets rebuild reads must all exist by now, so the connection and the first call come
    // last.
    connect(&m_state, &SlotBetRecordsState::changed, this, &SlotBetRecordsPage::rebuild);
    rebuild();
}

SlotBetRecordsPage::~SlotBetRecordsPage() = default;

QStringList SlotBetRecordsPage::chipTexts() const
{
    QStringList texts;
    for (const QLabel *chip : m_chips)
        texts.append(chip->text());
    return texts;
}

// Show events recur whenever the page is hidden and shown again, so the flag limits the automatic
// load to the first one.
void SlotBetRecordsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QMetaObject::invokeMethod(this, &SlotBetRecordsPage::launchLoad, Qt::QueuedConnection);
}

// The body is refilled only when the width crosses the threshold. Going from 700 to 660 changes
// nothing, while 660 to 640 switches from table to cards.
void SlotBetRecordsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((width() >= kTableWidth) != m_wide)
        rebuild();
}

// Serves both the combo box and direct callers: it aligns the box with the type, then has the
// state filter the received rows without a request.
void SlotBetRecordsPage::setTypeFilter(const QString &type)
{
    m_type->setCurrentIndex(std::max(0, m_type->findData(type)));
    m_state.setTypeFilter(type);
}

void SlotBetRecordsPage::search()
{
    m_state.search();
}

// Clears the widgets as well as the state, because rebuild does not write the member field or the
// type box.
void SlotBetRecordsPage::reset()
{
    m_member->clear();
    // This does not emit activated, so the old rows are not filtered an extra time before the
    // reload.
    m_type->setCurrentIndex(0);
    m_state.reset();
}

void SlotBetRecordsPage::previousPage()
{
    m_state.previousPage();
}

void SlotBetRecordsPage::nextPage()
{
    m_state.nextPage();
}

void SlotBetRecordsPage::launchLoad()
{
    m_state.reload();
}

void SlotBetRecordsPage::pickStart()
{
    m_actions.launch(pickDate(true), u"SlotBetRecordsPage.pickDate"_qs);
}

void SlotBetRecordsPage::pickEnd()
{
    m_actions.launch(pickDate(false), u"SlotBetRecordsPage.pickDate"_qs);
}

// Asks for a day and hands it to the state as the start or the end of the range. The state then
// filters the received page and emits changed, which updates the button caption.
QCoro::Task<> SlotBetRecordsPage::pickDate(bool start)
{
    // The fallback picker lives in the coroutine frame, so it still exists while the await below
    // is suspended. A picker supplied through the services is used instead and is not owned here.
    CalendarDayPicker calendar;
    IStatDayPicker &picker = m_services.dayPicker ? *m_services.dayPicker : calendar;
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QDateTime> &current = start ? m_state.startDate() : m_state.endDate();
    // The dialog opens on the day already chosen, or on today when that side of the range is
    // unset.
    const QDate initial = current ? current->date() : now.date();
    // Tomorrow is the last day offered: on 10 May the picker goes up to 11 May.
    const QDate latest = now.addDays(1).date();
    const std::optional<QDate> day =
        co_await m_actions.guard(picker.pickDay(this, initial, kSlotBetEarliestDay, latest));
    // Without a chosen day the existing filter stays as it was.
    if (!day)
        co_return;
    if (start)
        m_state.setStartDay(*day);
    else
        m_state.setEndDay(*day);
}

// Redraws everything that depends on the state. It may run at any time after construction, and it
// fills just the view that is about to be shown, so a change of layout has to pass through here.
void SlotBetRecordsPage::rebuild()
{
    const std::optional<QDateTime> &startDay = m_state.startDate();
    const std::optional<QDateTime> &endDay = m_state.endDate();
    const bool loading = m_state.isLoading();
    m_startButton->setText(startDay ? u"開始: "_qs + slotDayText(*startDay) : u"開始日期"_qs);
    m_endButton->setText(endDay ? u"結束: "_qs + slotDayText(*endDay) : u"結束日期"_qs);
    m_search->setEnabled(!loading);
    m_reset->setEnabled(!loading);
    // Both checks are false during a load, so the pager is disabled together with search and
    // reset.
    m_previous->setEnabled(m_state.hasPreviousPage());
    m_next->setEnabled(m_state.hasNextPage());

    const QList<api::Transaction> &shown = m_state.shownRows();
    // The first number counts ledger rows of every kind on the server, the second just the slot
    // rows left on this page. A total of 45 may thus stand beside 3 rows here.
    const QStringList chips{u"伺服器總筆數: "_qs + QString::number(m_state.totalCount()),
                            u"本頁 Slot 記錄: "_qs + QString::number(shown.size()),
                            u"目前頁碼: "_qs + QString::number(m_state.pageNumber()),
                            u"每頁: "_qs + QString::number(kPageSize)};
    const AppColorScheme &scheme = kitScheme(this);
    // Falls back to the plain surface colour when the scheme defines no container colour.
    const QColor fill = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
    for (int at = 0; at < m_chips.size(); ++at) {
        m_chips[at]->setText(chips.value(at));
        m_chips[at]->setStyleSheet(
            u"QLabel { background: %1; color: %2; border-radius: 20px; padding: 6px 14px; }"_qs.arg(
                fill.name(), scheme.onSurface.name()));
    }
    // A failed load keeps the earlier rows, so the error appears above the body instead of
    // replacing it.
    m_errorLabel->setText(m_state.errorText().value_or(QString()));
    m_errorLabel->setVisible(m_state.errorText().has_value());

    // Recorded before the body is chosen, since resizeEvent compares against it to detect the next
    // crossing.
    m_wide = width() >= kTableWidth;
    if (loading) {
        // Loading takes precedence over any rows still held. The stack's page is the box around
        // the spinner, hence the parent.
        m_body->setCurrentWidget(m_spinner->parentWidget());
    } else if (shown.isEmpty()) {
        // Empty means no slot rows passed the filters on this server page; other pages may still
        // have some.
        m_body->setCurrentWidget(m_empty);
    } else if (m_wide) {
        fillTable();
        m_body->setCurrentWidget(m_table);
    } else {
        fillCards();
        m_body->setCurrentWidget(m_cardScroller);
    }
}

// Rewrites the whole table from the shown rows, so column widths dragged by the user are measured
// afresh too.
void SlotBetRecordsPage::fillTable()
{
    m_table->clearContents();
    const QList<api::Transaction> &shown = m_state.shownRows();
    m_table->setRowCount(int(shown.size()));
    // The table takes ownership of each item. The tool tip carries the full text because a narrow
    // column elides it.
    const auto cell = [this](int row, int column, const QString &text, Qt::Alignment align = Qt::AlignLeft) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        item->setToolTip(core::plainToolTip(text));
        m_table->setItem(row, column, item);
    };
    for (int at = 0; at < shown.size(); ++at) {
        const api::Transaction &row = shown[at];
        cell(at, 0, QString::number(row.id));
        cell(at, 1, QString::number(row.userId));
        // The type column holds a widget instead of an item; the box and its trailing stretch keep
        // the badge at its own width on the left.
        auto *badgeBox = new QWidget(m_table);
        auto *badgeRow = new QHBoxLayout(badgeBox);
        badgeRow->setContentsMargins(4, 2, 4, 2);
        badgeRow->addWidget(makeSlotBetTypeBadge(row.type.wireText(), badgeBox));
        badgeRow->addStretch(1);
        m_table->setCellWidget(at, 2, badgeBox);
        cell(at, 3, amountText(row.amount), Qt::AlignRight);
        cell(at, 4, amountText(row.beforeAmount), Qt::AlignRight);
        cell(at, 5, amountText(row.afterAmount), Qt::AlignRight);
        cell(at, 6, timeText(row.createdAt));
        const QString remark = SlotBetRecordsState::remarkOf(row);
        cell(at, 7, remark.isEmpty() ? u"-"_qs : remark);
    }
    // Measures the contents, so it has to follow the filling of the cells.
    m_table->resizeColumnsToContents();
    // Column spacing 24; the remark is cut at 260.
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_table->setColumnWidth(column, m_table->columnWidth(column) + 24);
    // Capped after the spacing is added: a remark measured at 300 becomes 324 and is cut to 260,
    // while one at 120 keeps 144.
    m_table->setColumnWidth(7, std::min(m_table->columnWidth(7), 260));
}

// Builds a fresh column of cards each time instead of updating the old ones.
void SlotBetRecordsPage::fillCards()
{
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const api::Transaction &row : m_state.shownRows())
        column->addWidget(makeSlotBetRecordCard(row, cards));
    // The trailing stretch keeps a few cards at the top instead of spreading them over the height.
    column->addStretch(1);
    // The scroll area takes ownership of the new widget and deletes the previous one, cards
    // included.
    m_cardScroller->setWidget(cards);
    m_cards = cards;
}

} // namespace porlu::features::admin

#include "moc_slot_bet_records_page.cpp"
