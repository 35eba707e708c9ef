#pragma once

#include <QString>

namespace porlu::features::product {

// The address the program was opened with, as the platform reports it. The feed reads its first filters
// from it, and the search page whether its field takes the focus.
class ILaunchAddress
{
public:
    virtual ~ILaunchAddress() = default;
    virtual QString launchAddress() const = 0;
};

// A desktop program is opened by no address: it reports its working folder, which has no query, so the
// feed starts unfiltered and the search field takes the focus.
class DesktopLaunchAddress final : public ILaunchAddress
{
public:
    QString launchAddress() const override;
};

} // namespace porlu::features::product
