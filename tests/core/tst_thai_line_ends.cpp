// Where the kit's wrapping ends the lines of Thai texts: every Thai text of the catalogue at every width of a
// narrow label, against the reviewed compounds of app/core/ui_kit/thai_line_words.json read here from the tree,
// and the line ends a Thai reader tripped over.
#include "core/ui_kit/line_breaks.h"

#include "app_localizations.h"
#include "message_format.h"
#include "test_paths.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace porlu::core;

namespace {

QJsonObject lineWords()
{
    QFile file(porlu::test::folderFromEnvironment("PORLU_APP_SOURCE_DIR") + u"/core/ui_kit/thai_line_words.json"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const QStringList &compounds()
{
    static const QStringList words = [] {
        QStringList read;
        for (const QJsonValue &word : lineWords().value(u"compounds"_qs).toArray())
            read.append(word.toString());
        return read;
    }();
    return words;
}

QFont labelFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

// The places in `text` where its `lines` end (all but the last), or an empty list where the lines are not the
// text's own words in order.
QList<int> lineEnds(const QString &text, const QStringList &lines)
{
    QList<int> ends;
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype start = text.indexOf(lines[i], at);
        if (start < 0 || !text.mid(at, start - at).trimmed().isEmpty())
            return {};
        at = start + lines[i].size();
        if (i + 1 < lines.size())
            ends.append(int(at));
    }
    return text.mid(at).trimmed().isEmpty() ? ends : QList<int>{};
}

// Per place in `text`, what is wrong with a line ending there: inside a listed compound, or between a number and
// its word; empty where a line may end.
QStringList faultsOf(const QString &text)
{
    QStringList faults(text.size() + 1);
    for (const QString &compound : compounds()) {
        for (qsizetype from = text.indexOf(compound); from >= 0; from = text.indexOf(compound, from + 1)) {
            for (qsizetype at = from + 1; at < from + compound.size(); ++at)
                faults[at] = u"inside %1"_qs.arg(compound);
        }
    }
    for (int at = 1; at < text.size(); ++at) {
        int before = at - 1;
        while (before >= 0 && text[before].isSpace())
            --before;
        int after = at;
        while (after < text.size() && text[after] == u' ')
            ++after;
        if (before >= 0 && text[before].isDigit() && after < text.size() && text[after].isLetter()
            && !text.mid(before + 1, after - before - 1).contains(u'\n'))
            faults[at] = u"after the number"_qs;
    }
    return faults;
}

// The wrapped lines with " / " between them.
QString shown(const QStringList &lines)
{
    return lines.join(u" / "_qs);
}

} // namespace

class TestThaiLineEnds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reviewed list holds the compounds the Thai review named.
    void compoundsAreReviewedData_data()
    {
        QTest::addColumn<QString>("compound");
        for (const char *word : {"ที่อยู่", "รหัสผ่าน", "เข้าสู่ระบบ", "กระเป๋าเงิน", "ค่าธรรมเนียม", "แจ้งเตือน", "จัดส่ง", "คืนเงิน",
                                 "บริการลูกค้า", "คลิปบอร์ด", "คำสั่งซื้อ", "พุช", "ลองใหม่", "ติดลบ", "ไม่สำเร็จ", "ถูกปฏิเสธ"})
            QTest::newRow(word) << QString::fromUtf8(word);
    }
    void compoundsAreReviewedData()
    {
        QFETCH(QString, compound);
        QVERIFY2(compounds().contains(compound), qPrintable(compound));
    }

