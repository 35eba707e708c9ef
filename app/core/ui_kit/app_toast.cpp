#include "core/ui_kit/app_toast.h"

#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace porlu::core {

namespace {
KitClock *g_clock = nullptr;
constexpr int kExitMs = 150;
constexpr int kMargin = 16;

bool insideToast(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget; up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const AppToastWidget *>(up))
            return true;
    }
    return false;
}

// Where the window's own controls stand now: what a toast must not cover.
QList<QRect> controlsOf(QWidget *window)
{
    QList<QRect> rects;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!(qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
              || qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
              || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)))
            continue;
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window || insideToast(widget, window))
            continue;
        // Only the part that shows: a control scrolled out of its area is no obstacle.
        const QRect shown = widget->visibleRegion().boundingRect();
        if (shown.isEmpty())
            continue;
        rects.append(shown.translated(widget->mapTo(window, QPoint(0, 0))));
    }
    return rects;
}

bool coversAny(const QRect &place, const QList<QRect> &controls)
{
    return std::any_of(controls.begin(), controls.end(), [&place](const QRect &r) { return r.intersects(place); });
}

} // namespace

QString toastKindText(ToastKind kind)
{
    switch (kind) {
    case ToastKind::success: return u"_ToastKind.success"_qs;
    case ToastKind::error: return u"_ToastKind.error"_qs;
    case ToastKind::warning: return u"_ToastKind.warning"_qs;
    case ToastKind::info: return u"_ToastKind.info"_qs;
    case ToastKind::custom: break;
    }
    return QString();
}

AppToastWidget::AppToastWidget(QWidget *window, const QString &message, QColor background, int durationMs,
                               std::optional<ToastAction> action, std::optional<QString> icon, ToastKind kind)
    : QFrame(window)
    , m_background(background)
    , m_durationMs(durationMs)
    , m_persistent(action.has_value())
    , m_kind(kind)
    , m_icon(std::move(icon))
{
    setObjectName(u"appToast"_qs);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 8, 14);
    row->setSpacing(8);
    // The snack bar's default text colour is the inverse surface's text; an icon asks for white. Either gives way
    // to the ink that reads on the caller's colour.
    m_textColor = readableInk(m_background, m_icon ? QColor(Qt::white) : kitScheme(window).onInverseSurface);
    if (m_icon) {
        auto *iconLabel = core::makeTextLabel(this);
        iconLabel->setObjectName(u"appToastIcon"_qs);
        iconLabel->setPixmap(kitIconPixmap(*m_icon, m_textColor, 20, devicePixelRatioF()));
        iconLabel->setFixedSize(20, 20);
        row->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto *text = core::makeTextLabel(this);
    text->setObjectName(u"appToastMessage"_qs);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(message);
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::WindowText, m_textColor);
    text->setPalette(textPalette);
    row->addWidget(text, 1);
    if (action) {
        auto *button = new QPushButton(action->label, this);
        button->setObjectName(u"appToastAction"_qs);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        const QColor colour = action->textColor.isValid() ? action->textColor : kitScheme(window).inversePrimary;
        button->setStyleSheet(
            u"QPushButton { color: %1; border: none; padding: 4px 8px; font-weight: 600; }"_qs.arg(cssColor(colour)));
        auto callback = action->onPressed;
        connect(button, &QPushButton::clicked, this, [this, callback] {
            QPointer<AppToastWidget> self(this);
            if (callback)
                callback();
            if (self)
                self->dismiss();
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // A toast without an action takes no click: whatever it stands over stays usable.
    if (!action)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_persistent) {
        m_timer = AppToast::clock().createTimer(this);
        m_timer->setObjectName(u"appToastTimer"_qs);
        connect(m_timer, &KitTimer::timeout, this, &AppToastWidget::dismiss);
        m_timer->start(durationMs);
    }
    window->installEventFilter(this);
    reposition();
    QFrame::show();
    raise();
}

QString AppToastWidget::message() const
{
    const auto *label = findChild<QLabel *>(u"appToastMessage"_qs);
    return label ? label->text() : QString();
}

void AppToastWidget::reposition()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    const int width = qMax(0, window->width() - 2 * kMargin);
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    // A dialog keeps its buttons at the bottom: a toast about it sits along its top edge instead.
    const bool overDialog = qobject_cast<QDialog *>(window) != nullptr;
    const int bottom = window->height() - kMargin - height;
    if (overDialog) {
        setGeometry(kMargin, kMargin, width, height);
        return;
    }
    // At the bottom unless a control of the page stands there (a bar of buttons, a message field): then just
    // above the controls at the bottom, else along the top edge, whichever covers none; the top when both do.
    const QList<QRect> controls = controlsOf(window);
    QList<int> places{bottom};
    int lowestTop = window->height();
    for (const QRect &control : controls) {
        if (control.intersects(QRect(kMargin, bottom, width, height)))
            lowestTop = std::min(lowestTop, control.top());
    }
    if (lowestTop < window->height())
        places << lowestTop - kMargin / 2 - height;
    places << kMargin;
    int chosen = kMargin;
    for (const int y : std::as_const(places)) {
        if (y >= kMargin && !coversAny(QRect(kMargin, y, width, height), controls)) {
            chosen = y;
            break;
        }
    }
    setGeometry(kMargin, chosen, width, height);
}

