// The group monitor's state without its widgets, against the fake marketplace server over loopback: the list
// sorted and filtered, the routing diagnosis, a group opened with its detail, failed loads told in words, a newer
// selection or detail load dropping an older answer, a group closed when the list no longer has it, and the AI
// reply preview and simulation, the settings saved and the AI switch, each sent, answered, refused and failed.
#include "api_barrier.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/community/tg_group_monitor_state.h"

#include "porlu/api/api/telegram_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::GroupSettingsResult;
using porlu::features::admin::TGGroupMonitorState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// The list path is also the stem of the detail, simulation and edit paths built below, so a change
// here moves all of them together.
const QByteArray kGroupMonitorStateGroupsPath = "/admin/telegram-monitor/groups";
const QByteArray kGroupMonitorStateRoutingPath = "/admin/telegram-monitor/routing-status";
// In UTC, so the ISO texts put into the replies carry their zone and read back as the same instant
// on any machine. The state gets the same moment as its clock.
const QDateTime kGroupMonitorStateNow = QDateTime(QDate(2026, 12, 18), QTime(12, 0, 0), Qt::UTC);

QByteArray groupMonitorStateDetailPath(qint64 id)
{
    return kGroupMonitorStateGroupsPath + "/" + QByteArray::number(id) + "/detail";
}

// lastAgo is the age of the last message in seconds, and a smaller one sorts higher. name and type
// go into the JSON as they are, so they must not contain quotes or backslashes. The text ends with
// the closing brace, which the save test cuts off to add fields.
QByteArray groupMonitorStateGroup(qint64 id, const QByteArray &name, const QByteArray &type, qint64 lastAgo)
{
    return "{\"groupId\":" + QByteArray::number(id) + ",\"groupName\":\"" + name + "\",\"groupType\":\"" + type
           + "\",\"groupPurpose\":\"GENERAL\",\"firstSeenAt\":\""
           + kGroupMonitorStateNow.addDays(-5).toString(Qt::ISODate).toUtf8() + "\",\"lastMessageAt\":\""
           + kGroupMonitorStateNow.addSecs(-lastAgo).toString(Qt::ISODate).toUtf8()
           + "\",\"aiChatEnabled\":false,\"moderationEnabled\":false,\"raidMode\":\"OFF\",\"raidActive\":false,"
             "\"aiManualPromptEnabled\":false,\"bufferedMessageCount\":1}";
}

// Listed by id on purpose, not by activity: with ages of 7200, 30 and 900 s the sorted order must
// be 202, 203, 201. A state that kept the server's order would fail.
QByteArray groupMonitorStateGroups()
{
    return "[" + groupMonitorStateGroup(201, "Night chat", "group", 7200) + ","
           + groupMonitorStateGroup(202, "Market CHAT", "supergroup", 30) + ","
           + groupMonitorStateGroup(203, "Sellers", "supergroup", 900) + "]";
}

// A detail whose figures tell which group and which load it came from.
QByteArray groupMonitorStateDetail(qint64 id, int perMinute, const QByteArray &messageType = "photo")
{
    // perMinute is the mark by which a test recognises the load an answer came from, and
    // messageType changes which types the state can offer. The other figures stay the same.
    return "{\"activity\":{\"groupId\":" + QByteArray::number(id)
           + ",\"messagesPerMinute\":" + QByteArray::number(perMinute)
           + ",\"messagesPerHour\":42,\"recentActiveUsers\":2},"
             "\"activeUsers\":[{\"userId\":500,\"messageCount\":3},{\"userId\":501,\"messageCount\":1}],"
             "\"messages\":[{\"groupId\":"
           + QByteArray::number(id) + ",\"userId\":500,\"telegramMessageId\":9000,\"messageType\":\"" + messageType
           + "\",\"messageText\":\"hello\",\"sentAt\":\"" + kGroupMonitorStateNow.toString(Qt::ISODate).toUtf8()
           + "\"}]}";
}

QList<qint64> groupMonitorStateIds(const QList<api::MonitoredGroupDTO> &groups)
{
    QList<qint64> ids;
    for (const auto &group : groups)
        ids.append(group.groupId);
    return ids;
}

