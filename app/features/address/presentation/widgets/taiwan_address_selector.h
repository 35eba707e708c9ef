#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;

namespace porlu::core {
class AppTextField;
} // namespace porlu::core

namespace porlu::features::address {

// The form block for a Taiwanese postal area: a city, one of its districts and the district's postcode, each
// chosen from a search dialog over the built-in table. A city narrows the districts, a district fills its
// postcode, and a complete three-digit postcode fills city and district. It never validates; the owner learns of
// every change through its callbacks.
class TaiwanAddressSelector : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(const std::optional<QString> &)>;

    struct Args {
        std::optional<QString> initialCity;
        std::optional<QString> initialDistrict;
        std::optional<QString> initialPostalCode;
        Changed onCityChanged;
        Changed onDistrictChanged;
        Changed onPostalCodeChanged;
        QString cityLabel;
        QString districtLabel;
        QString postalCodeLabel;
    };

    explicit TaiwanAddressSelector(Args args, QWidget *parent = nullptr);
    ~TaiwanAddressSelector() override;

    // The owner's new values, taken over after the frame without telling the owner.
    void setArgs(Args args);

    const std::optional<QString> &city() const { return m_city; }
    const std::optional<QString> &district() const { return m_district; }
    const std::optional<QString> &postalCode() const { return m_postalCode; }
    const QStringList &cities() const { return m_cities; }
    const QStringList &districts() const { return m_districts; }

    core::AppTextField *cityField() const { return m_cityField; }
    core::AppTextField *districtField() const { return m_districtField; }
    core::AppTextField *postalCodeField() const { return m_postalField; }
    QLabel *tipLabel() const { return m_tip; }
    // The search dialog while one is open.
    QDialog *searchDialog() const { return m_dialog; }

    void openCitySearch();
    void openDistrictSearch();
    void openPostalCodeSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Search {
        city,
        district,
        postalCode
    };

    void openSearch(Search kind);
    void fillDialogList();
    void searchChanged(Search kind, const QString &text);
    void dialogRowChosen(Search kind, int row);
    void chooseCity(const QString &city);
    void chooseDistrict(const QString &district);
    void choosePostalEntry(const QMap<QString, QString> &entry);
    void postalCodeTyped(const QString &text);
    void postalCodeFinished();
    void updateDistrictList();
    void updatePostalCode();
    void refreshTip();
    // Runs after the frame, only while the selector still exists.
    void afterFrame(std::function<void(TaiwanAddressSelector &)> step);
    void tell(const Changed &callback, const std::optional<QString> &value) const;

    Args m_args;
    std::optional<QString> m_city;
    std::optional<QString> m_district;
    std::optional<QString> m_postalCode;
    QStringList m_cities;
    QStringList m_districts;
    QList<QMap<QString, QString>> m_postalResults;
    Search m_dialogKind = Search::city;

    core::AppTextField *m_cityField = nullptr;
    core::AppTextField *m_districtField = nullptr;
    core::AppTextField *m_postalField = nullptr;
    QLabel *m_tip = nullptr;
    QPointer<QDialog> m_dialog;
    QLineEdit *m_dialogSearch = nullptr;
    QListWidget *m_dialogList = nullptr;
    QLabel *m_dialogEmpty = nullptr;
};

} // namespace porlu::features::address
