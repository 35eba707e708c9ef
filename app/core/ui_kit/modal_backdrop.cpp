#include "core/ui_kit/modal_backdrop.h"

#include "core/ui_kit/kit_theme.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace porlu::core {

namespace {

constexpr char kScrimName[] = "modalScrim";
constexpr char kBorderName[] = "modalDialogBorder";
constexpr char kHoldName[] = "modalScrimHold";

bool darkPalette(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

// Dims the window it covers; follows the window's size.
class ModalScrim : public QWidget
{
public:
    ModalScrim(QWidget *window, QDialog *dialog)
        : QWidget(window)
        , m_dialog(dialog)
    {
        setObjectName(QString::fromLatin1(kScrimName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

    const QDialog *dialog() const { return m_dialog; }
    bool held() const { return !m_holder.isNull(); }
    // No dialog of its own shows any more.
    bool dialogGone() const { return !m_dialog || !m_dialog->isVisible(); }

    // Stays after its dialog until `holder` goes.
    void holdUntilGone(QObject *holder)
    {
        m_holder = holder;
        connect(holder, &QObject::destroyed, this, [this] {
            m_holder = nullptr;
            if (dialogGone())
                delete this;
        });
    }

    // Its dialog deleted: it goes too, unless it is held or another dialog took it over.
    void dropWithoutDialog()
    {
        if (!held() && !m_dialog)
            deleteLater();
    }

    // A dialog opened over the window while the scrim stays takes it over, as if it had opened it.
    void adopt(QDialog *dialog)
    {
        if (m_holder)
            disconnect(m_holder, nullptr, this, nullptr);
        m_holder = nullptr;
        m_dialog = dialog;
        connect(dialog, &QObject::destroyed, this, [this] { dropWithoutDialog(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
            raise(); // a page or toast added while the dialog shows stays under the scrim
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Darker over a dark page, where a light scrim would not read as dimming.
        const QColor dim(0, 0, 0, darkPalette(*parentWidget()) ? 150 : 100);
        paintInBands(painter, rect(), [&] { painter.fillRect(rect(), dim); });
    }

private:
    QPointer<QDialog> m_dialog;
    QPointer<QObject> m_holder;
};

// What keeps a dialog's scrim after it is accepted.
class ScrimHold : public QObject
{
public:
    ScrimHold(QDialog *dialog, QObject *holder)
        : QObject(dialog)
        , m_holder(holder)
    {
        setObjectName(QString::fromLatin1(kHoldName));
    }
    QObject *holder() const { return m_holder; }

private:
    QPointer<QObject> m_holder;
};

// A line around the dialog's edge, drawn over its content, in the palette's colour for frames.
class DialogBorder : public QWidget
{
public:
    explicit DialogBorder(QDialog *dialog)
        : QWidget(dialog)
    {
        setObjectName(QString::fromLatin1(kBorderName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(dialog->rect());
        dialog->installEventFilter(this);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool dark = darkPalette(*parentWidget());
        // A light rim on a dark dialog, a grey one on a light dialog: both stand apart from the page behind.
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 70) : QColor(0, 0, 0, 60), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QWidget *ownWindow(QDialog *dialog)
{
    QWidget *parent = dialog->parentWidget();
    return parent ? parent->window() : nullptr;
}

} // namespace

ModalBackdrop::ModalBackdrop(QObject *parent)
    : QObject(parent)
{}

ModalBackdrop *ModalBackdrop::install()
{
    static QPointer<ModalBackdrop> installed;
    if (!installed) {
        installed = new ModalBackdrop(qApp);
        qApp->installEventFilter(installed);
    }
    return installed;
}

QWidget *ModalBackdrop::scrimOver(const QWidget *window)
{
    if (!window)
        return nullptr;
    return window->findChild<QWidget *>(QString::fromLatin1(kScrimName), Qt::FindDirectChildrenOnly);
}

QWidget *ModalBackdrop::borderOf(const QDialog *dialog)
{
    if (!dialog)
        return nullptr;
    return dialog->findChild<QWidget *>(QString::fromLatin1(kBorderName), Qt::FindDirectChildrenOnly);
}

bool ModalBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog)
        return false;
    if (type == QEvent::Show)
        dialogShown(dialog);
    else
        dialogHidden(dialog);
    return false;
}

void ModalBackdrop::keepScrimAfterAccept(QDialog *dialog, QObject *holder)
{
    if (dialog && holder)
        new ScrimHold(dialog, holder);
}

void ModalBackdrop::dialogShown(QDialog *dialog)
{
    if (!dialog->isModal() && dialog->windowModality() == Qt::NonModal)
        return;
    // A frameless dialog is a layer over the whole window that draws its own dimming.
    if (dialog->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    if (!borderOf(dialog))
        (new DialogBorder(dialog))->show();
    QWidget *window = ownWindow(dialog);
    if (!window || !window->isVisible())
        return;
    // One scrim a window: a second dialog over the same window keeps it.
    if (QWidget *shown = scrimOver(window)) {
        if (auto *kept = dynamic_cast<ModalScrim *>(shown); kept && kept->dialogGone())
            kept->adopt(dialog);
        shown->raise();
        return;
    }
    auto *scrim = new ModalScrim(window, dialog);
    scrim->raise();
    scrim->show();
    // A dialog deleted while shown takes its scrim with it.
    connect(dialog, &QObject::destroyed, scrim, [scrim] { scrim->dropWithoutDialog(); });
}

void ModalBackdrop::dialogHidden(QDialog *dialog)
{
    QWidget *window = ownWindow(dialog);
    auto *scrim = dynamic_cast<ModalScrim *>(scrimOver(window));
    if (!scrim || scrim->dialog() != dialog)
        return;
    const auto *hold = dynamic_cast<const ScrimHold *>(
        dialog->findChild<QObject *>(QString::fromLatin1(kHoldName), Qt::FindDirectChildrenOnly));
    if (hold && hold->holder() && dialog->result() == QDialog::Accepted) {
        scrim->holdUntilGone(hold->holder());
        return;
    }
    delete scrim;
}

} // namespace porlu::core
