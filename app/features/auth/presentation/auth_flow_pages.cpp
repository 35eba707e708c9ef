/*
 * Builds the pages beside the sign-in form: password recovery by e-mailed code, the landing page
 * of a reset link, and the OAuth2 callback page. The first two put their content into
 * AuthFlowScaffold, which adds the header, scrolling and app bar. In the recovery flow
 * ForgotPasswordPage checks the input and launches a coroutine, ForgotPasswordNotifier calls the
 * auth service and updates its state, and its changed signal makes render redraw the page from
 * that state. On failure the notifier stores the message to show and throws on, and the page logs
 * the error and stops. Navigation started by buttons holds a guarded router pointer, so it does
 * not depend on the page staying alive.
 */
#include "features/auth/presentation/auth_flow_pages.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/session_services.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace porlu::features::auth {

using namespace core;

namespace {

// The plain format shows markup characters as they are, which matters for texts set later, such as
// the typed address or an error message. An empty object name leaves the label unnamed.
QLabel *plainLabel(const QString &text, QWidget *parent, const QString &objectName = {})
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// The accessible name is copied from the text once. Whoever changes the text later must set the
// name as well, as render does for the resend and primary buttons.
QPushButton *button(const QString &text, const QString &variant, const QString &icon, const QString &objectName,
                    QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setProperty("variant", variant);
    b->setAccessibleName(text);
    if (!icon.isEmpty())
        b->setIcon(materialIcon(icon));
    return b;
}

// The panel gets no parent here; the scaffold or stack it is put into becomes its owner.
FrontstageStatePanel *statePanel(const QString &objectName, const QString &icon, const QString &title,
                                 const QString &message, QWidget *footer, const QList<QWidget *> &actions)
{
    auto *panel = new FrontstageStatePanel(icon, title, message, std::nullopt, footer, actions);
    panel->setObjectName(objectName);
    return panel;
}

} // namespace

// Takes over the child by making it part of the scrolled content, so callers may pass a widget
// without a parent. The router may be null, and the bar then has no way back. The app bar itself
// is left to showEvent.
AuthFlowScaffold::AuthFlowScaffold(QString title, QString subtitle, QString icon, QWidget *child, AppRouter *router,
                                   int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_router(router)
{
    setObjectName(u"authFlowScaffold"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"authFlowScrollView"_qs);
    // Lets the canvas follow the width of the view; otherwise it would keep its own size and the
    // centring below would have no effect.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto *canvas = new QWidget(scroll);
    auto *row = new QHBoxLayout(canvas);
    auto *content = new QWidget(canvas);
    content->setObjectName(u"authFlowContent"_qs);
    // The content takes all the width up to this limit and the stretches on both sides share the
    // rest. With a limit of 420 in a row of 1000, 580 remain, about 290 on each side.
    content->setMaximumWidth(maxWidth);
    content->setAccessibleName(title + u"，"_qs + subtitle);
    row->addStretch();
    row->addWidget(content, 1);
    row->addStretch();
    scroll->setWidget(canvas);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *header = new QWidget(content);
    header->setObjectName(u"authFlowHeader"_qs);
    header->setAccessibleName(title);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(8);
    auto *disc = new IconDisc(icon, 72, 36, withOpacity(scheme.primary, 0.12), scheme.primary, header);
    headerLayout->addWidget(disc, 0, Qt::AlignHCenter);
    auto *titleLabel =
        makePlainLabel(title, themeTextStyle(this, TextStyle::headlineSmall, 700, scheme.onSurface), header);
    titleLabel->setObjectName(u"authFlowTitle"_qs);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    headerLayout->addWidget(titleLabel);
    auto *subtitleLabel = makePlainLabel(
        subtitle, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), header);
    subtitleLabel->setObjectName(u"authFlowSubtitle"_qs);
    subtitleLabel->setAlignment(Qt::AlignCenter);
    subtitleLabel->setWordWrap(true);
    headerLayout->addWidget(subtitleLabel);
    column->addWidget(header);
    // From here the scaffold owns the child and deletes it along with the content.
    child->setParent(content);
    column->addWidget(child);
    // Takes up spare height, so the header and the child stay at the top of a tall window.
    column->addStretch();
}

