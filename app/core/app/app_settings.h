#pragma once

#include <QString>

#include <optional>

namespace porlu::core {

// Addresses the program is configured with. The web site's address comes from, in this order: a value set
// by code (the command line), the environment variable PORLU_WEB_SITE_URL, the default fixed at build time.
class AppSettings {
public:
    // Without trailing "/", so callers append paths that begin with "/".
    static QString webSiteUrl();
    // std::nullopt (or an empty text) removes the override.
    static void setWebSiteUrl(std::optional<QString> url);
};

} // namespace porlu::core
