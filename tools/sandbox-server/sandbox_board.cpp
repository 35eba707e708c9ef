// The products' discussion boards, seeded from board.json on first use: posts a page at a time by latest or
// hot (pinned first), replies, likes that toggle, new posts and replies, and reports, all in memory.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// boardPosts and boardReplies clamp the requested size into 1 to 50 with this, so size=200 is
// served as 50, and the page count never divides by zero.
constexpr qint64 kMaxBoardPageSize = 50;
// The length is counted in QString units (UTF-16), so a character outside the basic plane, such as
// most emoji, counts as two. bodyText refuses longer text, while a report's description is cut to
// this length. The error texts for posts and replies spell the number out and have to change with
// it.
constexpr int kMaxBoardTextLength = 2000;

// A missing parameter is parsed as an empty string, which fails like any other text that is no
// number, so "page=abc" and no page at all both give the fallback. A number out of range, such as
// -3, comes back as it is; the callers have to bound it.
qint64 queryInteger(const HttpRequest &request, const QByteArray &name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = queryValue(request, name).value_or(QString()).toLongLong(&ok);
    return ok ? value : fallback;
}

// A missing key or a value that is no string gives an empty string. In the newest-first sorts
// below an empty string compares lowest, so an item without a creation time ends up last.
std::string textKey(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The body text of a new post or reply: present, not blank, not too long.
std::optional<std::string> bodyText(const HttpRequest &request)
{
    // A request without a usable JSON object gives the same empty result as a blank text, so the
    // callers answer both with one 400.
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return std::nullopt;
    // Trimming comes before the checks: spaces and line breaks around the text neither count
    // towards the limit nor get stored, and a text made of them alone is blank.
    const QString text = textOf(*body, "body").trimmed();
    if (text.isEmpty() || text.size() > kMaxBoardTextLength)
        return std::nullopt;
    return text.toStdString();
}

} // namespace

// Has to run before a handler reads m_boardPosts or m_boardReplies or draws from m_nextBoardId.
// Otherwise the seeded items would not be found, and a new item could take an id that the seed
// also uses. After a failed read the flag stays false, so the next request tries the file again.
bool SandboxMarketplace::ensureBoard()
{
    if (m_boardLoaded)
        return true;
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/board.json"), &reason);
    if (!seed) {
        Q_EMIT logLine(QStringLiteral("  board seed unusable: %1").arg(reason));
        return false;
    }
    // Each seeded post carries its replies.
    for (Json post : *seed) {
        if (!post.is_object())
            continue;
        // The replies are taken out of the post before it is stored. They live in the flat list
        // m_boardReplies, and boardPostView copies the stored post whole, so a nested list left
        // here would show up in each listing.
        const Json replies = post.value("replies", Json::array());
        post.erase("replies");
        for (Json reply : replies) {
            if (!reply.is_object())
                continue;
            // The two links are written into the reply itself: boardReplies filters by postId, and
            // reportBoardItem reads productId without looking for the post.
            reply["postId"] = post.value("id", qint64(0));
            reply["productId"] = post.value("productId", qint64(0));
            // Posts, replies and reports draw their ids from one counter, so it has to end above
            // the highest seeded id of both lists. A post 7 with a reply 12 moves it to at least
            // 13.
            m_nextBoardId = std::max(m_nextBoardId, reply.value("id", qint64(0)) + 1);
            m_boardReplies.push_back(reply);
        }
        m_nextBoardId = std::max(m_nextBoardId, post.value("id", qint64(0)) + 1);
        m_boardPosts.push_back(post);
    }
    m_boardLoaded = true;
    return true;
}

// Null stands for a guest: no token, a token of another kind than "access", or a session no longer
// live. The listings go on with a null viewer, while the handlers that write turn it into a 401.
const SandboxMarketplace::Account *SandboxMarketplace::boardViewer(const HttpRequest &request) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || claims->kind != u"access" || !sessionLive(*claims))
        return nullptr;
    return account(claims->userId);
}

