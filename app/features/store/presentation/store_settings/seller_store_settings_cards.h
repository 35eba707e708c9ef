#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/store_response_dto.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::features::store {

// "60.0 USDT" for an amount, "Not Set" for none.
QString storeAmountDisplay(const std::optional<double> &amount);

// The store switch: a track with a round thumb, on when checked.
class StoreSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StoreSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What a section card is told by the page.
struct StoreSettingsCardHooks {
    bool expanded = true;
    bool enabled = true;                       // false while an update runs
    std::function<void()> onToggle;            // the header flips the section
    std::function<void(QString row)> onRow;    // a row opens its dialog; the row's key
    std::function<void(bool active)> onStatus; // the store switch (the basic card only)
};

// One collapsible section of the settings: the header with its title and the expand icon, then, when
// expanded, a divider and the rows. Each row opens the dialog of its field.
class StoreSettingsSectionCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    StoreSettingsSectionCard(const QString &objectName, const QString &title, const StoreSettingsCardHooks &hooks,
                             QWidget *parent = nullptr);
    QPushButton *header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }

protected:
    // A row: icon, label, the value beneath, the edit icon; `key` names it and its value label.
    void addRow(const QString &key, const QString &icon, const QString &label, const QString &value);
    void addWidgetRow(QWidget *row);

    StoreSettingsCardHooks m_hooks;

private:
    QPushButton *m_header = nullptr;
    QWidget *m_rows = nullptr;
    bool m_expanded = true;
};

class SellerStoreBasicInfoCard : public StoreSettingsSectionCard
{
    Q_OBJECT
public:
    SellerStoreBasicInfoCard(const api::StoreResponseDTO &store, const StoreSettingsCardHooks &hooks,
                             QWidget *parent = nullptr);
    StoreSwitch *statusSwitch() const { return m_switch; }

private:
    StoreSwitch *m_switch = nullptr;
};

class SellerStoreContactInfoCard : public StoreSettingsSectionCard
{
    Q_OBJECT
public:
    SellerStoreContactInfoCard(const api::StoreResponseDTO &store, const StoreSettingsCardHooks &hooks,
                               QWidget *parent = nullptr);
};

class SellerStoreShippingSettingsCard : public StoreSettingsSectionCard
{
    Q_OBJECT
public:
    SellerStoreShippingSettingsCard(const api::StoreResponseDTO &store, const StoreSettingsCardHooks &hooks,
                                    QWidget *parent = nullptr);
};

// The way to the custom storefront home: one row with the home's status that opens its page.
class SellerStoreStorefrontHomeCard : public core::FrontstageCard
{
    Q_OBJECT
public:
    SellerStoreStorefrontHomeCard(const QString &status, bool enabled, std::function<void()> onOpen,
                                  QWidget *parent = nullptr);
    QPushButton *row() const { return m_row; }
    void setStatus(const QString &status);

private:
    QPushButton *m_row = nullptr;
    QLabel *m_value = nullptr;
};

// The loading shape of the three sections.
class StoreSettingsSkeleton : public QWidget
{
    Q_OBJECT
public:
    explicit StoreSettingsSkeleton(QWidget *parent = nullptr);
};

} // namespace porlu::features::store
