// Every route of the table has a way in: a control, menu item, tab or redirect of the program that opens it,
// or a reason it is opened from outside (a link the browser or an e-mail hands back). The check reads the
// program's sources for what opens a route: a route object built or pushed by its class, a path the router
// resolves to it, a redirect's target, a tab of a menu that shows its page. A page's own source opens routes
// only once its route is reached, so pages that open only each other are orphans too.
#include "core/navigation/unified_navigation_config.h"
#include "core/router/route_table.h"
#include "core/router/routes.h"
#include "features/admin/shell/admin_navigation_config.h"
#include "test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace porlu::core;
using porlu::features::admin::AdminNavigationConfig;
using porlu::features::admin::AdminNavType;

namespace {

// A source split into its code, with comments and literals blanked, and its string literals.
struct ScannedSource {
    QString code;
    QStringList literals;
};

ScannedSource scanSource(const QString &text)
{
    ScannedSource out;
    out.code.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(u"*/"_qs, i + 2);
            i = end < 0 ? n : end + 2;
            out.code += u' ';
            continue;
        }
        if (c == u'R' && next == u'"') {
            // A raw literal: R"delim( ... )delim"
            const qsizetype open = text.indexOf(u'(', i + 2);
            if (open > 0) {
                const QString closing = u')' + text.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = text.indexOf(closing, open + 1);
                const qsizetype stop = end < 0 ? n : end;
                out.literals << text.mid(open + 1, stop - open - 1);
                i = end < 0 ? n : end + closing.size();
                out.code += u"\"\""_qs;
                continue;
            }
        }
        if (c == u'"' || (c == u'\'' && !(i > 0 && text.at(i - 1).isDigit()))) {
            const QChar quote = c;
            QString literal;
            ++i;
            while (i < n && text.at(i) != quote) {
                if (text.at(i) == u'\\' && i + 1 < n) {
                    literal += text.at(i + 1);
                    i += 2;
                    continue;
                }
                literal += text.at(i);
                ++i;
            }
            ++i;
            if (quote == u'"')
                out.literals << literal;
            out.code += u"\"\""_qs;
            continue;
        }
        out.code += c;
        ++i;
    }
    return out;
}

struct CheckedRoute {
    QString name;
    QString path; // the full path, a child's under its parent
};

// The ways into a table's routes that a set of sources shows.
class RouteReachability
{
public:
    explicit RouteReachability(const QList<RouteEntry> &table)
        : m_table(table)
    {
        for (const RouteEntry &entry : table) {
            if (entry.isRedirect()) {
                markPath(entry.redirectTo, u"the redirect of \"%1\""_qs.arg(entry.path), m_rootOpens);
                continue;
            }
            m_routes.append({entry.page->name, entry.path});
            if (entry.initial)
                m_rootOpens.insert(entry.page->name, u"the initial entry"_qs);
            for (const RouteEntry &child : entry.children) {
                m_routes.append({child.page->name, entry.path + u'/' + child.path});
                if (child.initial)
                    m_rootOpens.insert(child.page->name, u"the initial child of \"%1\""_qs.arg(entry.path));
            }
        }
    }

    // A source of the program: what it opens, and which route's page it builds when it registers pages.
    void addSource(const QString &file, const QString &text)
    {
        const ScannedSource source = scanSource(text);
        QHash<QString, QString> &opens = m_fileOpens[file];
        for (const QString &literal : source.literals)
            markPath(literal, file, opens);
        for (const CheckedRoute &route : std::as_const(m_routes)) {
            if (opensByClass(source.code, route.name))
                opens.insert(route.name, file);
        }
        static const QRegularExpression registration(
            u"registerPage\\s*<\\s*(\\w+)\\s*>((?!registerPage)[\\s\\S]){0,600}?\\bnew\\s+(\\w+)\\s*\\("_qs,
            QRegularExpression::DotMatchesEverythingOption);
        QRegularExpressionMatchIterator pages = registration.globalMatch(source.code);
        while (pages.hasNext()) {
            const QRegularExpressionMatch page = pages.next();
            m_pageFiles.insert(snakeCase(page.captured(3)), page.captured(1));
        }
    }

