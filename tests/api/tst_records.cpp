// Generated records, vocabularies, envelopes and pages, and decoding by type name, over the test
// document in tests/api/openapi. Fixtures are wire JSON, written by hand. Runs with TZ=Asia/Taipei.
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_registry.h"

#include <QtTest>

using namespace porlu::api;

namespace {

const char *kWithdraw = R"({"id": "w1", "userId": 7, "amount": "12.50", "fee": 1, "currency": "USDT",
  "protocolEnum": "TRC20", "toAddress": "T9x", "status": "PENDING",
  "createdAt": "2024-05-01T08:30:00.123456Z", "updatedAt": 1714552200000})";

Json withdrawJson()
{
    return Json::parse(kWithdraw);
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withdrawDecodesEveryKind();
    void requiredMembers_data();
    void requiredMembers();
    void requiredGeneralNumberMissingIsAParseFailure();
    void optionalMembersOfWrongTypeAreAbsent();
    void fieldKinds();
    void listMembersRejectWrongItems_data();
    void listMembersRejectWrongItems();
    void toJsonWritesEveryKeyInOrder();
    void dateOnlyFieldKeepsItsCalendarDate();
    void roundTripKeepsValues();
    void defaultsOnReadAndConstruction();
    void vocabularies();
    void textFormLeavesOutSecrets();
    void equalityAndHash();
    void listFromJsonSkipsNonObjects();
    void pagesAndEnvelopes();
    void deserializeByTypeName_data();
    void deserializeByTypeName();
    void deserializeFailures_data();
    void deserializeFailures();
    void registryKnowsEveryRecord();
    void serializeWritesJsonText();
};

