// Tab switches of the admin console against the same pages in a bare window, side by side in one run: 200
// switches between two stand-in pages, each switch building the new page, showing it and dropping the old
// one. The console's cost per switch may be at most 1.3 times the bare window's, and its resident memory after
// the run within 5 % of that after the first ten switches.
#include "bench_mode.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using namespace porlu;
using features::admin::AdminNavType;

namespace {

const int kSwitches = porlu::bench::sized(200, 4);
const int kWarmSwitches = porlu::bench::sized(10, 2);

class BenchAuth final : public core::IAuthService
{
public:
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<std::optional<api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }
};

// A list page's weight: a query field and forty rows of labels.
QWidget *benchStandInPage(int which, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->addWidget(new QLineEdit(page));
    for (int row = 0; row < 40; ++row)
        column->addWidget(new QLabel(QStringLiteral("page %1, row %2").arg(which).arg(row), page));
    return page;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));

    // The bare window: the same page built, shown and dropped, as the console does it.
    QWidget bare;
    auto *bareLayout = new QVBoxLayout(&bare);
    bare.resize(1280, 800);
    bare.show();
    QPointer<QWidget> barePage;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kSwitches; ++i) {
        if (barePage) {
            barePage->hide();
            barePage->setParent(nullptr);
            barePage->deleteLater();
        }
        barePage = benchStandInPage(i % 2, &bare);
        bareLayout->addWidget(barePage);
        barePage->show();
        settle();
    }
    const double bareMs = clock.nsecsElapsed() / 1e6;

    core::AppRouter router(nullptr, nullptr);
    BenchAuth auth;
    features::admin::AdminTabRegistry tabs;
    tabs.registerTab(AdminNavType::products, [](const features::admin::AdminTabContext &, QWidget *parent) {
        return benchStandInPage(0, parent);
    });
    tabs.registerTab(AdminNavType::orders, [](const features::admin::AdminTabContext &, QWidget *parent) {
        return benchStandInPage(1, parent);
    });
    features::admin::AdminShellPage shell(router, {.auth = auth, .currentUser = nullptr, .tabs = tabs});
    shell.resize(1280, 800);
    shell.show();
    settle();
    double warmMegabytes = 0;
    clock.restart();
    for (int i = 0; i < kSwitches; ++i) {
        shell.switchToTab(i % 2 ? AdminNavType::orders : AdminNavType::products);
        settle();
        if (i + 1 == kWarmSwitches)
            warmMegabytes = residentMegabytes();
    }
    const double shellMs = clock.nsecsElapsed() / 1e6;
    const double endMegabytes = residentMegabytes();

    const double ratio = shellMs / bareMs;
    const double growth = warmMegabytes > 0 ? (endMegabytes - warmMegabytes) / warmMegabytes : 0;
    std::printf("bare window: %.3f ms per switch\n", bareMs / kSwitches);
    std::printf("admin console: %.3f ms per switch (%.2fx the bare window; budget 1.30x)\n", shellMs / kSwitches,
                ratio);
    std::printf("resident memory: %.1f MB after %d switches, %.1f MB after %d (%+.1f %%; budget 5 %%)\n", warmMegabytes,
                kWarmSwitches, endMegabytes, kSwitches, growth * 100);
    return porlu::bench::verdict(ratio <= 1.3 && growth <= 0.05);
}
