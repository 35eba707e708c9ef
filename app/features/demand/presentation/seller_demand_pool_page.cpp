/*
 * Lists the open demand requests for a seller and lets the seller open one, make an offer on it or
 * revise an earlier offer. Loading ends in render(), which rebuilds the body from the load state,
 * m_error and m_items, while the detail sheet and the sending of offers run as actions of their
 * own. Both kinds of offer pass through one dialog, which hands back a checked request or nothing;
 * the coroutine then signs in, calls the service and reloads the list. m_submittingId spans the
 * sending and that reload, and turns further offers away meanwhile.
 */
#include "features/demand/presentation/seller_demand_pool_page.h"

#include "features/demand/presentation/buyer_demand_pool_page.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/auth/auth_interfaces.h"
#include "core/demand/domain/demand_labels.h"
#include "core/router/app_router.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/api/seller_demand_pool_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::demand {

using namespace core;
using namespace core::demand;

namespace {

// A blank field becomes no value instead of an empty text: " 2 days " gives "2 days", while three
// spaces give nullopt.
std::optional<QString> sellerTrimmedOrNone(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

OfferRequestDialog::OfferRequestDialog(const QString &title, const OfferDialogValues &initial, QWidget *parent)
    : QDialog(parent)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"offerRequestDialog"_qs);
    setWindowTitle(title);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    column->addWidget(demandText(title, this, int(TextStyle::titleLarge), QFont::Bold));
    // The order here is the index order of m_fields, and submit() reads by index: 0 title, 1
    // price, 2 delivery time, 3 warranty, 4 note. A field put in the middle shifts the ones after
    // it.
    const QList<std::tuple<QString, QString, QString>> fields{
        {u"offerCandidateTitleField"_qs, l.demandSellerCandidateTitleLabel(),
         initial.candidateTitle.value_or(QString())},
        {u"offerPriceField"_qs, l.demandSellerPriceLabel(),
         initial.price ? core::PurchaseMoneyFormatter::value(*initial.price) : QString()},
        {u"offerDeliveryTimeField"_qs, l.demandSellerDeliveryTimeLabel(), initial.deliveryTime.value_or(QString())},
        {u"offerWarrantyField"_qs, l.demandSellerWarrantyLabel(), initial.warranty.value_or(QString())},
        {u"offerNoteField"_qs, l.demandSellerNoteLabel(), initial.note.value_or(QString())}};
    for (const auto &[name, label, text] : fields) {
        column->addWidget(demandText(label, this, int(TextStyle::labelLarge)));
        // Made without a parent; adding it to the dialog's own layout makes the dialog its parent
        // and owner.
        auto *field = new QLineEdit(text);
        field->setObjectName(name);
        // This only advises on-screen keyboards. Other text can still be typed or pasted, so
        // submit() parses the field itself.
        if (name == u"offerPriceField")
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_fields.append(field);
        column->addWidget(field);
    }
    QLabel *message = demandText(QString(), this, int(TextStyle::bodyMedium), std::nullopt, kitScheme(this).error);
    message->setObjectName(u"offerDialogMessage"_qs);
    message->hide();
    m_message = message;
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), this);
    cancel->setObjectName(u"offerDialogCancel"_qs);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *submitButton = makeFilledButton(l.submit(), this);
    submitButton->setObjectName(u"offerDialogSubmit"_qs);
    connect(submitButton, &QPushButton::clicked, this, [this] { submit(); });
    buttons->addWidget(cancel);
    buttons->addWidget(submitButton);
    column->addLayout(buttons);
    // The message label is hidden here, so the starting height leaves no room for it.
    resize(420, sizeHint().height());
}

// isVisibleTo(this) asks whether the label would show with the dialog, so the answer holds even
// before the dialog is on screen. The cast is sound because the constructor stores a QLabel in
// m_message.
QString OfferRequestDialog::message() const
{
    auto *label = static_cast<QLabel *>(m_message);
    return label->isVisibleTo(this) ? label->text() : QString();
}

