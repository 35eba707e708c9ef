// Outside text through the kit's labels and tooltips: hostile texts (markup, images naming a local file or a
// FIFO, links) are shown as typed, and no file they name is opened while they are laid out, painted or shown.
#include "core/theme/app_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace porlu::core;

namespace {

// Opens of one regular file, seen through inotify.
class OpenProbe
{
public:
    explicit OpenProbe(const QString &path)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenProbe()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0 && m_watch >= 0; }
    // Whether the file was opened or read since the last call.
    bool opened()
    {
        bool seen = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n = ::read(m_fd, buffer, sizeof buffer); n > 0; n = ::read(m_fd, buffer, sizeof buffer))
            seen = true;
        return seen;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// A FIFO that nobody should open: a reader would block until a writer comes. A thread keeps trying to open
// its other end without blocking, which succeeds only while a reader waits; it then lets that reader go
// (it reads an end of file) and remembers it.
class FifoProbe
{
public:
    explicit FifoProbe(QString path)
        : m_path(std::move(path))
    {
        m_valid = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        if (m_valid)
            m_thread = std::thread([this] { watch(); });
    }
    ~FifoProbe()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_valid)
            QFile::remove(m_path);
    }
    bool isValid() const { return m_valid; }
    bool opened() const { return m_opened.load(); }

