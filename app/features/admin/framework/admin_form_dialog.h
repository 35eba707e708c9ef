#pragma once

#include "core/async/coroutine_scope.h"
#include "features/admin/framework/admin_form_refusal.h"

#include <QCoroTask>

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::admin {

enum class FieldType {
    text,
    dropdown,
    shippingCompanies,
};

struct FormMenuItem {
    QVariant value;
    QString text;
};

// One field of an admin form. The key names it in the form data and chooses its icon and length limit.
struct FormFieldConfig {
    QString key;
    QString label;
    FieldType type = FieldType::text;
    // The field's value (a text field's text, a drop-down's value or an invalid QVariant) to an error, or none.
    std::function<std::optional<QString>(const QVariant &value)> validator;
    QList<FormMenuItem> items;
    std::optional<QString> groupTitle;
    std::optional<QString> hint;
    // Marks the label (" *" and a red star); the validator does the checking.
    bool isRequired = false;
    // Shows its value and cannot be edited.
    bool readOnly = false;
    // Hides the characters typed (passwords).
    bool obscureText = false;
};

// The text of one text field; shared, so a caller's fee controller stays the caller's after the dialog.
class FormTextController : public QObject
{
    Q_OBJECT

public:
    explicit FormTextController(QString text = QString())
        : m_text(std::move(text))
    {}

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

using FormTextControllerPtr = std::shared_ptr<FormTextController>;
// A shipping-companies field's maps, by company key, under the field's key + "_checkboxes" / "_controllers".
using FormCheckboxMap = QMap<QString, bool>;
using FormControllerMap = QMap<QString, FormTextControllerPtr>;

// The entered values, handed to the submit action.
struct FormStateData {
    QMap<QString, FormTextControllerPtr> controllers;
    QVariantMap otherValues;

    // A text field's current text, or the empty text when there is none.
    QString get(const QString &key) const;
    // A drop-down's value as T, or none.
    template<class T>
    std::optional<T> getDropdown(const QString &key) const
    {
        const QVariant value = otherValues.value(key);
        if (!value.isValid() || value.isNull() || !value.canConvert<T>())
            return std::nullopt;
        return value.value<T>();
    }
    FormCheckboxMap checkboxes(const QString &key) const;
    FormControllerMap feeControllers(const QString &key) const;
};

// Ends a submit action that wants the dialog to stay as it is: busy cleared, values kept, no message.
class FormStayOpen final : public std::exception
{
public:
    const char *what() const noexcept override { return "form stays open"; }
};

using FormSubmit = std::function<QCoro::Task<>(FormStateData data)>;

struct FormDialogSettings {
    QWidget *context = nullptr;
    QString title;
    QList<FormFieldConfig> fields;
    // Text fields: a text; drop-downs: a value an item carries; shipping companies K: K + "_checkboxes"
    // (FormCheckboxMap) and K + "_controllers" (FormControllerMap).
    QVariantMap initialValues;
    FormSubmit onSubmit;
    // The fields a server's refusal concerns; its reason shows there.
    FormRefusalRules refusalRules;
};

// The company keys of a shipping-companies field, in display order.
QStringList formShippingCompanyKeys();

class FormDropdownView;
class FormShippingCompaniesView;

// The modal form itself; showFormDialog opens one per call.
class FormDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FormDialog(FormDialogSettings settings);
    ~FormDialog() override;

    const FormStateData &data() const { return m_data; }
    bool isBusy() const { return m_busy; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *busyOverlay() const { return m_overlay; }
    QWidget *content() const { return m_content; }
    // The view of a field (an AppTextField, a drop-down or the shipping companies), by key.
    QWidget *fieldView(const QString &key) const { return m_views.value(key); }
    core::AppTextField *textField(const QString &key) const;
    QComboBox *dropdown(const QString &key) const;
    QCheckBox *companyCheckBox(const QString &fieldKey, const QString &company) const;
    QLineEdit *companyFeeEdit(const QString &fieldKey, const QString &company) const;
    // The group headers' titles and the field keys, in display order ("#title" for a header line).
    QStringList displayOrder() const { return m_order; }

    void save();

    // The icon of a group header by its title, of a field by its key; the length limit by key.
    static QString groupIcon(const QString &title);
    static QString fieldIcon(const QString &key);
    static std::optional<int> lengthLimit(const QString &key);

public Q_SLOTS:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(const QString &titleText);
    void addField(const FormFieldConfig &field, QWidget *parent, QVBoxLayout *column);
    void setBusy(bool busy);
    bool validateAll();
    void showFieldSoon(QWidget *view);
    void showToastRoom();
    QCoro::Task<> submit();
    // Shows a refusal's reason at the field the rules name; false when none is named or shown.
    bool showRefusalAtField(const std::exception_ptr &failure);

    QList<FormFieldConfig> m_fields;
    FormSubmit m_onSubmit;
    FormRefusalRules m_refusalRules;
    FormStateData m_data;
    QPointer<QWidget> m_context;
    bool m_busy = false;
    QWidget *m_content = nullptr;
    // The fields' height as the window gives it; a toast's room under the title takes its share of it.
    int m_contentHeight = 0;
    QWidget *m_toastRoom = nullptr;
    QScrollArea *m_scroller = nullptr;
    QWidget *m_overlay = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QHash<QString, QWidget *> m_views;
    QStringList m_order;
    core::CoroutineScope m_actions;
};

// Opens the form modally over `context` and completes when it has closed (also when it is destroyed with
// its page). Save validates every field, then runs onSubmit with the entered values: its success closes the
// form, its failure shows "Operation failed: " and the failure (a FormRefusal: the page's own words) for 5 s,
// keeps the form and its values and shows the reason at the field the refusal rules name, and FormStayOpen
// keeps the form quietly.
QCoro::Task<> showFormDialog(FormDialogSettings settings);

} // namespace porlu::features::admin
