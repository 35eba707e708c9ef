#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

class KitClock;
class KitTimer;

// A label and a callback drawn at the toast's end; a toast that carries one stays until it is used,
// dismissed or replaced.
struct ToastAction {
    QString label;
    std::function<void()> onPressed;
    QColor textColor; // invalid: the theme's inverse primary
};

enum class ToastKind {
    success,
    error,
    warning,
    info,
    custom
};
QString toastKindText(ToastKind kind); // "_ToastKind.success", ...

// One floating toast over the window of the context that asked for it.
class AppToastWidget : public QFrame
{
    Q_OBJECT

public:
    AppToastWidget(QWidget *window, const QString &message, QColor background, int durationMs,
                   std::optional<ToastAction> action, std::optional<QString> icon, ToastKind kind);

    ToastKind kind() const { return m_kind; }
    int durationMs() const { return m_durationMs; }
    bool isPersistent() const { return m_persistent; }
    QColor background() const { return m_background; }
    QString message() const;
    QString iconName() const { return m_icon.value_or(QString()); }
    bool isLeaving() const { return m_leaving; }
    // What ends its display (null for a toast that waits for its action).
    KitTimer *displayTimer() const { return m_timer; }

    void dismiss(); // exit animation, then gone
    void reposition();
    // The widget that raised the toast: a toast that waits for its action leaves with it (hidden or gone),
    // so it never stays on the pages that follow.
    void setOwner(QWidget *owner);
    QColor textColor() const { return m_textColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_background;
    QColor m_textColor;
    QPointer<QWidget> m_owner;
    int m_durationMs = 0;
    bool m_persistent = false;
    bool m_leaving = false;
    ToastKind m_kind;
    std::optional<QString> m_icon;
    KitTimer *m_timer = nullptr; // null for a toast that waits for its action
};

// Static toasts: the newest always shows; no toast ever queues behind another.
class AppToast
{
public:
    static constexpr int kShortMs = 3000;
    static constexpr int kLongMs = 5000;
    // One look in both themes: white text on each kind's colour reads at 5:1 or more (the Material 700 green
    // and orange, and the dark scheme's pale error and primary, did not carry white text).
    static constexpr QRgb kSuccessColor = 0xFF2E7D32;
    static constexpr QRgb kWarningColor = 0xFFB45309;
    static constexpr QRgb kErrorColor = 0xFFBA1A1A;
    static constexpr QRgb kInfoColor = 0xFF405F90;

    static void success(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void error(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void warning(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void info(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void show(QWidget *context, const QString &message, QColor color, int durationMs,
                     std::optional<ToastAction> action = std::nullopt, std::optional<QString> icon = std::nullopt);
    static ToastAction dismissAction(QWidget *context, const QString &label);
    static void dismissCurrent(QWidget *context);

    // The toast the context's window shows now (not one that is leaving), or null.
    static AppToastWidget *current(const QWidget *context);
    // The clock of how long toasts stay (the event loop's timers unless set; null sets those back). Toasts are
    // shown from everywhere with no more than a widget at hand, so the clock is the one process-wide setting:
    // tests set a clock they move themselves.
    static void setClock(KitClock *clock);
    static KitClock &clock();

private:
    static void showKind(QWidget *context, const QString &message, ToastKind kind, std::optional<ToastAction> action);
};

} // namespace porlu::core
