/*
 * Runs the seller's store settings page: it loads the store, shows it as cards, sends edits and
 * loads the store again after a save. The screen follows from m_loading, m_error, m_store and
 * m_updating: methods change these fields first, then call render(), which replaces the whole
 * view. Saves do not patch m_store; updateStoreInfo and updateStoreImage reload it when the server
 * has accepted the change, and store events start a reload too. The storefront home status has a
 * load of its own, whose failure changes only the text on its card and leaves the store's cards
 * alone.
 */
#include "features/store/presentation/store_settings/seller_store_settings_page.h"

#include "features/store/presentation/store_settings/seller_store_settings_cards.h"

#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"

#include "core/async/attempt.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/stores_api.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace porlu::features::store {

using namespace core;

namespace {

// Shared by the column and the state panel, so cards, skeleton and error texts keep to the same
// width.
constexpr int kStoreSettingsWidth = 920;
const QString kStoreSettingsLoadFailed = QStringLiteral("Failed to load store settings");
const QString kStoreSettingsUpdateFailed = QStringLiteral("Failed to update store settings");
// Stands in when there is an error but its text is empty.
const QString kStoreSettingsUnavailable =
    QStringLiteral("Store settings are currently unavailable. Please try again later.");

// The page's column: centred, at most 920 wide, inside the list padding, scrolling.
QScrollArea *storeSettingsColumn(QWidget *content, const QWidget *context, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    // The holder follows the viewport's width, which is why the horizontal scroll bar can be
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(frontstageListPadding(context));
    content->setMaximumWidth(kStoreSettingsWidth);
    // The content has the only stretch above zero and so takes the width first, up to its maximum;
    // the two spacers share what is left. Padding aside, a viewport of 1200 gives 920 to the
    // content and 140 to each side.
    row->addStretch(0);
    row->addWidget(content, 1, Qt::AlignTop);
    row->addStretch(0);
    scroll->setWidget(holder);
    return scroll;
}

// Brings a rebuilt column back to where the seller was, as its layout gives it the height (until it is shown
// with room for the place); a scroll of the seller's own before that wins.
void keepStoreSettingsScroll(QScrollArea *scroll, int offset)
{
    if (offset <= 0)
        return;
    QScrollBar *bar = scroll->verticalScrollBar();
    // A column that has not been laid out usually has a maximum of 0, so this first try often
    // lands at the top, and the handler below does the real placing.
    bar->setValue(qMin(offset, bar->maximum()));
    // Each handler must be able to end both connections, but a handle exists only after its
    // connect has returned. The shared pointers are captured first and filled afterwards.
    auto placed = std::make_shared<QMetaObject::Connection>();
    auto moved = std::make_shared<QMetaObject::Connection>();
    const auto done = [placed, moved] {
        QObject::disconnect(*placed);
        QObject::disconnect(*moved);
    };
    *placed = QObject::connect(bar, &QScrollBar::rangeChanged, bar, [scroll, bar, offset, done](int, int maximum) {
        bar->setValue(qMin(offset, maximum));
        if (scroll->isVisible() && maximum >= offset)
            done();
    });
    *moved = QObject::connect(bar, &QScrollBar::actionTriggered, bar, [done](int) { done(); });
}

using StoreAnswer = std::optional<api::StoreResponseDTO>;

QCoro::Task<StoreAnswer> fetchMyStore(api::StoresApi *stores)
{
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<StoreAnswer>()> call = [stores] { return stores->getMyStore(); };
    StoreAnswer answer = co_await ApiWrapper::wrap<StoreAnswer>(std::move(call));
    co_return answer;
}

// The parameter is taken by value because a coroutine can outlive the caller's expression; a
// reference could dangle once it is suspended. The lambda holds its own copy for the same reason.
QCoro::Task<StoreAnswer> sendStoreUpdate(api::StoresApi *stores, api::StoreUpdateParam param)
{
    std::function<QCoro::Task<StoreAnswer>()> call = [stores, param] { return stores->updateStore(param); };
    StoreAnswer answer = co_await ApiWrapper::wrap<StoreAnswer>(std::move(call));
    co_return answer;
}

} // namespace

