/*
 * Builds the page that lists an account's sign-in methods as e-mail, third-party and wallet
 * sections, and runs the flows that bind or unbind them. Loading drives everything: loadBindings
 * stores the server's answer or an error text, and rebuild then replaces the whole body with a
 * skeleton, an error panel or the sections. The dialogs report success through callbacks that call
 * reload, so the sections change from freshly fetched bindings and not by local edits. The
 * profile's e-mail address arrives by a separate request and only feeds the e-mail section. The
 * Telegram flow spans several steps that share m_telegramLoginToken: fetch a token, open the bot
 * link, wait, then ask for a code.
 */
#include "features/profile/presentation/pages/account_bindings_page.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "features/profile/presentation/pages/account_bindings/account_binding_dialogs.h"
#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"
#include "features/profile/presentation/widgets/profile_state_body.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/presentation/account_recovery_banner.h"
#include "core/auth/presentation/telegram_code_dialog.h"
#include "core/auth/session_services.h"
#include "core/auth/unified_auth_manager.h"
#include "core/router/app_router.h"
#include "core/services/url_launcher.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/model/bind_o_auth_param.h"
#include "porlu/api/model/user_info.h"

#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

// Turns a stored exception into text for the user, with `fallback` handed over for the helper to
// use. The load error and the failure toasts raised in this code get their wording here.
QString userText(const std::exception_ptr &failure, const QString &fallback)
{
    return ErrorDisplayHelper::getErrorMessage(failure, fallback);
}

// A binding without a provider yields an empty string, which matches none of the provider names
// tested below, so such a binding appears in neither the third-party nor the wallet section.
QString providerText(const api::OAuthBindingInfo &binding)
{
    return binding.provider ? binding.provider->wireText() : QString();
}

