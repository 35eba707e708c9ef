/*
 * Checks the theme values, the painted style, the colour helpers and the dialog and button with
 * which the user picks a theme. The value tests read AppThemeData directly, while the painting
 * tests apply a theme, show real widgets and look at single pixels of a grabbed image. The dialog
 * and button tests share one path: flags go into an in-memory store, the widget reads them through
 * UserPreferences, a simulated click changes the choice, and the store, the signals or the icon
 * show the result. Data tables feed most tests, with a "_data" slot filling the rows that the slot
 * of the same name fetches. Much of the dialog's work ends only after the event loop has run, so
 * outcomes are waited for with QTRY checks before the rest is compared.
 */
#include "core/async/detached_task.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

using namespace porlu::core;
using porlu::l10n::AppLocalizations;
using StringMap = QHash<QString, QString>;
using WriteOutcome = MemoryKeyValueStore::WriteOutcome;

// The text style table has a column of this type, which QtTest stores in a QVariant. The macro has
// to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(TextStyle)
#include "test_metatypes.h"

namespace {

// The preference facade over in-memory stores holding the given entries.
struct Preferences {
    // The in-memory store starts with these entries, and the later write log shows only what a
    // test's own actions wrote.
    explicit Preferences(const StringMap &values = {})
        : store(values)
        , prefs(store, secure, std::nullopt, std::nullopt)
    {}
    // Members are built in the order declared, so both stores must stay above prefs, which is
    // constructed from them and destroyed before them. Tests reach into store directly to make
    // writes fail and to read what prefs wrote.
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs;
};

// Builds the stored form of the two theme flags. An empty optional leaves its key out, which is
// not the same as storing false: flags(nullopt, nullopt) is the empty map of a fresh installation,
// while flags(false, false) stores two "false" texts and means the light theme.
StringMap flags(std::optional<bool> followSystem, std::optional<bool> darkMode)
{
    StringMap values;
    if (followSystem)
        values.insert(u"system_theme"_qs, *followSystem ? u"true"_qs : u"false"_qs);
    if (darkMode)
        values.insert(u"dark_mode"_qs, *darkMode ? u"true"_qs : u"false"_qs);
    return values;
}

// Finds a row of the dialog by object name, the prefix plus the option's key, so the names the
// dialog gives its buttons are part of what these tests rely on. The result is null when no such
// row exists.
QRadioButton *radio(QWidget *dialog, const QString &key)
{
    return dialog->findChild<QRadioButton *>(u"themeOption_"_qs + key);
}

// DemiBold is weight 600, so a semi-bold label counts as bold and a medium one of 500 does not.
bool isBold(const QRadioButton *button)
{
    return button->font().weight() >= QFont::DemiBold;
}

// The colour of one pixel of the widget as painted.
QRgb pixelAt(QWidget *widget, QPoint point)
{
    // Grabbing renders the widget afresh, children included, without reading the screen. The point
    // counts pixels of the image, which match widget coordinates at a device pixel ratio of 1.
    return widget->grab().toImage().pixel(point);
}

} // namespace

// QtTest calls the private slots by name in the order declared here. A test with a table runs once
// per row, and the locale and the applied theme outlive a single test, so a test that depends on a
// theme sets it itself.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void themeColours_data();
    void themeColours();
    void themeSizes();
    void textStyles_data();
    void textStyles();
    void paletteFollowsTheTheme();
    void kitStylePaintsButtonVariants_data();
    void kitStylePaintsButtonVariants();
    void kitStylePaintsFieldErrorBorder();
    void anEmptyRadioCircleStandsOut_data();
    void anEmptyRadioCircleStandsOut();

    void isSmallScreen_data();
    void isSmallScreen();
    void surfaceAndBackgroundColours_data();
    void surfaceAndBackgroundColours();
    void darkModeFromWidgetPalette();

    void themeOptionsInOrder();
    void flagsForKey_data();
    void flagsForKey();

    void dialogMarksCurrentChoice_data();
    void dialogMarksCurrentChoice();
    void dialogRowsShowCatalogueTitlesAndKeys();
    void choosingStoresFlagsAndCloses_data();
    void choosingStoresFlagsAndCloses();
    void clickingTheSubtitleChoosesTheRow();
    void cancelLeavesFlags();
    void refusedSystemWriteStillCloses();
    void failedWriteKeepsDialogOpen();

    void buttonIconFollowsStoredFlags_data();
    void buttonIconFollowsStoredFlags();
    void buttonOpensDialog();
    void buttonIconFollowsTheChoice_data();
    void buttonIconFollowsTheChoice();
};

void TestTheme::initTestCase()
{
    // The scope is a single shared instance, so setting the language once before the first test
    // holds for the whole run and keeps texts independent of the machine's own locale.
    porlu::l10n::LocalizationsScope::instance().setLocale(u"en");
}

void TestTheme::cleanup()
{
    // Runs after each test and each data row, also when a check failed and returned early. The
    // handler set in failedWriteKeepsDialogOpen refers to a local list of that test, so it must
    // not stay installed once the test has returned.
    setUncaughtErrorHandler({});
}

// ---- theme values --------------------------------------------------------------------------------

