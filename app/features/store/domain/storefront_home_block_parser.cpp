/*
 * Splits a storefront-home text into HTML stretches and product-list blocks, and separately lifts
 * the action elements out of a product card. Both parse methods walk their text with
 * parserNextElement and move a cursor to the end of the element just read, so the pieces come out
 * in document order. The text in front of a product list goes through ParserIntroScan, which finds
 * a heading and paragraph to use as title and description when the block's own attributes give
 * none. Attribute values are read with patterns built by parserAttributePattern, and each reader
 * has its own result for a missing value.
 */
#include "features/store/domain/storefront_home_block_parser.h"

#include "features/store/domain/storefront_home_text_scan.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace porlu::features::store {

namespace {

using namespace textscan;

// Gives the shared blank class as a QString so that it can be joined into larger patterns.
QString parserSpaces()
{
    return QString::fromUtf16(kSpaceClass);
}

// "\b", the escaped attribute name, then the given suffix, in which "\s" stands for the dialect's blanks.
QRegularExpression parserAttributePattern(const QString &name, QString suffix,
                                          QRegularExpression::PatternOptions options)
{
    // The replacement has to happen before the pattern is built: the engine's own \s, without the
    // Unicode option, knows only the ASCII blanks.
    suffix.replace(u"\\s"_qs, parserSpaces());
    // Escaping keeps the name literal. The suffixes used here go on to blanks and an equals sign,
    // so a search for title does not stop at title-color.
    return QRegularExpression(u"\\b"_qs + QRegularExpression::escape(name) + suffix,
                              options | QRegularExpression::CaseInsensitiveOption);
}

// A whole element `<name attributes>content</name>` found in a text; positions are offsets into it.
struct ParserElement {
    // Stays -1 when nothing was found; callers test this field alone.
    qsizetype start = -1;
    // One past the closing tag, so it can be used directly as the next cursor.
    qsizetype end = -1;
    QString attributes;
    QString content;
};

// The next complete element from `from`: its opening tag, the first `>` after the name and the first closing tag
// after that. When an opening tag finds no closing one, no later one can either.
ParserElement parserNextElement(QStringView text, QStringView name, qsizetype from)
{
    qsizetype afterName = 0;
    const qsizetype start = findOpeningTag(text, name, from, &afterName);
    if (start < 0)
        return {};
    // The first > ends the opening tag, even one inside a quoted value, so the attributes text
    // cannot contain that character.
    const qsizetype gt = text.indexOf(u'>', afterName);
    if (gt < 0)
        return {};
    qsizetype end = 0;
    // Elements of the same name are not balanced against each other: the first closing tag after
    // the opening one ends the element.
    const qsizetype close = findClosingTag(text, name, gt + 1, &end);
    if (close < 0)
        return {};
    // For a text that starts with "<b x>hi" and then closes b, afterName is 2, gt is 4 and close
    // is 7. The attributes are the 2 characters from 2 and the content is the 2 characters from 5.
    return {start, end, text.sliced(afterName, gt - afterName).toString(),
            text.sliced(gt + 1, close - gt - 1).toString()};
}

// Callers pass the capture of a match that may have failed; it is then empty, which is how a
// missing attribute gets the fallback. With the preview limits 160, 120 and 720, an empty string
// gives 160, "90" gives 120, "300" stays 300 and "9999" gives 720.
qreal parserClampedNumber(const QString &digits, qreal fallback, qreal low, qreal high)
{
    if (digits.isEmpty())
        return fallback;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // Only digits reach here: a value too large to read is simply large.
    if (!ok || !std::isfinite(value))
        return high;
    return std::clamp<qreal>(value, low, high);
}

// The heading in front of a block, found as the two heading patterns find it (the heading must close the
// text), in one pass over the text instead of a backtracking search.
class ParserIntroScan
{
public:
    // Builds lookup tables from right to left so that the searches below can jump instead of
    // rescanning. The order matters: closingHeadingEnd and tailMatches read the blank and > tables
    // and m_closingParagraph, so those must be complete before the second loop. The extra slots at
    // the end hold the "nothing further" value, which lets index i + 1 be read for the last
    // character.
    explicit ParserIntroScan(QStringView text)
        : m_text(text)
        , m_size(text.size())
        , m_nextNonSpace(static_cast<size_t>(m_size) + 1, m_size)
        , m_nextGt(static_cast<size_t>(m_size) + 1, -1)
        , m_nextValidClose(static_cast<size_t>(m_size) + 2, -1)
    {
        for (qsizetype i = m_size - 1; i >= 0; --i) {
            m_nextNonSpace[static_cast<size_t>(i)] =
                isSpace(m_text[i]) ? m_nextNonSpace[static_cast<size_t>(i) + 1] : i;
            m_nextGt[static_cast<size_t>(i)] = m_text[i] == u'>' ? i : m_nextGt[static_cast<size_t>(i) + 1];
        }
        m_trimmedEnd = m_size;
        while (m_trimmedEnd > 0 && isSpace(m_text[m_trimmedEnd - 1]))
            --m_trimmedEnd;
        findClosingParagraph();
        m_closeEnd.assign(static_cast<size_t>(m_size) + 1, -1);
        for (qsizetype i = m_size - 1; i >= 0; --i) {
            // Inherit the answer of the right neighbour, then overwrite it if a fitting closing
            // tag starts right here. With an opening h2 at 0, a one-letter title at 4 and the
            // closing tag at 5 ending the text, entries 0 to 5 hold 5 and the later ones -1.
            m_nextValidClose[static_cast<size_t>(i)] = m_nextValidClose[static_cast<size_t>(i) + 1];
            const qsizetype end = closingHeadingEnd(i);
            if (end >= 0 && tailMatches(end, nullptr)) {
                m_nextValidClose[static_cast<size_t>(i)] = i;
                m_closeEnd[static_cast<size_t>(i)] = end;
            }
        }
    }

