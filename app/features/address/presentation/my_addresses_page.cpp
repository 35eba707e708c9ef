/*
 * Shows the buyer's saved addresses as one of three stacked pages, skeleton, empty state or list,
 * with an error banner above them. Each load goes through runLoad, which updates m_isLoading,
 * m_errorMessage and m_addresses, and showState turns those three fields into what is visible.
 * Adding and editing push a route and reload when it returns true, while setting a default and
 * deleting call the service first and then reload. Coroutines that call the service hold the
 * backend by shared pointer, so closing the page does not destroy it under a running request.
 */
#include "features/address/presentation/my_addresses_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/address_helper.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/user_addresses_api.h"
#include "porlu/api/api_client.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::address {

using namespace core;
using api::UserAddress;

namespace {

// One cap for the skeleton cards, the banner, the empty card and the selector, so the content
// keeps its widest size when the page switches between them.
constexpr int kMaxWidth = 980;

// The values are stack indices for m_body, so their order must match the three addWidget calls in
// the constructor: skeleton, empty box, list box.
enum Page {
    kLoadingPage,
    kEmptyPage,
    kListPage
};

// A placeholder shaped like one provider section holding one address card.
QWidget *sectionSkeleton(QWidget *parent)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setSpacing(12);
    auto *header = new QHBoxLayout();
    header->addWidget(new SkeletonLoading(32, 32, 8));
    auto *texts = new QVBoxLayout();
    texts->addWidget(new SkeletonLoading(120, 14, 4));
    texts->addWidget(new SkeletonLoading(200, 10, 4));
    header->addLayout(texts, 1);
    header->addWidget(new SkeletonLoading(28, 20, 10));
    column->addLayout(header);
    auto *card = new QHBoxLayout();
    card->addWidget(new SkeletonLoading(32, 32, 8));
    auto *lines = new QVBoxLayout();
    auto *nameRow = new QHBoxLayout();
    nameRow->addWidget(new SkeletonLoading(100, 14, 4));
    nameRow->addWidget(new SkeletonLoading(48, 16, 8));
    nameRow->addStretch(1);
    lines->addLayout(nameRow);
    lines->addWidget(new SkeletonLoading(160, 10, 4));
    lines->addWidget(new SkeletonLoading(260, 10, 4));
    card->addLayout(lines, 1);
    column->addLayout(card);
    auto *frame = new FrontstageCard(section, parent);
    frame->setMaximumWidth(kMaxWidth);
    return frame;
}

} // namespace

// One shared_ptr to this keeps both the API object and the service built on it alive. Members are
// initialised in declaration order, so api has to stand before service, whose initialiser uses it.
struct MyAddressesPage::Backend {
    api::UserAddressesApi api{api::ApiClient::defaultApiClient()};
    AddressService service{api};
};

// The match is exact and case-sensitive: "hilife" gives HILIFE, while "hiLife" gives no value. The
// route is then pushed without a service type, just as it is from the empty state.
std::optional<QString> MyAddressesPage::convertServiceProviderToServiceType(const QString &providerKey)
{
    if (providerKey == u"sevenEleven"_qs)
        return u"SEVEN_ELEVEN"_qs;
    if (providerKey == u"familyMart"_qs)
        return u"FAMILY_MART"_qs;
    if (providerKey == u"hilife"_qs)
        return u"HILIFE"_qs;
    if (providerKey == u"okMart"_qs)
        return u"OK_MART"_qs;
    if (providerKey == u"homeDelivery"_qs)
        return u"HOME_DELIVERY"_qs;
    return std::nullopt;
}