void TestRecords::withdrawDecodesEveryKind()
{
    const auto w = Withdraw::fromJson(withdrawJson());
    QVERIFY(w.has_value());
    QCOMPARE(w->id, QStringLiteral("w1"));
    QCOMPARE(w->userId, 7);
    QVERIFY(!w->amount.isInteger());
    QCOMPARE(w->amount.toDouble(), 12.5);
    QVERIFY(w->fee.isInteger());
    QCOMPARE(w->protocolEnum, WithdrawProtocolEnumEnum::TRC20);
    QCOMPARE(w->status, WithdrawStatusEnum::PENDING);
    QCOMPARE(w->createdAt.toIso8601String(), QStringLiteral("2024-05-01T08:30:00.123456Z"));
    QCOMPARE(w->updatedAt.toIso8601String(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    QVERIFY(!w->txHash.has_value());
    QVERIFY(!Withdraw::fromJson(Json::array()).has_value());
    QVERIFY(!Withdraw::fromJson(Json()).has_value());
}

void TestRecords::requiredMembers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("replacement"); // JSON, or empty to remove the member
    QTest::newRow("missing text") << "id"
                                  << "";
    QTest::newRow("null text") << "id"
                               << "null";
    QTest::newRow("integer given as text") << "userId"
                                           << "\"7\"";
    QTest::newRow("integer given as 7.0") << "userId"
                                          << "7.0";
    QTest::newRow("status outside the vocabulary") << "status"
                                                   << "\"SHIPPED\"";
    QTest::newRow("status in another case") << "status"
                                            << "\"pending\"";
    QTest::newRow("date-time of wrong type") << "createdAt"
                                             << "true";
    QTest::newRow("date-time that does not parse") << "createdAt"
                                                   << "\"soon\"";
}

void TestRecords::requiredMembers()
{
    QFETCH(QString, key);
    QFETCH(QString, replacement);
    Json j = withdrawJson();
    if (replacement.isEmpty())
        j.erase(key.toStdString());
    else
        j[key.toStdString()] = Json::parse(replacement.toStdString());
    try {
        Withdraw::fromJson(j);
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        QVERIFY2(e.message().contains(key), qPrintable(e.message().rawLogText()));
    }
}

void TestRecords::requiredGeneralNumberMissingIsAParseFailure()
{
    Json j = withdrawJson();
    j.erase("amount");
    QVERIFY_THROWS_EXCEPTION(FormatException, Withdraw::fromJson(j));
    j["amount"] = "twelve";
    QVERIFY_THROWS_EXCEPTION(FormatException, Withdraw::fromJson(j));
    // Through the decoder by type name the parse failure becomes ApiException 500.
    try {
        ApiClient::fromJson(j, QStringLiteral("Withdraw"));
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
        QVERIFY(e.toString().contains(QStringLiteral("(Inner exception: FormatException")));
    }
}

void TestRecords::optionalMembersOfWrongTypeAreAbsent()
{
    Json j = withdrawJson();
    j["txHash"] = 5;
    j["adminReviewerId"] = 3.0;
    j["reviewedAt"] = Json::object();
    const auto w = Withdraw::fromJson(j);
    QVERIFY(!w->txHash.has_value());
    QVERIFY(!w->adminReviewerId.has_value());
    QVERIFY(!w->reviewedAt.has_value());
    const Json back = w->toJson();
    QVERIFY(back["txHash"].is_null());
    QVERIFY(back["adminReviewerId"].is_null());
}

void TestRecords::fieldKinds()
{
    const Json j = Json::parse(R"({"text": "t", "count": 3, "ratio": 5, "amount": 4.25, "flag": false,
      "sort": {"empty": true}, "links": [{"href": "/a"}, 3, {"href": "/b"}], "tags": ["x", "y"], "ids": [1, 2],
      "scores": [1, 2.5], "labels": ["b", "a", "b"], "statuses": ["ACTIVE", "GONE", "PAUSED"],
      "meta": {"z": 1, "a": [true]}, "counts": {"NEW": 2}, "fees": {"HOME": 60, "STORE": 38.5},
      "extra": [1, {"k": "v"}], "payloadJson": "{\"a\":1}", "health": "ERROR", "source": "AI",
      "delete": "d", "operator": "op", "unknownKey": 1})");
    const auto k = KindSample::fromJson(j);
    QVERIFY(k.has_value());
    QCOMPARE(k->ratio, std::optional<double>(5.0)); // an integer widens to a decimal
    QVERIFY(!k->amount->isInteger());
    QCOMPARE(k->sort->empty, std::optional<bool>(true));
    QCOMPARE(k->links.size(), 2); // the non-object item is left out
    QCOMPARE(k->links[1].href, std::optional<QString>(QStringLiteral("/b")));
    QCOMPARE(k->ids, (QList<qint64>{1, 2}));
    QVERIFY(k->scores[0].isInteger() && !k->scores[1].isInteger());
    QCOMPARE(k->labels.items(), (QStringList{"b", "a"}));
    QCOMPARE(k->statuses,
             (QList<KindSampleStatusesEnum>{KindSampleStatusesEnum::ACTIVE, KindSampleStatusesEnum::PAUSED}));
    QCOMPARE(k->meta.keys(), (QStringList{"z", "a"}));
    QCOMPARE(k->counts.value(QStringLiteral("NEW")), 2);
    QCOMPARE(k->fees.value(QStringLiteral("STORE")).toDouble(), 38.5);
    QVERIFY(k->extra->is_array());
    QCOMPARE(k->payloadJson, std::optional<QString>(QStringLiteral("{\"a\":1}")));
    QCOMPARE(k->health, std::optional<KindSampleHealthEnum>(KindSampleHealthEnum::ERROR_));
    QCOMPARE(k->source_, std::optional<KindSampleSource_Enum>(KindSampleSource_Enum::AI));
    QCOMPARE(k->delete_, std::optional<QString>(QStringLiteral("d")));
    QCOMPARE(k->operator_, std::optional<QString>(QStringLiteral("op")));
    // Lists and maps are never absent.
    const auto empty = KindSample::fromJson(Json::object());
    QVERIFY(empty->links.isEmpty() && empty->meta.isEmpty() && empty->labels.isEmpty());
    QVERIFY(!empty->extra.has_value());
}

