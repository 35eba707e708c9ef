#pragma once

#include "features/product_import/domain/template.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/json_fwd.h"
#include "porlu/api/model/product_create_param.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace porlu::features::product_import {

// Tries a template on one sample product entry: shows the entry as JSON, runs the template over a product
// file holding only that entry, and lists the records or the failure. Nothing is stored or uploaded.
class TemplateTestDialog : public QDialog
{
    Q_OBJECT

public:
    enum class View {
        idle,
        testing,
        results,
        error
    };

    TemplateTestDialog(Template value, api::Json testData, QString exchangeRate, QString profitMargin, QWidget *parent);
    ~TemplateTestDialog() override;

    // Opens the dialog modally over `context`; it deletes itself when closed.
    static TemplateTestDialog *open(QWidget *context, Template value, api::Json testData, QString exchangeRate,
                                    QString profitMargin);

    // The run's parameters: the rate and the margin read as numbers, 31 and 0 when they are not.
    static api::Json testParameters(const QString &exchangeRate, const QString &profitMargin);
    // What a result shows of a category value: the part after its last ".".
    static QString categoryText(const QString &value);

    View view() const;
    const std::optional<QList<api::ProductCreateParam>> &results() const { return m_results; }
    const std::optional<QString> &errorText() const { return m_error; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContent();
    QCoro::Task<> executeTest();
    void retest();
    void showState();
    QWidget *buildResult(int position, const api::ProductCreateParam &record);

    Template m_template;
    QString m_testDataText;
    QString m_exchangeRate;
    QString m_profitMargin;
    bool m_testing = false;
    std::optional<QList<api::ProductCreateParam>> m_results;
    std::optional<QString> m_error;

    QWidget *m_content = nullptr;
    QVBoxLayout *m_stateArea = nullptr;
    QWidget *m_stateView = nullptr;
    QPushButton *m_retest = nullptr;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::product_import