// The preview and the simulation both post here. Only the previewOnly field in the body tells them
// apart, so tests that use both must replace the reply in between.
QByteArray groupMonitorStateSimulatePath(qint64 id)
{
    return kGroupMonitorStateGroupsPath + "/" + QByteArray::number(id) + "/ai-simulate";
}

QByteArray groupMonitorStatePreview(qint64 id, int context)
{
    QByteArray messages;
    for (int i = 0; i < context; ++i)
        messages += (i ? ",\"" : "\"") + QByteArray("line ") + QByteArray::number(i + 1) + "\"";
    return "{\"groupId\":" + QByteArray::number(id)
           + ",\"manualPromptEnabled\":false,\"systemPrompt\":\"sys\",\"goal\":\"goal\",\"contextMessages\":["
           + messages + "],\"finalUserPrompt\":\"final prompt\"}";
}

// Counts POSTs only, since the same server also records the GETs for lists and details.
int groupMonitorStatePosts(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    int count = 0;
    for (const auto &request : server.requests())
        count += request.method == "POST" && request.path == path ? 1 : 0;
    return count;
}

// Each match overwrites the one before, so the newest body remains. If nothing was posted to the
// path, the result is a null Json.
Json groupMonitorStateLastBody(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    Json body;
    for (const auto &request : server.requests()) {
        if (request.method == "POST" && request.path == path)
            body = api::parseJson(request.body);
    }
    return body;
}

QByteArray groupMonitorStateEditPath(qint64 id)
{
    return kGroupMonitorStateGroupsPath + "/" + QByteArray::number(id) + "/edit";
}

} // namespace

class TGGroupMonitorStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // Each of these three is built from the one before it, so they are created in this order and
    // released in the reverse one. They are new for every test, while the server above lives as
    // long as the class.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::TelegramApi> m_api;
    std::unique_ptr<TGGroupMonitorState> m_state;

    // Requests come back in the order in which they were recorded, so last() is the newest one.
    // Posts are left out.
    QList<test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == "GET" && request.path == path)
                found.append(request);
        }
        return found;
    }
    // True means that the task ran to its end, not that the list arrived. A refused load also
    // gives true and leaves its text in groupsError().
    bool loadGroups() { return runTask(m_state->runLoadGroups()).ok(); }
    // Needs a loaded list. An id that is not in it yields the first group, so a test that cares
    // which group it got should check the id.
    const api::MonitoredGroupDTO &listed(qint64 id) const
    {
        for (const auto &group : m_state->groups()) {
            if (group.groupId == id)
                return group;
        }
        return m_state->groups().first();
    }
    // Loading also ends when the request fails, so a true result says nothing about success.
    // Callers look at the figures or the errors afterwards.
    bool detailSettled() const
    {
        return porlu::test::waitFor([this] { return !m_state->isLoadingDetail(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens once for all tests, and init() gives it fresh replies each time.
        QVERIFY(m_server.listen());
        // Some expected texts are English sentences, so the locale is fixed and the machine's own
        // language cannot change them.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Tests replace or hold replies, and several count requests, so both are emptied before
        // the defaults are set again.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", kGroupMonitorStateGroupsPath, groupMonitorStateGroups());
        m_server.onJson("GET", kGroupMonitorStateRoutingPath,
                        R"({"healthy":false,"telegramChannelId":"-100","problems":["TARGET_IS_PUBLIC"]})");
        // The messages per minute are the id less 200: group 203 answers 3 and group 202 answers
        // 2. The detail tests rely on these figures.
        for (qint64 id : {201, 202, 203})
            m_server.onJson("GET", groupMonitorStateDetailPath(id), groupMonitorStateDetail(id, int(id - 200)));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::TelegramApi>(*m_client);
        // The clock is handed in as a function. The update stamps can then be compared for
        // equality, not merely for being recent.
        m_state = std::make_unique<TGGroupMonitorState>(*m_api, [] { return kGroupMonitorStateNow; });
    }

    void cleanup()
    {
        // A test that stops early may leave a reply held. Without this release the state would
        // stay busy and the wait below would run out.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_state->isBusy());
        // The reverse of the order in init(): the state goes before the API object it was given,
        // and that one before its client.
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // The list comes sorted by activity and stamped; its filter never asks the server.
    void theListLoadsSortedAndFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<bool>("filtered");
        // All as the type and an empty search do not count as filtering, so the last column is
        // false although both setters are called.
        QTest::newRow("nothing") << QString() << u"All"_qs << QList<qint64>{202, 203, 201} << false;
        // The blanks are trimmed and case is ignored, so both "Night chat" and "Market CHAT"
        // match. They keep their activity order, 202 before 201.
        QTest::newRow("keyword in any case") << u" chat "_qs << u"All"_qs << QList<qint64>{202, 201} << true;
        QTest::newRow("an id") << u"203"_qs << u"All"_qs << QList<qint64>{203} << true;
        QTest::newRow("a type") << QString() << u"supergroup"_qs << QList<qint64>{202, 203} << true;
        QTest::newRow("type and keyword") << u"chat"_qs << u"supergroup"_qs << QList<qint64>{202} << true;
        // Nothing is left to show, yet the list is marked as filtered. A page can therefore tell
        // groups hidden by the filter from a list that is truly empty.
        QTest::newRow("hides all") << u"zzz"_qs << u"All"_qs << QList<qint64>{} << true;
    }
    void theListLoadsSortedAndFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(QList<qint64>, shown);
        QFETCH(bool, filtered);
        // Created before the load, because the first of the two signals is sent when loading
        // starts.
        QSignalSpy changes(m_state.get(), &TGGroupMonitorState::groupsChanged);
        QVERIFY(loadGroups());
        QCOMPARE(changes.size(), 2); // loading, then loaded
        QVERIFY(!m_state->isLoadingGroups());
        QVERIFY(!m_state->groupsError());
        QCOMPARE(m_state->groupsUpdatedAt(), std::optional(kGroupMonitorStateNow));
        QCOMPARE(groupMonitorStateIds(m_state->groups()), (QList<qint64>{202, 203, 201}));
        // The types come from the loaded groups, each once and with All in front, though
        // supergroup occurs twice.
        QCOMPARE(m_state->groupTypes(), (QStringList{u"All"_qs, u"group"_qs, u"supergroup"_qs}));
        m_state->setGroupType(type);
        m_state->setSearchText(search);
        QCOMPARE(groupMonitorStateIds(m_state->filteredGroups()), shown);
        QCOMPARE(m_state->isFiltered(), filtered);
        m_state->clearFilters();
        QCOMPARE(groupMonitorStateIds(m_state->filteredGroups()), (QList<qint64>{202, 203, 201}));
        QVERIFY(!m_state->isFiltered());
        QCOMPARE(requestsTo(kGroupMonitorStateGroupsPath).size(), 1);
    }

    void theRoutingDiagnosisLoads()
    {
        QVERIFY(runTask(m_state->runLoadRouting()).ok());
        QVERIFY(!m_state->isLoadingRouting());
        QVERIFY(!m_state->routingError());
        QVERIFY(m_state->routingStatus());
        // healthy is optional, so this checks that the server's false arrived and was not taken
        // for a missing value.
        QCOMPARE(m_state->routingStatus()->healthy, std::optional(false));
        QCOMPARE(m_state->routingStatus()->problems, QStringList{u"TARGET_IS_PUBLIC"_qs});
        QCOMPARE(m_state->routingUpdatedAt(), std::optional(kGroupMonitorStateNow));
    }

    // A failure is told in the page's words, never the server's body; the list keeps its last good groups.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("words");
        QTest::newRow("list, server error")
            << kGroupMonitorStateGroupsPath << 500 << u"Failed to load group list. Please try again later."_qs;
        // A 403 gets the same words as a 500 on this path. The status is not shown to the user.
        QTest::newRow("list, refused") << kGroupMonitorStateGroupsPath << 403
                                       << u"Failed to load group list. Please try again later."_qs;
        QTest::newRow("routing, server error")
            << kGroupMonitorStateRoutingPath << 500 << u"Routing 診斷載入失敗，請確認管理員權限或稍後重試。"_qs;
        QTest::newRow("detail, server error") << groupMonitorStateDetailPath(202) << 500 << u"活躍度資料載入失敗"_qs;
        QTest::newRow("detail, refused") << groupMonitorStateDetailPath(202) << 401 << u"活躍度資料載入失敗"_qs;
    }
    void aFailedLoadIsToldInWords()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, words);
        // A good load comes first, so that there is a list to keep when the next one fails and a
        // group to open for the detail rows.
        QVERIFY(loadGroups());
        // Replaces the good reply that init() set for this path. The exception text in the body is
        // there to be noticed if it ever reached the page.
        m_server.onJson("GET", path, R"({"message":"java.lang.IllegalStateException: down"})", status);
        std::optional<QString> told;
        if (path == kGroupMonitorStateGroupsPath) {
            // Still true although the server answers 500: the failure is kept in the state and not
            // raised through the task.
            QVERIFY(loadGroups());
            told = m_state->groupsError();
            QCOMPARE(m_state->groups().size(), 3);
        } else if (path == kGroupMonitorStateRoutingPath) {
            QVERIFY(runTask(m_state->runLoadRouting()).ok());
            told = m_state->routingError();
            // Routing was not loaded earlier in this test, so there is no older status that could
            // remain.
            QVERIFY(!m_state->routingStatus());
        } else {
            m_state->selectGroup(listed(202));
            QVERIFY(detailSettled());
            told = m_state->activityError();
            // One detail request fills three sections. When it fails, each section gets its own
            // sentence, while activityError() holds the one from the row.
            QCOMPARE(m_state->activeUsersError(), std::optional(u"活躍用戶資料載入失敗"_qs));
            QCOMPARE(m_state->messagesError(), std::optional(u"最近訊息資料載入失敗"_qs));
            QVERIFY(!m_state->activityStats());
            QVERIFY(m_state->messages().isEmpty());
        }
        QCOMPARE(told, std::optional(words));
        QVERIFY(!m_state->isBusy());
    }

    // Opening a group reads its detail with the limits; a new limit reads it again with that one.
    void aSelectedGroupLoadsItsDetail()
    {
        QVERIFY(loadGroups());
        // groupOpened marks an opening by the user, not an arrival of data. The counts below
        // separate it from plain reloads.
        QSignalSpy opened(m_state.get(), &TGGroupMonitorState::groupOpened);
        m_state->selectGroup(listed(203));
        // Checked without waiting: the signal has been sent and loading has begun by the time
        // selectGroup returns.
        QCOMPARE(opened.size(), 1);
        QVERIFY(m_state->isOpen(203));
        QVERIFY(m_state->isLoadingDetail());
        QVERIFY(detailSettled());
        QVERIFY(m_state->activityStats());
        QCOMPARE(m_state->activityStats()->groupId, 203);
        // 203 less 200, so the figures belong to the group that was opened.
        QCOMPARE(m_state->activityStats()->messagesPerMinute, 3);
        QCOMPARE(m_state->activeUsers().size(), 2);
        QCOMPARE(m_state->messages().size(), 1);
        QCOMPARE(m_state->messageTypes(), (QStringList{u"All"_qs, u"photo"_qs}));
        QCOMPARE(m_state->messagesUpdatedAt(), std::optional(kGroupMonitorStateNow));
        // These are the limits in force before anyone changes them.
        QCOMPARE(requestsTo(groupMonitorStateDetailPath(203)).last().query,
                 QByteArray("userLimit=20&messageLimit=100"));

        // A type the next answer no longer has falls back to every type.
        m_state->setMessageTypeFilter(u"photo"_qs);
        // The new answer differs in two ways: 9 shows that it was really read, and its only
        // message is text, so the chosen photo type no longer exists.
        m_server.onJson("GET", groupMonitorStateDetailPath(203), groupMonitorStateDetail(203, 9, "text"));
        // Setting a limit starts the reload by itself; no separate call is needed.
        m_state->setMessageLimit(300);
        QVERIFY(detailSettled());
        QCOMPARE(m_state->activityStats()->messagesPerMinute, 9);
        QCOMPARE(m_state->messageTypeFilter(), u"All"_qs);
        // Changing one limit must keep the other, so the query below still carries the 300 set
        // before.
        m_state->setActiveUserLimit(50);
        QVERIFY(detailSettled());
        QCOMPARE(requestsTo(groupMonitorStateDetailPath(203)).last().query,
                 QByteArray("userLimit=50&messageLimit=300"));
        QCOMPARE(opened.size(), 1); // a reload is no new opening

        // Unlike a reload, reopening the group that is already open announces it again and also
        // reads its detail.
        m_state->reopenGroup();
        QCOMPARE(opened.size(), 2);
        QVERIFY(detailSettled());
        m_state->closeGroup();
        QVERIFY(!m_state->selectedGroup());
        QVERIFY(!m_state->isLoadingDetail());
    }

    // The older group's answer, or an older load of the same group, arrives after the newer and is dropped.
    void aNewerLoadDropsAnOlderAnswer_data()
    {
        QTest::addColumn<bool>("otherGroup");
        QTest::newRow("another group selected") << true;
        QTest::newRow("the same group reloaded") << false;
    }
    void aNewerLoadDropsAnOlderAnswer()
    {
        QFETCH(bool, otherGroup);
        QVERIFY(loadGroups());
        // 77 marks the answer that must not be shown. It is held back until the newer load has
        // finished.
        m_server.on("GET", groupMonitorStateDetailPath(201),
                    CannedReply{.body = groupMonitorStateDetail(201, 77), .held = true});
        m_state->selectGroup(listed(201));
        // Makes sure the older request has reached the server. Otherwise the newer one could take
        // the held reply, and the order under test would be lost.
        QVERIFY(m_server.waitForHeldReplies(1));
        if (otherGroup) {
            m_state->selectGroup(listed(202));
        } else {
            // The request that is already waiting keeps its held answer; only the reload gets this
            // one, with 1 as its figure.
            m_server.onJson("GET", groupMonitorStateDetailPath(201), groupMonitorStateDetail(201, 1));
            m_state->reloadDetail();
        }
        // The older answer is still held at this point, so loading must end with the newest load
        // and not wait for the one it replaced.
        QVERIFY(detailSettled());
        const qint64 newer = otherGroup ? 202 : 201;
        QCOMPARE(m_state->activityStats()->groupId, newer);
        QCOMPARE(m_state->activityStats()->messagesPerMinute, qint64(otherGroup ? 2 : 1));
        // Created only now, so the signals of the newer load are not counted and any that follow
        // come from the late answer.
        QSignalSpy changes(m_state.get(), &TGGroupMonitorState::changed);
        // Set up before the release, so that the late reply cannot pass by unnoticed.
        test::ApiReplies replies(*m_client);
        m_server.releaseHeldReplies();
        // Without this wait the next check would prove nothing: there would be no signal simply
        // because the answer had not arrived yet. The path is that of group 201 in both rows,
        // since it was the held one.
        QVERIFY(replies.waitFor(groupMonitorStateDetailPath(201)));
        QCOMPARE(changes.size(), 0);
        QVERIFY(m_state->isOpen(newer));
        QCOMPARE(m_state->activityStats()->messagesPerMinute, qint64(otherGroup ? 2 : 1));
    }

    // A list reload reads the open group's detail again, or closes a group it no longer has.
    void aListReloadFollowsTheOpenGroup_data()
    {
        QTest::addColumn<bool>("stillListed");
        QTest::newRow("still listed") << true;
        QTest::newRow("gone") << false;
    }
    void aListReloadFollowsTheOpenGroup()
    {
        QFETCH(bool, stillListed);
        QVERIFY(loadGroups());
        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        // The shorter list still has group 201, so the open group is closed because it is missing
        // and not because the list is empty.
        if (!stillListed)
            m_server.onJson("GET", kGroupMonitorStateGroupsPath,
                            "[" + groupMonitorStateGroup(201, "Night chat", "group", 7200) + "]");
        // Forgets the detail request made by opening the group, so the count below shows only what
        // the list reload caused.
        m_server.clearRequests();
        QVERIFY(loadGroups());
        QCOMPARE(m_state->isOpen(202), stillListed);
        QCOMPARE(requestsTo(groupMonitorStateDetailPath(202)).size(), stillListed ? 1 : 0);
        // Checked without waiting: once the list task has ended, no load that it set off may still
        // be running.
        QVERIFY(!m_state->isBusy());
    }

    // A second list load while one runs is not sent.
    void aListLoadRunsOnceAtATime()
    {
        // Holding the reply keeps the first load running for as long as the second call needs.
        m_server.on("GET", kGroupMonitorStateGroupsPath, CannedReply{.body = groupMonitorStateGroups(), .held = true});
        m_state->loadGroups();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoadingGroups());
        // This call is dropped and not put off: after the release there is still only one request,
        // and the list is complete from the first answer.
        m_state->loadGroups();
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_state->isLoadingGroups());
        QCOMPARE(requestsTo(kGroupMonitorStateGroupsPath).size(), 1);
        QCOMPARE(m_state->groups().size(), 3);
    }

    // The preview sends the trimmed trigger, its count and previewOnly; the simulation its own count without it.
    void thePreviewAndTheSimulationAnswer()
    {
        QVERIFY(loadGroups());
        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        const QByteArray path = groupMonitorStateSimulatePath(202);
        // The answer has a preview but no generated message, so the simulation result must remain
        // empty after it.
        m_server.onJson("POST", path, "{\"groupId\":202,\"promptPreview\":" + groupMonitorStatePreview(202, 3) + "}");
        // aiResultsChanged is expected twice for one run, at its start and at its end.
        QSignalSpy results(m_state.get(), &TGGroupMonitorState::aiResultsChanged);
        m_state->previewPrompt(u"  price?  "_qs, 3);
        QVERIFY(m_state->isLoadingPromptPreview());
        QTRY_VERIFY(!m_state->isLoadingPromptPreview());
        QCOMPARE(results.size(), 2);
        Json body = groupMonitorStateLastBody(m_server, path);
        // The blanks around the trigger are removed before sending, but the text itself keeps its
        // form.
        QCOMPARE(QString::fromStdString(body["triggerText"].get<std::string>()), u"price?"_qs);
        QCOMPARE(body["contextLimit"].get<int>(), 3);
        QCOMPARE(body["previewOnly"].get<bool>(), true);
        QVERIFY(m_state->promptPreview());
        QCOMPARE(m_state->promptPreview()->contextMessages.size(), 3);
        QVERIFY(!m_state->simulationResult());

        // Same path as before, so the reply is replaced. One context line instead of three shows
        // later whose preview is being held.
        m_server.onJson("POST", path,
                        "{\"groupId\":202,\"generatedMessage\":\"Hello!\",\"promptPreview\":"
                            + groupMonitorStatePreview(202, 1) + "}");
        // A trigger of blanks only is sent as null and not as an empty text.
        m_state->simulate(u"   "_qs, 10);
        QVERIFY(m_state->isSimulating());
        QTRY_VERIFY(!m_state->isSimulating());
        body = groupMonitorStateLastBody(m_server, path);
        QVERIFY(body["triggerText"].is_null());
        QCOMPARE(body["contextLimit"].get<int>(), 10);
        // Passes for a null as well as for a key that is missing: what matters is that a
        // simulation does not ask for a preview only.
        QVERIFY(body["previewOnly"].is_null());
        QVERIFY(m_state->simulationResult());
        QCOMPARE(m_state->simulationResult()->generatedMessage, std::optional(u"Hello!"_qs));
        // The preview is the one the simulation used.
        QCOMPARE(m_state->promptPreview()->contextMessages.size(), 1);

        // Opening the group again forgets both.
        m_state->reopenGroup();
        // Checked before the new detail has arrived, so the results are cleared by the reopening
        // itself.
        QVERIFY(!m_state->promptPreview());
        QVERIFY(!m_state->simulationResult());
        QVERIFY(detailSettled());
    }

    // Nothing is sent with no group open or while the same kind runs; a failure is told in words.
    void aPreviewOrSimulationRefusedOrFailed_data()
    {
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<QString>("words");
        QTest::newRow("preview") << false << u"載入 Prompt 預覽失敗"_qs;
        QTest::newRow("simulation") << true << u"模擬 AI 訊息失敗"_qs;
    }
    void aPreviewOrSimulationRefusedOrFailed()
    {
        QFETCH(bool, simulation);
        QFETCH(QString, words);
        const QByteArray path = groupMonitorStateSimulatePath(202);
        // One body serves both kinds, because the same rules are expected of them. running below
        // reads the flag that belongs to the kind chosen here.
        const auto run = [this, simulation] {
            if (simulation)
                m_state->simulate(u"hi"_qs, 5);
            else
                m_state->previewPrompt(u"hi"_qs, 5);
        };
        const auto running = [this, simulation] {
            return simulation ? m_state->isSimulating() : m_state->isLoadingPromptPreview();
        };
        QVERIFY(loadGroups());
        run(); // no group open
        QVERIFY(!running());
        // A count of zero is only worth something once a request sent by mistake would have had
        // time to arrive, so the barrier is crossed before counting.
        QVERIFY(test::crossApiBarrier(m_server, *m_client));
        QCOMPARE(groupMonitorStatePosts(m_server, path), 0);

        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        // Held, so the second call surely meets a running one, and failing, so the same exchange
        // also tests the error text.
        m_server.on(
            "POST", path,
            CannedReply{.status = 500, .body = R"({"message":"NullPointerException at line 3"})", .held = true});
        run();
        QVERIFY(m_server.waitForHeldReplies(1));
        run(); // one already runs
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!running());
        // One post for two calls: the second was ignored and not queued behind the first.
        QCOMPARE(groupMonitorStatePosts(m_server, path), 1);
        // The exception named in the server's body does not appear; the text is fixed for each
        // kind.
        QCOMPARE(simulation ? m_state->simulationError() : m_state->promptPreviewError(), std::optional(words));
        // A failed run leaves neither result set, so nothing half finished can be shown beside the
        // error.
        QVERIFY(!m_state->promptPreview());
        QVERIFY(!m_state->simulationResult());
    }

    // An answer for a group closed meanwhile is dropped.
    void aSimulationForAClosedGroupIsDropped()
    {
        QVERIFY(loadGroups());
        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        const QByteArray path = groupMonitorStateSimulatePath(202);
        // A successful answer on purpose. If it were kept, its message would show up as the result
        // of a group that is no longer open.
        m_server.on("POST", path, CannedReply{.body = "{\"groupId\":202,\"generatedMessage\":\"late\"}", .held = true});
        m_state->simulate(QString(), 5);
        // The group may be closed only after the request is on its way; closing it earlier would
        // test a refusal instead.
        QVERIFY(m_server.waitForHeldReplies(1));
        m_state->closeGroup();
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_state->isSimulating());
        QVERIFY(!m_state->simulationResult());
        // A dropped answer is not a failure either, so no error may appear for a group the user
        // has left.
        QVERIFY(!m_state->simulationError());
    }

    // A save sends the request for the open group; the group the server returns replaces its list entry.
    void aSettingsChangeIsSaved_data()
    {
        QTest::addColumn<bool>("aiSwitch");
        QTest::newRow("the reply settings") << false;
        QTest::newRow("the AI switch") << true;
    }
    void aSettingsChangeIsSaved()
    {
        QFETCH(bool, aiSwitch);
        QVERIFY(loadGroups());
        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        const QByteArray path = groupMonitorStateEditPath(202);
        QByteArray saved = groupMonitorStateGroup(202, "Market CHAT", "supergroup", 30);
        // Cuts off the closing brace so that more fields can be added. aiChatEnabled then occurs
        // twice, first false and then true, and the later value is the one read, as the check of
        // the result shows.
        saved.chop(1);
        m_server.onJson("POST", path, saved + R"(,"aiChatEnabled":true,"replyMode":"ACTIVE"})");
        QSignalSpy changes(m_state.get(), &TGGroupMonitorState::settingsChanged);
        // Only the reply mode is set. The body check below shows that the AI switch stays null in
        // such a request.
        api::GroupEditRequest request;
        request.replyMode = api::GroupEditRequestReplyModeEnum::fromWireText(u"ACTIVE"_qs);
        // The change starts with this call and not when it is awaited: the flag on the next line
        // is already set before runTask gets the task.
        auto change = aiSwitch ? m_state->setAiEnabled(true) : m_state->saveSettings(request);
        // Each kind of change has its own running flag, so a page can block just the control that
        // is in use.
        QVERIFY(aiSwitch ? m_state->isUpdatingAiEnabled() : m_state->isSavingSettings());
        const auto outcome = runTask(std::move(change));
        QVERIFY(outcome.ok());
        const GroupSettingsResult &result = *outcome.value;
        // ok() above only says that the task ended. Whether the server accepted the change is told
        // by kind, which can also be refused or failed.
        QCOMPARE(result.kind, GroupSettingsResult::Kind::saved);
        QCOMPARE(result.groupId, 202);
        QVERIFY(result.group && result.group->aiChatEnabled);
        // Once when the change starts and once when it ends.
        QCOMPARE(changes.size(), 2);
        QVERIFY(!m_state->isBusy());
        QVERIFY(!m_state->settingsError());
        const Json body = groupMonitorStateLastBody(m_server, path);
        if (aiSwitch) {
            QCOMPARE(body["aiChatEnabled"].get<bool>(), true);
            // The switch sends no reply mode, so flipping it cannot carry along settings that the
            // user has edited but not saved.
            QVERIFY(body["replyMode"].is_null());
        } else {
            QCOMPARE(QString::fromStdString(body["replyMode"].get<std::string>()), u"ACTIVE"_qs);
            QVERIFY(body["aiChatEnabled"].is_null());
        }
        // The new values must reach both the list entry and the open group. If just one were
        // replaced, the list and the detail would disagree.
        QVERIFY(listed(202).aiChatEnabled);
        QVERIFY(m_state->selectedGroup()->aiChatEnabled);
        QCOMPARE(m_state->selectedGroup()->replyMode->wireText(), u"ACTIVE"_qs);
    }

    // Nothing is sent with no group open or while the same change runs; a failure is told in words.
    void aSettingsChangeRefusedOrFailed_data()
    {
        QTest::addColumn<bool>("aiSwitch");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        // An empty object gives no reason, so the sentence stands alone, without a colon or a
        // blank after it.
        QTest::newRow("save, no reason") << false << QByteArray("{}") << u"儲存設定失敗"_qs;
        // Unlike the failed loads, a failed save does show the server's message, placed after the
        // page's own words and a colon.
        QTest::newRow("save, the server's reason")
            << false << QByteArray(R"({"message":"group is archived"})") << u"儲存設定失敗: group is archived"_qs;
        QTest::newRow("switch, no reason") << true << QByteArray("{}") << u"更新 AI 啟用狀態失敗"_qs;
    }
    void aSettingsChangeRefusedOrFailed()
    {
        QFETCH(bool, aiSwitch);
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        const QByteArray path = groupMonitorStateEditPath(202);
        // Makes and starts a new change on each call, so the test can have two of the same kind
        // under way.
        const auto change = [this, aiSwitch] {
            return aiSwitch ? m_state->setAiEnabled(true) : m_state->saveSettings(api::GroupEditRequest());
        };
        QVERIFY(loadGroups());
        // With no group open the task still ends normally. The refusal is a result and not an
        // error, and the caller has to look at kind.
        auto refused = runTask(change()); // no group open
        QVERIFY(refused.ok());
        QCOMPARE(refused.value->kind, GroupSettingsResult::Kind::refused);

        m_state->selectGroup(listed(202));
        QVERIFY(detailSettled());
        // Held, so the second change overlaps the first, and failing, so the first can then be
        // followed to its error.
        m_server.on("POST", path, CannedReply{.status = 500, .body = answer, .held = true});
        // Already running though nobody awaits it yet. It has to be kept, because its outcome is
        // read after the release.
        auto first = change();
        QVERIFY(m_server.waitForHeldReplies(1));
        // Comes back while the first is still held, so a refusal does not wait for the running
        // change.
        refused = runTask(change()); // one already runs
        QCOMPARE(refused.value->kind, GroupSettingsResult::Kind::refused);
        m_server.releaseHeldReplies();
        const auto failed = runTask(std::move(first));
        QVERIFY(failed.ok());
        QCOMPARE(failed.value->kind, GroupSettingsResult::Kind::failed);
        // The refused calls, one before the group was opened and one during the change, sent
        // nothing.
        QCOMPARE(groupMonitorStatePosts(m_server, path), 1);
        QCOMPARE(m_state->settingsError(), std::optional(words));
        // The list still shows the old value after the failure, so the switch on the page falls
        // back to what the server last reported.
        QVERIFY(!listed(202).aiChatEnabled);
        // Opening the group again forgets the failure.
        m_state->reopenGroup();
        // Checked at once, before the detail arrives: reopening clears the error, whatever the new
        // load brings.
        QVERIFY(!m_state->settingsError());
        QVERIFY(detailSettled());
    }
};

// The state has no widgets, so this main creates only the core application object and the test
// needs no display.
QTEST_GUILESS_MAIN(TGGroupMonitorStateTest)
#include "tst_tg_group_monitor_state.moc"
