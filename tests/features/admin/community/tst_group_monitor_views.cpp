// The group monitor's shared functions: the age and health texts around every boundary (future times
// included), the colour and label tables, the client filters of groups and messages, the draft integers and the
// body of a settings save.
#include "features/admin/community/group_monitor_views.h"
#include "features/admin/community/tg_group_monitor_page.h"

#include "porlu/api/json.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;

namespace {

// A fixed moment that the tests pass in as "now". The functions take the current time as an
// argument, so a boundary such as 59 against 60 seconds can be hit exactly, whatever the machine's
// clock says.
const QDateTime kGroupMonitorViewsNow(QDate(2026, 12, 18), QTime(12, 0, 0));

// Leaving out last keeps lastMessageAt unset, which is how the tests make a group that has had no
// messages. first defaults to ten days back, older than the other times used here, so a sort that
// wrongly preferred it would show.
api::MonitoredGroupDTO monitoredGroup(qint64 id, std::optional<QString> name, QString type,
                                      std::optional<QDateTime> last = std::nullopt, QDateTime first = kGroupMonitorViewsNow.addDays(-10))
{
    api::MonitoredGroupDTO group;
    group.groupId = id;
    group.groupName = std::move(name);
    group.groupType = std::move(type);
    group.firstSeenAt = api::WireDateTime::fromQDateTime(first);
    if (last)
        group.lastMessageAt = api::WireDateTime::fromQDateTime(*last);
    return group;
}

// Every message gets the same sentAt, so nothing in the filter tests can depend on time. user and
// text stay optional because the filters must also cope with a message that lacks either.
api::GroupMessageDTO groupMessage(std::optional<qint64> user, QString type, std::optional<QString> text)
{
    api::GroupMessageDTO message;
    message.userId = user;
    message.messageType = std::move(type);
    message.messageText = std::move(text);
    message.sentAt = api::WireDateTime::fromQDateTime(kGroupMonitorViewsNow);
    return message;
}

// Keeps the order of the groups, so one comparison checks both which groups are present and how
// they are ordered.
QList<qint64> groupMonitorViewsIdsOf(const QList<api::MonitoredGroupDTO> &groups)
{
    QList<qint64> ids;
    for (const auto &group : groups)
        ids.append(group.groupId);
    return ids;
}

} // namespace

