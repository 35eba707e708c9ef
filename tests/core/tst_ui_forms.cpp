// Text field, typing debouncer, image picking and the secondary flow frame, offscreen.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/secondary_flow_scaffold.h"

#include "coro_test.h"
#include "image_picker_twin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;

namespace {
using RecordingPicker = porlu::test::ScriptedImagePicker;

// Raises at once, before any task exists (not a coroutine).
QCoro::Task<> failingStart(qint64, int *attempts)
{
    // The count goes up before the throw, so an attempt that fails is still counted and the caller
    // can see whether a later change of text tried again.
    ++*attempts;
    throw std::runtime_error("socket closed");
}

// The co_return makes this a coroutine, and it finishes without suspending. The debouncer gets a
// real task that has already ended, so a signal sent through it can neither fail nor keep the test
// waiting.
QCoro::Task<> noOp(qint64)
{
    co_return;
}
} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row.
// The widgets are built inside the test functions, but the toast clock, the application's palette
// and its style sheet outlast them, so whatever changes one of these has to put it back.
class TstUiForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A toast stays until the test's clock moves, however slow the machine is.
    void init() { AppToast::setClock(&m_clock); }
    // The pointer to m_clock is withdrawn after each test, a failed one included, so AppToast is
    // not left holding the address of a clock that goes away with this object.
    void cleanup() { AppToast::setClock(nullptr); }

    void obscureAndMaxLength()
    {
        // Declared before the field because the onChanged callback keeps a reference to it: locals
        // are destroyed in reverse order, so the list outlives the widget that may call back.
        QStringList changes;
        AppTextField::Options options;
        options.label = u"Comment"_qs;
        options.maxLength = 500;
        options.onChanged = [&changes](const QString &t) { changes.append(t); };
        AppTextField field(options);
        field.show();
        field.lineEdit()->setFocus();
        // One key more than the limit: the 501st letter has to be dropped, which leaves the text
        // at 500 and the counter at "500/500" instead of a text that is cut or refused only later.
        QTest::keyClicks(field.lineEdit(), QString(501, u'a'));
        QCOMPARE(field.text().size(), 500);
        QCOMPARE(field.counter()->text(), u"500/500"_qs);
        QVERIFY(!changes.isEmpty());
        AppTextField::Options secret;
        secret.label = u"Password"_qs;
        secret.obscureText = true;
        AppTextField password(secret);
        QCOMPARE(password.lineEdit()->echoMode(), QLineEdit::Password);
    }

    void aMultiLineLimitCountsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("counter");
        // A QString holds this one emoji as two UTF-16 units, so size() and the number of
        // characters differ. The rows below rely on that difference.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x91\x8D");
        // A letter with a combining accent: two code points, one character.
        const QString accented = u"e\u0301"_qs;
        QTest::newRow("at the limit") << QString(5, u'a') << QString(5, u'a') << u"5/5"_qs;
        QTest::newRow("one over") << QString(6, u'a') << QString(5, u'a') << u"5/5"_qs;
        QTest::newRow("an emoji is one") << QString(4, u'a') + emoji << QString(4, u'a') + emoji << u"5/5"_qs;
        QTest::newRow("an emoji over the limit goes whole")
            << QString(5, u'a') + emoji << QString(5, u'a') << u"5/5"_qs;
        // Six characters in eight units. The limit keeps four letters and one emoji, which is five
        // characters but six units; a cut after five units would fall between the two halves of
        // the first emoji.
        QTest::newRow("an emoji across the cut goes whole")
            << QString(4, u'a') + emoji + emoji << QString(4, u'a') + emoji << u"5/5"_qs;
        // Each accented letter takes two units, so the text goes in with twelve and comes out with
        // ten, and the counter still reads five.
        QTest::newRow("accented letters") << accented.repeated(6) << accented.repeated(5) << u"5/5"_qs;
        QTest::newRow("under") << emoji + emoji << emoji + emoji << u"2/5"_qs;
    }
    void aMultiLineLimitCountsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, counter);
        AppTextField::Options options;
        options.label = u"Remark"_qs;
        options.maxLines = 3;
        options.maxLength = 5;
        AppTextField field(options);
        // The text arrives whole through setText() and not key by key as in obscureAndMaxLength(),
        // so the limit has to cut a text that is already too long, not merely refuse the next key.
        field.setText(text);
        QCOMPARE(field.text(), kept);
        QCOMPARE(field.counter()->text(), counter);
        // Never half a surrogate pair.
        QVERIFY(field.text().isEmpty() || !field.text().back().isHighSurrogate());
        // Ties the static count to the number the user sees. For two emojis the counter reads
        // "2/5", so characterCount() has to give 2 although size() is 4.
        QCOMPARE(AppTextField::characterCount(kept), int(counter.section(u'/', 0, 0).toInt()));
    }

    void validatorShowsErrorColour()
    {
        AppTextField::Options options;
        options.label = u"Code"_qs;
        // A validator returns the message to show, or nullopt to accept the text. This one looks
        // at the length alone, so any six units would pass.
        options.validator = [](const QString &t) -> std::optional<QString> {
            if (t.size() != 6)
                return u"Enter 6 digits"_qs;
            return std::nullopt;
        };
        AppTextField field(options);
        // A new field is empty, and validate() runs the validator on that too: size 0 is not 6, so
        // the error is expected without any typing.
        QVERIFY(!field.validate());
        QCOMPARE(field.findChild<QLabel *>(u"appTextFieldError"_qs)->text(), u"Enter 6 digits"_qs);
        // The inner widgets are looked up by object name and the colour through a property, so
        // these names are part of what the test relies on. If one were renamed, findChild() would
        // return null and the call on it would crash instead of failing a comparison.
        QCOMPARE(field.findChild<QWidget *>(u"appTextFieldBox"_qs)->property("borderColor").value<QColor>(),
                 kitScheme(&field).error);
        field.setText(u"123456"_qs);
        QVERIFY(field.validate());
        QCOMPARE(field.findChild<QWidget *>(u"appTextFieldBox"_qs)->property("borderColor").value<QColor>(),
                 kitScheme(&field).outlineVariant);
        // A shown error can be taken back without validating, and the label follows a change of language.
        field.setText(u"12"_qs);
        // Brings the error back, since two digits fail the check again. Without it clearError()
        // would have nothing to remove and the checks below would pass whatever it did.
        QVERIFY(!field.validate());
        field.clearError();
        QVERIFY(!field.errorText());
        QVERIFY(field.findChild<QLabel *>(u"appTextFieldError"_qs)->isHidden());
        QCOMPARE(field.findChild<QWidget *>(u"appTextFieldBox"_qs)->property("borderColor").value<QColor>(),
                 kitScheme(&field).outlineVariant);
        field.setLabel(u"Código"_qs);
        QCOMPARE(field.findChild<QLabel *>(u"appTextFieldLabel"_qs)->text(), u"Código"_qs);
        QCOMPARE(field.lineEdit()->accessibleName(), u"Código"_qs);
    }

    // The label and the leading symbol take the theme the field shows in, built there or switched to later.
    void labelFollowsTheme_data()
    {
        QTest::addColumn<bool>("builtDark");
        QTest::addColumn<bool>("switchTo");
        QTest::newRow("built light") << false << false;
        QTest::newRow("built dark") << true << true;
        QTest::newRow("dark to light") << true << false;
        QTest::newRow("light to dark") << false << true;
    }
    void labelFollowsTheme()
    {
        QFETCH(bool, builtDark);
        QFETCH(bool, switchTo);
        const auto themeOf = [](bool dark) { return dark ? AppTheme::darkTheme() : AppTheme::lightTheme(); };
        // As the program switches: the palette, then the style sheet, both for the whole application.
        const auto apply = [&themeOf](bool dark) {
            qApp->setPalette(themeOf(dark).palette());
            porlu::core::applyAppTheme(themeOf(dark));
        };
        // The palette and the style sheet belong to the application, so they would carry over into
        // later tests. The guard also runs when a failing check returns early, and the page,
        // declared after it, is destroyed first.
        const auto plain = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            qApp->setPalette(QPalette());
        });
        // The first theme is applied before the field exists, so the field is built under it; the
        // second call, after the page is shown, is the switch. In the "built" rows both calls
        // apply the same theme.
        apply(builtDark);
        QWidget page;
        AppTextField::Options options;
        options.label = u"Username"_qs;
        auto *field = new AppTextField(options, &page);
        page.show();
        QCoreApplication::processEvents();
        apply(switchTo);
        const auto *label = field->findChild<QLabel *>(u"appTextFieldLabel"_qs);
        // Keeps processing events until the colour matches or the time runs out, because the label
        // may take the new theme only when a queued event is handled.
        QTRY_COMPARE(label->palette().color(QPalette::WindowText), themeOf(switchTo).colorScheme.onSurfaceVariant);
        // Not only for a moment: nothing queued puts the old colour back.
        QTest::qWait(0);
        QCOMPARE(label->palette().color(QPalette::WindowText), themeOf(switchTo).colorScheme.onSurfaceVariant);
    }

    void debouncerBurst()
    {
        QList<qint64> starts, stops;
        QStringList log;
        // This clock moves only through advance(), so the times are exact. Text changes come at 0,
        // 0 and 30 ms with a delay of 60, which puts the stop at 90: the checks at 70 and 89 find
        // none, and the one at 90 finds it.
        ManualKitClock clock;
        TypingDebouncer debouncer(
            60,
            [&starts](qint64 id) {
                starts.append(id);
                return noOp(id);
            },
            [&stops](qint64 id) {
                stops.append(id);
                return noOp(id);
            },
            [&log](const porlu::LogText &line) { log.append(line.rawLogText()); }, clock);
        debouncer.onTextChanged(u"h"_qs, 9);
        debouncer.onTextChanged(u"he"_qs, 9);
        clock.advance(30);
        debouncer.onTextChanged(u"hey"_qs, 9);
        // Three changes for the same id give one start, sent with the first change and not after
        // the delay.
        QCOMPARE(starts, QList<qint64>{9});
        clock.advance(40); // 70 ms after the first, 40 after the last: no stop yet
        QVERIFY(stops.isEmpty());
        QVERIFY(debouncer.hasPendingStop());
        clock.advance(19);
        QVERIFY(stops.isEmpty());
        clock.advance(1); // 60 after the last
        QCOMPARE(stops, QList<qint64>{9});
        QCOMPARE(log.first(), u"Started typing to user: 9"_qs);
        QCOMPARE(log.last(), u"Stopped typing to user: 9"_qs);
        // Clearing: the stop at once; clearing again sends nothing.
        debouncer.onTextChanged(u"x"_qs, 9);
        debouncer.onTextChanged(QString(), 9);
        // The first stop came from the clock, this second one from the text becoming empty. The
        // pending stop has to go with it, or the clock would later send a third.
        QCOMPARE(stops.size(), 2);
        QVERIFY(!debouncer.hasPendingStop());
        debouncer.onTextChanged(QString(), 9);
        QCOMPARE(stops.size(), 2);
        // Disposing while typing: no stop signal.
        debouncer.onTextChanged(u"y"_qs, 9);
        debouncer.dispose();
        QVERIFY(!debouncer.hasPendingStop());
        // Ten times the delay passes, so a timer that had survived dispose() would have fired by
        // now and raised the count above 2.
        clock.advance(10 * 60);
        QCOMPARE(stops.size(), 2);
    }

    void debouncerFailedStart()
    {
        int attempts = 0;
        QStringList log;
        // The start callback throws while it is being called, before it returns a task. The
        // debouncer therefore has to catch errors around the call itself and not only around the
        // wait for its task, or the exception would leave onTextChanged().
        TypingDebouncer debouncer(
            1000, [&attempts](qint64 id) { return failingStart(id, &attempts); }, [](qint64 id) { return noOp(id); },
            [&log](const porlu::LogText &line) { log.append(line.rawLogText()); });
        debouncer.onTextChanged(u"a"_qs, 1);
        // A failed start must not count as typing. If it did, the next change would be taken as
        // more of the same burst and no second attempt would be made, leaving attempts at 1.
        QVERIFY(!debouncer.isTyping());
        QCOMPARE(log.last(), u"Failed to start typing: socket closed"_qs);
        debouncer.onTextChanged(u"ab"_qs, 1);
        QCOMPARE(attempts, 2);
    }

    void pickerOutcomes()
    {
        RecordingPicker picker;
        QWidget window;
        window.resize(400, 300);
        QPointer<QWidget> context(&window);
        picker.answer = std::nullopt; // cancelled
        // There are two layers here: value holds the result of the task, and the optional inside
        // it the choice. A cancelled pick is thus a task that succeeds with no choice, and it
        // shows no toast.
        QVERIFY(!porlu::test::runTask(DirectImagePicker::pickImages(context, true, &picker)).value->has_value());
        QVERIFY(!AppToast::current(&window));
        QVERIFY(picker.lastMultiple);
        // A choice made up of empty paths alone counts as no choice at all, not as an empty list.
        // In the next answer the empty path is dropped and the other two keep their order.
        picker.answer = QStringList{QString(), QString()};
        QVERIFY(!porlu::test::runTask(DirectImagePicker::pickImages(context, true, &picker)).value->has_value());
        picker.answer = QStringList{u"/tmp/a.png"_qs, QString(), u"/tmp/b.png"_qs};
        QCOMPARE(**porlu::test::runTask(DirectImagePicker::pickImages(context, true, &picker)).value,
                 (QStringList{u"/tmp/a.png"_qs, u"/tmp/b.png"_qs}));
        // The picker still holds the three-entry answer, so the single pick has to take its first
        // path. It also has to ask for one image only, which lastMultiple shows.
        QCOMPARE(**porlu::test::runTask(DirectImagePicker::pickSingleImage(context, &picker)).value, u"/tmp/a.png"_qs);
        QVERIFY(!picker.lastMultiple);
        picker.fail = true;
        QVERIFY(!porlu::test::runTask(DirectImagePicker::pickImages(context, false, &picker)).value->has_value());
        QVERIFY(AppToast::current(&window));
        QCOMPARE(AppToast::current(&window)->kind(), ToastKind::error);
        QVERIFY(AppToast::current(&window)->message().startsWith(u"Select image failed: "_qs));
        // A view closed before the failure shows no toast and nothing breaks.
        QPointer<QWidget> gone;
        QVERIFY(!porlu::test::runTask(DirectImagePicker::pickImages(gone, false, &picker)).value->has_value());
    }

    void secondaryFlow()
    {
        int backs = 0;
        int refreshes = 0;
        SecondaryFlowScaffold::Options options;
        options.title = u"Security"_qs;
        options.subtitle = u"Passwords and devices"_qs;
        options.icon = u"info_outline"_qs;
        options.children = {
            new SecondarySectionCard(u"Devices"_qs, u"info_outline"_qs, std::nullopt, new QLabel(u"x"_qs)),
            new SecondarySectionCard(u"Keys"_qs, u"info_outline"_qs, u"Passkeys"_qs, new QLabel(u"y"_qs))};
        options.onBack = [&backs] { ++backs; };
        SecondaryFlowScaffold page(options);
        page.resize(1400, 800);
        page.show();
        QCOMPARE(page.findChild<QLabel *>(u"appBarTitle"_qs)->text(), u"Security"_qs);
        QCOMPARE(page.findChild<QLabel *>(u"secondaryFlowHeaderTitle"_qs)->text(), u"Security"_qs);
        QCOMPARE(page.findChild<QWidget *>(u"secondaryFlowHeader"_qs)->accessibleName(),
                 u"Security\uFF0CPasswords and devices"_qs);
        QVERIFY(page.findChild<QScrollArea *>(u"secondaryFlowBody"_qs));
        QVERIFY(!page.findChild<RefreshIndicator *>());
        QTRY_VERIFY(page.findChild<QWidget *>(u"secondaryFlowHeader"_qs)->width() <= 920);
        const auto cards = page.findChildren<SecondarySectionCard *>();
        QCOMPARE(cards.size(), 2);
        // A card given nullopt builds no subtitle label at all, not an empty one, so the labels
        // are counted instead of their text being compared.
        QCOMPARE(cards[0]->findChildren<QLabel *>(u"secondarySectionSubtitle"_qs).size(), 0);
        QCOMPARE(cards[1]->findChildren<QLabel *>(u"secondarySectionSubtitle"_qs).size(), 1);
        QTest::mouseClick(page.backButton(), Qt::LeftButton);
        QCOMPARE(backs, 1);

        // This lambda is not a coroutine itself: it counts the call at once and returns the task
        // of the inner one. The inner lambda captures nothing, so its coroutine does not depend on
        // a closure that is gone once the call returns.
        options.onRefresh = [&refreshes]() -> QCoro::Task<> {
            ++refreshes;
            return []() -> QCoro::Task<> { co_return; }();
        };
        // The cards in the old list are already children of the first page, as findChildren() has
        // shown. Passing the same pointers on would give one widget two parents, so the second
        // page starts with none.
        options.children = {};
        SecondaryFlowScaffold pullable(options);
        pullable.show();
        auto *indicator = pullable.findChild<RefreshIndicator *>();
        QVERIFY(indicator);
        indicator->refresh();
        QTRY_COMPARE(refreshes, 1);
    }

    // The sections fill the column up to 920 wide and it stays centred; the page lies on the surface colour
    // also under the application style sheet, as the program runs.
    void secondaryColumnWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("dark");
        QTest::newRow("narrow light") << 480 << false;
        QTest::newRow("narrow dark") << 480 << true;
        QTest::newRow("wide light") << 1400 << false;
        QTest::newRow("wide dark") << 1400 << true;
    }
    void secondaryColumnWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const auto restore = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QPalette());
        });
        SecondaryFlowScaffold::Options options;
        options.title = u"About"_qs;
        options.subtitle = u"Who we are"_qs;
        options.icon = u"info_outline"_qs;
        options.children = {
            new SecondarySectionCard(u"Team"_qs, u"info_outline"_qs, std::nullopt, new QLabel(u"x"_qs))};
        SecondaryFlowScaffold page(options);
        page.resize(windowWidth, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *body = page.findChild<QScrollArea *>(u"secondaryFlowBody"_qs);
        auto *header = page.findChild<QWidget *>(u"secondaryFlowHeader"_qs);
        auto *card = page.findChild<SecondarySectionCard *>();
        // 32 is the room left beside the column, both sides together. A viewport of 480 gives a
        // column of 448, while one of 1400 would give 1368 and is held to 920.
        const int expected = qMin(920, body->viewport()->width() - 32);
        QTRY_COMPARE(header->width(), expected);
        QCOMPARE(card->width(), expected);
        const int left = header->mapTo(body->viewport(), QPoint(0, 0)).x();
        // The difference may be odd, and halving it then drops a half, so one pixel either way is
        // accepted. A viewport of 1400 puts the column at (1400 - 920) / 2 = 240.
        QVERIFY(qAbs(left - (body->viewport()->width() - expected) / 2) <= 1);
        const QImage shot = page.grab().toImage();
        // With at least 16 pixels free on each side of the column, a point 8 from the left edge
        // lies beside the sections and shows the page's own background.
        QCOMPARE(shot.pixelColor(8, shot.height() - 20).rgb(), theme.colorScheme.surface.rgb());
    }

    void expansionTile()
    {
        SemanticExpansionTile tile(u"Shipping details"_qs, new QLabel(u"Shipping"_qs), {new QLabel(u"body"_qs)});
        tile.show();
        QCOMPARE(tile.header()->accessibleName(), u"Shipping details"_qs);
        QVERIFY(!tile.isExpanded());
        QTest::mouseClick(tile.header(), Qt::LeftButton);
        QVERIFY(tile.isExpanded());
        // The chevron sits at the header's far end, past its title, and turns with the tile.
        tile.resize(480, tile.sizeHint().height());
        QCoreApplication::processEvents();
        auto *chevron = tile.header()->findChild<QLabel *>(u"semanticExpansionChevron"_qs);
        QVERIFY(chevron);
        QVERIFY(chevron->geometry().right() >= tile.header()->width() - 20);
        // The picture is copied while the tile is open, because the next click changes the label's
        // pixmap. The last check compares the closed chevron with this copy.
        const QImage open = chevron->pixmap().toImage();
        QTest::mouseClick(tile.header(), Qt::LeftButton);
        QVERIFY(!tile.isExpanded());
        QVERIFY(chevron->pixmap().toImage() != open);
    }

private:
    // No test in this class advances it, so to AppToast no time passes and the toast in
    // pickerOutcomes() is still there when it is looked at.
    ManualKitClock m_clock;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included below, after the class. Without that include the slots could not be found and the
// program would not link.
QTEST_MAIN(TstUiForms)
#include "tst_ui_forms.moc"
