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
// dismissed or replaced. The label is drawn in the toast's own ink.
struct ToastAction {
    QString label;
    std::function<void()> onPressed;
};

enum class ToastKind {
    success,
    error,
    warning,
    info
};
QString toastKindText(ToastKind kind); // "_ToastKind.success", ...

// What every toast of a kind looks like, wherever it is asked for: the one place the toasts' colours, icons and
// usual times are set. White text on each colour reads at 5:1 or more in both themes.
struct ToastLook {
    QColor background;
    QColor ink;
    QString icon;
    int durationMs = 0;
};
ToastLook toastLook(ToastKind kind);

// Marks a bar a toast must not cover as a whole, labels and empty stretches included (an app bar, a shell's
// header), beside the controls every toast keeps clear of anyway.
void keepClearOfToasts(QWidget *bar);

// One floating toast over the window of the context that asked for it. It stands where it covers none of the
// window's controls (a bar of buttons, a message field, the app bar's buttons), moves when they move, and a toast
// without an action lets every click through to what is under it.
class AppToastWidget : public QFrame
{
    Q_OBJECT

public:
    AppToastWidget(QWidget *window, const QString &message, ToastKind kind, int durationMs,
                   std::optional<ToastAction> action);

    ToastKind kind() const { return m_kind; }
    int durationMs() const { return m_durationMs; }
    bool isPersistent() const { return m_persistent; }
    QColor background() const { return m_look.background; }
    QColor textColor() const { return m_look.ink; }
    QString message() const;
    QString iconName() const { return m_look.icon; }
    bool isLeaving() const { return m_leaving; }
    // What ends its display (null for a toast that waits for its action).
    KitTimer *displayTimer() const { return m_timer; }

    void dismiss(); // exit animation, then gone
    void reposition();
    // The widget that raised the toast: a toast that waits for its action leaves with it (hidden or gone),
    // so it never stays on the pages that follow.
    void setOwner(QWidget *owner);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void repositionSoon();

    ToastLook m_look;
    QPointer<QWidget> m_owner;
    int m_durationMs = 0;
    bool m_persistent = false;
    bool m_leaving = false;
    bool m_repositionQueued = false;
    ToastKind m_kind;
    KitTimer *m_timer = nullptr; // null for a toast that waits for its action
};

// Static toasts: the newest always shows; no toast ever queues behind another. Callers ask for a kind; the look
// comes from toastLook.
class AppToast
{
public:
    static constexpr int kShortMs = 3000;
    static constexpr int kLongMs = 5000;
    static constexpr QRgb kSuccessColor = 0xFF2E7D32;
    static constexpr QRgb kWarningColor = 0xFFB45309;
    static constexpr QRgb kErrorColor = 0xFFBA1A1A;
    static constexpr QRgb kInfoColor = 0xFF405F90;

    static void success(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void error(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void warning(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    static void info(QWidget *context, const QString &message, std::optional<ToastAction> action = std::nullopt);
    // A toast of the kind for the caller's time.
    static void show(QWidget *context, const QString &message, ToastKind kind, int durationMs,
                     std::optional<ToastAction> action = std::nullopt);
    static ToastAction dismissAction(QWidget *context, const QString &label);
    static void dismissCurrent(QWidget *context);

    // The toast the context's window shows now (not one that is leaving), or null.
    static AppToastWidget *current(const QWidget *context);
    // The clock of how long toasts stay (the event loop's timers unless set; null sets those back). Toasts are
    // shown from everywhere with no more than a widget at hand, so the clock is the one process-wide setting:
    // tests set a clock they move themselves.
    static void setClock(KitClock *clock);
    static KitClock &clock();
};

} // namespace porlu::core
