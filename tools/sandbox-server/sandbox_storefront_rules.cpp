#include "sandbox_storefront_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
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

// The markup as a browser reads it: elements and attributes from a tolerant scan, attribute values with their
// character references decoded, so that an encoded name or address is judged as what it stands for.
namespace markup {

// The elements a storefront home is written in: the document frame, text, images and links, lists and
// tables, and the dialect's own two. Everything else (object, embed, base, link, frames, forms, media) is
// refused; <script>, <iframe> and <form> keep their own sentences above.
bool allowedElement(const QString &name)
{
    static const QSet<QString> elements{
        u"html"_qs,         u"head"_qs,   u"body"_qs,       u"title"_qs,      u"meta"_qs,     u"style"_qs,
        u"section"_qs,      u"div"_qs,    u"span"_qs,       u"p"_qs,          u"h1"_qs,       u"h2"_qs,
        u"h3"_qs,           u"h4"_qs,     u"h5"_qs,         u"h6"_qs,         u"a"_qs,        u"img"_qs,
        u"article"_qs,      u"header"_qs, u"footer"_qs,     u"main"_qs,       u"nav"_qs,      u"aside"_qs,
        u"ul"_qs,           u"ol"_qs,     u"li"_qs,         u"dl"_qs,         u"dt"_qs,       u"dd"_qs,
        u"strong"_qs,       u"em"_qs,     u"b"_qs,          u"i"_qs,          u"u"_qs,        u"s"_qs,
        u"small"_qs,        u"mark"_qs,   u"sub"_qs,        u"sup"_qs,        u"br"_qs,       u"hr"_qs,
        u"wbr"_qs,          u"figure"_qs, u"figcaption"_qs, u"blockquote"_qs, u"q"_qs,        u"cite"_qs,
        u"code"_qs,         u"pre"_qs,    u"table"_qs,      u"caption"_qs,    u"thead"_qs,    u"tbody"_qs,
        u"tfoot"_qs,        u"tr"_qs,     u"td"_qs,         u"th"_qs,         u"colgroup"_qs, u"col"_qs,
        u"template"_qs,     u"time"_qs,   u"abbr"_qs,       u"address"_qs,    u"picture"_qs,  u"porlu-product-list"_qs,
        u"porlu-action"_qs,
    };
    return elements.contains(name);
}

// The attributes any allowed element may carry; data-* are allowed too.
bool allowedAttribute(const QString &element, const QString &name)
{
    static const QSet<QString> global{u"class"_qs, u"id"_qs,  u"style"_qs, u"title"_qs,
                                      u"lang"_qs,  u"dir"_qs, u"role"_qs,  u"hidden"_qs};
    if (global.contains(name) || name.startsWith(u"data-") || name.startsWith(u"aria-"))
        return true;
    static const QHash<QString, QSet<QString>> own{
        {u"a"_qs, {u"href"_qs, u"target"_qs, u"rel"_qs}},
        {u"img"_qs, {u"src"_qs, u"alt"_qs, u"width"_qs, u"height"_qs, u"loading"_qs}},
        {u"meta"_qs, {u"charset"_qs, u"name"_qs, u"content"_qs}},
        {u"td"_qs, {u"colspan"_qs, u"rowspan"_qs}},
        {u"th"_qs, {u"colspan"_qs, u"rowspan"_qs, u"scope"_qs}},
        {u"col"_qs, {u"span"_qs}},
        {u"colgroup"_qs, {u"span"_qs}},
        {u"ol"_qs, {u"start"_qs, u"reversed"_qs, u"type"_qs}},
        {u"time"_qs, {u"datetime"_qs}},
        {u"porlu-product-list"_qs,
         {u"source"_qs, u"limit"_qs, u"layout"_qs, u"card"_qs, u"description"_qs, u"section-background"_qs,
          u"title-color"_qs, u"max-width"_qs}},
        {u"porlu-action"_qs, {u"type"_qs}},
    };
    return own.value(element).contains(name);
}

bool isUrlAttribute(const QString &name)
{
    return name == u"href" || name == u"src";
}

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isNameChar(QChar c)
{
    return !isAsciiSpace(c) && c != u'/' && c != u'>' && c != u'=' && c != u'<' && c != u'"' && c != u'\'';
}

// Named references that spell a scheme, a separator or markup; any other name is left as written.
const QHash<QString, QString> &namedReferences()
{
    static const QHash<QString, QString> names{
        {u"amp"_qs, u"&"_qs},      {u"lt"_qs, u"<"_qs},        {u"gt"_qs, u">"_qs},    {u"quot"_qs, u"\""_qs},
        {u"apos"_qs, u"'"_qs},     {u"nbsp"_qs, u"\u00A0"_qs}, {u"colon"_qs, u":"_qs}, {u"Tab"_qs, u"\t"_qs},
        {u"NewLine"_qs, u"\n"_qs}, {u"sol"_qs, u"/"_qs},       {u"bsol"_qs, u"\\"_qs}, {u"lpar"_qs, u"("_qs},
        {u"rpar"_qs, u")"_qs},     {u"period"_qs, u"."_qs},    {u"comma"_qs, u","_qs}, {u"semi"_qs, u";"_qs},
        {u"equals"_qs, u"="_qs},   {u"num"_qs, u"#"_qs},       {u"excl"_qs, u"!"_qs},  {u"quest"_qs, u"?"_qs},
        {u"commat"_qs, u"@"_qs},   {u"percnt"_qs, u"%"_qs},    {u"plus"_qs, u"+"_qs},  {u"lowbar"_qs, u"_"_qs},
        {u"hyphen"_qs, u"-"_qs},   {u"dash"_qs, u"-"_qs},      {u"ast"_qs, u"*"_qs},   {u"dollar"_qs, u"$"_qs},
    };
    return names;
}

// Decimal, hexadecimal and named character references decoded, with or without the closing semicolon.
QString decodeReferences(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        qsizetype at = i + 1;
        if (at < text.size() && text[at] == u'#') {
            ++at;
            const bool hex = at < text.size() && (text[at] == u'x' || text[at] == u'X');
            if (hex)
                ++at;
            const qsizetype digits = at;
            char32_t value = 0;
            while (at < text.size() && (hex ? isxdigit(text[at].toLatin1()) : isdigit(text[at].toLatin1()))
                   && text[at].unicode() < 128) {
                value = std::min<char32_t>(0x110000, value * (hex ? 16 : 10)
                                                         + QStringView(text.sliced(at, 1)).toUInt(nullptr, 16));
                ++at;
            }
            if (at == digits) {
                out += text[i];
                continue;
            }
            if (at < text.size() && text[at] == u';')
                ++at;
            if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                value = 0xFFFD;
            out += QString::fromUcs4(&value, 1);
            i = at - 1;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && end - at < 32 && text[end].isLetterOrNumber() && text[end].unicode() < 128)
            ++end;
        const QString name = text.sliced(at, end - at).toString();
        const auto found = namedReferences().constFind(name);
        if (found == namedReferences().cend()) {
            out += text[i];
            continue;
        }
        out += *found;
        i = (end < text.size() && text[end] == u';') ? end : end - 1;
    }
    return out;
}

