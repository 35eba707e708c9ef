#pragma once

#include <QObject>

#include <optional>

namespace porlu::features::rider {

// Whether the rider takes orders, as last learned from the server: one for the rider workspace, so every tab
// shows the same state and follows a change made on another.
class RiderWorkState : public QObject
{
    Q_OBJECT

public:
    explicit RiderWorkState(QObject *parent = nullptr);

    // None until the server has told it.
    std::optional<bool> working() const { return m_working; }
    // Emits workingChanged when the value differs from the one held.
    void setWorking(bool working);

Q_SIGNALS:
    void workingChanged(bool working);

private:
    std::optional<bool> m_working;
};

} // namespace porlu::features::rider