// Show events come each time the page is shown again, but the bar is built only at the first one
// and keeps the back button decided then.
void AuthFlowScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is on the router's stack only once it shows, so the back button is decided here.
    if (!m_bar)
        buildAppBar();
}

void AuthFlowScaffold::buildAppBar()
{
    AppBarOptions options;
    options.titles = m_title;
    options.canPop = m_router && m_router->canPop();
    // The callback captures this guarded copy and not the scaffold, so it does nothing once the
    // router is gone.
    QPointer<AppRouter> router = m_router;
    // The inner lambda is a coroutine and takes the router as a parameter, not as a capture.
    // Parameters are copied into the coroutine's frame, while captures stay in the lambda object,
    // a temporary that is gone once the coroutine has suspended.
    options.onBack = [router] {
        if (router)
            startDetached(
                [](QPointer<AppRouter> r) -> QCoro::Task<> {
                    if (r)
                        co_await r->maybePop();
                }(router),
                u"auth flow back"_qs);
    };
    m_bar = AppBarBase::build(this, std::move(options));
    m_bar->setObjectName(u"authFlowAppBar"_qs);
    // Position 0 puts the bar above the scroll area. The cast holds because the constructor
    // installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bar);
    m_bar->show(); // built after this widget showed, so it does not show with it
}

// ---- Forgot password ----

ForgotPasswordNotifier::ForgotPasswordNotifier(IAuthService &auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    // The timer drives nothing but the resend countdown: sendVerificationCode starts it, and tick
    // stops it once the count has run out.
    connect(&m_timer, &QTimer::timeout, this, &ForgotPasswordNotifier::tick);
}

ForgotPasswordNotifier::~ForgotPasswordNotifier()
{
    m_timer.stop();
}

// Leaves codeSent and codeVerified alone, so the user stays on the same step and can try again.
// Ending the loading state is what enables the primary button again.
void ForgotPasswordNotifier::fail(const std::exception_ptr &error)
{
    m_state.isLoading = false;
    m_state.errorMessage = ErrorDisplayHelper::getErrorMessage(error);
    Q_EMIT changed();
}

// Serves both the first send and a resend. On a resend codeSent is already true, so the page stays
// on the code step while the new call runs.
QCoro::Task<> ForgotPasswordNotifier::sendVerificationCode(QString email)
{
    m_state.isLoading = true;
    m_state.errorMessage.reset();
    // Clears the note from an earlier send as well, so it does not stand beside an error if this
    // one fails.
    m_state.successMessage.reset();
    Q_EMIT changed();
    // attempt holds an exception back as a result, so the state can leave loading before the error
    // is thrown on.
    const auto done = co_await m_actions.guard(attempt(m_auth.sendVerificationCode(email)));
    if (!done) {
        fail(done.failure());
        // Thrown on so that runSend learns of the failure. The lines below run only on success: a
        // failed send starts no countdown.
        done.rethrowIfFailed();
    }
    m_state.isLoading = false;
    m_state.codeSent = true;
    m_state.countdown = 60;
    Q_EMIT changed();
    // The signal before this has already shown the full 60, and the first tick comes one interval
    // later. Starting a running timer restarts its interval.
    m_timer.start(AuthTimings::current().countdownTickMs);
}

// Success sets codeVerified, which makes render show the last section and gives the primary button
// its third action. The code is not stored here; the page passes it in again for the reset.
QCoro::Task<> ForgotPasswordNotifier::verifyCode(QString email, QString code)
{
    m_state.isLoading = true;
    m_state.errorMessage.reset();
    Q_EMIT changed();
    const auto done = co_await m_actions.guard(attempt(m_auth.verifyCode(email, code)));
    if (!done) {
        fail(done.failure());
        done.rethrowIfFailed();
    }
    m_state.isLoading = false;
    m_state.codeVerified = true;
    Q_EMIT changed();
}