// The scheme of an address as a browser resolves it: tabs and line breaks dropped, leading controls and
// blanks trimmed; empty for a relative address.
QString schemeOf(const QString &address)
{
    QString cleaned;
    for (QChar c : address) {
        if (c != u'\t' && c != u'\n' && c != u'\r')
            cleaned += c;
    }
    qsizetype begin = 0;
    while (begin < cleaned.size() && cleaned[begin].unicode() <= 0x20)
        ++begin;
    for (qsizetype at = begin; at < cleaned.size(); ++at) {
        const QChar c = cleaned[at];
        if (c == u':')
            return at == begin ? QString() : cleaned.sliced(begin, at - begin).toLower();
        const bool schemeChar = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar)
            return QString();
    }
    return QString();
}

// A style that loads something or runs script: url(...), @import, image-set(...), expression(...), bindings.
// CSS escapes and comments are resolved first, as the style engine resolves them.
bool styleLoadsSomething(QStringView style)
{
    QString css;
    for (qsizetype i = 0; i < style.size(); ++i) {
        if (style[i] == u'/' && i + 1 < style.size() && style[i + 1] == u'*') {
            const qsizetype end = style.indexOf(u"*/", i + 2);
            i = end < 0 ? style.size() : end + 1;
            continue;
        }
        if (style[i] == u'\\' && i + 1 < style.size()) {
            qsizetype at = i + 1;
            uint value = 0;
            qsizetype digits = 0;
            while (at < style.size() && digits < 6 && style[at].unicode() < 128 && isxdigit(style[at].toLatin1())) {
                value = value * 16 + QStringView(style.sliced(at, 1)).toUInt(nullptr, 16);
                ++at;
                ++digits;
            }
            if (digits == 0) {
                css += style[at];
                i = at;
                continue;
            }
            if (at < style.size() && isAsciiSpace(style[at]))
                ++at;
            char32_t code = value == 0 || value > 0x10FFFF ? 0xFFFD : value;
            css += QString::fromUcs4(&code, 1);
            i = at - 1;
            continue;
        }
        if (!isAsciiSpace(style[i]))
            css += style[i].toLower();
    }
    for (const QStringView word :
         {u"url(", u"@import", u"image(", u"image-set(", u"expression(", u"-moz-binding", u"behavior:", u"src("}) {
        if (css.contains(word))
            return true;
    }
    return false;
}

struct Findings {
    QStringList elements;   // refused element names, in order, each once
    QStringList attributes; // refused attribute names
    QStringList schemes;    // refused schemes
    bool localFile = false;
    bool styleLoads = false;
    bool metaRefresh = false;

    void add(QStringList &list, const QString &value)
    {
        if (!list.contains(value))
            list << value;
    }
};

