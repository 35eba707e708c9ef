/*
 * Answers location calls from public fields a test sets, and records what it was asked. Fields are
 * read at each call, so a test can change the script between calls. A position answer needs a
 * running event loop to arrive.
 */
#pragma once

#include "core/services/location_service.h"

#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace porlu::test {

// A position source the test scripts: what it answers, and what it was asked.
class FakePositionSource final : public porlu::core::IPositionSource
{
public:
    enum class Answer {
        Position,
        Failure,
        Never
    };

    porlu::core::LocationPermission permission = porlu::core::LocationPermission::Granted;
    porlu::core::LocationPermission afterRequest = porlu::core::LocationPermission::Granted;
    bool enabled = true;
    Answer answer = Answer::Position;
    porlu::core::GeoPosition position{25.033, 121.5654};
    std::optional<porlu::core::GeoPosition> lastKnown;

    int permissionRequests = 0;
    int positionRequests = 0;
    bool cancelled = false;
    std::chrono::milliseconds askedLimit{0};

    porlu::core::LocationPermission checkPermission() override { return permission; }
    // Returns afterRequest without storing it in permission, so checkPermission() keeps its
    // earlier answer until the test changes it.
    QCoro::Task<porlu::core::LocationPermission> requestPermission() override
    {
        ++permissionRequests;
        co_return afterRequest;
    }
    bool isLocationServiceEnabled() override { return enabled; }
    // The queued callbacks hold their own copies of done and the position, so neither cancel() nor
    // a later change of the fields alters an answer already queued. With Never, done is not
    // called.
    void requestPosition(std::chrono::milliseconds timeLimit,
                         std::function<void(std::optional<porlu::core::GeoPosition>)> done) override
    {
        ++positionRequests;
        askedLimit = timeLimit;
        // Answers on the event loop, as a real source does.
        if (answer == Answer::Position)
            QTimer::singleShot(0, [done, p = position] { done(p); });
        else if (answer == Answer::Failure)
            QTimer::singleShot(0, [done] { done(std::nullopt); });
    }
    void cancel() override { cancelled = true; }
    std::optional<porlu::core::GeoPosition> lastKnownPosition() override { return lastKnown; }
};

} // namespace porlu::test
