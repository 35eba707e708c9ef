/*
 * Shows whether push notifications are on and lets the user switch them or read the state again.
 * The coroutines change a small set of fields (m_subscribed, m_isSubmitting and the two optional
 * messages) and then call render, which derives the look of the status card and the buttons from
 * them. The first show starts a status read and a permission check; a return to the foreground
 * repeats the check after a delay. m_isSubmitting locks both buttons while a read or a change is
 * running.
 */
#include "features/profile/presentation/pages/web_push_settings_page.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/services/web_push_placeholder.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::profile {

using namespace core;

namespace {

Q_LOGGING_CATEGORY(lcWebPushSettings, "WebPushSettingsPage")

std::exception_ptr refusal(const QString &message)
{
    // Wraps a plain message as an exception, so that an answer of false from the service can take
    // the same route through ErrorDisplayHelper as a real failure.
    return std::make_exception_ptr(std::runtime_error(message.toStdString()));
}

void setColour(QWidget *widget, QColor colour)
{
    // Works on a copy of the widget's palette, so its other colours stay. WindowText is the role
    // in which a QLabel draws its text.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

WebPushSettingsPage::WebPushSettingsPage(WebPushSettingsServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(u"webPushSettingsPage"_qs);
    // m_service is the pointer used everywhere else and owns nothing. A service passed in must
    // therefore outlive the page, while the fallback is kept alive by m_ownService.
    if (m_services.service) {
        m_service = m_services.service;
    } else {
        m_ownService = std::make_unique<WebPushService>();
        m_service = m_ownService.get();
    }
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    QVBoxLayout *outer = subpageColumn(this);
    QToolButton *back = subpageBackButton(this, l.cartBackSemantics(), [this] { m_services.router.pop(); });
    QPointer<WebPushSettingsPage> self(this);
    outer->addWidget(AppBarBase::build(this, AppBarOptions{.titles = l.pushSettingsTitle(), .leading = back}));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *status = new QWidget;
    auto *statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    auto *statusRow = new QHBoxLayout;
    m_bell = new IconLabel(u"notifications_off"_qs, 24, theme.colorScheme.onSurfaceVariant, status);
    m_bell->setObjectName(u"pushStatusBell"_qs);
    statusRow->addWidget(m_bell);
    QLabel *title = makePlainLabel(l.pushStatusTitle(), UIText::headingSmall(this), status);
    statusRow->addWidget(title, 1);
    statusColumn->addLayout(statusRow);
    // Both message labels start empty; render fills them and hides whichever has no message.
    m_status = makePlainLabel(QString(), UIText::bodyMedium(this), status);
    m_status->setObjectName(u"pushStatusMessage"_qs);
    m_status->setWordWrap(true);
    statusColumn->addWidget(m_status);
    m_error = makePlainLabel(QString(), UIText::bodyMedium(this), status);
    m_error->setObjectName(u"pushErrorMessage"_qs);
    m_error->setWordWrap(true);
    setColour(m_error, theme.colorScheme.error);
    statusColumn->addWidget(m_error);
    auto *statusCard = new FrontstageCard(status);
    statusCard->setObjectName(u"pushStatusCard"_qs);
    statusCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(statusCard);
    column->addSpacing(16);

    auto *features = new QWidget;
    auto *featuresColumn = new QVBoxLayout(features);
    featuresColumn->setContentsMargins(0, 0, 0, 0);
    featuresColumn->addWidget(makePlainLabel(l.pushFeatureTitle(), UIText::headingSmall(this), features));
    QLabel *featureText = makePlainLabel(l.pushFeatureDescription(), UIText::bodyMedium(this), features);
    featureText->setWordWrap(true);
    featuresColumn->addWidget(featureText);
    auto *featuresCard = new FrontstageCard(features);
    featuresCard->setObjectName(u"pushFeaturesCard"_qs);
    featuresCard->setPadding(QMargins(16, 16, 16, 16));
    column->addWidget(featuresCard);
    column->addSpacing(24);

    m_mainButton = makeFilledButton(l.pushEnableOneTap(), this, u"notifications_active"_qs);
    m_mainButton->setObjectName(u"pushMainButton"_qs);
    m_mainButton->setMinimumHeight(44);
    m_mainSpinner = new ProgressSpinner(18, 2, m_mainButton);
    m_mainSpinner->setObjectName(u"pushMainSpinner"_qs);
    m_mainSpinner->hide();
    // One button serves both directions, and the choice is made at the click from m_subscribed, so
    // the connection never has to change along with the label.
    connect(m_mainButton, &QPushButton::clicked, this, [self] {
        if (!self || self->m_isSubmitting)
            return;
        if (self->m_subscribed)
            self->m_actions.launch(self->unsubscribe(), u"WebPushSettingsPage.unsubscribe"_qs);
        else
            self->m_actions.launch(self->subscribe(), u"WebPushSettingsPage.subscribe"_qs);
    });
    column->addWidget(m_mainButton);
    column->addSpacing(16);
    m_refreshButton = makeOutlinedButton(l.refreshStatus(), this, u"refresh"_qs);
    m_refreshButton->setObjectName(u"pushRefreshButton"_qs);
    // Reading again is refused while something is running, because loadStatus takes and later
    // releases the same m_isSubmitting flag.
    connect(m_refreshButton, &QPushButton::clicked, this, [self] {
        if (self && !self->m_isSubmitting)
            self->m_load.launch(self->loadStatus(), u"WebPushSettingsPage.load"_qs);
    });
    column->addWidget(m_refreshButton);
    // The stretch takes up spare height and so pushes the hint to the bottom of a tall window; in
    // a low one the page scrolls.
    column->addStretch(1);
    QLabel *hint = makePlainLabel(l.pushSettingsHint(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt,
                                                                       theme.colorScheme.onSurfaceVariant));
    hint->setObjectName(u"pushSettingsHint"_qs);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(hint);

    m_foregroundTimer = (m_services.clock ? *m_services.clock : KitClock::system()).createTimer(this);
    // A return to the foreground while another page covers this one leads to no check, since the
    // page must be visible when the timer fires.
    connect(m_foregroundTimer, &KitTimer::timeout, this, [self] {
        if (self && self->isVisible())
            self->m_actions.launch(self->checkPermissionResult(), u"WebPushSettingsPage.permission"_qs);
    });
    if (m_services.foreground)
        connect(m_services.foreground, &AppForegroundNotifier::returnedToForeground, this,
                &WebPushSettingsPage::onReturnedToForeground);
    // Needs every widget above to exist. With the initial fields it gives the switched-off look,
    // with both messages hidden and the enable button ready.
    render();
}

// Defined here because destroying m_ownService needs the complete IWebPushService, which the
// header only declares.
WebPushSettingsPage::~WebPushSettingsPage() = default;

void WebPushSettingsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page reappears; only the first one loads, and later ones
    // keep the state already shown.
    if (m_shown)
        return;
    m_shown = true;
    // Both start side by side; each writes its own fields when it answers.
    m_load.launch(loadStatus(), u"WebPushSettingsPage.load"_qs);
    m_actions.launch(checkPermissionResult(), u"WebPushSettingsPage.permission"_qs);
}

// Only starts the timer, with 500 ms; the check itself is launched by the timeout handler set up
// in the constructor.
void WebPushSettingsPage::onReturnedToForeground()
{
    qCInfo(lcWebPushSettings) << "Back in the foreground: checking the push permission again shortly";
    m_foregroundTimer->start(kForegroundCheckDelayMs);
}

// Brings the widgets in line with the fields and changes none of them, so it can be called at any
// time. Whoever changes a field has to call it afterwards, or the screen keeps the old state.
void WebPushSettingsPage::render()
{
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const QColor muted = theme.colorScheme.onSurfaceVariant;
    if (m_subscribed)
        m_bell->setIcon(u"notifications_active"_qs, theme.colorScheme.primary);
    else
        m_bell->setIcon(u"notifications_off"_qs, muted);
    m_status->setVisible(m_statusMessage.has_value());
    m_status->setText(m_statusMessage.value_or(QString()));
    setColour(m_status, m_subscribed ? theme.colorScheme.primary : muted);
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));

    QString label;
    if (m_subscribed)
        label = m_isSubmitting ? l.pushCancelling() : l.pushCancelButton();
    else
        label = m_isSubmitting ? l.pushProcessing() : l.pushEnableOneTap();
    // The leading spaces make room for the spinner, which sits on the button's left edge on top of
    // the label.
    m_mainButton->setText(m_isSubmitting ? u"      "_qs + label : label);
    // The kit's filled button in the tone of the action; its symbol in the label's ink, so it reads in either theme.
    const QString symbol = m_subscribed ? u"notifications_off"_qs : u"notifications_active"_qs;
    m_mainButton->setProperty("iconName", symbol);
    setButtonTone(m_mainButton, m_subscribed ? ButtonTone::error : ButtonTone::primary);
    const QColor onFill = m_subscribed ? theme.colorScheme.onError : theme.colorScheme.onPrimary;
    // The symbol goes away while the spinner is shown, so that the two do not compete for the same
    // place.
    m_mainButton->setIcon(m_isSubmitting ? QIcon() : kitIcon(symbol, onFill, 18));
    m_mainButton->setEnabled(!m_isSubmitting);
    m_mainSpinner->setVisible(m_isSubmitting);
    // Placed by hand on each busy render because no layout holds the spinner: with a button 44
    // high and a spinner of 18 it lands at (16, 13).
    if (m_isSubmitting)
        m_mainSpinner->move(16, (m_mainButton->height() - 18) / 2);
    m_refreshButton->setEnabled(!m_isSubmitting);
}