// Builds the fixed widgets once; showState creates the selector later. m_addresses starts as a
// shared empty list, not as a null pointer, because showState dereferences it.
MyAddressesPage::MyAddressesPage(AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_backend(std::make_shared<Backend>())
    , m_addresses(std::make_shared<const QList<UserAddress>>())
{
    setObjectName(u"myAddressesPage"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QToolButton *back = makeBackButton(this, l.back(), [this] { m_router.pop(); });
    back->setObjectName(u"myAddressesBackButton"_qs);
    AppBarOptions bar;
    bar.titles = l.addressManagement();
    bar.leading = back;
    column->addWidget(AppBarBase::build(this, std::move(bar)));

    m_banner = new QWidget(this);
    m_banner->setObjectName(u"addressLoadErrorBanner"_qs);
    m_banner->setMaximumWidth(kMaxWidth);
    m_banner->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the background on the banner itself and off the icon, label
    // and button inside it, so the name here must match the one set above.
    m_banner->setStyleSheet(
        u"#addressLoadErrorBanner { background: %1; border-radius: 8px; }"_qs.arg(cssColor(scheme.errorContainer)));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->addWidget(new IconLabel(u"error_outline"_qs, 20, scheme.onErrorContainer, m_banner));
    m_bannerText = makePlainLabel(
        QString(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onErrorContainer), m_banner);
    m_bannerText->setObjectName(u"addressLoadErrorText"_qs);
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    m_retry = makeTextButton(l.retry(), m_banner);
    m_retry->setObjectName(u"retryLoadingAddressesButton"_qs);
    m_retry->setAccessibleName(l.retryLoadingAddresses());
    connect(m_retry, &QPushButton::clicked, this, &MyAddressesPage::loadAddresses);
    bannerRow->addWidget(m_retry);
    auto *bannerBox = new QHBoxLayout();
    bannerBox->setContentsMargins(16, 8, 16, 0);
    bannerBox->addWidget(m_banner);
    column->addLayout(bannerBox);

    m_body = new QStackedWidget(this);
    m_skeleton = new QWidget(m_body);
    m_skeleton->setObjectName(u"_MyAddressesSkeleton"_qs);
    auto *skeletonColumn = new QVBoxLayout(m_skeleton);
    skeletonColumn->setContentsMargins(frontstageListPadding(this));
    skeletonColumn->setSpacing(12);
    for (int i = 0; i < 5; ++i)
        skeletonColumn->addWidget(sectionSkeleton(m_skeleton));
    skeletonColumn->addStretch(1);
    m_body->addWidget(m_skeleton);

    auto *emptyBox = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setContentsMargins(frontstageListPadding(this));
    QPushButton *add = makeFilledButton(l.addAddress(), this, u"add"_qs);
    add->setObjectName(u"addressEmptyAddButton"_qs);
    connect(add, &QPushButton::clicked, this, [this] { showAddEditDialog(std::nullopt); });
    auto *panel = new FrontstageStatePanel(u"location_off"_qs, l.noDeliveryAddresses(), l.clickToAddAddress(),
                                           scheme.primary, nullptr, {add});
    m_empty = new SecondarySectionCard(l.addressManagement(), u"location_on"_qs, std::nullopt, panel, emptyBox);
    m_empty->setObjectName(u"addressEmptyState"_qs);
    m_empty->setMaximumWidth(kMaxWidth);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_body->addWidget(emptyBox);

    m_listBox = new QWidget(m_body);
    auto *listColumn = new QHBoxLayout(m_listBox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_listBox);
    column->addWidget(m_body, 1);

    // These come last because showState writes to the banner, its label and the stack. m_isLoading
    // starts true, so the first thing shown is the skeleton and not the empty page, although the
    // list is still empty.
    showState();
    loadAddresses();
}

MyAddressesPage::~MyAddressesPage() = default;

// Call this after changing m_isLoading, m_errorMessage or m_addresses. Loading wins over an empty
// list, and the banner does not depend on the page: if two addresses were loaded and a reload
// fails, m_addresses is unchanged and both appear under the error, while a failed first load puts
// the banner over the empty page.
void MyAddressesPage::showState()
{
    m_banner->setVisible(m_errorMessage.has_value());
    m_bannerText->setText(m_errorMessage.value_or(QString()));
    LoadState next = LoadState::content;
    if (m_isLoading)
        next = LoadState::loading;
    else if (m_addresses->isEmpty())
        next = LoadState::empty;
    switch (next) {
    case LoadState::loading:
        // Every reload replaces the selector, so its sections start collapsed again.
        delete m_selector.data();
        m_body->setCurrentIndex(kLoadingPage);
        break;
    case LoadState::empty:
        // The QPointer turns null when the widget is destroyed, and deleting null does nothing, so
        // no check is needed and the content case can tell that it must build a new selector.
        delete m_selector.data();
        m_body->setCurrentIndex(kEmptyPage);
        break;
    default:
        if (m_selector) {
            m_selector->setAddresses(m_addresses);
        } else {
            UnifiedAddressManagementSelector::Actions actions{
                .onEdit = [this](const UserAddress &address) { showAddEditDialog(address); },
                .onDelete = [this](const UserAddress &address) { deleteAddress(address.id); },
                .onSetDefault = [this](const UserAddress &address) { setDefaultAddress(address.id); },
                .onAddAddress = [this](const QString &key) { showAddEditDialogForServiceProvider(key); },
            };
            m_selector = new UnifiedAddressManagementSelector(m_addresses, std::move(actions), m_listBox);
            m_selector->setMaximumWidth(kMaxWidth);
            m_listBox->layout()->addWidget(m_selector);
        }
        m_body->setCurrentIndex(kListPage);
        break;
    }
    m_load.show(next);
}

// Does not wait for the answer. A QCoro task runs up to its first suspension as soon as it is
// called, so runLoad has already switched to the skeleton when launch receives the task.
void MyAddressesPage::loadAddresses()
{
    m_load.launch(runLoad(m_backend), u"MyAddressesPage.load"_qs);
}

// Static with a QPointer because runPush gets here after a wait, when the page may be gone and a
// member function could no longer be called.
QCoro::Task<> MyAddressesPage::reload(QPointer<MyAddressesPage> self)
{
    if (!self)
        co_return;
    co_await self->runLoad(self->m_backend);
}

QCoro::Task<> MyAddressesPage::runLoad(std::shared_ptr<Backend> backend)
{
    m_load.begin();
    m_isLoading = true;
    m_errorMessage.reset();
    showState();
    try {
        // attempt turns a failure into a value, whereas guard throws Cancelled when this load no
        // longer counts. The page may be destroyed by then, so the handler must return without
        // touching a member.
        auto loaded = co_await m_load.guard(attempt(backend->service.getUserAddresses()));
        if (loaded)
            m_addresses = std::make_shared<const QList<UserAddress>>(std::move(*loaded));
        else
            m_errorMessage = ErrorDisplayHelper::getErrorMessage(loaded.failure(), l10n::catalogue().loadDataFailed());
    } catch (const Cancelled &) {
        // A closed page, or a newer load, keeps what it shows.
        co_return;
    }
    // A superseded load returns above and leaves m_isLoading true, which keeps the skeleton up
    // until the newer load gets here and clears it.
    m_isLoading = false;
    showState();
}

// An address means edit and travels to the route as JSON; no value means add. The task is detached
// and not launched in m_actions, so runPush has to check for itself whether the page still exists.
void MyAddressesPage::showAddEditDialog(std::optional<UserAddress> address)
{
    std::optional<api::Json> edit;
    if (address)
        edit = address->toJson();
    startDetached(
        runPush(QPointer<MyAddressesPage>(this), QPointer<AppRouter>(&m_router), std::move(edit), std::nullopt),
        u"MyAddressesPage.edit"_qs);
}

void MyAddressesPage::showAddEditDialogForServiceProvider(const QString &providerKey)
{
    startDetached(runPush(QPointer<MyAddressesPage>(this), QPointer<AppRouter>(&m_router), std::nullopt,
                          convertServiceProviderToServiceType(providerKey)),
                  u"MyAddressesPage.add"_qs);
}

// Arguments are values or QPointers because the coroutine holds them for as long as the pushed
// route is open, and the page or the router may be destroyed meanwhile.
QCoro::Task<> MyAddressesPage::runPush(QPointer<MyAddressesPage> self, QPointer<AppRouter> router,
                                       std::optional<api::Json> editAddress, std::optional<QString> serviceType)
{
    if (!router)
        co_return;
    const QVariant result = co_await router->push(AddAddressRoute(std::move(editAddress), std::move(serviceType)));
    // The type is tested before the value because toBool also yields true for other types, such as
    // the number 5. A false or empty result means nothing was saved, so no reload follows.
    if (!self || result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    co_await reload(self);
}

void MyAddressesPage::setDefaultAddress(qint64 addressId)
{
    // Changes run in their own scope, apart from m_load, so the reload that replaces an older load
    // does not cancel the change that asked for it.
    m_actions.launch(runSetDefault(m_backend, addressId), u"MyAddressesPage.setDefault"_qs);
}

QCoro::Task<> MyAddressesPage::runSetDefault(std::shared_ptr<Backend> backend, qint64 addressId)
{
    auto done = co_await m_actions.guard(attempt(backend->service.setDefaultAddress(addressId)));
    const auto &l = l10n::catalogue();
    if (!done) {
        AppToast::error(
            this, l.operationFailedWithError(ErrorDisplayHelper::getErrorMessage(done.failure(), l.operationFailed())));
        co_return;
    }
    // runLoad turns its own failure into the banner and returns normally, so the success toast
    // follows even when the refresh failed: it speaks of the change, which had already gone
    // through.
    co_await m_actions.guard(runLoad(backend));
    AppToast::success(this, l10n::catalogue().defaultAddressSetSuccess());
}

// Allows one confirmation dialog at a time. WA_DeleteOnClose destroys the dialog after it closes,
// which clears the QPointer, so the next request is let through without any reset here.
void MyAddressesPage::deleteAddress(qint64 addressId)
{
    if (m_deleteDialog)
        return;
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"deleteAddressDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(l.confirmDelete());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    column->addWidget(makePlainLabel(l.confirmDelete(), themeTextStyle(this, TextStyle::titleLarge), dialog));
    QLabel *text = makePlainLabel(l.confirmDeleteAddress(), themeTextStyle(this, TextStyle::bodyMedium), dialog);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"cancelAddressDeletionButton"_qs);
    cancel->setAccessibleName(l.cancelAddressDeletion());
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm = makeTextButton(l.delete_(), dialog);
    confirm->setObjectName(u"confirmAddressDeletionButton"_qs);
    confirm->setAccessibleName(l.confirmAddressDeletion());
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // open returns at once, so the decision arrives through this signal. The id is captured by
    // value because the list it came from may be replaced while the dialog is up. Any result other
    // than Accepted deletes nothing.
    connect(dialog, &QDialog::finished, this, [this, addressId](int result) {
        if (result == QDialog::Accepted)
            m_actions.launch(runDelete(m_backend, addressId), u"MyAddressesPage.delete"_qs);
    });
    m_deleteDialog = dialog;
    dialog->open();
}

// The local list is not edited, so the card disappears only with the reload. If it was the only
// address, that load returns an empty list and showState opens the empty page.
QCoro::Task<> MyAddressesPage::runDelete(std::shared_ptr<Backend> backend, qint64 addressId)
{
    auto done = co_await m_actions.guard(attempt(backend->service.deleteAddress(addressId)));
    const auto &l = l10n::catalogue();
    if (!done) {
        AppToast::error(
            this, l.operationFailedWithError(ErrorDisplayHelper::getErrorMessage(done.failure(), l.operationFailed())));
        co_return;
    }
    co_await m_actions.guard(runLoad(backend));
    AppToast::success(this, l10n::catalogue().addressDeleteSuccess());
}

} // namespace porlu::features::address

#include "moc_my_addresses_page.cpp"
