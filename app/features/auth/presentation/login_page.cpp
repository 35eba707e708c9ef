/*
 * Builds the sign-in page and runs its sign-in flows as QCoro coroutines. User input goes through
 * LoginFormNotifier, whose changed signal brings control back to render(), so widgets are shown,
 * hidden and enabled from the form state and not by the flows themselves. A flow sets loading,
 * clears the old error, awaits a controller or service through attempt(), and ends in
 * handleLoginError() or in handleLoginSuccess(), which saves, moves the cart and navigates.
 * Start-up loads run under m_load and user actions under m_actions, whose guards end a coroutine
 * when the page goes away. Steps that may outlive the page hold the router instead of the page.
 */
#include "features/auth/presentation/login_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/async/next_turn.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/presentation/account_recovery_banner.h"
#include "core/auth/presentation/telegram_code_dialog.h"
#include "core/auth/session_services.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/api_error_parser.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/responsive_helper.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include "porlu/api/api_exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>

namespace porlu::features::auth {

using namespace core;

namespace {

// A user name filled in from the last sign-in is selected when the field takes the focus, so what the user
// types replaces it rather than being appended; once the user has edited it, a click places the cursor again.
class PrefilledUsernameSelector : public QObject
{
public:
    // The line edit is the parent, so the selector is destroyed with it and m_line cannot dangle
    // while the filter is installed.
    explicit PrefilledUsernameSelector(QLineEdit *line)
        : QObject(line)
        , m_line(line)
    {
        // Without this registration eventFilter() is never called for the field.
        line->installEventFilter(this);
    }

protected:
    // Relies on QLineEdit's modified flag: setText() resets it and typing sets it. With "alice"
    // filled in by the page, focus selects all five letters; after the user has changed it to
    // "alice2", focus leaves the cursor where the click put it. An empty field is passed over,
    // since there is nothing to select.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_line && event->type() == QEvent::FocusIn && !m_line->text().isEmpty()
            && !m_line->isModified()) {
            // After the click that gave the focus has placed its cursor.
            QTimer::singleShot(0, m_line, [line = m_line] {
                // Checked again because a turn of the event loop has passed: the focus may have
                // moved on, or the user may have typed, and selecting then would let the next key
                // wipe what was typed. The timer has the line edit as its context, so it is
                // dropped if the field is destroyed first.
                if (line->hasFocus() && !line->isModified())
                    line->selectAll();
            });
        }
        // The event is observed, not consumed; returning true here would keep the field from
        // handling its own focus event.
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: it is also this object's parent.
    QLineEdit *m_line;
};

// Sets no text. The page's buttons get theirs in retranslate() or, where the wording depends on
// the form state, in render(); dialog buttons get theirs from the caller. The parent owns the
// button.
QPushButton *makeButton(const QString &objectName, const QString &variant, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("variant", variant);
    return button;
}

// Plain text format is needed because some of these labels show messages that come from failures:
// with Qt's automatic detection, markup in such a message would be rendered instead of shown
// literally. Word wrap lets longer translations grow downwards instead of widening the column.
QLabel *makeLabel(const QString &objectName, QWidget *parent, bool small = false)
{
    auto *label = core::makeTextLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (small)
        label->setProperty("textStyle", u"bodySmall"_qs);
    return label;
}

// Returns the row and hands the middle label back through orLabel, because its text is set later
// by retranslate(). The pointer must not be null; it is written without a check.
QWidget *dividerRow(QLabel **orLabel, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *left = new QFrame(row);
    left->setProperty("variant", u"divider"_qs);
    auto *right = new QFrame(row);
    right->setProperty("variant", u"divider"_qs);
    *orLabel = core::makeTextLabel(row);
    // Equal stretch on both lines keeps the label centred whatever the width of its translation.
    layout->addWidget(left, 1);
    layout->addWidget(*orLabel);
    layout->addWidget(right, 1);
    return row;
}

// Wraps the button in a view of its own, so that offerMethod() shows or hides the whole row while
// render() enables or disables the button separately. The view is returned and the button comes
// back through the out parameter, which must not be null.
QWidget *thirdPartyButton(const QString &viewName, const QString &controlName, const QString &icon,
                          QPushButton **button, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(viewName);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    *button = makeButton(controlName, u"outlined"_qs, view);
    // Drawn when the server offers the method (see offerMethod).
    (*button)->setProperty("methodIcon", icon);
    layout->addWidget(*button);
    return view;
}

// A sign-in method's button shows once the server offers it, and takes its symbol then: the four are hidden
// while the methods load, and most starts show two of them at most.
void offerMethod(QWidget *view, QPushButton *button, bool offered)
{
    // The symbol is chosen once. A later call finds a non-null icon and only changes the
    // visibility, so the "methodPicture" and "methodIcon" properties must be in place before the
    // first call with offered set to true.
    if (offered && button->icon().isNull()) {
        // Asked only when the picture is there: the toolkit would otherwise load every image plugin it has to
        // learn that nothing can read a missing file.
        QIcon icon;
        if (const QString picture = button->property("methodPicture").toString();
            !picture.isEmpty() && QFile::exists(picture)) {
            icon = QIcon(picture);
            // An icon built from a file that cannot be read as a picture is not null, yet it
            // reports no sizes. Resetting it to a null icon makes the fallback below take the
            // material symbol.
            if (icon.availableSizes().isEmpty())
                icon = QIcon();
        }
        button->setIcon(icon.isNull() ? materialIcon(button->property("methodIcon").toString()) : icon);
    }
    // Runs on both paths, so a method that is no longer offered is hidden again while its button
    // keeps the symbol.
    view->setVisible(offered);
}

// Holds the layouts of a page not shown yet while many of its parts are shown and hidden at once: Qt lays the whole
// page out again at every part shown, where once, when the page shows, is enough.
class LoginLayoutHold
{
public:
    // Disables the layouts of the page's descendants for the lifetime of this object. The page's
    // own top layout is not included, since findChildren() does not return the page itself.
    // Layouts nested inside another layout need no handling of their own: they are laid out
    // through the widget layout that contains them.
    explicit LoginLayoutHold(QWidget *page)
    {
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            QLayout *layout = widget->layout();
            // Layouts that are already disabled are skipped and not recorded, so the destructor
            // re-enables just what this object disabled. With two holds nested, the inner one
            // changes nothing and the outer one keeps its layouts.
            if (layout && layout->isEnabled()) {
                layout->setEnabled(false);
                m_held.append(layout);
            }
        }
    }
    ~LoginLayoutHold()
    {
        for (const QPointer<QLayout> &layout : std::as_const(m_held)) {
            // The QPointer is null if the layout was deleted during the hold.
            if (!layout)
                continue;
            // Enabling alone does not trigger a new layout. invalidate() drops the cached geometry
            // and asks for one, and it comes second so that the request finds the layout enabled.
            layout->setEnabled(true);
            layout->invalidate();
        }
    }
    // A copy would re-enable the layouts when the first of the two is destroyed, while the other
    // is still meant to hold them.
    LoginLayoutHold(const LoginLayoutHold &) = delete;
    LoginLayoutHold &operator=(const LoginLayoutHold &) = delete;

private:
    QList<QPointer<QLayout>> m_held;
};

// Pauses the calling coroutine without blocking the event loop. The timer lives in the coroutine's
// frame, so it goes away with the coroutine if that is destroyed while waiting.
QCoro::Task<> waitMs(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    // Must come before the co_await: QCoro resumes at once when the awaited timer is not active,
    // so an unstarted timer would give no delay at all.
    timer.start(ms);
    co_await timer;
}

} // namespace

// The order matters: buildUi() creates the widgets that render() and retranslate() use without
// null checks, so both signals are connected after it. retranslate() then gives the first texts
// and ends in the first render(). Loading is put off to the event loop, so the constructor returns
// without waiting for storage or the server.
LoginPage::LoginPage(AppRouter &router, LoginPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_log(LoggerConfig::getLogger(u"LoginPage"_qs))
    , m_controller(std::make_unique<LoginController>(services.login))
    , m_telegram(std::make_unique<TelegramLoginController>(services.telegram))
{
    setObjectName(u"testLoginPage"_qs);
    m_log.info(u"🎨 [LoginPage] initState called"_qs);
    buildUi();
    connect(&m_form, &LoginFormNotifier::changed, this, &LoginPage::render);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &LoginPage::retranslate);
    retranslate();
    // After the first frame: the saved values, the version and the sign-in methods.
    QTimer::singleShot(0, this, [this] {
        // Keeps start-up to a single run, since a second initialize() would overwrite what the
        // user has typed meanwhile and emit initialized again.
        if (m_started)
            return;
        m_started = true;
        m_load.launch(initialize(), u"LoginPage start-up"_qs);
    });
}