// These names have to match the branches of handleStoreEvent: a type missing here is not listened
// to, and one missing there is received but dropped.
const QStringList &SellerStoreSettingsPage::storeEventTypes()
{
    static const QStringList types{u"STORE_CREATED"_qs,
                                   u"STORE_INFO_UPDATED"_qs,
                                   u"STORE_LOGO_UPDATED"_qs,
                                   u"STORE_COVER_UPDATED"_qs,
                                   u"STORE_SHIPPING_CONFIG_UPDATED"_qs,
                                   u"STORE_STATUS_CHANGED"_qs};
    return types;
}

// The body and its layout come before the first load, because loadStoreData renders into m_body
// before it waits for anything.
SellerStoreSettingsPage::SellerStoreSettingsPage(SellerStoreSettingsServices services, std::function<void()> onBack,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_logger(LoggerConfig::getLogger(u"SellerStoreSettingsPage"_qs))
{
    setObjectName(u"sellerStoreSettingsPage"_qs);
    m_body = new QStackedWidget;
    m_body->setObjectName(u"sellerStoreSettingsBody"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SellerLayout(l10n::catalogue().storeSettingsTitle(), m_body, std::move(onBack)));
    // The texts are fixed when the widgets are built, so a change of language needs a new view but
    // no new request.
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            [this] { render(); });
    // The home card needs the API for its status and the router for its click. If either is
    // missing, m_homes stays null, and with it the card and the status load are left out.
    if (m_services.storefrontHomes && m_services.router)
        m_homes = StorefrontHomeRepository::create(*m_services.storefrontHomes);
    startLoad();
    if (m_homes)
        m_homeLoad.launch(loadHomeStatus(), u"SellerStoreSettingsPage.loadHomeStatus"_qs);
    subscribeToStoreEvents();
}

SellerStoreSettingsPage::~SellerStoreSettingsPage()
{
    // The event callbacks hold a plain pointer to the page, so they are dropped before its other
    // members go.
    m_subscriptions.clear();
}

// The way in for the constructor, the retry button and the store events. It may be called while a
// load runs: the newer one takes over.
void SellerStoreSettingsPage::startLoad()
{
    m_load.launch(loadStoreData(), u"SellerStoreSettingsPage.loadStoreData"_qs);
}

// The fields are reset and the skeleton is drawn before the request goes out. m_store keeps the
// earlier store meanwhile; after a failure m_error decides in render, so the old values are not
// shown as if they were fresh.
QCoro::Task<> SellerStoreSettingsPage::loadStoreData()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    // attempt turns a failure into a value that can be tested, while a load that has been replaced
    // leaves here by an exception. The lines below therefore run only for the load that still
    // counts.
    auto answer = co_await m_load.guard(attempt(fetchMyStore(&m_services.stores)));
    if (!answer) {
        m_error = ErrorDisplayHelper::getErrorMessage(answer.failure(), kStoreSettingsLoadFailed);
    } else if (!*answer) {
        // An empty answer is no store to configure: a failure, not an empty page.
        m_logger.warning(u"Empty store answer"_qs);
        m_error = kStoreSettingsLoadFailed;
    } else {
        // The first star opens the attempt, the second the optional store inside it, which the
        // branch above has shown to be present.
        m_store = std::move(**answer);
    }
    m_loading = false;
    render();
}

// Gives false when another load took over and true when this one ran to its end, with or without
// an error. If Cancelled went through to a save, the save would stop before clearing m_updating,
// and the rows would stay locked.
QCoro::Task<bool> SellerStoreSettingsPage::reloadStore()
{
    // A newer load that took over ends this one at its await; then only the caller's own scope decides.
    try {
        co_await loadStoreData();
    } catch (const Cancelled &) {
        co_return false;
    }
    co_return true;
}

