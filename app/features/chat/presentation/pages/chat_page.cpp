/*
 * Shows one conversation as an app bar above a ChatView. The wrapper first builds a bar without
 * partner data, then the view reports its session through a callback and the bar is replaced by
 * one with the partner's name and avatar. ChatPage and NewChatPage differ in the arguments they
 * pass to that wrapper, which also decide where back leads.
 */
#include "features/chat/presentation/pages/chat_page.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"
#include "features/chat/presentation/widgets/chat/chat_avatar.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::chat {

namespace {

// The pointer is taken by value and so lives in the coroutine. If the router is gone by the time
// this runs, nothing happens.
QCoro::Task<> chatBackHome(QPointer<core::AppRouter> router)
{
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute());
    if (router)
        co_await router->replaceAll(std::move(home));
}

} // namespace

ChatAppBar::ChatAppBar(std::optional<QString> partnerName, std::optional<QString> partnerAvatar,
                       std::optional<qint64> partnerId, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"chatAppBar"_qs);
    setFixedHeight(kHeight);
    const auto &l = l10n::catalogue();
    // Partner id 0 means the assistant. No id at all means the session is not loaded yet, which is
    // shown as an ordinary unknown user.
    const bool assistant = partnerId && *partnerId == 0;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(8);
    m_back = core::makeBackButton(this, l.cartBackSemantics(), std::move(onBack), this);
    m_back->setObjectName(u"chatAppBarBack"_qs);
    m_back->setFixedSize(48, 48);
    row->addWidget(m_back);
    const QString title = assistant ? l.aiAssistant() : partnerName.value_or(l.unknownUser());
    // The order of the cases matters: the assistant gets its robot whatever avatar came with it, a
    // missing avatar gives an initial from the title, and an avatar that is present but no valid
    // image address gives the blank kind.
    ChatAvatar *avatar = nullptr;
    if (assistant)
        avatar = ChatAvatar::robot(18, this);
    else if (!partnerAvatar)
        avatar = ChatAvatar::initialOf(title, u"?"_qs, 18, this);
    else if (ChatSessionItem::isValidImageUrl(*partnerAvatar))
        avatar = new ChatAvatar(ChatAvatar::Kind::picture, *partnerAvatar, 18, this);
    else
        avatar = new ChatAvatar(ChatAvatar::Kind::blank, QString(), 18, this);
    avatar->setObjectName(u"chatAppBarAvatar"_qs);
    row->addWidget(avatar);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = core::makeTextLabel(this);
    m_title->setObjectName(u"chatAppBarTitle"_qs);
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    // Measured with the font set just above, so size and weight must be set first. A name wider
    // than 480 pixels is cut with an ellipsis.
    const QString elided = QFontMetrics(font).elidedText(title, Qt::ElideRight, 480);
    m_title->setText(elided);
    // Keeps the uncut name, because the label's own text may be shortened; title() reads it back
    // from here.
    m_title->setProperty("fullTitle", title);
    titles->addWidget(m_title);
    if (assistant) {
        auto *second = core::makeTextLabel(l.aiAssistant(), this);
        second->setObjectName(u"chatAppBarSubtitle"_qs);
        QFont small = second->font();
        small.setPixelSize(12);
        second->setFont(small);
        QPalette grey = second->palette();
        grey.setColor(QPalette::WindowText, QColor(0xFF9E9E9E));
        second->setPalette(grey);
        titles->addWidget(second);
    }
    row->addLayout(titles, 1);
}

QString ChatAppBar::title() const
{
    return m_title->property("fullTitle").toString();
}

void ChatAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto &scheme = core::kitScheme(this);
    painter.fillRect(rect(), scheme.surface);
    // A one pixel line along the bottom edge, drawn after the background so that it stays visible.
    painter.fillRect(QRect(0, height() - 1, width(), 1), core::withOpacity(scheme.shadow, 0.12));
}