void TestRecords::listMembersRejectWrongItems_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("text list with a number") << R"({"tags": ["a", 1]})";
    QTest::newRow("integer list with a decimal") << R"({"ids": [1, 2.5]})";
    QTest::newRow("number list with a text") << R"({"scores": ["1"]})";
    QTest::newRow("set with null") << R"({"labels": ["a", null]})";
    QTest::newRow("integer map with text") << R"({"counts": {"A": "1"}})";
}

void TestRecords::listMembersRejectWrongItems()
{
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(TypeError, KindSample::fromJson(Json::parse(json.toStdString())));
    // A programming error passes through the type-name decoder unwrapped.
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             ApiClient::fromJson(Json::parse(json.toStdString()), QStringLiteral("KindSample")));
}

void TestRecords::toJsonWritesEveryKeyInOrder()
{
    const auto w = *Withdraw::fromJson(withdrawJson());
    const Json j = w.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : j.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {"id",
                                               "userId",
                                               "amount",
                                               "fee",
                                               "currency",
                                               "protocolEnum",
                                               "toAddress",
                                               "status",
                                               "createdAt",
                                               "updatedAt",
                                               "txHash",
                                               "remark",
                                               "rejectedReason",
                                               "adminReviewerNotes",
                                               "adminReviewerId",
                                               "reviewedAt"};
    QCOMPARE(keys, expected);
    QVERIFY(j["reviewedAt"].is_null());
    QCOMPARE(j["amount"].dump(), std::string("12.5"));
    QCOMPARE(j["fee"].dump(), std::string("1"));
    QCOMPARE(j["status"], Json("PENDING"));
    QCOMPARE(j["createdAt"], Json("2024-05-01T08:30:00.123456Z"));
    QCOMPARE(j["updatedAt"], Json("2024-05-01T08:30:00.000Z"));
}

void TestRecords::dateOnlyFieldKeepsItsCalendarDate()
{
    // Local midnight of 1 May in UTC+8 is still 1 May, not 30 April.
    KindSample k;
    k.day = WireDateTime::fromFields(2024, 5, 1);
    QCOMPARE(k.toJson()["day"], Json("2024-05-01"));
    const auto read = KindSample::fromJson(Json::parse(R"({"day": "2024-05-01"})"));
    QCOMPARE(read->toJson()["day"], Json("2024-05-01"));
    k.day = *WireDateTime::parse(u"2024-05-01T23:30:00Z");
    QCOMPARE(k.toJson()["day"], Json("2024-05-01"));
}

void TestRecords::roundTripKeepsValues()
{
    const auto w = *Withdraw::fromJson(withdrawJson());
    const auto again = Withdraw::fromJson(w.toJson());
    QVERIFY(again.has_value());
    QCOMPARE(*again, w);
}

void TestRecords::defaultsOnReadAndConstruction()
{
    const KindSample constructed;
    QCOMPARE(constructed.sortDirection, std::optional<QString>(QStringLiteral("desc")));
    QCOMPARE(constructed.size, std::optional<qint64>(20));
    QCOMPARE(constructed.enabled, std::optional<bool>(true));
    const auto read = KindSample::fromJson(Json::parse(R"({"sortDirection": null, "size": 5})"));
    QCOMPARE(read->sortDirection, std::optional<QString>(QStringLiteral("desc")));
    QCOMPARE(read->size, std::optional<qint64>(5));
}

