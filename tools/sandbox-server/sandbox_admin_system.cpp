// The scheduler's job types and the maintenance switches of the seller and rider entrances, for the
// administrators, seeded from admin_system.json. GET /admin/scheduler/job-types lists the job types;
// POST /admin/scheduler/execute takes a job of the request vocabulary and only logs the run. GET
// /admin/system-config/maintenance reads both switches, PUT …/seller and …/delivery set one ({"enabled": true
// or false}); they hold until the sandbox stops, and every account's own record carries them.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The job types a run request may name: the request's vocabulary without its fallback value.
bool systemKnownJob(const QString &code)
{
    static const QStringList known{QStringLiteral("STAKING_SETTLEMENT"), QStringLiteral("EXPIRED_RECHARGES"),
                                   QStringLiteral("CLOSE_EXPIRED_ORDERS")};
    return known.contains(code);
}

} // namespace

// Reads the seed record by record and stops at the first one it cannot place. A record needs type
// jobType with a code, or type maintenance with a known entrance and a boolean enabled. On failure
// it returns false and writes the reason through error, which may be null.
bool SandboxMarketplace::loadAdminSystemSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_system.json"), &reason);
    // Two failures meet here: without a seed, readSeedFile has filled reason; with one that is not
    // a list, the text is set here.
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_system.json is not a list") : reason;
        return false;
    }
    Json jobs = Json::array();
    for (const Json &record : *seed) {
        const QString type = record.is_object() ? textOf(record, "type") : QString();
        if (type == u"jobType" && !textOf(record, "code").isEmpty()) {
            // Edited as a copy, because the seed is const. The type key only sorts records within
            // the seed, so it is dropped before the job is served.
            Json job = record;
            job.erase("type");
            jobs.push_back(job);
            continue;
        }
        const QString entrance = type == u"maintenance" ? textOf(record, "entrance") : QString();
        // A record that is no object gets the end iterator, so the check below rejects it without
        // looking for a key. A jobType without a code also lands here and fails, as its entrance
        // stays empty.
        const auto enabled = record.is_object() ? record.find("enabled") : record.end();
        if ((entrance == u"seller" || entrance == u"delivery") && enabled != record.end() && enabled->is_boolean()) {
            (entrance == u"seller" ? m_sellerMaintenance : m_deliveryMaintenance) = enabled->get<bool>();
            continue;
        }
        if (error)
            *error = QStringLiteral("admin_system.json: a record that is neither a job type with a code nor a "
                                    "maintenance switch of the seller or delivery entrance");
        return false;
    }
    // Assigned only after every record has passed, so a rejected seed leaves the previous job list
    // in place.
    m_schedulerJobTypes = jobs;
    return true;
}

// Shared by the read and by both setters, so a change is answered in the same shape as a query.
Json SandboxMarketplace::maintenanceStatusRecord() const
{
    return Json::object({{"sellerMaintenance", m_sellerMaintenance}, {"deliveryMaintenance", m_deliveryMaintenance}});
}

HttpReply SandboxMarketplace::adminSchedulerJobTypes(const HttpRequest &)
{
    return jsonReply(m_schedulerJobTypes);
}

// Validates body, jobType and the optional fields in that order, each with its own 400, before
// anything is logged.
HttpReply SandboxMarketplace::adminExecuteSchedulerJob(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const auto jobType = body->find("jobType");
    if (jobType == body->end() || !jobType->is_string())
        return errorReply(400, "VALIDATION_ERROR", QStringLiteral("jobType is required"));
    // Checked against the fixed vocabulary, not the seeded list: a known code without a seeded
    // record still runs, while a seeded code outside the vocabulary is refused.
    const QString code = QString::fromStdString(jobType->get<std::string>());
    if (!systemKnownJob(code))
        return errorReply(400, "VALIDATION_ERROR", QStringLiteral("Unknown job type: %1").arg(code));
    // Both fields are optional and null counts as absent; any other wrong type is refused, for
    // example forceRun "yes" or remark 5.
    const auto forceRun = body->find("forceRun");
    const auto remark = body->find("remark");
    if ((forceRun != body->end() && !forceRun->is_null() && !forceRun->is_boolean())
        || (remark != body->end() && !remark->is_null() && !remark->is_string()))
        return errorReply(400, "VALIDATION_ERROR", QStringLiteral("forceRun is a flag and remark a text"));

    // The code is the fallback name, so jobName is never empty. CLOSE_EXPIRED_ORDERS without a
    // named record is answered as CLOSE_EXPIRED_ORDERS; of several named records with that code,
    // the last one wins.
    QString name = code;
    for (const Json &job : m_schedulerJobTypes) {
        if (textOf(job, "code") == code && !textOf(job, "name").isEmpty())
            name = textOf(job, "name");
    }
    // The run is only logged: no job of the sandbox does anything.
    Q_EMIT logLine(QStringLiteral("  scheduler job %1 run").arg(code));
    Json answer = Json::object();
    answer["success"] = true;
    answer["jobType"] = code.toStdString();
    answer["jobName"] = name.toStdString();
    answer["message"] = "Job executed";
    answer["startTime"] = isoTime(now());
    answer["endTime"] = isoTime(now());
    answer["durationMs"] = 0;
    answer["recordCount"] = 0;
    // A null or absent remark leaves the key out of the answer altogether.
    if (remark != body->end() && remark->is_string())
        answer["remark"] = *remark;
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::adminMaintenanceStatus(const HttpRequest &)
{
    return jsonReply(maintenanceStatusRecord());
}

HttpReply SandboxMarketplace::adminSetSellerMaintenance(const HttpRequest &request)
{
    return setMaintenanceSwitch(request, true);
}

HttpReply SandboxMarketplace::adminSetDeliveryMaintenance(const HttpRequest &request)
{
    return setMaintenanceSwitch(request, false);
}

// Both PUT handlers end here and seller picks the switch. Only a JSON boolean is taken: 1 or
// "true" gets a 400 and the switch keeps its value. The answer carries both switches, so the
// caller also sees the one it did not touch.
HttpReply SandboxMarketplace::setMaintenanceSwitch(const HttpRequest &request, bool seller)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const auto enabled = body->find("enabled");
    if (enabled == body->end() || !enabled->is_boolean())
        return errorReply(400, "VALIDATION_ERROR", QStringLiteral("enabled is required and is true or false"));
    (seller ? m_sellerMaintenance : m_deliveryMaintenance) = enabled->get<bool>();
    Q_EMIT logLine(QStringLiteral("  %1 entrance maintenance %2")
                       .arg(seller ? QStringLiteral("seller") : QStringLiteral("delivery"),
                            enabled->get<bool>() ? QStringLiteral("on") : QStringLiteral("off")));
    return jsonReply(maintenanceStatusRecord());
}

} // namespace porlu::sandbox
