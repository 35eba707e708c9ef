#pragma once

#include <QWidget>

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
    void rebuild();
    void goHome();
    void goBack();
    void goHelp();

    AppRouter &m_router;
    QString m_title;
    QWidget *m_bar = nullptr;
    QWidget *m_body = nullptr;
};

} // namespace porlu::core
