#include "sandbox_storefront_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <vector>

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

// The markup as a browser reads it: the tree an HTML5 parser builds (comments ended where a browser ends them,
// elements closed and moved where a browser puts them, character references decoded), judged against an
// allow-list of elements and attributes, with addresses and styles read as a browser reads them.
namespace markup {

// The elements a storefront home is written in: the document frame, text, images and links, lists and
// tables, and the dialect's own two. Everything else (object, embed, base, link, frames, forms, media, svg)
// is refused.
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

QChar asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

QString asciiLower(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += asciiLower(c);
    return out;
}

bool isAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// How an address resolves against the page's own (an http or https page, so '\' counts as '/').
struct Address {
    QString scheme;         // lower case; empty for a relative address
    bool otherHost = false; // a relative address that names a host of its own: "//host/..."
};

// As a URL parser reads it: leading and trailing controls and blanks trimmed, tabs and line breaks dropped.
Address addressOf(const QString &value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && value[end - 1].unicode() <= 0x20)
        --end;
    QString cleaned;
    cleaned.reserve(end - begin);
    for (qsizetype at = begin; at < end; ++at) {
        const QChar c = value[at];
        if (c != u'\t' && c != u'\n' && c != u'\r')
            cleaned += c;
    }
    Address address;
    if (!cleaned.isEmpty() && isAsciiAlpha(cleaned[0])) {
        for (qsizetype at = 1; at < cleaned.size(); ++at) {
            const QChar c = cleaned[at];
            if (c == u':') {
                address.scheme = asciiLower(QStringView(cleaned).first(at));
                return address;
            }
            if (!(isAsciiAlpha(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))
                break;
        }
    }
    const auto slash = [](QChar c) { return c == u'/' || c == u'\\'; };
    address.otherHost = cleaned.size() >= 2 && slash(cleaned[0]) && slash(cleaned[1]);
    return address;
}

// A style as the style engine reads it: comments dropped, escapes decoded, names compared without regard to
// ASCII case; then whether it loads something or runs script: url(...), @import, image-set(...),
// expression(...), bindings. Blanks are dropped too, so no spacing hides a word.
bool styleLoadsSomething(QStringView style)
{
    QString css;
    css.reserve(style.size());
    for (qsizetype i = 0; i < style.size(); ++i) {
        const QChar c = style[i];
        if (c == u'/' && i + 1 < style.size() && style[i + 1] == u'*') {
            const qsizetype end = style.indexOf(u"*/", i + 2);
            i = end < 0 ? style.size() : end + 1;
            continue;
        }
        if (c != u'\\') {
            if (!isAsciiSpace(c))
                css += c == QChar(0) ? QChar(0xFFFD) : asciiLower(c);
            continue;
        }
        qsizetype at = i + 1;
        if (at >= style.size()) {
            css += QChar(0xFFFD);
            break;
        }
        if (style[at] == u'\n' || style[at] == u'\r' || style[at] == u'\f') {
            // A line continuation (in a string) or no escape at all: nothing a name is made of.
            if (style[at] == u'\r' && at + 1 < style.size() && style[at + 1] == u'\n')
                ++at;
            i = at;
            continue;
        }
        char32_t value = 0;
        qsizetype digits = 0;
        while (at < style.size() && digits < 6 && style[at].unicode() < 128 && isxdigit(style[at].toLatin1())) {
            value = value * 16 + char32_t(QStringView(style.sliced(at, 1)).toUInt(nullptr, 16));
            ++at;
            ++digits;
        }
        if (digits == 0) {
            css += asciiLower(style[at]);
            i = at;
            continue;
        }
        // One blank after the digits ends the escape; "\r\n" counts as one.
        if (at < style.size() && isAsciiSpace(style[at])) {
            if (style[at] == u'\r' && at + 1 < style.size() && style[at + 1] == u'\n')
                ++at;
            ++at;
        }
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        const QString decoded = QString::fromUcs4(&value, 1);
        if (!(decoded.size() == 1 && isAsciiSpace(decoded[0])))
            css += asciiLower(decoded);
        i = at - 1;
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
    bool productList = false;
    bool actionWithoutType = false;
    bool actionOfUnknownType = false;
    bool localFile = false;
    bool otherHostUnnamed = false;
    bool externalCheckout = false;
    bool styleLoads = false;
    bool metaRefresh = false;

    static void add(QStringList &list, const QString &value)
    {
        if (!list.contains(value))
            list << value;
    }
};

QString utf8(const char *text, std::size_t length)
{
    return QString::fromUtf8(text, qsizetype(length));
}

// The element's name as written: a name the parser knows by its own, any other (the dialect's own) from the
// tag's text.
QString elementName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece tag = element.original_tag;
    if (tag.length == 0)
        return QString();
    gumbo_tag_from_original_text(&tag);
    const QString text = utf8(tag.data, tag.length);
    qsizetype end = 0;
    while (end < text.size() && !isAsciiSpace(text[end]) && text[end] != u'/')
        ++end;
    return asciiLower(QStringView(text).first(end));
}

void judgeAttribute(Findings &findings, const QString &element, const QString &name, const QString &value)
{
    if (name.startsWith(u"on")) {
        Findings::add(findings.attributes, name);
        return;
    }
    if (element == u"meta" && name == u"http-equiv") {
        findings.metaRefresh = true;
        return;
    }
    if (!allowedAttribute(element, name)) {
        Findings::add(findings.attributes, name);
        return;
    }
    if (name == u"style" && styleLoadsSomething(value))
        findings.styleLoads = true;
    if (element == u"porlu-action" && name == u"type") {
        const QString type = asciiLower(value).trimmed();
        if (type != u"open-product" && type != u"add-to-cart")
            findings.actionOfUnknownType = true;
    }
    if (isUrlAttribute(name)) {
        const Address address = addressOf(value);
        if (address.scheme == u"file")
            findings.localFile = true;
        else if (!address.scheme.isEmpty() && address.scheme != u"http" && address.scheme != u"https")
            Findings::add(findings.schemes, address.scheme);
        if (address.otherHost)
            findings.otherHostUnnamed = true;
        if (hasExternalCheckout(value))
            findings.externalCheckout = true;
    }
}

void judgeElement(Findings &findings, const GumboNode &node)
{
    const GumboElement &element = node.v.element;
    const QString name = elementName(element);
    if (name.isEmpty())
        return;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML || !allowedElement(name))
        Findings::add(findings.elements, name);
    if (name == u"porlu-product-list")
        findings.productList = true;
    bool typed = false;
    for (unsigned int i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        const QString attributeName = asciiLower(QString::fromUtf8(attribute->name));
        typed = typed || attributeName == u"type";
        judgeAttribute(findings, name, attributeName, QString::fromUtf8(attribute->value));
    }
    if (name == u"porlu-action" && !typed)
        findings.actionWithoutType = true;
    if (name == u"style") {
        for (unsigned int i = 0; i < element.children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(element.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT && styleLoadsSomething(QString::fromUtf8(child->v.text.text)))
                findings.styleLoads = true;
        }
    }
}

