// Product card, grid, cached image widget and the app-bar buttons, offscreen, with recording twins.
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/favorite_service.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "program/register_ui_kit.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "message_format.h"
#include "thai_line_ends.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QToolTip>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>
#include <memory>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {

// A label's lines as they were found when every piece of the text was shaped on its own at each width asked: the
// lines a label that keeps its pieces' widths must give at every width, in every order of widths.
QStringList piecesShapedAlone(const QString &text, const QFont &font, int width, int maxLines)
{
    // Works in two passes. The first fills wrapped with trimmed lines, at most maxLines of them,
    // choosing among the text's breaks. The second copies them to lines and replaces the last
    // permitted one, or one that is too wide, by the elided rest of the text.
    QStringList lines;
    // No width gives no lines at all; the height checks that use this count it as one line through
    // qMax(1, ...).
    if (width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    // Blanks at both ends are trimmed before measuring, so a space at a line's end does not push
    // it over the width. Nothing is kept between calls, which is the point of this reference.
    const auto widthOf = [&](int from, int to) {
        return metrics.horizontalAdvance(QStringView(text).mid(from, to - from).trimmed().toString());
    };
    // One Thai character is enough to make the whole piece count as Thai, mixed pieces included.
    const auto thai = [](QStringView piece) {
        return std::any_of(piece.begin(), piece.end(),
                           [](QChar c) { return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B; });
    };
    const QList<LineBreak> breaks = lineBreaks(text);
    QStringList wrapped;
    // start is the text position where the next line begins.
    int start = 0;
    // first is the index of the first break not yet used. It must lie beyond start, or a line
    // would come out empty.
    qsizetype first = 0;
    while (first < breaks.size() && wrapped.size() < maxLines) {
        qsizetype chosen = -1;
        // Tries the breaks in order and stops at the first that no longer fits, which counts on
        // their positions rising.
        for (qsizetype i = first; i < breaks.size(); ++i) {
            if (widthOf(start, breaks[i].at) > width)
                break;
            // The lowest rank that fits wins, and between equals the later one, which fills the
            // line more. With fitting breaks of rank 1, 0, 1 the second is chosen; with 0, 0 the
            // last.
            if (chosen < 0 || breaks[i].rank <= breaks[chosen].rank)
                chosen = i;
            // A mandatory break ends the search: nothing beyond it may join this line, however
            // much room is left.
            if (breaks[i].mandatory)
                break;
        }
        // The line ends at the chosen break, and the next one starts there with the break after
        // it.
        if (chosen >= 0) {
            wrapped.append(text.mid(start, breaks[chosen].at - start).trimmed());
            start = breaks[chosen].at;
            first = chosen + 1;
            continue;
        }
        // Reached when even the piece up to the nearest break is wider than the line.
        const int end = breaks[first].at;
        const QString word = text.mid(start, end - start).trimmed();
        // Only a piece without Thai is cut between characters. A Thai one stays whole here, too
        // wide, and gets its ellipsis in the second pass.
        if (!thai(word)) {
            // Runs over the whole text, not just the word, so its positions can be compared with
            // start and end directly. Graphemes keep a base character and its combining marks
            // together.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(start);
            // While cut is -1 the width is not tested, so the first grapheme is taken even if it
            // is too wide. Each cut thus moves start on and the outer loop ends.
            int cut = -1;
            for (int at = int(graphemes.toNextBoundary()); at != -1 && at < end; at = int(graphemes.toNextBoundary())) {
                // With a width of 30 and graphemes 10 wide each, the boundaries after 1, 2 and 3
                // are taken, the one after 4 measures 40, and the cut stays at 3.
                if (cut >= 0 && widthOf(start, at) > width)
                    break;
                cut = at;
            }
            // A word of a single grapheme has no boundary before its end, so cut is still -1 and
            // the word goes on whole below.
            if (cut > start && cut < end) {
                wrapped.append(text.mid(start, cut - start).trimmed());
                // first stays as it is: its break still lies ahead, and the rest of the word is
                // tried against it as the start of the next line.
                start = cut;
                continue;
            }
        }
        // A Thai word or a single grapheme wider than the line is taken whole, so the width may be
        // exceeded until the second pass.
        wrapped.append(word);
        start = end;
        ++first;
    }
    // Where the search for the next line begins. In "tea tea" broken into two lines, the second
    // "tea" is looked for from 3 and found at 4, not at 0 again.
    qsizetype consumed = 0;
    for (const QString &line : wrapped) {
        // The last permitted line takes everything that is left and not just its own wrapped part,
        // so text that was dropped shows as an ellipsis. With maxLines 1 that is the very first
        // line.
        if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(line) > width) {
            // simplified turns line breaks and runs of blanks into single spaces, since this is
            // drawn as one line. elidedText returns a text that fits unchanged.
            lines.append(metrics.elidedText(text.mid(text.indexOf(line, consumed)).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(line);
        consumed = text.indexOf(line, consumed) + line.size();
    }
    return lines;
}

// Sized in pixels rather than points, so the widths do not change with the screen's resolution
// setting.
QFont titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

// Product titles as sellers write them, and every seventh text of a catalogue, its placeholders filled.
QStringList titlesOf(const QString &language)
{
    // "titles" is no language: it selects the hand-written list. Any other name is looked up as a
    // catalogue.
    if (language == u"titles")
        return {u"Product 7 · 手沖咖啡壺 ceramic pour-over"_qs,
                u"ชาไทยนมสดไข่มุกหวานน้อยแก้วใหญ่ 22 ออนซ์"_qs,
                u"日式手工陶瓷咖啡濾杯（附濾紙100張）"_qs,
                u"Supercalifragilisticexpialidociousandevenlongerwordwithoutanyspace"_qs,
                u"TG การตรวจสอบบัญชี 6 หลัก premium"_qs,
                u"A title\nwith a new line"_qs,
                u"   Leading and trailing blanks   "_qs,
                u"限量款｜台灣製造 100% 純棉 T-shirt（白/黑/灰）"_qs,
                u"ส่งฟรี! เคสโทรศัพท์ iPhone 15 Pro Max กันกระแทก"_qs,
                u"x"_qs};
    std::unique_ptr<porlu::l10n::AppLocalizations> catalogue = porlu::l10n::lookupAppLocalizations(language);
    QStringList texts;
    // Ten texts, the least the comparing test accepts, need a catalogue of at least 64 messages:
    // the tenth index is 63.
    for (int i = 0; i < porlu::l10n::AppLocalizations::messageCount; i += 7)
        texts.append(porlu::l10n::formatMessage(catalogue->rawText(i), {u"12", u"3", u"45", u"6", u"78"}));
    return texts;
}

// Answers from memory. None of its coroutines awaits anything, so each finishes within the call
// that starts it.
class RecordingGuestCart final : public IGuestCartService
{
public:
    int count = 0;
    int calls = 0;
    QList<std::pair<qint64, QMap<QString, QString>>> added;
    QCoro::Task<int> getItemCount() override
    {
        ++calls;
        co_return count;
    }
    // The arguments come by value because a coroutine may outlive its caller's temporaries; they
    // live in its own frame. Each call also raises the count that getItemCount reports.
    QCoro::Task<> addProduct(porlu::api::Product product, QMap<QString, QString> selection) override
    {
        added.append({product.id, selection});
        ++count;
        co_return;
    }
};

// Collects the shared texts instead of opening anything. Sharing follows a click asynchronously,
// so a test waits for the list to grow before reading it.
class RecordingShareSheet final : public IShareSheet
{
public:
    QStringList texts;
    QCoro::Task<> share(QString text, QWidget *) override
    {
        texts.append(text);
        co_return;
    }
};

// Outside Telegram and without a referrer unless a test sets the fields before its first use.
class FakeTelegram final : public ITelegramMiniAppContext
{
public:
    bool inside = false;
    std::optional<qint64> ref;
    QCoro::Task<bool> isInTelegram() override { co_return inside; }
    std::optional<qint64> referralUserId() override { return ref; }
};

// The common starting point: in stock, priced, without an image address, sales or rating. A test
// changes only the fields it is about.
UIProductCardData baseData()
{
    UIProductCardData d;
    d.name = u"Thai milk tea 泰式奶茶"_qs;
    d.price = porlu::api::Number::parse(QStringView(u"12.5"));
    d.stock = 10;
    return d;
}

// A plain red picture encoded in memory, so the fake server can serve one of any size without a
// file on disk.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Flattens each item to "icon:label" with a "!" when highlighted, as in
// "remove_shopping_cart_outlined:Out of stock!", so that a whole row compares as one list of
// strings.
QStringList labels(const QList<ProductMetadataItem> &items)
{
    QStringList out;
    for (const auto &item : items)
        out.append(item.icon + u":"_qs + item.label + (item.highlighted ? u"!"_qs : QString()));
    return out;
}
} // namespace

// Widgets are tested as they are used: built on the stack, shown, clicked, and read back through
// accessors or object names. Stores, servers and locators are local to a test, but the image cache
// and the tooltip are shared by the whole process, so tests that touch these use fresh names or
// clean up.
class TstUiProduct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first test, so whatever is written through the standard locations goes to
    // test directories and not to the user's own cache and settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void trustFacts_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("sales");
        QTest::addColumn<bool>("platform");
        QTest::addColumn<bool>("digital");
        QTest::addColumn<bool>("subscription");
        // In the form that labels gives, in the order in which the card shows its facts.
        QTest::addColumn<QStringList>("expected");
        // A stock of exactly 0 has its own icon and is the one highlighted fact in this table. No
        // sales means no sold fact, while views show even at 0.
        QTest::newRow("out of stock") << qint64(0) << qint64(0) << false << false << false
                                      << QStringList{u"visibility_outlined:0"_qs,
                                                     u"remove_shopping_cart_outlined:Out of stock!"_qs};
        // Together with the next row this pins the limit: 3 is still low stock, 4 is in stock.
        QTest::newRow("low stock, sold") << qint64(3) << qint64(8) << false << false << false
                                         << QStringList{u"visibility_outlined:0"_qs, u"shopping_bag_outlined:8 sold"_qs,
                                                        u"inventory_2_outlined:Low stock"_qs};
        QTest::newRow("in stock, delivery")
            << qint64(4) << qint64(0) << true << false << false
            << QStringList{u"visibility_outlined:0"_qs, u"inventory_2_outlined:In stock"_qs,
                           u"local_shipping_outlined:Platform delivery"_qs};
        // Below zero the wording is still out of stock, but with the ordinary stock icon and no
        // highlight: only exactly 0 gets the warning form. Digital delivery and subscription come
        // after the stock.
        QTest::newRow("negative stock reads plain")
            << qint64(-2) << qint64(0) << false << true << true
            << QStringList{u"visibility_outlined:0"_qs, u"inventory_2_outlined:Out of stock"_qs,
                           u"cloud_done_outlined:Digital delivery"_qs, u"workspace_premium_outlined:Subscription"_qs};
    }
    // A label given the width it asks for shows its whole text; texts whose widths have fractions included.
    void elidedLabelAtItsOwnWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("sold") << u"Sold 8"_qs << 11;
        QTest::newRow("in stock") << u"In stock"_qs << 11;
        QTest::newRow("low stock") << u"Low stock"_qs << 11;
        QTest::newRow("views") << u"1234"_qs << 11;
        QTest::newRow("thai") << u"ขายแล้ว 8"_qs << 11;
        QTest::newRow("name") << u"Thai milk tea"_qs << 13;
    }
    void elidedLabelAtItsOwnWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new ElidedLabel(text, 1, &row);
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
        layout->addWidget(label);
        // The stretch takes the spare room, so the label gets the width it asks for and not all
        // 400 pixels.
        layout->addStretch(1);
        row.resize(400, 40);
        row.show();
        // The layout has to have run before the label's width means anything.
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // If the hint rounded a text 41.3 wide down to 41, the label would be too narrow for its
        // own text and this would return an elided line.
        QCOMPARE(label->linesFor(label->width()), QStringList{text});
    }

    // A Thai text wraps between its words at every width: never "หมายเลขคำ / สั่งซื้อ" or "ความ / รู้", and a
    // word wider than the label is cut with an ellipsis rather than broken between two letters.
    void elidedLabelKeepsThaiWordsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("order number") << u"หมายเลขคำสั่งซื้อ"_qs;
        QTest::newRow("knowledge base management") << u"การจัดการฐานความรู้"_qs;
        QTest::newRow("stake management") << u"การจัดการการสเตก"_qs;
        QTest::newRow("with a space") << u"คัดลอกหมายเลขคำสั่งซื้อ ของผู้ใช้"_qs;
    }
    void elidedLabelKeepsThaiWordsWhole()
    {
        QFETCH(QString, text);
        // Never shown: linesFor needs only the text, the font and a width.
        ElidedLabel label(text, 4);
        QFont font = label.font();
        font.setPixelSize(14);
        label.setFont(font);
        const QFontMetrics metrics(font);
        const int whole = metrics.horizontalAdvance(text);
        // Stops short of the full width, where the text fits on one line and has nothing to split.
        for (int width = 24; width < whole; width += 3) {
            const QStringList lines = label.linesFor(width);
            QVERIFY2(!lines.isEmpty(), qPrintable(QString::number(width)));
            // Gives back the line ends that fall inside a word, so an empty list is the good case
            // and the message can name the offenders.
            const QStringList split = porlu::test::lineEndsInsideWords(text, lines);
            QVERIFY2(split.isEmpty(), qPrintable(u"%1: %2"_qs.arg(width).arg(split.join(u", "_qs))));
            // Keeping words whole must not be bought with lines that stick out: a word that is too
            // wide has to be elided to fit.
            for (const QString &line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(u"%1: %2"_qs.arg(width).arg(line)));
        }
    }

    // The lines a label keeps for a width follow its font: a larger one breaks the same text into more lines.
    void elidedLabelFollowsItsFont()
    {
        ElidedLabel label(u"Thai milk tea with pearls and cream"_qs, 3);
        QFont font = label.font();
        font.setPixelSize(10);
        label.setFont(font);
        const QStringList small = label.linesFor(120);
        const QSize smallHint = label.sizeHint();
        // Asked again after the size hint, which may wrap at another width, the same width has to
        // give the same lines.
        QCOMPARE(label.linesFor(120), small);
        font.setPixelSize(24);
        label.setFont(font);
        // Same text and same width, so only the font can make the difference. Lines kept from the
        // 10-pixel font would show the old count here.
        QVERIFY(label.linesFor(120).size() > small.size());
        QVERIFY(label.sizeHint().height() > smallHint.height());
        QVERIFY(label.heightForWidth(120) > QFontMetrics(font).lineSpacing());
    }

    // A label keeps the widths of its text's pieces: asked for its hint and then for many widths, in any order, it
    // gives the lines each width gave when every piece was shaped alone, Thai, Chinese and Latin alike, and the
    // height of as many lines.
    void elidedLabelLinesAreThoseOfPiecesShapedAlone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("maxLines");
        // Five sources with two line limits each make ten rows. "titles" is the hand-written list,
        // the others are catalogues.
        for (const QString &language : {u"titles"_qs, u"th"_qs, u"zh"_qs, u"zh_TW"_qs, u"en"_qs}) {
            QTest::addRow("%s, 2 lines", qPrintable(language)) << language << 2;
            QTest::addRow("%s, 3 lines", qPrintable(language)) << language << 3;
        }
    }
    void elidedLabelLinesAreThoseOfPiecesShapedAlone()
    {
        QFETCH(QString, language);
        QFETCH(int, maxLines);
        const QFont font = titleFont();
        const int lineHeight = QFontMetrics(font).lineSpacing();
        const QStringList texts = titlesOf(language);
        // Without this, a catalogue that yields next to nothing would let the loop below succeed
        // with hardly a comparison made.
        QVERIFY(texts.size() >= 10);
        for (const QString &text : texts) {
            ElidedLabel label(text, maxLines);
            label.setFont(font);
            // Asked before any linesFor call, so the widths kept for the hint are already in place
            // when the other widths are tried.
            const QSize hint = label.sizeHint();
            // The width the hint is reckoned for: the text's own, rounded up, but at most 400. A
            // text 87.2 wide gives 88, one of 523 gives 400.
            const int hintWidth = qMin(qCeil(QFontMetricsF(font).horizontalAdvance(text)), 400);
            // Even a text that gives no lines takes the height of one.
            QCOMPARE(hint.height(), qMax(1, int(piecesShapedAlone(text, font, hintWidth, maxLines).size())) * lineHeight);
            // The order is deliberate: narrowing first, then 151 and 400 a second time, and last
            // 300, which is new. Pieces kept from one width must not change the lines of another.
            // At 7 pixels not even one Chinese character of this font fits.
            for (const int width : {400, 220, 151, 96, 41, 7, 151, 400, 300}) {
                const QStringList alone = piecesShapedAlone(text, font, width, maxLines);
                QVERIFY2(label.linesFor(width) == alone,
                         qPrintable(u"%1 at %2: %3 against %4"_qs.arg(text).arg(width).arg(
                             label.linesFor(width).join(u" / "_qs), alone.join(u" / "_qs))));
                QCOMPARE(label.heightForWidth(width), qMax(1, int(alone.size())) * lineHeight);
            }
        }
    }

    // The lines at a second width measure again only the pieces the first width's lines did not: a title wrapped
    // for its hint and then for its card shapes its first line's pieces once; another label of the same title and
    // font (the card built again, the same product in another row) measures none of them again.
    void elidedLabelMeasuresEachPieceOnce()
    {
        const QString title = u"日式手工陶瓷咖啡濾杯 ceramic pour-over dripper with 100 filters"_qs;
        const QFont font = titleFont();
        // The yardstick: the same title wrapped once, at 180 only, with nothing measured
        // beforehand.
        const WrappedText alone(title, QFontMetrics(font));
        wrapSpans(alone, 180, LongWords::breakAnywhere, 2);
        ElidedLabel label(title, 2);
        label.setFont(font);
        label.linesFor(400);
        // What the wide layout had to measure; the difference from it below is what the narrower
        // one adds.
        const int afterHint = label.measuredPieces();
        QVERIFY(afterHint > 0);
        label.linesFor(180);
        const int known = label.measuredPieces();
        // Had the pieces from 400 been thrown away, 180 would measure as many as the yardstick
        // did. Fewer new ones means that some were reused.
        QVERIFY2(known - afterHint < alone.measuredPieces(),
                 qPrintable(u"%1 new against %2"_qs.arg(known - afterHint).arg(alone.measuredPieces())));
        // Needed for the check on the other label below: the label knows more than wrapping at 180
        // alone would measure, so an equal count there can only come from shared pieces.
        QVERIFY(alone.measuredPieces() < known);
        ElidedLabel other(title, 2);
        other.setFont(font);
        QCOMPARE(other.linesFor(180), label.linesFor(180));
        // This label was asked for 180 only, yet reports all the pieces of the first: same text
        // and font share one set of measurements.
        QCOMPARE(other.measuredPieces(), known);
        QCOMPARE(other.sizeHint(), label.sizeHint());
        // A new font measures everything again.
        QFont larger = font;
        larger.setPixelSize(20);
        label.setFont(larger);
        // The count falls to zero as soon as the font is set; measuring starts again with the next
        // request for lines.
        QCOMPARE(label.measuredPieces(), 0);
        QCOMPARE(label.linesFor(180), piecesShapedAlone(title, larger, 180, 2));
        QVERIFY(label.measuredPieces() > 0);
        // The first label's new font leaves the set for the old font alone, which this label still
        // uses.
        QCOMPARE(other.measuredPieces(), known);
    }

    // A long text wrapped at every width of a window dragged wider keeps a bounded number of its pieces' widths, and
    // its lines stay those of each piece shaped alone.
    void aLongTextKeepsABoundedNumberOfPieces()
    {
        QString text;
        // The number makes each repetition different, so the text offers many distinct pieces to
        // measure.
        for (int i = 0; i < 40; ++i)
            text += u"手沖咖啡壺 ceramic pour-over ชาไทยนมสด %1 "_qs.arg(i);
        ElidedLabel label(text, 4);
        label.setFont(titleFont());
        int most = 0;
        // 281 widths, from 60 to 900 in steps of 3, as a window dragged wider would ask for.
        for (int width = 60; width <= 900; width += 3) {
            label.linesFor(width);
            most = qMax(most, label.measuredPieces());
        }
        // The upper bound is the rule; the lower one shows that the test comes close to it. With
        // only a few hundred pieces measured, the limit would not have been tried at all.
        QVERIFY2(most > 900 && most <= 1024, qPrintable(QString::number(most)));
        // 61 and 899 were not among the widths above, 333 was. Lines must be right whether their
        // pieces are still kept or have to be measured again.
        for (const int width : {61, 333, 899})
            QCOMPARE(label.linesFor(width), piecesShapedAlone(text, titleFont(), width, 4));
    }

    // A one-line label is one line high at every width: a layout asking for its hint and heights wraps nothing, and
    // its text is wrapped only where it is drawn.
    void aOneLineLabelWrapsOnlyToBeDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin") << u"Platform delivery"_qs;
        QTest::newRow("Thai") << u"มีสินค้าในสต็อก"_qs;
        QTest::newRow("Chinese") << u"平台配送服務"_qs;
    }
    void aOneLineLabelWrapsOnlyToBeDrawn()
    {
        QFETCH(QString, text);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new ElidedLabel(text, 1, &row);
        QFont font = label->font();
        font.setPixelSize(17);
        label->setFont(font);
        layout->addWidget(label);
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        // Known from the font alone, without wrapping the text; the zero count further down proves
        // it.
        QCOMPARE(label->sizeHint().height(), lineHeight);
        for (const int width : {300, 60, 12})
            QCOMPARE(label->heightForWidth(width), lineHeight);
        row.resize(48, 40);
        // Runs the layout at once, before the window is shown, so that a measurement made by the
        // layout would already be counted on the next line.
        layout->activate();
        QCOMPARE(label->measuredPieces(), 0);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Drawing happens some time after the window is exposed, hence the wait. From the first
        // paint on, the text has been wrapped.
        QTRY_VERIFY(label->measuredPieces() > 0);
        QCOMPARE(label->linesFor(label->width()), piecesShapedAlone(text, label->font(), label->width(), 1));
    }

    // On the card, every fact whose label fits its 92-wide box shows the label uncut.
    void trustFactLabelsAreNotCut()
    {
        UIProductCardData d = baseData();
        // Views, sales and stock are the three facts expected below; no delivery or subscription
        // flag is set.
        d.viewCount = 1234;
        d.salesCount = 8;
        d.stock = 10;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new UIProductCard(d, &window));
        window.resize(200, 340);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto facts = window.findChildren<ProductTrustFact *>(u"productMetadataItem"_qs);
        QCOMPARE(facts.size(), 3);
        for (ProductTrustFact *fact : facts) {
            // shownText is what is drawn after any cutting, so equality with the full text means
            // nothing was lost.
            QCOMPARE(fact->shownText(), fact->text());
            QVERIFY(!fact->isElided());
        }
    }

    // A fact draws itself as its symbol and its one-line label did in a row layout, at its own width and cut
    // narrower: the same size asked and the same pixels.
    void aTrustFactLooksAsItsSymbolAndLabelInARow_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<int>("width"); // 0: its own
        QTest::newRow("latin") << u"In stock"_qs << false << 0;
        QTest::newRow("latin bold") << u"Only 3 left"_qs << true << 0;
        // Its own width would be more than the row allows, so it is limited to the widest a fact
        // may be and the label is cut there.
        QTest::newRow("cut at the widest") << u"Platform delivery to your door"_qs << false << 0;
        QTest::newRow("cut narrower") << u"Digital service"_qs << false << 40;
        QTest::newRow("thai") << u"\u0E21\u0E35\u0E2A\u0E34\u0E19\u0E04\u0E49\u0E32"_qs << false << 0;
        QTest::newRow("thai cut") << u"\u0E08\u0E31\u0E14\u0E2A\u0E48\u0E07\u0E42\u0E14\u0E22\u0E41\u0E1E"
                                     u"\u0E25\u0E15\u0E1F\u0E2D\u0E23\u0E4C\u0E21"_qs
                                  << false << 50;
        QTest::newRow("han") << u"\u5E73\u53F0\u914D\u9001"_qs << true << 0;
        // The symbol takes 11 and the gap 3, so at 14 nothing is left for the label and the shown
        // text is empty.
        QTest::newRow("only the symbol") << u"Sold 8"_qs << false << 14;
    }
    void aTrustFactLooksAsItsSymbolAndLabelInARow()
    {
        QFETCH(QString, label);
        QFETCH(bool, highlighted);
        QFETCH(int, width);
        const QColor colour = highlighted ? QColor(0xB3261E) : QColor(0, 0, 0, 122);
        QWidget window;
        window.resize(240, 60);
        TextStyleSpec look;
        look.size = 11;
        look.weight = highlighted ? 600 : 400;
        look.colour = colour;
        // The composition a fact replaces.
        auto *row = new QWidget(&window);
        // The limit holds for the width the widget is given, not for its hint, so the two hints
        // can still be compared at full length.
        row->setMaximumWidth(ProductTrustMetadataRow::kMaxFactWidth);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(3);
        rowLayout->addWidget(new IconLabel(u"local_shipping_outlined"_qs, 11, colour, row));
        auto *text = new ElidedLabel(label, 1, row);
        applyTextStyle(text, look);
        rowLayout->addWidget(text);
        auto *fact = new ProductTrustFact(u"local_shipping_outlined"_qs, label, colour, highlighted, &window);
        // Compared before either is given a geometry, so a layout would give both the same room.
        QCOMPARE(fact->sizeHint(), row->sizeHint());
        // A width of 0 in the table means the fact's own, limited to the widest allowed.
        const int w = width > 0 ? width : qMin(ProductTrustMetadataRow::kMaxFactWidth, fact->sizeHint().width());
        // The window has no layout, so both are placed by hand, one above the other with the same
        // size, and cannot cover each other.
        row->setGeometry(0, 0, w, fact->sizeHint().height());
        fact->setGeometry(0, 30, w, fact->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // value(0) turns an empty list of lines into an empty string, which is what a fact shows
        // when only its symbol fits.
        QCOMPARE(fact->shownText(), text->linesFor(text->width()).value(0));
        QCOMPARE(fact->isElided(), text->isElided());
        const QImage expected = row->grab().toImage();
        const QImage drawn = fact->grab().toImage();
        // Checked apart from the pixels, so that a wrong size is reported as such.
        QCOMPARE(drawn.size(), expected.size());
        QVERIFY2(drawn == expected, qPrintable(u"%1 at %2 px"_qs.arg(label).arg(w)));
        // A cut label shows whole in the fact's tooltip.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), fact->mapToGlobal(QPoint(2, 2)));
        // Sent directly, since no real pointer rests on the fact in a test.
        QApplication::sendEvent(fact, &help);
        QCOMPARE(QToolTip::isVisible(), fact->isElided());
        if (fact->isElided())
            QCOMPARE(QToolTip::text(), label);
        // The tooltip belongs to the whole application. Left open, it would still be visible in
        // the next row and fail an uncut label there.
        QToolTip::hideText();
    }

    void trustFacts()
    {
        QFETCH(qint64, stock);
        QFETCH(qint64, sales);
        QFETCH(bool, platform);
        QFETCH(bool, digital);
        QFETCH(bool, subscription);
        QFETCH(QStringList, expected);
        UIProductCardData d = baseData();
        d.stock = stock;
        // Zero sales are passed as not set at all, as for a product whose sales are unknown.
        if (sales > 0)
            d.salesCount = sales;
        d.enablePlatformDelivery = platform;
        d.isDigitalService = digital;
        d.isCreatorSubscription = subscription;
        // Takes the data alone, so the facts can be checked before a card is built from the same
        // data below.
        const QStringList got = labels(UIProductCard::trustMetadata(d));
        // The catalogue's English texts for the fixed keys; the sold count's wording comes from the catalogue.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            // Only the icon and the number are fixed for the sold fact, because the words around
            // the number belong to the catalogue.
            if (expected[i].startsWith(u"shopping_bag_outlined"_qs))
                QVERIFY2(got[i].startsWith(u"shopping_bag_outlined:"_qs) && got[i].contains(u"8"_qs),
                         qPrintable(got[i]));
            else
                QCOMPARE(got[i], expected[i]);
        }
        UIProductCard card(d);
        QVERIFY(card.findChild<QWidget *>(u"productTrustMetadata"_qs));
        QCOMPARE(card.findChildren<QWidget *>(u"productMetadataItem"_qs).size(), expected.size());
        // The limit is on each fact by itself, so one long label cannot take the room of the
        // others.
        for (QWidget *fact : card.findChildren<QWidget *>(u"productMetadataItem"_qs))
            QVERIFY(fact->maximumWidth() == 92);
    }

    void ratingBadge_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<qint64>("reviews");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("count");
        QTest::newRow("zero") << 0.0 << qint64(3) << QString() << QString();
        // NaN fails every comparison, so a check such as "rating <= 0" would let it through; it
        // needs a case of its own.
        QTest::newRow("nan") << std::nan("") << qint64(3) << QString() << QString();
        // 4.26 is rounded to one decimal, 4.3. Without reviews the count is left out rather than
        // shown as (0).
        QTest::newRow("4.26, no reviews") << 4.26 << qint64(0) << u"4.3"_qs << QString();
        QTest::newRow("4.26, 12 reviews") << 4.26 << qint64(12) << u"4.3"_qs << u"(12)"_qs;
    }
    void ratingBadge()
    {
        QFETCH(double, rating);
        QFETCH(qint64, reviews);
        QFETCH(QString, value);
        QFETCH(QString, count);
        UIProductCardData d = baseData();
        d.rating = rating;
        d.reviewCount = reviews;
        UIProductCard card(d);
        auto *badge = card.findChild<ProductRatingBadge *>(u"productCardRatingBadge"_qs);
        // A missing badge reads as two empty strings, which is what the zero and NaN rows expect.
        QCOMPARE(badge ? badge->value() : QString(), value);
        QCOMPARE(badge ? badge->count() : QString(), count);
    }

    // The badge draws itself as its panel, star and two labels did in a row layout: the same size and pixels.
    void aRatingBadgeLooksAsItsPanelAndLabels_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("count");
        QTest::newRow("with reviews") << u"4.3"_qs << u"(12)"_qs;
        QTest::newRow("many reviews") << u"5.0"_qs << u"(1.2K)"_qs;
        QTest::newRow("no count") << u"3.8"_qs << QString();
    }
    void aRatingBadgeLooksAsItsPanelAndLabels()
    {
        QFETCH(QString, value);
        QFETCH(QString, count);
        QWidget window;
        window.resize(200, 80);
        auto *panel = new RoundedPanel(QColor(0, 0, 0, 138), QColor(), 10, &window);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(6, 3, 6, 3);
        row->setSpacing(2);
        row->addWidget(new IconLabel(u"star_rounded"_qs, 12, QColor::fromRgb(0xFBBF24), panel));
        TextStyleSpec valueLook;
        valueLook.size = 11;
        valueLook.weight = 600;
        valueLook.colour = Qt::white;
        row->addWidget(makePlainLabel(value, valueLook, panel));
        // No label at all for an empty count: an empty one would still add the row's spacing of 2
        // and make the panel wider than the badge.
        if (!count.isEmpty()) {
            TextStyleSpec countLook;
            countLook.size = 9;
            countLook.colour = withOpacity(Qt::white, 0.7);
            row->addWidget(makePlainLabel(count, countLook, panel));
        }
        auto *badge = new ProductRatingBadge(value, count, &window);
        QCOMPARE(badge->sizeHint(), panel->sizeHint());
        // The window has no layout, so each takes the size of its own hint.
        panel->adjustSize();
        badge->adjustSize();
        // Moved below the panel so that the two do not overlap.
        badge->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage expected = panel->grab().toImage();
        const QImage drawn = badge->grab().toImage();
        QCOMPARE(drawn.size(), expected.size());
        QVERIFY(drawn == expected);
    }

    void quickAdd_data()
    {
        QTest::addColumn<bool>("canQuickAdd");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("sku");
        QTest::addColumn<bool>("subscription");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("quickAdds");
        QTest::addColumn<int>("unavailable");
        QTest::newRow("can add") << true << false << false << false << true << u"Add to cart"_qs << u"add_rounded"_qs
                                 << 1 << 0;
        // A product with specifications still calls onQuickAdd; only the icon and the tooltip say
        // that a choice comes first.
        QTest::newRow("needs specs") << true << false << true << false << true << u"Select specifications"_qs
                                     << u"tune_rounded"_qs << 1 << 0;
        // While adding, a spinner replaces the icon and a click reaches neither callback, so a
        // second tap cannot add twice.
        QTest::newRow("adding") << true << true << false << false << true << u"Out of stock"_qs << QString() << 0 << 0;
        // The button stays clickable, but the click goes to onQuickAddUnavailable so that the page
        // can explain.
        QTest::newRow("unavailable") << false << false << false << false << true << u"Out of stock"_qs
                                     << u"add_rounded"_qs << 0 << 1;
        // A subscription has no quick add button even though canQuickAdd is true.
        QTest::newRow("subscription never")
            << true << false << false << true << false << QString() << QString() << 0 << 0;
    }
    void quickAdd()
    {
        QFETCH(bool, canQuickAdd);
        QFETCH(bool, adding);
        QFETCH(bool, sku);
        QFETCH(bool, subscription);
        QFETCH(bool, shown);
        QFETCH(QString, tooltip);
        QFETCH(QString, icon);
        QFETCH(int, quickAdds);
        QFETCH(int, unavailable);
        // Declared before the card, since its callbacks hold references to these counters.
        int adds = 0;
        int unavailables = 0;
        UIProductCardData d = baseData();
        d.canQuickAdd = canQuickAdd;
        d.isQuickAdding = adding;
        d.requiresSkuSelection = sku;
        d.isCreatorSubscription = subscription;
        d.onQuickAdd = [&adds] { ++adds; };
        d.onQuickAddUnavailable = [&unavailables] { ++unavailables; };
        d.quickAddButtonKey = u"quickAdd_7"_qs;
        UIProductCard card(d);
        card.resize(200, 320);
        card.show();
        QToolButton *button = card.quickAddButton();
        QCOMPARE(button != nullptr, shown);
        // The subscription row ends here: it has no button to look at or click.
        if (!button)
            return;
        QCOMPARE(button->objectName(), u"quickAdd_7"_qs);
        QCOMPARE(button->size(), QSize(30, 30));
        // The catalogue's English: compare against its own texts where wording may differ.
        const QuickAddState state = UIProductCard::quickAddState(d);
        QCOMPARE(button->toolTip(), state.tooltip);
        // In effect this checks the wording for the "adding" and "unavailable" rows, the two that
        // use the out of stock text.
        if (!tooltip.isEmpty() && tooltip != u"Select specifications"_qs && tooltip != u"Add to cart"_qs)
            QCOMPARE(state.tooltip, porlu::l10n::catalogue().quickAddOutOfStock());
        QCOMPARE(button->property("iconName").toString(), icon);
        QCOMPARE(button->findChild<ProgressSpinner *>() != nullptr, adding);
        QTest::mouseClick(button, Qt::LeftButton);
        // Both counters are checked after one click, so a click that reached the wrong callback,
        // or both, is caught.
        QCOMPARE(adds, quickAdds);
        QCOMPARE(unavailables, unavailable);
    }

    void textsAndTaps()
    {
        int taps = 0;
        UIProductCardData d = baseData();
        // 252 characters, far more than two lines of 150 pixels can hold, so the name has to be
        // cut.
        d.name = QString(u"A very long product name that keeps going "_qs).repeated(6);
        d.onTap = [&taps] { ++taps; };
        d.key = u"productItem_7"_qs;
        UIProductCard card(d);
        card.resize(180, 340);
        card.show();
        QCOMPARE(card.objectName(), u"productItem_7"_qs);
        // The price label holds only the amount, with two decimals; the currency is a label of its
        // own.
        QCOMPARE(card.findChild<QLabel *>(u"productCardPrice"_qs)->text(), u"12.50"_qs);
        QCOMPARE(card.findChild<QLabel *>(u"productCardCurrency"_qs)->text(), u"USDT"_qs);
        auto *name = card.findChild<ElidedLabel *>(u"productCardName"_qs);
        const QStringList lines = name->linesFor(150);
        QCOMPARE(lines.size(), 2);
        // The ellipsis stands at the end of the second line and the first stays a full line.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // No image address: the placeholder with its text.
        QVERIFY(card.findChild<QLabel *>(u"productCardImagePlaceholderText"_qs));
        QCOMPARE(card.findChild<QLabel *>(u"productCardImagePlaceholderText"_qs)->text(),
                 porlu::l10n::catalogue().productCardImagePlaceholder());
        // In the middle and 40 above the card's bottom edge, sent to the card itself: a tap there
        // counts as a tap on the product.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(90, 300));
        QCOMPARE(taps, 1);
    }

    void cachedImageStates()
    {
        FakeMarketplaceServer server;
        // A name of its own each run: the image cache outlives the test, and a loopback port comes round again.
        const QString picture = u"/p/%1.png"_qs.arg(QUuid::createUuid().toString(QUuid::Id128));
        CannedReply ok;
        ok.body = png(100, 100);
        ok.contentType = "image/png";
        server.on("GET", picture.toUtf8(), ok);
        CannedReply missing;
        missing.status = 404;
        server.on("GET", "/p/404.png", missing);
        auto *blankError = new QLabel(u"no picture"_qs);
        // An address of blanks alone counts as none: it fails in the constructor, without a
        // request to the server.
        ProductCachedImage blank(u"   "_qs, 80, 80, ImageFit::cover, ProductCachedImageSize::grid, blankError);
        QCOMPARE(blank.state(), CachedNetworkImage::State::failed);
        // isHidden rather than isVisible: the image itself has not been shown, and a child of a
        // hidden widget is not visible whatever its own state.
        QVERIFY(!blankError->isHidden());
        QCOMPARE(server.requests().size(), 0);

        ProductCachedImage image(u" "_qs + server.baseUrl() + picture + u" "_qs, 80, 80, ImageFit::cover,
                                 ProductCachedImageSize::grid, new QLabel(u"err"_qs));
        image.show();
        // The name is built from the trimmed address, so the blanks around it reach neither the
        // name nor the request.
        QCOMPARE(image.objectName(), u"productCachedImage_"_qs + server.baseUrl() + picture);
        // Checked before the event loop runs again, so the reply cannot have been handled yet.
        QCOMPARE(image.state(), CachedNetworkImage::State::loading);
        QVERIFY(image.placeholder()->isVisible());
        QTRY_COMPARE(image.state(), CachedNetworkImage::State::loaded);
        QVERIFY(!image.placeholder()->isVisible());
        // A new address keeps the old picture until it has loaded, then fails to the error view.
        image.setImageUrl(server.baseUrl() + u"/p/404.png"_qs);
        // The reply for the new address is still to come, so the old picture and its state hold
        // until then.
        QCOMPARE(image.state(), CachedNetworkImage::State::loaded);
        QTRY_COMPARE(image.state(), CachedNetworkImage::State::failed);
        QVERIFY(image.errorView()->isVisible());
        // The first address again: from memory, at once, without a request.
        const int requests = server.requests().size();
        image.setImageUrl(server.baseUrl() + picture);
        // A plain comparison without waiting: the picture has to be there when setImageUrl
        // returns.
        QCOMPARE(image.state(), CachedNetworkImage::State::loaded);
        QCOMPARE(server.requests().size(), requests);

        // An error view given as a maker is made when it first shows, once, and not for a picture that loads.
        int made = 0;
        // Counts its calls, which is how the checks below tell a view made late, or twice, from
        // one made once.
        const auto maker = [&made] {
            ++made;
            return new QLabel(u"made"_qs);
        };
        ProductCachedImage loads(server.baseUrl() + picture, 80, 80, ImageFit::cover, ProductCachedImageSize::grid,
                                 nullptr);
        loads.setErrorViewMaker(maker);
        loads.show();
        // Already in memory from the image above, so it is loaded without waiting and the maker is
        // not called.
        QCOMPARE(loads.state(), CachedNetworkImage::State::loaded);
        QCOMPARE(made, 0);
        QVERIFY(!loads.errorView());
        loads.setImageUrl(server.baseUrl() + u"/p/404.png"_qs);
        QTRY_COMPARE(loads.state(), CachedNetworkImage::State::failed);
        QCOMPARE(made, 1);
        QVERIFY(loads.errorView() && loads.errorView()->isVisible());
        // The maker returns a label without a parent; the image adopts it and so deletes it with
        // itself.
        QCOMPARE(loads.errorView()->parentWidget(), &loads);
        loads.setImageUrl(server.baseUrl() + picture);
        QVERIFY(!loads.errorView()->isVisible());
        // An empty address fails at once. The view made earlier is shown again and the maker is
        // not called a second time.
        loads.setImageUrl(QString());
        QCOMPARE(made, 1);
        QVERIFY(loads.errorView()->isVisible());
        // Failed before the maker came (no address at all): made as it comes.
        ProductCachedImage none(std::nullopt, 80, 80, ImageFit::cover, ProductCachedImageSize::grid, nullptr);
        none.setErrorViewMaker(maker);
        QCOMPARE(made, 2);
        // This image is never shown, so the view is checked for not being hidden rather than for
        // being visible.
        QVERIFY(none.errorView() && !none.errorView()->isHidden());
    }

    // A picture is decoded at the size it is shown at on this screen, never wider than its preset: a grid tile of
    // 150 pixels holds no 640-pixel copy; one that fills its parent waits for its size, and decodes a sharper copy
    // when it grows past the one it shows.
    void cachedImagesDecodeAtTheirShownSize_data()
    {
        QTest::addColumn<bool>("fills");
        QTest::addColumn<int>("side");
        // 0 stands for a picture that does not grow; its row ends after the first size.
        QTest::addColumn<int>("grownTo");
        QTest::newRow("fixed tile") << false << 80 << 0;
        QTest::newRow("filling its parent") << true << 150 << 0;
        QTest::newRow("filling its parent, grown") << true << 150 << 400;
    }
    void cachedImagesDecodeAtTheirShownSize()
    {
        QFETCH(bool, fills);
        QFETCH(int, side);
        QFETCH(int, grownTo);
        FakeMarketplaceServer server;
        const QString picture = u"/p/%1.png"_qs.arg(QUuid::createUuid().toString(QUuid::Id128));
        CannedReply ok;
        // Larger than any size shown here, so a copy decoded at full size would be noticed.
        ok.body = png(1000, 1000);
        ok.contentType = "image/png";
        server.on("GET", picture.toUtf8(), ok);
        QWidget frame;
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        // An infinite side means no size of its own: the picture takes what its parent gives it.
        const qreal fixedSide = fills ? kInfinite : side;
        auto *image = new ProductCachedImage(server.baseUrl() + picture, fixedSide, fixedSide, ImageFit::cover,
                                             ProductCachedImageSize::grid, new QLabel(u"err"_qs));
        column->addWidget(image);
        if (fills) {
            // Not yet laid out: nothing is asked for.
            QCOMPARE(image->decodeWidth(), 0);
            QCOMPARE(server.requests().size(), 0);
        }
        frame.resize(side, side);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_COMPARE(image->state(), CachedNetworkImage::State::loaded);
        const qreal ratio = image->devicePixelRatioF();
        // In device pixels: 150 on a screen with a ratio of 2 needs 300.
        const int shownPixels = qCeil(side * ratio);
        QVERIFY2(image->image().width() >= shownPixels, qPrintable(QString::number(image->image().width())));
        // The decoded copy may be a little larger than needed, by less than 64 pixels: for 150
        // anything from 150 to 213 will do.
        QVERIFY2(image->image().width() < shownPixels + 64, qPrintable(QString::number(image->image().width())));
        QVERIFY(image->image().width() < decodeWidthOf(ProductCachedImageSize::grid));
        if (grownTo == 0)
            return;
        const int requests = server.requests().size();
        frame.resize(grownTo, grownTo);
        // The width is waited for, not the state, which stays loaded while the sharper copy is
        // being decoded.
        QTRY_VERIFY(image->image().width() >= qCeil(grownTo * ratio));
        QVERIFY(image->image().width() <= decodeWidthOf(ProductCachedImageSize::grid));
        QCOMPARE(image->state(), CachedNetworkImage::State::loaded);
        // The sharper copy comes from the stored file, not from another download.
        QCOMPARE(server.requests().size(), requests);
    }

    void thumbnailAndAvatarFallbacks()
    {
        ProductThumbnailImage thumbnail(u"  "_qs, 56, u"image_outlined"_qs);
        // Blanks alone count as no address here, so the fallback shows at once and no image widget
        // is made.
        QVERIFY(thumbnail.showsFallback());
        QVERIFY(!thumbnail.image());
        AvatarImageWidget none(std::nullopt);
        QVERIFY(none.showsFallback());
        QCOMPARE(none.size(), QSize(40, 40));
        AvatarImageWidget spaces(u"  "_qs); // not trimmed: it tries and fails
        QVERIFY(spaces.image());
        QTRY_VERIFY(spaces.showsFallback());
        QWidget dark;
        QPalette p;
        // A dark window colour on the widget passed in, which is what the fallback's darker
        // colours are tested against.
        p.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
        dark.setPalette(p);
        QWidget *fallback = AvatarImageWidget::personFallback(&dark, 40, 0.4);
        QCOMPARE(fallback->palette().color(QPalette::Window), QColor::fromRgb(0x2A2A2A));
        QCOMPARE(fallback->findChild<IconLabel *>()->iconColor(), QColor::fromRgb(0x757575));
        delete fallback;
    }

    void gridLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("itemWidth");
        // Two gaps of 12 leave 588 for three columns, 196 each.
        QTest::newRow("3 in 612") << 3 << 612.0 << 3 << 196.0;
        // Fewer than one column is raised to one, which takes the full width.
        QTest::newRow("0 asks 1") << 0 << 300.0 << 1 << 300.0;
        // More than twelve is lowered to twelve: 1452 less 11 gaps of 12 is 1320, or 110 each.
        QTest::newRow("20 asks 12") << 20 << 1452.0 << 12 << 110.0;
        // Three gaps need 36 of the 20 there are; the width stops at 0 rather than going negative.
        QTest::newRow("narrower than gaps") << 4 << 20.0 << 4 << 0.0;
        // A negative width stands for an unbounded one, and the window's 1000 is used instead: 988
        // for two columns, 494 each.
        QTest::newRow("unbounded uses the window") << 2 << -1.0 << 2 << 494.0;
    }
    void gridLayout()
    {
        QFETCH(int, count);
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, itemWidth);
        const auto layout = StaggeredGridLayout::compute(count, width, 1000, QMarginsF(), {100, 150, 80, 120, 90});
        QCOMPARE(layout.columns, columns);
        QCOMPARE(layout.itemWidth, itemWidth);
    }
    void gridRows()
    {
        const auto layout = StaggeredGridLayout::compute(2, 412, 412, QMarginsF(10, 5, 10, 7), {100, 150, 80});
        // 412 less margins of 10 on both sides and one gap of 12 is 380, so 190 for each of two
        // columns.
        QCOMPARE(layout.itemWidth, 190.0);
        QCOMPARE(layout.rects[0], QRectF(10, 5, 190, 100));
        // The second column starts after the margin, one item and the gap: 10 + 190 + 12 = 212.
        QCOMPARE(layout.rects[1], QRectF(212, 5, 190, 150));
        QCOMPARE(layout.rects[2], QRectF(10, 5 + 150 + 12, 190, 80)); // the row is as tall as its tallest
        // 254 in all: top margin 5, first row 150, gap 12, second row 80, bottom margin 7. No gap
        // follows the last row.
        QCOMPARE(layout.height, 5 + 150 + 12 + 80 + 7.0);
    }
    void gridSkeleton()
    {
        MasonryGrid *grid = makeProductGridSkeleton(6, 2, QMarginsF(), nullptr);
        grid->resize(400, 2000);
        grid->show();
        QCOMPARE(grid->items().size(), 6);
        // 400 less one gap of 12, halved. Waited for because the tiles get their places only when
        // the grid has been laid out.
        QTRY_COMPARE(grid->items()[0]->width(), 194);
        // Six tiles in two columns make three rows: neighbours share a top edge and the next pair
        // lies lower.
        QCOMPARE(grid->items()[0]->y(), grid->items()[1]->y());
        QVERIFY(grid->items()[2]->y() > grid->items()[0]->y());
        QCOMPARE(grid->items()[4]->y(), grid->items()[5]->y());
        // Made without a parent, so nothing else deletes it.
        delete grid;
    }

    // Buttons
    void badgeText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("7") << 7 << u"7"_qs;
        QTest::newRow("99") << 99 << u"99"_qs;
        // 99 is the last number written out; from 100 on the badge reads 99+, however large the
        // count.
        QTest::newRow("100") << 100 << u"99+"_qs;
        QTest::newRow("250") << 250 << u"99+"_qs;
    }
    void badgeText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(CountBadge::badgeText(count), text);
        MemoryKeyValueStore store;
        MemorySecureStore secure;
        // Holds on to both stores, so it is declared after them and goes first; the buttons follow
        // it for the same reason.
        UserPreferences prefs(store, secure, u"token"_qs, std::nullopt);
        CartButton cart(prefs, KitServices());
        cart.show();
        prefs.updateCartItemCount(count);
        // Read straight after the update: the badge follows the preferences without waiting for
        // the event loop.
        QCOMPARE(cart.badge()->text(), text);
        MessageButton messages(prefs, {});
        messages.show();
        // Shares the preferences with the cart button, but the cart's count must not appear on the
        // messages badge.
        QCOMPARE(messages.badge()->text(), QString());
    }

    // The badge lies over the icon button 8 from its top and 8 from its right, inside the button.
    void badgePlacement_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one digit") << 7;
        QTest::newRow("two digits") << 42;
        QTest::newRow("99+") << 150;
    }
    void badgePlacement()
    {
        QFETCH(int, count);
        MemoryKeyValueStore store;
        MemorySecureStore secure;
        UserPreferences prefs(store, secure, u"token"_qs, std::nullopt);
        CartButton cart(prefs, KitServices());
        cart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cart));
        // Changed after the window is up, so the badge has to find its place again for a text of
        // another width.
        prefs.updateCartItemCount(count);
        const QRect badge = cart.badge()->geometry();
        QVERIFY(cart.badge()->isVisible());
        QCOMPARE(badge.top(), 8);
        // x plus width, because QRect::right() is one less than the real edge.
        QCOMPARE(badge.x() + badge.width(), cart.width() - 8);
        QVERIFY(badge.width() >= 12 && badge.height() >= 12);
    }

    void guestCartFillsTheBadge_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("shown");
        QTest::newRow("signed out") << QString() << 5;
        // Distinct from the row above: here a token is stored, and it has to be judged by its
        // content.
        QTest::newRow("token of spaces counts as signed out") << u"   "_qs << 5;
        QTest::newRow("signed in") << u"abc"_qs << 0;
    }
    void guestCartFillsTheBadge()
    {
        QFETCH(QString, token);
        QFETCH(int, shown);
        MemoryKeyValueStore store;
        MemorySecureStore secure;
        // Only a null string becomes "no token"; the blanks are passed on as they are.
        UserPreferences prefs(store, secure, token.isNull() ? std::nullopt : std::optional<QString>(token),
                              std::nullopt);
        ServiceLocator locator;
        // Registered before the kit's own services, which leave an existing registration alone.
        // Being lazy, it also shows below whether anything asked for the guest cart.
        locator.registerLazySingleton<IGuestCartService>([] {
            auto guest = std::make_unique<RecordingGuestCart>();
            guest->count = 5; // lines of 2 and 3
            return std::unique_ptr<IGuestCartService>(std::move(guest));
        });
        registerUiKitServices(locator);
        // A copy, so that the lookup can be replaced for this button without touching the
        // registered set.
        KitServices services = locator.get<KitServices>();
        int lookups = 0;
        services.guestCart = [&locator, &lookups] {
            ++lookups;
            return locator.tryGet<IGuestCartService>();
        };
        CartButton cart(prefs, services);
        cart.show();
        // For the signed-in row the expected 0 may hold before the button has decided anything, so
        // that row needs the further wait below.
        QTRY_COMPARE(prefs.cartItemCount(), shown);
        QCOMPARE(cart.badge()->text(), CountBadge::badgeText(shown));
        if (shown == 0) {
            // A token read asked after the button's own is answered after it: by then the button has decided.
            QVERIFY(porlu::test::runTask(prefs.getToken()).ok());
            // Signed in, the guest cart must not even be looked up, let alone created.
            QCOMPARE(lookups, 0);
            QCOMPARE(locator.isCreated<IGuestCartService>(), false);
        } else {
            // Exactly one lookup, even though the button is shown and its count then changes.
            QCOMPARE(lookups, 1);
        }
    }

    void favouriteBadge()
    {
        MemoryKeyValueStore store;
        FavoriteService service(store);
        // 150 different ids, 0 to 149, so each one is a favourite of its own and the total passes
        // the badge's limit.
        for (int i = 0; i < 150; ++i)
            porlu::test::runTask(service.addFavorite([i] {
                porlu::api::Product p;
                p.id = i;
                return p;
            }()));
        FavoriteButton button(service, KitServices());

        button.show();
        // The count itself is exact; only the badge shortens it to 99+. It is waited for because
        // it is read from the service asynchronously.
        QTRY_COMPARE(button.favoriteCount(), 150);
        QCOMPARE(button.badge()->text(), u"99+"_qs);
        QCOMPARE(button.objectName(), u"productListFavoriteButton"_qs);
    }

    void buttonsPushTheirRoutes()
    {
        MemoryKeyValueStore store;
        MemorySecureStore secure;
        UserPreferences prefs(store, secure, u"t"_qs, std::nullopt);
        AppRouter router(nullptr, nullptr);
        KitServices services;
        // Only the router lookup is set. It holds a reference, so the router is declared before
        // the buttons that use it.
        services.router = [&router] { return &router; };
        CartButton cart(prefs, services);
        cart.show();
        QTest::mouseClick(cart.button(), Qt::LeftButton);
        QTRY_COMPARE(router.currentRouteName(), u"CartRoute"_qs);
        FavoriteService favourites(store);
        FavoriteButton favourite(favourites, services);
        favourite.show();
        QTest::mouseClick(favourite.button(), Qt::LeftButton);
        // The same router still stands at the cart's route, so the name has to change for this to
        // pass.
        QTRY_COMPARE(router.currentRouteName(), u"FavoritesRoute"_qs);
    }

    void flight()
    {
        const QPointF p0(100, 400), p1(500, 20);
        // Halfway along, x is at the middle, 300, while y has covered only a quarter of its way,
        // 305, and is lifted by 50 to 255. The token rises in a curve.
        QCOMPARE(AddToCartAnimation::tokenCentre(0.5, p0, p1), QPointF((100 + 500) / 2.0, 0.75 * 400 + 0.25 * 20 - 50));
        // The lift is gone at both ends, so the flight starts and lands exactly on the given
        // points.
        QCOMPARE(AddToCartAnimation::tokenCentre(0, p0, p1), p0);
        QCOMPARE(AddToCartAnimation::tokenCentre(1, p0, p1), p1);
        // The token shrinks before it fades: at 0.58 it is still opaque though already close to
        // its final scale of 0.3, which it has at 0.65.
        QCOMPARE(AddToCartAnimation::opacityAt(0.58), 1.0);
        QVERIFY(AddToCartAnimation::scaleAt(0.58) < 0.32);
        QCOMPARE(AddToCartAnimation::scaleAt(0.65), 0.3);
        QCOMPARE(AddToCartAnimation::opacityAt(1.0), 0.0);
        QWidget window;
        window.resize(600, 500);
        auto *cartButton = new QToolButton(&window);
        cartButton->setGeometry(540, 10, 40, 40);
        auto *page = new QLabel(u"page"_qs);
        AddToCartAnimation animation(page, cartButton, &window);
        animation.setGeometry(0, 0, 600, 500);
        // The animation was made after the button, covers the whole window and so lies above it;
        // the button is brought back to the front.
        cartButton->raise();
        window.show();
        animation.triggerAnimation();
        QVERIFY(animation.isAnimating());
        // The centre of the 600 by 500 area.
        QCOMPARE(animation.startPoint(), QPointF(300, 250));
        // The centre of the cart button: 540 + 20 and 10 + 20.
        QCOMPARE(animation.endPoint(), QPointF(560, 30));
        // A quarter of the way, as the test moves it; a second trigger does not start it again.
        auto *flight = animation.findChild<QVariantAnimation *>(u"addToCartFlight"_qs);
        QCOMPARE(flight->state(), QAbstractAnimation::Running);
        // Moved by hand rather than by waiting, so the check does not depend on how fast the
        // machine is.
        flight->setCurrentTime(AddToCartAnimation::kDurationMs / 4);
        const qreal progress = animation.progress();
        QVERIFY(progress > 0.1);
        animation.triggerAnimation(); // one flight at a time
        QVERIFY(animation.isAnimating());
        // No event loop ran in between, so a running flight cannot have moved. A restart would
        // have put the progress back to its beginning.
        QCOMPARE(animation.progress(), progress);
        QTRY_VERIFY(!animation.isAnimating());
        // Once the flight has ended, the next trigger is accepted again.
        animation.triggerAnimation();
        QVERIFY(animation.isAnimating());
    }

    void shareTexts_data()
    {
        // 0 is a product, 1 a store. A rating or review count of -1 and an empty price mean that
        // the option is left unset.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("rating");
        QTest::addColumn<qint64>("reviews");
        QTest::addColumn<bool>("inTelegram");
        QTest::addColumn<QString>("expected");
        const QString site = u"%SITE%"_qs;
        // %SITE% is replaced at run time by the site address in use, so the table holds for any
        // configured one.
        QTest::newRow("product with price")
            << 0 << u"Tea"_qs << u"12.50 USDT"_qs << -1.0 << qint64(-1) << false
            << u"Recommended product: Tea\nPrice: 12.50 USDT\n\nView details: %SITE%/preview/products/7"_qs;
        // The price line goes as a whole and leaves no blank line behind.
        QTest::newRow("product without price")
            << 0 << u"Tea"_qs << QString() << -1.0 << qint64(-1) << false
            << u"Recommended product: Tea\n\nView details: %SITE%/preview/products/7"_qs;
        QTest::newRow("rated store")
            << 1 << u"Shop"_qs << QString() << 4.0 << qint64(12) << false
            << u"Recommended store: Shop\n\nRating: 4.0 (12 reviews)\nView store: %SITE%/preview/store/7"_qs;
        // There are 12 reviews, but without a rating the count is not mentioned either.
        QTest::newRow("store without rating") << 1 << u"Shop"_qs << QString() << -1.0 << qint64(12) << false
                                              << u"Recommended store: Shop\nView store: %SITE%/preview/store/7"_qs;
        Q_UNUSED(site);
    }
    void shareTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(double, rating);
        QFETCH(qint64, reviews);
        QFETCH(bool, inTelegram);
        QFETCH(QString, expected);
        ServiceLocator locator;
        // Kept as a plain pointer for reading the texts later. The locator owns the object once it
        // has been created, so it is read only while the locator lives.
        auto *sheet = new RecordingShareSheet;
        locator.registerLazySingleton<IShareSheet>([sheet] { return std::unique_ptr<IShareSheet>(sheet); });
        auto *telegram = new FakeTelegram;
        telegram->inside = inTelegram;
        locator.registerLazySingleton<ITelegramMiniAppContext>(
            [telegram] { return std::unique_ptr<ITelegramMiniAppContext>(telegram); });
        registerUiKitServices(locator); // keeps the sheet and context registered here
        ShareButton::Options options;
        options.type = type == 0 ? ShareType::product : ShareType::store;
        options.title = title;
        if (!price.isEmpty())
            options.priceText = price;
        if (rating >= 0)
            options.ratingText = QString::number(rating, 'f', 1);
        if (reviews >= 0)
            options.ratingCount = reviews;
        options.id = 7;
        ShareButton button(options, locator.get<KitServices>());
        button.show();
        QCOMPARE(button.objectName(), u"shareButton"_qs);
        QTest::mouseClick(&button, Qt::LeftButton);
        // The click only starts the sharing, which first asks whether it runs inside Telegram, so
        // the text arrives later.
        QTRY_COMPARE(sheet->texts.size(), 1);
        // Takes the part before "/preview/" from an address the button itself builds.
        const QString site =
            ShareButton::buildShareUrl(7, false, std::nullopt, options.type).section(u"/preview/"_qs, 0, 0);
        QCOMPARE(sheet->texts.first(), QString(expected).replace(u"%SITE%"_qs, site));
    }

    void telegramLinks()
    {
        QVERIFY(ShareButton::buildShareUrl(7, true, 42, ShareType::product).contains(u"product_7_ref_42"_qs));
        // A negative referrer is written with an m in place of the minus sign: -42 becomes m42.
        QVERIFY(ShareButton::buildShareUrl(7, true, -42, ShareType::product).contains(u"product_7_ref_m42"_qs));
        // A store link uses the word seller, not store.
        QVERIFY(ShareButton::buildShareUrl(7, true, 42, ShareType::store).contains(u"seller_7_ref_42"_qs));
        StoreShareButton store(u"Shop"_qs, std::nullopt, 12, 9, KitServices());
        // The 12 reviews are passed, but a missing rating stays missing and is not turned into
        // 0.0.
        QVERIFY(!store.options().ratingText.has_value());
        StoreShareButton rated(u"Shop"_qs, 4.0, 12, 9, KitServices());
        // One decimal is kept even for a whole number, as in the shared text.
        QCOMPARE(*rated.options().ratingText, u"4.0"_qs);
    }
};

QTEST_MAIN(TstUiProduct)
#include "tst_ui_product.moc"
