#pragma once

#include "core/ui_kit/page_load.h"

#include "porlu/api/record_types.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace porlu::core {
class AppRouter;
class IAuthService;
class ITokenManager;
class Logger;
} // namespace porlu::core

namespace porlu::features::slot_game {

class SlotService;

struct SlotGamePageServices {
    core::IAuthService &auth;
    core::ITokenManager &tokens;
    SlotService &oddsSource;
};

// The built-in slot game. This build cannot run its reels: it shows a notice and a way back, and still
// prepares what the game would be given (a valid token, the balance and the odds table), none of it shown.
class SlotGamePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kBackground = 0xFF050218;
    static constexpr int kBackAreaWidth = 75;
    static constexpr int kBackAreaHeight = 108;

    SlotGamePage(SlotGamePageServices services, core::AppRouter &router, QString gameId, QWidget *parent = nullptr);
    ~SlotGamePage() override;

    const QString &gameId() const { return m_gameId; }
    // Whether a token was obtained; the token itself stays inside the page.
    bool hasToken() const { return m_token.has_value(); }
    const std::optional<double> &balance() const { return m_balance; }
    const std::optional<api::Json> &oddsTable() const { return m_oddsTable; }
    bool isOddsTableLoading() const { return m_oddsLoading; }
    QLabel *notice() const { return m_notice; }
    QWidget *backArea() const { return m_backArea; }

    void goBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> fetchUserInfo();
    QCoro::Task<> loadSlotRtpData();

    SlotGamePageServices m_services;
    core::AppRouter &m_router;
    QString m_gameId;
    core::Logger &m_log;
    QLabel *m_notice = nullptr;
    QWidget *m_backArea = nullptr;
    std::optional<QString> m_token; // memory only: never logged or shown
    std::optional<double> m_balance;
    std::optional<api::Json> m_oddsTable;
    bool m_oddsLoading = false;
    std::function<void()> m_cancelGoBack;
    std::function<void()> m_cancelHostMessages;
    core::PageLoad m_userLoad;
    core::PageLoad m_oddsLoad;
};

// The page of "/games/:gameId", built at once: this build has nothing to load later.
class SlotGameRoutePage : public QWidget
{
    Q_OBJECT

public:
    SlotGameRoutePage(SlotGamePageServices services, core::AppRouter &router, QString gameId,
                      QWidget *parent = nullptr);
    SlotGamePage *game() const { return m_game; }

private:
    SlotGamePage *m_game;
};

} // namespace porlu::features::slot_game
