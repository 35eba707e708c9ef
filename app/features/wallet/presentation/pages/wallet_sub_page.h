#pragma once

#include "porlu/api/wire_values.h"

#include <QCoroTask>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace porlu::core {
class KitClock;
class KitTimer;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::wallet {

// The frame the deposit, withdrawal and staking pages share: the app bar with its back arrow, one loading
// flag that puts the page's placeholder in place of the whole body, a pull (or F5) that reloads the page,
// and the content centred and at most 720 wide.
class WalletSubPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 720;

    bool isLoading() const { return m_loading; }
    QScrollArea *contentScroll() const { return m_scroll; }

protected:
    WalletSubPage(const QString &objectName, const QString &title, std::function<void()> onBack,
                  QWidget *parent = nullptr);

    void setLoading(bool loading);
    // Builds the content again from the page's state (the placeholder stays while loading).
    void rebuild();

    virtual QWidget *buildPlaceholder() = 0;
    virtual void buildContent(QVBoxLayout *column) = 0;
    // The whole page again: a pull on the list.
    virtual QCoro::Task<> reload() = 0;

private:
    static QCoro::Task<> reloadWalletSubPage(QPointer<WalletSubPage> page);

    QStackedWidget *m_body = nullptr;
    QWidget *m_placeholder = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_column;
    bool m_loading = false;
    bool m_built = false;
};

// A countdown's tick once a second, from the kit's clock; owned by its page, so it stops with it.
class WalletCountdownTimer : public QObject
{
    Q_OBJECT

public:
    WalletCountdownTimer(core::KitClock &clock, std::function<void()> onTick, QObject *parent);
    void start();
    void stop();
    bool isRunning() const { return m_running; }

private:
    core::KitTimer *m_timer;
    std::function<void()> m_onTick;
    bool m_running = false;
};

// The whole seconds from now (the formatter's injectable clock) to `end`; below zero once it has passed.
qint64 walletSecondsUntil(const api::WireDateTime &end);
// Hours not wrapped at a day, then minutes and seconds: 26:03:07, 100:00:00.
QString formatWalletHours(qint64 seconds);
// From one day on, the days first (the catalogue's text): 1 days 02:03:04; under a day 02:03:04.
QString formatWalletDays(qint64 seconds);

// An amount of the wallet's USDT as every sum shows: its decimals, grouped by threes, and the code
// ("1,000.50 USDT").
QString walletPlainAmount(const api::Number &amount);
// The same; none shows 0.00 USDT.
QString walletMoney(const std::optional<double> &amount);
// Two decimals without the "$".
QString walletTwoDecimals(double amount);
// A typed amount: decimal text, an exponent allowed, blanks around ignored; none for anything else and for
// NaN or the infinities.
std::optional<double> parseWalletAmount(const QString &text);
// The local "yyyy-MM-dd HH:mm:ss" time.
QString walletTime(const std::optional<api::WireDateTime> &time);

inline constexpr QStringView kWalletInfoLabelName = u"walletInfoLabel";
// A record's row: the label and ":" in a column `labelWidth` wide, the value in a monospace font.
QWidget *walletInfoRow(const QString &label, const QString &value, const QString &objectName,
                       std::optional<QColor> colour, const QWidget *context, int labelWidth = 80);
// One width for the label column of a card of such rows: the widest label's, up to three columns, so no label
// breaks over two lines and the values line up.
void fitWalletLabelColumn(QWidget *card, int labelWidth = 80);
// A rounded box tinted with `tint` holding the widget.
QWidget *walletTintedBox(QWidget *child, QColor tint, const QString &objectName, int radius = 8);
QWidget *walletDivider();

struct WalletDialogButton {
    QString text;
    QString objectName;
    QString accessibleName;
    std::optional<QColor> colour; // a text button in that colour; none: the plain text button
    bool filled = false;
};

// A modal question with a title, a body and the no and yes buttons; true only for the yes (Escape, or the
// page going away, is a no).
QCoro::Task<bool> askWalletQuestion(QPointer<QWidget> context, QString objectName, QWidget *title, QWidget *body,
                                    WalletDialogButton no, WalletDialogButton yes);

} // namespace porlu::features::wallet