LoginPage::~LoginPage() = default;

// The callback runs once, on the next initialized signal, and is dropped if the page is destroyed
// first. It has to be registered before initialize() ends: a callback added later is not called
// for a start-up that is already over.
void LoginPage::whenReady(std::function<void()> ready)
{
    connect(this, &LoginPage::initialized, this, std::move(ready), Qt::SingleShotConnection);
}

// Runs whenever the page is shown, not only the first time. In password mode the focus is left
// alone.
void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_form.state().useEmailLogin)
        m_emailField->lineEdit()->setFocus();
}

// A palette change can arrive before buildUi() has made the symbols, hence the check on m_logo.
// The pending flag folds several changes within one turn of the event loop into a single queued
// restyle.
void LoginPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The children take the new palette after this page does: the symbols are tinted once they have it.
    if (event->type() == QEvent::PaletteChange && m_logo && !m_symbolsRestylePending) {
        m_symbolsRestylePending = true;
        QMetaObject::invokeMethod(this, &LoginPage::restyleSymbols, Qt::QueuedConnection);
    }
}

void LoginPage::restoreAppearance()
{
    restyleSymbols();
}

// Reads the colour from each symbol's own palette and not from the page's, because a style may
// give them different ones. The flag is cleared first, so a palette change from here on queues a
// new restyle.
void LoginPage::restyleSymbols()
{
    m_symbolsRestylePending = false;
    m_logo->setIcon(m_logo->iconName(), m_logo->palette().color(QPalette::WindowText));
    m_noticeIcon->setIcon(m_noticeIcon->iconName(), m_noticeIcon->palette().color(QPalette::WindowText));
    // The name is empty until the toggle has been given a symbol; there is nothing to tint then.
    if (const QString name = m_visibilityToggle->property("iconName").toString(); !name.isEmpty())
        setMaterialIcon(m_visibilityToggle, name);
}