void TestTheme::themeColours_data()
{
    // The element is a key into the map in themeColours; a new row needs an entry of the same
    // spelling there.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("dark");

    QTest::newRow("page background") << u"scaffoldBackground"_qs << QRgb(0xFFF8F9FA) << QRgb(0xFF0A0A0A);
    QTest::newRow("app bar background") << u"appBarBackground"_qs << QRgb(0xFFFFFFFF) << QRgb(0xFF141414);
    QTest::newRow("app bar foreground") << u"appBarForeground"_qs << QRgb(0xFF1A1A1A) << QRgb(0xFFF0F0F0);
    QTest::newRow("app bar icons") << u"appBarIcon"_qs << QRgb(0xFF1A1A1A) << QRgb(0xFFF0F0F0);
    QTest::newRow("app bar title") << u"appBarTitle"_qs << QRgb(0xFF1A1A1A) << QRgb(0xFFF0F0F0);
    // The last argument of qRgba is the alpha from 0 to 255, so the shadow is black at about 8 %
    // in the light theme (20 / 255) and about 24 % in the dark one (60 / 255). The plain 0xFF...
    // values of the other rows are fully opaque.
    QTest::newRow("app bar shadow") << u"appBarShadow"_qs << qRgba(0, 0, 0, 20) << qRgba(0, 0, 0, 60);
    QTest::newRow("app bar tint") << u"appBarSurfaceTint"_qs << qRgba(0, 0, 0, 0) << qRgba(0, 0, 0, 0);
    QTest::newRow("card colour") << u"cardColor"_qs << QRgb(0xFFFFFFFF) << QRgb(0xFF1E1E1E);
    QTest::newRow("card border") << u"cardBorder"_qs << QRgb(0xFFEEEEEE) << QRgb(0xFF2E2E2E);
    // The dark theme's filled blue carries white text at 4.5:1 (the lighter 0xFF1E88E5 read at 3.7:1).
    QTest::newRow("filled background") << u"filledBackground"_qs << QRgb(0xFF1565C0) << QRgb(0xFF1976D2);
    QTest::newRow("filled text") << u"filledForeground"_qs << QRgb(0xFFFFFFFF) << QRgb(0xFFFFFFFF);
    QTest::newRow("outlined text") << u"outlinedForeground"_qs << QRgb(0xFF1565C0) << QRgb(0xFF64B5F6);
    // Half transparent in the light theme (128 / 255) but an opaque colour of its own in the dark
    // one. The comparison includes alpha, so the two forms are not interchangeable.
    QTest::newRow("outlined border") << u"outlinedBorder"_qs << qRgba(0x15, 0x65, 0xC0, 128) << QRgb(0xFF3D5A80);
    QTest::newRow("text button") << u"textForeground"_qs << QRgb(0xFF1565C0) << QRgb(0xFF64B5F6);
    QTest::newRow("field fill") << u"fieldFill"_qs << QRgb(0xFFF8F9FA) << QRgb(0xFF1E1E1E);
    QTest::newRow("field border") << u"fieldBorder"_qs << QRgb(0xFFE5E7EB) << QRgb(0xFF333333);
    QTest::newRow("field focused") << u"fieldFocused"_qs << QRgb(0xFF1565C0) << QRgb(0xFF64B5F6);
    QTest::newRow("field error") << u"fieldError"_qs << QRgb(0xFFB00020) << QRgb(0xFFEF9A9A);
    QTest::newRow("divider") << u"divider"_qs << QRgb(0xFFF0F0F0) << QRgb(0xFF2A2A2A);
    QTest::newRow("navigation bar") << u"navigationBar"_qs << QRgb(0xFFFFFFFF) << QRgb(0xFF141414);
    QTest::newRow("navigation indicator")
        << u"navigationIndicator"_qs << qRgba(0x15, 0x65, 0xC0, 30) << qRgba(0x1E, 0x88, 0xE5, 40);
    QTest::newRow("navigation label selected") << u"navigationLabelSelected"_qs << QRgb(0xFF1565C0) << QRgb(0xFF64B5F6);
    QTest::newRow("navigation icon selected") << u"navigationIconSelected"_qs << QRgb(0xFF1565C0) << QRgb(0xFF64B5F6);
    QTest::newRow("navigation icon") << u"navigationIcon"_qs << QRgb(0xFF6B7280) << QRgb(0xFF8A8A8A);
}

void TestTheme::themeColours()
{
    QFETCH(QString, element);
    QFETCH(QRgb, light);
    QFETCH(QRgb, dark);

    // Turns the row's element name into the matching member of a theme, so one table can cover
    // plain colours, button styles, field borders and text styles alike.
    const auto pick = [&element](const AppThemeData &t) -> QColor {
        const QHash<QString, QColor> colours = {
            {u"scaffoldBackground"_qs, t.scaffoldBackground},
            {u"appBarBackground"_qs, t.appBarBackground},
            {u"appBarForeground"_qs, t.appBarForeground},
            {u"appBarIcon"_qs, t.appBarIcon},
            {u"appBarTitle"_qs, t.appBarTitle.colour},
            {u"appBarShadow"_qs, t.appBarShadow},
            {u"appBarSurfaceTint"_qs, t.appBarSurfaceTint},
            {u"cardColor"_qs, t.cardColor},
            {u"cardBorder"_qs, t.cardBorder},
            {u"filledBackground"_qs, t.filledButton.background.value_or(QColor())},
            {u"filledForeground"_qs, t.filledButton.foreground},
            {u"outlinedForeground"_qs, t.outlinedButton.foreground},
            {u"outlinedBorder"_qs, t.outlinedButton.border.value_or(QColor())},
            {u"textForeground"_qs, t.textButton.foreground},
            {u"fieldFill"_qs, t.field.fill},
            {u"fieldBorder"_qs, t.field.border},
            {u"fieldFocused"_qs, t.field.focusedBorder},
            {u"fieldError"_qs, t.field.errorBorder},
            {u"divider"_qs, t.dividerColor},
            {u"navigationBar"_qs, t.navigationBarBackground},
            {u"navigationIndicator"_qs, t.navigationIndicator},
            {u"navigationLabelSelected"_qs, t.navigationLabelSelected.colour},
            {u"navigationIconSelected"_qs, t.navigationIconSelected},
            {u"navigationIcon"_qs, t.navigationIcon},
        };
        // A name missing from the map, like an unset optional above, gives an invalid QColor,
        // whose rgba() is opaque black. No row expects 0xFF000000, so a misspelt element fails
        // instead of passing unseen.
        return colours.value(element);
    };
    QCOMPARE(pick(AppTheme::lightTheme()).rgba(), light);
    QCOMPARE(pick(AppTheme::darkTheme()).rgba(), dark);
}

