// Text and controls of the kit's themes read at the WCAG AA contrast (4.5:1 for text, 3:1 for icons and
// borders that carry meaning), in both themes; toasts read the same way whatever colour they are given; so do
// the pages' own pairs of ink and fill.
#include "features/admin/operations/knowledge_badge_colours.h"
#include "features/admin/orders/dispute_evidence_colours.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;

namespace {

// One check: the foreground must reach the minimum ratio against the background. The name is there
// only for the failure report.
struct ColourPair {
    QString name;
    QColor foreground;
    QColor background;
    qreal minimum;
};

// Crosses the text styles with six surfaces, then adds the pairs that have one fixed ground. With
// twelve styles the cross alone gives 12 x 6 = 72 pairs. Nothing is measured here; themePairsRead
// computes the ratios.
QList<ColourPair> themePairs(const AppThemeData &t)
{
    QList<ColourPair> pairs;
    const QList<std::pair<QString, QColor>> surfaces = {
        {u"scaffold"_qs, t.scaffoldBackground},        {u"card"_qs, t.cardColor},
        {u"app bar"_qs, t.appBarBackground},           {u"field"_qs, t.field.fill},
        {u"navigation"_qs, t.navigationBarBackground}, {u"surface"_qs, ThemeHelper::getSurfaceColor(t)},
    };
    // Looked up by the same index as t.textStyles, so the order has to match that array or a
    // failure is reported under another style's name. A thirteenth style needs a thirteenth name
    // here, as at() does not accept an index past the end.
    const QStringList styleNames = {u"headlineLarge"_qs, u"headlineMedium"_qs, u"headlineSmall"_qs, u"titleLarge"_qs,
                                    u"titleMedium"_qs,   u"titleSmall"_qs,     u"bodyLarge"_qs,     u"bodyMedium"_qs,
                                    u"bodySmall"_qs,     u"labelLarge"_qs,     u"labelMedium"_qs,   u"labelSmall"_qs};
    for (std::size_t i = 0; i < kTextStyleCount; ++i) {
        for (const auto &[surfaceName, surface] : surfaces)
            pairs.append({styleNames.at(int(i)) + u" on "_qs + surfaceName, t.textStyles[i].colour, surface, 4.5});
    }
    pairs.append({u"app bar title"_qs, t.appBarForeground, t.appBarBackground, 4.5});
    // The background is dereferenced untested, so each theme has to set one for the filled button.
    // The chip's background further down may be absent, and its pairs are then left out.
    pairs.append({u"filled button"_qs, t.filledButton.foreground, *t.filledButton.background, 4.5});
    // These two buttons are judged against whatever surface they stand on rather than a fill of
    // their own, which adds 2 x 6 = 12 pairs.
    for (const auto &[surfaceName, surface] : surfaces) {
        pairs.append({u"outlined button on "_qs + surfaceName, t.outlinedButton.foreground, surface, 4.5});
        pairs.append({u"text button on "_qs + surfaceName, t.textButton.foreground, surface, 4.5});
    }
    pairs.append({u"selected navigation label"_qs, t.navigationLabelSelected.colour, t.navigationBarBackground, 4.5});
    pairs.append({u"navigation icon"_qs, t.navigationIcon, t.navigationBarBackground, 3.0});
    pairs.append({u"focused field border"_qs, t.field.focusedBorder, t.field.fill, 3.0});
    if (t.chipBackground) {
        // Counted from 0 in styleNames, these are bodyMedium, bodySmall, labelMedium and
        // labelSmall. Inserting a style earlier in the list would shift them.
        for (std::size_t i : {std::size_t(7), std::size_t(8), std::size_t(10), std::size_t(11)})
            pairs.append({styleNames.at(int(i)) + u" on chip"_qs, t.textStyles[i].colour, *t.chipBackground, 4.5});
    }
    const AppColorScheme &s = t.colorScheme;
    pairs.append({u"onPrimary"_qs, s.onPrimary, s.primary, 4.5});
    pairs.append({u"onPrimaryContainer"_qs, s.onPrimaryContainer, s.primaryContainer, 4.5});
    pairs.append({u"onSecondary"_qs, s.onSecondary, s.secondary, 4.5});
    pairs.append({u"onSecondaryContainer"_qs, s.onSecondaryContainer, s.secondaryContainer, 4.5});
    pairs.append({u"onError"_qs, s.onError, s.error, 4.5});
    pairs.append({u"onErrorContainer"_qs, s.onErrorContainer, s.errorContainer, 4.5});
    pairs.append({u"onSurface"_qs, s.onSurface, s.surface, 4.5});
    pairs.append({u"onSurfaceVariant"_qs, s.onSurfaceVariant, s.surface, 4.5});
    pairs.append({u"onInverseSurface"_qs, s.onInverseSurface, s.inverseSurface, 4.5});
    return pairs;
}

// Lets a test put a theme on one widget through its palette, without switching the application's
// theme.
QPalette kitContrastPaletteFor(bool dark)
{
    return (dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette();
}

} // namespace

class TstKitContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before each data row, so a toast's time passes only when a test advances
    // m_clock.
    void init() { AppToast::setClock(&m_clock); }
    // Takes the pointer back after each row, so AppToast does not keep the address of a clock that
    // dies with the test object.
    void cleanup() { AppToast::setClock(nullptr); }

