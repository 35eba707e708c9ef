#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {

// The titled frame of the seller pages: the shared app bar with the title (and a back button when the page
// can go back) above the body, which takes the rest of the page.
class SellerLayout : public QWidget
{
    Q_OBJECT

public:
    SellerLayout(const QString &title, QWidget *body, std::function<void()> onBack = {}, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    const QString &title() const { return m_title; }

private:
    QString m_title;
    QWidget *m_body;
};

} // namespace porlu::core