    // Looks for a section whose first content is the heading, trying the last section first so
    // that the one nearest the block wins. The leading HTML is cut at the section tag, which
    // therefore does not stay behind in it.
    std::optional<ProductIntro> sectionForm() const
    {
        // The test for at > 0 ends the loop at the start of the text: a start position of -1 means
        // the last character to lastIndexOf, so the search would begin again from the end.
        for (qsizetype at = m_text.lastIndexOf(u"<section", -1, Qt::CaseInsensitive); at >= 0;
             at = at > 0 ? m_text.lastIndexOf(u"<section", at - 1, Qt::CaseInsensitive) : -1) {
            // 8 is the length of "<section"; a word character right after it means a longer tag
            // name.
            const qsizetype after = at + 8;
            if (after < m_size && isWordChar(m_text[after]))
                continue;
            const qsizetype gt = gtFrom(after);
            if (gt < 0)
                continue;
            // May be m_size when the text ends after the tag; headingAt rejects that position.
            const qsizetype heading = nonSpaceFrom(gt + 1);
            if (auto intro = headingAt(heading, at))
                return intro;
        }
        return std::nullopt;
    }

    // Tries the last h2 first, for the same reason. The heading itself is where the leading HTML
    // ends.
    std::optional<ProductIntro> plainForm() const
    {
        for (qsizetype at = m_text.lastIndexOf(u"<h2", -1, Qt::CaseInsensitive); at >= 0;
             at = at > 0 ? m_text.lastIndexOf(u"<h2", at - 1, Qt::CaseInsensitive) : -1) {
            if (auto intro = headingAt(at, at))
                return intro;
        }
        return std::nullopt;
    }

private:
    // Accepts positions at or past the end and answers m_size, so callers can step over a
    // character without checking first.
    qsizetype nonSpaceFrom(qsizetype pos) const
    {
        return pos >= m_size ? m_size : m_nextNonSpace[static_cast<size_t>(pos)];
    }
    qsizetype gtFrom(qsizetype pos) const { return pos >= m_size ? -1 : m_nextGt[static_cast<size_t>(pos)]; }

