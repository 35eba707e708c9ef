/*
 * Shows a fixed notice with an invisible click area in the bottom left corner, and loads the
 * user's data and the odds table in the background. The constructor builds the widgets, registers
 * the two listeners and then starts both loads, which run independently, so a failure in one does
 * not hold up the other. Results land in optional members read through the accessors. Leaving goes
 * through goBack, whether the click area or the listener asks for it.
 */
#include "features/slot_game/presentation/pages/slot_game_page.h"

#include "features/slot_game/data/slot_service.h"
#include "features/slot_game/presentation/pages/slot_game_back_bridge_stub.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace porlu::features::slot_game {

using namespace core;

namespace {

// A free function that takes only the router, so it touches nothing of the page, which may be gone
// once the route is replaced.
QCoro::Task<> slotGameGoHome(AppRouter &router)
{
    co_await router.replacePath(u"/home"_qs);
}

} // namespace

SlotGamePage::SlotGamePage(SlotGamePageServices services, AppRouter &router, QString gameId, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_router(router)
    , m_gameId(std::move(gameId))
    , m_log(LoggerConfig::getLogger(u"SlotGamePage"_qs))
{
    setObjectName(u"slotGamePage"_qs);
    // Without this a plain child widget would not paint the palette's window colour set below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kBackground));
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    m_notice = makePlainLabel(u"Slot games are currently supported in the web app."_qs,
                              themeTextStyle(this, TextStyle::titleMedium, std::nullopt, QColor(Qt::white)));
    m_notice->setObjectName(u"slotGameNotice"_qs);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    column->addWidget(m_notice, 1);

    // The area stays out of the layout: resizeEvent places it, and raise() keeps it above the
    // notice, which fills the page and would otherwise take the clicks.
    m_backArea = new QWidget(this);
    m_backArea->setObjectName(u"slotGameBackArea"_qs);
    m_backArea->setAttribute(Qt::WA_TranslucentBackground);
    m_backArea->setCursor(Qt::PointingHandCursor);
    m_backArea->resize(kBackAreaWidth, kBackAreaHeight);
    m_backArea->installEventFilter(this);
    m_backArea->raise();

    // The callback captures this page, so the destructor has to cancel it.
    m_cancelGoBack = listenForGoBack([this] { goBack(); });
    m_cancelHostMessages = listenForSlotHostMessages([](const QString &) {});
    m_userLoad.launch(fetchUserInfo(), u"SlotGamePage.fetchUserInfo"_qs);
    m_oddsLoad.launch(loadSlotRtpData(), u"SlotGamePage.loadSlotRtpData"_qs);
}

SlotGamePage::~SlotGamePage()
{
    // An empty std::function throws when called, hence the tests.
    if (m_cancelGoBack)
        m_cancelGoBack();
    if (m_cancelHostMessages)
        m_cancelHostMessages();
}

// On a page 800 high the area's top lies at 800 - 108 = 692. It has to be moved on each resize
// because no layout does it.
void SlotGamePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Flush with the left and bottom edges.
    m_backArea->move(0, height() - kBackAreaHeight);
}

// Acts on release, and only if the pointer is still inside the area, so pressing and then dragging
// away does not leave the page.
bool SlotGamePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backArea && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_backArea->rect().contains(mouse->position().toPoint())) {
            goBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> SlotGamePage::fetchUserInfo()
{
    m_userLoad.begin();
    // Two layers: the outer one tells whether the call failed, the inner one whether there is a
    // token. Having no token is not logged, and in either case the profile is still requested.
    auto token = co_await m_userLoad.guard(attempt(m_services.tokens.getValidToken()));
    if (!token)
        m_log.warning(u"_fetchUserInfo: getValidToken failed"_qs);
    else if (*token)
        m_token = **token;
    auto profile = co_await m_userLoad.guard(attempt(m_services.auth.getProfile(true)));
    // A failed call, no profile and a profile without a balance all give 0.0. An empty m_balance
    // therefore means that this step has not been reached yet.
    if (profile && *profile && (*profile)->balance)
        m_balance = (*profile)->balance->toDouble();
    else
        m_balance = 0.0;
    m_userLoad.show(LoadState::content);
}

QCoro::Task<> SlotGamePage::loadSlotRtpData()
{
    m_oddsLoad.begin();
    m_oddsLoading = true;
    // attempt hands a failure back as a value, so the loading flag is cleared after a failure as
    // well.
    auto table = co_await m_oddsLoad.guard(attempt(m_services.oddsSource.getRtpTable(m_gameId)));
    m_oddsLoading = false;
    if (!table) {
        m_log.warning(u"_getSlotRtpData failed"_qs, describeFailureForLog(table.failure()));
    } else {
        const api::Json &answer = *table;
        // "success" must be the JSON value true; the text "true" is refused. An empty "data"
        // object passes, so a server answer without a body still ends as content. Any other shape
        // leaves the table unset and ends in the error state.
        if (answer.is_object() && answer.contains("success") && answer["success"] == api::Json(true)
            && answer.contains("data") && answer["data"].is_object())
            m_oddsTable = answer["data"];
    }
    m_oddsLoad.show(m_oddsTable ? LoadState::content : LoadState::error);
}

// Pops when there is a page beneath; a page opened directly has none.
void SlotGamePage::goBack()
{
    if (m_router.canPop()) {
        m_router.pop();
        return;
    }
    // The only route: home instead. The router outlives this page.
    startDetached(slotGameGoHome(m_router), u"SlotGamePage.back"_qs);
}

// The game page is a child of this one and is deleted with it.
SlotGameRoutePage::SlotGameRoutePage(SlotGamePageServices services, AppRouter &router, QString gameId, QWidget *parent)
    : QWidget(parent)
    , m_game(new SlotGamePage(services, router, std::move(gameId), this))
{
    setObjectName(u"slotGameRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_game);
}

} // namespace porlu::features::slot_game

#include "moc_slot_game_page.cpp"
