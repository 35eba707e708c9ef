#pragma once

#include "core/ui_kit/plain_text.h"
#include "porlu/api/wire_values.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace porlu::features::admin::taxonomy {

// A palette colour with the shades the review views use (50 lightest, 900 darkest).
struct ColorFamily {
    QColor shade50;
    QColor shade200;
    QColor shade700;
    QColor shade900;

    static ColorFamily blue();
    static ColorFamily orange();
    static ColorFamily green();
    static ColorFamily red();
    static ColorFamily blueGrey();
};

// Title, subtitle and a refresh button.
class PageHeader : public QWidget
{
    Q_OBJECT

public:
    PageHeader(const QString &title, const QString &subtitle, std::function<void()> onRefresh,
               QWidget *parent = nullptr);
};

// The status filter: its entries are wire texts, shown as they are spelt in every language.
class StatusDropdown : public QComboBox
{
    Q_OBJECT

public:
    StatusDropdown(const QString &current, const QStringList &values, std::function<void(QString)> onChanged,
                   QWidget *parent = nullptr);
};

// A dense labelled single-line field.
class SmallTextField : public QWidget
{
    Q_OBJECT

public:
    SmallTextField(const QString &label, const QString &text, bool numeric = false, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

// A failed load: the failure's text and a retry button.
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    ErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(const QString &message, QWidget *parent = nullptr);
};

// A tinted box with an icon and a line of text.
class NoticeBanner : public QWidget
{
    Q_OBJECT

public:
    NoticeBanner(const ColorFamily &family, const QString &icon, const QString &text, QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorFamily m_family;
    QLabel *m_text;
};

class Chip : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit Chip(const QString &label, std::optional<ColorFamily> family = std::nullopt, QWidget *parent = nullptr);
    const ColorFamily &family() const { return m_family; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorFamily m_family;
};

// "Label: value", "-" for an absent or empty value.
class InfoText : public core::PlainLabel
{
    Q_OBJECT

public:
    InfoText(const QString &label, const std::optional<QString> &value, QWidget *parent = nullptr);
};

// A server text (JSON or plain) shown as selectable plain text, cut at 600 characters; nothing when blank.
class JsonPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxShown = 600;
    JsonPreview(const QString &label, const std::optional<QString> &body, QWidget *parent = nullptr);
    bool isBlank() const { return m_bodyLabel == nullptr; }
    QString shownBody() const;

private:
    QLabel *m_bodyLabel = nullptr;
};

std::optional<QString> blankToNull(const QString &text);

// The exact wire value of a vocabulary, or none: a lower-case or misspelt text is no value.
template<class Enum>
std::optional<Enum> exactWireValueOf(const QString &text)
{
    for (const Enum &value : Enum::values()) {
        if (value.value() != Enum::unknown_default_open_api && value.wireText() == text)
            return value;
    }
    return std::nullopt;
}

QString formatPercent(const std::optional<api::Number> &value);
QString formatDate(const std::optional<api::WireDateTime> &value);
// Puts `next` in the host in place of `current`, which leaves the page at once (nothing finds its old views) and
// is deleted once the event that led here ends.
void replaceBody(QBoxLayout *host, QWidget *&current, QWidget *next);
// A toast over the page's window; nothing once the page is gone (a null context).
void showMessage(QWidget *page, const QString &text, bool isError = false);

} // namespace porlu::features::admin::taxonomy
