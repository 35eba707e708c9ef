// The storefront-home dialect as text: the policy's messages and their order, and the block and card-action
// parsers' results, including blanks outside ASCII and a large text parsed and checked whole.
#include "features/store/domain/storefront_home_block_parser.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "localizations_scope.h"

#include <QTest>

using namespace porlu::features::store;

namespace {

// The expected messages and the ones the policy produces both come from this catalogue, so
// rewording a message leaves the rows valid. The last check in policyRulesInOrder is the
// exception: it pins one English sentence literally.
const porlu::l10n::AppLocalizations &dialectL10n()
{
    return porlu::l10n::catalogue();
}

// Most policy rows put this complete block in front of their sample so that the message about a
// required product list stays out of the result and only the construct under test can speak.
const QString kStorefrontHomeDialectList = u"<porlu-product-list limit=\"4\"></porlu-product-list>"_qs;

// Both accessors demand the kind they name: std::get throws std::bad_variant_access for the other
// alternative, and the index must exist. The tests therefore compare the number of segments first,
// because a failed QCOMPARE leaves the test function before a bad index is used.
HtmlSegment htmlAt(const QList<StorefrontHomeSegment> &segments, int index)
{
    return std::get<HtmlSegment>(segments.at(index));
}

ProductListSegment listAt(const QList<StorefrontHomeSegment> &segments, int index)
{
    return std::get<ProductListSegment>(segments.at(index));
}

} // namespace

