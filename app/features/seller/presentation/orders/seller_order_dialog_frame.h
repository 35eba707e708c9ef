#pragma once

#include "porlu/api/model/order.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <utility>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace porlu::features::seller {

// What the seller's order dialogs share: a modal dialog of the page that opens it, deleted when it closes,
// with a title, a scrolling body, an acknowledgement that unlocks the confirm button (a line beside the button says
// so until it is ticked), and Cancel beside the confirm button. Escape and the window's close button reject it like Cancel.
class SellerOrderDialogFrame : public QDialog
{
    Q_OBJECT

public:
    SellerOrderDialogFrame(QWidget *context, const QString &objectName, const QString &title);

    // The page the dialog was opened from, while it is open.
    QWidget *context() const { return m_context; }
    QLabel *titleLabel() const { return m_title; }
    QCheckBox *acknowledgement() const { return m_acknowledgement; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    // What the grey confirm button waits for, shown beside it until the box is ticked.
    QLabel *missingHint() const { return m_missing; }

protected:
    // Where the sections go, top to bottom.
    QVBoxLayout *body() const { return m_body; }
    // Adds the acknowledgement and the actions; the confirm button calls `confirm` while the box is ticked.
    void finishFrame(const QString &acknowledgement, QPushButton *confirmButton);
    virtual void confirm() = 0;

private:
    QPointer<QWidget> m_context;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    QVBoxLayout *m_outer = nullptr;
    QCheckBox *m_acknowledgement = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    QLabel *m_missing = nullptr;
};

// The buyer as the seller's dialogs name them: the name, else the user name, else the id.
QString sellerOrderBuyerText(const api::Order &order);

// Rows of a label (56 wide, small, bold, muted) and a value of at most two lines, in a tinted box. The values
// are shown as plain text.
QWidget *sellerOrderSummaryBox(const QList<std::pair<QString, QString>> &rows, const QWidget *context,
                               const QString &objectName);

// A tinted box with a title and lines, each behind an icon, in the given colours.
struct SellerNoticeBoxLook {
    QColor fill;
    QColor border;
    QColor titleColour;
    QColor iconColour;
    QColor textColour;
    QString icon;
};
QWidget *sellerOrderNoticeBox(const QString &title, const QStringList &lines, const SellerNoticeBoxLook &look,
                              const QWidget *context, const QString &objectName);

} // namespace porlu::features::seller
