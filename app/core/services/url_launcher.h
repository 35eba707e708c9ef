#pragma once

#include <QUrl>

namespace porlu::core {

// Opens addresses in an outside application (the system browser). Behind an interface so tests record
// what would have been opened. The service locator holds the one the program uses.
class IUrlLauncher
{
public:
    virtual ~IUrlLauncher() = default;
    // Whether launch() would try to open the address.
    virtual bool canLaunch(const QUrl &url) const = 0;
    // Whether the platform reports the address opened.
    virtual bool launch(const QUrl &url) = 0;
};

// QDesktopServices::openUrl, for http and https addresses and the Telegram application's tg: links only:
// anything else could start an arbitrary handler of the platform.
class DesktopUrlLauncher final : public IUrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;

    static bool isWebAddress(const QUrl &url);
    static bool isTelegramAddress(const QUrl &url);
};

} // namespace porlu::core
