/*
 * Turns an incoming call message into an answer card over the main window and carries the user's
 * choice through. A shown call is checked for its ids, the caller's name and avatar are looked up
 * asynchronously, and then a card is placed in the window. Its buttons start coroutines that take
 * the card down before they pass the answer on; an accepted call goes on to the call page after a
 * second lookup. The controller tracks one card at a time through a guarded pointer, since the
 * window, as the card's parent, may destroy it first.
 */
#include "features/call/presentation/incoming_call_overlay.h"

#include "features/call/presentation/widgets/call_avatar.h"
#include "features/call/presentation/widgets/call_page_parts.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::call {

namespace {

// Colours are written alpha first, so the leading FF means opaque: 0xFFF44336 is red 244, green
// 67, blue 54.
constexpr QRgb kOverlayRed = 0xFFF44336;
constexpr QRgb kOverlayGreen = 0xFF4CAF50;
constexpr int kOverlayButton = 56;
constexpr int kOverlayIcon = 26;

// Reads an id or keyword that may arrive as a string or as a whole number: both "42" and 42 yield
// the text 42. A non-object message, a missing key, null, a fraction, a boolean or a nested value
// gives nullopt, so callers need only one check.
std::optional<QString> overlayJsonText(const api::Json &call, const char *key)
{
    if (!call.is_object())
        return std::nullopt;
    const auto it = call.find(key);
    if (it == call.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return api::jsonString(*it);
    if (it->is_number_integer())
        return api::jsonTextForm(*it);
    return std::nullopt;
}

} // namespace

// ---- the card ---------------------------------------------------------------------------------------------------

IncomingCallCard::IncomingCallCard(const QString &name, const std::optional<QString> &avatar, bool video,
                                   std::function<void()> onReject, std::function<void()> onAccept, QWidget *window)
    : QWidget(window)
{
    setObjectName(u"incomingCallOverlay"_qs);
    const auto &l = l10n::catalogue();
    m_card = new QWidget(this);
    m_card->setObjectName(u"incomingCallCard"_qs);
    m_card->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this one widget, so the white background and the rounded corners don't
    // cascade to the labels and buttons inside it.
    m_card->setStyleSheet(u"QWidget#incomingCallCard { background-color: #FFFFFF; border-radius: 16px; }"_qs);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 80));
    m_card->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(32, 28, 32, 24);
    // The layout adds no gap of its own; the explicit spacings of 16, 8 and 24 below are therefore
    // the whole distances between the parts.
    column->setSpacing(0);
    m_avatar = new CallAvatar(avatar, name,
                              {.radius = 40,
                               .letterSize = 24,
                               .disc = QColor(0xE0, 0xE0, 0xE0),
                               .letter = QColor(0x42, 0x42, 0x42),
                               .boldLetter = false},
                              m_card);
    m_avatar->setObjectName(u"incomingCallAvatar"_qs);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_name = core::makeTextLabel(name, m_card);
    m_name->setObjectName(u"incomingCallName"_qs);
    m_name->setAlignment(Qt::AlignCenter);
    core::setFontLook(m_name, 18, 700);
    core::setTextColour(m_name, QColor(0xFF212121));
    column->addWidget(m_name);
    column->addSpacing(8);
    m_kind = core::makeTextLabel(video ? l.videoCall() : l.voiceCall(), m_card);
    m_kind->setObjectName(u"incomingCallKind"_qs);
    m_kind->setAlignment(Qt::AlignCenter);
    core::setFontLook(m_kind, 14);
    core::setTextColour(m_kind, QColor(0xFF757575));
    column->addWidget(m_kind);
    column->addSpacing(24);
    auto *row = new QHBoxLayout();
    row->setSpacing(48);
    m_reject = makeCallRoundButton(u"incomingCallRejectButton"_qs, u"call_end"_qs, QColor::fromRgba(kOverlayRed),
                                   Qt::white, kOverlayButton, kOverlayIcon, m_card);
    m_reject->setToolTip(core::plainToolTip(l.hangUp()));
    m_reject->setAccessibleName(l.hangUp());
    m_accept = makeCallRoundButton(u"incomingCallAcceptButton"_qs, u"call"_qs, QColor::fromRgba(kOverlayGreen),
                                   Qt::white, kOverlayButton, kOverlayIcon, m_card);
    m_accept->setToolTip(core::plainToolTip(l.answerCall()));
    m_accept->setAccessibleName(l.answerCall());
    // Equal stretches on both sides keep the two buttons centred however wide the name makes the
    // card.
    row->addStretch(1);
    row->addWidget(m_reject);
    row->addWidget(m_accept);
    row->addStretch(1);
    column->addLayout(row);
    // The callback moves into the connection and lives as long as it does. It may be empty, and
    // calling an empty std::function would throw, hence the test.
    connect(m_reject, &QPushButton::clicked, this, [onReject = std::move(onReject)] {
        if (onReject)
            onReject();
    });
    connect(m_accept, &QPushButton::clicked, this, [onAccept = std::move(onAccept)] {
        if (onAccept)
            onAccept();
    });
    // Without a window there is nothing to cover or follow, so the widget keeps its default
    // geometry.
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    // The card must take its layout's size before it is centred. In a window of 1000 by 800, a
    // card of 300 by 280 lands at (350, 260).
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