void AppToastWidget::setOwner(QWidget *owner)
{
    if (!m_persistent || !owner || owner == parentWidget())
        return;
    m_owner = owner;
    owner->installEventFilter(this);
    connect(owner, &QObject::destroyed, this, &AppToastWidget::dismiss);
}

bool AppToastWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        reposition();
    if (m_owner && watched == m_owner.data() && event->type() == QEvent::Hide)
        dismiss();
    return QFrame::eventFilter(watched, event);
}

void AppToastWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFrame(painter, QRectF(rect()), 8, m_background, QColor(), 0);
}

void AppToastWidget::dismiss()
{
    if (m_leaving)
        return;
    m_leaving = true;
    if (m_timer)
        m_timer->stop();
    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kExitMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fade->start();
}

void AppToast::setClock(KitClock *clock)
{
    g_clock = clock;
}

KitClock &AppToast::clock()
{
    return g_clock ? *g_clock : KitClock::system();
}

AppToastWidget *AppToast::current(const QWidget *context)
{
    if (!context)
        return nullptr;
    const QWidget *window = context->window();
    const auto toasts = window->findChildren<AppToastWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto *toast : toasts) {
        if (!toast->isLeaving())
            return toast;
    }
    return nullptr;
}

void AppToast::show(QWidget *context, const QString &message, QColor color, int durationMs,
                    std::optional<ToastAction> action, std::optional<QString> icon)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // Clear the messenger: the shown toast leaves, nothing waits behind it.
    const auto toasts = window->findChildren<AppToastWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto *toast : toasts)
        toast->dismiss();
    auto *toast =
        new AppToastWidget(window, message, color, durationMs, std::move(action), std::move(icon), ToastKind::custom);
    toast->setOwner(context);
}

void AppToast::showKind(QWidget *context, const QString &message, ToastKind kind, std::optional<ToastAction> action)
{
    if (!context)
        return;
    QWidget *window = context->window();
    QColor colour;
    QString icon;
    int duration = kShortMs;
    switch (kind) {
    case ToastKind::success:
        colour = QColor::fromRgba(kSuccessColor);
        icon = u"check_circle"_qs;
        break;
    case ToastKind::error:
        colour = QColor::fromRgba(kErrorColor);
        icon = u"error_outline"_qs;
        duration = kLongMs;
        break;
    case ToastKind::warning:
        colour = QColor::fromRgba(kWarningColor);
        icon = u"warning_amber_outlined"_qs;
        duration = kLongMs;
        break;
    case ToastKind::info:
    case ToastKind::custom:
        colour = QColor::fromRgba(kInfoColor);
        icon = u"info_outline"_qs;
        break;
    }
    const auto toasts = window->findChildren<AppToastWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto *toast : toasts)
        toast->dismiss();
    auto *toast = new AppToastWidget(window, message, colour, duration, std::move(action), icon, kind);
    toast->setOwner(context);
}

void AppToast::success(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    showKind(c, m, ToastKind::success, std::move(a));
}
void AppToast::error(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    showKind(c, m, ToastKind::error, std::move(a));
}
void AppToast::warning(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    showKind(c, m, ToastKind::warning, std::move(a));
}
void AppToast::info(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    showKind(c, m, ToastKind::info, std::move(a));
}

ToastAction AppToast::dismissAction(QWidget *context, const QString &label)
{
    QPointer<QWidget> guard(context);
    return ToastAction{label, [guard] { AppToast::dismissCurrent(guard.data()); }, QColor(Qt::white)};
}

void AppToast::dismissCurrent(QWidget *context)
{
    if (auto *toast = current(context))
        toast->dismiss();
}

} // namespace porlu::core