QLabel *plain(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *label = core::makeTextLabel(text, parent);
    // Names and e-mail addresses from the server pass through here. Under Qt's automatic format a
    // value that looks like markup would be rendered as rich text; plain format shows it
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel *bold(const QString &text, QWidget *parent, const QString &name = {})
{
    QLabel *label = plain(text, parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The button shows an icon only, so the tooltip text doubles as the accessible name; without it a
// screen reader would have nothing to announce. The accessible name takes the raw text, while the
// tooltip goes through plainToolTip first.
QToolButton *iconButton(const QString &icon, const QString &tooltip, QColor colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(materialIcon(icon));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setStyleSheet(u"QToolButton{color:%1;border:none;}"_qs.arg(colour.name()));
    return button;
}

// A bordered provider row: its icon, title over subtitle, and the bind or unbind control.
QWidget *providerItem(const QString &name, const QString &icon, const QString &title, const QString &subtitle,
                      bool isBound, std::function<void()> onBind, std::function<void()> onUnbind, QWidget *context)
{
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(context);
    // Created without a parent: the row belongs to nobody until the caller adds it to a layout, so
    // a caller must not drop the returned pointer.
    auto *item = new QFrame;
    item->setObjectName(name);
    // The object name doubles as the style selector, so `name` must be a valid style sheet id. The
    // id also confines the border to this frame: QLabel derives from QFrame, so a bare QFrame rule
    // would draw borders around the labels inside as well.
    item->setStyleSheet(
        u"QFrame#%1{border:1px solid %2;border-radius:12px;}"_qs.arg(name, theme.colorScheme.outlineVariant.name()));
    auto *row = new QHBoxLayout(item);
    row->addWidget(new IconLabel(icon, 24, theme.colorScheme.primary, item));
    auto *texts = new QVBoxLayout;
    texts->addWidget(bold(title, item));
    QLabel *detail = plain(subtitle, item, u"providerSubtitle"_qs);
    core::setTextColour(detail, isBound ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    if (isBound) {
        row->addWidget(new IconLabel(u"check_circle"_qs, 20, theme.colorScheme.primary, item));
        QToolButton *unbind = iconButton(u"close"_qs, l.unbind(), theme.colorScheme.error, item);
        unbind->setObjectName(u"unbindButton"_qs);
        // The row is the connection's context, so the stored callback goes away with the row when
        // the page is rebuilt. An empty callback makes the click do nothing.
        QObject::connect(unbind, &QToolButton::clicked, item, [onUnbind] {
            if (onUnbind)
                onUnbind();
        });
        row->addWidget(unbind);
    } else {
        QPushButton *bind = makeFilledButton(l.bindButton(), item, u"add"_qs);
        bind->setObjectName(u"bindButton"_qs);
        bind->setAccessibleName(l.bindButton());
        QObject::connect(bind, &QPushButton::clicked, item, [onBind] {
            if (onBind)
                onBind();
        });
        row->addWidget(bind);
    }
    return item;
}

// The Google binding dialog: authorise in the browser, then bind the token id it hands back (held, never shown).
class GoogleBindDialog : public QDialog
{
public:
    // Wires the two steps of the dialog. runStart obtains the token id and runConfirm sends it;
    // both run in m_actions, and render derives every widget's state from m_isLoading and
    // m_tokenId. The final render call puts the dialog in its first state, with no token, so the
    // field and the confirm button are hidden.
    GoogleBindDialog(AuthService &auth, OAuth2Service &oauth2, std::function<void()> onBound, QWidget *parent)
        : QDialog(parent)
        , m_auth(auth)
        , m_oauth2(oauth2)
        , m_onBound(std::move(onBound))
    {
        const auto &l = l10n::catalogue();
        setObjectName(u"googleBindDialog"_qs);
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(true);
        setWindowTitle(l.bindGoogleAccount());
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(bold(l.bindGoogleAccount(), this));
        layout->addWidget(plain(l.startGoogleAuthorizationDescription(), this));
        AppTextField::Options options;
        options.label = u"Token ID"_qs;
        options.hint = l.acquiredWillFillAutomatically();
        options.obscureText = true;
        m_tokenField = new AppTextField(std::move(options), this);
        m_tokenField->setObjectName(u"tokenIdField"_qs);
        m_tokenField->lineEdit()->setReadOnly(true);
        layout->addWidget(m_tokenField);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = makeTextButton(l.cancel(), this);
        m_cancel->setObjectName(u"cancelButton"_qs);
        m_cancel->setAccessibleName(l.cancel());
        m_start = makeFilledButton(l.startAuthorization(), this);
        m_start->setObjectName(u"startAuthorizationButton"_qs);
        m_confirm = makeFilledButton(l.confirmBind(), this);
        m_confirm->setObjectName(u"confirmBindButton"_qs);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_start);
        buttons->addWidget(m_confirm);
        layout->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_start, &QPushButton::clicked, this, [this] { m_actions.launch(runStart(), u"googleBind.start"_qs); });
        connect(m_confirm, &QPushButton::clicked, this,
                [this] { m_actions.launch(runConfirm(), u"googleBind.confirm"_qs); });
        render();
    }

private:
    void render()
    {
        const auto &l = l10n::catalogue();
        m_tokenField->setVisible(m_tokenId.has_value());
        // Only a row of asterisks as long as the token reaches the field, so a token of 5
        // characters is shown from the text "*****". The real value stays in m_tokenId and cannot
        // be read or copied out of the line edit.
        m_tokenField->setText(m_tokenId ? QString(m_tokenId->size(), QLatin1Char('*')) : QString());
        m_confirm->setVisible(m_tokenId.has_value());
        m_start->setText(m_isLoading ? u"…"_qs : l.startAuthorization());
        m_confirm->setText(m_isLoading ? u"…"_qs : l.confirmBind());
        // All three buttons are disabled during a request, which keeps a second click from
        // starting an overlapping one. Escape or the window's close button can still dismiss the
        // dialog, hence the visibility checks after each wait.
        m_cancel->setEnabled(!m_isLoading);
        m_start->setEnabled(!m_isLoading);
        m_confirm->setEnabled(!m_isLoading);
    }

    // Runs the browser authorisation and ends in one of three ways. A failure shows an error and
    // leaves the dialog open for another try, keeping a token from an earlier run; a missing or
    // empty token shows a warning and closes the dialog; a real token is stored, and render then
    // reveals the confirm button.
    QCoro::Task<> runStart()
    {
        m_isLoading = true;
        render();
        auto token = co_await m_actions.guard(attempt(m_oauth2.launchOAuth2Flow()));
        // The user may have closed the dialog while the browser was in front. The result is then
        // dropped without a toast, and the closed dialog's widgets are left alone.
        if (!isVisible())
            co_return;
        const auto &l = l10n::catalogue();
        // Toasts are anchored to the page when there is one, because the dialog itself may close
        // in the very next statement and could not keep showing them.
        QWidget *toastAt = parentWidget() ? parentWidget() : this;
        if (!token) {
            AppToast::error(toastAt, l.authorizationFailed(userText(token.failure(), l.operationFailed())));
        } else if (!*token || (*token)->isEmpty()) {
            // No exception but also no token means the flow ended without a result. The busy state
            // is not cleared on this path, since the dialog closes and is deleted.
            AppToast::warning(toastAt, l.returnAfterAuthorization());
            reject();
            co_return;
        } else {
            m_tokenId = **token;
        }
        m_isLoading = false;
        render();
    }

    // Sends the stored token id as a Google binding. On success the dialog closes and then calls
    // m_onBound; on failure it stays open with the token still held, so the user can confirm again
    // without going back to the browser.
    QCoro::Task<> runConfirm()
    {
        if (!m_tokenId)
            co_return;
        m_isLoading = true;
        render();
        api::BindOAuthParam param;
        param.provider = api::BindOAuthParamProviderEnum::GOOGLE;
        param.tokenId = m_tokenId;
        auto bound = co_await m_actions.guard(attempt(m_auth.bindOAuth(param)));
        if (!isVisible())
            co_return;
        const auto &l = l10n::catalogue();
        QWidget *toastAt = parentWidget() ? parentWidget() : this;
        if (bound) {
            AppToast::success(toastAt, l.googleAccountBoundSuccessfully());
            // The callback is copied to a local before accept(), because closing schedules this
            // dialog's deletion and the copy does not depend on the dialog's members. Calling it
            // after accept() means the page reloads with the dialog already closed.
            std::function<void()> onBound = m_onBound;
            accept();
            if (onBound)
                onBound();
            co_return;
        }
        AppToast::error(toastAt, l.bindFailed(userText(bound.failure(), l.operationFailed())));
        m_isLoading = false;
        render();
    }

    AuthService &m_auth;
    OAuth2Service &m_oauth2;
    std::function<void()> m_onBound;
    AppTextField *m_tokenField;
    QPushButton *m_cancel;
    QPushButton *m_start;
    QPushButton *m_confirm;
    bool m_isLoading = false;
    std::optional<QString> m_tokenId;
    // Declared last, so it is destroyed first, while the token, the flag and the callback that the
    // running coroutines use still exist.
    CoroutineScope m_actions;
};

// Imitates the layout of a loaded section: a title bar, then `rows` lines made of a round icon,
// two text bars and a round button. The card gets an empty title because the bar of `titleWidth`
// stands in for it.
QWidget *skeletonSection(const QString &icon, qreal titleWidth, int rows)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->addWidget(new SkeletonLoading(titleWidth, 16, 6));
    for (int i = 0; i < rows; ++i) {
        auto *row = new QHBoxLayout;
        row->addWidget(new SkeletonLoading(40, 40, 20));
        auto *bars = new QVBoxLayout;
        bars->addWidget(new SkeletonLoading(160, 12, 6));
        bars->addWidget(new SkeletonLoading(100, 10, 5));
        row->addLayout(bars, 1);
        row->addWidget(new SkeletonLoading(28, 28, 14));
        layout->addLayout(row);
    }
    return new SecondarySectionCard(QString(), icon, std::nullopt, body);
}

// A free coroutine that takes the page pointer by value, so the pointer is copied into the
// coroutine frame. Had the lambda given to RefreshIndicator been the coroutine itself, its
// captures would have lived in the lambda object, which may be gone by the time the load resumes.
// A page that has already been destroyed makes this finish at once.
QCoro::Task<> refreshBindings(QPointer<AccountBindingsPage> page)
{
    if (page)
        co_await page->loadBindings();
}

} // namespace