// Success sets no flag of its own, because the page leaves for the sign-in page right afterwards.
QCoro::Task<> ForgotPasswordNotifier::resetPassword(QString email, QString code)
{
    m_state.isLoading = true;
    m_state.errorMessage.reset();
    Q_EMIT changed();
    const auto done = co_await m_actions.guard(attempt(m_auth.resetPasswordWithCode(email, code)));
    if (!done) {
        fail(done.failure());
        done.rethrowIfFailed();
    }
    m_state.isLoading = false;
    Q_EMIT changed();
}

// Called by the page after a step has succeeded, so the notifier needs no display texts for
// success. The message stays until another replaces it or the next send clears it.
void ForgotPasswordNotifier::setSuccessMessage(QString message)
{
    m_state.successMessage = std::move(message);
    Q_EMIT changed();
}

// Starting from 60, the first 60 ticks count down to 0, each with a redraw. The 61st finds 0 and
// stops the timer without a signal, as nothing visible has changed.
void ForgotPasswordNotifier::tick()
{
    if (m_state.countdown > 0) {
        m_state.countdown -= 1;
        Q_EMIT changed();
    } else {
        m_timer.stop();
    }
}

ForgotPasswordPage::ForgotPasswordPage(AppRouter &router, IAuthService &auth, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_notifier(auth)
    , m_log(LoggerConfig::getLogger(u"ForgotPasswordPage"_qs))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"forgotPasswordPage"_qs);
    // Created without a parent; the scaffold takes it over near the end of this constructor.
    auto *content = new QWidget;
    content->setObjectName(u"forgotPasswordFormContent"_qs);
    auto *column = new QVBoxLayout(content);

    auto *steps = new QHBoxLayout;
    m_step1 = plainLabel(l.forgotPasswordStepEmail(), content, u"forgotPasswordStep1"_qs);
    m_step2 = plainLabel(l.forgotPasswordCodePlaceholder(), content, u"forgotPasswordStep2"_qs);
    auto *connector = new QFrame(content);
    connector->setProperty("variant", u"divider"_qs);
    steps->addWidget(m_step1);
    steps->addWidget(connector, 1);
    steps->addWidget(m_step2);
    column->addLayout(steps);

    // The sections are told apart by the order they are added in: 0 for the address, 1 for the
    // code, 2 for success. render picks them by these numbers, so the order must not change on one
    // side alone.
    m_sections = new QStackedWidget(content);
    // E-mail section.
    auto *emailSection = new QWidget(m_sections);
    emailSection->setObjectName(u"forgotPasswordEmailSection"_qs);
    auto *emailLayout = new QVBoxLayout(emailSection);
    emailLayout->addWidget(plainLabel(l.forgotPasswordDescription(), emailSection));
    emailLayout->addWidget(plainLabel(l.forgotPasswordEmailLabel(), emailSection));
    {
        AppTextField::Options options;
        options.label = l.email();
        options.hint = l.forgotPasswordEmailHint();
        options.keyboardType = KeyboardType::email;
        options.prefixIcon = AppTextField::prefixIcon(u"email"_qs, emailSection);
        // Only an empty field and a missing @ are caught here: "anna" is refused, while "a@b" goes
        // on to the auth service. The texts are looked up when the check runs, so the lambda keeps
        // no reference to the local catalogue variable.
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().enterEmail();
            if (!text.contains(u'@'))
                return l10n::catalogue().forgotPasswordEmailInvalid();
            return std::nullopt;
        };
        m_email = new AppTextField(std::move(options), emailSection);
    }
    m_email->setObjectName(u"forgotPasswordEmailField"_qs);
    emailLayout->addWidget(m_email);
    m_sections->addWidget(emailSection);
    // Code section.
    auto *codeSection = new QWidget(m_sections);
    codeSection->setObjectName(u"forgotPasswordCodeSection"_qs);
    auto *codeLayout = new QVBoxLayout(codeSection);
    codeLayout->addWidget(plainLabel(l.verificationCodeSent(), codeSection));
    // Left empty, because the address is known only after the first step; render fills it in.
    m_sentTo = plainLabel(QString(), codeSection, u"forgotPasswordSentTo"_qs);
    codeLayout->addWidget(m_sentTo);
    codeLayout->addWidget(plainLabel(l.forgotPasswordCodeLabel(), codeSection));
    {
        AppTextField::Options options;
        options.label = l.forgotPasswordCodePlaceholder();
        options.hint = l.forgotPasswordCodeHint();
        options.keyboardType = KeyboardType::number;
        options.prefixIcon = AppTextField::prefixIcon(u"security"_qs, codeSection);
        // The field limits the length from above and the validator refuses anything shorter, so
        // "12345" is not sent.
        options.maxLength = 6;
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().enterVerificationCode();
            if (text.size() != 6)
                return l10n::catalogue().forgotPasswordCodeInvalid();
            return std::nullopt;
        };
        m_code = new AppTextField(std::move(options), codeSection);
    }
    m_code->setObjectName(u"forgotPasswordCodeField"_qs);
    codeLayout->addWidget(m_code);
    // Created without a text: render sets its text, accessible name and enabled state from the
    // countdown. The primary button below is likewise filled in from the current step.
    m_resend = button(QString(), u"text"_qs, QString(), u"forgotPasswordResendCodeButton"_qs, codeSection);
    codeLayout->addWidget(m_resend, 0, Qt::AlignRight);
    m_sections->addWidget(codeSection);
    // Success section.
    auto *successSection = new QWidget(m_sections);
    successSection->setObjectName(u"forgotPasswordSuccessSection"_qs);
    auto *successLayout = new QVBoxLayout(successSection);
    auto *check = core::makeTextLabel(successSection);
    check->setPixmap(materialIcon(u"check_circle"_qs).pixmap(48, 48));
    check->setAlignment(Qt::AlignCenter);
    successLayout->addWidget(check);
    auto *successTitle = plainLabel(l.forgotPasswordSuccess(), successSection);
    successTitle->setAlignment(Qt::AlignCenter);
    successLayout->addWidget(successTitle);
    auto *successText = plainLabel(l.forgotPasswordSuccessMessage(), successSection);
    successText->setAlignment(Qt::AlignCenter);
    successLayout->addWidget(successText);
    m_sections->addWidget(successSection);
    column->addWidget(m_sections);

    // This label and the success label sit outside the stacked sections, so the same two serve all
    // steps.
    m_error = plainLabel(QString(), content, u"forgotPasswordErrorMessage"_qs);
    column->addWidget(m_error);
    m_success = plainLabel(QString(), content, u"forgotPasswordSuccessMessage"_qs);
    column->addWidget(m_success);
    m_primary = button(QString(), u"filled"_qs, QString(), u"forgotPasswordPrimaryActionButton"_qs, content);
    column->addWidget(m_primary);
    m_back = button(l.backToLogin(), u"text"_qs, kitBackIconName(), u"forgotPasswordBackToLoginButton"_qs, content);
    column->addWidget(m_back, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthFlowScaffold(l.forgotPasswordTitle(), l.forgotPasswordSubtitle(), u"lock_reset"_qs,
                                           content, &m_router, 420, this));

    // The page changes its look only through this signal and the one direct call at the end of the
    // constructor.
    connect(&m_notifier, &ForgotPasswordNotifier::changed, this, &ForgotPasswordPage::render);
    connect(m_primary, &QPushButton::clicked, this, &ForgotPasswordPage::primaryAction);
    connect(m_resend, &QPushButton::clicked, this, [this] {
        // A resend needs only the address already given.
        m_actions.launch(runSend(m_email->text()), u"forgot password resend"_qs);
    });
    // Runs detached with just a router pointer, because replacing the path can take this page down
    // while the coroutine is still under way.
    connect(m_back, &QPushButton::clicked, this,
            [this] { startDetached(toLogin(QPointer<AppRouter>(&m_router)), u"forgot password back"_qs); });
    // No changed signal has come yet, so this first call fills the texts left empty above and
    // hides the unused message labels.
    render();
}