// Creates the widgets once and connects them, leaving nearly all texts to retranslate() and
// visibility to render(). The order of the addWidget() calls on the column is the order on the
// screen. Hidden parts are created too, so other methods can use the member pointers whatever the
// sign-in mode.
void LoginPage::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the canvas follow the width of the viewport; a window that is too low scrolls instead
    // of squeezing the form.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *canvas = new QWidget(scroll);
    scroll->setWidget(canvas);
    auto *canvasLayout = new QHBoxLayout(canvas);
    m_content = new QWidget(canvas);
    m_content->setObjectName(u"loginContent"_qs);
    // The content has stretch 1 and the two outer stretches have 0, so it takes the full width
    // until it reaches the maximum set by applyContentWidth(). Only beyond that do the outer
    // stretches share the rest, which centres the column.
    canvasLayout->addStretch();
    canvasLayout->addWidget(m_content, 1);
    canvasLayout->addStretch();
    auto *column = new QVBoxLayout(m_content);
    column->setSpacing(12);

    // Language and theme at the top right.
    auto *top = new QHBoxLayout;
    top->addStretch();
    // Both services are optional pointers: a null one just leaves its button out, and the stretch
    // keeps the other at the right.
    if (LanguageProvider *language = m_services.language) {
        auto *languageButton = new LanguageSwitchButton(*language, m_content);
        languageButton->setObjectName(u"loginLanguageSwitchButton"_qs);
        top->addWidget(languageButton);
    }
    if (UserPreferences *preferences = m_services.themePreferences) {
        auto *themeButton = new ThemeSwitchButton(*preferences, m_content);
        themeButton->setObjectName(u"loginThemeSwitchButton"_qs);
        top->addWidget(themeButton);
    }
    column->addLayout(top);

    // Header.
    auto *headerRow = new QHBoxLayout;
    // The logo is a monochrome symbol: it takes the theme's text colour like the other symbols here.
    m_logo = new IconLabel(u"storefront"_qs, 48, palette().color(QPalette::WindowText), m_content);
    m_logo->setObjectName(u"loginLogo"_qs);
    m_logo->setAccessibleName(u"Porlu Market"_qs);
    m_title = core::makeTextLabel(u"Porlu Market"_qs, m_content);
    m_title->setObjectName(u"loginTitle"_qs);
    m_title->setProperty("textStyle", u"headlineMedium"_qs);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // Scaled from the font in use, so the title follows the base size: 10 pt becomes 16 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    m_title->setFont(titleFont);
    headerRow->addWidget(m_logo);
    headerRow->addWidget(m_title, 1);
    column->addLayout(headerRow);
    m_description = makeLabel(u"loginDescription"_qs, m_content, true);
    column->addWidget(m_description);

    // Auto-register notice.
    m_notice = new QFrame(m_content);
    m_notice->setObjectName(u"autoRegisterNoticeCard"_qs);
    auto *noticeRow = new QHBoxLayout(m_notice);
    m_noticeIcon = new IconLabel(u"info"_qs, 18, palette().color(QPalette::WindowText), m_notice);
    m_noticeIcon->setObjectName(u"autoRegisterNoticeIcon"_qs);
    noticeRow->addWidget(m_noticeIcon, 0, Qt::AlignTop);
    m_noticeText = makeLabel(u"autoRegisterNoticeText"_qs, m_notice, true);
    noticeRow->addWidget(m_noticeText, 1);
    column->addWidget(m_notice);

    // Error box.
    m_errorBox = new QFrame(m_content);
    m_errorBox->setObjectName(u"errorMessageContainer"_qs);
    m_errorBox->setProperty("variant", u"error"_qs);
    auto *errorRow = new QHBoxLayout(m_errorBox);
    auto *errorIcon = core::makeTextLabel(m_errorBox);
    errorIcon->setPixmap(materialIcon(u"error"_qs).pixmap(18, 18));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorText = makeLabel(u"errorMessageText"_qs, m_errorBox);
    errorRow->addWidget(m_errorText, 1);
    // Its place is kept while it is hidden: an error that comes while the user reaches for a field must not move
    // the field from under the pointer.
    QSizePolicy errorPolicy = m_errorBox->sizePolicy();
    errorPolicy.setRetainSizeWhenHidden(true);
    m_errorBox->setSizePolicy(errorPolicy);
    column->addWidget(m_errorBox);

    // E-mail code form.
    m_emailForm = new QWidget(m_content);
    m_emailForm->setObjectName(u"emailLoginForm"_qs);
    auto *emailLayout = new QVBoxLayout(m_emailForm);
    emailLayout->setContentsMargins(0, 0, 0, 0);
    {
        AppTextField::Options options;
        options.keyboardType = KeyboardType::email;
        options.prefixIcon = AppTextField::prefixIcon(u"email"_qs, m_emailForm);
        // The catalogue is read at the time of validation, so messages come in the language then
        // active. The pattern is static and compiled once. Empty input is tested first to ask for
        // an address instead of calling an empty one malformed.
        options.validator = [](const QString &text) -> std::optional<QString> {
            static const QRegularExpression pattern(kEmailPattern);
            if (text.isEmpty())
                return l10n::catalogue().enterEmail();
            if (!pattern.match(text).hasMatch())
                return l10n::catalogue().enterValidEmail();
            return std::nullopt;
        };
        m_emailField = new AppTextField(std::move(options), m_emailForm);
    }
    m_emailField->setObjectName(u"emailField"_qs);
    m_emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    emailLayout->addWidget(m_emailField);
    m_codeHelp = makeLabel(u"loginEmailCodeHelp"_qs, m_emailForm, true);
    emailLayout->addWidget(m_codeHelp);
    {
        AppTextField::Options options;
        options.keyboardType = KeyboardType::number;
        options.prefixIcon = AppTextField::prefixIcon(u"verified"_qs, m_emailForm);
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().enterVerificationCode();
            // The input validator below lets shorter codes stand while the user is typing, so the
            // full length has to be checked here.
            if (text.size() != 6)
                return l10n::catalogue().loginVerificationCodeSixDigits();
            return std::nullopt;
        };
        m_codeField = new AppTextField(std::move(options), m_emailForm);
    }
    m_codeField->setObjectName(u"verificationCodeField"_qs);
    QLineEdit *codeEdit = m_codeField->lineEdit();
    codeEdit->setMaxLength(6);
    // Accepts zero to six digits, so a half-typed or emptied field stays valid input: "12a" is
    // refused at the "a", while "123" can stand and is only rejected by validate(). Demanding
    // exactly six here would add nothing to typing and would still need the check on submission.
    codeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,6}"_qs), codeEdit));
    codeEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    emailLayout->addWidget(m_codeField);
    m_codeValidity = makeLabel(u"loginVerificationCodeValidity"_qs, m_emailForm, true);
    emailLayout->addWidget(m_codeValidity);
    m_resendButton = makeButton(u"resendVerificationCodeButton"_qs, u"text"_qs, m_emailForm);
    emailLayout->addWidget(m_resendButton, 0, Qt::AlignRight);
    m_sendCodeButton = makeButton(u"sendVerificationCodeButton"_qs, u"filled"_qs, m_emailForm);
    emailLayout->addWidget(m_sendCodeButton);
    m_switchToPasswordButton = makeButton(u"switchToUsernamePasswordLoginButton"_qs, u"text"_qs, m_emailForm);
    emailLayout->addWidget(m_switchToPasswordButton, 0, Qt::AlignHCenter);
    m_emailLoginButton = makeButton(u"emailLoginButton"_qs, u"filled"_qs, m_emailForm);
    emailLayout->addWidget(m_emailLoginButton);
    column->addWidget(m_emailForm);

    // User name and password form.
    m_passwordForm = new QWidget(m_content);
    m_passwordForm->setObjectName(u"usernamePasswordLoginForm"_qs);
    auto *passwordLayout = new QVBoxLayout(m_passwordForm);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    {
        AppTextField::Options options;
        options.prefixIcon = AppTextField::prefixIcon(u"person"_qs, m_passwordForm);
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().pleaseEnterUsername();
            return std::nullopt;
        };
        m_usernameField = new AppTextField(std::move(options), m_passwordForm);
    }
    m_usernameField->setObjectName(u"usernameField"_qs);
    // Owned by the line edit, which is why the pointer is not kept.
    new PrefilledUsernameSelector(m_usernameField->lineEdit());
    passwordLayout->addWidget(m_usernameField);
    // Made before the field because the options carry it in as the suffix icon. Its symbol,
    // tooltip and accessible name depend on the state and are set in render().
    m_visibilityToggle = new QToolButton;
    m_visibilityToggle->setObjectName(u"passwordVisibilityToggle"_qs);
    m_visibilityToggle->setAutoRaise(true);
    {
        AppTextField::Options options;
        options.obscureText = true;
        options.prefixIcon = AppTextField::prefixIcon(u"lock"_qs, m_passwordForm);
        options.suffixIcon = m_visibilityToggle;
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().pleaseEnterPassword();
            return std::nullopt;
        };
        m_passwordField = new AppTextField(std::move(options), m_passwordForm);
    }
    m_passwordField->setObjectName(u"passwordField"_qs);
    passwordLayout->addWidget(m_passwordField);
    auto *rememberRow = new QHBoxLayout;
    m_rememberMe = new QCheckBox(m_passwordForm);
    m_rememberMe->setObjectName(u"rememberMeCheckbox"_qs);
    rememberRow->addWidget(m_rememberMe);
    rememberRow->addStretch();
    m_forgotButton = makeButton(u"forgotPasswordButton"_qs, u"text"_qs, m_passwordForm);
    rememberRow->addWidget(m_forgotButton);
    passwordLayout->addLayout(rememberRow);
    m_loginButton = makeButton(u"loginButton"_qs, u"filled"_qs, m_passwordForm);
    passwordLayout->addWidget(m_loginButton);
    m_switchToEmailButton = makeButton(u"switchToEmailLoginButton"_qs, u"text"_qs, m_passwordForm);
    passwordLayout->addWidget(m_switchToEmailButton, 0, Qt::AlignHCenter);
    column->addWidget(m_passwordForm);

    // Other sign-in methods.
    m_thirdParty = new QWidget(m_content);
    m_thirdParty->setObjectName(u"thirdPartyLoginSection"_qs);
    auto *thirdLayout = new QVBoxLayout(m_thirdParty);
    thirdLayout->setContentsMargins(0, 0, 0, 0);
    m_dividerTop = dividerRow(&m_orTop, m_thirdParty);
    thirdLayout->addWidget(m_dividerTop);
    m_methodsLoadingText = makeLabel(u"loginMethodsLoadingText"_qs, m_thirdParty, true);
    m_methodsLoadingText->setAlignment(Qt::AlignCenter);
    thirdLayout->addWidget(m_methodsLoadingText);
    m_googleView = thirdPartyButton(u"googleLoginButton"_qs, u"googleLoginButtonControl"_qs, u"login"_qs,
                                    &m_googleButton, m_thirdParty);
    // Has to be set before offerMethod() first offers Google, since the button takes its symbol
    // only once.
    m_googleButton->setProperty("methodPicture", u":/assets/icons/google.png"_qs);
    thirdLayout->addWidget(m_googleView);
    m_telegramView = thirdPartyButton(u"telegramBotLoginButton"_qs, u"telegramBotLoginButtonControl"_qs, u"send"_qs,
                                      &m_telegramButton, m_thirdParty);
    thirdLayout->addWidget(m_telegramView);
    m_walletView = thirdPartyButton(u"walletConnectButton"_qs, u"walletConnectButtonControl"_qs,
                                    u"account_balance_wallet"_qs, &m_walletButton, m_thirdParty);
    thirdLayout->addWidget(m_walletView);
    m_passkeyView = thirdPartyButton(u"passkeyLoginButton"_qs, u"passkeyLoginButtonControl"_qs, u"fingerprint"_qs,
                                     &m_passkeyButton, m_thirdParty);
    thirdLayout->addWidget(m_passkeyView);
    m_dividerBottom = dividerRow(&m_orBottom, m_thirdParty);
    m_orBottom->setProperty("textStyle", u"bodySmall"_qs);
    thirdLayout->addWidget(m_dividerBottom);
    column->addWidget(m_thirdParty);

    // Register and version.
    auto *registerRow = new QHBoxLayout;
    registerRow->addStretch();
    m_noAccount = core::makeTextLabel(m_content);
    registerRow->addWidget(m_noAccount);
    m_registerButton = makeButton(u"registerButton"_qs, u"text"_qs, m_content);
    registerRow->addWidget(m_registerButton);
    registerRow->addStretch();
    column->addLayout(registerRow);
    m_guestButton = makeButton(u"guestBrowseButton"_qs, u"text"_qs, m_content);
    column->addWidget(m_guestButton, 0, Qt::AlignHCenter);
    m_version = makeLabel(u"appVersionText"_qs, m_content, true);
    m_version->setAlignment(Qt::AlignCenter);
    column->addWidget(m_version);
    column->addStretch();

    // Validating the field first shows the problem at the field itself. sendEmailCode() repeats
    // the checks because the resend button calls it directly.
    connect(m_sendCodeButton, &QPushButton::clicked, this, [this] {
        if (validateEmailField())
            sendEmailCode();
    });
    connect(m_resendButton, &QPushButton::clicked, this, &LoginPage::sendEmailCode);
    connect(m_emailLoginButton, &QPushButton::clicked, this, [this] {
        // Both fields are validated on purpose, so the user sees both problems at once. The stored
        // result stands on the right of the && below: with the operands swapped, a bad address
        // would skip the check of the code.
        const bool emailOk = validateEmailField();
        if (validateCodeField() && emailOk)
            emailLogin();
    });
    connect(m_switchToPasswordButton, &QPushButton::clicked, this, &LoginPage::switchToUsernamePassword);
    connect(m_switchToEmailButton, &QPushButton::clicked, this, &LoginPage::switchToEmailCode);
    connect(m_codeField->lineEdit(), &QLineEdit::textChanged, this, [this] {
        const QString error = m_form.state().errorMessage.value_or(QString());
        if (error.contains(u"驗證碼"_qs) || error.contains(u"驗證"_qs))
            m_form.clearError();
    });
    connect(m_rememberMe, &QCheckBox::toggled, this, [this](bool checked) {
        // render() also calls setChecked(), which emits toggled. Comparing with the state stops
        // that echo from publishing a new state and rendering again.
        if (checked != m_form.state().rememberMe)
            m_form.setRememberMe(checked);
    });
    connect(m_visibilityToggle, &QToolButton::clicked, this, [this] { m_form.togglePasswordVisibility(); });
    connect(m_loginButton, &QPushButton::clicked, this, [this] {
        if (validateUsernameForm())
            usernameLogin();
    });
    // Goes through the button and not straight to usernameLogin(): click() does nothing on a
    // disabled button, so pressing Enter again while a sign-in runs has no effect.
    connect(m_passwordField->lineEdit(), &QLineEdit::returnPressed, m_loginButton, &QPushButton::click);
    connect(m_forgotButton, &QPushButton::clicked, this,
            [this] { openRoute(m_router, ForgotPasswordRoute(), u"LoginPage forgot password"_qs); });
    connect(m_googleButton, &QPushButton::clicked, this, &LoginPage::googleLogin);
    connect(m_telegramButton, &QPushButton::clicked, this, &LoginPage::telegramLogin);
    connect(m_walletButton, &QPushButton::clicked, this, &LoginPage::walletLogin);
    connect(m_passkeyButton, &QPushButton::clicked, this, &LoginPage::passkeyLogin);
    connect(m_registerButton, &QPushButton::clicked, this, &LoginPage::registerAccount);
    connect(m_guestButton, &QPushButton::clicked, this, &LoginPage::browseAsGuest);
}

