/*
 * Lets a buyer submit a new demand, lists the demands they already have, and opens one in a detail
 * sheet where an offer can be selected, the request cancelled or a missing requirement added.
 * Fetching the list runs through m_load, whose state decides what renderList draws, while
 * creating, opening, cancelling and selecting run through m_actions, so a list refresh and a buyer
 * action do not replace each other. Successful changes end in reload, which fetches the list again
 * instead of patching m_demands. When the route asks for the open view, none of this is built and
 * a PublicDemandPoolPage fills the page.
 */
#include "features/demand/presentation/buyer_demand_pool_page.h"

#include "features/demand/presentation/buyer_demand_detail_sheet.h"
#include "features/demand/presentation/public_demand_pool_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/demand/domain/demand_labels.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/api/demand_pool_api.h"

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

// Throws instead of returning a flag, so a missing sign-in takes the same path as a failed API
// call: callers wrap this in attempt and show the failure. A profile without an id counts as not
// signed in. The message is taken by value so that it lives in the coroutine frame across the
// await.
QCoro::Task<> ensureDemandSignIn(IAuthService *auth, QString message)
{
    const std::optional<api::UserInfo> profile = co_await auth->getProfile(false);
    if (!profile || !profile->id)
        throw AuthException(message);
}

namespace {

// Returns a widget without a parent, so the caller has to add it to a layout; adding the field to
// the column here likewise makes the block its parent. An empty helper adds no label, as with the
// budget field.
QWidget *buyerFieldBlock(const QString &label, QWidget *field, const QString &helper, QWidget *context)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(demandText(label, context, int(TextStyle::labelLarge), QFont::DemiBold));
    column->addWidget(field);
    if (!helper.isEmpty())
        column->addWidget(
            demandText(helper, context, int(TextStyle::bodySmall), std::nullopt, kitScheme(context).onSurfaceVariant));
    return block;
}

QToolButton *demandRefreshButton(QWidget *context, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(core::plainToolTip(l10n::catalogue().refresh()));
    button->setAccessibleName(l10n::catalogue().refresh());
    button->setIcon(kitIcon(u"refresh"_qs, kitScheme(context).onSurface, 24));
    button->setAutoRaise(true);
    return button;
}

} // namespace