// Reads the subscription state and holds the buttons locked meanwhile. A failed read sets only the
// error message, so m_subscribed and the status text keep their last known values.
QCoro::Task<> WebPushSettingsPage::loadStatus()
{
    m_load.begin(LoadState::loading);
    m_isSubmitting = true;
    m_errorMessage.reset();
    render();
    auto answer = co_await m_load.guard(attempt(m_service->isSubscribed()));
    const auto &l = l10n::catalogue();
    if (answer) {
        m_subscribed = *answer;
        m_statusMessage = *answer ? l.pushEnabledStatus() : l.pushDisabledStatus();
    } else {
        m_errorMessage =
            l.pushLoadStatusFailed(ErrorDisplayHelper::getErrorMessage(answer.failure(), l.loadDataFailed()));
    }
    m_load.show(answer ? LoadState::content : LoadState::error);
    m_isSubmitting = false;
    render();
}

// There are three outcomes: true, false and a failure. The last two end in the same error text and
// toast, and unlock the buttons.
QCoro::Task<> WebPushSettingsPage::subscribe()
{
    const auto &l = l10n::catalogue();
    m_isSubmitting = true;
    m_errorMessage.reset();
    m_statusMessage = l.pushPreparingPermissionRequest();
    render();
    auto answer = co_await m_actions.guard(attempt(m_service->subscribe()));
    if (answer && *answer) {
        m_statusMessage = l.pushPermissionRequestSucceeded();
        render();
        // Success sets neither m_subscribed nor m_isSubmitting here. loadStatus asks the service
        // for the actual state and releases the flag when it is done, so the buttons stay locked
        // from the click until then.
        m_load.launch(loadStatus(), u"WebPushSettingsPage.load"_qs);
        AppToast::success(this, l.pushNotificationPermissionEnabled());
        co_return;
    }
    const std::exception_ptr failure = answer ? refusal(l.pushCannotOpenPermissionRequest()) : answer.failure();
    const QString text = l.pushSubscribeFailed(ErrorDisplayHelper::getErrorMessage(failure, l.operationFailed()));
    m_errorMessage = text;
    m_isSubmitting = false;
    render();
    AppToast::error(this, text);
}

