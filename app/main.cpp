#include "core/app/app_settings.h"
#include "porlu/api/api_client.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Porlu Market"));
    QApplication::setApplicationVersion(QStringLiteral(PORLU_APP_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption apiBaseUrl(QStringLiteral("api-base-url"),
                                        QStringLiteral("Base URL of the marketplace API (overrides PORLU_API_BASE_URL)."),
                                        QStringLiteral("url"));
    const QCommandLineOption webSiteUrl(QStringLiteral("web-site-url"),
                                        QStringLiteral("Address of the web site (overrides PORLU_WEB_SITE_URL)."),
                                        QStringLiteral("url"));
    parser.addOption(apiBaseUrl);
    parser.addOption(webSiteUrl);
    parser.process(app);
    if (parser.isSet(apiBaseUrl))
        porlu::api::setConfiguredApiBasePath(parser.value(apiBaseUrl));
    if (parser.isSet(webSiteUrl))
        porlu::core::AppSettings::setWebSiteUrl(parser.value(webSiteUrl));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Porlu Market"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