// Slots ending in _data fill a table for the slot of the same name, which Qt Test then runs once
// per row. The column names given to addColumn must match the variables in QFETCH, and their types
// must agree too, or the row fails at run time rather than at compile time. The remaining slots
// run once.
class StorefrontHomeDialectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists every message the policy must give, in order and with repeats, so an extra,
    // missing or swapped message fails the row. An empty list means the text is accepted.
    void policyMessages_data()
    {
        const auto &l = dialectL10n();
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("expected");
        // Text of blanks alone gets two messages: being empty does not stop the check for the
        // product list. U+00A0 has to count as a blank here.
        QTest::newRow("white space only")
            << u"  \n\t\u00A0 "_qs
            << QStringList{l.storefrontHomeValidationEmptyHtml(), l.storefrontHomeValidationRequiredProductList()};
        // The policy is content with an opening tag, in any case. The parser is stricter:
        // noCompleteBlockIsOneSegment shows that an opening tag without its closing tag yields no
        // product block.
        QTest::newRow("upper-case opening tag alone") << u"<PORLU-PRODUCT-LIST limit=3>"_qs << QStringList{};
        // The tag name must end at a word boundary. In "listing" the letters run on, so it is no
        // product list, while the hyphen in the next row's "list-x" ends the word and lets that
        // tag pass.
        QTest::newRow("porlu-product-listing") << u"<porlu-product-listing></porlu-product-listing>"_qs
                                               << QStringList{l.storefrontHomeValidationRequiredProductList()};
        QTest::newRow("porlu-product-list-x") << u"<porlu-product-list-x>"_qs << QStringList{};
        QTest::newRow("no-break space inside the tag") << u"<\u00A0porlu-product-list>"_qs << QStringList{};
        QTest::newRow("action types pass")
            << kStorefrontHomeDialectList
                   + u"<porlu-action type='OPEN-PRODUCT'>a</porlu-action><porlu-action type=add-to-cart>"_qs
            << QStringList{};
        // One message per faulty action, in the order of the text: no type, unsupported type, no
        // type again. The repeated message must not be folded into one.
        QTest::newRow("action types fail")
            << kStorefrontHomeDialectList
                   + u"<porlu-action>a</porlu-action><porlu-action type=\"buy-now\"></porlu-action>"
                     u"<porlu-action class=x></porlu-action>"_qs
            << QStringList{l.storefrontHomeValidationActionTypeRequired(),
                           l.storefrontHomeValidationActionTypeUnsupported(),
                           l.storefrontHomeValidationActionTypeRequired()};
        // "form" has to be a whole word, so "formula" passes, yet the next row shows that blanks
        // between "<" and the word do not hide a form.
        QTest::newRow("formula") << kStorefrontHomeDialectList + u"<formula>x</formula>"_qs << QStringList{};
        QTest::newRow("< form") << kStorefrontHomeDialectList + u"< form action=x>"_qs
                                << QStringList{l.storefrontHomeValidationNoForm()};
        QTest::newRow("closing script alone") << kStorefrontHomeDialectList + u"</script>"_qs << QStringList{};
        QTest::newRow("Script in any case")
            << kStorefrontHomeDialectList + u"<ScRiPt>"_qs << QStringList{l.storefrontHomeValidationNoScript()};
        QTest::newRow("iframe") << kStorefrontHomeDialectList + u"<iframe src=x>"_qs
                                << QStringList{l.storefrontHomeValidationNoIframe()};
        // The rule looks at the raw text, not at script code: the word followed by an opening
        // parenthesis is enough, even with a blank between them, in a paragraph or, as in the next
        // row, a style comment.
        QTest::newRow("payment (by card) in prose")
            << kStorefrontHomeDialectList + u"<p>We take payment (by card)</p>"_qs
            << QStringList{l.storefrontHomeValidationNoCustomPayment()};
        QTest::newRow("Checkout( in a style comment")
            << kStorefrontHomeDialectList + u"<style>/* Checkout( */</style>"_qs
            << QStringList{l.storefrontHomeValidationNoCustomCheckout()};
        QTest::newRow("mycheckout( is one word") << kStorefrontHomeDialectList + u"mycheckout()"_qs << QStringList{};
        QTest::newRow("addToCart (") << kStorefrontHomeDialectList + u"addtocart ("_qs
                                     << QStringList{l.storefrontHomeValidationNoCustomAddToCart()};
        // An address followed later by a word such as "Checkout" is refused, and neither tags nor
        // line feeds between the two break the match.
        QTest::newRow("rule 9 without a quote between")
            << kStorefrontHomeDialectList
                   + u"<p>Visit https://example.com/shop</p>\n<div>\n<b>Checkout</b> soon</div>"_qs
            << QStringList{l.storefrontHomeValidationNoExternalCheckout()};
        // The quote that closes the href ends the search, so "paypal" after it is not tied to the
        // address.
        QTest::newRow("rule 9 with a quote between")
            << kStorefrontHomeDialectList + u"<a href=\"https://example.com\">x</a> paypal"_qs << QStringList{};
        QTest::newRow("rule 9 word before the address")
            << kStorefrontHomeDialectList + u"stripe then http://x.example"_qs << QStringList{};
        // The word may follow the scheme with nothing between, and case is ignored in both parts.
        // The row before shows that the word has to come after the address, not ahead of it.
        QTest::newRow("rule 9 right after the address") << kStorefrontHomeDialectList + u"HTTP://PayPal.me"_qs
                                                        << QStringList{l.storefrontHomeValidationNoExternalCheckout()};
        // Two different constructs for calling an API give the same message twice, so the result
        // is not reduced to distinct texts.
        QTest::newRow("fetch( with XMLHttpRequest")
            << kStorefrontHomeDialectList + u"fetch ('/x'); new XMLHttpRequest()"_qs
            << QStringList{l.storefrontHomeValidationNoApiCall(), l.storefrontHomeValidationNoApiCall()};
        QTest::newRow("XMLHttpRequests is another word")
            << kStorefrontHomeDialectList + u"XMLHttpRequests"_qs << QStringList{};
        const qsizetype most = StorefrontHomeTemplatePolicy::kMaxHtmlChars;
        // The filler makes the whole text, block included, exactly the permitted length. One more
        // character then gives a single message carrying both the actual length and the limit.
        const QString longest = kStorefrontHomeDialectList + QString(most - kStorefrontHomeDialectList.size(), u'x');
        QTest::newRow("as long as allowed") << longest << QStringList{};
        QTest::newRow("one character more")
            << longest + u"x"_qs << QStringList{l.storefrontHomeValidationTooLong(int(most + 1), int(most))};
        // A home of any size is refused with the one message that says the limit, forbidden constructs or not.
        QTest::newRow("far too long with a script")
            << u"<script>"_qs + QString(2 * most, u'x')
            << QStringList{l.storefrontHomeValidationTooLong(int(2 * most + 8), int(most))};
        // The order of messages is that of the checks, not of the text: the script stands first in
        // the sample but is reported third, after the missing list and the action type. "payment"
        // has no parenthesis after it, so it counts only towards the external link.
        QTest::newRow("the order")
            << u"<script>fetch(1)</script><porlu-action type=buy></porlu-action> https://a/payment"_qs
            << QStringList{l.storefrontHomeValidationRequiredProductList(),
                           l.storefrontHomeValidationActionTypeUnsupported(), l.storefrontHomeValidationNoScript(),
                           l.storefrontHomeValidationNoApiCall(), l.storefrontHomeValidationNoExternalCheckout()};
    }

    // Checks that the three views of a result agree: the list, isValid() being true just when the
    // list is empty, and message() joining the entries with line feeds.
    void policyMessages()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        const StorefrontHomeTemplateValidation result = StorefrontHomeTemplatePolicy::validate(html, dialectL10n());
        QCOMPARE(result.errors, expected);
        QCOMPARE(result.isValid(), expected.isEmpty());
        QCOMPARE(result.message(), expected.join(u'\n'));
    }

    // The position of a rule decides where its message appears, so moving or inserting one breaks
    // this test on purpose. Index 8 is what the rows above call rule 9.
    void policyRulesInOrder()
    {
        const QList<ForbiddenRule> &rules = StorefrontHomeTemplatePolicy::forbiddenRules();
        QCOMPARE(rules.size(), 9);
        QCOMPARE(rules.at(0).pattern, uR"(<\s*script\b)"_qs);
        QCOMPARE(rules.at(4).code, ForbiddenRuleCode::apiCall);
        QCOMPARE(rules.at(8).code, ForbiddenRuleCode::externalCheckout);
        QCOMPARE(rules.at(8).localizedMessage(dialectL10n()),
                 u"Do not link to external payment or checkout services."_qs);
    }

    void noCompleteBlockIsOneSegment_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("empty") << QString();
        QTest::newRow("comments only") << u"<!-- a --><!-- b -->"_qs;
        QTest::newRow("opening tag only") << u"<p>x</p><porlu-product-list limit=3><p>y</p>"_qs;
    }

    // Without a complete block the input comes back as one HTML segment, character for character,
    // comments included. Empty input also gives one segment, not an empty list.
    void noCompleteBlockIsOneSegment()
    {
        QFETCH(QString, html);
        const auto segments = StorefrontHomeBlockParser::parse(html);
        QCOMPARE(segments.size(), 1);
        QCOMPARE(htmlAt(segments, 0).html, html);
    }

    void headings()
    {
        const QString doc = u"<div>top</div><h2>New <i>arrivals</i></h2>\n<p>Fresh &amp; stock</p>\n"
                            u"<porlu-product-list></porlu-product-list></div></section></body></html>\n"_qs;
        const auto segments = StorefrontHomeBlockParser::parse(doc);
        // The heading and paragraph directly before the block move into its title and description,
        // with tags stripped and "&amp;" decoded. The closing tags after the block make no third
        // segment.
        QCOMPARE(segments.size(), 2);
        QCOMPARE(htmlAt(segments, 0).html, u"<div>top</div>"_qs);
        QCOMPARE(listAt(segments, 1).title, u"New arrivals"_qs);
        QCOMPARE(listAt(segments, 1).description, u"Fresh & stock"_qs);

        // Markup after the heading: the heading stays in the HTML and the block has the fallback title.
        const QString later = u"<h2>New</h2><p>x</p><hr><porlu-product-list></porlu-product-list>"_qs;
        const auto kept = StorefrontHomeBlockParser::parse(later);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(htmlAt(kept, 0).html, u"<h2>New</h2><p>x</p><hr>"_qs);
        QCOMPARE(listAt(kept, 1).title, u"Store products"_qs);
        QCOMPARE(listAt(kept, 1).description, std::nullopt);

        // The section form takes the section start tag; the attribute title wins over the heading.
        const auto section = StorefrontHomeBlockParser::extractProductIntro(
            u"<main><section class=\"a\">\u00A0<h2>One</h2><h2>Two</h2>  "_qs);
        // With a section start tag, everything from that tag on belongs to the intro, so both
        // headings join into "One Two" and only the text before the section remains as leading
        // HTML.
        QCOMPARE(section.leadingHtml, u"<main>"_qs);
        QCOMPARE(section.title, u"One Two"_qs);
        // Without a section only the last heading is taken, and the earlier one stays in the
        // leading HTML together with the "b" between them.
        const auto plain = StorefrontHomeBlockParser::extractProductIntro(u"a<h2>One</h2>b<h2>Two</h2>"_qs);
        QCOMPARE(plain.leadingHtml, u"a<h2>One</h2>b"_qs);
        QCOMPARE(plain.title, u"Two"_qs);
        QCOMPARE(plain.description, u""_qs);
        // A trailing line feed after the heading still closes the text, but a line feed is not "the end" early.
        const auto withFeed = StorefrontHomeBlockParser::extractProductIntro(u"<h2>T</h2>\n"_qs);
        QCOMPARE(withFeed.title, u"T"_qs);
        const auto notClosing = StorefrontHomeBlockParser::extractProductIntro(u"<h2>T</h2>\nx"_qs);
        QCOMPARE(notClosing.title, std::nullopt);
        const auto withAttribute = StorefrontHomeBlockParser::parse(
            u"<h2>Heading</h2><porlu-product-list title=\"Own\"></porlu-product-list>"_qs);
        // The heading is consumed even though the attribute supplies the title: a size of 1 means
        // it does not reappear as an HTML segment.
        QCOMPARE(withAttribute.size(), 1);
        QCOMPARE(listAt(withAttribute, 0).title, u"Own"_qs);
    }

    void blocksAndClosingTags()
    {
        const QString doc = u"<porlu-product-list limit=2></porlu-product-list> \n <porlu-product-list>"
                            u"</porlu-product-list><!-- end --></div></body></html>"_qs;
        const auto segments = StorefrontHomeBlockParser::parse(doc);
        // The blanks between the blocks, and the comment with closing tags at the end, produce no
        // segments. Real markup after a block, like the footer below, does.
        QCOMPARE(segments.size(), 2);
        QCOMPARE(listAt(segments, 0).limit, 2);
        QCOMPARE(listAt(segments, 0).title, u"Store products"_qs);
        QCOMPARE(listAt(segments, 1).limit, 8);
        const auto withRest = StorefrontHomeBlockParser::parse(kStorefrontHomeDialectList + u"<footer>bye</footer>"_qs);
        QCOMPARE(withRest.size(), 2);
        QCOMPARE(htmlAt(withRest, 1).html, u"<footer>bye</footer>"_qs);
    }

    // The rows fix the limit to 1 to 24 with a default of 8, and the width to 320 to 1280 with a
    // default of 920. Out-of-range numbers are clamped; a missing or non-numeric value takes the
    // default, though "700px" still reads as 700.
    void clamps_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<qreal>("maxWidth");
        QTest::newRow("limit 0, max-width 100") << u" limit=\"0\" max-width=100"_qs << 1 << 320.0;
        QTest::newRow("limit 25, max-width 5000") << u" LIMIT='25' max-width='5000'"_qs << 24 << 1280.0;
        QTest::newRow("limit abc, max-width 700px") << u" limit=\"abc\" max-width=\"700px\""_qs << 8 << 700.0;
        QTest::newRow("unquoted 12") << u" limit=12"_qs << 12 << 920.0;
        // The same kind of input ends differently: a limit too large for an integer falls back to
        // 8 instead of being clamped to 24, whereas the width is clamped to 1280.
        QTest::newRow("huge digits") << u" limit=99999999999999999999999 max-width=9999999999999999999999"_qs << 8
                                     << 1280.0;
        QTest::newRow("first one counts") << u" limit=3 limit=5"_qs << 3 << 920.0;
    }

    void clamps()
    {
        QFETCH(QString, attributes);
        QFETCH(int, limit);
        QFETCH(qreal, maxWidth);
        const ProductListSegment segment = StorefrontHomeBlockParser::buildProductListSegment(attributes, {}, {});
        QCOMPARE(segment.limit, limit);
        QCOMPARE(segment.maxContentWidth, maxWidth);
    }

    // Heights default to 160 and are clamped to 120 to 720, each on its own: 50 becomes 120 while
    // the mobile 2000 becomes 720.
    void segmentAttributes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("mobile");
        QTest::addColumn<bool>("frameless");
        QTest::newRow("defaults") << u"<div>x</div>"_qs << 160.0 << 160.0 << false;
        QTest::newRow("50 and 2000")
            << u"<div data-porlu-preview-height=50 data-porlu-preview-height-mobile=\"2000\">"_qs << 120.0 << 720.0
            << false;
        // One attribute name begins with the other, so this row makes sure the mobile height is
        // not also read as the plain one, which stays at 160.
        QTest::newRow("mobile only") << u"<div data-porlu-preview-height-mobile=300>"_qs << 160.0 << 300.0 << false;
        QTest::newRow("not numeric") << u"<div data-porlu-preview-height=\"tall\">"_qs << 160.0 << 160.0 << false;
        QTest::newRow("frame NONE") << u"<div data-porlu-preview-frame='NONE'>"_qs << 160.0 << 160.0 << true;
        QTest::newRow("frame none-x") << u"<div data-porlu-preview-frame=none-x>"_qs << 160.0 << 160.0 << false;
    }

    // Reading the attributes must not alter the markup, hence the comparison of the segment's HTML
    // with the input.
    void segmentAttributes()
    {
        QFETCH(QString, html);
        const HtmlSegment segment = StorefrontHomeBlockParser::buildHtmlSegment(html);
        QCOMPARE(segment.html, html);
        QTEST(segment.previewHeight, "height");
        QTEST(segment.mobilePreviewHeight, "mobile");
        QTEST(segment.frameless, "frameless");
    }

    // An invalid QColor in a row stands for "no colour parsed". Only hexadecimal forms with six or
    // eight digits are accepted here; the short form and names are not.
    void colours_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("#abc") << u" section-background=\"#abc\""_qs << QColor();
        QTest::newRow("#a1B2c3") << u" section-background=#a1B2c3"_qs << QColor(0xA1, 0xB2, 0xC3);
        // The last two digits are dropped rather than used as transparency, so the result is
        // opaque white with alpha 255.
        QTest::newRow("#ffffff80") << u" section-background='#ffffff80'"_qs << QColor(Qt::white);
        QTest::newRow("a colour name") << u" section-background=\"red\""_qs << QColor();
    }

    void colours()
    {
        QFETCH(QString, attributes);
        QFETCH(QColor, colour);
        const auto parsed = StorefrontHomeBlockParser::parseColorAttribute(attributes, u"section-background"_qs);
        QCOMPARE(parsed.has_value(), colour.isValid());
        if (parsed) {
            QCOMPARE(*parsed, colour);
            QCOMPARE(parsed->alpha(), 255);
        }
        // None of the rows sets this attribute, so a value here would mean that the lookup ignores
        // the name it was asked for.
        QCOMPARE(StorefrontHomeBlockParser::parseColorAttribute(attributes, u"title-color"_qs), std::nullopt);
    }

    // A custom card needs a quoted value beginning with "custom" and a template with content. The
    // template's inside is trimmed, and markup outside it is dropped.
    void cardVariants_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected"); // empty: the platform card
        const QString tpl = u"<template id=t>\n <b>{{product.title}}</b>\n</template><p>dropped</p>"_qs;
        QTest::newRow("custom with template") << u" card=\"custom\""_qs << tpl << u"<b>{{product.title}}</b>"_qs;
        QTest::newRow("custom without template") << u" card=\"custom\""_qs << u"<p>x</p>"_qs << QString();
        QTest::newRow("blank template") << u" card='custom'"_qs << u"<template> \n </template>"_qs << QString();
        QTest::newRow("unquoted custom") << u" card=custom"_qs << tpl << QString();
        QTest::newRow("customized counts") << u" card=\"customized\""_qs << tpl << u"<b>{{product.title}}</b>"_qs;
        QTest::newRow("platform") << u" card=\"platform\""_qs << tpl << QString();
    }

    // value_or turns an absent template into an empty text, so the second comparison is needed to
    // reject a template that is present but empty.
    void cardVariants()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        const auto parsed = StorefrontHomeBlockParser::parseCardTemplate(attributes, content);
        QCOMPARE(parsed.value_or(QString()), expected);
        QCOMPARE(parsed.has_value(), !expected.isEmpty());
    }

    void textAttributes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("expected"); // empty: absent
        QTest::newRow("It&#39;s") << u" title=\"It&#39;s\""_qs << u"It's"_qs;
        // Entities are decoded more than once: "&amp;lt;" becomes "&lt;" and then "<".
        QTest::newRow("&amp;lt;") << u" title='&amp;lt;'"_qs << u"<"_qs;
        QTest::newRow("blanks only") << u" title=\"   \""_qs << QString();
        QTest::newRow("runs to the same quote") << u" title=\"a 'b' c\""_qs << u"a 'b' c"_qs;
        QTest::newRow("across lines") << u" title='one\ntwo'"_qs << u"one\ntwo"_qs;
        // Text attributes need quotes, unlike the numeric ones, where limit=12 is read.
        QTest::newRow("no quotes") << u" title=plain"_qs << QString();
    }

    void textAttributes()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, expected);
        const auto parsed = StorefrontHomeBlockParser::parseTextAttribute(attributes, u"title"_qs);
        QCOMPARE(parsed.value_or(QString()), expected);
        QCOMPARE(parsed.has_value(), !expected.isEmpty());
    }

    void cardActions()
    {
        const QString card = u"<div>x</div><porlu-action type=\"open-product\"><b>Open</b> &amp; go</porlu-action>"
                             u"<porlu-action type=buy-now>Buy</porlu-action>"
                             u"<PORLU-ACTION TYPE='Add-To-Cart'>\n</porlu-action>tail"_qs;
        const ProductCardActionConfig config = StorefrontProductCardActionParser::parse(card);
        // All three action elements leave the HTML, including the unsupported "buy-now", which
        // yields no action. That is why only two actions follow.
        QCOMPARE(config.html, u"<div>x</div>tail"_qs);
        QCOMPARE(config.actions.size(), 2);
        // Labels lose their tags but keep "&amp;" as written, unlike the titles of product blocks.
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(config.actions.at(0), (ActionCardSegment{StorefrontActionType::openProduct, u"Open &amp; go"_qs}));
        QCOMPARE(config.actions.at(1), (ActionCardSegment{StorefrontActionType::addToCart, QString()}));
    }

    // A large text of long prose full of addresses (what a backtracking heading or external-checkout pattern
    // chokes on) is parsed and checked whole; how its cost grows with its length is bench_storefront_home's figure.
    void aLargeTextIsParsedAndCheckedWhole()
    {
        QString prose;
        const QString chunk = u"<p>Visit https://example.com/shop/item and more words here</p>\n"_qs;
        // The prose must stay free of words that the policy refuses after an address, or the final
        // check would fail for its content rather than its size.
        while (prose.size() < 200 * 1024)
            prose += chunk;
        // With prose on both sides the text exceeds 400 * 1024 characters, so the last check also
        // requires kMaxHtmlChars to be larger than that.
        const QString large = prose + u"<h2>x</h2>"_qs + kStorefrontHomeDialectList + prose;
        QVERIFY(!StorefrontHomeBlockParser::parse(large).isEmpty());
        QVERIFY(StorefrontHomeTemplatePolicy::validate(large, dialectL10n()).isValid());
    }
};

// The guiless main creates a QCoreApplication, which suffices because QColor needs no GUI
// application. The moc output is included after the class since Q_OBJECT is used in a source file,
// and its name must follow this file's name.
QTEST_GUILESS_MAIN(StorefrontHomeDialectTest)
#include "tst_storefront_home_dialect.moc"
