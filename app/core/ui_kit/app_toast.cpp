#include "core/ui_kit/app_toast.h"

#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/own_property.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVariantAnimation>

#include <algorithm>

namespace porlu::core {

namespace {
KitClock *g_clock = nullptr;
constexpr int kExitMs = 150;
constexpr int kMargin = 16;
constexpr char kKeepClearProperty[] = "toastKeepsClear";
// Narrower toasts tried where no place across the whole width is free.
constexpr int kNarrowWidths[] = {480, 360};

// Where the window's own controls stand now: what a toast must not cover.
void collectControls(QWidget *parent, QWidget *window, bool overDialog, QList<QRect> &rects)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // What is under a hidden widget is hidden too: the pages kept out of sight (a shell of thousands of widgets
        // under the cart) are not walked. Nor are other windows and the toasts.
        if (!widget || !widget->isVisible() || widget->isWindow() || qobject_cast<AppToastWidget *>(widget))
            continue;
        if (ownProperty(widget, kKeepClearProperty).toBool()
            || (overDialog && qobject_cast<QLabel *>(widget)
                && widget->objectName().contains(u"title"_qs, Qt::CaseInsensitive))) {
            // A bar a toast keeps clear of as a whole; over a dialog, its title.
            rects.append(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
            continue;
        }
        if ((qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
             || qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
             || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
            && widget->isEnabled()) {
            // Only the part that shows: a control scrolled out of its area is no obstacle.
            const QRect shown = widget->visibleRegion().boundingRect();
            if (!shown.isEmpty())
                rects.append(shown.translated(widget->mapTo(window, QPoint(0, 0))));
        }
        collectControls(widget, window, overDialog, rects);
    }
}

QList<QRect> controlsOf(QWidget *window)
{
    QList<QRect> rects;
    collectControls(window, window, qobject_cast<QDialog *>(window) != nullptr, rects);
    return rects;
}

bool coversAny(const QRect &place, const QList<QRect> &controls)
{
    return std::any_of(controls.begin(), controls.end(), [&place](const QRect &r) { return r.intersects(place); });
}

// Whether a change of this widget can move the controls a toast keeps clear of: a widget of the toast's window
// that is not the toast or part of it.
bool movesControls(QObject *watched, const QWidget *toast)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != toast->parentWidget())
        return false;
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (up == toast)
            return false;
    }
    return true;
}

// Shows a toast as it was drawn, and fades it out so: the pages painted again under it (one torn down, one built) and
// the steps of its fade do not lay its text out and draw it again. A change of its size or look draws it afresh.
class DrawnOnce : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }
    void drawAfresh() { m_drawn = QPixmap(); }

protected:
    void draw(QPainter *painter) override
    {
        if (m_drawn.isNull())
            m_drawn = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(m_opacity);
        painter->drawPixmap(m_offset, m_drawn);
        painter->restore();
    }
    void sourceChanged(ChangeFlags) override { drawAfresh(); }

private:
    QPixmap m_drawn;
    QPoint m_offset;
    qreal m_opacity = 1.0;
};

} // namespace

void keepClearOfToasts(QWidget *bar)
{
    if (bar)
        bar->setProperty(kKeepClearProperty, true);
}

QString toastKindText(ToastKind kind)
{
    switch (kind) {
    case ToastKind::success: return u"_ToastKind.success"_qs;
    case ToastKind::error: return u"_ToastKind.error"_qs;
    case ToastKind::warning: return u"_ToastKind.warning"_qs;
    case ToastKind::info: return u"_ToastKind.info"_qs;
    }
    return QString();
}

ToastLook toastLook(ToastKind kind)
{
    const QColor white(Qt::white);
    switch (kind) {
    case ToastKind::success:
        return {QColor::fromRgba(AppToast::kSuccessColor), white, u"check_circle"_qs, AppToast::kShortMs};
    case ToastKind::error:
        return {QColor::fromRgba(AppToast::kErrorColor), white, u"error_outline"_qs, AppToast::kLongMs};
    case ToastKind::warning:
        return {QColor::fromRgba(AppToast::kWarningColor), white, u"warning_amber_outlined"_qs, AppToast::kLongMs};
    case ToastKind::info: break;
    }
    return {QColor::fromRgba(AppToast::kInfoColor), white, u"info_outline"_qs, AppToast::kShortMs};
}

