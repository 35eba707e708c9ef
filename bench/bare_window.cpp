// The yardstick of the start-up benchmark: a bare Qt Widgets program showing one empty window, reporting
// its first painted frame the same way the program does. With "--text" it also shows one line of text.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Private pages written (Private_Dirty of smaps_rollup), reported the same way as the program reports it.
qint64 privateDirtyKiB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Dirty:"))
            return line.mid(14).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class EmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        if (!m_reported) {
            m_reported = true;
            QTimer::singleShot(0, [] {
                QTextStream(stdout) << "first-frame-ms=0 private-dirty-kib=" << privateDirtyKiB()
                                    << " rss-kib=" << residentKiB() << Qt::endl;
                QCoreApplication::exit(0);
            });
        }
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(1280, 800);
    // "--text": the same window with one line of Chinese text, to show what fonts alone cost.
    if (app.arguments().contains(QStringLiteral("--text"))) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("頁面不存在 Page not found"), &window));
    }
    window.show();
    return app.exec();
}