// Sets the texts that depend on the language alone. Those that also depend on the form state, such
// as the sign-in captions and the notice, are left to the render() call at the end. Runs at
// construction and again on a locale change, and leaves the input in the fields untouched.
void LoginPage::retranslate()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    m_description->setText(l.loginProjectDescription());
    m_emailField->setLabel(l.email());
    m_codeHelp->setText(l.loginEmailCodeHelp());
    m_codeField->setLabel(l.enterVerificationCode());
    m_resendButton->setText(l.resendCode());
    m_switchToPasswordButton->setText(l.switchToUsernamePasswordLogin());
    m_usernameField->setLabel(l.username());
    m_passwordField->setLabel(l.password());
    m_rememberMe->setText(l.rememberMe());
    m_forgotButton->setText(l.forgotPassword());
    m_switchToEmailButton->setText(l.loginSwitchToEmailCode());
    m_orTop->setText(l.or_());
    m_orBottom->setText(l.or_());
    m_methodsLoadingText->setText(l.loginLoadingMethods());
    m_googleButton->setText(l.loginWithGoogle());
    m_telegramButton->setText(l.loginWithTelegram());
    m_walletButton->setText(l.loginWithWallet());
    m_passkeyButton->setText(l.loginWithPasskey());
    m_noAccount->setText(l.noAccountYet());
    m_registerButton->setText(l.registerNow());
    m_guestButton->setText(l.loginBrowseAsGuest());
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAccessibleName(button->text());
    render();
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column's cap follows the window across the desktop breakpoint, not only the first layout.
    applyContentWidth();
}

void LoginPage::applyContentWidth()
{
    // QWIDGETSIZE_MAX is Qt's value for no limit, so it takes back a cap of 400 set while the
    // window was wider.
    m_content->setMaximumWidth(ResponsiveHelper::isDesktop(this) ? 400 : QWIDGETSIZE_MAX);
}