void TestRecords::vocabularies()
{
    QCOMPARE(WithdrawStatusEnum::values().size(), 8);
    QCOMPARE(WithdrawStatusEnum::values().last(), WithdrawStatusEnum::unknown_default_open_api);
    QCOMPARE(WithdrawStatusEnum::fromJson(Json("unknown_default_open_api")),
             std::optional<WithdrawStatusEnum>(WithdrawStatusEnum::unknown_default_open_api));
    QVERIFY(!WithdrawStatusEnum::fromJson(Json(1)).has_value());
    QVERIFY(!WithdrawStatusEnumTypeTransformer::decode(Json("Pending")).has_value());
    QCOMPARE(KindSampleHealthEnum(KindSampleHealthEnum::DELETE_).wireText(), QStringLiteral("DELETE"));
    QCOMPARE(KindSampleHealthEnum::fromWireText(u"UNKNOWN"),
             std::optional<KindSampleHealthEnum>(KindSampleHealthEnum::UNKNOWN));
    QCOMPARE(KindSampleHealthEnum::fromWireText(u"user_hangup"),
             std::optional<KindSampleHealthEnum>(KindSampleHealthEnum::user_hangup));
    QCOMPARE(KindSampleHealthEnum::listFromJson(Json::parse(R"(["OK", "nope", 3, "enable"])")),
             (QList<KindSampleHealthEnum>{KindSampleHealthEnum::OK, KindSampleHealthEnum::enable}));
    // Two fields with the same values have their own types; copies convert by text.
    const auto copy =
        KindSampleStatusesEnum::fromWireText(KindSampleStatusesEnum(KindSampleStatusesEnum::PAUSED).wireText());
    QCOMPARE(copy, std::optional<KindSampleStatusesEnum>(KindSampleStatusesEnum::PAUSED));
}

void TestRecords::textFormLeavesOutSecrets()
{
    KindSample k;
    k.text = QStringLiteral("t");
    k.password = QStringLiteral("hunter2");
    k.twoFactorSecret = QStringLiteral("JBSWY3DP");
    k.labels = TextSet{QStringLiteral("a"), QStringLiteral("b")};
    k.tags = {QStringLiteral("x"), QStringLiteral("y")};
    k.operator_ = QStringLiteral("op");
    const QString text = k.toString();
    QVERIFY(!text.contains(QStringLiteral("hunter2")));
    QVERIFY(!text.contains(QStringLiteral("JBSWY3DP")));
    QVERIFY(!text.contains(QStringLiteral("password")));
    QVERIFY(text.startsWith(QStringLiteral("KindSample[text=t, count=null, ")));
    QVERIFY(text.contains(QStringLiteral("tags=[x, y]")));
    QVERIFY(text.contains(QStringLiteral("labels={a, b}")));
    QVERIFY(text.contains(QStringLiteral("operator_=op")));
    // The JSON keeps the secret: the server needs it.
    QCOMPARE(k.toJson()["password"], Json("hunter2"));
    QCOMPARE(SortObject{}.toString(), QStringLiteral("SortObject[empty=null, sorted=null, unsorted=null]"));
    const auto w = *Withdraw::fromJson(withdrawJson());
    QVERIFY(w.toString().contains(QStringLiteral("createdAt=2024-05-01 08:30:00.123456Z")));
}

void TestRecords::equalityAndHash()
{
    Pageable a{.page = 1, .size = 20, .sort = {QStringLiteral("id,desc")}};
    Pageable b{.page = 1, .size = 20, .sort = {QStringLiteral("id,desc")}};
    QCOMPARE(a, b);
    QCOMPARE(a.hashCode(), b.hashCode());
    b.sort.append(QStringLiteral("name"));
    QVERIFY(!(a == b));
    // Sets and maps compare without regard to order.
    KindSample x, y;
    x.labels = TextSet{QStringLiteral("a"), QStringLiteral("b")};
    y.labels = TextSet{QStringLiteral("b"), QStringLiteral("a")};
    x.counts.insert(QStringLiteral("A"), 1);
    x.counts.insert(QStringLiteral("B"), 2);
    y.counts.insert(QStringLiteral("B"), 2);
    y.counts.insert(QStringLiteral("A"), 1);
    QCOMPARE(x, y);
    QCOMPARE(x.hashCode(), y.hashCode());
    // 12 and 12.0 are one general number.
    KindSample p, q;
    p.amount = Number(qint64(12));
    q.amount = Number(12.0);
    QCOMPARE(p, q);
    QCOMPARE(p.hashCode(), q.hashCode());
}

void TestRecords::listFromJsonSkipsNonObjects()
{
    const auto list = Link::listFromJson(Json::parse(R"([{"href": "a"}, null, 1, "x", {"href": "b"}])"));
    QCOMPARE(list.size(), 2);
    QVERIFY(Link::listFromJson(Json::object()).isEmpty());
}