void TestTheme::themeSizes()
{
    // What stands inside the loop is shared by both themes. A value that comes to differ between
    // them belongs below the loop, with the shadow and the chip background.
    for (const AppThemeData &t : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        QCOMPARE(t.seedColor.rgba(), QRgb(0xFF1565C0));
        QCOMPARE(t.appBarElevation, 0.0);
        QCOMPARE(t.appBarScrolledUnderElevation, 1.0);
        QCOMPARE(t.cardElevation, 0.0);
        QCOMPARE(t.cardRadius, 12.0);
        QCOMPARE(t.cardBorderWidth, 1.0);
        QVERIFY(t.cardClipAntiAlias);
        QCOMPARE(t.filledButton.radius, 12.0);
        QCOMPARE(t.filledButton.labelWeight, 600);
        // QCOMPARE takes two values of one type, so the expected number is wrapped in an optional
        // too. This also tells an unset spacing from a spacing of zero.
        QCOMPARE(t.filledButton.letterSpacing, std::optional<qreal>(0.3));
        QCOMPARE(t.outlinedButton.radius, 12.0);
        QCOMPARE(t.outlinedButton.borderWidth, 1.0);
        QCOMPARE(t.textButton.radius, 8.0);
        QVERIFY(!t.textButton.border);
        QCOMPARE(t.field.paddingHorizontal, 16);
        QCOMPARE(t.field.paddingVertical, 14);
        QCOMPARE(t.field.focusedBorderWidth, 2.0);
        QCOMPARE(t.field.errorBorderWidth, 1.0);
        QVERIFY(!t.field.dense);
        QCOMPARE(t.chipRadius, 20.0);
        QVERIFY(!t.chipBorder);
        QCOMPARE(t.dividerThickness, 1.0);
        QCOMPARE(t.listTilePaddingHorizontal, 16);
        QCOMPARE(t.listTilePaddingVertical, 4);
        QCOMPARE(t.navigationLabel.size, 12.0);
        QCOMPARE(t.navigationLabel.weight, std::optional<int>(400));
        QCOMPARE(t.navigationLabelSelected.weight, std::optional<int>(600));
        QCOMPARE(t.appBarTitle.size, 18.0);
        QCOMPARE(t.appBarTitle.letterSpacing, std::optional<qreal>(-0.2));
    }
    QCOMPARE(AppTheme::lightTheme().brightness, ThemeBrightness::light);
    QCOMPARE(AppTheme::darkTheme().brightness, ThemeBrightness::dark);
    // The card shadow exists in the light theme only and the chip background in the dark theme
    // only; the empty optional on the other side is part of the expected look.
    QVERIFY(AppTheme::lightTheme().cardShadow.has_value());
    QVERIFY(!AppTheme::darkTheme().cardShadow.has_value());
    QVERIFY(!AppTheme::lightTheme().chipBackground.has_value());
    QCOMPARE(AppTheme::darkTheme().chipBackground->rgba(), QRgb(0xFF2A2A2A));
}

void TestTheme::textStyles_data()
{
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");          // 0: default
    QTest::addColumn<qreal>("letterSpacing"); // NaN: default
    QTest::addColumn<qreal>("lineHeight");    // NaN: default
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("dark");

    // NaN marks "not set" because any real number, zero and negatives included, could be a
    // spacing. It compares unequal even to itself, so the test must ask with qIsNaN and not with
    // ==.
    const qreal d = qQNaN();
    QTest::newRow("headline large") << TextStyle::headlineLarge << 32.0 << 700 << -1.0 << 1.1 << QRgb(0xFF1A1A1A)
                                    << QRgb(0xFFF0F0F0);
    QTest::newRow("headline medium") << TextStyle::headlineMedium << 24.0 << 700 << -0.5 << 1.2 << QRgb(0xFF1A1A1A)
                                     << QRgb(0xFFF0F0F0);
    QTest::newRow("headline small") << TextStyle::headlineSmall << 20.0 << 600 << -0.3 << 1.2 << QRgb(0xFF1A1A1A)
                                    << QRgb(0xFFF0F0F0);
    QTest::newRow("title large") << TextStyle::titleLarge << 18.0 << 600 << -0.2 << d << QRgb(0xFF1A1A1A)
                                 << QRgb(0xFFF0F0F0);
    QTest::newRow("title medium") << TextStyle::titleMedium << 16.0 << 500 << d << d << QRgb(0xFF1A1A1A)
                                  << QRgb(0xFFF0F0F0);
    QTest::newRow("title small") << TextStyle::titleSmall << 14.0 << 500 << d << d << QRgb(0xFF374151)
                                 << QRgb(0xFFD0D0D0);
    QTest::newRow("body large") << TextStyle::bodyLarge << 16.0 << 0 << d << 1.5 << QRgb(0xFF1A1A1A)
                                << QRgb(0xFFF0F0F0);
    QTest::newRow("body medium") << TextStyle::bodyMedium << 14.0 << 0 << d << 1.5 << QRgb(0xFF374151)
                                 << QRgb(0xFFD0D0D0);
    QTest::newRow("body small") << TextStyle::bodySmall << 12.0 << 0 << d << 1.4 << QRgb(0xFF6B7280)
                                << QRgb(0xFF9CA3AF);
    QTest::newRow("label large") << TextStyle::labelLarge << 14.0 << 600 << 0.2 << d << QRgb(0xFF374151)
                                 << QRgb(0xFFD0D0D0);
    QTest::newRow("label medium") << TextStyle::labelMedium << 12.0 << 500 << 0.3 << d << QRgb(0xFF6B7280)
                                  << QRgb(0xFF9CA3AF);
    // The faint tone reads at 4.5:1 on every surface of its theme, as small text must.
    QTest::newRow("label small") << TextStyle::labelSmall << 11.0 << 400 << 0.4 << d << QRgb(0xFF6B7280)
                                 << QRgb(0xFF8B929F);
}