// Copies the form state and the page's own flags to the widgets. It runs after any change, often
// several times within one action, so it must give the same result when repeated and must not
// start work or alter the form state.
void LoginPage::render()
{
    std::optional<LoginLayoutHold> held;
    // Only a page that is not visible is held; on a visible one the layouts must react at once.
    // The optional ends the hold when the function returns, after the last setVisible().
    if (!isVisible())
        held.emplace(this);
    const LoginFormState &s = m_form.state();
    const l10n::AppLocalizations &l = l10n::catalogue();
    applyContentWidth();

    const bool passkeyOffered = m_passkeyQuickLoginCapable;
    // While the methods are still loading nothing counts as offered, so the notice does not
    // promise a choice that may not appear. The wallet is left out because it is not offered
    // below.
    const bool othersOffered =
        !m_methodsLoading && (m_methods.googleAvailable || m_methods.telegramBotAvailable || passkeyOffered);
    const bool showNotice = !m_showPasskeyQuickLoginPanel && (s.useEmailLogin || othersOffered);
    m_notice->setVisible(showNotice);
    // Three wordings: e-mail mode with Google offered gives the combined hint, e-mail mode without
    // other methods the e-mail hint, and password mode the third-party hint. In password mode with
    // nothing else offered the notice is hidden, so the text set then is not seen.
    m_noticeText->setText(s.useEmailLogin && othersOffered ? l.loginAutoRegisterHintCombined()
                          : s.useEmailLogin                ? l.loginAutoRegisterHintEmail()
                                                           : l.loginAutoRegisterHintThird());

    m_errorBox->setVisible(s.errorMessage.has_value());
    m_errorText->setText(s.errorMessage.value_or(QString()));

    m_emailForm->setVisible(s.useEmailLogin);
    m_passwordForm->setVisible(!s.useEmailLogin);
    // The address is locked once a code has been sent. emailLogin() reads it from this field
    // again, and a changed address would no longer belong to the code.
    m_emailField->setEnabled(!s.emailCodeSent);
    m_codeHelp->setVisible(s.emailCodeSent);
    m_codeField->setVisible(s.emailCodeSent);
    // A validation message left from an earlier try would otherwise reappear when the field is
    // shown for the next code.
    if (!s.emailCodeSent)
        m_codeField->clearError();
    m_codeValidity->setVisible(s.emailCodeSent && s.emailCountdown >= 1);
    m_codeValidity->setText(
        l.loginVerificationCodeValidity(EmailVerificationController::formatCountdown(s.emailCountdown)));
    m_resendButton->setVisible(s.emailCodeSent);
    // At 0 the validity line disappears and this button becomes usable in the same pass, so the
    // two never contradict each other. With 45 seconds left the button is visible but disabled.
    m_resendButton->setEnabled(s.emailCountdown == 0 && !s.isLoading);
    m_sendCodeButton->setVisible(!s.emailCodeSent);
    m_sendCodeButton->setEnabled(!s.isLoading);
    m_sendCodeButton->setText(s.isLoading ? l.signingIn() : l.sendVerificationCode());
    m_switchToPasswordButton->setVisible(!s.emailCodeSent);
    m_emailLoginButton->setVisible(s.emailCodeSent);
    m_emailLoginButton->setEnabled(!s.isLoading);
    m_emailLoginButton->setText(s.isLoading ? l.signingIn() : l.login());

    m_passwordField->lineEdit()->setEchoMode(s.obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
    setMaterialIcon(m_visibilityToggle, s.obscurePassword ? u"visibility"_qs : u"visibility_off"_qs);
    const QString visibilityText = s.obscurePassword ? l.loginShowPassword() : l.loginHidePassword();
    m_visibilityToggle->setToolTip(core::plainToolTip(visibilityText));
    m_visibilityToggle->setAccessibleName(visibilityText);
    if (m_rememberMe->isChecked() != s.rememberMe)
        m_rememberMe->setChecked(s.rememberMe);
    m_loginButton->setEnabled(!s.isLoading);
    m_loginButton->setText(s.isLoading ? l.signingIn() : l.login());

    // The desktop build never offers the wallet; the passkey only with quick login.
    const bool google = m_methods.googleAvailable;
    const bool telegram = m_methods.telegramBotAvailable;
    const bool anyFlag = google || telegram || passkeyOffered;
    // Stays visible during loading to show the loading text. If the load ends with nothing
    // offered, the whole section goes, dividers included.
    m_thirdParty->setVisible(!m_showPasskeyQuickLoginPanel && (m_methodsLoading || anyFlag));
    m_methodsLoadingText->setVisible(m_methodsLoading);
    m_dividerTop->setVisible(!m_methodsLoading && anyFlag);
    m_dividerBottom->setVisible(!m_methodsLoading && anyFlag);
    offerMethod(m_googleView, m_googleButton, !m_methodsLoading && google);
    offerMethod(m_telegramView, m_telegramButton, !m_methodsLoading && telegram);
    offerMethod(m_walletView, m_walletButton, false);
    offerMethod(m_passkeyView, m_passkeyButton, !m_methodsLoading && passkeyOffered);
    // One sign-in at a time: a running flow disables the other ways in. The methods behind the
    // buttons check isLoading as well.
    for (QPushButton *button : {m_googleButton, m_telegramButton, m_walletButton, m_passkeyButton})
        button->setEnabled(!s.isLoading);

    m_version->setText(s.appVersion);
}

bool LoginPage::validateEmailField()
{
    return m_emailField->validate();
}

bool LoginPage::validateCodeField()
{
    return m_codeField->validate();
}

bool LoginPage::validateUsernameForm()
{
    // Two separate calls and not one && expression, so an empty user name does not keep the
    // password field from showing its own message.
    const bool userOk = m_usernameField->validate();
    const bool passwordOk = m_passwordField->validate();
    return userOk && passwordOk;
}

// Fills the page in the order in which data is likely to be at hand: stored credentials, version
// and stored address first, the server's sign-in methods last, so the form is usable while that
// request waits. Launched once, from the constructor's timer.
QCoro::Task<> LoginPage::initialize()
{
    LoginController *controller = m_controller.get();
    // Saved credentials, else the last user name.
    const std::optional<QVariantMap> saved = co_await m_load.guard(controller->loadSavedCredentials());
    if (saved) {
        m_usernameField->setText(saved->value(u"username"_qs).toString());
        m_passwordField->setText(saved->value(u"password"_qs).toString());
        // Set from the stored value, so a later sign-in keeps the user's earlier choice unless the
        // box is changed.
        m_form.setRememberMe(saved->value(u"rememberMe"_qs).toBool());
    } else {
        const std::optional<QString> name = co_await m_load.guard(controller->loadSavedUsername());
        if (name && !name->isEmpty())
            m_usernameField->setText(*name);
    }
    QString version = QCoreApplication::applicationVersion();
    // An application version of "2.3.1" is shown as "v2.3.1"; when none is set the label falls
    // back to "v1.0.0".
    m_form.setAppVersion(version.isEmpty() ? u"v1.0.0"_qs : u"v"_qs + version);
    co_await loadSavedEmail();
    // May be a local although the call outlives a closed page: the controller does not touch
    // itself after its first wait.
    LoginMethodsController methods(m_services.loginMethods);
    const LoginMethodsState state = co_await m_load.guard(methods.loadAvailableLoginMethods());
    // On failure the result has all methods false, so there is no error path here. Both members
    // are set before render(), which would otherwise draw the loading text and the buttons from
    // two different moments.
    m_methods = state;
    m_methodsLoading = false;
    render();
    // Emitted after the last render(), so callbacks from whenReady() see the page in its loaded
    // form.
    Q_EMIT initialized();
}

// Leaves the field alone when nothing is stored. Used at start-up and again by
// switchToEmailCode(), which empties the field first.
QCoro::Task<> LoginPage::loadSavedEmail()
{
    const std::optional<QString> email = co_await m_load.guard(m_controller->loadSavedEmail());
    if (email && !email->isEmpty()) {
        m_emailField->setText(*email);
        // Puts the cursor behind the address, so that the user can go on typing or correct the
        // end.
        m_emailField->lineEdit()->setCursorPosition(int(email->size()));
    }
}

QCoro::Task<> LoginPage::loadSavedUsername()
{
    const std::optional<QString> name = co_await m_load.guard(m_controller->loadSavedUsername());
    if (name && !name->isEmpty())
        m_usernameField->setText(*name);
}

// Changes the mode first, so that the e-mail form is visible when it gets the focus, then empties
// all four fields: a password typed in the other form does not stay behind in a hidden field. The
// stored address is read again afterwards because the field has just been emptied.
void LoginPage::switchToEmailCode()
{
    m_form.switchToEmailLogin();
    m_usernameField->setText(QString());
    m_passwordField->setText(QString());
    m_emailField->setText(QString());
    m_codeField->setText(QString());
    // The field takes the focus once the saved address is in (the load ends quietly with the page).
    m_load.launch(
        [](LoginPage *page) -> QCoro::Task<> {
            // The page is a parameter and not a capture: parameters are copied into the
            // coroutine's frame, while captures live in the lambda object, which is gone once the
            // launch statement ends and the coroutine may still be waiting.
            co_await page->loadSavedEmail();
            page->m_emailField->lineEdit()->setFocus();
        }(this),
        u"LoginPage switch to e-mail"_qs);
}

// The counterpart of switchToEmailCode(): drops the address, the code and the running countdown,
// then restores the stored user name. The password field stays as it is.
void LoginPage::switchToUsernamePassword()
{
    m_form.switchToUsernamePassword();
    m_emailField->setText(QString());
    m_codeField->setText(QString());
    m_form.resetEmailCountdown();
    m_load.launch(
        [](LoginPage *page) -> QCoro::Task<> {
            co_await page->loadSavedUsername();
            // focusWidget() may be null when no child has had the focus, so it is tested before
            // use.
            if (page->focusWidget())
                page->focusWidget()->clearFocus();
        }(this),
        u"LoginPage switch to password"_qs);
}

// Also reached from the resend button, which does not validate the field, so the address is
// checked here again. Problems found here go to the error box and nothing is sent.
void LoginPage::sendEmailCode()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QString email = m_emailField->text();
    static const QRegularExpression pattern(kEmailPattern);
    if (email.isEmpty()) {
        m_form.setError(l.enterEmail());
        return;
    }
    if (!pattern.match(email).hasMatch()) {
        m_form.setError(l.enterValidEmail());
        return;
    }
    // Both calls must come before the launch: a QCoro task starts running as soon as it is called.
    // If it failed without waiting, a clearError() or setLoading(true) placed after it would wipe
    // the new error or leave the page loading.
    m_form.setLoading(true);
    m_form.clearError();
    m_actions.launch(runSendEmailCode(email), u"LoginPage send code"_qs);
}

// Takes the address by value because the coroutine goes on after the caller has returned; a
// reference to the caller's local would dangle after the first wait.
QCoro::Task<> LoginPage::runSendEmailCode(QString email)
{
    // attempt() turns a thrown failure into a result that tests false, and the guard ends the
    // coroutine if the page goes away while waiting. The members below may therefore be used
    // without further checks.
    const auto sent = co_await m_actions.guard(attempt(m_controller->sendEmailVerificationCode(email)));
    if (!sent) {
        m_log.severe(u"❌ [LOGIN_PAGE] 傳送驗證碼失敗: "_qs + sent.describeForLog());
        m_form.setError(ErrorDisplayHelper::getErrorMessage(sent.failure(), l10n::catalogue().operationFailed()));
        m_form.setLoading(false);
        co_return;
    }
    // Switches the form to code entry. It must precede the setFocus() below, since the code field
    // is hidden until this state has been rendered.
    m_form.setEmailCodeSent();
    m_form.setLoading(false);
    m_form.startEmailCountdown();
    m_codeField->lineEdit()->setFocus();
}

// Checks isLoading itself and does not rely on the disabled button alone, so no second sign-in can
// start while one is running. The texts are copied into the coroutine at launch; later edits do
// not affect the request.
void LoginPage::emailLogin()
{
    if (m_form.state().isLoading)
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (m_emailField->text().isEmpty()) {
        m_form.setError(l.enterEmail());
        return;
    }
    if (m_codeField->text().isEmpty()) {
        m_form.setError(l.enterVerificationCode());
        return;
    }
    m_form.setLoading(true);
    m_form.clearError();
    m_actions.launch(runEmailLogin(m_emailField->text(), m_codeField->text()), u"LoginPage e-mail sign-in"_qs);
}

