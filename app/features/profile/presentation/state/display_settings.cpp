#include "features/profile/presentation/state/display_settings.h"

#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"

#include <QPointer>

namespace porlu::features::profile {

using namespace core;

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
{}

QCoro::Task<> DisplaySettingsNotifier::load()
{
    QPointer<DisplaySettingsNotifier> self(this);
    const bool system = co_await m_preferences.getSystemTheme();
    const bool dark = co_await m_preferences.getDarkMode();
    if (!self)
        co_return;
    m_state = DisplaySettingsState{
        .isDarkMode = dark,
        .isSystemTheme = system,
        .enableNotifications = m_store.getBool(kNotificationsKey.toString()).value_or(true),
    };
    Q_EMIT changed();
}

QCoro::Task<> DisplaySettingsNotifier::setTheme(bool isDarkMode, bool isSystemTheme)
{
    QPointer<DisplaySettingsNotifier> self(this);
    auto system = m_preferences.setSystemTheme(isSystemTheme);
    auto dark = m_preferences.setDarkMode(isDarkMode);
    co_await system;
    co_await dark;
    if (!self)
        co_return;
    m_state = m_state.copyWith(isDarkMode, isSystemTheme);
    Q_EMIT changed();
}

QCoro::Task<> DisplaySettingsNotifier::setNotifications(bool enabled)
{
    QPointer<DisplaySettingsNotifier> self(this);
    co_await m_store.setBool(kNotificationsKey.toString(), enabled);
    if (!self)
        co_return;
    m_state = m_state.copyWith(std::nullopt, std::nullopt, enabled);
    Q_EMIT changed();
}

} // namespace porlu::features::profile