BuyerDemandPoolPage::BuyerDemandPoolPage(DemandPageServices services, BuyerDemandRouteQuery query, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(u"buyerDemandPoolPage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Returns before the form, the list or the scaffold exist. toast, reload and create test
    // m_scaffold for this reason, and new entry points that touch those widgets need the same
    // test.
    if (query.openView) {
        m_load.show(LoadState::content);
        layout->addWidget(new PublicDemandPoolPage(services, query.role, this));
        return;
    }
    // A keyword of only spaces is treated as absent. This must be settled before buildCreatePanel
    // runs, because the panel reads m_routeKeyword to decide whether to show the chip.
    if (query.keyword && !query.keyword->trimmed().isEmpty())
        m_routeKeyword = query.keyword->trimmed();

    QToolButton *refresh = demandRefreshButton(this, u"demandRefreshButton"_qs);
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
    // Stays an empty function when there is no router, so the scaffold is handed no back action.
    std::function<void()> back;
    if (m_services.router)
        back = [router = m_services.router] { router->pop(); };
    m_scaffold = new DemandScaffold(l10n::catalogue().demandBuyerPageTitle(), refresh, back, this);
    layout->addWidget(m_scaffold);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"buyerDemandScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildCreatePanel());
    m_listHost = new QWidget;
    m_listHost->setObjectName(u"buyerDemandList"_qs);
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    column->addWidget(m_listHost);
    column->addStretch(1);
    scroll->setWidget(content);
    m_scaffold->setBody(scroll);
    // Possible only now, since buildCreatePanel creates m_title. The buyer can edit the prefilled
    // title without changing m_routeKeyword.
    if (m_routeKeyword)
        m_title->setText(*m_routeKeyword);
    // Comes last because loading draws into m_list straight away, before its first await.
    reload();
}

QWidget *BuyerDemandPoolPage::buildCreatePanel()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *badge = new IconDisc(u"manage_search"_qs, 44, 22, withOpacity(scheme.primary, 0.12), scheme.primary);
    badge->setCornerRadius(10);
    header->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(demandText(l.demandCreatePanelTitle(), this, int(TextStyle::titleMedium), QFont::Bold));
    texts->addWidget(demandText(l.demandCreatePanelDescription(), this, int(TextStyle::bodySmall), std::nullopt,
                                scheme.onSurfaceVariant));
    header->addLayout(texts, 1);
    column->addLayout(header);
    if (m_routeKeyword) {
        QWidget *chip = demandChip(l.demandSourceSearchKeyword(*m_routeKeyword), this, u"search"_qs);
        chip->setObjectName(u"demandKeywordChip"_qs);
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    m_title = new QLineEdit;
    m_title->setObjectName(u"demandTitleField"_qs);
    m_title->addAction(kitIcon(u"search"_qs, scheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    column->addWidget(buyerFieldBlock(l.demandTitleFieldLabel(), m_title, l.demandTitleFieldHelper(), this));
    m_description = new core::PlainTextEditor;
    m_description->setObjectName(u"demandDescriptionField"_qs);
    // Without this, Tab would insert a tab character and keyboard users could not move on to the
    // budget field.
    m_description->setTabChangesFocus(true);
    // Keeps the editor between two and four text lines high, plus 16 pixels. With a line spacing
    // of 20 that is 56 to 96 pixels.
    const int line = m_description->fontMetrics().lineSpacing();
    m_description->setMinimumHeight(line * 2 + 16);
    m_description->setMaximumHeight(line * 4 + 16);
    column->addWidget(
        buyerFieldBlock(l.demandDescriptionFieldLabel(), m_description, l.demandDescriptionFieldHelper(), this));
    m_budget = new QLineEdit;
    m_budget->setObjectName(u"demandBudgetField"_qs);
    // Only a hint for on-screen keyboards; it does not reject other text, so createDemand still
    // has to parse what was typed.
    m_budget->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_budget->addAction(kitIcon(u"payments"_qs, scheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    column->addWidget(buyerFieldBlock(l.demandBudgetFieldLabel(), m_budget, QString(), this));
    m_submit = makeFilledButton(l.demandSubmitRequest(), this, u"add_task"_qs);
    m_submit->setObjectName(u"demandSubmitButton"_qs);
    connect(m_submit, &QPushButton::clicked, this, [this] { create(); });
    // Enter in the title goes through create like the button does, so the m_creating check covers
    // both ways of submitting.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { create(); });
    column->addWidget(m_submit);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"createDemandPanel"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

void BuyerDemandPoolPage::toast(const QString &text)
{
    if (m_scaffold)
        m_scaffold->showSnackBar(text);
}

void BuyerDemandPoolPage::reload()
{
    if (!m_scaffold)
        return;
    m_load.launch(loadDemands(), u"BuyerDemandPoolPage.load"_qs);
}

QCoro::Task<> BuyerDemandPoolPage::loadDemands()
{
    // A newer load drops this one at its await, so the latest started applies.
    m_load.begin(LoadState::loading);
    // The state and the error are both set before renderList, which reads them to choose between
    // spinner, error panel, empty panel and cards.
    m_error.reset();
    renderList();
    auto signedIn =
        co_await m_load.guard(attempt(ensureDemandSignIn(m_services.auth, l10n::catalogue().demandLoginRequired())));
    // m_demands keeps its earlier content on failure, but the buyer sees the error panel because
    // renderList tests m_error before the list.
    if (!signedIn) {
        m_error = friendlyError(signedIn.failure());
        m_load.show(LoadState::error);
        renderList();
        co_return;
    }
    // Requests a single page of kPageSize entries; no later page is fetched.
    api::DemandSearchParam param;
    param.page = 1;
    param.size = kPageSize;
    auto page = co_await m_load.guard(attempt(m_services.api->myDemands(param)));
    if (!page) {
        m_error = friendlyError(page.failure());
        m_load.show(LoadState::error);
        renderList();
        co_return;
    }
    // A successful reply without a page is treated as an empty list, so it leads to the empty
    // panel and not to an error.
    m_demands = *page ? (*page)->content : QList<api::DemandDetailResponse>();
    m_load.show(m_demands.isEmpty() ? LoadState::empty : LoadState::content);
    renderList();
}

// Rebuilds the list from scratch on each call. The order of the checks matters: loading hides an
// old list, and an error hides both the old list and the empty panel.
void BuyerDemandPoolPage::renderList()
{
    const auto &l = l10n::catalogue();
    while (QLayoutItem *item = m_list->takeAt(0)) {
        // The layout item is deleted at once, but the widget only later, because the rebuild can
        // start from a click inside that very widget, such as the retry action of the error panel.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_load.state() == LoadState::loading) {
        auto *spinner = new ProgressSpinner(36);
        spinner->setObjectName(u"demandLoadingIndicator"_qs);
        m_list->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (m_error) {
        m_list->addWidget(makeDemandErrorPanel(
            *m_error, [this] { reload(); }, this));
        return;
    }
    if (m_demands.isEmpty()) {
        m_list->addWidget(makeDemandEmptyPanel(u"saved_search"_qs, l.demandEmptyTitle(), l.demandEmptyMessage(), this));
        return;
    }
    // Each card's callback holds its own copy of the demand, so it does not depend on m_demands,
    // which the next load replaces.
    for (const auto &demand : m_demands)
        m_list->addWidget(makeDemandCard(
            demand, [this, demand] { openDetail(demand); }, nullptr, this));
}

void BuyerDemandPoolPage::create()
{
    // Drops repeated submits while one is running. createDemand raises m_creating before its first
    // await, so a second click finds it set.
    if (m_creating || !m_scaffold)
        return;
    m_actions.launch(createDemand(), u"BuyerDemandPoolPage.create"_qs);
}

QCoro::Task<> BuyerDemandPoolPage::createDemand()
{
    const auto &l = l10n::catalogue();
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        toast(l.demandTitleRequired());
        co_return;
    }
    const QString budgetText = m_budget->text().trimmed();
    // An empty field means no budget and is allowed. Text that readPlainNumber cannot read stops
    // the submit with a message instead of being sent as no budget.
    std::optional<api::Number> budget;
    if (!budgetText.isEmpty()) {
        budget = readPlainNumber(budgetText);
        if (!budget) {
            toast(l.demandBudgetInvalid());
            co_return;
        }
    }
    // Set only after the input checks, so the early returns above leave the form usable and have
    // nothing to undo.
    m_creating = true;
    m_submit->setEnabled(false);
    m_submit->setText(l.submitting());
    api::DemandCreateRequest request;
    request.title = title;
    request.description = m_description->toPlainText().trimmed();
    // Keeps the search that led here even when the title was edited. Arriving with "desk lamp" and
    // submitting "red desk lamp" sends "desk lamp" as the keyword; without a route keyword, both
    // fields hold "red desk lamp".
    request.sourceSearchKeyword = m_routeKeyword.value_or(title);
    request.sourceType = api::DemandCreateRequestSourceTypeEnum::MANUAL_BUYER_REQUEST;
    request.productType = api::DemandCreateRequestProductTypeEnum::PHYSICAL;
    request.quantity = 1;
    request.budgetAmount = budget;
    request.budgetCurrency = api::DemandCreateRequestBudgetCurrencyEnum::USDT;
    auto signedIn = co_await m_actions.guard(attempt(ensureDemandSignIn(m_services.auth, l.demandLoginRequired())));
    // Holds the outcome of the last step that ran: the sign-in failure if that step failed,
    // otherwise the result of the create call. Null means both succeeded.
    std::exception_ptr failure = signedIn.failure();
    if (signedIn) {
        auto created = co_await m_actions.guard(attempt(m_services.api->createDemand(request)));
        failure = created.failure();
    }
    // The form is unlocked before the outcome is examined, so success and failure both leave the
    // button working.
    m_creating = false;
    m_submit->setEnabled(true);
    m_submit->setText(l.demandSubmitRequest());
    if (failure) {
        toast(friendlyError(failure));
        co_return;
    }
    // Reached only on success; after a failure the typed text stays for another try.
    // m_routeKeyword is kept, so a further request from this page still carries it.
    m_title->clear();
    m_budget->clear();
    m_description->clear();
    toast(l.demandSubmitted());
    reload();
}

void BuyerDemandPoolPage::openDetail(const api::DemandDetailResponse &demand)
{
    if (!demand.id)
        return;
    m_actions.launch(showDetail(*demand.id), u"BuyerDemandPoolPage.openDetail"_qs);
}

// Fetches the demand again by id, so the sheet starts from current data and not from the copy the
// card was drawn with.
QCoro::Task<> BuyerDemandPoolPage::showDetail(qint64 id)
{
    auto signedIn =
        co_await m_actions.guard(attempt(ensureDemandSignIn(m_services.auth, l10n::catalogue().demandLoginRequired())));
    if (!signedIn) {
        toast(friendlyError(signedIn.failure()));
        co_return;
    }
    auto detail = co_await m_actions.guard(attempt(m_services.api->getDemand(id)));
    if (!detail) {
        toast(friendlyError(detail.failure()));
        co_return;
    }
    // The call can succeed and still carry no demand; then no sheet opens and no message is shown.
    if (!*detail)
        co_return;
    BuyerDemandSheetActions actions;
    // Cancel and select are launched on the page's m_actions, so the work belongs to the page and
    // not to the sheet that it closes on success.
    actions.cancel = [this, id] { m_actions.launch(cancelInterest(id), u"BuyerDemandPoolPage.cancel"_qs); };
    actions.select = [this, id](qint64 offerId) {
        m_actions.launch(selectOffer(id, offerId), u"BuyerDemandPoolPage.select"_qs);
    };
    // Hands the task back to the sheet, which awaits the reloaded demand. No attempt is applied
    // here, so an exception travels to the sheet.
    actions.addMissingRequirement = [this, id](api::DemandMissingRequirementCreateRequest request) {
        return addMissingRequirement(id, std::move(request));
    };
    // Dismisses the sheet before navigating, and still does so when there is no router.
    actions.openPath = [this](QString path) {
        closeSheet();
        if (m_services.router)
            openRoute(*m_services.router, path, u"BuyerDemandPoolPage.openResult"_qs);
    };
    actions.toast = [this](QString text) { toast(text); };
    auto *sheet = new BuyerDemandDetailSheet(**detail, std::move(actions));
    // Recorded before the overlay opens, because closeSheet finds the overlay to dismiss through
    // this pointer.
    m_sheet = sheet;
    auto *panel = new ResizableSheetPanel(0.92, sheet);
    co_await m_actions.guard(BottomSheetOverlay::open(this, panel, 1.0, BottomSheetStyle{.maxPanelWidth = 760}));
}

// Does nothing when no sheet is recorded or the sheet is not inside an overlay, so callers need
// not check first.
void BuyerDemandPoolPage::closeSheet()
{
    if (m_sheet)
        if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(m_sheet))
            overlay->dismiss();
}

QCoro::Task<> BuyerDemandPoolPage::cancelInterest(qint64 id)
{
    auto done = co_await m_actions.guard(attempt(m_services.api->cancelInterest(id)));
    if (!done) {
        // The sheet stays open; the failure is shown and still reported like an uncaught one.
        toast(friendlyError(done.failure()));
        reportUncaughtError(done.failure(), u"BuyerDemandPoolPage.cancel"_qs);
        co_return;
    }
    // Only a confirmed cancel closes the sheet; the reload then brings the list in line with the
    // server.
    closeSheet();
    reload();
}

// Follows the same pattern as cancelInterest: a failure leaves the sheet open, so the buyer can
// try again or pick another offer.
QCoro::Task<> BuyerDemandPoolPage::selectOffer(qint64 id, qint64 offerId)
{
    auto done = co_await m_actions.guard(attempt(m_services.api->selectOffer(id, offerId)));
    if (!done) {
        toast(friendlyError(done.failure()));
        reportUncaughtError(done.failure(), u"BuyerDemandPoolPage.select"_qs);
        co_return;
    }
    closeSheet();
    reload();
}

// Adds the requirement, then reads the demand back, in that order, so the result includes the
// addition. The list is reloaded while the sheet stays open. An exception from either call skips
// the reload and reaches the awaiting sheet.
QCoro::Task<std::optional<api::DemandDetailResponse>> BuyerDemandPoolPage::addMissingRequirement(
    qint64 id, api::DemandMissingRequirementCreateRequest request)
{
    co_await m_services.api->addMissingRequirement(id, request);
    std::optional<api::DemandDetailResponse> detail = co_await m_services.api->getDemand(id);
    reload();
    co_return detail;
}

} // namespace porlu::features::demand

#include "moc_buyer_demand_pool_page.cpp"