private:
    void watch()
    {
        const QByteArray name = QFile::encodeName(m_path);
        while (!m_stop) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QString m_path;
    bool m_valid = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Lays a label out and paints it, as showing it does.
void render(QWidget *widget)
{
    widget->resize(widget->sizeHint().expandedTo(QSize(200, 40)));
    widget->show();
    (void)widget->grab();
    QCoreApplication::processEvents();
}

// The text a tooltip of this text shows.
QString shownToolTipText(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace

class TestUiPlainText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_image;
    QString m_fifo;

    // The hostile text of a row, with the image and FIFO paths of this run put in.
    QString hostile(QString text) const { return text.replace(u"IMAGE"_qs, m_image).replace(u"FIFO"_qs, m_fifo); }

    // Runs `show` for the row's text with both files watched; fails when either was opened.
    void showWatched(const QString &text, const std::function<void(const QString &)> &show)
    {
        OpenProbe image(m_image);
        QVERIFY(image.isValid());
        FifoProbe fifo(m_fifo);
        QVERIFY(fifo.isValid());
        show(text);
        QVERIFY2(!image.opened(), "the image the text names was opened");
        QVERIFY2(!fifo.opened(), "the FIFO the text names was opened");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_image = m_dir.filePath(u"secret.png"_qs);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_image));
        m_fifo = m_dir.filePath(u"pipe"_qs);
    }

    // The probes see what they are for: a label that reads its text as markup opens the image or FIFO it names.
    void probesSeeARichLabelOpenWhatItNames()
    {
        OpenProbe image(m_image);
        QVERIFY(image.isValid());
        QLabel rich;
        rich.setTextFormat(Qt::RichText);
        rich.setText(hostile(u"<img src=\"IMAGE\"><b>ADDR</b>"_qs));
        render(&rich);
        QVERIFY(image.opened());
        // And one that names a FIFO waits on it until the probe lets it go.
        FifoProbe fifo(m_fifo);
        QVERIFY(fifo.isValid());
        QLabel waiting;
        waiting.setTextFormat(Qt::RichText);
        waiting.setText(hostile(u"<img src=\"FIFO\">"_qs));
        render(&waiting);
        QVERIFY(fifo.opened());
    }

    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << u"<b>bold</b> <i>and</i> <font color=red>red</font>"_qs;
        QTest::newRow("image of a local file") << u"<img src=\"IMAGE\">"_qs;
        QTest::newRow("image of a file address") << u"<img src=file://IMAGE>"_qs;
        QTest::newRow("image of a FIFO") << u"<img src=FIFO>"_qs;
        QTest::newRow("withdrawal address") << u"<img src=\"FIFO\"><b>ADDR</b>"_qs;
        QTest::newRow("link") << u"<a href=\"file://IMAGE\">open</a>"_qs;
        QTest::newRow("entity") << u"AT&amp;T &lt;b&gt;"_qs;
        QTest::newRow("table and style") << u"<table><tr><td style=\"background:url(IMAGE)\">x</td></tr></table>"_qs;
        QTest::newRow("FIFO path alone") << u"FIFO"_qs;
    }

    void hostileTexts()
    {
        QFETCH(QString, text);
        text = hostile(text);
        const TextStyleSpec style;

        showWatched(text, [](const QString &typed) {
            std::unique_ptr<QLabel> label(makeTextLabel(typed));
            render(label.get());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), typed);
        });
        showWatched(text, [](const QString &typed) {
            // A label made first and given its text later, as most pages do.
            std::unique_ptr<QLabel> label(makeTextLabel());
            label->setText(typed);
            render(label.get());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), typed);
        });
        showWatched(text, [&style](const QString &typed) {
            std::unique_ptr<QLabel> label(makePlainLabel(typed, style));
            render(label.get());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), typed);
        });
        showWatched(text, [](const QString &typed) {
            // A label class of a page.
            class Chip : public PlainLabel
            {
            public:
                using PlainLabel::PlainLabel;
            };
            Chip chip(typed);
            render(&chip);
            QCOMPARE(chip.textFormat(), Qt::PlainText);
            QCOMPARE(chip.text(), typed);
        });
        showWatched(text, [](const QString &typed) {
            // A widget's tooltip, shown the way hovering shows it.
            QWidget owner;
            owner.setToolTip(plainToolTip(typed));
            render(&owner);
            QCOMPARE(shownToolTipText(owner.toolTip()), typed);
            QToolTip::showText(owner.mapToGlobal(QPoint(5, 5)), owner.toolTip(), &owner);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), owner.toolTip());
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->inherits("QTipLabel") && top->isVisible())
                    (void)top->grab();
            }
            QCoreApplication::processEvents();
            QToolTip::hideText();
        });
        showWatched(text, [](const QString &typed) {
            // An item's tooltip, through the tooltip role.
            QComboBox box;
            box.addItem(u"row"_qs);
            box.setItemData(0, plainToolTip(typed), Qt::ToolTipRole);
            render(&box);
            QCOMPARE(shownToolTipText(box.itemData(0, Qt::ToolTipRole).toString()), typed);
        });
    }

    // Text that Qt would show as plain text anyway is kept as it is, so a tooltip reads back as set.
    void plainTextStaysAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << u"Copy Order Number"_qs;
        QTest::newRow("lines") << u"2026-02-03\n10 人"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("less than") << u"3 < 4"_qs;
    }

    void plainTextStaysAsItIs()
    {
        QFETCH(QString, text);
        QCOMPARE(plainToolTip(text), text);
    }

    // A wrapped label asked for its height at a width answers as Qt's own label does, also after what it is laid out
    // with changed since the last time it was asked.
    void wrappedHeightFollowsTheLabel_data()
    {
        using Change = std::function<void(QLabel *)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("longer text") << Change([](QLabel *label) { label->setText(label->text().repeated(3)); });
        QTest::newRow("other text, as long") << Change([](QLabel *label) {
            label->setText(u"Mmmmmmmm mmmmmmmm mmmmmmmm mmmmmmmm mmmmmmmm mmmmmmmm mmmmmmmm mmmmmmmm"_qs);
        });
        QTest::newRow("larger font") << Change([](QLabel *label) {
            QFont font = label->font();
            font.setPixelSize(30);
            label->setFont(font);
        });
        QTest::newRow("style sheet font") << Change([](QLabel *label) { label->setStyleSheet(u"font-size: 30px;"_qs); });
        QTest::newRow("style sheet padding")
            << Change([](QLabel *label) { label->setStyleSheet(u"padding: 0 60px 20px 60px;"_qs); });
        QTest::newRow("contents margins") << Change([](QLabel *label) { label->setContentsMargins(60, 10, 60, 10); });
        QTest::newRow("margin") << Change([](QLabel *label) { label->setMargin(40); });
        QTest::newRow("indent") << Change([](QLabel *label) { label->setIndent(120); });
        QTest::newRow("frame") << Change([](QLabel *label) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(30);
        });
        QTest::newRow("no wrap") << Change([](QLabel *label) { label->setWordWrap(false); });
    }

    void wrappedHeightFollowsTheLabel()
    {
        QFETCH(std::function<void(QLabel *)>, change);
        const QString text = u"Every seller ships within two days of the order, and a late parcel is refunded"_qs;
        constexpr int width = 160;
        QWidget window;
        QLabel *label = makeTextLabel(text, &window);
        label->setWordWrap(true);
        window.show();
        const int before = label->heightForWidth(width);
        QCOMPARE(label->heightForWidth(width), before);
        change(label);
        // Qt's own label, changed alike but never asked before.
        QWidget other;
        auto *reference = new QLabel(text, &other);
        reference->setTextFormat(Qt::PlainText);
        reference->setWordWrap(true);
        other.show();
        change(reference);
        QCoreApplication::processEvents();
        const int expected = reference->heightForWidth(width);
        QVERIFY2(expected != before, "the change does not move the height");
        QCOMPARE(label->heightForWidth(width), expected);
    }

    // Sizes are kept for the whole run by text and look: a label measured once leaves its sizes for the next one of
    // the same text and look, and a label that differs from it in anything its sizes depend on measures its own, as
    // Qt's own label does; changed once shown, it answers as Qt's label changed alike (which keeps its hints when only
    // its size limits change).
    void keptSizesFollowTheLabel_data()
    {
        using Change = std::function<void(QLabel *)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("whileShown");
        QTest::addColumn<bool>("moves");
        const QList<std::pair<const char *, Change>> changes{
            {"longer text", [](QLabel *label) { label->setText(label->text().repeated(3)); }},
            {"larger font",
             [](QLabel *label) {
                 QFont font = label->font();
                 font.setPixelSize(30);
                 label->setFont(font);
             }},
            {"bold font",
             [](QLabel *label) {
                 QFont font = label->font();
                 font.setBold(true);
                 label->setFont(font);
             }},
            {"contents margins", [](QLabel *label) { label->setContentsMargins(60, 10, 60, 10); }},
            {"margin", [](QLabel *label) { label->setMargin(40); }},
            {"indent", [](QLabel *label) { label->setIndent(120); }},
            {"frame",
             [](QLabel *label) {
                 label->setFrameStyle(QFrame::Box | QFrame::Plain);
                 label->setLineWidth(30);
             }},
            {"no wrap", [](QLabel *label) { label->setWordWrap(false); }},
            {"minimum width", [](QLabel *label) { label->setMinimumWidth(700); }},
            {"maximum width", [](QLabel *label) { label->setMaximumWidth(120); }},
            {"style sheet padding", [](QLabel *label) { label->setStyleSheet(u"padding: 0 60px 20px 60px;"_qs); }},
        };
        QTest::newRow("same look") << Change() << false << false;
        for (const auto &[name, change] : changes) {
            const QByteArray row(name);
            // The contents margins are the kit style's until the label is shown.
            if (row != "contents margins")
                QTest::newRow(row + " before shown") << change << false << true;
            // Shown, Qt's label keeps its hints through a new maximum width, and its heights do not depend on it.
            QTest::newRow(row + " once shown") << change << true << (row != "maximum width");
        }
    }

    void keptSizesFollowTheLabel()
    {
        QFETCH(std::function<void(QLabel *)>, change);
        QFETCH(bool, whileShown);
        QFETCH(bool, moves);
        const QString text = u"A parcel that has not left the seller in two days is refunded to the buyer in full"_qs;
        constexpr int width = 160;
        struct Sizes {
            QSize hint;
            QSize minimum;
            int height = 0;
        };
        const auto sizesOf = [](QLabel *label) {
            return Sizes{label->sizeHint(), label->minimumSizeHint(), label->heightForWidth(width)};
        };
        const auto shown = [&](QWidget *window, QLabel *label, const std::function<void(QLabel *)> &changed) {
            label->setText(text);
            label->setWordWrap(true);
            if (changed && !whileShown)
                changed(label);
            window->show();
            QCoreApplication::processEvents();
            if (changed && whileShown)
                changed(label);
            QCoreApplication::processEvents();
        };
        // The first label of this look in the run, measured.
        QWidget first;
        QLabel *measured = makeTextLabel(&first);
        shown(&first, measured, {});
        const Sizes before = sizesOf(measured);
        // The next one, changed or not.
        QWidget second;
        QLabel *label = makeTextLabel(&second);
        shown(&second, label, change);
        // Qt's own label, as the next one.
        QWidget other;
        auto *reference = new QLabel(&other);
        reference->setTextFormat(Qt::PlainText);
        shown(&other, reference, change);
        const Sizes expected = sizesOf(reference);
        QCOMPARE(expected.hint != before.hint || expected.minimum != before.minimum || expected.height != before.height,
                 moves);
        const Sizes sizes = sizesOf(label);
        QCOMPARE(sizes.hint, expected.hint);
        QCOMPARE(sizes.minimum, expected.minimum);
        QCOMPARE(sizes.height, expected.height);
        // Asked again, the measured label still answers with its own.
        const Sizes again = sizesOf(measured);
        QCOMPARE(again.hint, before.hint);
        QCOMPARE(again.minimum, before.minimum);
        QCOMPARE(again.height, before.height);
    }
};

QTEST_MAIN(TestUiPlainText)
#include "tst_ui_plain_text.moc"
