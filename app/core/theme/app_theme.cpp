/*
 * Builds the light and dark theme values and lets the user switch between them. buildTheme() fills
 * an AppThemeData from literal colours and metrics, and palette() turns that into a QPalette,
 * whose window lightness ThemeHelper reads back to tell which theme a widget shows. The icon
 * helpers tint black symbols with the button text colour of the same palette. The switch button
 * and its dialog each load two stored flags asynchronously; a choice is written to the
 * preferences, read back and then announced by themeApplied, from which the button updates its own
 * flags.
 */
#include "core/theme/app_theme.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace porlu::core {

namespace {

// The top byte is the alpha and is kept, whereas QColor's own QRgb constructor ignores it. A
// literal written without its leading FF would therefore come out fully transparent.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The given alpha replaces the one in the value: 0xFF1565C0 with 0.502 keeps its blue and gets an
// alpha of about 128 of 255.
QColor withAlpha(QRgb value, qreal alpha)
{
    QColor colour = QColor::fromRgba(value);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Precomputed from the seed 0xFF1565C0 with the Material colour utilities (tonal spot, contrast 0),
// so no colour science has to run at start-up.
AppColorScheme lightScheme()
{
    AppColorScheme s;
    s.primary = argb(0xFF405F90);
    s.onPrimary = argb(0xFFFFFFFF);
    s.primaryContainer = argb(0xFFD6E3FF);
    s.onPrimaryContainer = argb(0xFF274777);
    s.secondary = argb(0xFF555F71);
    s.onSecondary = argb(0xFFFFFFFF);
    s.secondaryContainer = argb(0xFFDAE2F9);
    s.onSecondaryContainer = argb(0xFF3E4758);
    s.tertiary = argb(0xFF6F5575);
    s.onTertiary = argb(0xFFFFFFFF);
    s.tertiaryContainer = argb(0xFFF9D8FD);
    s.onTertiaryContainer = argb(0xFF563E5C);
    s.error = argb(0xFFBA1A1A);
    s.onError = argb(0xFFFFFFFF);
    s.errorContainer = argb(0xFFFFDAD6);
    s.onErrorContainer = argb(0xFF93000A);
    s.surface = argb(0xFFF9F9FF);
    s.onSurface = argb(0xFF191C20);
    s.onSurfaceVariant = argb(0xFF44474E);
    // The container tones get darker from lowest (#FFFFFF) to highest (#E2E2E9), with the plain
    // surface (#F9F9FF) between the lowest and the low one.
    s.surfaceContainerLowest = argb(0xFFFFFFFF);
    s.surfaceContainerLow = argb(0xFFF3F3FA);
    s.surfaceContainer = argb(0xFFEDEDF4);
    s.surfaceContainerHigh = argb(0xFFE7E8EE);
    s.surfaceContainerHighest = argb(0xFFE2E2E9);
    s.outline = argb(0xFF74777F);
    s.outlineVariant = argb(0xFFC4C6CF);
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    s.inverseSurface = argb(0xFF2E3036);
    s.onInverseSurface = argb(0xFFF0F0F7);
    s.inversePrimary = argb(0xFFA9C7FF);
    s.surfaceTint = argb(0xFF405F90);
    return s;
}

// Mirrors the light scheme: its primary #A9C7FF is the light inversePrimary, and its
// inversePrimary #405F90 is the light primary. The container pairs swap background and foreground
// in the same way, so a change to one table usually needs its counterpart here.
AppColorScheme darkScheme()
{
    AppColorScheme s;
    s.primary = argb(0xFFA9C7FF);
    s.onPrimary = argb(0xFF08305F);
    s.primaryContainer = argb(0xFF274777);
    s.onPrimaryContainer = argb(0xFFD6E3FF);
    s.secondary = argb(0xFFBDC7DC);
    s.onSecondary = argb(0xFF283141);
    s.secondaryContainer = argb(0xFF3E4758);
    s.onSecondaryContainer = argb(0xFFDAE2F9);
    s.tertiary = argb(0xFFDCBCE1);
    s.onTertiary = argb(0xFF3F2845);
    s.tertiaryContainer = argb(0xFF563E5C);
    s.onTertiaryContainer = argb(0xFFF9D8FD);
    s.error = argb(0xFFFFB4AB);
    s.onError = argb(0xFF690005);
    s.errorContainer = argb(0xFF93000A);
    s.onErrorContainer = argb(0xFFFFDAD6);
    s.surface = argb(0xFF111318);
    s.onSurface = argb(0xFFE2E2E9);
    s.onSurfaceVariant = argb(0xFFC4C6CF);
    // Here the steps run the other way: a higher container is lighter, from #0C0E13 up to #33353A.
    s.surfaceContainerLowest = argb(0xFF0C0E13);
    s.surfaceContainerLow = argb(0xFF191C20);
    s.surfaceContainer = argb(0xFF1D2024);
    s.surfaceContainerHigh = argb(0xFF282A2F);
    s.surfaceContainerHighest = argb(0xFF33353A);
    s.outline = argb(0xFF8E9099);
    s.outlineVariant = argb(0xFF44474E);
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    s.inverseSurface = argb(0xFFE2E2E9);
    s.onInverseSurface = argb(0xFF2E3036);
    s.inversePrimary = argb(0xFF405F90);
    s.surfaceTint = argb(0xFFA9C7FF);
    return s;
}

// An empty weight, letter spacing or line height is stored as empty and means that the style does
// not set it; font() then keeps what the base font has.
TextStyleSpec style(qreal size, std::optional<int> weight, std::optional<qreal> letterSpacing,
                    std::optional<qreal> lineHeight, QRgb colour)
{
    return TextStyleSpec{size, weight, letterSpacing, lineHeight, argb(colour)};
}

constexpr std::nullopt_t kDefault = std::nullopt;

// The entries carry no names, so their position alone tells them apart. Adding or moving one has
// to go together with the TextStyle values and kTextStyleCount; too short a list still compiles
// and leaves empty styles at the end.
std::array<TextStyleSpec, kTextStyleCount> textStyles(bool dark)
{
    // Light / dark colours of the four text tones. Even the faint tone carries small text, so it keeps the 4.5:1
    // of body text on every surface of its theme; in the light theme that leaves it at the muted grey.
    const QRgb strong = dark ? 0xFFF0F0F0 : 0xFF1A1A1A;
    const QRgb medium = dark ? 0xFFD0D0D0 : 0xFF374151;
    const QRgb muted = dark ? 0xFF9CA3AF : 0xFF6B7280;
    const QRgb faint = dark ? 0xFF8B929F : 0xFF6B7280;
    return {
        style(32, 700, -1.0, 1.1, strong),          // headline large
        style(24, 700, -0.5, 1.2, strong),          // headline medium
        style(20, 600, -0.3, 1.2, strong),          // headline small
        style(18, 600, -0.2, kDefault, strong),     // title large
        style(16, 500, kDefault, kDefault, strong), // title medium
        style(14, 500, kDefault, kDefault, medium), // title small
        style(16, kDefault, kDefault, 1.5, strong), // body large
        style(14, kDefault, kDefault, 1.5, medium), // body medium
        style(12, kDefault, kDefault, 1.4, muted),  // body small
        style(14, 600, 0.2, kDefault, medium),      // label large
        style(12, 500, 0.3, kDefault, muted),       // label medium
        style(11, 400, 0.4, kDefault, faint),       // label small
    };
}

// One function fills both themes, so sizes, radii and weights are shared and only the values that
// test the dark flag differ. A member set for one theme only keeps its default in the other.
AppThemeData buildTheme(bool dark)
{
    AppThemeData t;
    t.brightness = dark ? ThemeBrightness::dark : ThemeBrightness::light;
    // Carried along as a value only. The schemes are literal tables, so changing kSeedColor alone
    // alters none of their colours; both tables have to be computed again.
    t.seedColor = argb(AppTheme::kSeedColor);
    t.colorScheme = dark ? darkScheme() : lightScheme();

    t.scaffoldBackground = argb(dark ? 0xFF0A0A0A : 0xFFF8F9FA);

    // The same two values as the strong tone in textStyles(); change them together, or the bar
    // title drifts from the headings.
    const QRgb strong = dark ? 0xFFF0F0F0 : 0xFF1A1A1A;
    t.appBarBackground = argb(dark ? 0xFF141414 : 0xFFFFFFFF);
    t.appBarForeground = argb(strong);
    t.appBarElevation = 0;
    t.appBarScrolledUnderElevation = 1;
    t.appBarShadow = withAlpha(0xFF000000, dark ? 0.235 : 0.078);
    t.appBarSurfaceTint = QColor(Qt::transparent);
    t.appBarIcon = argb(strong);
    t.appBarTitle = style(18, 600, -0.2, kDefault, strong);

    t.cardColor = argb(dark ? 0xFF1E1E1E : 0xFFFFFFFF);
    t.cardElevation = 0;
    if (!dark)
        t.cardShadow = withAlpha(0xFF000000, 0.059);
    t.cardRadius = 12;
    t.cardBorderWidth = 1;
    t.cardBorder = argb(dark ? 0xFF2E2E2E : 0xFFEEEEEE);
    t.cardClipAntiAlias = true;

    // White on the lighter blue of the dark theme read at 3.7:1 and looked disabled.
    t.filledButton.background = argb(dark ? 0xFF1976D2 : 0xFF1565C0);
    t.filledButton.foreground = argb(0xFFFFFFFF);
    t.filledButton.radius = 12;
    t.filledButton.elevation = 0;
    t.filledButton.labelWeight = 600;
    t.filledButton.letterSpacing = 0.3;

    t.outlinedButton.foreground = argb(dark ? 0xFF64B5F6 : 0xFF1565C0);
    // The light border is half transparent and mixes with what lies below it, giving roughly
    // #8AB2DF on white; the dark one is opaque and looks the same on every surface.
    t.outlinedButton.border = dark ? argb(0xFF3D5A80) : withAlpha(0xFF1565C0, 0.502);
    t.outlinedButton.borderWidth = 1;
    t.outlinedButton.radius = 12;
    t.outlinedButton.labelWeight = 600;
    t.outlinedButton.letterSpacing = 0.3;

    t.textButton.foreground = argb(dark ? 0xFF64B5F6 : 0xFF1565C0);
    t.textButton.radius = 8;
    t.textButton.labelWeight = 600;

    t.field.fill = argb(dark ? 0xFF1E1E1E : 0xFFF8F9FA);
    t.field.paddingHorizontal = 16;
    t.field.paddingVertical = 14;
    t.field.radius = 12;
    t.field.border = argb(dark ? 0xFF333333 : 0xFFE5E7EB);
    t.field.borderWidth = 1;
    t.field.focusedBorder = argb(dark ? 0xFF64B5F6 : 0xFF1565C0);
    t.field.focusedBorderWidth = 2;
    t.field.errorBorder = argb(dark ? 0xFFEF9A9A : 0xFFB00020);
    t.field.errorBorderWidth = 1;

    if (dark)
        t.chipBackground = argb(0xFF2A2A2A);
    t.chipBorder = false;
    t.chipRadius = 20;

    t.dividerColor = argb(dark ? 0xFF2A2A2A : 0xFFF0F0F0);
    t.dividerThickness = 1;
    t.dividerSpace = 1;

    t.listTilePaddingHorizontal = 16;
    t.listTilePaddingVertical = 4;

    t.navigationBarBackground = argb(dark ? 0xFF141414 : 0xFFFFFFFF);
    t.navigationBarElevation = 0;
    t.navigationIndicator = dark ? withAlpha(0xFF1E88E5, 0.157) : withAlpha(0xFF1565C0, 0.118);
    t.navigationLabelSelected = style(12, 600, kDefault, kDefault, dark ? 0xFF64B5F6 : 0xFF1565C0);
    // Built directly because style() takes a QRgb and so always yields a valid colour. The invalid
    // QColor() says that the unselected label has no colour of its own.
    t.navigationLabel = TextStyleSpec{12, 400, kDefault, kDefault, QColor()};
    t.navigationIconSelected = argb(dark ? 0xFF64B5F6 : 0xFF1565C0);
    t.navigationIcon = argb(dark ? 0xFF8A8A8A : 0xFF6B7280);

    t.textStyles = textStyles(dark);
    return t;
}

QColor overlay(const QColor &colour, qreal alpha)
{
    QColor result = colour;
    result.setAlphaF(static_cast<float>(alpha));
    return result;
}

} // namespace

// ---- TextStyleSpec -------------------------------------------------------------------------------

QFont TextStyleSpec::font(const QFont &base) const
{
    // Sizes are pixels, rounded to whole ones. The line height is not applied, since QFont has no
    // such setting; whoever lays out the text must take it from the style itself.
    QFont result = base;
    result.setPixelSize(qRound(size));
    // In Qt 6 font weights use the 1 to 1000 scale, so the style's numbers convert directly: 700
    // is QFont::Bold and 600 is QFont::DemiBold.
    if (weight)
        result.setWeight(static_cast<QFont::Weight>(*weight));
    if (letterSpacing)
        result.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return result;
}

// ---- AppTheme ------------------------------------------------------------------------------------

AppThemeData AppTheme::lightTheme()
{
    return buildTheme(false);
}

AppThemeData AppTheme::darkTheme()
{
    return buildTheme(true);
}

// Needs a filled theme such as lightTheme() or darkTheme() returns: the filled button's background
// is an optional that is dereferenced without a test, and the text colours come from the text
// styles.
QPalette AppThemeData::palette() const
{
    const TextStyleSpec &strong = textStyle(TextStyle::bodyLarge);
    const TextStyleSpec &muted = textStyle(TextStyle::bodySmall);
    QPalette p;
    // ThemeHelper::isDarkMode() decides by this colour, so a new scaffold background must stay on
    // its theme's side of half lightness.
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, strong.colour);
    p.setColor(QPalette::Base, field.fill);
    p.setColor(QPalette::AlternateBase, colorScheme.surfaceContainerLow);
    p.setColor(QPalette::Text, strong.colour);
    p.setColor(QPalette::PlaceholderText, muted.colour);
    p.setColor(QPalette::Button, cardColor);
    p.setColor(QPalette::ButtonText, strong.colour);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, *filledButton.background);
    p.setColor(QPalette::HighlightedText, filledButton.foreground);
    p.setColor(QPalette::Link, textButton.foreground);
    p.setColor(QPalette::LinkVisited, textButton.foreground);
    p.setColor(QPalette::ToolTipBase, colorScheme.inverseSurface);
    p.setColor(QPalette::ToolTipText, colorScheme.onInverseSurface);
    p.setColor(QPalette::Light, cardColor);
    p.setColor(QPalette::Midlight, dividerColor);
    p.setColor(QPalette::Mid, field.border);
    p.setColor(QPalette::Dark, colorScheme.outline);
    p.setColor(QPalette::Shadow, colorScheme.shadow);
    // Has to follow the calls above: setColor() without a group sets all groups, the disabled one
    // included, and would overwrite these. The disabled text is the strong colour at 38 percent
    // opacity, an alpha of about 97.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, overlay(strong.colour, 0.38));
    }
    return p;
}