// The start tags a browser could read in the text: '<' and a letter.
qsizetype tagCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'<', at + 1)) {
        if (isAsciiAlpha(text[at + 1]))
            ++count;
    }
    return count;
}

// Walks the tree without recursion: a home may nest elements as deep as its length allows.
Findings scan(const QString &text)
{
    Findings findings;
    const QByteArray bytes = text.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the tree is what counts, not how the text strayed from the standard
    GumboOutput *output = gumbo_parse_with_options(&options, bytes.constData(), std::size_t(bytes.size()));
    std::vector<const GumboNode *> pending{output->document};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        const GumboVector *children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            judgeElement(findings, *node);
            children = &node->v.element.children;
        }
        if (!children)
            continue;
        for (unsigned int i = children->length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
    }
    gumbo_destroy_output(&options, output);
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
    // The parser's time grows faster than the nesting it is given: a home of more tags than any page needs is
    // refused unread.
    const qsizetype tags = markup::tagCount(text);
    if (tags > kMaxStorefrontHomeTags) {
        breaches << QStringLiteral("A storefront home holds at most %1 tags (this one opens %2)")
                        .arg(kMaxStorefrontHomeTags)
                        .arg(tags);
        return breaches;
    }
    const markup::Findings found = markup::scan(text);
    if (text.isEmpty())
        breaches << QStringLiteral("The storefront home is empty");
    // The text's own words first, as the client's check reads them; then the tree a browser builds of it, where
    // a list or an action inside a comment is no list or action at all.
    if (!productList.match(text).hasMatch() || !found.productList)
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
    if (found.actionWithoutType)
        breaches << QStringLiteral("Every porlu-action needs a type");
    if (found.actionOfUnknownType)
        breaches << QStringLiteral("A porlu-action type is open-product or add-to-cart");
    for (const auto &[pattern, message] : forbidden) {
        if (pattern.match(text).hasMatch())
            breaches << QString::fromLatin1(message);
    }
    if (hasExternalCheckout(text) || found.externalCheckout)
        breaches << QStringLiteral("A storefront home may not link to an outside checkout or payment service");
    if (localFile.match(text).hasMatch() || found.localFile)
        breaches << QStringLiteral("A storefront home may not link to a local file (file:)");
    for (const QString &element : found.elements)
        breaches << QStringLiteral("A storefront home may not hold <%1>").arg(element);
    for (const QString &attribute : found.attributes)
        breaches << QStringLiteral("A storefront home may not give an element the attribute %1").arg(attribute);
    for (const QString &scheme : found.schemes)
        breaches << QStringLiteral("A storefront home may link to http and https addresses only, not %1:").arg(scheme);
    if (found.otherHostUnnamed)
        breaches << QStringLiteral("A storefront home writes an address on another site in full, with http:// or "
                                   "https:// (not //host)");
    if (found.styleLoads)
        breaches << QStringLiteral("A storefront home's styles may not load anything (url(), @import)");
    if (found.metaRefresh)
        breaches << QStringLiteral("A storefront home may not hold <meta http-equiv> (a refresh or a redirect)");
    breaches.removeDuplicates();
    return breaches;
}

} // namespace porlu::sandbox