// Keeps the wallet bindings in the order received. The match is exact and case-sensitive: GOOGLE,
// TRON, WALLET_CONNECT gives TRON, WALLET_CONNECT, while "tron" would be dropped. The third-party
// section, in contrast, ignores case and accepts partial matches.
QList<api::OAuthBindingInfo> walletOAuthBindingsFrom(const QList<api::OAuthBindingInfo> &bindings)
{
    QList<api::OAuthBindingInfo> wallets;
    for (const api::OAuthBindingInfo &binding : bindings) {
        const QString text = providerText(binding);
        if (text == u"WALLET_CONNECT"_qs || text == u"TRON"_qs)
            wallets.append(binding);
    }
    return wallets;
}

// Picks the first usable text: name, then e-mail, then a general status that depends on whether a
// binding time is known. Values are trimmed before the test, so a name of two spaces counts as
// empty and the e-mail is tried next.
QString AccountBindingsPage::walletBindingSubtitle(const api::OAuthBindingInfo &binding)
{
    const QString name = binding.name.value_or(QString()).trimmed();
    if (!name.isEmpty())
        return name;
    const QString email = binding.email.value_or(QString()).trimmed();
    if (!email.isEmpty())
        return email;
    const auto &l = l10n::catalogue();
    return binding.boundAt ? l.bound() : l.boundWithoutWalletAddress();
}

