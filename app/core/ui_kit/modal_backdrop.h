#pragma once

#include <QObject>

class QDialog;
class QWidget;

namespace porlu::core {

// The program's look of a modal dialog: while it shows, the window behind it is dimmed (a scrim over that
// window, which takes no input of its own: the dialog's modality already holds it), and the dialog wears a
// border, so in either theme it stands apart from the page it covers.
class ModalBackdrop : public QObject
{
    Q_OBJECT

public:
    // Installs the one backdrop of the application (again: nothing).
    static ModalBackdrop *install();
    // The scrim shown over `window` for an open modal dialog, if any.
    static QWidget *scrimOver(const QWidget *window);
    // The border `dialog` wears while it shows, if any.
    static QWidget *borderOf(const QDialog *dialog);
    // Once `dialog` is accepted, its scrim stays over the window for as long as `holder` lives (a dialog cancelled
    // takes it as before): the page behind it is on its way out, and is neither shown undimmed nor painted again
    // before it goes.
    static void keepScrimAfterAccept(QDialog *dialog, QObject *holder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalBackdrop(QObject *parent);
    void dialogShown(QDialog *dialog);
    void dialogHidden(QDialog *dialog);
};

} // namespace porlu::core