void judgeAttribute(Findings &findings, const QString &element, const QString &name, const QString &rawValue)
{
    const QString value = decodeReferences(rawValue);
    if (name.startsWith(u"on")) {
        findings.add(findings.attributes, name);
        return;
    }
    if (element == u"meta" && name == u"http-equiv") {
        findings.metaRefresh = true;
        return;
    }
    if (!allowedAttribute(element, name)) {
        findings.add(findings.attributes, name);
        return;
    }
    if (name == u"style" && styleLoadsSomething(value))
        findings.styleLoads = true;
    if (isUrlAttribute(name)) {
        const QString scheme = schemeOf(value);
        if (scheme == u"file")
            findings.localFile = true;
        else if (!scheme.isEmpty() && scheme != u"http" && scheme != u"https")
            findings.add(findings.schemes, scheme);
    }
}

// Elements whose content is text up to their own closing tag.
bool isRawText(const QString &name)
{
    return name == u"style" || name == u"script" || name == u"textarea" || name == u"title" || name == u"xmp"
           || name == u"noscript" || name == u"noembed" || name == u"noframes" || name == u"iframe"
           || name == u"plaintext";
}

Findings scan(QStringView text)
{
    Findings findings;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= size)
            break;
        i = lt + 1;
        if (text.sliced(i).startsWith(u"!--")) {
            const qsizetype end = text.indexOf(u"-->", i + 3);
            i = end < 0 ? size : end + 3;
            continue;
        }
        if (text[i] == u'!' || text[i] == u'?' || text[i] == u'/') {
            const qsizetype end = text.indexOf(u'>', i);
            i = end < 0 ? size : end + 1;
            continue;
        }
        if (!(text[i].unicode() < 128 && text[i].isLetter()))
            continue;
        qsizetype at = i;
        while (at < size && isNameChar(text[at]))
            ++at;
        const QString element = text.sliced(i, at - i).toString().toLower();
        if (!allowedElement(element) && element != u"script" && element != u"iframe" && element != u"form")
            findings.add(findings.elements, element);
        // The attributes, up to the tag's end.
        while (at < size && text[at] != u'>') {
            if (isAsciiSpace(text[at]) || text[at] == u'/') {
                ++at;
                continue;
            }
            const qsizetype nameStart = at;
            ++at; // a name may begin with any character but blanks, '/' and '>'
            while (at < size && isNameChar(text[at]))
                ++at;
            const QString name = text.sliced(nameStart, at - nameStart).toString().toLower();
            qsizetype look = at;
            while (look < size && isAsciiSpace(text[look]))
                ++look;
            QString value;
            if (look < size && text[look] == u'=') {
                ++look;
                while (look < size && isAsciiSpace(text[look]))
                    ++look;
                if (look < size && (text[look] == u'"' || text[look] == u'\'')) {
                    const qsizetype close = text.indexOf(text[look], look + 1);
                    const qsizetype end = close < 0 ? size : close;
                    value = text.sliced(look + 1, end - look - 1).toString();
                    at = close < 0 ? size : close + 1;
                } else {
                    const qsizetype start = look;
                    while (look < size && !isAsciiSpace(text[look]) && text[look] != u'>')
                        ++look;
                    value = text.sliced(start, look - start).toString();
                    at = look;
                }
            }
            judgeAttribute(findings, element, name, value);
        }
        i = at < size ? at + 1 : size;
        if (isRawText(element)) {
            qsizetype close = i;
            for (;;) {
                close = text.indexOf(u"</", close, Qt::CaseInsensitive);
                if (close < 0 || text.sliced(close + 2).startsWith(element, Qt::CaseInsensitive))
                    break;
                close += 2;
            }
            const qsizetype end = close < 0 ? size : close;
            if (element == u"style" && styleLoadsSomething(text.sliced(i, end - i)))
                findings.styleLoads = true;
            i = end;
        }
    }
    return findings;
}

} // namespace markup

} // namespace

QStringList storefrontHomeRuleBreaches(const QString &html)
{
    static const QRegularExpression productList = openingTag("porlu-product-list");
    static const QRegularExpression action = openingTag("porlu-action");
    static const QRegularExpression actionType = caseless(QStringLiteral("\\btype") + kBlank + QStringLiteral("*=")
                                                          + kBlank + QStringLiteral("*[\"']?([a-zA-Z-]+)"));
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
    static const QRegularExpression localFile =
        caseless(QStringLiteral("(?<![A-Za-z0-9_-])(src|href|srcset|action)") + kBlank + QStringLiteral("*=") + kBlank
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
    const markup::Findings found = markup::scan(text);
    if (localFile.match(text).hasMatch() || found.localFile)
        breaches << QStringLiteral("A storefront home may not link to a local file (file:)");
    for (const QString &element : found.elements)
        breaches << QStringLiteral("A storefront home may not hold <%1>").arg(element);
    for (const QString &attribute : found.attributes)
        breaches << QStringLiteral("A storefront home may not give an element the attribute %1").arg(attribute);
    for (const QString &scheme : found.schemes)
        breaches << QStringLiteral("A storefront home may link to http and https addresses only, not %1:").arg(scheme);
    if (found.styleLoads)
        breaches << QStringLiteral("A storefront home's styles may not load anything (url(), @import)");
    if (found.metaRefresh)
        breaches << QStringLiteral("A storefront home may not hold <meta http-equiv> (a refresh or a redirect)");
    return breaches;
}

} // namespace porlu::sandbox