    // `<\s*/\s*p\s*>` standing last before the trailing blanks.
    void findClosingParagraph()
    {
        // Walks backwards from the last non-blank character. Each mismatch returns with
        // m_closingParagraph still -1, which tailMatches takes as no closing paragraph.
        qsizetype k = m_trimmedEnd - 1;
        if (k < 0 || m_text[k] != u'>')
            return;
        --k;
        while (k >= 0 && isSpace(m_text[k]))
            --k;
        if (k < 0 || (m_text[k] != u'p' && m_text[k] != u'P'))
            return;
        --k;
        while (k >= 0 && isSpace(m_text[k]))
            --k;
        if (k < 0 || m_text[k] != u'/')
            return;
        --k;
        while (k >= 0 && isSpace(m_text[k]))
            --k;
        if (k >= 0 && m_text[k] == u'<')
            m_closingParagraph = k;
    }

    // The end of `<\s*/\s*h2\s*>` starting at `at`, or -1.
    qsizetype closingHeadingEnd(qsizetype at) const
    {
        if (m_text[at] != u'<')
            return -1;
        qsizetype pos = nonSpaceFrom(at + 1);
        if (pos >= m_size || m_text[pos] != u'/')
            return -1;
        pos = nonSpaceFrom(pos + 1);
        if (!hasWordAt(m_text, pos, u"h2"))
            return -1;
        pos = nonSpaceFrom(pos + 2);
        if (pos >= m_size || m_text[pos] != u'>')
            return -1;
        // One past the >, the place where the tail begins.
        return pos + 1;
    }

    // Whether only blanks, or blanks and one paragraph closing the text, follow `from`.
    bool tailMatches(qsizetype from, QString *paragraph) const
    {
        // The constructor calls this with a null paragraph just to test a candidate; headingAt
        // calls it again to fetch the text. With nothing but blanks left, the paragraph is not
        // touched.
        const qsizetype q = nonSpaceFrom(from);
        if (q >= m_size)
            return true;
        if (!hasWordAt(m_text, q, u"<p"))
            return false;
        const qsizetype gt = gtFrom(q + 2);
        // This one comparison covers both a missing closing paragraph (-1) and one that begins
        // before the opening tag has ended.
        if (gt < 0 || m_closingParagraph < gt + 1)
            return false;
        if (paragraph)
            *paragraph = m_text.sliced(gt + 1, m_closingParagraph - gt - 1).toString();
        return true;
    }

    // Reads the heading at the given offset and cuts the leading HTML at leadingEnd, which is the
    // section tag or the heading itself. Both title and description are set on success: a heading
    // without a paragraph gives an empty description, not nullopt.
    std::optional<ProductIntro> headingAt(qsizetype heading, qsizetype leadingEnd) const
    {
        if (!hasWordAt(m_text, heading, u"<h2"))
            return std::nullopt;
        const qsizetype gt = gtFrom(heading + 3);
        if (gt < 0 || gt + 1 > m_size)
            return std::nullopt;
        // The nearest closing tag whose tail fits, which need not be the nearest closing tag. The
        // table has a slot for gt + 1 even when the > is the last character.
        const qsizetype close = gt + 1 <= m_size ? m_nextValidClose[static_cast<size_t>(gt) + 1] : -1;
        if (close < 0)
            return std::nullopt;
        QString paragraph;
        // The result can be ignored, because closing tags enter the table only after passing this
        // same test.
        tailMatches(m_closeEnd[static_cast<size_t>(close)], &paragraph);
        ProductIntro intro;
        intro.leadingHtml = m_text.first(leadingEnd).toString();
        intro.title = StorefrontHomeBlockParser::stripInlineHtml(m_text.sliced(gt + 1, close - gt - 1).toString());
        intro.description = StorefrontHomeBlockParser::stripInlineHtml(paragraph);
        return intro;
    }

