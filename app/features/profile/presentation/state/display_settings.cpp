/*
 * Keeps the theme and notification choices as one state value and signals changed when it is
 * replaced. Theme choices are written through UserPreferences and the notification switch straight
 * to the key-value store. The setters write first and update m_state afterwards, while
 * followPreferences picks up changes made elsewhere.
 */
#include "features/profile/presentation/state/display_settings.h"

#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"

namespace porlu::features::profile {

using namespace core;

// An empty optional keeps the old value, whereas false is a value: copyWith(nullopt, nullopt,
// false) turns off only the notifications.
DisplaySettingsState DisplaySettingsState::copyWith(std::optional<bool> darkMode, std::optional<bool> systemTheme,
                                                    std::optional<bool> notifications) const
{
    DisplaySettingsState copy = *this;
    if (darkMode)
        copy.isDarkMode = *darkMode;
    if (systemTheme)
        copy.isSystemTheme = *systemTheme;
    if (notifications)
        copy.enableNotifications = *notifications;
    return copy;
}

DisplaySettingsNotifier::DisplaySettingsNotifier(UserPreferences &preferences, IKeyValueStore &store, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_store(store)
{
    connect(&preferences, &UserPreferences::changed, this, &DisplaySettingsNotifier::followPreferences);
}

void DisplaySettingsNotifier::followPreferences()
{
    // Dark gives (dark, not system), System gives (not dark, system), and any other mode clears
    // both flags.
    const ThemeMode mode = m_preferences.themeModeCalculated();
    const DisplaySettingsState now{
        .isDarkMode = mode == ThemeMode::Dark,
        .isSystemTheme = mode == ThemeMode::System,
        .enableNotifications = m_store.getBool(kNotificationsKey.toString()).value_or(true),
    };
    // Without this test, listeners would be signalled for preference changes that do not touch
    // this state.
    if (now == m_state)
        return;
    m_state = now;
    Q_EMIT changed();
}

namespace {
// Both writes run at once; this ends when both have.
QCoro::Task<> bothWritten(QCoro::Task<bool> first, QCoro::Task<bool> second)
{
    co_await std::move(first);
    co_await std::move(second);
}
} // namespace

QCoro::Task<> DisplaySettingsNotifier::load()
{
    const bool system = co_await m_actions.guard(m_preferences.getSystemTheme());
    const bool dark = co_await m_actions.guard(m_preferences.getDarkMode());
    m_state = DisplaySettingsState{
        .isDarkMode = dark,
        .isSystemTheme = system,
        .enableNotifications = m_store.getBool(kNotificationsKey.toString()).value_or(true),
    };
    // Signalled even when the values are unchanged, so listeners learn that loading has finished.
    Q_EMIT changed();
}

QCoro::Task<> DisplaySettingsNotifier::setTheme(bool isDarkMode, bool isSystemTheme)
{
    // Both tasks are created before either is awaited, so the second write does not wait for the
    // first.
    auto system = m_preferences.setSystemTheme(isSystemTheme);
    auto dark = m_preferences.setDarkMode(isDarkMode);
    co_await m_actions.guard(bothWritten(std::move(system), std::move(dark)));
    m_state = m_state.copyWith(isDarkMode, isSystemTheme);
    Q_EMIT changed();
}

QCoro::Task<> DisplaySettingsNotifier::setNotifications(bool enabled)
{
    co_await m_actions.guard(m_store.setBool(kNotificationsKey.toString(), enabled));
    m_state = m_state.copyWith(std::nullopt, std::nullopt, enabled);
    Q_EMIT changed();
}

} // namespace porlu::features::profile

#include "moc_display_settings.cpp"
