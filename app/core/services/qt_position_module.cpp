// The positioning module: Qt Positioning's default source behind the interface the location service loads it by.
#include "core/services/position_module.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QObject>

namespace porlu::core {

namespace {

// Turns the signals of a Qt source into one callback per request: a valid fix gives a position, an
// invalid fix or an error gives none.
class QtDefaultPositionSource final
    : public QObject
    , public IPositionSource
{
public:
    explicit QtDefaultPositionSource(QGeoPositionInfoSource *source)
        : m_source(source)
    {
        // Qt's parent ownership deletes the source along with this adapter.
        m_source->setParent(this);
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            if (!info.isValid() || !info.coordinate().isValid()) {
                finish(std::nullopt);
                return;
            }
            finish(GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()});
        });
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
    }

    LocationPermission checkPermission() override { return LocationPermission::Granted; }

    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::Granted; }

    // Only a denied access counts as switched off; after a timeout this still answers true.
    bool isLocationServiceEnabled() override { return m_source->error() != QGeoPositionInfoSource::AccessError; }

    void requestPosition(std::chrono::milliseconds timeLimit,
                         std::function<void(std::optional<GeoPosition>)> done) override
    {
        // Stored before the update is requested, so that an error signalled during that call
        // already finds it. A new request takes the place of a waiting one, whose callback is then
        // not run.
        m_done = std::move(done);
        // The most precise the platform offers; a desktop rarely has satellites, so others are allowed.
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        m_source->requestUpdate(int(timeLimit.count()));
    }

    // Drops the callback only; the update under way goes on, and finish() ignores its outcome.
    void cancel() override { m_done = nullptr; }

    std::optional<GeoPosition> lastKnownPosition() override
    {
        const QGeoPositionInfo info = m_source->lastKnownPosition();
        if (!info.isValid() || !info.coordinate().isValid())
            return std::nullopt;
        return GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()};
    }

private:
    // Ends the waiting request; with none waiting, as after cancel() or a second signal, it does
    // nothing.
    void finish(std::optional<GeoPosition> position)
    {
        if (!m_done)
            return;
        // Emptied before the call, so the callback may start a new request without having it wiped
        // afterwards.
        auto done = std::move(m_done);
        m_done = nullptr;
        done(position);
    }

    QGeoPositionInfoSource *m_source;
    std::function<void(std::optional<GeoPosition>)> m_done;
};

} // namespace

class QtPositionModule final
    : public QObject
    , public IPositionModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PORLU_POSITION_MODULE_IID)
    Q_INTERFACES(porlu::core::IPositionModule)

public:
    std::unique_ptr<IPositionSource> createDefaultSource() override
    {
        QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
        // Qt gives null when it has no source to offer; the adapter uses its source at once, so
        // null must stop here.
        if (!source)
            return nullptr;
        return std::make_unique<QtDefaultPositionSource>(source);
    }
};

} // namespace porlu::core

#include "qt_position_module.moc"
