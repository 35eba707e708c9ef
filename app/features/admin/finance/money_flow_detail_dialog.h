#pragma once

#include "features/admin/finance/money_flow_display.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace porlu::features::admin {

// The read-only detail dialog: scrollable lines and one close button with its accessible name.
class MoneyFlowDetailDialog : public QDialog
{
    Q_OBJECT

public:
    MoneyFlowDetailDialog(QWidget *context, const QString &objectName, const QString &title,
                          const QList<MoneyFlowLine> &lines, const QString &closeText, const QString &closeAccessible);

    QPushButton *closeButton() const { return m_close; }
    // The texts of the lines as shown, "label value".
    QStringList lineTexts() const;

private:
    QPushButton *m_close;
    QList<QLabel *> m_lines;
};

// Opens it over `context`, non-modal to the caller's code: it closes by its button and deletes itself.
MoneyFlowDetailDialog *showMoneyFlowDetail(QWidget *context, const QString &objectName, const QString &title,
                                           const QList<MoneyFlowLine> &lines, const QString &closeText,
                                           const QString &closeAccessible);

} // namespace porlu::features::admin