    // The routes that no way in reaches, each as `Name "path": why`. A route opened only from the pages of
    // routes nothing reaches is no better off than one nothing opens: the ways in are followed from the
    // program's shells, menus and shared views, the redirects, the initial entries and `waysIn`.
    QStringList orphans(const QHash<QString, QString> &waysIn) const
    {
        const QHash<QString, QString> reached = reachedRoutes(waysIn);
        QStringList found;
        QSet<QString> named;
        for (const CheckedRoute &route : m_routes) {
            if (named.contains(route.name))
                continue;
            named.insert(route.name);
            if (reached.contains(route.name))
                continue;
            QStringList from;
            for (auto file = m_fileOpens.cbegin(); file != m_fileOpens.cend(); ++file) {
                if (file.value().contains(route.name))
                    from << file.key();
            }
            from.sort();
            if (from.isEmpty()) {
                found << u"%1 \"%2\": no control, menu item, tab or redirect opens it (nothing builds or pushes "
                         "the route class, no path in the sources resolves to it, it is no redirect's target or "
                         "initial entry, and no reason says it is opened from outside)"_qs.arg(route.name, route.path);
            } else {
                found << u"%1 \"%2\": opened only from pages that no control, menu item, tab or redirect reaches "
                         "(%3)"_qs.arg(route.name, route.path, from.join(u", "_qs));
            }
        }
        return found;
    }

    bool knows(const QString &routeName) const
    {
        for (const CheckedRoute &route : m_routes) {
            if (route.name == routeName)
                return true;
        }
        return false;
    }

    // The route whose page a source builds ("seller_store_settings_page.cpp" for SellerStoreSettingsRoute),
    // empty for the shells, menus and views shared by several pages.
    QString ownerOf(const QString &file) const
    {
        QString base = file.section(u'/', -1);
        base = base.left(base.lastIndexOf(u'.'));
        return m_pageFiles.value(base);
    }