// Checks a style twice: first as numbers in the specification of both themes, then as the QFont
// made from it.
void TestTheme::textStyles()
{
    QFETCH(TextStyle, style);
    QFETCH(qreal, size);
    QFETCH(int, weight);
    QFETCH(qreal, letterSpacing);
    QFETCH(qreal, lineHeight);
    QFETCH(QRgb, light);
    QFETCH(QRgb, dark);

    // Maps the table's NaN to an empty optional, the form in which the specification leaves a
    // value to the default.
    const auto optional = [](qreal value) { return qIsNaN(value) ? std::nullopt : std::optional<qreal>(value); };
    for (const bool isDark : {false, true}) {
        const TextStyleSpec look = (isDark ? AppTheme::darkTheme() : AppTheme::lightTheme()).textStyle(style);
        QCOMPARE(look.size, size);
        QCOMPARE(look.weight, weight == 0 ? std::nullopt : std::optional<int>(weight));
        QCOMPARE(look.letterSpacing, optional(letterSpacing));
        QCOMPARE(look.lineHeight, optional(lineHeight));
        QCOMPARE(look.colour.rgba(), isDark ? dark : light);
    }
    // The realised font carries size, weight and spacing; no family is set.
    const TextStyleSpec look = AppTheme::lightTheme().textStyle(style);
    // A default-constructed font is the application's own. It serves as the base, so the family
    // check below proves that the style passes the base family through unchanged.
    const QFont base;
    // Size and weight come back exactly, but spacing may not: 0.3 is 19.2 steps of 1/64 and is
    // kept as 19/64 = 0.296875, hence the margin of one step below. A spacing of -0.5 is 32 whole
    // steps and loses nothing.
    const QFont font = look.font(base);
    QCOMPARE(font.pixelSize(), qRound(size));
    QCOMPARE(font.family(), base.family());
    // In Qt 6 the weights of QFont run from 1 to 1000, so a table value such as 600 compares
    // directly. Rows with weight 0 leave the font's weight unchecked.
    if (weight != 0)
        QCOMPARE(static_cast<int>(font.weight()), weight);
    // Qt keeps the spacing in 1/64 pixel steps.
    if (!qIsNaN(letterSpacing))
        QVERIFY2(qAbs(font.letterSpacing() - letterSpacing) <= 1.0 / 64,
                 qPrintable(QString::number(font.letterSpacing())));
}

// Ties the palette roles to the colours of the themeColours table: Window is the page background,
// Base the field fill, and the dark Highlight the filled button's blue.
void TestTheme::paletteFollowsTheTheme()
{
    const QPalette light = AppTheme::lightTheme().palette();
    const QPalette dark = AppTheme::darkTheme().palette();
    QCOMPARE(light.color(QPalette::Window).rgba(), QRgb(0xFFF8F9FA));
    QCOMPARE(dark.color(QPalette::Window).rgba(), QRgb(0xFF0A0A0A));
    // In the light theme Window and Base are the same colour, so only the dark pair (0xFF0A0A0A
    // and 0xFF1E1E1E) would show the two roles being swapped.
    QCOMPARE(light.color(QPalette::Base).rgba(), QRgb(0xFFF8F9FA));
    QCOMPARE(dark.color(QPalette::Base).rgba(), QRgb(0xFF1E1E1E));
    QCOMPARE(light.color(QPalette::Text).rgba(), QRgb(0xFF1A1A1A));
    QCOMPARE(dark.color(QPalette::Text).rgba(), QRgb(0xFFF0F0F0));
    QCOMPARE(dark.color(QPalette::Highlight).rgba(), QRgb(0xFF1976D2));
}

void TestTheme::kitStylePaintsButtonVariants_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QRgb>("fill");   // inside, away from the label
    QTest::addColumn<QRgb>("border"); // the top edge; 0: no border of its own

    QTest::newRow("light filled") << false << u"filled"_qs << QRgb(0xFF1565C0) << QRgb(0xFF1565C0);
    QTest::newRow("dark filled") << true << u"filled"_qs << QRgb(0xFF1976D2) << QRgb(0xFF1976D2);
    // An outlined button has no fill of its own: the expected inside is the dark page background
    // showing through. The light text button in the next row lets the page through at its edge as
    // well.
    QTest::newRow("dark outlined") << true << u"outlined"_qs << QRgb(0xFF0A0A0A) << QRgb(0xFF3D5A80);
    QTest::newRow("light text") << false << u"text"_qs << QRgb(0xFFF8F9FA) << QRgb(0xFFF8F9FA);
}

