#pragma once

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace porlu::test {

// What the program showed the user while the guard lived: every toast, and the texts of every state panel and
// dialog as they came into view and as they were set later (a label repaints with its new text). A journey checks at its end that none of it is the program's own text of a
// failure: an exception's name, an inner exception, a stack frame or a JSON body.
class FailureTextGuard : public QObject
{
public:
    FailureTextGuard() { qApp->installEventFilter(this); }
    ~FailureTextGuard() override { qApp->removeEventFilter(this); }

    // What in `text` gives away program text, or none when it reads as words.
    static std::optional<QString> rawPart(const QString &text)
    {
        static const QRegularExpression patterns(
            u"ApiException|Exception:|\\{\"|(^|\\n)\\s*#\\d+\\s{2,}\\S|\\bat 0x[0-9a-fA-F]+"_qs);
        const QRegularExpressionMatch match = patterns.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured().trimmed();
    }

    void clear()
    {
        m_shown.clear();
        m_seen.clear();
    }
    // Every shown text, as "<where>: <text>".
    const QStringList &shown() const { return m_shown; }
    // The shown texts that read as program text, each with what gave it away.
    QStringList rawTexts() const
    {
        QStringList found;
        for (const QString &entry : m_shown) {
            if (const std::optional<QString> part = rawPart(entry.section(u": "_qs, 1)))
                found << entry + u"   <- \""_qs + *part + u'"';
        }
        return found;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            look(static_cast<QWidget *>(watched));
        // A text set after the label was shown: QLabel has no signal for it, but it repaints with the new text.
        else if (event->type() == QEvent::Paint)
            if (auto *label = qobject_cast<QLabel *>(watched))
                if (const std::optional<QString> where = placeOf(label))
                    record(*where, label->text());
        return QObject::eventFilter(watched, event);
    }

private:
    // Where a label shows: in a toast, a state panel or a dialog; none for the rest of a page.
    static std::optional<QString> placeOf(const QWidget *widget)
    {
        for (const QWidget *at = widget; at; at = at->parentWidget()) {
            if (qobject_cast<const core::AppToastWidget *>(at))
                return u"toast"_qs;
            if (qobject_cast<const core::FrontstageStatePanel *>(at) || qobject_cast<const core::ErrorState *>(at)
                || qobject_cast<const core::EmptyState *>(at))
                return u"state panel"_qs;
            if (qobject_cast<const QDialog *>(at))
                return u"dialog"_qs;
        }
        return std::nullopt;
    }

    void record(const QString &where, const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        const QString entry = where + u": "_qs + text;
        if (m_seen.contains(entry))
            return;
        m_seen.insert(entry);
        m_shown << entry;
    }

    void look(QWidget *widget)
    {
        if (auto *toast = qobject_cast<core::AppToastWidget *>(widget)) {
            record(u"toast"_qs, toast->message());
            return;
        }
        // A panel or dialog shown whole: its labels, which show with it and send no event of their own.
        const bool container = qobject_cast<QDialog *>(widget) || qobject_cast<core::FrontstageStatePanel *>(widget)
                               || qobject_cast<core::ErrorState *>(widget) || qobject_cast<core::EmptyState *>(widget);
        QList<QLabel *> labels;
        if (auto *label = qobject_cast<QLabel *>(widget))
            labels << label;
        if (container)
            labels << widget->findChildren<QLabel *>();
        for (QLabel *label : std::as_const(labels)) {
            if (const std::optional<QString> where = placeOf(label))
                record(*where, label->text());
        }
    }

    QStringList m_shown;
    QSet<QString> m_seen;
};

} // namespace porlu::test