// Receives its pointer by value, so the coroutine has its own copy and touches nothing of the
// page. With the router gone it simply ends.
QCoro::Task<> ForgotPasswordPage::toLogin(QPointer<AppRouter> router)
{
    if (router)
        co_await router->replacePath(u"/login"_qs);
}

bool ForgotPasswordPage::validateEmail()
{
    return m_email->validate();
}

// One button serves three steps, chosen from the same flags that render uses for its label: no
// code sent yet means send, sent but not verified means verify, and both mean reset. Keep the two
// methods in step, or the button will do something other than it says.
void ForgotPasswordPage::primaryAction()
{
    const ForgotPasswordState &s = m_notifier.state();
    // A second activation during a call is ignored, so two requests of the same step cannot
    // overlap through this button.
    if (s.isLoading)
        return;
    if (!s.codeSent) {
        if (validateEmail())
            m_actions.launch(runSend(m_email->text()), u"forgot password send"_qs);
    } else if (!s.codeVerified) {
        // An invalid code ends here, before any request is made and without changing the
        // notifier's state.
        if (!m_code->validate())
            return;
        m_actions.launch(runVerify(m_email->text(), m_code->text()), u"forgot password verify"_qs);
    } else {
        // The fields keep their text while their sections are hidden, so the address and code of
        // the earlier steps can be read from them again.
        m_actions.launch(runReset(m_email->text(), m_code->text()), u"forgot password reset"_qs);
    }
}

