#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace porlu::core {

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

enum class LocationPermission {
    Granted,
    Denied,
    DeniedForever
};

// The platform's position. Behind an interface so tests use a source they drive.
class IPositionSource
{
public:
    virtual ~IPositionSource() = default;
    virtual LocationPermission checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // False where the platform has no position source at all.
    virtual bool isLocationServiceEnabled() = 0;
    // Starts one high-accuracy request and calls `done` at most once: the position, or no value when the
    // source failed. The caller holds the time limit and calls cancel() when it gives up.
    virtual void requestPosition(std::chrono::milliseconds timeLimit,
                                 std::function<void(std::optional<GeoPosition>)> done) = 0;
    virtual void cancel() = 0;
    virtual std::optional<GeoPosition> lastKnownPosition() = 0;
};

} // namespace porlu::core
