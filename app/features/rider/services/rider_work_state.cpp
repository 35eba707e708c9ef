#include "features/rider/services/rider_work_state.h"

namespace porlu::features::rider {

RiderWorkState::RiderWorkState(QObject *parent)
    : QObject(parent)
{}

void RiderWorkState::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT workingChanged(working);
}

} // namespace porlu::features::rider

#include "moc_rider_work_state.cpp"
