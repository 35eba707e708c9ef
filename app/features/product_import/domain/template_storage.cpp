/*
 * Keeps templates as JSON text in a key-value store and serves one bundled example template. Reads
 * go through `readTemplate`, which may throw; the loading methods catch that, log it and return an
 * empty result or skip the entry. Saving and deleting instead pass a failure on to the caller
 * after logging it. The example's text is held in a process-wide cache beside a counter of read
 * attempts.
 */
#include "features/product_import/domain/template_storage.h"

#include "features/product_import/domain/import_error.h"

#include "core/async/attempt.h"
#include "core/services/key_value_store.h"
#include "core/utils/logger_config.h"
#include "porlu/api/json.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace porlu::features::product_import {

using api::Json;

namespace {

core::Logger &storageLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(QStringLiteral("TemplateStorage"));
    return logger;
}

QString storageKey(const QString &id)
{
    return TemplateStorage::kKeyPrefix + id;
}

LogText failureText(const std::exception &error)
{
    return logTextOf(error);
}

} // namespace

TemplateStorage::TemplateStorage(core::IKeyValueStore &store)
    : m_store(store)
{}

std::optional<Template> TemplateStorage::readTemplate(const QString &key) const
{
    const std::optional<QString> text = m_store.getString(key);
    if (!text)
        return std::nullopt;
    // Parsing and `fromJson` may both throw here, so each caller needs its own try block.
    return Template::fromJson(api::parseJson(*text));
}

QCoro::Task<QList<Template>> TemplateStorage::loadAllTemplates() const
{
    QList<Template> templates;
    try {
        for (const QString &key : m_store.keys()) {
            if (!key.startsWith(kKeyPrefix))
                continue;
            // The inner try keeps one unreadable entry from costing the rest of the list. The
            // outer one covers a failure of the listing itself, which yields an empty list.
            try {
                if (std::optional<Template> stored = readTemplate(key))
                    templates.append(std::move(*stored));
            } catch (const std::exception &error) {
                storageLog().warning(QStringLiteral("解析模板失败 (") + key + QStringLiteral("): ")
                                     + failureText(error));
            }
        }
    } catch (const std::exception &error) {
        storageLog().severe(QStringLiteral("加载所有模板失败: ") + failureText(error));
        co_return QList<Template>();
    }
    // Stable, so equal times keep the order in which the store listed their keys: times 300, 500,
    // 300 become 500, 300, 300 with the first 300 still ahead.
    std::stable_sort(templates.begin(), templates.end(), [](const Template &a, const Template &b) {
        return a.updatedAt.microsecondsSinceEpoch() > b.updatedAt.microsecondsSinceEpoch();
    });
    co_return templates;
}

QCoro::Task<std::optional<Template>> TemplateStorage::loadTemplate(QString id) const
{
    try {
        co_return readTemplate(storageKey(id));
    } catch (const std::exception &error) {
        storageLog().severe(QStringLiteral("加载模板失败: ") + failureText(error));
    }
    co_return std::nullopt;
}

QCoro::Task<> TemplateStorage::saveTemplate(Template value) const
{
    const QString text = QString::fromStdString(api::dumpJson(value.toJson()));
    // Two failures are told apart: an empty `kept` means the store threw, a held false means it
    // answered that nothing was kept.
    auto kept = co_await core::attempt(m_store.setString(storageKey(value.id), text));
    if (!kept || !*kept) {
        const ImportError refused = plainError(QStringLiteral("the preference store did not keep the template"));
        storageLog().severe(QStringLiteral("保存模板失败: ") + (kept ? refused.textForm() : kept.describeForLog()));
        // Throws the store's own error if there was one, so `refused` is reached just for the
        // answer false.
        kept.rethrowIfFailed();
        throw refused;
    }
    storageLog().info(QStringLiteral("模板已保存: ") + value.name);
}

QCoro::Task<> TemplateStorage::deleteTemplate(QString id) const
{
    auto kept = co_await core::attempt(m_store.remove(storageKey(id)));
    if (!kept || !*kept) {
        const ImportError refused = plainError(QStringLiteral("the preference store did not remove the template"));
        storageLog().severe(QStringLiteral("删除模板失败: ") + (kept ? refused.textForm() : kept.describeForLog()));
        kept.rethrowIfFailed();
        throw refused;
    }
    storageLog().info(QStringLiteral("模板已删除: ") + id);
}

QCoro::Task<QString> TemplateStorage::exportTemplate(QString id) const
{
    const std::optional<Template> stored = co_await loadTemplate(id);
    // `loadTemplate` returns none for an unreadable entry too, so that case ends in this same
    // error. What is exported is written anew from the parsed template, not copied from the store.
    if (!stored)
        throw plainError(QStringLiteral("Template does not exist: ") + id);
    co_return QString::fromStdString(api::dumpJson(stored->toJson()));
}

namespace {

int &exampleAssetReads()
{
    static int reads = 0;
    return reads;
}

QHash<QString, QString> &exampleTextCache()
{
    static QHash<QString, QString> cache;
    return cache;
}

} // namespace

QCoro::Task<QString> ExampleTemplates::costcoTemplate()
{
    const QString path = kCostcoTemplateAsset;
    const auto cached = exampleTextCache().constFind(path);
    if (cached != exampleTextCache().constEnd())
        co_return *cached;
    // Counted before the file is opened: a failed attempt raises the count as well, and since it
    // caches nothing, the next call tries again.
    ++exampleAssetReads();
    QFile asset(u":/"_qs + path);
    if (!asset.open(QIODevice::ReadOnly)) {
        const QString error = asset.errorString();
        core::LoggerConfig::getLogger(QStringLiteral("ExampleTemplates"))
            .severe(QStringLiteral("載入模板檔案失敗: ") + path + QStringLiteral(", 錯誤: ") + error);
        throw plainError(QStringLiteral("Unable to load asset: \"%1\". %2").arg(path, error));
    }
    const QString text = QString::fromUtf8(asset.readAll());
    exampleTextCache().insert(path, text);
    co_return text;
}

int ExampleTemplates::assetReads()
{
    return exampleAssetReads();
}

} // namespace porlu::features::product_import