// Runs beside the store load and never touches m_error. Failure flag and old home are cleared
// first, so the card reads as loading while the request is out.
QCoro::Task<> SellerStoreSettingsPage::loadHomeStatus()
{
    if (!m_homes)
        co_return;
    m_homeLoad.begin();
    m_homeFailed = false;
    m_home.reset();
    showHomeStatus();
    auto answer = co_await m_homeLoad.guard(attempt(m_homes->getMyHome()));
    if (!answer) {
        m_logger.warning(u"Storefront home status failed: "_qs + answer.describeForLog());
        m_homeFailed = true;
        // The state has to be set before the card is refreshed, since storefrontHomeStatusText
        // reads it.
        m_homeLoad.show(LoadState::error);
        showHomeStatus();
        co_return;
    }
    m_home = *answer;
    m_homeLoad.show(LoadState::content);
    showHomeStatus();
}

// The order of the tests matters: failure first, then loading, then the home itself. A missing
// home and a home without a status both count as EMPTY.
QString SellerStoreSettingsPage::storefrontHomeStatusText() const
{
    const auto &l = l10n::catalogue();
    if (m_homeFailed)
        return l.storefrontHomeStatusLoadFailed();
    if (m_homeLoad.state() == LoadState::loading)
        return l.loading();
    // No home yet reads as not created, as on the home's own page.
    using Status = api::StorefrontHomeResponseStatusEnum;
    const Status status = m_home && m_home->status ? *m_home->status : Status(Status::EMPTY);
    return SellerStorefrontHomeEditPage::statusLabel(status, l);
}

// Without a card there is nothing to refresh. A status that arrives in that time is not lost,
// because buildCards asks for the text again.
void SellerStoreSettingsPage::showHomeStatus()
{
    if (m_homeCard)
        m_homeCard->setStatus(storefrontHomeStatusText());
}

// The status is loaded again after a failed push as well; the card then simply returns to the
// current value.
QCoro::Task<> SellerStoreSettingsPage::openStorefrontHome()
{
    if (!m_services.router)
        co_return;
    auto opened = co_await m_actions.guard(attempt(m_services.router->push(SellerStorefrontHomeRoute())));
    if (!opened) {
        m_logger.warning(u"Opening the storefront home failed: "_qs + opened.describeForLog());
        ErrorDisplayHelper::showError(this, opened.failure(), l10n::catalogue().navigationFailed());
    }
    // The seller may have saved, submitted or taken the home offline there.
    m_homeLoad.launch(loadHomeStatus(), u"SellerStoreSettingsPage.loadHomeStatus"_qs);
}

// An unchanged flag costs no rebuild. While the skeleton or a panel is shown only the flag
// changes, as neither depends on it, and the next cards read it when they are built.
void SellerStoreSettingsPage::setUpdating(bool updating)
{
    if (m_updating == updating)
        return;
    m_updating = updating;
    if (m_load.state() == LoadState::content)
        render();
}

// Sends the whole record, not just the edited field, then loads the store again. Used for the
// dialogs' saves and the status switch; the images go through updateStoreImage.
QCoro::Task<> SellerStoreSettingsPage::updateStoreInfo(api::StoreResponseDTO record)
{
    // One update at a time: an edit built while another runs would send the earlier values back.
    if (m_updating)
        co_return;
    const auto &l = l10n::catalogue();
    setUpdating(true);
    auto sent = co_await m_actions.guard(attempt(sendStoreUpdate(&m_services.stores, fullStoreUpdate(record))));
    if (!sent) {
        m_logger.severe(u"Store update failed: "_qs + sent.describeForLog());
        // A failed save replaces the cards with the error panel, whose retry loads the store
        // again. m_updating is cleared directly and not through setUpdating, so that one render
        // shows all the changes.
        m_error = ErrorDisplayHelper::getErrorMessage(sent.failure(), kStoreSettingsUpdateFailed);
        m_loading = false;
        m_updating = false;
        render();
        ErrorDisplayHelper::showError(this, sent.failure(), l.updateFailed(l.pleaseTryAgainLater()));
        co_return;
    }
    // The flag stays up during the reload, so the new cards are first built locked and are rebuilt
    // unlocked by the next line.
    co_await m_actions.guard(reloadStore());
    setUpdating(false);
    AppToast::success(this, l.updateSuccess());
}