    // Every Thai text of the catalogue, its arguments filled with numbers, wrapped from 60 to 240 px every 6 px:
    // the lines are the text's words in order, and none ends inside a listed compound or between a number and
    // the word after it.
    void catalogueWrapsBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        const porlu::l10n::AppLocalizationsTh thai;
        static const QRegularExpression thaiLetter(u"[\\x{0E01}-\\x{0E5B}]"_qs);
        int rows = 0;
        for (int i = 0; i < porlu::l10n::AppLocalizations::messageCount; ++i) {
            const QString text = porlu::l10n::formatMessage(thai.rawText(i), {u"12", u"3", u"45", u"6", u"78"});
            if (!text.contains(thaiLetter))
                continue;
            QTest::newRow(qPrintable(porlu::l10n::AppLocalizations::keyAt(i).toString())) << text;
            ++rows;
        }
        QVERIFY(rows > 4000);
    }
    void catalogueWrapsBetweenWords()
    {
        QFETCH(QString, text);
        QVERIFY(compounds().size() > 100);
        const QFont font = labelFont();
        const QFontMetrics metrics(font);
        const int whole = metrics.horizontalAdvance(text);
        const QStringList faults = faultsOf(text);
        for (int width = 60; width <= 240 && width < whole + 6; width += 6) {
            const QStringList lines = wrapLines(text, metrics, width);
            const QList<int> ends = lineEnds(text, lines);
            QVERIFY2(lines.size() == 1 || !ends.isEmpty(),
                     qPrintable(u"%1 px: not the text's words: %2"_qs.arg(width).arg(shown(lines))));
            for (int at : ends) {
                QVERIFY2(faults[at].isEmpty(),
                         qPrintable(u"%1 px: %2, %3"_qs.arg(width).arg(faults[at], shown(lines))));
            }
        }
    }

    // The line ends the review found (marked "|") come no more at any width, the loanword "พุช" among them, which
    // libthai cuts and ICU keeps.
    void noLineEndsWhereAReaderTrips_data()
    {
        QTest::addColumn<QString>("marked");
        for (const char *marked :
             {"การแจ้งเตือนแบบพุ|ชแล้ว", "การตั้งค่าค่า|ธรรมเนียม", "ของที่|อยู่นี้ได้", "อัปโหลดไฟล์ไม่|สำเร็จทั้งหมด", "ตำแหน่งถูก|ปฏิเสธ",
              "เข้าสู่|ระบบ", "กรอกที่อยู่กระเป๋า|เงิน", "ติดต่อฝ่ายบริการ|ลูกค้า", "กรอกรหัส 6 |หลัก", "คำสั่ง|ซื้อ", "คืน|เงิน", "ลอง|ใหม่",
              "ยอดคงเหลือติด|ลบ", "รอจัด|ส่ง", "หมายเลขคำ|สั่งซื้อ", "ค่าจัดส่ง 1.90 |USDT"})
            QTest::newRow(marked) << QString::fromUtf8(marked);
    }
    void noLineEndsWhereAReaderTrips()
    {
        QFETCH(QString, marked);
        const int cut = int(marked.indexOf(u'|'));
        const QString text = QString(marked).remove(u'|');
        const QFontMetrics metrics(labelFont());
        for (int width = 20; width < metrics.horizontalAdvance(text) + 4; ++width) {
            const QStringList lines = wrapLines(text, metrics, width);
            QVERIFY2(!lineEnds(text, lines).contains(cut), qPrintable(u"%1 px: %2"_qs.arg(width).arg(shown(lines))));
        }
    }

    // Where the first line can end before a phrase opener, it does, though a later break fits too.
    void linesEndBeforeAPhraseOpener_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("not") << u"อัปโหลดไฟล์ไม่สำเร็จทั้งหมด"_qs << u"อัปโหลดไฟล์"_qs;
        QTest::newRow("address") << u"กรอกที่อยู่กระเป๋าเงิน"_qs << u"กรอก"_qs;
        QTest::newRow("please") << u"บันทึกไม่ได้กรุณาลองใหม่ภายหลัง"_qs << u"บันทึกไม่ได้"_qs;
        QTest::newRow("of") << u"ค้นหาสินค้าในร้านค้าของคุณ"_qs << u"ค้นหาสินค้าในร้านค้า"_qs;
    }
    void linesEndBeforeAPhraseOpener()
    {
        QFETCH(QString, text);
        QFETCH(QString, firstLine);
        const QFontMetrics metrics(labelFont());
        const int width = metrics.horizontalAdvance(text) - 2;
        const QStringList lines = wrapLines(text, metrics, width);
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.first(), firstLine);
    }
};

QTEST_MAIN(TestThaiLineEnds)
#include "tst_thai_line_ends.moc"