// Takes the address by value, so a later edit of the field cannot change it while the call is
// waiting.
QCoro::Task<> ForgotPasswordPage::runSend(QString email)
{
    const auto done = co_await m_actions.guard(attempt(m_notifier.sendVerificationCode(email)));
    // The notifier has already put the error on screen through its state, so only the log entry is
    // added here. Returning now keeps the success message from appearing.
    if (!done) {
        m_log.severe(u"發送驗證碼失敗: "_qs + done.describeForLog());
        co_return;
    }
    m_notifier.setSuccessMessage(l10n::catalogue().forgotPasswordCodeSentMessage());
}

// When the call succeeds, the notifier has already moved the page to the last section; the message
// set afterwards causes a second redraw.
QCoro::Task<> ForgotPasswordPage::runVerify(QString email, QString code)
{
    const auto done = co_await m_actions.guard(attempt(m_notifier.verifyCode(email, code)));
    if (!done) {
        m_log.severe(u"驗證碼驗證失敗: "_qs + done.describeForLog());
        co_return;
    }
    m_notifier.setSuccessMessage(l10n::catalogue().forgotPasswordCodeVerifiedMessage());
}

QCoro::Task<> ForgotPasswordPage::runReset(QString email, QString code)
{
    const auto done = co_await m_actions.guard(attempt(m_notifier.resetPassword(email, code)));
    if (!done) {
        m_log.severe(u"密碼重置失敗: "_qs + done.describeForLog());
        co_return;
    }
    // A toast and not the success label, because the page and its labels are about to be replaced
    // by the sign-in page.
    AppToast::success(this, l10n::catalogue().forgotPasswordResetSuccessMessage());
    co_await toLogin(QPointer<AppRouter>(&m_router));
}

