/*
 * Shows the public wish pool as a searchable, sortable list of cards, with a detail sheet and a
 * join form opened over the page. The constructor builds the widgets, then starts two independent
 * requests: the profile, which settles the viewer mode, and the list. Whatever changes the list or
 * the mode writes to the member fields and then calls render(), which rebuilds the cards from
 * m_load, m_error, m_items, m_mode and m_joiningId. Joining goes from a card or detail button
 * through join() to joinWish(), which awaits the form, sends its request and marks the wish as
 * joined in m_items. Every service call is awaited through a guard of the scope it belongs to, and
 * failures come back as values to test.
 */
#include "features/demand/presentation/public_demand_pool_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/demand/domain/demand_labels.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/api/demand_pool_api.h"
#include "porlu/api/demand_support.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::demand {

using namespace core;
using namespace core::demand;

// An unknown word gives none rather than buyer, so that loadProfile() can tell "no wish expressed"
// from an explicit "buyer" and fall back to the profile. For example " Store " is trimmed and
// lowered to "store" and gives seller.
std::optional<PublicViewerMode> viewerModeFromRole(const std::optional<QString> &role)
{
    if (!role)
        return std::nullopt;
    const QString word = role->trimmed().toLower();
    if (word == u"seller" || word == u"store")
        return PublicViewerMode::seller;
    if (word == u"delivery" || word == u"deliveryer")
        return PublicViewerMode::delivery;
    if (word == u"admin")
        return PublicViewerMode::admin;
    if (word == u"buyer" || word == u"user")
        return PublicViewerMode::buyer;
    return std::nullopt;
}

// Unlike the role word, the wire text is compared exactly, without trimming or case folding. The
// result is never empty, so callers need no further fallback.
PublicViewerMode viewerModeFromProfile(const std::optional<api::UserInfo> &profile)
{
    if (!profile || !profile->defaultHomePage)
        return PublicViewerMode::buyer;
    const QString home = profile->defaultHomePage->wireText();
    if (home == u"SELLER")
        return PublicViewerMode::seller;
    if (home == u"DELIVERYER")
        return PublicViewerMode::delivery;
    if (home == u"ADMIN")
        return PublicViewerMode::admin;
    return PublicViewerMode::buyer;
}

namespace {

// Lays the widgets out in a wrapping row. The flow layout makes them children of the row, and the
// row itself has no parent until the caller adds it to a layout.
QWidget *publicFlowRow(const QList<QWidget *> &widgets)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        flow->addWidget(w);
    return row;
}

// The buyer-facing status wins whenever it is present, and the plain status is used just when it
// is missing. With neither, statusLabel() is handed an empty text, so it must cope with that.
QString publicStatusText(const std::optional<QString> &buyerFacing, const std::optional<QString> &status)
{
    return statusLabel(buyerFacing ? *buyerFacing : status.value_or(QString()));
}

// Turns an optional API enum into its optional wire text, keeping "absent" distinct from any
// value. It fits whatever type offers wireText(), which lets the summary and the detail share
// publicStatusText().
template<class E>
std::optional<QString> publicWire(const std::optional<E> &value)
{
    return value ? std::optional<QString>(value->wireText()) : std::nullopt;
}

// The context widget is used just to pick the icon colour and does not become the parent. The
// field is parentless until the caller puts it into a layout.
QLineEdit *publicLineField(const QString &objectName, const QString &icon, QWidget *context)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->addAction(kitIcon(icon, kitScheme(context).onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    return field;
}

} // namespace

