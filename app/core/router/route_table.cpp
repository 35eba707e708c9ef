/*
 * Turns a path into a table entry with filled route data, and a route object back into a path.
 * resolvePath splits off the query, then calls matchOnce until it gets a match, finds nothing, or
 * has followed too many redirects. Matching works on path segments, and the first fitting entry in
 * table order wins. Results point into the table passed in, so it must outlive them.
 */
#include "core/router/route_table.h"

#include <QUrl>

namespace porlu::core {

namespace {

QStringList segmentsOf(const QString &path)
{
    // Empty parts are dropped, so "/chat/", "//chat" and "/chat" are the same path.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Matches `pattern` against the path segments from `from` on. Returns how many segments it took, or -1.
// "*" takes everything that is left.
int matchSegments(const QStringList &pattern, const QStringList &segments, int from, QVariantMap &params)
{
    if (pattern.size() == 1 && pattern.first() == QLatin1String("*"))
        return int(segments.size()) - from;
    if (from + pattern.size() > segments.size())
        return -1;
    // Values are collected apart and copied to params only after the whole pattern fits, so a
    // failed match leaves the caller's map as it was.
    QVariantMap taken;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString &p = pattern.at(i);
        const QString &s = segments.at(from + i);
        if (p.startsWith(QLatin1Char(':')))
            taken.insert(p.mid(1), QUrl::fromPercentEncoding(s.toUtf8()));
        else if (p != s)
            return -1;
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        params.insert(it.key(), it.value());
    return int(pattern.size());
}

// When a key appears twice in the query, the later value replaces the earlier one.
QVariantMap queryMap(const QUrlQuery &query)
{
    QVariantMap map;
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        map.insert(item.first, item.second);
    return map;
}

std::optional<RouteMatch> matchOnce(const QStringList &segments, const QVariantMap &query,
                                    const QList<RouteEntry> &table, QString &redirectTarget)
{
    // The empty path goes to the first initial entry. Without one, the search goes on below, where
    // "*" can still take zero segments.
    if (segments.isEmpty()) {
        for (const RouteEntry &e : table) {
            if (e.initial && !e.isRedirect())
                return RouteMatch{&e, RouteData{PageRouteInfo(e.page->name, {}, {}, query), e.path, {}}};
        }
    }
    for (const RouteEntry &e : table) {
        QVariantMap params;
        const QStringList pattern = segmentsOf(e.path);
        const int taken = matchSegments(pattern, segments, 0, params);
        if (taken < 0)
            continue;
        // A redirect must cover the whole path. It is reported as no match plus a filled
        // redirectTarget, which is how resolvePath tells it from a plain miss.
        if (e.isRedirect()) {
            if (taken == segments.size()) {
                redirectTarget = e.redirectTo;
                return std::nullopt;
            }
            continue;
        }
        if (taken == segments.size()) {
            RouteData data{PageRouteInfo(e.page->name, {}, params, query), e.path, {}};
            // The parent's own path was asked for, so its initial children open with it, without
            // parameters.
            for (const RouteEntry &child : e.children) {
                if (child.initial)
                    data.children << PageRouteInfo(child.page->name);
            }
            return RouteMatch{&e, std::move(data)};
        }
        // The parent took only the front of the path, and a child must take exactly the rest. For
        // parent "/a" and child "b/:id", the path "/a/b/7" gives taken 1 and more 2, which makes
        // all 3 segments. Both routes receive the joined parameters. If no child fits, the search
        // moves on to the next entry.
        for (const RouteEntry &child : e.children) {
            QVariantMap childParams = params;
            const int more = matchSegments(segmentsOf(child.path), segments, taken, childParams);
            if (more >= 0 && taken + more == segments.size()) {
                RouteData data{
                    PageRouteInfo(e.page->name, {}, childParams, query), e.path + QLatin1Char('/') + child.path, {}};
                data.children << PageRouteInfo(child.page->name, {}, childParams, query);
                return RouteMatch{&e, std::move(data)};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<RouteMatch> resolvePath(const QString &pathWithQuery, const QList<RouteEntry> &table)
{
    // For "/chats?x=1" the mark is at 6, leaving the path "/chats" and the query "x=1". The query
    // is read once and handed to each lookup, so it survives a redirect to "/chat".
    const qsizetype mark = pathWithQuery.indexOf(QLatin1Char('?'));
    QString path = mark < 0 ? pathWithQuery : pathWithQuery.left(mark);
    const QVariantMap query = mark < 0 ? QVariantMap() : queryMap(QUrlQuery(pathWithQuery.mid(mark + 1)));
    // A redirect chain longer than the table is a loop in the table itself.
    for (qsizetype hops = 0; hops <= table.size(); ++hops) {
        QString target;
        std::optional<RouteMatch> match = matchOnce(segmentsOf(path), query, table, target);
        if (match || target.isEmpty())
            return match;
        path = target;
    }
    return std::nullopt;
}

// Searches the top level only, so a route that exists just as a child gives nullptr. Redirects are
// passed over first because they have no page to read a name from.
const RouteEntry *entryForRoute(const QString &routeName, const QList<RouteEntry> &table)
{
    for (const RouteEntry &e : table) {
        if (!e.isRedirect() && e.page->name == routeName)
            return &e;
    }
    return nullptr;
}

// Gives an empty string for a route without a top-level entry.
QString pathForRoute(const PageRouteInfo &route, const QList<RouteEntry> &table)
{
    const RouteEntry *entry = entryForRoute(route.routeName(), table);
    if (!entry)
        return {};
    QStringList parts;
    for (const QString &segment : segmentsOf(entry->path)) {
        // Encoding is the reverse of the decoding in matchSegments. A value such as "a/b" becomes
        // "a%2Fb" and stays one segment.
        if (segment.startsWith(QLatin1Char(':')))
            parts << QString::fromUtf8(QUrl::toPercentEncoding(route.pathParams().value(segment.mid(1)).toString()));
        else
            parts << segment;
    }
    QString path = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (!route.queryParams().isEmpty()) {
        QUrlQuery query;
        for (auto it = route.queryParams().cbegin(); it != route.queryParams().cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        path += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    }
    return path;
}

} // namespace porlu::core