ChatPageWrapper::ChatPageWrapper(core::AppRouter &router, ChatViewServices services, ChatPageArgs args, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_args(std::move(args))
{
    setObjectName(u"chatPage"_qs);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Needs the column layout to exist, and runs while m_session is still empty, so the bar starts
    // with the unknown user's name.
    rebuildAppBar();
    // The callback given to the view may be called after the page is gone, so it holds a guarded
    // pointer and only logs in that case.
    QPointer<ChatPageWrapper> self(this);
    ChatViewOptions options{
        .sessionId = m_args.sessionId,
        .receiverId = m_args.receiverId,
        .isNewChat = m_args.isNewChat,
        .initialSession = std::nullopt,
        .quickMessages = m_args.quickMessages,
        .productId = m_args.productId,
        .productName = m_args.productName,
        .onSessionLoaded =
            [self](const api::ChatSession &session) {
                if (self)
                    self->onSessionLoaded(session);
                else
                    core::LoggerConfig::getLogger(u"ChatPageWrapper"_qs)
                        .warning(u"Session loaded after the page closed"_qs);
            },
    };
    m_view = new ChatView(services, std::move(options), this);
    column->addWidget(m_view, 1);
}

void ChatPageWrapper::onSessionLoaded(const api::ChatSession &session)
{
    m_session = session;
    rebuildAppBar();
}

// Builds a new bar from m_session instead of changing the old one, since ChatAppBar takes its
// partner only in the constructor. Pointers obtained from appBar() earlier must not be kept across
// this call.
void ChatPageWrapper::rebuildAppBar()
{
    QPointer<ChatPageWrapper> self(this);
    auto *bar = new ChatAppBar(
        m_session ? m_session->partnerName : std::nullopt, m_session ? m_session->partnerAvatar : std::nullopt,
        m_session ? std::optional<qint64>(m_session->partnerId) : std::nullopt,
        [self] {
            if (self)
                self->goBack();
        },
        this);
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_bar) {
        // Deletion waits for the event loop, so the old bar is hidden at once and taken out of the
        // column to make room for the new one.
        m_bar->hide();
        m_bar->deleteLater();
        column->removeWidget(m_bar);
    }
    m_bar = bar;
    // Index 0 keeps the bar above the view, which is already in the column on later calls.
    column->insertWidget(0, bar);
}

void ChatPageWrapper::goBack()
{
    // An existing conversation pops without asking. A new one pops only if there is a page below;
    // opened directly, it has none and goes home instead.
    if (!m_args.isNewChat || m_router.canPop()) {
        m_router.pop();
        return;
    }
    // Runs detached because this function cannot wait. The task holds only the router, so it does
    // not depend on this page while the stack is replaced.
    core::startDetached(chatBackHome(&m_router), u"ChatPageWrapper.backHome"_qs);
}

// Only the session id is set, so isNewChat stays false and goBack() takes the pop branch.
ChatPage::ChatPage(core::AppRouter &router, ChatViewServices services, QString sessionId, QWidget *parent)
    : ChatPageWrapper(router, services, ChatPageArgs{.sessionId = std::move(sessionId)}, parent)
{}

std::optional<qint64> NewChatPage::receiverOf(const QString &text)
{
    // Eighteen digits always fit into a qint64, whose largest value has nineteen, so the
    // conversion below cannot overflow. "42" gives 42 and "-5" gives -5, while "", "4a" and a
    // number of nineteen digits give none.
    static const QRegularExpression decimal(u"^-?[0-9]{1,18}$"_qs);
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// Reading has a side effect: messages found for the receiver are removed from the store, so call
// this once for each page to be opened.
ChatPageArgs NewChatPage::argsFor(qint64 receiverId)
{
    core::QuickMessageStore &store = core::QuickMessageStore::instance();
    ChatPageArgs args{.receiverId = receiverId, .isNewChat = true};
    // Messages and product are both read before the removal at the end.
    args.quickMessages = store.getQuickMessages(receiverId);
    if (const auto product = store.getProductInfo(receiverId)) {
        args.productId = product->productId;
        args.productName = product->productName;
    }
    // Offered once.
    if (args.quickMessages)
        store.removeQuickMessages(receiverId);
    return args;
}

// argsFor() is static and can therefore run while the base class is still being constructed.
NewChatPage::NewChatPage(core::AppRouter &router, ChatViewServices services, qint64 receiverId, QWidget *parent)
    : ChatPageWrapper(router, services, argsFor(receiverId), parent)
{
    // Replaces the name "chatPage" set by the wrapper's constructor.
    setObjectName(u"newChatPage"_qs);
}

} // namespace porlu::features::chat
