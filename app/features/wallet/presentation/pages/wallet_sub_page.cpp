/*
 * Builds the frame that wallet pages stand in, and the countdown, amount, time, row and dialog
 * helpers they draw with. A subclass updates its own state and then calls setLoading(false) or
 * rebuild(); both run its buildContent, which fills a fresh column that replaces the old one in
 * the scroll area. The body stack shows either the placeholder or the refresh indicator around
 * that scroll area, and a pull runs the subclass's reload. The row, box and divider helpers return
 * widgets without a parent, for the caller's layout to adopt.
 */
#include "features/wallet/presentation/pages/wallet_sub_page.h"

#include "core/async/completer.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Two is the least width, not a limit: 7 gives "07" and 100 gives "100", so hours past 99 stay
// whole.
QString twoDigitsOf(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Static and given a QPointer, so the refresh callback never holds a bare page pointer: if the
// page is already gone, the task ends without doing anything.
QCoro::Task<> WalletSubPage::reloadWalletSubPage(QPointer<WalletSubPage> page)
{
    if (page)
        co_await page->reload();
}

// Only the frame is made here. buildContent and buildPlaceholder are pure virtual and cannot run
// before the subclass is constructed, so the subclass starts the page itself with setLoading or
// rebuild; until then the body shows an empty scroll area.
WalletSubPage::WalletSubPage(const QString &objectName, const QString &title, std::function<void()> onBack,
                             QWidget *parent)
    : QWidget(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QToolButton *back = makeBackButton(this, l.walletBackSemantics(), std::move(onBack));
    back->setObjectName(u"walletBackButton"_qs);
    back->setToolTip(core::plainToolTip(l.back()));
    AppBarOptions bar;
    bar.titles = title;
    bar.leading = back;
    outer->addWidget(AppBarBase::build(this, std::move(bar)));

    m_body = new QStackedWidget;
    m_body->setObjectName(u"walletSubPageBody"_qs);
    outer->addWidget(m_body, 1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"walletSubPageScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPointer<WalletSubPage> self(this);
    m_refresh = new RefreshIndicator(m_scroll, [self] { return reloadWalletSubPage(self); });
    m_refresh->setObjectName(u"walletSubPageRefresh"_qs);
    m_body->addWidget(m_refresh);
}

// A repeated flag is skipped only once content has been built. A first setLoading(false) therefore
// still builds the page, although m_loading already starts as false.
void WalletSubPage::setLoading(bool loading)
{
    if (m_loading == loading && m_built)
        return;
    m_loading = loading;
    if (loading) {
        // The placeholder is built on the first loading and then kept in the stack, so later
        // loadings show the same widget again.
        if (!m_placeholder) {
            m_placeholder = buildPlaceholder();
            // A name the subclass gave its placeholder is kept; only an unnamed one gets the
            // default.
            m_placeholder->setObjectName(m_placeholder->objectName().isEmpty() ? u"walletSubPagePlaceholder"_qs
                                                                               : m_placeholder->objectName());
            m_body->addWidget(m_placeholder);
        }
        m_body->setCurrentWidget(m_placeholder);
        return;
    }
    rebuild();
}

// A call while loading is dropped, and nothing is lost by it: setLoading(false) rebuilds from
// whatever the state is by then. The state therefore has to be set before the flag is cleared.
void WalletSubPage::rebuild()
{
    if (m_loading)
        return;
    m_built = true;
    // Read before the old content is taken out, so that a rebuild leaves the reader where they
    // were.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(this, 16, 16, 24));
    auto *column = new QWidget;
    column->setObjectName(u"walletSubPageColumn"_qs);
    column->setMaximumWidth(kMaxContentWidth);
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(16);
    buildContent(items);
    items->addStretch(1);
    centred->addStretch(0);
    centred->addWidget(column, 1, Qt::AlignTop);
    centred->addStretch(0);
    // Taken out first because setWidget would delete the old content at once. The rebuild may have
    // been started by a click on a button inside that content, and deleteLater lets its handler
    // return first.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(viewport);
    m_column = column;
    m_body->setCurrentWidget(m_refresh);
    // The scroll bar clamps the value to its range, so content that became shorter ends at its new
    // bottom.
    if (m_scroll->verticalScrollBar())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

// The kit timer is started anew for every second instead of being left to repeat, and m_running
// decides whether a timeout still counts.
WalletCountdownTimer::WalletCountdownTimer(KitClock &clock, std::function<void()> onTick, QObject *parent)
    : QObject(parent)
    , m_timer(clock.createTimer(this))
    , m_onTick(std::move(onTick))
{
    connect(m_timer, &KitTimer::timeout, this, [this] {
        // A timeout that arrives after stop() neither ticks nor starts another second.
        if (!m_running)
            return;
        // The next second first: the tick may stop the countdown.
        m_timer->start(1000);
        m_onTick();
    });
}

// The first tick comes a second from now; onTick is not called here, so the page has to show the
// starting value itself.
void WalletCountdownTimer::start()
{
    m_running = true;
    m_timer->start(1000);
}

void WalletCountdownTimer::stop()
{
    m_running = false;
    m_timer->stop();
}

qint64 walletSecondsUntil(const api::WireDateTime &end)
{
    // C++ division cuts towards zero, which would report 0 for an end that has just passed. The
    // negative side is rounded away from zero instead: 1 microsecond past gives -(1000000 /
    // 1000000) = -1, and 1000001 past gives -2, while 999999 still to go gives 0.
    const qint64 micros = end.microsecondsSinceEpoch() - DateTimeFormatter::now().microsecondsSinceEpoch();
    // Whole seconds: under a second left reads 0, any time past the end is below zero.
    if (micros < 0)
        return -((-micros + 999999) / 1000000);
    return micros / 1000000;
}

// Takes zero or more seconds, since division and remainder keep a minus sign. 93787 gives 26
// hours, 3 minutes and 7 seconds: "26:03:07".
QString formatWalletHours(qint64 seconds)
{
    return twoDigitsOf(seconds / 3600) + u':' + twoDigitsOf(seconds / 60 % 60) + u':' + twoDigitsOf(seconds % 60);
}

// Here the hours wrap at 24: 93784 is 1 day with 7384 seconds left, so the catalogue gets 1, "02",
// "03" and "04". Zero or more seconds are expected, as above.
QString formatWalletDays(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    const QString hours = twoDigitsOf(seconds / 3600 % 24);
    const QString minutes = twoDigitsOf(seconds / 60 % 60);
    const QString secs = twoDigitsOf(seconds % 60);
    if (days == 0)
        return hours + u':' + minutes + u':' + secs;
    return l10n::catalogue().walletDaysHoursMinutesSeconds(days, hours, minutes, secs);
}

QString walletPlainAmount(const api::Number &amount)
{
    // As every sum shows: "1,000.50 USDT", never "$1000.5" beside "5.00 USDT".
    return PurchaseMoneyFormatter::amount(amount);
}

QString walletTwoDecimals(double amount)
{
    return PurchaseMoneyFormatter::value(api::Number(amount));
}

QString walletMoney(const std::optional<double> &amount)
{
    return PurchaseMoneyFormatter::amount(api::Number(amount.value_or(0.0)));
}

std::optional<double> parseWalletAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Digits with one optional point and an optional exponent; words such as NaN or Infinity are no amount.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // "1e400" passes the pattern but does not fit a double, so the conversion still has to be
    // checked.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString walletTime(const std::optional<api::WireDateTime> &time)
{
    return DateTimeFormatter::format(time, DateTimeFormatType::dateTimeFull);
}

// The value label carries `objectName` and the row the same name with "Row" added, while all
// captions share one name. With the default column of 80, a caption 120 pixels long gets 124, and
// one of 190 stops at 160 and wraps.
QWidget *walletInfoRow(const QString &label, const QString &value, const QString &objectName,
                       std::optional<QColor> colour, const QWidget *context, int labelWidth)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    row->setObjectName(objectName + u"Row"_qs);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    QLabel *caption =
        makePlainLabel(label + u':', themeTextStyle(context, TextStyle::bodyMedium, 500, scheme.onSurfaceVariant));
    caption->setObjectName(kWalletInfoLabelName.toString());
    // Wider, up to twice the column, for a label one line of it cannot hold: "Deposit Order Number:" and
    // "Expire Time:" broke over two lines. The card then gives all its labels one width (fitWalletLabelColumn).
    caption->setFixedWidth(
        qMax(labelWidth, qMin(caption->fontMetrics().horizontalAdvance(caption->text()) + 4, 2 * labelWidth)));
    caption->setWordWrap(true);
    line->addWidget(caption, 0, Qt::AlignTop);
    // The alpha is set to full, so a translucent colour, such as the muted one for an unknown
    // withdrawal status, is drawn solid here.
    QColor shown = colour.value_or(scheme.onSurface);
    shown.setAlphaF(1.0);
    QLabel *text = makePlainLabel(value, themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, shown));
    text->setObjectName(objectName);
    // The system's fixed font has its own size, so it takes over the label's. pixelSize() is -1
    // for a font sized in points, and 14 is used then.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(text->font().pixelSize() > 0 ? text->font().pixelSize() : 14);
    text->setFont(mono);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(text, 1);
    return row;
}

// Works through the object name that walletInfoRow gives its captions, so it belongs after the
// last row. The cap is 240 for the default column of 80.
void fitWalletLabelColumn(QWidget *card, int labelWidth)
{
    fitLabelColumn(card, kWalletInfoLabelName.toString(), labelWidth, 3 * labelWidth);
}

// The layout makes the box the parent of `child`, which then lives and dies with it.
QWidget *walletTintedBox(QWidget *child, QColor tint, const QString &objectName, int radius)
{
    auto *box = new RoundedPanel(tint, Qt::transparent, radius);
    box->setObjectName(objectName);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(child);
    return box;
}

QWidget *walletDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setStyleSheet(u"color: rgba(128,128,128,60); background: rgba(128,128,128,60);"_qs);
    return line;
}

