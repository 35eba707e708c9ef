#pragma once

// What the scheduler and app-version pages read out of the administration records beyond their plain
// fields, written once beside the generated records.

#include "porlu/api/model/app_version.h"
#include "porlu/api/model/job_type_info.h"
#include "porlu/api/model/scheduler_job_request.h"

#include <QList>

#include <optional>

namespace porlu::api::admin {

// The request that runs a listed job now: only jobType, the member whose text equals the code exactly
// (forceRun and remark go out as null). No value when the code names no job the client knows.
std::optional<SchedulerJobRequest> jobRequestFor(const JobTypeInfo &job);

// When a version counts as released: its release time, else when it was recorded.
WireDateTime effectiveReleaseTime(const AppVersion &version);

// The newest version by effectiveReleaseTime; of equal times the first listed. None for an empty list.
std::optional<AppVersion> newestVersion(const QList<AppVersion> &versions);

// A Windows ZIP build: platform "windows" in any case, and a file name ending in ".zip" or a download
// address holding ".zip".
bool isWindowsZip(const AppVersion &version);

} // namespace porlu::api::admin
