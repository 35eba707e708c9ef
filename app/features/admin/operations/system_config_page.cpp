#include "features/admin/operations/system_config_page.h"

#include "features/admin/operations/operations_switch.h"
#include "features/admin/operations/system_page_widgets.h"

#include "features/admin/framework/admin_page_layout.h"

#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace porlu::features::admin {

using core::IconLabel;
using core::RoundedPanel;

SystemConfigPage::SystemConfigPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"systemConfigPage"_qs);
    const auto &l = l10n::catalogue();
    m_form = new QWidget(this);
    m_form->setObjectName(u"systemConfigForm"_qs);
    auto *column = new QVBoxLayout(m_form);
    column->setSpacing(24);

    QWidget *basic = buildSection(u"basic"_qs, u"Basic Settings"_qs, m_form);
    addDropdownSetting(basic, u"theme"_qs, u"palette"_qs, u"Theme"_qs, &SystemConfigState::themeName);
    addDropdownSetting(basic, u"language"_qs, u"language"_qs, l.language(), &SystemConfigState::languageName);

    QWidget *fees = buildSection(u"fees"_qs, l.feeSettings(), m_form);
    addNumberSetting(fees, {u"platformFee"_qs, u"percent"_qs, l.platformFee(), u"%"_qs});
    addNumberSetting(fees, {u"minStake"_qs, u"account_balance_wallet"_qs, l.minimumStakeAmount(), u"USDT"_qs});
    addNumberSetting(fees, {u"maxWithdrawal"_qs, u"attach_money"_qs, l.maximumWithdrawalAmount(), u"USDT"_qs});

    QWidget *security = buildSection(u"security"_qs, l.securitySettings(), m_form);
    addSwitchSetting(security, u"maintenanceMode"_qs, u"build"_qs, l.maintenanceMode());
    addSwitchSetting(security, u"registrationEnabled"_qs, u"person_add"_qs, l.allowRegistration());
    addSwitchSetting(security, u"requireEmailVerification"_qs, u"email"_qs, l.requireEmailVerification());
    addSwitchSetting(security, u"requirePhoneVerification"_qs, u"phone"_qs, l.requirePhoneVerification());
    addNumberSetting(security, {u"maxLoginAttempts"_qs, u"lock"_qs, l.maxLoginAttempts(), QString()});
    addNumberSetting(security, {u"sessionTimeout"_qs, u"timer"_qs, l.sessionTimeout(), l.minutes()});

    QWidget *notices = buildSection(u"notifications"_qs, l.notificationSettings(), m_form);
    addSwitchSetting(notices, u"enableEmailNotification"_qs, u"email"_qs, l.enableEmailNotifications());
    addSwitchSetting(notices, u"enableSMSNotification"_qs, u"message"_qs, l.enableSmsNotifications());
    addSwitchSetting(notices, u"enablePushNotification"_qs, u"notifications"_qs, l.enablePushNotifications());
    column->addStretch(1);

    auto *frame = new AdminPageBase(u"System Configuration"_qs, systemScroller(m_form, this), {}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

SystemConfigPage::~SystemConfigPage() = default;

void SystemConfigPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    systemFollowWidth(m_form, window()->width());
}

QWidget *SystemConfigPage::buildSection(const QString &name, const QString &title, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"systemConfigSection_"_qs + name, parent, &column, 20);
    column->setSpacing(16);
    column->addWidget(systemBoldText(title, 18, card));
    parent->layout()->addWidget(card);
    return card;
}

void SystemConfigPage::addSwitchSetting(QWidget *section, const QString &key, const QString &icon, const QString &label)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(icon, 22, core::kitScheme(section).primary, row));
    line->addWidget(systemText(label, core::UIText::bodyLarge(row), row), 1);
    auto *toggle = new OperationsSwitch(row);
    toggle->setObjectName(u"systemConfigSwitch_"_qs + key);
    toggle->setAccessibleName(label);
    toggle->setOn(m_state.setting(key).toBool());
    connect(toggle, &OperationsSwitch::switchRequested, this, [this, key, toggle](bool on) {
        m_state.setSwitch(key, on);
        toggle->setOn(m_state.setting(key).toBool());
    });
    line->addWidget(toggle);
    section->layout()->addWidget(row);
}

void SystemConfigPage::addDropdownSetting(QWidget *section, const QString &key, const QString &icon,
                                          const QString &label, std::function<QString(const QString &)> name)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(icon, 22, core::kitScheme(section).primary, row), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout();
    column->setSpacing(6);
    column->addWidget(systemText(label, core::UIText::bodyLarge(row), row));
    auto *box = new QComboBox(row);
    box->setObjectName(u"systemConfigChoice_"_qs + key);
    box->setAccessibleName(label);
    box->setStyleSheet(u"QComboBox { border: 1px solid %1; border-radius: 8px; padding: 6px 10px; }"_qs.arg(
        core::cssColor(core::UIColors::getBorderColor(section))));
    const QStringList choices = SystemConfigState::choices(key);
    for (const QString &choice : choices)
        box->addItem(name(choice), choice);
    box->setCurrentIndex(int(choices.indexOf(m_state.setting(key).toString())));
    connect(box, &QComboBox::activated, this,
            [this, key, box](int index) { m_state.setChoice(key, box->itemData(index).toString()); });
    column->addWidget(box);
    line->addLayout(column, 1);
    section->layout()->addWidget(row);
}

void SystemConfigPage::addNumberSetting(QWidget *section, const NumberSpec &spec)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + spec.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(spec.icon, 22, core::kitScheme(section).primary, row), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    column->addWidget(systemText(spec.label, core::UIText::bodyLarge(row), row));
    auto *sliderLine = new QHBoxLayout();
    auto *slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(u"systemConfigSlider_"_qs + spec.key);
    slider->setAccessibleName(spec.label);
    // The slider stops only at whole steps: its positions count the steps from the minimum.
    const SystemNumberRange range = SystemConfigState::numberRange(spec.key).value_or(SystemNumberRange());
    slider->setRange(0, range.stops());
    slider->setPageStep(1);
    const double current = m_state.setting(spec.key).toDouble();
    slider->setValue(int(std::lround((current - range.minimum) / range.step)));
    auto *value = systemText(numberText(current, range.whole, spec.unit), core::UIText::bodyLarge(row), row);
    value->setObjectName(u"systemConfigValue_"_qs + spec.key);
    // 100 wide, or as wide as the form's longest value text: the sliders keep one length while they move.
    const QFontMetrics metrics = value->fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(numberText(100000, false, u"USDT"_qs)),
                                metrics.horizontalAdvance(numberText(120, true, l10n::catalogue().minutes())));
    value->setFixedWidth(std::max(100, widest + 8));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sliderLine->addWidget(slider, 1);
    sliderLine->addWidget(value);
    column->addLayout(sliderLine);
    line->addLayout(column, 1);
    connect(slider, &QSlider::valueChanged, this, [this, spec, range, value](int position) {
        m_state.setNumberStop(spec.key, position);
        value->setText(numberText(range.valueAt(position), range.whole, spec.unit));
    });
    // While dragged the slider shows the number alone beside its handle.
    connect(slider, &QSlider::sliderMoved, this, [range, slider](int position) {
        QToolTip::showText(QCursor::pos(),
                           core::plainToolTip(numberText(range.valueAt(position), range.whole, QString())), slider);
    });
    section->layout()->addWidget(row);
}

} // namespace porlu::features::admin

#include "moc_system_config_page.cpp"
