/*
 * Serves the knowledge entries and the pending questions through the KnowledgeApi client, whose
 * answers come wrapped in an envelope with a data field. The list and count methods await the
 * envelope and unwrap it to a list or a number. The methods that change something return the
 * client's task as it is, so their callers receive the envelope itself and must check it.
 */
#include "core/data/repositories/knowledge_repository.h"

#include "porlu/api/api/knowledge_api.h"

namespace porlu::core {

std::unique_ptr<KnowledgeRepository> KnowledgeRepository::create(api::KnowledgeApi &api)
{
    return std::make_unique<DefaultKnowledgeRepository>(api);
}

QCoro::Task<QList<api::KnowledgeResponse>> DefaultKnowledgeRepository::listKnowledge(std::optional<QString> keyword)
{
    std::optional<api::ApiResponseListKnowledgeResponse> envelope;
    // An unset keyword and an empty one both list everything. The text isn't trimmed, so a keyword
    // of one space still goes to the search.
    if (keyword && !keyword->isEmpty())
        envelope = co_await m_api.searchKnowledge(*keyword);
    else
        envelope = co_await m_api.listKnowledge();
    QList<api::KnowledgeResponse> entries = envelope ? envelope->data : QList<api::KnowledgeResponse>();
    co_return entries;
}

QCoro::Task<qint64> DefaultKnowledgeRepository::countKnowledge()
{
    const std::optional<api::ApiResponseLong> envelope = co_await m_api.countKnowledge();
    // Two things can be missing, the envelope or the number in it, and both give 0. A caller can't
    // tell that from a real count of zero.
    co_return envelope ? envelope->data.value_or(0) : 0;
}

QCoro::Task<std::optional<api::ApiResponseString>> DefaultKnowledgeRepository::addKnowledge(api::KnowledgeEntry entry)
{
    return m_api.addKnowledge(std::move(entry));
}

QCoro::Task<std::optional<api::ApiResponseVoid>> DefaultKnowledgeRepository::deleteKnowledge(QString id)
{
    return m_api.deleteKnowledge(std::move(id));
}

QCoro::Task<QList<api::PendingQuestionResponse>> DefaultKnowledgeRepository::listPending(std::optional<QString> status)
{
    // The status is optional and goes on unchanged, without a default.
    const std::optional<api::ApiResponseListPendingQuestionResponse> envelope =
        co_await m_api.listPendingKnowledgeQuestions(std::move(status));
    QList<api::PendingQuestionResponse> questions = envelope ? envelope->data : QList<api::PendingQuestionResponse>();
    co_return questions;
}

QCoro::Task<qint64> DefaultKnowledgeRepository::countPending()
{
    const std::optional<api::ApiResponseLong> envelope = co_await m_api.countPendingKnowledgeQuestions();
    // Falls back to 0 in the same two cases as countKnowledge().
    co_return envelope ? envelope->data.value_or(0) : 0;
}

QCoro::Task<std::optional<api::ApiResponseVoid>> DefaultKnowledgeRepository::ignoreQuestion(qint64 id)
{
    return m_api.ignorePendingKnowledgeQuestion(id);
}

// Like ignoreQuestion(), this picks the pending question by a numeric id, whereas knowledge
// entries are deleted by a string id.
QCoro::Task<std::optional<api::ApiResponsePendingQuestionResponse>> DefaultKnowledgeRepository::resolveQuestion(
    qint64 id, api::ResolveRequest request)
{
    return m_api.resolvePendingKnowledgeQuestion(id, std::move(request));
}

} // namespace porlu::core