    // A view into the caller's string, which must outlive the scan.
    QStringView m_text;
    // Must stay declared before the vectors: members are initialised in declaration order and the
    // vector sizes are computed from this one.
    qsizetype m_size;
    qsizetype m_trimmedEnd = 0;
    qsizetype m_closingParagraph = -1;
    std::vector<qsizetype> m_nextNonSpace;
    std::vector<qsizetype> m_nextGt;
    // For each offset, the start of the first closing h2 at or after it that has a fitting tail,
    // or -1.
    std::vector<qsizetype> m_nextValidClose;
    // Filled only at offsets where such a closing tag starts; read it through an offset taken from
    // m_nextValidClose.
    std::vector<qsizetype> m_closeEnd;
};

} // namespace

// A heading directly before a block moves into that block's segment, so a text of one heading and
// one block gives a single product-list segment.
QList<StorefrontHomeSegment> StorefrontHomeBlockParser::parse(const QString &html)
{
    QList<StorefrontHomeSegment> segments;
    qsizetype cursor = 0;
    for (ParserElement block = parserNextElement(html, u"porlu-product-list", 0); block.start >= 0;
         block = parserNextElement(html, u"porlu-product-list", cursor)) {
        if (cursor < block.start) {
            // The stretch reaches back no further than the previous block, so a heading cannot be
            // claimed by two blocks.
            const ProductIntro intro = extractProductIntro(html.sliced(cursor, block.start - cursor));
            if (hasRenderableHtml(intro.leadingHtml))
                segments << buildHtmlSegment(intro.leadingHtml);
            segments << buildProductListSegment(block.attributes, block.content, intro);
        } else {
            // Blocks that touch have no text between them and so no heading to take.
            segments << buildProductListSegment(block.attributes, block.content, ProductIntro{});
        }
        cursor = block.end;
    }
    if (cursor < html.size()) {
        const QString rest = html.sliced(cursor);
        // A closing section tag left over after the block has nothing to show and adds no segment.
        if (hasRenderableHtml(rest))
            segments << buildHtmlSegment(rest);
    }
    // Reached when no block was found and the text has nothing to show, an empty one included.
    if (segments.isEmpty())
        segments << buildHtmlSegment(html);
    return segments;
}

ProductIntro StorefrontHomeBlockParser::extractProductIntro(const QString &html)
{
    const ParserIntroScan scan(html);
    // The section form goes first, since the plain form would match the same h2 and leave the
    // opening section tag in the leading HTML.
    if (auto intro = scan.sectionForm())
        return *intro;
    if (auto intro = scan.plainForm())
        return *intro;
    return ProductIntro{html, std::nullopt, std::nullopt};
}

bool StorefrontHomeBlockParser::hasRenderableHtml(const QString &html)
{
    // Comments, then doctypes, then closing tags go; opening tags count as content.
    QString text;
    text.reserve(html.size());
    qsizetype pos = 0;
    while (pos < html.size()) {
        const qsizetype open = html.indexOf(u"<!--", pos);
        const qsizetype close = open < 0 ? -1 : html.indexOf(u"-->", open + 4);
        // A comment that is not closed is kept as text, so it counts as content further down.
        if (close < 0)
            break;
        text += QStringView(html).sliced(pos, open - pos);
        pos = close + 3;
    }
    text += QStringView(html).sliced(pos);

    QString bare;
    bare.reserve(text.size());
    pos = 0;
    while (pos < text.size()) {
        // Runs on the text with comments already removed, so a doctype inside a comment plays no
        // part.
        const qsizetype open = text.indexOf(u"<!doctype", pos, Qt::CaseInsensitive);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 9);
        if (close < 0)
            break;
        bare += QStringView(text).sliced(pos, open - pos);
        pos = close + 1;
    }
    bare += QStringView(text).sliced(pos);

    const QStringView view(bare);
    pos = 0;
    while (pos < view.size()) {
        const QChar c = view[pos];
        if (c == u'<' && pos + 1 < view.size() && view[pos + 1] == u'/') {
            // A closing tag needs an ASCII letter after the slash and blanks, and a > later on.
            // Otherwise its < falls through to the blank test below and makes the text renderable.
            const qsizetype letter = skipSpaces(view, pos + 2);
            if (letter < view.size() && view[letter].isLetter() && view[letter].unicode() < 128) {
                const qsizetype gt = view.indexOf(u'>', letter + 1);
                if (gt >= 0) {
                    pos = gt + 1;
                    continue;
                }
            }
        }
        if (!isSpace(c))
            return true;
        ++pos;
    }
    return false;
}

