#pragma once

// The seller's notifications, sales analysis and reviews pages on their own against the fake server: the
// program's locator signed in as a seller, an event stream that really connects, and the error toasts
// recorded as they are asked for.
#include "seller_test_support.h"
#include "sse_test_support.h"
#include "toast_test_support.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/error_display_helper.h"

#include <QLabel>
#include <QStandardPaths>

namespace porlu::test {

// The texts the error display was asked to show, in order.
class RecordingErrorPresenter final : public core::IErrorPresenter
{
public:
    void showError(QString text, int) override { errors.append(std::move(text)); }
    void showSuccess(QString text, int) override { successes.append(std::move(text)); }
    QStringList errors;
    QStringList successes;
};

class SellerToolsHarness
{
public:
    FakeMarketplaceServer server;
    AuthHarness auth;
    RecordingErrorPresenter presenter;
    TestStream stream;

    core::ServiceLocator &locator() { return core::ServiceLocator::instance(); }

    bool initialise()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!server.listen())
            return false;
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        return true;
    }

    // The program's services, signed in as the seller; the seller's pages registered.
    bool start()
    {
        server.onJson("GET", "/auth/me", sellerProfileJson());
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, makeJwt(kSellerId, 3600, u"SELLER"_qs));
        if (!auth.setUp(server, secrets))
            return false;
        if (!runTask(locator().get<core::UserPreferences>().setUserId(kSellerId)).ok())
            return false;
        features::registerFeatures(locator(), core::PageRegistry::instance());
        core::ErrorDisplayHelper::setPresenter(&presenter);
        core::ErrorDisplayHelper::clearRecentMessages();
        presenter.errors.clear();
        presenter.successes.clear();
        server.clearRequests();
        return true;
    }

    // The event stream of user 7 on the fake server, open.
    bool openStream()
    {
        server.on("GET", kStreamPath, openStreamReply());
        stream.build(server, streamTiming(2000, 1000, 60000));
        if (!runTask(stream.sse->connect(u"7"_qs)).ok())
            return false;
        return server.waitForStream();
    }

    void pushEvent(const QByteArray &type, const QByteArray &data = "{}")
    {
        server.pushToAllStreams(http::eventFrame(type, data));
    }

    void stop()
    {
        server.releaseHeldReplies();
        server.clearReplies();
        stream.release();
        core::ErrorDisplayHelper::setPresenter(nullptr);
        auth.tearDown(100);
    }

    QList<RecordedRequest> requests(const QByteArray &path) const { return requestsTo(server, path); }
};

inline QString shownText(const QWidget *parent, const QString &name)
{
    const auto *label = parent ? parent->findChild<QLabel *>(name) : nullptr;
    if (label)
        return label->text();
    const auto *elided = parent ? parent->findChild<core::ElidedLabel *>(name) : nullptr;
    return elided ? elided->text() : QString();
}

} // namespace porlu::test
