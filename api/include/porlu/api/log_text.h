#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringBuilder>

#include <exception>
#include <type_traits>
#include <utility>

QT_FORWARD_DECLARE_CLASS(QDebug)

namespace porlu::api {

// The program's own text of a failure (an exception's name and text, a server's raw body, a stack): for the
// logger only. It is made from a QString but gives none back, so no label, toast or user text can be built
// from it; the logger, qDebug and their kin take it. rawLogText() is the one way out, kept by the
// failure-words check (cmake/check_failure_words.cmake) to the log sinks, the parsers that read a code in
// it, and the developer's tools.
class LogText
{
public:
    LogText() = default;
    LogText(QString text) // NOLINT(google-explicit-constructor): plain text joins a log line as it is
        : m_text(std::move(text))
    {}
    LogText(QLatin1String text)
        : m_text(text)
    {}
    template<class A, class B>
    LogText(const QStringBuilder<A, B> &text)
        : m_text(text)
    {}

    // The text itself, for a log sink, a parser looking for a code, or a developer's tool; never for a user.
    const QString &rawLogText() const { return m_text; }

    bool isEmpty() const { return m_text.isEmpty(); }
    bool contains(QStringView part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_text.contains(part, cs);
    }
    bool contains(QLatin1String part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_text.contains(part, cs);
    }
    // What a pattern finds in it: a reader looks for a status, a code or the server's JSON this way.
    QRegularExpressionMatch match(const QRegularExpression &pattern) const { return pattern.match(m_text); }
    LogText trimmed() const { return LogText(m_text.trimmed()); }
    // Up to the first line break: a failure's text without the stack trace it may carry below.
    LogText firstLine() const { return LogText(m_text.section(QLatin1Char('\n'), 0, 0)); }
    LogText toLower() const { return LogText(m_text.toLower()); }
    // Fills the lowest %n, as QString::arg does.
    LogText arg(const LogText &value) const { return LogText(m_text.arg(value.m_text)); }
    LogText arg(const QString &value) const { return LogText(m_text.arg(value)); }
    template<class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    LogText arg(N value) const
    {
        return LogText(m_text.arg(value));
    }

    LogText &operator+=(const LogText &more)
    {
        m_text += more.m_text;
        return *this;
    }
    friend LogText operator+(const LogText &a, const LogText &b) { return LogText(a.m_text + b.m_text); }
    friend LogText operator+(const LogText &a, QChar b) { return LogText(a.m_text + b); }
    friend LogText operator+(QChar a, const LogText &b) { return LogText(a + b.m_text); }
    friend bool operator==(const LogText &a, const LogText &b) { return a.m_text == b.m_text; }
    friend bool operator!=(const LogText &a, const LogText &b) { return a.m_text != b.m_text; }

private:
    QString m_text;
};

// An exception's own text (its what()), for the logger.
LogText logTextOf(const std::exception &failure);

} // namespace porlu::api

namespace porlu {
using api::LogText;
using api::logTextOf;
} // namespace porlu

QDebug operator<<(QDebug debug, const porlu::api::LogText &text);
