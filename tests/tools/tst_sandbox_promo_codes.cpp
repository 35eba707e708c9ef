// The sandbox's personal promo codes over loopback HTTP: the seeded seller's approved code with its statistics,
// 204 for the buyer who has none, editing the name and description, and one application per account that
// starts pending, with a preferred code or one the sandbox makes.
#include "sandbox_test_support.h"

#include "porlu/api/model/promo_code.h"

#include <QRegularExpression>
#include <QTest>

using porlu::api::Json;
using porlu::api::PromoCode;
using porlu::api::PromoCodeStatusEnum;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// One path serves both reading (GET) and editing (PUT). It carries no account or code id: the
// token alone decides whose promo code is meant.
const QString kMine = QStringLiteral("/api/promo-codes/my-promo-code");
const QString kApply = QStringLiteral("/api/promo-codes/apply");

// Building requests from a Json value leaves quoting and null to the serializer. Text that is not
// valid JSON cannot be made this way and is written as raw bytes instead.
QByteArray body(const Json &json)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(json));
}

} // namespace

// Two accounts play fixed parts: the seller (1002) starts with the approved code MUMU2026, the
// buyer (1001) with none. Tests that change something read it back with GET, so they check what
// was stored as well as what was replied.
class SandboxPromoCodesTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    // The session is started for each test and not once for the class: several tests apply as the
    // same buyer and expect to find no code yet, though an account may apply only once. Signing in
    // is left to the tests, since they need different accounts.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    void theSellersApprovedCode()
    {
        const SandboxAnswer mine = m_session.call("GET", kMine, {}, m_session.signIn("seller"));
        QCOMPARE(mine.status, 200);
        const auto code = PromoCode::fromJson(mine.json());
        QVERIFY(code);
        QCOMPARE(code->code, u"MUMU2026"_qs);
        QCOMPARE(code->status, PromoCodeStatusEnum(PromoCodeStatusEnum::APPROVED));
        QCOMPARE(code->applicantId, 1002);
        QVERIFY(code->totalRegisteredUsers > 0);
        // These fields are optional in the record, so only their presence is checked, not their
        // values.
        QVERIFY(code->lastRegisteredAt && code->maxUsageLimit && code->validFrom && code->validTo);
    }

    void theBuyerHasNone()
    {
        const SandboxAnswer mine = m_session.call("GET", kMine, {}, m_session.signIn("buyer"));
        QCOMPARE(mine.status, 204);
        // Having no code is a normal answer, not an error, and there is no JSON to parse in it.
        QVERIFY(mine.body.isEmpty());
    }

    void signInIsNeeded_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("read") << QByteArray("GET") << kMine;
        QTest::newRow("edit") << QByteArray("PUT") << kMine;
        QTest::newRow("apply") << QByteArray("POST") << kApply;
    }
    // The call passes no token. Each row pairs a method with its path, and the same small body
    // goes with all three.
    void signInIsNeeded()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QCOMPARE(m_session.call(method, path, R"({"name":"x"})").status, 401);
    }

    void editingTheNameAndDescription()
    {
        const QString token = m_session.signIn("seller");
        // The blanks around the name are there to be trimmed: "  Mumu spring  " must be read back
        // as "Mumu spring". The null description must be read back as none.
        const SandboxAnswer edited =
            m_session.call("PUT", kMine, body({{"name", "  Mumu spring  "}, {"description", nullptr}}), token);
        QCOMPARE(edited.status, 200);
        auto code = PromoCode::fromJson(m_session.call("GET", kMine, {}, token).json());
        QVERIFY(code);
        QCOMPARE(code->name, u"Mumu spring"_qs);
        QCOMPARE(code->description, std::nullopt);
        // The code and its review stay as they were.
        QCOMPARE(code->code, u"MUMU2026"_qs);
        QCOMPARE(code->status, PromoCodeStatusEnum(PromoCodeStatusEnum::APPROVED));

        // This edit puts a description where the one before left none. Its name, "Mumu", is also
        // what the refused edit below must leave in place.
        QCOMPARE(m_session.call("PUT", kMine, body({{"name", "Mumu"}, {"description", "For friends"}}), token).status,
                 200);
        code = PromoCode::fromJson(m_session.call("GET", kMine, {}, token).json());
        QCOMPARE(code->description, std::optional<QString>(u"For friends"_qs));

        // An empty name is refused with a reason, and changes nothing.
        const SandboxAnswer empty = m_session.call("PUT", kMine, body({{"name", ""}, {"description", nullptr}}), token);
        QCOMPARE(empty.status, 400);
        // The type is checked, not the wording, so the text of the reason can change freely.
        QVERIFY(empty.json()["details"].is_string());
        QCOMPARE(PromoCode::fromJson(m_session.call("GET", kMine, {}, token).json())->name, u"Mumu"_qs);
    }

    void editingWithoutACode()
    {
        // Editing does not create a code. The buyer gets 404 here, although reading in the same
        // state gives 204.
        QCOMPARE(m_session.call("PUT", kMine, body({{"name", "Mine"}}), m_session.signIn("buyer")).status, 404);
    }

    void applyingOnceWithAGeneratedCode()
    {
        const QString token = m_session.signIn("buyer");
        const SandboxAnswer applied = m_session.call(
            "POST", kApply, body({{"code", nullptr}, {"name", " Buyer friends "}, {"description", nullptr}}), token);
        QCOMPARE(applied.status, 200);
        const auto code = PromoCode::fromJson(applied.json());
        QVERIFY(code);
        // The sandbox makes the code from BUYER and exactly four digits, so BUYER0427 would match
        // and BUYER427 would not. The digits are not fixed, hence a pattern.
        QVERIFY2(QRegularExpression(u"^BUYER[0-9]{4}$"_qs).match(code->code).hasMatch(), qPrintable(code->code));
        QCOMPARE(code->name, u"Buyer friends"_qs);
        QCOMPARE(code->status, PromoCodeStatusEnum(PromoCodeStatusEnum::PENDING));
        QCOMPARE(code->applicantId, 1001);
        QCOMPARE(code->totalRegisteredUsers, 0);
        // The whole record is compared, so the reply to the application and a later read must
        // agree in every field the comparison covers.
        QCOMPARE(PromoCode::fromJson(m_session.call("GET", kMine, {}, token).json()), code);

        // This request is well formed, as code may be left out, so the 409 comes from the
        // application already made. A pending one is enough to block another.
        const SandboxAnswer again = m_session.call("POST", kApply, body({{"name", "Again"}}), token);
        QCOMPARE(again.status, 409);
        QCOMPARE(again.code(), u"PROMO_CODE_EXISTS"_qs);
    }

    void applyingWithAPreferredCode()
    {
        const QString token = m_session.signIn("buyer");
        const SandboxAnswer applied = m_session.call(
            "POST", kApply, body({{"code", "friend2026"}, {"name", "Friends"}, {"description", "For my club"}}), token);
        QCOMPARE(applied.status, 200);
        const auto code = PromoCode::fromJson(applied.json());
        // The preferred code was sent in lower case; it is stored in capitals.
        QCOMPARE(code->code, u"FRIEND2026"_qs);
        QCOMPARE(code->description, std::optional<QString>(u"For my club"_qs));
    }

    void applicationsThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("blank name") << body({{"code", nullptr}, {"name", "   "}}) << 400;
        QTest::newRow("no name") << body({{"code", "ABCD"}}) << 400;
        // The seller's code is MUMU2026. Sent here in lower case, it still counts as taken, so the
        // letter case cannot be used to get a second copy. This row expects 409, a conflict, while
        // the malformed requests expect 400.
        QTest::newRow("code taken by another account") << body({{"code", "mumu2026"}, {"name", "Copy"}}) << 409;
        QTest::newRow("code too short") << body({{"code", "AB"}, {"name", "Short"}}) << 400;
        QTest::newRow("code with signs") << body({{"code", "AB-CD"}, {"name", "Signs"}}) << 400;
        QTest::newRow("name not a text") << body({{"name", 12}}) << 400;
        // Raw bytes with no closing brace or quotes, so parsing the request fails before any field
        // can be looked at.
        QTest::newRow("not JSON") << QByteArray("{name") << 400;
    }
    void applicationsThatAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const QString token = m_session.signIn("buyer");
        QCOMPARE(m_session.call("POST", kApply, request, token).status, status);
        // Still 204 after the refusal: no row may leave a code behind for the buyer.
        QCOMPARE(m_session.call("GET", kMine, {}, token).status, 204);
    }
};

QTEST_MAIN(SandboxPromoCodesTest)
#include "tst_sandbox_promo_codes.moc"
