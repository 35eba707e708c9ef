#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace porlu::core {

// The session a stored file that is not public needs: the program's own file host (the file-serving prefix
// of ServiceSettings: scheme, host, port and path) gets the signed-in account's bearer token with the
// address, and no other address ever does, whatever its caller passes.
class OwnFileSession
{
public:
    // The current access token, or none when signed out; set by the program while its locator lives.
    using TokenSource = std::function<std::optional<QString>()>;
    static void setTokenSource(TokenSource source);

    static bool onFileServingPrefix(const QUrl &address);
    // "Bearer " and the token for an address on the prefix while signed in; none otherwise.
    static std::optional<QByteArray> authorizationFor(const QUrl &address);
};

} // namespace porlu::core
