/*
 * Shows an administrator a page of demands with the details of the selected one, and sends status
 * changes, product links and offer reviews to the API. Loading, selecting and acting each run as
 * coroutines that store their result in the page's members and then call `render()`, which
 * rebuilds the body from those members. A narrow body shows either the list or the detail, a wide
 * one shows both side by side. The actions share one busy flag: it is set before the request goes
 * out and cleared only after the selection and the list have been fetched again, or after a
 * failure has been reported.
 */
#include "features/admin/demand_pool/admin_demand_pool_page.h"

#include "features/admin/framework/admin_form_refusal.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/demand/domain/demand_labels.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/api/admin_demand_pool_api.h"
#include "porlu/api/api_exception.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;
using namespace core::demand;

namespace {

// Gives the submit callback a task that is already finished when the page no longer exists. The
// callback can then stay a plain function that returns a task, so no suspended coroutine depends
// on the lambda's captures.
QCoro::Task<> noLinkSent()
{
    co_return;
}

// Throws when there is no profile or the profile has no id. Callers wrap it in `attempt`, so the
// exception reaches them as a failure they can show, and the change itself is not sent.
QCoro::Task<> ensureAdminDemandSignIn(IAuthService *auth)
{
    const std::optional<api::UserInfo> profile = co_await auth->getProfile(false);
    if (!profile || !profile->id)
        throw AuthException(l10n::catalogue().demandAdminLoginRequired());
}

// The scroll area takes ownership of `content` and is returned without a parent, so the caller
// must place it in a layout or body. Without the resizable flag the content would keep its own
// size instead of following the viewport's width.
QScrollArea *adminDemandScroll(const QString &objectName, QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

AdminDemandPoolPage::AdminDemandPoolPage(AdminDemandPoolServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"adminDemandPoolPage"_qs);
    auto *refresh = new QToolButton;
    refresh->setObjectName(u"adminDemandRefreshButton"_qs);
    refresh->setToolTip(core::plainToolTip(l.refresh()));
    refresh->setAccessibleName(l.refresh());
    refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
    std::function<void()> back;
    // Without both the flag and a router `back` stays an empty function. The lambda holds the
    // router pointer itself and does not go through the page.
    if (m_services.showBack && m_services.router)
        back = [router = m_services.router] { router->pop(); };
    m_scaffold = new DemandScaffold(l.demandAdminPageTitle(), refresh, back, this);
    // Rebuilds only when the width crosses `kWideBody`. Resizing within one layout keeps the
    // current widgets, and with them the scroll positions.
    connect(m_scaffold, &DemandScaffold::bodyWidthChanged, this, [this](int width) {
        const bool wide = width >= kWideBody;
        if (wide != m_wide) {
            m_wide = wide;
            render();
        }
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    // Must come last: the load renders into `m_scaffold`, which has to exist by then.
    reload();
}

void AdminDemandPoolPage::reload()
{
    m_load.launch(loadItems(), u"AdminDemandPoolPage.load"_qs);
}

QCoro::Task<> AdminDemandPoolPage::loadItems()
{
    m_load.begin(LoadState::loading);
    // Cleared here because `render()` tests `m_error` after loading ends; an old error would
    // otherwise hide the new list.
    m_error.reset();
    render();
    api::DemandSearchParam param;
    param.page = 1;
    param.size = kPageSize;
    auto page = co_await m_load.guard(attempt(m_services.api->search(param)));
    if (!page) {
        m_error = friendlyError(page.failure());
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // An answer without a page counts as an empty list, not as an error. Only page 1 is requested,
    // so the list holds one page of results at most.
    m_items = *page ? (*page)->content : QList<api::DemandDetailResponse>();
    m_load.show(m_items.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Builds the body anew from the load state, the error, the selection and the width, tested in that
// order. A selection therefore stays stored but out of sight while the list loads or has failed.
void AdminDemandPoolPage::render()
{
    const auto &l = l10n::catalogue();
    // The buttons belong to the body about to be replaced. Emptying the list first keeps
    // `setBusy()` from reaching them afterwards; `buildDetail()` fills it again.
    m_actionButtons.clear();
    const int bodyWidth = m_scaffold->bodyWidth();
    // A width is trusted only once the scaffold is visible and has one; until then the last known
    // layout is kept.
    if (m_scaffold->isVisible() && bodyWidth > 0)
        m_wide = bodyWidth >= kWideBody;
    if (m_load.state() == LoadState::loading) {
        auto *host = new QWidget;
        auto *column = new QVBoxLayout(host);
        auto *spinner = new ProgressSpinner(36);
        spinner->setObjectName(u"adminDemandLoadingIndicator"_qs);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        m_scaffold->setBody(host);
        return;
    }
    if (m_error) {
        m_scaffold->setBody(makeDemandErrorPanel(
            *m_error, [this] { reload(); }, this));
        return;
    }
    // With room for one pane the detail takes the place of the list and needs its own way back,
    // hence `true`.
    if (!m_wide) {
        m_scaffold->setBody(m_selected ? buildDetail(*m_selected, true) : buildList());
        return;
    }
    auto *row = new QWidget;
    row->setObjectName(u"adminDemandWideLayout"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factors 4 and 5 share the width: a row of 901 pixels less the 1 pixel divider
    // gives the list 400 and the detail 500, as far as their minimum widths allow.
    layout->addWidget(buildList(), 4);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    layout->addWidget(divider);
    QWidget *detail = m_selected ? buildDetail(*m_selected, false)
                                 : makeDemandEmptyPanel(u"checklist"_qs, l.demandAdminSelectDemandTitle(),
                                                        l.demandAdminSelectDemandMessage(), this);
    if (!m_selected)
        detail->setObjectName(u"adminSelectDemandPanel"_qs);
    layout->addWidget(detail, 5);
    m_scaffold->setBody(row);
}

QWidget *AdminDemandPoolPage::buildList()
{
    const auto &l = l10n::catalogue();
    if (m_items.isEmpty())
        return makeDemandEmptyPanel(u"checklist"_qs, l.demandAdminEmptyTitle(), l.demandAdminEmptyMessage(), this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    // The click handler keeps its own copy of the demand, since `m_items` is replaced by the next
    // load.
    for (const auto &demand : m_items)
        // Every offer, as the detail beside it lists them, not only those the buyer sees.
        column->addWidget(makeDemandCard(
            demand, [this, demand] { select(demand); }, nullptr, this, DemandCardOffers::all));
    column->addStretch(1);
    return adminDemandScroll(u"adminDemandList"_qs, content);
}

// Builds the detail pane and registers its action buttons in `m_actionButtons`, so `render()` must
// have emptied that list before. The four demand buttons act on `m_selected` at the time of the
// click, not on `demand`.
QWidget *AdminDemandPoolPage::buildDetail(const api::DemandDetailResponse &demand, bool withBack)
{
    const auto &l = l10n::catalogue();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    if (withBack) {
        QPushButton *back = makeTextButton(l.backToList(), this, kitBackIconName());
        back->setObjectName(u"adminDemandBackToList"_qs);
        connect(back, &QPushButton::clicked, this, [this] { clearSelection(); });
        column->addWidget(back, 0, Qt::AlignLeft);
    }
    QLabel *title =
        demandText(demand.title.value_or(l.demandDetailTitle()), this, int(TextStyle::headlineSmall), QFont::Bold);
    title->setObjectName(u"adminDemandTitle"_qs);
    column->addWidget(title);
    column->addWidget(
        demandText(demand.description.value_or(l.demandNoDescription()), this, int(TextStyle::bodyMedium)));
    if (QWidget *matched = makeMatchedResultCard(demand, false, {}, this))
        column->addWidget(matched);

    auto *actions = new QWidget;
    auto *flow = new FlowLayout(actions, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton *link = makeFilledButton(l.demandAdminLinkProductTitle(), this, u"link"_qs);
    link->setObjectName(u"adminDemandLinkProduct"_qs);
    connect(link, &QPushButton::clicked, this, [this] { linkProduct(); });
    QPushButton *reopen = makeOutlinedButton(l.demandAdminReopen(), this, u"lock_open"_qs);
    reopen->setObjectName(u"adminDemandReopen"_qs);
    connect(reopen, &QPushButton::clicked, this,
            [this] { updateStatus(api::DemandStatusUpdateRequestStatusEnum::OPEN); });
    QPushButton *sourcing = makeOutlinedButton(l.demandAdminMarkSourcing(), this, u"search"_qs);
    sourcing->setObjectName(u"adminDemandMarkSourcing"_qs);
    connect(sourcing, &QPushButton::clicked, this,
            [this] { updateStatus(api::DemandStatusUpdateRequestStatusEnum::SOURCING); });
    QPushButton *close = makeOutlinedButton(l.demandAdminCloseByPlatform(), this, u"block"_qs);
    close->setObjectName(u"adminDemandClose"_qs);
    // The only status change that passes a closing reason; the others leave it unset.
    connect(close, &QPushButton::clicked, this,
            [this] { updateStatus(api::DemandStatusUpdateRequestStatusEnum::CLOSED_BY_PLATFORM, kClosedReason); });
    for (QPushButton *button : {link, reopen, sourcing, close}) {
        flow->addWidget(button);
        m_actionButtons.append(button);
    }
    column->addWidget(actions);
    if (QWidget *missing = makeMissingRequirementsList(demand.missingRequirements, this))
        column->addWidget(missing);
    column->addWidget(demandText(l.demandAdminSellerOffers(), this, int(TextStyle::titleMedium), QFont::Bold));
    if (demand.offers.isEmpty()) {
        QLabel *none = demandText(l.demandAdminNoOffers(), this, int(TextStyle::bodyMedium));
        none->setObjectName(u"adminDemandNoOffers"_qs);
        column->addWidget(none);
    }
    for (const auto &offer : demand.offers) {
        // The id makes the object names distinct: offer 12 gets `adminOfferReject_12`. Without an
        // id the name ends at the underscore, and `reviewOffer()` ignores the click.
        const QString key = offer.id ? QString::number(*offer.id) : QString();
        auto *buttons = new QWidget;
        auto *row = new FlowLayout(buttons, 8, 8, false);
        row->setContentsMargins(0, 0, 0, 0);
        QPushButton *reject = makeOutlinedButton(l.reject(), this);
        reject->setObjectName(u"adminOfferReject_"_qs + key);
        // The offer is captured by value because `demand` refers to `m_selected`, which a later
        // fetch or a return to the list replaces.
        connect(reject, &QPushButton::clicked, this,
                [this, offer] { reviewOffer(offer, api::DemandOfferReviewRequestStatusEnum::REJECTED_BY_ADMIN); });
        QPushButton *visible = makeFilledButton(l.demandAdminVisibleToBuyer(), this);
        visible->setObjectName(u"adminOfferVisible_"_qs + key);
        connect(visible, &QPushButton::clicked, this,
                [this, offer] { reviewOffer(offer, api::DemandOfferReviewRequestStatusEnum::VISIBLE_TO_BUYER); });
        row->addWidget(reject);
        row->addWidget(visible);
        m_actionButtons.append(reject);
        m_actionButtons.append(visible);
        buttons->setMinimumWidth(240);
        column->addWidget(makeOfferCard(offer, buttons, std::nullopt, this));
    }
    column->addStretch(1);
    QScrollArea *scroll = adminDemandScroll(u"adminDemandDetail"_qs, content);
    // New buttons start enabled. The refresh after a change renders while the action is still
    // running, so the current busy state has to be applied to them here.
    setBusy(m_busy);
    return scroll;
}

// The flag stops the handlers and the buttons show it. The list's cards are not in
// `m_actionButtons`, so another demand can still be selected while an action runs.
void AdminDemandPoolPage::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : m_actionButtons)
        button->setEnabled(!busy);
}

// Passes on just the id: the detail is fetched afresh instead of being taken from the list entry.
// A demand without an id cannot be opened.
void AdminDemandPoolPage::select(const api::DemandDetailResponse &demand)
{
    if (!demand.id)
        return;
    m_selection.launch(fetchSelection(*demand.id), u"AdminDemandPoolPage.select"_qs);
}

void AdminDemandPoolPage::clearSelection()
{
    // Drops a fetch still under way, so that a late answer does not reopen the detail just left.
    m_selection.restart();
    m_selected.reset();
    render();
}

// Needs two answers, the detail and its missing requirements, and changes `m_selected` only when
// both have arrived. If either fails, a message appears and the previous selection stays.
QCoro::Task<> AdminDemandPoolPage::fetchSelection(qint64 id)
{
    // The latest selection started applies.
    m_selection.restart();
    auto detail = co_await m_selection.guard(attempt(m_services.api->detail(id)));
    if (!detail) {
        m_scaffold->showSnackBar(friendlyError(detail.failure()));
        co_return;
    }
    auto requirements = co_await m_selection.guard(attempt(m_services.api->missingRequirements1(id)));
    if (!requirements) {
        m_scaffold->showSnackBar(friendlyError(requirements.failure()));
        co_return;
    }
    // An answer without a detail clears the selection, and the page falls back to its unselected
    // view. Otherwise the second answer overwrites the requirements in the detail, with an empty
    // list if it has no content.
    std::optional<api::DemandDetailResponse> chosen = *detail;
    if (chosen)
        chosen->missingRequirements = *requirements ? **requirements : QList<api::DemandMissingRequirementResponse>();
    m_selected = chosen;
    render();
}

// Fetches the selection first and the list second, so the last render shows both up to date.
// `fetchSelection()` reports its own failures and returns normally, so the list is reloaded even
// then.
QCoro::Task<> AdminDemandPoolPage::refreshAfterChange()
{
    if (m_selected && m_selected->id)
        co_await m_actions.guard(attempt(fetchSelection(*m_selected->id)));
    co_await m_actions.guard(attempt(loadItems()));
}

void AdminDemandPoolPage::updateStatus(api::DemandStatusUpdateRequestStatusEnum status,
                                       std::optional<QString> closedReason)
{
    if (m_busy || !m_selected || !m_selected->id)
        return;
    api::DemandStatusUpdateRequest request;
    request.status = status;
    request.internalNote = kInternalNote;
    request.closedReason = std::move(closedReason);
    // Set before the launch, so a second click finds the page busy and returns early.
    setBusy(true);
    m_actions.launch(sendStatus(*m_selected->id, request), u"AdminDemandPoolPage.updateStatus"_qs);
}

// Checks the sign-in, sends, then either reports the failure or refreshes. Since `attempt` turns
// exceptions into values, both outcomes reach the final `setBusy(false)`; an exception escaping
// earlier would leave the buttons disabled.
QCoro::Task<> AdminDemandPoolPage::sendStatus(qint64 id, api::DemandStatusUpdateRequest request)
{
    auto signedIn = co_await m_actions.guard(attempt(ensureAdminDemandSignIn(m_services.auth)));
    std::exception_ptr failure = signedIn.failure();
    if (signedIn) {
        auto sent = co_await m_actions.guard(attempt(m_services.api->updateStatus(id, request)));
        failure = sent.failure();
    }
    if (failure)
        m_scaffold->showSnackBar(friendlyError(failure));
    else
        co_await refreshAfterChange();
    setBusy(false);
}

// Also refuses while a link dialog exists. The id is fixed at this point, so the product goes to
// the demand selected when the dialog opened.
void AdminDemandPoolPage::linkProduct()
{
    if (m_busy || !m_selected || !m_selected->id || m_linkDialog)
        return;
    m_actions.launch(askAndLink(*m_selected->id), u"AdminDemandPoolPage.linkProduct"_qs);
}

QCoro::Task<> AdminDemandPoolPage::askAndLink(qint64 id)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"adminLinkProductDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.demandAdminLinkProductTitle());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(demandText(l.demandAdminLinkProductTitle(), dialog, int(TextStyle::titleLarge), QFont::Bold));
    column->addWidget(demandText(u"Product ID"_qs, dialog, int(TextStyle::labelLarge)));
    auto *field = new QLineEdit;
    field->setObjectName(u"adminLinkProductField"_qs);
    // This only suggests a keyboard and does not check the text; `sendLink()` parses what was
    // typed.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(field);
    QLabel *error = makePlainLabel(QString(), themeTextStyle(dialog, TextStyle::bodySmall), dialog);
    error->setObjectName(u"adminLinkProductError"_qs);
    error->setWordWrap(true);
    setTextColour(error, kitScheme(dialog).error);
    column->addWidget(error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"adminLinkCancel"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirm = makeFilledButton(l.demandAdminLinkAction(), dialog);
    confirm->setObjectName(u"adminLinkConfirm"_qs);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    m_linkDialog = dialog;
    // The link is sent while the dialog shows: a refusal keeps it open with the typed id and says why below it.
    QPointer<AdminDemandPoolPage> self(this);
    // The dialog can outlive neither assumption about the page, so `self` is tested at each
    // submit. The field is read at that moment, and `sendLink()` receives the id and text by
    // value.
    auto *submitter = new AdminFormSubmitter(dialog, confirm, {cancel}, [self, id, field]() -> QCoro::Task<> {
        if (!self)
            return noLinkSent();
        return self->sendLink(id, field->text());
    });
    submitter->setErrorLine(error);

    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed]() mutable { closed.complete(true); });
    // Covers a dialog that is destroyed without having finished, so the waiting coroutine still
    // ends. The completed value itself is not read.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // Returns at once instead of running a nested event loop; the `co_await` below does the
    // waiting.
    dialog->open();
    co_await m_actions.guard(closed.value());
}

// Runs as the dialog's submit task: a normal return lets the dialog close, a `FormRefusal` keeps
// it open with a message. The text "12" links product 12, while "abc" ends without a request.
QCoro::Task<> AdminDemandPoolPage::sendLink(qint64 id, QString text)
{
    // A product id that is no whole number closes the dialog without a message.
    const std::optional<qint64> productId = readWholeNumber(text);
    if (!productId || m_busy)
        co_return;
    setBusy(true);
    auto signedIn = co_await m_actions.guard(attempt(ensureAdminDemandSignIn(m_services.auth)));
    std::exception_ptr failure = signedIn.failure();
    // Tells a refusal of the link from a failed sign-in check: a 404 from the profile request
    // leaves this false and gets the general message, not the one about the product.
    bool linkRefused = false;
    if (signedIn) {
        api::DemandLinkProductRequest request;
        request.productId = *productId;
        auto sent = co_await m_actions.guard(attempt(m_services.api->linkProduct(id, request)));
        failure = sent.failure();
        linkRefused = !sent;
    }
    if (failure) {
        // The throw below skips the end of the method, so the buttons must be released here for
        // another try.
        setBusy(false);
        // The request is the selected one, just fetched: a 404 of the link is the product's.
        const auto *refusal = core::failureAs<api::ApiException>(failure);
        const bool noSuchProduct = linkRefused && refusal && refusal->code() == 404;
        throw FormRefusal(failure, noSuchProduct ? l10n::catalogue().productNotExist() : friendlyError(failure));
    }
    co_await refreshAfterChange();
    setBusy(false);
}

// Needs the ids of both the demand and the offer, and copies them into the task, so a change of
// selection during the request does not redirect it.
void AdminDemandPoolPage::reviewOffer(const api::DemandOfferResponse &offer,
                                      api::DemandOfferReviewRequestStatusEnum status)
{
    if (m_busy || !m_selected || !m_selected->id || !offer.id)
        return;
    api::DemandOfferReviewRequest request;
    request.status = status;
    setBusy(true);
    m_actions.launch(sendReview(*m_selected->id, *offer.id, request), u"AdminDemandPoolPage.reviewOffer"_qs);
}

// Follows the same steps as `sendStatus()`: the refresh on success rebuilds the offers from the
// server's answer, and the buttons come back only after it.
QCoro::Task<> AdminDemandPoolPage::sendReview(qint64 id, qint64 offerId, api::DemandOfferReviewRequest request)
{
    auto signedIn = co_await m_actions.guard(attempt(ensureAdminDemandSignIn(m_services.auth)));
    std::exception_ptr failure = signedIn.failure();
    if (signedIn) {
        auto sent = co_await m_actions.guard(attempt(m_services.api->reviewOffer(id, offerId, request)));
        failure = sent.failure();
    }
    if (failure)
        m_scaffold->showSnackBar(friendlyError(failure));
    else
        co_await refreshAfterChange();
    setBusy(false);
}

AdminDemandPoolRoutePage::AdminDemandPoolRoutePage(AdminDemandPoolServices services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminDemandPoolRoutePage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Changes this page's own copy of the services, and must precede the construction below
    // because the inner page decides on its back button in its constructor.
    services.showBack = true;
    m_page = new AdminDemandPoolPage(services, this);
    layout->addWidget(m_page);
}

} // namespace porlu::features::admin

#include "moc_admin_demand_pool_page.cpp"
