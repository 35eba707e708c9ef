// The sandbox's admin stores: the search's paging from 1 and its status filter, a store disabled and enabled
// again, an update, a store created for a member and deleted, and the buyer refused; its delivery riders: the
// search's paging and status flags, a rider switched off, edited and revoked; the pickup-store directory paged
// by page and size and whole without them, and its synchronisation answers.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Does not look at the status, so search() and riders() compare it first and parse the body only
// when it is the expected one.
Json storesAnswerJson(const SandboxAnswer &answer)
{
    return porlu::api::parseJson(answer.body);
}

} // namespace

// Each test function gets a newly started session with the administrator signed in, and works on
// the seeded stores, riders and pickup stores. Tests mostly take a full list first and then
// compare smaller pages, filters and counts with it, so they depend on the order and number of
// records staying stable between two requests of one test.
class SandboxAdminStoresLogisticsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The administrator's sign-in for the running session, sent by both search helpers; init()
    // replaces it for each test.
    QString m_admin;

    // Returns the parsed page when the status is the expected one, otherwise a null Json. The
    // mismatch is logged with qWarning because QCOMPARE and QVERIFY leave a function with a bare
    // return, which a function returning a value cannot use.
    Json search(const Json &body, int expected = 200)
    {
        const SandboxAnswer answer =
            m_session.call("POST", u"/api/admin/stores/search"_qs, QByteArray::fromStdString(body.dump()), m_admin);
        if (answer.status != expected)
            qWarning("search answered %d", answer.status);
        return answer.status == expected ? storesAnswerJson(answer) : Json();
    }

