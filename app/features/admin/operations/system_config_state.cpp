#include "features/admin/operations/system_config_state.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <cmath>

namespace porlu::features::admin {

int SystemNumberRange::stops() const
{
    return int(std::lround((maximum - minimum) / step));
}

SystemConfigState::SystemConfigState(QObject *parent)
    : QObject(parent)
    , m_settings{
          {u"theme"_qs, u"system"_qs},
          {u"language"_qs, u"zh_TW"_qs},
          {u"platformFee"_qs, 0.01},
          {u"minStake"_qs, 50.0},
          {u"maxWithdrawal"_qs, 10000.0},
          {u"maintenanceMode"_qs, false},
          {u"registrationEnabled"_qs, true},
          {u"requireEmailVerification"_qs, true},
          {u"requirePhoneVerification"_qs, false},
          {u"maxLoginAttempts"_qs, 5},
          {u"sessionTimeout"_qs, 30},
          {u"enableEmailNotification"_qs, true},
          {u"enableSMSNotification"_qs, false},
          {u"enablePushNotification"_qs, true},
      }
{}

SystemConfigState::~SystemConfigState() = default;

QString SystemConfigState::themeName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"system")
        return l.followSystem();
    if (value == u"light")
        return l.light();
    if (value == u"dark")
        return l.dark();
    return value;
}

QString SystemConfigState::languageName(const QString &value)
{
    if (value == u"zh_TW")
        return l10n::catalogue().traditionalChinese();
    if (value == u"en_US")
        return u"English"_qs;
    return value;
}

QString SystemConfigState::numberText(double value, bool whole, const QString &unit)
{
    const QString number = whole ? QString::number(qRound64(value)) : QString::number(value, 'f', 1);
    return unit.isEmpty() ? number : number + u' ' + unit;
}

QStringList SystemConfigState::choices(const QString &key)
{
    if (key == u"theme")
        return {u"system"_qs, u"light"_qs, u"dark"_qs};
    if (key == u"language")
        return {u"zh_TW"_qs, u"en_US"_qs};
    return {};
}

std::optional<SystemNumberRange> SystemConfigState::numberRange(const QString &key)
{
    static const QHash<QString, SystemNumberRange> ranges{
        {u"platformFee"_qs, {0, 10, 0.1}},           {u"minStake"_qs, {0, 1000, 10}},
        {u"maxWithdrawal"_qs, {1000, 100000, 1000}}, {u"maxLoginAttempts"_qs, {1, 10, 1, true}},
        {u"sessionTimeout"_qs, {5, 120, 5, true}},
    };
    const auto found = ranges.constFind(key);
    if (found == ranges.constEnd())
        return std::nullopt;
    return *found;
}

bool SystemConfigState::isSwitch(const QString &key)
{
    static const QStringList switches{u"maintenanceMode"_qs,          u"registrationEnabled"_qs,
                                      u"requireEmailVerification"_qs, u"requirePhoneVerification"_qs,
                                      u"enableEmailNotification"_qs,  u"enableSMSNotification"_qs,
                                      u"enablePushNotification"_qs};
    return switches.contains(key);
}

void SystemConfigState::store(const QString &key, const QVariant &value)
{
    m_settings.insert(key, value);
    Q_EMIT settingChanged(key);
}

bool SystemConfigState::setSwitch(const QString &key, bool on)
{
    if (!isSwitch(key))
        return false;
    store(key, on);
    return true;
}

bool SystemConfigState::setChoice(const QString &key, const QString &value)
{
    if (!choices(key).contains(value))
        return false;
    store(key, value);
    return true;
}

bool SystemConfigState::setNumberStop(const QString &key, int position)
{
    const std::optional<SystemNumberRange> range = numberRange(key);
    if (!range || position < 0 || position > range->stops())
        return false;
    const double moved = range->valueAt(position);
    if (range->whole)
        store(key, int(moved + 1e-9));
    else
        store(key, moved);
    return true;
}

} // namespace porlu::features::admin

#include "moc_system_config_state.cpp"
