// The account's sign-in methods: the bindings read, the e-mail address bound and verified with a code, the
// removal of a method and the change of the password.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QRandomGenerator>
#include <QSet>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Lets an account inspect and change the ways it can sign in, with all changes held in the
// marketplace's memory. An address is proved in two requests: the first stores a code through
// makePendingCode and writes it to the log, the second hands it back to takePendingCode. Binding
// and verification keep their codes in separate hashes, so a code made for one is not found by the
// other. Where a secret is checked, the attempt limit is asked first and a wrong value is counted,
// before any state changes.
constexpr qint64 kBindingCodeLifetimeSecs = 600;
// Counted in QString's UTF-16 units. The refusal text in changePassword names the same number, so
// both have to change together.
constexpr qsizetype kMinPasswordLength = 8;

HttpReply done(const char *message)
{
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = message;
    return jsonReply(answer);
}

} // namespace

// m_passwords holds an entry only for an account whose password was set apart; the others fall
// back to the one chosen at the start. A lookup therefore works for accounts that never changed
// theirs.
QString SandboxMarketplace::passwordOf(qint64 userId) const
{
    return m_passwords.value(userId, m_options.password);
}

// Gives the account's own entry, not a copy, so bindEmail and verifyEmail can write through the
// pointer. Null means the caller has to answer unauthorized().
SandboxMarketplace::Account *SandboxMarketplace::signedInAccount(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    // A missing or refused token and a token whose account is gone both end up as end(), so
    // callers handle a single failure.
    auto owner = claims ? m_accounts.find(claims->userId) : m_accounts.end();
    return owner == m_accounts.end() ? nullptr : &owner->second;
}

// Inserting replaces an earlier code for the same address, so only the newest one is kept. The log
// line tells the purpose by comparing the hash's address: anything but m_verificationCodes is
// logged as a binding code.
QString SandboxMarketplace::makePendingCode(QHash<QString, PendingCode> &codes, const QString &email)
{
    // The draw runs from 0 to 999999 and is padded to six digits, so 42 becomes "000042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
    // The key is the trimmed, lower-case address, so spelling it with other capitals still leads
    // to the same entry.
    codes.insert(email.trimmed().toLower(), {code, now() + kBindingCodeLifetimeSecs, 0});
    // The sandbox sends no mail: its log is the mailbox.
    Q_EMIT logLine(QStringLiteral("  %1 code for %2: %3")
                       .arg(&codes == &m_verificationCodes ? QStringLiteral("verification") : QStringLiteral("binding"),
                            email, code));
    return code;
}