void TestRecords::pagesAndEnvelopes()
{
    const auto page = PageWithdraw::fromJson(Json::parse(
        std::string(R"({"totalElements": 1, "totalPages": 1, "size": 20, "number": 0, "sort": {"sorted": false},
        "numberOfElements": 1, "pageable": {"offset": 0, "pageNumber": 0, "pageSize": 20, "paged": true},
        "first": true, "last": true, "empty": false, "content": [)")
        + kWithdraw + "]}"));
    QVERIFY(page.has_value());
    QCOMPARE(page->content.size(), 1);
    QCOMPARE(page->pageable->pageSize, std::optional<qint64>(20));
    std::vector<std::string> keys;
    const Json pageJson = page->toJson();
    for (const auto &[key, value] : pageJson.items())
        keys.push_back(key);
    QCOMPARE(keys, (std::vector<std::string>{"totalElements", "totalPages", "size", "content", "number", "sort",
                                             "numberOfElements", "pageable", "first", "last", "empty"}));
    QVERIFY(PageWithdraw::fromJson(Json::object())->content.isEmpty());

    const auto envelope = ApiResponseWithdraw::fromJson(Json::parse(R"({"success": false, "code": "E1", "data": 5})"));
    QCOMPARE(envelope->success, std::optional<bool>(false));
    QCOMPARE(envelope->code, std::optional<QString>(QStringLiteral("E1")));
    QVERIFY(!envelope->data.has_value());
    QVERIFY(ApiResponseListLink::fromJson(Json::object())->data.isEmpty());
    QCOMPARE(ApiResponseLong::fromJson(Json::parse(R"({"data": 9007199254740993})"))->data,
             std::optional<qint64>(9007199254740993LL));
    QVERIFY(ApiResponseMapStringObject::fromJson(Json::object())->data.isEmpty());
    QCOMPARE(*ApiResponseVoid::fromJson(Json::parse(R"({"data": [1, "a"]})"))->data, Json::parse(R"([1, "a"])"));
}

void TestRecords::deserializeByTypeName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // a description of the decoded value
    QTest::newRow("String keeps quotes") << "\"abc\""
                                         << "String"
                                         << "QString:\"abc\"";
    QTest::newRow("int") << "5"
                         << "int"
                         << "qint64:5";
    QTest::newRow("int from text") << "\"42\""
                                   << "int"
                                   << "qint64:42";
    QTest::newRow("double from integer") << "5"
                                         << "double"
                                         << "double:5";
    QTest::newRow("bool of 1") << "1"
                               << "bool"
                               << "bool:true";
    QTest::newRow("bool of TRUE text") << "\"TRUE\""
                                       << "bool"
                                       << "bool:true";
    QTest::newRow("bool of 0") << "0"
                               << "bool"
                               << "bool:false";
    QTest::newRow("DateTime") << "\"2024-05-01T00:00:00Z\""
                              << "DateTime"
                              << "DateTime:2024-05-01T00:00:00.000Z";
    QTest::newRow("DateTime that does not parse") << "\"later\""
                                                  << "DateTime"
                                                  << "none";
    QTest::newRow("record") << R"({"href": "/x"})"
                            << "Link"
                            << "Link:/x";
    QTest::newRow("record of null") << "null"
                                    << "Link"
                                    << "none";
    QTest::newRow("list of records keeps no-value items") << R"([{"href": "a"}, 1])"
                                                          << "List<Link>"
                                                          << "list:2";
    QTest::newRow("nested list") << "[[1, 2], [3]]"
                                 << "List<List<int>>"
                                 << "list:2";
    QTest::newRow("set drops repeats") << R"(["a", "b", "a"])"
                                       << "Set<String>"
                                       << "list:2";
    QTest::newRow("map with blank in the name") << R"({"k": 1, "j": 2})"
                                                << "Map<String, int>"
                                                << "map:k,j";
    QTest::newRow("String of a number") << "5"
                                        << "String"
                                        << "QString:5";
}

