#include "sandbox_storefront_rules.h"

#include <QRegularExpression>

#include <array>

namespace porlu::sandbox {

namespace {

// The dialect's blanks: ASCII white space and the Unicode spaces.
const QString kBlank = QStringLiteral(
    "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");

QRegularExpression caseless(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// `<`, blanks and the tag name, not followed by a word character.
QRegularExpression openingTag(const char *name)
{
    return caseless(QStringLiteral("<") + kBlank + QStringLiteral("*") + QLatin1String(name)
                    + QStringLiteral("(?![A-Za-z0-9_])"));
}

// The word, not preceded by a word character, then blanks and an opening parenthesis.
QRegularExpression call(const char *word)
{
    return caseless(QStringLiteral("(?<![A-Za-z0-9_])") + QLatin1String(word) + kBlank + QStringLiteral("*\\("));
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == 0x0B || u == u'\f' || u == u'\r' || u == u' ' || u == 0xA0 || u == 0x1680
           || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000
           || u == 0xFEFF;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// An "http://" or "https://" address followed, before the next quote character, by the name of a payment or
// checkout service. Within a piece between quotes only the first address matters: a later one is followed by
// less of the piece, so the scan stays linear.
bool hasExternalCheckout(QStringView text)
{
    static const std::array<QStringView, 5> words{u"paypal", u"stripe", u"binance", u"checkout", u"payment"};
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype quote = start;
        while (quote < text.size() && text[quote] != u'"' && text[quote] != u'\'')
            ++quote;
        const QStringView piece = text.sliced(start, quote - start);
        for (qsizetype at = piece.indexOf(u"http", 0, Qt::CaseInsensitive); at >= 0;
             at = piece.indexOf(u"http", at + 1, Qt::CaseInsensitive)) {
            qsizetype pos = at + 4;
            if (pos < piece.size() && (piece[pos] == u's' || piece[pos] == u'S'))
                ++pos;
            if (!piece.sliced(pos).startsWith(u"://"))
                continue;
            const QStringView rest = piece.sliced(pos + 3);
            for (const QStringView word : words) {
                if (rest.contains(word, Qt::CaseInsensitive))
                    return true;
            }
            break;
        }
        start = quote + 1;
    }
    return false;
}

} // namespace

QStringList storefrontHomeRuleBreaches(const QString &html)
{
    static const QRegularExpression productList = openingTag("porlu-product-list");
    static const QRegularExpression action = openingTag("porlu-action");
    static const QRegularExpression actionType =
        caseless(QStringLiteral("\\btype") + kBlank + QStringLiteral("*=") + kBlank + QStringLiteral("*[\"']?([a-zA-Z-]+)"));
    static const std::array<std::pair<QRegularExpression, const char *>, 8> forbidden{{
        {openingTag("script"), "A storefront home may not hold <script>"},
        {openingTag("iframe"), "A storefront home may not hold <iframe>"},
        {openingTag("form"), "A storefront home may not hold <form>"},
        {call("fetch"), "A storefront home may not call the API (fetch(...), XMLHttpRequest)"},
        {caseless(QStringLiteral("(?<![A-Za-z0-9_])XMLHttpRequest(?![A-Za-z0-9_])")),
         "A storefront home may not call the API (fetch(...), XMLHttpRequest)"},
        {call("addToCart"), "A storefront home may not define its own addToCart(...)"},
        {call("checkout"), "A storefront home may not define its own checkout(...)"},
        {call("payment"), "A storefront home may not define its own payment(...)"},
    }};
    // An address in an attribute that names a file on the reader's own machine.
    static const QRegularExpression localFile = caseless(QStringLiteral("(?<![A-Za-z0-9_-])(src|href|srcset|action)")
                                                         + kBlank + QStringLiteral("*=") + kBlank
                                                         + QStringLiteral("*[\"']?") + kBlank + QStringLiteral("*file:"));

    QStringList breaches;
    const QString text = trimmedBlanks(html);
    if (text.isEmpty())
        breaches << QStringLiteral("The storefront home is empty");
    if (!productList.match(text).hasMatch())
        breaches << QStringLiteral("A storefront home needs a platform product list (porlu-product-list)");
    for (QRegularExpressionMatchIterator it = action.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch element = it.next();
        const qsizetype close = text.indexOf(u'>', element.capturedEnd());
        if (close < 0)
            break; // no later element can close either
        const QRegularExpressionMatch type =
            actionType.match(QStringView(text).sliced(element.capturedEnd(), close - element.capturedEnd()));
        if (!type.hasMatch()) {
            breaches << QStringLiteral("Every porlu-action needs a type");
            continue;
        }
        const QString value = type.captured(1).toLower();
        if (value != u"open-product" && value != u"add-to-cart")
            breaches << QStringLiteral("A porlu-action type is open-product or add-to-cart");
    }
    for (const auto &[pattern, message] : forbidden) {
        if (pattern.match(text).hasMatch())
            breaches << QString::fromLatin1(message);
    }
    if (hasExternalCheckout(text))
        breaches << QStringLiteral("A storefront home may not link to an outside checkout or payment service");
    if (localFile.match(text).hasMatch())
        breaches << QStringLiteral("A storefront home may not link to a local file (file:)");
    return breaches;
}

} // namespace porlu::sandbox
