#pragma once

#include <QDate>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace porlu::features::admin {

// The seven filters of the file list; none is no filter.
struct FileFilterValues {
    std::optional<QString> businessType;
    std::optional<QString> contentType;
    std::optional<qint64> uploaderId;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<qint64> minSizeKb;
    std::optional<qint64> maxSizeKb;
    bool hasActiveFilters() const;
};

// The search panel of the file list. It shows the values the page gives (setValues) and reports every change
// as a filter key and a value; its own state is only whether the advanced area is open.
class FileFilterBar : public QWidget
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(const QString &key, const QVariant &value)>;
    static const QList<std::pair<QString, QString>> &businessTypes();
    static const QList<std::pair<QString, QString>> &contentTypes();

    FileFilterBar(ChangeHandler onChanged, std::function<void()> onSearch, std::function<void()> onReset,
                  QWidget *parent = nullptr);
    void setValues(const FileFilterValues &values);
    bool isExpanded() const { return m_expanded; }
    void toggleExpanded();
    // The texts of the active-filter chips, in their order.
    QStringList chipTexts() const;
    // As a picked date of the start or end field.
    void pickDate(const QString &key, const QDate &date);

Q_SIGNALS:
    // The advanced area opened or closed; a page that builds the bar anew opens the new one alike.
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *makeChip(const QString &text, const QString &key);
    void openDatePicker(const QString &key);

    ChangeHandler m_onChanged;
    std::function<void()> m_onSearch;
    std::function<void()> m_onReset;
    FileFilterValues m_values;
    bool m_expanded = false;
    QComboBox *m_businessBox = nullptr;
    QWidget *m_advanced = nullptr;
    QComboBox *m_contentBox = nullptr;
    QLineEdit *m_startField = nullptr;
    QLineEdit *m_endField = nullptr;
    QWidget *m_chipBox = nullptr;
    QWidget *m_chips = nullptr;
};

} // namespace porlu::features::admin