    // What opens a route first when the ways in are followed, for the report of the tree.
    QString openerOf(const QString &routeName, const QHash<QString, QString> &waysIn = {}) const
    {
        return reachedRoutes(waysIn).value(routeName);
    }

private:
    // A route object built (`XRoute(...)`, `XRoute{...}`), pushed by class (`push<XRoute>`) or its path taken
    // (`XRoute::path`); the registration of its page and the table's own entry are no way in.
    static bool opensByClass(const QString &code, const QString &name)
    {
        static QHash<QString, QRegularExpression> patterns;
        auto it = patterns.find(name);
        if (it == patterns.end()) {
            const QString n = QRegularExpression::escape(name);
            it = patterns.insert(name, QRegularExpression(u"\\b%1\\s*[({]|<\\s*%1\\s*>|\\b%1::path\\b"_qs.arg(n)));
        }
        QRegularExpressionMatchIterator matches = it->globalMatch(code);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const QString before =
                code.mid(qMax<qsizetype>(0, match.capturedStart() - 40), qMin<qsizetype>(40, match.capturedStart()));
            static const QRegularExpression registration(
                u"(registerPage|registerStandIn|routeEntry|routeEntryAt)\\s*$"_qs);
            if (match.captured().startsWith(u'<') && registration.match(before).hasMatch())
                continue;
            static const QRegularExpression declaration(u"\\b(class|struct)\\s*$"_qs);
            if (declaration.match(before).hasMatch())
                continue;
            return true;
        }
        return false;
    }

    // A literal path the router resolves: its route and the children it resolves to. A path parameter must
    // be a placeholder ("%1"), a number, or the end of a literal that the code continues ("/store/" + id);
    // a word in a parameter's place is some other address ("/products/search" is an endpoint).
    void markPath(const QString &literal, const QString &where, QHash<QString, QString> &opens)
    {
        if (!literal.startsWith(u'/') || literal.startsWith(u"//"_qs) || literal.contains(u' '))
            return;
        QStringList candidates{literal};
        if (literal.endsWith(u'/') && literal.size() > 1)
            candidates << literal + u"%1"_qs;
        for (const QString &candidate : candidates) {
            const std::optional<RouteMatch> match = resolvePath(candidate, m_table);
            if (!match || !placeholdersOnly(match->data.route.pathParams()))
                continue;
            // Anything the table does not know falls to the not-found page: only its own path names it.
            if (match->entry->path == u"/not-found" && candidate.section(u'?', 0, 0) != u"/not-found")
                continue;
            opens.insert(match->data.name(), where);
            for (const PageRouteInfo &child : match->data.children)
                opens.insert(child.routeName(), where);
        }
    }

    // Every route a way in reaches, with what opened it: from the roots, then from the pages of the routes
    // reached, until nothing new is reached.
    QHash<QString, QString> reachedRoutes(const QHash<QString, QString> &waysIn) const
    {
        QHash<QString, QString> reached = m_rootOpens;
        for (auto it = waysIn.cbegin(); it != waysIn.cend(); ++it)
            reached.insert(it.key(), it.value());
        QHash<QString, QStringList> filesOf; // route -> the sources of its page
        for (auto file = m_fileOpens.cbegin(); file != m_fileOpens.cend(); ++file) {
            const QString owner = ownerOf(file.key());
            if (owner.isEmpty()) {
                for (auto it = file.value().cbegin(); it != file.value().cend(); ++it) {
                    if (!reached.contains(it.key()))
                        reached.insert(it.key(), it.value());
                }
            } else {
                filesOf[owner] << file.key();
            }
        }
        QStringList queue = reached.keys();
        while (!queue.isEmpty()) {
            const QString route = queue.takeFirst();
            for (const QString &file : filesOf.value(route)) {
                const QHash<QString, QString> &opens = m_fileOpens[file];
                for (auto it = opens.cbegin(); it != opens.cend(); ++it) {
                    if (reached.contains(it.key()))
                        continue;
                    reached.insert(it.key(), it.value());
                    queue << it.key();
                }
            }
        }
        return reached;
    }

    // "SellerStoreSettingsPage" as its file is named: "seller_store_settings_page".
    static QString snakeCase(const QString &name)
    {
        QString out;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const QChar c = name.at(i);
            const bool boundary = c.isUpper() && i > 0
                                  && (name.at(i - 1).isLower() || name.at(i - 1).isDigit()
                                      || (i + 1 < name.size() && name.at(i + 1).isLower()));
            if (boundary)
                out += u'_';
            out += c.toLower();
        }
        return out;
    }

    static bool placeholdersOnly(const QVariantMap &params)
    {
        static const QRegularExpression placeholder(u"^(%\\d+|\\d+)$"_qs);
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            if (!placeholder.match(it.value().toString()).hasMatch())
                return false;
        }
        return true;
    }

    const QList<RouteEntry> &m_table;
    QList<CheckedRoute> m_routes;
    QHash<QString, QString> m_rootOpens;                 // route -> the redirect or initial entry opening it
    QHash<QString, QHash<QString, QString>> m_fileOpens; // source -> the routes it opens -> where
    QHash<QString, QString> m_pageFiles;                 // a page's file name -> the route that shows it
};

bool inConsoleMenu(AdminNavType tab)
{
    if (AdminNavigationConfig::topLevelItems().contains(tab))
        return true;
    for (const auto &group : AdminNavigationConfig::groupedItems()) {
        if (group.lists(tab))
            return true;
    }
    return false;
}

