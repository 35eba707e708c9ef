#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/async_page_mixin.h"

#include "porlu/api/model/promo_code.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::core {
class AdminPromoCodeRepository;
}

namespace porlu::features::promo {

class PromoCodeApplyDialog;
class PromoCodeEditDialog;

// "/promo-code": the signed-in user's personal promo code with its review status, basic information and
// registration statistics. An approved code can be copied; name and description can be edited in every
// status; without a code the user applies for one. Every change reloads the page.
class MyPromoCodePage
    : public QWidget
    , public core::AsyncPageMixin<api::PromoCode>
{
    Q_OBJECT

public:
    struct StatusStyle {
        QString label;
        QColor colour;
    };

    MyPromoCodePage(std::unique_ptr<core::AdminPromoCodeRepository> repository, std::function<void()> onBack = {},
                    QWidget *parent = nullptr);
    ~MyPromoCodePage() override;

    // The label and colour of the status line; none (or the vocabulary's fallback member) needs confirmation.
    static StatusStyle statusStyle(std::optional<api::PromoCodeStatusEnum> status, const QWidget *context);
    static bool canCopy(const api::PromoCode &code);

    // Puts the code on the clipboard and confirms.
    void copyCode(const QString &code);
    // The dialogs, opened without waiting; each deletes itself when closed. The edit dialog opens only while a
    // code is shown.
    PromoCodeEditDialog *editDialog();
    PromoCodeApplyDialog *applyDialog();

    QCoro::Task<> saveEdit(QString name, QString description);
    QCoro::Task<> submitApplication(QString name, QString code, QString description);

protected:
    QCoro::Task<std::optional<api::PromoCode>> fetch() override;
    QWidget *buildContent(const api::PromoCode &code) override;
    QWidget *buildEmpty() override;

private:
    QWidget *codeSection(const api::PromoCode &code);
    QWidget *basicInfoSection(const api::PromoCode &code);
    QWidget *statsSection(const api::PromoCode &code);
    QWidget *actionRow(const api::PromoCode &code);
    QWidget *row(const QString &label, const QString &value, const QString &objectName);
    void showPlainMessage(const QString &text);

    std::unique_ptr<core::AdminPromoCodeRepository> m_repository;
    core::CoroutineScope m_actions; // edits and applications
};

} // namespace porlu::features::promo