static QString describe(const std::any &v)
{
    if (!v.has_value())
        return QStringLiteral("none");
    if (const auto *s = std::any_cast<QString>(&v))
        return QStringLiteral("QString:") + *s;
    if (const auto *i = std::any_cast<qint64>(&v))
        return QStringLiteral("qint64:") + QString::number(*i);
    if (const auto *d = std::any_cast<double>(&v))
        return QStringLiteral("double:") + QString::number(*d);
    if (const auto *b = std::any_cast<bool>(&v))
        return QStringLiteral("bool:") + (*b ? QStringLiteral("true") : QStringLiteral("false"));
    if (const auto *t = std::any_cast<WireDateTime>(&v))
        return QStringLiteral("DateTime:") + t->toIso8601String();
    if (const auto *l = std::any_cast<Link>(&v))
        return QStringLiteral("Link:") + l->href.value_or(QString());
    if (const auto *l = std::any_cast<QList<std::any>>(&v))
        return QStringLiteral("list:") + QString::number(l->size());
    if (const auto *m = std::any_cast<OrderedMap<std::any>>(&v))
        return QStringLiteral("map:") + m->keys().join(QLatin1Char(','));
    return QStringLiteral("unknown");
}

void TestRecords::deserializeByTypeName()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    ApiClient client(QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(describe(client.deserialize(text, type)), expected);
}

void TestRecords::deserializeFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("vocabulary names are unknown") << "\"PENDING\""
                                                  << "WithdrawStatusEnum"
                                                  << "Could not find a suitable class for deserialization";
    QTest::newRow("Object is unknown") << "{}"
                                       << "Object"
                                       << "Could not find a suitable class for deserialization";
    QTest::newRow("list type given an object") << "{}"
                                               << "List<Link>"
                                               << "Could not find a suitable class for deserialization";
    QTest::newRow("decimal is no int") << "5.0"
                                       << "int"
                                       << "Exception during deserialization.";
    QTest::newRow("word is no int") << "\"abc\""
                                    << "int"
                                    << "Exception during deserialization.";
    QTest::newRow("unknown item type, nested") << "[1]"
                                               << "List<Nope>"
                                               << "Exception during deserialization.";
}

void TestRecords::deserializeFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(QString, message);
    ApiClient client(QStringLiteral("http://127.0.0.1:1"));
    try {
        client.deserialize(text, type);
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), message);
    }
}

void TestRecords::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    for (const char *name :
         {"Withdraw", "PageWithdraw", "ApiResponseWithdraw", "ApiResponseListLink", "KindSample", "SearchParam",
          "Holder", "SortObject", "PageableObject", "Pageable", "Link", "ErrorResponse", "ApiResponseString",
          "ApiResponseLong", "ApiResponseVoid", "ApiResponseMapStringObject"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QVERIFY(!names.contains(QStringLiteral("WithdrawStatusEnum")));
    QVERIFY(findRecordDecoder(u"Holder") != nullptr);
    // A cross-document member decodes through its own document's record.
    const auto holder = Holder::fromJson(Json{{"withdraw", withdrawJson()}});
    QCOMPARE(holder->withdraw.id, QStringLiteral("w1"));
    QVERIFY_THROWS_EXCEPTION(NullCheckError, Holder::fromJson(Json{{"withdraw", 1}}));
}

void TestRecords::serializeWritesJsonText()
{
    ApiClient client(QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(client.serialize(std::optional<Link>()), QString());
    QCOMPARE(client.serialize(Link{.href = QString::fromUtf8("/台")}),
             QString::fromUtf8(R"({"href":"/台","templated":null})"));
    QCOMPARE(client.serialize(QList<Link>{Link{}}), QStringLiteral(R"([{"href":null,"templated":null}])"));
    QCOMPARE(client.serialize(WithdrawStatusEnum(WithdrawStatusEnum::FAILED_)), QStringLiteral("\"FAILED\""));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
