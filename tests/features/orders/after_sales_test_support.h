#pragma once

// What the tests of the buyer's after-sales forms share: evidence files of exact sizes, the upload
// service's answers, the multipart fields the fake server received, and every toast in the order shown.

#include "auth_test_support.h"
#include "image_picker_twin.h"
#include "test_patience.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/utils/error_display_helper.h"
#include "features/orders/orders_feature.h"

#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace porlu::test {

// A picture file of exactly `size` bytes: a PNG signature, then zeros.
inline QString writeEvidenceFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    file.write(bytes);
    return path;
}

// The upload service's answer for a stored file at that address.
inline CannedReply uploadAnswer(const QString &fileUrl)
{
    api::Json data = {{"originalFileName", "a.png"},      {"objectName", "7"},          {"fileSize", 99},
                      {"fileUrl", fileUrl.toStdString()}, {"contentType", "image/png"}, {"isPublic", true}};
    api::Json envelope = {{"success", true}, {"message", "ok"}, {"code", "200"}, {"data", data}};
    CannedReply reply;
    reply.body = QByteArray::fromStdString(api::dumpJson(envelope));
    return reply;
}

inline CannedReply plainFailure(int status, const QByteArray &text)
{
    CannedReply reply;
    reply.status = status;
    reply.body = text;
    reply.contentType = "text/plain";
    return reply;
}

// The text of each named field of a multipart body.
inline QMap<QByteArray, QByteArray> formFields(const RecordedRequest &request)
{
    QMap<QByteArray, QByteArray> fields;
    const QByteArray contentType = request.header("Content-Type");
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf("boundary=") + 9).replace("\"", "");
    qsizetype from = request.body.indexOf(boundary);
    while (from >= 0) {
        const qsizetype next = request.body.indexOf(boundary, from + boundary.size());
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(from + boundary.size(), next - from - boundary.size());
        const qsizetype nameAt = part.indexOf("name=\"");
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (nameAt >= 0 && split >= 0) {
            const QByteArray name = part.mid(nameAt + 6, part.indexOf('"', nameAt + 6) - nameAt - 6);
            if (name != "file")
                fields.insert(name, part.mid(split + 4).chopped(2));
            else
                fields.insert("fileName", part.mid(part.indexOf("filename=\"") + 10).split('"').first());
        }
        from = next;
    }
    return fields;
}

inline api::Json jsonBodyOf(const RecordedRequest &request)
{
    return api::tryParseJson(request.body).value_or(api::Json());
}

// Every toast the program shows, and every error the error display shows, in order.
class ToastLog
    : public QObject
    , public core::IErrorPresenter
{
public:
    QStringList shown;

    void install()
    {
        qApp->installEventFilter(this);
        core::ErrorDisplayHelper::setPresenter(this);
        core::ErrorDisplayHelper::clearRecentMessages();
    }
    void uninstall()
    {
        qApp->removeEventFilter(this);
        core::ErrorDisplayHelper::setPresenter(nullptr);
    }
    void showError(QString text, int) override { shown.append(text); }
    void showSuccess(QString text, int) override { shown.append(text); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *toast = qobject_cast<core::AppToastWidget *>(watched))
                shown.append(toast->message());
        }
        return QObject::eventFilter(watched, event);
    }
};

// A signed-in buyer with the order area registered, a router view on screen and a scripted picker.
struct AfterSalesPagesHarness {
    FakeMarketplaceServer &server;
    AuthHarness auth;
    ScriptedImagePicker picker;
    ToastLog toasts;
    std::unique_ptr<core::RouterView> view;

    core::AppRouter &router() { return core::ServiceLocator::instance().get<core::AppRouter>(); }

    bool setUp()
    {
        server.clearReplies();
        server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        auth.prepare = [this](core::ServiceLocator &target) {
            target.registerInstance<core::IImageFilePicker>(picker);
        };
        QHash<QString, QString> secrets{{u"auth_token"_qs, makeJwt(7)}};
        if (!auth.setUp(server, secrets))
            return false;
        features::orders::registerOrders(core::ServiceLocator::instance(), core::PageRegistry::instance());
        toasts.install();
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute());
        if (!runTask(router().replaceAll(home)).ok())
            return false;
        view = std::make_unique<core::RouterView>(router());
        view->resize(900, 1000);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        server.clearRequests();
        return true;
    }

    void tearDown()
    {
        *m_testRuns = false;
        m_testRuns = std::make_shared<bool>(true);
        server.releaseHeldReplies();
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute());
        runTask(router().replaceAll(home));
        view.reset();
        toasts.uninstall();
        auth.tearDown();
    }

    // The result goes to the test's own variable only while that test runs: the pages still open are popped at
    // tear-down, after the test function and its variables are gone.
    static QCoro::Task<> pushRoute(core::AppRouter *router, core::PageRouteInfo route, QVariant *result,
                                   std::shared_ptr<bool> testRuns)
    {
        QVariant answer = co_await router->push(std::move(route));
        if (result && *testRuns)
            *result = answer;
    }
    std::shared_ptr<bool> m_testRuns = std::make_shared<bool>(true);

    // Opens the route on top and waits for its page; `result` receives what the page closes with.
    template<class Page>
    Page *open(core::PageRouteInfo route, QVariant *result = nullptr)
    {
        // The guard refuses a navigation that follows the last one too closely.
        if (!auth.guardClock.letTheGuardRest())
            return nullptr;
        core::startDetached(pushRoute(&router(), std::move(route), result, m_testRuns), u"test push"_qs);
        Page *page = nullptr;
        if (!porlu::test::waitFor([&] {
                page = qobject_cast<Page *>(view->currentPage());
                return page && page->isVisible();
            }))
            return nullptr;
        return page;
    }
};

} // namespace porlu::test