// Rebuilds everything that varies from the notifier's state and keeps none of its own, so it may
// run at any time and as often as needed. During a countdown it runs on every tick that lowers the
// count.
void ForgotPasswordPage::render()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const ForgotPasswordState &s = m_notifier.state();
    // A code sent but not yet verified gives 1, the code section. codeSent is tested first, so the
    // page cannot get past the address before a send has succeeded.
    m_sections->setCurrentIndex(!s.codeSent ? 0 : (!s.codeVerified ? 1 : 2));
    // One font copy is used for both labels with only the weight changed, so exactly one of the
    // two steps is bold.
    QFont current = m_step1->font();
    current.setBold(!s.codeSent);
    m_step1->setFont(current);
    current.setBold(s.codeSent);
    m_step2->setFont(current);
    m_step2->setEnabled(s.codeSent);
    m_sentTo->setText(m_email->text());
    // With 42 left the button is disabled and reads "42s". The tick that reaches 0 also emits
    // changed, and that redraw enables it again.
    if (s.countdown > 0) {
        m_resend->setEnabled(false);
        m_resend->setText(QString::number(s.countdown) + u"s"_qs);
        m_resend->setAccessibleName(l.forgotPasswordResendCountdownSemantics(s.countdown));
    } else {
        m_resend->setEnabled(true);
        m_resend->setText(l.resendCode());
        m_resend->setAccessibleName(l.forgotPasswordResendCodeSemantics());
    }
    // Hidden when there is no message, so an empty label takes no room in the column.
    m_error->setVisible(s.errorMessage.has_value());
    m_error->setText(s.errorMessage.value_or(QString()));
    m_success->setVisible(s.successMessage.has_value());
    m_success->setText(s.successMessage.value_or(QString()));
    // Kept apart from what the button shows: while loading it displays only an ellipsis, but its
    // accessible name still tells which action is running.
    QString text = !s.codeSent ? l.forgotPasswordSendCode()
                               : (!s.codeVerified ? l.forgotPasswordVerify() : l.resetPasswordTitle());
    m_primary->setIcon(materialIcon(!s.codeSent ? u"send"_qs : (!s.codeVerified ? u"verified"_qs : u"lock_reset"_qs)));
    m_primary->setEnabled(!s.isLoading);
    m_primary->setText(s.isLoading ? QStringLiteral("…") : text);
    m_primary->setAccessibleName(text);
}

// ---- Reset password ----

ResetPasswordPage::ResetPasswordPage(AppRouter &router, std::optional<QString> token, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"resetPasswordPage"_qs);
    // A missing token, a blank one and the word "null" in any case count as an invalid link: "
    // Null " is trimmed and matches. Any other text, such as "abc123", gets the title for an
    // unavailable link. Both offer the same two ways on.
    const QString trimmed = token.value_or(QString()).trimmed();
    // Links cannot be verified with the server yet.
    m_errorTitle = trimmed.isEmpty() || trimmed.compare(u"null"_qs, Qt::CaseInsensitive) == 0
                       ? l.resetPasswordInvalidLink()
                       : l.resetPasswordLinkUnavailable();
    auto *useCode = button(l.forgotPasswordTitle(), u"filled"_qs, u"mark_email_read"_qs,
                           u"resetPasswordUseCodeFlowButton"_qs, this);
    auto *back = button(l.backToLogin(), u"filled"_qs, u"login"_qs, u"resetPasswordBackToLoginButton"_qs, this);
    QList<QWidget *> actions;
    actions << useCode << back;
    QWidget *panel = statePanel(u"resetPasswordInvalidState"_qs, u"link_off"_qs, m_errorTitle,
                                l.resetPasswordUseEmailCodeDescription(), nullptr, actions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scaffold becomes the owner of the panel, which was made without a parent.
    layout->addWidget(new AuthFlowScaffold(l.resetPasswordTitle(), l.resetPasswordSubtitle(), u"password"_qs, panel,
                                           &m_router, 420, this));
    QPointer<AppRouter> r(&m_router);
    // Replaces this page instead of adding one on top, so going back does not lead to the link
    // page again. The router pointer is a parameter of the inner coroutine, which therefore needs
    // neither this page nor the lambda's captures.
    connect(useCode, &QPushButton::clicked, this, [r] {
        startDetached(
            [](QPointer<AppRouter> target) -> QCoro::Task<> {
                if (target)
                    co_await target->replace(ForgotPasswordRoute());
            }(r),
            u"reset password: code flow"_qs);
    });
    connect(back, &QPushButton::clicked, this, [r] {
        startDetached(
            [](QPointer<AppRouter> target) -> QCoro::Task<> {
                if (target)
                    co_await target->replace(LoginRoute());
            }(r),
            u"reset password: back"_qs);
    });
}