// The two heights are read independently: without the mobile attribute its height is 160, not the
// other height.
HtmlSegment StorefrontHomeBlockParser::buildHtmlSegment(const QString &html)
{
    return HtmlSegment{html, parsePreviewHeight(html), parsePreviewHeight(html, u"data-porlu-preview-height-mobile"_qs),
                       parseFrameless(html)};
}

// Attributes win over the heading found before the block. The fixed title is used only when
// neither a title attribute nor a heading exists; the description may stay unset.
ProductListSegment StorefrontHomeBlockParser::buildProductListSegment(const QString &attributes, const QString &content,
                                                                      const ProductIntro &intro)
{
    ProductListSegment segment;
    segment.limit = parseLimit(attributes);
    segment.cardTemplate = parseCardTemplate(attributes, content);
    segment.sectionBackground = parseColorAttribute(attributes, u"section-background"_qs);
    segment.titleColor = parseColorAttribute(attributes, u"title-color"_qs);
    segment.maxContentWidth = parseMaxContentWidth(attributes);
    if (auto title = parseTextAttribute(attributes, u"title"_qs))
        segment.title = *title;
    else
        segment.title = intro.title.value_or(u"Store products"_qs);
    segment.description = parseTextAttribute(attributes, u"description"_qs);
    if (!segment.description)
        segment.description = intro.description;
    return segment;
}

