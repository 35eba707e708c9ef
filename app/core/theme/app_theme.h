#pragma once

#include <QCoroTask>

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <array>
#include <cstddef>
#include <optional>

class QButtonGroup;
class QLabel;
class QMouseEvent;
class QRadioButton;
class QWidget;

namespace porlu::core {

class UserPreferences;

enum class ThemeBrightness {
    light,
    dark
};

// One text style. An unset member means the platform default for it.
struct TextStyleSpec {
    qreal size = 14;
    std::optional<int> weight;          // CSS weight, 100..900
    std::optional<qreal> letterSpacing; // logical pixels
    std::optional<qreal> lineHeight;    // multiple of the size
    QColor colour;

    QFont font(const QFont &base = QFont()) const;
    friend bool operator==(const TextStyleSpec &, const TextStyleSpec &) = default;
};

enum class TextStyle {
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr std::size_t kTextStyleCount = 12;

// The Material 3 scheme derived from the seed colour (tonal-spot variant, standard contrast).
struct AppColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
};

struct ButtonStyleSpec {
    std::optional<QColor> background; // none: transparent
    QColor foreground;
    std::optional<QColor> border; // none: no border
    qreal borderWidth = 0;
    qreal radius = 0;
    qreal elevation = 0;
    int labelWeight = 600;
    std::optional<qreal> letterSpacing;
};

struct FieldStyleSpec {
    QColor fill;
    int paddingHorizontal = 16;
    int paddingVertical = 14;
    qreal radius = 12;
    QColor border;
    qreal borderWidth = 1;
    QColor focusedBorder;
    qreal focusedBorderWidth = 2;
    QColor errorBorder;
    qreal errorBorderWidth = 1;
    bool dense = false;
    bool labelFloatsWhenNeeded = true;
    bool labelAlignedToStart = true;
};

// Everything one theme fixes; a plain value.
struct AppThemeData {
    ThemeBrightness brightness = ThemeBrightness::light;
    QColor seedColor;
    AppColorScheme colorScheme;

    QColor scaffoldBackground;

    QColor appBarBackground;
    QColor appBarForeground;
    qreal appBarElevation = 0;
    qreal appBarScrolledUnderElevation = 1;
    QColor appBarShadow;
    QColor appBarSurfaceTint;
    QColor appBarIcon;
    TextStyleSpec appBarTitle;

    QColor cardColor;
    qreal cardElevation = 0;
    std::optional<QColor> cardShadow; // none: the scheme's shadow colour
    qreal cardRadius = 12;
    qreal cardBorderWidth = 1;
    QColor cardBorder;
    bool cardClipAntiAlias = true;

    ButtonStyleSpec filledButton;
    ButtonStyleSpec outlinedButton;
    ButtonStyleSpec textButton;

    FieldStyleSpec field;

    std::optional<QColor> chipBackground; // none: the scheme's default
    bool chipBorder = false;
    qreal chipRadius = 20;

    QColor dividerColor;
    qreal dividerThickness = 1;
    qreal dividerSpace = 1;

    int listTilePaddingHorizontal = 16;
    int listTilePaddingVertical = 4;

    QColor navigationBarBackground;
    qreal navigationBarElevation = 0;
    QColor navigationIndicator;
    TextStyleSpec navigationLabelSelected;
    TextStyleSpec navigationLabel; // colour invalid: the default colour
    QColor navigationIconSelected;
    QColor navigationIcon;

    std::array<TextStyleSpec, kTextStyleCount> textStyles;

    bool isDark() const { return brightness == ThemeBrightness::dark; }
    const TextStyleSpec &textStyle(TextStyle style) const { return textStyles[static_cast<std::size_t>(style)]; }

    // The theme's colours as a palette; the kit style (kit_style.h) reads them at paint time. Widgets select
    // variants through the dynamic property "variant" (buttons: "filled", "outlined", "text"; QFrame: "divider"),
    // fields in error by the property "error".
    QPalette palette() const;
};

class AppTheme
{
public:
    static constexpr QRgb kSeedColor = 0xFF1565C0;

