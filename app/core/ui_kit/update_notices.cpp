/*
 * Shows two notices on top of a host widget: a card about an update already installed and a banner
 * about one that is pending. The card polls a reader, once at construction and then at every
 * interval, and hides again after a delay. The banner follows a shared notifier: each change
 * rebuilds it, and its buttons clear the notifier's value instead of hiding the banner directly.
 * Neither is in the host's layout; both set their own geometry and watch the host's resize events
 * to keep it right.
 */
#include "core/ui_kit/update_notices.h"

#include "core/async/attempt.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

QCoro::Task<AutoUpdateInfo> PreferenceAutoUpdateInfoReader::getLastAutoUpdateInfo()
{
    AutoUpdateInfo info;
    try {
        info.version = m_store.getString(u"last_auto_update_version"_qs);
        info.time = m_store.getString(u"last_auto_update_time"_qs);
    } catch (const std::exception &error) {
        LoggerConfig::getLogger(u"VersionService"_qs)
            .warning(u"Failed to get auto-update info: "_qs + logTextOf(error));
        // The version may have been read before the time failed; dropping both keeps a half-filled
        // result from going out. The caller sees empty info, the same as when nothing was stored.
        info = {};
    }
    co_return info;
}

// ---- the notification ----

QString AutoUpdateNotification::formatUpdateTime(const QString &stored, const QDateTime &now)
{
    const auto &l = l10n::catalogue();
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!time.isValid())
        return l.autoUpdateTimeUnknown();
    // A stored time in the future gives a negative difference, which falls under one minute and
    // reads as "just now".
    const qint64 micros = time.msecsTo(now) * 1000;
    const qint64 minutes = micros / 60000000;
    if (minutes < 1)
        return l.autoUpdateJustNow();
    if (minutes < 60)
        return l.autoUpdateMinutesAgo(minutes);
    // Divisions cut off the remainder: 150 minutes are 9000000000 microseconds, giving 2 hours. At
    // exactly 24 hours the text changes to 1 day, and 47 hours still read as 1 day.
    const qint64 hours = micros / 3600000000LL;
    if (hours > 23)
        return l.autoUpdateDaysAgo(micros / 86400000000LL);
    return l.autoUpdateHoursAgo(hours);
}

