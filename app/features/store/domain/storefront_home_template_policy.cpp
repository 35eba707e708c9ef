/*
 * Checks a storefront-home text and collects a localized message for each problem found.
 * StorefrontHomeTemplatePolicy::validate stops early only on length; after that it looks for a
 * product list, checks the action elements and runs the list from forbiddenRules in order. Each
 * ForbiddenRule chooses its hand-written scan by code, and the scans share their idea of blanks
 * and word characters with the block parser through textscan. The rule list and the type pattern
 * are built on first use and not changed afterwards.
 */
#include "features/store/domain/storefront_home_template_policy.h"

#include "features/store/domain/storefront_home_text_scan.h"

#include "app_localizations.h"

#include <QRegularExpression>

#include <array>

namespace porlu::features::store {

namespace {

using namespace textscan;

// `\bword` followed by blanks and an opening parenthesis.
bool policyHasCall(QStringView text, QStringView word)
{
    // Moves on by one character after a rejected hit, so a later call in the same text is still
    // found. "prefetch(" does not count, because a word character stands before the name, while
    // "window.fetch (" does.
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && isWordChar(text[at - 1]))
            continue;
        const qsizetype next = skipSpaces(text, at + word.size());
        if (next < text.size() && text[next] == u'(')
            return true;
    }
    return false;
}

// `\bword\b`.
bool policyHasWholeWord(QStringView text, QStringView word)
{
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + word.size();
        // Both neighbours are tested, and the start and end of the text count as word limits.
        if ((at == 0 || !isWordChar(text[at - 1])) && (after >= text.size() || !isWordChar(text[after])))
            return true;
    }
    return false;
}

// An "http://" or "https://" address followed, with no quote character in between, by the name of a payment
// or checkout service. The text is cut at its quote characters; within each piece only the first address
// matters, since any later one is followed by less of the piece.
bool policyHasExternalCheckout(QStringView text)
{
    static const std::array<QStringView, 5> words{u"paypal", u"stripe", u"binance", u"checkout", u"payment"};
    qsizetype start = 0;
    // The comparison includes the size: a quote as the last character leaves an empty final piece
    // at that position, and a start equal to the size is still valid for sliced. Afterwards start
    // is size + 1 and the loop ends.
    while (start <= text.size()) {
        qsizetype quote = start;
        while (quote < text.size() && text[quote] != u'"' && text[quote] != u'\'')
            ++quote;
        const QStringView piece = text.sliced(start, quote - start);
        qsizetype afterAddress = -1;
        // An "http" that is not followed by the colon and slashes is passed over and the search
        // goes on in the same piece.
        for (qsizetype at = piece.indexOf(u"http", 0, Qt::CaseInsensitive); at >= 0;
             at = piece.indexOf(u"http", at + 1, Qt::CaseInsensitive)) {
            qsizetype pos = at + 4;
            if (pos < piece.size() && (piece[pos] == u's' || piece[pos] == u'S'))
                ++pos;
            if (piece.sliced(pos).startsWith(u"://")) {
                // With the address at offset 0 and an s after http, pos is 5 and this is 8.
                afterAddress = pos + 3;
                break;
            }
        }
        if (afterAddress >= 0) {
            // Names in front of the address do not count. The test is a plain substring search, so
            // "payments" counts as payment.
            const QStringView rest = piece.sliced(afterAddress);
            for (const QStringView word : words) {
                if (rest.contains(word, Qt::CaseInsensitive))
                    return true;
            }
        }
        start = quote + 1;
    }
    return false;
}

} // namespace

QString ForbiddenRule::localizedMessage(const l10n::AppLocalizations &l) const
{
    // There is no default case, so compilers that check enum switches can report a code that was
    // added without a message.
    switch (code) {
    case ForbiddenRuleCode::script: return l.storefrontHomeValidationNoScript();
    case ForbiddenRuleCode::iframe: return l.storefrontHomeValidationNoIframe();
    case ForbiddenRuleCode::form: return l.storefrontHomeValidationNoForm();
    case ForbiddenRuleCode::apiCall: return l.storefrontHomeValidationNoApiCall();
    case ForbiddenRuleCode::addToCart: return l.storefrontHomeValidationNoCustomAddToCart();
    case ForbiddenRuleCode::checkout: return l.storefrontHomeValidationNoCustomCheckout();
    case ForbiddenRuleCode::payment: return l.storefrontHomeValidationNoCustomPayment();
    case ForbiddenRuleCode::externalCheckout: return l.storefrontHomeValidationNoExternalCheckout();
    }
    return l.storefrontHomeValidationNoScript();
}