// The counts are worked out on a copy at each call, so the stored post never holds a stale count.
// That takes a pass over all replies and all reports for each post shown. The viewer may be null,
// and viewerLiked is then false.
Json SandboxMarketplace::boardPostView(const Json &post, const Account *viewer) const
{
    Json view = post;
    const qint64 id = post.value("id", qint64(0));
    // Looked up with find, not with [], because the method is const and a post nobody liked has no
    // entry in the map.
    const auto likes = m_boardLikes.find(id);
    view["likeCount"] = likes == m_boardLikes.end() ? 0 : likes->second.size();
    view["viewerLiked"] = viewer && likes != m_boardLikes.end() && likes->second.contains(viewer->id);
    qint64 replies = 0;
    std::string lastReply;
    for (const Json &reply : m_boardReplies) {
        if (reply.value("postId", qint64(0)) == id) {
            ++replies;
            // The latest time is found by comparing text. This works for ISO times of one format
            // and zone, so seeded times have to look like those isoTime writes.
            lastReply = std::max(lastReply, textKey(reply, "createdAt"));
        }
    }
    view["replyCount"] = replies;
    // A post without replies, or whose replies carry no time, shows null here and not an empty
    // string.
    view["lastReplyAt"] = lastReply.empty() ? Json() : Json(lastReply);
    // Reports on posts and on replies share one list, so the type has to match as well as the id.
    view["reportCount"] = std::count_if(m_boardReports.begin(), m_boardReports.end(), [id](const Json &report) {
        return report.value("targetType", std::string()) == "POST" && report.value("targetId", qint64(0)) == id;
    });
    return view;
}

// Likes of replies are kept in a map apart from those of posts, so a post and a reply with the
// same seeded id do not share likes. As with posts, the numbers go on a copy and a null viewer is
// allowed.
Json SandboxMarketplace::boardReplyView(const Json &reply, const Account *viewer) const
{
    Json view = reply;
    const qint64 id = reply.value("id", qint64(0));
    const auto likes = m_boardReplyLikes.find(id);
    view["likeCount"] = likes == m_boardReplyLikes.end() ? 0 : likes->second.size();
    view["viewerLiked"] = viewer && likes != m_boardReplyLikes.end() && likes->second.contains(viewer->id);
    return view;
}

// The product itself is not looked up, so an unknown id gives an empty page, not a 404. All posts
// of the product are viewed and sorted before the page is cut, because the order depends on counts
// that are not stored.
HttpReply SandboxMarketplace::boardPosts(const HttpRequest &request)
{
    const std::optional<qint64> productId = idSegment(request, 1);
    if (!productId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    if (!ensureBoard())
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("The board is not available"));
    // Pages count from 1 in the query and from 0 in the answer's "number".
    const qint64 page = std::max<qint64>(1, queryInteger(request, "page", 1));
    const qint64 size = std::clamp<qint64>(queryInteger(request, "size", 5), 1, kMaxBoardPageSize);
    // Any other sort value, or none, means latest.
    const bool hot = queryValue(request, "sort") == u"hot";
    const Account *viewer = boardViewer(request);
    // Views are collected, not the stored posts: the hot order below reads likeCount and
    // replyCount, which only boardPostView adds.
    QList<Json> posts;
    for (const Json &post : m_boardPosts) {
        if (post.value("productId", qint64(0)) == *productId)
            posts.append(boardPostView(post, viewer));
    }
    // Pinned notes first; then the newest, or the most liked and answered.
    std::stable_sort(posts.begin(), posts.end(), [hot](const Json &a, const Json &b) {
        if (a.value("pinned", false) != b.value("pinned", false))
            return a.value("pinned", false);
        if (hot) {
            // A like weighs two and a reply one: 3 likes and 1 reply score 7 and come before 2
            // likes and 2 replies with 6. Equal scores fall through to the creation time.
            const qint64 scoreA = a.value("likeCount", qint64(0)) * 2 + a.value("replyCount", qint64(0));
            const qint64 scoreB = b.value("likeCount", qint64(0)) * 2 + b.value("replyCount", qint64(0));
            if (scoreA != scoreB)
                return scoreA > scoreB;
        }
        return textKey(a, "createdAt") > textKey(b, "createdAt");
    });
    Json content = Json::array();
    // Page 3 of size 5 starts at index 10, and with 12 posts the loop takes 10 and 11. A page past
    // the end leaves the loop unentered and the content empty.
    const qint64 from = (page - 1) * size;
    for (qint64 i = from; i < std::min<qint64>(from + size, posts.size()); ++i)
        content.push_back(posts[i]);
    const qint64 total = posts.size();
    // Rounds up: 12 posts in pages of 5 make (12 + 4) / 5 = 3 pages. Without posts there are 0
    // pages, and page 1 is then both first and last.
    const qint64 pages = (total + size - 1) / size;
    return jsonReply(Json{{"totalElements", total},
                          {"totalPages", pages},
                          {"size", size},
                          {"content", content},
                          {"number", page - 1},
                          {"numberOfElements", content.size()},
                          {"first", page == 1},
                          {"last", page >= pages},
                          {"empty", content.empty()}});
}