JoinDemandSheet::JoinDemandSheet(QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"joinDemandSheet"_qs);
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector below goes by object name, so the name set above must stay the same as the one in
    // the sheet, and child widgets do not pick up the rounded background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        u"#joinDemandSheet { background: %1; border-top-left-radius: 16px; border-top-right-radius: 16px; }"_qs.arg(
            cssColor(scheme.surface)));
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(demandText(l.wishPoolJoinSheetTitle(), this, int(TextStyle::titleLarge), QFont::Bold));
    column->addWidget(demandText(l.wishPoolJoinSheetDescription(), this, int(TextStyle::bodyMedium), std::nullopt,
                                 scheme.onSurfaceVariant));
    column->addWidget(demandText(l.quantity(), this, int(TextStyle::labelLarge)));
    m_quantity = publicLineField(u"joinQuantityField"_qs, u"numbers"_qs, this);
    m_quantity->setText(u"1"_qs);
    // This is a hint for on-screen keyboards and does not check typed or pasted text, so request()
    // still has to deal with arbitrary input. The same goes for the budget field.
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_quantity);
    column->addWidget(demandText(l.wishPoolBudgetOptionalLabel(), this, int(TextStyle::labelLarge)));
    m_budget = publicLineField(u"joinBudgetField"_qs, u"payments"_qs, this);
    m_budget->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_budget);
    column->addWidget(demandText(l.wishPoolNoteOptionalLabel(), this, int(TextStyle::labelLarge)));
    m_note = new core::PlainTextEditor;
    m_note->setObjectName(u"joinNoteField"_qs);
    // Tab moves on to the submit button instead of putting a tab character into the note.
    m_note->setTabChangesFocus(true);
    // The height follows the font: at least two lines and at most four, plus 16 pixels. With a
    // line spacing of 18 that is 52 to 88 pixels.
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(line * 2 + 16);
    m_note->setMaximumHeight(line * 4 + 16);
    column->addWidget(m_note);
    QPushButton *submit = makeFilledButton(l.wishPoolJoinSubmit(), this, u"add_shopping_cart"_qs);
    submit->setObjectName(u"joinSubmitButton"_qs);
    // The fields are read at the moment of the click. The sheet does not close itself; joinWish()
    // listens to the signal and finishes the overlay with the request.
    connect(submit, &QPushButton::clicked, this, [this] { Q_EMIT submitted(request()); });
    column->addWidget(submit);
}

// Builds a fresh request from the current field texts without changing the sheet, so it can be
// called at any time.
api::DemandJoinRequest JoinDemandSheet::request() const
{
    api::DemandJoinRequest request;
    const std::optional<qint64> quantity = readWholeNumber(m_quantity->text());
    // "3" gives 3, while "0" reads as a number but fails the lower bound and becomes 1, as does
    // text that does not read as a whole number.
    request.quantity = quantity && *quantity >= 1 ? *quantity : 1;
    // The currency is set together with the amount, so a request without a budget carries neither.
    if (const auto budget = readPlainNumber(m_budget->text())) {
        request.budgetAmount = budget;
        request.budgetCurrency = api::DemandJoinRequestBudgetCurrencyEnum::USDT;
    }
    const QString note = m_note->toPlainText().trimmed();
    // A note of nothing but blanks is trimmed to nothing and stays unset instead of being sent as
    // an empty text.
    if (!note.isEmpty())
        request.buyerNote = note;
    return request;
}

