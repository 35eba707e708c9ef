#pragma once

#include "core/ui_kit/plain_text.h"
#include "porlu/api/model/wallet_safety_summary_response.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::features::wallet {

// The look of a reminder for one severity.
struct WalletSafetyReminderStyle {
    QString icon;
    QColor accentColor; // icon and chips
    QColor titleColor;
    QColor backgroundColor;
    QColor borderColor;
};

// The full funds-safety reminder: the server's summary styled by its severity, with the title, message,
// status chip, up to two reason chips and one action button. The summary's texts are shown as plain text.
// Without a summary to show (none, showReminder not true, severity HIDDEN) it is an empty box of no size.
class WalletSafetyReminder : public QWidget
{
    Q_OBJECT

public:
    using OnAction = std::function<void(std::optional<QString> routeHint)>;

    WalletSafetyReminder(std::optional<api::WalletSafetySummaryResponse> summary, OnAction onAction,
                         QWidget *parent = nullptr);

    bool showsReminder() const { return m_shown; }
    static WalletSafetyReminderStyle styleFor(
        const QWidget *context, const std::optional<api::WalletSafetySummaryResponseSeverityEnum> &severity);

private:
    bool m_shown = false;
};

// A pill of the reminder: the status (extra bold, bordered) or a reason (bold, muted, no border).
class WalletSafetyChip : public core::PlainLabel
{
    Q_OBJECT

public:
    enum class Kind {
        status,
        reason
    };
    WalletSafetyChip(Kind kind, const QString &text, QColor accentColor, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }
    QColor accentColor() const { return m_accent; }

private:
    Kind m_kind;
    QColor m_accent;
};

} // namespace porlu::features::wallet
