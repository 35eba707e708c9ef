#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace porlu::core {

class AppRouter;

// Where unknown paths end: says the page does not exist and offers home, back and help.
class NotFoundPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotFoundPage(AppRouter &router, QWidget *parent = nullptr);

    QString title() const;

private:
    void retranslate();
    void goHome();
    void goBack();
    void goHelp();

    AppRouter &m_router;
    QLabel *m_title;
    QLabel *m_panelTitle;
    QLabel *m_panelText;
    QPushButton *m_home;
    QPushButton *m_back;
    QPushButton *m_help;
};

} // namespace porlu::core
