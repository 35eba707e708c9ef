#pragma once

#include <QString>

#include <optional>

namespace porlu::config {

// Addresses of the marketplace the program talks to. Each comes from, in this order: a value set by code
// (the command line), its environment variable, the default fixed at build time.
//
//   setting            command-line option      environment variable
//   API base URL       --api-base-url URL       PORLU_API_BASE_URL
//   web site address   --web-site-url URL       PORLU_WEB_SITE_URL
class AppSettings
{
public:
    // Without trailing "/"; endpoint paths are appended to it.
    static QString apiBaseUrl();
    // std::nullopt (or an empty text) removes the override.
    static void setApiBaseUrl(std::optional<QString> url);

    // Without trailing "/", so callers append paths that begin with "/".
    static QString webSiteUrl();
    // std::nullopt (or an empty text) removes the override.
    static void setWebSiteUrl(std::optional<QString> url);
};

} // namespace porlu::config