// Builds the fixed frame (app bar and body holder) once; later changes replace only what sits
// inside m_body. The two requests are launched in separate scopes, so neither waits for the other
// and they may finish in either order.
AccountBindingsPage::AccountBindingsPage(AccountBindingsServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(u"accountBindingsPage"_qs);
    const auto &l = l10n::catalogue();
    QVBoxLayout *outer = subpageColumn(this);
    QToolButton *back = subpageBackButton(this, l.cartBackSemantics(), [this] { m_services.router.pop(); });
    AppBarOptions bar;
    bar.titles = l.loginBindingsTitle();
    bar.leading = back;
    outer->addWidget(AppBarBase::build(this, bar));
    auto *holder = new QWidget(this);
    m_body = new QVBoxLayout(holder);
    m_body->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(holder, 1);
    rebuild();
    m_load.launch(loadBindings(), u"accountBindings.load"_qs);
    m_profileLoad.launch(loadProfile(), u"accountBindings.profile"_qs);
}

TelegramVerificationCodeDialog *AccountBindingsPage::telegramDialog() const
{
    return m_telegramDialog;
}

// The common way back to fresh data after a successful bind or unbind, and for the retry button.
// It fetches the bindings only; the profile e-mail keeps the value it already has.
void AccountBindingsPage::reload()
{
    m_load.launch(loadBindings(), u"accountBindings.load"_qs);
}

// Fetches the bindings and shows the result. It is reached both through reload and directly from
// the pull-to-refresh gesture, so begin() and the state reset live here and not in either caller.
QCoro::Task<> AccountBindingsPage::loadBindings()
{
    m_load.begin();
    m_isLoading = true;
    // The old error must be cleared and the loading flag set before rebuild, since rebuild chooses
    // its view from these two fields. The first call shows the skeleton, the second the outcome.
    m_error.reset();
    rebuild();
    auto bindings = co_await m_load.guard(attempt(m_services.auth.getLoginBindings()));
    if (bindings)
        m_bindings = *bindings;
    else
        m_error = userText(bindings.failure(), l10n::catalogue().loadDataFailed());
    m_isLoading = false;
    rebuild();
}

// Fetches the profile for its e-mail address. A failure or an empty answer is ignored on purpose
// of layout alone: the e-mail section then works without an address, and no error panel replaces
// the bindings.
QCoro::Task<> AccountBindingsPage::loadProfile()
{
    auto profile = co_await m_profileLoad.guard(attempt(m_services.auth.getProfile(true)));
    if (!profile || !*profile)
        co_return;
    m_profileEmail = (*profile)->email;
    // Redraws only when the sections are on screen. During a load the rebuild at its end picks up
    // the new address anyway, and after a failed load the error panel does not use it.
    if (!m_isLoading && !m_error)
        rebuild();
}

// Replaces the whole body according to the state, with loading taking precedence over an error and
// an error over content. It also reports the chosen state to m_load, so each branch must keep its
// show() call in step with the widget it builds.
void AccountBindingsPage::rebuild()
{
    if (m_content) {
        // Rebuilding can be set off by a click inside the old content, such as the retry button,
        // so the old widget must not be deleted on the spot while its signal is still being
        // delivered. Detaching it first takes it out of the layout and the page's children at
        // once, and lookups by object name then find only the new content.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    const auto &l = l10n::catalogue();
    QWidget *content = nullptr;
    if (m_isLoading) {
        m_load.show(LoadState::loading);
        content = buildSkeleton();
    } else if (m_error) {
        m_load.show(LoadState::error);
        QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"retryButton"_qs);
        QPointer<AccountBindingsPage> self(this);
        connect(retry, &QPushButton::clicked, this, [self] {
            if (self)
                self->reload();
        });
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.loadFailed(), *m_error,
                                               ThemeHelper::themeOf(this).colorScheme.error, nullptr, {retry});
        content = new ProfileStateBody(panel, 920);
        content->setObjectName(u"accountBindingsError"_qs);
    } else {
        m_load.show(LoadState::content);
        content = buildContent();
    }
    m_body->addWidget(content);
    m_content = content;
}