PublicDemandPoolPage::PublicDemandPoolPage(DemandPageServices services, std::optional<QString> role, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"publicDemandPoolPage"_qs);
    // The route's mode is kept apart from m_mode because loadProfile() needs it later to decide
    // whether the profile may choose. Applying it right away gives the first header the requested
    // role before the profile has arrived.
    m_routeMode = viewerModeFromRole(role);
    if (m_routeMode)
        m_mode = *m_routeMode;

    m_refresh = new QToolButton;
    m_refresh->setObjectName(u"publicDemandRefreshButton"_qs);
    m_refresh->setToolTip(core::plainToolTip(l.refresh()));
    m_refresh->setAccessibleName(l.refresh());
    m_refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    // Stays an empty function when there is no router, so the scaffold receives no back action to
    // call. The router pointer is captured by value and must outlive the page's use of it.
    std::function<void()> back;
    if (m_services.router)
        back = [router = m_services.router] { router->pop(); };
    m_scaffold = new DemandScaffold(l.wishPoolTitle(), m_refresh, back, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"publicDemandScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // Header.
    {
        auto *header = new QWidget;
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        // Both header labels start empty and are filled by renderHeader(). They are stored as
        // QWidget pointers and cast back to QLabel there, so whatever is assigned here has to be a
        // QLabel.
        auto *title = demandText(QString(), this, int(TextStyle::titleLarge), QFont::Bold);
        title->setObjectName(u"publicDemandHeaderTitle"_qs);
        m_headerTitle = title;
        auto *description =
            demandText(QString(), this, int(TextStyle::bodyMedium), std::nullopt, kitScheme(this).onSurfaceVariant);
        description->setObjectName(u"publicDemandHeaderDescription"_qs);
        m_headerDescription = description;
        texts->addWidget(title);
        texts->addWidget(description);
        row->addLayout(texts, 1);
        QPushButton *mine = makeOutlinedButton(l.wishPoolMyWishes(), this, u"checklist"_qs);
        mine->setObjectName(u"publicDemandMyWishesButton"_qs);
        connect(mine, &QPushButton::clicked, this, [this] { goPrivateTracking(); });
        row->addWidget(mine, 0, Qt::AlignTop);
        column->addWidget(header);
    }
    // Filters.
    {
        auto *filters = new QWidget;
        auto *filterColumn = new QVBoxLayout(filters);
        filterColumn->setContentsMargins(0, 0, 0, 0);
        filterColumn->addWidget(demandText(l.wishPoolSearchLabel(), this, int(TextStyle::labelLarge)));
        auto *searchRow = new QHBoxLayout;
        m_keyword = publicLineField(u"publicDemandSearchField"_qs, u"search"_qs, this);
        m_keyword->setPlaceholderText(l.wishPoolSearchLabel());
        connect(m_keyword, &QLineEdit::returnPressed, this, [this] { reload(); });
        searchRow->addWidget(m_keyword, 1);
        auto *go = new QToolButton;
        go->setObjectName(u"publicDemandSearchButton"_qs);
        go->setToolTip(core::plainToolTip(l.search()));
        go->setAccessibleName(l.search());
        go->setIcon(kitIcon(u"arrow_forward"_qs, kitScheme(this).primary, 22));
        go->setAutoRaise(true);
        connect(go, &QToolButton::clicked, this, [this] { reload(); });
        searchRow->addWidget(go);
        filterColumn->addLayout(searchRow);
        // The first text of each pair is the key sent to the server as sortBy and also the tail of
        // the chip's object name, by which chooseSort() finds the chip. The second is just the
        // visible label.
        const QList<std::pair<QString, QString>> sorts{{u"HOT"_qs, l.wishPoolSortHot()},
                                                       {u"NEWEST"_qs, l.wishPoolSortNewest()},
                                                       {u"ENDING_SOON"_qs, l.wishPoolSortEndingSoon()},
                                                       {u"HAS_OFFERS"_qs, l.wishPoolSortHasOffers()}};
        QList<QWidget *> chips;
        for (const auto &[key, label] : sorts) {
            QPushButton *chip = makeDemandChoiceChip(label, this);
            chip->setObjectName(u"publicDemandSort_"_qs + key);
            chip->setCheckable(true);
            chip->setChecked(key == m_sort);
            // A copy of its own for the handler, which runs long after the local list of pairs is
            // gone.
            const QString chosen = key;
            connect(chip, &QPushButton::clicked, this, [this, chosen] { chooseSort(chosen); });
            m_sortChips.append(chip);
            chips.append(chip);
        }
        filterColumn->addWidget(publicFlowRow(chips));
        column->addWidget(filters);
    }
    auto *listHost = new QWidget;
    listHost->setObjectName(u"publicDemandList"_qs);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    column->addWidget(listHost);
    // Takes up the spare height below the list, so a few cards stay at the top instead of being
    // spread over the page.
    column->addStretch(1);
    scroll->setWidget(content);
    m_scaffold->setBody(scroll);

    // These calls come last because they use the header labels, the search field, the refresh
    // button and the list layout. A QCoro task starts running at once, so loadWishes() touches
    // those widgets before its first await.
    renderHeader();
    // The profile has a scope separate from m_load, so a new search or sort does not replace the
    // profile request.
    m_profile.launch(loadProfile(), u"PublicDemandPoolPage.profile"_qs);
    reload();
}

