#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/promo_code.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class AdminPromoCodeRepository;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::admin {

// The administrators' review of the members' promo codes: filter by status, review one code or a selection in
// one batch, delete a code. A code's buttons and the batch button stay disabled while their own call runs.
class AdminPromoCodesPage : public QWidget
{
    Q_OBJECT

public:
    // The filter chips in order; an empty value stands for every status.
    static inline const QStringList kFilters{u"PENDING"_qs, u"APPROVED"_qs, u"REJECTED"_qs, u"DISABLED"_qs, QString()};

    explicit AdminPromoCodesPage(core::AdminPromoCodeRepository &repository, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    const QList<api::PromoCode> &codes() const { return m_codes; }
    const QStringList &selection() const { return m_selection; }
    QString statusFilter() const { return m_status; }
    QDialog *openDialog() const { return m_dialog; }
    // Pull-to-refresh around the list or the empty state; none while the spinner or the error shows.
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }
    bool isBusy(const QString &code) const { return m_busy.contains(code); }

    void reload();
    void chooseFilter(const QString &status);
    void setSelected(const QString &code, bool selected);
    void reviewSingle(const api::PromoCode &code);
    void batchReview();
    void deleteOne(const api::PromoCode &code);

Q_SIGNALS:
    // A load has answered (the newest, when several overlap), with codes or a failure.
    void loadFinished();

private:
    // The dialog's answer: the decision and the trimmed note (none when empty).
    struct ReviewAnswer {
        QString decision;
        std::optional<QString> note;
    };

    QCoro::Task<> loadCodes();
    QCoro::Task<> refreshCodes();
    // Each dialog sends its answer while it shows (`send`): it closes when that succeeds and stays with what was
    // chosen and typed, saying why, when it fails.
    QCoro::Task<std::optional<ReviewAnswer>> askReview(QString decision, QString title, std::optional<QString> note,
                                                       std::function<QCoro::Task<>(ReviewAnswer)> send);
    QCoro::Task<bool> askDelete(QString code, std::function<QCoro::Task<>()> send);
    QCoro::Task<> sendReview(api::PromoCode code);
    QCoro::Task<> sendBatch(QStringList codes);
    QCoro::Task<> sendDelete(QString code);
    void render();
    void updateBatchButton();
    QWidget *buildTile(const api::PromoCode &code);

    core::AdminPromoCodeRepository &m_repository;
    QString m_status = u"PENDING"_qs;
    QStringList m_selection;
    QSet<QString> m_busy; // codes whose own call runs; "*batch" for the batch
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<api::PromoCode> m_codes;
    QPushButton *m_batchButton = nullptr;
    QList<QPushButton *> m_chips;
    QVBoxLayout *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    core::RefreshIndicator *m_refresh = nullptr; // of the shown body, which owns it
    QPointer<QDialog> m_dialog;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
