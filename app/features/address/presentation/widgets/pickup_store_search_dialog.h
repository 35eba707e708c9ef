#pragma once

#include "core/async/coroutine_scope.h"
#include "porlu/api/model/pickup_store.h"
#include "porlu/api/model/pickup_store_search_param.h"
#include "porlu/api/model/user_address.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class PickupStoresApi;
}

namespace porlu::core {
class AppTextField;
class FrontstageCard;
} // namespace porlu::core

namespace porlu::features::address {

// Where a buyer finds the convenience store of a pickup address: an exact search by store code, or a search by
// city, district and keyword within one chain. It closes with the store the buyer taps, or with none.
class PickupStoreSearchDialog : public QDialog
{
    Q_OBJECT

public:
    enum class ResultsState {
        searching,
        error,
        results,
        prompt
    };

    // The endpoint class outlives the dialog.
    PickupStoreSearchDialog(api::PickupStoresApi &api, api::UserAddressServiceTypeEnum serviceType,
                            QWidget *parent = nullptr);
    ~PickupStoreSearchDialog() override;

    // "7-ELEVEN" in every language, the catalogue's name of the other chains.
    static QString chainName(api::UserAddressServiceTypeEnum serviceType);

    // The store the dialog closed with; none until a card is tapped.
    const std::optional<api::PickupStore> &chosenStore() const { return m_chosen; }

    void startSearch();
    void chooseStore(int index);
    void selectCity(const std::optional<QString> &city);

    ResultsState resultsState() const;
    bool isSearching() const { return m_searching; }
    const std::optional<QString> &errorText() const { return m_error; }
    const QList<api::PickupStore> &results() const { return m_results; }
    const std::optional<QString> &selectedCity() const { return m_city; }
    const std::optional<QString> &selectedDistrict() const { return m_district; }

    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    core::AppTextField *storeCodeField() const { return m_storeCode; }
    core::AppTextField *keywordField() const { return m_keyword; }
    QComboBox *cityBox() const { return m_cityBox; }
    QComboBox *districtBox() const { return m_districtBox; }
    QPushButton *searchButton() const { return m_searchButton; }
    QList<core::FrontstageCard *> resultCards() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> runSearch(api::PickupStoreSearchParam param, bool byCode, QString code, bool hasKeyword);
    QWidget *buildForm();
    core::AppTextField *buildSearchField(const QString &name, const QString &label, const QString &hint,
                                         const QString &icon, const QString &clearName, const QString &clearLabel);
    void rebuildDistrictBox();
    void showState();
    QWidget *buildResultCard(const api::PickupStore &store, int index);

    api::PickupStoresApi &m_api;
    api::UserAddressServiceTypeEnum m_serviceType;
    std::optional<QString> m_city;
    std::optional<QString> m_district;
    QStringList m_districts;
    QList<api::PickupStore> m_results;
    bool m_searching = false;
    std::optional<QString> m_error;
    std::optional<api::PickupStore> m_chosen;
    // Only the newest search applies its answer.
    core::CoroutineScope m_search;

    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    core::AppTextField *m_storeCode = nullptr;
    core::AppTextField *m_keyword = nullptr;
    QComboBox *m_cityBox = nullptr;
    QComboBox *m_districtBox = nullptr;
    QVBoxLayout *m_districtColumn = nullptr;
    QLabel *m_districtLabel = nullptr;
    QPushButton *m_searchButton = nullptr;
    QWidget *m_searchSpinner = nullptr;
    QStackedWidget *m_resultsArea = nullptr;
    QLabel *m_errorLabel = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
};

} // namespace porlu::features::address