private Q_SLOTS:
    void init()
    {
        // A failure here makes Qt Test skip the test function, and the text filled in by start()
        // says why.
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    // Runs after each test function, also after a failed one, so the next init() starts from a
    // stopped session.
    void cleanup() { m_session.stop(); }

    void theSearchPagesFromOne()
    {
        // Size 50 is meant to hold all stores at once. The check that content is as long as
        // totalElements confirms it, and the list then serves as the reference order for the small
        // pages.
        const Json all = search(Json{{"page", 1}, {"size", 50}});
        const qint64 total = all["totalElements"].get<qint64>();
        QVERIFY(total >= 2);
        QCOMPARE(qint64(all["content"].size()), total);
        for (const Json &store : all["content"]) {
            QVERIFY(store["id"].is_number_integer());
            // The search must answer with the administrator's form of a store, which has no
            // sellerId field.
            QVERIFY(!store.contains("sellerId"));
            // The full store record, as a real server answers it.
            QVERIFY(store["createdAt"].is_string());
            QVERIFY(store["email"].is_string());
        }
        // With size 1, page n must hold entry n - 1 of the full list: page 1 gives entry 0 and
        // page 2 gives entry 1. Counting from zero would return entry 1 for page 1 and fail the id
        // comparison.
        const Json first = search(Json{{"page", 1}, {"size", 1}});
        const Json second = search(Json{{"page", 2}, {"size", 1}});
        QCOMPARE(qint64(first["content"].size()), 1);
        QCOMPARE(qint64(second["content"].size()), 1);
        QVERIFY(first["content"][0]["id"] == all["content"][0]["id"]);
        QVERIFY(second["content"][0]["id"] == all["content"][1]["id"]);
        // The answer repeats the requested page number in the same 1-based count, so 2 and not 1.
        QCOMPARE(second["number"].get<qint64>(), 2);
        // A page given as text is refused with 400 and not replaced by a default.
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/search"_qs, R"({"page":"one"})", m_admin).status, 400);
    }

    void aDisabledStoreShowsDisabledAndEnablesAgain()
    {
        const Json all = search(Json{{"page", 1}, {"size", 50}});
        // The id comes from the list, so the test does not depend on a particular seeded store.
        const qint64 id = all["content"][0]["id"].get<qint64>();
        const QString path = u"/api/admin/stores/%1/disable"_qs.arg(id);
        const SandboxAnswer disabled = m_session.call("POST", path, {}, m_admin);
        QCOMPARE(disabled.status, 200);
        QVERIFY(storesAnswerJson(disabled)["isActive"] == Json(false));
        const Json off = search(Json{{"page", 1}, {"size", 50}, {"isActive", false}});
        // Exactly one inactive store also means that the seed has none switched off; a seeded
        // inactive store would break this count and the 0 after enabling.
        QCOMPARE(off["totalElements"].get<qint64>(), 1);
        QCOMPARE(off["content"][0]["id"].get<qint64>(), id);
        const Json on = search(Json{{"page", 1}, {"size", 50}, {"isActive", true}});
        // The active and inactive lists together must make up the full one: of 3 stores, 1 is off
        // and 2 are on.
        QCOMPARE(on["totalElements"].get<qint64>(), all["totalElements"].get<qint64>() - 1);
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/%1/enable"_qs.arg(id), {}, m_admin).status, 200);
        QCOMPARE(search(Json{{"page", 1}, {"size", 50}, {"isActive", false}})["totalElements"].get<qint64>(), 0);
        // An id without a store is answered 404, so enabling does not silently succeed.
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/999999/enable"_qs, {}, m_admin).status, 404);
    }

    void anUpdateChangesTheStoresTexts()
    {
        const qint64 id = search(Json{{"page", 1}, {"size", 1}})["content"][0]["id"].get<qint64>();
        // The empty businessHours is deliberate: an empty text has to be stored as a value and
        // returned as "", not taken for a field left out.
        const SandboxAnswer answer = m_session.call(
            "POST", u"/api/admin/stores/%1/update"_qs.arg(id),
            R"({"name":"Renamed","businessHours":"","isActive":true,"supportedShippingCompanies":[]})", m_admin);
        QCOMPARE(answer.status, 200);
        const Json store = storesAnswerJson(answer);
        QVERIFY(store["name"] == Json("Renamed"));
        QVERIFY(store["businessHours"] == Json(""));
        // A name that is a number is refused with 400 and not converted to text.
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/%1/update"_qs.arg(id), R"({"name":12})", m_admin).status,
                 400);
    }

    void aStoreCreatedForAMemberIsListedAndDeleted()
    {
        // Counts are compared with this starting value, so the test keeps working when stores are
        // added to the seed, up to the page size of 50.
        const qint64 before = search(Json{{"page", 1}, {"size", 50}})["totalElements"].get<qint64>();
        // The buyer of the seed has no store.
        const Json create{{"ownerUserId", 1001},
                          {"store", {{"name", "Admin's corner"}, {"email", "a@b"}, {"businessHours", ""}}},
                          {"isActive", false}};
        const SandboxAnswer answer =
            m_session.call("POST", u"/api/admin/stores"_qs, QByteArray::fromStdString(create.dump()), m_admin);
        QCOMPARE(answer.status, 200);
        const qint64 id = storesAnswerJson(answer)["id"].get<qint64>();
        // The store was created with isActive false and still counts here, because a search
        // without the isActive filter returns both kinds.
        QCOMPARE(search(Json{{"page", 1}, {"size", 50}})["totalElements"].get<qint64>(), before + 1);
        // Sending the same body again while the member's store exists is a conflict, so no second
        // store appears.
        QCOMPARE(
            m_session.call("POST", u"/api/admin/stores"_qs, QByteArray::fromStdString(create.dump()), m_admin).status,
            409);
        // A deletion answers 204, which has no body; there is nothing to parse, and the search
        // below confirms the result.
        QCOMPARE(m_session.call("DELETE", u"/api/admin/stores/%1"_qs.arg(id), {}, m_admin).status, 204);
        QCOMPARE(search(Json{{"page", 1}, {"size", 50}})["totalElements"].get<qint64>(), before);
        // Repeating the deletion gives 404, so the first one really removed the record.
        QCOMPARE(m_session.call("DELETE", u"/api/admin/stores/%1"_qs.arg(id), {}, m_admin).status, 404);
        // These two requests separate the error cases: owner 0 with an empty store is a malformed
        // request (400), while a well-formed request for a member who does not exist is answered
        // 404.
        QCOMPARE(m_session.call("POST", u"/api/admin/stores"_qs, R"({"ownerUserId":0,"store":{}})", m_admin).status,
                 400);
        QCOMPARE(
            m_session.call("POST", u"/api/admin/stores"_qs, R"({"ownerUserId":424242,"store":{"name":"x"}})", m_admin)
                .status,
            404);
    }

    // The rider search takes its paging in the query and its filters in the JSON body, unlike the
    // store search, which takes both in the body. Although it stands among the slots, Qt Test does
    // not run it as a test, because it has parameters and returns a value. It handles an
    // unexpected status as search() does.
    Json riders(const QString &query, const Json &body = Json::object(), int expected = 200)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/delivery/deliveryers/search?"_qs + query,
                                                    QByteArray::fromStdString(body.dump()), m_admin);
        if (answer.status != expected)
            qWarning("rider search answered %d", answer.status);
        return answer.status == expected ? storesAnswerJson(answer) : Json();
    }

    void theRiderSearchPagesAndFilters()
    {
        const Json all = riders(u"page=1&size=50"_qs);
        const qint64 total = all["totalElements"].get<qint64>();
        QVERIFY(total >= 4);
        // All riders must fit on the one page, since its order is used below to check page 2.
        QCOMPARE(qint64(all["content"].size()), total);
        for (const Json &rider : all["content"]) {
            QVERIFY(rider["userId"].is_number_integer());
            // Rider entries must not carry a "kind" field.
            QVERIFY(!rider.contains("kind"));
        }
        const Json second = riders(u"page=2&size=1"_qs);
        QCOMPARE(qint64(second["content"].size()), 1);
        // Page 2 with one rider per page is the second rider of the full list, as in the store
        // search.
        QVERIFY(second["content"][0]["userId"] == all["content"][1]["userId"]);
        const Json off = riders(u"page=1&size=50"_qs, Json{{"enabled", false}});
        // An empty result would let the loop pass without checking a single rider; the same guard
        // stands before the delivering riders.
        QVERIFY(!off["content"].empty());
        for (const Json &rider : off["content"])
            QVERIFY(rider["enabled"] == Json(false));
        const Json delivering = riders(u"page=1&size=50"_qs, Json{{"enabled", true}, {"isDelivering", true}});
        QVERIFY(!delivering["content"].empty());
        // A rider listed as delivering must name the order concerned, and the id is a text, unlike
        // the numeric userId.
        for (const Json &rider : delivering["content"])
            QVERIFY(rider["deliveringOrderId"].is_string());
        riders(u"size=10"_qs, Json::object(), 400);
        riders(u"page=1&size=10"_qs, Json{{"enabled", "yes"}}, 400);
    }

    void aRiderSwitchedOffEditedAndRevoked()
    {
        // The new state is given in the query and the request has no body.
        const QString status = u"/api/admin/delivery/deliveryers/1003/status?enabled=false"_qs;
        const SandboxAnswer off = m_session.call("POST", status, {}, m_admin);
        QCOMPARE(off.status, 200);
        QVERIFY(storesAnswerJson(off)["enabled"] == Json(false));
        // Collected over the whole list, since the switched-off rider may stand at any position
        // among those already disabled.
        bool listedOff = false;
        const Json offList = riders(u"page=1&size=50"_qs, Json{{"enabled", false}});
        for (const Json &rider : offList["content"])
            listedOff = listedOff || rider["userId"] == Json(1003);
        QVERIFY(listedOff);
        // Only a readable flag is accepted: "maybe" gives 400 and is not taken as false.
        QCOMPARE(
            m_session.call("POST", u"/api/admin/delivery/deliveryers/1003/status?enabled=maybe"_qs, {}, m_admin).status,
            400);

        // The edit sends enabled true, which also asks to undo the switch-off above, and a list of
        // two areas that must come back in the same order.
        const SandboxAnswer edited =
            m_session.call("PUT", u"/api/admin/delivery/deliveryers/1003"_qs,
                           R"({"displayName":"Kai","deliveryAreas":["台北市","新北市"],"enabled":true})", m_admin);
        QCOMPARE(edited.status, 200);
        QVERIFY(storesAnswerJson(edited)["deliveryAreas"] == Json::array({"台北市", "新北市"}));
        // deliveryAreas has to be a list; a single text is refused.
        QCOMPARE(m_session.call("PUT", u"/api/admin/delivery/deliveryers/1003"_qs, R"({"deliveryAreas":"x"})", m_admin)
                     .status,
                 400);

        // Counted just before the deletion, and without a filter, so the earlier switching and
        // editing of rider 1003 does not affect the difference of one.
        const qint64 before = riders(u"page=1&size=50"_qs)["totalElements"].get<qint64>();
        QCOMPARE(m_session.call("DELETE", u"/api/admin/delivery/deliveryers/2103"_qs, {}, m_admin).status, 200);
        QCOMPARE(riders(u"page=1&size=50"_qs)["totalElements"].get<qint64>(), before - 1);
        // The rider is gone from the directory, so revoking again finds nothing.
        QCOMPARE(m_session.call("DELETE", u"/api/admin/delivery/deliveryers/2103"_qs, {}, m_admin).status, 404);
    }

    void thePickupDirectoryPagesWhenAsked()
    {
        // Gives the parsed directory page, or a null Json for a status other than 200. It captures
        // this to reach m_session and m_admin.
        const auto pickup = [this](const Json &body) {
            const SandboxAnswer answer = m_session.call("POST", u"/api/pickup-stores/search"_qs,
                                                        QByteArray::fromStdString(body.dump()), m_admin);
            return answer.status == 200 ? storesAnswerJson(answer) : Json();
        };
        // Without page and size the answer holds all matching stores, and it becomes the reference
        // for the pages below.
        const Json whole = pickup(Json{{"storeType", "SEVEN_ELEVEN"}});
        const qint64 total = whole["totalElements"].get<qint64>();
        QVERIFY(total >= 2);
        QCOMPARE(qint64(whole["content"].size()), total);
        const Json first = pickup(Json{{"storeType", "SEVEN_ELEVEN"}, {"page", 1}, {"size", 1}});
        const Json second = pickup(Json{{"storeType", "SEVEN_ELEVEN"}, {"page", 2}, {"size", 1}});
        QCOMPARE(first["totalElements"].get<qint64>(), total);
        QCOMPARE(qint64(first["content"].size()), 1);
        QCOMPARE(qint64(second["content"].size()), 1);
        // Whole entries are compared and not just ids, so paging must not change the content of a
        // store either.
        QVERIFY(first["content"][0] == whole["content"][0]);
        QVERIFY(second["content"][0] == whole["content"][1]);
        QCOMPARE(second["number"].get<qint64>(), 2);
        // At one store per page there are as many pages as stores: 4 stores make 4 pages.
        QCOMPARE(first["totalPages"].get<qint64>(), total);
        QCOMPARE(m_session.call("POST", u"/api/pickup-stores/search"_qs, R"({"page":"two"})", m_admin).status, 400);
    }

    void theSyncAnswersComeFromTheDirectory()
    {
        const SandboxAnswer all = m_session.call("POST", u"/api/pickup-stores/sync/seven-eleven"_qs, {}, m_admin);
        QCOMPARE(all.status, 200);
        const Json allJson = storesAnswerJson(all);
        QVERIFY(allJson["success"] == Json(true));
        QVERIFY(allJson["message"].is_string());
        // The city is the percent-encoded UTF-8 form of 台北市, the name expected at the start of the
        // answer.
        const SandboxAnswer city = m_session.call(
            "POST", u"/api/pickup-stores/sync/seven-eleven/city?city=%E5%8F%B0%E5%8C%97%E5%B8%82"_qs, {}, m_admin);
        QCOMPARE(city.status, 200);
        // This answer is plain text and not JSON as for the full synchronisation, so the body is
        // compared directly and not parsed.
        QVERIFY(QString::fromUtf8(city.body).startsWith(u"台北市 同步完成"_qs));
        // The city request needs its city parameter; leaving it out is an error and does not fall
        // back to all cities.
        QCOMPARE(m_session.call("POST", u"/api/pickup-stores/sync/seven-eleven/city"_qs, {}, m_admin).status, 400);
        const SandboxAnswer check =
            m_session.call("POST", u"/api/pickup-stores/check-sync?storeType=SEVEN_ELEVEN"_qs, {}, m_admin);
        QCOMPARE(check.status, 200);
        const Json checkJson = storesAnswerJson(check);
        QVERIFY(checkJson["needsSync"] == Json(false));
        // The two totals must match, in line with needsSync being false; the lower bound of 2
        // below rules out two equal zeros.
        QVERIFY(checkJson["databaseTotalCount"] == checkJson["sourceTotalCount"]);
        QVERIFY(checkJson["databaseTotalCount"].get<qint64>() >= 2);
        QCOMPARE(m_session.call("POST", u"/api/pickup-stores/check-sync"_qs, {}, m_admin).status, 400);
    }

    void theBuyerIsRefused()
    {
        // The buyer is properly signed in, and the token is checked to be non-empty, so the 403
        // answers below concern a known account without the rights and not a missing sign-in.
        const QString buyer = m_session.signIn("buyer");
        QVERIFY(!buyer.isEmpty());
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/search"_qs, "{}", buyer).status, 403);
        QCOMPARE(m_session.call("POST", u"/api/admin/stores/1002/disable"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("DELETE", u"/api/admin/stores/1002"_qs, {}, buyer).status, 403);
        QCOMPARE(
            m_session.call("POST", u"/api/admin/delivery/deliveryers/search?page=1&size=10"_qs, "{}", buyer).status,
            403);
        QCOMPARE(
            m_session.call("POST", u"/api/admin/delivery/deliveryers/1003/status?enabled=false"_qs, {}, buyer).status,
            403);
        // The synchronisation requests need an administrator too, although their path has no
        // /admin/ part.
        QCOMPARE(m_session.call("POST", u"/api/pickup-stores/sync/seven-eleven"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("POST", u"/api/pickup-stores/check-sync?storeType=SEVEN_ELEVEN"_qs, {}, buyer).status,
                 403);
    }
};

// Supplies main() for this test program; the moc output included next holds the meta-object code
// for the class above, through which Qt Test finds the slots.
QTEST_MAIN(SandboxAdminStoresLogisticsTest)
#include "tst_sandbox_admin_stores_logistics.moc"
