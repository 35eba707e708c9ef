#include "porlu/api/admin_support.h"

namespace porlu::api::admin {

std::optional<SchedulerJobRequest> jobRequestFor(const JobTypeInfo &job)
{
    if (!job.code)
        return std::nullopt;
    const auto type = SchedulerJobRequestJobTypeEnum::fromWireText(*job.code);
    if (!type)
        return std::nullopt;
    return SchedulerJobRequest{.jobType = *type};
}

WireDateTime effectiveReleaseTime(const AppVersion &version)
{
    return version.releaseTime.value_or(version.createdAt);
}

std::optional<AppVersion> newestVersion(const QList<AppVersion> &versions)
{
    const AppVersion *newest = nullptr;
    for (const AppVersion &version : versions)
        if (!newest
            || effectiveReleaseTime(version).microsecondsSinceEpoch()
                   > effectiveReleaseTime(*newest).microsecondsSinceEpoch())
            newest = &version;
    if (!newest)
        return std::nullopt;
    return *newest;
}

bool isWindowsZip(const AppVersion &version)
{
    if (version.platform.compare(u"windows", Qt::CaseInsensitive) != 0)
        return false;
    return version.fileName.endsWith(u".zip") || version.downloadUrl.contains(u".zip");
}

} // namespace porlu::api::admin