// The stack is the host the card lies on and must not be null: its colours are read and its events
// are filtered here.
AutoUpdateNotification::AutoUpdateNotification(IAutoUpdateInfoReader &reader, QWidget *stack, AutoUpdateTiming timing)
    : QWidget(stack)
    , m_reader(reader)
    , m_timing(std::move(timing))
{
    setObjectName(u"autoUpdateNotification"_qs);
    // The clock and the current time can be supplied from outside; whatever is left empty gets the
    // system's. The clock has to be settled before the first timer is created from it.
    if (!m_timing.clock)
        m_timing.clock = &KitClock::system();
    m_checkTimer = m_timing.clock->createTimer(this);
    if (!m_timing.now)
        m_timing.now = [] { return QDateTime::currentDateTime(); };
    const AppColorScheme &scheme = kitScheme(stack);
    const QColor on = scheme.onTertiaryContainer;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new IconLabel(u"system_update"_qs, 24, on, this), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    TextStyleSpec title;
    title.size = 16;
    title.weight = 700;
    title.colour = on;
    column->addWidget(makePlainLabel(l10n::catalogue().autoUpdateInstalledTitle(), title, this));
    column->addSpacing(4);
    TextStyleSpec versionStyle;
    versionStyle.size = 14;
    versionStyle.colour = withOpacity(on, 0.84);
    m_versionLabel = makePlainLabel(QString(), versionStyle, this);
    m_versionLabel->setObjectName(u"autoUpdateVersion"_qs);
    column->addWidget(m_versionLabel);
    TextStyleSpec timeStyle;
    timeStyle.size = 12;
    timeStyle.colour = withOpacity(on, 0.72);
    m_timeLabel = makePlainLabel(QString(), timeStyle, this);
    m_timeLabel->setObjectName(u"autoUpdateTime"_qs);
    m_timeLabel->setContentsMargins(0, 2, 0, 0);
    column->addWidget(m_timeLabel);
    row->addLayout(column, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(u"autoUpdateClose"_qs);
    close->setIcon(kitIcon(u"close"_qs, on, 20));
    close->setAutoRaise(true);
    close->setToolTip(core::plainToolTip(l10n::catalogue().close()));
    close->setAccessibleName(l10n::catalogue().close());
    connect(close, &QToolButton::clicked, this, &AutoUpdateNotification::hideCard);
    row->addWidget(close, 0, Qt::AlignTop);
    stack->installEventFilter(this);
    // Hidden explicitly, so that showing the host does not bring up an empty card; render shows it
    // once there is something to tell.
    hide();
    connect(m_checkTimer, &KitTimer::timeout, this, [this] {
        m_checkTimer->start(m_timing.checkIntervalMs); // every interval, like a repeating timer
        m_checks.launch(checkForUpdateInfo(), u"AutoUpdateNotification.check"_qs);
    });
    m_checkTimer->start(m_timing.checkIntervalMs);
    // The first check starts right away instead of waiting for a full interval.
    m_checks.launch(checkForUpdateInfo(), u"AutoUpdateNotification.check"_qs);
}

QCoro::Task<> AutoUpdateNotification::checkForUpdateInfo()
{
    const auto info = co_await m_checks.guard(attempt(m_reader.getLastAutoUpdateInfo()));
    // A failed read ends only this check; the interval timer keeps running and brings the next
    // one.
    if (!info) {
        LoggerConfig::getLogger(u"AutoUpdateNotification"_qs)
            .warning(u"Failed to check update info: "_qs + info.describeForLog());
        co_return;
    }
    // Both values must be present. A time that is present but an empty string passes, and render
    // then leaves out its line.
    if (!info->version || !info->time)
        co_return;
    m_version = *info->version;
    m_time = *info->time;
    // Set before render, which takes the card's visibility from it.
    m_shown = true;
    render();
    // Each showing gets a timer of its own, a child of the card so that it goes when the card
    // does. It is removed with deleteLater because its own signal is still being delivered at that
    // point.
    KitTimer *hideLater = m_timing.clock->createTimer(this);
    connect(hideLater, &KitTimer::timeout, this, [this, hideLater] {
        hideLater->deleteLater();
        hideCard();
    });
    hideLater->start(m_timing.hideAfterMs);
}

// Clearing the flag also stops the event filter from laying out the card while it is hidden.
void AutoUpdateNotification::hideCard()
{
    m_shown = false;
    hide();
}

// The texts are set before place, because the card's height is computed from them. Raising it last
// puts it above siblings added to the host since.
void AutoUpdateNotification::render()
{
    m_versionLabel->setText(l10n::catalogue().autoUpdateVersionInstalled(m_version));
    m_timeLabel->setVisible(!m_time.isEmpty());
    m_timeLabel->setText(m_time.isEmpty() ? QString() : formatUpdateTime(m_time, m_timing.now()));
    place();
    setVisible(m_shown);
    raise();
}

void AutoUpdateNotification::place()
{
    QWidget *stack = parentWidget();
    // Leaves 16 on either side: a host 400 wide gives a card 368 wide at x 16. Hosts narrower than
    // 32 give 0, not a negative width.
    const int width = qMax(0, stack->width() - 32);
    setGeometry(16, 50, width, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height());
}

bool AutoUpdateNotification::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden card is placed when it shows: laying out its texts meanwhile would load their fonts for nothing.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_shown)
        place();
    // Events are only observed; the base result is returned so that the host still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void AutoUpdateNotification::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()), 8, scheme.tertiaryContainer, scheme.outlineVariant, 1,
                      QColor::fromRgbF(0, 0, 0, 0.2f), 4, 8);
}

// ---- the banner ----

UpdateAvailableBanner::UpdateAvailableBanner(PendingUpdateNotifier &pending, QWidget *stack)
    : QWidget(stack)
    , m_pending(pending)
{
    setObjectName(u"updateAvailableBannerLayer"_qs);
    stack->installEventFilter(this);
    connect(&m_pending, &PendingUpdateNotifier::changed, this, &UpdateAvailableBanner::rebuild);
    auto *layout = new QVBoxLayout(this);
    // The layer itself is placed 12 in from the sides and 8 from the top (see place), so it covers no more
    // of the page than the banner.
    layout->setContentsMargins(0, 0, 0, 0);
    // The signal reports only later changes, so a value that is already pending has to be picked
    // up here.
    rebuild();
}