// Paints one button on a page and compares two pixels, one inside and one on the top edge.
void TestTheme::kitStylePaintsButtonVariants()
{
    QFETCH(bool, dark);
    QFETCH(QString, variant);
    QFETCH(QRgb, fill);
    QFETCH(QRgb, border);

    const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    QWidget page;
    page.setProperty("class", u"page"_qs);
    // The theme is set for the application and not for the page, so it also covers the widgets
    // created below and stays in force after this test.
    porlu::core::applyAppTheme(theme);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(u"OK"_qs, &page);
    button->setProperty("variant", variant);
    // The button takes the top 48 of the page's 64 pixels, which leaves a strip of 16 below it
    // where the pointer can rest. The pixel positions used further down depend on these sizes.
    button->setFixedSize(160, 48);
    layout->addWidget(button);
    layout->addStretch();
    page.resize(160, 64);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The resting look: the pointer below the button.
    QTest::mouseMove(&page, QPoint(80, 10));
    // The first move puts the pointer on the button, so this one, into the strip below, makes it
    // leave. Without that, a pointer that happened to lie there could leave the button in its
    // hover look, with other colours.
    QTest::mouseMove(&page, QPoint(80, 58));
    QTRY_VERIFY(!button->underMouse());

    // The page is grabbed and not the button alone, so that the page's background shows where a
    // variant paints nothing.
    const QImage image = page.grab().toImage();
    // Row 6 is below the top border and above the centred label, so it holds only the fill. The
    // rgb() calls drop the alpha and compare the colour channels alone.
    QCOMPARE(QColor(image.pixel(80, 6)).rgb(), QColor(fill).rgb());
    QCOMPARE(QColor(image.pixel(80, 0)).rgb(), QColor(border).rgb());
}

// Compares the borders of three fields in one window: focused, resting and failing. Pixels are
// taken at half the width, away from the rounded corners.
void TestTheme::kitStylePaintsFieldErrorBorder()
{
    porlu::core::applyAppTheme(AppTheme::lightTheme());
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *focused = new QLineEdit(&page);
    auto *normal = new QLineEdit(&page);
    auto *failing = new QLineEdit(&page);
    // The two other fields refuse focus, so showing the window cannot give either of them the
    // focused border.
    normal->setFocusPolicy(Qt::NoFocus);
    failing->setFocusPolicy(Qt::NoFocus);
    failing->setProperty("error", true);
    layout->addWidget(focused);
    layout->addWidget(normal);
    layout->addWidget(failing);
    page.show();
    // A widget has keyboard focus only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());

    // Rows 0 and 1 together show the border's thickness: both are blue for the focused field,
    // whose border is 2 pixels, while the resting field has its grey in row 0 and already its fill
    // in row 1.
    QCOMPARE(pixelAt(focused, QPoint(focused->width() / 2, 0)), QRgb(0xFF1565C0));
    QCOMPARE(pixelAt(focused, QPoint(focused->width() / 2, 1)), QRgb(0xFF1565C0));
    QCOMPARE(pixelAt(normal, QPoint(normal->width() / 2, 0)), QRgb(0xFFE5E7EB));
    QCOMPARE(pixelAt(normal, QPoint(normal->width() / 2, 1)), QRgb(0xFFF8F9FA));
    QCOMPARE(pixelAt(failing, QPoint(failing->width() / 2, 0)), QRgb(0xFFB00020));
    QCOMPARE(pixelAt(normal, QPoint(normal->width() / 2, normal->height() / 2 - 6)), QRgb(0xFFF8F9FA));
}

void TestTheme::anEmptyRadioCircleStandsOut_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The circle of a radio button not chosen stands out from the dialog it is on, in either theme.
void TestTheme::anEmptyRadioCircleStandsOut()
{
    QFETCH(bool, dark);
    const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    porlu::core::applyAppTheme(theme);
    QDialog page;
    auto *layout = new QVBoxLayout(&page);
    auto *empty = new QRadioButton(u"Empty"_qs, &page);
    auto *chosen = new QRadioButton(u"Chosen"_qs, &page);
    chosen->setChecked(true);
    layout->addWidget(empty);
    layout->addWidget(chosen);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The distance is measured from the theme's card colour, which the dialog is expected to have
    // behind its rows, and not from a pixel painted next to the circle.
    const QColor behind = theme.cardColor;
    // Gives the largest distance from the background found in the circle's area, as the sum of the
    // differences in red, green and blue. One clear pixel is enough, so a thin ring counts as much
    // as a filled disc.
    const auto mostApart = [&behind](QRadioButton *radio) {
        QStyleOptionButton option;
        option.initFrom(radio);
        // The style itself says where it draws the circle, so the label's text stays out of the
        // search and no position is fixed here.
        const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        const QImage image = radio->grab().toImage();
        int most = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                most = std::max(most, std::abs(pixel.red() - behind.red()) + std::abs(pixel.green() - behind.green())
                                          + std::abs(pixel.blue() - behind.blue()));
            }
        }
        return most;
    };
    // 150 is an average of 50 per channel. On the light theme's white card a ring of 0xCCCCCC
    // would reach 3 x 51 = 153 and pass, while the faint 0xEEEEEE would reach only 3 x 17 = 51.
    QVERIFY2(mostApart(empty) >= 150, qPrintable(QString::number(mostApart(empty))));
    QVERIFY(mostApart(chosen) >= 150);
    // The chosen one has its dot: its middle is the primary colour.
    QStyleOptionButton option;
    option.initFrom(chosen);
    const QRect indicator = chosen->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, chosen);
    const QColor middle = chosen->grab().toImage().pixelColor(indicator.center());
    // The middle may differ from the primary colour by less than 40 in total, which leaves room
    // for blending at the dot's edges but not for an empty circle.
    const QColor primary = theme.colorScheme.primary;
    QVERIFY2(std::abs(middle.red() - primary.red()) + std::abs(middle.green() - primary.green())
                     + std::abs(middle.blue() - primary.blue())
                 < 40,
             qPrintable(middle.name()));
}

// ---- helper --------------------------------------------------------------------------------------

void TestTheme::isSmallScreen_data()
{
    // The limit itself is not small: 360 gives false and 359.9 gives true, so the helper must
    // compare fractions before any rounding.
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("small");
    QTest::newRow("360 is not small") << 360.0 << false;
    QTest::newRow("359.9 is small") << 359.9 << true;
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("wide") << 1280.0 << false;
}

