#include "core/ui_kit/modal_backdrop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace porlu::core {

namespace {

constexpr char kScrimName[] = "modalScrim";
constexpr char kBorderName[] = "modalDialogBorder";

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
        painter.fillRect(rect(), QColor(0, 0, 0, darkPalette(*parentWidget()) ? 150 : 100));
    }

private:
    QPointer<QDialog> m_dialog;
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
    if (QWidget *scrim = scrimOver(window)) {
        scrim->raise();
        return;
    }
    auto *scrim = new ModalScrim(window, dialog);
    scrim->raise();
    scrim->show();
    // A dialog deleted while shown takes its scrim with it.
    connect(dialog, &QObject::destroyed, scrim, &QObject::deleteLater);
}

void ModalBackdrop::dialogHidden(QDialog *dialog)
{
    QWidget *window = ownWindow(dialog);
    auto *scrim = dynamic_cast<ModalScrim *>(scrimOver(window));
    if (scrim && scrim->dialog() == dialog)
        delete scrim;
}

} // namespace porlu::core
