// The sandbox's product boards over loopback HTTP, as the client's records read them: pages by latest and
// hot with the pinned note first and every badge, replies, toggling likes, new posts and replies, reports,
// and the refusals of a signed-out viewer or a bad body.
#include "sandbox_test_support.h"

#include "porlu/api/model/page_product_board_post_response.h"
#include "porlu/api/model/page_product_board_reply_response.h"
#include "porlu/api/model/product_board_report.h"

#include <QSet>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Drives the board routes of one product, 5001, through a session that init starts before a test
// and cleanup stops after it. The expected ids and counts are those of the sandbox's own starting
// data, so a change to that data has to be matched here.
class SandboxBoardTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

    // Fetches one page of the board and reads it into the client's record. Any status but 200
    // gives nullopt, so a test checks the result before it looks inside. Without a token the page
    // is read signed out.
    std::optional<porlu::api::PageProductBoardPostResponse> posts(const QString &query, const QString &token = {})
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5001/board/posts?"_qs + query, {}, token);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::PageProductBoardPostResponse::fromJson(answer.json());
    }

private Q_SLOTS:
    // A failed check here keeps the test itself from running, so no test has to ask whether the
    // session is up.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }
    void cleanup() { m_session.stop(); }

    void pagesOfPostsWithThePinnedNoteFirst()
    {
        const auto first = posts(u"page=1&size=5&sort=latest"_qs);
        // QVERIFY leaves the test function when it fails, which keeps the lines below from
        // dereferencing an empty optional.
        QVERIFY(first);
        QCOMPARE(first->content.size(), 5);
        // The board starts with six posts: a page size of 5 puts five on page 1, which is
        // therefore not the last, and one on page 2, which is.
        QCOMPARE(first->last, std::optional<bool>(false));
        // The field is optional, so comparing with true also fails when the server leaves it out.
        QVERIFY(first->content.first().pinned == true);
        // A set, because order and repeats do not matter: the five posts carry four different
        // badges, so one badge occurs twice.
        QSet<QString> badges;
        for (const auto &post : first->content)
            badges.insert(post.authorBadge->wireText());
        QCOMPARE(badges, (QSet<QString>{u"SELLER"_qs, u"PURCHASED_BUYER"_qs, u"USER"_qs, u"ADMIN"_qs}));
        const auto second = posts(u"page=2&size=5&sort=latest"_qs);
        QVERIFY(second);
        QCOMPARE(second->content.size(), 1);
        QCOMPARE(second->last, std::optional<bool>(true));
        // The newest after the pinned note; the reply counts come from the replies.
        QCOMPARE(first->content.at(1).id, std::optional<qint64>(7006));
        QCOMPARE(first->content.at(2).id, std::optional<qint64>(7005));
        const auto hot = posts(u"page=1&size=5&sort=hot"_qs);
        QVERIFY(hot);
        // Index 1 is the first place after the pinned note. Sorting by latest puts 7006 there,
        // sorting by hot puts 7003 there, so the two orders can be told apart by this one entry.
        QCOMPARE(hot->content.at(1).id, std::optional<qint64>(7003));
        QCOMPARE(hot->content.at(1).replyCount, std::optional<qint64>(2));
    }

    // One session carries all the steps, so they build on each other: the second like undoes the
    // first, and the reply goes to the post created just before it.
    void repliesLikesAndNewItems()
    {
        const QString token = m_session.signIn("buyer");
        QVERIFY(!token.isEmpty());
        // No token is passed: replies can be read signed out, while the writes below all send the
        // buyer's.
        SandboxAnswer answer =
            m_session.call("GET", u"/api/product-board/posts/7003/replies?page=1&size=20&sort=latest"_qs);
        QCOMPARE(answer.status, 200);
        const auto replies = porlu::api::PageProductBoardReplyResponse::fromJson(answer.json());
        QVERIFY(replies);
        QCOMPARE(replies->content.size(), 2);
        // A like, then a second one that takes it back.
        answer = m_session.call("POST", u"/api/product-board/posts/7002/like"_qs, {}, token);
        QCOMPARE(answer.status, 200);
        // The post starts without likes, so the first call takes the count from 0 to 1 and the
        // second, the very same request, from 1 back to 0.
        QVERIFY(answer.json()["likeCount"] == Json(1));
        QVERIFY(answer.json()["viewerLiked"] == Json(true));
        answer = m_session.call("POST", u"/api/product-board/posts/7002/like"_qs, {}, token);
        QVERIFY(answer.json()["likeCount"] == Json(0));
        answer = m_session.call("POST", u"/api/product-board/replies/7101/like"_qs, {}, token);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json()["likeCount"] == Json(1));
        // A new post comes first after the pinned note; a reply raises the count.
        answer = m_session.call("POST", u"/api/products/5001/board/posts"_qs, R"({"body":"  新的問題  "})", token);
        QCOMPARE(answer.status, 200);
        // The sandbox chooses the id, so it is taken from the answer and used to find the post in
        // the list and to address the reply.
        const qint64 created = answer.json()["id"].get<qint64>();
        // The body was sent with two spaces on either side; the answer must hold the text without
        // them.
        QVERIFY(answer.json()["body"] == Json("新的問題"));
        // The buyer account posts as a plain user on this product, not as a purchased buyer.
        QVERIFY(answer.json()["authorBadge"] == Json("USER"));
        const auto page = posts(u"page=1&size=5&sort=latest"_qs);
        QCOMPARE(page->content.at(1).id, std::optional<qint64>(created));
        answer = m_session.call("POST", u"/api/product-board/posts/%1/replies"_qs.arg(created),
                                R"({"body":"自己補充"})", token);
        QCOMPARE(answer.status, 200);
        // The page is fetched again because the count has to come from the list, not from the
        // answer to the reply: a new post has 0 replies, and one reply makes it 1.
        QCOMPARE(posts(u"page=1&size=5&sort=latest"_qs)->content.at(1).replyCount, std::optional<qint64>(1));
        answer = m_session.call("POST", u"/api/product-board/posts/7004/report"_qs,
                                R"({"reason":"OTHER","description":""})", token);
        // An empty description is accepted, even with the reason OTHER.
        QCOMPARE(answer.status, 200);
        const auto report = porlu::api::ProductBoardReport::fromJson(answer.json());
        QVERIFY(report);
        QCOMPARE(report->targetId, 7004);
        answer = m_session.call("POST", u"/api/product-board/replies/7101/report"_qs,
                                R"({"reason":"SPAM","description":"ads"})", token);
        QCOMPARE(answer.status, 200);
        // Posts and replies are reported through separate routes but answer with the same kind of
        // record; the target type tells them apart.
        QVERIFY(answer.json()["targetType"] == Json("REPLY"));
    }

    void refusals_data()
    {
        // The values of a row are streamed in the order of these columns and must have exactly
        // these types, or Qt Test stops the run.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The body of this row is a good one, so the missing sign-in is the sole reason for the
        // 401.
        QTest::newRow("post signed out") << false << QByteArray("POST") << u"/api/products/5001/board/posts"_qs
                                         << QByteArray(R"({"body":"x"})") << 401;
        QTest::newRow("like signed out") << false << QByteArray("POST") << u"/api/product-board/posts/7001/like"_qs
                                         << QByteArray() << 401;
        // Signed in, as are the rows after it, so that the answer judges the request itself and is
        // not a 401. Three spaces count as an empty body.
        QTest::newRow("blank post") << true << QByteArray("POST") << u"/api/products/5001/board/posts"_qs
                                    << QByteArray(R"({"body":"   "})") << 400;
        // No post has the id 1, and the body is valid, which leaves the missing post as the cause
        // of the 404.
        QTest::newRow("reply to no post") << true << QByteArray("POST") << u"/api/product-board/posts/1/replies"_qs
                                          << QByteArray(R"({"body":"x"})") << 404;
        // This body is well-formed JSON with an unknown reason, the next one cannot be parsed at
        // all; both end in 400.
        QTest::newRow("unknown reason") << true << QByteArray("POST") << u"/api/product-board/posts/7001/report"_qs
                                        << QByteArray(R"({"reason":"DROP TABLE","description":""})") << 400;
        QTest::newRow("not JSON") << true << QByteArray("POST") << u"/api/product-board/posts/7001/report"_qs
                                  << QByteArray("{oops") << 400;
    }
    void refusals()
    {
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // A signed-out row sends an empty token, which the sandbox has to answer with 401.
        const QString token = signedIn ? m_session.signIn("buyer") : QString();
        QCOMPARE(m_session.call(method, path, body, token).status, status);
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its generated moc code included after the
// class, as below; without it the program does not link.
QTEST_MAIN(SandboxBoardTest)
#include "tst_sandbox_board.moc"