// Unlike subscribe, success is taken over directly: the fields are set here without another read.
// A false answer or a failure leaves m_subscribed true, so the button still offers to unsubscribe.
QCoro::Task<> WebPushSettingsPage::unsubscribe()
{
    const auto &l = l10n::catalogue();
    m_isSubmitting = true;
    m_errorMessage.reset();
    m_statusMessage = l.pushUnsubscribing();
    render();
    auto answer = co_await m_actions.guard(attempt(m_service->unsubscribe()));
    if (answer && *answer) {
        m_subscribed = false;
        m_statusMessage = l.pushCancelledStatus();
        m_isSubmitting = false;
        render();
        AppToast::success(this, l.pushNotificationsCancelled());
        co_return;
    }
    const std::exception_ptr failure = answer ? refusal(l.pushUnsubscribeFailedPlain()) : answer.failure();
    const QString text =
        l.pushUnsubscribeFailed(ErrorDisplayHelper::getErrorMessage(failure, l.pushUnsubscribeFailedPlain()));
    m_errorMessage = text;
    m_isSubmitting = false;
    render();
    AppToast::error(this, text);
}

// Started by the page and not by a button, so it does not lock the buttons, and a failure goes to
// the log without disturbing the screen.
QCoro::Task<> WebPushSettingsPage::checkPermissionResult()
{
    auto answer = co_await m_actions.guard(attempt(m_service->checkPermissionResult()));
    // The page may have been hidden during the wait; the answer is then dropped, so no toast about
    // push settings appears over another page.
    if (!isVisible())
        co_return;
    if (!answer) {
        qCWarning(lcWebPushSettings) << "Permission check failed:" << answer.describeForLog();
        co_return;
    }
    const auto &l = l10n::catalogue();
    if (*answer) {
        m_subscribed = true;
        m_statusMessage = l.pushEnabledSuccessStatus();
        m_isSubmitting = false;
        render();
        AppToast::success(this, l.pushEnabledSuccessStatus());
        co_return;
    }
    // m_subscribed is left alone here: this answer changes the message and raises a warning, but
    // does not count as a subscription.
    m_statusMessage = l.pushPermissionGrantedCompleteInConsole();
    m_isSubmitting = false;
    render();
    AppToast::warning(this, l.permissionGrantedCheckConsole());
}

} // namespace porlu::features::profile

#include "moc_web_push_settings_page.cpp"