// Settles the viewer mode once the profile answers. The list may arrive before or after it, so
// both the header and the cards are drawn again: card texts and buttons depend on the mode.
QCoro::Task<> PublicDemandPoolPage::loadProfile()
{
    auto profile = co_await m_profile.guard(attempt(m_services.auth->getProfile(false)));
    // A failed profile request gives the buyer mode even when the route named another role. The
    // route's role takes precedence over the profile's home page just when the request succeeds.
    if (!profile)
        m_mode = PublicViewerMode::buyer;
    else
        m_mode = m_routeMode ? *m_routeMode : viewerModeFromProfile(*profile);
    renderHeader();
    render();
}

// Writes the texts for the current m_mode into the existing labels, so it can be repeated whenever
// the mode changes. Admin shares the buyer's texts, and delivery differs from them in the
// description alone.
void PublicDemandPoolPage::renderHeader()
{
    const auto &l = l10n::catalogue();
    auto *title = static_cast<QLabel *>(m_headerTitle);
    auto *description = static_cast<QLabel *>(m_headerDescription);
    switch (m_mode) {
    case PublicViewerMode::seller:
        title->setText(l.wishPoolSellerTitle());
        description->setText(l.wishPoolSellerHeaderDescription());
        break;
    case PublicViewerMode::delivery:
        title->setText(l.wishPoolTitle());
        description->setText(l.wishPoolDeliveryHeaderDescription());
        break;
    case PublicViewerMode::buyer:
    case PublicViewerMode::admin:
        title->setText(l.wishPoolTitle());
        description->setText(l.wishPoolBuyerHeaderDescription());
        break;
    }
}

// The shared way into a load for the refresh button, the search field and the sort chips. It takes
// no arguments because loadWishes() reads the keyword and the sort key from the page itself.
void PublicDemandPoolPage::reload()
{
    m_load.launch(loadWishes(), u"PublicDemandPoolPage.load"_qs);
}

void PublicDemandPoolPage::chooseSort(const QString &key)
{
    m_sort = key;
    // The chips are checkable one by one, so a click on the chosen chip would switch it off.
    // Setting the state of every chip from the key puts that right and clears the previous choice.
    for (QPushButton *chip : m_sortChips)
        chip->setChecked(chip->objectName() == u"publicDemandSort_"_qs + key);
    reload();
}

