#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/version_check_service.h"

#include <QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace porlu::core {

class IKeyValueStore;
class KitClock;
class KitTimer;

// What the update notices need of the version service, which registers its own.
struct AutoUpdateInfo {
    std::optional<QString> version;
    std::optional<QString> time;
};

class IAutoUpdateInfoReader
{
public:
    virtual ~IAutoUpdateInfoReader() = default;
    // "last_auto_update_version" and "last_auto_update_time"; never throws.
    virtual QCoro::Task<AutoUpdateInfo> getLastAutoUpdateInfo() = 0;
};

// The two keys read from the preference store.
class PreferenceAutoUpdateInfoReader final : public IAutoUpdateInfoReader
{
public:
    explicit PreferenceAutoUpdateInfoReader(IKeyValueStore &store)
        : m_store(store)
    {}
    QCoro::Task<AutoUpdateInfo> getLastAutoUpdateInfo() override;

private:
    IKeyValueStore &m_store;
};

// The process-wide pending-update value: the waiting version, or none.
struct AutoUpdateTiming {
    int checkIntervalMs = 10000;
    int hideAfterMs = 5000;
    std::function<QDateTime()> now; // empty: the local clock
    KitClock *clock = nullptr;      // of the checks and the hiding; null: the event loop's timers
};

// "App updated automatically": shown at each check that finds both keys, for 5 s of every 10 s.
class AutoUpdateNotification : public QWidget
{
    Q_OBJECT

public:
    AutoUpdateNotification(IAutoUpdateInfoReader &reader, QWidget *stack, AutoUpdateTiming timing = AutoUpdateTiming());

    bool isShownCard() const { return m_shown; }
    static QString formatUpdateTime(const QString &stored, const QDateTime &now);
    void hideCard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> checkForUpdateInfo();
    void place();
    void render();

    IAutoUpdateInfoReader &m_reader;
    AutoUpdateTiming m_timing;
    KitTimer *m_checkTimer;
    bool m_shown = false;
    QString m_version;
    QString m_time;
    QLabel *m_versionLabel;
    QLabel *m_timeLabel;
    CoroutineScope m_checks;
};

// "New version available": shown while the pending-update value holds a version.
class UpdateAvailableBanner : public QWidget
{
    Q_OBJECT

public:
    UpdateAvailableBanner(PendingUpdateNotifier &pending, QWidget *stack);
    explicit UpdateAvailableBanner(QWidget *stack);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void place();
    void postpone();

    PendingUpdateNotifier &m_pending;
    QWidget *m_body = nullptr;
};

} // namespace porlu::core
