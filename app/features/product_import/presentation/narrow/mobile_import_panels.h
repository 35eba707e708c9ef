#pragma once

#include "features/product_import/domain/import_helpers.h"

#include "core/ui_kit/frontstage_card.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class AppTextField;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::product_import {

// The narrow import page's cards. Each shows what the page gives it and reports to the page's callbacks;
// the page hands them new inputs whenever its state changes.

using ByteSizeFormatter = std::function<QString(qint64)>;

// The import guide.
class MobileInfoCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    explicit MobileInfoCard(QWidget *parent = nullptr);
};

// The one conversion template offered, the built-in retailer converter.
class MobileTemplateSelector : public core::FrontstageCard
{
    Q_OBJECT

public:
    MobileTemplateSelector(std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    void setSelected(const std::optional<QString> &templateId);
    QRadioButton *costcoOption() const { return m_costco; }

private:
    std::function<void(const QString &)> m_onChanged;
    QRadioButton *m_costco = nullptr;
    QLabel *m_required = nullptr;
};

// The rate and margin of the USDT conversion, the file's currency and the pictures held in memory.
class MobilePriceSettings : public core::FrontstageCard
{
    Q_OBJECT

public:
    struct Inputs {
        int productCount = 0;
        QString sourceCurrency;
        qint64 imageMemorySize = 0;
        bool isDownloading = false;
        bool hasOriginalPrices = false;
        QString exchangeRate;
        QString profitMargin;
        ByteSizeFormatter formatSize;
    };
    struct Actions {
        std::function<void(const QString &)> exchangeRateEdited;
        std::function<void(const QString &)> profitMarginEdited;
        std::function<void()> convert;
    };

    explicit MobilePriceSettings(Actions actions, QWidget *parent = nullptr);
    void setInputs(const Inputs &inputs);

    core::AppTextField *exchangeRateField() const { return m_rate; }
    core::AppTextField *profitMarginField() const { return m_margin; }
    QPushButton *convertButton() const { return m_convert; }

private:
    Actions m_actions;
    QWidget *m_formatBox = nullptr;
    QLabel *m_formatText = nullptr;
    QWidget *m_conversion = nullptr;
    QWidget *m_memoryBox = nullptr;
    QLabel *m_memoryText = nullptr;
    core::AppTextField *m_rate = nullptr;
    core::AppTextField *m_margin = nullptr;
    QLabel *m_rateHelper = nullptr;
    QPushButton *m_convert = nullptr;
    QString m_shownCurrency;
};

// The picked file's name with a clear button, and the button that picks a file.
class MobileFileSelector : public core::FrontstageCard
{
    Q_OBJECT

public:
    MobileFileSelector(std::function<void()> onSelect, std::function<void()> onClear, QWidget *parent = nullptr);
    void setInputs(bool loading, const std::optional<QString> &fileName);
    QPushButton *selectButton() const { return m_select; }

private:
    QWidget *m_fileBox = nullptr;
    QLabel *m_fileName = nullptr;
    QPushButton *m_select = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
};

// The button that starts the import; disabled without an import callback.
class MobileImportButton : public QWidget
{
    Q_OBJECT

public:
    explicit MobileImportButton(std::function<void()> onImport, QWidget *parent = nullptr);
    void setProductCount(int count);
    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button = nullptr;
};

class MobileErrorMessage : public core::FrontstageCard
{
    Q_OBJECT

public:
    explicit MobileErrorMessage(QWidget *parent = nullptr);
    void setMessage(const QString &message);
    QString message() const;

private:
    QLabel *m_text = nullptr;
};

// The progress cards' percentage: one decimal, "0.0" without a total.
QString importProgressPercent(int current, int total);

// The download of the file's pictures.
class DownloadProgressCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    explicit DownloadProgressCard(QWidget *parent = nullptr);
    void setInputs(int total, int current, const std::optional<QString> &currentUrl, qint64 imageMemorySize,
                   const ByteSizeFormatter &formatSize);

private:
    QWidget *m_details = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progress = nullptr;
    QWidget *m_urlBox = nullptr;
    QLabel *m_url = nullptr;
    QWidget *m_memoryBox = nullptr;
    QLabel *m_memory = nullptr;
};

// The import: its picture phase, then its batches.
class ImportProgressCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    struct Inputs {
        bool uploadingImages = false;
        int imageTotal = 0;
        int imageCurrent = 0;
        std::optional<QString> currentImageUrl;
        int productTotal = 0;
        int productsSent = 0;
        int batchTotal = 0;
        int currentBatch = 0;
    };

    explicit ImportProgressCard(QWidget *parent = nullptr);
    void setInputs(const Inputs &inputs);

private:
    QLabel *m_title = nullptr;
    QWidget *m_details = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progress = nullptr;
    QWidget *m_urlBox = nullptr;
    QLabel *m_url = nullptr;
    QLabel *m_uploadNote = nullptr;
    QLabel *m_batch = nullptr;
};

} // namespace porlu::features::product_import