HttpReply SandboxMarketplace::loginBindings(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const bool hasEmail = !owner->email.isEmpty();
    // Two sources count: addresses verified while the server runs, and accounts whose user record
    // already says so.
    const bool verified =
        hasEmail && (m_verifiedEmails.contains(owner->id) || owner->user.value("emailVerified", false) == true);
    // The count comes first because at() throws for an account without an entry; such an account
    // reports an empty list.
    const Json bindings = m_oauthBindings.count(owner->id) ? m_oauthBindings.at(owner->id) : Json::array();
    Json answer = Json::object();
    // Fixed to true, as is canUsePasswordLogin below, because passwordOf has an answer for every
    // account.
    answer["hasPassword"] = true;
    answer["hasEmail"] = hasEmail;
    answer["emailVerified"] = verified;
    answer["canUseEmailLogin"] = verified;
    answer["canUsePasswordLogin"] = true;
    answer["oauthBindings"] = bindings;
    Json advisory = Json::object();
    // One way back in is enough: an account with an unverified address and one OAuth binding gets
    // NONE, and only an account with neither gets MEDIUM and the two suggestions.
    const bool weak = !verified && bindings.empty();
    advisory["shouldPrompt"] = weak;
    advisory["severity"] = weak ? "MEDIUM" : "NONE";
    advisory["reasonCodes"] = weak ? Json::array({"NO_VERIFIED_RECOVERY_METHOD"}) : Json::array();
    advisory["recommendedMethods"] = weak ? Json::array({"EMAIL", "TELEGRAM"}) : Json::array();
    answer["recoveryAdvisory"] = advisory;
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::sendBindingCode(const HttpRequest &request)
{
    const QString email = queryValue(request, "email").value_or(QString()).trimmed();
    if (email.isEmpty() || !email.contains(u'@'))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An e-mail address is needed"));
    // Asked before a code is made, so a throttled request leaves the code sent earlier in place.
    if (std::optional<HttpReply> throttled = codeSendingThrottled(QStringLiteral("address"), email))
        return *throttled;
    makePendingCode(m_addressCodes, email);
    return done("Verification code sent");
}

HttpReply SandboxMarketplace::bindEmail(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString email = textOf(*body, "email").trimmed();
    const QString code = textOf(*body, "verificationCode").trimmed();
    if (email.isEmpty() || code.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An e-mail address and a code are needed"));
    // The caller's own entry is skipped, so an account may bind its present address again, for
    // instance with other capitals. The check comes before the code is looked at, so a taken
    // address costs neither the code nor an attempt.
    for (const auto &entry : m_accounts) {
        if (entry.first != owner->id && entry.second.email.compare(email, Qt::CaseInsensitive) == 0)
            return errorReply(409, "EMAIL_TAKEN", QStringLiteral("The e-mail address belongs to another account"));
    }
    const QString attemptKey = codeAttemptKey(QStringLiteral("address"), email);
    // Has to precede takePendingCode: once the limit is reached, even the right code is refused.
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    if (!takePendingCode(m_addressCodes, email, code)) {
        noteWrongAttempt(attemptKey);
        return errorReply(400, "INVALID_CODE", QStringLiteral("Invalid or expired verification code"));
    }
    // The address is kept both in the account and in its user record, and the verified state both
    // in that record and in m_verifiedEmails. All are updated together so that loginBindings and
    // readers of the record agree.
    owner->email = email;
    owner->user["email"] = email.toStdString();
    owner->user["emailVerified"] = true;
    m_verifiedEmails.insert(owner->id);
    Q_EMIT logLine(QStringLiteral("  e-mail bound for %1").arg(owner->username));
    return done("Email bound");
}

HttpReply SandboxMarketplace::resendVerification(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // A missing parameter reads as an empty address, which the comparison below refuses.
    const QString email = queryValue(request, "email").value_or(QString()).trimmed();
    if (owner->email.isEmpty() || owner->email.compare(email, Qt::CaseInsensitive) != 0)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("That is not the account's e-mail address"));
    if (std::optional<HttpReply> throttled = codeSendingThrottled(QStringLiteral("verification"), owner->email))
        return *throttled;
    makePendingCode(m_verificationCodes, owner->email);
    return done("Verification code sent");
}

HttpReply SandboxMarketplace::verifyEmail(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString email = queryValue(request, "email").value_or(QString()).trimmed();
    const QString code = queryValue(request, "code").value_or(QString()).trimmed();
    // An account without an address is refused first; otherwise an empty parameter would compare
    // equal to its empty address.
    if (owner->email.isEmpty() || owner->email.compare(email, Qt::CaseInsensitive) != 0)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("That is not the account's e-mail address"));
    const QString attemptKey = codeAttemptKey(QStringLiteral("verification"), email);
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    if (!takePendingCode(m_verificationCodes, email, code)) {
        noteWrongAttempt(attemptKey);
        return errorReply(400, "INVALID_CODE", QStringLiteral("Invalid or expired verification code"));
    }
    m_verifiedEmails.insert(owner->id);
    owner->user["emailVerified"] = true;
    return done("Email verified");
}

HttpReply SandboxMarketplace::unbindOAuth(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QList<QByteArray> segments = segmentsOf(request.path);
    // Decoded only after the path was split, so an encoded slash stays part of the provider's
    // name.
    const QString provider =
        segments.isEmpty() ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(segments.last()));
    // Looking up an account without bindings creates a null entry, which is made an array so that
    // the loop and loginBindings find a list.
    Json &bindings = m_oauthBindings[owner->id];
    if (!bindings.is_array())
        bindings = Json::array();
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (it->is_object() && QString::fromStdString(it->value("provider", std::string())) == provider) {
            // Erasing invalidates the iterator, which is why the method returns from inside the
            // loop. Only the first entry of that provider goes.
            bindings.erase(it);
            Q_EMIT logLine(QStringLiteral("  %1 unbound for %2").arg(provider, owner->username));
            return done("Unbound");
        }
    }
    return errorReply(404, "NOT_BOUND", QStringLiteral("No such sign-in method is bound"));
}

HttpReply SandboxMarketplace::changePassword(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString oldPassword = textOf(*body, "oldPassword");
    const QString newPassword = textOf(*body, "newPassword");
    const QString confirmation = textOf(*body, "confirmNewPassword");
    // The same limit as sign-in: a held session is not a way round it.
    const QString attemptKey = accountAttemptKey(owner->id);
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    // The current password is checked before the new one is judged, so only a wrong current
    // password counts as an attempt; a weak or mistyped new one costs nothing.
    if (!sameSecret(oldPassword, passwordOf(owner->id))) {
        noteWrongAttempt(attemptKey);
        return errorReply(400, "WRONG_PASSWORD", QStringLiteral("The current password is wrong"));
    }
    if (newPassword.size() < kMinPasswordLength)
        return errorReply(400, "WEAK_PASSWORD", QStringLiteral("The new password needs at least 8 characters"));
    if (newPassword != confirmation)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The passwords do not match"));
    // Gives this account its own entry, which passwordOf prefers from now on. Accounts without one
    // keep the starting password.
    m_passwords.insert(owner->id, newPassword);
    Q_EMIT logLine(QStringLiteral("  password of %1 changed").arg(owner->username));
    return done("Password changed");
}

} // namespace porlu::sandbox
