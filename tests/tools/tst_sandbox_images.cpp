// The sandbox's drawn pictures: a product picture's caption stays inside its band, on one line and inside the
// band's margins, and the band keeps clear of the corners a product card covers (its rating chip at the lower
// left, its add button at the upper right).
#include "sandbox_images.h"

#include <QImage>
#include <QTest>

using porlu::sandbox::drawSeedImage;
using porlu::sandbox::seedCaptionBand;

class SandboxImagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionStaysInItsBand_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("short") << u"Oak bookshelf"_qs << 600 << 600;
        QTest::newRow("long") << u"Adjustable dumbbells 10kg pair with a stand and a carry case"_qs << 600 << 600;
        QTest::newRow("long Chinese") << u"攝影入門書《光與影的練習》第二版精裝附贈練習手冊"_qs << 600 << 600;
        QTest::newRow("one long word") << u"Supercalifragilisticexpialidocious-extra-long-model-name"_qs << 400
                                       << 400;
        QTest::newRow("wide cover") << u"Lantern Reel Stage and every other game of the store"_qs << 1200 << 400;
    }

    void captionStaysInItsBand()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, height);
        const QString name = u"/images/products/5001-1.png"_qs;
        QImage plain;
        QVERIFY(plain.loadFromData(drawSeedImage(name, QString(), width, height), "PNG"));
        QImage captioned;
        QVERIFY(captioned.loadFromData(drawSeedImage(name, caption, width, height), "PNG"));
        QCOMPARE(captioned.size(), QSize(width, height));

        const QRect band = seedCaptionBand(width, height);
        // Clear of the card's corner controls: neither in the upper nor in the lower fifth.
        QVERIFY(band.top() >= height / 5);
        QVERIFY(band.bottom() < height - height / 5);
        const QRect inner = band.adjusted(width / 20, 0, -width / 20, 0);

        int textPixels = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QColor before = plain.pixelColor(x, y);
                const QColor after = captioned.pixelColor(x, y);
                if (before == after)
                    continue;
                // Nothing of the caption outside its band.
                QVERIFY2(band.contains(x, y), qPrintable(u"changed outside the band at %1,%2"_qs.arg(x).arg(y)));
                // The letters are white on a darkened band: a pixel lighter than before is a letter's.
                if (after.lightness() > before.lightness() + 24) {
                    ++textPixels;
                    QVERIFY2(inner.contains(x, y), qPrintable(u"a letter past the margin at %1,%2"_qs.arg(x).arg(y)));
                }
            }
        }
        QVERIFY(textPixels > 0);
    }
};

QTEST_MAIN(SandboxImagesTest)
#include "tst_sandbox_images.moc"
