// Personal promo codes, seeded from promo_codes.json: GET and PUT /promo-codes/my-promo-code (the signed-in
// account's own code, 204 without one; its name and description edited) and POST /promo-codes/apply (a new code,
// PENDING, at most one per account). Nobody reviews an application here.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Refusals with a code and details of their own are built here. A missing sign-in and an
// unreadable body go through the shared unauthorized() and badBody() instead.
HttpReply promoRefused(int status, const char *code, const char *message, const QString &details)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = details.toStdString();
    return jsonReply(body, status);
}

// A 204 carries no body, so the content type is cleared rather than left naming one.
HttpReply noPromoCode()
{
    HttpReply reply;
    reply.status = 204;
    reply.contentType.clear();
    return reply;
}

// A text member, trimmed; none when absent or null; an empty text when it is not a text.
std::optional<QString> promoText(const Json &body, const char *key, bool *wrongType)
{
    // The flag is raised here but not lowered, so a caller can pass one flag through several reads
    // and test it once. It has to test it before using the texts, because a wrong type also comes
    // back as an empty text.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        *wrongType = true;
        return QString();
    }
    return QString::fromStdString(found->get<std::string>()).trimmed();
}

} // namespace

// The list is emptied and refilled entry by entry, and the first bad entry ends the load with
// false. The error pointer may be null.
bool SandboxMarketplace::loadPromoCodeSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/promo_codes.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("promo_codes.json is not a list") : reason;
        return false;
    }
    m_promoCodes = Json::array();
    QSet<qint64> applicants;
    for (const Json &code : *seed) {
        const std::optional<qint64> applicant = code.is_object() ? integerOf(code, "applicantId") : std::nullopt;
        // A non-object has no applicant, so the first test stops before textOf looks inside it.
        // With two entries of applicantId 7 the second fails the load, which keeps promoCodeOf
        // unambiguous.
        if (!applicant || textOf(code, "code").isEmpty() || applicants.contains(*applicant)) {
            if (error)
                *error = QStringLiteral("a promo code without code or applicantId, or a second one of an account");
            return false;
        }
        applicants.insert(*applicant);
        m_promoCodes.push_back(code);
    }
    return true;
}

// The pointer leads into m_promoCodes itself, so edits through it are stored at once. Don't hold
// it across a push_back, which may move the elements. An entry without an integer applicantId
// equals no userId.
Json *SandboxMarketplace::promoCodeOf(qint64 userId)
{
    for (Json &code : m_promoCodes) {
        if (integerOf(code, "applicantId") == userId)
            return &code;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::myPromoCode(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const Json *code = promoCodeOf(owner->id);
    return code ? jsonReply(*code) : noPromoCode();
}

// The checks all come before the first write, so a refused edit leaves the stored code as it was.
// The name is required in each edit, while a description that is absent, null or blank removes the
// stored one: {"name": "Spring"} renames the code and drops its description. A "code" member in
// the body is not read.
HttpReply SandboxMarketplace::updateMyPromoCode(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *code = promoCodeOf(owner->id);
    if (!code)
        return promoRefused(404, "PROMO_CODE_NOT_FOUND", "No promo code",
                            QStringLiteral("This account has no promo code yet"));
    bool wrongType = false;
    const std::optional<QString> name = promoText(*body, "name", &wrongType);
    const std::optional<QString> description = promoText(*body, "description", &wrongType);
    if (wrongType)
        return promoRefused(400, "BAD_REQUEST", "Invalid promo code", QStringLiteral("name and description are texts"));
    if (!name || name->isEmpty())
        return promoRefused(400, "BAD_REQUEST", "Invalid promo code", QStringLiteral("A promo code needs a name"));
    (*code)["name"] = name->toStdString();
    if (description && !description->isEmpty())
        (*code)["description"] = description->toStdString();
    else
        code->erase("description");
    (*code)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  promo code of %1 edited").arg(owner->username));
    return jsonReply(*code);
}

HttpReply SandboxMarketplace::applyPromoCode(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Tested before the fields, so a second application gets this 409 even when its name or code
    // is invalid too.
    if (promoCodeOf(owner->id))
        return promoRefused(409, "PROMO_CODE_EXISTS", "Promo code exists",
                            QStringLiteral("This account already has a promo code"));
    bool wrongType = false;
    const std::optional<QString> name = promoText(*body, "name", &wrongType);
    const std::optional<QString> wanted = promoText(*body, "code", &wrongType);
    const std::optional<QString> description = promoText(*body, "description", &wrongType);
    if (wrongType)
        return promoRefused(400, "BAD_REQUEST", "Invalid promo code",
                            QStringLiteral("code, name and description are texts"));
    if (!name || name->isEmpty())
        return promoRefused(400, "BAD_REQUEST", "Invalid promo code", QStringLiteral("A promo code needs a name"));
    // Compares without regard to case because seeded codes are kept as written, while the ones
    // made here are upper case: a seeded "Spring24" blocks "SPRING24".
    const auto taken = [this](const QString &text) {
        return std::any_of(m_promoCodes.begin(), m_promoCodes.end(), [&text](const Json &code) {
            return textOf(code, "code").compare(text, Qt::CaseInsensitive) == 0;
        });
    };
    QString text;
    if (wanted && !wanted->isEmpty()) {
        // The text is already trimmed. "ab12" passes and is stored as "AB12", "abc" is too short
        // and "ab-12" has a character outside the set.
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{4,20}$"));
        if (!form.match(*wanted).hasMatch())
            return promoRefused(400, "BAD_REQUEST", "Invalid promo code",
                                QStringLiteral("A promo code has 4 to 20 letters and digits"));
        text = wanted->toUpper();
        if (taken(text))
            return promoRefused(409, "PROMO_CODE_TAKEN", "Promo code taken",
                                QStringLiteral("Another account already uses this code"));
    } else {
        // Made from the account's name and four digits.
        QString stem = owner->username.toUpper();
        // Upper-casing comes first, since this pattern would strip lower-case letters: "mei.lin"
        // becomes "MEI.LIN", then "MEILIN".
        stem.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
        // Twelve characters and four digits make at most 16, within the 20 that a chosen code may
        // have.
        stem = stem.left(12);
        // A username with fewer than two Latin letters or digits, such as one in Chinese
        // characters, falls back to a fixed stem.
        if (stem.size() < 2)
            stem = QStringLiteral("PORLU");
        do {
            // The upper bound is exclusive, so the number runs from 1000 to 9999 and has four
            // digits without padding. A taken result is drawn again.
            text = stem + QString::number(QRandomGenerator::global()->bounded(1000, 10000));
        } while (taken(text));
    }
    // Read once, so that a new code has equal createdAt and updatedAt.
    const std::string created = isoTime(now());
    Json code = Json::object();
    code["code"] = text.toStdString();
    code["name"] = name->toStdString();
    // No description means no member, the same form that updateMyPromoCode leaves behind when it
    // erases one.
    if (description && !description->isEmpty())
        code["description"] = description->toStdString();
    code["status"] = "PENDING";
    code["applicantId"] = owner->id;
    code["totalRegisteredUsers"] = 0;
    code["createdAt"] = created;
    code["updatedAt"] = created;
    m_promoCodes.push_back(code);
    Q_EMIT logLine(QStringLiteral("  promo code application of %1 received").arg(owner->username));
    return jsonReply(code);
}

} // namespace porlu::sandbox
