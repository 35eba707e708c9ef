// The journeys' check on what the program shows: a toast, a state panel or a dialog that carries an
// exception's name, a stack frame or a JSON body is caught with what gave it away; words are not, and neither
// is text elsewhere on a page.
#include "failure_text_guard.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace porlu;
using porlu::test::FailureTextGuard;

// Each test creates its guard before anything is shown, then compares shown(), the texts recorded,
// with rawTexts(), those among them that do not read as words.
class FailureTextGuardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    // Makes a fresh window and destroys any earlier one. The test object keeps ownership, and the
    // layout is there so that tests can add to page->layout().
    QWidget *window()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 400);
        new QVBoxLayout(m_window.get());
        m_window->show();
        return m_window.get();
    }

private Q_SLOTS:
    // Runs even when a check fails and leaves the test early, so no window remains for the next
    // row.
    void cleanup() { m_window.reset(); }

    void catchesProgramTextWhereverAMessageShows_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("givenAway"); // empty: reads as words
        // The text form a failure really has, exception and stack frames alike.
        const api::ApiException inner(0, u"Connection refused"_qs);
        // Built from a real exception, so the row follows the actual text form. It holds both the
        // exception's name and a stack frame, and the name is the one expected to be reported.
        const QString raw =
            QString::fromUtf8(api::ApiException::withInner(500, u"Network error"_qs, std::make_exception_ptr(inner),
                                                           u"#0      /usr/lib/libporlu_api.so(+0x1d2e0) [0x7f00]\n"_qs)
                                  .what());
        QTest::newRow("a toast with an exception") << u"toast"_qs << raw << u"ApiException"_qs;
        QTest::newRow("a toast with a JSON body") << u"toast"_qs << u"Failed: {\"code\":\"NOT_FOUND\"}"_qs << u"{\""_qs;
        QTest::newRow("a panel with an exception's prefix")
            << u"panel"_qs << u"FormatException: Unexpected character"_qs << u"Exception:"_qs;
        QTest::newRow("a dialog with a stack frame")
            << u"dialog"_qs << u"Failed\n#3      /usr/lib/libQt6Core.so.6(+0x2f1) [0x7f1]"_qs << u"#3      /"_qs;
        QTest::newRow("a toast in words")
            << u"toast"_qs << u"Failed to load posts: Please try again later"_qs << QString();
        QTest::newRow("a dialog in words") << u"dialog"_qs << u"判定爭議責任失敗: 請輸入退款金額"_qs << QString();
    }

    void catchesProgramTextWhereverAMessageShows()
    {
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(QString, givenAway);
        FailureTextGuard guard;
        QWidget *page = window();
        // The dialog also has the page as its parent. This pointer deletes it when the test
        // returns, before cleanup() destroys the page, so it is deleted once only.
        std::unique_ptr<QDialog> dialog;
        if (place == u"toast") {
            core::AppToast::error(page, text);
            QTRY_VERIFY(core::AppToast::current(page));
        } else if (place == u"panel") {
            auto *panel = new core::ErrorState(
                text, [] {}, page);
            page->layout()->addWidget(panel);
            panel->show();
        } else {
            dialog = std::make_unique<QDialog>(page);
            auto *column = new QVBoxLayout(dialog.get());
            column->addWidget(new QLabel(text));
            dialog->show();
        }
        // Without this wait a row in words could pass simply because the guard had not seen the
        // message yet.
        QTRY_VERIFY2(!guard.shown().isEmpty(), "nothing was recorded");
        const QStringList raw = guard.rawTexts();
        if (givenAway.isEmpty()) {
            QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u'\n')));
        } else {
            // One message gives one entry, even when several parts of its text would give it away.
            QCOMPARE(raw.size(), 1);
            // Only the first line is looked for: for "Failed\n#3 ..." that is "Failed".
            QVERIFY2(raw.first().contains(text.section(u'\n', 0, 0)), qPrintable(raw.first()));
            QVERIFY2(raw.first().endsWith(u"<- \""_qs + givenAway + u'"'), qPrintable(raw.first()));
        }
    }

    // A dialog that first says it is working and then sets the failure into the label it already shows.
    void catchesATextSetAfterTheLabelShowed_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("givenAway"); // empty: reads as words
        QTest::newRow("dialog, exception")
            << u"dialog"_qs << u"Failed: ApiException 500: oops"_qs << u"ApiException"_qs;
        QTest::newRow("panel, JSON body") << u"panel"_qs << u"Failed: {\"details\":null}"_qs << u"{\""_qs;
        QTest::newRow("dialog, words") << u"dialog"_qs << u"Could not reach the server."_qs << QString();
    }

    void catchesATextSetAfterTheLabelShowed()
    {
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(QString, givenAway);
        FailureTextGuard guard;
        QWidget *page = window();
        std::unique_ptr<QDialog> dialog;
        QLabel *label = nullptr;
        if (place == u"panel") {
            auto *panel = new core::ErrorState(
                u"Loading"_qs, [] {}, page);
            page->layout()->addWidget(panel);
            panel->show();
            // The label is found by the text it was given, as the test has no other handle on it.
            for (QLabel *shown : panel->findChildren<QLabel *>())
                if (shown->text() == u"Loading"_qs)
                    label = shown;
        } else {
            dialog = std::make_unique<QDialog>(page);
            auto *column = new QVBoxLayout(dialog.get());
            label = new QLabel(u"Working"_qs);
            column->addWidget(label);
            dialog->show();
        }
        QVERIFY(label);
        // The case is about a text set into a label already on screen, so setText() has to wait
        // until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(label->window()));
        QTRY_VERIFY(!guard.shown().isEmpty());
        // The first text must pass as words, so that an entry found later can only come from the
        // new text.
        QVERIFY(guard.rawTexts().isEmpty());
        label->setText(text);
        // Waits until the guard has recorded the change; otherwise the row in words would pass on
        // the old text alone.
        QTRY_VERIFY2(guard.shown().join(u'\n').contains(text), qPrintable(guard.shown().join(u'\n')));
        const QStringList raw = guard.rawTexts();
        if (givenAway.isEmpty()) {
            QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u'\n')));
        } else {
            QCOMPARE(raw.size(), 1);
            QVERIFY2(raw.first().endsWith(u"<- \""_qs + givenAway + u'"'), qPrintable(raw.first()));
        }
    }

    // The label holds the same opening characters that give a JSON toast away, but it sits
    // directly on the page and not in a toast, panel or dialog, so it must not be reported.
    void aPagesOwnTextIsNoMessage()
    {
        FailureTextGuard guard;
        QWidget *page = window();
        // A code editor's sample, say: shown on the page, not as a message.
        auto *label = new QLabel(u"{\"products\": []}"_qs, page);
        page->layout()->addWidget(label);
        label->show();
        // Lets pending events run, so that the guard has had its chance to see the label before
        // the check.
        QTest::qWait(0);
        QVERIFY(guard.rawTexts().isEmpty());
    }
};

// Widgets need a full QApplication, which this macro sets up.
QTEST_MAIN(FailureTextGuardTest)
#include "tst_failure_text_guard.moc"