// Chooses the scan by code; the pattern text is not run as an expression.
bool ForbiddenRule::matches(const QString &text) const
{
    // Scans with the patterns' results: no pattern engine, so no match limit can ever let a construct pass.
    switch (code) {
    case ForbiddenRuleCode::script: return findOpeningTag(text, u"script", 0) >= 0;
    case ForbiddenRuleCode::iframe: return findOpeningTag(text, u"iframe", 0) >= 0;
    case ForbiddenRuleCode::form: return findOpeningTag(text, u"form", 0) >= 0;
    // Two rules share this code and are told apart by how their pattern begins. Changing the start
    // of the fetch pattern would make that rule look for XMLHttpRequest instead.
    case ForbiddenRuleCode::apiCall:
        return pattern.startsWith(u"\\bfetch") ? policyHasCall(text, u"fetch")
                                               : policyHasWholeWord(text, u"XMLHttpRequest");
    case ForbiddenRuleCode::addToCart: return policyHasCall(text, u"addToCart");
    case ForbiddenRuleCode::checkout: return policyHasCall(text, u"checkout");
    case ForbiddenRuleCode::payment: return policyHasCall(text, u"payment");
    case ForbiddenRuleCode::externalCheckout: return policyHasExternalCheckout(text);
    }
    // Reached only for a value outside the enum, which is treated as a hit so that the text is
    // refused.
    return true;
}

// The order here is the order of the messages. Editing a pattern does not change what is detected,
// apart from the apiCall prefix read in matches; the scan there has to be changed along with it.
const QList<ForbiddenRule> &StorefrontHomeTemplatePolicy::forbiddenRules()
{
    static const QList<ForbiddenRule> rules{
        {u"<\\s*script\\b"_qs, ForbiddenRuleCode::script},
        {u"<\\s*iframe\\b"_qs, ForbiddenRuleCode::iframe},
        {u"<\\s*form\\b"_qs, ForbiddenRuleCode::form},
        {u"\\bfetch\\s*\\("_qs, ForbiddenRuleCode::apiCall},
        {u"\\bXMLHttpRequest\\b"_qs, ForbiddenRuleCode::apiCall},
        {u"\\baddToCart\\s*\\("_qs, ForbiddenRuleCode::addToCart},
        {u"\\bcheckout\\s*\\("_qs, ForbiddenRuleCode::checkout},
        {u"\\bpayment\\s*\\("_qs, ForbiddenRuleCode::payment},
        {u"https?://[^\\\"']*(paypal|stripe|binance|checkout|payment)"_qs, ForbiddenRuleCode::externalCheckout},
    };
    return rules;
}

// The opening tag alone is enough here; its > and its closing tag are not looked for.
bool StorefrontHomeTemplatePolicy::hasProductListBlock(const QString &html)
{
    return textscan::findOpeningTag(html, u"porlu-product-list", 0) >= 0;
}

// Adds at most one message per action element, so two elements without a type give the same
// message twice. A missing type and an unknown one, such as "buy", have different messages.
QStringList StorefrontHomeTemplatePolicy::validateActionBlocks(const QString &html, const l10n::AppLocalizations &l)
{
    // Accepts the value with or without quotes, as parseType in StorefrontProductCardActionParser
    // does.
    static const QRegularExpression typePattern(uR"(\btype)"_qs + QString::fromUtf16(textscan::kSpaceClass) + u"*="_qs
                                                    + QString::fromUtf16(textscan::kSpaceClass)
                                                    + uR"(*["']?([a-zA-Z-]+))"_qs,
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList messages;
    qsizetype afterName = 0;
    // findOpeningTag sets afterName on each hit, so inside the loop it belongs to the element at
    // this offset.
    for (qsizetype at = textscan::findOpeningTag(html, u"porlu-action", 0, &afterName); at >= 0;
         at = textscan::findOpeningTag(html, u"porlu-action", at + 1, &afterName)) {
        const qsizetype close = html.indexOf(u'>', afterName);
        if (close < 0)
            break; // no later element can close either
        const QString attributes = html.sliced(afterName, close - afterName);
        const QRegularExpressionMatch type = typePattern.match(attributes);
        if (!type.hasMatch()) {
            messages << l.storefrontHomeValidationActionTypeRequired();
            continue;
        }
        // Lowered before comparing, so letter case does not matter. These two values must stay the
        // same as those parseType accepts.
        const QString value = type.captured(1).toLower();
        if (value != u"open-product" && value != u"add-to-cart")
            messages << l.storefrontHomeValidationActionTypeUnsupported();
    }
    return messages;
}

StorefrontHomeTemplateValidation StorefrontHomeTemplatePolicy::validate(const QString &html,
                                                                        const l10n::AppLocalizations &l)
{
    StorefrontHomeTemplateValidation result;
    // Too long a text is not scanned further: it could not be saved anyway.
    if (html.size() > kMaxHtmlChars) {
        // size counts UTF-16 units, so a character outside the basic plane counts as two. A text
        // of exactly kMaxHtmlChars passes, and the blanks around it are included in the count.
        result.errors << l.storefrontHomeValidationTooLong(int(html.size()), int(kMaxHtmlChars));
        return result;
    }
    const QString text = textscan::trimSpaces(html);
    // There is no early return: an empty text gets this message and also the one about the missing
    // product list.
    if (text.isEmpty())
        result.errors << l.storefrontHomeValidationEmptyHtml();
    if (!hasProductListBlock(text))
        result.errors << l.storefrontHomeValidationRequiredProductList();
    result.errors << validateActionBlocks(text, l);
    // Both apiCall rules can hit in one text, which then carries that message twice.
    for (const ForbiddenRule &rule : forbiddenRules()) {
        if (rule.matches(text))
            result.errors << rule.localizedMessage(l);
    }
    return result;
}

} // namespace porlu::features::store
