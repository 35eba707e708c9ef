#pragma once

#include <QHash>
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

    QVariant setting(const QString &key) const { return m_settings.value(key); }
    static QString themeName(const QString &value);
    static QString languageName(const QString &value);
    // A number row's text: whole or with one decimal, then a blank and the unit when there is one.
    static QString numberText(double value, bool whole, const QString &unit);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct NumberSpec {
        QString key;
        QString icon;
        QString label;
        double minimum;
        double maximum;
        double step;
        QString unit;
        bool whole = false;
    };

    QWidget *buildSection(const QString &name, const QString &title, QWidget *parent);
    void addSwitchSetting(QWidget *section, const QString &key, const QString &icon, const QString &label);
    void addDropdownSetting(QWidget *section, const QString &key, const QString &icon, const QString &label,
                            const QStringList &choices, std::function<QString(const QString &)> name);
    void addNumberSetting(QWidget *section, const NumberSpec &spec);

    QHash<QString, QVariant> m_settings;
    QWidget *m_form = nullptr;
};

} // namespace porlu::features::admin
