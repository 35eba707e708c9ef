#pragma once

#include "features/profile/presentation/pages/profile_page.h"

#include "core/router/page_route_info.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace porlu::core {
class IconLabel;
class RoundedPanel;
} // namespace porlu::core

namespace porlu::features::profile {

// One role of the switch section: an icon and a mark above the title and the subtitle. The whole card is
// one button, enabled only with a tap action. Its texts, look and action change in place.
class RoleCard : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look {
        plain,
        selected,
        disabled
    };

    RoleCard(const QString &icon, const QString &title, const QString &subtitle, bool isSelected, bool isDisabled,
             std::function<void()> onTap, QWidget *parent = nullptr);

    void setState(const QString &title, const QString &subtitle, bool isSelected, bool isDisabled,
                  std::function<void()> onTap);

    Look look() const { return m_look; }
    // "check_circle" when selected, "cancel" when disabled (also when selected), else empty.
    QString markIcon() const;
    QString title() const;
    QString subtitle() const;
    bool hasTapAction() const { return static_cast<bool>(m_onTap); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    // The colours of the look in the theme in view.
    void applyLook();

    Look m_look = Look::plain;
    std::function<void()> m_onTap;
    QColor m_background;
    QColor m_border;
    core::RoundedPanel *m_iconBox = nullptr;
    core::IconLabel *m_icon = nullptr;
    core::IconLabel *m_mark = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

struct ProfileRoleSwitchInputs {
    bool isLoading = false;
    bool isSwitchingRole = false;
    std::function<RoleState(const QString &)> getRoleState;
    std::function<QString(const QString &)> getRoleSubtitle;
    std::function<void(const QString &)> onSwitchRole;
    // Opens the store application or the rider registration for an account without that role.
    std::function<void(const core::PageRouteInfo &)> onOpenApplication;
};

// The title and the three role cards: one row from 520 available width, else a horizontal scroller of cards
// 0.42 of the width wide, kept between 156 and 188. The cards are made once; new inputs update them.
class ProfileRoleSwitchSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowFromWidth = 520;
    static constexpr int kGap = 12;
    static constexpr int kMinCardWidth = 156;
    static constexpr int kMaxCardWidth = 188;

    explicit ProfileRoleSwitchSection(ProfileRoleSwitchInputs inputs, QWidget *parent = nullptr);

    void setInputs(ProfileRoleSwitchInputs inputs);

    static int scrollerCardWidth(int availableWidth);
    RoleCard *card(const QString &objectName) const;
    QList<RoleCard *> cards() const { return m_cards; }
    bool isRow() const { return m_isRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);
    void sizeStrip(int cardWidth);

    QLabel *m_title = nullptr;
    QList<RoleCard *> m_cards;
    QWidget *m_container = nullptr;
    QWidget *m_row = nullptr;
    QScrollArea *m_scroller = nullptr;
    QWidget *m_strip = nullptr;
    bool m_isRow = false;
    bool m_arranged = false;
};

} // namespace porlu::features::profile
