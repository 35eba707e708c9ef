#pragma once

#include "features/admin/framework/admin_form_refusal.h"

#include "porlu/api/model/marketplace_ui_placement_admin_request.h"
#include "porlu/api/model/marketplace_ui_placement_admin_response.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::features::admin {

// The form of one activity banner, new or edited: it checks the entries when saved and closes with the
// single-item request that names the banner by its placement key. With a save action it stays open while the
// action sends the request, closes when it succeeds, and keeps the entries with the reason when it is refused.
class ActivityBannerItemDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ActivityBannerItemDialog(std::optional<api::MarketplaceUiPlacementAdminResponse> item,
                                      QWidget *parent = nullptr);

    // The validators, each on the field's text: an error message, or none when the text is acceptable.
    static std::optional<QString> required(const QString &text);
    static std::optional<QString> validateOptionalUrl(const QString &text);
    static std::optional<QString> validatePriority(const QString &text);
    static std::optional<QString> validateActionValue(const QString &text, const QString &actionType);
    static std::optional<QString> validateDate(const QString &text);
    static std::optional<QString> validateMetadata(const QString &text);
    // UTC, milliseconds (microseconds when set) and "Z"; empty for no date.
    static QString formatDateForInput(const std::optional<api::WireDateTime> &value);

    // The field by its key: placementKey, title, subtitle, imageUrl, actionValue, priority, startsAt,
    // endsAt (line edits) and metadata.
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }
    QPlainTextEdit *metadataField() const { return m_metadata; }
    QComboBox *statusChoice() const { return m_status; }
    QComboBox *typeChoice() const { return m_type; }
    QComboBox *actionChoice() const { return m_action; }
    // The message shown under a field, empty when it passed.
    QString errorOf(const QString &key) const;
    QString actionValueHelp() const;

    // The keys the other banners hold, as the page lists them: a new banner is not sent under one of them, so no
    // server is asked to write over another banner.
    void setTakenKeys(QStringList keys) { m_takenKeys = std::move(keys); }
    static std::optional<QString> validateNewKey(const QString &text, const QStringList &takenKeys);

    using Save = std::function<QCoro::Task<>(api::MarketplaceUiPlacementAdminRequest request)>;
    void setSave(Save save);
    // The line under the fields that says why the server refused the banner.
    QLabel *refusalLine() const { return m_refusal; }

    // Saves: checks every field, and when all pass keeps the request and accepts (or runs the save action).
    void submit();
    std::optional<api::MarketplaceUiPlacementAdminRequest> request() const { return m_request; }

private:
    QLineEdit *addTextField(QVBoxLayout *column, const QString &key, const QString &label,
                            const QString &help = QString());
    QWidget *fieldBox(const QString &key, QWidget *input, const QString &label, const QString &help);
    QComboBox *makeChoice(const QString &key, const QList<std::pair<QString, QString>> &options,
                          const QString &current);
    void showError(const QString &key, const std::optional<QString> &message);
    QString actionType() const;

    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QLabel *> m_errors;
    QPlainTextEdit *m_metadata = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_action = nullptr;
    QLabel *m_actionHelp = nullptr;
    std::optional<api::MarketplaceUiPlacementAdminRequest> m_request;
    QStringList m_takenKeys;
    QLabel *m_refusal = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    AdminFormSubmitter *m_submitter = nullptr;
};

} // namespace porlu::features::admin