UpdateAvailableBanner::UpdateAvailableBanner(QWidget *stack)
    : UpdateAvailableBanner(VersionService::pendingUpdateNotifier(), stack)
{}

// Builds the banner anew from the notifier's current value, or leaves the layer hidden and without
// a body when there is none. A null m_body thus also means that no banner is up.
void UpdateAvailableBanner::rebuild()
{
    // Deleted at once, which takes the body out of the layout together with its labels and
    // buttons. This must therefore not run inside a click handler of one of those buttons;
    // postpone sees to that. On the first call the pointer is null and the delete does nothing.
    delete m_body;
    m_body = nullptr;
    const std::optional<QString> version =
        m_pending.value() ? std::optional<QString>(m_pending.value()->version) : std::nullopt;
    if (!version) {
        hide();
        return;
    }
    const AppColorScheme &scheme = kitScheme(parentWidget());
    const QColor on = scheme.onPrimaryContainer;
    m_body = new QWidget(this);
    m_body->setObjectName(u"updateAvailableBanner"_qs);
    m_body->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the background and rounded corners do not spread to
    // the labels and buttons inside.
    m_body->setStyleSheet(
        u"#updateAvailableBanner { background: %1; border-radius: 8px; }"_qs.arg(cssColor(scheme.primaryContainer)));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(u"system_update"_qs, 22, on, m_body));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *title = makePlainLabel(u"New version available v"_qs + *version,
                                 themeTextStyle(parentWidget(), TextStyle::bodyMedium, 600, on), m_body);
    title->setObjectName(u"updateAvailableTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *hint = makePlainLabel(
        u"Go to the download page to update the app"_qs,
        themeTextStyle(parentWidget(), TextStyle::bodySmall, std::nullopt, withOpacity(on, 0.8)), m_body);
    hint->setWordWrap(true);
    column->addWidget(hint);
    row->addLayout(column, 1);
    auto *later = makeTextButton(u"Later"_qs, parentWidget());
    later->setObjectName(u"updateLater"_qs);
    setButtonInk(later, on);
    auto *ok = makeFilledButton(u"OK"_qs, parentWidget());
    ok->setObjectName(u"updateOk"_qs);
    ok->setMinimumHeight(32);
    // Both buttons take the same path and dismiss the banner by clearing the pending value.
    connect(later, &QPushButton::clicked, this, &UpdateAvailableBanner::postpone);
    connect(ok, &QPushButton::clicked, this, &UpdateAvailableBanner::postpone);
    // Adding the buttons to the row makes them children of the body, so they are deleted with it
    // at the next rebuild.
    row->addWidget(later);
    row->addWidget(ok);
    layout()->addWidget(m_body);
    // Comes after the body is in the layout, since the height is taken from the layout's content.
    place();
    show();
    raise();
}

// Clears the shared value on the next pass of the event loop. The call is bound to the notifier
// and captures only its address, so it still runs if the banner is destroyed in between and is
// dropped if the notifier is.
void UpdateAvailableBanner::postpone()
{
    LoggerConfig::getLogger(u"UpdateAvailableBanner"_qs)
        .info(u"User postponed update to v"_qs + (m_pending.value() ? m_pending.value()->version : QString()));
    // Rebuilding deletes the pressed button: leave its handler first.
    QTimer::singleShot(0, &m_pending, [pending = &m_pending] { pending->setValue(std::nullopt); });
}

void UpdateAvailableBanner::place()
{
    // The texts take the width between the icon and the buttons and wrap there.
    QWidget *stack = parentWidget();
    // With a host 400 wide the banner is 376 wide at x 12, and its height follows from how the
    // texts wrap at that width.
    const int width = qMax(0, stack->width() - 24);
    setGeometry(12, 8, width, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height());
}

bool UpdateAvailableBanner::eventFilter(QObject *watched, QEvent *event)
{
    // Without a body there is nothing to place; rebuild positions the banner when the next version
    // arrives.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_body)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::core
