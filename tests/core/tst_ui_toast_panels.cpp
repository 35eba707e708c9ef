// Toasts, state panels, list-end states, skeletons and cards of the UI kit, offscreen.
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace porlu::core;

namespace {
// Delivers what is pending (paints, layouts), so a count that starts next sees only what follows.
void settle()
{
    // Handling one event may post another, as a layout request that ends in a paint does, so a
    // single pass could leave work behind. Three passes let such follow-ups drain, and the fixed
    // number ends the loop even while an animation keeps posting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Sets the Window role and leaves the other roles at their defaults, so in these tests the window
// colour alone tells the kit which theme applies. Widgets made under a host with this palette take
// it over, which is how the card in cardColours comes to be dark.
QPalette paletteFor(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white));
    return p;
}
} // namespace

// Qt Test runs each private slot as a test, once per row where a function of the same name ending
// in _data exists, with init() before and cleanup() after every run. The tests build their own
// windows on the stack or heap and share nothing but m_clock, so they can be run singly or in
// another order. Toasts are reached through AppToast::current(window), and the named child widgets
// through findChild, so a changed object name breaks the tests here.
class TstUiToastPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Toasts stay for as long as the test's clock says, however slow the machine is.
    void init() { AppToast::setClock(&m_clock); }
    // Runs after a failed test too, because a failing QVERIFY merely returns from the test
    // function. AppToast holds the clock by pointer, and this takes it back before the test object
    // that owns the clock goes away.
    void cleanup() { AppToast::setClock(nullptr); }

    // The kind numbers are those the switch in toastKinds reads: 0 success, 1 error, 2 warning, 3
    // info. Durations are milliseconds on the test's clock. The dark rows repeat the values of
    // their light twins, so a theme that changed icon or time would fail.
    void toastKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("dark");
        QTest::newRow("success") << 0 << 3000 << u"check_circle"_qs << false;
        QTest::newRow("error") << 1 << 5000 << u"error_outline"_qs << false;
        QTest::newRow("warning") << 2 << 5000 << u"warning_amber_outlined"_qs << false;
        QTest::newRow("info") << 3 << 3000 << u"info_outline"_qs << false;
        QTest::newRow("error dark") << 1 << 5000 << u"error_outline"_qs << true;
        QTest::newRow("info dark") << 3 << 3000 << u"info_outline"_qs << true;
    }
    void toastKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, duration);
        QFETCH(QString, icon);
        QFETCH(bool, dark);
        QWidget window;
        window.setPalette(paletteFor(dark));
        window.resize(600, 400);
        window.show();
        // Markup on purpose: the label must show the tags as typed. A label left to detect rich
        // text would render a bold word instead, so both the text format and the unchanged text
        // are checked below.
        const QString message = u"<b>Saved</b>"_qs;
        switch (kind) {
        case 0: AppToast::success(&window, message); break;
        case 1: AppToast::error(&window, message); break;
        case 2: AppToast::warning(&window, message); break;
        default: AppToast::info(&window, message); break;
        }
        AppToastWidget *toast = AppToast::current(&window);
        QVERIFY(toast);
        QCOMPARE(toast->durationMs(), duration);
        QCOMPARE(toast->iconName(), icon);
        QVERIFY(!toast->isPersistent());
        // The expected colour is chosen by kind alone and ignores the dark column, which makes the
        // dark rows demand the same background as the light ones.
        const QColor expected = kind == 0   ? QColor::fromRgba(AppToast::kSuccessColor)
                                : kind == 1 ? QColor::fromRgba(AppToast::kErrorColor)
                                : kind == 2 ? QColor::fromRgba(AppToast::kWarningColor)
                                            : QColor::fromRgba(AppToast::kInfoColor);
        QCOMPARE(toast->background(), expected);
        auto *label = toast->findChild<QLabel *>(u"appToastMessage"_qs);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), message);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        // With no controls in the window the toast spans its width, less 16 on each side. QRect's
        // right() and bottom() name the last pixel inside, hence the extra 1: in a 600 by 400
        // window the edges are left 16, right 583 and bottom 383.
        QCOMPARE(toast->geometry().left(), 16);
        QCOMPARE(toast->geometry().right(), window.width() - 16 - 1);
        QCOMPARE(toast->geometry().bottom(), window.height() - 16 - 1);
        // Gone after its time and the exit animation, not before.
        QPointer<AppToastWidget> guard(toast);
        // The timer has to be running before the clock moves, or the steps below would prove
        // nothing. For a 3000 ms toast the first advance stops at 2999, where it must still be
        // current, and the second reaches 3000, where it must start to leave.
        QVERIFY(toast->displayTimer() && toast->displayTimer()->isActive());
        m_clock.advance(duration - 1);
        QVERIFY(guard && !guard->isLeaving());
        QCOMPARE(AppToast::current(&window), toast);
        m_clock.advance(1);
        // Leaving and being gone are two stages. Once the time is up the window has no current
        // toast any more, though the widget still exists and plays its exit.
        QVERIFY(guard && guard->isLeaving());
        QVERIFY(!AppToast::current(&window));
        // The exit is waited for in real time, since the manual clock is not advanced here. The
        // guard is a QPointer, so it turns null when the widget is deleted, where the raw pointer
        // would dangle.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
    }

    // A leaving toast fades out over several frames, drawn as it stood: its text is laid out and drawn once, not at
    // every step of the fade.
    void aFadingToastDrawsItsTextOnce()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        // A window that is not exposed gets no paint events, and the counts below would then stay
        // at zero for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppToast::success(&window, u"已切换为深色主题，下次打开时仍然保持"_qs);
        QPointer<AppToastWidget> toast = AppToast::current(&window);
        QVERIFY(toast);
        auto *label = toast->findChild<QLabel *>(u"appToastMessage"_qs);
        QVERIFY(label);
        // Being visible is not enough: the label needs an area on screen that can be painted.
        // Waiting for a non-empty region, then settling, keeps the toast's first appearance out of
        // the count.
        QTRY_VERIFY(label->isVisible() && !label->visibleRegion().isEmpty());
        settle();

        // Counts paint events of two widgets separately. It watches from outside, so the toast
        // needs no counter of its own.
        struct Paints : QObject {
            QWidget *label = nullptr;
            QWidget *window = nullptr;
            int text = 0;
            int frames = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // The label is deleted along with the toast while the filter still serves the
                // window. From then on its stored address is compared and not dereferenced.
                if (event->type() == QEvent::Paint && watched == label)
                    ++text;
                if (event->type() == QEvent::Paint && watched == window)
                    ++frames;
                // False passes the event on to the widget. Returning true would swallow the paints
                // and change the very drawing being counted.
                return false;
            }
        } paints;
        paints.label = label;
        paints.window = &window;
        label->installEventFilter(&paints);
        window.installEventFilter(&paints);
        // The filters must be in place before this call, so that the first step of the fade is
        // counted as well.
        toast->dismiss();
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 5000);
        // The window under it was drawn again at each step; the toast's text once.
        QVERIFY2(paints.frames >= 2, qPrintable(QString::number(paints.frames)));
        // One paint is allowed because the toast may have to be drawn once for the fade to have a
        // picture to show. None at all is fine too, when an earlier drawing is reused.
        QVERIFY2(paints.text <= 1, qPrintable(QString::number(paints.text)));
    }

    // The window painted again under a toast (a page torn down, another built) shows the toast as it was drawn: its
    // text is not laid out and drawn again. One with an action is drawn afresh, its button answering the pointer.
    void aShownToastIsDrawnOnce_data()
    {
        // The drawnOnce column says whether the label must get no further paint after it has
        // settled: true for the plain toast, false for the one with an action.
        QTest::addColumn<bool>("action");
        QTest::addColumn<bool>("drawnOnce");
        QTest::newRow("plain") << false << true;
        QTest::newRow("with an action") << true << false;
    }
    void aShownToastIsDrawnOnce()
    {
        QFETCH(bool, action);
        QFETCH(bool, drawnOnce);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Stays empty for the plain row, which asks for a toast without a button. The action's
        // callback does nothing, as the button is not pressed here.
        std::optional<ToastAction> undo;
        if (action)
            undo = ToastAction{u"Undo"_qs, [] {}};
        AppToast::success(&window, u"已切换为深色主题"_qs, undo);
        QPointer<AppToastWidget> toast = AppToast::current(&window);
        QVERIFY(toast);
        auto *label = toast->findChild<QLabel *>(u"appToastMessage"_qs);
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible() && !label->visibleRegion().isEmpty());
        settle();

        // Installed on the label alone, so the watched object need not be compared.
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    ++count;
                return false;
            }
        } paints;
        label->installEventFilter(&paints);
        // repaint() draws at once and is not merged with others as update() would be, so the
        // window is really painted three times, each pass covering the toast's area as well.
        for (int i = 0; i < 3; ++i) {
            window.repaint();
            QCoreApplication::processEvents();
        }
        // Works in both directions. The plain toast must give exactly 0 label paints over the
        // three rounds; the one with an action must give at least 1, since a count of 0 would make
        // the left side true against an expected false.
        QCOMPARE(paints.count == 0, drawnOnce);
        // What it shows is the toast as drawn: its colour where its text does not reach.
        const QImage shot = window.grab().toImage();
        // The sample point lies 4 px in from the right edge and 6 px below the top, beyond the end
        // of the short text. A right edge at 583 gives x = 579. Widget coordinates serve as image
        // coordinates here, which holds at a device pixel ratio of 1.
        const QRect place = toast->geometry();
        QCOMPARE(shot.pixelColor(place.right() - 4, place.top() + 6), QColor::fromRgba(AppToast::kSuccessColor));
    }

    // The dark scheme's pale error and primary did not carry white text: the kinds keep one look in both themes.
    void kindsLookAlikeInBothThemes()
    {
        // Neither window is shown: a toast is created and becomes current without that. Each
        // window has its own current toast, so the two can be compared side by side.
        QWidget light;
        light.setPalette(paletteFor(false));
        QWidget dark;
        dark.setPalette(paletteFor(true));
        AppToast::error(&light, u"x"_qs);
        AppToast::error(&dark, u"x"_qs);
        QCOMPARE(AppToast::current(&light)->background(), AppToast::current(&dark)->background());
        // No need to dismiss the errors first: a new toast takes the place of the current one in
        // its window.
        AppToast::info(&light, u"x"_qs);
        AppToast::info(&dark, u"x"_qs);
        QCOMPARE(AppToast::current(&light)->background(), AppToast::current(&dark)->background());
        // Measured on the dark window's info toast; the equality just checked carries the result
        // over to the light one.
        QVERIFY(contrastRatio(Qt::white, AppToast::current(&dark)->background()) >= kMinimumTextContrast);
    }

    // A page's own controls stay free: over a bottom bar of buttons or a message field the toast stands
    // just above it, over controls at both ends it moves to the top, and clicks go through it.
    void toastKeepsClearOfThePagesControls_data()
    {
        QTest::addColumn<QString>("bottom"); // what stands at the page's bottom
        QTest::addColumn<bool>("topBar");    // a row of buttons along the top too
        QTest::addColumn<QString>("at");     // where the toast stands: "bottom", "above" or "top"
        QTest::newRow("nothing") << QString() << false << u"bottom"_qs;
        QTest::newRow("a bottom bar") << u"button"_qs << false << u"above"_qs;
        QTest::newRow("a message field") << u"field"_qs << true << u"above"_qs;
        QTest::newRow("a page of buttons") << u"full"_qs << false << u"top"_qs;
    }

    // Builds a 600 by 400 page from the row's controls, asks for a toast and checks where it
    // lands. The controls are placed before the toast is asked for, and its geometry is read
    // straight afterwards, so the first placement must already be right.
    void toastKeepsClearOfThePagesControls()
    {
        QFETCH(QString, bottom);
        QFETCH(bool, topBar);
        QFETCH(QString, at);
        QWidget window;
        window.resize(600, 400);
        QWidget *control = nullptr;
        if (bottom == u"button"_qs)
            control = new QPushButton(u"Confirm purchase"_qs, &window);
        else if (bottom == u"field"_qs)
            control = new QLineEdit(&window);
        else if (bottom == u"full"_qs)
            control = new QPushButton(u"Everything"_qs, &window);
        // The bar starts at y 344 and is 56 high, so it ends exactly at the window's bottom, 400.
        // The "full" button covers the whole window and leaves no free place at all.
        if (control)
            control->setGeometry(bottom == u"full"_qs ? QRect(0, 0, 600, 400) : QRect(0, 344, 600, 56));
        if (topBar)
            (new QPushButton(u"Back"_qs, &window))->setGeometry(0, 0, 56, 56);
        int clicks = 0;
        // For the message field the cast gives null and nothing is connected, so clicks stays 0 in
        // that row.
        if (auto *button = qobject_cast<QPushButton *>(control))
            connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppToast::success(&window, u"Saved"_qs);
        AppToastWidget *toast = AppToast::current(&window);
        QVERIFY(toast);
        const QRect place = toast->geometry();
        if (at == u"bottom"_qs)
            QCOMPARE(place.bottom(), window.height() - 16 - 1);
        // The toast's last row must be 343 or less to clear the bar. Its top must lie beyond 56,
        // which keeps it below the 56 px top button in the row that has one.
        if (at == u"above"_qs) {
            QVERIFY2(place.bottom() < 344, qPrintable(QString::number(place.bottom())));
            QVERIFY(place.top() > 56);
        }
        if (at == u"top"_qs)
            QCOMPARE(place.top(), 16);
        // The page of buttons is left out because its one control fills the window, so overlapping
        // it cannot be avoided.
        if (control && bottom != u"full"_qs)
            QVERIFY(!place.intersects(control->geometry()));
        // Whatever it stands over still takes the click.
        if (bottom == u"full"_qs) {
            // childAt() passes over widgets that are transparent to the mouse, so finding the
            // control at the toast's centre is what shows that clicks go through. The mouseClick
            // that follows is sent to that widget directly, with the point mapped into its own
            // coordinates.
            QWidget *hit = window.childAt(place.center());
            QCOMPARE(hit, control);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, place.center()));
            QCOMPARE(clicks, 1);
        }
    }

    // Windows whose every place across the whole width covers something: a console's header and sidebar beside
    // a table full of buttons, an app bar whose title is no control, a dialog's title over its fields. The toast
    // finds a free place, narrower where it must, and covers none of the bars, titles or controls.
    void toastKeepsClearOfShellsBarsAndDialogs_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("admin shell") << u"shell"_qs;
        QTest::newRow("app bar") << u"appBar"_qs;
        QTest::newRow("dialog") << u"dialog"_qs;
    }

    // Each shape fills keepClear with the widgets the toast may not touch, and one shared check at
    // the end compares them all. A new shape needs its obstacles in that list, or nothing about it
    // is tested.
    void toastKeepsClearOfShellsBarsAndDialogs()
    {
        QFETCH(QString, shape);
        std::unique_ptr<QWidget> window;
        QList<QWidget *> keepClear;
        if (shape == u"dialog"_qs) {
            window = std::make_unique<QDialog>();
            window->resize(480, 360);
            // A plain label, not marked with keepClearOfToasts() as the bars below are, and yet
            // the toast has to leave it uncovered.
            auto *title = new QLabel(u"Edit auto reply"_qs, window.get());
            title->setObjectName(u"autoReplyDialogTitle"_qs);
            title->setGeometry(16, 16, 448, 40);
            keepClear << title;
            for (int row = 0; row < 3; ++row) {
                auto *field = new QLineEdit(window.get());
                // The rows start at y 72, 128 and 184, and the last one ends at 224. With Save
                // beginning at 300, the open band across the dialog is 76 px high.
                field->setGeometry(16, 72 + row * 56, 448, 40);
                keepClear << field;
            }
            auto *save = new QPushButton(u"Save"_qs, window.get());
            save->setGeometry(360, 300, 104, 40);
            keepClear << save;
        } else if (shape == u"appBar"_qs) {
            window = std::make_unique<QWidget>();
            window->resize(800, 500);
            auto *bar = new QWidget(window.get());
            bar->setGeometry(0, 0, 800, 56);
            // The bar is a bare QWidget holding a label, with no control in it, so it is marked
            // explicitly as something to avoid. The whole strip counts, including the part beside
            // the title.
            keepClearOfToasts(bar);
            new QLabel(u"Store settings"_qs, bar);
            keepClear << bar;
            // The page's form below: fields down the left half, a save button at the bottom right.
            for (int row = 0; row < 6; ++row) {
                auto *field = new QLineEdit(window.get());
                // Rows start at 72 and go on every 60 px, so the sixth runs from 372 to 416. Only
                // 28 px remain above Save at 444, while the area right of x 396 is open from 56 to
                // 444: a narrower toast has room there.
                field->setGeometry(16, 72 + row * 60, 380, 44);
                keepClear << field;
            }
            auto *save = new QPushButton(u"Save"_qs, window.get());
            save->setGeometry(0, 444, 800, 56);
            keepClear << save;
        } else {
            window = std::make_unique<QWidget>();
            window->resize(1000, 700);
            auto *header = new QWidget(window.get());
            header->setGeometry(0, 0, 1000, 48);
            // Marks the whole header, so its empty stretch left of Logout is kept free along with
            // the button.
            keepClearOfToasts(header);
            (new QPushButton(u"Logout"_qs, header))->setGeometry(900, 8, 90, 32);
            keepClear << header;
            // The sidebar's entries from top to bottom, and a table's rows of action buttons at their ends.
            for (int entry = 0; entry < 12; ++entry) {
                auto *item = new QPushButton(u"Tab"_qs, window.get());
                // Twelve entries 54 px apart: the last begins at 48 + 11 * 54 = 642 and ends at
                // 692, close to the window's bottom at 700. A toast across the full width would
                // therefore meet an entry nearly anywhere.
                item->setGeometry(0, 48 + entry * 54, 64, 50);
                keepClear << item;
            }
            for (int row = 0; row < 12; ++row) {
                auto *action = new QPushButton(u"Edit"_qs, window.get());
                // These buttons take x 880 to 980, the last row running from y 632 to 672. Between
                // them and the 64 px sidebar the middle of the window is free, 816 px wide.
                action->setGeometry(880, 60 + row * 52, 100, 40);
                keepClear << action;
            }
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AppToast::success(window.get(), u"Saved"_qs);
        AppToastWidget *toast = AppToast::current(window.get());
        QVERIFY(toast);
        const QRect place = toast->geometry();
        // Without this a toast pushed partly or wholly outside the window would pass the overlap
        // checks below.
        QVERIFY(window->rect().contains(place));
        for (QWidget *obstacle : std::as_const(keepClear)) {
            // The toast's geometry is in window coordinates, so each obstacle is mapped there too.
            // That keeps the comparison right for a widget nested deeper than a direct child.
            const QRect at(obstacle->mapTo(window.get(), QPoint(0, 0)), obstacle->size());
            QVERIFY2(!place.intersects(at), qPrintable(u"toast %1,%2 %3x%4 over %5"_qs.arg(place.x())
                                                           .arg(place.y())
                                                           .arg(place.width())
                                                           .arg(place.height())
                                                           .arg(obstacle->objectName())));
        }
    }

    // Three toasts in a row, with no wait in between: each one sends its predecessor off at once
    // instead of lining up behind it.
    void newestReplacesWithoutQueue()
    {
        QWidget window;
        window.resize(500, 300);
        AppToast::info(&window, u"first"_qs);
        // Held as QPointers because the replaced toasts delete themselves while the test still
        // asks about them.
        QPointer<AppToastWidget> first = AppToast::current(&window);
        AppToast::error(&window, u"second"_qs);
        QPointer<AppToastWidget> second = AppToast::current(&window);
        QVERIFY(first && first->isLeaving());
        QCOMPARE(second->message(), u"second"_qs);
        AppToast::success(&window, u"third"_qs);
        QVERIFY(second->isLeaving());
        QCOMPARE(AppToast::current(&window)->message(), u"third"_qs);
        // The test's clock stands still during this wait, so the third toast does not reach the
        // end of its time. The count that follows must then find exactly that one left among the
        // window's children.
        QTRY_VERIFY(first.isNull() && second.isNull());
        QCOMPARE(window.findChildren<AppToastWidget *>().size(), 1);
    }

    // A toast with an action has no display timer to run out. Pressing the button runs the
    // callback and closes the toast, although this callback only counts and does nothing to close
    // it.
    void actionPersistsUntilPressed()
    {
        QWidget window;
        window.resize(500, 300);
        window.show();
        int pressed = 0;
        AppToast::warning(&window, u"read me"_qs, ToastAction{u"OK"_qs, [&pressed] { ++pressed; }});
        QPointer<AppToastWidget> toast = AppToast::current(&window);
        QVERIFY(toast->isPersistent());
        QVERIFY(!toast->displayTimer());
        m_clock.advance(60 * 1000); // well past the 5 s of a warning
        QVERIFY(toast && !toast->isLeaving());
        QTest::mouseClick(toast->findChild<QPushButton *>(u"appToastAction"_qs), Qt::LeftButton);
        QCOMPARE(pressed, 1);
        QTRY_VERIFY(toast.isNull());
    }

    // Covers the ready-made dismiss action, then the calls that have nothing to act on: a window
    // without a toast, and a null widget. Those must return quietly and leave the window without a
    // current toast.
    void dismissActionCloses()
    {
        QWidget window;
        window.resize(500, 300);
        window.show();
        AppToast::info(&window, u"a\nb\nc"_qs, AppToast::dismissAction(&window, u"Got it"_qs));
        QPointer<AppToastWidget> toast = AppToast::current(&window);
        auto *button = toast->findChild<QPushButton *>(u"appToastAction"_qs);
        // The button's label must be white like the message, so the colour is looked for in its
        // style sheet, in the form cssColor() writes it.
        QVERIFY(button->styleSheet().contains(cssColor(Qt::white)));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(toast.isNull());
        AppToast::dismissCurrent(&window); // nothing shown: no effect
        AppToast::dismissCurrent(nullptr);
        AppToast::success(nullptr, u"closed page"_qs);
        QVERIFY(!AppToast::current(&window));
    }

    // The caller may choose the time; the look stays the kind's.
    void showKeepsCallersDurationAndText()
    {
        QWidget window;
        window.resize(500, 300);
        // 1234 is none of the kinds' own times; info's is 3000. The check on durationMs()
        // therefore cannot be met by a default.
        AppToast::show(&window, u"plain"_qs, ToastKind::info, 1234);
        AppToastWidget *toast = AppToast::current(&window);
        QCOMPARE(toast->durationMs(), 1234);
        QCOMPARE(toast->kind(), ToastKind::info);
        QCOMPARE(toast->iconName(), u"info_outline"_qs);
        QVERIFY(toast->findChild<QLabel *>(u"appToastIcon"_qs));
        QCOMPARE(toast->background(), QColor::fromRgba(AppToast::kInfoColor));
        QCOMPARE(toast->findChild<QLabel *>(u"appToastMessage"_qs)->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
    }

    // The same kind asked for along two roads (the kind's own call, the caller's time through show, and the
    // error display's presenter) paints the same toast, pixel for pixel.
    void oneLookPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("road");
        // The names serve the row titles, the numbers reach the test. Four rows go through show
        // and three through the presenter, seven in all.
        const QList<std::pair<int, QString>> kinds{
            {0, u"success"_qs}, {1, u"error"_qs}, {2, u"warning"_qs}, {3, u"info"_qs}};
        for (const auto &[kind, name] : kinds) {
            QTest::newRow(qPrintable(name + u" through show"_qs)) << kind << u"show"_qs;
            if (kind != 2) // the error display shows no warnings
                QTest::newRow(qPrintable(name + u" through the error display"_qs)) << kind << u"presenter"_qs;
        }
    }
    void oneLookPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, road);
        // The number is cast straight to the enum, so the row names and the skipped 2 hold only as
        // long as ToastKind counts success, error, warning, info from 0.
        const auto asked = ToastKind(kind);
        QWidget window;
        window.resize(480, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The presenter's calls below name no window, yet their toast is expected in this one, so
        // it is made the active window first.
        window.activateWindow();
        const QString message = u"Saved for you"_qs;
        // Looks up the current toast on every call, so the same lambda pictures the first toast
        // and later the one that replaced it. Without a toast it gives a null image.
        const auto grabbed = [&window]() -> QImage {
            AppToastWidget *toast = AppToast::current(&window);
            return toast ? toast->grab().toImage() : QImage();
        };
        switch (asked) {
        case ToastKind::success: AppToast::success(&window, message); break;
        case ToastKind::error: AppToast::error(&window, message); break;
        case ToastKind::warning: AppToast::warning(&window, message); break;
        case ToastKind::info: AppToast::info(&window, message); break;
        }
        const QImage byKind = grabbed();
        // Two null images compare equal, so the final comparison means something only if the first
        // picture is a real one.
        QVERIFY(!byKind.isNull());
        AppToastErrorPresenter presenter;
        // The times, 1234 and 4000, differ from the kinds' own, so the equal pictures also show
        // that the duration leaves no trace in the look.
        if (road == u"show"_qs) {
            AppToast::show(&window, message, asked, 1234);
        } else if (asked == ToastKind::success) {
            presenter.showSuccess(message, 4000);
        } else if (asked == ToastKind::error) {
            presenter.showError(message, 4000);
        } else {
            presenter.showInfo(message, 4000);
        }
        AppToastWidget *second = AppToast::current(&window);
        QVERIFY(second);
        QCOMPARE(second->kind(), asked);
        QCOMPARE(second->background(), toastLook(asked).background);
        QCOMPARE(second->iconName(), toastLook(asked).icon);
        QCOMPARE(grabbed(), byKind);
    }

    // A page like the Buy Now page or a conversation: an app bar with its back button, content, and a bar at the
    // bottom with the page's own controls. Whatever toast shows, it covers none of them, also when the bar only
    // appears after the toast, and a click on the bar's button reaches the button while the toast shows.
    void toastLeavesThePagesBarsFree_data()
    {
        QTest::addColumn<QString>("bar");     // "purchase" (a confirm button) or "chat" (a field and a send button)
        QTest::addColumn<bool>("barLater");   // the bar appears once the page has loaded, after the toast
        QTest::addColumn<bool>("withAction"); // a toast that waits for its action
        QTest::newRow("purchase bar") << u"purchase"_qs << false << false;
        QTest::newRow("purchase bar, shown later") << u"purchase"_qs << true << false;
        QTest::newRow("purchase bar, toast with an action") << u"purchase"_qs << false << true;
        QTest::newRow("chat input") << u"chat"_qs << false << false;
        QTest::newRow("chat input, toast with an action") << u"chat"_qs << false << true;
    }
    // Builds the page with real layouts rather than fixed positions, because the toast has to cope
    // with bars that move when the page is laid out again. The widgets keep their own geometry, so
    // all checks map them to the window first.
    void toastLeavesThePagesBarsFree()
    {
        QFETCH(QString, bar);
        QFETCH(bool, barLater);
        QFETCH(bool, withAction);
        QWidget window;
        window.resize(420, 600);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *appBar = new QWidget(&window);
        auto *appBarRow = new QHBoxLayout(appBar);
        auto *back = new QPushButton(u"Back"_qs, appBar);
        appBarRow->addWidget(back);
        appBarRow->addStretch();
        column->addWidget(appBar);
        auto *content = new QLabel(u"Product"_qs, &window);
        content->setMinimumHeight(200);
        column->addWidget(content, 1);
        auto *bottomBar = new QWidget(&window);
        auto *barRow = new QHBoxLayout(bottomBar);
        QPushButton *pressed = nullptr;
        QLineEdit *field = nullptr;
        if (bar == u"chat"_qs) {
            field = new QLineEdit(bottomBar);
            barRow->addWidget(field, 1);
            pressed = new QPushButton(u"Send"_qs, bottomBar);
        } else {
            pressed = new QPushButton(u"Confirm purchase"_qs, bottomBar);
            pressed->setMinimumHeight(48);
        }
        barRow->addWidget(pressed);
        column->addWidget(bottomBar);
        int clicks = 0;
        connect(pressed, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        // Hidden explicitly before the window is shown, the bar stays hidden when its parent
        // appears, and the layout gives its height to the content until show() is called.
        bottomBar->setVisible(!barLater);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString message = u"Added to the cart. Pay within 15 minutes to keep the price of this order."_qs;
        // The toast is asked for by the content label, as a page inside a larger window would do,
        // but it is looked up on the window: it belongs to the top-level window, not to the widget
        // that asked.
        if (withAction)
            AppToast::info(content, message, AppToast::dismissAction(content, u"Got it"_qs));
        else
            AppToast::success(content, message);
        AppToastWidget *toast = AppToast::current(&window);
        QVERIFY(toast);
        if (barLater) {
            bottomBar->show();
            // The page lays itself out on the next turns of the event loop; the toast follows.
            QTRY_VERIFY(bottomBar->isVisible() && pressed->isVisible());
        }
        // The buttons sit inside their bars, so their own geometry() is relative to the bar.
        // Comparing that with the toast's would mix two coordinate systems.
        const auto rectOf = [&window](QWidget *widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        // Reads every rectangle anew on each call, which lets the retrying check below see the
        // toast move after a late bar. The field is null on the purchase page and is then left
        // out.
        const auto clear = [&] {
            const QRect place = toast->geometry();
            return !place.intersects(rectOf(pressed)) && !place.intersects(rectOf(back))
                   && !(field && place.intersects(rectOf(field)));
        };
        QTRY_VERIFY2(clear(), qPrintable(u"toast at %1..%2, button at %3"_qs.arg(toast->geometry().top())
                                             .arg(toast->geometry().bottom())
                                             .arg(rectOf(pressed).top())));
        QVERIFY(toast->geometry().top() >= rectOf(back).bottom());
        QVERIFY(toast->isVisible());
        // A toast already on its way out would make the click checks below say nothing about one
        // that is showing.
        QVERIFY(!toast->isLeaving());

        // The click at the button's centre lands on the button while the toast shows.
        const QPoint centre = rectOf(pressed).center();
        // Asks the window which widget lies at that point, as real input would. The mouseClick
        // after it goes to the button directly and could not reveal something lying on top.
        QCOMPARE(window.childAt(centre), pressed);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QCOMPARE(clicks, 1);
        if (field) {
            QCOMPARE(window.childAt(rectOf(field).center()), field);
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            // window.focusWidget() tells which child holds the focus within this window, so the
            // check does not depend on the desktop having made the window active.
            QCOMPARE(window.focusWidget(), field);
        }
        // Clicking the page's controls must not dismiss or replace the toast.
        QCOMPARE(AppToast::current(&window), toast);
    }

    void longMessageWraps()
    {
        QWidget window;
        window.resize(360, 500);
        window.show();
        // 440 characters cannot fit on one line in a window 360 px wide. The toast may be at most
        // 360 - 32 = 328 px wide, 16 free on each side, so it has to grow in height instead.
        AppToast::error(&window, QString(u"long words "_qs).repeated(40));
        AppToastWidget *toast = AppToast::current(&window);
        auto *label = toast->findChild<QLabel *>(u"appToastMessage"_qs);
        QVERIFY(label->wordWrap());
        QVERIFY(toast->width() <= window.width() - 32);
        QVERIFY(toast->height() > 60);
    }

    void statePanel_data()
    {
        QTest::addColumn<bool>("withFooter");
        QTest::addColumn<int>("actions");
        QTest::newRow("bare") << false << 0;
        QTest::newRow("footer and actions") << true << 2;
        QTest::newRow("actions only") << false << 1;
    }
    void statePanel()
    {
        QFETCH(bool, withFooter);
        QFETCH(int, actions);
        QWidget host;
        // Created without a parent. The panel puts the footer into its own layout, as the checks
        // below show, and so becomes its parent and deletes it.
        auto *footer = withFooter ? new QLabel(u"footer"_qs) : nullptr;
        QList<QWidget *> buttons;
        for (int i = 0; i < actions; ++i)
            buttons.append(new QPushButton(u"a%1"_qs.arg(i)));
        FrontstageStatePanel panel(u"inbox_outlined"_qs, u"Nothing"_qs, u"<i>Empty</i>"_qs, std::nullopt, footer,
                                   buttons, &host);
        // Title and message are joined by a full-width comma, U+FF0C. The tags stay in the name as
        // typed, matching the plain text format of the message label.
        QCOMPARE(panel.accessibleName(), u"Nothing\uFF0C<i>Empty</i>"_qs);
        auto *disc = panel.findChild<IconDisc *>(u"frontstageStatePanelIcon"_qs);
        QCOMPARE(disc->iconColor(), kitScheme(&host).primary);
        QCOMPARE(disc->size(), QSize(64, 64));
        QCOMPARE(panel.findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->textFormat(), Qt::PlainText);
        auto *layout = qobject_cast<QVBoxLayout *>(panel.layout());
        // The last item tells how the panel is stacked: message, then footer, then actions, each
        // optional part taking the end when nothing follows it.
        QWidget *last = layout->itemAt(layout->count() - 1)->widget();
        if (actions > 0)
            QCOMPARE(last->objectName(), u"frontstageStatePanelActions"_qs);
        else if (withFooter)
            QCOMPARE(last, footer);
        else
            QCOMPARE(last->objectName(), u"frontstageStatePanelMessage"_qs);
        // With both parts present, the layout items directly before and after the footer must be
        // spacers of 24 px. A widget in either place would make spacerItem() null, so the index
        // arithmetic relies on that order.
        if (withFooter && actions > 0) {
            const int footerAt = layout->indexOf(footer);
            QCOMPARE(layout->itemAt(footerAt - 1)->spacerItem()->sizeHint().height(), 24);
            QCOMPARE(layout->itemAt(footerAt + 1)->spacerItem()->sizeHint().height(), 24);
        }
    }

    void emptyStateButtons_data()
    {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("primaryLabel");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<int>("buttons");
        // A button needs its callback and its label together, and the second one also needs the
        // first: a complete secondary pair without a usable primary gives no button at all, as the
        // second and third rows expect.
        QTest::newRow("none") << false << false << false << 0;
        QTest::newRow("secondary only") << false << false << true << 0;
        QTest::newRow("primary without label") << true << false << true << 0;
        QTest::newRow("primary") << true << true << false << 1;
        QTest::newRow("both") << true << true << true << 2;
    }
    void emptyStateButtons()
    {
        QFETCH(bool, primary);
        QFETCH(bool, primaryLabel);
        QFETCH(bool, secondary);
        QFETCH(int, buttons);
        int pressed = 0;
        // A missing callback arrives as an empty std::function and a missing label as
        // std::nullopt. The row can withhold the primary's two halves separately, while the
        // secondary's come and go together.
        EmptyState state(u"inbox_outlined"_qs, u"t"_qs, u"m"_qs,
                         primary ? std::function<void()>([&] { ++pressed; }) : nullptr,
                         primaryLabel ? std::optional<QString>(u"Go"_qs) : std::nullopt,
                         secondary ? std::function<void()>([] {}) : nullptr,
                         secondary ? std::optional<QString>(u"Other"_qs) : std::nullopt);
        QCOMPARE(state.findChildren<QPushButton *>().size(), buttons);
        if (buttons > 0) {
            auto *button = state.findChild<QPushButton *>(u"emptyStatePrimaryAction"_qs);
            QCOMPARE(button->minimumSize(), QSize(140, 44));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(pressed, 1);
        }
    }

    // ErrorState wraps a FrontstageStatePanel, found here by type. Only the end of its accessible
    // name is checked, so the title in front of the separator may change freely.
    void errorStateRetries()
    {
        int retried = 0;
        ErrorState state(u"boom"_qs, [&] { ++retried; });
        auto *panel = state.findChild<FrontstageStatePanel *>();
        QVERIFY(panel->accessibleName().endsWith(u"\uFF0Cboom"_qs));
        QCOMPARE(panel->findChild<IconDisc *>()->iconColor(), kitScheme(&state).error);
        QTest::mouseClick(state.findChild<QPushButton *>(u"errorStateRetry"_qs), Qt::LeftButton);
        QCOMPARE(retried, 1);
    }

    void listEnd_data()
    {
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<int>("shown");
        // The enum travels as an int, a type Qt Test already knows. Loading decides first: both
        // loading rows expect the spinner, whatever hasMore says, and the closing note needs both
        // flags false.
        QTest::newRow("more, idle") << true << false << int(FrontstageListEndState::Shown::nothing);
        QTest::newRow("more, loading") << true << true << int(FrontstageListEndState::Shown::spinner);
        QTest::newRow("end, loading") << false << true << int(FrontstageListEndState::Shown::spinner);
        QTest::newRow("end") << false << false << int(FrontstageListEndState::Shown::endNote);
    }
    void listEnd()
    {
        QFETCH(bool, hasMore);
        QFETCH(bool, isLoading);
        QFETCH(int, shown);
        FrontstageListEndState end(hasMore, isLoading, 300.0);
        QCOMPARE(int(end.shown()), shown);
        // Either way of taking no room is accepted, an empty size hint or a maximum height of 0,
        // since both keep an idle list from ending in a gap.
        if (shown == int(FrontstageListEndState::Shown::nothing))
            QCOMPARE(end.sizeHint().height() <= 0 || end.maximumHeight() == 0, true);
        if (shown == int(FrontstageListEndState::Shown::spinner))
            QCOMPARE(end.findChild<ProgressSpinner *>()->size(), QSize(20, 20));
        if (shown == int(FrontstageListEndState::Shown::endNote)) {
            auto *note = end.findChild<QLabel *>(u"frontstageListEndNote"_qs);
            QCOMPARE(note->text(), u"You are all caught up"_qs);
            QCOMPARE(note->maximumWidth(), 300);
        }
    }

    void skeletonWidthAndClock()
    {
        QWidget column;
        // A fixed 300 px column without margins: a block of infinite width must fill exactly that.
        column.setFixedWidth(300);
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *full = new SkeletonLoading(kInfinite, 14, 6);
        // The 80 px on the right are kept inside the widget, which is why its width is still
        // expected to be 300 below.
        auto *inset = new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, 80, 0));
        layout->addWidget(full);
        layout->addWidget(inset);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QCOMPARE(full->width(), 300);
        QCOMPARE(inset->width(), 300);
        QVERIFY(full->isTicking());
        QTRY_VERIFY(full->tickCount() > 2);
        // The value rises from -2 at the start of a cycle through 0 at the middle to 2 at the end.
        QCOMPARE(SkeletonLoading::animationValue(0), -2.0);
        QCOMPARE(SkeletonLoading::animationValue(1), 2.0);
        QCOMPARE(SkeletonLoading::animationValue(0.5), 0.0);
        // Removed from the screen: the clock stops, no tick after that.
        full->hide();
        QVERIFY(!full->isTicking());
        // The shared frame timer goes on for the block still shown; the hidden one gets none of its frames.
        const int ticks = full->tickCount();
        const int insetTicks = inset->tickCount();
        QVERIFY(inset->isTicking());
        // Three more ticks of the visible block prove that time has passed and the shared timer
        // has fired. Comparing the hidden block's count right after hide() would succeed even if
        // it were still being served.
        QTRY_VERIFY(inset->tickCount() >= insetTicks + 3);
        QCOMPARE(full->tickCount(), ticks);
        // The highlight is the on-surface colour blended over the base.
        QVERIFY(full->highlightColor() != full->baseColor());
    }

    void cardColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("border");
        QTest::newRow("light") << false << false << QRgb(0xFFFFFFFF) << QRgb(0xFFF0F0F0);
        QTest::newRow("dark") << true << false << QRgb(0xFF1E1E1E) << QRgb(0xFF2E2E2E);
        // The zeros are not compared: for a selected card the test works out its colours from the
        // scheme instead.
        QTest::newRow("light selected") << false << true << QRgb(0) << QRgb(0);
    }
    void cardColours()
    {
        QFETCH(bool, dark);
        QFETCH(bool, selected);
        QFETCH(QRgb, background);
        QFETCH(QRgb, border);
        QWidget host;
        host.setPalette(paletteFor(dark));
        // The card is a child of the host, so it sees the host's palette and the theme that goes
        // with it.
        auto *card = new FrontstageCard(new QLabel(u"x"_qs), &host);
        card->setSelected(selected);
        if (!selected) {
            QCOMPARE(card->effectiveBackground(), QColor::fromRgba(background));
            QCOMPARE(card->effectiveBorder(), QColor::fromRgba(border));
        } else {
            QCOMPARE(card->effectiveBackground(), withOpacity(kitScheme(&host).primaryContainer, 0.35));
            QCOMPARE(card->effectiveBorder(), withOpacity(kitScheme(&host).primary, 0.62));
        }
        // Depends on the theme alone: the selected light card casts its shadow just as the plain
        // one does.
        QCOMPARE(card->castsShadow(), !dark);
        // A colour set by the caller wins over the theme's, and in the selected row over the
        // selection tint as well.
        card->setBackgroundColor(QColor(Qt::red));
        QCOMPARE(card->effectiveBackground(), QColor(Qt::red));
    }

    void cardTap()
    {
        int taps = 0;
        FrontstageCard card(new QLabel(u"x"_qs));
        card.resize(200, 80);
        card.show();
        // A card without a tap handler must take a click without trouble; the handler is set only
        // afterwards, and the same click then counts once.
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(taps, 0);
        card.setOnTap([&] { ++taps; });
        card.setSemanticLabel(u"Open"_qs);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QCOMPARE(card.accessibleName(), u"Open"_qs);
    }

    void textStylesAndColours()
    {
        QWidget light;
        light.setPalette(paletteFor(false));
        QWidget dark;
        dark.setPalette(paletteFor(true));
        // Weight and line height are optionals and are dereferenced only where the style is
        // expected to set them; bodyMedium must leave its weight unset. Colours are written with
        // alpha first, so 0x8A000000 is black at alpha 138 of 255.
        QCOMPARE(UIText::headingMedium(&light).size, 20.0);
        QCOMPARE(*UIText::headingMedium(&light).weight, 700);
        QCOMPARE(UIText::bodySmall(&light).colour, QColor::fromRgba(0x8A000000));
        QVERIFY(!UIText::bodyMedium(&light).weight.has_value());
        QCOMPARE(*UIText::bodyLarge(&dark).lineHeight, 1.5);
        QCOMPARE(UIColors::getTextPrimaryColor(&dark), QColor::fromRgba(0xFFFFFFFF));
        QCOMPARE(UIColors::getTextPrimaryColor(&light), QColor::fromRgba(0xDD000000));
        QCOMPARE(UIColors::getCardColor(&dark), QColor::fromRgba(0xFF2D2D2D));
        QCOMPARE(UIColors::getBorderColor(&light), QColor::fromRgba(0xFFE0E0E0));
    }

    void listPadding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bottom");
        // The limit belongs to the narrow side: 768 still gets the larger bottom padding and 769
        // does not. A width of 0, as before any layout, must not count as narrow.
        QTest::newRow("768 narrow") << 768 << 88;
        QTest::newRow("769 wide") << 769 << 20;
        QTest::newRow("no width") << 0 << 20;
    }
    void listPadding()
    {
        QFETCH(int, width);
        QFETCH(int, bottom);
        // The 24 returns on both sides, the 8 on top, and the 20 at the bottom for wide pages. On
        // a narrow page the bottom grows by 68, to 88.
        const QMargins m = frontstageListPaddingForWidth(width, 0, 24, 8, 20);
        QCOMPARE(m, QMargins(24, 8, 24, bottom));
    }

    void iconsAreCompiledIn()
    {
        for (const QString &name : {u"error_outline"_qs, u"storefront_outlined"_qs, u"add_rounded"_qs, u"dark_mode"_qs})
            QVERIFY2(kitIconExists(name), qPrintable(name));
        // An icon can be known by name and still render as nothing, so one is drawn in red and
        // searched for a pixel that is nearly opaque and strongly red. The limit of 200 passes
        // over soft edge pixels, and both loops stop at the first hit.
        const QImage image = kitIconPixmap(u"check_circle"_qs, Qt::red, 20).toImage();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) > 200;
        QVERIFY(painted);
    }

private:
    // Moves only through advance(), and is not reset between tests, so the time reached in one
    // carries into the next. Tests should count from the moment their toast appears and not from
    // zero.
    ManualKitClock m_clock;
};

// Supplies main() with the application object the widgets need. The class has Q_OBJECT inside a
// .cpp file, so the moc output is included below, after the full class definition it refers to.
QTEST_MAIN(TstUiToastPanels)
#include "tst_ui_toast_panels.moc"
