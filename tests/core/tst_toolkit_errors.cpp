// What an event handler throws: the application's dispatch catches it, the interceptor records and queues
// it, and the program goes on. What Qt's own delivery leaves behind when unwound is named in
// lsan_unwound_qt.supp.
#include "core/error/error_log_upload_service.h"
#include "core/error/global_error_interceptor.h"
#include "core/error/guarded_application.h"
#include "core/error/toolkit_error_hook.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

// A widget whose handler of one kind of event throws while `failOn` names it; it counts what it handled.
class ThrowingWidget : public QWidget
{
    Q_OBJECT

public:
    QString failOn;
    int presses = 0;
    int keys = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (failOn == u"MouseButtonPress"_qs)
            throw std::runtime_error("press handler failed");
        ++presses;
    }
    void keyPressEvent(QKeyEvent *) override
    {
        if (failOn == u"KeyPress"_qs)
            throw std::logic_error("key handler failed");
        ++keys;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (failOn == u"Paint"_qs)
            throw std::runtime_error("paint failed");
        ++paints;
    }
};

namespace {

QString text(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

class TestToolkitErrors : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    std::unique_ptr<UserPreferences> m_prefs;
    std::unique_ptr<ErrorLogUploadService> m_upload;
    std::unique_ptr<PwaLogUploadService> m_ring;
    std::unique_ptr<GlobalErrorInterceptor> m_interceptor;
    int m_presented = 0;

    bool ringHas(const QString &line) const
    {
        const QStringList lines = m_ring->lines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(line); });
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(qobject_cast<GuardedApplication *>(qApp));
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        m_store = std::make_unique<MemoryKeyValueStore>();
        m_secure = std::make_unique<MemorySecureStore>();
        m_prefs = std::make_unique<UserPreferences>(*m_store, *m_secure, std::nullopt, std::nullopt);
        m_upload = std::make_unique<ErrorLogUploadService>(*m_client, *m_prefs);
        m_upload->setConnectivityCheck([] { return false; });
        m_ring = std::make_unique<PwaLogUploadService>();
        m_interceptor = std::make_unique<GlobalErrorInterceptor>(*m_upload, *m_ring);
        m_presented = 0;
        m_interceptor->setDefaultPresenter([this](const ToolkitErrorReport &) { ++m_presented; });
    }

    void cleanup()
    {
        m_interceptor.reset();
        QVERIFY(!hasToolkitErrorHandler());
        m_upload.reset();
        m_prefs.reset();
    }

    // Only a started interceptor takes the reports; dropping it gives them back to the console.
    void theInterceptorInstallsItselfWhenItStarts()
    {
        QVERIFY(!hasToolkitErrorHandler());
        QVERIFY(runTask(m_interceptor->initialize()).ok());
        QVERIFY(m_interceptor->isHookInstalled());
        QVERIFY(hasToolkitErrorHandler());
    }

    void aThrowingEventHandlerIsRecordedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("a click") << u"MouseButtonPress"_qs << u"press handler failed"_qs << u"std::runtime_error"_qs;
        QTest::newRow("a key") << u"KeyPress"_qs << u"key handler failed"_qs << u"std::logic_error"_qs;
        QTest::newRow("a paint") << u"Paint"_qs << u"paint failed"_qs << u"std::runtime_error"_qs;
    }
    void aThrowingEventHandlerIsRecordedAndTheProgramGoesOn()
    {
        QFETCH(QString, event);
        QFETCH(QString, message);
        QFETCH(QString, typeName);
        QVERIFY(runTask(m_interceptor->initialize()).ok());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *thrower = new ThrowingWidget;
        thrower->setObjectName(u"thrower"_qs);
        thrower->setFocusPolicy(Qt::StrongFocus);
        thrower->setMinimumSize(120, 60);
        auto *button = new QPushButton(u"Next"_qs);
        int clicked = 0;
        connect(button, &QPushButton::clicked, this, [&clicked] { ++clicked; });
        layout->addWidget(thrower);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        thrower->setFocus();

        thrower->failOn = event;
        if (event == u"MouseButtonPress"_qs)
            QTest::mouseClick(thrower, Qt::LeftButton);
        else if (event == u"KeyPress"_qs)
            QTest::keyClick(thrower, Qt::Key_A);
        else
            thrower->repaint();
        thrower->failOn.clear();

        // The record is queued with where it was caught, the ring has its line, and the default
        // presentation ran.
        QTRY_COMPARE(m_upload->queue().size(), std::size_t(1));
        const Json dto = m_upload->queue().front().toClientLogDto();
        QCOMPARE(text(dto["message"]), u"Tovin錯誤: "_qs + message);
        QCOMPARE(text(dto["details"]["source"]), u"Tovin"_qs);
        QCOMPARE(text(dto["details"]["errorType"]), u"TovinError"_qs);
        const Json context = dto["details"]["context"];
        QCOMPARE(text(context["library"]), u"widgets"_qs);
        QVERIFY2(text(context["context"]).contains(event), qPrintable(text(context["context"])));
        QVERIFY(text(context["context"]).contains(u"ThrowingWidget"_qs));
        QVERIFY(text(context["informationCollector"]).contains(typeName));
        QVERIFY(ringHas(u"[ERROR][Tovin] TovinError: "_qs + message));
        QCOMPARE(m_presented, 1);

        // The program goes on: the same widget and the others handle their events again.
        QTest::mouseClick(thrower, Qt::LeftButton);
        QCOMPARE(thrower->presses, 1);
        QTest::keyClick(thrower, Qt::Key_B);
        QCOMPARE(thrower->keys, 1);
        thrower->repaint();
        QVERIFY(thrower->paints >= 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked, 1);
        QVERIFY(!window.grab().isNull());
        QCOMPARE(m_upload->queue().size(), std::size_t(1));
    }

    // A timer's callback runs outside any widget: it is caught at its dispatch too, and later timers fire.
    void aThrowingTimerCallbackIsCaught()
    {
        QVERIFY(runTask(m_interceptor->initialize()).ok());
        QObject owner;
        owner.setObjectName(u"timerOwner"_qs);
        bool later = false;
        QTimer::singleShot(0, &owner, [] { throw std::runtime_error("timer callback failed"); });
        QTimer::singleShot(5, &owner, [&later] { later = true; });
        QTRY_VERIFY(later);
        QTRY_COMPARE(m_upload->queue().size(), std::size_t(1));
        const Json dto = m_upload->queue().front().toClientLogDto();
        QCOMPARE(text(dto["message"]), u"Tovin錯誤: timer callback failed"_qs);
        QCOMPARE(text(dto["details"]["context"]["library"]), u"core"_qs);
    }

    // Equal errors in a burst: the interceptor's repeat rule keeps three; the program handles every event.
    void aBurstOfEqualErrorsKeepsThree()
    {
        QVERIFY(runTask(m_interceptor->initialize()).ok());
        ThrowingWidget thrower;
        thrower.resize(80, 40);
        thrower.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thrower));
        thrower.failOn = u"KeyPress"_qs;
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&thrower, Qt::Key_A);
        QTRY_COMPARE(m_upload->queue().size(), std::size_t(3));
        QVERIFY(m_presented >= 5);
    }

    // Before the interceptor starts, a caught error goes to the console, and nothing is queued.
    void beforeTheInterceptorStartsTheConsoleTellsIt()
    {
        QVERIFY(!hasToolkitErrorHandler());
        ThrowingWidget thrower;
        thrower.resize(80, 40);
        thrower.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thrower));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(u"^key handler failed \\(while dispatching KeyPress to "_qs));
        thrower.failOn = u"KeyPress"_qs;
        QTest::keyClick(&thrower, Qt::Key_A);
        thrower.failOn.clear();
        QTest::keyClick(&thrower, Qt::Key_A);
        QCOMPARE(thrower.keys, 1);
        QVERIFY(m_upload->queue().empty());
    }

    void theReportNamesTheToolkitPart_data()
    {
        QTest::addColumn<bool>("widget");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("library");
        QTest::newRow("a widget") << true << false << u"widgets"_qs;
        QTest::newRow("a window") << false << true << u"gui"_qs;
        QTest::newRow("any other object") << false << false << u"core"_qs;
    }
    void theReportNamesTheToolkitPart()
    {
        QFETCH(bool, widget);
        QFETCH(bool, window);
        QFETCH(QString, library);
        const ToolkitErrorReport report = GuardedApplication::reportFor(
            std::make_exception_ptr(std::out_of_range("index 4")), "Shelf", int(QEvent::Resize), widget, window);
        QCOMPARE(report.exception, u"index 4"_qs);
        QCOMPARE(report.library, std::optional<QString>(library));
        QCOMPARE(report.context, std::optional<QString>(u"while dispatching Resize to Shelf"_qs));
        QVERIFY(report.information->contains(u"std::out_of_range"_qs));
        QVERIFY(!report.stack);
    }
};

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    TestToolkitErrors test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toolkit_errors.moc"