    void ratioFollowsTheDefinition_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The largest ratio there is: relative luminance 1 against 0 gives (1 + 0.05) / (0 + 0.05)
        // = 21.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x40, 0x5F, 0x90) << QColor(0x40, 0x5F, 0x90) << 1.0;
        // The grey's relative luminance is about 0.181, so white on it gives 1.05 / 0.231 = 4.54,
        // just above the 4.5 that text needs.
        QTest::newRow("AA grey") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        // The lighter colour must be the numerator whichever argument it is; dividing in argument
        // order would give about 0.22 for one of these two rows.
        QTest::newRow("order free") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
    }
    void ratioFollowsTheDefinition()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
    }

    void themePairsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void themePairsRead()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Failures are gathered rather than verified one at a time, so a single run lists each
        // pair that falls short in this theme.
        QStringList failing;
        for (const ColourPair &pair : themePairs(theme)) {
            // A translucent background is judged by the colour it shows over the page. The
            // foreground is passed on unblended, unlike in pagePairsRead.
            const qreal ratio = contrastRatio(pair.foreground, blendOver(theme.scaffoldBackground, pair.background));
            // A ratio equal to the minimum passes, so exactly 4.5 is enough for text.
            if (ratio < pair.minimum)
                failing << u"%1: %2 on %3 = %4"_qs.arg(pair.name, pair.foreground.name(), pair.background.name())
                               .arg(ratio, 0, 'f', 2);
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join(u"\n"_qs)));
    }

    // Pairs a page sets itself rather than taking from the theme's text styles.
    void pagePairsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("pair");
        for (const bool dark : {false, true}) {
            const QString theme = dark ? u"dark"_qs : u"light"_qs;
            // These names also select the colours: pagePairsRead tests for the prefix "dispute"
            // and gives any other name the badge's pair, so a third name needs a branch of its own
            // there.
            for (const QString &pair : {u"dispute evidence without photos"_qs, u"pending questions badge"_qs})
                QTest::newRow(qPrintable(pair + u", "_qs + theme)) << dark << pair;
        }
    }
    void pagePairsRead()
    {
        QFETCH(bool, dark);
        QFETCH(QString, pair);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        const std::pair<QColor, QColor> colours =
            pair.startsWith(u"dispute"_qs) ? porlu::features::admin::disputeNoPhotoColours(theme.colorScheme)
                                           : porlu::features::admin::knowledgePendingBadgeColours(theme.colorScheme);
        // The order matters: the fill is laid over the page first, then the ink over that result,
        // since a translucent ink shows the fill through it and not the bare page.
        const QColor fill = blendOver(theme.scaffoldBackground, colours.second);
        const qreal ratio = contrastRatio(blendOver(fill, colours.first), fill);
        QVERIFY2(
            ratio >= 4.5,
            qPrintable(u"%1 on %2 = %3"_qs.arg(colours.first.name(), colours.second.name()).arg(ratio, 0, 'f', 2)));
    }

    void kitColoursRead_data() { themePairsRead_data(); }
    void kitColoursRead()
    {
        QFETCH(bool, dark);
        QWidget widget;
        widget.setPalette(kitContrastPaletteFor(dark));
        const QColor background = UIColors::getBackgroundColor(&widget);
        const QColor card = UIColors::getCardColor(&widget);
        // Both text colours have to read on both surfaces, each blended over the surface it is
        // measured against.
        for (const QColor &surface : {background, card}) {
            QVERIFY(contrastRatio(blendOver(surface, UIColors::getTextPrimaryColor(&widget)), surface) >= 4.5);
            QVERIFY(contrastRatio(blendOver(surface, UIColors::getTextSecondaryColor(&widget)), surface) >= 4.5);
        }
    }

    // Every kind, in both themes, asked for by its name or through show with the caller's time: the text and
    // icon always read, and the look is the kind's.
    void toastTextReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("kind"); // a ToastKind
        QTest::addColumn<bool>("throughShow");
        for (bool dark : {false, true}) {
            const QString theme = dark ? u"dark "_qs : u"light "_qs;
            for (bool throughShow : {false, true}) {
                const QString path = throughShow ? u", through show"_qs : QString();
                // The numbers are cast back to ToastKind in the test, so they follow the enum's
                // order. If that order changed, the checks would run on another kind than the
                // row's name says. Two themes, two paths and four kinds make 16 rows.
                QTest::newRow(qPrintable(theme + u"success"_qs + path)) << dark << 0 << throughShow;
                QTest::newRow(qPrintable(theme + u"error"_qs + path)) << dark << 1 << throughShow;
                QTest::newRow(qPrintable(theme + u"warning"_qs + path)) << dark << 2 << throughShow;
                QTest::newRow(qPrintable(theme + u"info"_qs + path)) << dark << 3 << throughShow;
            }
        }
    }
    void toastTextReads()
    {
        QFETCH(bool, dark);
        QFETCH(int, kind);
        QFETCH(bool, throughShow);
        QWidget window;
        window.setPalette(kitContrastPaletteFor(dark));
        window.resize(600, 400);
        const QString message = u"Switched to light theme"_qs;
        const auto asked = ToastKind(kind);
        if (throughShow) {
            AppToast::show(&window, message, asked, 1234);
        } else {
            switch (asked) {
            case ToastKind::success: AppToast::success(&window, message); break;
            case ToastKind::error: AppToast::error(&window, message); break;
            case ToastKind::warning: AppToast::warning(&window, message); break;
            case ToastKind::info: AppToast::info(&window, message); break;
            }
        }
        AppToastWidget *toast = AppToast::current(&window);
        QVERIFY(toast);
        QCOMPARE(toast->kind(), asked);
        // Found by object name, so that name has to stay on the toast's message label.
        auto *label = toast->findChild<QLabel *>(u"appToastMessage"_qs);
        const QColor text = label->palette().color(QPalette::WindowText);
        // Ties the colour the label's palette holds to the one the toast reports, so the ratio
        // below is measured on the label's own ink.
        QCOMPARE(text, toast->textColor());
        QVERIFY2(contrastRatio(text, toast->background()) >= 4.5,
                 qPrintable(text.name() + u" on "_qs + toast->background().name()));
        // One look: every kind writes white whatever the theme, in the kind's colour.
        QCOMPARE(text, QColor(Qt::white));
        // toastLook is given only the kind, so light and dark rows expect the same background.
        QCOMPARE(toast->background(), toastLook(asked).background);
    }

    // A toast about a dialog stays clear of the dialog's buttons.
    void toastOverDialogLeavesButtonsFree()
    {
        QDialog dialog;
        dialog.resize(420, 260);
        auto *column = new QVBoxLayout(&dialog);
        column->addWidget(new QLabel(u"Report"_qs, &dialog));
        column->addStretch();
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        column->addWidget(buttons);
        dialog.show();
        // The layout has to have placed the buttons before the toast is raised and their area is
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Raised from the OK button but looked up on the dialog below, so the toast has to belong
        // to the whole window and not to the button that asked for it.
        AppToast::error(buttons->button(QDialogButtonBox::Ok),
                        u"Please choose a reason for the report before you send it, then press OK."_qs);
        AppToastWidget *toast = AppToast::current(&dialog);
        QVERIFY(toast);
        QVERIFY(toast->isVisible());
        // The box's own geometry is moved into the dialog's coordinates before it is compared with
        // the toast's.
        const QRect buttonArea(buttons->mapTo(&dialog, QPoint(0, 0)), buttons->size());
        QVERIFY2(!toast->geometry().intersects(buttonArea), qPrintable(u"toast %1,%2 %3x%4"_qs.arg(toast->y())
                                                                           .arg(toast->height())
                                                                           .arg(buttonArea.y())
                                                                           .arg(buttonArea.height())));
    }

    // A toast that waits for "Got it" belongs to the page that raised it: it leaves when that page goes, while a
    // timed toast keeps its time (a page that saves and closes still tells the user it saved).
    void persistentToastLeavesWithItsPage()
    {
        QWidget window;
        window.resize(600, 400);
        auto *page = new QWidget(&window);
        auto *next = new QWidget(&window);
        window.show();
        AppToast::warning(page, u"Read these points"_qs, AppToast::dismissAction(page, u"Got it"_qs));
        // A QPointer turns null when its widget is deleted. The later checks therefore accept
        // either a deleted toast or one still on its way out.
        QPointer<AppToastWidget> toast = AppToast::current(&window);
        QVERIFY(toast && toast->isPersistent());
        // Fifteen seconds on the manual clock must not dismiss it; the toast is still up when the
        // page is hidden.
        m_clock.advance(15000);
        QVERIFY(toast && !toast->isLeaving());
        page->hide();
        next->show();
        QVERIFY(!toast || toast->isLeaving());
        // A toast that is leaving no longer counts as the window's current one.
        QVERIFY(!AppToast::current(&window));

        auto *other = new QWidget(&window);
        // A child made after its parent was shown stays hidden until it is shown itself.
        other->show();
        AppToast::success(other, u"Saved"_qs);
        QPointer<AppToastWidget> timed = AppToast::current(&window);
        // Deleting is harsher than hiding: the timed toast must survive the destruction of the
        // widget it was raised from.
        delete other;
        QVERIFY(timed && !timed->isLeaving());
        // The clock has not moved since this toast was raised, so this one step covers its whole
        // time.
        m_clock.advance(AppToast::kShortMs);
        QVERIFY(!timed || timed->isLeaving());

        auto *gone = new QWidget(&window);
        gone->show();
        AppToast::info(gone, u"Read me"_qs, AppToast::dismissAction(gone, u"Got it"_qs));
        QPointer<AppToastWidget> waiting = AppToast::current(&window);
        QVERIFY(waiting);
        // The same rule as for the hidden page, now with the page destroyed: a waiting toast must
        // not outlive the widget its dismiss action was made for.
        delete gone;
        QVERIFY(!waiting || waiting->isLeaving());
    }

private:
    // Shared by the whole run, and init only hands over its address, so tests should count on the
    // steps they advance and not on an absolute time.
    ManualKitClock m_clock;
};

QTEST_MAIN(TstKitContrast)
#include "tst_kit_contrast.moc"