void SellerStoreSettingsPage::updateStoreStatus(bool active)
{
    if (!m_store || m_updating)
        return;
    // An empty edit gives the stored values unchanged; only the active flag is then replaced,
    // since updateStoreInfo sends a full record.
    api::StoreResponseDTO record = buildStoreDialogUpdate(m_store, {});
    record.isActive = active;
    m_actions.launch(updateStoreInfo(std::move(record)), u"SellerStoreSettingsPage.updateStoreStatus"_qs);
}

void SellerStoreSettingsPage::updateStoreLogo(QString url)
{
    if (m_store)
        m_actions.launch(updateStoreImage(true, std::move(url)), u"SellerStoreSettingsPage.updateStoreLogo"_qs);
}

void SellerStoreSettingsPage::updateStoreCover(QString url)
{
    if (m_store)
        m_actions.launch(updateStoreImage(false, std::move(url)), u"SellerStoreSettingsPage.updateStoreCover"_qs);
}

// Handles both images; the flag picks the key that is sent and the success text. A failure leaves
// m_error alone, so the cards stay and only a message appears.
QCoro::Task<> SellerStoreSettingsPage::updateStoreImage(bool logo, QString url)
{
    const auto &l = l10n::catalogue();
    // Only the image's own keys: nothing of the loaded store goes back with it.
    const api::StoreUpdateParam param = storeImageUpdate(logo ? StoreImageKind::logo : StoreImageKind::cover, url,
                                                         logo ? l.storeAvatar() : l.storeCover());
    // This does not turn away when another update is running, so it must remember who raised the
    // flag. If a record save set it first, ownsUpdate is false and the rows stay locked until that
    // save clears it; otherwise the image update clears its own.
    const bool ownsUpdate = !m_updating;
    setUpdating(true);
    auto sent = co_await m_actions.guard(attempt(sendStoreUpdate(&m_services.stores, param)));
    if (!sent) {
        m_logger.severe(u"Store image update failed: "_qs + sent.describeForLog());
        if (ownsUpdate)
            setUpdating(false);
        ErrorDisplayHelper::showError(this, sent.failure(), l.updateFailed(l.pleaseTryAgainLater()));
        co_return;
    }
    co_await m_actions.guard(reloadStore());
    if (ownsUpdate)
        setUpdating(false);
    AppToast::success(this, logo ? l.storeAvatarUpdateSuccess() : l.storeCoverUpdateSuccess());
}

void SellerStoreSettingsPage::subscribeToStoreEvents()
{
    // Clearing first means a second call replaces the listeners and does not double every message.
    m_subscriptions.clear();
    if (!m_services.events)
        return;
    for (const QString &type : storeEventTypes()) {
        // The handler keeps its own copy of the type. The event's content is only logged; the new
        // values come from the reload.
        m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
            [this, type](const api::Json &event) {
                m_logger.fine(u"Received store event "_qs + type + u": "_qs + QString::fromStdString(event.dump()));
                handleStoreEvent(type);
            },
            {}, this));
    }
}

// Picks the message and treats the event as a sign that the store has changed. An unknown type
// returns before the reload, so it causes neither a request nor a message.
void SellerStoreSettingsPage::handleStoreEvent(const QString &type)
{
    const auto &l = l10n::catalogue();
    QString text;
    if (type == u"STORE_CREATED")
        text = l.sellerStoreNotificationCreated();
    else if (type == u"STORE_INFO_UPDATED")
        text = l.sellerStoreNotificationInfoUpdated();
    else if (type == u"STORE_LOGO_UPDATED")
        text = l.sellerStoreNotificationLogoUpdated();
    else if (type == u"STORE_COVER_UPDATED")
        text = l.sellerStoreNotificationCoverUpdated();
    else if (type == u"STORE_SHIPPING_CONFIG_UPDATED")
        text = l.sellerStoreNotificationShippingUpdated();
    else if (type == u"STORE_STATUS_CHANGED")
        text = l.sellerStoreNotificationStatusChanged();
    else
        return;
    // This can replace the reload that a save is waiting for, which is the case reloadStore
    // catches.
    startLoad();
    showNotification(text);
}