QWidget *AccountBindingsPage::buildSkeleton()
{
    auto *skeleton = new QWidget;
    skeleton->setObjectName(u"accountBindingsSkeleton"_qs);
    auto *row = new QHBoxLayout(skeleton);
    auto *column = new QWidget(skeleton);
    column->setMaximumWidth(920);
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(skeletonSection(u"email"_qs, 80, 2));
    layout->addWidget(skeletonSection(u"link"_qs, 120, 3));
    layout->addWidget(skeletonSection(u"account_balance_wallet"_qs, 100, 2));
    layout->addStretch(1);
    row->addStretch(1);
    // The stretch factors 1, 100 and 1 give the column nearly the full width until it reaches its
    // maximum of 920, after which the sides share the rest. Leaving margins and spacing aside, a
    // width of 1200 leaves 280, so 140 on each side. buildContent uses the same numbers, which
    // keeps the page from shifting when the skeleton gives way.
    row->addWidget(column, 100);
    row->addStretch(1);
    return skeleton;
}

QWidget *AccountBindingsPage::buildContent()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"accountBindingsContent"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    auto *column = new QWidget(body);
    column->setMaximumWidth(920);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // The recovery banner is shown only when the loaded bindings carry an advisory that explicitly
    // asks for a prompt; an advisory alone is not enough.
    const std::optional<api::AccountRecoveryAdvisory> advisory =
        m_bindings ? m_bindings->recoveryAdvisory : std::nullopt;
    if (advisory && advisory->shouldPrompt == true) {
        auto *banner = new AccountRecoveryAdvisoryBanner(advisory);
        banner->setObjectName(u"accountRecoveryAdvisoryBanner"_qs);
        layout->addWidget(banner);
        layout->addSpacing(12);
    }
    layout->addWidget(buildEmailSection());
    layout->addWidget(buildOAuthSection());
    layout->addWidget(buildWalletSection());
    layout->addStretch(1);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    scroll->setWidget(body);
    QPointer<AccountBindingsPage> self(this);
    // The indicator is part of the content it refreshes: loadBindings calls rebuild at once, which
    // swaps this widget for the skeleton while the refresh is still running.
    auto *refresh = new RefreshIndicator(scroll, [self] { return refreshBindings(self); });
    refresh->setObjectName(u"accountBindingsRefresh"_qs);
    return refresh;
}