// Routes whose page a console tab shows: that tab is the way in, as long as a menu of the console lists it.
const QList<std::pair<QString, AdminNavType>> &consoleTabRoutes()
{
    using T = AdminNavType;
    static const QList<std::pair<QString, AdminNavType>> rows = {
        {AdminDemandPoolRoute::name.toString(), T::demandPool},
        {AdminPromoCodesEntryRoute::name.toString(), T::promoCodes},
        {DisputeManagementRoute::name.toString(), T::disputes},
        {ReviewManagementRoute::name.toString(), T::ratings},
        {BettingMarketsManagementRoute::name.toString(), T::bettingMarkets},
        {KnowledgeManagementRoute::name.toString(), T::knowledgeManagement},
        {CustomerIssueManagementRoute::name.toString(), T::customerIssues},
        {TGGroupMonitorRoute::name.toString(), T::tgGroupMonitor},
        {UserManagementRoute::name.toString(), T::users},
        {StoreManagementRoute::name.toString(), T::stores},
        {AdminProductManagementRoute::name.toString(), T::products},
        {OrderManagementRoute::name.toString(), T::orders},
        {WithdrawManagementRoute::name.toString(), T::withdraws},
        {DeliveryManagementRoute::name.toString(), T::delivery},
        {AdminMessageRoute::name.toString(), T::messages},
        {FileManagementRoute::name.toString(), T::files},
    };
    return rows;
}