void SellerStoreSettingsPage::showNotification(const QString &text)
{
    AppToast::success(this, text);
}

// The open and folded states live in the page, because each render discards the cards; this is how
// they survive saves and reloads.
void SellerStoreSettingsPage::toggleSection(Section section)
{
    m_expanded[std::size_t(section)] = !m_expanded[std::size_t(section)];
    render();
}

void SellerStoreSettingsPage::openRow(const QString &row)
{
    // No dialog opens during an update, without a store to edit, or while another dialog is set.
    if (m_updating || !m_store || m_dialog)
        return;
    // A copy taken at this moment: an event may reload m_store while the dialog is open.
    const std::optional<api::StoreResponseDTO> store = m_store;
    const StoreRecordCallback save = [this](api::StoreResponseDTO record) {
        m_actions.launch(updateStoreInfo(std::move(record)), u"SellerStoreSettingsPage.updateStoreInfo"_qs);
    };
    // Each name matches a key given to addRow in the cards, and an unknown one leaves this null.
    // Logo and cover get callbacks with an address in place of save, because an image update sends
    // no record.
    QDialog *dialog = nullptr;
    if (row == u"name")
        dialog = showEditNameDialog(this, store, save);
    else if (row == u"description")
        dialog = showEditDescriptionDialog(this, store, save);
    else if (row == u"email")
        dialog = showEditEmailDialog(this, store, save);
    else if (row == u"phone")
        dialog = showEditPhoneDialog(this, store, save);
    else if (row == u"address")
        dialog = showEditAddressDialog(this, store, save, m_services.map);
    else if (row == u"businessHours")
        dialog = showEditBusinessHoursDialog(this, store, save);
    else if (row == u"preparationHours")
        dialog = showEditPreparationHoursDialog(this, store, save);
    else if (row == u"shippingDescription")
        dialog = showEditShippingDescriptionDialog(this, store, save);
    else if (row == u"freeShippingThreshold")
        dialog = showEditFreeShippingThresholdDialog(this, store, save);
    else if (row == u"shippingFee")
        dialog = showEditShippingFeeDialog(this, store, save);
    else if (row == u"deliveryDays")
        dialog = showEditDeliveryDaysDialog(this, store, save);
    else if (row == u"logo")
        dialog = showEditLogoDialog(
            this, store, [this](QString url) { updateStoreLogo(std::move(url)); }, m_services.uploads);
    else if (row == u"cover")
        dialog = showEditCoverDialog(
            this, store, [this](QString url) { updateStoreCover(std::move(url)); }, m_services.uploads);
    m_dialog = dialog;
}

// Reads *m_store without a test, so it may be called only when there is a store; render makes sure
// of that.
QWidget *SellerStoreSettingsPage::buildCards()
{
    auto *cards = new QWidget;
    cards->setObjectName(u"storeSettingsCards"_qs);
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The hooks carry the expanded and enabled values of this moment. Existing cards do not follow
    // later changes, which is why toggleSection and setUpdating render again.
    const auto hooksOf = [this](Section section) {
        StoreSettingsCardHooks hooks;
        hooks.expanded = isExpanded(section);
        hooks.enabled = !m_updating;
        // Queued: the card that was clicked is built again.
        hooks.onToggle = [this, section] {
            QMetaObject::invokeMethod(
                this, [this, section] { toggleSection(section); }, Qt::QueuedConnection);
        };
        hooks.onRow = [this](const QString &row) { openRow(row); };
        hooks.onStatus = [this](bool active) { updateStoreStatus(active); };
        return hooks;
    };
    // The page is passed as the parent because the card constructors read colours and text styles
    // from it; addWidget then moves each card under the column's own widget.
    column->addWidget(new SellerStoreBasicInfoCard(*m_store, hooksOf(basicSection), this));
    column->addWidget(new SellerStoreContactInfoCard(*m_store, hooksOf(contactSection), this));
    column->addWidget(new SellerStoreShippingSettingsCard(*m_store, hooksOf(shippingSection), this));
    if (m_homes) {
        m_homeCard = new SellerStoreStorefrontHomeCard(
            storefrontHomeStatusText(), !m_updating,
            [this] { m_actions.launch(openStorefrontHome(), u"SellerStoreSettingsPage.openStorefrontHome"_qs); }, this);
        column->addWidget(m_homeCard);
    }
    column->addStretch(1);
    QScrollArea *scroll = storeSettingsColumn(cards, this, u"storeSettingsContent"_qs);
    keepStoreSettingsScroll(scroll, m_scrollOffset);
    return scroll;
}