// Checks the title, then the price, and stops at the first problem with the dialog still open. The
// other three fields are optional and are not checked.
void OfferRequestDialog::submit()
{
    const auto &l = l10n::catalogue();
    auto *label = static_cast<QLabel *>(m_message);
    const QString title = m_fields[0]->text().trimmed();
    if (title.isEmpty()) {
        label->setText(l.demandSellerCandidateTitleRequired());
        label->show();
        return;
    }
    const std::optional<api::Number> price = readPlainNumber(m_fields[1]->text());
    // Unreadable text and a number that is not above 0 get the same message: 0 and -3 are refused,
    // 0.5 passes.
    if (!price || price->toDouble() <= 0) {
        label->setText(l.demandSellerPriceInvalid());
        label->show();
        return;
    }
    api::DemandOfferCreateRequest request;
    request.candidateProductTitle = title;
    request.priceAmount = *price;
    request.priceCurrency = api::DemandOfferCreateRequestPriceCurrencyEnum::USDT;
    request.estimatedDeliveryTime = sellerTrimmedOrNone(m_fields[2]);
    request.stockStatus = api::DemandOfferCreateRequestStockStatusEnum::UNKNOWN;
    request.conditionType = api::DemandOfferCreateRequestConditionTypeEnum::UNKNOWN;
    request.warrantyText = sellerTrimmedOrNone(m_fields[3]);
    request.sellerNote = sellerTrimmedOrNone(m_fields[4]);
    // Stored before accept(), which emits finished() while it runs; the handler in askOffer()
    // reads result() at that moment.
    m_result = request;
    accept();
}

// Builds the frame once. Later changes happen inside the host widget, through m_list.
SellerDemandPoolPage::SellerDemandPoolPage(SellerDemandServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"sellerDemandPoolPage"_qs);
    auto *refresh = new QToolButton;
    refresh->setObjectName(u"sellerDemandRefreshButton"_qs);
    refresh->setToolTip(core::plainToolTip(l.refresh()));
    refresh->setAccessibleName(l.refresh());
    refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
    // Stays empty when there is no router, and the scaffold then receives an empty back action.
    std::function<void()> back;
    if (m_services.router)
        back = [router = m_services.router] { router->pop(); };
    m_scaffold = new DemandScaffold(l.demandSellerPageTitle(), refresh, back, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto *host = new QWidget;
    host->setObjectName(u"sellerDemandList"_qs);
    m_list = new QVBoxLayout(host);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_scaffold->setBody(host);
    // Comes last because loading draws at once, and render() needs m_list.
    reload();
}

void SellerDemandPoolPage::reload()
{
    // A QCoro task starts running when it is called, so the spinner is already drawn by the time
    // launch() receives the task.
    m_load.launch(loadItems(), u"SellerDemandPoolPage.load"_qs);
}

