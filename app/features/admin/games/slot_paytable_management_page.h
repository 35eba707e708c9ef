/*
 * Declares the multiplier editor page and the lookup that ties an odds combination to one of its
 * fields. The page keeps the last configuration, the odds entries and the live return as its
 * state, and the private methods turn that state into widgets. Loading and saving are coroutines
 * launched through m_actions, so the flags and the load counter record what is still running
 * between their steps.
 */
#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/api/slot_api.h"

#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace porlu::features::admin {

// One multiplier field: its label, its editor and the help in its tooltip.
struct PaytableField {
    QString label;
    QLineEdit *controller = nullptr;
    QString help;
};

// The field index (in request order) that an odds-table combination is paid by, or none.
std::optional<int> paytableFieldForCombo(const QString &combo);

// Edits the slot game's twelve multipliers; the theoretical return follows every keystroke through the
// server's fixed combination probabilities.
class SlotPaytableManagementPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFieldCount = 12;
    // The fields need more than this width for two columns, while the odds table below already
    // appears at exactly its own width.
    static constexpr int kTwoColumnWidth = 700;
    static constexpr int kOddsTableWidth = 650;

    explicit SlotPaytableManagementPage(const api::SlotApi &api, QWidget *parent = nullptr);

    // In percent, such as 96.5, and empty until odds entries have been loaded.
    std::optional<double> liveRtp() const { return m_liveRtp; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const std::optional<api::SlotPaytableConfigResponse> &config() const { return m_config; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadPaytable();
    QCoro::Task<> savePaytable();
    void fillControllers(const api::SlotPaytableConfigResponse &config);
    std::optional<qint64> getMultForCombo(const QString &combo) const;
    qint64 entryMultiplier(const api::SlotMemberOddsEntry &entry) const;
    void recalcRtp();
    void buildFieldGrid();
    void buildRtpPreviewCard();
    void buildOddsDetailCard();
    void updateInfo();
    void updateButtons();

    // Held by reference, so the endpoint object must outlive the page.
    const api::SlotApi &m_api;
    core::CoroutineScope m_actions;
    // The last configuration from a load or a save; Reset returns the fields to it.
    std::optional<api::SlotPaytableConfigResponse> m_config;
    QList<api::SlotMemberOddsEntry> m_entries;
    std::optional<double> m_liveRtp;
    bool m_loading = false;
    bool m_saving = false;
    bool m_started = false;
    // Both start values match what the constructor builds, as resizeEvent rebuilds only on a
    // change.
    bool m_twoColumns = true;
    bool m_wideOdds = true;
    int m_loadGeneration = 0;

    // In request order; an index from paytableFieldForCombo points into this list.
    QList<PaytableField> m_fields;
    QLineEdit *m_gameId = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QWidget *m_infoCard = nullptr;
    QLabel *m_infoGame = nullptr;
    QLabel *m_infoUpdatedAt = nullptr;
    QLabel *m_infoUpdatedBy = nullptr;
    QWidget *m_rtpCard = nullptr;
    QLabel *m_rtpIcon = nullptr;
    QLabel *m_rtpValue = nullptr;
    QLabel *m_rtpMessage = nullptr;
    QWidget *m_fieldGridHost = nullptr;
    QGridLayout *m_fieldGrid = nullptr;
    QWidget *m_oddsCard = nullptr;
    QVBoxLayout *m_oddsBody = nullptr;
};

} // namespace porlu::features::admin