qreal StorefrontHomeBlockParser::parsePreviewHeight(const QString &html, const QString &attributeName)
{
    const QRegularExpression pattern = parserAttributePattern(attributeName, uR"(\s*=\s*["']?(\d+))"_qs, {});
    return parserClampedNumber(pattern.match(html).captured(1), 160, 120, 720);
}

bool StorefrontHomeBlockParser::parseFrameless(const QString &html)
{
    // The whole run of letters and hyphens is captured, so none in any letter case matches but a
    // longer value that begins with none does not.
    const QRegularExpression pattern =
        parserAttributePattern(u"data-porlu-preview-frame"_qs, uR"(\s*=\s*["']?([a-zA-Z-]+))"_qs, {});
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() && match.captured(1).toLower() == u"none";
}

// "0" gives 1 and "100" gives 24. Digits too large for qlonglong give 8, as a missing attribute
// does, whereas parserClampedNumber answers with its upper limit.
int StorefrontHomeBlockParser::parseLimit(const QString &attributes)
{
    const QRegularExpression pattern = parserAttributePattern(u"limit"_qs, uR"(\s*=\s*["']?(\d+))"_qs, {});
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch())
        return 8;
    bool ok = false;
    const qlonglong value = match.captured(1).toLongLong(&ok);
    if (!ok)
        return 8;
    return static_cast<int>(std::clamp<qlonglong>(value, 1, 24));
}

// Needs both the custom card attribute and a complete template element with more than blanks
// inside; nullopt otherwise.
std::optional<QString> StorefrontHomeBlockParser::parseCardTemplate(const QString &attributes, const QString &content)
{
    const QRegularExpression custom = parserAttributePattern(u"card"_qs, uR"(\s*=\s*["']custom["']?)"_qs, {});
    if (!custom.match(attributes).hasMatch())
        return std::nullopt;
    const ParserElement element = parserNextElement(content, u"template", 0);
    if (element.start < 0)
        return std::nullopt;
    QString body = trimSpaces(element.content);
    if (body.isEmpty())
        return std::nullopt;
    return body;
}

// Takes six hex digits after the #, so a three-digit colour gives nullopt.
std::optional<QColor> StorefrontHomeBlockParser::parseColorAttribute(const QString &attributes, const QString &name)
{
    const QRegularExpression pattern = parserAttributePattern(name, uR"(\s*=\s*["']?(#[0-9a-fA-F]{6}))"_qs, {});
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern guarantees six hex digits, so the conversion needs no check. "#ff8000" becomes
    // 0xFF8000, and the next line adds full opacity.
    const uint rgb = match.captured(1).sliced(1).toUInt(nullptr, 16);
    return QColor::fromRgb(0xFF000000u | rgb);
}

qreal StorefrontHomeBlockParser::parseMaxContentWidth(const QString &attributes)
{
    const QRegularExpression pattern = parserAttributePattern(u"max-width"_qs, uR"(\s*=\s*["']?(\d+))"_qs, {});
    return parserClampedNumber(pattern.match(attributes).captured(1), 920, 320, 1280);
}

// The value must be quoted, and \1 demands the same quote at the end, so a double-quoted value may
// contain an apostrophe. It may also span lines.
std::optional<QString> StorefrontHomeBlockParser::parseTextAttribute(const QString &attributes, const QString &name)
{
    const QRegularExpression pattern =
        parserAttributePattern(name, uR"(\s*=\s*(["'])(.*?)\1)"_qs, QRegularExpression::DotMatchesEverythingOption);
    // Decoding before trimming makes a value of only &nbsp; count as missing, which lets the
    // caller fall back.
    QString value = trimSpaces(decodeBasicEntities(pattern.match(attributes).captured(2)));
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

QString StorefrontHomeBlockParser::decodeBasicEntities(QString text)
{
    text.replace(u"&nbsp;"_qs, u" "_qs);
    text.replace(u"&amp;"_qs, u"&"_qs);
    text.replace(u"&lt;"_qs, u"<"_qs);
    text.replace(u"&gt;"_qs, u">"_qs);
    text.replace(u"&quot;"_qs, u"\""_qs);
    text.replace(u"&#39;"_qs, u"'"_qs);
    return text;
}

// Tags become blanks so that words on either side of a line break do not join. They go before the
// entities are decoded; otherwise text written as &lt;b&gt; would be removed as a tag.
QString StorefrontHomeBlockParser::stripInlineHtml(const QString &html)
{
    static const QRegularExpression tags(u"<[^>]+>"_qs);
    static const QRegularExpression blanks(parserSpaces() + u"+"_qs);
    QString text = html;
    text.replace(tags, u" "_qs);
    text = decodeBasicEntities(std::move(text));
    text.replace(blanks, u" "_qs);
    return trimSpaces(text);
}

// The html result is the card's text around the action elements, joined together. With A before
// and B after one add-to-cart element labelled Buy, it is AB with one action.
ProductCardActionConfig StorefrontProductCardActionParser::parse(const QString &html)
{
    ProductCardActionConfig config;
    qsizetype cursor = 0;
    for (ParserElement action = parserNextElement(html, u"porlu-action", 0); action.start >= 0;
         action = parserNextElement(html, u"porlu-action", cursor)) {
        config.html += QStringView(html).sliced(cursor, action.start - cursor);
        // An element with a missing or unknown type gives no action, but its markup is still left
        // out of the html.
        if (const auto type = parseType(action.attributes))
            config.actions << ActionCardSegment{*type, stripTags(action.content)};
        cursor = action.end;
    }
    config.html += QStringView(html).sliced(cursor);
    return config;
}

// The accepted values are also spelled out in StorefrontHomeTemplatePolicy::validateActionBlocks;
// a new type has to be added in both places.
std::optional<StorefrontActionType> StorefrontProductCardActionParser::parseType(const QString &attributes)
{
    const QRegularExpression pattern = parserAttributePattern(u"type"_qs, uR"(\s*=\s*["']?([a-zA-Z-]+))"_qs, {});
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch())
        return std::nullopt;
    const QString value = match.captured(1).toLower();
    if (value == u"open-product")
        return StorefrontActionType::openProduct;
    if (value == u"add-to-cart")
        return StorefrontActionType::addToCart;
    return std::nullopt;
}

// Unlike stripInlineHtml, puts nothing in place of a tag and leaves entities and inner blanks as
// written.
QString StorefrontProductCardActionParser::stripTags(const QString &html)
{
    static const QRegularExpression tags(u"<[^>]+>"_qs);
    QString text = html;
    text.remove(tags);
    return trimSpaces(text);
}

} // namespace porlu::features::store
