/*
 * Supplies reply bodies in the shape the chat server sends and a harness that joins the fake
 * server, the sign-in, the event stream and the shared service locator. A test program calls
 * initialise() once, then start() before a test and stop() after it. openStream() has to succeed
 * before pushEvent() can reach a client or pageServices(true) can hand out a stream. Requests sent
 * by the client are kept by the server and read back through queryParamOf() and requestedPages().
 */
#pragma once

#include <functional>

// The chat pages on their own against the fake server: the program's locator signed in as user 42, an event
// stream that really connects, and the error toasts recorded as they are asked for.
#include "auth_test_support.h"
#include "sse_test_support.h"
#include "toast_test_support.h"

#include "core/router/page_registry.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/pages/chat_session_list_page.h"
#include "features/features.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/config/app_settings.h"

#include <QStandardPaths>
#include <QUrlQuery>

namespace porlu::test {

// The JSON bodies below and the /auth/me reply spell this id out as 42, so a change here alone
// would make the token and the session ids disagree with them.
inline constexpr qint64 kChatUserId = 42;

class ChatRecordingPresenter final : public core::IErrorPresenter
{
public:
    void showError(QString text, int) override { errors.append(std::move(text)); }
    void showSuccess(QString text, int) override { successes.append(std::move(text)); }
    QStringList errors;
    QStringList successes;
};

// A session of user 42 with partner `partner` as the server sends it.
inline QByteArray chatSessionJson(qint64 partner, const QByteArray &extra = {})
{
    // A session id puts the smaller user id first, whoever the partner is: partner 100 gives
    // "42_100", partner 9 gives "9_42".
    const qint64 low = qMin(kChatUserId, partner);
    const qint64 high = qMax(kChatUserId, partner);
    // `extra` lands right before the closing brace, so it must be empty or begin with a comma.
    return "{\"id\":\"" + QByteArray::number(low) + "_" + QByteArray::number(high)
           + "\",\"userId\":42,\"partnerId\":" + QByteArray::number(partner)
           + ",\"userUnreadCount\":0,\"partnerUnreadCount\":0,\"pinned\":false,\"partnerName\":\"user"
           + QByteArray::number(partner) + "\",\"latestMessageContent\":\"hello " + QByteArray::number(partner)
           + "\",\"createdAt\":\"2026-01-01T00:00:00Z\",\"updatedAt\":\"2026-01-01T00:00:00Z\"" + extra + "}";
}

// Partners first, first + 1, ...
inline QByteArray chatPageJson(int count, qint64 first = 100)
{
    QList<QByteArray> sessions;
    for (int i = 0; i < count; ++i)
        sessions.append(chatSessionJson(first + i));
    return "{\"content\":[" + sessions.join(',') + "],\"size\":20}";
}

// The sender is fixed at 9 and the receiver at 42, so "9_42" is the session id that agrees with
// them.
inline QByteArray chatMessageEvent(const QByteArray &sessionId, qint64 id = 77)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"senderId\":9,\"receiverId\":42,\"sessionId\":\"" + sessionId
           + "\",\"content\":\"new\",\"createdAt\":\"2026-01-02T00:00:00Z\",\"updatedAt\":\"2026-01-02T00:00:00Z\"}";
}

// The session query as the client wrote it: a form value, where "+" stands for a blank.
inline QString queryParamOf(const RecordedRequest &request)
{
    // Pluses become blanks before the percent-decoding, because a real plus travels as %2B and
    // would be lost the other way round: "a+b%2Bc" gives "a b+c".
    const QString encoded =
        QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(u"queryParam"_qs, QUrl::FullyEncoded);
    return QUrl::fromPercentEncoding(QString(encoded).replace(u'+', u' ').toLatin1());
}

// The server is declared first and so destroyed last, after the stream and the sign-in that were
// set up against it.
class ChatHarness
{
public:
    FakeMarketplaceServer server;
    AuthHarness auth;
    ChatRecordingPresenter presenter;
    TestStream stream;
    // Runs in start() before the areas register: what it registers is kept in place of theirs.
    std::function<void()> beforeFeatures;

    core::ServiceLocator &locator() { return core::ServiceLocator::instance(); }

    bool initialise()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!server.listen())
            return false;
        // The address exists only once the server listens, so this cannot move above listen().
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        return true;
    }

    bool start()
    {
        server.onJson("GET", "/auth/me", R"({"id":42,"username":"ming","role":"USER","unreadMessageCount":0})");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, makeJwt(kChatUserId, 3600, u"USER"_qs));
        if (!auth.setUp(server, secrets))
            return false;
        if (!runTask(locator().get<core::UserPreferences>().setUserId(kChatUserId)).ok())
            return false;
        // The user's preferences are already in place here, and the hook still comes ahead of
        // registerFeatures().
        if (beforeFeatures)
            beforeFeatures();
        features::registerFeatures(locator(), core::PageRegistry::instance());
        core::ErrorDisplayHelper::setPresenter(&presenter);
        core::ErrorDisplayHelper::clearRecentMessages();
        // Whatever signing in and registering reported or requested is dropped, so a test counts
        // from zero.
        presenter.errors.clear();
        presenter.successes.clear();
        server.clearRequests();
        return true;
    }

    // Waits until the server holds the stream too; an event pushed before that would have no
    // stream to go to.
    bool openStream()
    {
        server.on("GET", kStreamPath, openStreamReply());
        stream.build(server, streamTiming(2000, 1000, 60000));
        if (!runTask(stream.sse->connect(u"7"_qs)).ok())
            return false;
        return server.waitForStream();
    }

    void pushEvent(const QByteArray &type, const QByteArray &data)
    {
        server.pushToAllStreams(http::eventFrame(type, data));
    }

    void stop()
    {
        server.releaseHeldReplies();
        server.clearReplies();
        stream.release();
        // The helper holds a plain pointer to this harness's presenter, which must not stay behind
        // when the harness goes.
        core::ErrorDisplayHelper::setPresenter(nullptr);
        auth.tearDown(100);
    }

    // The events pointer is borrowed from `stream`, so a page built with it has to be gone before
    // stop().
    features::chat::ChatSessionListPageServices pageServices(bool withEvents = false)
    {
        return features::chat::ChatSessionListPageServices{
            .sessions = locator().get<features::chat::ChatSessionService>(),
            .auth = locator().get<features::chat::ChatAuthService>(),
            .api = locator().get<api::ChatApi>(),
            .events = withEvents ? stream.sse.get() : nullptr,
            .unread = &locator().get<core::ChatUnreadStateManager>(),
        };
    }

    QList<RecordedRequest> requests(const QByteArray &path) const { return requestsTo(server, path); }

    // The pages the list asked for, in order.
    QList<int> requestedPages() const
    {
        QList<int> pages;
        for (const RecordedRequest &r : requestsTo(server, "/chat/sessions")) {
            const QString param = queryParamOf(r);
            // The number runs from behind "page=" to the next comma: in "page=2,size=20" the match
            // is at 0 and the comma at 6, so one character is taken from position 5, "2".
            const qsizetype at = param.indexOf(u"page=");
            pages.append(param.mid(at + 5, param.indexOf(u',', at) - at - 5).toInt());
        }
        return pages;
    }
};

} // namespace porlu::test