// ---- ThemeHelper ---------------------------------------------------------------------------------

QColor ThemeHelper::lerp(const QColor &from, const QColor &to, qreal t)
{
    // Each channel, alpha included, is cut to a whole number and then held within 0 to 255, so a t
    // outside 0 to 1 cannot give an invalid colour. From 17 to 255 at 0.05 this is 17 + 11.9 =
    // 28.9, hence 28.
    const auto channel = [t](int a, int b) { return qBound(0, static_cast<int>(a + (b - a) * t), 255); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

// The theme is derived from the palette, not from the stored flags, so it also holds while
// following the system. The dark window colour #0A0A0A has a lightness of about 0.04, the light
// #F8F9FA about 0.98. Without a widget the application's palette decides.
bool ThemeHelper::isDarkMode(const QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// Builds a complete theme on each call. Code that needs several colours does better to keep one
// result and use the overloads that take a theme.
AppThemeData ThemeHelper::themeOf(const QWidget *widget)
{
    return isDarkMode(widget) ? AppTheme::darkTheme() : AppTheme::lightTheme();
}

QColor ThemeHelper::getSurfaceColor(const AppThemeData &theme)
{
    // In the dark theme the surface is lifted 5 percent towards white: #111318 becomes #1C1E23.
    if (theme.isDark())
        return lerp(theme.colorScheme.surface, QColor(Qt::white), 0.05);
    return theme.colorScheme.surface;
}

QColor ThemeHelper::getSurfaceColor(const QWidget *widget)
{
    return getSurfaceColor(themeOf(widget));
}

QColor ThemeHelper::getBackgroundColor(const AppThemeData &theme)
{
    // A tenth of the way from black to the dark surface, which gives #010102, darker than the
    // scaffold background #0A0A0A that the palette uses.
    if (theme.isDark())
        return lerp(QColor(Qt::black), theme.colorScheme.surface, 0.1);
    return theme.scaffoldBackground;
}

QColor ThemeHelper::getBackgroundColor(const QWidget *widget)
{
    return getBackgroundColor(themeOf(widget));
}

bool ThemeHelper::isSmallScreen(const QWidget *widget)
{
    if (!widget)
        return false;
    // Measures the top-level window, not the widget, so a narrow panel in a wide window does not
    // count as a small screen.
    return isSmallScreen(static_cast<qreal>(widget->window()->width()));
}

// The name is the bare file name: "language" gives ":/icons/material/language.svg".
QString materialIconPath(const QString &name)
{
    return u":/icons/material/"_qs + name + u".svg"_qs;
}

namespace {

// The symbols by name, each parsed from its SVG once a run, and their tinted pixmaps by name, colour and size: a
// page built again (the sign-in page after every sign-out) takes the icons its last build drew. Both go with the
// application, before the plug-in that draws them and the GUI the pixmaps belong to.
struct MaterialIconCache {
    QHash<QString, QIcon> parsed;
    QCache<QString, QPixmap> tinted{128};
};

MaterialIconCache &materialIconCache()
{
    // The object is never deleted, so it stays valid during static destruction; only its contents
    // are released, by the post routine that runs as the application object is destroyed. The
    // routine calls this function again, which works because the initialisation has long finished
    // by then.
    static MaterialIconCache *cache = [] {
        qAddPostRoutine([] {
            materialIconCache().parsed.clear();
            materialIconCache().tinted.clear();
        });
        return new MaterialIconCache;
    }();
    return *cache;
}

} // namespace

QIcon materialIcon(const QString &name)
{
    QHash<QString, QIcon> &parsed = materialIconCache().parsed;
    const auto found = parsed.constFind(name);
    if (found != parsed.constEnd())
        return *found;
    // A build without the icon resources shows no icon rather than warning on every paint.
    const QString path = materialIconPath(name);
    // A missing file gives a null icon, and that is cached too, so the resource is looked up once
    // per name. Callers recognise it with isNull().
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    parsed.insert(name, icon);
    return icon;
}

// Call it again whenever the button's text colour or icon size changes: the tint is fixed into the
// pixmap and does not follow the palette by itself.
void setMaterialIcon(QToolButton *button, const QString &name)
{
    QIcon icon = materialIcon(name);
    if (!icon.isNull()) {
        // The symbols are drawn black; they take the button's text colour so they read on either theme. Each
        // colour and size is tinted once.
        QCache<QString, QPixmap> &tintedIcons = materialIconCache().tinted;
        const QColor colour = button->palette().color(QPalette::ButtonText);
        // Everything that changes the drawn pixmap is in the key except the pixel ratio, which is
        // fixed at 2.0 below. If that ratio ever varied, it would have to be added here.
        const QString key = u"%1 %2 %3x%4"_qs.arg(name)
                                .arg(colour.rgba())
                                .arg(button->iconSize().width())
                                .arg(button->iconSize().height());
        if (const QPixmap *kept = tintedIcons.object(key)) {
            icon = QIcon(*kept);
        } else {
            // A 20 by 20 icon is rendered at up to 40 by 40 pixels, which keeps it sharp on
            // high-density screens.
            QPixmap tinted = icon.pixmap(button->iconSize(), 2.0);
            QPainter painter(&tinted);
            // SourceIn keeps the alpha already in the pixmap and replaces its colour, so the fill
            // colours the symbol and its smooth edges but leaves the background transparent.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(tinted.rect(), colour);
            // The painter must let go of the pixmap before it is copied into the cache and the
            // icon.
            painter.end();
            // The cache owns the new pixmap and may delete it later to make room. Each entry costs
            // 1, so at most 128 are kept; the icon is made from the local copy and does not depend
            // on the entry.
            tintedIcons.insert(key, new QPixmap(tinted));
            icon = QIcon(tinted);
        }
    }
    button->setIcon(icon);
    button->setProperty("iconName", name);
    if (!icon.isNull()) {
        // Clears a glyph left by an earlier call that found no icon.
        button->setText(QString());
        return;
    }
    static const QHash<QString, QString> glyphs = {
        {kIconBrightnessAuto.toString(), u"\u25D0"_qs},
        {kIconLightMode.toString(), u"\u2600"_qs},
        {kIconDarkMode.toString(), u"\u263E"_qs},
        {u"language"_qs, u"\U0001F310"_qs},
    };
    // Without an icon the button shows a glyph, or the symbol's name when the table has none, so
    // it never ends up blank.
    button->setText(glyphs.value(name, name));
}

// ---- RadioOptionRow ------------------------------------------------------------------------------

void RadioOptionRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row receive the matching release; an ignored press would pass
    // on to the parent and the release would not arrive here.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void RadioOptionRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Counts only if the pointer is still over the row, so dragging away cancels as on a normal
    // button. click() emits the radio's clicked signal, so a press on the subtitle takes the same
    // path to choose() as one on the radio.
    if (event->button() == Qt::LeftButton && m_radio
        && rect().contains(mapFromGlobal(event->globalPosition().toPoint())))
        m_radio->click();
    else
        QWidget::mouseReleaseEvent(event);
}

// ---- ThemeSwitchButton ---------------------------------------------------------------------------

ThemeSwitchButton::ThemeSwitchButton(UserPreferences &preferences, QWidget *parent)
    : QToolButton(parent)
    , m_preferences(preferences)
{
    setUp();
}

void ThemeSwitchButton::setUp()
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setStyleSheet(u"QToolButton { padding: 8px 12px; border: none; border-radius: 8px; }"_qs);
    const auto retranslate = [this] {
        setToolTip(core::plainToolTip(l10n::catalogue().selectTheme()));
        setAccessibleName(l10n::catalogue().selectTheme());
    };
    retranslate();
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, retranslate);
    // Shows the icon for the initial flags at once; readFlags() replaces it when the stored values
    // have arrived.
    refreshIcon();
    connect(this, &QToolButton::clicked, this, [this] { openDialog(); });
    startDetached(readFlags(), u"ThemeSwitchButton.readFlags"_qs);
}