// Chooses between three cases: the e-mail works as a sign-in method, the profile has an address
// that is not bound for sign-in, or there is no address at all. Each case gives the box its own
// object name.
QWidget *AccountBindingsPage::buildEmailSection()
{
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const bool hasEmail = m_bindings && m_bindings->hasEmail == true;
    const bool verified = m_bindings && m_bindings->emailVerified == true;
    // hasEmail can be true only when m_bindings is set, so testing it first also protects the
    // dereference that follows. Bindings that have an e-mail but do not allow e-mail sign-in fall
    // through to the profile address case.
    const bool canUseEmailLogin = hasEmail && m_bindings->canUseEmailLogin == true;
    const QString profileEmail = m_profileEmail.value_or(QString());
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    QPointer<AccountBindingsPage> self(this);
    if (canUseEmailLogin) {
        box->setObjectName(u"emailLoginCase"_qs);
        layout->addWidget(bold(profileEmail, box, u"emailTitle"_qs));
        auto *status = new QHBoxLayout;
        status->addWidget(new IconLabel(verified ? u"check_circle"_qs : u"warning"_qs, 16,
                                        verified ? theme.colorScheme.primary : theme.colorScheme.secondary, box));
        status->addWidget(plain(verified ? l.verified() : l.unverified(), box, u"emailStatus"_qs), 1);
        layout->addLayout(status);
        if (!verified) {
            QPushButton *verify = makeOutlinedButton(l.verifyEmail(), box, u"verified_user"_qs);
            verify->setObjectName(u"verifyEmailButton"_qs);
            // The address comes from the profile request, which may finish after the bindings.
            // Until then the title is blank and the button disabled; loadProfile's rebuild enables
            // it.
            verify->setEnabled(m_profileEmail.has_value() && !profileEmail.isEmpty());
            connect(verify, &QPushButton::clicked, this, [self] {
                // The address is read from the page at the moment of the click and not captured
                // when the button was built. The guarded pointer is tested again in the success
                // callback, because the dialog calls that much later.
                if (self && self->m_profileEmail)
                    showVerifyEmailDialog(
                        self, self->m_services.auth, *self->m_profileEmail,
                        [self] {
                            if (self)
                                self->reload();
                        },
                        self->m_services.clock);
            });
            layout->addWidget(verify);
        }
    } else if (!profileEmail.isEmpty()) {
        box->setObjectName(u"profileEmailCase"_qs);
        layout->addWidget(bold(profileEmail, box, u"emailTitle"_qs));
        auto *status = new QHBoxLayout;
        status->addWidget(new IconLabel(u"warning"_qs, 16, theme.colorScheme.secondary, box));
        status->addWidget(plain(l.emailNotBoundAsLogin(), box, u"emailStatus"_qs), 1);
        layout->addLayout(status);
        QPushButton *bind = makeFilledButton(l.bindThisEmail(), box, u"link"_qs);
        bind->setObjectName(u"bindEmailButton"_qs);
        connect(bind, &QPushButton::clicked, this, [self] {
            if (self)
                showBindEmailDialog(
                    self, self->m_services.auth,
                    [self] {
                        if (self)
                            self->reload();
                    },
                    self->m_profileEmail, self->m_services.clock);
        });
        layout->addWidget(bind);
    } else {
        box->setObjectName(u"emailUnboundCase"_qs);
        QLabel *unbound = plain(l.unbound(), box, u"emailStatus"_qs);
        core::setTextColour(unbound, theme.colorScheme.onSurfaceVariant);
        layout->addWidget(unbound);
        QPushButton *bind = makeFilledButton(l.bindEmail(), box, u"add"_qs);
        bind->setObjectName(u"bindEmailButton"_qs);
        connect(bind, &QPushButton::clicked, this, [self] {
            if (self)
                showBindEmailDialog(
                    self, self->m_services.auth,
                    [self] {
                        if (self)
                            self->reload();
                    },
                    std::nullopt, self->m_services.clock);
        });
        layout->addWidget(bind);
    }
    auto *card = new SecondarySectionCard(l.email(), u"email"_qs, std::nullopt, box);
    card->setObjectName(u"emailBindingSection"_qs);
    return card;
}

QWidget *AccountBindingsPage::buildOAuthSection()
{
    const auto &l = l10n::catalogue();
    bool googleBound = false;
    bool telegramBound = false;
    std::optional<QString> googleEmail;
    std::optional<QString> telegramEmail;
    const QList<api::OAuthBindingInfo> bindings =
        m_bindings ? m_bindings->oauthBindings : QList<api::OAuthBindingInfo>();
    // Matches by substring after converting to upper case, so "google" and "GOOGLE_OAUTH2" both
    // count as Google. With two bindings of the same kind the last one supplies the e-mail, even
    // if it has none, in which case the row shows the general bound text.
    for (const api::OAuthBindingInfo &binding : bindings) {
        const QString text = providerText(binding).toUpper();
        if (text.contains(u"GOOGLE"_qs) || text.contains(u"OAUTH2"_qs)) {
            googleBound = true;
            googleEmail = binding.email;
        } else if (text.contains(u"TELEGRAM"_qs)) {
            telegramBound = true;
            telegramEmail = binding.email;
        }
    }
    const auto subtitle = [&l](bool bound, const std::optional<QString> &email) {
        if (!bound)
            return l.unbound();
        return email && !email->isEmpty() ? *email : l.bound();
    };
    QPointer<AccountBindingsPage> self(this);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(providerItem(
        u"googleBindingItem"_qs, u"g_mobiledata_rounded"_qs, u"Google"_qs, subtitle(googleBound, googleEmail),
        googleBound,
        [self] {
            if (self)
                self->showGoogleOAuth2BindDialog();
        },
        [self] {
            // Third-party rows unbind with a fixed provider name, not the text found in the
            // binding. Wallet rows pass on the server's own text instead.
            if (self)
                self->showUnbindDialog(u"GOOGLE_OAUTH2"_qs);
        },
        this));
    layout->addWidget(providerItem(
        u"telegramBindingItem"_qs, u"telegram"_qs, u"Telegram"_qs, subtitle(telegramBound, telegramEmail),
        telegramBound,
        [self] {
            if (self)
                self->m_actions.launch(self->handleTelegramBotBind(), u"accountBindings.telegram"_qs);
        },
        [self] {
            if (self)
                self->showUnbindDialog(u"TELEGRAM_BOT"_qs);
        },
        this));
    auto *card =
        new SecondarySectionCard(l.thirdPartyLogin(), u"link"_qs, l.thirdPartyLoginManagementDescription(), box);
    card->setObjectName(u"oauthBindingSection"_qs);
    return card;
}

