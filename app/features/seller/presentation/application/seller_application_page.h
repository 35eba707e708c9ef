#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/store_create_param.h"
#include "porlu/api/model/store_response_dto.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class StoresApi;
}

namespace porlu::core {
class AppRouter;
class AppTextField;
class AuthService;
class Logger;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::seller {

struct SellerApplicationServices {
    api::StoresApi &stores;
    core::AuthService &auth;
    core::AppRouter &router;
};

// "/seller/application": a signed-in user without a store fills in six store fields, checked when submitted,
// and creates the store. The profile is then fetched again, so that the new store is known, and the whole
// stack is replaced by the seller workspace. A failure stays in an error card above the form until a newer one
// replaces it.
class SellerApplicationPage : public QWidget
{
    Q_OBJECT

public:
    enum class Field {
        storeName,
        description,
        address,
        phone,
        email,
        businessHours
    };
    static constexpr int kMaxContentWidth = 720;

    explicit SellerApplicationPage(SellerApplicationServices services, QWidget *parent = nullptr);

    // The rule of a field for its text (trimmed first); none when it passes.
    static std::optional<QString> ruleMessage(Field field, const QString &text);
    // The request for the six texts as typed: each trimmed, the carriers empty, every other member null.
    static api::StoreCreateParam storeCreateParam(const QList<QString> &texts);

    core::AppTextField *field(Field field) const;
    QPushButton *submitButton() const { return m_submit; }
    bool isSubmitting() const { return m_submitting; }
    const std::optional<QString> &errorText() const { return m_error; }
    // The card of the last failure; null while there is none.
    QWidget *errorCard() const { return m_errorCard; }

    QCoro::Task<> submitApplication();

    // Clears the cached profile and fetches it again; a failure is only logged. Runs on after the page has
    // gone, so it takes the service by pointer rather than through the page.
    static QCoro::Task<> refreshProfileAfterStoreCreation(core::AuthService *auth);

private:
    // Creates the store and, when the server answers with one, refreshes the profile. Not a member: the store
    // once created is followed by the refresh even when the page closes meanwhile.
    static QCoro::Task<std::optional<api::StoreResponseDTO>> createStoreAndRefresh(api::StoresApi *stores,
                                                                                   core::AuthService *auth,
                                                                                   api::StoreCreateParam param);

    void buildForm(QVBoxLayout *column);
    bool validateForm();
    void setSubmitting(bool submitting);
    void showErrorCard();
    QString defaultFailureText() const;

    SellerApplicationServices m_services;
    core::Logger &m_logger;
    QList<core::AppTextField *> m_fields; // in the order of Field
    QVBoxLayout *m_errorSlot = nullptr;
    QWidget *m_errorCard = nullptr;
    QPushButton *m_submit = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
    QLabel *m_submittingLabel = nullptr;
    bool m_submitting = false;
    std::optional<QString> m_error;
    core::CoroutineScope m_actions; // the submission
};

} // namespace porlu::features::seller