QCoro::Task<> LoginPage::runEmailLogin(QString email, QString code)
{
    auto response = co_await m_actions.guard(attempt(m_controller->loginWithEmailVerificationCode(email, code)));
    if (!response) {
        m_log.severe(u"❌ [LOGIN_PAGE] 信箱驗證碼登入失敗: "_qs + response.describeForLog());
        // No fixed message is passed, so the wording is derived from the failure text. The last
        // argument allows the code field to be emptied when that text says the code can no longer
        // be used.
        handleLoginError(response.failure(), std::nullopt, true);
        co_return;
    }
    // The user name is passed empty and nothing is saved as a credential; the address goes on
    // trimmed, so stray spaces are not remembered.
    co_await handleLoginSuccess(*response, QString(), email.trimmed(), false);
}

void LoginPage::usernameLogin()
{
    if (m_form.state().isLoading)
        return;
    if (!validateUsernameForm())
        return;
    m_form.setLoading(true);
    m_form.clearError();
    m_actions.launch(runUsernameLogin(m_usernameField->text(), m_passwordField->text()),
                     u"LoginPage password sign-in"_qs);
}

QCoro::Task<> LoginPage::runUsernameLogin(QString username, QString password)
{
    auto response = co_await m_actions.guard(attempt(m_controller->loginWithUsernamePassword(username, password)));
    if (!response) {
        m_log.severe(u"❌ [LOGIN_PAGE] 登入失敗: "_qs + response.describeForLog());
        // Passes a finished message, chosen by the kind of failure, so the wordings for
        // verification codes are not consulted.
        handleLoginError(response.failure(), passwordFailureText(response.failure()), false);
        co_return;
    }
    co_await handleLoginSuccess(*response, username.trimmed(), QString(), m_form.state().rememberMe);
}

// Does not set the loading state: the sign-in goes on in the browser, and the page stays usable if
// the user gives up there.
void LoginPage::googleLogin()
{
    if (m_form.state().isLoading)
        return;
    m_form.clearError();
    m_actions.launch(runGoogleLogin(), u"LoginPage Google"_qs);
}

QCoro::Task<> LoginPage::runGoogleLogin()
{
    const auto launched = co_await m_actions.guard(attempt(m_controller->loginWithGoogle()));
    // Success means that the call itself went through; there is no login response here, so this
    // path neither saves nor navigates.
    if (launched)
        co_return;
    m_log.severe(u"❌ [LOGIN_PAGE] Google OAuth2 登入失敗: "_qs + launched.describeForLog());
    m_form.setError(
        ErrorDisplayHelper::getErrorMessage(launched.failure(), l10n::catalogue().loginThirdPartyPopupHint()));
}

void LoginPage::telegramLogin()
{
    if (m_form.state().isLoading)
        return;
    m_form.setLoading(true);
    m_form.clearError();
    m_actions.launch(runTelegramLogin(), u"LoginPage Telegram"_qs);
}

// Works in three steps: get a token and link from the server, open the link, then after a short
// delay ask for the code in a dialog. A failure in the first two shows an error and ends the flow,
// with loading switched off on both ways out.
QCoro::Task<> LoginPage::runTelegramLogin()
{
    const auto token = co_await m_actions.guard(attempt(m_telegram->generateLoginToken()));
    if (!token) {
        m_log.severe(u"❌ [LOGIN_PAGE] Telegram Bot 登入失敗: "_qs + token.describeForLog());
        m_form.setError(
            ErrorDisplayHelper::getErrorMessage(token.failure(), l10n::catalogue().loginThirdPartyPopupHint()));
        m_form.setLoading(false);
        co_return;
    }
    // Kept in the page because verifyTelegramCode() needs it later, when this coroutine has
    // already ended.
    m_pendingTelegramToken = token->value(u"loginToken"_qs);
    const TelegramOpenResult opened = m_telegram->openTelegram(token->value(u"deepLink"_qs));
    if (!opened.success) {
        m_form.setError(opened.errorMessage.value_or(l10n::catalogue().loginThirdPartyPopupHint()));
        m_form.setLoading(false);
        co_return;
    }
    // Loading ends before the dialog appears; verifyTelegramCode() switches it on again for the
    // check of the code.
    m_form.setLoading(false);
    // Guarded, so a page closed during the delay does not open a dialog afterwards.
    co_await m_actions.guard(waitMs(AuthTimings::current().telegramDialogDelayMs));
    showTelegramDialog();
}

void LoginPage::showTelegramDialog()
{
    // The callbacks hold a QPointer and not a plain this, so a call that comes after the page is
    // gone finds null instead of a destroyed object.
    QPointer<LoginPage> self(this);
    TelegramVerificationCodeDialog::Actions actions;
    actions.onSuccess = [self] {
        if (self)
            self->m_pendingTelegramToken.reset();
    };
    actions.onCancel = [self] {
        if (self)
            self->m_pendingTelegramToken.reset();
    };
    // Shows the message on the page and forgets the token, so another code cannot be checked until
    // telegramLogin() has fetched a new one.
    actions.onError = [self](QString message) {
        if (!self)
            return;
        self->m_form.setError(message);
        self->m_pendingTelegramToken.reset();
    };
    // Not a coroutine itself: it returns the page's task, and with the page gone it throws at the
    // call and not through an awaited task.
    actions.onVerify = [self](QString code) -> QCoro::Task<> {
        if (!self)
            throw AuthException(u"Start the login flow first"_qs);
        return self->verifyTelegramCode(code);
    };
    auto *dialog = new TelegramVerificationCodeDialog(std::move(actions), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_telegramDialog = dialog;
    // open() returns at once, unlike exec(), so no nested event loop runs inside the coroutine.
    // The outcome arrives through the callbacks above, and the dialog deletes itself when closed.
    dialog->open();
}

QCoro::Task<> LoginPage::verifyTelegramCode(QString code)
{
    if (!m_pendingTelegramToken)
        throw AuthException(u"Start the login flow first"_qs);
    m_form.setLoading(true);
    m_form.clearError();
    // A copy, because cancelling the dialog resets the member while the request is waiting.
    const QString token = *m_pendingTelegramToken;
    auto response = co_await m_actions.guard(attempt(m_telegram->verifyCode(token, code)));
    // The failure is thrown on to the dialog that awaits this task. The pending token is kept on
    // this path, so the user can try another code without starting over.
    if (!response) {
        m_log.severe(u"❌ [LOGIN_PAGE] Telegram Bot 驗證碼驗證失敗: "_qs + response.describeForLog());
        m_form.setLoading(false);
        response.rethrowIfFailed();
    }
    // Cleared before the success handling, so the same token cannot be used for a second check.
    m_pendingTelegramToken.reset();
    co_await handleLoginSuccess(*response, QString(), QString(), false);
}

void LoginPage::passkeyLogin()
{
    if (m_form.state().isLoading)
        return;
    m_form.setLoading(true);
    m_form.clearError();
    m_log.info(u"🔐 [LOGIN_PAGE] Starting passkey login"_qs);
    m_actions.launch(runPasskeyLogin(), u"LoginPage passkey"_qs);
}

// Rethrows the stored exception to find out its type, so the pointer must not be null. Types
// without a catch of their own are swallowed by the last one and worded by the code after the try
// block.
QString LoginPage::passkeyDiagnosticMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PasskeyAuthException &e) {
        if (e.kind() == PasskeyAuthErrorKind::unsupported)
            return u"This browser, device, or URL does not support Passkey. Use the official HTTPS URL or sign in "
                   "another way."_qs;
        return u"Passkey sign-in failed\nkind: "_qs + passkeyAuthErrorKindText(e.kind()) + u"\nmessage: "_qs
               + e.message();
    } catch (...) {
    }
    if (ApiErrorParser::isErrorType(error))
        return u"This Passkey does not belong to the current URL or is not bound to an account. Return to the URL "
               "where it was created, or sign in another way and add a Passkey for this URL."_qs;
    return u"Passkey sign-in failed\ntype: "_qs + authErrorTypeName(error) + u"\nerror: "_qs
           + describeFailure(error, l10n::catalogue().operationFailed());
}

