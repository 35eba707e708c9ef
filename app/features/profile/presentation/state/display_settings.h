#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QObject>

#include <optional>

namespace porlu::core {
class IKeyValueStore;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::profile {

struct DisplaySettingsState {
    bool isDarkMode = false;
    bool isSystemTheme = false;
    bool enableNotifications = true;

    DisplaySettingsState copyWith(std::optional<bool> darkMode, std::optional<bool> systemTheme = {},
                                  std::optional<bool> notifications = {}) const;
    friend bool operator==(const DisplaySettingsState &, const DisplaySettingsState &) = default;
};

// The theme and notification choices of the profile page; one for the life of the process.
class DisplaySettingsNotifier : public QObject
{
    Q_OBJECT

public:
    DisplaySettingsNotifier(core::UserPreferences &preferences, core::IKeyValueStore &store, QObject *parent = nullptr);

    const DisplaySettingsState &state() const { return m_state; }

    // Reads the stored choices into the state.
    QCoro::Task<> load();
    // Takes the theme the preferences hold now and the stored notification choice, so the profile shows
    // what the window shows also after the store was cleared behind this notifier (sign-out, clear all).
    void followPreferences();
    // Writes both theme flags, then changes the state.
    QCoro::Task<> setTheme(bool isDarkMode, bool isSystemTheme);
    QCoro::Task<> setNotifications(bool enabled);

    static constexpr QStringView kNotificationsKey = u"notifications";

Q_SIGNALS:
    void changed();

private:
    core::UserPreferences &m_preferences;
    core::IKeyValueStore &m_store;
    DisplaySettingsState m_state;
    core::CoroutineScope m_actions; // its reads and writes end with it
};

} // namespace porlu::features::profile