// Signs in, then searches; a failure of either step ends in the same error branch. Besides
// reload(), sendOffer() and sendRevision() await it after a successful call.
QCoro::Task<> SellerDemandPoolPage::loadItems()
{
    m_load.begin(LoadState::loading);
    // render() looks at m_error before m_items, so an old error left here would cover a good
    // result.
    m_error.reset();
    render();
    auto signedIn = co_await m_load.guard(
        attempt(ensureDemandSignIn(m_services.auth, l10n::catalogue().demandSellerLoginRequired())));
    // One variable carries the outcome of both steps: a null pointer means no failure, and the
    // search overwrites the value left by the sign-in.
    std::exception_ptr failure = signedIn.failure();
    std::optional<api::PageDemandDetailResponse> page;
    if (signedIn) {
        api::DemandSearchParam param;
        param.page = 1;
        param.size = kPageSize;
        auto found = co_await m_load.guard(attempt(m_services.api->searchOpen(param)));
        failure = found.failure();
        if (found)
            page = *found;
    }
    if (failure) {
        m_error = friendlyError(failure);
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // The rows are replaced only on success. After a failed load m_items still holds the earlier
    // rows, behind the error panel.
    m_items = page ? page->content : QList<api::DemandDetailResponse>();
    m_load.show(m_items.isEmpty() ? LoadState::empty : LoadState::content);
    render();
}

// Clears the body and draws one of four views, tested in this order: spinner, error panel, empty
// panel, list of cards.
void SellerDemandPoolPage::render()
{
    const auto &l = l10n::catalogue();
    // takeAt() hands the layout item to the caller, so it is deleted here, but the widget needs
    // deleteLater(). The retry action of the error panel leads straight back into this loop, and
    // deleting the panel at once would destroy it during its own click.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_load.state() == LoadState::loading) {
        auto *spinner = new ProgressSpinner(36);
        spinner->setObjectName(u"sellerDemandLoadingIndicator"_qs);
        m_list->addWidget(spinner, 1, Qt::AlignCenter);
        return;
    }
    if (m_error) {
        m_list->addWidget(makeDemandErrorPanel(
                              *m_error, [this] { reload(); }, this),
                          1);
        return;
    }
    if (m_items.isEmpty()) {
        m_list->addWidget(
            makeDemandEmptyPanel(u"inventory_2"_qs, l.demandSellerEmptyTitle(), l.demandSellerEmptyMessage(), this), 1);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerDemandScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    for (const auto &demand : m_items) {
        const QString key = demand.id ? QString::number(*demand.id) : QString();
        auto *trailing = new QWidget;
        auto *flow = new FlowLayout(trailing, 8, 8, false);
        flow->setContentsMargins(0, 0, 0, 0);
        QPushButton *view = makeOutlinedButton(l.view(), this);
        view->setObjectName(u"sellerDemandView_"_qs + key);
        // The closure keeps its own copy of the demand, so a click does not depend on m_items,
        // which a reload replaces.
        connect(view, &QPushButton::clicked, this, [this, demand] { openDetail(demand); });
        // The first test matters because two empty optionals compare equal: without it, a demand
        // with no id would read as being sent whenever nothing is.
        const bool sending = demand.id && m_submittingId == demand.id;
        QPushButton *offer = makeFilledButton(sending ? l.submitting() : l.demandSellerOfferAction(), this);
        offer->setObjectName(u"sellerDemandOffer_"_qs + key);
        // One sending turns off the offer button of every row. With m_submittingId 7, row 7 reads
        // as submitting and row 9 keeps its label, but neither can be pressed.
        offer->setEnabled(!m_submittingId);
        connect(offer, &QPushButton::clicked, this, [this, demand] { submitOffer(demand); });
        flow->addWidget(view);
        flow->addWidget(offer);
        trailing->setMinimumWidth(200);
        column->addWidget(makeDemandCard(
            demand, [this, demand] { openDetail(demand); }, trailing, this));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    m_list->addWidget(scroll);
}

// showDetail() dereferences the id without a test, so a demand without one stops here.
void SellerDemandPoolPage::openDetail(const api::DemandDetailResponse &demand)
{
    if (!demand.id)
        return;
    m_actions.launch(showDetail(demand), u"SellerDemandPoolPage.openDetail"_qs);
}

// Takes the demand by value: the coroutine outlives the call, and a reference to a row could
// dangle once the list is reloaded.
QCoro::Task<> SellerDemandPoolPage::showDetail(api::DemandDetailResponse demand)
{
    auto signedIn = co_await m_actions.guard(
        attempt(ensureDemandSignIn(m_services.auth, l10n::catalogue().demandSellerLoginRequired())));
    std::exception_ptr failure = signedIn.failure();
    QList<api::DemandMissingRequirementResponse> requirements;
    if (signedIn) {
        auto found = co_await m_actions.guard(attempt(m_services.api->missingRequirements(*demand.id)));
        failure = found.failure();
        // Two layers are tested: whether the call succeeded, and whether the reply holds a list. A
        // reply without one counts as no requirements, not as a failure.
        if (found && *found)
            requirements = **found;
    }
    if (failure) {
        m_scaffold->showSnackBar(friendlyError(failure));
        co_return;
    }
    QWidget *sheet = buildSheet(demand, requirements);
    m_sheet = sheet;
    auto *panel = new ResizableSheetPanel(0.78, sheet);
    co_await m_actions.guard(BottomSheetOverlay::open(this, panel, 1.0, BottomSheetStyle{.maxPanelWidth = 760}));
}

// Builds the sheet from the demand as it was when opened. render() does not touch the sheet, so a
// reload leaves its offers unchanged.
QWidget *SellerDemandPoolPage::buildSheet(const api::DemandDetailResponse &demand,
                                          const QList<api::DemandMissingRequirementResponse> &requirements)
{
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerDemandDetailSheet"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(
        demandText(demand.title.value_or(l.demandDetailTitle()), this, int(TextStyle::headlineSmall), QFont::Bold));
    column->addWidget(
        demandText(demand.description.value_or(l.demandNoDescription()), this, int(TextStyle::bodyMedium)));
    QPushButton *fresh = makeFilledButton(l.demandSellerSubmitNewOffer(), this, u"add_business"_qs);
    fresh->setObjectName(u"sellerSheetSubmitNewOffer"_qs);
    connect(fresh, &QPushButton::clicked, this, [this, demand] { submitOffer(demand); });
    column->addWidget(fresh, 0, Qt::AlignLeft);
    if (QWidget *missing = makeMissingRequirementsList(requirements, this))
        column->addWidget(missing);
    column->addWidget(demandText(l.demandSellerMyOffers(), this, int(TextStyle::titleMedium), QFont::Bold));
    if (demand.offers.isEmpty()) {
        QLabel *none = demandText(l.demandSellerNoRevisableOffers(), this, int(TextStyle::bodyMedium));
        none->setObjectName(u"sellerSheetNoOffers"_qs);
        column->addWidget(none);
    }
    for (const auto &offer : demand.offers) {
        // Changes only the button's label; both labels lead to the same reviseOffer() call.
        const bool revised = offer.status && offer.status->wireText() == u"SELLER_REVISED";
        QPushButton *revise = makeFilledButton(revised ? l.demandSellerReviseAgain() : l.demandSellerReviseOfferTitle(),
                                               this, u"edit"_qs);
        revise->setObjectName(u"sellerSheetRevise_"_qs + (offer.id ? QString::number(*offer.id) : QString()));
        revise->setEnabled(offer.id.has_value());
        connect(revise, &QPushButton::clicked, this, [this, demand, offer] { reviseOffer(demand, offer); });
        column->addWidget(makeOfferCard(offer, revise, std::nullopt, this));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Shows the dialog and waits for it to close. The result is empty when the user cancels or the
// dialog is destroyed first.
QCoro::Task<std::optional<api::DemandOfferCreateRequest>> SellerDemandPoolPage::askOffer(QString title,
                                                                                         OfferDialogValues initial)
{
    auto *dialog = new OfferRequestDialog(title, initial, this);
    // The dialog deletes itself after closing. That also empties the m_dialog pointer, which lets
    // submitOffer() and reviseOffer() start again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    Completer<std::optional<api::DemandOfferCreateRequest>> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed, dialog](int) mutable { closed.complete(dialog->result()); });
    // Covers a dialog that dies without finishing, for example along with the page that is its
    // parent; the await below would otherwise never end. After a normal close this runs second, so
    // the value completed first is the one that must count.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    // open() returns at once, unlike exec(), so no nested event loop runs while the coroutine
    // waits.
    dialog->open();
    co_return co_await closed.value();
}

// Allows one dialog and one sending at a time: m_dialog covers the time of typing, m_submittingId
// the time after it.
void SellerDemandPoolPage::submitOffer(const api::DemandDetailResponse &demand)
{
    if (m_submittingId || m_dialog)
        return;
    m_actions.launch(sendOffer(demand), u"SellerDemandPoolPage.submitOffer"_qs);
}

QCoro::Task<> SellerDemandPoolPage::sendOffer(api::DemandDetailResponse demand)
{
    const auto &l = l10n::catalogue();
    // Built before the await: g++ 12 destroys an aggregate temporary of an awaited expression twice.
    OfferDialogValues initial;
    initial.candidateTitle = demand.title;
    const auto request = co_await m_actions.guard(askOffer(l.demandSellerSubmitOfferTitle(), initial));
    // Leaves when the dialog was cancelled, when there is no id to send to, or when another
    // sending began while the dialog was open. The dereferences below rest on this test.
    if (!request || !demand.id || m_submittingId)
        co_return;
    // Set before the sign-in, so the offer buttons are off during that wait too.
    m_submittingId = demand.id;
    render();
    auto signedIn =
        co_await m_actions.guard(attempt(ensureDemandSignIn(m_services.auth, l.demandSellerLoginRequired())));
    std::exception_ptr failure = signedIn.failure();
    if (signedIn) {
        auto sent = co_await m_actions.guard(attempt(m_services.api->submitOffer(*demand.id, *request)));
        failure = sent.failure();
    }
    if (failure) {
        // Cleared before render(), or the redrawn buttons would stay off after a failure.
        m_submittingId.reset();
        render();
        m_scaffold->showSnackBar(friendlyError(failure));
        co_return;
    }
    m_scaffold->showSnackBar(l.demandSellerOfferSubmitted());
    // Awaited with m_submittingId still set, so the list drawn by loadItems() has its offer
    // buttons off; the reset and render() below turn them on.
    co_await m_actions.guard(attempt(loadItems()));
    m_submittingId.reset();
    render();
}

// Both ids are checked before the dialog opens, because sendRevision() dereferences them without
// another test.
void SellerDemandPoolPage::reviseOffer(const api::DemandDetailResponse &demand, const api::DemandOfferResponse &offer)
{
    if (m_submittingId || m_dialog || !demand.id || !offer.id)
        return;
    m_actions.launch(sendRevision(demand, offer), u"SellerDemandPoolPage.reviseOffer"_qs);
}

// Fills the dialog from the earlier offer, not from the demand. The whole request is sent again,
// so a text the seller clears goes out as no value.
QCoro::Task<> SellerDemandPoolPage::sendRevision(api::DemandDetailResponse demand, api::DemandOfferResponse offer)
{
    const auto &l = l10n::catalogue();
    OfferDialogValues initial;
    initial.candidateTitle = offer.candidateProductTitle;
    initial.price = offer.priceAmount;
    initial.deliveryTime = offer.estimatedDeliveryTime;
    initial.warranty = offer.warrantyText;
    initial.note = offer.sellerNote;
    const auto request = co_await m_actions.guard(askOffer(l.demandSellerReviseOfferTitle(), initial));
    if (!request || m_submittingId)
        co_return;
    // Marks the demand, not the offer, since the rows of the list are matched by demand id.
    m_submittingId = demand.id;
    render();
    auto signedIn =
        co_await m_actions.guard(attempt(ensureDemandSignIn(m_services.auth, l.demandSellerLoginRequired())));
    std::exception_ptr failure = signedIn.failure();
    if (signedIn) {
        auto sent = co_await m_actions.guard(attempt(m_services.api->reviseOffer(*demand.id, *offer.id, *request)));
        failure = sent.failure();
    }
    if (failure) {
        m_submittingId.reset();
        render();
        m_scaffold->showSnackBar(friendlyError(failure));
        co_return;
    }
    m_scaffold->showSnackBar(l.demandSellerOfferRevised());
    // The sheet still shows the offer as it was before the revision, so it is closed before the
    // list reloads.
    closeSheet();
    co_await m_actions.guard(attempt(loadItems()));
    m_submittingId.reset();
    render();
}

// Does nothing when the sheet is already gone or no overlay is found for it.
void SellerDemandPoolPage::closeSheet()
{
    if (m_sheet)
        if (BottomSheetOverlay *overlay = BottomSheetOverlay::of(m_sheet))
            overlay->dismiss();
}

} // namespace porlu::features::demand

#include "moc_seller_demand_pool_page.cpp"
