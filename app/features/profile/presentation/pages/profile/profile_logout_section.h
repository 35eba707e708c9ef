#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace porlu::features::profile {

// The full-width sign-out button; inert while the page is loading.
class ProfileLogoutSection : public QWidget
{
    Q_OBJECT

public:
    ProfileLogoutSection(bool isLoading, std::function<void()> onLogout, QWidget *parent = nullptr);
    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button = nullptr;
};

} // namespace porlu::features::profile