void TestTheme::isSmallScreen()
{
    QFETCH(qreal, width);
    QFETCH(bool, small);
    QCOMPARE(ThemeHelper::isSmallScreen(width), small);
    // A window's width is a whole number, so 359.9 cannot be given to it and zero is left out. The
    // widget overload is therefore checked at 360 and 1280 only.
    if (width == qFloor(width) && width > 0) {
        QWidget window;
        window.resize(static_cast<int>(width), 200);
        QCOMPARE(ThemeHelper::isSmallScreen(&window), small);
    }
}

// The dark numbers are worked out with fractions dropped. Surface red is 0x11 = 17, plus 5 % of
// the 238 left to 255, giving 28.9 and so 28 = 0x1C. Background blue is 10 % of 0x18 = 24, giving
// 2.4 and so 2. Rounding instead would make the surface red 0x1D and fail.
void TestTheme::surfaceAndBackgroundColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QRgb>("surface");
    QTest::addColumn<QRgb>("background");

    // Dark surface 0xFF111318: 5 % toward white per channel; the background is black 10 % toward it,
    // not the page background 0xFF0A0A0A.
    QTest::newRow("dark") << true << QRgb(0xFF1C1E23) << QRgb(0xFF010102);
    QTest::newRow("light") << false << QRgb(0xFFF9F9FF) << QRgb(0xFFF8F9FA);
}

void TestTheme::surfaceAndBackgroundColours()
{
    QFETCH(bool, dark);
    QFETCH(QRgb, surface);
    QFETCH(QRgb, background);

    const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    QCOMPARE(ThemeHelper::getSurfaceColor(theme).rgba(), surface);
    QCOMPARE(ThemeHelper::getBackgroundColor(theme).rgba(), background);

    QWidget widget;
    // The widget gets the theme's palette and nothing else, so its overloads must answer from that
    // palette whichever theme an earlier test left applied to the application.
    widget.setPalette(theme.palette());
    QCOMPARE(ThemeHelper::getSurfaceColor(&widget).rgba(), surface);
    QCOMPARE(ThemeHelper::getBackgroundColor(&widget).rgba(), background);
}

void TestTheme::darkModeFromWidgetPalette()
{
    QWidget widget;
    widget.setPalette(AppTheme::darkTheme().palette());
    QVERIFY(ThemeHelper::isDarkMode(&widget));
    // The same widget changes its palette, so an answer remembered from the first call would fail
    // here.
    widget.setPalette(AppTheme::lightTheme().palette());
    QVERIFY(!ThemeHelper::isDarkMode(&widget));
    QVERIFY(ThemeHelper::isDarkMode(AppTheme::darkTheme()));
    QVERIFY(!ThemeHelper::isDarkMode(AppTheme::lightTheme()));
}

// ---- options -------------------------------------------------------------------------------------

void TestTheme::themeOptionsInOrder()
{
    // The order matters as well as the content: the dialog's rows are expected in the same
    // sequence in dialogRowsShowCatalogueTitlesAndKeys.
    const QList<ThemeOption> options = ThemeSwitchDialog::themeOptions();
    QCOMPARE(options.size(), 3);
    QCOMPARE(options[0].key, u"system"_qs);
    QCOMPARE(options[0].name, u"System Theme"_qs);
    QCOMPARE(options[0].description, u"Follow System Settings"_qs);
    QCOMPARE(options[0].icon, u"brightness_auto"_qs);
    QCOMPARE(options[1].key, u"light"_qs);
    QCOMPARE(options[1].name, u"Light Theme"_qs);
    QCOMPARE(options[1].description, u"Light Background Dark Text"_qs);
    QCOMPARE(options[1].icon, u"light_mode"_qs);
    QCOMPARE(options[2].key, u"dark"_qs);
    QCOMPARE(options[2].name, u"Dark Theme"_qs);
    QCOMPARE(options[2].description, u"Dark Background Light Text"_qs);
    QCOMPARE(options[2].icon, u"dark_mode"_qs);
}

// A key stands for a pair of flags. "system" comes with a cleared dark flag, so choosing it leaves
// no old dark choice behind in the store.
void TestTheme::flagsForKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("followSystem");
    QTest::addColumn<bool>("darkMode");
    QTest::newRow("system") << u"system"_qs << true << false;
    QTest::newRow("light") << u"light"_qs << false << false;
    QTest::newRow("dark") << u"dark"_qs << false << true;
}

void TestTheme::flagsForKey()
{
    QFETCH(QString, key);
    QFETCH(bool, followSystem);
    QFETCH(bool, darkMode);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(ThemeSwitchDialog::flagsForKey(key), (ThemeFlags{followSystem, darkMode}));
}

// ---- dialog --------------------------------------------------------------------------------------

void TestTheme::dialogMarksCurrentChoice_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<QString>("current");

    // With nothing stored the dialog takes "system", so a missing follow flag counts as set. The
    // next two rows show that the dark flag has no say while the system is followed.
    QTest::newRow("fresh installation") << flags(std::nullopt, std::nullopt) << u"system"_qs;
    QTest::newRow("system, dark flag set") << flags(true, true) << u"system"_qs;
    QTest::newRow("system, dark flag clear") << flags(true, false) << u"system"_qs;
    QTest::newRow("light") << flags(false, false) << u"light"_qs;
    QTest::newRow("dark") << flags(false, true) << u"dark"_qs;
}