// The ways in that no source shows: routes opened from outside the program, and pages a tab shows.
QHash<QString, QString> treeWaysIn()
{
    QHash<QString, QString> ways{
        {OAuth2CallbackRoute::name.toString(), u"the browser comes back there from Google's sign-in"_qs},
        {ResetPasswordRoute::name.toString(), u"the link of a password-reset e-mail"_qs},
        {PublicProductPreviewRoute::name.toString(), u"a shared product link"_qs},
        {PublicStorePreviewRoute::name.toString(), u"a shared store link"_qs},
        {PublicStorefrontHomeRoute::name.toString(), u"a shared storefront link"_qs},
        {PickupAddressSettingRoute::name.toString(),
         u"no page of its own: the entry keeps the path in the table, and nothing may push it"_qs},
    };
    if (UnifiedNavigationConfig::userTabs().contains(UnifiedTabType::orders))
        ways.insert(OrdersTabRoute::name.toString(), u"the buyer shell's orders tab shows its page"_qs);
    for (const auto &[route, tab] : consoleTabRoutes()) {
        if (inConsoleMenu(tab))
            ways.insert(route, u"the console tab that shows its page"_qs);
    }
    return ways;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The program's sources, without the router's own declarations of its routes and table.
void addProgramSources(RouteReachability &check, const QString &appDir)
{
    static const QStringList declarations{u"core/router/routes.h"_qs, u"core/router/routes.cpp"_qs,
                                          u"core/router/route_table_data.cpp"_qs};
    const QDir root(appDir);
    QDirIterator files(appDir, {u"*.cpp"_qs, u"*.h"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        if (!declarations.contains(relative))
            check.addSource(relative, readText(path));
    }
}

// A small table of its own for the fixtures: two routes, one child, one redirect.
PageInfo kFixtureShell{u"FixtureShellRoute"_qs};
PageInfo kFixtureTab{u"FixtureTabRoute"_qs};
PageInfo kFixtureDetail{u"FixtureDetailRoute"_qs};
PageInfo kFixtureOrphan{u"FixtureOrphanRoute"_qs};
PageInfo kFixtureMoved{u"FixtureMovedRoute"_qs};
PageInfo kFixtureMissing{u"FixtureNotFoundRoute"_qs};

QList<RouteEntry> fixtureTable()
{
    const auto entry = [](const char *path, const PageInfo &page, QList<RouteEntry> children = {}) {
        RouteEntry e;
        e.path = QString::fromLatin1(path);
        e.page = &page;
        e.children = std::move(children);
        return e;
    };
    RouteEntry redirect;
    redirect.path = u"/old-moved"_qs;
    redirect.redirectTo = u"/moved"_qs;
    RouteEntry catchAll;
    catchAll.path = u"*"_qs;
    catchAll.redirectTo = u"/not-found"_qs;
    return {entry("/shell", kFixtureShell, {entry("tab", kFixtureTab)}),
            entry("/detail/:id", kFixtureDetail),
            entry("/orphan", kFixtureOrphan),
            entry("/moved", kFixtureMoved),
            redirect,
            entry("/not-found", kFixtureMissing),
            catchAll};
}

} // namespace

class RouteReachabilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRouteOfTheProgramHasAWayIn()
    {
        RouteReachability check(routeTable());
        addProgramSources(check, porlu::test::folderFromEnvironment("PORLU_APP_SOURCE_DIR"));
        const QHash<QString, QString> ways = treeWaysIn();
        for (auto it = ways.cbegin(); it != ways.cend(); ++it)
            QVERIFY2(check.knows(it.key()), qPrintable(it.key() + u" has a reason but no entry in the table"_qs));
        const QStringList orphans = check.orphans(ways);
        for (const QString &orphan : orphans)
            qWarning("orphan route %s", qPrintable(orphan));
        QVERIFY2(orphans.isEmpty(), qPrintable(orphans.join(u'\n')));
    }

    void theChecksOwnWaysInAreTheConsolesMenus()
    {
        // A console tab is a way in only while a menu of the console lists it.
        for (const auto &[route, tab] : consoleTabRoutes())
            QVERIFY2(inConsoleMenu(tab), qPrintable(route));
    }

    void findsWhatOpensARoute_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("orphans");
        const QStringList none;
        const QString allButOrphan = u"openRoute(m_router, FixtureShellRoute(), u\"x\"_qs);\n"
                                     "co_await m_router.push<FixtureDetailRoute>(args);\n"_qs;
        QTest::newRow("built and pushed by class") << allButOrphan << QStringList{u"FixtureOrphanRoute"_qs};
        QTest::newRow("a path with a query")
            << u"openRoute(r, u\"/orphan?from=home\"_qs);\nFixtureShellRoute();\nFixtureDetailRoute{1};"_qs << none;
        QTest::newRow("a path that goes on in code")
            << u"FixtureShellRoute(); r.pushPath(u\"/detail/\"_qs + id); FixtureOrphanRoute(1);"_qs << none;
        QTest::newRow("a child path opens the child")
            << u"r.pushPath(u\"/shell/tab\"_qs); FixtureDetailRoute(); FixtureOrphanRoute();"_qs << none;
        QTest::newRow("registered, named in a comment and a log text")
            << allButOrphan
                   + u"pages.registerPage<FixtureOrphanRoute>(builder);\n"
                     "// FixtureOrphanRoute() opens \"/orphan\"\n"
                     "/* FixtureOrphanRoute(); */ log(u\"FixtureOrphanRoute()\"_qs);\n"
                     "class FixtureOrphanRoute {};\n"_qs
            << QStringList{u"FixtureOrphanRoute"_qs};
        QTest::newRow("a word where the parameter stands is another address")
            << u"FixtureShellRoute(); get(u\"/detail/search\"_qs); FixtureOrphanRoute();"_qs
            << QStringList{u"FixtureDetailRoute"_qs};
        QTest::newRow("nothing") << QString()
                                 << QStringList{u"FixtureOrphanRoute"_qs, u"FixtureShellRoute"_qs,
                                                u"FixtureDetailRoute"_qs};
    }

    void findsWhatOpensARoute()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, orphans);
        const QList<RouteEntry> table = fixtureTable();
        RouteReachability check(table);
        check.addSource(u"fixture.cpp"_qs, source);
        // The moved route is the redirect's target, the not-found page the catch-all's; the tab goes with
        // its shell only when a path names it.
        QStringList found = check.orphans({{u"FixtureTabRoute"_qs, u"the fixture's tab"_qs}});
        for (QString &line : found)
            line = line.section(u' ', 0, 0);
        found.sort();
        orphans.sort();
        QCOMPARE(found, orphans);
    }

    void pagesThatOnlyOpenEachOtherAreOrphans()
    {
        const QList<RouteEntry> table = fixtureTable();
        RouteReachability check(table);
        // The shell is opened from a shared view; the detail and the orphan open each other from their own
        // pages, which nothing else opens.
        check.addSource(u"features/x/x_feature.cpp"_qs,
                        u"void reg(PageRegistry &p) {\n"
                        "  p.registerPage<FixtureDetailRoute>([](AppRouter &r, QWidget *w) { return new "
                        "FixtureDetailPage(r, w); });\n"
                        "  p.registerPage<FixtureOrphanRoute>([](AppRouter &r, QWidget *w) { QPointer<AppRouter> "
                        "k(&r); return new FixtureOrphanPage(r, w); });\n}\n"_qs);
        check.addSource(u"core/widgets/x_menu.cpp"_qs, u"openRoute(r, FixtureShellRoute());"_qs);
        check.addSource(u"features/x/fixture_detail_page.cpp"_qs, u"openRoute(r, FixtureOrphanRoute());"_qs);
        check.addSource(u"features/x/fixture_orphan_page.cpp"_qs, u"openRoute(r, u\"/detail/%1\"_qs);"_qs);
        QCOMPARE(check.ownerOf(u"features/x/fixture_detail_page.cpp"_qs), u"FixtureDetailRoute"_qs);
        QCOMPARE(check.ownerOf(u"core/widgets/x_menu.cpp"_qs), QString());
        QStringList orphans = check.orphans({{u"FixtureTabRoute"_qs, u"the fixture's tab"_qs}});
        orphans.sort();
        QCOMPARE(orphans.size(), 2);
        QVERIFY2(orphans.at(0).startsWith(
                     u"FixtureDetailRoute \"/detail/:id\": opened only from pages that no "
                     "control, menu item, tab or redirect reaches (features/x/fixture_orphan_page.cpp)"_qs),
                 qPrintable(orphans.at(0)));
        QVERIFY2(orphans.at(1).startsWith(u"FixtureOrphanRoute \"/orphan\": opened only from pages"_qs),
                 qPrintable(orphans.at(1)));
        // Once the shell's page opens one of them, both are reached.
        check.addSource(u"features/x/fixture_shell_page.cpp"_qs, u"openRoute(r, FixtureDetailRoute(1));"_qs);
        check.addSource(u"features/x/x_shell.cpp"_qs,
                        u"p.registerPage<FixtureShellRoute>([](AppRouter &r, QWidget *w) { return new "
                        "FixtureShellPage(r, w); });"_qs);
        QCOMPARE(check.orphans({{u"FixtureTabRoute"_qs, u"the fixture's tab"_qs}}), QStringList());
    }

    void anOrphanIsReportedWithItsPathAndWhy()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(u"features/x"_qs);
        QFile file(dir.filePath(u"features/x/x_page.cpp"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("void open(AppRouter &r) { openRoute(r, FixtureShellRoute()); openRoute(r, u\"/detail/%1\"_qs); }\n"
                   "void reg(PageRegistry &p) { p.registerPage<FixtureOrphanRoute>(build); }\n");
        file.close();
        const QList<RouteEntry> table = fixtureTable();
        RouteReachability check(table);
        addProgramSources(check, dir.path());
        QCOMPARE(check.openerOf(u"FixtureShellRoute"_qs), u"features/x/x_page.cpp"_qs);
        const QStringList orphans = check.orphans({});
        QCOMPARE(orphans.size(), 2); // the tab too: nothing names its path
        QVERIFY2(orphans.first().startsWith(u"FixtureTabRoute \"/shell/tab\": no control"_qs)
                     || orphans.last().startsWith(u"FixtureTabRoute \"/shell/tab\": no control"_qs),
                 qPrintable(orphans.join(u'\n')));
        const QString orphan = orphans.first().startsWith(u"FixtureOrphan"_qs) ? orphans.first() : orphans.last();
        QVERIFY2(
            orphan.startsWith(u"FixtureOrphanRoute \"/orphan\": no control, menu item, tab or redirect opens it"_qs),
            qPrintable(orphan));
        QVERIFY(
            !check.orphans({{u"FixtureOrphanRoute"_qs, u"a link"_qs}, {u"FixtureTabRoute"_qs, u"a tab"_qs}}).size());
    }
};

QTEST_GUILESS_MAIN(RouteReachabilityTest)
#include "tst_route_reachability.moc"
