#pragma once

#include <QRgb>
#include <QString>

#include <exception>
#include <functional>

class QObject;

namespace porlu::core {

// Shows the toasts; the toast widget implements it and registers itself with ErrorDisplayHelper.
class IErrorPresenter
{
public:
    virtual ~IErrorPresenter() = default;
    virtual void showError(QString text, int durationMs) = 0;   // an error toast
    virtual void showSuccess(QString text, int durationMs) = 0; // a success toast
    // An information toast: a notice that is neither a failure nor a success. A presenter without one shows
    // nothing.
    virtual void showInfo(QString text, int durationMs)
    {
        (void)text;
        (void)durationMs;
    }
};

// Turns an error into the one line a user should read and shows it as a toast. The same text in the same
// colour is shown at most once every two seconds. All static: failure paths throughout the program call it.
class ErrorDisplayHelper
{
public:
    // The kinds' colours name them in the repeat filter's key; what a toast looks like is its kind's one look
    // (the presenter's toasts).
    static constexpr QRgb kErrorColor = 0xFFF44336;
    static constexpr QRgb kSuccessColor = 0xFF4CAF50;
    static constexpr QRgb kInfoColor = 0xFF2196F3;
    static constexpr int kDurationMs = 4000;
    static constexpr int kMultiLineDurationMs = 6000;
    static constexpr int kRepeatWindowMs = 2000;

    static QString defaultMessage() { return QStringLiteral("操作失敗"); }

    static QString getErrorMessage(const std::exception &error,
                                   const QString &defaultMessage = QStringLiteral("操作失敗"));
    static QString getErrorMessage(const std::exception_ptr &error,
                                   const QString &defaultMessage = QStringLiteral("操作失敗"));

    // `context` is the page asking; a null pointer (a QPointer whose page is gone) means "no longer
    // mounted" and nothing is shown.
    static void showError(const QObject *context, const std::exception &error,
                          const QString &defaultMessage = QStringLiteral("操作失敗"));
    static void showError(const QObject *context, const std::exception_ptr &error,
                          const QString &defaultMessage = QStringLiteral("操作失敗"));
    static void showErrorMessage(const QObject *context, const QString &text);
    static void showSuccessMessage(const QObject *context, const QString &text);
    static void showInfoMessage(const QObject *context, const QString &text);

    // Until a presenter is set nothing is shown. The presenter must outlive its registration.
    static void setPresenter(IErrorPresenter *presenter);

    // Monotonic milliseconds for the repeat filter; tests inject their own. Empty restores the real clock.
    static void setClock(std::function<qint64()> clock);
    static void clearRecentMessages();

private:
    static void showToast(const QObject *context, const QString &text, QRgb color);
    static bool isDuplicate(const QString &key);
};

} // namespace porlu::core
