#pragma once

#include "porlu/api/model/product.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::product_import {

// The band over the workbench's table: pick a file, search, filter by category, import, and while importing
// the progress. Holds no state: the page hands it its inputs again after each change.
class PcImportToolbar : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool loading = false;
        bool importing = false;
        std::optional<QString> fileName;
        QString searchText;
        std::optional<api::ProductCategoryEnum> categoryFilter;
        // None while there is no working list.
        std::optional<int> productCount;
        double progress = 0;
        int current = 0;
        int total = 0;
    };
    struct Actions {
        std::function<void()> selectFile;
        std::function<void(const QString &)> searchChanged;
        std::function<void()> clearSearch;
        std::function<void(std::optional<api::ProductCategoryEnum>)> categoryChanged;
        std::function<void()> import;
    };

    explicit PcImportToolbar(Actions actions, QWidget *parent = nullptr);
    void setInputs(const Inputs &inputs);

    // "50 / 120 (41%)", or "Importing..." before the total is known.
    static QString progressText(double progress, int current, int total);

    QLineEdit *searchField() const { return m_search; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Actions m_actions;
    QPushButton *m_selectFile = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QComboBox *m_category = nullptr;
    QWidget *m_importSlot = nullptr;
    QPushButton *m_import = nullptr;
    QWidget *m_progressRow = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressText = nullptr;
};

// What the workbench shows before a file is converted.
class PcImportEmptyState : public QWidget
{
    Q_OBJECT

public:
    PcImportEmptyState(std::function<void()> selectFile, std::function<void()> showGuide, QWidget *parent = nullptr);
    void setLoading(bool loading);

private:
    QPushButton *m_select = nullptr;
};

} // namespace porlu::features::product_import