// Lists one row per wallet binding, or an explanatory box when there are none. The section can
// only remove wallets; it offers no control to bind one.
QWidget *AccountBindingsPage::buildWalletSection()
{
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const QList<api::OAuthBindingInfo> wallets =
        walletOAuthBindingsFrom(m_bindings ? m_bindings->oauthBindings : QList<api::OAuthBindingInfo>());
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    QPointer<AccountBindingsPage> self(this);
    for (const api::OAuthBindingInfo &wallet : wallets) {
        const QString provider = providerText(wallet);
        auto *item = new QWidget(box);
        item->setObjectName(u"walletBindingItem"_qs + (provider.isEmpty() ? u"Unknown"_qs : provider));
        auto *row = new QHBoxLayout(item);
        row->addWidget(new IconLabel(u"account_balance_wallet_rounded"_qs, 22, theme.colorScheme.primary, item));
        auto *texts = new QVBoxLayout;
        const QString title = provider == u"WALLET_CONNECT"_qs ? u"WalletConnect"_qs
                              : provider == u"TRON"_qs         ? u"TRON"_qs
                                                               : l.wallet();
        texts->addWidget(bold(title, item, u"walletTitle"_qs));
        texts->addWidget(plain(walletBindingSubtitle(wallet), item, u"walletSubtitle"_qs));
        row->addLayout(texts, 1);
        QToolButton *unbind = iconButton(u"close"_qs, l.unbind(), theme.colorScheme.error, item);
        unbind->setObjectName(u"unbindButton"_qs);
        unbind->setEnabled(!provider.isEmpty());
        // The provider text is captured by value, because the loop variable and the list it comes
        // from are gone when the click arrives.
        connect(unbind, &QToolButton::clicked, this, [self, provider] {
            if (self)
                self->showUnbindDialog(provider);
        });
        row->addWidget(unbind);
        layout->addWidget(item);
    }
    if (wallets.isEmpty()) {
        auto *empty = new QFrame(box);
        empty->setObjectName(u"walletBindingUnavailableState"_qs);
        auto *row = new QHBoxLayout(empty);
        row->addWidget(new IconLabel(u"info_outline"_qs, 20, theme.colorScheme.onSurfaceVariant, empty));
        auto *texts = new QVBoxLayout;
        texts->addWidget(bold(l.noWalletBindingData(), empty));
        QLabel *description = plain(l.noWalletBindingDataDescription(), empty);
        core::setTextColour(description, theme.colorScheme.onSurfaceVariant);
        texts->addWidget(description);
        row->addLayout(texts, 1);
        layout->addWidget(empty);
    }
    auto *card =
        new SecondarySectionCard(l.wallet(), u"account_balance_wallet"_qs, l.walletBindingStatusDescription(), box);
    card->setObjectName(u"walletBindingSection"_qs);
    return card;
}

QDialog *AccountBindingsPage::showUnbindDialog(const QString &provider)
{
    QPointer<AccountBindingsPage> self(this);
    return showAccountUnbindDialog(
        m_services.auth, this,
        [self] {
            if (self)
                self->reload();
        },
        provider);
}

// open() shows the dialog without blocking, so the pointer can be returned to the caller straight
// away. The dialog deletes itself on closing, so that pointer must not be kept beyond that.
QDialog *AccountBindingsPage::showGoogleOAuth2BindDialog()
{
    QPointer<AccountBindingsPage> self(this);
    auto *dialog = new GoogleBindDialog(
        m_services.auth, m_services.oauth2,
        [self] {
            if (self)
                self->reload();
        },
        this);
    dialog->open();
    return dialog;
}