void TestTheme::dialogMarksCurrentChoice()
{
    QFETCH(StringMap, stored);
    QFETCH(QString, current);

    Preferences p(stored);
    ThemeSwitchDialog dialog(p.prefs);
    // The current key is waited for, and only then are the rows looked at, since they mark the
    // same choice.
    QTRY_COMPARE(dialog.currentKey(), current);
    // Going through all three keys also proves that the rows not chosen are neither checked nor
    // bold.
    for (const QString &key : {u"system"_qs, u"light"_qs, u"dark"_qs}) {
        QRadioButton *button = radio(&dialog, key);
        QVERIFY2(button, qPrintable(key));
        QCOMPARE(button->isChecked(), key == current);
        QCOMPARE(isBold(button), key == current);
    }
}

void TestTheme::dialogRowsShowCatalogueTitlesAndKeys()
{
    Preferences p;
    ThemeSwitchDialog dialog(p.prefs);
    const AppLocalizations *l = &porlu::l10n::catalogue();
    QVERIFY(l);

    QCOMPARE(dialog.findChild<QLabel *>(u"themeDialogTitle"_qs)->text(), l->selectTheme());
    QCOMPARE(radio(&dialog, u"system"_qs)->text(), l->systemThemeDisplay());
    QCOMPARE(radio(&dialog, u"light"_qs)->text(), l->lightThemeDisplay());
    QCOMPARE(radio(&dialog, u"dark"_qs)->text(), l->darkThemeDisplay());
    QCOMPARE(dialog.findChild<QPushButton *>(u"themeDialogCancelButton"_qs)->text(), l->cancel());

    // Rows in the list's order, each described in the user's language, never by its bare key.
    QStringList order;
    // findChildren returns the buttons in the order of the object tree, which is the order they
    // were created in, not their place on the screen.
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
        order.append(button->objectName());
    QCOMPARE(order, (QStringList{u"themeOption_system"_qs, u"themeOption_light"_qs, u"themeOption_dark"_qs}));
    QCOMPARE(dialog.findChild<QLabel *>(u"themeOptionSubtitle_system"_qs)->text(), l->followSystemSettings());
    QCOMPARE(dialog.findChild<QLabel *>(u"themeOptionSubtitle_light"_qs)->text(), l->themeOptionLightDescription());
    QCOMPARE(dialog.findChild<QLabel *>(u"themeOptionSubtitle_dark"_qs)->text(), l->themeOptionDarkDescription());
    for (const QString &key : {u"system"_qs, u"light"_qs, u"dark"_qs})
        QVERIFY(dialog.findChild<QLabel *>(u"themeOptionSubtitle_"_qs + key)->text() != key);
}

void TestTheme::choosingStoresFlagsAndCloses_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("followSystem");
    QTest::addColumn<bool>("darkMode");

    QTest::newRow("system to dark") << flags(true, false) << u"dark"_qs << false << true;
    QTest::newRow("dark to light") << flags(false, true) << u"light"_qs << false << false;
    QTest::newRow("dark to system clears dark") << flags(false, true) << u"system"_qs << true << false;
    // Choosing the row that is already current counts as a choice: the dialog closes as accepted
    // and both flags are written again.
    QTest::newRow("current light again") << flags(false, false) << u"light"_qs << false << false;
    // The choice stays "system" here, yet the stored data changes, because the old dark flag goes
    // from true to false.
    QTest::newRow("current system again") << flags(true, true) << u"system"_qs << true << false;
}

void TestTheme::choosingStoresFlagsAndCloses()
{
    QFETCH(StringMap, stored);
    QFETCH(QString, choice);
    QFETCH(bool, followSystem);
    QFETCH(bool, darkMode);

    Preferences p(stored);
    // Both spies are connected before the click, as a signal sent earlier than its spy would not
    // be counted.
    QSignalSpy prefsChanged(&p.prefs, &UserPreferences::changed);
    ThemeSwitchDialog dialog(p.prefs);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(radio(&dialog, choice), Qt::LeftButton);

    // The end of the dialog is the signal that the writes are over; the store is read only after
    // it.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Both flags are written, even when they already held these values.
    QCOMPARE(p.store.writeLog(), (QStringList{u"system_theme"_qs, u"dark_mode"_qs}));
    QCOMPARE(p.store.getBool(u"system_theme"_qs), std::optional<bool>(followSystem));
    QCOMPARE(p.store.getBool(u"dark_mode"_qs), std::optional<bool>(darkMode));
    // Following the system wins over the dark flag, which decides only between Dark and Light once
    // the system is not followed.
    QCOMPARE(p.prefs.themeModeCalculated(),
             followSystem ? ThemeMode::System : (darkMode ? ThemeMode::Dark : ThemeMode::Light));
    // One change is signalled per flag written, even in the row where both values stay as they
    // were.
    QCOMPARE(prefsChanged.count(), 2);
    QCOMPARE(dialog.currentKey(), choice);
}

void TestTheme::clickingTheSubtitleChoosesTheRow()
{
    Preferences p(flags(true, false));
    ThemeSwitchDialog dialog(p.prefs);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The subtitle is a label apart from the radio button, so a click on it chooses the row only
    // because the dialog handles it.
    QTest::mouseClick(dialog.findChild<QLabel *>(u"themeOptionSubtitle_dark"_qs), Qt::LeftButton);

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(p.prefs.themeModeCalculated(), ThemeMode::Dark);
}

void TestTheme::cancelLeavesFlags()
{
    Preferences p(flags(false, true));
    ThemeSwitchDialog dialog(p.prefs);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(dialog.findChild<QPushButton *>(u"themeDialogCancelButton"_qs), Qt::LeftButton);

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    // An empty log is stronger than unchanged flags: writing the old values back would leave the
    // same mode but show up here.
    QVERIFY(p.store.writeLog().isEmpty());
    QCOMPARE(p.prefs.themeModeCalculated(), ThemeMode::Dark);
}

