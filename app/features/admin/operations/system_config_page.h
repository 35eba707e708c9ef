#pragma once

#include "features/admin/operations/system_config_state.h"

#include <QVariant>
#include <QWidget>

#include <functional>

namespace porlu::features::admin {

// A form of platform settings that lives on its page only: nothing is loaded, saved or sent, and neither the
// program's theme nor its language follows it.
class SystemConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit SystemConfigPage(QWidget *parent = nullptr);
    ~SystemConfigPage() override;

    QVariant setting(const QString &key) const { return m_state.setting(key); }
    static QString themeName(const QString &value) { return SystemConfigState::themeName(value); }
    static QString languageName(const QString &value) { return SystemConfigState::languageName(value); }
    // A number row's text: whole or with one decimal, then a blank and the unit when there is one.
    static QString numberText(double value, bool whole, const QString &unit)
    {
        return SystemConfigState::numberText(value, whole, unit);
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct NumberSpec {
        QString key;
        QString icon;
        QString label;
        QString unit;
    };

    QWidget *buildSection(const QString &name, const QString &title, QWidget *parent);
    void addSwitchSetting(QWidget *section, const QString &key, const QString &icon, const QString &label);
    void addDropdownSetting(QWidget *section, const QString &key, const QString &icon, const QString &label,
                            std::function<QString(const QString &)> name);
    void addNumberSetting(QWidget *section, const NumberSpec &spec);

    SystemConfigState m_state;
    QWidget *m_form = nullptr;
};

} // namespace porlu::features::admin