// First half of the Telegram flow. It requests a login token and a bot link, opens the link, and
// after a delay shows the code dialog. Every failure is collected in `failure` so that one place
// reports it and ends the flow before the timer is created.
QCoro::Task<> AccountBindingsPage::handleTelegramBotBind()
{
    const auto &l = l10n::catalogue();
    const QString redirect = config::AppSettings::webSiteUrl() + u"/auth/telegram-bot/callback"_qs;
    auto generated = co_await m_actions.guard(attempt(m_services.unifiedAuth.generateTelegramBotLoginToken(redirect)));
    std::exception_ptr failure;
    if (!generated) {
        failure = generated.failure();
    } else {
        const QString loginToken = generated->value(u"loginToken"_qs);
        const QString deepLink = generated->value(u"deepLink"_qs);
        const QUrl url(deepLink);
        IUrlLauncher &launcher = m_services.urlLauncher;
        if (loginToken.isEmpty() || deepLink.isEmpty()) {
            // The order of these checks matters. The link comes from a server response, so it is
            // first tested against the schemes https and tg; a link turned down there never
            // reaches the launcher. launch() comes last because it is the step with an outside
            // effect.
            failure = std::make_exception_ptr(AuthException(u"Telegram login token response is incomplete"_qs));
        } else if (!isLaunchableUrl(url, {u"https"_qs, u"tg"_qs}) || !launcher.canLaunch(url)
                   || !launcher.launch(url)) {
            failure = std::make_exception_ptr(AuthException(l.openTelegramBotFailed()));
        } else {
            // Stored only once the bot link has opened. From here on the token marks a flow in
            // progress, which handleTelegramBotBindVerificationCode requires.
            m_telegramLoginToken = loginToken;
        }
    }
    if (failure) {
        AppToast::error(this, l.telegramBindFailed(userText(failure, l.operationFailed())));
        co_return;
    }
    // Uses the injected clock when there is one and the system clock otherwise. The timer discards
    // itself on its first timeout, so one flow opens one dialog, and with the page as connection
    // context nothing fires once the page is gone.
    KitTimer *wait = (m_services.clock ? m_services.clock : &KitClock::system())->createTimer(this);
    connect(wait, &KitTimer::timeout, this, [this, wait] {
        wait->deleteLater();
        showTelegramVerificationCodeDialog();
    });
    wait->start(kTelegramDialogDelayMs);
}

// Second half of the Telegram flow: connects the code dialog to the page. Success, cancel and
// error all clear the login token, so a finished or abandoned flow cannot be continued with a late
// code.
TelegramVerificationCodeDialog *AccountBindingsPage::showTelegramVerificationCodeDialog()
{
    QPointer<AccountBindingsPage> self(this);
    TelegramVerificationCodeDialog::Actions actions;
    actions.onSuccess = [self] {
        if (self)
            self->m_telegramLoginToken.reset();
    };
    actions.onCancel = [self] {
        if (self)
            self->m_telegramLoginToken.reset();
    };
    actions.onError = [self](QString message) {
        if (!self)
            return;
        self->m_telegramLoginToken.reset();
        AppToast::error(self, message);
    };
    // This lambda is not a coroutine itself, it only returns one. Its own throw therefore reaches
    // the caller directly, while an exception from the method it calls is kept in the returned
    // task until that is awaited.
    actions.onVerify = [self](QString code) -> QCoro::Task<> {
        if (!self)
            throw TelegramCodeFlowEnded(l10n::catalogue().startBindingFlowFirst());
        return self->handleTelegramBotBindVerificationCode(code);
    };
    auto *dialog = new TelegramVerificationCodeDialog(std::move(actions), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_telegramDialog = dialog;
    dialog->open();
    return dialog;
}

// Binds the Telegram account with the stored token and the code typed by the user. `code` is taken
// by value because the coroutine may outlive the caller's string. The call is not wrapped in
// attempt(), so a failure is not turned into a result here, and the reload and success toast are
// reached only after a successful bind.
QCoro::Task<> AccountBindingsPage::handleTelegramBotBindVerificationCode(QString code)
{
    if (!m_telegramLoginToken)
        throw TelegramCodeFlowEnded(l10n::catalogue().startBindingFlowFirst());
    api::BindOAuthParam param;
    param.provider = api::BindOAuthParamProviderEnum::TELEGRAM_BOT;
    param.loginToken = *m_telegramLoginToken;
    param.verificationCode = code;
    // One attempt per flow: a further code needs a new token.
    m_telegramLoginToken.reset();
    co_await m_actions.guard(m_services.auth.bindOAuth(param));
    reload();
    // The toast hangs on the page, not on the content, so the rebuild started by reload does not
    // take it away.
    AppToast::success(this, l10n::catalogue().telegramBotBoundSuccessfully());
}

} // namespace porlu::features::profile

#include "moc_account_bindings_page.cpp"
