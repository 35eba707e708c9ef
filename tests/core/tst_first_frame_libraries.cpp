// What the program maps into its process by its first frame, run as its own process offscreen on a fresh
// preference store: the libraries only some pages need (the protected store's, the position's, the QR codes', the
// dashboard charts' and the calls' media modules and what they link), and every image-format plugin but the SVG
// one the sign-in page draws with, come later. With a session bus named, the start asks the protected store for a saved session, and
// only then is its module loaded before the first frame.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the program to its first frame; the libraries it had mapped then, by file name.
QStringList librariesAtFirstFrame(const QProcessEnvironment &env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("PORLU_PROGRAM"), {QStringLiteral("--exit-after-first-frame")});
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QRegularExpressionMatch listed =
        QRegularExpression(QStringLiteral("mapped-libraries=([^\n]*)")).match(output);
    if (!listed.hasMatch())
        return {};
    return listed.captured(1).split(u' ', Qt::SkipEmptyParts);
}

QStringList mappedStartingWith(const QStringList &names, const QStringList &prefixes)
{
    QStringList found;
    for (const QString &name : names) {
        for (const QString &prefix : prefixes) {
            if (name.startsWith(prefix))
                found << name;
        }
    }
    return found;
}

} // namespace

class FirstFrameLibrariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheSignInPagesLibrariesBeforeTheFirstFrame_data()
    {
        QTest::addColumn<bool>("sessionBus");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("notLoaded");
        // Qt Charts brings Qt's OpenGL libraries (libQt6OpenGL, libQt6OpenGLWidgets) with it.
        const QStringList deferred{u"libqt6keychain"_qs,       u"libQt6Positioning"_qs, u"libqrencode"_qs,
                                   u"libgstreamer-1.0"_qs,     u"libQt6Charts"_qs,      u"libQt6OpenGL"_qs,
                                   u"porlu-secret-service"_qs, u"porlu-position"_qs,    u"porlu-qr-code"_qs,
                                   u"porlu-call-media"_qs,     u"porlu-charts"_qs};
        QTest::newRow("no session bus") << false << QStringList{} << deferred;
        QStringList withoutStore = deferred;
        withoutStore.removeAll(u"porlu-secret-service"_qs);
        withoutStore.removeAll(u"libqt6keychain"_qs);
        QTest::newRow("a session bus: the saved session is read")
            << true << QStringList{u"porlu-secret-service"_qs, u"libqt6keychain"_qs} << withoutStore;
    }

    void onlyTheSignInPagesLibrariesBeforeTheFirstFrame()
    {
        QFETCH(bool, sessionBus);
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, notLoaded);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        env.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
        env.insert(u"XDG_RUNTIME_DIR"_qs, home.path());
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
        // A bus nobody listens on: the store asks it, and learns that no secret service answers.
        if (sessionBus)
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, u"unix:path="_qs + home.filePath(u"no-bus"_qs));
        env.insert(u"ASAN_OPTIONS"_qs, u"detect_leaks=0"_qs);
        const QStringList mapped = librariesAtFirstFrame(env);
        QVERIFY2(!mapped.isEmpty(), "the program did not report its first frame");
        QVERIFY2(!mappedStartingWith(mapped, {u"libQt6Widgets"_qs}).isEmpty(), qPrintable(mapped.join(u' ')));
        for (const QString &prefix : loaded)
            QVERIFY2(!mappedStartingWith(mapped, {prefix}).isEmpty(), qPrintable(prefix + u" is not loaded"_qs));
        QCOMPARE(mappedStartingWith(mapped, notLoaded), QStringList());
        // The image formats Qt has plugins for; the sign-in page's symbols are SVG drawings.
        QCOMPARE(
            mappedStartingWith(mapped, {u"libqgif"_qs, u"libqico"_qs, u"libqjpeg"_qs, u"libqtga"_qs, u"libqtiff"_qs,
                                        u"libqwbmp"_qs, u"libqwebp"_qs, u"libqmng"_qs, u"libqicns"_qs, u"libqjp2"_qs,
                                        u"libqpdf"_qs, u"libqheif"_qs, u"libqavif"_qs}),
            QStringList());
    }
};

QTEST_GUILESS_MAIN(FirstFrameLibrariesTest)
#include "tst_first_frame_libraries.moc"