AppToastWidget::AppToastWidget(QWidget *window, const QString &message, ToastKind kind, int durationMs,
                               std::optional<ToastAction> action)
    : QFrame(window)
    , m_look(toastLook(kind))
    , m_durationMs(durationMs)
    , m_persistent(action.has_value())
    , m_kind(kind)
{
    setObjectName(u"appToast"_qs);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 8, 14);
    row->setSpacing(8);
    auto *iconLabel = core::makeTextLabel(this);
    iconLabel->setObjectName(u"appToastIcon"_qs);
    iconLabel->setPixmap(kitIconPixmap(m_look.icon, m_look.ink, 20, devicePixelRatioF()));
    iconLabel->setFixedSize(20, 20);
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    auto *text = core::makeTextLabel(this);
    text->setObjectName(u"appToastMessage"_qs);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(message);
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::WindowText, m_look.ink);
    text->setPalette(textPalette);
    row->addWidget(text, 1);
    if (action) {
        auto *button = new QPushButton(action->label, this);
        button->setObjectName(u"appToastAction"_qs);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 4px 8px; font-weight: 600; }"_qs.arg(
            cssColor(m_look.ink)));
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
        // Nothing on it changes while it shows: it is drawn once. One with an action draws its button as the
        // pointer moves over it.
        setGraphicsEffect(new DrawnOnce(this));
        m_timer = AppToast::clock().createTimer(this);
        m_timer->setObjectName(u"appToastTimer"_qs);
        connect(m_timer, &KitTimer::timeout, this, &AppToastWidget::dismiss);
        m_timer->start(durationMs);
    }
    // The page under it may still lay itself out (a bottom bar appears once its data is there): whenever a widget
    // of the window shows, hides, moves or changes size, the toast finds its place again.
    qApp->installEventFilter(this);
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
    const QList<QRect> controls = controlsOf(window);
    const bool overDialog = qobject_cast<QDialog *>(window) != nullptr;
    const int fullWidth = qMax(0, window->width() - 2 * kMargin);
    const auto heightFor = [this](int width) {
        return layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    };
    // The whole width first; where every place across it covers a control, narrower toasts, centred or at
    // either side, so a page full of controls (a console's header and sidebar, a form) still has a free place.
    QList<int> widths{fullWidth};
    for (const int narrow : kNarrowWidths) {
        if (narrow < widths.last())
            widths << narrow;
    }
    for (const int width : std::as_const(widths)) {
        const int height = heightFor(width);
        const int lowest = window->height() - kMargin - height;
        // The places a toast may take: the bottom, and just above or just below each control, so it can stand
        // clear of a bottom bar (above it) or of an app bar (under it). A page prefers the lowest free place, a
        // dialog, whose buttons are at its bottom, the highest.
        QList<int> places{lowest, kMargin};
        for (const QRect &control : controls)
            places << control.top() - kMargin / 2 - height << control.bottom() + 1 + kMargin / 2;
        std::sort(places.begin(), places.end(), [overDialog](int a, int b) { return overDialog ? a < b : a > b; });
        QList<int> lefts{kMargin};
        if (width < fullWidth)
            lefts = {(window->width() - width) / 2, window->width() - kMargin - width, kMargin};
        for (const int y : std::as_const(places)) {
            if (y < kMargin || y > lowest)
                continue;
            for (const int x : std::as_const(lefts)) {
                const QRect place(x, y, width, height);
                if (!coversAny(place, controls)) {
                    setGeometry(place);
                    return;
                }
            }
        }
    }
    // Where every place would cover a control, the top edge; the click still goes through to the control.
    setGeometry(kMargin, kMargin, fullWidth, heightFor(fullWidth));
}

void AppToastWidget::repositionSoon()
{
    if (m_repositionQueued || m_leaving)
        return;
    m_repositionQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repositionQueued = false;
            if (!m_leaving)
                reposition();
        },
        Qt::QueuedConnection);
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
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::EnabledChange:
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            reposition();
        else if (movesControls(watched, this))
            repositionSoon();
        break;
    default: break;
    }
    if (m_owner && watched == m_owner.data() && event->type() == QEvent::Hide)
        dismiss();
    return QFrame::eventFilter(watched, event);
}

void AppToastWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFrame(painter, QRectF(rect()), 8, m_look.background, QColor(), 0);
}

void AppToastWidget::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // A new look: the toast is shown in it.
    const QEvent::Type type = event->type();
    auto *drawn = dynamic_cast<DrawnOnce *>(graphicsEffect());
    if (drawn && (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange))
        drawn->drawAfresh();
}

void AppToastWidget::dismiss()
{
    if (m_leaving)
        return;
    m_leaving = true;
    if (m_timer)
        m_timer->stop();
    auto *effect = dynamic_cast<DrawnOnce *>(graphicsEffect());
    if (!effect) {
        effect = new DrawnOnce(this);
        setGraphicsEffect(effect);
    }
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kExitMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant &opacity) { effect->setOpacity(opacity.toReal()); });
    connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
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

void AppToast::show(QWidget *context, const QString &message, ToastKind kind, int durationMs,
                    std::optional<ToastAction> action)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // Clear the messenger: the shown toast leaves, nothing waits behind it.
    const auto toasts = window->findChildren<AppToastWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto *toast : toasts)
        toast->dismiss();
    auto *toast = new AppToastWidget(window, message, kind, durationMs, std::move(action));
    toast->setOwner(context);
}

void AppToast::success(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    show(c, m, ToastKind::success, toastLook(ToastKind::success).durationMs, std::move(a));
}
void AppToast::error(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    show(c, m, ToastKind::error, toastLook(ToastKind::error).durationMs, std::move(a));
}
void AppToast::warning(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    show(c, m, ToastKind::warning, toastLook(ToastKind::warning).durationMs, std::move(a));
}
void AppToast::info(QWidget *c, const QString &m, std::optional<ToastAction> a)
{
    show(c, m, ToastKind::info, toastLook(ToastKind::info).durationMs, std::move(a));
}

ToastAction AppToast::dismissAction(QWidget *context, const QString &label)
{
    QPointer<QWidget> guard(context);
    return ToastAction{label, [guard] { AppToast::dismissCurrent(guard.data()); }};
}

void AppToast::dismissCurrent(QWidget *context)
{
    if (auto *toast = current(context))
        toast->dismiss();
}

} // namespace porlu::core
