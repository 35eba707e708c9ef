#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace porlu::core {

// The toasts of the sign-in pages. Until the shared kit's toast is wired in, a warning goes through the
// error presenter and a success through the success presenter; the action of a warning is then dropped.
struct AuthToasts {
    using Action = std::function<void()>;
    std::function<void(QWidget *context, QString message, QString actionLabel, Action action)> warning;
    std::function<void(QWidget *context, QString message)> success;

    static AuthToasts &current();
};

} // namespace porlu::core