// The product is checked before the sign-in, so a guest who names an unknown product gets the 404,
// not the 401.
HttpReply SandboxMarketplace::createBoardPost(const HttpRequest &request)
{
    const std::optional<qint64> productId = idSegment(request, 1);
    if (!productId || !findProduct(*productId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such product"));
    const Account *viewer = boardViewer(request);
    if (!viewer)
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    // Comes before the id is drawn below, since loading the seed moves the counter past the seeded
    // ids.
    if (!ensureBoard())
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("The board is not available"));
    const std::optional<std::string> body = bodyText(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A post needs a body of 1 to 2000 characters"));
    const Json *product = findProduct(*productId);
    // Being the seller of this very product wins over the account's role: an admin who sells it
    // posts with the SELLER badge.
    const bool seller = product->value("sellerId", qint64(0)) == viewer->id;
    Json post = {{"id", m_nextBoardId++},
                 {"productId", *productId},
                 {"authorUserId", viewer->id},
                 {"authorUsername", viewer->username.toStdString()},
                 {"authorBadge", seller                     ? "SELLER"
                                 : viewer->role == u"ADMIN" ? "ADMIN"
                                                            : "USER"},
                 {"body", *body},
                 {"status", "VISIBLE"},
                 {"pinned", false},
                 {"createdAt", isoTime(now())}};
    m_boardPosts.push_back(post);
    return jsonReply(boardPostView(post, viewer));
}

// Replies are paged like posts, but always newest first and with a default size of 20. An unknown
// post gives an empty page, not a 404.
HttpReply SandboxMarketplace::boardReplies(const HttpRequest &request)
{
    const std::optional<qint64> postId = idSegment(request, 2);
    if (!postId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The post id must be a whole number"));
    if (!ensureBoard())
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("The board is not available"));
    const qint64 page = std::max<qint64>(1, queryInteger(request, "page", 1));
    const qint64 size = std::clamp<qint64>(queryInteger(request, "size", 20), 1, kMaxBoardPageSize);
    const Account *viewer = boardViewer(request);
    QList<Json> replies;
    for (const Json &reply : m_boardReplies) {
        if (reply.value("postId", qint64(0)) == *postId)
            replies.append(boardReplyView(reply, viewer));
    }
    std::stable_sort(replies.begin(), replies.end(),
                     [](const Json &a, const Json &b) { return textKey(a, "createdAt") > textKey(b, "createdAt"); });
    Json content = Json::array();
    const qint64 from = (page - 1) * size;
    for (qint64 i = from; i < std::min<qint64>(from + size, replies.size()); ++i)
        content.push_back(replies[i]);
    const qint64 total = replies.size();
    const qint64 pages = (total + size - 1) / size;
    return jsonReply(Json{{"totalElements", total},
                          {"totalPages", pages},
                          {"size", size},
                          {"content", content},
                          {"number", page - 1},
                          {"numberOfElements", content.size()},
                          {"first", page == 1},
                          {"last", page >= pages},
                          {"empty", content.empty()}});
}

// Gives a pointer into m_boardPosts, so a write through it changes the stored post. It is null for
// an unknown id, and also for a seeded one as long as ensureBoard has not run.
Json *SandboxMarketplace::boardPost(qint64 id)
{
    for (Json &post : m_boardPosts) {
        if (post.value("id", qint64(0)) == id)
            return &post;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::createBoardReply(const HttpRequest &request)
{
    const Account *viewer = boardViewer(request);
    if (!viewer)
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<qint64> postId = idSegment(request, 2);
    // The order matters: the seed has to be loaded before boardPost searches, and postId is only
    // read once it is known to be there. A board that cannot be loaded counts as "no such post"
    // here.
    if (!ensureBoard() || !postId || !boardPost(*postId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such post"));
    const std::optional<std::string> body = bodyText(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A reply needs a body of 1 to 2000 characters"));
    // The product comes from the post, not from the request, so a reply cannot end up under
    // another product than its post.
    const qint64 productId = boardPost(*postId)->value("productId", qint64(0));
    const Json *product = findProduct(productId);
    // The product of a seeded post may not be among the products. The reply is still accepted,
    // just without a SELLER badge.
    const bool seller = product && product->value("sellerId", qint64(0)) == viewer->id;
    Json reply = {{"id", m_nextBoardId++},
                  {"postId", *postId},
                  {"productId", productId},
                  {"authorUserId", viewer->id},
                  {"authorUsername", viewer->username.toStdString()},
                  {"authorBadge", seller                     ? "SELLER"
                                  : viewer->role == u"ADMIN" ? "ADMIN"
                                                             : "USER"},
                  {"body", *body},
                  {"status", "VISIBLE"},
                  {"createdAt", isoTime(now())}};
    m_boardReplies.push_back(reply);
    return jsonReply(boardReplyView(reply, viewer));
}

HttpReply SandboxMarketplace::likeBoardPost(const HttpRequest &request)
{
    const Account *viewer = boardViewer(request);
    if (!viewer)
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<qint64> postId = idSegment(request, 2);
    if (!ensureBoard() || !postId || !boardPost(*postId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such post"));
    // A second like takes the like back.
    QSet<qint64> &likes = m_boardLikes[*postId];
    // QSet::remove tells whether the id was there, so one call both tests and takes back the like.
    // An account counts at most once.
    if (!likes.remove(viewer->id))
        likes.insert(viewer->id);
    // The view is built after the change, so likeCount and viewerLiked already show the new state.
    return jsonReply(boardPostView(*boardPost(*postId), viewer));
}

// The like set is created only after the reply is found, so an unknown id leaves no empty entry in
// m_boardReplyLikes.
HttpReply SandboxMarketplace::likeBoardReply(const HttpRequest &request)
{
    const Account *viewer = boardViewer(request);
    if (!viewer)
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<qint64> replyId = idSegment(request, 2);
    if (!ensureBoard() || !replyId)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such reply"));
    for (const Json &reply : m_boardReplies) {
        if (reply.value("id", qint64(0)) != *replyId)
            continue;
        QSet<qint64> &likes = m_boardReplyLikes[*replyId];
        if (!likes.remove(viewer->id))
            likes.insert(viewer->id);
        return jsonReply(boardReplyView(reply, viewer));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("No such reply"));
}

// Does the work for both kinds of report: `reply` picks the list that is searched and the
// targetType that is stored.
HttpReply SandboxMarketplace::reportBoardItem(const HttpRequest &request, bool reply)
{
    const Account *viewer = boardViewer(request);
    if (!viewer)
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<qint64> targetId = idSegment(request, 2);
    if (!ensureBoard() || !targetId)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Nothing to report"));
    // Doubles as the mark that the target was found: still empty after the search means there is
    // nothing to report.
    std::optional<qint64> productId;
    if (reply) {
        for (const Json &item : m_boardReplies) {
            if (item.value("id", qint64(0)) == *targetId)
                productId = item.value("productId", qint64(0));
        }
    } else if (const Json *post = boardPost(*targetId)) {
        productId = post->value("productId", qint64(0));
    }
    if (!productId)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Nothing to report"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The match is exact, so "spam" in lower case is refused.
    const QString reason = textOf(*body, "reason");
    if (reason != u"OTHER" && reason != u"SPAM" && reason != u"ABUSE")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The reason must be OTHER, SPAM or ABUSE"));
    // The kind of target is stored with its id, because boardPostView counts only those with type
    // POST. An overlong description is cut, not refused as a post's body would be.
    Json report = {{"id", m_nextBoardId++},
                   {"targetType", reply ? "REPLY" : "POST"},
                   {"targetId", *targetId},
                   {"productId", *productId},
                   {"reporterUserId", viewer->id},
                   {"reason", reason.toStdString()},
                   {"description", textOf(*body, "description").left(kMaxBoardTextLength).toStdString()},
                   {"status", "PENDING"},
                   {"createdAt", isoTime(now())}};
    m_boardReports.push_back(report);
    return jsonReply(report);
}

HttpReply SandboxMarketplace::reportBoardPost(const HttpRequest &request)
{
    return reportBoardItem(request, false);
}

HttpReply SandboxMarketplace::reportBoardReply(const HttpRequest &request)
{
    return reportBoardItem(request, true);
}

} // namespace porlu::sandbox
