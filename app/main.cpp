#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/error/guarded_application.h"
#include "core/services/deep_link_channel.h"
#include "core/services/launch_address.h"
#include "core/utils/process_figures.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/call_settings.h"
#include "porlu/config/service_settings.h"
#include "porlu/config/startup_links.h"
#include "program/locator_setup.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "porlu/api/api_client.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <cstring>

namespace {

QCoro::Task<> startUp(porlu::core::AppStartup *startup)
{
    co_await startup->run([] { return porlu::core::LocatorStores::installed(); });
}

} // namespace

#ifdef PORLU_BARE_WINDOW_MAIN
// The start-up benchmark's copy of the program: asked for the bare sign-in page, it shows that plain page from the
// program's executable, its libraries mapped and its static data set up, before any of the program's own start-up.
int PORLU_BARE_WINDOW_MAIN(int argc, char *argv[]);
#endif

int main(int argc, char *argv[])
{
#ifdef PORLU_BARE_WINDOW_MAIN
    if (argc > 1 && std::strcmp(argv[1], "--sign-in") == 0)
        return PORLU_BARE_WINDOW_MAIN(argc, argv);
#endif
    QElapsedTimer sinceStart;
    sinceStart.start();
    // What an event handler throws is reported and the program goes on.
    porlu::core::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Porlu Market"));
    QApplication::setOrganizationName(QStringLiteral("Porlu Market"));
    QApplication::setApplicationVersion(QStringLiteral(PORLU_APP_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption apiBaseUrl(
        QStringLiteral("api-base-url"),
        QStringLiteral("Base URL of the marketplace API (overrides PORLU_API_BASE_URL)."), QStringLiteral("url"));
    const QCommandLineOption webSiteUrl(QStringLiteral("web-site-url"),
                                        QStringLiteral("Address of the web site (overrides PORLU_WEB_SITE_URL)."),
                                        QStringLiteral("url"));
    QCommandLineOption firstFrame(
        QStringLiteral("exit-after-first-frame"),
        QStringLiteral("Print the time to the first frame and the resident memory, then exit."));
    firstFrame.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption codeHost(QStringLiteral("code-host-api-url"),
                                      QStringLiteral("REST interface of the code host read by the version check."),
                                      QStringLiteral("url"));
    const QCommandLineOption repository(QStringLiteral("release-repository"),
                                        QStringLiteral("Repository (owner/name) whose tags the version check reads."),
                                        QStringLiteral("owner/name"));
    const QCommandLineOption geocoder(QStringLiteral("geocoder-url"),
                                      QStringLiteral("Address of the reverse geocoder (none by default)."),
                                      QStringLiteral("url"));
    const QCommandLineOption mapService(QStringLiteral("map-service-url"),
                                        QStringLiteral("Map service whose search page opens an address."),
                                        QStringLiteral("url"));
    const QCommandLineOption placeholderAvatar(
        QStringLiteral("placeholder-avatar-url"),
        QStringLiteral("Picture of an account without an avatar (none by default: the person icon)."),
        QStringLiteral("url"));
    const QCommandLineOption chatBuyerAvatar(
        QStringLiteral("chat-buyer-avatar-url"),
        QStringLiteral("Avatar the chat shows for the fixed buyer account (none by default: the initial)."),
        QStringLiteral("url"));
    const QCommandLineOption chatSellerAvatar(
        QStringLiteral("chat-seller-avatar-url"),
        QStringLiteral("Avatar the chat shows for the fixed seller account (none by default: the initial)."),
        QStringLiteral("url"));
    const QCommandLineOption contactEmail(QStringLiteral("contact-email"),
                                          QStringLiteral("Contact e-mail address shown on the about page."),
                                          QStringLiteral("address"));
    const QCommandLineOption mapTiles(QStringLiteral("map-tile-url"),
                                      QStringLiteral("Address template of the map tiles, with {z}, {x} and {y}."),
                                      QStringLiteral("template"));
    const QCommandLineOption retailerWeb(
        QStringLiteral("retailer-web-url"),
        QStringLiteral(
            "Web site of the retailer whose product files the import converts; relative links resolve to it."),
        QStringLiteral("url"));
    const QCommandLineOption fileServing(
        QStringLiteral("file-serving-url"),
        QStringLiteral("Prefix, ending in /files/, of stored images without their own address."),
        QStringLiteral("url"));
    const QCommandLineOption carrierHost(QStringLiteral("carrier-host"),
                                         QStringLiteral("Web host of a carrier's tracking page (repeatable)."),
                                         QStringLiteral("CARRIER=HOST"));
    const QCommandLineOption callSource(QStringLiteral("call-audio-source"),
                                        QStringLiteral("GStreamer description of the calls' microphone."),
                                        QStringLiteral("description"));
    const QCommandLineOption callSink(QStringLiteral("call-audio-sink"),
                                      QStringLiteral("GStreamer description of the calls' loudspeaker."),
                                      QStringLiteral("description"));
    const QCommandLineOption callIceServers(
        QStringLiteral("call-ice-servers"),
        QStringLiteral("ICE servers of calls, \"stun:host[:port]\" separated by commas (empty: none)."),
        QStringLiteral("list"));
    const QCommandLineOption callLoopbackOnly(QStringLiteral("call-loopback-only"),
                                              QStringLiteral("Calls gather network candidates on 127.0.0.1 only."));
    parser.addOption(callSource);
    parser.addOption(callSink);
    parser.addOption(callIceServers);
    parser.addOption(callLoopbackOnly);
    parser.addOption(apiBaseUrl);
    parser.addOption(webSiteUrl);
    parser.addOption(codeHost);
    parser.addOption(repository);
    parser.addOption(geocoder);
    parser.addOption(mapService);
    parser.addOption(placeholderAvatar);
    parser.addOption(chatBuyerAvatar);
    parser.addOption(chatSellerAvatar);
    parser.addOption(contactEmail);
    parser.addOption(mapTiles);
    parser.addOption(retailerWeb);
    parser.addOption(fileServing);
    parser.addOption(carrierHost);
    parser.addOption(firstFrame);
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("An address handed over by the system."));
    parser.process(app);
    if (parser.isSet(apiBaseUrl))
        porlu::config::AppSettings::setApiBaseUrl(parser.value(apiBaseUrl));
    if (parser.isSet(webSiteUrl))
        porlu::config::AppSettings::setWebSiteUrl(parser.value(webSiteUrl));
    using porlu::config::ServiceSettings;
    if (parser.isSet(codeHost))
        ServiceSettings::setCodeHostApiUrl(parser.value(codeHost));
    if (parser.isSet(repository))
        ServiceSettings::setReleaseRepository(parser.value(repository));
    if (parser.isSet(geocoder))
        ServiceSettings::setGeocoderUrl(parser.value(geocoder));
    if (parser.isSet(mapService))
        ServiceSettings::setMapServiceUrl(parser.value(mapService));
    if (parser.isSet(placeholderAvatar))
        ServiceSettings::setPlaceholderAvatarUrl(parser.value(placeholderAvatar));
    if (parser.isSet(chatBuyerAvatar))
        ServiceSettings::setChatBuyerAvatarUrl(parser.value(chatBuyerAvatar));
    if (parser.isSet(chatSellerAvatar))
        ServiceSettings::setChatSellerAvatarUrl(parser.value(chatSellerAvatar));
    if (parser.isSet(contactEmail))
        ServiceSettings::setContactEmail(parser.value(contactEmail));
    if (parser.isSet(mapTiles))
        ServiceSettings::setMapTileUrl(parser.value(mapTiles));
    if (parser.isSet(retailerWeb))
        ServiceSettings::setRetailerWebUrl(parser.value(retailerWeb));
    if (parser.isSet(fileServing))
        ServiceSettings::setFileServingUrl(parser.value(fileServing));
    for (const QString &assignment : parser.values(carrierHost)) {
        if (!ServiceSettings::applyCarrierHostOption(assignment)) {
            QTextStream(stderr) << "Unknown carrier or host in --carrier-host " << assignment << Qt::endl;
            return 2;
        }
    }

    using porlu::config::CallSettings;
    if (parser.isSet(callSource))
        CallSettings::setAudioSource(parser.value(callSource));
    if (parser.isSet(callSink))
        CallSettings::setAudioSink(parser.value(callSink));
    if (parser.isSet(callIceServers))
        CallSettings::setIceServers(QStringList{parser.value(callIceServers)});
    if (parser.isSet(callLoopbackOnly))
        CallSettings::setLoopbackOnly(true);

    porlu::config::StartupLinks::setLinks(parser.positionalArguments());

    // A second start with a sign-in callback or a partner centre address hands it to the running instance and
    // ends.
    for (const QString &argument : parser.positionalArguments()) {
        const QString link = porlu::core::DeepLinkChannel::normalizeLink(argument);
        if (porlu::core::DeepLinkChannel::isOAuth2Callback(link) || porlu::core::LaunchAddress::isCentreAddress(link)) {
            porlu::core::DeepLinkChannel channel;
            if (channel.sendToRunningInstance(link))
                return 0;
        }
    }

    int exitCode = 0;
    {
        porlu::core::AppStartup startup(porlu::core::ServiceLocator::instance(), porlu::core::programStartupHooks());
        startup.installUncaughtErrorHandler();
        if (parser.isSet(firstFrame)) {
            QObject::connect(&startup, &porlu::core::AppStartup::firstFrame, &app, [&sinceStart] {
                QTextStream(stdout) << "first-frame-ms=" << sinceStart.elapsed()
                                    << " private-dirty-kib=" << porlu::core::privateDirtyKiB()
                                    << " rss-kib=" << porlu::core::residentKiB() << Qt::endl;
                QTextStream(stdout) << "mapped-libraries=" << porlu::core::mappedLibraries().join(u' ') << Qt::endl;
                QCoreApplication::exit(0);
            });
        }
        // Begun at once rather than on the event loop's first turn: on X11 that turn first takes in what the
        // display has sent since the connection opened, a few milliseconds the start-up can run beside.
        porlu::core::startDetached(startUp(&startup), QStringLiteral("start-up"));
        exitCode = app.exec();
        porlu::core::setUncaughtErrorHandler({});
    }
    porlu::core::ServiceLocator::instance().reset();
    return exitCode;
}