// Holds no members, so the tests share nothing but the constant and the helpers above. A slot
// ending in _data feeds its rows to the slot of the same name, which runs once for each row.
class GroupMonitorViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of each change of unit. Units are cut off, not rounded: 3599 s is
    // 59 whole minutes, and 86340 s is 23 whole hours although it is one minute short of a day.
    void relativeTimeTextCountsWholeUnits_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << qint64(0) << u"0 秒前更新"_qs;
        QTest::newRow("59 s") << qint64(59) << u"59 秒前更新"_qs;
        QTest::newRow("60 s") << qint64(60) << u"1 分鐘前更新"_qs;
        QTest::newRow("59 min 59 s") << qint64(3599) << u"59 分鐘前更新"_qs;
        QTest::newRow("1 h") << qint64(3600) << u"1 小時前更新"_qs;
        QTest::newRow("23 h 59 min") << qint64(86340) << u"23 小時前更新"_qs;
        QTest::newRow("24 h") << qint64(86400) << u"1 天前更新"_qs;
        // The five extra seconds are dropped: 259205 s still reads as 3 days.
        QTest::newRow("3 days") << qint64(3 * 86400 + 5) << u"3 天前更新"_qs;
        // A time ahead of now is not clamped to zero. It stays in the seconds unit and shows its
        // minus sign.
        QTest::newRow("5 s ahead") << qint64(-5) << u"-5 秒前更新"_qs;
    }
    void relativeTimeTextCountsWholeUnits()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // Subtracting secondsAgo puts a negative row after now: -5 becomes five seconds ahead.
        QCOMPARE(relativeTimeText(kGroupMonitorViewsNow.addSecs(-secondsAgo), kGroupMonitorViewsNow), text);
    }
    void relativeTimeTextOfNothing() { QCOMPARE(relativeTimeText(std::nullopt, kGroupMonitorViewsNow), u"尚未更新"_qs); }

    // The first label lasts up to 659 s and ends at 660 s, so the whole eleventh minute still
    // counts as active. The second lasts up to 7199 s and ends at 7200 s. Moving either limit by a
    // second breaks a row here.
    void groupHealthLabelFollowsTheLastMessage_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("label");
        QTest::newRow("just now") << qint64(0) << u"活躍"_qs;
        QTest::newRow("10 min 59 s") << qint64(659) << u"活躍"_qs;
        QTest::newRow("11 min") << qint64(660) << u"一般"_qs;
        QTest::newRow("1 h 59 min") << qint64(7140) << u"一般"_qs;
        QTest::newRow("1 h 59 min 59 s") << qint64(7199) << u"一般"_qs;
        QTest::newRow("2 h") << qint64(7200) << u"沉寂"_qs;
        QTest::newRow("3 days") << qint64(3 * 86400) << u"沉寂"_qs;
        // A last message ten minutes ahead counts as active, so a server clock that runs ahead
        // does not make a group look quiet.
        QTest::newRow("in the future") << qint64(-600) << u"活躍"_qs;
    }
    void groupHealthLabelFollowsTheLastMessage()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, label);
        QCOMPARE(groupHealthLabel(monitoredGroup(1, u"g"_qs, u"group"_qs, kGroupMonitorViewsNow.addSecs(-secondsAgo)), kGroupMonitorViewsNow), label);
    }
    void aGroupWithoutMessagesIsUnknown()
    {
        // firstSeenAt is set on this group, yet the label is still Unknown: health looks at the
        // last message only, while the sorting further down does fall back to the first sighting.
        QCOMPARE(groupHealthLabel(monitoredGroup(1, u"g"_qs, u"group"_qs), kGroupMonitorViewsNow), u"Unknown"_qs);
        // The colour is found from the label's text, so a reworded label needs the same change in
        // the colour lookup. Unknown and the quiet label share grey on purpose of this table, and
        // only the text tells them apart.
        QCOMPARE(groupHealthColour(u"Unknown"_qs), MonitorColours::grey());
        QCOMPARE(groupHealthColour(u"沉寂"_qs), MonitorColours::grey());
        QCOMPARE(groupHealthColour(u"活躍"_qs), MonitorColours::green());
        QCOMPARE(groupHealthColour(u"一般"_qs), MonitorColours::orange());
    }

    // The type is matched without regard to case, as the TEXT and Image rows show. photo and image
    // share one colour, and so do video and an empty type, so an entry without a type still gets a
    // valid colour.
    void theColourAndLabelTables_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("text") << u"text"_qs << MonitorColours::blue();
        QTest::newRow("TEXT") << u"TEXT"_qs << MonitorColours::blue();
        QTest::newRow("photo") << u"photo"_qs << MonitorColours::purple();
        QTest::newRow("image") << u"Image"_qs << MonitorColours::purple();
        QTest::newRow("system") << u"system"_qs << MonitorColours::brown();
        QTest::newRow("video") << u"video"_qs << MonitorColours::teal();
        QTest::newRow("empty") << QString() << MonitorColours::teal();
    }
    void theColourAndLabelTables()
    {
        QFETCH(QString, type);
        QFETCH(QColor, colour);
        QCOMPARE(messageTypeColor(type), colour);
    }
    void theDescriptions()
    {
        QCOMPARE(personalityDescription(u"FRIENDLY"_qs), u"Friendly tone for social groups"_qs);
        QCOMPARE(personalityDescription(u"CUSTOM"_qs), u"使用自訂 system prompt，完全控制 AI 的個性與回覆風格"_qs);
        // Unlike the message colours, this lookup is case sensitive: the lower-case word gets the
        // same text as no value at all.
        QCOMPARE(personalityDescription(u"friendly"_qs), u"AI personality is not set"_qs);
        QCOMPARE(personalityDescription(std::nullopt), u"AI personality is not set"_qs);
        QCOMPARE(modeDescription(u"ACTIVE"_qs), u"累積指定數量的訊息後，自動發言參與對話"_qs);
        QCOMPARE(modeDescription(u"DISABLED"_qs), u"不主動發言，也不回覆任何訊息"_qs);
        QCOMPARE(modeDescription(std::nullopt), u"Reply mode is not set"_qs);
        QCOMPARE(fmtDateTime(std::nullopt), u"-"_qs);
        const api::WireDateTime utc = api::WireDateTime::fromFields(2026, 12, 18, 4, 5, 6, 0, 0, true);
        // The expected text goes through the same conversion to local time, so the check holds in
        // whatever time zone the test runs.
        QCOMPARE(fmtDateTime(utc), utc.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
    }
    void aBooleanChipWithoutAValueIsOff()
    {
        // Declared before the chips, so it is destroyed after them. A chip that had it as parent
        // would leave it on deletion, and nothing is deleted twice.
        QWidget context;
        std::unique_ptr<QWidget> chip(makeBooleanChip(u"AI"_qs, std::nullopt, &context));
        // The cast works only while the chip itself is a QLabel. A chip that wrapped its label in
        // another widget would give null here and in the padding test.
        QCOMPARE(qobject_cast<QLabel *>(chip.get())->text(), u"AI 關"_qs);
        QCOMPARE(chip->property("on").toBool(), false);
        std::unique_ptr<QWidget> on(makeBooleanChip(u"AI"_qs, true, &context));
        QCOMPARE(qobject_cast<QLabel *>(on.get())->text(), u"AI 開"_qs);
    }

    // A chip's text keeps clear of its border on every side: the routing panel's chips touched theirs.
    void chipsKeepRoomInsideTheirBorder()
    {
        QWidget context;
        QWidget holder;
        // The layout belongs to holder, and adding a chip to it makes holder the chip's parent.
        // holder therefore deletes the chips, and no smart pointer may own them in this test.
        auto *row = new QHBoxLayout(&holder);
        const QList<QWidget *> chips{makeBooleanChip(u"Moderation"_qs, true, &context),
                                     makeBooleanChip(u"Raid active"_qs, false, &context),
                                     makeTintedChip(u"TARGET_IS_PUBLIC"_qs, Qt::red, &context, u"code"_qs)};
        for (QWidget *chip : chips)
            row->addWidget(chip);
        // Sizes and margins are only final once the widgets have been styled and laid out, so the
        // window is shown and waited for before anything is measured.
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        for (QWidget *chip : chips) {
            auto *label = qobject_cast<QLabel *>(chip);
            QVERIFY(label);
            // The area left for the text inside border and padding, in the label's own
            // coordinates, so its left and top are directly the free space on those sides.
            const QRect inside = label->contentsRect();
            const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            // One pixel of border and at least three of padding above and below, eight beside.
            QVERIFY2(inside.top() >= 4 && label->height() - inside.bottom() - 1 >= 4, qPrintable(label->text()));
            // QRect::right() is the last column inside, not the one after it, hence the extra 1. A
            // label 60 wide with its inner area from 9 and 42 wide has right at 50, and 60 - 50 -
            // 1 leaves 9 columns free.
            QVERIFY2(inside.left() >= 9 && label->width() - inside.right() - 1 >= 9, qPrintable(label->text()));
            // Padding alone proves little if it was taken from the text, so the inner area must
            // also be large enough for the whole line.
            QVERIFY(inside.height() >= text.height() && inside.width() >= text.width());
        }
    }

    void groupsSortByLastActivityOrFirstSeen()
    {
        // Groups 2 and 4 have no message and are placed by first sighting, 60 s and three days
        // back. Group 1 was first seen ten days ago but wrote an hour ago. It lands before group
        // 4, which shows that the last message wins when both times are known.
        QList<api::MonitoredGroupDTO> groups{
            monitoredGroup(1, u"a"_qs, u"group"_qs, kGroupMonitorViewsNow.addSecs(-3600)),
            monitoredGroup(2, u"b"_qs, u"group"_qs, std::nullopt, kGroupMonitorViewsNow.addSecs(-60)),
            monitoredGroup(3, u"c"_qs, u"group"_qs, kGroupMonitorViewsNow.addSecs(-10)),
            monitoredGroup(4, u"d"_qs, u"group"_qs, std::nullopt, kGroupMonitorViewsNow.addDays(-3)),
        };
        sortGroupsByActivity(groups);
        QCOMPARE(groupMonitorViewsIdsOf(groups), (QList<qint64>{3, 2, 1, 4}));
    }

    void theGroupFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("nothing") << QString() << QString() << QList<qint64>{5120, 7, 8, 9};
        // The keyword is looked for anywhere in the id as well as in the name: 12 lies inside 5120
        // and at the end of "Room 12".
        QTest::newRow("id or name") << u"12"_qs << QString() << QList<qint64>{5120, 7};
        // The keyword is trimmed and compared without case. Were the blanks kept, neither name
        // would contain it.
        QTest::newRow("blanks and case") << u"  CHAT "_qs << QString() << QList<qint64>{8, 9};
        // Blanks alone count as no keyword, and All counts as no type, so the full list comes back
        // in its own order.
        QTest::newRow("blanks only") << u"   "_qs << u"All"_qs << QList<qint64>{5120, 7, 8, 9};
        // Types are compared exactly, so Supergroup and supergroup are two different choices: this
        // row finds only 9, while the next one reaches only the lower-case groups.
        QTest::newRow("exact type") << QString() << u"Supergroup"_qs << QList<qint64>{9};
        QTest::newRow("type and keyword") << u"chat"_qs << u"supergroup"_qs << QList<qint64>{8};
        QTest::newRow("nothing matches") << u"zzz"_qs << QString() << QList<qint64>{};
    }
    void theGroupFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(QList<qint64>, ids);
        // Two ids and names contain 12, two names contain chat in different case, and the type
        // occurs in two spellings. The expected options therefore list supergroup once although
        // two groups have it, with the capital spelling sorted ahead of the lower-case ones.
        const QList<api::MonitoredGroupDTO> groups{
            monitoredGroup(5120, u"Market"_qs, u"supergroup"_qs),
            monitoredGroup(7, u"Room 12"_qs, u"group"_qs),
            monitoredGroup(8, u"Chat Lounge"_qs, u"supergroup"_qs),
            monitoredGroup(9, u"night chat"_qs, u"Supergroup"_qs),
        };
        // An empty type column stands for no choice at all. Together with the All row, this covers
        // both ways in which a caller can ask for every type.
        const std::optional<QString> chosen = type.isEmpty() ? std::nullopt : std::optional(type);
        QCOMPARE(groupMonitorViewsIdsOf(filterMonitoredGroups(groups, search, chosen)), ids);
        // The type options come from every group, whatever the filters hide.
        QCOMPARE(monitoredGroupTypes(groups),
                 (QStringList{u"All"_qs, u"Supergroup"_qs, u"group"_qs, u"supergroup"_qs}));
    }

    void theMessageFilters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("search");
        // The filter answers with positions in the list it was given, not with copies, so they are
        // valid only for that same list.
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("all") << u"All"_qs << QString() << QList<int>{0, 1, 2, 3};
        QTest::newRow("a user id") << u"All"_qs << u"4242"_qs << QList<int>{1};
        QTest::newRow("text in any case") << u"All"_qs << u" HELLO "_qs << QList<int>{0};
        QTest::newRow("blanks only") << u"All"_qs << u"  "_qs << QList<int>{0, 1, 2, 3};
        // The photo has no text. With an empty keyword a missing text must not hide it.
        QTest::newRow("type") << u"photo"_qs << QString() << QList<int>{2};
        // Both conditions must hold: two messages are of type text, but only the one at position 1
        // comes from that user.
        QTest::newRow("type and keyword") << u"text"_qs << u"4242"_qs << QList<int>{1};
    }
    void theMessageFilters()
    {
        QFETCH(QString, type);
        QFETCH(QString, search);
        QFETCH(QList<int>, positions);
        // The last message has no user, no type and an empty text, so it exercises the missing
        // value in each field that the filter reads.
        const QList<api::GroupMessageDTO> messages{
            groupMessage(1, u"text"_qs, u"Hello there"_qs),
            groupMessage(4242, u"text"_qs, u"price?"_qs),
            groupMessage(3, u"photo"_qs, std::nullopt),
            groupMessage(std::nullopt, QString(), u""_qs),
        };
        QCOMPARE(filterGroupMessages(messages, type, search), positions);
        // The empty type is listed under All but never offered.
        QCOMPARE(groupMessageTypes(messages), (QStringList{u"All"_qs, u"photo"_qs, u"text"_qs}));
    }

    // A sign is accepted, but the rest must be digits. A blank is refused here, whereas searches
    // and the custom prompt are trimmed.
    void draftIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("whole") << u"20"_qs << std::optional<qint64>(20);
        QTest::newRow("signed") << u"-3"_qs << std::optional<qint64>(-3);
        QTest::newRow("plus") << u"+7"_qs << std::optional<qint64>(7);
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("decimal") << u"2.5"_qs << std::optional<qint64>();
        QTest::newRow("words") << u"ten"_qs << std::optional<qint64>();
        QTest::newRow("blank around") << u" 5"_qs << std::optional<qint64>();
    }
    void draftIntegers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        // Comparing optionals keeps refused input apart from a real number: an empty field gives
        // no value, not zero.
        QCOMPARE(readGroupDraftInteger(text), value);
    }

    void theSaveBodyPerModeAndPersonality_data()
    {
        QTest::addColumn<std::optional<QString>>("mode");
        QTest::addColumn<std::optional<QString>>("personality");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QByteArray>("body");
        // Only ACTIVE sends the two numbers. The prompt "kept" stays in the drafts but goes out as
        // null, because the personality is not CUSTOM.
        QTest::newRow("active keeps the numbers")
            << std::optional<QString>(u"ACTIVE"_qs) << std::optional<QString>(u"FRIENDLY"_qs) << u"kept"_qs
            << QByteArray(R"({"replyMode":"ACTIVE","messageCountThreshold":12,"minIntervalMinutes":30,)"
                          R"("personality":"FRIENDLY","customPrompt":null})");
        // The drafts still hold 12 and 30 for this row. The request leaves them out because of the
        // mode, not because they are missing.
        QTest::newRow("passive drops them")
            << std::optional<QString>(u"PASSIVE"_qs) << std::optional<QString>(u"HUMOROUS"_qs) << QString()
            << QByteArray(R"({"replyMode":"PASSIVE","messageCountThreshold":null,"minIntervalMinutes":null,)"
                          R"("personality":"HUMOROUS","customPrompt":null})");
        QTest::newRow("custom sends the trimmed prompt")
            << std::optional<QString>(u"DISABLED"_qs) << std::optional<QString>(u"CUSTOM"_qs) << u"  Be kind.  "_qs
            << QByteArray(R"({"replyMode":"DISABLED","messageCountThreshold":null,"minIntervalMinutes":null,)"
                          R"("personality":"CUSTOM","customPrompt":"Be kind."})");
        // Without a mode or personality nothing else may be sent either, even though the drafts
        // contain numbers and a prompt.
        QTest::newRow("nothing stored")
            << std::optional<QString>() << std::optional<QString>() << u"text"_qs
            << QByteArray(R"({"replyMode":null,"messageCountThreshold":null,"minIntervalMinutes":null,)"
                          R"("personality":null,"customPrompt":null})");
    }
    void theSaveBodyPerModeAndPersonality()
    {
        QFETCH(std::optional<QString>, mode);
        QFETCH(std::optional<QString>, personality);
        QFETCH(QString, prompt);
        QFETCH(QByteArray, body);
        GroupAiDrafts drafts;
        drafts.replyMode = mode;
        drafts.personality = personality;
        // The same numbers are set for every row, so each null in an expected body is a decision
        // of groupSettingsRequest.
        drafts.messageCountThreshold = 12;
        drafts.minIntervalMinutes = 30;
        drafts.customPrompt = prompt;
        Json sent = groupSettingsRequest(drafts).toJson();
        // Every key goes out; the switch, purpose and moderation stay null.
        QVERIFY(sent.contains("aiChatEnabled") && sent["aiChatEnabled"].is_null());
        // contains() has to come first: indexing a Json object that is not const adds a missing
        // key as null, so is_null() alone would also pass for a key that was never sent.
        QVERIFY(sent.contains("groupPurpose") && sent["groupPurpose"].is_null());
        QVERIFY(sent.contains("moderationEnabled") && sent["moderationEnabled"].is_null());
        // These keys were checked above and are not in the expected bodies. With them removed, the
        // equality below also fails on a key nobody expected.
        sent.erase("aiChatEnabled");
        sent.erase("groupPurpose");
        sent.erase("moderationEnabled");
        // Compared as parsed JSON, so spacing and the way the text is written do not matter. A
        // mismatch prints the body that was really built.
        const Json expected = api::parseJson(body);
        QVERIFY2(sent == expected, sent.dump().c_str());
    }
};

// This main creates the application object that the chips need, since they are real widgets.
QTEST_MAIN(GroupMonitorViewsTest)
#include "tst_group_monitor_views.moc"
