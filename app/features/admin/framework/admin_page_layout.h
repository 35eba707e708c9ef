#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace porlu::features::admin {

// The frame of a console tab's page: the body and nothing else (the console names the tab in its own header).
// The title is kept for the page's own use and never shown.
class AdminPageLayout : public QWidget
{
    Q_OBJECT

public:
    explicit AdminPageLayout(QWidget *body, QString title = {}, QWidget *parent = nullptr);
    QWidget *body() const { return m_body; }
    QString title() const { return m_title; }

private:
    QWidget *m_body;
    QString m_title;
};

// The frame of an admin page that stands alone on narrower windows: below 1100 wide a title bar with the title
// and the action views above the body, none from 1100; the floating action button, when given, over the body's
// lower right corner.
class AdminPageBase : public QWidget
{
    Q_OBJECT

public:
    AdminPageBase(const QString &title, QWidget *body, QList<QWidget *> actions = {},
                  QWidget *floatingActionButton = nullptr, QWidget *parent = nullptr);
    QWidget *body() const { return m_body; }
    QWidget *titleBar() const { return m_titleBar; }
    QWidget *floatingActionButton() const { return m_fab; }
    bool showsTitleBar() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followWindowWidth();

    QWidget *m_body;
    QWidget *m_titleBar;
    QWidget *m_fab;
};

} // namespace porlu::features::admin