    // Each call builds a new value.
    static AppThemeData lightTheme();
    static AppThemeData darkTheme();
};

class ThemeHelper
{
public:
    static bool isDarkMode(const AppThemeData &theme) { return theme.isDark(); }
    // Judged from the widget's palette: a dark window colour means a dark theme.
    static bool isDarkMode(const QWidget *widget);

    // Dark: the scheme's surface mixed 5 % toward white; light: the surface itself.
    static QColor getSurfaceColor(const AppThemeData &theme);
    static QColor getSurfaceColor(const QWidget *widget);

    // Dark: black mixed 10 % toward the scheme's surface; light: the page background.
    static QColor getBackgroundColor(const AppThemeData &theme);
    static QColor getBackgroundColor(const QWidget *widget);

    static bool isSmallScreen(qreal windowWidth) { return windowWidth < 360; }
    static bool isSmallScreen(const QWidget *widget);

    // The theme matching the widget's brightness.
    static AppThemeData themeOf(const QWidget *widget);

    // Per-channel linear interpolation, truncated like the toolkit's colour mix.
    static QColor lerp(const QColor &from, const QColor &to, qreal t);
};

// Material Symbols names of the theme icons.
inline constexpr QStringView kIconBrightnessAuto = u"brightness_auto";
inline constexpr QStringView kIconLightMode = u"light_mode";
inline constexpr QStringView kIconDarkMode = u"dark_mode";

// The Qt resource of a Material Symbols icon.
QString materialIconPath(const QString &name);
// The icon of that resource; a null icon when the resource is not built in.
QIcon materialIcon(const QString &name);
// Shows the icon on the button (a text glyph when the resource is not built in) and records its name
// in the property "iconName".
void setMaterialIcon(QToolButton *button, const QString &name);

struct ThemeOption {
    QString key;
    QString name;
    QString description;
    QString icon;
};

// The theme a key stands for, as the two stored flags.
struct ThemeFlags {
    bool followSystem = true;
    bool darkMode = false;
    friend bool operator==(const ThemeFlags &, const ThemeFlags &) = default;
};

// A dialog row whose whole area chooses its radio button, not only the indicator and label.
class RadioOptionRow : public QWidget
{
public:
    explicit RadioOptionRow(QWidget *parent = nullptr)
        : QWidget(parent)
    {}
    void setRadio(QRadioButton *radio) { m_radio = radio; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRadioButton *m_radio = nullptr; // a child of the row
};

class ThemeSwitchDialog;

// A compact icon button showing the current theme mode; opens ThemeSwitchDialog.
class ThemeSwitchButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ThemeSwitchButton(UserPreferences &preferences, QWidget *parent = nullptr);

    bool followSystem() const { return m_followSystem; }
    bool darkMode() const { return m_darkMode; }
    // The Material Symbols name shown.
    QString iconName() const;

    // Opens the dialog modally without blocking; the dialog deletes itself when closed.
    ThemeSwitchDialog *openDialog();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setUp();
    void refreshIcon();
    QCoro::Task<> readFlags();

    UserPreferences &m_preferences;
    bool m_followSystem = true;
    bool m_darkMode = false;
};

// Radio rows "system", "light", "dark"; choosing one stores it and closes.
class ThemeSwitchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ThemeSwitchDialog(UserPreferences &preferences, QWidget *parent = nullptr);

    static QList<ThemeOption> themeOptions();
    static ThemeFlags flagsForKey(const QString &key);

    // "system", "light" or "dark".
    QString currentKey() const;

    // Stores the theme of the key; closes the dialog when done, unless a write failed.
    QCoro::Task<> setTheme(QString key);

Q_SIGNALS:
    // After the flags of a choice were written and read back.
    void themeApplied(const QString &key);

private:
    void setUp();
    void refreshMarks();
    void choose(const QString &key);
    QCoro::Task<> readFlags();
    static QString optionTitle(const ThemeOption &option);
    static QString optionDescription(const ThemeOption &option);

    UserPreferences &m_preferences;
    bool m_followSystem = true;
    bool m_darkMode = false;
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_radios;
};

} // namespace porlu::core
