#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/ai_product_classification_suggestion.h"
#include "porlu/api/model/classification_suggestion_action_request.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace porlu::api {
class AdminProductTaxonomyApi;
}

namespace porlu::features::admin {

// The administrators' review of the AI classifier's suggestions: filter them, then apply one as proposed,
// override it with values of their own, or ignore it. A suggestion below 75% confidence can't be applied.
class AdminClassificationSuggestionsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kLowConfidence = 0.75;
    static inline const QStringList kStatusFilters{u"ALL"_qs, u"PENDING"_qs, u"APPLIED"_qs, u"IGNORED"_qs,
                                                   u"OVERRIDDEN"_qs};

    explicit AdminClassificationSuggestionsPage(const api::AdminProductTaxonomyApi &api, QWidget *parent = nullptr);

    // The seven texts the action dialogs edit; they outlive a cancelled dialog until an action succeeds.
    struct ActionFields {
        QString reviewerNotes;
        QString overrideReason;
        QString category;
        QString productType;
        QString tags;
        QString sourceRegion;
        QString sourcePlatform;
    };

    static bool isLowConfidence(const api::AiProductClassificationSuggestion &suggestion);
    static api::ClassificationSuggestionActionRequest actionRequest(const ActionFields &fields,
                                                                    bool includeOverride = false);

    const core::PageLoad &load() const { return m_load; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    const QList<api::AiProductClassificationSuggestion> &suggestions() const { return m_suggestions; }
    QString statusFilter() const { return m_statusFilter; }
    void setStatusFilter(const QString &status);
    QLineEdit *productIdField() const { return m_productIdField; }
    QLineEdit *limitField() const { return m_limitField; }
    const ActionFields &actionFields() const { return m_fields; }
    QDialog *actionDialog() const { return m_dialog; }

    void reload();
    void runAction(const api::AiProductClassificationSuggestion &suggestion, const QString &action);

private:
    QCoro::Task<> loadSuggestions();
    QCoro::Task<> sendAction(api::AiProductClassificationSuggestion suggestion, QString action);
    // The dialog sends the action while it shows (`send`): it closes when that succeeds and keeps what was typed
    // with the reason when it fails.
    QCoro::Task<std::optional<bool>> askAction(QString action, api::AiProductClassificationSuggestion suggestion,
                                               std::function<QCoro::Task<>()> send);
    void render();
    QWidget *buildBody();
    QWidget *buildCard(const api::AiProductClassificationSuggestion &suggestion);

    const api::AdminProductTaxonomyApi &m_api;
    QString m_statusFilter = u"PENDING"_qs;
    QLineEdit *m_productIdField = nullptr;
    QLineEdit *m_limitField = nullptr;
    ActionFields m_fields;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<api::AiProductClassificationSuggestion> m_suggestions;
    QVBoxLayout *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QDialog> m_dialog;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