// ---- OAuth2 callback ----

OAuth2CallbackPage::OAuth2CallbackPage(AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_log(LoggerConfig::getLogger(u"OAuth2CallbackPage"_qs))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"oauthCallbackScaffold"_qs);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Index 0 is the loading panel and index 1 the failure panel, in the order they are added
    // below; render selects them by these numbers.
    m_panels = new QStackedWidget(this);
    m_panels->setMaximumWidth(420);
    row->addStretch();
    row->addWidget(m_panels, 1);
    row->addStretch();
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    m_panels->addWidget(statePanel(u"oauthCallbackLoadingState"_qs, u"sync"_qs, l.oauthCallbackProcessingTitle(),
                                   l.oauthCallbackProcessingDescription(), new ProgressSpinner(24, 2), {}));
    // Both buttons start without a parent and are handed to the failure panel as its actions.
    auto *back = button(l.backToLogin(), u"filled"_qs, u"login"_qs, u"oauthCallbackBackToLoginButton"_qs, nullptr);
    auto *retry =
        button(l.oauthCallbackRetry(), u"outlined"_qs, u"refresh"_qs, u"oauthCallbackRetryButton"_qs, nullptr);
    QList<QWidget *> actions;
    actions << back << retry;
    FrontstageStatePanel *failure =
        statePanel(u"oauthCallbackFailureState"_qs, u"error_outline"_qs, l.oauthCallbackFailureTitle(),
                   l.oauthCallbackFailureDescription(), nullptr, actions);
    m_failurePanel = failure;
    // Looked up by object name inside the panel, so it is null if the panel has no such label.
    // render and failureText both check for that.
    m_failureMessage = failure->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs);
    m_panels->addWidget(failure);
    QPointer<AppRouter> r(&m_router);
    // Replaces the whole stack with the sign-in page, so nothing of the callback remains to go
    // back to.
    connect(back, &QPushButton::clicked, this, [r] {
        startDetached(
            [](QPointer<AppRouter> target) -> QCoro::Task<> {
                if (!target)
                    co_return;
                QList<PageRouteInfo> stack;
                stack.append(LoginRoute());
                co_await target->replaceAll(stack);
            }(r),
            u"oauth callback: back"_qs);
    });
    connect(retry, &QPushButton::clicked, this, &OAuth2CallbackPage::handleCallback);
    // Must come after the panels and the message label have been set, since it ends in render,
    // which uses them.
    handleCallback();
}

// Reads the text from the label itself, so it returns what the panel holds, or an empty string
// when there is no label.
QString OAuth2CallbackPage::failureText() const
{
    return m_failureMessage ? m_failureMessage->text() : QString();
}

void OAuth2CallbackPage::handleCallback()
{
    m_processing = true;
    m_failure.reset();
    m_log.info(u"🔄 開始處理 OAuth2 回撥"_qs);
    // The callback reaches the program through the deep-link channel, never this page.
    m_log.warning(u"⚠️ 桌面端回调处理需要深度链接配置"_qs);
    m_log.warning(u"⚠️ OAuth2 回调未处理或处理失败: null"_qs);
    m_processing = false;
    m_failure = l10n::catalogue().oauthCallbackFailureDescription();
    render();
}

void OAuth2CallbackPage::render()
{
    m_panels->setCurrentIndex(m_processing ? 0 : 1);
    if (m_failureMessage) {
        // The general description stands in when no failure is stored. The visible message and the
        // panel's accessible name are both set from this one string, so a screen reader hears the
        // same text that is shown.
        const QString message = m_failure.value_or(l10n::catalogue().oauthCallbackFailureDescription());
        m_failureMessage->setText(message);
        m_failurePanel->setAccessibleName(
            FrontstageStatePanel::semanticLabelFor(l10n::catalogue().oauthCallbackFailureTitle(), message));
    }
}

} // namespace porlu::features::auth

#include "moc_auth_flow_pages.cpp"