QCoro::Task<> ThemeSwitchButton::readFlags()
{
    // The button can be destroyed while a read is suspended, so members are touched only after the
    // guard is tested. Both flags are then set together, and the icon never reflects half of a new
    // pair.
    QPointer<ThemeSwitchButton> self(this);
    UserPreferences &preferences = m_preferences;
    auto systemRead = preferences.getSystemTheme();
    const bool followSystem = co_await systemRead;
    auto darkRead = preferences.getDarkMode();
    const bool darkMode = co_await darkRead;
    if (!self)
        co_return;
    m_followSystem = followSystem;
    m_darkMode = darkMode;
    refreshIcon();
}

QString ThemeSwitchButton::iconName() const
{
    if (m_followSystem)
        return kIconBrightnessAuto.toString();
    return m_darkMode ? kIconDarkMode.toString() : kIconLightMode.toString();
}

void ThemeSwitchButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // A theme change reaches the button as a new palette, and the icon has to be tinted again with
    // its new text colour.
    if (event->type() == QEvent::PaletteChange)
        refreshIcon();
}

void ThemeSwitchButton::refreshIcon()
{
    setMaterialIcon(this, iconName());
}

// open() returns at once, so the result of the choice arrives through themeApplied. The dialog
// deletes itself on closing; the returned pointer must not be kept beyond that.
ThemeSwitchDialog *ThemeSwitchButton::openDialog()
{
    auto *dialog = new ThemeSwitchDialog(m_preferences, this);
    dialog->setObjectName(u"themeSwitchDialog"_qs);
    // The icon shows the theme just chosen, not the one read when the button was made.
    connect(dialog, &ThemeSwitchDialog::themeApplied, this, [this](const QString &key) {
        const ThemeFlags flags = ThemeSwitchDialog::flagsForKey(key);
        m_followSystem = flags.followSystem;
        m_darkMode = flags.darkMode;
        refreshIcon();
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// ---- ThemeSwitchDialog ---------------------------------------------------------------------------

ThemeSwitchDialog::ThemeSwitchDialog(UserPreferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
{
    setUp();
}

QList<ThemeOption> ThemeSwitchDialog::themeOptions()
{
    return {
        {u"system"_qs, u"System Theme"_qs, u"Follow System Settings"_qs, kIconBrightnessAuto.toString()},
        {u"light"_qs, u"Light Theme"_qs, u"Light Background Dark Text"_qs, kIconLightMode.toString()},
        {u"dark"_qs, u"Dark Theme"_qs, u"Dark Background Light Text"_qs, kIconDarkMode.toString()},
    };
}

// The inverse of currentKey(). Choosing "system" also clears the dark flag, so an earlier dark
// choice is not remembered, and an unknown key counts as light.
ThemeFlags ThemeSwitchDialog::flagsForKey(const QString &key)
{
    if (key == u"system")
        return {true, false};
    if (key == u"dark")
        return {false, true};
    return {false, false};
}

QString ThemeSwitchDialog::optionTitle(const ThemeOption &option)
{
    const auto &l = l10n::catalogue();
    if (option.key == u"system")
        return l.systemThemeDisplay();
    if (option.key == u"light")
        return l.lightThemeDisplay();
    if (option.key == u"dark")
        return l.darkThemeDisplay();
    // An option without a translation falls back to the English name in its table entry.
    return option.name;
}

QString ThemeSwitchDialog::optionDescription(const ThemeOption &option)
{
    const auto &l = l10n::catalogue();
    if (option.key == u"system")
        return l.followSystemSettings();
    if (option.key == u"light")
        return l.themeOptionLightDescription();
    if (option.key == u"dark")
        return l.themeOptionDarkDescription();
    return option.description;
}

QString ThemeSwitchDialog::currentKey() const
{
    // Following the system wins over the dark flag: with both set the result is "system".
    if (m_followSystem)
        return u"system"_qs;
    return m_darkMode ? u"dark"_qs : u"light"_qs;
}

void ThemeSwitchDialog::setUp()
{
    const AppThemeData theme = ThemeHelper::themeOf(parentWidget());
    setWindowTitle(l10n::catalogue().selectTheme());
    setModal(true);
    // Wide enough that no option's title or description wraps, in any language.
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);

    auto *title = core::makeTextLabel(l10n::catalogue().selectTheme(), this);
    title->setObjectName(u"themeDialogTitle"_qs);
    title->setFont(theme.textStyle(TextStyle::titleLarge).font(title->font()));
    layout->addWidget(title);

    // The radios sit in different row widgets, and Qt's automatic exclusion covers only siblings,
    // so the group is what keeps a single one checked.
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const QFont subtitleFont = theme.textStyle(TextStyle::bodySmall).font(font());
    for (const ThemeOption &option : themeOptions()) {
        auto *row = new RadioOptionRow(this);
        row->setObjectName(u"themeOptionRow_"_qs + option.key);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(0);

        auto *radio = new QRadioButton(optionTitle(option), row);
        radio->setObjectName(u"themeOption_"_qs + option.key);
        radio->setProperty("themeKey", option.key);
        row->setRadio(radio);
        rowLayout->addWidget(radio);

        // Said in the user's language: the bare keys read as program text.
        auto *subtitle = core::makeTextLabel(optionDescription(option), row);
        subtitle->setObjectName(u"themeOptionSubtitle_"_qs + option.key);
        subtitle->setProperty("textStyle", u"bodySmall"_qs);
        subtitle->setFont(subtitleFont);
        // Indents the subtitle to line up with the radio's label: a 16 pixel icon gives 24.
        subtitle->setContentsMargins(radio->iconSize().width() + 8, 0, 0, 0);
        rowLayout->addWidget(subtitle);

        m_group->addButton(radio);
        m_radios.append(radio);
        // Copied because the lambda outlives the option list, which is gone after the loop.
        const QString key = option.key;
        connect(radio, &QRadioButton::clicked, this, [this, key] { choose(key); });
        layout->addWidget(row);
    }

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(l10n::catalogue().cancel(), this);
    cancel->setObjectName(u"themeDialogCancelButton"_qs);
    cancel->setProperty("variant", u"text"_qs);
    // Push buttons in a dialog are auto-default, so Enter could otherwise trigger Cancel.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    layout->addLayout(actions);

    refreshMarks();
    startDetached(readFlags(), u"ThemeSwitchDialog.readFlags"_qs);
}

void ThemeSwitchDialog::refreshMarks()
{
    const QString current = currentKey();
    for (QRadioButton *radio : std::as_const(m_radios)) {
        const bool isCurrent = radio->property("themeKey").toString() == current;
        // Checking the current radio makes the group uncheck the previous one. setChecked() emits
        // toggled but not clicked, so updating the marks never starts another write through
        // choose().
        radio->setChecked(isCurrent);
        QFont f = radio->font();
        f.setWeight(isCurrent ? QFont::DemiBold : QFont::Normal);
        radio->setFont(f);
    }
}

QCoro::Task<> ThemeSwitchDialog::readFlags()
{
    QPointer<ThemeSwitchDialog> self(this);
    UserPreferences &preferences = m_preferences;
    auto systemRead = preferences.getSystemTheme();
    const bool followSystem = co_await systemRead;
    auto darkRead = preferences.getDarkMode();
    const bool darkMode = co_await darkRead;
    if (!self)
        co_return;
    m_followSystem = followSystem;
    m_darkMode = darkMode;
    refreshMarks();
}

void ThemeSwitchDialog::choose(const QString &key)
{
    startDetached(setTheme(key), u"ThemeSwitchDialog.setTheme"_qs);
}

// The key is taken by value because the coroutine outlives the call from choose(), whose reference
// may be gone after the first suspension.
QCoro::Task<> ThemeSwitchDialog::setTheme(QString key)
{
    QPointer<ThemeSwitchDialog> self(this);
    UserPreferences &preferences = m_preferences;
    const ThemeFlags flags = flagsForKey(key);

    // Both writes run together; each notifies the facade's observers.
    auto systemWrite = preferences.setSystemTheme(flags.followSystem);
    auto darkWrite = preferences.setDarkMode(flags.darkMode);
    // Both outcomes are collected before either is rethrown, so a failure of the first write does
    // not abandon the second one halfway. If both fail, the system flag's error is the one
    // reported.
    const auto systemWritten = co_await attempt(std::move(systemWrite));
    const auto darkWritten = co_await attempt(std::move(darkWrite));
    // The first failure goes to the caller; the dialog stays open then.
    systemWritten.rethrowIfFailed();
    darkWritten.rethrowIfFailed();
    if (!self)
        co_return;

    // The marks are set from the stored values, not from the clicked key. The guard is tested
    // again afterwards because readFlags() also returns normally when the dialog has gone.
    auto readBack = readFlags();
    co_await readBack;
    if (!self)
        co_return;
    Q_EMIT themeApplied(key);
    // A dialog hidden in the meantime is not accepted, though themeApplied has still been sent
    // because the preference did change.
    if (isVisible())
        accept();
}

} // namespace porlu::core