void TestTheme::refusedSystemWriteStillCloses()
{
    Preferences p(flags(true, false));
    // The outcome is set for this key only, so the write of dark_mode still succeeds. It shows
    // that a refused first write stops neither the second one nor the closing.
    p.store.setWriteOutcome(WriteOutcome::Refused, u"system_theme"_qs);
    ThemeSwitchDialog dialog(p.prefs);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(radio(&dialog, u"dark"_qs), Qt::LeftButton);

    QTRY_COMPARE(finished.count(), 1);
    // The facade keeps following the system; the dark flag was kept.
    QCOMPARE(p.prefs.themeModeCalculated(), ThemeMode::System);
    // The store now holds both flags as true, and since the system flag wins, the mode stays
    // System although Dark was clicked.
    QCOMPARE(p.store.getBool(u"dark_mode"_qs), std::optional<bool>(true));
}

void TestTheme::failedWriteKeepsDialogOpen()
{
    QStringList reported;
    // The handler receives failures that no caller has caught. Only the context is kept, as it
    // names the step that failed.
    setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &context) { reported.append(context); });
    Preferences p(flags(true, false));
    // dark_mode is the second of the two writes, so the failure comes when system_theme has
    // already been written.
    p.store.setWriteOutcome(WriteOutcome::Throws, u"dark_mode"_qs);
    ThemeSwitchDialog dialog(p.prefs);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(radio(&dialog, u"light"_qs), Qt::LeftButton);

    // Waiting for the report gives the checks below their meaning: right after the click the
    // dialog would be open in any case, as the write need not have run yet.
    QTRY_COMPARE(reported.size(), 1);
    // The failure is reported where the dialog would otherwise close.
    QCOMPARE(reported.first(), u"ThemeSwitchDialog.setTheme"_qs);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
}

// ---- button --------------------------------------------------------------------------------------

void TestTheme::buttonIconFollowsStoredFlags_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<QString>("icon");
    QTest::newRow("fresh installation") << flags(std::nullopt, std::nullopt) << u"brightness_auto"_qs;
    // As in the dialog, the dark flag does not show in the icon while the system is followed.
    QTest::newRow("system wins over dark") << flags(true, true) << u"brightness_auto"_qs;
    QTest::newRow("dark") << flags(false, true) << u"dark_mode"_qs;
    QTest::newRow("light") << flags(false, false) << u"light_mode"_qs;
}

void TestTheme::buttonIconFollowsStoredFlags()
{
    QFETCH(StringMap, stored);
    QFETCH(QString, icon);

    Preferences p(stored);
    ThemeSwitchButton button(p.prefs);
    QTRY_COMPARE(button.iconName(), icon);
    // The icon's name is also a Qt property and must agree with the getter.
    QCOMPARE(button.property("iconName").toString(), icon);
    QCOMPARE(button.iconSize(), QSize(20, 20));
}

void TestTheme::buttonOpensDialog()
{
    Preferences p(flags(false, true));
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *button = new ThemeSwitchButton(p.prefs, &page);
    button->setObjectName(u"loginThemeSwitchButton"_qs);
    layout->addWidget(button);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QTest::mouseClick(page.findChild<ThemeSwitchButton *>(u"loginThemeSwitchButton"_qs), Qt::LeftButton);

    ThemeSwitchDialog *dialog = nullptr;
    // The search is repeated with each try until the dialog turns up as a child of the page, and
    // the assignment keeps the pointer for the checks below. The click has returned by then, so
    // the dialog is modal without blocking its caller.
    QTRY_VERIFY((dialog = page.findChild<ThemeSwitchDialog *>()) != nullptr);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->currentKey(), u"dark"_qs);
    // A QPointer turns null when its object is destroyed, whereas the plain pointer would be left
    // dangling once the dialog closes.
    QPointer<ThemeSwitchDialog> guard(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"themeDialogCancelButton"_qs), Qt::LeftButton);
    QTRY_VERIFY(!guard); // deletes itself once closed
}

// The icon shows the theme chosen in the dialog at once: "auto" stayed after choosing Dark on the sign-in page.
void TestTheme::buttonIconFollowsTheChoice_data()
{
    QTest::addColumn<StringMap>("stored");
    // The icon before the choice is part of the row, so a button that showed the final icon from
    // the start would not pass.
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("icon");
    QTest::newRow("system to dark") << flags(true, false) << u"brightness_auto"_qs << u"dark"_qs << u"dark_mode"_qs;
    QTest::newRow("system to light") << flags(true, false) << u"brightness_auto"_qs << u"light"_qs << u"light_mode"_qs;
    QTest::newRow("dark to system") << flags(false, true) << u"dark_mode"_qs << u"system"_qs << u"brightness_auto"_qs;
}

void TestTheme::buttonIconFollowsTheChoice()
{
    QFETCH(StringMap, stored);
    QFETCH(QString, was);
    QFETCH(QString, choice);
    QFETCH(QString, icon);
    Preferences p(stored);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *button = new ThemeSwitchButton(p.prefs, &page);
    layout->addWidget(button);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The first icon must be in place before the click; otherwise a late first reading of the
    // flags could be taken for the answer to the choice.
    QTRY_COMPARE(button->iconName(), was);
    QTest::mouseClick(button, Qt::LeftButton);
    ThemeSwitchDialog *dialog = nullptr;
    // The null test comes first in the condition, so visibility is asked only of a dialog that has
    // been found.
    QTRY_VERIFY((dialog = page.findChild<ThemeSwitchDialog *>()) != nullptr && dialog->isVisible());
    QTest::mouseClick(radio(dialog, choice), Qt::LeftButton);
    // The very same button object has to change, without being built again or the page being shown
    // anew.
    QTRY_COMPARE(button->iconName(), icon);
    QCOMPARE(button->property("iconName").toString(), icon);
}

// These tests show and paint widgets, so they need the QApplication this macro creates; the
// variant without a GUI would not do.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