QCoro::Task<> LoginPage::runPasskeyLogin()
{
    IAuthService &auth = m_services.auth;
    const bool discoverable = m_passkeyQuickLoginCapable;
    // A named task: g++ 12 frees the temporary of a conditional expression inside co_await too early.
    QCoro::Task<LoginResponse> login = discoverable ? auth.loginWithDiscoverablePasskey() : auth.loginWithPasskey();
    auto response = co_await m_actions.guard(attempt(std::move(login)));
    if (response) {
        co_await handleLoginSuccess(*response, QString(), QString(), false);
        co_return;
    }
    const std::exception_ptr failure = response.failure();
    // Trouble in the passkey exchange itself is logged as a warning and shown. An API error means
    // that the server did not accept the passkey; then the user is offered a new account instead
    // of an error message.
    if (response.failureAs<PasskeyAuthException>()) {
        m_log.warning(u"⚠️ [LOGIN_PAGE] Passkey flow failed: "_qs + response.describeForLog());
    } else {
        m_log.severe(u"❌ [LOGIN_PAGE] Passkey login failed: "_qs + response.describeForLog());
        if (ApiErrorParser::isErrorType(failure)) {
            promptPasskeyAccountCreation();
            co_return;
        }
    }
    handleLoginError(failure, passkeyDiagnosticMessage(failure), false);
}

void LoginPage::promptPasskeyAccountCreation()
{
    // Has to come before the dialog: the accepted handler starts the sign-up only while loading is
    // off, so with the flag left on from passkeyLogin() the confirm button would do nothing.
    m_form.setLoading(false);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"passkeyCreateAccountDialog"_qs);
    dialog->setWindowTitle(l.passkeyCreateAccountTitle());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = core::makeTextLabel(l.passkeyCreateAccountTitle(), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *body = core::makeTextLabel(l.passkeyCreateAccountDescription(), dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *other = makeButton(u"passkeyCreateAccountCancelButton"_qs, u"text"_qs, dialog);
    other->setText(l.passkeyUseAnotherSignInMethod());
    QPushButton *create = makeButton(u"passkeyCreateAccountConfirmButton"_qs, u"filled"_qs, dialog);
    create->setText(l.passkeyCreateNewAccountButton());
    create->setIcon(materialIcon(u"fingerprint"_qs));
    buttons->addWidget(other);
    buttons->addWidget(create);
    layout->addLayout(buttons);
    connect(other, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(create, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer<LoginPage> self(this);
    connect(dialog, &QDialog::accepted, this, [self] {
        // Does nothing if another sign-in has begun meanwhile, so two flows do not share one form
        // state.
        if (self && !self->m_form.state().isLoading) {
            self->m_form.setLoading(true);
            self->m_form.clearError();
            self->m_actions.launch(self->runPasskeySignup(), u"LoginPage passkey signup"_qs);
        }
    });
    m_passkeyDialog = dialog;
    dialog->open();
}

QString LoginPage::passkeySignupErrorMessage(const std::exception_ptr &error)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const LogText text = describeFailureForLog(error); // not shown: read for the server's code
    // The server's two conflict codes are looked for first, whatever the exception's type, because
    // they tell the user which field to change. The type-based texts below are the fallback.
    if (text.contains(u"USERNAME_ALREADY_EXISTS"_qs))
        return l.passkeySignupUsernameAlreadyExists();
    if (text.contains(u"EMAIL_ALREADY_EXISTS"_qs))
        return l.passkeySignupEmailAlreadyExists();
    try {
        std::rethrow_exception(error);
    } catch (const PasskeyAuthException &e) {
        if (e.kind() == PasskeyAuthErrorKind::unsupported)
            return l.passkeySignupUnsupported();
        return u"Passkey registration failed\nkind: "_qs + passkeyAuthErrorKindText(e.kind()) + u"\nmessage: "_qs
               + e.message();
    } catch (...) {
    }
    return u"Passkey registration failed\ntype: "_qs + authErrorTypeName(error) + u"\nerror: "_qs
           + describeFailure(error, l.operationFailed());
}

// Takes optional details from both forms, also from the one that is hidden. With user name "amy"
// and no address, the display name and user name are "amy" and the address is nullopt; with only
// an address, that becomes the display name; with both empty, all three are nullopt.
QCoro::Task<> LoginPage::runPasskeySignup()
{
    const QString user = m_usernameField->text().trimmed();
    const QString email = m_emailField->text().trimmed();
    const std::optional<QString> username = user.isEmpty() ? std::nullopt : std::optional<QString>(user);
    const std::optional<QString> mail = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
    const std::optional<QString> display = username ? username : mail;
    const QString referrer = config::AppSettings::webSiteUrl();
    m_log.info(u"🔐 [LOGIN_PAGE] Starting passkey signup"_qs);
    auto response =
        co_await m_actions.guard(attempt(m_services.auth.signupWithPasskey(display, mail, referrer, username)));
    if (response) {
        // Passes the plain trimmed strings, which may be empty, and not the optionals used for the
        // request.
        co_await handleLoginSuccess(*response, user, email, false);
        co_return;
    }
    m_log.warning(u"⚠️ [LOGIN_PAGE] Passkey signup failed: "_qs + response.describeForLog());
    handleLoginError(response.failure(), passkeySignupErrorMessage(response.failure()), false);
}

void LoginPage::walletLogin()
{
    if (m_form.state().isLoading)
        return;
    m_form.setLoading(true);
    m_form.clearError();
    m_log.info(u"🔗 [LOGIN_PAGE] Starting Web3 wallet login"_qs);
    m_actions.launch(runWalletLogin(), u"LoginPage wallet"_qs);
}

QCoro::Task<> LoginPage::runWalletLogin()
{
    auto response = co_await m_actions.guard(attempt(m_services.auth.loginWithWallet()));
    if (response) {
        co_await handleLoginSuccess(*response, QString(), QString(), false);
        co_return;
    }
    const std::exception_ptr failure = response.failure();
    // Separates a failure of the wallet connection, shown as an unsupported platform and logged as
    // a warning, from any other failure, which gets the general wallet message.
    if (response.failureAs<WalletConnectException>()) {
        m_log.warning(u"⚠️ [LOGIN_PAGE] Wallet flow failed: "_qs + response.describeForLog());
        handleLoginError(failure, l10n::catalogue().walletConnectUnsupportedPlatform(), false);
    } else {
        m_log.severe(u"❌ [LOGIN_PAGE] Wallet login failed: "_qs + response.describeForLog());
        handleLoginError(failure, l10n::catalogue().walletConnectGenericError(), false);
    }
}

namespace {

// A free function that holds only the router, because its navigation can destroy the page that
// started it. The router is tested once, before any wait, and is not used after the one await.
QCoro::Task<> openGuestHome(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    router->setGuestBrowsing(true);
    // Forgets the route the guest was sent to sign in for; otherwise a later sign-in could lead
    // back to a page the guest has since given up.
    router->setSignInReturn(std::nullopt);
    // With a page below, going back keeps the guest where they were. Otherwise the sign-in page is
    // the only one, and the stack is replaced with the buyer's home.
    if (router->canPop()) {
        router->pop();
        co_return;
    }
    QList<PageRouteInfo> stack;
    stack << UserHomeRoute();
    co_await router->replaceAll(std::move(stack));
}

// After a guest's sign-in into the buyer's home: the pages the sign-in page was opened over, then the route
// the guest asked for. False when there is nothing to return to or the router refuses it.
QCoro::Task<bool> returnAfterSignIn(AppRouter *router)
{
    QList<PageRouteInfo> stack = router->routesBelowSignIn();
    std::optional<PageRouteInfo> asked = router->takeSignInReturn();
    // Only a stack that starts with the buyer's home is restored. An empty one, or one with
    // another root, gives false, and the caller goes to the normal home instead.
    if (stack.isEmpty() || stack.first().routeName() != UserHomeRoute::name)
        co_return false;
    // Put on top, so going back from it leads through the earlier pages: a stack of the home and
    // one more page becomes three pages with the asked route last.
    if (asked)
        stack << *asked;
    const auto returned = co_await attempt(router->replaceAll(std::move(stack)));
    // Two things must hold: the call did not throw, and the router's own answer was true.
    const bool done = returned && *returned;
    co_return done;
}

// Compares without regard to case and treats anything but the three named homes as the buyer's:
// "seller" gives false, while a missing, empty or unknown value gives true.
bool isBuyerHome(const std::optional<QString> &defaultHomePage)
{
    const QString home = defaultHomePage.value_or(QString()).toUpper();
    return home != u"SELLER"_qs && home != u"DELIVERYER"_qs && home != u"ADMIN"_qs;
}

} // namespace

void LoginPage::browseAsGuest()
{
    // Detached and not launched under m_actions, since the page and its tasks may be gone before
    // the navigation has finished.
    startDetached(openGuestHome(QPointer<AppRouter>(&m_router)), u"LoginPage browse as guest"_qs);
}

void LoginPage::registerAccount()
{
    m_actions.launch(runRegister(), u"LoginPage register"_qs);
}

QCoro::Task<> LoginPage::runRegister()
{
    // Needs no guard, as nothing after the wait uses the page.
    co_await m_services.auth.openExternalRegister();
}

// The common end of the sign-in flows that receive a response: save, prompt, move the cart, then
// navigate. The user name comes before the address here, but after it in the controller's method
// of the same name; both are strings, so a mix-up would compile. Loading is not switched off, so
// the buttons stay disabled until the page is replaced.
QCoro::Task<> LoginPage::handleLoginSuccess(LoginResponse response, QString usernameToSave, QString emailToSave,
                                            bool saveCredentials)
{
    // Without saveCredentials the password is passed as nullopt, so it does not reach the code
    // that stores it.
    const std::optional<QString> password =
        saveCredentials ? std::optional<QString>(m_passwordField->text()) : std::nullopt;
    // The sign-in's own work runs to its end even when the page closes meanwhile.
    co_await m_actions.guard(
        m_controller->handleLoginSuccess(response, emailToSave, password, saveCredentials, usernameToSave));
    // The sign-in's own work (tokens, preferences, the session's listeners) and the home's build take a
    // frame each; in one turn they would freeze the window for both.
    co_await m_actions.guard(nextTurn());
    // An advisory without a shouldPrompt value counts as no prompt.
    if (response.recoveryAdvisory && response.recoveryAdvisory->shouldPrompt.value_or(false))
        showRecoveryToast(*response.recoveryAdvisory);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // Taken into a local because replacing the stack can destroy this page; from the first
    // navigation on, only locals are used.
    AppRouter *router = &m_router;
    // Done before any navigation, so the pages that open next no longer see the session as a
    // guest's.
    router->setGuestBrowsing(false);
    // What the guest put in the cart before signing in goes into the account's cart.
    if (m_services.guestCartTransfer)
        co_await m_actions.guard(m_services.guestCartTransfer->moveToAccountCart());
    // The role decides before the default home page does. A pending return route is dropped, so an
    // administrator is not led back to a page asked for as a guest.
    if (response.userRole.toUpper() == u"ADMIN"_qs) {
        router->setSignInReturn(std::nullopt);
        QList<PageRouteInfo> stack;
        stack.append(AdminShellRoute());
        co_await router->replaceAll(stack);
        co_return;
    }
    std::optional<QString> home;
    if (response.defaultHomePage)
        home = response.defaultHomePage->toString();
    // The left side is tested first, so for another home the saved stack is not touched at all.
    // When the return works, the navigation is already complete and nothing more may follow.
    if (isBuyerHome(home) && co_await m_actions.guard(returnAfterSignIn(router)))
        co_return;
    // Reached for other homes and after a return that was not possible; clearing the route here
    // keeps it from affecting a later sign-in.
    router->setSignInReturn(std::nullopt);
    co_await RouteLoopFixer::safeNavigateToHome(*router, home);
}

void LoginPage::showRecoveryToast(const api::AccountRecoveryAdvisory &advisory)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // The toast outlives the page: it holds the router, not the page.
    const QPointer<AppRouter> router(&m_router);
    ToastAction bind;
    bind.label = l.accountRecoveryBindAction();
    bind.onPressed = [router] {
        if (router)
            openRoute(*router, AccountBindingsRoute(), u"recovery bind action"_qs);
    };
    AppToast::warning(this, accountRecoveryAdvisoryMessage(advisory, l), std::move(bind));
}

// Finds the wording by searching the failure text. The first group that matches wins, so the order
// counts: a text with both "invalid verification code" and "expired" is reported as invalid. The
// text is lowered first, so the words in the lists must be in lower case or they never match.
QString LoginPage::localizedVerificationCodeError(const LogText &text, const std::exception_ptr &error)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const LogText t = text.toLower();
    const auto any = [&t](std::initializer_list<const char16_t *> words) {
        for (const char16_t *w : words) {
            if (t.contains(QString::fromUtf16(w)))
                return true;
        }
        return false;
    };
    if (any({u"驗證碼錯誤", u"invalid verification code", u"wrong verification code", u"incorrect verification code"}))
        return l.emailCodeInvalid();
    if (any({u"驗證碼過期", u"已過期", u"expired"}))
        return l.emailCodeExpired();
    if (any({u"驗證碼已使用", u"already been used", u"already used"}))
        return l.emailCodeAlreadyUsed();
    if (any({u"驗證碼不存在", u"does not exist", u"not found"}))
        return l.emailCodeNotFound();
    if (any({u"too many", u"rate limit", u"請求過於頻繁"}))
        return l.emailCodeRateLimited();
    // Nothing matched: the general helper words the failure from the exception itself, with a
    // neutral text as fallback.
    return ErrorDisplayHelper::getErrorMessage(error, l.operationFailed());
}