// Fetches the first page of wishes for the current keyword and sort, passing through loading to
// error, empty or content.
QCoro::Task<> PublicDemandPoolPage::loadWishes()
{
    // A newer load (a new search or sort) drops this one at its await, so the latest started applies.
    m_load.begin(LoadState::loading);
    // The old error has to go before the new result is drawn, since render() looks at m_error
    // ahead of the items and would go on showing the failure after a successful load.
    m_error.reset();
    m_refresh->setEnabled(false);
    render();
    api::DemandSearchParam param;
    // Asks for the first page alone, so the list holds what the server returns for one page of
    // kPageSize, which is 30.
    param.page = 1;
    param.size = kPageSize;
    const QString keyword = m_keyword->text().trimmed();
    if (!keyword.isEmpty())
        param.keyword = keyword;
    param.sortBy = m_sort;
    auto page = co_await m_load.guard(attempt(m_services.api->searchOpen1(param)));
    m_refresh->setEnabled(true);
    // m_items keeps the previous wishes on failure, but they are not shown, because render() stops
    // at the error panel. The refresh button is already enabled again, so the user can retry.
    if (!page) {
        m_error = friendlyError(page.failure());
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // A successful answer without a body counts as an empty list, which leads to the empty panel
    // and not to an error.
    m_items = *page ? (*page)->content : QList<api::DemandPublicSummaryResponse>();
    m_load.show(m_items.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Rebuilds the whole list area from the state, in a fixed order of precedence: loading, error,
// empty, cards. It can be called at any time after construction; during a load it simply shows the
// spinner again.
void PublicDemandPoolPage::render()
{
    const auto &l = l10n::catalogue();
    // takeAt() hands the layout item to the caller, hence the delete, but the widget belongs to
    // its parent and is removed separately. deleteLater() postpones that to the event loop, so a
    // card is not destroyed in the middle of one of its own handlers.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_load.state() == LoadState::loading) {
        auto *spinner = new ProgressSpinner(36);
        spinner->setObjectName(u"publicDemandLoadingIndicator"_qs);
        m_list->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (m_error) {
        m_list->addWidget(makeDemandEmptyPanel(u"error_outline"_qs, l.wishPoolLoadFailedTitle(), *m_error, this));
        return;
    }
    if (m_items.isEmpty()) {
        m_list->addWidget(makeDemandEmptyPanel(u"group"_qs, l.wishPoolEmptyTitle(), l.wishPoolEmptyMessage(), this));
        return;
    }
    for (const auto &wish : m_items)
        m_list->addWidget(buildCard(wish));
}

// Builds one card as a snapshot of the wish, the mode and the joining state. Nothing in it updates
// itself, so a change to any of these needs another render().
QWidget *PublicDemandPoolPage::buildCard(const api::DemandPublicSummaryResponse &wish)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *badge = new IconDisc(u"groups"_qs, 44, 22, withOpacity(scheme.primary, 0.12), scheme.primary);
    badge->setCornerRadius(10);
    top->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    // The title falls back to the search keyword the wish came from, then to a general label. The
    // choice goes by presence, so a title that is present but empty is still used.
    auto *title = new ElidedLabel(wish.title.value_or(wish.sourceSearchKeyword.value_or(l.wishPoolUntitledWish())), 2);
    title->setObjectName(u"publicDemandCardTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleMedium, QFont::Bold));
    texts->addWidget(title);
    auto *description = new ElidedLabel(
        m_mode == PublicViewerMode::seller ? l.wishPoolSellerCardDescription() : l.wishPoolBuyerCardDescription(), 2);
    applyTextStyle(description, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    texts->addWidget(description);
    top->addLayout(texts, 1);
    column->addLayout(top);

    QList<QWidget *> chips{
        demandChip(publicStatusText(publicWire(wish.buyerFacingStatus), publicWire(wish.status)), this)};
    QWidget *interest = demandChip(l.wishPoolInterestCount(wish.interestCount.value_or(0)), this);
    interest->setObjectName(u"publicDemandInterestChip"_qs);
    chips.append(interest);
    chips.append(demandChip(l.wishPoolOfferCount(wish.visibleOfferCount.value_or(0)), this));
    if (wish.category)
        chips.append(demandChip(categoryLabel(wish.category->wireText()), this));
    if (wish.expiresAt)
        chips.append(demandChip(l.wishPoolDeadline(date(*wish.expiresAt)), this));
    column->addWidget(publicFlowRow(chips));

    // Goes into the object names that tell the cards and their buttons apart. Wishes without an id
    // share the bare prefixes.
    const QString key = wish.id ? QString::number(*wish.id) : QString();
    QList<QWidget *> buttons;
    // Applies to buyers who have not joined. Someone who joined in time still gets the button to
    // their own wish after the deadline. Delivery and admin viewers match none of the branches
    // below and get a card without a button.
    const bool closed =
        m_mode == PublicViewerMode::buyer && !api::demand::viewerHasJoined(wish) && isPastDeadline(wish.expiresAt);
    if (closed) {
        // Said on the card, before any form: a wish past its deadline takes no one more.
        column->addWidget(expiredNote(u"publicDemandExpired_"_qs + key));
    } else if (m_mode == PublicViewerMode::buyer) {
        const bool joined = api::demand::viewerHasJoined(wish);
        // The test for an id matters: two empty optionals compare equal, so without it a wish
        // lacking an id would look as if it were being joined whenever no join is running.
        const bool joining = wish.id && m_joiningId == wish.id;
        QPushButton *button =
            makeFilledButton(joined ? l.wishPoolViewMyWish() : l.wishPoolJoinBuying(), this,
                             joining ? QString() : (joined ? u"checklist"_qs : u"add_shopping_cart"_qs));
        button->setObjectName(u"publicDemandJoin_"_qs + key);
        button->setEnabled(!joining);
        if (joining) {
            // The spinner is a child of the button placed by hand, not by a layout. It stands
            // where the icon would be, which is why the icon name is left empty while joining.
            auto *spinner = new ProgressSpinner(16, 2, button);
            spinner->move(8, 8);
        }
        const std::optional<qint64> id = wish.id;
        // Captures the joined state and the id by value, so the handler does not depend on the
        // wish staying in m_items. For a wish that has no id and is not joined the click does
        // nothing.
        connect(button, &QPushButton::clicked, this, [this, joined, id] {
            if (joined)
                goPrivateTracking();
            else if (id)
                join(*id);
        });
        buttons.append(button);
    } else if (m_mode == PublicViewerMode::seller) {
        QPushButton *button = makeFilledButton(l.wishPoolCreateOffer(), this, u"storefront"_qs);
        button->setObjectName(u"publicDemandOffer_"_qs + key);
        connect(button, &QPushButton::clicked, this, [this] { goSellerOffer(); });
        buttons.append(button);
    }
    if (!buttons.isEmpty())
        column->addWidget(publicFlowRow(buttons));
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"publicDemandCard_"_qs + key);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(14, 14, 14, 14));
    // The wish is copied into the handler because a reload replaces m_items, which would leave a
    // reference to the old element dangling.
    card->setOnTap([this, wish] { openDetail(wish); });
    return card;
}

// A wish without an id cannot be looked up, so a tap on its card has no effect.
void PublicDemandPoolPage::openDetail(const api::DemandPublicSummaryResponse &wish)
{
    if (!wish.id)
        return;
    m_actions.launch(showDetail(*wish.id), u"PublicDemandPoolPage.openDetail"_qs);
}

// Fetches the full wish first and opens the sheet once it has arrived, so a failed request leaves
// the page as it was apart from the snack bar.
QCoro::Task<> PublicDemandPoolPage::showDetail(qint64 id)
{
    auto detail = co_await m_actions.guard(attempt(m_services.api->getOpenDemand(id)));
    if (!detail) {
        // Shown on the page and still reported like an uncaught failure.
        m_scaffold->showSnackBar(friendlyError(detail.failure()));
        reportUncaughtError(detail.failure(), u"PublicDemandPoolPage.openDetail"_qs);
        co_return;
    }
    // The request can succeed without a body; there is then nothing to show and no sheet is
    // opened.
    if (!*detail)
        co_return;
    QWidget *sheet = buildDetail(**detail, id);
    // Remembered so that closeDetail() can find the overlay from the sheet. The member is a
    // QPointer and becomes null when the sheet is destroyed, which makes a later closeDetail() do
    // nothing.
    m_detail = sheet;
    auto *panel = new ResizableSheetPanel(0.7, sheet);
    co_await m_actions.guard(BottomSheetOverlay::open(this, panel, 1.0, BottomSheetStyle{.maxPanelWidth = 720}));
}

void PublicDemandPoolPage::closeDetail()
{
    if (m_detail)
        if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(m_detail))
            overlay->dismiss();
}

// Builds the sheet's content from the detail answer. The id the wish was requested by is passed
// separately, so that joining from here works on the same id as the list entry and can mark it
// afterwards.
QWidget *PublicDemandPoolPage::buildDetail(const api::DemandPublicDetailResponse &d, qint64 listId)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"publicDemandDetailSheet"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    QLabel *title = demandText(d.title.value_or(d.sourceSearchKeyword.value_or(l.wishPoolPublicWish())), this,
                               int(TextStyle::titleLarge), QFont::Bold);
    title->setObjectName(u"publicDetailTitle"_qs);
    column->addWidget(title);
    column->addWidget(demandText(d.description.value_or(l.wishPoolDetailFallbackDescription()), this,
                                 int(TextStyle::bodyMedium), std::nullopt, scheme.onSurfaceVariant));
    QList<QWidget *> metrics{demandChip(publicStatusText(publicWire(d.buyerFacingStatus), publicWire(d.status)), this),
                             demandChip(l.wishPoolInterestCount(d.interestCount.value_or(0)), this),
                             demandChip(l.wishPoolOfferCount(d.visibleOfferCount.value_or(0)), this)};
    if (d.category)
        metrics.append(demandChip(categoryLabel(d.category->wireText()), this));
    if (d.productType)
        metrics.append(demandChip(d.productType->wireText(), this));
    column->addWidget(publicFlowRow(metrics));

    // Takes the planned next update if there is one, otherwise the expected first response,
    // otherwise a waiting text.
    QString nextUpdate = l.wishPoolWaitingUpdate();
    if (d.nextUpdateAt)
        nextUpdate = dateTime(d.nextUpdateAt);
    else if (d.expectedFirstResponseAt)
        nextUpdate = dateTime(d.expectedFirstResponseAt);
    // Each entry holds the object name suffix, the icon, the label and the value. The trailing
    // underscore keeps the name clear of Qt's "signals" macro.
    const QList<std::tuple<QString, QString, QString, QString>> signals_{
        {u"lowest"_qs, u"price_check"_qs, l.wishPoolLowestVisibleTotal(),
         money(d.lowestVisibleOfferTotalAmount, wireTextOf(d.lowestVisibleOfferCurrency))},
        {u"fastest"_qs, u"local_shipping"_qs, l.wishPoolFastestDelivery(),
         hasText(d.fastestDeliveryText) ? *d.fastestDeliveryText : l.wishPoolWaitingOffer()},
        {u"recommended"_qs, u"recommend"_qs, l.wishPoolRecommendedOffers(),
         QString::number(d.recommendedVisibleOfferCount.value_or(0))},
        {u"nextUpdate"_qs, u"schedule"_qs, l.wishPoolNextUpdate(), nextUpdate}};
    QList<QWidget *> tiles;
    for (const auto &[key, icon, label, value] : signals_) {
        auto *tile = new RoundedPanel(scheme.surface, scheme.outlineVariant, 10);
        tile->setObjectName(u"publicSignal_"_qs + key);
        tile->setFixedWidth(160);
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(10, 10, 10, 10);
        tileColumn->addWidget(new IconLabel(icon, 18, scheme.primary));
        tileColumn->addWidget(
            demandText(label, this, int(TextStyle::labelSmall), std::nullopt, scheme.onSurfaceVariant));
        auto *valueLabel = new ElidedLabel(value, 2);
        valueLabel->setObjectName(u"publicSignalValue"_qs);
        applyTextStyle(valueLabel, themeTextStyle(this, TextStyle::bodyMedium, QFont::Bold));
        tileColumn->addWidget(valueLabel);
        tiles.append(tile);
    }
    column->addWidget(publicFlowRow(tiles));

    QList<QWidget *> buttons;
    // The detail is a different type from the summary, so the joined state is read from its status
    // here. A missing status counts as not joined.
    const bool joined = d.viewerInterestStatus && *d.viewerInterestStatus == api::demand::kJoinedInterestStatus;
    // The same rule as on the card: the deadline stops new buyers but not those who have joined,
    // and viewers other than buyers and sellers get no button.
    if (m_mode == PublicViewerMode::buyer && !joined && isPastDeadline(d.expiresAt)) {
        column->addWidget(expiredNote(u"publicDetailExpired"_qs));
    } else if (m_mode == PublicViewerMode::buyer) {
        QPushButton *button = makeFilledButton(joined ? l.wishPoolViewMyWish() : l.wishPoolJoinBuying(), this,
                                               joined ? u"checklist"_qs : u"add_shopping_cart"_qs);
        button->setObjectName(joined ? u"publicDetailTrack"_qs : u"publicDetailJoin"_qs);
        connect(button, &QPushButton::clicked, this, [this, joined, listId] {
            // The detail sheet is dismissed before moving on, so that the join form or the next
            // page does not come up with it still open.
            closeDetail();
            if (joined)
                goPrivateTracking();
            else
                join(listId);
        });
        buttons.append(button);
    } else if (m_mode == PublicViewerMode::seller) {
        QPushButton *button = makeFilledButton(l.wishPoolCreateOffer(), this, u"storefront"_qs);
        button->setObjectName(u"publicDetailOffer"_qs);
        connect(button, &QPushButton::clicked, this, [this] {
            closeDetail();
            goSellerOffer();
        });
        buttons.append(button);
    }
    if (!buttons.isEmpty())
        column->addWidget(publicFlowRow(buttons));
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Compares by calendar day in local time, not by the hour. A deadline at nine this morning still
// counts as open this evening and has passed from tomorrow on.
bool PublicDemandPoolPage::isPastDeadline(const std::optional<api::WireDateTime> &expiresAt)
{
    return deadlinePassed(expiresAt, DateTimeFormatter::toLocalTime(DateTimeFormatter::now()).date());
}

QWidget *PublicDemandPoolPage::expiredNote(const QString &objectName)
{
    const AppColorScheme &scheme = kitScheme(this);
    QLabel *note = demandText(l10n::catalogue().wishPoolExpiredNoJoin(), this, int(TextStyle::bodySmall), std::nullopt,
                              scheme.onSurfaceVariant);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    return note;
}

// Guards the join form for both the card and the detail sheet. One join request runs at a time, so
// a call while m_joiningId is set is ignored.
void PublicDemandPoolPage::join(qint64 id)
{
    if (m_joiningId)
        return;
    // The deadline is checked against the list entry at the time of the click, as a card drawn
    // yesterday may still carry an active button. An id that is not in the list goes straight on
    // to the form.
    for (const auto &wish : std::as_const(m_items)) {
        if (wish.id == id && !api::demand::viewerHasJoined(wish) && isPastDeadline(wish.expiresAt)) {
            // Told before the form, never after the server refused it.
            m_scaffold->showSnackBar(l10n::catalogue().wishPoolExpiredNoJoin());
            return;
        }
    }
    m_actions.launch(joinWish(id), u"PublicDemandPoolPage.join"_qs);
}

// Runs the whole join: form, request, then the result on the page. m_joiningId is set just while
// the request is under way, not while the form is open.
QCoro::Task<> PublicDemandPoolPage::joinWish(qint64 id)
{
    auto *sheet = new JoinDemandSheet;
    m_joinSheet = sheet;
    // The sheet is also the context object, so the connection ends with it. The request travels
    // through the overlay as a QVariant, which relies on the metatype declared in the header.
    connect(sheet, &JoinDemandSheet::submitted, sheet, [sheet](const api::DemandJoinRequest &request) {
        if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(sheet))
            overlay->finish(QVariant::fromValue(request));
    });
    const std::optional<QVariant> result =
        co_await m_actions.guard(BottomSheetOverlay::open(this, sheet, 1.0, BottomSheetStyle{.maxPanelWidth = 560}));
    // Closing the form without submitting yields no convertible request and ends here. m_joiningId
    // is tested again because another join may have begun while this form was open.
    if (!result || !result->canConvert<api::DemandJoinRequest>() || m_joiningId)
        co_return;
    m_joiningId = id;
    render();
    auto joined =
        co_await m_actions.guard(attempt(m_services.api->joinDemand(id, result->value<api::DemandJoinRequest>())));
    // Cleared on both outcomes and before render(), so that the rebuilt card has an enabled button
    // again.
    m_joiningId.reset();
    if (!joined) {
        render();
        m_scaffold->showSnackBar(friendlyError(joined.failure()));
        co_return;
    }
    // The wish is looked up again by id because a reload may have replaced m_items during the
    // request. If it is no longer listed, nothing is marked and the toast still appears. Marking
    // it locally turns its button into the link to the buyer's own wish without a new load.
    for (auto &wish : m_items)
        if (wish.id == id)
            api::demand::markJoined(wish);
    render();
    m_scaffold->showSnackBar(l10n::catalogue().demandJoinedWishToast(), l10n::catalogue().view(),
                             [this] { goPrivateTracking(); });
}

// Leads to the buyer's own requests. Like goSellerOffer(), it does nothing when the page was given
// no router.
void PublicDemandPoolPage::goPrivateTracking()
{
    if (m_services.router)
        openRoute(*m_services.router, u"/demands"_qs, u"PublicDemandPoolPage.track"_qs);
}

void PublicDemandPoolPage::goSellerOffer()
{
    if (m_services.router)
        openRoute(*m_services.router, u"/seller/demands"_qs, u"PublicDemandPoolPage.offer"_qs);
}

} // namespace porlu::features::demand

#include "moc_public_demand_pool_page.cpp"
