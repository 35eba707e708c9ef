#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace porlu::core {
class IconLabel;
class LanguageProvider;
} // namespace porlu::core

namespace porlu::features::profile {

// A settings row: a tinted icon box, the title above the subtitle, then the trailing element or a chevron.
// The whole row is one tap target; without an action it is inert and not announced as a button.
class SecurityListTile : public QWidget
{
    Q_OBJECT

public:
    SecurityListTile(const QString &icon, const QString &title, const QString &subtitle, std::function<void()> onTap,
                     bool showDivider, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;
    // The row's texts in a new language, in place.
    virtual void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    void setIcon(const QString &icon);
    bool isTappable() const { return static_cast<bool>(m_onTap); }
    QWidget *trailing() const { return m_trailing; }
    bool hasDivider() const { return m_divider != nullptr; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    virtual void tapped();

    QWidget *m_row = nullptr;

private:
    std::function<void()> m_onTap;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_trailing = nullptr;
    QWidget *m_divider = nullptr;
};

// The language row: its subtitle names the current interface language and follows it.
class LanguageListTile : public SecurityListTile
{
    Q_OBJECT

public:
    LanguageListTile(core::LanguageProvider &provider, const QString &icon, const QString &title,
                     std::function<void()> onTap, QWidget *parent = nullptr);
};

// A row with a switch; a tap beside the switch flips it as moving the switch does.
class ProfileSwitchListTile : public SecurityListTile
{
    Q_OBJECT

public:
    ProfileSwitchListTile(const QString &icon, const QString &title, const QString &subtitle, bool value,
                          std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    QCheckBox *switchControl() const { return m_switch; }
    void setTitle(const QString &title) override;
    // The value shown, set from outside without calling back.
    void setValue(bool value);

protected:
    void tapped() override;

private:
    QCheckBox *m_switch = nullptr;
    bool m_value;
    std::function<void(bool)> m_onChanged;
};

// A titled group of settings rows in an outlined card.
class MenuSection : public QWidget
{
    Q_OBJECT

public:
    MenuSection(const QString &title, const QString &icon, const QList<QWidget *> &children, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString &title);

private:
    QString m_title;
    QLabel *m_titleLabel = nullptr;
};

} // namespace porlu::features::profile