// True only for texts saying that the code is wrong, used or expired. After a rate limit such as
// "too many requests" the result is false, so the digits stay and can be sent again later.
bool LoginPage::shouldClearVerificationCode(const LogText &text)
{
    const LogText t = text.toLower();
    for (const QString &word : {u"驗證碼錯誤"_qs, u"驗證碼過期"_qs, u"驗證碼已使用"_qs, u"invalid verification code"_qs,
                                u"wrong verification code"_qs, u"incorrect verification code"_qs, u"expired"_qs,
                                u"already used"_qs, u"already been used"_qs}) {
        if (t.contains(word))
            return true;
    }
    return false;
}

// Credentials are blamed only when the server refused them; a failed server or connection is told as such.
QString LoginPage::passwordFailureText(const std::exception_ptr &error)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Has no default branch, so compilers that check switches over enums can point out a new kind
    // that is not handled. Server failures leave the switch and share the general text below.
    switch (classifySignInFailure(error)) {
    case SignInFailureKind::Rejected: return l.pleaseCheckUsernameAndPassword();
    case SignInFailureKind::Network: return l.refundOfferNetworkFailed();
    case SignInFailureKind::Redirected: return l.serverAnsweredWithRedirect();
    case SignInFailureKind::Locked: {
        // Whole minutes, rounded up: "in 0 minutes" would invite an attempt the server still refuses.
        const std::optional<qint64> wait = signInRetryAfterSeconds(error);
        // Locked, but with no known waiting time: a text without a number is used.
        if (!wait)
            return l.emailCodeRateLimited();
        // Adding 59 before dividing rounds up: 60 seconds give 1 minute and 61 give 2. A wait of 0
        // would give 0, which the lower bound of 1 prevents.
        return l.loginTooManyAttemptsTryAgainIn(int(std::max<qint64>(1, (*wait + 59) / 60)));
    }
    case SignInFailureKind::Server: break;
    }
    return l.serverErrorTryAgainLater();
}

// The common end of the failed sign-in flows that stay on the form. A message passed in wins;
// without one the text is looked up among the verification code wordings.
void LoginPage::handleLoginError(const std::exception_ptr &error, std::optional<QString> defaultErrorMessage,
                                 bool isVerificationCode)
{
    // Used only for matching words, not for display: it is the description meant for the log, with
    // the exception's prefix removed.
    const LogText text = stripExceptionPrefix(describeFailureForLog(error));
    const QString message = defaultErrorMessage ? *defaultErrorMessage : localizedVerificationCodeError(text, error);
    m_form.setError(message);
    // Must run on every failure that ends here, or the sign-in buttons would stay disabled.
    m_form.setLoading(false);
    // The flag comes first, so password, passkey and wallet failures leave the code field alone
    // even when their text contains a word such as "expired".
    if (isVerificationCode && shouldClearVerificationCode(text)) {
        m_codeField->setText(QString());
        m_codeField->lineEdit()->setFocus();
    }
}

} // namespace porlu::features::auth

#include "moc_login_page.cpp"