// Covers the two cases without cards: an error, with a retry button, and no error but also no
// store, with a plain notice.
QWidget *SellerStoreSettingsPage::buildStatePanel()
{
    const auto &l = l10n::catalogue();
    FrontstageStatePanel *panel = nullptr;
    if (m_error) {
        QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"storeSettingsRetryButton"_qs);
        connect(retry, &QPushButton::clicked, this, [this] { startLoad(); });
        panel = new FrontstageStatePanel(u"error_outline"_qs, l.sellerStoreSettingsLoadFailed(),
                                         m_error->isEmpty() ? kStoreSettingsUnavailable : *m_error,
                                         kitScheme(this).error, nullptr, {retry}, this);
        panel->setObjectName(u"storeSettingsErrorPanel"_qs);
    } else {
        panel = new FrontstageStatePanel(u"store"_qs, l.noStoreDataMessage(), l.sellerStoreSettingsEmptyDescription(),
                                         std::nullopt, nullptr, {}, this);
        panel->setObjectName(u"storeSettingsEmptyPanel"_qs);
    }
    return new SellerStateBody(panel, kStoreSettingsWidth);
}

void SellerStoreSettingsPage::render()
{
    // Every save, reload and folded section builds the cards again: the seller keeps the place. A column
    // rebuilt again before its layout ran has not been placed yet, so the place stays.
    auto *cards = qobject_cast<QScrollArea *>(m_view.data());
    // Only a cards view with something to scroll updates the offset; the skeleton and the panels
    // leave it alone. So a place at 300 survives cards, skeleton and cards again during a save.
    if (cards && cards->objectName() == u"storeSettingsContent" && cards->verticalScrollBar()->maximum() > 0)
        m_scrollOffset = cards->verticalScrollBar()->value();
    QWidget *view = nullptr;
    LoadState shown = LoadState::content;
    // Loading is tested before the store because m_store may still hold the earlier one during a
    // reload.
    if (m_loading) {
        view = storeSettingsColumn(new StoreSettingsSkeleton, this, u"storeSettingsLoading"_qs);
        shown = LoadState::loading;
    } else if (m_error || !m_store) {
        view = buildStatePanel();
        shown = m_error ? LoadState::error : LoadState::empty;
    } else {
        view = buildCards();
    }
    // The new view is added and made current before the old one goes, so the stack is not left
    // empty and the focus has somewhere to move.
    QPointer<QWidget> old = m_view;
    m_view = view;
    m_body->addWidget(view);
    m_body->setCurrentWidget(view);
    if (old) {
        // The focus goes to the same control in the new view, or the page: were it left to move on from the
        // hidden one, the column would scroll to the first control.
        if (QWidget *focused = old->focusWidget(); focused && focused->hasFocus()) {
            // Controls are matched by object name: a focused storeSettingsRow_name is found again
            // in the new cards. A nameless control, or one that the skeleton does not have, sends
            // the focus to the body.
            QWidget *same =
                focused->objectName().isEmpty() ? nullptr : view->findChild<QWidget *>(focused->objectName());
            if (same && same->focusPolicy() != Qt::NoFocus)
                same->setFocus(Qt::OtherFocusReason);
            else
                m_body->setFocus(Qt::OtherFocusReason);
        }
        // removeWidget does not delete the view. Deletion waits for the event loop, because render
        // may have been called from a click inside that very view.
        m_body->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // setUpdating reads this state to decide whether the cards are on screen, so it has to follow
    // every change of view.
    m_load.show(shown);
}

} // namespace porlu::features::store

#include "moc_seller_store_settings_page.cpp"
