#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace porlu::features::admin {

// The stops of a number setting: from the minimum to the maximum by whole steps, a whole number or a decimal.
struct SystemNumberRange {
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    bool whole = false;
    int stops() const;
    double valueAt(int position) const { return minimum + position * step; }
};

// What the settings form knows and does apart from its widgets: the values of the platform settings, from their
// defaults, and the changes a switch, a drop-down or a slider makes. It lives with its page only: nothing is
// loaded, saved or sent, and neither the program's theme nor its language follows it.
class SystemConfigState : public QObject
{
    Q_OBJECT

public:
    explicit SystemConfigState(QObject *parent = nullptr);
    ~SystemConfigState() override;

    static QString themeName(const QString &value);
    static QString languageName(const QString &value);
    // A number row's text: whole or with one decimal, then a blank and the unit when there is one.
    static QString numberText(double value, bool whole, const QString &unit);
    // What the drop-down of the key offers; empty for a key that has none.
    static QStringList choices(const QString &key);
    // The stops of the key's slider; none for a key that has none.
    static std::optional<SystemNumberRange> numberRange(const QString &key);
    static bool isSwitch(const QString &key);

    QVariant setting(const QString &key) const { return m_settings.value(key); }

    // Each stores the value and says settingChanged(); false, and nothing changes, for a key of another kind
    // or a value the row does not offer.
    bool setSwitch(const QString &key, bool on);
    bool setChoice(const QString &key, const QString &value);
    // The slider's position counts the stops from the minimum.
    bool setNumberStop(const QString &key, int position);

Q_SIGNALS:
    void settingChanged(const QString &key);

private:
    void store(const QString &key, const QVariant &value);

    QHash<QString, QVariant> m_settings;
};

} // namespace porlu::features::admin