namespace {

// A colour means the background of a filled button but the text of a plain one. QColor::name()
// writes #rrggbb, so any transparency is dropped from the background.
QPushButton *walletDialogButton(const WalletDialogButton &spec, QWidget *dialog)
{
    QPushButton *button = spec.filled ? makeFilledButton(spec.text, dialog) : makeTextButton(spec.text, dialog);
    button->setObjectName(spec.objectName);
    button->setAccessibleName(spec.accessibleName.isEmpty() ? spec.text : spec.accessibleName);
    if (spec.colour) {
        if (spec.filled)
            button->setStyleSheet(
                u"QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 16px; }"_qs.arg(
                    spec.colour->name()));
        else
            core::setButtonInk(button, *spec.colour);
    }
    return button;
}

} // namespace

// The parameters are taken by value because the coroutine is suspended until the answer, when the
// caller's own objects may be gone. `title` and `body` belong to this function from the call on.
QCoro::Task<bool> askWalletQuestion(QPointer<QWidget> context, QString objectName, QWidget *title, QWidget *body,
                                    WalletDialogButton no, WalletDialogButton yes)
{
    // No layout has adopted the two widgets yet, so they must be deleted here or they would leak.
    if (!context) {
        delete title;
        delete body;
        co_return false;
    }
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    dialog->setMaximumWidth(520);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(body);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *noButton = walletDialogButton(no, dialog);
    QPushButton *yesButton = walletDialogButton(yes, dialog);
    actions->addWidget(noButton);
    actions->addWidget(yesButton);
    column->addLayout(actions);
    QObject::connect(noButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yesButton, &QPushButton::clicked, dialog, &QDialog::accept);
    // Both handlers below hold copies of this completer, and either may answer it.
    Completer<bool> answered;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [answered](int result) mutable { answered.complete(result == QDialog::Accepted); });
    // If the window is destroyed with the question still open, finished is not emitted and this
    // alone lets the waiting coroutine go on, with a no. After a normal close it comes second,
    // when the real answer has already been given.
    QObject::connect(dialog, &QObject::destroyed, [answered]() mutable { answered.complete(false); });
    // open() returns at once and blocks only the parent window; the result arrives through the
    // signals connected above, so they have to be connected first.
    dialog->open();
    co_return co_await answered.value();
}

} // namespace porlu::features::wallet

#include "moc_wallet_sub_page.cpp"