QString IncomingCallCard::callerName() const
{
    return m_name->text();
}

// The translated label as displayed, not the call type from the message.
QString IncomingCallCard::callKind() const
{
    return m_kind->text();
}

bool IncomingCallCard::eventFilter(QObject *watched, QEvent *event)
{
    // Stays over the whole window and above the pages the router shows after it.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
        } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest) {
            // A child added to the window is stacked on top of its siblings, so the card has to be
            // lifted again.
            raise();
        }
    }
    // The event is only observed; the base class returns false, so the window still handles its
    // own resize and layout.
    return QWidget::eventFilter(watched, event);
}

// Dims the area behind the card with 54 percent black. The white card is a child widget and is
// painted after this, so it isn't dimmed.
void IncomingCallCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor dim(Qt::black);
    dim.setAlphaF(0.54f);
    painter.fillRect(rect(), dim);
}

// ---- the controller ---------------------------------------------------------------------------------------------

IncomingCallOverlayController::IncomingCallOverlayController(IncomingCallOverlayParts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_logger(m_parts.logger)
{}

// Button callbacks hold a plain pointer to this controller, so a card still tracked is deleted
// with it at once. If the window has already destroyed the card, the guarded pointer is null and
// nothing is deleted twice.
IncomingCallOverlayController::~IncomingCallOverlayController()
{
    if (m_currentOverlay)
        delete m_currentOverlay.data();
}

// Null when no window provider is set or when it returns none; each caller must stop in that case.
QWidget *IncomingCallOverlayController::getValidNavigationContext()
{
    QWidget *window = m_parts.rootWindow ? m_parts.rootWindow() : nullptr;
    if (!window)
        m_logger.warning(u"⚠️ [WebRTC] Global navigator key not available"_qs);
    return window;
}

// Both ids must be present before anything starts. The work then runs as a task with its own copy
// of the message and a guarded window pointer, because the lookup suspends and the window may be
// gone when it resumes.
void IncomingCallOverlayController::show(const api::Json &call)
{
    const std::optional<QString> callerId = overlayJsonText(call, "fromUserId");
    const std::optional<QString> callId = overlayJsonText(call, "callId");
    m_logger.info(u"📱 [WebRTC] Creating incoming call overlay... from: "_qs + callerId.value_or(u"null"_qs)
                  + u", callId: "_qs + callId.value_or(u"null"_qs));
    if (!callerId || !callId) {
        m_logger.warning(u"⚠️ [WebRTC] Incoming call without caller or call id, no overlay"_qs);
        return;
    }
    QWidget *window = getValidNavigationContext();
    if (!window) {
        m_logger.warning(u"⚠️ [WebRTC] No valid navigation context available, cannot show overlay"_qs);
        return;
    }
    m_logger.info(u"✅ [WebRTC] Valid navigation context found"_qs);
    m_tasks.launch(getUserInfoAndShowOverlay(call, QPointer<QWidget>(window)), u"IncomingCallOverlay.show"_qs);
}

// Builds the caller's details so that a failed lookup still gives something to display: id 42
// starts as "User 42" with no avatar. A found entry replaces the name only if it has a non-empty
// one, but always replaces the avatar. The arguments are taken by value because they must survive
// the suspensions.
QCoro::Task<core::CallPartner> IncomingCallOverlayController::lookUpCaller(QString callerId, QString failureLog)
{
    core::CallPartner partner{.avatar = std::nullopt, .userId = callerId, .name = u"User "_qs + callerId};
    try {
        std::optional<qint64> signedIn;
        if (m_parts.signedInUser)
            signedIn = co_await m_tasks.guard(m_parts.signedInUser());
        // The directory is asked for only once a signed-in user is known; otherwise the fallback
        // details stand.
        core::ICallerDirectory *directory = signedIn && m_parts.callers ? m_parts.callers() : nullptr;
        if (directory) {
            const auto found = co_await m_tasks.guard(directory->findCaller(callerId, kCallerLookupSize));
            if (found) {
                if (found->name && !found->name->isEmpty())
                    partner.name = *found->name;
                partner.avatar = found->avatar;
            }
        }
    } catch (const core::Cancelled &) {
        // Cancellation has to pass through. The handler below would log it as a failed lookup, and
        // the calling coroutine would carry on with the fallback name.
        throw;
    } catch (...) {
        m_logger.warning(failureLog + api::describeFailureForLog(std::current_exception()));
    }
    co_return partner;
}

QCoro::Task<> IncomingCallOverlayController::getUserInfoAndShowOverlay(api::Json call, QPointer<QWidget> window)
{
    const QString callerId = overlayJsonText(call, "fromUserId").value_or(QString());
    const core::CallPartner partner = co_await lookUpCaller(callerId, u"Failed to get user info: "_qs);
    m_logger.info(u"👤 [WebRTC] User info: "_qs + partner.name + u", avatar: "_qs + partner.avatar.value_or(u"null"_qs));
    // The previous card goes only after the lookup, and nothing suspends from here to the new
    // assignment. If two calls overlap, the one whose lookup finishes last keeps its card and two
    // are never tracked together.
    remove();
    if (!window) {
        m_logger.warning(u"❌ [WebRTC] The window is gone, the overlay is not inserted"_qs);
        co_return;
    }
    // Only the exact text "video" selects a video call; a missing or different type is labelled as
    // a voice call.
    const bool video = overlayJsonText(call, "callType").value_or(QString()) == u"video";
    m_logger.info(u"📤 [WebRTC] Inserting overlay into Overlay..."_qs);
    // The window becomes the card's parent and owner. The accept callback keeps a copy of the
    // message, since the caller id is needed again after the card has gone.
    auto *card = new IncomingCallCard(
        partner.name, partner.avatar, video, [this] { m_tasks.launch(rejectCall(), u"IncomingCallOverlay.reject"_qs); },
        [this, call] { m_tasks.launch(acceptCall(call), u"IncomingCallOverlay.accept"_qs); }, window);
    m_currentOverlay = card;
    // A child created in an already visible window stays hidden until it is shown explicitly.
    card->show();
    card->raise();
    m_logger.info(u"✅ [WebRTC] Overlay inserted successfully"_qs);
}

// May be called with no card up, which merely logs; the first incoming call takes that path too.
void IncomingCallOverlayController::remove()
{
    m_logger.info(u"🔧 [WebRTC] Attempting to remove current call overlay..."_qs);
    m_logger.info(u"🔍 [WebRTC] Current overlay state: "_qs + (m_currentOverlay ? u"exists"_qs : u"null"_qs));
    if (!m_currentOverlay) {
        m_logger.warning(u"⚠️ [WebRTC] No overlay to remove"_qs);
    } else {
        // Out of the window now; deleted once the press that removed it has been handled.
        m_currentOverlay->hide();
        m_currentOverlay->deleteLater();
        m_logger.info(u"✅ [WebRTC] Call overlay removed successfully"_qs);
    }
    // Deferred deletion leaves the guarded pointer set until the event loop runs, so it is cleared
    // by hand. Otherwise a second call here would still find the hidden card.
    m_currentOverlay = nullptr;
    m_logger.info(u"🔄 [WebRTC] Call overlay reference cleared"_qs);
}

// The card goes first, so it can't be pressed again while the answer is pending. Three outcomes
// follow: an error is logged as severe, a false result as a warning, and only true leads to the
// call page.
QCoro::Task<> IncomingCallOverlayController::acceptCall(api::Json call)
{
    m_logger.info(u"📞 [WebRTC] Accepting call..."_qs);
    remove();
    if (!m_parts.answerCallAction)
        co_return;
    auto answered = co_await m_tasks.guard(core::attempt(m_parts.answerCallAction(true)));
    if (!answered) {
        m_logger.severe(u"❌ [WebRTC] Error accepting call: "_qs + answered.describeForLog());
        co_return;
    }
    if (!*answered) {
        m_logger.warning(u"⚠️ [WebRTC] Failed to accept call"_qs);
        co_return;
    }
    m_logger.info(u"✅ [WebRTC] Call accepted successfully"_qs);
    // Navigation runs as a task of its own, so this coroutine ends without waiting for the page.
    // The message is moved because this is its last use.
    m_tasks.launch(navigateToCallPage(std::move(call)), u"IncomingCallOverlay.navigate"_qs);
}

QCoro::Task<> IncomingCallOverlayController::rejectCall()
{
    m_logger.info(u"📞 [WebRTC] Rejecting call..."_qs);
    remove();
    if (!m_parts.answerCallAction)
        co_return;
    auto rejected = co_await m_tasks.guard(core::attempt(m_parts.answerCallAction(false)));
    if (rejected)
        m_logger.info(u"✅ [WebRTC] Call rejected successfully"_qs);
    else
        m_logger.severe(u"❌ [WebRTC] Error rejecting call: "_qs + rejected.describeForLog());
}

// Looks the caller up again, as the card's details weren't kept. The window is checked before the
// lookup to avoid a pointless request, and a failure to open the page is logged here rather than
// thrown.
QCoro::Task<> IncomingCallOverlayController::navigateToCallPage(api::Json call)
{
    m_logger.info(u"📞 [WebRTC] Navigating to call page..."_qs);
    if (!getValidNavigationContext()) {
        m_logger.warning(u"⚠️ [WebRTC] No valid navigation context available"_qs);
        co_return;
    }
    const QString callerId = overlayJsonText(call, "fromUserId").value_or(QString());
    const core::CallPartner partner = co_await lookUpCaller(callerId, u"Failed to get user info for navigation: "_qs);
    if (!m_parts.openCallPage)
        co_return;
    QCoro::Task<> open = m_parts.openCallPage(partner);
    auto opened = co_await m_tasks.guard(core::attempt(std::move(open)));
    if (opened)
        m_logger.info(u"✅ [WebRTC] Navigated to call page successfully"_qs);
    else
        m_logger.severe(u"❌ [WebRTC] Error navigating to call page: "_qs + opened.describeForLog());
}

} // namespace porlu::features::call

#include "moc_incoming_call_overlay.cpp"
